/*
 * Copies the text one UTF-16 unit at a time, with a blank standing in for control characters, so
 * the result is never longer than the input.
 */
#include "codecs/control_blanks.h"

namespace ModuloConv {

QString ControlsAsBlanks(QStringView text)
{
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c.category() != QChar::Other_Control) {
            out += c;
            continue;
        }
        if (c == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n')
            ++i;
        out += u' ';
    }
    return out;
}

} // namespace ModuloConv
