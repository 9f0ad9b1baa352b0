#pragma once
// Listening to a MIDI file on the computer (the melody manager's preview):
// the desktop's registered player opens it, as a double click in the file
// manager would. The player gets a copy of its own in the program's private
// scratch folder, so that whatever it does to the file it opens (holds it
// open, rewrites it, plays on while the user sends the file to the phone)
// never touches the user's file.

#include <QString>

namespace MidiPreview {

// Copies `file` into copyFolder() under its own name and hands the copy to
// the desktop. The user is told (text 936) when no copy can be made, and
// (text 937) when the desktop takes no file to open. True when handed over.
bool open(const QString &file);

// The private folder the copies go into; empty when there is none.
QString copyFolder();

} // namespace MidiPreview
