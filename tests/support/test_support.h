#pragma once
// Helpers every test may use: the folders the test runner gives each test,
// and fixture files from the source tree.

#include <QString>

namespace TestSupport {

// The test's own program folder (MARENTIX_HOME), emptied of everything; a
// test run without MARENTIX_HOME stops here rather than empty another folder.
QString freshProgramFolder();
// A fresh start of the program-wide state a window test builds on: an empty
// program folder, settings store, options, model tables, link state,
// string table and the tables read from the phone, as a new run finds them.
void resetProgramState();
// A file of the source tree, by its path relative to the repository root.
QString sourceFile(const QString &relative);
// A file of the build tree (programs built beside the test), relative to its root.
QString buildFile(const QString &relative);

} // namespace TestSupport
