#include "sms/sms_alphabet.h"

#include "codecs/gsm_codec.h"

namespace Modulo1 {

QChar SmsTextAlphabet(int code)
{
    if (code < 0 || code > 127)
        return QLatin1Char('?');
    // The shared table gives "Ø" and "~" for these two; a received message
    // shows the characters its sender wrote.
    if (code == 12)
        return QChar(0x00F8);
    if (code == 96)
        return QChar(0x00BF);
    return GsmAlphabetReversed[GsmTables::mirror7(code)];
}

int CharacterCount(QStringView text)
{
    int count = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate())
            ++i;
        ++count;
    }
    return count;
}

QString AddressCharacter(int code)
{
    if (code < 0 || code > 127)
        return QStringLiteral("?");
    return QString(GsmAlphabet[code]);
}

} // namespace Modulo1
