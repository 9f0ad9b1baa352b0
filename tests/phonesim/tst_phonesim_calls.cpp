// The simulated phone's calls, networks and clock byte for byte and in
// time: a voice call through its states to its end, hung up, busy, not
// answered, without dial tone, with the OK at once or at the answer; the
// dialled list with its times; the credit code's answer; the operator
// table in both forms; the preferred list; the network search after its
// delay and the manual registration; the clock read and set.
#include "phonesim/calls_commands.h"
#include "phonesim/clock_commands.h"
#include "phonesim/network_commands.h"
#include "phonesim/operator_names.h"
#include "phonesim/phone.h"
#include "phonesim/phonebook_commands.h"

#include <QTest>

using namespace PhoneSim;

namespace {

// Drives a simulated phone with AT command lines and compares its replies byte for byte. A profile
// built from in-memory text configures each phone; extra keys join its one [identity] section.
// Where timing matters the phone sits in a Wire, which gathers the output signal while Qt's event
// loop runs the phone's timers; the other tests take the reply straight from the phone's answer().
// Delays and outcomes are set through callsOf() and networksOf() before the command that starts
// them. No phone is shared between tests, so their order does not matter.
ModelProfile profileWith(const QByteArray &identity)
{
    return *ModelProfile::parse("[identity]\nmanufacturer = SIEMENS\nmodel = S45\noperator = 22201\n" + identity,
                                QStringLiteral("test"));
}

// A phone on the wire: lines go in, everything it says is collected. Its
// replies start at once: what is timed here is the call, the search and
// the credit answer, each from the command line's end.
class Wire
{
public:
    explicit Wire(const QByteArray &identity = {}) : phone(profileWith(identity))
    {
        // Without echo the collected bytes are replies and unsolicited results alone, which lets
        // the tests compare them whole.
        phone.setEcho(false);
        phone.setFastTiming();
        QObject::connect(&phone, &Phone::output, [this](const QByteArray &chunk) { out += chunk; });
    }
    // Sends a command line and returns its reply, once it has ended in a
    // final result (or after two seconds).
    QByteArray send(const QByteArray &line)
    {
        // Dropping what came earlier keeps a late result, such as the NO CARRIER of an ended call,
        // out of this command's reply.
        out.clear();
        phone.feed(line + '\r');
        // What came is returned, whole or not.
        static_cast<void>(QTest::qWaitFor([this] { return endsInResult(out); }, 2000));
        return take();
    }
    // Sends a command line and returns what came back within `ms`.
    QByteArray sendAndWait(const QByteArray &line, int ms)
    {
        out.clear();
        phone.feed(line + '\r');
        // Runs the event loop for the whole time and does not stop at a final result, so it can
        // also show that nothing more came.
        QTest::qWait(ms);
        return take();
    }
    QByteArray take()
    {
        // Copied before the clear: what is returned is no longer in the buffer, and a later
        // comparison of `out` sees only newer output.
        const QByteArray got = out;
        out.clear();
        return got;
    }
    // The state +CLCC lists for the call (-1 for none).
    int callState()
    {
        // Goes through send(), which empties `out` before and after: an unsolicited result
        // arriving before or during the query is not left there for a later check.
        const QByteArray reply = send("AT+CLCC");
        const qsizetype at = reply.indexOf("+CLCC: 1,0,");
        // The prefix "+CLCC: 1,0," is 11 characters long, so the state digit stands right after
        // it: "+CLCC: 1,0,3,0,0" gives 3. In 3GPP 27.007 the state 2 is dialling, 3 alerting and 0
        // active.
        return at < 0 ? -1 : reply.at(at + 11) - '0';
    }

    static bool endsInResult(const QByteArray &text)
    {
        // The last two are OK and ERROR as ATV0 sends them, a digit and a carriage return. A
        // numbered "+CME ERROR: 30" matches none of these, so send() would wait its full two
        // seconds for it; the tests that turn those on use answer() instead.
        for (const char *end : {"\r\nOK\r\n", "ERROR\r\n", "BUSY\r\n", "NO CARRIER\r\n", "NO DIALTONE\r\n", "0\r", "4\r"})
            if (text.endsWith(end))
                return true;
        return false;
    }

