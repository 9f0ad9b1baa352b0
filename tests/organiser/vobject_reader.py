#!/usr/bin/python3
"""Reads vCalendar 1.0 and vNote 1.1 objects with python3-vobject, an
independent reader, and prints what it found as JSON: for each file given,
its kind and every property of the item (quoted-printable and UTF-8
decoded, dates as compact text ending in "Z" when they are in UTC).
Exit status 77 when vobject is not installed."""
import json
import sys

try:
    import vobject
except ImportError:
    sys.exit(77)


def text(value):
    if hasattr(value, "strftime"):
        stamp = value.strftime("%Y%m%dT%H%M%S")
        if getattr(value, "tzinfo", None) is not None and value.utcoffset() is not None \
                and value.utcoffset().total_seconds() == 0:
            stamp += "Z"
        return stamp
    if isinstance(value, list):
        return ",".join(text(v) for v in value)
    return str(value)


out = []
for path in sys.argv[1:]:
    with open(path, "rb") as f:
        data = f.read().decode("latin-1")
    component = vobject.readOne(data)
    item = component
    if component.name == "VCALENDAR":
        item = [c for c in component.getChildren() if c.name in ("VEVENT", "VTODO")][0]
    props = {}
    for child in item.getChildren():
        props[child.name] = text(child.value)
    out.append({"kind": item.name, "props": props})
print(json.dumps(out))
