// The lock services against the simulated phone: the nine queries and how
// their replies and refusals fill the table, the lock and code commands as
// the phone gets them, the codes the dialogs may send, a PIN blocked after
// three wrong tries, and no code ever written to the debug log.

#include "calls_bench.h"

#include "calls/lock_services.h"
#include "core/loaded_flags.h"
#include "link/at_engine.h"
#include "core/string_table.h"
#include "link/lock_facilities.h"
#include "link/lost_answers.h"
#include "platform/user_prompts.h"
#include "phonesim/lock_state.h"
#include "test_support.h"

#include <QTest>

using CallsBench::Bench;
using LinkFixture::Kind;
namespace LockState = PhoneSim::LockState;

namespace {

// Passed to the link layer's reset, and the unit for late answers below: 2 * TickMs makes an
// answer 100 ms late.
constexpr int TickMs = 50;

// The codes these tests give; none may reach the debug log.
const QStringList Codes = {QStringLiteral("1234"), QStringLiteral("5678"), QStringLiteral("9999"),
                           QStringLiteral("0000"), QStringLiteral("12345678"), QStringLiteral("4321")};

// Call this last in a test: a failing QVERIFY records the failure but returns only from this
// helper, so the caller would carry on.
void verifyNoCodeLogged()
{
    // The log must hold something first, because an empty one would pass the search below without
    // proving anything.
    const QByteArray log = CallsBench::debugLog();
    QVERIFY(!log.isEmpty());
    // The search is for the bare digits anywhere in the log, so a code inside a longer run of
    // digits counts too. A code newly used in these tests has to be added to Codes, or it is not
    // looked for.
    for (const QString &code : Codes)
        QVERIFY2(!log.contains(code.toLatin1()), qPrintable(QStringLiteral("code %1 in the debug log").arg(code)));
}

} // namespace

class TestLockServices : public QObject
{
    Q_OBJECT
private slots:
    // QTest runs this before every test function and again before every data row, so lock states,
    // code lengths and the loaded flag from one row cannot decide the next.
    void init()
    {
        TestSupport::resetProgramState();
        LinkFixture::resetLinkLayer(TickMs);
        LockServices::resetForTests();
        LockFacilitiesState::resetForTests();
    }

    void queryReadsEveryRow_data() { CallsBench::addKinds(); }
    void queryReadsEveryRow()
    {
        QFETCH(Kind, kind);
        Bench bench(kind);
        QVERIFY(bench.link.open());
        // The phone takes class masks (1 voice, 2 data, 4 fax), while LockStates is indexed 0
        // voice, 1 fax, 2 data. Mask 4 must therefore land in index 1 and mask 2 in index 2. SC
        // has no classes and is set with 0.
        LockState::setLocked(bench.link.phone, "SC", 0, true);
        LockState::setLocked(bench.link.phone, "AO", 1, true); // voice
        LockState::setLocked(bench.link.phone, "AO", 4, true); // fax
        LockState::setLocked(bench.link.phone, "AI", 2, true); // data only
        Modulo1::QueryLocks();
        // The position in this list is the row number used throughout: 0 CS, 1 PS, 2 SC, 3 FD, 4
        // AO, 5 OI, 6 OX, 7 AI, 8 IR. Queries send the facility without quotes, unlike the set
        // commands, which quote it.
        QCOMPARE(bench.lines(), (QStringList{"AT+CLCK=CS,2", "AT+CLCK=PS,2", "AT+CLCK=SC,2", "AT+CLCK=FD,2", "AT+CLCK=AO,2",
                                             "AT+CLCK=OI,2", "AT+CLCK=OX,2", "AT+CLCK=AI,2", "AT+CLCK=IR,2"}));
        for (const CallsBench::Sent &s : std::as_const(bench.sent)) {
            QCOMPARE(s.timeout, 6);
            QCOMPARE(s.waitMessage, Txt(384));
        }
        QVERIFY(!WaitWindow::IsShown());
        QVERIFY(LocksLoaded);
        QCOMPARE(LockStates[2][0], quint8(1));
        QCOMPARE(LockStates[0][0], quint8(0));
        // Class indices: 0 voice, 1 fax, 2 data.
        QCOMPARE(LockStates[4], (std::array<quint8, 3>{1, 1, 0}));
        // AI was barred for mask 2 alone, so only the last element is set. A parser that used the
        // order of the masks as the index would give {0, 1, 0}.
        QCOMPARE(LockStates[7], (std::array<quint8, 3>{0, 0, 1}));
        QCOMPARE(LockStates[8], (std::array<quint8, 3>{0, 0, 0}));
    }

