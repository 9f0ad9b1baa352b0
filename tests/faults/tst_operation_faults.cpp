// Every phone operation under every fault of a misbehaving link, as one
// table: the operations (rows of the table's first column) against the
// simulated S45 over a pseudo-terminal (and over TCP where the link itself
// is at stake), each under each fault: replies late by 0.3, 1 and 5 of the
// watchdog's seconds, the final result held back, replies in 1-byte
// chunks, noise before every reply, silence from the middle of the
// operation on, Cancel pressed during that silence, the line cut in the
// middle, echo switched on, and an indication inside every multi-line
// reply. The watchdog's second is scaled down so that the table runs in
// about two minutes; Cancel is judged on a longer second, so that a wait
// that counts seconds shows as late as it would be.
//
// Each cell is judged on four points:
//   1. the outcome told is true: what the program says it read, wrote or
//      sent is what the phone holds or did, and a read or write that did
//      not finish says so;
//   2. nothing the user had is lost, on the phone or in the program;
//   3. no command waits past its time-out, and Cancel (pressed in the wait
//      window, with the mouse) ends the operation within a second;
//   4. once the fault is gone the same operation works.
//
// An operation is a row of `operations()`; a fault a row of `faults()`. A
// new operation (the OBEX ones) is one more row: how to set it up on the
// phone, run it, judge its outcome and what it must not lose.

#include "addressbook/address_book.h"
#include "addressbook/caller_groups.h"
#include "addressbook/slot_transfer.h"
#include "core/app_settings.h"
#include "core/model_tables.h"
#include "core/string_table.h"
#include "link/at_engine.h"
#include "link/at_link.h"
#include "link/at_watchdog.h"
#include "link/connect_handshake.h"
#include "link/link_state.h"
#include "link/phone_identity.h"
#include "link/ui/frm_wait.h"
#include "link/wait_window.h"
#include "link_fixture.h"
#include "organiser/organiser_items.h"
#include "organiser/reminder_slots.h"
#include "phonebook/phonebook_reader.h"
#include "phonebook/phonebook_store.h"
#include "phonebook/phonebook_writer.h"
#include "phonesim/addressbook_commands.h"
#include "phonesim/organiser_commands.h"
#include "phonesim/phonebook_commands.h"
#include "phonesim/sms_commands.h"
#include "platform/serial_port.h"
#include "platform/user_prompts.h"
#include "shell/ui/forms.h"
#include "shell/ui/frm_main.h"
#include "sms/sms_reader.h"
#include "sms/sms_sending.h"
#include "sms/sms_storing.h"
#include "sms/sms_table.h"
#include "sms_bench.h"
#include "test_support.h"

#include <QElapsedTimer>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <functional>
#include <memory>

using LinkFixture::Kind;

