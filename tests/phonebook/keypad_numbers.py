#!/usr/bin/python3
# Reads numbers with Debian's python3-phonenumbers, the phone-number
# library's Python port, as another program would. Takes a JSON list on
# standard input, each item [region, written]: the user's own country ("IT",
# "" for none) and a number as written, letters of a word included. Prints
# one JSON list, for each item the keypad's digits of the whole text (a "+"
# kept in front), whether the library knows them as a number (written with
# their country code, else as a number of the region or with their first
# digits as the country code) and, when it does and they carry a country
# code, the number's E.164 form ("" otherwise). Exits 2 when the module is
# missing.
import json
import sys

try:
    import phonenumbers
except ImportError:
    sys.exit(2)


def valid(number, region):
    try:
        return phonenumbers.is_valid_number(phonenumbers.parse(number, region))
    except phonenumbers.NumberParseException:
        return False


def e164(number):
    return phonenumbers.format_number(phonenumbers.parse(number, None), phonenumbers.PhoneNumberFormat.E164)


out = []
for region, written in json.load(sys.stdin):
    keypad = phonenumbers.convert_alpha_characters_in_number(written)
    digits = ("+" if keypad.lstrip().startswith("+") else "") + "".join(c for c in keypad if c.isdigit())
    international = digits
    if digits.startswith("00"):
        international = "+" + digits[2:]
    if international.startswith("+"):
        known = valid(international, None)
        form = e164(international) if known else ""
    else:
        known = (region != "" and valid(digits, region)) or valid("+" + digits, None)
        form = ""
    out.append({"digits": digits, "known": known, "e164": form})
print(json.dumps(out))
