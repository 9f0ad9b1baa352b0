/*
 * Replaces two separators in a copy of the value, one after the other.
 */
#include "files/field_split.h"

namespace Modulo1 {

QString ReplaceFieldSeparators(const QString &value, const QString &replacement, const QString &separator1,
                               const QString &separator2)
{
    QString out = value;
    // An empty search string matches at every position and would insert the replacement between
    // the characters.
    if (!separator1.isEmpty())
        out.replace(separator1, replacement);
    if (!separator2.isEmpty())
        out.replace(separator2, replacement);
    return out;
}

} // namespace Modulo1
