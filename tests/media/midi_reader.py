#!/usr/bin/python3
# Reads MIDI files with Debian's python3-mido and prints, as one JSON list,
# what it finds in each: the file type, the ticks per beat, and every track
# as a list of its events (each a dict of mido's fields). Exits 2 when mido
# is missing, 1 when a file cannot be read.
import json
import sys

try:
    import mido
except ImportError:
    sys.exit(2)

out = []
for path in sys.argv[1:]:
    try:
        midi = mido.MidiFile(path)
    except Exception as error:  # noqa: BLE001 - any failure to read is reported
        print(json.dumps({"error": str(error), "path": path}))
        sys.exit(1)
    out.append({
        "type": midi.type,
        "ticks_per_beat": midi.ticks_per_beat,
        "tracks": [[message.dict() for message in track] for track in midi.tracks],
    })
print(json.dumps(out, sort_keys=True))
