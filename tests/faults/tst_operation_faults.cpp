// Every phone operation under every fault of a misbehaving link, as one
// table: the operations (rows of the table's first column) against the
// simulated S45 over a pseudo-terminal (and over TCP where the link itself
// is at stake), each under each fault: replies late by 0.3, 1 and 5 of the
// watchdog's seconds, the final result held back, replies in 1-byte
// chunks, noise before every reply, silence from the middle of the
// operation on, Cancel pressed during that silence, the line cut in the
// middle, echo switched on, an indication inside every multi-line reply,
// replies from the middle on later than their command's time-out, and the
// status poll waiting on an unanswered question when the user starts the
// operation. The entry editor's moves run besides with the program's table
// out of date (an entry added on the handset at the location the move
// goes to), the phone refusing that write after its time-out. The watchdog's second is scaled down so that the table runs
// in a few minutes; Cancel is judged on a longer second, so that a wait
// that counts seconds shows as late as it would be. A few cells run in
// real time (a watchdog second of 1000 ms, the connect chain's steps as a
// user meets them): scaled waits hide what only real ones show.
//
// Each cell is judged on five points:
//   1. the outcome told is true: what the program says it read, wrote or
//      sent is what the phone holds or did, and a read or write that did
//      not finish says so;
//   2. nothing the user had is lost, on the phone or in the program;
//   3. no command waits past its time-out, and Cancel (pressed in the wait
//      window, with the mouse) ends the operation within a second;
//   4. once the fault is gone the same operation works;
//   5. the next operation works, on the link as the fault left it (once
//      the phone is well again; a link the fault closed is connected again
//      by the user, through the connect handshake).
//
// An operation is a row of `operations()`; a fault a row of `faults()`. A
// new operation (the OBEX ones) is one more row: how to set it up on the
// phone, run it, judge its outcome and what it must not lose.

#include "addressbook/address_book.h"
#include "calls/call_diverts.h"
#include "calls/lock_services.h"
#include "calls/operator_tables.h"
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
#include "link/operation_stops.h"
#include "link/phone_identity.h"
#include "link/receive_path.h"
#include "link/ui/frm_wait.h"
#include "link/wait_window.h"
#include "link_fixture.h"
#include "media/binary_files.h"
#include "media/logo_slots.h"
#include "media/melody_slots.h"
#include "media/phone_pictures.h"
#include "obex/obex_services.h"
#include "organiser/organiser_items.h"
#include "organiser/reminder_commands.h"
#include "organiser/reminder_slots.h"
#include "phonebook/phonebook_reader.h"
#include "phonebook/phonebook_store.h"
#include "phonebook/phonebook_writer.h"
#include "phonebook/ui/frm_input_voce_rub.h"
#include "phonesim/addressbook_commands.h"
#include "phonesim/divert_state.h"
#include "phonesim/lock_state.h"
#include "phonesim/media_commands.h"
#include "phonesim/network_commands.h"
#include "phonesim/obex_front_end.h"
#include "phonesim/phone_file_system.h"
#include "phonesim/organiser_commands.h"
#include "phonesim/phonebook_commands.h"
#include "phonesim/picture_commands.h"
#include "phonesim/sms_commands.h"
#include "platform/serial_port.h"
#include "platform/user_prompts.h"
#include "platform/vb.h"
#include "shell/ui/forms.h"
#include "shell/ui/frm_main.h"
#include "sms/sms_reader.h"
#include "sms/sms_sending.h"
#include "sms/sms_storing.h"
#include "sms/sms_table.h"
#include "sms_bench.h"
#include "main_window_events.h"
#include "test_support.h"

#include <QElapsedTimer>
#include <QFile>
#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <QScopeGuard>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <functional>
#include <memory>

using LinkFixture::Kind;

namespace {

// The watchdog's second in most cells, in the cells that press Cancel or
// time the user's wait on a silent or a late phone, and in the cells that
// run in real time.
constexpr int TickMs = 20;
constexpr int CancelTickMs = 150;
constexpr int RealTickMs = 1000;
// What the machine may add to a wait or to Cancel (timers and events under load).
constexpr int SlackMs = 300;
// An operation of more command lines than this is late only around its strike.
constexpr int LongOperation = 50;
// How long a line probe waits for its answer, in the program's seconds.
constexpr int ProbeSeconds = 6;

enum class Fault {
    Delay03,       // every reply 0.3 s late
    Delay1,        // 1 s late
    Delay5,        // 5 s late
    FinalHeld,     // the final result line 1 s after the rest
    Bytes1,        // replies in 1-byte chunks
    Noise,         // noise before every reply
    Silence,       // silent from the middle of the operation on
    CancelSilence, // silent from the middle on, and the user presses Cancel
    Cut,           // the line cut in the middle, before the answer of a command the phone took
    Echo,          // echo switched on
    Indications,   // an indication inside every multi-line reply
    PastTimeout,   // from the middle on, every reply a second later than its command's time-out
    PollWaiting,   // the operation starts while the status poll waits on an unanswered question
    RefusedLate,   // the operation's own write refused, after its time-out (operations with a stale table)
    PollLate,      // the operation starts while the status poll waits; its answer comes the cell's lateMs after its question
    PromptLost,    // the data prompt of a command is lost on the wire: the phone sits at it unheard
    LeftAtPrompt,  // the phone was left at its data prompt before the operation
    Late,          // every answer the cell's lateMs late (in the program's milliseconds)
    StruckLate,    // the answer to the cell's strikeAt line lateMs late, every other at once
    StruckSlow,    // the answer to the cell's strikeAt line sent in parts lateMs apart, its first line at once
    ProbeLookalike // a line like a line probe's answer inside the answer to the cell's strikeAt line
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
    case Fault::PastTimeout: return "slower than the time-out";
    case Fault::PollWaiting: return "status poll waiting";
    case Fault::RefusedLate: return "stale table, refused after the time-out";
    case Fault::PollLate: return "status poll answering late";
    case Fault::PromptLost: return "prompt never seen";
    case Fault::LeftAtPrompt: return "left at its prompt";
    case Fault::Late: return "every answer late";
    case Fault::StruckLate: return "one answer late";
    case Fault::StruckSlow: return "one answer sent slowly";
    case Fault::ProbeLookalike: return "a line like a probe's answer";
    }
    return "";
}

const QList<Fault> &faults()
{
    static const QList<Fault> all = {Fault::Delay03, Fault::Delay1, Fault::Delay5, Fault::FinalHeld, Fault::Bytes1,
                                     Fault::Noise, Fault::Silence, Fault::CancelSilence, Fault::Cut, Fault::Echo,
                                     Fault::Indications, Fault::PastTimeout, Fault::PollWaiting};
    return all;
}

// A fault that stops the operation part way: its outcome may be a failure,
// told as one.
bool interrupts(Fault f)
{
    return f == Fault::Silence || f == Fault::CancelSilence || f == Fault::Cut || f == Fault::PastTimeout
        || f == Fault::RefusedLate || f == Fault::Late;
}

