#pragma once
// The program's own version numbers and the texts built from them: the
// version line of the splash and the about box, and the subject of the
// mail link in the about box.

#include <QString>

namespace Startup {

struct ProgramVersion {
    int major = 0;
    int minor = 0;
    int revision = 0;
};

// The version this program was built as ("1.6.0" gives 1, 6 and revision 0).
ProgramVersion CurrentVersion();
// Reads "major.minor.revision"; missing or malformed parts count as 0.
ProgramVersion ParseVersion(const QString &text);

// "Version 2.5  (r007)": text 2, major, ".", minor, two blanks, "(r", the
// revision with at least three digits, ")".
QString VersionLine(const ProgramVersion &version);
QString VersionLine();

// The one-line description of the program under its title and version, in
// the language in use (text 998, "Manage your mobile phone from the PC").
QString DescriptionLine();

// The mail subject of the about box: "[Marenta S45 2.5 (r007)]" (one blank
// before "(r" here).
QString MailSubject(const QString &title, const ProgramVersion &version);

// The complete mail link: "mailto:" + address + "?subject=" + the subject,
// percent-encoded so that no text of the title can add fields of its own.
QString MailLink(const QString &address, const QString &title, const ProgramVersion &version);

} // namespace Startup