    // Real replies to AT+CLCK=<barring>,2, read by fields and class masks.
    void barringReplyFields_data()
    {
        QTest::addColumn<QString>("reply");
        QTest::addColumn<QList<int>>("states"); // voice, fax, data
        // Traced: status 1 for mask 1 sets index 0, status 0 for mask 2 leaves index 2 clear, and
        // status 1 for mask 4 sets index 1, which gives {1, 1, 0}.
        QTest::newRow("voice on, data off, fax on") << "+CLCK: 1, 1\r\n+CLCK: 0, 2\r\n+CLCK: 1, 4" << QList<int>{1, 1, 0};
        QTest::newRow("no blanks") << "+CLCK: 1,1\r\n+CLCK: 0,2\r\n+CLCK: 1,4" << QList<int>{1, 1, 0};
        QTest::newRow("data only") << "+CLCK: 0, 1\r\n+CLCK: 1, 2\r\n+CLCK: 0, 4" << QList<int>{0, 0, 1};
        // The mask decides the index, not the position of the line: the second line carries mask 4
        // and so sets fax.
        QTest::newRow("classes in the order 1, 4, 2") << "+CLCK: 0,1\r\n+CLCK: 1,4\r\n+CLCK: 0,2" << QList<int>{0, 1, 0};
        QTest::newRow("one line") << "+CLCK: 1, 1" << QList<int>{1, 0, 0};
        // 7 is 1 + 2 + 4, so a single line sets all three states. The same way 5 is 1 + 4, voice
        // and fax without data.
        QTest::newRow("all classes in one mask") << "+CLCK: 1,7" << QList<int>{1, 1, 1};
        QTest::newRow("none in one mask") << "+CLCK: 0,7" << QList<int>{0, 0, 0};
        QTest::newRow("voice and fax") << "+CLCK: 1,5" << QList<int>{1, 1, 0};
        // Masks 16 and 32 both count as data, although bit 2 is absent from them.
        QTest::newRow("the data services") << "+CLCK: 1,16\r\n+CLCK: 1,32" << QList<int>{0, 0, 1};
        // Mask 8 matches none of the three indices, so an active status there must leave all of
        // them clear.
        QTest::newRow("short messages only") << "+CLCK: 1,8" << QList<int>{0, 0, 0};
        QTest::newRow("no class: all of them") << "+CLCK: 1" << QList<int>{1, 1, 1};
        QTest::newRow("no class, not active") << "+CLCK: 0" << QList<int>{0, 0, 0};
        // The classes are readable here but the statuses are not, and an unreadable status counts
        // as not active.
        QTest::newRow("no digits") << "+CLCK: x, 1\r\n+CLCK: ?, 2\r\n+CLCK: -, 4" << QList<int>{0, 0, 0};
        QTest::newRow("empty") << "" << QList<int>{0, 0, 0};
    }
    void barringReplyFields()
    {
        QFETCH(QString, reply);
        QFETCH(QList<int>, states);
        const std::array<quint8, 3> got = Modulo1::ParseBarringReply(reply);
        QCOMPARE((QList<int>{got[0], got[1], got[2]}), states);
    }

    // The locks without classes: the first line's status.
    void lockReplyFields_data()
    {
        QTest::addColumn<QString>("reply");
        QTest::addColumn<int>("state");
        QTest::newRow("active") << "+CLCK: 1" << 1;
        QTest::newRow("not active") << "+CLCK: 0" << 0;
        // The class after the comma must not be taken for the status: "0,7" in the next row has to
        // give 0, not 7 or 1.
        QTest::newRow("active, with a class") << "+CLCK: 1,7" << 1;
        QTest::newRow("not active, with a class") << "+CLCK: 0,7" << 0;
        QTest::newRow("blank after the comma") << "+CLCK: 1, 1" << 1;
        QTest::newRow("empty") << "" << 0;
    }
    void lockReplyFields()
    {
        QFETCH(QString, reply);
        QFETCH(int, state);
        QCOMPARE(int(Modulo1::ParseLockReply(reply)), state);
    }