// A fault under which the cell times the user's wait in the program's
// seconds: on a longer second, so that a wait that counts seconds shows as
// late as it would be.
bool timesTheWait(Fault f)
{
    return f == Fault::CancelSilence || f == Fault::Silence || f == Fault::Late || f == Fault::StruckLate
        || f == Fault::StruckSlow || f == Fault::ProbeLookalike;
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

// The program's time since start(), in milliseconds of its second: every
// tick of the watchdog while it is armed is one second, however late a busy
// machine lets it come; while it is not armed (the engine's settling of the
// line between commands, which it times itself, and the program's work
// between commands), the machine's clock counts. A wait that counts seconds
// is measured as the program counts them.
class ProgramClock
{
public:
    void start()
    {
        ms = 0;
        span.start();
        QObject::connect(&Watchdog::TimerOUT(), &QTimer::timeout, &guard, [this] {
            ms += Watchdog::TickMs();
            span.restart();
        });
        sampler.setInterval(2);
        QObject::connect(&sampler, &QTimer::timeout, &guard, [this] { look(); });
        sampler.start();
    }
    bool isValid() const { return span.isValid(); }
    qint64 elapsed()
    {
        look();
        return ms;
    }

private:
    void look()
    {
        const qint64 step = span.restart();
        if (!Watchdog::IsArmed())
            ms += step;
    }

    QObject guard;
    QTimer sampler;
    QElapsedTimer span;
    qint64 ms = 0;
};

// The bench of one cell: the main window, the phone on the link, what was
// shown, and the measures of point 3.
struct Cell {
    Kind kind = Kind::Serial;
    Fault fault = Fault::Delay03;
    int tickMs = TickMs;
    // The command line at which an interrupting fault strikes (instead of
    // the operation's count of lines), and whether it struck.
    QByteArray strikeAt;
    bool struck = false;
    // Since the fault struck (or, on a late phone, since the phone took the
    // operation's first line): the user's wait it causes, in the program's
    // seconds.
    ProgramClock sinceStrike;
    void markStruck()
    {
        if (!struck)
            sinceStrike.start();
        struck = true;
    }
    // How late the status poll's answer comes (PollLate).
    int lateMs = 0;
    std::unique_ptr<SmsBench::Bench> bench;
    std::unique_ptr<Prompts::ScriptedPrompts> prompts;
    frmMain *w = nullptr;

    PhoneSim::Phone &phone() { return bench->link.phone; }

    // Point 3: the longest a command waited past its time-out (in watchdog
    // ticks, as milliseconds of this cell's second), and how long Cancel took.
    qint64 worstOverrunMs = 0;
    QString worstCommand;
    qint64 cancelMs = -1;
    bool cancelOffered = true;
};

// Watches the engine: the seconds each command waits, from the moment the
// phone receives its line, counted in the watchdog's own ticks while the
// engine is busy with it (the engine's settling of the line before a
// command disarms the watchdog: no command's wait), against the time-out
// the engine armed (the longest it armed since: the next command's, armed
// before the phone has its line, is not this one's), counted from the
// command line or from the last part of its answer. A
// tick is the program's second, however late a busy machine lets it come:
// a wait that runs past its limit shows as ticks the limit did not allow.
class WaitWatch
{
public:
    explicit WaitWatch(Cell &c) : cell(c)
    {
        QObject::connect(&c.phone(), &PhoneSim::Phone::lineReceived, &guard, [this](const QByteArray &line) {
            ticks = 0;
            limit = 0;
            lastLine = QString::fromLatin1(line);
        });
        // Inside an answer, the limit is the silence since its last part.
        QObject::connect(&c.phone(), &PhoneSim::Phone::output, &guard, [this] { ticks = 0; });
        QObject::connect(&Watchdog::TimerOUT(), &QTimer::timeout, &guard, [this] { tick(); });
    }

private:
    void tick()
    {
        if (!AtEngine::Busy() || lastLine.isEmpty())
            return;
        ++ticks;
        limit = qMax(limit, Watchdog::Tag());
        const qint64 over = qint64(ticks - limit - 1) * cell.tickMs;
        if (over > cell.worstOverrunMs) {
            cell.worstOverrunMs = over;
            cell.worstCommand = lastLine;
        }
    }

    Cell &cell;
    QObject guard;
    int ticks = 0;
    int limit = 0;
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
    // Run under RefusedLate alone: the phone changed behind the program's
    // back once `prepare` read it, and refuses the write that begins with
    // `refusedLate`, after its time-out.
    std::function<void(Cell &)> stale = nullptr;
    QByteArray refusedLate = {};
    // Strike in OBEX mode instead: at this OBEX request of the operation.
    int obexStrikeAfter = 0;
    // Run only in the rows of its own (below the table), not under every fault.
    bool ownRowsOnly = false;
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

// A phonebook read that stopped short was told as the table shows it: the
// entries that arrived are shown (text 977), or, of a memory none of whose
// entries arrived, that it could not be read (text 1421, naming it).
bool incompletePhonebookReadTold(Cell &c)
{
    for (int m = 0; m < PbMemoryCount; ++m) {
        if (PbLoaded[m])
            continue;
        bool arrived = false;
        for (int location = 1; location <= PbMaxLocations; ++location)
            arrived = arrived || !Phonebooks[m][location].Pos.isEmpty();
        const QString text = arrived ? Txt(977) : Txt(1421).arg(PbMemoryNames.value(m));
        for (const QString &told : c.prompts->messages())
            if (told.startsWith(text))
                return true;
    }
    return false;
}

QString check(bool ok, const QString &what)
{
    return ok ? QString() : what;
}

// A read that did not finish: the user was told (text `key` and why).
QString toldIncomplete(Cell &c, int key, const char *what)
{
    return check(shownContains(c, key), QStringLiteral("incomplete %1 not told").arg(QLatin1String(what)));
}

// The smallest standard MIDI file: one track holding its end.
const QByteArray TinyMidi = QByteArray::fromHex("4D546864000000060000000100604D54726B0000000400FF2F00");

QByteArray fileBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The element of the organiser table on slot `slot`, or -1.
int organiserIndexOfSlot(int slot)
{
    for (int i = 1; i < OrganiserItems.size(); ++i)
        if (OrganiserItems.at(i).Pos == slot)
            return i;
    return -1;
}

// The add command of the phone memory's page, as the user gives it: the
// page's node clicked, the command, name and number typed into the entry
// editor, OK clicked. True when the table holds the new entry afterwards.
bool addEntryInEditor(Cell &c, const QString &name, const QString &number, int location)
{
    TestSupport::clickNode(c.w, QStringLiteral("RUB_TEL"));
    QTimer::singleShot(0, c.w, [&name, &number] {
        frmInputVoceRub *e = Forms::slot<frmInputVoceRub>().data();
        if (!e || !e->isVisible())
            return;
        e->txtNome->selectAll();
        QTest::keyClicks(e->txtNome, name);
        e->txtNumero->selectAll();
        QTest::keyClicks(e->txtNumero, number);
        QTest::mouseClick(e->pOK, Qt::LeftButton);
        // A write that failed leaves the editor open: the user closes it.
        if (QPointer<frmInputVoceRub> still = Forms::slot<frmInputVoceRub>(); still && still->isVisible())
            still->pAnnulla_Click();
    });
    c.w->AddRubrica();
    const PhonebookEntry &entry = Phonebooks[MemoryPhone][location];
    return entry.Nome == name && entry.Numero == number;
}

// The edit command on the phone memory's page, as the user gives it: the
// page's node clicked, the row of `location` selected, `typed` typed into
// the editor's location box, OK clicked, `answers` given to its questions.
// True when OK closed the editor (the program told the change made).
bool editEntryInEditor(Cell &c, int location, const QString &typed, const QList<Prompts::Answer> &answers)
{
    TestSupport::clickNode(c.w, QStringLiteral("RUB_TEL"));
    QTreeWidgetItem *row = c.w->List1->topLevelItem(c.w->IndexDi(location) - 1);
    if (!row)
        return false;
    c.w->List1->clearSelection();
    c.w->List1->setCurrentItem(row);
    row->setSelected(true);
    c.prompts->answers = answers;
    bool closed = false;
    QTimer::singleShot(0, c.w, [&typed, &closed] {
        frmInputVoceRub *e = Forms::slot<frmInputVoceRub>().data();
        if (!e || !e->isVisible())
            return;
        e->txtMem->selectAll();
        QTest::keyClicks(e->txtMem, typed);
        QTest::mouseClick(e->pOK, Qt::LeftButton);
        // A write that failed leaves the editor open: the user closes it.
        QPointer<frmInputVoceRub> still = Forms::slot<frmInputVoceRub>();
        closed = !still || !still->isVisible();
        if (!closed)
            still->pAnnulla_Click();
    });
    c.w->EditRubrica();
    return closed;
}

// The phone memory's locations 1 to 5, on the phone and in the table.
QStringList phoneMemoryOnPhone(Cell &c)
{
    QStringList names;
    const auto &entries = PhoneSim::phonebooksOf(c.phone()).memory("ME").entries;
    for (int location = 1; location <= 5; ++location)
        names << entries.value(location).name;
    return names;
}

QStringList phoneMemoryInTable()
{
    QStringList names;
    for (int location = 1; location <= 5; ++location)
        names << (Phonebooks[MemoryPhone][location].Pos.isEmpty() ? QString() : Phonebooks[MemoryPhone][location].Nome);
    return names;
}

// A move in the editor judged: told made, the phone holds `made`; not, it
// holds `kept` (nothing lost) and the user read that it was not made, or
// that its outcome is unknown; the table shows what the phone holds.
QString judgeEditorMove(Cell &c, bool told, const QStringList &made, const QStringList &kept)
{
    const QStringList phone = phoneMemoryOnPhone(c);
    if (phone != (told ? made : kept))
        return QStringLiteral("told %1, the phone holds %2").arg(told ? "made" : "not made", phone.join(u','));
    if (!told && !shownContains(c, 266) && !shownContains(c, 963))
        return QStringLiteral("the move not made, and the user not told");
    return check(phoneMemoryInTable() == phone, QStringLiteral("the table shows ") + phoneMemoryInTable().join(u','));
}

// The page of `key` opened from another (one that reads nothing); on a
// phone silent since its last command, the page shows what it lacks as
// unavailable, and the user reads it with the page's Refresh.
void openPageAsTheUser(Cell &c, const QString &key)
{
    const bool silent = AtEngine::PhoneSilent();
    TestSupport::clickNode(c.w, QStringLiteral("LIST"));
    TestSupport::clickNode(c.w, key);
    if (silent)
        TestSupport::clickToolbar(c.w, QStringLiteral("pAggiorna"));
}

// An entry added on the handset at the phone memory's location 3, after
// the program read it.
void xenoAddedOnTheHandset(Cell &c)
{
    PhoneSim::phonebooksOf(c.phone()).memory("ME").entries[3] = {"+39023333", 129, "Xeno"};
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
             if (told) {
                 // A connect that succeeds says nothing of a time-out.
                 for (const QString &m : c.prompts->messages())
                     if (m == u"Timeout" || m.startsWith(Txt(100)))
                         return QStringLiteral("connected, after a box that said \"%1\"").arg(m);
                 return check(PhoneModel == 5 && PhoneInfo.Manufacturer.contains(u"SIEMENS"), QStringLiteral("connected to a phone it did not identify"));
             }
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
             return check(incompletePhonebookReadTold(c), QStringLiteral("incomplete phonebook read not told"));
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
        {"phonebook add entry",
         [](Cell &) { Modulo1::ReadPhonebookMemory(MemoryPhone); },
         1,
         [](Cell &c) { return addEntryInEditor(c, QStringLiteral("Dora"), QStringLiteral("+39024444"), 3); },
         [](Cell &c, bool told) -> QString {
             const QString name = PhoneSim::phonebooksOf(c.phone()).memory("ME").entries.value(3).name;
             if (told)
                 return check(name == u"Dora", QStringLiteral("add told done, phone holds \"%1\"").arg(name));
             return check(name.isEmpty() || name == u"Dora", QStringLiteral("location 3 holds ") + name);
         }},
        {"locks",
         [](Cell &c) {
             LocksLoaded = false;
             PhoneSim::LockState::setLocked(c.phone(), "SC", 0, true);
             PhoneSim::LockState::setLocked(c.phone(), "AO", 1, true);
         },
         4,
         [](Cell &) {
             Modulo1::QueryLocks();
             return LocksLoaded;
         },
         [](Cell &c, bool told) -> QString {
             if (told)
                 return check(LockStates[2][0] == 1 && LockStates[4][0] == 1 && LockStates[5][0] == 0,
                              QStringLiteral("locks told read but differ from the phone's"));
             return toldIncomplete(c, OperationStop::NotAllReadText, "lock read");
         }},
        {"diverts",
         [](Cell &c) {
             DivertsLoaded = false;
             PhoneSim::DivertState::setEntry(c.phone(), 0, 1, {true, "+39333111", 145, 0});
         },
         2,
         [](Cell &) {
             Modulo1::ReadCallDiverts();
             return DivertsLoaded;
         },
         [](Cell &c, bool told) -> QString {
             if (told)
                 return check(CallDiverts[0].Stato[0] == 1 && CallDiverts[0].Numero[0] == u"+39333111",
                              QStringLiteral("diverts told read but differ from the phone's"));
             return toldIncomplete(c, OperationStop::NotAllReadText, "divert read");
         }},
        {"operator names",
         [](Cell &) {
             OperatorNames.clear();
             OperatorNamesLoaded = false;
         },
         0,
         [](Cell &) { return Modulo1::ReadOperatorNames() && OperatorNamesLoaded; },
         [](Cell &c, bool told) -> QString {
             if (told)
                 return check(Modulo1::OperatorNameOf(QStringLiteral("22201")) == u"I TIM",
                              QStringLiteral("operator names told read but differ"));
             return toldIncomplete(c, OperationStop::NotAllReadText, "operator name read");
         }},
        {"preferred operators",
         [](Cell &c) { PhoneSim::networksOf(c.phone()).preferred = {{1, "22201"}, {3, "22210"}}; },
         1,
         [](Cell &) { return Modulo1::ReadPreferredOperators(false); },
         [](Cell &c, bool told) -> QString {
             if (told)
                 return check(PreferredOperators[0].Codice == u"22201" && PreferredOperators[1].Codice == EmptyOperatorCode
                                  && PreferredOperators[2].Codice == u"22210",
                              QStringLiteral("preferred operators told read but differ"));
             return toldIncomplete(c, OperationStop::NotAllReadText, "preferred operator read");
         }},
        {"network search",
         [](Cell &c) { PhoneSim::networksOf(c.phone()).searchMs = 2 * c.tickMs; },
         0,
         [](Cell &) {
             QList<quint8> statuses;
             return Modulo1::ScanOperators(statuses);
         },
         [](Cell &c, bool told) -> QString {
             if (told) {
                 QStringList found, held;
                 for (const OperatorEntry &e : std::as_const(AvailableOperators))
                     found << vb::Trim(e.Codice);
                 for (const PhoneSim::SimNetworks::Network &n : std::as_const(PhoneSim::networksOf(c.phone()).networks))
                     held << QString::fromLatin1(n.code);
                 return check(found == held, QStringLiteral("search told done, found ") + found.join(u','));
             }
             return toldIncomplete(c, OperationStop::SearchFailedText, "network search");
         }},
        {"melodies",
         [](Cell &c) {
             MelodieCustom = 4;
             MelodySlotTable = QList<bool>(4, false);
             PhoneSim::phoneMediaOf(c.phone()).melodies = {{1, TinyMidi}};
             QFile::remove(MelodySlots::localFile(MelodySlots::slotOfIndex(1)));
         },
         3,
         [](Cell &c) { return Modulo1::ReadMelodiesFromPhone() == 1 && !shownContains(c, OperationStop::NotAllReadText); },
         [](Cell &c, bool told) -> QString {
             if (told)
                 return check(MelodySlotTable == QList<bool>{false, true, false, false}
                                  && fileBytes(MelodySlots::localFile(MelodySlots::slotOfIndex(1))) == TinyMidi,
                              QStringLiteral("melodies told read but differ"));
             return toldIncomplete(c, OperationStop::NotAllReadText, "melody read");
         }},
        {"logo",
         [](Cell &) {
             LogoSlot = 0;
             LogoLoaded = false;
             QFile::remove(LogoSlots::localFile());
         },
         0,
         [](Cell &) { return Modulo1::ReadLogoFromPhone(); },
         [](Cell &c, bool told) -> QString {
             if (told)
                 return check(fileBytes(LogoSlots::localFile()) == PhoneSim::phonePicturesOf(c.phone()).bitmaps.value(0),
                              QStringLiteral("logo told read but differs"));
             return toldIncomplete(c, OperationStop::NotAllReadText, "logo read");
         }},
        {"s55 pictures",
         [](Cell &c) {
             // An S55 (a phone with a file system) that shows no picture
             // file: the read is its three questions.
             if (c.phone().profile().value("filesystem").isEmpty())
                 c.phone().profile() = PhoneSim::ModelProfile::builtIn(QStringLiteral("s55"));
             PhoneSim::phonePicturesOf(c.phone()).pictures.clear();
             PhoneModel = 11;
             LogoLoaded = false;
         },
         1,
         [](Cell &) { return Modulo1::ReadFlexPictures() && LogoLoaded; },
         [](Cell &c, bool told) -> QString {
             if (told)
                 return QString();
             return !LogoLoaded ? toldIncomplete(c, OperationStop::NotAllReadText, "picture read")
                                : QStringLiteral("pictures marked as read after a read that did not finish");
         }},
        {"s55 picture downloads",
         [](Cell &c) {
             // An S55 that shows a logo and a wallpaper file: the read is
             // its three questions and two downloads.
             if (c.phone().profile().value("filesystem").isEmpty())
                 c.phone().profile() = PhoneSim::ModelProfile::builtIn(QStringLiteral("s55"));
             PhoneSim::SimPhonePictures &pictures = PhoneSim::phonePicturesOf(c.phone());
             pictures.pictures = {{102, "/Pictures/Logo.bmp"}, {103, "/Pictures/Sunset.bmp"}};
             PhoneModel = 11;
             LogoLoaded = false;
             for (PhonePictures::Kind kind : {PhonePictures::Kind::Logo, PhonePictures::Kind::Wallpaper})
                 QFile::remove(PhonePictures::localFile(kind));
         },
         3,
         [](Cell &) { return Modulo1::ReadFlexPictures() && LogoLoaded; },
         [](Cell &c, bool told) -> QString {
             // Each copy there is holds the phone's file whole.
             PhoneSim::PhoneFileSystem &files = PhoneSim::ObexFrontEnd::of(c.phone()).files();
             const std::pair<PhonePictures::Kind, QStringList> shown[] = {
                 {PhonePictures::Kind::Logo, {QStringLiteral("Pictures"), QStringLiteral("Logo.bmp")}},
                 {PhonePictures::Kind::Wallpaper, {QStringLiteral("Pictures"), QStringLiteral("Sunset.bmp")}}};
             int copies = 0;
             for (const auto &[kind, path] : shown) {
                 const QString local = PhonePictures::localFile(kind);
                 if (!QFile::exists(local))
                     continue;
                 ++copies;
                 const PhoneSim::PhoneFileSystem::Node *node = files.find(path);
                 if (!node || fileBytes(local) != node->data)
                     return QStringLiteral("the copy of %1 differs from the phone's file").arg(path.last());
             }
             if (told)
                 return check(copies == 2, QStringLiteral("read told done with %1 copies").arg(copies));
             if (LogoLoaded)
                 return QStringLiteral("pictures marked as read after a read that did not finish");
             // Stopped by Cancel: it says so.
             if (c.fault == Fault::CancelSilence && c.struck
                 && !c.prompts->messages().join(u'\n').contains(OperationStop::Reason(OperationStop::Why::Cancelled)))
                 return QStringLiteral("a read cancelled during its downloads did not say it was cancelled: ")
                     + c.prompts->messages().join(u'|');
             return toldIncomplete(c, OperationStop::NotAllReadText, "picture read");
         },
         true,
         nullptr,
         {},
         2},
        {"reminder write",
         [](Cell &) {},
         0,
         [](Cell &) {
             const QDate day(2005, 6, 5);
             const QTime at(9, 30);
             return Modulo1::SendReminder(5, day, at, day, at, QStringLiteral("Meeting 2"),
                                          ReminderCommands::categoryCode(0), QString(), false, true);
         },
         [](Cell &c, bool told) -> QString {
             const QByteArray held = PhoneSim::reminderSlotsOf(c.phone()).objects.value(5);
             if (told)
                 return check(held.contains("Meeting 2"), QStringLiteral("write told done, slot 5 holds ") + QString::fromLatin1(held));
             return check(held.contains("Meeting"), QStringLiteral("slot 5 lost its reminder"));
         }},
        // Anna (location 1) moved to location 3, which the table shows free
        // and the phone holds Xeno at.
        {"phonebook editor move",
         [](Cell &) { Modulo1::ReadPhonebookMemory(MemoryPhone); },
         0,
         [](Cell &c) { return editEntryInEditor(c, 1, QStringLiteral("3"), {}); },
         [](Cell &c, bool told) -> QString {
             return judgeEditorMove(c, told, {"", "Bruno", "Anna", "", "Carla"}, {"Anna", "Bruno", "Xeno", "", "Carla"});
         },
         true,
         xenoAddedOnTheHandset, "AT+CPBW=3,"},
        // Anna (location 1) to location 5, Carla's: Carla to move to the
        // first free location after 1, 3, which the table shows free and
        // the phone holds Xeno at. The program looks at 3 first and moves
        // Carla to 4, the place really free; Anna's write is the one refused.
        {"phonebook occupant move",
         [](Cell &) { Modulo1::ReadPhonebookMemory(MemoryPhone); },
         0,
         [](Cell &c) { return editEntryInEditor(c, 1, QStringLiteral("5"), {Prompts::No, Prompts::Ok}); },
         [](Cell &c, bool told) -> QString {
             // Carla's place: 3, or 4 when the handset took 3.
             const QString third = phoneMemoryOnPhone(c).value(2);
             const QStringList made = third == u"Xeno" ? QStringList{"", "Bruno", "Xeno", "Carla", "Anna"}
                                                       : QStringList{"", "Bruno", "Carla", "", "Anna"};
             return judgeEditorMove(c, told, made, {"Anna", "Bruno", third == u"Xeno" ? third : QString(), "", "Carla"});
         },
         true,
         xenoAddedOnTheHandset, "AT+CPBW=5,"},
        {"reminder write-back",
         [](Cell &) {
             Modulo1::ReadReminders();
             const int index = organiserIndexOfSlot(30);
             if (index >= 0)
                 OrganiserItems[index].Testo = QStringLiteral("Holiday 2");
         },
         1,
         [](Cell &) { return ReminderCommands::writeBack() < 0; },
         [](Cell &c, bool told) -> QString {
             const auto &held = PhoneSim::reminderSlotsOf(c.phone()).objects;
             if (!held.value(2).contains("Dentist") || !held.value(5).contains("Meeting") || !held.value(30).contains("Holiday"))
                 return QStringLiteral("a reminder was lost");
             return check(!told || held.value(30).contains("Holiday 2"), QStringLiteral("write-back told done, slot 30 holds the old one"));
         }},
        // The pages as the user opens them, with nothing read yet: the
        // phonebook page reads every memory, the SMS page the service
        // centre and both SMS memories.
        {"phonebook page",
         [](Cell &) { std::fill(PbLoaded.begin(), PbLoaded.begin() + PbMemoryCount, false); },
         0,
         [](Cell &c) {
             openPageAsTheUser(c, QStringLiteral("RUB_TEL"));
             return std::all_of(PbLoaded.begin(), PbLoaded.begin() + PbMemoryCount, [](bool loaded) { return loaded; });
         },
         [](Cell &c, bool told) -> QString {
             if (told)
                 return check(phonebookNames() == QStringList{"Anna=+39021111", "Bruno=+39022222", "Carla=+39025555"},
                              QStringLiteral("phonebook page told read but differs: ") + phonebookNames().join(u','));
             return check(incompletePhonebookReadTold(c), QStringLiteral("incomplete phonebook read not told"));
         },
         true, nullptr, {}, 0, true},
        {"sms summary page",
         [](Cell &) {
             SmscLoaded = false;
             SmsTableLoaded = false;
         },
         0,
         [](Cell &c) {
             openPageAsTheUser(c, QStringLiteral("SMS"));
             return SmscLoaded && SmsTableLoaded;
         },
         [](Cell &c, bool told) -> QString {
             if (told)
                 return check(SmsTable[1].Testo == u"Ciao" && SmsTable[3].Testo == u"Domani", QStringLiteral("SMS page told read but differs"));
             return check(shownContains(c, 891), QStringLiteral("SMS read that stopped not told"));
         },
         true, nullptr, {}, 0, true},
    };
    return all;
}

// The longest the user waits once the phone has fallen silent, in the
// program's seconds: the first-answer wait of the command that meets the
// silence (a read's 6 s, however long its reply may be; any other
// command's whole limit), then one line probe of 6 s, and no more. Every
// read ends within 12 s.
int silentWaitSeconds(const Operation &op)
{
    constexpr int FirstAnswerSeconds = 6;
    static const QHash<QByteArray, int> longer = {
        {"network search", 60},     // AT+COPS=?: the phone listens to the networks first
        {"address book write", 20}, // AT^SBNW=vcf of a card's part
        {"sms 3-part send", 10},    // AT+CMGS= of the second part
    };
    return longer.value(op.name, FirstAnswerSeconds) + ProbeSeconds;
}

// The longest the user waits once the cell's fault strikes, in its
// milliseconds; -1 where the cell does not time it. On a silent phone (or
// one slower than the time-outs), as above; silent in OBEX mode, the OBEX
// layer waits for its response on the machine's clock (TOutRaw) and then
// goes back to commands. A reply holding a line like a probe's answer is
// a phone that answers at once: a second.
qint64 waitBoundMs(const Operation &op, const Cell &c)
{
    switch (c.fault) {
    case Fault::Silence:
    case Fault::Late:
    case Fault::StruckLate: {
        const qint64 wait = qint64(silentWaitSeconds(op)) * c.tickMs;
        if (op.obexStrikeAfter > 0 && c.strikeAt.isEmpty())
            return ReceivePath::TOutRaw().interval() + wait;
        return wait;
    }
    case Fault::ProbeLookalike:
        return c.tickMs;
    default:
        return -1;
    }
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

// Calls `strike` for the command line at which an interrupting fault
// strikes, as the phone takes it (before it answers it): the cell's
// `strikeAt` line, or else the line after the operation's first
// `strikeAfter` lines; and for every line after it when `everyLine`.
void onStrike(Cell &c, const Operation &op, bool everyLine, const std::function<void()> &strike)
{
    if (op.obexStrikeAfter > 0 && c.strikeAt.isEmpty()) {
        // At the OBEX request after the operation's first `obexStrikeAfter`
        // (its CONNECT and downloads: the line carries no command then).
        auto requests = std::make_shared<int>(0);
        auto struck = std::make_shared<bool>(false);
        QObject::connect(&PhoneSim::ObexFrontEnd::of(c.phone()), &PhoneSim::ObexFrontEnd::requestReceived, &c.phone(),
                         [&c, requests, struck, after = op.obexStrikeAfter, everyLine, strike] {
                             ++*requests;
                             if (*struck && !everyLine)
                                 return;
                             if (*requests == after + 1 || *struck) {
                                 *struck = true;
                                 c.markStruck();
                                 strike();
                             }
                         });
        return;
    }
    auto lines = std::make_shared<int>(0);
    auto struck = std::make_shared<bool>(false);
    const QByteArray at = c.strikeAt;
    const int after = op.strikeAfter;
    QObject::connect(&c.phone(), &PhoneSim::Phone::lineReceived, &c.phone(),
                     [&c, lines, struck, at, after, everyLine, strike](const QByteArray &line) {
                         ++*lines;
                         const bool now = at.isEmpty() ? *lines == after + 1 : line == at;
                         if (*struck && !everyLine)
                             return;
                         if (now || *struck) {
                             *struck = true;
                             c.markStruck();
                             strike();
                         }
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
    case Fault::CancelSilence:
        // In OBEX mode there is no next command line: silent at once.
        onStrike(c, op, false, [&phone, obex = op.obexStrikeAfter > 0] {
            if (obex)
                phone.setSilent(true);
            else
                phone.setSilentAfter(0);
        });
        break;
    case Fault::Cut:
        // The phone takes the line (a prompt it gives keeps it waiting for
        // data), and the line goes before its answer.
        onStrike(c, op, false, [&phone] { QTimer::singleShot(0, &phone, [&phone] { phone.cutLine(); }); });
        break;
    case Fault::PastTimeout:
        if (op.obexStrikeAfter > 0) {
            // The time-out the engine armed for the line the phone takes.
            onStrike(c, op, true, [&phone, t] { phone.setReplyDelay((Watchdog::Tag() + 1) * t); });
            break;
        }
        // Each line's answer a second after the program has given up on it:
        // held until the watchdog's next expiry, whatever the machine's load.
        LinkFixture::releaseHeldAnswersAfterEachTimeout(phone, t);
        onStrike(c, op, true, [&phone] { phone.holdAnswers(); });
        break;
    case Fault::PollWaiting:
        // The battery poll's question goes unanswered (see runUnderFault).
        phone.script("AT+CBC", QByteArray());
        break;
    case Fault::RefusedLate:
        // Refused, the answer two of the program's seconds past the
        // time-out the engine armed; every other line answered at once.
        phone.script(op.refusedLate, "\r\nERROR\r\n", 1, PhoneSim::Phone::Match::Prefix);
        QObject::connect(&phone, &PhoneSim::Phone::lineReceived, &phone, [&c, &phone, at = op.refusedLate, t](const QByteArray &line) {
            if (!line.startsWith(at))
                return;
            c.struck = true;
            LinkFixture::answerAfterTimeout(phone, 2 * t);
        });
        break;
    case Fault::PollLate:
        // The battery poll's answer comes late, within its time-out or
        // past it; the user's operation starts meanwhile.
        phone.script("AT+CBC", QList<PhoneSim::Phone::Timed>{{QByteArray("\r\n+CBC: 0,80\r\n\r\nOK\r\n"), c.lateMs}});
        break;
    case Fault::PromptLost:
        phone.losePrompt();
        break;
    case Fault::LeftAtPrompt: {
        // An earlier session left it there: a message announced, its prompt
        // lost with that session.
        const bool echo = phone.echo();
        phone.setEcho(false);
        phone.losePrompt();
        phone.feed("AT+CMGW=19,2\r");
        phone.clearReceived();
        phone.setEcho(echo);
        break;
    }
    case Fault::Late:
        phone.setReplyDelay(c.lateMs * t / 1000);
        QObject::connect(&phone, &PhoneSim::Phone::lineReceived, &phone, [&c] {
            if (!c.sinceStrike.isValid())
                c.sinceStrike.start();
        });
        break;
    case Fault::StruckLate:
    case Fault::StruckSlow:
        QObject::connect(&phone, &PhoneSim::Phone::lineReceived, &phone, [&c, &phone, t](const QByteArray &line) {
            const bool now = line == c.strikeAt;
            if (now)
                c.markStruck();
            if (c.fault == Fault::StruckLate)
                phone.setReplyDelay(now ? c.lateMs * t / 1000 : 0);
            else // in parts of 64 bytes: the first holds the reply's first line whole
                phone.setChunking(now ? 64 : 0, c.lateMs * t / 1000);
        });
        break;
    case Fault::ProbeLookalike:
        // What a bridge or another phone may put into a reply while no line
        // probe is owed: a line like a probe's answer ("100") among a
        // phonebook's entries.
        onStrike(c, op, false, [&phone] { phone.injectIntoNextReply("\r\n100\r\n", PhoneSim::Phone::Placement::Middle); });
        break;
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
    // What the phone has on its way stays on its way, late as it is (what
    // it holds a second after now).
    PhoneSim::Phone &phone = c.phone();
    if (phone.holdingAnswers())
        phone.resumeAnswers(c.tickMs);
    QObject::disconnect(&Watchdog::TimerOUT(), nullptr, &phone, nullptr);
    phone.setSilentAfter(-1);
    phone.setCutAfter(-1);
    phone.setSilent(false);
    phone.setFastTiming();
    phone.setChunking(0, 0);
    phone.setGarbageBeforeReplies({});
    phone.setEcho(false);
    phone.clearScripts();
    QObject::disconnect(&phone, &PhoneSim::Phone::lineReceived, &phone, nullptr);
    QObject::disconnect(&PhoneSim::ObexFrontEnd::of(phone), &PhoneSim::ObexFrontEnd::requestReceived, &phone, nullptr);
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

// Connects as the user does (the connect command and its handshake);
// true when the phone is connected and identified. The handshake's probes
// wait one or two seconds: scaled down to a few milliseconds, a busy
// machine could take a phone that answers at once for a silent one, so
// they run on a longer second here.
bool connectAsTheUser(Cell &c)
{
    constexpr int HandshakeTickMs = 250;
    const int tick = qMax(c.tickMs, HandshakeTickMs);
    Watchdog::setTickMsForTests(tick);
    ConnectHandshake::setStepIntervalMsForTests(tick);
    const auto back = qScopeGuard([&c] {
        Watchdog::setTickMsForTests(c.tickMs);
        ConnectHandshake::setStepIntervalMsForTests(c.tickMs);
    });
    Link::PortaChiudi();
    if (c.kind == Kind::Serial) {
        if (!c.bench->link.pty->isOpen())
            c.bench->link.pty = std::make_unique<PhoneSim::PtyEndpoint>(c.bench->link.phone);
        Link::MSComm1().setDevicePath(c.bench->link.pty->slavePath());
    } else if (!QTest::qWaitFor([&c] { return !c.bench->link.tcp->hasClient(); }, 5000)) {
        return false;
    }
    c.w->Connetti();
    const bool ended = QTest::qWaitFor([&c] {
        return !c.w->TimerEcho->isActive() && !c.w->TimerGetT->isActive() && !HandshakeBusy && !AtEngine::InFlight();
    }, 60 * tick + 30000);
    if (!ended)
        return false;
    PollAllowed = true;
    return Connected && PhoneInfo.Identified;
}

// Points 4 and 5: the operation, with no fault, done and judged true;
// empty when it is, else what went wrong.
QString runsWithoutFault(Cell &c, const Operation &op)
{
    op.prepare(c);
    c.prompts->shown.clear();
    const bool told = op.run(c);
    if (!told)
        return QStringLiteral("it failed");
    return op.judge(c, told);
}

// Runs the operation as the cell's fault wants it started: while the
// status poll waits on its unanswered question, or on its own.
bool runUnderFault(Cell &c, const Operation &op)
{
    if (c.fault != Fault::PollWaiting && c.fault != Fault::PollLate)
        return op.run(c);
    bool told = false;
    bool ran = false;
    QTimer::singleShot(c.tickMs, c.w, [&] {
        told = op.run(c);
        ran = true;
    });
    c.w->BatteryPollTicks = 77;
    c.w->Timer1_Timer();
    if (!QTest::qWaitFor([&ran] { return ran; }, 600 * c.tickMs))
        qWarning("the operation did not run");
    return told;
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

namespace {

int operationNamed(const char *name)
{
    for (int o = 0; o < operations().size(); ++o)
        if (qstrcmp(operations().at(o).name, name) == 0)
            return o;
    return -1;
}

} // namespace

void tst_operation_faults::operationUnderFault_data()
{
    QTest::addColumn<int>("operation");
    QTest::addColumn<Fault>("fault");
    QTest::addColumn<Kind>("kind");
    QTest::addColumn<int>("tickMs"); // 0: the fault's scaled tick
    QTest::addColumn<QByteArray>("strikeAt");
    QTest::addColumn<int>("lateMs");
    for (int o = 0; o < operations().size(); ++o) {
        // The operations of a stale table: under their late refusal alone.
        if (operations().at(o).ownRowsOnly)
            continue;
        if (operations().at(o).stale) {
            QTest::addRow("%s / %s", operations().at(o).name, nameOf(Fault::RefusedLate))
                << o << Fault::RefusedLate << Kind::Serial << 0 << QByteArray() << 0;
            continue;
        }
        for (Fault f : faults()) {
            const Operation &op = operations().at(o);
            if (f == Fault::CancelSilence && !op.showsWait)
                continue; // nothing to press: it shows no wait window
            // The poll waits for the user's operations: the status poll and
            // the connect command are none.
            if (f == Fault::PollWaiting && (!op.showsWait || qstrcmp(op.name, "connect") == 0))
                continue;
            // Line noise is a fault of the AT text: an OBEX response it
            // precedes is no packet (the OBEX layer takes none).
            if (f == Fault::Noise && op.obexStrikeAfter > 0)
                continue;
            QTest::addRow("%s / %s", op.name, nameOf(f)) << o << f << Kind::Serial << 0 << QByteArray() << 0;
            // The link itself at stake: over the bridge socket too.
            if (f == Fault::Cut || f == Fault::CancelSilence)
                QTest::addRow("%s / %s / tcp", op.name, nameOf(f)) << o << f << Kind::Socket << 0 << QByteArray() << 0;
        }
    }
    // In real time: Cancel while the phone is silent in the middle of the
    // identification, and the store of a three-part message with a phone
    // slower than the time-out from its second part on.
    //   Then the status poll answering a user's add late, inside its
    // time-out and past it; the prompt of a message stored or sent lost on
    // the wire; a phone left at its prompt before the connect; and a phone
    // that answers each command of the connect a second late (over the
    // serial line, where it used to raise a "Timeout" box), or holds its
    // final result back a second.
    const int connect = operationNamed("connect");
    const int store = operationNamed("sms store");
    const int send = operationNamed("sms 3-part send");
    const int add = operationNamed("phonebook add entry");
    const int pictures = operationNamed("s55 picture downloads");
    QTest::addRow("connect / delay 1 s / real time") << connect << Fault::Delay1 << Kind::Serial << RealTickMs << QByteArray() << 0;
    for (Kind k : {Kind::Serial, Kind::Socket}) {
        const char *link = k == Kind::Serial ? "" : " / tcp";
        QTest::addRow("connect / cancel in silence at AT+CPWD=? / real time%s", link)
            << connect << Fault::CancelSilence << k << RealTickMs << QByteArray("AT+CPWD=?") << 0;
        QTest::addRow("sms store / slower than the time-out / real time%s", link)
            << store << Fault::PastTimeout << k << RealTickMs << QByteArray() << 0;
        QTest::addRow("s55 picture downloads / cancel in silence / real time%s", link)
            << pictures << Fault::CancelSilence << k << RealTickMs << QByteArray() << 0;
        for (int late : {4800, 5500, 6500})
            QTest::addRow("phonebook add entry / status poll answering at %d ms / real time%s", late, link)
                << add << Fault::PollLate << k << RealTickMs << QByteArray() << late;
        for (int o : {store, send})
            QTest::addRow("%s / prompt never seen%s", operations().at(o).name, link)
                << o << Fault::PromptLost << k << 0 << QByteArray() << 0;
        QTest::addRow("connect / left at its prompt / real time%s", link)
            << connect << Fault::LeftAtPrompt << k << RealTickMs << QByteArray() << 0;
        QTest::addRow("connect / final result held back / real time%s", link)
            << connect << Fault::FinalHeld << k << RealTickMs << QByteArray() << 0;
    }
    // A phonebook read silent at its range read (a limit of 120 s for the
    // reply); a phone that is slow but answers: a network search whose
    // every answer comes 62 s late, a phonebook write whose every answer
    // comes 8 s late, a range read whose answer begins 8 s late, and one
    // whose lines come in parts 5 s apart.
    const int read = operationNamed("phonebook read");
    const QByteArray rangeRead("AT+CPBR=1,20");
    QTest::addRow("phonebook read / silence at its range read") << read << Fault::Silence << Kind::Serial << 0 << rangeRead << 0;
    QTest::addRow("network search / every answer 62 s late")
        << operationNamed("network search") << Fault::Late << Kind::Serial << 0 << QByteArray() << 62000;
    QTest::addRow("phonebook write / every answer 8 s late")
        << operationNamed("phonebook write") << Fault::Late << Kind::Serial << 0 << QByteArray() << 8000;
    QTest::addRow("phonebook read / its range read begun 8 s late") << read << Fault::StruckLate << Kind::Serial << 0 << rangeRead << 8000;
    // (A pause as long as the first-answer wait inside an answer is a
    // silence: parts 5 s apart are a slow phone.)
    QTest::addRow("phonebook read / its range read in parts 5 s apart") << read << Fault::StruckSlow << Kind::Serial << 0 << rangeRead << 5000;
    // A line like a line probe's answer where no probe is owed: a reply's
    // text like any other.
    QTest::addRow("phonebook read / 031 among its entries") << read << Fault::ProbeLookalike << Kind::Serial << 0 << rangeRead << 0;
    // A phone that falls silent where an operation of many questions asks
    // one that is no read of its data: the identification, the way back
    // to the GSM character set between two phonebook memories, the service
    // centre before the SMS memories. Each stops there and tells it once.
    QTest::addRow("connect / silence at AT+CGSN") << connect << Fault::Silence << Kind::Serial << 0 << QByteArray("AT+CGSN") << 0;
    QTest::addRow("phonebook page / silence at AT+CSCS=\"GSM\"")
        << operationNamed("phonebook page") << Fault::Silence << Kind::Serial << 0 << QByteArray("AT+CSCS=\"GSM\"") << 0;
    QTest::addRow("sms summary page / silence at AT+CSCA?")
        << operationNamed("sms summary page") << Fault::Silence << Kind::Serial << 0 << QByteArray("AT+CSCA?") << 0;
}

void tst_operation_faults::operationUnderFault()
{
    QFETCH(int, operation);
    QFETCH(Fault, fault);
    QFETCH(Kind, kind);
    QFETCH(int, tickMs);
    QFETCH(QByteArray, strikeAt);
    QFETCH(int, lateMs);
    const Operation &op = operations().at(operation);

    Cell c;
    c.kind = kind;
    c.fault = fault;
    c.tickMs = tickMs > 0 ? tickMs : timesTheWait(fault) ? CancelTickMs : TickMs;
    c.strikeAt = strikeAt;
    c.lateMs = lateMs;
    LinkFixture::resetLinkLayer(c.tickMs);
    // The hooks the program installs at start that the link layer's reset
    // cleared: the AT engine leaves OBEX mode before a command.
    ObexServices::install();
    ConnectHandshake::setStepIntervalMsForTests(c.tickMs);
    c.bench = std::make_unique<SmsBench::Bench>(kind);
    c.prompts = std::make_unique<Prompts::ScriptedPrompts>();
    // Where the phone falls silent at a chosen question, the user reads it
    // in Italian: the one message the operation shows is the program's own,
    // in the user's language.
    const bool silentAt = fault == Fault::Silence && !strikeAt.isEmpty();
    const int language = silentAt ? StringTable::Italian : StringTable::English;
    PhoneModel = 5;
    LangBase = StringTable::BaseOf(language);
    Modulo1::InitTables();
    Modulo1::InitGroupNames();
    c.w = TestSupport::showMainWindow(5, language);
    InstallWaitWindow();
    if (kind == Kind::Serial)
        Link::MSComm1().setDevicePath(c.bench->link.pty->slavePath());
    fillPhone(c);
    QVERIFY(openAsConnected(c));
    SmscNumber = QStringLiteral("+393401234567");
    SmscLoaded = true;
    op.prepare(c);
    if (op.stale)
        op.stale(c);
    c.phone().clearReceived();
    c.prompts->shown.clear();

    applyFault(c, op);
    WaitWatch watch(c);

    // Cancel: pressed with the mouse in the wait window once the phone has
    // been silent for a second and a half (Cancel offered by then). The
    // cancelled operation has ended when its wait window goes (what the
    // program does next, a page that reads the phone again, is an operation
    // of its own, with a Cancel of its own).
    QElapsedTimer sinceCancel;
    TestSupport::WindowGone cancelledWaitGone(sinceCancel);
    if (fault == Fault::CancelSilence) {
        auto *press = new QTimer(&c.phone());
        press->setSingleShot(true);
        QObject::connect(press, &QTimer::timeout, &c.phone(), [&c, &sinceCancel, &cancelledWaitGone] {
            frmWait *wait = CurrentWaitWindow();
            if (!wait || !wait->isVisible() || !wait->pAnnulla->isVisible()) {
                c.cancelOffered = false;
                return;
            }
            cancelledWaitGone.watch(wait);
            sinceCancel.start();
            TestSupport::giveCancel(wait);
        });
        // The first line the phone leaves unanswered starts the count.
        onStrike(c, op, false, [&c, press] { press->start(c.tickMs * 3 / 2); });
    }

    QElapsedTimer ran;
    ran.start();
    const bool told = runUnderFault(c, op);
    const qint64 ranMs = ran.elapsed();
    const qint64 waitedMs = c.sinceStrike.isValid() ? c.sinceStrike.elapsed() : -1;
    const QList<QByteArray> linesSent = c.phone().receivedLines();
    if (sinceCancel.isValid())
        c.cancelMs = cancelledWaitGone.goneMs >= 0 ? cancelledWaitGone.goneMs : sinceCancel.elapsed();

    // Silent at a chosen question: one message, the operation's own, in
    // the user's language, saying the phone stopped answering (never the
    // engine's bare "Timeout" beside it); nothing asked after the silence
    // but the engine's line probe.
    if (silentAt) {
        const QStringList shown = c.prompts->messages();
        QVERIFY2(shown.size() == 1, qPrintable(QStringLiteral("%1 messages: ").arg(shown.size()) + shown.join(u'|')));
        QVERIFY2(shown.first().contains(Txt(895)), qPrintable(shown.first()));
        const qsizetype at = linesSent.indexOf(strikeAt);
        QVERIFY(at >= 0);
        for (const QByteArray &after : linesSent.mid(at + 1))
            QVERIFY2(AtEngine::IsLineProbe(QString::fromLatin1(after)), after.constData());
    }

    // 1 and 2: the outcome told, nothing lost. An operation in which the
    // phone fell silent (or the line went) is not done.
    const QString judged = op.judge(c, told);
    QVERIFY2(judged.isEmpty(), qPrintable(judged));
    if (interrupts(fault) && fault != Fault::PastTimeout && c.struck)
        QVERIFY2(!told, "told done though the phone stopped answering in the middle");
    if (!interrupts(fault) && fault != Fault::Delay5 && fault != Fault::PromptLost)
        QVERIFY2(told, "a fault the phone rides out made the operation fail");
    // A phone left at its prompt is back within a few seconds: the connect
    // takes little longer than with a phone at commands (two steps of the
    // connect chain, then its commands).
    if (fault == Fault::LeftAtPrompt)
        QVERIFY2(ranMs <= 5 * c.tickMs, qPrintable(QStringLiteral("the connect took %1 ms").arg(ranMs)));
    // The prompt never seen: the operations after it work, with no reconnect.
    if (fault == Fault::PromptLost) {
        for (const char *name : {"phonebook read", "sms read", "phonebook write"}) {
            fillPhone(c); // the content each operation's judge expects
            const QString after = runsWithoutFault(c, operations().at(operationNamed(name)));
            QVERIFY2(after.isEmpty(), qPrintable(QStringLiteral("%1 after the lost prompt: %2").arg(QLatin1String(name), after)));
        }
        QVERIFY(Connected);
    }
    // The user's wait once the fault struck (on a late phone, once it took
    // the first line), where the cell times it (waitBoundMs).
    if (const qint64 boundMs = waitBoundMs(op, c); waitedMs >= 0 && boundMs >= 0) {
        qInfo("the user waited %.1f s (at most %.1f s)", double(waitedMs) / c.tickMs, double(boundMs) / c.tickMs);
        QVERIFY2(waitedMs <= boundMs + SlackMs, qPrintable(QStringLiteral("the user waited %1 s, at most %2 s")
                                                               .arg(double(waitedMs) / c.tickMs, 0, 'f', 1)
                                                               .arg(double(boundMs) / c.tickMs, 0, 'f', 1)));
    }
    // A slow phone that answers is never cut: what it answers is taken, and
    // the command it is slow with goes once.
    if (fault == Fault::StruckLate || fault == Fault::StruckSlow || fault == Fault::ProbeLookalike
        || (fault == Fault::Late && op.name == QByteArrayView("network search"))) {
        QVERIFY2(told, "the phone's answer was not taken");
        const QByteArray slow = fault == Fault::Late ? QByteArray("AT+COPS=?") : c.strikeAt;
        QCOMPARE(linesSent.count(slow), 1);
    }
    // 3: no wait past its time-out; Cancel offered and within a second.
    QVERIFY2(c.worstOverrunMs <= SlackMs,
             qPrintable(QStringLiteral("\"%1\" waited %2 ms past its time-out").arg(c.worstCommand).arg(c.worstOverrunMs)));
    if (fault == Fault::CancelSilence) {
        QVERIFY2(c.cancelOffered, "no Cancel in the wait window during the silence");
        const int limitMs = tickMs > 0 ? 1000 : c.tickMs + SlackMs;
        QVERIFY2(c.cancelMs >= 0 && c.cancelMs <= limitMs,
                 qPrintable(QStringLiteral("Cancel took %1 ms (a second is %2 ms here)").arg(c.cancelMs).arg(c.tickMs)));
    }
    QVERIFY(!WaitWindow::IsShown());
    QVERIFY(!AtEngine::InFlight());
    // A line cut under the program: not connected at once, and the window
    // shows it without waiting for its status timer.
    if (fault == Fault::Cut) {
        QVERIFY(!Connected);
        QTRY_COMPARE_WITH_TIMEOUT(c.w->sbarPanel(1)->text(), Txt(78), 500);
    }

    // 5: the next operation works, once the phone is well, on the link as
    // the fault left it (or connected again by the user when it is gone).
    clearFault(c);
    // What the phone had on its way (answers past their time-outs) still
    // comes first, late as it is: the user starts the next operation while
    // it is on its way, so that it comes while that operation's line probe
    // waits, within half the probe's wait. (Started at once after a way back
    // from OBEX mode, whose "+++" and AT each ran past their limits and
    // whose ATE0 took one of their late answers, ATE0's own answer is due
    // just as the next probe's limit ends, the probe's answer right behind
    // it: which of the two came first was left to the machine's speed.)
    QVERIFY2(QTest::qWaitFor([&c] { return c.phone().outputDueInMs() <= ProbeSeconds * c.tickMs / 2; }, 600 * c.tickMs),
             "the phone's late answers are not due within ten minutes");
    if (!Connected || !Link::PortaAperta())
        QVERIFY2(connectAsTheUser(c), "the phone could not be connected again");
    fillPhone(c);
    const QString next = runsWithoutFault(c, op);
    QVERIFY2(next.isEmpty(), qPrintable(QStringLiteral("the next operation: ") + next));

    // 4: the fault gone, the operation works.
    Watchdog::setTickMsForTests(TickMs);
    c.tickMs = TickMs;
    fillPhone(c);
    QVERIFY(openAsConnected(c));
    const QString again = runsWithoutFault(c, op);
    QVERIFY2(again.isEmpty(), qPrintable(QStringLiteral("once the fault was gone: ") + again));
}

QTEST_MAIN(tst_operation_faults)
#include "tst_operation_faults.moc"
#include "user_clicks.h"
