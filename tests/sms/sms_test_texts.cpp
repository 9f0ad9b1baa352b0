/*
 * Supplies texts for codec round trips: the alphabet is filtered through the codec's own tables,
 * random texts are drawn from it, and a prepared text is turned into what decoding should show.
 */
#include "sms_test_texts.h"

#include "sms/sms_alphabet.h"

#include "codecs/gsm_codec.h"

#include <QStringList>

namespace SmsTestTexts {

const QString &RoundTripCharacters()
{
    static const QString characters = [] {
        QString s;
        for (int code = 0; code < 128; ++code) {
            const QChar c = Modulo1::GsmAlphabet[code];
            // The index check drops a character whose lookup gives another code.
            if (code != 27 && Modulo1::GsmAlphabetIndex(c) == code && Modulo1::SmsTextAlphabet(code) == c)
                s += c;
        }
        return s;
    }();
    return characters;
}

QString RandomPrepared(QRandomGenerator &random, int length, int pairOneIn)
{
    static const QStringList pairs{QStringLiteral("€e"), QStringLiteral("€/"), QStringLiteral("€=")};
    const QString &characters = RoundTripCharacters();
    QString text;
    // A pair adds two characters, so one drawn a single place short of `length` makes the text one
    // longer.
    while (text.size() < length)
        text += random.bounded(pairOneIn) == 0 ? pairs[random.bounded(3)]
                                               : QString(characters[random.bounded(int(characters.size()))]);
    return text;
}

QString Shown(const QString &prepared)
{
    QString shown;
    for (qsizetype k = 0; k < prepared.size(); ++k) {
        // A euro sign that ends the text has no partner and stays.
        if (prepared[k] != QChar(0x20AC) || k + 1 == prepared.size()) {
            shown += prepared[k];
            continue;
        }
        const QChar second = prepared[++k];
        shown += second == u'e' ? QChar(0x20AC) : second == u'/' ? QChar(u'\\') : QChar(u'~');
    }
    return shown;
}

} // namespace SmsTestTexts
