#include "phonebook/numbers_for_phone.h"

#include "core/string_table.h"
#include "phonebook/home_country.h"
#include "phonebook/library_numbers.h"
#include "phonebook/number_label_words.h"
#include "phonebook/phone_numbers.h"

#include <QRegularExpression>
#include <QStringList>
#include <QUrl>

#include <phonenumbers/phonenumberutil.h>

#include <algorithm>
#include <array>
#include <deque>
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
// 311 a label after a number left out, 312 a "tel:" URI's subaddress
// left out, 1032 any other parameter of the URI left out, 1033 a "(0)"
// after the country code kept in a number the library does not know.
constexpr int LabelText = 311;
constexpr int SubaddressText = 312;
constexpr int ParameterText = 1032;
constexpr int UnknownNationalPrefixText = 1033;
// Refusals: 77 a number in a domain's context, 427 no number at all, 406
// a character no phone dials.
constexpr int DomainContextText = 77;
constexpr int NotANumberText = 427;
constexpr int UndialableText = 406;
// 313 a text far longer than any number.
constexpr int TooLongText = 313;
// 1741 a keypad word whose digits make a number longer than any of its
// country, of which no shorter reading is one; 1742 the letters beyond
// the length of the country's numbers left out.
constexpr int TooLongWordText = 1741;
constexpr int BeyondThePlanText = 1742;
// 1749 letters before or between the digits, as a code has them.
constexpr int CodeText = 1749;

// How many times the library reads its own form again at most until it
// stays as it is ("+44 00 2794 60000": one national prefix left out each
// time).
constexpr int MostRounds = 6;

// No one writes a number longer than this: a longer text is refused,
// and not read further (what reads it stays small).
constexpr int LongestWritten = 100;
// A country code and the longest number of any country (3 and 17 digits):
// the library is not asked about a longer one, which it cannot read.
constexpr int LongestInternational = 20;
// The most digits of a number, its country code or its national prefix
// included: the library reads no longer one.
constexpr qsizetype LongestReadDigits = 17;

// The text's UTF-16 units, to look at one by one (a number is looked at
// unit by unit, and most of them are ASCII).
std::u16string_view units(QStringView text)
{
    return {text.utf16(), size_t(text.size())};
}

// A new text of at most `most` units, written unit by unit at `end`.
struct NewText {
    explicit NewText(qsizetype most)
        : text(most, Qt::Uninitialized), begin(reinterpret_cast<char16_t *>(text.data())), end(begin)
    {
    }
    QString take()
    {
        text.truncate(end - begin);
        return std::move(text);
    }
    QString text;
    char16_t *const begin;
    char16_t *end;
};

// The separators people write inside a number.
bool isSeparator(char16_t c)
{
    switch (c) {
    case u' ': case u'-': case u'.': case u'/': case u'(': case u')': case u'[': case u']':
        return true;
    default:
        return false;
    }
}

bool isDigit(char16_t c)
{
    return c >= u'0' && c <= u'9';
}

bool isLetter(char16_t c)
{
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
}

// A letter of any script may be: an ASCII letter, or any character
// beyond ASCII.
bool mayBeALetter(char16_t c)
{
    return c >= 0x80 || ((c | 0x20) >= u'a' && (c | 0x20) <= u'z');
}

bool isPause(char16_t c)
{
    return c == u'p' || c == u'P' || c == u'w' || c == u'W';
}

// What is dialled after a pause: digits, "*" and "#", pauses and waits.
bool isDialledAfterAPause(char16_t c)
{
    return isDigit(c) || c == u'*' || c == u'#' || isPause(c);
}

// Each character as it reads: any script's digit as its digit, every dash
// and the minus sign as "-", every blank as " ", the invisible formatting
// marks gone; trimmed. One look at each character (an ASCII one reads as
// it is, its blanks as " "); `ascii`, when given, tells whether every
// character of `written` is ASCII.
QString plainCharacters(QStringView written, bool *ascii = nullptr)
{
    NewText out(written.size());
    bool onlyAscii = true;
    for (const char16_t unit : units(written)) {
        if (unit < 0x80) {
            *out.end++ = unit == u' ' || (unit >= u'\t' && unit <= u'\r') ? u' ' : unit;
            continue;
        }
        onlyAscii = false;
        const QChar c(unit);
        if (c.category() == QChar::Other_Format)
            continue;
        if (c.isSpace())
            *out.end++ = u' ';
        else if (c.category() == QChar::Punctuation_Dash || unit == 0x2212)
            *out.end++ = u'-';
        else if (c.isDigit() && c.digitValue() >= 0)
            *out.end++ = char16_t(u'0' + c.digitValue());
        else
            *out.end++ = unit;
    }
    if (ascii)
        *ascii = onlyAscii;
    return out.take().trimmed();
}

// The text as it reads: as plainCharacters reads it, and the
// compatibility forms (full-width digits and signs, superscripts) as
// their plain characters (an ASCII text is its own). A text longer than
// any number once its characters are read is left as plainCharacters
// gives it: the compatibility forms are looked at only in a text short
// enough to be a number (putting combining marks in order costs time that
// grows with the square of their count).
QString readable(const QString &written)
{
    bool ascii = true;
    const QString characters = plainCharacters(written, &ascii);
    if (ascii || characters.size() > LongestWritten)
        return characters;
    // Normalized as written; a text that was longer than any number, as
    // its characters read.
    const QString &shortText = written.size() > LongestWritten ? characters : written;
    return plainCharacters(shortText.normalized(QString::NormalizationForm_KC));
}

