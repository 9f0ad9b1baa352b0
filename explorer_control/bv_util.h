#pragma once
// Small helpers of the explorer control: splitting at delimiter characters,
// opening a file with the desktop, file and folder tests, and the few value
// rules of texts the control reads (blanks-only trimming, a leading number).

#include <QString>
#include <QStringList>

namespace BV_Util {

// Splits `text` at every character that occurs in `delimiters`: n
// delimiters give n + 1 texts ("/a/b" at "/" gives "", "a", "b"; an empty
// text gives one empty text).
QStringList SplitByChars(const QString &text, const QString &delimiters);

// Opens `file` with the desktop's handler for its type. The outcome is not
// reported (a failing open shows nothing).
void ShellOpen(const QString &file);

bool FileExists(const QString &path);
bool DirExists(const QString &path);

// True when `path` names an existing folder that may hold the control's
// files: not a file-system root and not the user's home folder itself.
// An empty value (which the path properties turn into a lone "/") never does.
bool IsUsableFolder(const QString &path);

// Trim of blanks (code 32) only; tabs and line breaks stay.
QString Trim(const QString &text);

// The whole part of the number a text starts with, as the listing's size
// is read: blanks are skipped, an optional sign, digits; "" and text
// without a leading number give 0; values beyond 32 bits are clamped.
qint32 LeadingNumber(const QString &text);

// Round half to even of a / b (b > 0).
qint64 DivideRoundHalfEven(qint64 a, qint64 b);

} // namespace BV_Util
