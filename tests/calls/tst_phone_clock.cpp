// The clock page's rules without a phone: reading a "+CCLK:" reply, the
// set command with two digits a value, the range checks of the boxes, the
// boxes filled from a held reading, and the computer's time made from the
// phone's boxes.
#include "calls/phone_clock.h"

#include <QTest>

using namespace PhoneClock;

// Checks the functions of PhoneClock as plain conversions from text to text or to QDateTime, with
// no state shared between the tests. ParseCclk turns the phone's reply into a date and a time
// text, and FieldsOf cuts these into the boxes. ControllaNum checks a box against its range,
// SetCommand builds the command from the boxes, and ComputerTimeOf makes a QDateTime of them. The
// phone writes year, month, day, while the reading and the boxes go day, month, year, so the order
// turns round on the way in and on the way out.
class tst_phone_clock : public QObject
{
    Q_OBJECT

private slots:
    void parseCclk_data()
    {
        QTest::addColumn<QString>("reply");
        QTest::addColumn<QString>("date"); // empty: no reading
        QTest::addColumn<QString>("time");
        // 05/01/09 is 9 January 2005 and becomes 09/01/05. The seconds are dropped, and three
        // blanks fill the five characters of 07:03 up to eight.
        QTest::newRow("reading") << "+CCLK: \"05/01/09,07:03:00\"" << "09/01/05" << "07:03   ";
        // The zone is dropped and not added to the time: 23:59 stays 23:59, and the date does not
        // move.
        QTest::newRow("with a time zone") << "+CCLK: \"04/12/31,23:59:59+04\"" << "31/12/04" << "23:59   ";
        QTest::newRow("error") << "ERRORE" << "" << "";
        QTest::newRow("silence") << "" << "" << "";
        QTest::newRow("bare OK") << "\r\nOK\r\n" << "" << "";
        QTest::newRow("cut short") << "+CCLK: \"05/01/0" << "" << "";
        // The separators stand in the right places, so it is the check for digits that turns this
        // one down.
        QTest::newRow("letters") << "+CCLK: \"aa/bb/cc,dd:ee:ff\"" << "" << "";
    }
    void parseCclk()
    {
        QFETCH(QString, reply);
        QFETCH(QString, date);
        QFETCH(QString, time);
        const std::optional<Reading> r = ParseCclk(reply);
        QCOMPARE(r.has_value(), !date.isEmpty());
        if (!r)
            return;
        QCOMPARE(r->date, date);
        QCOMPARE(r->time, time);
        QCOMPARE(r->time.size(), 8);
    }

    void setCommand_data()
    {
        QTest::addColumn<QStringList>("values"); // day, month, year, hour, minute, second
        QTest::addColumn<QString>("command");    // empty: not sent
        QTest::newRow("as typed") << QStringList{"31", "12", "03", "23", "59", "00"} << "AT+CCLK=\"03/12/31,23:59:00\"";
        // Each value is filled up to two digits with a zero, so day 7, month 3, year 5 becomes
        // 05/03/07.
        QTest::newRow("one digit") << QStringList{"7", "3", "5", "8", "4", "00"} << "AT+CCLK=\"05/03/07,08:04:00\"";
        // The values are checked for their form, not against the calendar.
        QTest::newRow("31 February goes to the phone") << QStringList{"31", "02", "05", "10", "41", "00"}
                                                       << "AT+CCLK=\"05/02/31,10:41:00\"";
        QTest::newRow("blank before a digit") << QStringList{" 5", "01", "05", "10", "41", "00"}
                                              << "AT+CCLK=\"05/01/05,10:41:00\"";
        QTest::newRow("empty") << QStringList{"", "01", "05", "10", "41", "00"} << "";
        // A quote or a comma in a value would change the structure of the quoted text in the
        // command, so no command is made.
        QTest::newRow("quote") << QStringList{"1\"", "01", "05", "10", "41", "00"} << "";
        QTest::newRow("comma") << QStringList{"1,", "01", "05", "10", "41", "00"} << "";
        QTest::newRow("three digits") << QStringList{"01", "01", "100", "10", "41", "00"} << "";
        // Two characters long, so the length alone would let it through; the minus sign is not a
        // digit.
        QTest::newRow("negative") << QStringList{"01", "-1", "05", "10", "41", "00"} << "";
    }
    void setCommand()
    {
        QFETCH(QStringList, values);
        QFETCH(QString, command);
        const std::optional<QString> c = SetCommand(values[0], values[1], values[2], values[3], values[4], values[5]);
        QCOMPARE(c.value_or(QString()), command);
    }

