/*
 * Cuts prepared text into runs of at most partChars characters and moves an escape that would come
 * last in a run to the next one.
 */
#include "sms/composer/independent_parts.h"

namespace SmsComposer {

QStringList IndependentParts(const QString &prepared, int partChars)
{
    QStringList parts;
    // With a size of 1, a run holding just an escape would shrink to 0 and the loop would not
    // advance.
    if (partChars < 2)
        return parts;
    const QChar escape(0x20AC);
    qsizetype from = 0;
    while (from < prepared.size()) {
        qsizetype length = qMin<qsizetype>(partChars, prepared.size() - from);
        if (from + length < prepared.size() && prepared.at(from + length - 1) == escape)
            --length;
        parts << prepared.mid(from, length);
        from += length;
    }
    return parts;
}

} // namespace SmsComposer
