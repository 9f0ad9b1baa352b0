// The call-forwarding services against the simulated phone: the four
// queries and how each reply fills its reason's record, refused and silent
// queries, registering, disabling and erasing one class with the other
// classes registered again, and the results when the phone refuses a step.

#include "calls_bench.h"

#include "calls/call_diverts.h"
#include "core/loaded_flags.h"
#include "core/string_table.h"
#include "phonesim/divert_state.h"
#include "test_support.h"

#include <QTest>

using CallsBench::Bench;
using LinkFixture::Kind;
using PhoneSim::DivertState::Entry;
namespace DivertState = PhoneSim::DivertState;

namespace {

constexpr int TickMs = 50;

// A record's three slots as "state:number:time" texts.
QStringList slotsOf(int reason)
{
    // The slots are not in the order of the class numbers: slot 0 is class 1, slot 1 is class 4
    // and slot 2 is class 2. Every expected list in these tests follows that order.
    QStringList out;
    for (int s = 0; s < 3; ++s)
        out << QStringLiteral("%1:%2:%3").arg(CallDiverts[reason].Stato[s]).arg(CallDiverts[reason].Numero[s]).arg(CallDiverts[reason].Attesa[s]);
    return out;
}

// The reverse of slotsOf, with one text for each of the three slots. The text is split at colons,
// so a number must not contain one, and "0::0" gives an empty number. State and time are stored as
// quint8, so they must stay below 256.
void setRecord(int reason, const QStringList &expected)
{
    for (int s = 0; s < 3; ++s) {
        const QStringList f = expected[s].split(u':');
        CallDiverts[reason].Stato[s] = quint8(f[0].toInt());
        CallDiverts[reason].Numero[s] = f[1];
        CallDiverts[reason].Attesa[s] = quint8(f[2].toInt());
    }
}

} // namespace

class TestCallDiverts : public QObject
{
    Q_OBJECT
private slots:
    void init()
    {
        TestSupport::resetProgramState();
        LinkFixture::resetLinkLayer(TickMs);
        // The records are global, so without this reset a test would start with the slots that the
        // one before left behind.
        CallDivertServices::resetForTests();
    }

    void readEveryReason_data() { CallsBench::addKinds(); }
    void readEveryReason()
    {
        QFETCH(Kind, kind);
        Bench bench(kind);
        QVERIFY(bench.link.open());
        // The arguments are the reason and the class, then the entry's active state, number,
        // number type and time. Class 4 must therefore turn up in slot 1 of reason 0.
        DivertState::setEntry(bench.link.phone, 0, 4, {true, "0612345", 129, 0});
        DivertState::setEntry(bench.link.phone, 2, 1, {true, "+491711234567", 145, 20});
        // This entry has a number but is not active; the query is expected to leave slot 2 empty
        // for it.
        DivertState::setEntry(bench.link.phone, 2, 2, {false, "+4930111", 145, 15});
        CallDiverts[3].Attesa[1] = 9; // never touched outside reason 2
        Modulo1::ReadCallDiverts();
        // One query for each reason, in rising order, each with mode 2 and no class, so a single
        // reply covers all classes.
        QCOMPARE(bench.lines(), (QStringList{"AT+CCFC=0,2", "AT+CCFC=1,2", "AT+CCFC=2,2", "AT+CCFC=3,2"}));
        for (const CallsBench::Sent &s : std::as_const(bench.sent)) {
            QCOMPARE(s.timeout, 6);
            QCOMPARE(s.waitMessage, Txt(456));
        }
        QVERIFY(!WaitWindow::IsShown());
        // The flag is set only because all four queries succeeded; refusedAndSilentQueries shows
        // the other case.
        QVERIFY(DivertsLoaded);
        QCOMPARE(slotsOf(0), (QStringList{"0::0", "1:0612345:0", "0::0"}));
        QCOMPARE(slotsOf(1), (QStringList{"0::0", "0::0", "0::0"}));
        QCOMPARE(slotsOf(2), (QStringList{"1:+491711234567:20", "0::0", "0::0"}));
        QCOMPARE(slotsOf(3), (QStringList{"0::0", "0::9", "0::0"}));
    }

