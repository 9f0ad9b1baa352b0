/*
 * Writes an SMS drag as lines of UTF-8 text and reads it back strictly, so one bad line rejects
 * the whole drag.
 */
#include "shell/sms_drag.h"

#include <QStringList>

namespace Shell {

QByteArray encodeSmsDrag(const SmsDrag &drag)
{
    QStringList lines{drag.sourceKey};
    for (int n : drag.numbers)
        lines << QString::number(n);
    return lines.join(u'\n').toUtf8();
}

std::optional<SmsDrag> decodeSmsDrag(const QByteArray &data)
{
    const QStringList lines = QString::fromUtf8(data).split(u'\n');
    SmsDrag drag;
    drag.sourceKey = lines.value(0);
    if (drag.sourceKey.isEmpty() || lines.size() < 2)
        return std::nullopt;
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QString &line = lines.at(i);
        bool ok = false;
        const int n = line.toInt(&ok);
        // Comparing with the number written back refuses forms that toInt accepts, such as "+5" or
        // "007"; the empty line after a trailing newline fails too.
        if (!ok || n < 0 || n > 32767 || line != QString::number(n))
            return std::nullopt;
        drag.numbers << n;
    }
    return drag;
}

} // namespace Shell