// Without blanks and separators.
QString plain(QStringView text)
{
    NewText out(text.size());
    for (const char16_t c : units(text))
        if (!isSeparator(c))
            *out.end++ = c;
    return out.take();
}

// Where the first unit of `text` that is (or, `wanted` false, is not)
// `kind` stands; the text's size when there is none.
qsizetype firstOf(QStringView text, bool (*kind)(char16_t), bool wanted = true)
{
    const char16_t *const all = text.utf16();
    const qsizetype size = text.size();
    for (qsizetype i = 0; i < size; ++i)
        if (kind(all[i]) == wanted)
            return i;
    return size;
}

// The shortest run of digits a number is written with before its keypad
// word ("800 FLOWERS", "+1 800 GOT JUNK").
constexpr int FewestDigitsBeforeAWord = 3;

// The letters are a word to dial by the keypad, written as a vanity
// number is ("0800-FLOWERS", "1-800-GOT-JUNK", "+49 800 FLOWERS"): three
// digits or more first, then three letters or more, all capitals, none
// in brackets (a label such as "(Home)" is no part of the number), no
// digit after them, and no abbreviation of an extension. Letters first
// ("INV-12345", "AB123456C", "SW1A 1AA") or between digits
// ("ORD-2024-12345", "12 ABC 34") are a code's; a word alone is no
// number. Other letters are refused, never turned into digits.
// (`fewestDigits`: the digits before the letters; a word of capitals
// after fewer is a stub's, never left to be dialled alone: labelAt.)
bool isWord(QStringView text, int fewestDigits = FewestDigitsBeforeAWord)
{
    std::u16string letters;
    int digitsBefore = 0;
    int depth = 0;
    for (const char16_t c : units(text)) {
        if (c == u'(' || c == u'[') {
            ++depth;
        } else if (c == u')' || c == u']') {
            depth = qMax(0, depth - 1);
        } else if (isLetter(c)) {
            if (depth > 0 || c >= u'a') // in brackets, or a small letter
                return false;
            letters += c;
        } else if (isDigit(c)) {
            if (!letters.empty())
                return false;
            ++digitsBefore;
        }
    }
    return letters.size() >= 3 && digitsBefore >= fewestDigits && letters != u"EXT" && letters != u"EXTN"
        && letters != u"EXTENSION";
}

// The letters of `text` (the first at `firstLetter`) stand as a code's
// do: a digit after them, and they come first ("INV-12345", "B-AB 1234")
// or are more than one ("ORD-2024-12345", "12 AB 34"). (One letter between
// digits, "+39333q1", is a slip of the hand: a character no phone dials.)
bool writtenAsACode(QStringView text, qsizetype firstLetter)
{
    if (firstLetter == text.size())
        return false;
    const QStringView after = text.sliced(firstLetter);
    if (firstOf(after, isDigit) == after.size())
        return false;
    return firstOf(text, isDigit) > firstLetter
        || std::count_if(after.begin(), after.end(), [](QChar c) { return isLetter(c.unicode()); }) > 1;
}

// The text holds a digit.
bool anyDigit(QStringView text)
{
    return firstOf(text, isDigit) < text.size();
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
    const char16_t *const all = units(text).data();
    for (qsizetype i = 0; i < text.size(); ++i)
        if (!allowed(all[i]))
            return Txt(UndialableText).arg(QChar(all[i])).arg(offset + i + 1);
    return {};
}

// What cleaning one part of a text found (its number only when it has no
// refusal).
struct Cleaned {
    QString number;
    QString refusal;
    bool letters = false;         // a word's letters made the keypad's digits
    bool nationalPrefix = false;  // a "(0)" after the country code left out
    bool libraryForm = false;     // the number is the library's E.164 form (after "+" or "00")
};

using i18n::phonenumbers::PhoneNumber;
using i18n::phonenumbers::PhoneNumberUtil;

// The library's readings made while one number is cleaned, with what it
// said of them, and the user's own country: the checks of a label and of
// a keypad word ask about the number the cleaning reads next, which is
// then read once (CleanNumberForPhone forgets them).
struct Reading {
    QString written;
    std::string region;
    PhoneNumberUtil::ErrorType error = PhoneNumberUtil::NO_PARSING_ERROR;
    PhoneNumber number;
    std::optional<bool> valid;  // a valid number (of `region`, unless "ZZ"), once asked
};
// What the library says of the start of a keypad word, of one length
// read one way (lengthRead).
struct LengthRead {
    bool read = false;
    PhoneNumberUtil::ValidationResult possible = PhoneNumberUtil::TOO_LONG;
    std::optional<bool> number;      // a number it knows, once asked
    std::optional<bool> asDialled;   // written as the country dials it, once asked
};
struct Readings {
    // This cleaning's readings are the first `count`; the places after
    // them are kept for the next cleanings to fill.
    std::deque<Reading> made;
    size_t count = 0;
    std::optional<QString> homeRegion;
    // The number the cleaning reads (without blanks and separators, before
    // any pause), of which every keypad word it asks about is the start,
    // and its keypad's digits, once asked for.
    QString text;
    std::optional<QString> word;
    // What the library says of each start of those digits the library
    // reads, by the way it is read (as a number of the user's country, or
    // with its country code) and by its length.
    std::array<std::array<LengthRead, LongestReadDigits + 3>, 2> lengths;
    bool lengthsRead = false;
};
thread_local Readings readings;

