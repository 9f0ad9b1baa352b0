#include "files/import_export/written_phone_numbers.h"

#include "phonebook/library_numbers.h"
#include "phonebook/numbers_for_phone.h"

#include <QRegularExpression>

#include <algorithm>

namespace ImportExport {

namespace {

// The longest number without its country code, its national prefix
// included, and with it (E.164), "00" in front counted apart.
constexpr qsizetype LongestNationalDigits = 15;
constexpr qsizetype LongestInternationalDigits = 15;

// The digits of `v` without its blanks and the separators people write
// ("4111 1111 1111 1111", "978-88-04-12345-6"); empty when anything else is in it.
QString digitsOfGroups(const QString &v)
{
    QString digits;
    for (const QChar c : v) {
        if (c.isDigit() && c.unicode() < 0x80)
            digits += c;
        else if (c != u' ' && c != u'-')
            return {};
    }
    return digits;
}

bool ipv4Address(const QString &v)
{
    static const QRegularExpression re(QStringLiteral("^([1-9]\\d{0,2})\\.(0|[1-9]\\d{0,2})\\.(0|[1-9]\\d{0,2})\\.(0|[1-9]\\d{0,2})$"));
    const QRegularExpressionMatch m = re.match(v);
    if (!m.hasMatch())
        return false;
    for (int i = 1; i <= 4; ++i)
        if (m.capturedView(i).toInt() > 255)
            return false;
    return true;
}

// "12/2025", "3-1998": a month (1 to 12) of a year of 1900 to 2099.
bool monthOfAYear(const QString &v)
{
    static const QRegularExpression re(QStringLiteral("^(0?[1-9]|1[0-2])\\s*[/.-]\\s*(19|20)\\d\\d$"));
    return re.match(v).hasMatch();
}

// An ISBN of 13 digits, its check digit right.
bool isbn13(const QString &digits)
{
    if (digits.size() != 13 || !(digits.startsWith(QLatin1String("978")) || digits.startsWith(QLatin1String("979"))))
        return false;
    int sum = 0;
    for (int i = 0; i < 13; ++i)
        sum += (digits[i].unicode() - u'0') * (i % 2 ? 3 : 1);
    return sum % 10 == 0;
}

// A payment card's number: 13 to 19 digits, its first the card network's
// (2 to 6), its check digit right (Luhn).
bool cardNumber(const QString &digits)
{
    if (digits.size() < 13 || digits.size() > 19 || digits[0] < u'2' || digits[0] > u'6')
        return false;
    int sum = 0;
    for (qsizetype i = digits.size() - 1, k = 0; i >= 0; --i, ++k) {
        int d = digits[i].unicode() - u'0';
        if (k % 2) {
            d *= 2;
            if (d > 9)
                d -= 9;
        }
        sum += d;
    }
    return sum % 10 == 0;
}

// A French social security number (NIR): 15 digits, the first the sex
// (1 or 2, 3, 4, 7 or 8 for a temporary one), then the year, the month of
// birth (01 to 12, or 20 to 42 and 50 to 99 where it is not known), the
// place and the order, and a key of two digits: 97 less the first 13
// digits modulo 97 ("1 85 05 78 006 084 91").
bool frenchSocialSecurityNumber(const QString &digits)
{
    if (digits.size() != 15 || !QStringView(u"123478").contains(digits[0]))
        return false;
    const int month = QStringView(digits).sliced(3, 2).toInt();
    if (month < 1 || (month > 12 && month < 20) || (month > 42 && month < 50))
        return false;
    return 97 - QStringView(digits).first(13).toLongLong() % 97 == QStringView(digits).sliced(13).toInt();
}

// `v` is written in the form of something that is no number, and the
// library knows no number in its digits.
bool writtenAsSomethingElse(const QString &v)
{
    QString digits;
    if (ipv4Address(v) || monthOfAYear(v)) {
        for (const QChar c : v)
            if (c.isDigit())
                digits += c;
    } else {
        digits = digitsOfGroups(v);
        if (!isbn13(digits) && !cardNumber(digits) && !frenchSocialSecurityNumber(digits))
            return false;
    }
    return !Modulo1::KnownToTheLibrary(digits);
}

// Digits of a number written with blanks and separators only, within the
// longest a number has.
bool numberLength(const QString &v, qsizetype digits)
{
    if (v.startsWith(u'+'))
        return digits <= LongestInternationalDigits;
    if (v.startsWith(QLatin1String("00")))
        return digits - 2 <= LongestInternationalDigits;
    return digits <= LongestNationalDigits;
}

// The number the phone dials first: before any pause or wait.
QString dialledFirst(const QString &number)
{
    return number.left(std::find_if(number.cbegin(), number.cend(), [](QChar c) { return c == u'P' || c == u'W'; })
                       - number.cbegin());
}

} // namespace

bool writtenAsPhoneNumber(const QString &value)
{
    const QString v = value.trimmed();
    // A number written plainly ("+39 333 123 4567", "(030) 1234-567"): the
    // cleaning takes it as it is, its digits and nothing else, so it need
    // not be asked (a column of thousands of them is told apart in a blink).
    constexpr qsizetype PlainlyWritten = 40;
    qsizetype plainDigits = 0;
    bool plain = v.size() <= PlainlyWritten;
    for (qsizetype i = 0; plain && i < v.size(); ++i) {
        const QChar c = v[i];
        if (c.isDigit() && c.unicode() < 0x80)
            ++plainDigits;
        else
            plain = (c == u'+' && i == 0) || c == u' ' || c == u'-' || c == u'.' || c == u'/' || c == u'(' || c == u')';
    }
    if (plain)
        return plainDigits >= 3 && numberLength(v, plainDigits) && !writtenAsSomethingElse(v);
    const Modulo1::NumberForPhone n = Modulo1::CleanNumberForPhone(v);
    if (n.refused())
        return false;
    // The text's own digits, not those the keypad makes of its letters.
    const auto digits = std::count_if(v.cbegin(), v.cend(), [](QChar c) { return c.isDigit(); });
    const auto letters = std::count_if(v.cbegin(), v.cend(), [](QChar c) { return c.isLetter(); });
    const QString first = dialledFirst(n.number);
    if (std::count_if(first.cbegin(), first.cend(), [](QChar c) { return c.isDigit(); }) < 3)
        return false;
    // (A code's number, "#31#0612345678", is the phone's to read.)
    const bool code = first.contains(u'*') || first.contains(u'#');
    if (n.keypadWord)
        return !code && Modulo1::KnownToTheLibrary(first);
    return digits >= letters && (code || Modulo1::CanBeANumber(first));
}

} // namespace ImportExport
