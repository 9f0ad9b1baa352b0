#!/usr/bin/python3
"""An independent SMS codec for the differential test: python3-gammu.

  gammu_peer.py generate COUNT SEED   generated messages, encoded by gammu,
                                      then decoded by gammu: one JSON object
                                      per PDU on standard output
  gammu_peer.py decode                PDUs (hex, service-centre part first)
                                      on standard input, one per line; one
                                      JSON object per PDU, decoded by gammu

Each object: pdu, type (Deliver, Submit, Status_Report), number, stamp
(yymmddhhmmss or ""), text (a string, or for 8-bit data "bytes" holding
hex), concat ([reference, parts, part] or null), escapes (extension-table
characters in gammu's text).
Exit code 3 when the gammu module is missing.
"""

import binascii
import datetime
import json
import random
import sys

try:
    import gammu
except ImportError:
    sys.exit(3)

SMSC = "+393401234567"
# The GSM 03.38 default alphabet (code 27, the escape, left out) and the
# characters of its extension table.
GSM = ("@£$¥èéùìòÇ\nØøÅå" "Δ_ΦΓΛΩΠΨΣΘΞ" "ÆæßÉ !\"#¤%&'()*+,-./0123456789:;<=>?"
       "¡ABCDEFGHIJKLMNOPQRSTUVWXYZÄÖÑÜ§¿abcdefghijklmnopqrstuvwxyzäöñüà")
EXTENSION = "€\\~^{}[]|"
STAMP = datetime.datetime(2005, 3, 15, 12, 34, 56)


def message(text, coding, layout, number, klass=-1):
    return {"Number": number, "SMSC": {"Location": 0, "Number": SMSC, "Validity": "Max"},
            "Text": text, "Coding": coding, "Type": layout, "Class": klass, "Folder": 1,
            "Location": 0, "InboxFolder": 0, "State": "UnRead", "Memory": "SM", "Name": "",
            "DateTime": STAMP, "SMSCDateTime": STAMP, "ReplyViaSameSMSC": 0,
            "RejectDuplicates": 0, "MessageReference": 0, "ReplaceMessage": 0,
            "DeliveryStatus": 0}


def stamp_text(when):
    return when.strftime("%y%m%d%H%M%S") if when else ""


def fields(pdu):
    d = gammu.DecodePDU(pdu)
    udh = d.get("UDH") or {}
    concat = None
    if udh.get("Type") == "ConcatenatedMessages":
        concat = [udh["ID8bit"], udh["AllParts"], udh["PartNumber"]]
    elif udh.get("Type") == "ConcatenatedMessages16bit":
        concat = [udh["ID16bit"], udh["AllParts"], udh["PartNumber"]]
    out = {"pdu": binascii.hexlify(pdu).decode().upper(), "type": d["Type"],
           "number": d["Number"], "concat": concat}
    if d["Type"] == "Status_Report":
        # gammu keeps the discharge time in SMSCDateTime for a report.
        out["stamp"] = stamp_text(d.get("SMSCDateTime"))
    else:
        out["stamp"] = stamp_text(d.get("DateTime"))
    text = d["Text"]
    if isinstance(text, (bytes, bytearray)):
        out["bytes"] = binascii.hexlify(text).decode().upper()
    else:
        out["text"] = text
        out["escapes"] = sum(1 for c in text if c in EXTENSION or c == "\f") \
            if d["Coding"] == "Default_No_Compression" else 0
    return out


def random_number(rnd):
    digits = "".join(rnd.choice("0123456789") for _ in range(rnd.randint(1, 20)))
    return ("+" if rnd.random() < 0.6 else "") + digits


def random_name(rnd):
    return "".join(rnd.choice("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789 ")
                   for _ in range(rnd.randint(1, 11))).strip() or "X"


def random_gsm(rnd, septets):
    out, used = [], 0
    while used < septets:
        if rnd.random() < 0.08 and used + 2 <= septets:
            out.append(rnd.choice(EXTENSION))
            used += 2
        else:
            out.append(rnd.choice(GSM))
            used += 1
    text = "".join(out)
    # "@" at the start and at the end are easy to lose.
    if text and rnd.random() < 0.15:
        text = "@" + text[1:]
    if text and rnd.random() < 0.15:
        text = text[:-1] + "@"
    return text