void forgetReadings()
{
    Readings &r = readings;
    r.count = 0;
    r.homeRegion.reset();
    r.word.reset();
    if (r.lengthsRead) {
        for (auto &way : r.lengths)
            way.fill(LengthRead());
        r.lengthsRead = false;
    }
}

// `written` (digits, without blanks and separators) read by the library as
// a number of `region` ("ZZ": with the country code in front); nullptr for
// a text longer than any number, which the library is not asked about.
Reading *readingOf(const QString &written, const char *region)
{
    if (written.size() > LongestInternational)
        return nullptr;
    for (size_t i = 0; i < readings.count; ++i) {
        Reading &reading = readings.made[i];
        if (reading.written == written && reading.region == region)
            return &reading;
    }
    if (readings.count == readings.made.size())
        readings.made.emplace_back();
    Reading &reading = readings.made[readings.count++];
    reading.written = written;
    if (reading.region != region)
        reading.region = region;
    reading.number.Clear();
    reading.valid.reset();
    reading.error = PhoneNumberUtil::GetInstance()->Parse(written.toStdString(), reading.region, &reading.number);
    return &reading;
}

// The number the library read in `written`; nullptr when it cannot read it.
const PhoneNumber *parsed(const QString &written, const char *region)
{
    const Reading *const reading = readingOf(written, region);
    return reading && reading->error == PhoneNumberUtil::NO_PARSING_ERROR ? &reading->number : nullptr;
}

// The library read `written` as a valid number (of the reading's region).
bool readValid(const QString &written, const char *region)
{
    Reading *const reading = readingOf(written, region);
    if (!reading || reading->error != PhoneNumberUtil::NO_PARSING_ERROR)
        return false;
    if (!reading->valid) {
        const PhoneNumberUtil *const util = PhoneNumberUtil::GetInstance();
        reading->valid = reading->region == "ZZ" ? util->IsValidNumber(reading->number)
                                                 : util->IsValidNumberForRegion(reading->number, reading->region);
    }
    return *reading->valid;
}

// Modulo1::HomeRegion(), looked up once per cleaning.
QString homeRegion()
{
    if (!readings.homeRegion)
        readings.homeRegion = Modulo1::HomeRegion();
    return *readings.homeRegion;
}

// The keypad's digits of the number the cleaning reads (readings.text),
// converted once per cleaning.
const QString &wordDigits()
{
    if (!readings.word)
        readings.word = keypadDigits(readings.text);
    return *readings.word;
}

// The keypad's digits of `written` (without blanks and separators): the
// start of the cleaned number's when it is its start, as every word the
// cleaning asks about is.
QString keypadDigitsOf(const QString &written)
{
    return readings.text.startsWith(written) ? wordDigits().left(written.size()) : keypadDigits(written);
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
    out.refusal = undialable(written, [word](char16_t c) { return isDigit(c) || (word && isLetter(c)); },
                             offset + idd.size());
    if (!out.refusal.isEmpty())
        return out;
    const QString digits = word ? keypadDigitsOf(written) : written;
    out.letters = word;
    const PhoneNumber *const number = parsed(u'+' + digits, "ZZ");
    if (!number) {
        // What the library cannot read (a code it does not know, a number
        // shorter or longer than any it knows) stays as written: the phone
        // dials what the user wrote, and the memory's length still bounds it.
        out.number = idd + digits;
        return out;
    }
    const auto e164 = [](const PhoneNumber &n) {
        std::string text;
        PhoneNumberUtil::GetInstance()->Format(n, PhoneNumberUtil::E164, &text);
        return text.empty() ? QString() : QString::fromUtf8(text.data() + 1, qsizetype(text.size()) - 1);
    };
    QString read = e164(*number);
    out.nationalPrefix = read.size() < digits.size();
    out.libraryForm = true;
    // The library may leave out a national prefix once more when it reads
    // its own form again ("+44 00 2794 60000"): read until it stays, as
    // often as cleaning the number again would.
    for (int round = 0; out.nationalPrefix && round < MostRounds; ++round) {
        const PhoneNumber *const again = parsed(u'+' + read, "ZZ");
        if (!again) {
            out.libraryForm = false;
            break;
        }
        const QString next = e164(*again);
        if (next == read)
            break;
        if (round == MostRounds - 1) {
            out.refusal = Txt(NotANumberText);
            return out;
        }
        read = next;
    }
    out.number = idd + read;
    return out;
}