namespace {

// The watchdog's second in most cells, and in the cells that press Cancel.
constexpr int TickMs = 20;
constexpr int CancelTickMs = 150;
// What the machine may add to a wait or to Cancel (timers and events under load).
constexpr int SlackMs = 300;
// An operation of more command lines than this is late only around its strike.
constexpr int LongOperation = 50;

enum class Fault {
    Delay03,       // every reply 0.3 s late
    Delay1,        // 1 s late
    Delay5,        // 5 s late
    FinalHeld,     // the final result line 1 s after the rest
    Bytes1,        // replies in 1-byte chunks
    Noise,         // noise before every reply
    Silence,       // silent from the middle of the operation on
    CancelSilence, // silent from the middle on, and the user presses Cancel
    Cut,           // the line cut in the middle
    Echo,          // echo switched on
    Indications    // an indication inside every multi-line reply
};

const char *nameOf(Fault f)
{
    switch (f) {
    case Fault::Delay03: return "delay 0.3 s";
    case Fault::Delay1: return "delay 1 s";
    case Fault::Delay5: return "delay 5 s";
    case Fault::FinalHeld: return "final result held back";
    case Fault::Bytes1: return "1-byte chunks";
    case Fault::Noise: return "noise";
    case Fault::Silence: return "silence";
    case Fault::CancelSilence: return "cancel in silence";
    case Fault::Cut: return "cut line";
    case Fault::Echo: return "echo on";
    case Fault::Indications: return "indications";
    }
    return "";
}

const QList<Fault> &faults()
{
    static const QList<Fault> all = {Fault::Delay03, Fault::Delay1, Fault::Delay5, Fault::FinalHeld, Fault::Bytes1,
                                     Fault::Noise, Fault::Silence, Fault::CancelSilence, Fault::Cut, Fault::Echo,
                                     Fault::Indications};
    return all;
}

// A fault that stops the operation part way: its outcome may be a failure,
// told as one.
bool interrupts(Fault f)
{
    return f == Fault::Silence || f == Fault::CancelSilence || f == Fault::Cut;
}

QByteArray card(const QByteArray &name, const QByteArray &number)
{
    return "BEGIN:VCARD\r\nVERSION:1.0\r\nN:" + name + "\r\nTEL;CELL:" + number + "\r\nEND:VCARD\r\n";
}

QByteArray reminder(int day, const QByteArray &text)
{
    const QByteArray d = QByteArray::number(day).rightJustified(2, '0');
    return "BEGIN:VCALENDAR\r\nVERSION:1.0\r\nBEGIN:VEVENT\r\nCATEGORIES:MISCELLANEOUS\r\nDALARM:200506" + d
        + "T083000\r\nDTSTART:200506" + d + "T083000\r\nDESCRIPTION:" + text + "\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n";
}

const QString LongText = SmsBench::alphabetText(400); // three parts
const QString To = QStringLiteral("+39347123456");

// The bench of one cell: the main window, the phone on the link, what was
// shown, and the measures of point 3.
struct Cell {
    Kind kind = Kind::Serial;
    Fault fault = Fault::Delay03;
    int tickMs = TickMs;
    std::unique_ptr<SmsBench::Bench> bench;
    std::unique_ptr<Prompts::ScriptedPrompts> prompts;
    frmMain *w = nullptr;

    PhoneSim::Phone &phone() { return bench->link.phone; }

    // Point 3: the longest a command waited past its time-out, and how long
    // Cancel took.
    qint64 worstOverrunMs = 0;
    QString worstCommand;
    qint64 cancelMs = -1;
    bool cancelOffered = true;
};

// Watches the engine: the time each command waits, from the moment the
// phone receives its line, counted while the watchdog is armed for it (the
// engine's settling of the line before a command is no command's wait),
// against the time-out the engine armed.
class WaitWatch
{
public:
    explicit WaitWatch(Cell &c) : cell(c)
    {
        QObject::connect(&c.phone(), &PhoneSim::Phone::lineReceived, &guard, [this](const QByteArray &line) {
            waitedMs = 0;
            lastLine = QString::fromLatin1(line);
        });
        clock.start();
        timer.setInterval(2);
        QObject::connect(&timer, &QTimer::timeout, &guard, [this] { look(); });
        timer.start();
    }

private:
    void look()
    {
        const qint64 step = clock.restart();
        if (!AtEngine::Busy() || !Watchdog::IsArmed() || lastLine.isEmpty())
            return;
        waitedMs += step;
        const qint64 over = waitedMs - qint64(Watchdog::Tag() + 1) * cell.tickMs;
        if (over > cell.worstOverrunMs) {
            cell.worstOverrunMs = over;
            cell.worstCommand = lastLine;
        }
    }