    // Both ends belong to the range: 31 passes for 1 to 31, and 00 passes for 0 to 99.
    void controllaNum_data()
    {
        QTest::addColumn<QString>("value");
        QTest::addColumn<int>("min");
        QTest::addColumn<int>("max");
        QTest::addColumn<bool>("valid");
        QTest::newRow("in range") << "31" << 1 << 31 << true;
        QTest::newRow("above") << "32" << 1 << 31 << false;
        QTest::newRow("below") << "0" << 1 << 31 << false;
        QTest::newRow("zero allowed") << "00" << 0 << 99 << true;
        QTest::newRow("month 13") << "13" << 1 << 12 << false;
        // The range starts at 0 here, so an empty text must fail as no number and not pass as 0.
        QTest::newRow("empty") << "" << 0 << 59 << false;
        QTest::newRow("letters") << "ab" << 0 << 59 << false;
    }
    void controllaNum()
    {
        QFETCH(QString, value);
        QFETCH(int, min);
        QFETCH(int, max);
        QFETCH(bool, valid);
        QCOMPARE(ControllaNum(value, min, max), valid);
    }

    void fieldsOfAReading()
    {
        const Fields f = FieldsOf("09/01/05", "07:03   ");
        QCOMPARE(QStringList({f.day, f.month, f.year, f.hour, f.minute}), QStringList({"09", "01", "05", "07", "03"}));
        // Without a reading the boxes stay empty; no zeros or blanks are put in.
        const Fields none = FieldsOf(QString(), QString());
        QCOMPARE(QStringList({none.day, none.month, none.year, none.hour, none.minute}), QStringList({"", "", "", "", ""}));
    }

    void computerTime_data()
    {
        QTest::addColumn<QStringList>("values"); // day, month, year, hour, minute
        QTest::addColumn<QDateTime>("time");     // invalid: none
        QTest::newRow("reading") << QStringList{"09", "01", "05", "07", "03"} << QDateTime(QDate(2005, 1, 9), QTime(7, 3));
        // Two-digit years count from 2000, so 99 is 2099 and not 1999.
        QTest::newRow("end of century") << QStringList{"31", "12", "99", "23", "59"} << QDateTime(QDate(2099, 12, 31), QTime(23, 59));
        // SetCommand lets 31 February through, but no QDateTime can hold it, so there is no result
        // here.
        QTest::newRow("no such date") << QStringList{"31", "02", "05", "07", "03"} << QDateTime();
        QTest::newRow("no such time") << QStringList{"09", "01", "05", "24", "03"} << QDateTime();
        QTest::newRow("empty") << QStringList{"", "01", "05", "07", "03"} << QDateTime();
    }
    void computerTime()
    {
        QFETCH(QStringList, values);
        QFETCH(QDateTime, time);
        const std::optional<QDateTime> t = ComputerTimeOf(values[0], values[1], values[2], values[3], values[4]);
        // A default QDateTime is invalid and stands for no result in the rows.
        QCOMPARE(t.has_value(), time.isValid());
        if (t)
            QCOMPARE(*t, time);
    }
};

QTEST_GUILESS_MAIN(tst_phone_clock)
#include "tst_phone_clock.moc"
