#include "phonebook/numbers_for_phone.h"

#include "core/string_table.h"
#include "phonebook/home_country.h"
#include "phonebook/phone_numbers.h"

#include <QRegularExpression>
#include <QStringList>
#include <QUrl>

#include <phonenumbers/phonenumberutil.h>

#include <algorithm>
#include <optional>
#include <string>

namespace {

// 74 "%1 → %2", with why in brackets: 75 letters as the keypad's digits,
// 76 the extension after a pause, 431 the national prefix left out after
// the country code.
constexpr int ChangedText = 74;
constexpr int LettersText = 75;
constexpr int ExtensionText = 76;
constexpr int NationalPrefixText = 431;
// 311 a label after a complete number left out, 312 a "tel:" URI's
// subaddress left out.
constexpr int LabelText = 311;
constexpr int SubaddressText = 312;
// Refusals: 77 a number in a domain's context, 427 no number at all, 406
// a character no phone dials.
constexpr int DomainContextText = 77;
constexpr int NotANumberText = 427;
constexpr int UndialableText = 406;
// 313 a text far longer than any number.
constexpr int TooLongText = 313;

// No one writes a number longer than this: a longer text is refused,
// and not read further (what reads it stays small).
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
// label such as "(Home)" is no part of the number), no abbreviation of an
// extension, and digits beside them (a word alone is no number). Other
// letters are refused, never turned into digits.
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
    return letters.size() >= 3 && letters != u"EXT" && letters != u"EXTN" && letters != u"EXTENSION"
        && std::any_of(text.begin(), text.end(), isDigit);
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

using i18n::phonenumbers::PhoneNumberUtil;

// `written` (digits, without blanks and separators) read by the library as
// a number of `region` ("ZZ": with the country code in front); nullopt when
// it cannot read it.
std::optional<i18n::phonenumbers::PhoneNumber> parsed(const QString &written, const char *region)
{
    if (written.size() > LongestInternational)
        return std::nullopt;
    i18n::phonenumbers::PhoneNumber number;
    if (PhoneNumberUtil::GetInstance()->Parse(written.toStdString(), region, &number) != PhoneNumberUtil::NO_PARSING_ERROR)
        return std::nullopt;
    return number;
}

// A number with a country code ("+" or `idd` "00" before `written`, which
// is without blanks and separators), read by the phone-number library with
// that country's rules. `offset`: the characters before it in the text.
Cleaned international(const QString &idd, const QString &written, bool word, qsizetype offset)
{
    Cleaned out;
    if (written.isEmpty()) {
        out.refusal = Txt(NotANumberText);
        return out;
    }
    out.refusal = undialable(written, [word](QChar c, qsizetype) { return isDigit(c) || (word && isLetter(c)); },
                             offset + idd.size());
    if (!out.refusal.isEmpty())
        return out;
    const QString digits = word ? keypadDigits(written) : written;
    out.letters = word;
    const std::optional<i18n::phonenumbers::PhoneNumber> number = parsed(u'+' + digits, "ZZ");
    if (!number) {
        // What the library cannot read (a code it does not know, a number
        // shorter or longer than any it knows) stays as written: the phone
        // dials what the user wrote, and the memory's length still bounds it.
        out.number = idd + digits;
        return out;
    }
    std::string e164;
    PhoneNumberUtil::GetInstance()->Format(*number, PhoneNumberUtil::E164, &e164);
    const QString read = QString::fromStdString(e164).mid(1);
    out.number = idd + read;
    out.nationalPrefix = read.size() < digits.size();
    return out;
}

// A number without a country code: as written, no country guessed.
Cleaned national(const QString &written, bool word, qsizetype offset)
{
    Cleaned out;
    out.letters = word;
    out.number = out.letters ? keypadDigits(written) : written;
    out.refusal = undialable(out.number, [](QChar c, qsizetype) { return isDigit(c); }, offset);
    if (out.refusal.isEmpty() && out.number.isEmpty())
        out.refusal = Txt(NotANumberText);
    return out;
}

// A number without blanks and separators (`word`: its letters are a
// word's): international ("+44", "(+44)", "0044"), or national.
Cleaned dialled(const QString &written, bool word, qsizetype offset = 0)
{
    if (written.startsWith(u'+'))
        return international(QStringLiteral("+"), written.mid(1), word, offset);
    if (written.startsWith(QLatin1String("00")))
        return international(QStringLiteral("00"), written.mid(2), word, offset);
    return national(written, word, offset);
}

// The number `written` (without blanks and separators, no letters) is
// complete: one the library knows as a number of its country (written
// with a country code, or of the user's own country); without a country
// code and with no home country, one of eight digits or more, which no
// keypad word follows.
bool complete(const QString &written)
{
    if (written.isEmpty() || !std::all_of(written.begin() + (written.startsWith(u'+') ? 1 : 0), written.end(), isDigit))
        return false;
    PhoneNumberUtil *const util = PhoneNumberUtil::GetInstance();
    QString international;
    if (written.startsWith(u'+'))
        international = written;
    else if (written.startsWith(QLatin1String("00")))
        international = u'+' + written.mid(2);
    if (!international.isEmpty()) {
        const auto number = parsed(international, "ZZ");
        return number && util->IsValidNumber(*number);
    }
    const QString region = Modulo1::HomeRegion();
    if (region.isEmpty())
        return written.size() >= 8;
    const auto number = parsed(written, region.toLatin1().constData());
    return number && util->IsValidNumberForRegion(*number, region.toStdString());
}

// The number `digits` (a "+" or "00" and digits, or digits) is longer than
// any number of its country (written with a country code, or of the
// user's own country; with neither, none is known to be).
bool longerThanAny(const QString &digits)
{
    QString international;
    if (digits.startsWith(u'+'))
        international = digits;
    else if (digits.startsWith(QLatin1String("00")))
        international = u'+' + digits.mid(2);
    const QString region = international.isEmpty() ? Modulo1::HomeRegion() : QStringLiteral("ZZ");
    if (region.isEmpty())
        return false;
    const QString number = international.isEmpty() ? digits : international;
    if (number.size() > LongestInternational)
        return true;
    PhoneNumberUtil *const util = PhoneNumberUtil::GetInstance();
    i18n::phonenumbers::PhoneNumber read;
    const PhoneNumberUtil::ErrorType error = util->Parse(number.toStdString(), region.toStdString(), &read);
    if (error != PhoneNumberUtil::NO_PARSING_ERROR)
        return error == PhoneNumberUtil::TOO_LONG_NSN;
    return util->IsPossibleNumberWithReason(read) == PhoneNumberUtil::TOO_LONG;
}

struct Parts {
    QString number;      // what is dialled (a code, a number and what comes after a pause)
    QString extension;   // dialled after a pause
    QString subaddress;  // a "tel:" URI's ISDN subaddress, which a phone does not dial
    QString refusal;
};

// A "tel:" URI (RFC 3966): its number, its extension, its subaddress, and
// its context: a global number's digits go in front of a local number; a
// local number in a domain's context is no number a phone dials.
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
        else if (name.compare(u"isub", Qt::CaseInsensitive) == 0)
            out.subaddress = value;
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

// Free text: the extension at its end ("ext. 89", "x89") apart.
Parts textParts(const QString &text)
{
    static const QRegularExpression extension(
        QStringLiteral("^(.*?)\\s*(?:ext(?:ension|n)?\\.?|(?<![A-Za-z])x)[\\s:.]*(\\d{1,7})$"),
        QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = extension.match(text);
    if (!m.hasMatch())
        return {text, {}, {}, {}};
    return {m.captured(1), m.captured(2), {}, {}};
}

// Where the first pause or wait of `text` stands (its size when none): a
// comma (Android's pause) or a semicolon (its wait), or letters that are
// pauses and waits only ("PPP", "pw"), however many. A "P" or "W" among
// other letters is a letter of a word ("FLOWERS").
qsizetype firstPause(const QString &text)
{
    for (qsizetype i = 0; i < text.size();) {
        const QChar c = text.at(i);
        if (c == u',' || c == u';')
            return i;
        if (!isLetter(c)) {
            ++i;
            continue;
        }
        qsizetype end = i;
        bool pauses = true;
        for (; end < text.size() && isLetter(text.at(end)); ++end)
            pauses = pauses && isPause(text.at(end));
        if (pauses)
            return i;
        i = end;
    }
    return text.size();
}

// What follows the first pause, as the phone keeps it: a comma is its
// pause ("P"), a semicolon its wait ("W"); blanks and separators go.
QString afterPause(QStringView text)
{
    QString out = plain(text);
    out.replace(u',', Modulo1::PhonePause).replace(u';', u'W');
    return out;
}

struct Outcome {
    QString number;
    QString refusal;
    QStringList why;
};

// A number with a code's signs ("*31#", "#31#+44 (0)20 7946 0000",
// "**21*+393471234567#", "+44 20 7946 0000*5"): the signs kept as they
// stand, each number between them cleaned as any other number (without
// letters; a "+" only at its start).
Outcome withCode(const QString &text)
{
    Outcome out;
    const QString written = plain(text);
    qsizetype from = 0;
    bool nationalPrefix = false;
    while (from <= written.size()) {
        qsizetype sign = from;
        while (sign < written.size() && written.at(sign) != u'*' && written.at(sign) != u'#')
            ++sign;
        const QString part = written.mid(from, sign - from);
        if (!part.isEmpty()) {
            const Cleaned cleaned = dialled(part, false, from);
            if (!cleaned.refusal.isEmpty()) {
                out.refusal = cleaned.refusal;
                return out;
            }
            out.number += cleaned.number;
            nationalPrefix = nationalPrefix || cleaned.nationalPrefix;
        }
        if (sign < written.size())
            out.number += written.at(sign);
        from = sign + 1;
    }
    if (nationalPrefix)
        out.why << Txt(NationalPrefixText);
    return out;
}

// The words at the end of `text` (letters of any script, blanks, brackets
// and the like: "CELL", "(Home)", "pin", "Büro"): where they start; the
// text's size when it does not end in letters.
qsizetype labelStart(const QString &text)
{
    qsizetype start = text.size();
    bool letters = false;
    while (start > 0) {
        const QChar c = text.at(start - 1);
        if (c.isLetter())
            letters = true;
        else if (!isSeparator(c) && c != u':')
            break;
        --start;
    }
    while (start < text.size() && !text.at(start).isLetter() && text.at(start) != u'(' && text.at(start) != u'[')
        ++start;
    return letters ? start : text.size();
}

// The number before any pause or code: its letters a keypad word's
// ("0800-FLOWERS", "(800) FLOWERS"), or a label that follows a complete
// number ("+39 333 1234567 CELL", "0612345678 (Home)"), left out; any
// other letter is refused.
Outcome plainNumber(const QString &text)
{
    Outcome out;
    const qsizetype label = labelStart(text);
    if (label < text.size()) {
        const QString head = plain(QStringView(text).left(label));
        if (complete(head)) {
            const Cleaned cleaned = dialled(head, false);
            out.number = cleaned.number;
            out.refusal = cleaned.refusal;
            if (cleaned.nationalPrefix)
                out.why << Txt(NationalPrefixText);
            out.why << Txt(LabelText).arg(text.mid(label).trimmed());
            return out;
        }
    }
    // Nor is a word after a complete number a keypad word when digits
    // follow it ("0612345678 PIN 1234"), nor letters whose digits make a
    // number longer than any of its country ("0800-FLOWERS CELL"): their
    // letters are refused.
    const qsizetype firstLetter = std::find_if(text.begin(), text.end(), isLetter) - text.begin();
    bool word = isWord(text) && !complete(plain(QStringView(text).left(firstLetter)));
    Cleaned cleaned = dialled(plain(text), word);
    if (word && cleaned.refusal.isEmpty() && longerThanAny(cleaned.number))
        cleaned = dialled(plain(text), word = false);
    out.number = cleaned.number;
    out.refusal = cleaned.refusal;
    if (cleaned.letters)
        out.why << Txt(LettersText);
    if (cleaned.nationalPrefix)
        out.why << Txt(NationalPrefixText);
    return out;
}

// The number (with what follows a pause, and the extension).
Outcome cleanNumber(const Parts &parts)
{
    const QString number = parts.number.trimmed();
    const qsizetype pause = firstPause(number);
    const QString main = number.left(pause);
    const QString after = afterPause(QStringView(number).mid(pause));
    const bool code = main.contains(u'*') || main.contains(u'#');
    Outcome out;
    if (!plain(main).isEmpty())
        out = code ? withCode(main) : plainNumber(main);
    else if (after.isEmpty())
        out.refusal = Txt(NotANumberText); // an extension alone
    if (!out.refusal.isEmpty())
        return out;
    const qsizetype before = out.number.size();
    out.number += after;
    out.refusal = undialable(after, [](QChar c, qsizetype) { return isDigit(c) || c == u'*' || c == u'#' || isPause(c); },
                             before);
    if (out.refusal.isEmpty() && !parts.extension.isEmpty()) {
        // Its commas are pauses too (";ext=1,2,3").
        const QString extension = afterPause(parts.extension);
        out.refusal = undialable(extension, [](QChar c, qsizetype) { return isDigit(c) || c == u'*' || c == u'#' || isPause(c); },
                                 out.number.size() + 1);
        out.number += Modulo1::PhonePause + extension;
        out.why.prepend(Txt(ExtensionText));
    }
    if (out.refusal.isEmpty() && !std::any_of(out.number.begin(), out.number.end(), isDigit))
        out.refusal = Txt(NotANumberText);
    if (out.refusal.isEmpty() && !parts.subaddress.isEmpty())
        out.why << Txt(SubaddressText).arg(parts.subaddress);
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

// How many times a number is cleaned again at most until it stays as it
// is: the library may read a number it gave back once more otherwise
// ("+44 00 2794 60000": one national prefix left out each time).
constexpr int MostRounds = 6;

} // namespace

namespace Modulo1 {

NumberForPhone CleanNumberForPhone(const QString &written)
{
    NumberForPhone out;
    const QString text = readable(written);
    if (text.isEmpty())
        return out;
    // Blanks and separators, and the "tel:" of a URI, are no change.
    const bool uri = text.startsWith(QLatin1String("tel:"), Qt::CaseInsensitive);
    const QString asWritten = plain(uri ? text.mid(4).section(u';', 0, 0) : text);
    if (text.size() > LongestWritten) {
        out.number = asWritten;
        out.refusal = Txt(TooLongText).arg(text.size());
        return out;
    }
    Outcome cleaned = clean(text);
    // Cleaned again, until it stays as it is: what the user is shown is
    // what goes, however often it is cleaned on its way.
    bool settled = !cleaned.refusal.isEmpty();
    for (int round = 0; round < MostRounds && !settled; ++round) {
        const Outcome again = clean(cleaned.number);
        settled = !again.refusal.isEmpty() || again.number == cleaned.number;
        if (!again.refusal.isEmpty())
            cleaned.refusal = again.refusal;
        cleaned.number = again.number;
        for (const QString &why : again.why)
            if (!cleaned.why.contains(why))
                cleaned.why << why;
    }
    if (!settled)
        cleaned.refusal = Txt(NotANumberText);
    out.refusal = cleaned.refusal;
    out.number = out.refused() ? asWritten : cleaned.number;
    if (!out.refused()) {
        // (A subaddress left out changes no digit, and is named all the same.)
        if (out.number != asWritten || !cleaned.why.isEmpty()) {
            out.note = Txt(ChangedText).arg(written.trimmed(), out.number);
            if (!cleaned.why.isEmpty())
                out.note += QStringLiteral(" (") + cleaned.why.join(QStringLiteral("; ")) + u')';
        }
    }
    return out;
}

} // namespace Modulo1