    Cell &cell;
    QObject guard;
    QTimer timer;
    QElapsedTimer clock;
    qint64 waitedMs = 0;
    QString lastLine;
};

// One operation: what the phone holds first, how far into the operation
// the interrupting faults strike (in command lines), how it runs, and how
// its outcome is judged.
struct Operation {
    const char *name;
    std::function<void(Cell &)> prepare;
    int strikeAfter;
    // Runs the operation; true when the program told it done.
    std::function<bool(Cell &)> run;
    // Points 1 and 2 after a run that the program told done (`told`):
    // empty when they hold, else what went wrong.
    std::function<QString(Cell &, bool told)> judge;
    bool showsWait = true; // a wait window (with Cancel) is part of it
};

// The phone's content, as each operation expects it.
void fillPhone(Cell &c)
{
    PhoneSim::Phone &phone = c.phone();
    PhoneSim::SimPhonebookMemory &me = PhoneSim::phonebooksOf(phone).memory("ME");
    me.offered = true;
    me.capacity = 20;
    me.entries = {{1, {"+39021111", 129, "Anna"}}, {2, {"+39022222", 129, "Bruno"}}, {5, {"+39025555", 129, "Carla"}}};

    PhoneSim::SimSmsStore &sms = PhoneSim::smsStoreOf(phone);
    sms.sent.clear();
    sms.memory("SM").capacity = 6;
    sms.memory("SM").messages = {{1, {1, SmsBench::deliverPdu(QStringLiteral("Ciao"))}},
                                 {3, {1, SmsBench::deliverPdu(QStringLiteral("Domani"))}}};
    const QStringList parts = SmsBench::submitPdus(LongText, To);
    sms.memory("ME").capacity = 6;
    sms.memory("ME").messages.clear();
    for (int k = 0; k < parts.size(); ++k)
        sms.memory("ME").messages.insert(k + 1, {2, parts.at(k).toLatin1()});

    PhoneSim::SimContactSlots &book = PhoneSim::contactSlotsOf(phone);
    book.lastSlot = 500;
    book.cards = {{0, card("Zero;Anna", "+3934700")},
                  {3, card("Rossi;Mario", "+3934703")},
                  {7, card("Verdi;Luca", "+3934707")},
                  {250, card("Bianchi;Sara", "+39347250")}};

    PhoneSim::SimReminderSlots &reminders = PhoneSim::reminderSlotsOf(phone);
    reminders.count = 50;
    reminders.objects = {{2, reminder(2, "Dentist")}, {5, reminder(5, "Meeting")}, {30, reminder(30, "Holiday")}};
}

QStringList phonebookNames()
{
    QStringList names;
    for (int location = 1; location <= PbMaxLocations; ++location) {
        const PhonebookEntry &e = Phonebooks[MemoryPhone][location];
        if (!e.Numero.isEmpty())
            names << e.Nome + u'=' + e.Numero;
    }
    return names;
}

QStringList addressBookNames()
{
    QStringList names;
    for (const AddressBookEntry &e : std::as_const(AddressBook))
        if (e.Pos >= 0)
            names << QString::number(e.Pos) + u':' + e.Cognome;
    names.sort();
    return names;
}

QStringList phoneCardNames(Cell &c)
{
    QStringList names;
    const auto &cards = PhoneSim::contactSlotsOf(c.phone()).cards;
    for (auto it = cards.cbegin(); it != cards.cend(); ++it) {
        const QByteArray n = it.value().mid(it.value().indexOf("\r\nN:") + 4);
        names << QString::number(it.key()) + u':' + QString::fromLatin1(n.left(n.indexOf(';')));
    }
    names.sort();
    return names;
}

bool shownContains(Cell &c, int key)
{
    const QString text = Txt(key);
    for (const QString &m : c.prompts->messages())
        if (m.startsWith(text))
            return true;
    return false;
}

QString check(bool ok, const QString &what)
{
    return ok ? QString() : what;
}

const QList<Operation> &operations()
{
    static const QList<Operation> all = {
        {"connect",
         [](Cell &c) {
             // The link closed, as before the user's connect command.
             Link::PortaChiudi();
             Connected = false;
             PhoneInfo = PhoneInfoRecord();
             c.phone().setEcho(true);
         },
         3,
         [](Cell &c) {
             c.w->Connetti();
             const bool ended = QTest::qWaitFor([&c] {
                 return !c.w->TimerEcho->isActive() && !c.w->TimerGetT->isActive() && !HandshakeBusy && !AtEngine::Busy();
             }, 60000);
             if (!ended)
                 qWarning("the connect attempt did not end");
             return Connected && PhoneInfo.Identified;
         },
         [](Cell &c, bool told) -> QString {
             if (told)
                 return check(PhoneModel == 5 && PhoneInfo.Manufacturer.contains(u"SIEMENS"), QStringLiteral("connected to a phone it did not identify"));
             // Not connected: the window says so.
             return check(!Connected && c.w->sbarPanel(1)->text() == Txt(78),
                          QStringLiteral("status bar shows \"%1\" after a failed connect").arg(c.w->sbarPanel(1)->text()));
         }},
        {"status poll",
         [](Cell &c) {
             c.w->IcoBatt->setToolTip(QString());
         },
         0,
         [](Cell &c) {
             c.w->BatteryPollTicks = 77;
             c.w->Timer1_Timer();
             return !c.w->IcoBatt->toolTip().isEmpty();
         },
         [](Cell &c, bool told) -> QString {
             return check(!told || c.w->IcoBatt->toolTip() == PhoneInfo.BatteryLevelText, QStringLiteral("battery shown differs"));
         },
         false},
        {"phonebook read",
         [](Cell &) {},
         3,
         [](Cell &) { return Modulo1::ReadPhonebookMemory(MemoryPhone) && PbLoaded[MemoryPhone]; },
         [](Cell &c, bool told) -> QString {
             if (told)
                 return check(phonebookNames() == QStringList{"Anna=+39021111", "Bruno=+39022222", "Carla=+39025555"},
                              QStringLiteral("phonebook read told complete but differs: ") + phonebookNames().join(u','));
             return check(shownContains(c, 977), QStringLiteral("incomplete phonebook read not told"));
         }},
        {"phonebook write",
         [](Cell &) {},
         1,
         [](Cell &) {
             return Modulo1::WritePhonebookEntry(MemoryPhone, QStringLiteral("2"), QStringLiteral("Bruna"),
                                                 QStringLiteral("+39029999"), true, true);
         },
         [](Cell &c, bool told) -> QString {
             const auto &entries = PhoneSim::phonebooksOf(c.phone()).memory("ME").entries;
             const QString name = entries.value(2).name;
             if (told)
                 return check(name == u"Bruna", QStringLiteral("write told done, phone holds ") + name);
             return check(name == u"Bruno" || name == u"Bruna", QStringLiteral("location 2 lost: ") + name);
         }},
        {"sms read",
         [](Cell &) {},
         4,
         [](Cell &) {
             Modulo1::ReadSmsMemory();
             return SmsTableLoaded;
         },
         [](Cell &c, bool told) -> QString {
             if (told)
                 return check(SmsTable[1].Testo == u"Ciao" && SmsTable[3].Testo == u"Domani" && SmsTable[7].Parte == 1,
                              QStringLiteral("SMS read told complete but differs"));
             return check(shownContains(c, 891), QStringLiteral("incomplete SMS read not told"));
         }},
        {"sms store",
         [](Cell &c) {
             PhoneSim::smsStoreOf(c.phone()).memory("ME").messages.clear();
             Modulo1::ReadSmsMemory();
         },
         3,
         [](Cell &) {
             QString vp = QStringLiteral("FF");
             bool toSim = false;
             return Modulo1::StoreComposedSms(LongText, To, vp, false, QStringLiteral("00"), 2, toSim);
         },
         [](Cell &c, bool told) -> QString {
             const int held = PhoneSim::smsStoreOf(c.phone()).memory("ME").used();
             if (told)
                 return check(held == 3, QStringLiteral("store told done, phone holds %1 parts").arg(held));
             // Parts the phone may hold unknown to the table: the table is read again before it is trusted.
             return check(held == 0 || !SmsTableLoaded, QStringLiteral("store failed with parts on the phone, table trusted"));
         }},
        {"sms 3-part send",
         [](Cell &) {},
         2, // the second part's announce
         [](Cell &) {
             QString vp = QStringLiteral("FF");
             return Modulo1::SendSmsPdu(LongText, To, vp, false, QStringLiteral("00"), QString());
         },
         [](Cell &c, bool told) -> QString {
             const int sent = int(PhoneSim::smsStoreOf(c.phone()).sent.size());
             return check(!told || sent == 3, QStringLiteral("send told done, phone sent %1 parts").arg(sent));
         }},
        {"sms 3-part delete",
         [](Cell &) { Modulo1::ReadSmsMemory(); },
         2,
         [](Cell &) { return Modulo1::DeleteSmsOnPhone(7, true); },
         [](Cell &c, bool told) -> QString {
             const auto &held = PhoneSim::smsStoreOf(c.phone()).memory("ME").messages;
             if (told)
                 return check(held.isEmpty(), QStringLiteral("delete told done, phone holds %1 parts").arg(held.size()));
             // A part the table shows as gone is gone from the phone.
             for (int location = 1; location <= 3; ++location)
                 if (SmsTable[size_t(6 + location)].Lunghezza == 0 && held.contains(location))
                     return QStringLiteral("table lost part %1 that the phone keeps").arg(location);
             return QString();
         }},
        {"address book read",
         [](Cell &) {},
         250,
         [](Cell &) {
             Modulo1::ReadAddressBook();
             return AddressBookLoaded;
         },
         [](Cell &c, bool told) -> QString {
             if (told)
                 return check(addressBookNames() == phoneCardNames(c),
                              QStringLiteral("address book told loaded but differs: ") + addressBookNames().join(u','));
             return check(shownContains(c, SlotTransfer::IncompleteReadText), QStringLiteral("incomplete address book read not told"));
         }},
        {"address book write",
         [](Cell &) {
             Modulo1::ReadAddressBook();
         },
         3,
         [](Cell &) {
             const qint16 index = Modulo1::FindAddressBookById(3);
             AddressBook[index].Cognome = QStringLiteral("Rossini");
             // A long card: three parts.
             AddressBook[index].Via = QString(200, u'v');
             return Modulo1::SendContact(index, true, true, true);
         },
         [](Cell &c, bool told) -> QString {
             const QByteArray held = PhoneSim::contactSlotsOf(c.phone()).cards.value(3);
             if (told)
                 return check(held.contains("N:Rossini;"), QStringLiteral("write told done, slot 3 holds: ") + QString::fromLatin1(held.left(40)));
             return check(held.contains("N:Rossi;") || held.contains("N:Rossini;"),
                          QStringLiteral("slot 3 lost its card: ") + QString::fromLatin1(held.left(40)));
         }},
        {"organiser read",
         [](Cell &) {},
         20,
         [](Cell &) {
             Modulo1::ReadReminders();
             return OrganiserLoaded;
         },
         [](Cell &c, bool told) -> QString {
             if (told) {
                 QStringList texts;
                 for (int i = 1; i < OrganiserItems.size(); ++i)
                     texts << OrganiserItems.at(i).Testo;
                 return check(texts == QStringList{"Dentist", "Meeting", "Holiday"}, QStringLiteral("organiser told loaded but differs: ") + texts.join(u','));
             }
             return check(shownContains(c, ReminderSlots::IncompleteReadText), QStringLiteral("incomplete organiser read not told"));
         }},
    };
    return all;
}

// A late phone: every reply late; in an operation of hundreds of commands
// (the address book's 501 slots), the ten around the strike.
void delayReplies(Cell &c, const Operation &op, int delayMs)
{
    PhoneSim::Phone &phone = c.phone();
    if (op.strikeAfter <= LongOperation) {
        phone.setReplyDelay(delayMs);
        return;
    }
    auto lines = std::make_shared<int>(0);
    QObject::connect(&phone, &PhoneSim::Phone::lineReceived, &phone, [&phone, lines, delayMs, strike = op.strikeAfter] {
        ++*lines;
        phone.setReplyDelay(*lines >= strike - 5 && *lines <= strike + 5 ? delayMs : 0);
    });
}

void applyFault(Cell &c, const Operation &op)
{
    PhoneSim::Phone &phone = c.phone();
    const int t = c.tickMs;
    switch (c.fault) {
    case Fault::Delay03: delayReplies(c, op, t * 3 / 10); break;
    case Fault::Delay1: delayReplies(c, op, t); break;
    case Fault::Delay5: delayReplies(c, op, 5 * t); break;
    case Fault::FinalHeld: phone.setFinalSplit(t, PhoneSim::Phone::FinalSplit::WholeResult); break;
    case Fault::Bytes1: phone.setChunking(1, 0); break;
    case Fault::Noise: phone.setGarbageBeforeReplies(QByteArray("\x00\xff~#\r\n", 6)); break;
    case Fault::Silence:
    case Fault::CancelSilence: phone.setSilentAfter(op.strikeAfter); break;
    case Fault::Cut: phone.setCutAfter(op.strikeAfter); break;
    case Fault::Echo: phone.setEcho(true); break;
    case Fault::Indications:
        QObject::connect(&phone, &PhoneSim::Phone::lineReceived, &phone, [&phone](const QByteArray &) {
            phone.injectIntoNextReply("\r\n+CMTI: \"SM\",9\r\n", PhoneSim::Phone::Placement::Middle);
        });
        break;
    }
}

void clearFault(Cell &c)
{
    PhoneSim::Phone &phone = c.phone();
    phone.setSilentAfter(-1);
    phone.setCutAfter(-1);
    phone.setSilent(false);
    phone.setFastTiming();
    phone.setChunking(0, 0);
    phone.setGarbageBeforeReplies({});
    phone.setEcho(false);
    QObject::disconnect(&phone, &PhoneSim::Phone::lineReceived, &phone, nullptr);
}

// The link open and the phone known, as after a connect.
bool openAsConnected(Cell &c)
{
    if (c.kind == Kind::Serial && !c.bench->link.pty->isOpen())
        c.bench->link.pty = std::make_unique<PhoneSim::PtyEndpoint>(c.bench->link.phone);
    Link::PortaChiudi();
    // The phone on TCP serves one client: the one just closed goes first.
    if (c.kind == Kind::Socket && !QTest::qWaitFor([&c] { return !c.bench->link.tcp->hasClient(); }, 5000))
        return false;
    if (!c.bench->link.open())
        return false;
    PhoneModel = 5;
    Connected = true;
    LinkIdle = true;
    PollAllowed = true;
    return true;
}

} // namespace

