// The one cleaning of a number for the phone, over the table of numbers as
// people write them (tests/support/written_numbers.h): the number the
// phone receives, the note that names a change, or why it is refused; a
// cleaned number cleaned again comes back as it is, with no note; the
// same in another language but the words; a text far longer than any
// number is refused unread; what holds no number is refused; over random
// texts, every number cleaned cleans to itself; a word after a national
// number is a label when the number is complete in the user's country,
// and a keypad word written with blanks is one when its digits make a
// number the library knows (as its Python port, python3-phonenumbers,
// reads them too); codes of letters and digits (order numbers, national
// insurance numbers, number plates, postcodes, tax numbers) are refused in
// five homes whatever number the library would read in their keypad's
// digits, while the vanity numbers and the common number forms of those
// homes stay the numbers they were; and which numbers ring the same line,
// with and without a home prefix.

#include "core/app_settings.h"
#include "debian_python.h"
#include "test_support.h"
#include "core/string_table.h"
#include "phonebook/numbers_for_phone.h"
#include "phonebook/same_line.h"
#include "linear_time.h"
#include "random_numbers.h"
#include "written_numbers.h"
#include "python_phone_numbers.h"
#include "codes_beside_numbers.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMap>
#include <QProcess>
#include <QTest>

class tst_numbers_for_phone : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        LangBase = 1001;
        HomePrefix.clear();
    }

    void asPeopleWriteThem_data()
    {
        QTest::addColumn<QString>("written");
        QTest::addColumn<QString>("number");
        QTest::addColumn<QString>("note");
        QTest::addColumn<bool>("refused");
        for (const WrittenNumbers::Row &row : WrittenNumbers::rows())
            QTest::newRow(qPrintable(row.tag)) << row.written << row.number << row.note << row.refused;
        QTest::newRow("empty") << QString() << QString() << QString() << false;
        QTest::newRow("blanks only") << u" \u00A0 "_qs << QString() << QString() << false;
    }

    void asPeopleWriteThem()
    {
        QFETCH(QString, written);
        QFETCH(QString, number);
        QFETCH(QString, note);
        QFETCH(bool, refused);
        const Modulo1::NumberForPhone cleaned = Modulo1::CleanNumberForPhone(written);
        QCOMPARE(cleaned.number, number);
        QCOMPARE(cleaned.refused(), refused);
        QCOMPARE(refused ? cleaned.refusal : cleaned.note, note);
        if (refused) {
            QVERIFY(cleaned.note.isEmpty());
            return;
        }
        // What goes onto the phone is clean already.
        const Modulo1::NumberForPhone again = Modulo1::CleanNumberForPhone(cleaned.number);
        QCOMPARE(again.number, number);
        QCOMPARE(again.note, QString());
        QCOMPARE(again.refusal, QString());
    }

    // The note keeps the arrow and the numbers in every language.
    void noteInGerman()
    {
        LangBase = 3001;
        QCOMPARE(Modulo1::CleanNumberForPhone(u"+44 (0)20 7946 0000"_qs).note,
                 u"+44 (0)20 7946 0000 \u2192 +442079460000 (ohne die nationale Vorwahl nach der Landesvorwahl)"_qs);
        QCOMPARE(Modulo1::CleanNumberForPhone(u"0800-FLOWERS x12"_qs).note,
                 u"0800-FLOWERS x12 \u2192 08003569377P12 (Durchwahl nach einer Pause gew\u00e4hlt; Buchstaben als Ziffern der Tastatur)"_qs);
        QCOMPARE(Modulo1::CleanNumberForPhone(u"+39 333 1234567 CELL"_qs).note,
                 u"+39 333 1234567 CELL \u2192 +393331234567 (ohne die Bezeichnung \u201eCELL\u201c nach der Nummer)"_qs);
        QCOMPARE(Modulo1::CleanNumberForPhone(QString(101, u'1')).refusal, u"zu lang f\u00fcr eine Telefonnummer (101 Zeichen)"_qs);
    }

    // A text no one writes as a number (a whole line of digits) is refused
    // unread, its length named.
    void longTextRefused()
    {
        const QString written = u"+39 (0)"_qs + QString(200, u'5') + u" ext. 1"_qs;
        const Modulo1::NumberForPhone cleaned = Modulo1::CleanNumberForPhone(written);
        QCOMPARE(cleaned.number, u"+390"_qs + QString(200, u'5') + u"ext1"_qs);
        QCOMPARE(cleaned.refusal, u"too long for a phone number (214 characters)"_qs);
        QCOMPARE(cleaned.note, QString());
        // Just over the limit, and control characters in it: refused too.
        QVERIFY(Modulo1::CleanNumberForPhone(QString(95, u'1') + u"\u0007x\u0001 123"_qs).refused());
        QVERIFY(!Modulo1::CleanNumberForPhone(QString(100, u'1')).refused());
    }

    // What holds no number, and a number cleaned until it stays.
    void notNumbersAndSettling_data()
    {
        QTest::addColumn<QString>("written");
        QTest::addColumn<QString>("number");
        QTest::addColumn<QString>("note");
        QTest::addColumn<QString>("refusal");
        const QString notANumber = u"not a phone number"_qs;
        QTest::newRow("plus") << u"+"_qs << u"+"_qs << QString() << notANumber;
        QTest::newRow("plus and a blank") << u"+ "_qs << u"+"_qs << QString() << notANumber;
        QTest::newRow("tel: plus") << u"tel:+"_qs << u"+"_qs << QString() << notANumber;
        QTest::newRow("00 alone") << u"00"_qs << u"00"_qs << QString() << notANumber;
        QTest::newRow("pauses alone") << u",,,"_qs << u",,,"_qs << QString() << notANumber;
        QTest::newRow("a code without digits") << u"*#"_qs << u"*#"_qs << QString() << notANumber;
        QTest::newRow("a label alone") << u"CELL"_qs << u"CELL"_qs << QString() << WrittenNumbers::undialable(u"C"_qs, 1);
        // The library reads "+44 00..." again each time: cleaned until it stays.
        QTest::newRow("settled") << u"+4 4 0 027946 0000"_qs << u"+44279460000"_qs
                                 << WrittenNumbers::changed(u"+4 4 0 027946 0000"_qs, u"+44279460000"_qs, WrittenNumbers::nationalPrefix)
                                 << QString();
    }

    void notNumbersAndSettling()
    {
        QFETCH(QString, written);
        QFETCH(QString, number);
        QFETCH(QString, note);
        QFETCH(QString, refusal);
        const Modulo1::NumberForPhone cleaned = Modulo1::CleanNumberForPhone(written);
        QCOMPARE(cleaned.refusal, refusal);
        if (!refusal.isEmpty()) {
            QCOMPARE(cleaned.number, number);
            return;
        }
        QCOMPARE(cleaned.note, note);
        const Modulo1::NumberForPhone again = Modulo1::CleanNumberForPhone(cleaned.number);
        QCOMPARE(again.number, cleaned.number);
        QCOMPARE(again.note, QString());
    }

    // For every text whose cleaning is not refused, its number cleans to
    // itself with no note: over random texts, each from its own seed.
    void cleanedNumbersCleanToThemselves_data()
    {
        QTest::addColumn<QString>("prefix");
        QTest::newRow("no home prefix") << QString();
        QTest::newRow("home +39") << u"+39"_qs;
        QTest::newRow("home +44") << u"+44"_qs;
    }

    void cleanedNumbersCleanToThemselves()
    {
        QFETCH(QString, prefix);
        HomePrefix = prefix;
        constexpr quint32 FirstSeed = 9400000;
        int accepted = 0;
        for (quint32 seed = FirstSeed; seed < FirstSeed + 20000; ++seed) {
            const QString written = RandomNumbers::text(seed);
            const Modulo1::NumberForPhone cleaned = Modulo1::CleanNumberForPhone(written);
            if (cleaned.refused())
                continue;
            ++accepted;
            const Modulo1::NumberForPhone again = Modulo1::CleanNumberForPhone(cleaned.number);
            const QString told = QStringLiteral("seed %1: \"%2\" -> \"%3\" -> \"%4\" note \"%5\" refusal \"%6\"")
                                     .arg(seed)
                                     .arg(written, cleaned.number, again.number, again.note, again.refusal);
            QVERIFY2(again.number == cleaned.number && again.note.isEmpty() && again.refusal.isEmpty(), qPrintable(told));
            // Letters left are pauses and waits only, in one form.
            for (QChar c : cleaned.number)
                QVERIFY2(c.isDigit() || QStringView(u"+*#PW").contains(c), qPrintable(told));
        }
        // The texts try numbers, not only refusals.
        QVERIFY2(accepted > 3000, qPrintable(QString::number(accepted)));
    }

    // A word after a number without a country code is a label when the
    // number is complete in the user's country (or, with no home country,
    // of eight digits or more); a keypad word otherwise, unless its digits
    // make a number longer than any of its country (a label after a keypad
    // word): refused. A word after a blank is a keypad word when its digits
    // make a number the library knows, else a label.
    void wordAfterANationalNumber_data()
    {
        QTest::addColumn<QString>("prefix");
        QTest::addColumn<QString>("written");
        QTest::addColumn<QString>("number");
        QTest::addColumn<QString>("note");
        QTest::addColumn<QString>("refusal");  // checked where given
        const QString mobile = u"333 1234567 CELL"_qs;
        QTest::newRow("Italy") << u"+39"_qs << mobile << u"3331234567"_qs
                               << WrittenNumbers::changed(mobile, u"3331234567"_qs, WrittenNumbers::label(u"CELL"_qs)) << QString();
        QTest::newRow("no home") << QString() << mobile << u"3331234567"_qs
                                 << WrittenNumbers::changed(mobile, u"3331234567"_qs, WrittenNumbers::label(u"CELL"_qs)) << QString();
        QTest::newRow("a word in Italy") << u"+39"_qs << u"0800-FLOWERS"_qs << u"08003569377"_qs
                                         << WrittenNumbers::changed(u"0800-FLOWERS"_qs, u"08003569377"_qs, WrittenNumbers::letters) << QString();
        QTest::newRow("a word in the US") << u"+1"_qs << u"1-800-FLOWERS"_qs << u"18003569377"_qs
                                          << WrittenNumbers::changed(u"1-800-FLOWERS"_qs, u"18003569377"_qs, WrittenNumbers::letters) << QString();
        QTest::newRow("a word in brackets") << u"+1"_qs << u"(800) FLOWERS"_qs << u"8003569377"_qs
                                            << WrittenNumbers::changed(u"(800) FLOWERS"_qs, u"8003569377"_qs, WrittenNumbers::letters) << QString();
        // A word after a blank is a label, whatever the number before it;
        // one after an area code in brackets is a word.
        const QString wordAndLabel = WrittenNumbers::letters + u"; "_qs + WrittenNumbers::label(u"CELL"_qs);
        QTest::newRow("a word and a label in Italy") << u"+39"_qs << u"0800-FLOWERS CELL"_qs << u"08003569377"_qs
                                                     << WrittenNumbers::changed(u"0800-FLOWERS CELL"_qs, u"08003569377"_qs, wordAndLabel) << QString();
        QTest::newRow("a US word and a label") << u"+39"_qs << u"+1-800-FLOWERS CELL"_qs << u"+18003569377"_qs
                                               << WrittenNumbers::changed(u"+1-800-FLOWERS CELL"_qs, u"+18003569377"_qs, wordAndLabel) << QString();
        QTest::newRow("a word in brackets, no home") << QString() << u"(800) FLOWERS"_qs << u"8003569377"_qs
                                                     << WrittenNumbers::changed(u"(800) FLOWERS"_qs, u"8003569377"_qs, WrittenNumbers::letters) << QString();
        for (const QString &home : {QString(), u"+39"_qs, u"+43"_qs}) {
            const QString where = home.isEmpty() ? u"no home"_qs : home;
            QTest::addRow("an emergency number and a label, %s", qPrintable(where))
                << home << u"112 HOME"_qs << u"112"_qs << WrittenNumbers::changed(u"112 HOME"_qs, u"112"_qs, WrittenNumbers::label(u"HOME"_qs)) << QString();
            QTest::addRow("a short number and a small label, %s", qPrintable(where))
                << home << u"1234 home"_qs << u"1234"_qs
                << WrittenNumbers::changed(u"1234 home"_qs, u"1234"_qs, WrittenNumbers::label(u"home"_qs)) << QString();
            QTest::addRow("an incomplete Austrian number and a label, %s", qPrintable(where))
                << home << u"+43 1 12345 HOME"_qs << u"+43112345"_qs
                << WrittenNumbers::changed(u"+43 1 12345 HOME"_qs, u"+43112345"_qs, WrittenNumbers::label(u"HOME"_qs)) << QString();
            QTest::addRow("a national number and a label in brackets, %s", qPrintable(where))
                << home << u"030 1234 (Home)"_qs << u"0301234"_qs
                << WrittenNumbers::changed(u"030 1234 (Home)"_qs, u"0301234"_qs, WrittenNumbers::label(u"(Home)"_qs)) << QString();
            QTest::addRow("a word and a label, %s", qPrintable(where))
                << home << u"0800-FLOWERS HOME"_qs << u"08003569377"_qs
                << WrittenNumbers::changed(u"0800-FLOWERS HOME"_qs, u"08003569377"_qs,
                                           WrittenNumbers::letters + u"; "_qs + WrittenNumbers::label(u"HOME"_qs)) << QString();
            QTest::addRow("one letter, %s", qPrintable(where)) << home << u"0612 A"_qs << u"0612A"_qs << QString() << QString();
        }
        QTest::newRow("a German label") << u"+49"_qs << u"030 1234567 B\u00fcro"_qs << u"0301234567"_qs
                                        << WrittenNumbers::changed(u"030 1234567 B\u00fcro"_qs, u"0301234567"_qs,
                                                                   WrittenNumbers::label(u"B\u00fcro"_qs)) << QString();
        // A keypad word written with blanks: a word when its digits make a
        // number the library knows, of the user's country or with the
        // country code its first digits are ("1 800 ..."); a label
        // otherwise.
        const auto word = [](const char *tag, const QString &home, const QString &written, const QString &number) {
            QTest::newRow(tag) << home << written << number << WrittenNumbers::changed(written, number, WrittenNumbers::letters) << QString();
        };
        const QString us = u"+1"_qs, it = u"+39"_qs;
        word("a US word with blanks", us, u"1 800 FLOWERS"_qs, u"18003569377"_qs);
        word("a US word without the 1", us, u"800 FLOWERS"_qs, u"8003569377"_qs);
        word("two US words", us, u"1 800 MY APPLE"_qs, u"18006927753"_qs);
        word("a US word beside a digit", us, u"1 888 4MY PETS"_qs, u"18884697387"_qs);
        word("an Italian free number", it, u"0800 FLOWERS"_qs, u"08003569377"_qs);
        word("a US word in Italy", it, u"1 800 FLOWERS"_qs, u"18003569377"_qs);
        word("a US word beside a digit in Italy", it, u"1 888 4MY PETS"_qs, u"18884697387"_qs);
        word("a US word, no home", QString(), u"1 800 FLOWERS"_qs, u"18003569377"_qs);
        QTest::newRow("an Italian free number and a label")
            << it << u"0800 FLOWERS HOME"_qs << u"08003569377"_qs
            << WrittenNumbers::changed(u"0800 FLOWERS HOME"_qs, u"08003569377"_qs,
                                       WrittenNumbers::letters + u"; "_qs + WrittenNumbers::label(u"HOME"_qs)) << QString();
        // With no country to read it in, a word after a national number is
        // a label.
        QTest::newRow("an Italian free number, no home")
            << QString() << u"0800 FLOWERS"_qs << u"0800"_qs
            << WrittenNumbers::changed(u"0800 FLOWERS"_qs, u"0800"_qs, WrittenNumbers::label(u"FLOWERS"_qs)) << QString();

        // A keypad word is never cut to a number that calls nobody ("+1800",
        // "0800" in France), and a label the program knows ("HOME", "CELL")
        // is never dialled, glued to the number or not, also where the
        // numbering plan is open and the library would read the label's digits
        // as part of a number ("+49 800 FLOWERS HOME"): in five homes. Letters
        // beyond the length of the plan's numbers are dialled as the network
        // takes them (the digits the plan takes, the rest named); where no
        // reading is a number, the word is refused, and told why.
        const auto beyond = [](const QString &letters) {
            return WrittenNumbers::letters + u"; \u201c"_qs + letters + u"\u201d left out, as the country's numbers are shorter"_qs;
        };
        const auto tooLong = [](const QString &digits) {
            return u"its letters as the keypad's digits make "_qs + digits + u", longer than any number of its country"_qs;
        };
        const QString home = WrittenNumbers::label(u"HOME"_qs);
        const QString wordAndHome = WrittenNumbers::letters + u"; "_qs + home;
        const struct {
            const char *name;
            QString prefix;
        } homes[] = {{"IT", u"+39"_qs}, {"US", u"+1"_qs}, {"UK", u"+44"_qs}, {"FR", u"+33"_qs}, {"DE", u"+49"_qs}};
        for (const auto &h : homes) {
            const auto row = [&](const char *what, const QString &written, const QString &number, const QString &why) {
                QTest::addRow("%s, %s", what, h.name) << h.prefix << written << number << WrittenNumbers::changed(written, number, why)
                                                      << QString();
            };
            row("a US word longer than a number", u"+1 800 CONTACTS"_qs, u"+18002668228"_qs, beyond(u"S"_qs));
            row("a US word longer than a number, without +", u"1 800 CONTACTS"_qs, u"18002668228"_qs, beyond(u"S"_qs));
            row("a German word and a label", u"+49 800 FLOWERS HOME"_qs, u"+498003569377"_qs, wordAndHome);
            row("a German word and a label after a slash", u"+49 800 FLOWERS/CELL"_qs, u"+498003569377"_qs,
                WrittenNumbers::letters + u"; "_qs + WrittenNumbers::label(u"CELL"_qs));
            row("a label glued to a short number", u"112HOME"_qs, u"112"_qs, home);
            row("a label glued to an Austrian number", u"+43112345HOME"_qs, u"+43112345"_qs, home);
        }
        const auto row = [](const char *tag, const QString &prefix, const QString &written, const QString &number, const QString &why) {
            QTest::newRow(tag) << prefix << written << number << WrittenNumbers::changed(written, number, why) << QString();
        };
        row("a German free number and a label", u"+49"_qs, u"0800 FLOWERS HOME"_qs, u"08003569377"_qs, wordAndHome);
        row("a label after a slash, Italy", u"+39"_qs, u"555-0100/HOME"_qs, u"5550100"_qs, home);
        row("a label after a short British number", u"+44"_qs, u"123456 HOME"_qs, u"123456"_qs, home);
        row("a French free number longer than the plan's", u"+33"_qs, u"0800 FLOWERS"_qs, u"0800356937"_qs, beyond(u"S"_qs));
        row("an Italian free number of the keypad's digits", u"+39"_qs, u"800 FLOWERS"_qs, u"8003569377"_qs, WrittenNumbers::letters);
        // A label's word that is the end of a keypad word: what is before
        // it is no number, and the whole is one.
        row("a US word ending in a label's word", u"+1"_qs, u"1 800 FOR HOME"_qs, u"18003674663"_qs, WrittenNumbers::letters);
        // No number in any reading: refused, and told why.
        QTest::newRow("a free number in the US")
            << u"+1"_qs << u"0800 FLOWERS"_qs << u"0800FLOWERS"_qs << QString() << tooLong(u"08003569377"_qs);
        QTest::newRow("800 FLOWERS in France")
            << u"+33"_qs << u"800 FLOWERS"_qs << u"800FLOWERS"_qs << QString() << tooLong(u"8003569377"_qs);
        QTest::newRow("a US word joined, in Britain")
            << u"+44"_qs << u"1-800-FLOWERS"_qs << u"1800FLOWERS"_qs << QString() << tooLong(u"18003569377"_qs);
        QTest::newRow("a US word joined, in France")
            << u"+33"_qs << u"1-800-FLOWERS"_qs << u"1800FLOWERS"_qs << QString() << tooLong(u"18003569377"_qs);
    }

    void wordAfterANationalNumber()
    {
        QFETCH(QString, prefix);
        QFETCH(QString, written);
        QFETCH(QString, number);
        QFETCH(QString, note);
        QFETCH(QString, refusal);
        HomePrefix = prefix;
        const Modulo1::NumberForPhone cleaned = Modulo1::CleanNumberForPhone(written);
        QCOMPARE(cleaned.number, number);
        QCOMPARE(cleaned.note, note);
        // (The rows without a note are refused.)
        QCOMPARE(cleaned.refused(), note.isEmpty());
        if (!refusal.isEmpty())
            QCOMPARE(cleaned.refusal, refusal);
        if (cleaned.refused())
            return;
        // Cleaned again, it stays.
        const Modulo1::NumberForPhone again = Modulo1::CleanNumberForPhone(cleaned.number);
        QCOMPARE(again.number, number);
        QCOMPARE(again.note, QString());
    }

    // The numbers the keypad words above are dialled as, as Debian's
    // python3-phonenumbers reads them: each a number it knows (of the
    // home country, or with its first digits as the country code), where
    // the whole word's digits are none; and the open plans' trap: the
    // digits of a word and its label are a number it knows too, which is
    // why the label is told by its word, not by the library.
    void keypadWordsAsPythonReadsThem()
    {
        const struct {
            const char *region;
            const char *written;
            bool known;
        } cases[] = {
            {"US", "+18002668228", true},  {"US", "18002668228", true},  {"IT", "18002668228", true}, {"GB", "18002668228", true},
            {"FR", "0800356937", true},    {"DE", "+498003569377", true}, {"DE", "08003569377", true},
            {"US", "+1 800 CONTACTS", false}, {"IT", "1 800 CONTACTS", false}, {"US", "0800 FLOWERS", false},
            {"FR", "800 FLOWERS", false},
            // The trap of the open plans.
            {"DE", "+49 800 FLOWERS HOME", true}, {"DE", "+49 800 FLOWERS/CELL", true},
        };
        QJsonArray asked;
        for (const auto &c : cases)
            asked.append(QJsonArray{QString::fromLatin1(c.region), QString::fromLatin1(c.written)});
        PYTHON_WITH_OR_SKIP(python, "phonenumbers");
        const QJsonArray read = TestSupport::phoneNumbersOfPython(python, asked);
        QCOMPARE(read.size(), asked.size());
        for (int i = 0; i < asked.size(); ++i)
            QVERIFY2(read.at(i).toObject().value(u"known").toBool() == cases[i].known, cases[i].written);
    }

    // A code of letters and digits is never dialled, in any home: its
    // letters stand first or between its digits, not as a vanity number's
    // word after them; it is refused, and told why.
    void codesAreNoNumbers_data()
    {
        QTest::addColumn<QString>("home");
        QTest::addColumn<QString>("written");
        QTest::addColumn<QString>("refusal");
        for (const CodesBesideNumbers::Home &home : CodesBesideNumbers::homes())
            for (const CodesBesideNumbers::Code &code : CodesBesideNumbers::codes())
                QTest::addRow("%s, %s", code.kind, qPrintable(home.region)) << home.prefix << code.written << code.refusal;
        // One letter after a complete number is no label.
        QTest::newRow("one letter after a complete number")
            << u"+39"_qs << u"+39 333 1234567 A"_qs << WrittenNumbers::undialable(u"A"_qs, 14);
    }

    void codesAreNoNumbers()
    {
        QFETCH(QString, home);
        QFETCH(QString, written);
        QFETCH(QString, refusal);
        HomePrefix = home;
        const Modulo1::NumberForPhone cleaned = Modulo1::CleanNumberForPhone(written);
        QCOMPARE(cleaned.refusal, refusal);
        QCOMPARE(cleaned.note, QString());
        QVERIFY(!cleaned.keypadWord);
    }

    // Vanity numbers and the common forms of each home stay the numbers
    // they were.
    void vanityAndCommonNumbersStay_data()
    {
        QTest::addColumn<QString>("home");
        QTest::addColumn<QString>("written");
        QTest::addColumn<QString>("number");
        QTest::addColumn<bool>("keypad");
        for (const CodesBesideNumbers::Vanity &row : CodesBesideNumbers::vanityNumbers())
            QTest::addRow("%s, %s", qPrintable(row.written), qPrintable(row.home)) << row.home << row.written << row.number << true;
        for (const CodesBesideNumbers::Common &row : CodesBesideNumbers::commonNumbers())
            QTest::addRow("%s, %s", qPrintable(row.written), qPrintable(row.home)) << row.home << row.written << row.number << false;
    }

    void vanityAndCommonNumbersStay()
    {
        QFETCH(QString, home);
        QFETCH(QString, written);
        QFETCH(QString, number);
        QFETCH(bool, keypad);
        HomePrefix = home;
        const Modulo1::NumberForPhone cleaned = Modulo1::CleanNumberForPhone(written);
        QCOMPARE(cleaned.refusal, QString());
        QCOMPARE(cleaned.number, number);
        QCOMPARE(cleaned.keypadWord, keypad);
        QCOMPARE(cleaned.note.contains(WrittenNumbers::letters), keypad);
    }

    // As Debian's python3-phonenumbers reads them: the keypad's digits of
    // some codes are numbers it knows in each of the five homes (so the
    // library alone cannot tell a code from a number: their letters' place
    // does), and every vanity number and common form is dialled as a
    // number it knows in its home.
    void codesAndNumbersAsPythonReadsThem()
    {
        QJsonArray asked;
        for (const CodesBesideNumbers::Home &home : CodesBesideNumbers::homes())
            for (const CodesBesideNumbers::Code &code : CodesBesideNumbers::codes())
                asked.append(QJsonArray{home.region, code.written});
        const qsizetype codes = asked.size();
        const auto regionOf = [](const QString &prefix) {
            for (const CodesBesideNumbers::Home &home : CodesBesideNumbers::homes())
                if (home.prefix == prefix)
                    return home.region;
            return QString();
        };
        QStringList dialled;
        for (const CodesBesideNumbers::Vanity &row : CodesBesideNumbers::vanityNumbers()) {
            asked.append(QJsonArray{regionOf(row.home), row.number});
            dialled << row.written;
        }
        for (const CodesBesideNumbers::Common &row : CodesBesideNumbers::commonNumbers()) {
            asked.append(QJsonArray{regionOf(row.home), row.number.section(u'P', 0, 0)});
            dialled << row.written;
        }
        PYTHON_WITH_OR_SKIP(python, "phonenumbers");
        const QJsonArray read = TestSupport::phoneNumbersOfPython(python, asked);
        QCOMPARE(read.size(), asked.size());
        QMap<QString, QStringList> known;
        for (qsizetype i = 0; i < codes; ++i)
            if (read.at(i).toObject().value(u"known").toBool())
                known[asked.at(i).toArray().at(0).toString()] << asked.at(i).toArray().at(1).toString();
        for (const CodesBesideNumbers::Home &home : CodesBesideNumbers::homes())
            QVERIFY2(!known.value(home.region).isEmpty(), qPrintable(home.region));
        for (auto it = known.cbegin(); it != known.cend(); ++it)
            qInfo("%s: the library knows the keypad's digits of %s", qPrintable(it.key()), qPrintable(it.value().join(u", "_qs)));
        for (qsizetype i = codes; i < asked.size(); ++i)
            QVERIFY2(read.at(i).toObject().value(u"known").toBool(), qPrintable(dialled.at(i - codes)));
    }

    // A text is read as it shows before its characters are: a compatibility
    // form (a superscript minus between the digits) becomes what it stands
    // for ("\u2212", a minus: a separator), never a character no phone dials.
    void compatibilityFormsBeforeTheCharacters()
    {
        const Modulo1::NumberForPhone cleaned = Modulo1::CleanNumberForPhone(u"+44 20\u207B7946\u208B0000"_qs);
        QCOMPARE(cleaned.refusal, QString());
        QCOMPARE(cleaned.number, u"+442079460000"_qs);
        QCOMPARE(cleaned.note, QString());
    }

    // The phone-number library as another program uses it (Debian's
    // python3-phonenumbers, its Python port) agrees with each decision
    // between a keypad word and a label: the keypad's digits of every
    // word written with blanks are a number it knows, those of every text
    // whose word is a label are none; a word's number is the one it
    // reads; and of "(0)" after a country code it knows an Italian mobile
    // number only without it and a Rome number only with it.
    void keypadWordsAndLabelsAsPythonReadsThem()
    {
        struct Case {
            const char *home;  // the home prefix
            const char *region;
            QString written;
            bool label;        // a label is left out; else the whole text is a keypad word
        };
        const QList<Case> cases = {
            {"+1", "US", u"1 800 FLOWERS"_qs, false},       {"+1", "US", u"800 FLOWERS"_qs, false},
            {"+1", "US", u"1 800 MY APPLE"_qs, false},      {"+1", "US", u"1 888 4MY PETS"_qs, false},
            {"+39", "IT", u"0800 FLOWERS"_qs, false},       {"+39", "IT", u"1 800 FLOWERS"_qs, false},
            {"", "", u"1 800 FLOWERS"_qs, false},           {"", "", u"+1 800 GOT JUNK"_qs, false},
            {"+39", "IT", u"+1 800 GOT JUNK"_qs, false},    {"", "", u"+1-800-FLOWERS"_qs, false},
            {"", "", u"112 HOME"_qs, true},                 {"+39", "IT", u"112 HOME"_qs, true},
            {"+43", "AT", u"112 HOME"_qs, true},            {"", "", u"+43 1 12345 HOME"_qs, true},
            {"+39", "IT", u"0800-FLOWERS HOME"_qs, true},   {"", "", u"0800-FLOWERS HOME"_qs, true},
            {"", "", u"+39 333 1234567 CELL"_qs, true},     {"+39", "IT", u"333 1234567 CELL"_qs, true},
            {"", "", u"+44 20 7946 0000(Home)"_qs, true},   {"", "", u"+39 333 1234567/CELL"_qs, true},
            {"", "", u"+1 800 FLOWERS CELL"_qs, true},
        };
        QJsonArray asked;
        for (const Case &c : cases)
            asked.append(QJsonArray{QString::fromLatin1(c.region), c.written});
        // (Not words at all: the numbers of the "(0)" rows.)
        for (const char *written : {"+39 (0)347 1234567", "+39 347 1234567", "+39 (0)6 1234 5678", "+39 6 1234 5678"})
            asked.append(QJsonArray{QString(), QString::fromLatin1(written)});
        PYTHON_WITH_OR_SKIP(python, "phonenumbers");
        const QJsonArray read = TestSupport::phoneNumbersOfPython(python, asked);
        QCOMPARE(read.size(), asked.size());
        for (int i = 0; i < cases.size(); ++i) {
            const Case &c = cases[i];
            const QJsonObject python = read.at(i).toObject();
            HomePrefix = QString::fromLatin1(c.home);
            const Modulo1::NumberForPhone cleaned = Modulo1::CleanNumberForPhone(c.written);
            const QString told = c.written + u" ("_qs + HomePrefix + u"): "_qs + cleaned.number + u' ' + cleaned.note;
            QVERIFY2(!cleaned.refused(), qPrintable(told));
            QVERIFY2(cleaned.note.contains(u"the label"_qs) == c.label, qPrintable(told));
            // The word after a blank is a label because the library knows
            // no number in the keypad's digits of the whole text.
            QVERIFY2(python.value(u"known").toBool() == !c.label, qPrintable(told));
            if (c.label)
                continue;
            QVERIFY2(cleaned.note.contains(WrittenNumbers::letters), qPrintable(told));
            const QString e164 = python.value(u"e164").toString();
            QCOMPARE(cleaned.number, e164.isEmpty() ? python.value(u"digits").toString() : e164);
        }
        const auto known = [&read, &cases](int i) { return read.at(cases.size() + i).toObject().value(u"known").toBool(); };
        QVERIFY(!known(0));
        QVERIFY(known(1));
        QCOMPARE(Modulo1::CleanNumberForPhone(u"+39 (0)347 1234567"_qs).number, u"+393471234567"_qs);
        QVERIFY(known(2));
        QVERIFY(!known(3));
        QCOMPARE(Modulo1::CleanNumberForPhone(u"+39 (0)6 1234 5678"_qs).number, u"+390612345678"_qs);
    }

    // The user's own country is the one set when the number is cleaned,
    // never the one of a number cleaned before: a keypad word longer than
    // any number of the country, and an area code's word, cleaned after
    // the home prefix changed.
    void homeCountryAsSetNow_data()
    {
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("now");
        QTest::addColumn<QString>("written");
        QTest::addColumn<QString>("number");
        QTest::addColumn<bool>("refused");
        const QString longWord = u"0800-FLOWERSFLOWERSFLOWERS"_qs;
        QTest::newRow("long word, no home after Italy") << u"+39"_qs << QString() << longWord << u"0800356937735693773569377"_qs << false;
        // (In Italy the plan takes the first eleven digits: the rest is named.)
        QTest::newRow("long word, Italy after no home") << QString() << u"+39"_qs << longWord << u"08003569377"_qs << false;
        QTest::newRow("US word, US after Britain") << u"+44"_qs << u"+1"_qs << u"1-800-GOT-JUNK"_qs << u"18004685865"_qs << false;
        QTest::newRow("US word, Britain after US") << u"+1"_qs << u"+44"_qs << u"1-800-GOT-JUNK"_qs << u"1800GOTJUNK"_qs << true;
    }

    void homeCountryAsSetNow()
    {
        QFETCH(QString, before);
        QFETCH(QString, now);
        QFETCH(QString, written);
        QFETCH(QString, number);
        QFETCH(bool, refused);
        HomePrefix = before;
        const Modulo1::NumberForPhone first = Modulo1::CleanNumberForPhone(written);
        HomePrefix = now;
        const Modulo1::NumberForPhone cleaned = Modulo1::CleanNumberForPhone(written);
        QCOMPARE(cleaned.number, number);
        QCOMPARE(cleaned.refused(), refused);
        // (In the home before, the same text is another number.)
        QVERIFY(first.number != cleaned.number || first.refused() != cleaned.refused());
    }

    // A number followed by combining marks in the reverse of their
    // canonical order, which cost time growing with the square of their
    // count to put in order (40 001 characters took 7.3 s): refused unread,
    // eight times the marks costing about eight times as much.
    void combiningMarksRefusedInLinearTime()
    {
        const auto withMarks = [](int count) {
            QString text = u"+39 333 1234567"_qs;
            for (int i = 0; i < count; ++i)
                text += i % 2 ? QChar(0x0316) : QChar(0x0301);
            return text;
        };
        // (Texts that the processor's caches hold, each cleaned many times.)
        const QString few = withMarks(2000);
        const QString many = withMarks(16000);
        Modulo1::NumberForPhone cleaned[2];
        const LinearTime::Costs costs = LinearTime::measure(
            8, [&] { for (int i = 0; i < 100; ++i) cleaned[0] = Modulo1::CleanNumberForPhone(few); },
            [&] { for (int i = 0; i < 100; ++i) cleaned[1] = Modulo1::CleanNumberForPhone(many); });
        QVERIFY2(costs.linear(), qPrintable(costs.figures()));
        qInfo("%s", qPrintable(costs.figures()));
        QCOMPARE(cleaned[0].refusal, u"too long for a phone number (2015 characters)"_qs);
        QCOMPARE(cleaned[1].refusal, u"too long for a phone number (16015 characters)"_qs);
        QVERIFY(cleaned[1].number.startsWith(u"+393331234567\u0301\u0316"_qs));
        // Marks a few, in a number: read as they compose.
        QCOMPARE(Modulo1::CleanNumberForPhone(u"+39 333 1234567"_qs + QString(40, QChar(0x0301))).refusal,
                 WrittenNumbers::undialable(u"\u0301"_qs, 14));
    }

    // The same line, as "Add only new numbers" compares: the library's
    // reading, a national number in the user's own country.
    void sameLine_data()
    {
        QTest::addColumn<QString>("prefix");
        QTest::addColumn<QString>("a");
        QTest::addColumn<QString>("b");
        QTest::addColumn<bool>("same");
        const QString it = u"+39"_qs;
        QTest::newRow("Berlin and Brescia") << it << u"030 1234567"_qs << u"+49 30 1234567"_qs << false;
        QTest::newRow("Brescia written twice") << it << u"030 1234567"_qs << u"+39 030 1234567"_qs << true;
        QTest::newRow("a free number abroad") << it << u"(800) FLOWERS"_qs << u"0800-FLOWERS"_qs << false;
        QTest::newRow("London and Italy") << it << u"020 7946 0000"_qs << u"+44 20 7946 0000"_qs << false;
        QTest::newRow("London at home") << u"+44"_qs << u"020 7946 0000"_qs << u"+44 20 7946 0000"_qs << true;
        QTest::newRow("Rome and Germany") << it << u"+49 612 345678"_qs << u"0612345678"_qs << false;
        QTest::newRow("Rome and France") << it << u"+33612345678"_qs << u"0612345678"_qs << false;
        QTest::newRow("Rome and Spain") << it << u"+34612345678"_qs << u"0612345678"_qs << false;
        QTest::newRow("Rome written twice") << it << u"+39 06 1234 5678"_qs << u"06 12345678"_qs << true;
        QTest::newRow("Italian mobile without the code") << it << u"347 123 4567"_qs << u"+393471234567"_qs << true;
        QTest::newRow("00 and +") << it << u"0049 30 1234567"_qs << u"+49301234567"_qs << true;
        QTest::newRow("(0) and not") << it << u"+44 (0)20 7946 0000"_qs << u"+442079460000"_qs << true;
        QTest::newRow("an Italian mobile with (0) and not") << it << u"+39 (0)347 1234567"_qs << u"347 1234567"_qs << true;
        QTest::newRow("a keypad word with blanks and dashes") << u"+1"_qs << u"1 800 FLOWERS"_qs << u"1-800-FLOWERS"_qs << true;
        QTest::newRow("a keypad word and its digits") << u"+1"_qs << u"1 800 FLOWERS"_qs << u"+1 800 356 9377"_qs << true;
        QTest::newRow("no home: national and international") << QString() << u"0612345678"_qs << u"+390612345678"_qs << false;
        QTest::newRow("no home: the same national") << QString() << u"06 1234 5678"_qs << u"0612345678"_qs << true;
        QTest::newRow("no home: France") << QString() << u"+33612345678"_qs << u"0612345678"_qs << false;
        QTest::newRow("a PIN after a pause") << it << u"0612345678,,,1234"_qs << u"0612345678"_qs << false;
        QTest::newRow("the same PIN") << it << u"+39 06 12345678 ppp 1234"_qs << u"0612345678,,,1234"_qs << true;
        QTest::newRow("codes") << it << u"*31#"_qs << u"*31#"_qs << true;
        QTest::newRow("a code and its number") << it << u"#31#0612345678"_qs << u"0612345678"_qs << false;
        QTest::newRow("no number") << it << u"+"_qs << u"+"_qs << false;
        QTest::newRow("empty") << it << QString() << QString() << false;
    }

    void sameLine()
    {
        QFETCH(QString, prefix);
        QFETCH(QString, a);
        QFETCH(QString, b);
        QFETCH(bool, same);
        HomePrefix = prefix;
        QCOMPARE(Modulo1::SameLine(a, b), same);
        QCOMPARE(Modulo1::SameLine(b, a), same);
        // Numbers taken one at a time: the second is taken unless it rings
        // the first one's line; a text no phone dials always is.
        for (const auto &[first, second] : {std::pair{a, b}, std::pair{b, a}}) {
            Modulo1::NewLines lines;
            QVERIFY(lines.take(u"+1 212 555 0100"_qs));
            QVERIFY(lines.take(first));
            QCOMPARE(lines.take(second), !same);
        }
    }
};

QTEST_GUILESS_MAIN(tst_numbers_for_phone)
#include "tst_numbers_for_phone.moc"