    Phone phone;
    // Everything the phone has said since the last clear; tests also poll it directly while they
    // wait for a result that no command asks for.
    QByteArray out;
};

const QByteArray ok = "\r\nOK\r\n";

} // namespace

class tst_phonesim_calls : public QObject
{
    Q_OBJECT

private slots:
    void answeredCallGoesThroughItsStates()
    {
        Wire wire;
        SimCalls &calls = callsOf(wire.phone);
        // The steps lie far enough apart for polling to catch each state before the next replaces
        // it; shortening them risks a missed state.
        calls.alertAfterMs = 100;
        calls.answerAfterMs = 300;
        calls.callLastsMs = 300;
        // The OK comes while the call is still dialling, as the state 2 in the next reply shows.
        // The blank after ATD is not part of the number.
        QCOMPARE(wire.send("ATD 0123456789;"), ok);
        QCOMPARE(wire.send("AT+CLCC"), "\r\n+CLCC: 1,0,2,0,0,\"0123456789\",129\r\n" + ok);
        // QTRY_COMPARE evaluates its expression again on each try, so every try sends a new
        // AT+CLCC.
        QTRY_COMPARE(wire.callState(), 3);
        QCOMPARE(wire.send("AT+clcc"), "\r\n+CLCC: 1,0,3,0,0,\"0123456789\",129\r\n" + ok);
        QTRY_COMPARE(wire.callState(), 0);
        // The last callState() left the buffer empty, so this must be the far end's hang-up and
        // nothing else.
        QTRY_COMPARE(wire.out, QByteArray("\r\nNO CARRIER\r\n"));
        QCOMPARE(wire.send("AT+CLCC"), ok);
        // Dialled: at the top of the dialled calls, with its time.
        const QList<SimCallLogEntry> dialled = calls.log("LD");
        QCOMPARE(dialled.size(), 1);
        QCOMPARE(dialled.at(0).number, QByteArray("0123456789"));
        // A few seconds of tolerance, since the entry was stamped at dialling and the call has run
        // its course since.
        QVERIFY(qAbs(dialled.at(0).time.secsTo(QDateTime::currentDateTime())) < 5);
    }

    void hangUpEndsTheCall_data()
    {
        QTest::addColumn<QByteArray>("command");
        QTest::newRow("ATH") << QByteArray("ATH");
        QTest::newRow("ATH0") << QByteArray("ATH0");
        QTest::newRow("AT+CHUP") << QByteArray("AT+CHUP");
    }
    void hangUpEndsTheCall()
    {
        QFETCH(QByteArray, command);
        Wire wire;
        // With -1 the far end does not hang up, so the command under test is what ends the call.
        callsOf(wire.phone).callLastsMs = -1;
        QCOMPARE(wire.send("ATD+393471234567;"), ok);
        QCOMPARE(wire.send("ATD0123;"), QByteArray("\r\nERROR\r\n")); // one call at a time
        QCOMPARE(wire.send(command), ok);
        QCOMPARE(wire.sendAndWait("AT+CLCC", 300), ok); // and no NO CARRIER of our own hang-up
        // Hanging up takes no argument or 0; any success here would mean the digit is ignored.
        QCOMPARE(wire.send("ATH1"), QByteArray("\r\nERROR\r\n"));
    }