    void replyTakenApart_data()
    {
        QTest::addColumn<int>("reason");
        QTest::addColumn<QString>("reply");
        QTest::addColumn<QStringList>("expected");
        // The time is the field after two empty ones, here 20, and goes to slot 0. The lines for
        // classes 4 and 2 carry no time, so those slots keep the 5 they were preset with.
        QTest::newRow("no reply, time") << 2 << "+CCFC: 1,1,\"+491711234567\",145,,,20\r\n+CCFC: 0,4\r\n+CCFC: 0,2"
                                        << QStringList{"1:+491711234567:20", "0::5", "0::5"};
        // The same line as above, but a time counts only for reason 2, so the preset 5 stays.
        QTest::newRow("time on reason 1 ignored") << 1 << "+CCFC: 1,1,\"123\",129,,,20\r\n+CCFC: 0,4\r\n+CCFC: 0,2"
                                                  << QStringList{"1:123:5", "0::5", "0::5"};
        // Class 16 is taken as a data service and fills slot 2, although class 2 itself is not
        // listed.
        QTest::newRow("a data service, two-digit class") << 0 << "+CCFC: 1,1,\"+4930\",145\r\n+CCFC: 0,4\r\n+CCFC: 1,16,\"+4940\",145"
                                                         << QStringList{"1:+4930:5", "0::5", "1:+4940:5"};
        // The class field is a sum of bits: 7 is 1 + 2 + 4, so one line fills all three slots.
        QTest::newRow("all classes in one mask") << 2 << "+CCFC: 1,7,\"+420123456789\",145,,,25"
                                                 << QStringList{"1:+420123456789:25", "1:+420123456789:25", "1:+420123456789:25"};
        // The slot follows from the class and not from the line's position: the second line is
        // class 2 and lands in slot 2.
        QTest::newRow("classes in the order 1, 2, 4") << 3 << "+CCFC: 1,1,\"11\",129\r\n+CCFC: 1,2,\"22\",129\r\n+CCFC: 0,4"
                                                      << QStringList{"1:11:5", "0::5", "1:22:5"};
        // Classes that the reply leaves out are cleared, so their old active entries do not
        // survive.
        QTest::newRow("only the active class listed") << 0 << "+CCFC: 1,1,\"+39347\",145" << QStringList{"1:+39347:5", "0::5", "0::5"};
        // Here the mask 3 is 1 + 2, which clears slots 0 and 2, while class 4 is read correctly
        // despite the blanks.
        QTest::newRow("blanks between the fields") << 2 << "+CCFC: 1, 4, \"0612\", 129, , , 15\r\n+CCFC: 0, 3"
                                                   << QStringList{"0::5", "1:0612:15", "0::5"};
        // State and number are kept apart: an inactive divert still keeps the number that the
        // reply gives for it.
        QTest::newRow("registered, not active") << 1 << "+CCFC: 0,1,\"555\",129\r\n+CCFC: 0,6"
                                                << QStringList{"0:555:5", "0::5", "0::5"};
        QTest::newRow("none for any class") << 2 << "+CCFC: 0,7" << QStringList{"0::5", "0::5", "0::5"};
        QTest::newRow("all three") << 3 << "+CCFC: 1,1,\"11\",129\r\n+CCFC: 1,4,\"44\",129\r\n+CCFC: 1,2,\"22\",129"
                                   << QStringList{"1:11:5", "1:44:5", "1:22:5"};
        // An unreadable time costs only the time; number and state are still taken and the preset
        // 5 stays.
        QTest::newRow("time not a number") << 2 << "+CCFC: 1,1,\"7\",129,,,x\r\n+CCFC: 0,4\r\n+CCFC: 0,2"
                                           << QStringList{"1:7:5", "0::5", "0::5"};
        // A line cut inside its number is no divert at all: nothing active
        // is made of what is left of it.
        QTest::newRow("cut inside the number") << 0 << "+CCFC: 1,1,\"+39" << QStringList{"0::5", "0::5", "0::5"};
        // The whole line for class 4 still counts; only the cut one is dropped, and its slot is
        // cleared like any class not listed.
        QTest::newRow("cut inside the number, other lines whole")
            << 3 << "+CCFC: 1,4,\"44\",129\r\n+CCFC: 1,1,\"+39" << QStringList{"0::5", "1:44:5", "0::5"};
        // The bracket is never closed, so the line must end as no divert instead of keeping the
        // parser waiting for the end of the list.
        QTest::newRow("a list left open") << 1 << "+CCFC: 1,(1" << QStringList{"0::5", "0::5", "0::5"};
    }
    void replyTakenApart()
    {
        QFETCH(int, reason);
        QFETCH(QString, reply);
        QFETCH(QStringList, expected);
        // Every slot starts active, with number "old" and time 5. An expected "0::5" thus proves
        // that state and number were cleared and that the time was left alone.
        setRecord(reason, {"1:old:5", "1:old:5", "1:old:5"});
        Modulo1::ParseCallDivertReply(reason, reply);
        QCOMPARE(slotsOf(reason), expected);
    }