    void refusedQueries()
    {
        Bench bench(Kind::Serial);
        QVERIFY(bench.link.open());
        // Both rows start as locked, so the zeros expected below can only come from the query
        // writing them.
        LockStates[1][0] = 1;
        LockStates[2][0] = 1;
        // A phone without the phone-to-SIM lock: not locked, and no failure.
        bench.link.phone.script("AT+CLCK=PS,2", "\r\n+CME ERROR: 4\r\n");
        Modulo1::QueryLocks();
        QCOMPARE(LockStates[1][0], quint8(0));
        QCOMPARE(LockStates[2][0], quint8(0));
        QVERIFY(LocksLoaded);
        // A refused PIN query keeps the row and leaves the table unread.
        LockStates[2][0] = 1;
        bench.link.phone.script("AT+CLCK=SC,2", "\r\nERROR\r\n");
        Modulo1::QueryLocks();
        QCOMPARE(LockStates[2][0], quint8(1));
        QVERIFY(!LocksLoaded);
        QCOMPARE(bench.lines().size(), 18); // every row asked both times
    }

    void setAndChange_data()
    {
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("command");
        QTest::addColumn<bool>("accepted");
        // NoLockPassword drops the third field together with its comma, where an empty code would
        // not do: IsValidLockCode refuses that one.
        QTest::newRow("keypad on, no code") << 0 << 1 << Modulo1::NoLockPassword << "AT+CLCK=\"CS\",1" << true;
        QTest::newRow("PIN off") << 2 << 0 << "1234" << "AT+CLCK=\"SC\",0,1234" << true;
        QTest::newRow("PIN off, wrong code") << 2 << 0 << "9999" << "AT+CLCK=\"SC\",0,9999" << false;
        QTest::newRow("bar outgoing") << 4 << 1 << "0000" << "AT+CLCK=\"AO\",1,0000" << true;
        QTest::newRow("bar roaming, wrong") << 8 << 1 << "4321" << "AT+CLCK=\"IR\",1,4321" << false;
        QTest::newRow("fixed dialling with PIN2") << 3 << 1 << "1234" << "AT+CLCK=\"FD\",1,1234" << true;
        QTest::newRow("phone to SIM") << 1 << 1 << "1234" << "AT+CLCK=\"PS\",1,1234" << true;
    }
    void setAndChange()
    {
        QFETCH(int, row);
        QFETCH(int, mode);
        QFETCH(QString, code);
        QFETCH(QString, command);
        QFETCH(bool, accepted);
        Bench bench(Kind::Socket);
        QVERIFY(bench.link.open());
        // Class 0 starts as the opposite of the wanted mode, so a write shows. For the PIN
        // switched off with a wrong code, mode 0 starts it at 1, and it must still be 1
        // afterwards.
        LockStates[row] = {quint8(1 - mode), 1, 1};
        QCOMPARE(Modulo1::SetLock(row, mode, code), accepted);
        QCOMPARE(bench.lines(), QStringList{command});
        QCOMPARE(bench.sent.first().timeout, 6);
        // Only class index 0 changes; fax and data keep theirs.
        QCOMPARE(LockStates[row], (std::array<quint8, 3>{quint8(accepted ? mode : 1 - mode), 1, 1}));
        const QByteArray facility = Modulo1::LockFacility(row).toLatin1();
        // Rows 0 to 3 have no classes. The phone starts with the lock off, so after a refusal it
        // reads as unlocked whatever the mode was.
        if (row < 4)
            QCOMPARE(LockState::isLocked(bench.link.phone, facility), accepted ? mode == 1 : false);
        else
            QCOMPARE(LockState::isLocked(bench.link.phone, facility, 4), accepted && mode == 1);
        // Looks also for codes that were refused, since a wrong try is sent to the phone just like
        // a right one.
        verifyNoCodeLogged();
    }