    void callOutcomes_data()
    {
        // "atOnce" is what arrives in the first 30 ms and "later" is all that follows. With
        // okAtOnce false nothing comes until the call's outcome, which then stands as the reply
        // itself. A missing dial tone is reported immediately and replaces the OK even when
        // okAtOnce is true.
        QTest::addColumn<int>("outcome");
        QTest::addColumn<bool>("okAtOnce");
        QTest::addColumn<QByteArray>("atOnce");
        QTest::addColumn<QByteArray>("later");
        QTest::newRow("busy") << int(CallOutcome::Busy) << true << ok << QByteArray("\r\nBUSY\r\n");
        QTest::newRow("busy, result as reply") << int(CallOutcome::Busy) << false << QByteArray() << QByteArray("\r\nBUSY\r\n");
        QTest::newRow("no answer") << int(CallOutcome::NoAnswer) << true << ok << QByteArray("\r\nNO CARRIER\r\n");
        QTest::newRow("no dial tone") << int(CallOutcome::NoDialtone) << true << QByteArray("\r\nNO DIALTONE\r\n") << QByteArray();
        QTest::newRow("answered, OK at the answer") << int(CallOutcome::Answer) << false << QByteArray() << ok;
    }
    void callOutcomes()
    {
        QFETCH(int, outcome);
        QFETCH(bool, okAtOnce);
        QFETCH(QByteArray, atOnce);
        QFETCH(QByteArray, later);
        Wire wire;
        SimCalls &calls = callsOf(wire.phone);
        // The outcome is tied to this one number; the enum travels through the data table as an
        // int and is cast back here.
        calls.outcomes.insert("0399999999", CallOutcome(outcome));
        calls.okAtOnce = okAtOnce;
        calls.busyAfterMs = 100;
        calls.ringForMs = 100;
        calls.answerAfterMs = 100;
        calls.callLastsMs = -1;
        // 30 ms is well below the 100 ms delays set above, so only the immediate part can be in.
        // The buffer is emptied with it, and the later part is compared on its own.
        QCOMPARE(wire.sendAndWait("ATD0399999999;", 30), atOnce);
        if (!later.isEmpty())
            QTRY_COMPARE(wire.out, later);
        // Longer than any delay set here, so a second result that should not come would be caught
        // by the final comparison, also in the row that expects nothing more.
        QTest::qWait(150);
        QCOMPARE(wire.take(), later);
    }

    void numericResults()
    {
        Wire wire;
        callsOf(wire.phone).outcome = CallOutcome::Busy;
        callsOf(wire.phone).busyAfterMs = 50;
        wire.send("ATV0");
        wire.out.clear();
        // Fed directly, because send() would return at the first "0\r" and take it away; here both
        // results must stand together, 0 for OK and then 7 for BUSY.
        wire.phone.feed("ATD123;\r");
        QTRY_COMPARE(wire.out, QByteArray("0\r7\r"));
    }

    void dialStringsAPhoneRefuses()
    {
        Wire wire;
        // A blank inside the number is refused, though one between ATD and the number is accepted.
        QCOMPARE(wire.send("ATD 012 345;"), QByteArray("\r\nERROR\r\n"));
        QCOMPARE(wire.send("ATD;"), QByteArray("\r\nERROR\r\n"));
        // Without the closing semicolon the string does not ask for a voice call.
        QCOMPARE(wire.send("ATD0123456789"), QByteArray("\r\nNO CARRIER\r\n")); // a data call
        QVERIFY(callsOf(wire.phone).log("LD").isEmpty());
    }

    void creditCodeIsAnsweredAfterAMoment()
    {
        Wire wire("creditcode = *100#\ncredittext = Saldo 12,50\n");
        callsOf(wire.phone).ussdAfterMs = 150;
        // Looked at after 50 ms of a 150 ms delay: not even the OK may come before the network's
        // answer.
        QCOMPARE(wire.sendAndWait("ATD*100#;", 50), QByteArray());
        QTRY_COMPARE(wire.out, "\r\n+CUSD: 0,\"Saldo 12,50\",15\r\n" + ok);
        // This code gets a bare OK, and like the credit code it leaves no trace in the dialled
        // list.
        QCOMPARE(wire.send("ATD*#06#;"), ok);
        QVERIFY(callsOf(wire.phone).log("LD").isEmpty());
    }