    void refusedAndSilentQueries()
    {
        Bench bench(Kind::Serial);
        QVERIFY(bench.link.open());
        // Reasons 1 and 3 get known records first, so the checks can tell a record left alone from
        // one that was emptied.
        setRecord(1, {"1:555:0", "0::0", "0::0"});
        setRecord(3, {"1:777:0", "0::0", "0::0"});
        // Two ways to fail: reason 1 is answered with ERROR and reason 3 gets no answer, so that
        // query has to run into its time-out.
        bench.link.phone.script("AT+CCFC=1,2", "\r\nERROR\r\n");
        bench.link.phone.script("AT+CCFC=3,2", QByteArray()); // no answer at all
        Modulo1::ReadCallDiverts();
        QCOMPARE(bench.lines().size(), 4); // the others are still read
        // One failed query is enough to keep the flag down, even though the other two were read.
        QVERIFY(!DivertsLoaded);
        QCOMPARE(slotsOf(1), (QStringList{"1:555:0", "0::0", "0::0"}));
        QCOMPARE(slotsOf(3), (QStringList{"1:777:0", "0::0", "0::0"}));
    }

    void writes_data()
    {
        QTest::addColumn<int>("reason");
        // The modes are those of the command's second field: 3 registers, 0 disables and 4 erases.
        QTest::addColumn<int>("mode");
        QTest::addColumn<int>("slot");
        QTest::addColumn<QString>("number");
        QTest::addColumn<int>("time");
        QTest::addColumn<QStringList>("before");
        QTest::addColumn<QStringList>("commands");
        QTest::addColumn<bool>("result");
        QTest::addColumn<QStringList>("after");
        const QStringList none{"0::0", "0::0", "0::0"};
        // The command is built from reason 2, mode 3, the number, type 145 because of the plus
        // sign, class 1 for slot 0, then two empty fields and the time 20.
        QTest::newRow("register with time") << 2 << 3 << 0 << "+39347" << 20 << none
                                            << QStringList{"AT+CCFC=2,3,+39347,145,1,,,20"} << true
                                            << QStringList{"1:+39347:20", "0::0", "0::0"};
        // When a divert is registered directly, a time of 0 drops the last three fields, even for
        // reason 2. Slot 1 is sent as class 4.
        QTest::newRow("register, time 0") << 2 << 3 << 1 << "0612" << 0 << none << QStringList{"AT+CCFC=2,3,0612,129,4"} << true
                                          << QStringList{"0::0", "1:0612:0", "0::0"};
        QTest::newRow("register data, reason 0") << 0 << 3 << 2 << "+4930" << 0 << none
                                                 << QStringList{"AT+CCFC=0,3,+4930,145,2"} << true
                                                 << QStringList{"0::0", "0::0", "1:+4930:0"};
        // The disabling command names no class and so hits all of them. The other active slots, 0
        // and 2, are then registered again from the record. The disabled slot keeps its number and
        // loses only its state.
        QTest::newRow("disable fax, others again") << 1 << 0 << 1 << "" << 0 << QStringList{"1:111:0", "1:444:0", "1:+222:0"}
                                                   << QStringList{"AT+CCFC=1,0", "AT+CCFC=1,3,111,129,1", "AT+CCFC=1,3,+222,145,2"}
                                                   << true << QStringList{"1:111:0", "0:444:0", "1:+222:0"};
        // Registering again on reason 2 sends the time even when it is 0, unlike a direct
        // registration. The phone refuses it and the result is false, but slot 0 stays marked as
        // disabled because that step had succeeded.
        QTest::newRow("disable on reason 2 sends every time")
            << 2 << 0 << 0 << "" << 0 << QStringList{"1:111:15", "1:444:0", "0::0"}
            << QStringList{"AT+CCFC=2,0", "AT+CCFC=2,3,444,129,4,,,0"} << false // the phone takes no 0 s
            << QStringList{"0:111:15", "1:444:0", "0::0"};
        // After an erase the number decides what is registered again, not the state, so the
        // inactive 444 is sent too. The erased slot loses its number as well.
        QTest::newRow("erase, numbered again") << 3 << 4 << 0 << "" << 0 << QStringList{"1:111:0", "0:444:0", "1:222:0"}
                                               << QStringList{"AT+CCFC=3,4", "AT+CCFC=3,3,444,129,4", "AT+CCFC=3,3,222,129,2"} << true
                                               << QStringList{"0::0", "0:444:0", "1:222:0"};
        // After a disable the state decides, so an active slot without a number is sent with an
        // empty number and type 0, which the phone refuses.
        QTest::newRow("active without number") << 1 << 0 << 0 << "" << 0 << QStringList{"1:111:0", "1::0", "0::0"}
                                               << QStringList{"AT+CCFC=1,0", "AT+CCFC=1,3,,0,4"} << false
                                               << QStringList{"0:111:0", "1::0", "0::0"};
        // For a mode other than 0, 3 or 4 nothing may be sent and the record stays as it is.
        QTest::newRow("other mode") << 1 << 5 << 0 << "123" << 0 << none << QStringList{} << false << none;
        // A semicolon would begin another command on the same line, so such a number is turned
        // down before anything is sent.
        QTest::newRow("number that extends the command") << 1 << 3 << 0 << "123;+CFUN=0" << 0 << none << QStringList{} << false << none;
        QTest::newRow("number with a quote") << 1 << 3 << 0 << "12\"3" << 0 << none << QStringList{} << false << none;
    }
    void writes()
    {
        QFETCH(int, reason);
        QFETCH(int, mode);
        QFETCH(int, slot);
        QFETCH(QString, number);
        QFETCH(int, time);
        QFETCH(QStringList, before);
        QFETCH(QStringList, commands);
        QFETCH(bool, result);
        QFETCH(QStringList, after);
        Bench bench(Kind::Socket);
        QVERIFY(bench.link.open());
        setRecord(reason, before);
        // Set to true so that the last check can see it fall. It falls only when a command was
        // sent and a step failed; a call turned down before sending changed nothing on the phone
        // and leaves it up.
        DivertsLoaded = true;
        QCOMPARE(Modulo1::SetCallDivert(reason, mode, slot, number, time), result);
        QCOMPARE(bench.lines(), commands);
        for (const CallsBench::Sent &s : std::as_const(bench.sent))
            QCOMPARE(s.waitMessage, Txt(462));
        QVERIFY(!WaitWindow::IsShown());
        QCOMPARE(slotsOf(reason), after);
        // A refused step leaves the table to be read again.
        QCOMPARE(DivertsLoaded, result || commands.isEmpty());
    }