// A number without a country code: as written, no country guessed.
Cleaned national(const QString &written, bool word, qsizetype offset)
{
    Cleaned out;
    out.letters = word;
    out.number = out.letters ? keypadDigitsOf(written) : written;
    out.refusal = undialable(out.number, isDigit, offset);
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
// one the library knows as a number of its country (written with a
// country code, or of the user's own country); false with neither.
bool knownNumber(const QString &written)
{
    const QStringView digits = QStringView(written).sliced(written.startsWith(u'+') ? 1 : 0);
    if (written.isEmpty() || firstOf(digits, isDigit, false) < digits.size())
        return false;
    if (written.startsWith(u'+'))
        return readValid(written, "ZZ");
    if (written.startsWith(QLatin1String("00")))
        return readValid(u'+' + written.mid(2), "ZZ");
    const QString region = homeRegion();
    return !region.isEmpty() && readValid(written, region.toLatin1().constData());
}

// The number `written` (without blanks and separators, no letters) is
// complete: one the library knows (knownNumber); without a country code
// and with no home country, one of eight digits or more, which no keypad
// word follows.
bool complete(const QString &written)
{
    const bool national = !written.startsWith(u'+') && !written.startsWith(QLatin1String("00"));
    if (national && homeRegion().isEmpty())
        return written.size() >= 8 && firstOf(written, isDigit, false) == written.size();
    return knownNumber(written);
}

// The library reads `number` as a number of `region` ("ZZ": with its
// country code) longer than any of that country.
bool tooLong(const QString &number, const char *region)
{
    const Reading *const reading = readingOf(number, region);
    if (!reading)
        return true;
    if (reading->error != PhoneNumberUtil::NO_PARSING_ERROR)
        return reading->error == PhoneNumberUtil::TOO_LONG_NSN;
    return PhoneNumberUtil::GetInstance()->IsPossibleNumberWithReason(reading->number) == PhoneNumberUtil::TOO_LONG;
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
    const QString region = international.isEmpty() ? homeRegion() : QStringLiteral("ZZ");
    if (region.isEmpty())
        return false;
    return tooLong(international.isEmpty() ? digits : international, region.toLatin1().constData());
}

// A way the keypad's digits of a word are read ("digits": a "+" or "00"
// and digits, or digits): with the country code written, as a number of
// the user's own country, or with its first digits as the country code
// ("1 800 FLOWERS", as a number of the US is written there).
struct Way {
    QString prefix;       // what goes before the digits read ("+", or none)
    qsizetype skip = 0;   // the characters of the digits the prefix stands for
    std::string region;   // "ZZ" (with the country code), or the user's country
    // The first `length` characters of `digits` as this way reads them.
    QString of(const QString &digits, qsizetype length) const { return prefix + digits.mid(skip, length - skip); }
    // The most characters of digits this way reads as a number.
    qsizetype readable() const { return skip + LongestReadDigits; }
};

QList<Way> waysOf(const QString &digits)
{
    if (digits.startsWith(u'+'))
        return {{QStringLiteral("+"), 1, "ZZ"}};
    if (digits.startsWith(QLatin1String("00")))
        return {{QStringLiteral("+"), 2, "ZZ"}};
    QList<Way> ways;
    if (const QString region = homeRegion(); !region.isEmpty())
        ways.append({QString(), 0, region.toStdString()});
    // (No country code begins with 0.)
    if (!digits.startsWith(u'0'))
        ways.append({QStringLiteral("+"), 0, "ZZ"});
    return ways;
}

// The keypad's digits of the number the cleaning reads, when `digits` (the
// keypad's digits of a word) is their start; else `digits`.
QString wordOf(const QString &digits)
{
    return wordDigits().startsWith(digits) ? wordDigits() : digits;
}

// The library's reading of the first `length` characters of `digits` (the
// keypad's digits of a word) read `way`, into `number`. Every word a
// cleaning asks about is the start of one text's, so each is read from one
// reading, of the longest start of those digits the library reads, cut to
// its length (`exact` false: what the library reads in it may differ only
// where a national prefix is left out); the word itself, and a word that
// is not the start of one text's, the library reads anew. False when it
// reads no number in it.
bool readingAt(const Way &way, const QString &digits, qsizetype length, PhoneNumber &number, bool &exact)
{
    const QString candidate = way.of(digits, length);
    const QString word = wordOf(digits);
    const QString longest = way.of(word, std::min(word.size(), way.readable()));
    exact = true;
    if (longest.size() > candidate.size() && longest.startsWith(candidate)) {
        if (const PhoneNumber *const read = parsed(longest, way.region.c_str())) {
            std::string nsn;
            PhoneNumberUtil::GetInstance()->GetNationalSignificantNumber(*read, &nsn);
            const size_t cut = size_t(longest.size() - candidate.size());
            if (nsn.size() > cut && longest.endsWith(QLatin1String(nsn.data(), qsizetype(nsn.size())))) {
                number = *read;
                number.set_national_number(std::stoull(nsn.substr(0, nsn.size() - cut)));
                exact = false;
                return true;
            }
        }
    }
    const PhoneNumber *const read = parsed(candidate, way.region.c_str());
    if (!read)
        return false;
    number = *read;
    return true;
}

// What the library says of the first `length` characters of `digits`
// (the keypad's digits of a word) read `way`: whether a number can be as
// long (IS_POSSIBLE, TOO_SHORT, TOO_LONG ...), and whether it is a number
// it knows (of the way's region, unless "ZZ"), once asked. A number read
// from the reading of a longer start is read anew, to be sure of it; each
// is asked once per cleaning.
LengthRead lengthRead(const Way &way, const QString &digits, qsizetype length, bool askNumber)
{
    if (length > way.readable())
        return {true, PhoneNumberUtil::TOO_LONG, false, false};
    // (Of the cleaned number's digits, each start is read once.)
    const bool international = way.region == "ZZ";
    LengthRead other;
    LengthRead &known = wordDigits().startsWith(digits) ? readings.lengths[international][length] : other;
    if (known.read && (known.number || !askNumber))
        return known;
    const QString candidate = way.of(digits, length);
    PhoneNumber number;
    bool exact = true;
    const bool read = readingAt(way, digits, length, number, exact);
    if (!known.read) {
        known.read = true;
        readings.lengthsRead = true;
        if (read) {
            known.possible = PhoneNumberUtil::GetInstance()->IsPossibleNumberWithReason(number);
        } else {
            const Reading *const reading = readingOf(candidate, way.region.c_str());
            known.possible = !reading || reading->error == PhoneNumberUtil::TOO_LONG_NSN ? PhoneNumberUtil::TOO_LONG
                                                                                           : PhoneNumberUtil::INVALID_LENGTH;
            known.number = false;
        }
    }
    if (askNumber && !known.number) {
        const PhoneNumberUtil *const util = PhoneNumberUtil::GetInstance();
        bool valid = international ? util->IsValidNumber(number) : util->IsValidNumberForRegion(number, way.region);
        if (valid && !exact)
            valid = readValid(candidate, way.region.c_str());
        known.number = valid;
    }
    return known;
}

PhoneNumberUtil::ValidationResult lengthAt(const Way &way, const QString &digits, qsizetype length)
{
    return lengthRead(way, digits, length, false).possible;
}

bool numberAt(const Way &way, const QString &digits, qsizetype length)
{
    return *lengthRead(way, digits, length, true).number;
}

// The first `length` characters of `digits` (the keypad's digits of a
// word), a number of the user's country (numberAt), are written as a
// number of the country is dialled there: with its national prefix where
// it has one ("800356937" is no number dialled in France, "0800356937"
// is). Asked once per cleaning of each length.
bool dialledAsWritten(const Way &way, const QString &digits, qsizetype length)
{
    LengthRead other;
    LengthRead &known = wordDigits().startsWith(digits) ? readings.lengths[0][length] : other;
    if (!known.asDialled) {
        const QString candidate = way.of(digits, length);
        std::string national;
        PhoneNumberUtil::GetInstance()->Format(*parsed(candidate, way.region.c_str()), PhoneNumberUtil::NATIONAL, &national);
        QString nationalDigits;
        for (const char c : national)
            if (c >= '0' && c <= '9')
                nationalDigits += QLatin1Char(c);
        known.asDialled = nationalDigits == candidate;
        readings.lengthsRead = true;
    }
    return *known.asDialled;
}

// A keypad word longer than a number ("+1 800 CONTACTS"), dialled as the
// phone dials it: the network takes the digits its numbering plan takes,
// and no more. How many characters of `written` (digits and a word's
// letters, without blanks and separators; `firstLetter` where its letters
// begin) make the longest number the library knows, read as the whole is
// read (with its country code; else as a number of the user's country, as
// it is dialled there, or with its first digits as the country code) and
// too long so; 0 when no reading is. Only letters are cut, never a digit
// written, and only of a number written before its word (three digits or
// more: a code of capitals, "RSSMRA80A01H501U", is never cut to a number).
// Each length is read once per cleaning, cut from one reading of the
// word, and only those of the plan's lengths are asked whether they are
// a number: a word costs a reading or two of the library's, however long.
qsizetype takenByThePlan(const QString &written, qsizetype firstLetter)
{
    const qsizetype sign = written.startsWith(u'+') ? 1 : 0;
    if (firstLetter - sign < FewestDigitsBeforeAWord
        || firstOf(QStringView(written).sliced(sign, firstLetter - sign), isDigit, false) < firstLetter - sign)
        return 0;
    const QString digits = keypadDigitsOf(written);
    for (const Way &way : waysOf(digits)) {
        if (lengthAt(way, digits, digits.size()) != PhoneNumberUtil::TOO_LONG)
            continue;
        for (qsizetype length = std::min(digits.size() - 1, way.readable()); length > firstLetter; --length) {
            const PhoneNumberUtil::ValidationResult possible = lengthAt(way, digits, length);
            if (possible == PhoneNumberUtil::TOO_SHORT)
                break;
            if (possible != PhoneNumberUtil::IS_POSSIBLE || !numberAt(way, digits, length))
                continue;
            // (A number written without its country's national prefix, or
            // with one the country does not dial, is written so at every
            // length: no shorter one is dialled there either.)
            if (way.region != "ZZ" && !dialledAsWritten(way, digits, length))
                break;
            return length;
        }
    }
    return 0;
}

struct Parts {
    QString number;      // what is dialled (a code, a number and what comes after a pause)
    QString extension;   // dialled after a pause
    QString subaddress;  // a "tel:" URI's ISDN subaddress, which a phone does not dial
    QString refusal;
    QString postDial;         // a "tel:" URI's post-dial digits (RFC 4715), with their pauses
    QStringList parameters;   // a "tel:" URI's other parameters, which a phone does not dial
};

// A "tel:" URI (RFC 3966): its number, its extension, its subaddress, its
// post-dial digits (RFC 4715), its other parameters, and its context: a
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
        else if (name.compare(u"isub", Qt::CaseInsensitive) == 0)
            out.subaddress = value;
        else if (name.compare(u"postd", Qt::CaseInsensitive) == 0)
            out.postDial = plain(value);
        else if (!field.trimmed().isEmpty())
            out.parameters << QUrl::fromPercentEncoding(field.toUtf8()).trimmed();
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
    // Both ways of writing it hold an "x" (which no other letter matches
    // whatever its case).
    if (!text.contains(u'x') && !text.contains(u'X'))
        return {text, {}, {}, {}, {}, {}};
    const QRegularExpressionMatch m = extension.match(text);
    if (!m.hasMatch())
        return {text, {}, {}, {}, {}, {}};
    return {m.captured(1), m.captured(2), {}, {}, {}, {}};
}