    // A set answered after its time-out may have been taken: the user is
    // told that this is not known (never that it failed), the states the
    // program knew are forgotten, and the next reading shows the phone's.
    void aSetAnsweredLateIsForgotten()
    {
        Bench bench(Kind::Serial);
        QVERIFY(bench.link.open());
        Prompts::ScriptedPrompts prompts;
        // The table says unlocked and the flag says read, so the flag being cleared and the later
        // 1 both show as changes.
        LockStates[1] = {0, 1, 1};
        LocksLoaded = true;
        // The set answered two ticks after the program has given up on it.
        LinkFixture::answerAfterTimeouts(bench.link.phone, [](const QByteArray &line) { return line.startsWith("AT+CLCK="); }, 2 * TickMs);
        // False here means only that no acceptance came in time. The phone did take the lock, as
        // the isLocked check below shows.
        QVERIFY(!Modulo1::SetLock(1, 1, QStringLiteral("1234")));
        // The delay matches every line that starts with AT+CLCK=, and the queries do too. It is
        // taken off first so that QueryLocks gets its answers in time.
        QObject::disconnect(&bench.link.phone, &PhoneSim::Phone::lineReceived, &bench.link.phone, nullptr);
        QVERIFY(LostAnswers::AnyUnknown());
        QCOMPARE(prompts.shown.size(), 1);
        QVERIFY2(prompts.shown.first().text.startsWith(Txt(963)), qPrintable(prompts.shown.first().text));
        QVERIFY(!LocksLoaded);
        QVERIFY(LockState::isLocked(bench.link.phone, "PS"));
        Modulo1::QueryLocks();
        QVERIFY(LocksLoaded);
        QCOMPARE(LockStates[1][0], quint8(1));
    }

    void changePassword()
    {
        Bench bench(Kind::Serial);
        QVERIFY(bench.link.open());
        QVERIFY(Modulo1::ChangePassword(2, QStringLiteral("1234"), QStringLiteral("5678")));
        QCOMPARE(LockState::code(bench.link.phone, "pin"), QByteArray("5678"));
        // The PIN is 5678 by now, so giving the old 1234 again must fail, and the command is still
        // sent and counted in the lines below.
        QVERIFY(!Modulo1::ChangePassword(2, QStringLiteral("1234"), QStringLiteral("4321")));
        QVERIFY(Modulo1::ChangePassword(4, QStringLiteral("0000"), QStringLiteral("4321")));
        QCOMPARE(LockState::code(bench.link.phone, "barringcode"), QByteArray("4321"));
        QCOMPARE(bench.lines(), (QStringList{"AT+CPWD=\"SC\",1234,5678", "AT+CPWD=\"SC\",1234,4321", "AT+CPWD=\"AO\",0000,4321"}));
        // The log shows the commands with their codes hidden.
        QVERIFY(CallsBench::debugLog().contains("AT+CPWD=\"SC\",****,****"));
        verifyNoCodeLogged();
    }

    void threeWrongPinsAskForThePuk()
    {
        Bench bench(Kind::Serial);
        QVERIFY(bench.link.open());
        // The tries are refused by the phone, not by the program: 9999 is a well-formed code, so
        // each one reaches the phone and uses up an attempt.
        for (int i = 0; i < 3; ++i)
            QVERIFY(!Modulo1::SetLock(2, 0, QStringLiteral("9999")));
        QCOMPARE(LockState::wrongAttempts(bench.link.phone, "pin"), 3);
        // Now even the right PIN is refused until the PUK is given.
        QVERIFY(!Modulo1::SetLock(2, 0, QStringLiteral("1234")));
        QVERIFY(!Modulo1::ChangePassword(2, QStringLiteral("1234"), QStringLiteral("5678")));
        // SendAT is used directly for the PUK steps. The replies are trimmed because only their
        // text matters here, not the line ends around it.
        QCOMPARE(Modulo1::SendAT(QStringLiteral("AT+CPIN?"), 6, true).trimmed(), QStringLiteral("+CPIN: SIM PUK"));
        // The first number is the PUK and the second the new PIN, which is why 4321 and no longer
        // 1234 works in the next call.
        QCOMPARE(Modulo1::SendAT(QStringLiteral("AT+CPIN=12345678,4321"), 6, true).trimmed(), QStringLiteral("OK"));
        QVERIFY(Modulo1::SetLock(2, 0, QStringLiteral("4321")));
        QVERIFY(CallsBench::debugLog().contains("AT+CPIN=****,****"));
        verifyNoCodeLogged();
    }