class tst_operation_faults : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void operationUnderFault_data();
    void operationUnderFault();
};

void tst_operation_faults::init()
{
    TestSupport::resetProgramState();
    InstallWaitWindow();
    Watchdog::setTickMsForTests(TickMs);
    ConnectHandshake::setStepIntervalMsForTests(TickMs);
}

void tst_operation_faults::cleanup()
{
    delete Forms::slot<frmMain>().data();
    LinkFixture::resetLinkLayer();
    ConnectHandshake::setStepIntervalMsForTests(1000);
}

void tst_operation_faults::operationUnderFault_data()
{
    QTest::addColumn<int>("operation");
    QTest::addColumn<Fault>("fault");
    QTest::addColumn<Kind>("kind");
    for (int o = 0; o < operations().size(); ++o) {
        for (Fault f : faults()) {
            const Operation &op = operations().at(o);
            if (f == Fault::CancelSilence && !op.showsWait)
                continue; // nothing to press: it shows no wait window
            QTest::addRow("%s / %s", op.name, nameOf(f)) << o << f << Kind::Serial;
            // The link itself at stake: over the bridge socket too.
            if (f == Fault::Cut || f == Fault::CancelSilence)
                QTest::addRow("%s / %s / tcp", op.name, nameOf(f)) << o << f << Kind::Socket;
        }
    }
}