// Where the first pause or wait of `text` stands (its size when none): a
// comma (Android's pause) or a semicolon (its wait), or letters that are
// pauses and waits only ("PPP", "pw"), however many. A "P" or "W" among
// other letters is a letter of a word ("FLOWERS").
qsizetype firstPause(const QString &text)
{
    const char16_t *const all = units(text).data();
    const qsizetype size = text.size();
    for (qsizetype i = 0; i < size;) {
        const char16_t c = all[i];
        if (c == u',' || c == u';')
            return i;
        if (!isLetter(c)) {
            ++i;
            continue;
        }
        qsizetype end = i;
        bool pauses = true;
        for (; end < size && isLetter(all[end]); ++end)
            pauses = pauses && isPause(all[end]);
        if (pauses)
            return i;
        i = end;
    }
    return size;
}

// What follows the first pause, as the phone keeps it: a comma or a "p"
// is its pause ("P"), a semicolon or a "w" its wait ("W"), in one form
// however they were typed; blanks and separators go.
QString afterPause(QStringView text)
{
    NewText out(text.size());
    for (const char16_t c : units(text)) {
        if (isSeparator(c))
            continue;
        if (c == u',' || c == u'p')
            *out.end++ = Modulo1::PhonePause.unicode();
        else if (c == u';' || c == u'w')
            *out.end++ = Modulo1::PhoneWait.unicode();
        else
            *out.end++ = c;
    }
    return out.take();
}

