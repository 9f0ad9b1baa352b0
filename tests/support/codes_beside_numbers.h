#pragma once
// Codes written with letters and digits, which are never phone numbers in
// any home country, beside the vanity numbers and the common number forms
// of the same homes, which stay what they were: one table for the number
// cleaning, the column test of the contact imports and the imports
// themselves. The homes are Germany, France, Austria, Britain and Italy.
// Header only.

#include "written_numbers.h"

#include <QList>
#include <QString>

namespace CodesBesideNumbers {

struct Home {
    QString prefix;  // the home prefix
    QString region;  // its country, as the phone-number library names it
};

inline const QList<Home> &homes()
{
    static const QList<Home> all{{QStringLiteral("+49"), QStringLiteral("DE")}, {QStringLiteral("+33"), QStringLiteral("FR")},
                                 {QStringLiteral("+43"), QStringLiteral("AT")}, {QStringLiteral("+44"), QStringLiteral("GB")},
                                 {QStringLiteral("+39"), QStringLiteral("IT")}};
    return all;
}

// Why a code is refused, in English: its letters stand before or between
// its digits.
inline const QString &codeRefusal = WrittenNumbers::codeLetters;

struct Code {
    const char *kind;
    QString written;
    QString refusal;  // why it is refused
};

inline QList<Code> codes()
{
    const auto code = [](const char *kind, const char *written) { return Code{kind, QString::fromUtf8(written), codeRefusal}; };
    return {
        // Invoice, order, customer and product numbers.
        code("an invoice number", "INV-12345"),
        code("a German invoice number", "RE-2024-0815"),
        code("a French invoice number", "FA-2024-001"),
        code("an Italian invoice number", "Fatt. 123/2024"),
        code("an order number", "ORD-2024-12345"),
        code("a customer number", "CUS-10023"),
        code("a German customer number", "KD-Nr. 4711"),
        code("a product code", "ABC1234DEF"),
        code("a stock number", "SKU 12345-678"),
        // National insurance numbers.
        code("a British national insurance number", "AB123456C"),
        code("a British national insurance number in groups", "QQ 12 34 56 C"),
        // (Its one letter between digits is told as a character no phone dials.)
        Code{"a French social security number of Corsica", QStringLiteral("2 92 11 2A 004 123 50"),
             QStringLiteral("the character \"A\" (position 7) cannot be dialled")},
        // Number plates.
        code("a Berlin number plate", "B-AB 1234"),
        code("a Munich number plate", "M-XY 987"),
        code("a French number plate", "AB-123-CD"),
        code("an Italian number plate", "AB 123 CD"),
        code("a British number plate", "AB12 CDE"),
        code("an Austrian number plate", "G 4711 AB"),
        code("a Swiss number plate", "ZH 123456"),
        code("a Dutch number plate", "12-ABC-3"),
        // Postcodes.
        code("a London postcode", "SW1A 1AA"),
        code("a Manchester postcode", "M1 1AE"),
        code("a Birmingham postcode", "B33 8TH"),
        code("a City of London postcode", "EC1A 1BB"),
        code("a Canadian postcode", "K1A 0B1"),
        // Tax numbers.
        code("a German VAT number", "DE123456789"),
        code("an Austrian VAT number", "ATU12345678"),
        code("a French VAT number", "FR12345678901"),
        code("an Italian VAT number", "IT12345678901"),
        code("a German tax number with its name", "St.-Nr. 181/815/08155"),
        code("a Spanish foreigner's number (NIE)", "X1234567L"),
        code("a Spanish company's tax number", "B12345678"),
        // One letter beside the digits: never dialled, nor a label.
        Code{"a Spanish tax number (NIF)", QStringLiteral("12345678Z"),
             QStringLiteral("the character \"Z\" (position 9) cannot be dialled")},
    };
}

// Numbers written with the letters of a word, as vanity numbers are, in
// the homes where the cleaning dials them: the number it dials.
struct Vanity {
    QString home;
    QString written;
    QString number;
};

inline QList<Vanity> vanityNumbers()
{
    QList<Vanity> rows;
    for (const Home &home : homes())
        rows.append({home.prefix, QStringLiteral("+49 800 FLOWERS HOME"), QStringLiteral("+498003569377")});
    for (const char *home : {"+49", "+43", "+44", "+39"})
        rows.append({QString::fromLatin1(home), QStringLiteral("0800 FLOWERS"), QStringLiteral("08003569377")});
    // (France's free numbers have six digits after 0800: its plan takes one letter less.)
    rows.append({QStringLiteral("+33"), QStringLiteral("0800 FLOWERS"), QStringLiteral("0800356937")});
    for (const char *home : {"+49", "+43", "+39"})
        rows.append({QString::fromLatin1(home), QStringLiteral("1-800-FLOWERS"), QStringLiteral("18003569377")});
    return rows;
}

// The forms people commonly write numbers in, in each home (blanks,
// dashes, slashes, dots, brackets, "+", "00", "(0)", extensions, labels):
// the number the phone receives.
struct Common {
    QString home;
    QString written;
    QString number;
};

inline QList<Common> commonNumbers()
{
    const auto of = [](const char *home, std::initializer_list<std::pair<const char *, const char *>> rows) {
        QList<Common> out;
        for (const auto &[written, number] : rows)
            out.append({QString::fromLatin1(home), QString::fromUtf8(written), QString::fromLatin1(number)});
        return out;
    };
    return of("+49", {{"030 12345678", "03012345678"},
                      {"+49 30 12345678", "+493012345678"},
                      {"030/123456-78", "03012345678"},
                      {"(030) 1234 5678", "03012345678"},
                      {"0171 1234567", "01711234567"},
                      {"+49 (0)171 1234567", "+491711234567"},
                      {"0049 171 1234567", "00491711234567"},
                      {"+49 30 1234567-89", "+4930123456789"},
                      {"0171 1234567 privat", "01711234567"},
                      {"+49 89 1234567 B\u00fcro", "+49891234567"},
                      {"089 1234567 ext. 12", "0891234567P12"}})
        + of("+33", {{"01 42 68 53 00", "0142685300"},
                     {"01.42.68.53.00", "0142685300"},
                     {"+33 1 42 68 53 00", "+33142685300"},
                     {"+33 (0)6 12 34 56 78", "+33612345678"},
                     {"0033 6 12 34 56 78", "0033612345678"},
                     {"06-12-34-56-78", "0612345678"},
                     {"06 12 34 56 78 (domicile)", "0612345678"},
                     {"+33 6 12 34 56 78 portable", "+33612345678"}})
        + of("+43", {{"+43 1 234567", "+431234567"},
                     {"01/234 56 78", "012345678"},
                     {"0664 1234567", "06641234567"},
                     {"+43 (0)664 1234567", "+436641234567"},
                     {"01 23456-78", "012345678"},
                     {"0043 664 1234567", "00436641234567"},
                     {"+43 664 1234567 Handy", "+436641234567"}})
        + of("+44", {{"020 7946 0000", "02079460000"},
                     {"(020) 7946 0000", "02079460000"},
                     {"+44 20 7946 0000", "+442079460000"},
                     {"+44 (0)20 7946 0000", "+442079460000"},
                     {"07911 123456", "07911123456"},
                     {"0044 7911 123456", "00447911123456"},
                     {"+44 7911 123456 mobile", "+447911123456"},
                     {"020 7946 0000 ext. 123", "02079460000P123"},
                     {"020-7946-0000 (Work)", "02079460000"}})
        + of("+39", {{"06 6982 1234", "0669821234"},
                     {"+39 06 6982 1234", "+390669821234"},
                     {"06/69821234", "0669821234"},
                     {"333 123 4567", "3331234567"},
                     {"+39 333.123.4567", "+393331234567"},
                     {"0039 333 1234567", "00393331234567"},
                     {"(06) 6982 1234", "0669821234"},
                     {"+39 (0)6 6982 1234", "+390669821234"},
                     {"333 1234567 cell", "3331234567"},
                     {"06 1234 5678 casa", "0612345678"}});
}

} // namespace CodesBesideNumbers
