#!/usr/bin/python3
"""Reads vCards with python3-vobject, an independent reader, and prints
what it found as JSON: for each file given, its properties in order as
[name, parameters joined by ";", value], with N as family;given and ADR as
its seven components (a ";" within a component shown as "\\;"). The files are Windows-1252 text.
Exit status 77 when vobject is not installed."""
import json
import sys

try:
    import vobject
except ImportError:
    sys.exit(77)


def part(value):
    """One component, a ";" of its own shown as "\\;" so that the
    components stay apart."""
    return value.replace(";", "\\;")


def text(child):
    value = child.value
    if child.name == "N":
        return "%s;%s" % (part(value.family), part(value.given))
    if child.name == "ADR":
        return ";".join(part(p) for p in [value.box, value.extended, value.street, value.city,
                                          value.region, value.code, value.country])
    if isinstance(value, list):
        return ";".join(part(p) for p in value)
    return str(value)


out = []
for path in sys.argv[1:]:
    with open(path, "rb") as f:
        data = f.read().decode("cp1252")
    card = vobject.readOne(data)
    props = []
    for child in card.getChildren():
        params = list(child.singletonparams) + ["%s=%s" % (k, ",".join(v)) for k, v in child.params.items()]
        props.append([child.name, ";".join(params), text(child)])
    out.append({"kind": card.name, "props": props})
print(json.dumps(out))
