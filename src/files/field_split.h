#pragma once
// The two small text routines of the program's own CSV files.

#include <QString>
#include <QStringList>

namespace Modulo1 {

// Cuts `text` at every character that occurs in `delimiters`: always one
// field more than the text has delimiter characters, consecutive
// delimiters giving empty fields, no quoting ("a,b;;c" at ",;" gives
// "a", "b", "", "c"; "" gives one empty field). False, with `fields`
// cleared, past 32767 fields.
bool SplitByChars(const QString &text, const QString &delimiters, QStringList &fields);

// `value` with every `separator1` and then every `separator2` replaced by
// `replacement`.
QString ReplaceFieldSeparators(const QString &value, const QString &replacement, const QString &separator1,
                               const QString &separator2);

} // namespace Modulo1
