#include "phonebook/numbers_for_phone.h"

#include "core/string_table.h"
#include "phonebook/phone_numbers.h"

#include <QRegularExpression>
#include <QStringList>
#include <QUrl>

#include <phonenumbers/phonenumberutil.h>

#include <string>

namespace {

// 74 "%1 → %2", with why in brackets: 75 letters as the keypad's digits,
// 76 the extension after a pause, 431 the national prefix left out after
// the country code.
constexpr int ChangedText = 74;
constexpr int LettersText = 75;
constexpr int ExtensionText = 76;
constexpr int NationalPrefixText = 431;
// Refusals: 77 a number in a domain's context, 427 no number at all, 406
// a character no phone dials.
constexpr int DomainContextText = 77;
constexpr int NotANumberText = 427;
constexpr int UndialableText = 406;

// No one writes a number longer than this: a longer text is taken as
// written, without its blanks and separators, and not read further (what
// reads it stays small); the memory's length refuses it.
constexpr int LongestWritten = 100;
// A country code and the longest number of any country (3 and 17 digits):
// the library is not asked about a longer one, which it cannot read.
constexpr int LongestInternational = 20;

// The separators people write inside a number.
bool isSeparator(QChar c)
{
    switch (c.unicode()) {
    case u' ': case u'-': case u'.': case u'/': case u'(': case u')': case u'[': case u']':
        return true;
    default:
        return false;
    }
}

bool isDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

bool isLetter(QChar c)
{
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
}

bool isPause(QChar c)
{
    return c == u'p' || c == u'P' || c == u'w' || c == u'W';
}

// The text as it reads: compatibility forms (full-width digits and signs,
// the no-break blank) as their plain characters, any script's digit as its
// digit, every dash and the minus sign as "-", every blank as " ", the
// invisible formatting marks gone.
QString readable(const QString &written)
{
    const QString text = written.normalized(QString::NormalizationForm_KC);
    QString out;
    out.reserve(text.size());
    for (const QChar c : text) {
        if (c.category() == QChar::Other_Format)
            continue;
        if (c.isSpace())
            out += u' ';
        else if (c.category() == QChar::Punctuation_Dash || c == QChar(0x2212))
            out += u'-';
        else if (c.isDigit() && c.digitValue() >= 0)
            out += QChar(u'0' + c.digitValue());
        else
            out += c;
    }
    return out.trimmed();
}

// Without blanks and separators.
QString plain(QStringView text)
{
    QString out;
    out.reserve(text.size());
    for (const QChar c : text)
        if (!isSeparator(c))
            out += c;
    return out;
}

// The letters are a word to dial by the keypad ("0800-FLOWERS",
// "1-800-GOT-JUNK"): three or more, all capitals, none in brackets (a
// label such as "(Home)" is no part of the number), and no abbreviation
// of an extension. Other letters are refused, never turned into digits.
bool isWord(QStringView text)
{
    QString letters;
    int depth = 0;
    for (const QChar c : text) {
        if (c == u'(' || c == u'[') {
            ++depth;
        } else if (c == u')' || c == u']') {
            depth = qMax(0, depth - 1);
        } else if (isLetter(c)) {
            if (depth > 0 || !c.isUpper())
                return false;
            letters += c;
        }
    }
    return letters.size() >= 3 && letters != u"EXT" && letters != u"EXTN" && letters != u"EXTENSION";
}

QString digitsOf(QStringView text)
{
    QString out;
    for (const QChar c : text)
        if (isDigit(c))
            out += c;
    return out;
}

// Letters as the keypad's digits (2 ABC ... 9 WXYZ).
QString keypadDigits(const QString &text)
{
    std::string s = text.toStdString();
    i18n::phonenumbers::PhoneNumberUtil::GetInstance()->ConvertAlphaCharactersInNumber(&s);
    return QString::fromStdString(s);
}

// The first character of `text` (without separators) that is none of
// `allowed`, as the refusal names it (its place counted after the `offset`
// characters before the text); empty when every one is.
template <typename Allowed>
QString undialable(const QString &text, Allowed allowed, qsizetype offset = 0)
{
    for (qsizetype i = 0; i < text.size(); ++i)
        if (!allowed(text.at(i), i))
            return Txt(UndialableText).arg(text.at(i)).arg(offset + i + 1);
    return {};
}

// What cleaning one part of a text found (its number only when it has no
// refusal).
struct Cleaned {
    QString number;
    QString refusal;
    bool letters = false;         // a word's letters made the keypad's digits
    bool nationalPrefix = false;  // a "(0)" after the country code left out
};

// A number with a country code ("+" or `idd` "00" before `written`, which
// is without blanks and separators), read by the phone-number library with
// that country's rules.
Cleaned international(const QString &idd, const QString &written, bool word)
{
    Cleaned out;
    out.refusal = undialable(written, [word](QChar c, qsizetype) { return isDigit(c) || (word && isLetter(c)); }, idd.size());
    if (!out.refusal.isEmpty())
        return out;
    using i18n::phonenumbers::PhoneNumberUtil;
    PhoneNumberUtil *const util = PhoneNumberUtil::GetInstance();
    i18n::phonenumbers::PhoneNumber parsed;
    if (written.size() > LongestInternational
        || util->Parse((u'+' + written).toStdString(), "ZZ", &parsed) != PhoneNumberUtil::NO_PARSING_ERROR) {
        // What the library cannot read (a code it does not know, a number
        // shorter or longer than any it knows) stays as written: the phone
        // dials what the user wrote, and the memory's length still bounds it.
        out.number = idd + (word ? keypadDigits(written) : written);
        out.letters = word;
        return out;
    }
    std::string e164;
    util->Format(parsed, PhoneNumberUtil::E164, &e164);
    const QString digits = QString::fromStdString(e164).mid(1);
    out.number = idd + digits;
    out.letters = word;
    out.nationalPrefix = digits.size() < digitsOf(word ? keypadDigits(written) : written).size();
    return out;
}

// A number without a country code: as written, no country guessed.
Cleaned national(const QString &written, bool word)
{
    Cleaned out;
    out.letters = word;
    out.number = out.letters ? keypadDigits(written) : written;
    out.refusal = undialable(out.number, [](QChar c, qsizetype) { return isDigit(c); });
    if (out.refusal.isEmpty() && out.number.isEmpty())
        out.refusal = Txt(NotANumberText);
    return out;
}

// The number before any pause, without blanks and separators (`word`: its
// letters are a word's): international ("+44", "(+44)", "0044"), or
// national.
Cleaned dialled(const QString &written, bool word)
{
    if (written.startsWith(u'+'))
        return international(QStringLiteral("+"), written.mid(1), word);
    if (written.startsWith(QLatin1String("00")))
        return international(QStringLiteral("00"), written.mid(2), word);
    return national(written, word);
}

struct Parts {
    QString number;     // what is dialled (a code, a number and what comes after a pause)
    QString extension;  // dialled after a pause
    QString refusal;
};

// A "tel:" URI (RFC 3966): its number, its extension, and its context: a
// global number's digits go in front of a local number; a local number in
// a domain's context is no number a phone dials.
Parts uriParts(const QString &uri)
{
    Parts out;
    const QStringList fields = uri.mid(4).split(u';');
    const QString number = QUrl::fromPercentEncoding(fields.first().toUtf8());
    QString context;
    for (const QString &field : fields.mid(1)) {
        const QString value = QUrl::fromPercentEncoding(field.section(u'=', 1).toUtf8()).trimmed();
        const QString name = field.section(u'=', 0, 0).trimmed();
        if (name.compare(u"ext", Qt::CaseInsensitive) == 0)
            out.extension = plain(value);
        else if (name.compare(u"phone-context", Qt::CaseInsensitive) == 0)
            context = value;
    }
    out.number = number;
    if (number.startsWith(u'+') || context.isEmpty())
        return out;
    if (context.startsWith(u'+'))
        out.number = plain(context) + plain(number);
    else
        out.refusal = Txt(DomainContextText).arg(number, context);
    return out;
}

// Free text: the extension at its end ("ext. 89", "x89") apart. A comma
// is the pause and a semicolon the wait of the numbers Android writes.
Parts textParts(const QString &text)
{
    static const QRegularExpression extension(
        QStringLiteral("^(.*?)\\s*(?:ext(?:ension|n)?\\.?|(?<![A-Za-z])x)[\\s:.]*(\\d{1,7})$"),
        QRegularExpression::CaseInsensitiveOption);
    QString number = text;
    number.replace(u',', Modulo1::PhonePause).replace(u';', u'W');
    const QRegularExpressionMatch m = extension.match(number);
    if (!m.hasMatch())
        return {number, {}, {}};
    return {m.captured(1), m.captured(2), {}};
}

// A code before the number that hides or shows the caller's number
// ("#31#", "*31#"), and the number after it.
const QRegularExpression &callerIdCode()
{
    static const QRegularExpression code(QStringLiteral("^([*#]+\\d+#)([^*#]+)$"));
    return code;
}

struct Outcome {
    QString number;
    QString refusal;
    QStringList why;
};

Outcome clean(const QString &text);

// The number (with what follows a pause, and the extension).
Outcome cleanNumber(const Parts &parts)
{
    Outcome out;
    const QString number = parts.number.trimmed();
    // A service code is kept as written; a number after a caller-id code
    // is cleaned as any other.
    if (number.contains(u'*') || number.contains(u'#')) {
        const QString codeAndNumber = plain(number);
        const QRegularExpressionMatch m = callerIdCode().match(number);
        if (m.hasMatch() && parts.extension.isEmpty()) {
            out = clean(m.captured(2));
            out.number = m.captured(1) + out.number;
            return out;
        }
        out.number = codeAndNumber;
        out.refusal = undialable(codeAndNumber, [](QChar c, qsizetype i) {
            return isDigit(c) || c == u'*' || c == u'#' || isPause(c) || (c == u'+' && i == 0);
        });
        if (out.refusal.isEmpty() && !parts.extension.isEmpty())
            out.number += Modulo1::PhonePause + parts.extension;
        return out;
    }
    // A pause or wait ends the number dialled first, unless the letters are
    // a word's.
    const bool word = isWord(number);
    qsizetype pause = -1;
    if (!word)
        for (qsizetype i = 0; i < number.size() && pause < 0; ++i)
            pause = isPause(number.at(i)) ? i : -1;
    const QString main = plain(pause < 0 ? QStringView(number) : QStringView(number).left(pause));
    const QString after = pause < 0 ? QString() : plain(QStringView(number).mid(pause));
    Cleaned first;
    if (!main.isEmpty())
        first = dialled(main, word);
    else if (after.isEmpty())
        first.refusal = Txt(NotANumberText);
    out.number = first.number + after;
    out.refusal = first.refusal;
    if (out.refusal.isEmpty())
        out.refusal = undialable(after, [](QChar c, qsizetype) { return isDigit(c) || c == u'*' || c == u'#' || isPause(c); },
                                 main.size());
    if (!parts.extension.isEmpty()) {
        out.number += Modulo1::PhonePause + parts.extension;
        out.why << Txt(ExtensionText);
    }
    if (first.letters)
        out.why << Txt(LettersText);
    if (first.nationalPrefix)
        out.why << Txt(NationalPrefixText);
    return out;
}

Outcome clean(const QString &text)
{
    if (text.startsWith(QLatin1String("tel:"), Qt::CaseInsensitive)) {
        const Parts parts = uriParts(text);
        if (!parts.refusal.isEmpty())
            return {QString(), parts.refusal, {}};
        return cleanNumber(parts);
    }
    return cleanNumber(textParts(text));
}

} // namespace

namespace Modulo1 {

NumberForPhone CleanNumberForPhone(const QString &written)
{
    NumberForPhone out;
    const QString text = readable(written);
    if (text.isEmpty())
        return out;
    if (text.size() > LongestWritten) {
        out.number = plain(text);
        return out;
    }
    const Outcome cleaned = clean(text);
    // Blanks and separators, and the "tel:" of a URI, are no change.
    const bool uri = text.startsWith(QLatin1String("tel:"), Qt::CaseInsensitive);
    const QString asWritten = plain(uri ? text.mid(4).section(u';', 0, 0) : text);
    out.refusal = cleaned.refusal;
    out.number = out.refused() ? asWritten : cleaned.number;
    if (!out.refused()) {
        if (out.number != asWritten) {
            out.note = Txt(ChangedText).arg(written.trimmed(), out.number);
            if (!cleaned.why.isEmpty())
                out.note += QStringLiteral(" (") + cleaned.why.join(QStringLiteral("; ")) + u')';
        }
    }
    return out;
}

} // namespace Modulo1