void tst_operation_faults::operationUnderFault()
{
    QFETCH(int, operation);
    QFETCH(Fault, fault);
    QFETCH(Kind, kind);
    const Operation &op = operations().at(operation);

    Cell c;
    c.kind = kind;
    c.fault = fault;
    c.tickMs = fault == Fault::CancelSilence ? CancelTickMs : TickMs;
    LinkFixture::resetLinkLayer(c.tickMs);
    c.bench = std::make_unique<SmsBench::Bench>(kind);
    c.prompts = std::make_unique<Prompts::ScriptedPrompts>();
    PhoneModel = 5;
    LangBase = StringTable::BaseOf(StringTable::English);
    Modulo1::InitTables();
    Modulo1::InitGroupNames();
    c.w = Forms::instance<frmMain>();
    c.w->Form_Load();
    InstallWaitWindow();
    if (kind == Kind::Serial)
        Link::MSComm1().setDevicePath(c.bench->link.pty->slavePath());
    fillPhone(c);
    QVERIFY(openAsConnected(c));
    SmscNumber = QStringLiteral("+393401234567");
    SmscLoaded = true;
    op.prepare(c);
    c.phone().clearReceived();
    c.prompts->shown.clear();

    applyFault(c, op);
    WaitWatch watch(c);

    // Cancel: pressed with the mouse in the wait window once the phone has
    // been silent for a second and a half.
    QElapsedTimer sinceCancel;
    if (fault == Fault::CancelSilence) {
        auto *press = new QTimer(&c.phone());
        press->setSingleShot(true);
        QObject::connect(press, &QTimer::timeout, &c.phone(), [&c, &sinceCancel] {
            frmWait *wait = CurrentWaitWindow();
            if (!wait || !wait->isVisible() || !wait->pAnnulla->isVisible()) {
                c.cancelOffered = false;
                return;
            }
            sinceCancel.start();
            QTest::mouseClick(wait->pAnnulla, Qt::LeftButton);
        });
        // The first line the phone leaves unanswered starts the count.
        auto lines = std::make_shared<int>(0);
        const int silentFrom = op.strikeAfter + 1;
        QObject::connect(&c.phone(), &PhoneSim::Phone::lineReceived, press, [&c, press, lines, silentFrom] {
            if (++*lines == silentFrom)
                press->start(c.tickMs * 3 / 2);
        });
    }

    const bool told = op.run(c);
    if (sinceCancel.isValid())
        c.cancelMs = sinceCancel.elapsed();

    // 1 and 2: the outcome told, nothing lost.
    const QString judged = op.judge(c, told);
    QVERIFY2(judged.isEmpty(), qPrintable(judged));
    if (!interrupts(fault) && fault != Fault::Delay5)
        QVERIFY2(told, "a fault the phone rides out made the operation fail");
    // 3: no wait past its time-out; Cancel offered and within a second.
    QVERIFY2(c.worstOverrunMs <= SlackMs,
             qPrintable(QStringLiteral("\"%1\" waited %2 ms past its time-out").arg(c.worstCommand).arg(c.worstOverrunMs)));
    if (fault == Fault::CancelSilence) {
        QVERIFY2(c.cancelOffered, "no Cancel in the wait window during the silence");
        QVERIFY2(c.cancelMs >= 0 && c.cancelMs <= c.tickMs + SlackMs,
                 qPrintable(QStringLiteral("Cancel took %1 ms (a second is %2 ms here)").arg(c.cancelMs).arg(c.tickMs)));
    }
    QVERIFY(!WaitWindow::IsShown());
    QVERIFY(!AtEngine::Busy());
    // A line cut under the program: not connected at once, and the window
    // shows it without waiting for its status timer.
    if (fault == Fault::Cut) {
        QVERIFY(!Connected);
        QTRY_COMPARE_WITH_TIMEOUT(c.w->sbarPanel(1)->text(), Txt(78), 500);
    }

    // 4: the fault gone, the operation works.
    clearFault(c);
    Watchdog::setTickMsForTests(TickMs);
    c.tickMs = TickMs;
    fillPhone(c);
    QVERIFY(openAsConnected(c));
    op.prepare(c);
    c.prompts->shown.clear();
    const bool again = op.run(c);
    const QString judgedAgain = op.judge(c, again);
    QVERIFY2(again, "the operation failed once the fault was gone");
    QVERIFY2(judgedAgain.isEmpty(), qPrintable(judgedAgain));
}

QTEST_MAIN(tst_operation_faults)
#include "tst_operation_faults.moc"
