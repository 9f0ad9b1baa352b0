/*
 * Measures, limits, prepares and checks message text. The counts work on the typed text in
 * septets, with septetsOf as their one price list, while the number of parts comes from splitting
 * the prepared text. TestoValido reads the output of TestoSMS, and OriginalPosition takes a
 * position in that output back to the typed character. The characters that cost two in septetsOf
 * must be the ones TestoSMS doubles and OriginalPosition counts twice, or counts and positions
 * drift apart.
 */
#include "sms/composer/composer_text_rules.h"

#include "codecs/gsm_codec.h"
#include "sms/composer/independent_parts.h"
#include "sms/pdu_encoder.h"

namespace SmsComposer {

namespace {

constexpr QChar Cr = u'\r';
constexpr QChar Lf = u'\n';
constexpr QChar Euro = u'\u20AC';
constexpr QChar Backslash = u'\\';
constexpr QChar Tilde = u'~';

// The septets one character of the message box counts.
int septetsOf(QChar c)
{
    if (c == Cr)
        return 0;
    if (c == Euro || c == Backslash || c == Tilde)
        return 2;
    return 1;
}

// GsmAlphabet shows these at codes 18 and 96 for the names of phonebook
// entries; in a message those codes are Φ and ¿, so a message cannot carry them.
bool shownOnlyInNames(QChar c)
{
    return c == u'\u00DE' || c == u'\u00A8';
}

} // namespace

int Lunghezza(QStringView text)
{
    int n = 0;
    for (QChar c : text)
        n += septetsOf(c);
    return n;
}

bool SendsIndependentParts(QStringView text, const MessageOptions &options)
{
    return options.longOn && !options.emsOn && !text.isEmpty();
}

int AppendedSeptets(QStringView text, const MessageOptions &options)
{
    return SendsIndependentParts(text, options) ? 0 : Lunghezza(options.appended);
}

int MessageLimit(QStringView text, const MessageOptions &options, int currentLimit)
{
    if (options.longOn && !options.emsOn)
        return currentLimit;
    const int base = options.longOn ? options.longMaxChars : options.maxChars;
    // With a base of 160 and an appended line of 20 septets the box may hold 140.
    const int limit = base - AppendedSeptets(text, options);
    return limit > 0 ? limit : 1;
}

MessageCounts CountMessage(QStringView text, const MessageOptions &options)
{
    MessageCounts c;
    c.used = Lunghezza(text) + AppendedSeptets(text, options);
    c.available = options.maxChars - c.used;
    // With CR LF breaks the prepared text has as many characters as the typed text has septets: a
    // break counts one and leaves one CR, a euro counts two and becomes two characters.
    const QString prepared = TestoSMS(text.toString());
    int partChars = PlainPartChars;
    QList<int> lengths;
    if (SendsIndependentParts(text, options)) {
        for (const QString &part : IndependentParts(prepared, PlainPartChars))
            lengths << int(part.size());
    } else if (!prepared.isEmpty() || !options.appended.isEmpty()) {
        // Text and appended line are measured as one string, since the line can push the message
        // into a further part.
        lengths = Modulo1::MessageLengths(prepared + TestoSMS(options.appended));
        if (lengths.size() > 1)
            partChars = Modulo1::ConcatPartChars;
    }
    c.parts = int(lengths.size());
    // One plain part of 100 characters leaves 160 - 100 = 60; once there are several parts, the
    // smaller size of a concatenated part is the measure.
    c.lastPartLeft = lengths.isEmpty() ? 0 : partChars - lengths.constLast();
    return c;
}

int CursorPosition(QStringView text, int cursor)
{
    return Lunghezza(text.left(qBound(0, cursor, int(text.size()))));
}

QString CutToLimit(const QString &text, const MessageOptions &options)
{
    if (options.longOn)
        return text;
    // May be 0 here, unlike in MessageLimit: nothing is kept when the appended line uses up the
    // whole maximum.
    const int limit = qMax(0, options.maxChars - AppendedSeptets(text, options));
    int septets = 0;
    qsizetype keep = 0;
    while (keep < text.size() && septets + septetsOf(text.at(keep)) <= limit)
        septets += septetsOf(text.at(keep++));
    QString cut = text.left(keep);
    // A CR costs nothing, so the loop can take it and then stop at an LF that no longer fits.
    // "abc" and a break with a limit of 3 keeps "abc" and the CR, and the CR is dropped here.
    if (keep < text.size() && cut.endsWith(Cr))
        cut.chop(1);
    return cut;
}

QString TestoSMS(const QString &text)
{
    QString prepared;
    prepared.reserve(text.size() + 8);
    for (QChar c : text) {
        if (c == Lf)
            continue;
        prepared += c;
        if (c == Euro)
            prepared += u'e';
    }
    // After the euro signs, so the escapes added here are not doubled.
    prepared.replace(Backslash, QStringLiteral("\u20AC/"));
    prepared.replace(Tilde, QStringLiteral("\u20AC="));
    return prepared;
}

int TestoValido(QStringView prepared)
{
    for (qsizetype i = 0; i < prepared.size(); ++i) {
        const QChar c = prepared[i];
        if (Modulo1::GsmAlphabetIndex(c) < 0 || shownOnlyInNames(c))
            return int(i) + 1;
    }
    return 0;
}

int OriginalPosition(QStringView text, int preparedPos)
{
    if (preparedPos < 1)
        return 0;
    int prepared = 0;  // characters of the prepared text so far
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == Lf)
            continue;
        // "a€b" is prepared as "a€eb". For position 3, the "e", the count goes from 1 to 3 at the
        // euro, so the result is 2, the place of the euro in the typed text.
        prepared += (c == Euro || c == Backslash || c == Tilde) ? 2 : 1;
        if (prepared >= preparedPos)
            return int(i) + 1;
    }
    return 0;
}

} // namespace SmsComposer
