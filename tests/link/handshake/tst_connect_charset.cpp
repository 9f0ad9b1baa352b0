// The character set the phone is in, learned at connect, through the main
// window's connect command over the serial port and over TCP. A phone left
// in UCS2 (by another program, or by a session cut during a read under
// UCS2) is put in GSM before any command that carries text: its service
// centre, operator names and an SMS sent are right from the first command.
// A phone that refuses GSM (its sets "IRA,UCS2", or only "UCS2") is asked
// which set it is in and keeps it: every command still goes out, the user
// is told once, a phonebook read goes back to that set, and the status
// timer polls on without ever sending the refused switch again.

#include "link_fixture.h"
#include "sms_bench.h"

#include "addressbook/address_book.h"
#include "addressbook/slot_transfer.h"
#include "calls/operator_tables.h"
#include "core/string_table.h"
#include "link/at_engine.h"
#include "link/at_link.h"
#include "link/at_watchdog.h"
#include "link/connect_handshake.h"
#include "link/link_state.h"
#include "link/ui/frm_wait.h"
#include "main_window_events.h"
#include "phonebook/phonebook_reader.h"
#include "phonebook/phonebook_store.h"
#include "phonesim/addressbook_commands.h"
#include "phonesim/phonebook_commands.h"
#include "phonesim/text_fields.h"
#include "platform/user_prompts.h"
#include "sms/sms_reader.h"
#include "sms/sms_sending.h"
#include "startup/status_timer.h"
#include "test_support.h"

#include <QTest>
#include <QTimer>

#include <algorithm>

#include <memory>

using LinkFixture::Kind;

namespace {

// The handshake's probes wait one or two of these: long enough that a busy
// machine never takes a phone that answers at once for a silent one.
constexpr int TickMs = 250;
// "The phone does not take the GSM character set: it stays in "%1"..."
constexpr int KeptSetText = 1840;
// "...and does not say which one it is in..."
constexpr int KeptUnnamedSetText = 1841;

QStringList commandLines(const PhoneSim::Phone &phone, qsizetype from = 0)
{
    QStringList lines;
    const QList<QByteArray> received = phone.receivedLines();
    for (qsizetype i = from; i < received.size(); ++i) {
        const QString line = QString::fromLatin1(received.at(i));
        if (!line.isEmpty() && !AtEngine::IsLineProbe(line))
            lines << line;
    }
    return lines;
}

QByteArray card(const char *surname)
{
    return QByteArray("BEGIN:VCARD\r\nVERSION:2.1\r\nN:") + surname + ";Anna\r\nTEL;CELL:+393471234567\r\nEND:VCARD\r\n";
}

} // namespace

