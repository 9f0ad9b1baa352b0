#pragma once
// Rules of the main window's start and exit that need no window: the title,
// the command line, the serial line settings, the automatic copies and the
// scratch folder.

#include <QString>
#include <QStringList>
#include <optional>

// The program's scratch folder, ending with a separator; empty until the
// main window has loaded. The picture and FlexMemory windows hand it to their
// explorer control. It is the user's private folder (never a fixed name in
// the shared temporary folder, where another user could plant it).
inline QString TempFolder;

namespace Shell {

// The main window's title for a model: its application title, three blanks,
// "v" and the major and minor version ("Marenta S45   v1.6"); any model
// without a title keeps the designed "Marenta D25 vX.Y".
QString mainWindowTitle(quint8 model);

// True when the command line (the arguments after the program's name, joined
// by blanks) asks to connect at start: "-c" exactly, blanks around it aside.
bool commandLineAsksConnect(const QStringList &arguments);

// The serial settings text for a speed setting 0 to 3; none for any other.
std::optional<QString> lineSettingsForSpeed(int speed);

// Which automatic copies the exit writes. A table that was not loaded in
// this run is not written, so an empty table never overwrites a good copy
// from an earlier run.
struct AutoCopies {
    bool phonebooks = false;   // "Kalo.rub"
    bool addressBook = false;  // "SL45.ri"
};
AutoCopies autoCopiesAtExit(bool autoSaveRub, bool hasAddressBook, bool anyPhonebookLoaded, bool addressBookLoaded);

// Sets TempFolder to the private scratch folder (when it is still empty) and
// deletes the files in it; sub-folders and their contents stay. Returns false
// when no private folder can be had (TempFolder stays empty).
bool PrepareTempFolder();

// Tests: TempFolder back to empty.
void resetTempFolderForTests();

} // namespace Shell
