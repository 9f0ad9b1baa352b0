#pragma once
// Where the program keeps its files.
//
// The program folder holds config.ini, the debug log, the automatic copies,
// the SMS archive, the explorer cache and the sounds: MARENTIX_HOME when set,
// else the executable's folder when it is writable, else the per-user data
// folder. The scratch folder is private to the user (mode 0700, owned by
// the user, never a link), so no other user can plant files in it.

#include <QString>

namespace AppPaths {

// The program folder, created when missing; no trailing separator.
QString programFolder();
// A file or folder below the program folder. `name` may begin with "\" or
// "/" as the original texts write it ("\ok.wav"); both separators work.
QString programFile(const QString &name);
// The private scratch folder, created when missing; no trailing separator.
// Empty when no private folder can be had (then nothing may be stored).
QString scratchFolder();

// Tests: forget the folders found so far (they are looked up once).
void resetForTests();

} // namespace AppPaths