class tst_connect_charset : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        TestSupport::freshMainWindowState();
        LinkFixture::resetLinkLayer(TickMs);
        ConnectHandshake::setStepIntervalMsForTests(TickMs);
        OperatorTables::resetForTests();
        PhonebookStore::resetForTests();
        SmscNumber.clear();
        SmscLoaded = false;
        prompts = std::make_unique<Prompts::ScriptedPrompts>();
    }

    void cleanup()
    {
        delete Forms::slot<frmMain>().data();
        w = nullptr;
        bench.reset();
        prompts.reset();
        LinkFixture::resetLinkLayer();
    }

    void phoneLeftInUcs2IsPutInGsm_data() { LinkFixture::addKindRows(); }

    void phoneLeftInUcs2IsPutInGsm()
    {
        QFETCH(Kind, kind);
        setUpPhone(kind);
        PhoneSim::Phone &phone = bench->link.phone;
        phone.profile().setValue("charset", "UCS2");
        QVERIFY(connectAsTheUser());

        // Put in GSM before the first command that carries text.
        const QStringList lines = commandLines(phone);
        const qsizetype put = lines.indexOf(QStringLiteral("AT+CSCS=\"GSM\""));
        QVERIFY2(put >= 0 && put < lines.indexOf(QStringLiteral("AT+CGMI")), qPrintable(lines.join(u' ')));
        QCOMPARE(PhoneSim::charsetInUse(phone), QByteArray("GSM"));
        QVERIFY(prompts->shown.isEmpty());

        // The service centre, the operator names, an SMS sent: right.
        Modulo1::ReadSmscAddress();
        QVERIFY(SmscLoaded);
        QCOMPARE(SmscNumber, QStringLiteral("+393359609600"));
        QVERIFY(Modulo1::ReadOperatorNames());
        QCOMPARE(Modulo1::OperatorNameOf(QStringLiteral("22201")), QStringLiteral("I TIM"));
        QString vp = QStringLiteral("FF");
        QVERIFY(Modulo1::SendSmsPdu(QStringLiteral("Hi"), QStringLiteral("+39347123456"), vp, false, QStringLiteral("00"),
                                    QString()));
        QCOMPARE(bench->store().sent.size(), 1);
        // The phone's service centre leads the PDU it sent.
        QVERIFY2(bench->store().sent.first().startsWith("0791933395066900"), bench->store().sent.first().constData());
        QCOMPARE(commandLines(phone).count(QStringLiteral("AT+CSCS=\"GSM\"")), 1);
    }

    // A phone that refuses "GSM": asked once, it keeps the set it is in.
    void phoneRefusingGsmKeepsItsSet_data()
    {
        QTest::addColumn<Kind>("kind");
        QTest::addColumn<QByteArray>("sets");
        for (const Kind kind : {Kind::Serial, Kind::Socket})
            for (const char *sets : {"IRA,UCS2", "UCS2"})
                QTest::addRow("%s, %s", LinkFixture::nameOf(kind), sets) << kind << QByteArray(sets);
    }

    void phoneRefusingGsmKeepsItsSet()
    {
        QFETCH(Kind, kind);
        QFETCH(QByteArray, sets);
        const QString own = QString::fromLatin1(sets.split(',').first());
        setUpPhone(kind);
        PhoneSim::Phone &phone = bench->link.phone;
        phone.profile().setValue("charsets", sets);
        PhoneSim::phonebooksOf(phone).memory("SM").entries.insert(1, {QStringLiteral("+391"), 145, QStringLiteral("Anna")});
        PhoneSim::SimContactSlots &book = PhoneSim::contactSlotsOf(phone);
        book.cards.clear();
        for (int slot = 0; slot < 3; ++slot)
            book.cards.insert(slot, card(QByteArray("Rossi") + char('A' + slot)));
        QVERIFY(connectAsTheUser());

        // Refused at connect, the switch is asked about; the user reads once
        // that the phone stays in its own set.
        QStringList lines = commandLines(phone);
        const qsizetype put = lines.indexOf(QStringLiteral("AT+CSCS=\"GSM\""));
        QVERIFY2(put >= 0 && lines.value(put + 1) == QStringLiteral("AT+CSCS?"), qPrintable(lines.join(u' ')));
        QVERIFY(PhoneInfo.Identified);
        QCOMPARE(int(PhoneModel), 5);
        QCOMPARE(prompts->messages(), QStringList{Txt(KeptSetText).arg(own)});

        // A phonebook read under UCS2 goes back to the phone's own set.
        QVERIFY(Modulo1::ReadPhonebookMemory(MemorySim));
        QCOMPARE(Phonebooks[MemorySim][1].Nome, QStringLiteral("Anna"));
        QCOMPARE(PhoneSim::charsetInUse(phone), own.toLatin1());

        // Every later command goes out, in that set.
        Modulo1::ReadSmscAddress();
        QVERIFY(SmscLoaded);
        if (own == u"IRA")
            QCOMPARE(SmscNumber, QStringLiteral("+393359609600"));
        QVERIFY(Modulo1::ReadOperatorNames());
        if (own == u"IRA")
            QCOMPARE(Modulo1::OperatorNameOf(QStringLiteral("22201")), QStringLiteral("I TIM"));
        Modulo1::ReadAddressBook();
        QVERIFY(AddressBookLoaded);
        QCOMPARE(int(std::count_if(AddressBook.cbegin(), AddressBook.cend(), [](const AddressBookEntry &c) { return c.Pos >= 0; })), 3);
        lines = commandLines(phone);
        QVERIFY(lines.contains(QStringLiteral("AT+CSCA?")));
        QVERIFY(lines.contains(QStringLiteral("AT^SBNR=\"vcf\",500")));
        QCOMPARE(lines.count(QStringLiteral("AT+CSCS=\"GSM\"")), 1);
        QCOMPARE(prompts->shown.size(), 1);

        statusTimerPollsWithoutSwitches();
        QCOMPARE(prompts->shown.size(), 1);
    }

    // A phone that refuses "GSM" and will not say which set it is in: its
    // commands go out as they are, the user is told so once, and nothing
    // asks it again.
    void phoneNamingNoSetIsStillSentItsCommands()
    {
        setUpPhone(Kind::Serial);
        PhoneSim::Phone &phone = bench->link.phone;
        phone.profile().setValue("charsets", "UCS2");
        phone.script("AT+CSCS?", QByteArray("\r\nERROR\r\n"), -1);
        QVERIFY(connectAsTheUser());
        QCOMPARE(prompts->messages(), QStringList{Txt(KeptUnnamedSetText)});
        Modulo1::ReadSmscAddress();
        QVERIFY(SmscLoaded);
        const QStringList lines = commandLines(phone);
        QCOMPARE(lines.filter(QStringLiteral("AT+CSCS")), (QStringList{"AT+CSCS=\"GSM\"", "AT+CSCS?"}));
        QCOMPARE(lines.last(), QStringLiteral("AT+CSCA?"));
        statusTimerPollsWithoutSwitches();
        QCOMPARE(prompts->shown.size(), 1);
    }