    void dialledListKeepsTenNewestFirst()
    {
        Wire wire("pb.ld.1 = 0111,129,Bob\npb.ld.2 = 0222,129,Ann\n");
        SimCalls &calls = callsOf(wire.phone);
        const QList<SimCallLogEntry> start = calls.log("LD");
        QCOMPARE(start.size(), 2);
        // Entries from the model file get descending times, so the list starts out ordered newest
        // first.
        QVERIFY(start.at(0).time > start.at(1).time);
        // Calls are answered and over without delay, which keeps the loops below short. The ATH
        // after each makes sure that no call is left, since a second one would be refused.
        calls.callLastsMs = 0;
        calls.answerAfterMs = 0;
        for (int i = 0; i < 8; ++i) {
            wire.send("ATD" + QByteArray::number(5000 + i) + ';');
            wire.send("ATH");
        }
        // Redialling moves the old entry up instead of adding another: after eight calls the list
        // is 5007 to 5000, 0111, 0222, and now it is 0222, 5007 to 5000, 0111, still ten and with
        // Ann's name kept.
        wire.send("ATD0222;");
        wire.send("ATH");
        const QList<SimCallLogEntry> dialled = calls.log("LD");
        QCOMPARE(dialled.size(), 10);
        QCOMPARE(dialled.at(0).number, QByteArray("0222"));
        QCOMPARE(dialled.at(0).name, QStringLiteral("Ann"));
        QCOMPARE(dialled.at(1).number, QByteArray("5007"));
        QCOMPARE(dialled.at(9).number, QByteArray("0111"));
        for (int i = 0; i < 3; ++i) {
            wire.send("ATD" + QByteArray::number(6000 + i) + ';');
            wire.send("ATH");
        }
        QCOMPARE(calls.log("LD").size(), 10); // the oldest went
        // Three more calls push out 0111, 5000 and 5001: the list is 6002, 6001, 6000, 0222, 5007
        // down to 5002.
        QCOMPARE(calls.log("LD").at(9).number, QByteArray("5002"));
        wire.send("AT+CPBS=LD");
        // Phonebook locations count from 1, so location 4 is index 3 of the log.
        QCOMPARE(wire.send("AT+CPBR=4"), "\r\n+CPBR: 4,\"0222\",129,\"Ann\"\r\n" + ok);
        // Empties the dialled list, as the range read after it shows.
        QCOMPARE(wire.send("AT^SDLD"), ok);
        QCOMPARE(wire.send("AT+CPBR=1,10"), ok);
    }

    void operatorTable_data()
    {
        QTest::addColumn<QByteArray>("identity");
        QTest::addColumn<QByteArray>("first");
        QTest::newRow("quoted") << QByteArray() << QByteArray("+COPN: \"20201\",\"GR COSMOTE\"");
        // The setting takes the quotes off the numeric code only; the name keeps them.
        QTest::newRow("bare") << QByteArray("unquoted = 1\n") << QByteArray("+COPN: 20201,\"GR COSMOTE\"");
    }
    void operatorTable()
    {
        QFETCH(QByteArray, identity);
        QFETCH(QByteArray, first);
        Phone phone(profileWith(identity));
        const QByteArray reply = phone.answer("AT+COPN");
        QVERIFY(reply.startsWith("\r\n" + first + "\r\n"));
        // The table's last line ends in its own line break, and the result code brings another
        // before the OK, hence the empty line.
        QVERIFY(reply.endsWith("\r\n\r\nOK\r\n"));
        QCOMPARE(reply.count("+COPN: "), operatorNames().size());
        // The count above would also agree with a table cut short, so a lower bound is needed as
        // well.
        QVERIFY(operatorNames().size() >= 250);
        QCOMPARE(phone.answer("AT+COPN=?"), ok);
    }