def random_unicode(rnd, units):
    out = []
    while len(out) < units:
        pick = rnd.random()
        if pick < 0.1 and len(out) + 2 <= units:
            out.append(chr(rnd.randint(0x1F300, 0x1F64F)))    # a surrogate pair
            out.append("")
        elif pick < 0.4:
            out.append(chr(rnd.randint(0x0400, 0x04FF)))      # Cyrillic
        elif pick < 0.5:
            out.append("€")
        else:
            # Anything of the basic plane but controls, C1 and surrogates.
            c = rnd.randint(0x20, 0xFFFD)
            while 0x7F <= c <= 0x9F or 0xD800 <= c <= 0xDFFF:
                c = rnd.randint(0x20, 0xFFFD)
            out.append(chr(c))
    return "".join(out)


def status_report(rnd):
    number = random_number(rnd)
    digits = number.lstrip("+")
    toa = "91" if number.startswith("+") else "81"
    semi = "".join(b + a for a, b in zip(*[iter(digits + ("F" if len(digits) % 2 else ""))] * 2))
    def stamp(t):
        s = t.strftime("%y%m%d%H%M%S") + "00"
        return "".join(s[i + 1] + s[i] for i in range(0, 14, 2))
    sent = STAMP + datetime.timedelta(minutes=rnd.randint(0, 5000))
    done = sent + datetime.timedelta(seconds=rnd.randint(0, 90000))
    hexpdu = ("00" + "06" + "%02X" % rnd.randint(0, 255) + "%02X" % len(digits) + toa + semi
              + stamp(sent) + stamp(done) + "00")
    return bytes.fromhex(hexpdu)


def generate(count, seed):
    rnd = random.Random(seed)
    made = 0
    while made < count:
        kind = rnd.choice(["gsm", "gsm", "8bit", "ucs2", "long", "long", "report", "name"])
        layout = rnd.choice(["Deliver", "Submit"])
        number = random_number(rnd)
        pdus = []
        if kind == "gsm":
            text = random_gsm(rnd, rnd.randint(0, 160))
            pdus.append(gammu.EncodePDU(message(text, "Default_No_Compression", layout, number,
                                                rnd.choice([-1, -1, 0, 1, 2, 3])), layout))
        elif kind == "name":
            pdus.append(gammu.EncodePDU(message(random_gsm(rnd, 20), "Default_No_Compression",
                                                "Deliver", random_name(rnd)), "Deliver"))
        elif kind == "8bit":
            data = bytes(rnd.randint(0, 255) for _ in range(rnd.randint(0, 140)))
            pdus.append(gammu.EncodePDU(message(data, "8bit", layout, number), layout))
        elif kind == "ucs2":
            text = random_unicode(rnd, rnd.randint(0, 70))
            pdus.append(gammu.EncodePDU(message(text, "Unicode_No_Compression", layout, number), layout))
        elif kind == "report":
            pdus.append(status_report(rnd))
        else:
            unicode = rnd.random() < 0.3
            text = random_unicode(rnd, rnd.randint(71, 300)) if unicode \
                else random_gsm(rnd, rnd.randint(161, 700))
            entry = rnd.choice(["ConcatenatedTextLong", "ConcatenatedTextLong16bit"])
            parts = gammu.EncodeSMS({"Class": -1, "Unicode": unicode,
                                     "Entries": [{"ID": entry, "Buffer": text}]})
            for p in parts:
                m = message("", "", layout, number)
                m.update(p)
                m.update({"Number": number, "Type": layout})
                pdus.append(gammu.EncodePDU(m, layout))
        for pdu in pdus:
            print(json.dumps(fields(pdu), ensure_ascii=True))
            made += 1


def decode():
    for line in sys.stdin:
        line = line.strip()
        if not line:
            continue
        try:
            print(json.dumps(fields(bytes.fromhex(line)), ensure_ascii=True))
        except Exception as e:   # gammu refuses it: say so, line for line
            print(json.dumps({"pdu": line, "error": str(e)}))
        sys.stdout.flush()


if __name__ == "__main__":
    if sys.argv[1:2] == ["generate"]:
        generate(int(sys.argv[2]), int(sys.argv[3]))
    elif sys.argv[1:2] == ["decode"]:
        decode()
    else:
        sys.exit(__doc__)
