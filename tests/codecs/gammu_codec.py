#!/usr/bin/python3
"""A second, independent SMS codec for the cross-check test: python3-gammu.

Reads one JSON object on stdin:
  {"encode": [{"text": ..., "number": ...}, ...], "decode": ["<PDU hex>", ...]}
and writes one JSON object on stdout:
  {"encode": [{"smsc": hex, "da": hex, "udl": n, "ud": hex}, ...],
   "decode": [{"text": ..., "number": ...}, ...]}
Each encode item is a single SMS-SUBMIT in the default alphabet, with the
number as both destination and service centre; the fields are cut out of the
PDU gammu builds. Each decode item is a PDU gammu reads. An item gammu
refuses gives {"error": "..."}.
Exits with 77 when gammu cannot be imported.
"""
import json
import sys

try:
    import gammu
except ImportError:
    sys.exit(77)


def fields_of_submit(pdu):
    """The service-centre field, destination field, UDL and UD of a submit PDU."""
    i = 0
    smsc = pdu[0:1 + pdu[0]]
    i = 1 + pdu[0]
    first = pdu[i]
    i += 2  # first octet, message reference
    digits = pdu[i]
    da = pdu[i:i + 2 + (digits + 1) // 2]
    i += len(da)
    i += 2  # protocol identifier, data coding scheme
    vpf = (first >> 3) & 3
    i += {0: 0, 2: 1}.get(vpf, 7)
    udl = pdu[i]
    ud = pdu[i + 1:]
    return {"smsc": smsc.hex().upper(), "da": da.hex().upper(), "udl": udl, "ud": ud.hex().upper()}


def encode(item):
    sms = {
        "Number": item["number"],
        "Text": item["text"],
        "SMSC": {"Location": 0, "Number": item["number"]},
        "Type": "Submit",
        "Coding": "Default",
        "Class": -1,
        "Folder": 0,
        "Location": 0,
    }
    return fields_of_submit(gammu.EncodePDU(sms))


def decode(hexpdu):
    sms = gammu.DecodePDU(bytes.fromhex(hexpdu))
    # gammu hands back as many characters as the user-data length: an escape
    # pair read as one character leaves the text ended by a NUL, followed by
    # whatever its buffer held. The text is what stands before the NUL.
    return {"text": sms["Text"].split("\x00")[0], "number": sms["Number"]}


def guarded(function, item):
    try:
        return function(item)
    except Exception as error:  # gammu raises its own error types
        return {"error": str(error)}


def main():
    request = json.load(sys.stdin)
    reply = {
        "encode": [guarded(encode, item) for item in request.get("encode", [])],
        "decode": [guarded(decode, item) for item in request.get("decode", [])],
    }
    json.dump(reply, sys.stdout)


if __name__ == "__main__":
    main()