struct Outcome {
    QString number;
    QString refusal;
    QStringList why;
    bool libraryForm = false;  // the number dialled first is the library's E.164 form
    bool letters = false;      // a word's letters made the keypad's digits
};

// A number with a code's signs ("*31#", "#31#+44 (0)20 7946 0000",
// "**21*+393471234567#", "+44 20 7946 0000*5"): the signs kept as they
// stand, each number between them cleaned as any other number (without
// letters; a "+" only at its start). `written`: without blanks and
// separators.
Outcome withCode(const QString &written)
{
    Outcome out;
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
        else if (!isSeparator(c.unicode()) && c != u':')
            break;
        --start;
    }
    while (start < text.size() && !text.at(start).isLetter() && text.at(start) != u'(' && text.at(start) != u'[')
        ++start;
    return letters ? start : text.size();
}

// A word of `text` begins at `at`, after a blank: a letter or a bracket.
bool wordAfterBlank(const QString &text, qsizetype at)
{
    const QChar c = text.at(at);
    return at > 0 && (c.isLetter() || c == u'(' || c == u'[') && text.at(at - 1) == u' ';
}

// The words from `at` on are long enough to be a label: two letters or
// more (one letter, "0612 A", is none).
bool labelLength(const QString &text, qsizetype at)
{
    const QStringView label = QStringView(text).mid(at);
    return std::count_if(label.begin(), label.end(), [](QChar l) { return l.isLetter(); }) >= 2;
}

// Where a label that follows a blank after the number starts, looked
// for from `words` on ("112 HOME", "+43 1 12345 HOME", "0800-FLOWERS
// HOME"); text.size() when there is none.
qsizetype labelAfterBlank(const QString &text, qsizetype words)
{
    for (qsizetype at = qMax<qsizetype>(words, 1); at < text.size(); ++at) {
        if (!wordAfterBlank(text, at))
            continue;
        qsizetype before = at - 1;
        while (before > 0 && text.at(before - 1) == u' ')
            --before;
        if (before == 0 || text.at(before - 1) == u')' || text.at(before - 1) == u']')
            continue;
        if (labelLength(text, at))
            return at;
        break;
    }
    return text.size();
}

// The keypad's digits of `text` (a number with the letters of a word, a
// label left out) make a number the phone-number library knows: read
// with the country code it is written with, else as a number of the
// user's own country or with its first digits as the country code ("1
// 800 FLOWERS", as a number of the US is written there). What decides
// between a keypad word and a label after a blank ("1 800 FLOWERS",
// "+1 800 GOT JUNK" against "112 HOME", "+43 1 12345 HOME").
bool keypadNumber(const QString &text)
{
    if (!isWord(text))
        return false;
    const QString written = plain(text);
    const QStringView digitsAndLetters = QStringView(written).sliced(written.startsWith(u'+') ? 1 : 0);
    if (std::any_of(digitsAndLetters.begin(), digitsAndLetters.end(),
                    [](QChar c) { return !isDigit(c.unicode()) && !isLetter(c.unicode()); }))
        return false;
    const QString digits = keypadDigitsOf(written);
    const QList<Way> ways = waysOf(digits);
    if (std::any_of(ways.cbegin(), ways.cend(), [&digits](const Way &way) { return numberAt(way, digits, digits.size()); }))
        return true;
    // Or its letters make it longer than a number the library knows, as
    // the network takes it ("+1 800 CONTACTS").
    return takenByThePlan(written, firstOf(written, isLetter)) > 0;
}