    void preferredList()
    {
        // The empty second item leaves location 2 free and puts 20810 at 3; reads pass over free
        // locations.
        Phone phone(profileWith("splr = 26201,,20810\n"));
        QCOMPARE(phone.answer("AT^SPLR=?"), "\r\n^SPLR: (1-20)\r\n" + ok);
        QCOMPARE(phone.answer("AT^SPLR=1,20"), "\r\n^SPLR: 1,\"26201\"\r\n^SPLR: 3,\"20810\"\r\n" + ok);
        // The code may come quoted or bare, and a location without a code deletes the entry there.
        QCOMPARE(phone.answer("AT^SPLW=5,\"22210\""), ok);
        QCOMPARE(phone.answer("AT^SPLW=1"), ok);
        QCOMPARE(phone.answer("AT^SPLW=7,22288"), ok);
        QCOMPARE(phone.answer("AT^SPLR=1,20"), "\r\n^SPLR: 3,\"20810\"\r\n^SPLR: 5,\"22210\"\r\n^SPLR: 7,\"22288\"\r\n" + ok);
        QCOMPARE(phone.answer("AT^SPLR=4,5"), "\r\n^SPLR: 5,\"22210\"\r\n" + ok);
        // Refused are locations outside 1 to 20, a code with a letter in it, and ranges that run
        // backwards or past the end.
        QCOMPARE(phone.answer("AT^SPLW=21,22210"), QByteArray("\r\nERROR\r\n"));
        QCOMPARE(phone.answer("AT^SPLW=0"), QByteArray("\r\nERROR\r\n"));
        QCOMPARE(phone.answer("AT^SPLW=2,2221X"), QByteArray("\r\nERROR\r\n"));
        QCOMPARE(phone.answer("AT^SPLR=1,0"), QByteArray("\r\nERROR\r\n"));
        QCOMPARE(phone.answer("AT^SPLR=1,25"), QByteArray("\r\nERROR\r\n"));
    }

    void searchTakesItsTime()
    {
        Wire wire;
        networksOf(wire.phone).searchMs = 200;
        // Half the search time has passed, and the phone must still be silent.
        QCOMPARE(wire.sendAndWait("AT+COPS=?", 100), QByteArray());
        // The leading digits are 27.007's states: 2 current, 1 available, 3 forbidden. The short
        // names are left empty, and the formats offered at the end, 0 and 2, leave out the short
        // one.
        QTRY_COMPARE(wire.out, "\r\n+COPS: (2,\"I TIM\",,\"22201\"),(1,\"I VODAFONE\",,\"22210\"),(1,\"I WIND\",,\"22288\"),"
                              "(3,\"I BLU\",,\"22298\"),,(0-4),(0,2)\r\n" + ok);
    }

    void networksFromTheModelFile()
    {
        Phone phone(profileWith("networks = 2:26201,3:26202\n"));
        networksOf(phone).searchMs = 0;
        QCOMPARE(networksOf(phone).networks.size(), 2);
        // The setting gives only state and code; the name comes from the phone's own operator
        // knowledge.
        QCOMPARE(networksOf(phone).networks.at(1).name, QByteArray("Vodafone D2"));
        QCOMPARE(int(networksOf(phone).networks.at(1).status), 3);

        // The operators the model file names, with their short names.
        Phone named(profileWith("operatorname = I TIM\noperatorshort = TIM\n"
                                "operators = vodafone IT|voda IT|22210;!iliad|iliad|22250\n"));
        networksOf(named).searchMs = 0;
        QByteArray found;
        for (const SimNetworks::Network &n : networksOf(named).networks)
            found += QByteArray::number(n.status) + ':' + n.code + ':' + n.name + ':' + n.shortName + ';';
        // The profile's own operator 22201 comes first as current, with the two names given for
        // it. The others are written long name, short name, code; a leading "!" makes the state 3
        // instead of 1.
        QCOMPARE(found, QByteArray("2:22201:I TIM:TIM;1:22210:vodafone IT:voda IT;3:22250:iliad:iliad;"));
        QCOMPARE(named.answer("AT+COPS=1,1,\"voda IT\""), ok);
        QCOMPARE(named.answer("AT+COPS=3,1"), QByteArray("\r\nERROR\r\n")); // the short name is no format of its list
        QCOMPARE(named.answer("AT+COPS=3,0;+COPS?"), "\r\n+COPS: 1,0,\"vodafone IT\"\r\n" + ok);
    }