    void codesTheDialogsMaySend_data()
    {
        QTest::addColumn<int>("row");
        QTest::addColumn<QString>("code");
        QTest::addColumn<bool>("valid");
        QTest::newRow("four digits") << 2 << "1234" << true;
        QTest::newRow("eight digits") << 2 << "12345678" << true;
        // The limit comes from the reported lengths: SC has 8, so nine digits are one too many. AO
        // has 4, which makes five too many in the next row.
        QTest::newRow("nine digits, eight reported") << 2 << "123456789" << false;
        QTest::newRow("barring five, four reported") << 4 << "12345" << false;
        QTest::newRow("letter") << 2 << "12a" << false;
        // A comma would split the code into two fields of the AT command, and a quote would open a
        // string in it.
        QTest::newRow("comma") << 2 << "1,2" << false;
        // This row and the next two hold text that a number conversion could accept. The check
        // must go by characters, not by whether the text converts.
        QTest::newRow("exponent") << 2 << "1e3" << false;
        QTest::newRow("sign") << 2 << "-5" << false;
        QTest::newRow("blank") << 2 << " 12" << false;
        QTest::newRow("quote") << 2 << "12\"" << false;
        QTest::newRow("empty") << 2 << "" << false;
        // Unicode classes these as digits too, so a plain QChar::isDigit test would let them
        // through. Only 0 to 9 may pass.
        QTest::newRow("arabic-indic digits") << 2 << QString::fromUtf8("١٢٣٤") << false;
        // Row 5 is not in the reported list, so 16 digits is the longest code allowed there.
        QTest::newRow("no length reported: 16") << 5 << "1234567890123456" << true;
        QTest::newRow("no length reported: 17") << 5 << "12345678901234567" << false;
    }
    void codesTheDialogsMaySend()
    {
        QFETCH(int, row);
        QFETCH(QString, code);
        QFETCH(bool, valid);
        // Each data row has to feed the lengths again, since init() has just cleared them.
        Modulo1::ParseLockFacilities(QStringLiteral("+CPWD: (\"SC\",8),(\"AO\",4)"));
        QCOMPARE(Modulo1::IsValidLockCode(row, code), valid);
    }

    void refusedCodeSendsNothing()
    {
        Bench bench(Kind::Serial);
        QVERIFY(bench.link.open());
        QVERIFY(!Modulo1::SetLock(2, 0, QStringLiteral("1,2")));
        // The old code is well formed and only the new one is bad, so both have to be checked
        // before anything is sent.
        QVERIFY(!Modulo1::ChangePassword(2, QStringLiteral("1234"), QStringLiteral("12a")));
        QVERIFY(bench.lines().isEmpty());
    }

    void codeLengths()
    {
        Modulo1::ParseLockFacilities(QStringLiteral("+CPWD: (\"P2\",8),(\"SC\",10),(\"AO\",4)"));
        QCOMPARE(Modulo1::LockCodeLength(2), 10); // the whole number
        QCOMPARE(Modulo1::LockCodeLength(4), 4);
        // Row 3 is FD, which the phone does not list. Its length is found under P2, so it reads 8
        // and not 0.
        QCOMPARE(Modulo1::LockCodeLength(3), 8);  // fixed dialling takes PIN2's
        QCOMPARE(Modulo1::LockCodeLength(0), 0);  // the keypad takes no code
        // 0 stands for no reported length, not for a limit of zero: IsValidLockCode still takes up
        // to 16 digits for this row.
        QCOMPARE(Modulo1::LockCodeLength(5), 0);
    }

    void refreshClearsTheFlag()
    {
        LockServices::install();
        LocksLoaded = true;
        // The enumerator and the global variable share a name. The call is given the enumerator,
        // and the variable is what must change.
        Shell::clearLoadedFlag(LoadedFlag::LocksLoaded);
        QVERIFY(!LocksLoaded);
    }
};

QTEST_MAIN(TestLockServices)
#include "tst_lock_services.moc"
