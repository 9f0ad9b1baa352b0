#include "files/field_split.h"

namespace Modulo1 {

bool SplitByChars(const QString &text, const QString &delimiters, QStringList &fields)
{
    constexpr qsizetype MaxFields = 32767;
    fields.clear();
    QString current;
    for (const QChar c : text) {
        if (!delimiters.contains(c)) {
            current.append(c);
            continue;
        }
        fields.append(current);
        current.clear();
        if (fields.size() >= MaxFields) {
            fields.clear();
            return false;
        }
    }
    fields.append(current);
    return true;
}

QString ReplaceFieldSeparators(const QString &value, const QString &replacement, const QString &separator1,
                               const QString &separator2)
{
    QString out = value;
    if (!separator1.isEmpty())
        out.replace(separator1, replacement);
    if (!separator2.isEmpty())
        out.replace(separator2, replacement);
    return out;
}

} // namespace Modulo1
