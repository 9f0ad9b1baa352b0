// The one cleaning of a number for the phone, over the table of numbers as
// people write them (tests/support/written_numbers.h): the number the
// phone receives, the note that names a change, or why it is refused; a
// cleaned number cleaned again comes back as it is, with no note; the
// same in another language but the words; a text far longer than any
// number is not read further.

#include "core/string_table.h"
#include "phonebook/numbers_for_phone.h"
#include "written_numbers.h"

#include <QTest>

class tst_numbers_for_phone : public QObject
{
    Q_OBJECT

private slots:
    void init() { LangBase = 1001; }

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
    }

    // A text no one writes as a number (a whole line of digits) is taken as
    // written, without its blanks, and not read further: the memory's
    // length refuses it.
    void longTextTakenAsWritten()
    {
        const Modulo1::NumberForPhone cleaned = Modulo1::CleanNumberForPhone(u"+39 (0)"_qs + QString(200, u'5') + u" ext. 1"_qs);
        QCOMPARE(cleaned.number, u"+390"_qs + QString(200, u'5') + u"ext1"_qs);
        QCOMPARE(cleaned.refusal, QString());
        QCOMPARE(cleaned.note, QString());
    }
};

QTEST_GUILESS_MAIN(tst_numbers_for_phone)
#include "tst_numbers_for_phone.moc"