    void manualRegistration()
    {
        Phone phone(profileWith({}));
        // Makes refusals carry a number, which tells a forbidden network (32) from one that is not
        // there (30).
        phone.answer("AT+CMEE=1");
        QCOMPARE(phone.answer("AT+COPS=1,2,22210"), ok);
        // Mode 3 sets only the format of the answer, so the query still reports mode 1, the manual
        // choice made before.
        QCOMPARE(phone.answer("AT+COPS=3,2;+COPS?"), "\r\n+COPS: 1,2,\"22210\"\r\n" + ok);
        QCOMPARE(phone.answer("AT+COPS=3,0;+COPS?"), "\r\n+COPS: 1,0,\"I VODAFONE\"\r\n" + ok);
        QCOMPARE(phone.answer("AT+COPS=1,2,\"22201\""), ok); // quoted as 27.007 writes it
        QCOMPARE(networksOf(phone).registered, QByteArray("22201"));
        QCOMPARE(phone.answer("AT+COPS=1,2,22298"), QByteArray("\r\n+CME ERROR: 32\r\n")); // forbidden
        QCOMPARE(phone.answer("AT+COPS=1,2,99999"), QByteArray("\r\n+CME ERROR: 30\r\n"));
        QCOMPARE(phone.answer("AT+COPS=4,2,99999"), ok); // falls back to automatic
        QCOMPARE(phone.answer("AT+COPS=1,0,\"I WIND\""), ok);
        QCOMPARE(networksOf(phone).registered, QByteArray("22288"));
        // Registering elsewhere must also take the current state from the old network, so exactly
        // one may hold it after all these changes.
        int current = 0;
        for (const SimNetworks::Network &n : networksOf(phone).networks)
            current += n.status == 2 ? 1 : 0;
        QCOMPARE(current, 1);
        QCOMPARE(phone.answer("AT+COPS=0"), ok);
        // Back in automatic mode the phone is on 22201 again, the operator its profile names.
        QCOMPARE(phone.answer("AT+COPS=3,2;+COPS?"), "\r\n+COPS: 0,2,\"22201\"\r\n" + ok);
    }

    void clock()
    {
        Phone phone(profileWith("clock = 05/01/09,07:03:00\n"));
        QCOMPARE(phone.answer("AT+CCLK?"), "\r\n+CCLK: \"05/01/09,07:03:00\"\r\n" + ok);
        QCOMPARE(phone.answer("AT+CCLK=\"03/12/31,23:59:00\""), ok);
        // Only the date is compared, and the time set leaves a minute before midnight, so seconds
        // passing cannot upset it. The two-digit year 03 is 2003.
        QCOMPARE(clockOf(phone).now().date(), QDate(2003, 12, 31));
        // The time with a zone suffix is accepted too.
        QCOMPARE(phone.answer("AT+CCLK=\"06/07/08,10:41:00+04\""), ok);
        QCOMPARE(clockOf(phone).now().date(), QDate(2006, 7, 8));
        QCOMPARE(phone.answer("AT+CCLK=\"05/02/31,10:41:00\""), QByteArray("\r\nERROR\r\n"));
        QCOMPARE(phone.answer("AT+CCLK=\"05/01/09,24:00:00\""), QByteArray("\r\nERROR\r\n"));
        QCOMPARE(phone.answer("AT+CCLK=05/01/09,10:00:00"), QByteArray("\r\nERROR\r\n"));
        // None of the three refused settings, a day that does not exist, hour 24 and a missing
        // pair of quotes, may have touched the clock.
        QCOMPARE(clockOf(phone).now().date(), QDate(2006, 7, 8));
    }
};

// The phone's delays need an event loop but no display, so the main function creates a
// QCoreApplication. The moc include is needed because the Q_OBJECT class is defined in this source
// file.
QTEST_GUILESS_MAIN(tst_phonesim_calls)
#include "tst_phonesim_calls.moc"
