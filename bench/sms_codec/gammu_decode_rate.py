#!/usr/bin/python3
"""Decode rate of python3-gammu's C decoder: gammu_decode_rate.py FILE ROUNDS.

FILE holds one PDU (hex, service-centre part first) per line. Prints the
number of PDUs decoded per second over ROUNDS passes. Exit code 3 when the
gammu module is missing.
"""

import sys
import time

try:
    import gammu
except ImportError:
    sys.exit(3)

pdus = [bytes.fromhex(line.strip()) for line in open(sys.argv[1]) if line.strip()]
rounds = int(sys.argv[2])
decode = gammu.DecodePDU
failed = 0
start = time.perf_counter()
for _ in range(rounds):
    for pdu in pdus:
        try:
            decode(pdu)
        except Exception:
            failed += 1
elapsed = time.perf_counter() - start
print("%.0f %d" % (len(pdus) * rounds / elapsed, failed))
