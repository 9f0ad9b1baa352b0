#pragma once
// Numbers as people and address programs write them, each with the number
// the phone must receive and what the user is told (in English): the note
// that names a change beyond blanks and separators, or why the number
// cannot go onto the phone. One table for every path a number takes to the
// phone (the cleaning itself, the import windows, the entry editor, the
// address-book import, the desktop synchronisation), so that the same text
// gives the same number everywhere. Header only.

#include <QList>
#include <QString>

namespace WrittenNumbers {

struct Row {
    QString tag;
    QString written;
    QString number;   // on the phone; for a refused row, as the list shows it
    QString note;     // the note beside the row ("" when none)
    bool refused = false;
};

inline QString changed(const QString &written, const QString &number, const QString &why = QString())
{
    return written + QStringLiteral(" \u2192 ") + number + (why.isEmpty() ? QString() : QStringLiteral(" (") + why + u')');
}

inline const QString nationalPrefix = QStringLiteral("the national prefix left out after the country code");
inline const QString extension = QStringLiteral("the extension dialled after a pause");
inline const QString letters = QStringLiteral("letters as the keypad's digits");
inline const QString codeLetters = QStringLiteral(
    "letters before or between the digits, as a code has them: a phone dials letters only as a word after a number's "
    "digits (as in \u201c0800 FLOWERS\u201d)");
inline const QString unknownNationalPrefix =
    QStringLiteral("the \u201c(0)\u201d after the country code kept, though no number of that country is written so");

inline QString parameter(const QString &text)
{
    return QStringLiteral("the parameter \u201c%1\u201d left out, which a phone does not dial").arg(text);
}

inline QString label(const QString &word)
{
    return QStringLiteral("the label \u201c%1\u201d after the number left out").arg(word);
}

inline QString undialable(const QString &c, int position)
{
    return QStringLiteral("the character \"%1\" (position %2) cannot be dialled").arg(c).arg(position);
}

inline QList<Row> rows()
{
    const auto same = [](const char *tag, const QString &written, const QString &number) {
        return Row{QString::fromUtf8(tag), written, number, QString(), false};
    };
    const auto note = [](const char *tag, const QString &written, const QString &number, const QString &why = QString()) {
        return Row{QString::fromUtf8(tag), written, number, changed(written, number, why), false};
    };
    const auto refused = [](const char *tag, const QString &written, const QString &shown, const QString &why) {
        return Row{QString::fromUtf8(tag), written, shown, why, true};
    };
    return {
        // "(0)" after a country code: each country's rule.
        note("UK (0)", u"+44 (0)20 7946 0000"_qs, u"+442079460000"_qs, nationalPrefix),
        note("German mobile (0)", u"+49 (0)171 234 5678"_qs, u"+491712345678"_qs, nationalPrefix),
        note("French (0)", u"+33 (0)1 42 68 53 00"_qs, u"+33142685300"_qs, nationalPrefix),
        note("Swiss (0) and a blank", u"+41 (0) 44 668 18 00"_qs, u"+41446681800"_qs, nationalPrefix),
        note("00 and (0)", u"0049 (0)89 1234567"_qs, u"0049891234567"_qs, nationalPrefix),
        same("Italy keeps its 0", u"+39 (0)2 1234567"_qs, u"+39021234567"_qs),
        // Italy keeps its "0" where its numbers have one; a mobile number
        // has none, and dials without it, as the library reads it.
        note("Italian mobile with (0)", u"+39 (0)347 1234567"_qs, u"+393471234567"_qs, nationalPrefix),
        note("Italian mobile with 00 and (0)", u"0039 (0)347 1234567"_qs, u"00393471234567"_qs, nationalPrefix),
        note("(0) in a number of neither form", u"+39 (0)5 12"_qs, u"+390512"_qs, unknownNationalPrefix),
        note("Australian mobile (0)", u"+61 (0)4 1234 5678"_qs, u"+61412345678"_qs, nationalPrefix),
        note("Dutch (0)", u"+31 (0)6 12345678"_qs, u"+31612345678"_qs, nationalPrefix),
        note("Austrian (0)", u"+43 (0)1 234567"_qs, u"+431234567"_qs, nationalPrefix),
        note("Russian trunk 8", u"+7 8 495 123 45 67"_qs, u"+74951234567"_qs, nationalPrefix),
        note("UK 0 without brackets", u"+44 020 7946 0000"_qs, u"+442079460000"_qs, nationalPrefix),
        same("Italian landline", u"+39 06 1234 5678"_qs, u"+390612345678"_qs),
        // tel: URIs (RFC 3966).
        note("tel: global context", u"tel:863-1234;phone-context=+1-914-555"_qs, u"+19145558631234"_qs),
        refused("tel: domain context", u"tel:7042;phone-context=example.com"_qs, u"7042"_qs,
                u"the number 7042 is local to \"example.com\" and cannot be dialled from a phone"_qs),
        same("tel: global number", u"tel:+4930999"_qs, u"+4930999"_qs),
        same("TEL: with dashes", u"TEL:+49-30-999"_qs, u"+4930999"_qs),
        same("tel: local number", u"tel:7042"_qs, u"7042"_qs),
        // Extensions, every way the same.
        note("ext.", u"+1 555 123 4567 ext. 89"_qs, u"+15551234567P89"_qs, extension),
        note("x", u"+1 555 123 4567 x89"_qs, u"+15551234567P89"_qs, extension),
        note("tel: ext=", u"tel:+1-555-123-4567;ext=89"_qs, u"+15551234567P89"_qs, extension),
        note("Android's comma", u"+1 555 123 4567,89"_qs, u"+15551234567P89"_qs),
        // RFC 4715's post-dial digits: after their pauses, or after one.
        note("tel: post-dial digits", u"tel:+1-201-555-0123;postd=pp22"_qs, u"+12015550123PP22"_qs),
        note("tel: post-dial digits alone", u"tel:+1-201-555-0123;postd=22"_qs, u"+12015550123P22"_qs),
        note("tel: other parameters", u"tel:+1-201-555-0123;npdi;rn=+1-201-555-0000"_qs, u"+12015550123"_qs,
             parameter(u"npdi"_qs) + u"; "_qs + parameter(u"rn=+1-201-555-0000"_qs)),
        note("Italian extension", u"+39 02 555 ext. 12"_qs, u"+3902555P12"_qs, extension),
        note("national extension", u"030 1234567 extension 89"_qs, u"0301234567P89"_qs, extension),
        // Separators.
        same("slash", u"030/1234567"_qs, u"0301234567"_qs),
        same("US brackets", u"+1 (555) 123-4567"_qs, u"+15551234567"_qs),
        same("Australian national", u"(07) 3899-5174"_qs, u"0738995174"_qs),
        same("area code in brackets", u"+49 (30) 1234567"_qs, u"+49301234567"_qs),
        same("00 with blanks", u"00 49 30 1234"_qs, u"0049301234"_qs),
        same("dots", u"0049.30.999"_qs, u"004930999"_qs),
        same("national (0)", u"(0)20 7946 0000"_qs, u"02079460000"_qs),
        same("blanks", u"+39 333 765 4321"_qs, u"+393337654321"_qs),
        // What a phone's copy and other scripts put in.
        same("full width", u"\uFF0B\uFF14\uFF19 \uFF13\uFF10 \uFF11\uFF12\uFF13\uFF14"_qs, u"+49301234"_qs),
        same("en dash and minus", u"+44\u201320\u22127946 0000"_qs, u"+442079460000"_qs),
        same("invisible marks", u"\u202A+44 20 7946 0000\u202C"_qs, u"+442079460000"_qs),
        same("no-break blanks", u"\u200E+39\u00A0333\u00A0765\u00A04321"_qs, u"+393337654321"_qs),
        same("Arabic-Indic digits", u"\u0660\u0666\u0661\u0662\u0663\u0664"_qs, u"061234"_qs),
        // Letters.
        note("vanity", u"0800-FLOWERS"_qs, u"08003569377"_qs, letters),
        note("vanity with a country code", u"+1-800-FLOWERS"_qs, u"+18003569377"_qs, letters),
        // Written with blanks: a keypad word when its digits make a number
        // the library knows.
        note("vanity with blanks", u"+1 800 GOT JUNK"_qs, u"+18004685865"_qs, letters),
        note("vanity with blanks and a label", u"+1 800 FLOWERS CELL"_qs, u"+18003569377"_qs, letters + u"; "_qs + label(u"CELL"_qs)),
        refused("a letter", u"0612 A"_qs, u"0612A"_qs, undialable(u"A"_qs, 5)),
        refused("an extension alone", u"x89"_qs, u"x89"_qs, u"not a phone number"_qs),
        note("a label in brackets", u"+44 20 7946 0000 (Home)"_qs, u"+442079460000"_qs, label(u"(Home)"_qs)),
        refused("a word in small letters", u"0800-flowers"_qs, u"0800flowers"_qs, undialable(u"f"_qs, 5)),
        // A word after a complete number is a label: never dialled.
        note("label CELL", u"+39 333 1234567 CELL"_qs, u"+393331234567"_qs, label(u"CELL"_qs)),
        note("label PIN", u"+39 347 123 4567 PIN"_qs, u"+393471234567"_qs, label(u"PIN"_qs)),
        note("label in small letters", u"+39 347 123 4567 pin"_qs, u"+393471234567"_qs, label(u"pin"_qs)),
        note("label and (0)", u"+44 (0)20 7946 0000 Work"_qs, u"+442079460000"_qs,
             nationalPrefix + u"; "_qs + label(u"Work"_qs)),
        // ... also with no blank before it.
        note("label glued in brackets", u"+44 20 7946 0000(Home)"_qs, u"+442079460000"_qs, label(u"(Home)"_qs)),
        note("label after a slash", u"+39 333 1234567/CELL"_qs, u"+393331234567"_qs, label(u"CELL"_qs)),
        // A word after a blank is a label when the keypad's digits of the
        // whole make no number the library knows.
        note("label after a short number", u"112 HOME"_qs, u"112"_qs, label(u"HOME"_qs)),
        note("label after an incomplete number", u"+43 1 12345 HOME"_qs, u"+43112345"_qs, label(u"HOME"_qs)),
        note("label after a keypad word", u"0800-FLOWERS HOME"_qs, u"08003569377"_qs, letters + u"; "_qs + label(u"HOME"_qs)),
        refused("a word between numbers", u"+39 06 1234 5678 PIN 1234"_qs, u"+390612345678PIN1234"_qs, codeLetters),
        // Codes of letters and digits are never dialled.
        refused("an order number", u"ORD-2024-12345"_qs, u"ORD202412345"_qs, codeLetters),
        refused("a national insurance number", u"AB 12 34 56 C"_qs, u"AB123456C"_qs, codeLetters),
        // Pauses and waits, however many, are never letters.
        note("three commas", u"0612345678,,,1234"_qs, u"0612345678PPP1234"_qs),
        note("three commas after blanks", u"+1 555 123 4567 ,,, 1234"_qs, u"+15551234567PPP1234"_qs),
        note("three semicolons", u"0612345678;;;1234"_qs, u"0612345678WWW1234"_qs),
        same("three P", u"+49301234567PPP42"_qs, u"+49301234567PPP42"_qs),
        note("a pause and a wait", u"+49 30 1234567 pw 42"_qs, u"+49301234567PW42"_qs),
        note("a word and a pause", u"1-800-FLOWERS,1"_qs, u"18003569377P1"_qs, letters),
        // Codes keep their signs; the numbers in them are cleaned.
        note("(0) before a code", u"+44 (0)20 7946 0000*5"_qs, u"+442079460000*5"_qs, nationalPrefix),
        same("divert code with +", u"**21*+393471234567#"_qs, u"**21*+393471234567#"_qs),
        note("divert code with (0)", u"**21*+44 (0)20 7946 0000#"_qs, u"**21*+442079460000#"_qs, nationalPrefix),
        refused("divert code with a + inside", u"**21*+39+06#"_qs, u"**21*+39+06#"_qs, undialable(u"+"_qs, 9)),
        // A tel: URI's extension and subaddress.
        note("tel: ext with commas", u"tel:+39021234567;ext=1,2,3"_qs, u"+39021234567P1P2P3"_qs, extension),
        refused("tel: ext of letters", u"tel:+39021234567;ext=OFFICE"_qs, u"+39021234567"_qs, undialable(u"O"_qs, 14)),
        note("tel: subaddress", u"tel:+39021234567;isub=1234"_qs, u"+39021234567"_qs,
             u"the subaddress \u201c1234\u201d left out, which a phone does not dial"_qs),
        // Kept by the program: pauses, service codes, 00.
        // One form of a pause and a wait on the wire, "P" and "W".
        note("pause", u"p42"_qs, u"P42"_qs),
        note("pauses in a number", u"0612 P 34 p5"_qs, u"0612P34P5"_qs),
        same("service code", u"*31#"_qs, u"*31#"_qs),
        same("caller id hidden", u"#31#0123"_qs, u"#31#0123"_qs),
        note("caller id and a (0)", u"#31#+44 (0)20 7946 0000"_qs, u"#31#+442079460000"_qs, nationalPrefix),
        same("divert code", u"**21*0612#"_qs, u"**21*0612#"_qs),
        same("00 kept", u"0044 20 7946 0000"_qs, u"00442079460000"_qs),
        // What the phone-number library does not know stays as written.
        same("no country's code", u"+999 1234"_qs, u"+9991234"_qs),
        same("shorter than any", u"+49 1"_qs, u"+491"_qs),
        refused("plus inside", u"0039+06"_qs, u"0039+06"_qs, undialable(u"+"_qs, 5)),
    };
}

} // namespace WrittenNumbers