// Where the label at the end of `text` starts ("CELL", "(Home)", "pin",
// "Büro"; text.size() when there is none): the words at its end after a
// complete number, with a blank before them or none ("+44 20 7946
// 0000(Home)", "+39 333 1234567/CELL"); else the words after a blank that
// follows the number ("112 HOME", "+43 1 12345 HOME", "0800-FLOWERS
// HOME"), unless the keypad makes the number and those words a number
// the library knows (a keypad word: "1 800 FLOWERS", "+1 800 GOT JUNK";
// "+1 800 FLOWERS CELL" is a word and a label). A word after an area code
// in brackets ("(800) FLOWERS") or joined to the number ("0800-FLOWERS")
// is no label, nor is one letter ("0612 A").
qsizetype labelAt(const QString &text)
{
    const qsizetype words = labelStart(text);
    if (words == text.size())
        return words;
    if (labelLength(text, words) && complete(plain(QStringView(text).left(words))))
        return words;
    // Without a word after a blank, letters are a keypad word or refused,
    // whatever the library reads in them.
    const qsizetype afterBlank = labelAfterBlank(text, words);
    if (afterBlank == text.size())
        return afterBlank;
    // The longest number the keypad makes, the words after it a label.
    // (Every start of the text is read from one reading of its longest the
    // library reads, each length once: keypadNumber.)
    if (keypadNumber(text))
        return text.size();
    // (A start of a keypad word longer than any number the library reads,
    // "00" and 17 digits, is read in the same lengths as the whole word,
    // which made none: only the starts the library reads are asked.)
    const bool word = isWord(text);
    qsizetype kept = plain(text).size();
    for (qsizetype at = text.size() - 1; at > afterBlank; --at) {
        kept -= isSeparator(text.at(at).unicode()) ? 0 : 1;
        if (word && kept > LongestReadDigits + 2)
            continue;
        if (wordAfterBlank(text, at) && labelLength(text, at) && keypadNumber(text.left(at)))
            return at;
    }
    // A word of capitals is never a label that leaves a number calling
    // nobody ("0800 FLOWERS" in France, "800 FLOWERS" in Italy, "+33
    // FLOWERS"): it is a keypad word, dialled or refused as one.
    if (isWord(text, 1)) {
        const QString number = plain(QStringView(text).left(afterBlank));
        if (firstOf(number, isLetter) == number.size() && !Modulo1::CallsSomeone(number))
            return text.size();
    }
    return afterBlank;
}

// Where the words at the end of `text` that the program knows as a
// number's labels start ("HOME", "cell", "Casa", "Büro": NumberWordOf),
// each after a blank, a "/" or straight after a digit ("+39 333 1234567
// CELL", "555-0100/HOME", "112HOME", "+49 800 FLOWERS HOME"); text.size()
// when it ends in none. A label is never dialled: only where what is
// before it reads as no number and the keypad's digits of the whole make
// a number the library knows is the word a keypad word's ("1 800 FOR
// HOME"). A word joined by "-" ("1-800-CALL-HOME") is the keypad's.
qsizetype knownLabelAt(const QString &text)
{
    qsizetype label = text.size();
    qsizetype end = text.size();
    while (end > 0) {
        qsizetype start = end;
        while (start > 0 && text.at(start - 1).isLetter())
            --start;
        if (start == end || start == 0 || !Modulo1::IsNumberLabel(QStringView(text).sliced(start, end - start)))
            break;
        const QChar before = text.at(start - 1);
        if (before.isDigit()) {
            label = start;
            break;
        }
        if (before != u' ' && before != u'/')
            break;
        label = start;
        end = start - 1;
        while (end > 0 && (text.at(end - 1) == u' ' || text.at(end - 1) == u'/'))
            --end;
    }
    if (label == text.size() || !anyDigit(QStringView(text).left(label)))
        return text.size();
    // What is left reads as a number: one that calls someone, or a keypad
    // word the library knows ("+49 800 FLOWERS").
    const QString rest = text.left(label);
    const QString number = plain(rest);
    // (A number the library knows calls someone: the cleaning reads it next.)
    const bool rests = firstOf(number, isLetter) == number.size() ? knownNumber(number) || Modulo1::CallsSomeone(number)
                                                                  : keypadNumber(rest);
    return rests || !keypadNumber(text) ? label : text.size();
}

// The text without the "(0)" written after its country code ("+39
// (0)347 1234567" without it); empty when it has none.
QString withoutWrittenNationalPrefix(const QString &text)
{
    if (!text.contains(u'(') && !text.contains(u'['))
        return {};
    static const QRegularExpression zero(QStringLiteral("^\\s*(?:\\+|00)[\\d\\s./-]*([(\\[]\\s*0\\s*[)\\]])"));
    const QRegularExpressionMatch m = zero.match(text);
    return m.hasMatch() ? QString(text).remove(m.capturedStart(1), m.capturedLength(1)) : QString();
}

// The number `written` (the library's international form, after "+" or
// "00") is no number the library knows.
bool unknownToTheLibrary(const QString &written)
{
    return !readValid(written.startsWith(u'+') ? written : u'+' + written.mid(2), "ZZ");
}