    void refusedDisableChangesNothing()
    {
        Bench bench(Kind::Serial);
        QVERIFY(bench.link.open());
        setRecord(0, {"1:111:0", "1:444:0", "0::0"});
        DivertsLoaded = true;
        // The first step already fails here, so slot 0 must not be registered again and the record
        // must keep both diverts active.
        bench.link.phone.script("AT+CCFC=0,0", "\r\nERROR\r\n");
        QVERIFY(!Modulo1::SetCallDivert(0, 0, 1, QString(), 0));
        QCOMPARE(bench.lines(), QStringList{"AT+CCFC=0,0"}); // no erase of every class
        QCOMPARE(slotsOf(0), (QStringList{"1:111:0", "1:444:0", "0::0"}));
        QVERIFY(!DivertsLoaded);
    }

    void roundTripThroughThePhone()
    {
        Bench bench(Kind::Serial);
        QVERIFY(bench.link.open());
        QVERIFY(Modulo1::SetCallDivert(2, 3, 0, QStringLiteral("+39347"), 25));
        QVERIFY(Modulo1::SetCallDivert(2, 3, 2, QStringLiteral("0612"), 10));
        // Disabling class 1 switches off class 2 as well, so the phone has the second divert with
        // its 10 seconds only if it was registered again.
        QVERIFY(Modulo1::SetCallDivert(2, 0, 0, QString(), 0));
        const Entry voice = DivertState::entry(bench.link.phone, 2, 1);
        QVERIFY(!voice.active);
        QCOMPARE(DivertState::entry(bench.link.phone, 2, 2).time, 10);
        QVERIFY(DivertState::entry(bench.link.phone, 2, 2).active);
        // The program's own table is emptied first, so the slots compared below can only come from
        // the phone's replies.
        CallDivertServices::resetForTests();
        Modulo1::ReadCallDiverts();
        QCOMPARE(slotsOf(2), (QStringList{"0::0", "0::0", "1:0612:10"}));
    }

    void numberTypes_data()
    {
        QTest::addColumn<QString>("number");
        QTest::addColumn<int>("type");
        QTest::newRow("international") << "+4930" << 145;
        QTest::newRow("national") << "030" << 129;
        // Type 0 for an empty number is what the row "active without number" sends in its command.
        QTest::newRow("empty") << "" << 0;
    }
    void numberTypes()
    {
        QFETCH(QString, number);
        QFETCH(int, type);
        // The cast gives both sides the same type, which QCOMPARE needs.
        QCOMPARE(int(Modulo1::NumberTypeOf(number)), type);
    }

    void refreshClearsTheFlag()
    {
        CallDivertServices::install();
        DivertsLoaded = true;
        // The flag is lowered through the shell by its LoadedFlag value, not by setting the
        // variable, and install() has to run before that.
        Shell::clearLoadedFlag(LoadedFlag::DivertsLoaded);
        QVERIFY(!DivertsLoaded);
    }
};

QTEST_MAIN(TestCallDiverts)
#include "tst_call_diverts.moc"
