/*
 * Walks the text's UTF-16 units, adding up their UTF-8 sizes, and cuts before the first character
 * that would pass the limit.
 */
#include "core/file_name_bounds.h"

namespace Modulo1 {

QString Utf8Prefix(QStringView text, int octets)
{
    int used = 0;
    for (qsizetype i = 0; i < text.size();) {
        const QChar c = text[i];
        const bool pair = c.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate();
        // "aé" takes 1 + 2 octets.
        const int size = pair ? 4 : c.unicode() < 0x80 ? 1 : c.unicode() < 0x800 ? 2 : 3;
        if (used + size > octets)
            return text.left(i).toString();
        used += size;
        i += pair ? 2 : 1;
    }
    return text.toString();
}

} // namespace Modulo1