// The number before any pause or code, without a label (`plainText`: the
// text without blanks and separators): its letters a keypad word's
// ("0800-FLOWERS", "(800) FLOWERS"); any other letter is refused.
Outcome numberOrWord(const QString &text, const QString &plainText, qsizetype firstLetter)
{
    Outcome out;
    // A code's letters are never dialled ("INV-12345", "AB123456C",
    // "0612345678 PIN 1234"): refused, and told why; nor are any other
    // letters but a keypad word's, nor letters whose digits make a number
    // longer than any of its country.
    if (writtenAsACode(text, firstLetter)) {
        out.refusal = Txt(CodeText);
        return out;
    }
    bool word = firstLetter < text.size() && isWord(text) && !complete(plain(QStringView(text).left(firstLetter)));
    Cleaned cleaned = dialled(plainText, word);
    QString beyond;  // the letters beyond the length of the country's numbers
    if (word && cleaned.refusal.isEmpty()) {
        // Letters that make the number longer than any the library knows
        // there are dialled as the network takes them: the digits its plan
        // takes, the rest named; where no shorter reading is a number, the
        // word is refused, and told why.
        const qsizetype taken = takenByThePlan(plainText, firstOf(plainText, isLetter));
        if (taken > 0) {
            beyond = plainText.mid(taken);
            cleaned = dialled(plainText.left(taken), word);
        } else if (longerThanAny(cleaned.number)) {
            cleaned.refusal = Txt(TooLongWordText).arg(cleaned.number);
        }
    }
    out.number = std::move(cleaned.number);
    out.refusal = std::move(cleaned.refusal);
    out.libraryForm = cleaned.libraryForm;
    out.letters = cleaned.letters;
    if (cleaned.letters)
        out.why << Txt(LettersText);
    if (!beyond.isEmpty())
        out.why << Txt(BeyondThePlanText).arg(beyond);
    if (cleaned.nationalPrefix) {
        out.why << Txt(NationalPrefixText);
    } else if (out.refusal.isEmpty() && out.libraryForm) {
        // A "(0)" written after the country code: kept where the country
        // keeps it ("+39 (0)2 1234567", a number the library knows so),
        // left out where the library knows the number only without it (an
        // Italian mobile number: "+39 (0)347 1234567"), and kept as written
        // in a number it knows neither way; named unless kept as the
        // country keeps it.
        if (const QString without = withoutWrittenNationalPrefix(text); !without.isEmpty() && unknownToTheLibrary(out.number)) {
            const Cleaned other = dialled(plain(without), word);
            if (other.refusal.isEmpty() && other.libraryForm && !unknownToTheLibrary(other.number)) {
                out.number = other.number;
                out.why << Txt(NationalPrefixText);
            } else {
                out.why << Txt(UnknownNationalPrefixText);
            }
        }
    }
    return out;
}

Outcome numberOrWord(const QString &text, const QString &plainText)
{
    return numberOrWord(text, plainText, firstOf(text, isLetter));
}

// The number before any pause or code: a label at its end left out and
// named, the rest a number or a keypad word (`plainText`: the text without
// blanks and separators).
Outcome plainNumber(const QString &text, const QString &plainText)
{
    // (A number without letters has no label.)
    if (firstOf(text, mayBeALetter) == text.size())
        return numberOrWord(text, plainText, text.size());
    // The labels the program knows first: what is before them is read as
    // any number is ("+49 800 FLOWERS HOME": a keypad word, and a label).
    if (const qsizetype known = knownLabelAt(text); known < text.size()) {
        const QString number = text.left(known);
        Outcome out = plainNumber(number, plain(number));
        if (out.refusal.isEmpty())
            out.why << Txt(LabelText).arg(text.mid(known).trimmed());
        return out;
    }
    const qsizetype label = labelAt(text);
    if (label == text.size())
        return numberOrWord(text, plainText);
    const QString number = text.left(label);
    Outcome out = numberOrWord(number, plain(number));
    if (out.refusal.isEmpty())
        out.why << Txt(LabelText).arg(text.mid(label).trimmed());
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
    const QString dialledFirst = plain(main);
    readings.text = dialledFirst;
    Outcome out = dialledFirst.isEmpty() ? Outcome() : code ? withCode(dialledFirst) : plainNumber(main, dialledFirst);
    if (dialledFirst.isEmpty() && after.isEmpty())
        out.refusal = Txt(NotANumberText); // an extension alone
    if (!out.refusal.isEmpty())
        return out;
    const qsizetype before = out.number.size();
    out.number += after;
    out.refusal = undialable(after, isDialledAfterAPause,
                             before);
    if (out.refusal.isEmpty() && !parts.extension.isEmpty()) {
        // Its commas are pauses too (";ext=1,2,3").
        const QString extension = afterPause(parts.extension);
        out.refusal = undialable(extension, isDialledAfterAPause,
                                 out.number.size() + 1);
        out.number += Modulo1::PhonePause + extension;
        out.why.prepend(Txt(ExtensionText));
    }
    if (out.refusal.isEmpty() && !parts.postDial.isEmpty()) {
        // Dialled once the call is answered: after a pause, when the
        // digits do not begin with their own.
        QString postDial = afterPause(parts.postDial);
        if (!isPause(postDial.front().unicode()))
            postDial.prepend(Modulo1::PhonePause);
        out.refusal = undialable(postDial, isDialledAfterAPause,
                                 out.number.size());
        out.number += postDial;
    }
    if (out.refusal.isEmpty() && !anyDigit(out.number))
        out.refusal = Txt(NotANumberText);
    if (out.refusal.isEmpty() && !parts.subaddress.isEmpty())
        out.why << Txt(SubaddressText).arg(parts.subaddress);
    if (out.refusal.isEmpty())
        for (const QString &parameter : parts.parameters)
            out.why << Txt(ParameterText).arg(parameter);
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
    // Blanks and separators, and the "tel:" of a URI, are no change.
    const bool uri = text.startsWith(QLatin1String("tel:"), Qt::CaseInsensitive);
    const QString asWritten = plain(uri ? text.mid(4).section(u';', 0, 0) : text);
    if (text.size() > LongestWritten) {
        out.number = asWritten;
        out.refusal = Txt(TooLongText).arg(text.size());
        return out;
    }
    forgetReadings();
    // Every change gives a number that cleans to itself: the library's
    // form is read until it stays (international), so what the user is
    // shown is what goes, however often it is cleaned on its way.
    const Outcome cleaned = clean(text);
    forgetReadings();
    out.refusal = cleaned.refusal;
    out.number = out.refused() ? asWritten : cleaned.number;
    out.libraryForm = !out.refused() && cleaned.libraryForm;
    out.keypadWord = !out.refused() && cleaned.letters;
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