private:
    // Twenty seconds of the status timer's clock, its battery and signal
    // due: its polls go out, and no switch of character set.
    void statusTimerPollsWithoutSwitches()
    {
        PhoneSim::Phone &phone = bench->link.phone;
        const qsizetype before = phone.receivedLines().size();
        w->BatteryPollTicks = StatusTimer::BatteryPollAfter;
        w->SignalPollTicks = StatusTimer::SignalPollAfter;
        int ticks = 0;
        QObject context;
        QObject::connect(w->Timer1, &QTimer::timeout, &context, [&ticks] { ++ticks; });
        w->Timer1->start(TickMs);
        QVERIFY(QTest::qWaitFor([&ticks] { return ticks >= 20; }, 200 * TickMs));
        w->Timer1->stop();
        const QStringList polled = commandLines(phone, before);
        QVERIFY2(polled.contains(QStringLiteral("AT+CBC")) && polled.contains(QStringLiteral("ATE0+CSQ")),
                 qPrintable(polled.join(u' ')));
        QCOMPARE(polled.filter(QStringLiteral("AT+CSCS")), QStringList());
    }

    // An S45 on the link of `kind`, and the main window shown with it as
    // its port.
    void setUpPhone(Kind kind)
    {
        bench = std::make_unique<SmsBench::Bench>(kind);
        bench->link.phone.setEcho(true); // as after power-on
        w = TestSupport::showMainWindow(5);
        InstallWaitWindow();
        // The link of the kind named, once, so the connect command opens it.
        QVERIFY(bench->link.open());
        Link::PortaChiudi();
        if (kind == Kind::Socket)
            QVERIFY(QTest::qWaitFor([this] { return !bench->link.tcp->hasClient(); }, 5000));
        bench->link.phone.clearReceived();
    }

    // The connect command and its chain, as the user gives it; true when
    // the phone is connected and identified.
    bool connectAsTheUser()
    {
        w->Connetti();
        const bool ended = QTest::qWaitFor([this] {
            return !w->TimerEcho->isActive() && !w->TimerGetT->isActive() && !HandshakeBusy && !AtEngine::InFlight();
        }, 120 * TickMs + 30000);
        return ended && Connected && PhoneInfo.Identified;
    }

    std::unique_ptr<SmsBench::Bench> bench;
    std::unique_ptr<Prompts::ScriptedPrompts> prompts;
    frmMain *w = nullptr;
};

QTEST_MAIN(tst_connect_charset)
#include "tst_connect_charset.moc"
