// Every write and delete that can lose its answer, as one table against the
// simulated phone: the operations (rows of `operations()`) under each way
// the answer goes missing once the phone has made the change, or the phone
// refuses it:
//   - the answer comes after the command's time-out;
//   - the line is cut right after the command went out (a pseudo-terminal);
//   - the IrDA bridge's socket closes right after it went out (TCP);
//   - the phone refuses the change;
//   - the answer is late and the user presses Cancel in the wait window;
// and, for the writes whose lost answer is settled by reading back what
// the phone holds, with the program's picture of the phone out of date (a
// change made on the handset since the program read it):
//   - the phone refuses the change, after the time-out;
//   - the phone makes it, its answer after the time-out.
// The watchdog's second is scaled down (Cancel is judged on a longer one).
// An answer after the time-out is held by the phone until the program's
// wait for it has run out, then sent on the phone's clock: it is late on a
// machine with every core busy too.
//
// Each cell is judged on five points:
//   1. the outcome told is true against what the phone holds (its store
//      read directly): told done, the phone holds the change; told failed,
//      it does not; or the user was told the outcome is unknown and the
//      program's copy is marked for a new read;
//   2. nothing is lost: the phone holds the old content or the new, and the
//      program shows what the phone holds unless it said it does not know;
//   3. no command waits past its time-out;
//   4. Cancel, pressed with the mouse where the wait window offers it, ends
//      the operation within a second;
//   5. once the fault is gone the same operation works.

#include "addressbook/address_book.h"
#include "addressbook/slot_transfer.h"
#include "addressbook/vcard_codec.h"
#include "codecs/hex_codec.h"
#include "core/model_tables.h"
#include "core/string_table.h"
#include "link/at_engine.h"
#include "link/at_link.h"
#include "link/at_watchdog.h"
#include "link/link_state.h"
#include "link/ui/frm_wait.h"
#include "link/wait_window.h"
#include "link_fixture.h"
#include "obex/irmc_stores.h"
#include "obex/obex_exchange.h"
#include "obex/obex_state.h"
#include "obex_fixture.h"
#include "organiser/irmc_organiser_store.h"
#include "organiser/organiser_items.h"
#include "organiser/reminder_slots.h"
#include "phonebook/phonebook_reader.h"
#include "phonebook/phonebook_store.h"
#include "phonebook/phonebook_writer.h"
#include "phonesim/addressbook_commands.h"
#include "phonesim/organiser_commands.h"
#include "phonesim/phonebook_commands.h"
#include "phonesim/sms_commands.h"
#include "platform/user_prompts.h"
#include "sms/sms_reader.h"
#include "sms/sms_storing.h"
#include "sms/sms_table.h"
#include "sms_bench.h"
#include "test_support.h"

#include <QElapsedTimer>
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
// The OBEX waits (raw time-out, the wait for a late answer, the offer of
// Cancel) at this part of their length.
constexpr double ObexScale = 0.2;
// What a busy machine may add to a wait or to Cancel.
constexpr int SlackMs = 300;

enum class Condition {
    Late,         // the answer comes after the time-out
    Cut,          // the line cut right after the command went out
    BridgeClosed, // the bridge's socket closed right after it went out
    Refused,      // the phone refuses the change
    CancelLate,   // the answer is late, and the user presses Cancel
    StaleRefused, // the program's picture out of date; the phone refuses, after the time-out
    StaleMade     // the program's picture out of date; the phone makes it, its answer after the time-out
};

const char *nameOf(Condition c)
{
    switch (c) {
    case Condition::Late: return "answer after the time-out";
    case Condition::Cut: return "line cut after the command";
    case Condition::BridgeClosed: return "bridge closed after the command";
    case Condition::Refused: return "refused";
    case Condition::CancelLate: return "cancel while the answer is late";
    case Condition::StaleRefused: return "stale table, refused after the time-out";
    case Condition::StaleMade: return "stale table, answer after the time-out";
    }
    return "";
}

bool isStale(Condition c)
{
    return c == Condition::StaleRefused || c == Condition::StaleMade;
}

// The bench of one cell: the phone on the link, what was shown, and the
// measures of points 3 and 4.
struct Cell {
    Kind kind = Kind::Serial;
    Condition condition = Condition::Late;
    int tickMs = TickMs;
    std::unique_ptr<ObexFixture::ModelPhoneOnLink> link;
    std::unique_ptr<Prompts::ScriptedPrompts> prompts;

    PhoneSim::Phone &phone() { return link->phone; }
    PhoneSim::ObexFrontEnd &obex() { return link->obex; }
    bool toldUnknown() const
    {
        const QString text = Txt(963);
        for (const QString &m : prompts->messages())
            if (m.startsWith(text))
                return true;
        return false;
    }

    qint64 worstOverrunMs = 0;
    QElapsedTimer sinceCancel;
    bool cancelOffered = true;
    // A late answer held by the phone went out only once the program's
    // wait for it had run out.
    bool answeredAfterTimeout = false;
};

// Point 3: the longest an engine wait ran past the time-out it was armed
// with, on the program's clock: a wait is the time the watchdog stays
// armed while a command is in flight.
class WaitClock
{
public:
    explicit WaitClock(Cell &c) : cell(c)
    {
        QObject::connect(&timer, &QTimer::timeout, &timer, [this] { look(); });
        timer.start(1);
    }

private:
    void look()
    {
        const bool waiting = AtEngine::Busy() && Watchdog::IsArmed();
        if (!waiting) {
            armed.invalidate();
            return;
        }
        if (!armed.isValid() || Watchdog::Tag() != tag) {
            armed.start();
            tag = Watchdog::Tag();
        }
        cell.worstOverrunMs = std::max(cell.worstOverrunMs, armed.elapsed() - qint64(tag + 1) * cell.tickMs);
    }

    Cell &cell;
    QTimer timer;
    QElapsedTimer armed;
    int tag = -1;
};

// One operation: the model it runs on, the phone's content and the
// program's tables before it, the command (or data) that makes the change
// and the one the phone refuses, how it runs, whether the phone holds the
// change, and what the program must show.
struct Operation {
    const char *name;
    QString model; // the simulated phone's model file
    std::function<void(Cell &)> prepare;
    // The command line that makes the change (when `data`, the data that
    // follows its prompt does; when `obex`, the OBEX request it is), and
    // the command line a refusal answers.
    std::function<bool(const QByteArray &)> isChange;
    bool data = false;
    QByteArray refused;
    std::function<bool(Cell &)> run;
    std::function<bool(Cell &)> phoneHolds;
    // Point 2 beyond the phone: what the program shows after a run it told
    // `told`, the phone holding the change or not; empty when it holds.
    std::function<QString(Cell &, bool told, bool holds)> shown;
    // The program's copy is marked for a new read.
    std::function<bool()> markedStale;
    bool obex = false;
    // The program's picture made out of date: the phone changed behind its
    // back once `prepare` read it (none: no such cells), and which of the
    // two stale conditions the operation meets.
    std::function<void(Cell &)> stale = nullptr;
    Condition staleCondition = Condition::StaleRefused;
    // A data write refused: the phone refuses the data of part `part`.
    std::function<void(Cell &, int part)> refuseData = nullptr;
};

QString check(bool ok, const QString &what)
{
    return ok ? QString() : what;
}

// --- the phonebook -------------------------------------------------------

PhoneSim::SimPhonebookMemory &simPhonebook(Cell &c)
{
    return PhoneSim::phonebooksOf(c.phone()).memory("SM");
}

// The program shows at location 2 what the phone holds there.
QString phonebookShown(bool, const QString &held)
{
    const PhonebookEntry &e = Phonebooks[MemorySim][2];
    const QString shown = e.Pos.isEmpty() ? QString() : e.Nome;
    return check(shown == held, QStringLiteral("the program shows \"%1\" at location 2, the phone holds \"%2\"").arg(shown, held));
}

// --- SMS ----------------------------------------------------------------

PhoneSim::SimSmsMemory &simSms(Cell &c, const char *memory)
{
    return PhoneSim::smsStoreOf(c.phone()).memory(memory);
}

// Both memories of six places: the SIM holds two messages, the phone
// memory none; the table read from them.
void fillSms(Cell &c)
{
    simSms(c, "SM").capacity = 6;
    simSms(c, "SM").messages = {{1, {1, SmsBench::deliverPdu(QStringLiteral("Ciao"))}},
                                {3, {1, SmsBench::deliverPdu(QStringLiteral("Domani"))}}};
    simSms(c, "ME").capacity = 6;
    simSms(c, "ME").messages.clear();
    SmscNumber = QStringLiteral("+393401234567");
    SmscLoaded = true;
    Modulo1::ReadSmsMemory();
}

// The table shows at `slot` a message exactly when the phone holds one.
QString smsShown(int slot, bool phoneHolds)
{
    const bool shown = SmsTable[size_t(slot)].inUse();
    return check(shown == phoneHolds, QStringLiteral("slot %1 shows %2 message, the phone holds %3")
                                          .arg(slot)
                                          .arg(shown ? "a" : "no", phoneHolds ? "one" : "none"));
}

// --- the address book's slots and the reminders' --------------------------

// The announcement of an object's last part ("<prefix><part>,<parts>", the
// two equal): the phone takes the object with that part's data.
bool isLastPart(const QByteArray &line, const QByteArray &prefix)
{
    if (!line.startsWith(prefix))
        return false;
    const QList<QByteArray> numbers = line.mid(prefix.size()).split(',');
    return numbers.size() == 2 && numbers.at(0) == numbers.at(1);
}

QByteArray card(const QByteArray &name, const QByteArray &number)
{
    return "BEGIN:VCARD\r\nVERSION:1.0\r\nN:" + name + "\r\nTEL;CELL:" + number + "\r\nEND:VCARD\r\n";
}

PhoneSim::SimContactSlots &contactSlots(Cell &c)
{
    return PhoneSim::contactSlotsOf(c.phone());
}

// The phone holds one contact, in slot 3; the table holds it as a read
// of that slot left it.
void fillContactSlots(Cell &c)
{
    contactSlots(c).lastSlot = 500;
    contactSlots(c).cards = {{3, card("Rossi;Mario", "+3934703")}};
    AddressBookTable::resetToFreeElement();
    QVERIFY(Modulo1::ParseVCard(Modulo1::TextToHex(QString::fromLatin1(contactSlots(c).cards.value(3))), 0, 3, false));
    AddressBookLoaded = true;
}

// The value of a card's or object's line `name` ("N:", "DESCRIPTION:").
QString valueOf(const QString &text, const QString &name)
{
    const qsizetype at = text.indexOf(QStringLiteral("\r\n") + name);
    return at < 0 ? QString() : text.mid(at + 2 + name.size()).section(u'\r', 0, 0);
}

// The table's card of slot 3 is the one the phone holds there.
QString contactCardShown(Cell &c)
{
    const qint16 index = Modulo1::FindAddressBookById(3);
    const QString held = valueOf(QString::fromLatin1(contactSlots(c).cards.value(3)), QStringLiteral("N:"));
    const QString shown = index >= 0 ? valueOf(Modulo1::HexToText(AddressBook.at(index).VCardHex), QStringLiteral("N:")) : QString();
    return check(shown == held, QStringLiteral("the table's card of slot 3 has N:%1, the phone's N:%2").arg(shown, held));
}

QByteArray reminder(int day, const QByteArray &text)
{
    const QByteArray d = QByteArray::number(day).rightJustified(2, '0');
    return "BEGIN:VCALENDAR\r\nVERSION:1.0\r\nBEGIN:VEVENT\r\nCATEGORIES:MISCELLANEOUS\r\nDALARM:200506" + d
        + "T083000\r\nDTSTART:200506" + d + "T083000\r\nDESCRIPTION:" + text + "\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n";
}

PhoneSim::SimReminderSlots &reminderSlots(Cell &c)
{
    return PhoneSim::reminderSlotsOf(c.phone());
}

void fillReminders(Cell &c)
{
    reminderSlots(c).count = 10;
    reminderSlots(c).objects = {{2, reminder(2, "Dentist")}, {5, reminder(5, "Meeting")}};
    Modulo1::ReadReminders();
}

// The organiser shows at slot 5 what the phone holds there.
QString reminderShown(Cell &c)
{
    const QString held = valueOf(QString::fromLatin1(reminderSlots(c).objects.value(5)), QStringLiteral("DESCRIPTION:"));
    const qint16 index = Modulo1::FindOrganiserById(5);
    const QString shown = index >= 0 ? OrganiserItems.at(index).Testo : QString();
    return check(shown == held, QStringLiteral("the organiser shows \"%1\" at slot 5, the phone holds \"%2\"").arg(shown, held));
}

// --- the IrMC stores (S55) ----------------------------------------------

PhoneSim::PhoneFileSystem::Node *luidFolder(Cell &c, const char *store)
{
    return c.obex().files().find({QStringLiteral("telecom"), QString::fromLatin1(store), QStringLiteral("luid")});
}

QByteArray luidEntry(Cell &c, const char *store, const char *name)
{
    const PhoneSim::PhoneFileSystem::Node *entry = luidFolder(c, store)->child(QString::fromLatin1(name));
    return entry ? entry->data : QByteArray();
}

// The final put of an entry (or its delete): the request the phone makes
// the change with.
bool isFinalPut(const QByteArray &request)
{
    return !request.isEmpty() && quint8(request.at(0)) == 0x82;
}

// Puts `object` into a store's luid folder as entry `name`, in place of
// the one there.
void putEntry(Cell &c, const char *store, const char *name, const QByteArray &object)
{
    PhoneSim::PhoneFileSystem &fs = c.obex().files();
    if (PhoneSim::PhoneFileSystem::Node *old = luidFolder(c, store)->child(QString::fromLatin1(name)))
        fs.remove(old);
    fs.addFile(luidFolder(c, store), QString::fromLatin1(name), object);
}

// The luid under which the phone holds the contact "Neri", if it does.
QString newContactLuid(Cell &c)
{
    for (const auto &entry : luidFolder(c, "pb")->children)
        if (entry->data.contains("N:Neri;"))
            return entry->name.chopped(4);
    return {};
}

// The address book as read from the phone: contact luid 1 "Rossi" among them.
void fillIrmcBook(Cell &c)
{
    putEntry(c, "pb", "1.vcf", card("Rossi;Mario", "+3934701"));
    const QString added = newContactLuid(c);
    if (!added.isEmpty())
        c.obex().files().remove(luidFolder(c, "pb")->child(added + QStringLiteral(".vcf")));
    ObexFixture::installServices();
    Modulo1::InitGroupNames();
    ModuloMMC::LeggiRubricaIrMC();
}

qint16 contactOfLuid(const QString &luid)
{
    for (qsizetype i = 0; i < AddressBook.size(); ++i)
        if (AddressBook.at(i).Pos >= 0 && AddressBook.at(i).Luid == luid)
            return qint16(i);
    return -1;
}

const QByteArray Appointment = "BEGIN:VCALENDAR\r\nVERSION:1.0\r\nBEGIN:VEVENT\r\nSUMMARY:Dentist\r\n"
                               "DTSTART:20040620T090000\r\nDTEND:20040620T100000\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n";

// The calendar holds one appointment, luid 40; the organiser as read.
void fillIrmcCalendar(Cell &c)
{
    ObexFixture::installServices();
    putEntry(c, "cal", "40.vcs", Appointment);
    ModuloMMC::LeggiOrganizerIrMC();
}

int itemOfLuid(const QString &luid)
{
    for (qsizetype i = 0; i < OrganiserItems.size(); ++i)
        if (OrganiserItems.at(i).Pos >= 0 && OrganiserItems.at(i).Luid == luid)
            return int(i);
    return -1;
}

const QList<Operation> &operations()
{
    static const QList<Operation> all = {
        {"phonebook write", QStringLiteral("s45"),
         [](Cell &c) {
             auto &sim = simPhonebook(c);
             sim.capacity = 20;
             sim.entries = {{1, {"+39021111", 129, "Anna"}}, {2, {"+39022222", 129, "Bruno"}}};
             Modulo1::ReadPhonebookMemory(MemorySim);
         },
         [](const QByteArray &line) { return line.startsWith("AT+CPBW=2,"); }, false, "AT+CPBW=2,",
         [](Cell &) {
             return Modulo1::WritePhonebookEntry(MemorySim, QStringLiteral("2"), QStringLiteral("Bruna"),
                                                 QStringLiteral("+39029999"), true, true);
         },
         [](Cell &c) { return simPhonebook(c).entries.value(2).name == u"Bruna"; },
         [](Cell &c, bool, bool holds) -> QString {
             const QString held = simPhonebook(c).entries.value(2).name;
             if (held != u"Bruna" && held != u"Bruno" && held != u"Berta")
                 return QStringLiteral("location 2 lost: ") + held;
             return phonebookShown(holds, held);
         },
         [] { return !PbLoaded[MemorySim]; }, false,
         // Location 2 changed on the handset.
         [](Cell &c) { simPhonebook(c).entries[2] = {"+39023333", 129, "Berta"}; }},
        {"phonebook delete", QStringLiteral("s45"),
         [](Cell &c) {
             auto &sim = simPhonebook(c);
             sim.capacity = 20;
             sim.entries = {{1, {"+39021111", 129, "Anna"}}, {2, {"+39022222", 129, "Bruno"}}};
             Modulo1::ReadPhonebookMemory(MemorySim);
         },
         [](const QByteArray &line) { return line == "AT+CPBW=2"; }, false, "AT+CPBW=2",
         [](Cell &) { return Modulo1::WritePhonebookEntry(MemorySim, QStringLiteral("2"), QString(), QString(), true, true); },
         [](Cell &c) { return !simPhonebook(c).entries.contains(2); },
         [](Cell &c, bool, bool holds) -> QString {
             return phonebookShown(holds, simPhonebook(c).entries.contains(2) ? simPhonebook(c).entries.value(2).name : QString());
         },
         [] { return !PbLoaded[MemorySim]; }},
        {"sms delete", QStringLiteral("s45"), fillSms,
         [](const QByteArray &line) { return line == "AT+CMGD=3"; }, false, "AT+CMGD=3",
         [](Cell &) { return Modulo1::DeleteSmsOnPhone(3, true); },
         [](Cell &c) { return !simSms(c, "SM").messages.contains(3); },
         [](Cell &c, bool, bool) -> QString { return smsShown(3, simSms(c, "SM").messages.contains(3)); },
         [] { return !SmsTableLoaded; }},
        {"sms store", QStringLiteral("s45"), fillSms,
         [](const QByteArray &line) { return line.startsWith("AT+CMGW="); }, true, "AT+CMGW=",
         [](Cell &) {
             QString vp = QStringLiteral("FF");
             bool toSim = false;
             return Modulo1::StoreComposedSms(QStringLiteral("A che ora?"), QStringLiteral("+39347123456"), vp, false,
                                              QStringLiteral("00"), 2, toSim);
         },
         [](Cell &c) { return simSms(c, "ME").used() == 1; },
         [](Cell &c, bool, bool) -> QString {
             // The phone memory's first place is the table's slot 7.
             return smsShown(7, simSms(c, "ME").messages.contains(1));
         },
         [] { return !SmsTableLoaded; }, false,
         // The table shows the phone memory's first place used by a
         // message deleted on the handset since: the phone stores there.
         [](Cell &c) {
             simSms(c, "ME").messages = {{1, {1, SmsBench::deliverPdu(QStringLiteral("Vecchio"))}}};
             Modulo1::ReadSmsMemory();
             simSms(c, "ME").messages.clear();
         },
         Condition::StaleMade},
        {"address book slot write", QStringLiteral("s45"), fillContactSlots,
         [](const QByteArray &line) { return isLastPart(line, "AT^SBNW=\"vcf\",3,"); }, true, "AT^SBNW=\"vcf\",3,",
         [](Cell &) {
             const qint16 index = Modulo1::FindAddressBookById(3);
             AddressBook[index].Cognome = QStringLiteral("Rossini");
             return Modulo1::SendContact(index, true, true, true);
         },
         [](Cell &c) { return contactSlots(c).cards.value(3).contains("N:Rossini;"); },
         [](Cell &c, bool, bool) { return contactCardShown(c); },
         [] { return !AddressBookLoaded; }, false,
         // Slot 3's card changed on the handset.
         [](Cell &c) { contactSlots(c).cards[3] = card("Bianchi;Sara", "+39347250"); }, Condition::StaleRefused,
         [](Cell &c, int part) { contactSlots(c).refuseDataOfPart = part; }},
        {"address book slot delete", QStringLiteral("s45"), fillContactSlots,
         [](const QByteArray &line) { return line == "AT^SBNW=\"vcf\",3,0"; }, false, "AT^SBNW=\"vcf\",3,0",
         [](Cell &) { return Modulo1::DeleteContact(Modulo1::FindAddressBookById(3), true, true); },
         [](Cell &c) { return !contactSlots(c).cards.contains(3); },
         [](Cell &, bool, bool holds) -> QString {
             const bool listed = Modulo1::FindAddressBookById(3) >= 0;
             return check(listed != holds, QStringLiteral("the table %1 slot 3's contact, the phone %2")
                                               .arg(listed ? "keeps" : "dropped", holds ? "deleted it" : "keeps it"));
         },
         [] { return !AddressBookLoaded; }},
        {"reminder write", QStringLiteral("s45"), fillReminders,
         [](const QByteArray &line) { return isLastPart(line, "AT^SBNW=\"vcs\",5,"); }, true, "AT^SBNW=\"vcs\",5,",
         [](Cell &) {
             const QDate day(2005, 6, 5);
             return Modulo1::SendReminder(5, day, QTime(13, 0), day, QTime(13, 0), QStringLiteral("Lunch"),
                                          QStringLiteral("MISCELLANEOUS"), QString(), true, true);
         },
         [](Cell &c) { return reminderSlots(c).objects.value(5).contains("DESCRIPTION:Lunch"); },
         [](Cell &c, bool, bool) { return reminderShown(c); },
         [] { return !OrganiserLoaded; }, false,
         // Slot 5's reminder changed on the handset.
         [](Cell &c) { reminderSlots(c).objects[5] = reminder(5, "Party"); }, Condition::StaleRefused,
         [](Cell &c, int part) { reminderSlots(c).refuseDataOfPart = part; }},
        {"reminder delete", QStringLiteral("s45"), fillReminders,
         [](const QByteArray &line) { return line == "AT^SBNW=\"vcs\",5,0"; }, false, "AT^SBNW=\"vcs\",5,0",
         [](Cell &) { return Modulo1::DeleteCalendarEntry(5, true, true); },
         [](Cell &c) { return !reminderSlots(c).objects.contains(5); },
         [](Cell &c, bool, bool) { return reminderShown(c); },
         [] { return !OrganiserLoaded; }},
        {"IrMC contact write", QStringLiteral("s55"), fillIrmcBook, isFinalPut, false, {},
         [](Cell &) {
             const qint16 index = contactOfLuid(QStringLiteral("1"));
             AddressBook[index].Cognome = QStringLiteral("Rossini");
             return Modulo1::SendContact(index, true, true, true);
         },
         [](Cell &c) { return luidEntry(c, "pb", "1.vcf").contains("N:Rossini;"); },
         [](Cell &, bool, bool holds) -> QString {
             const qint16 index = contactOfLuid(QStringLiteral("1"));
             const bool shown = index >= 0 && Modulo1::HexToText(AddressBook.at(index).VCardHex).contains(u"N:Rossini;");
             return check(shown == holds, QStringLiteral("the table's card %1 the new name, the phone's %2")
                                              .arg(shown ? "has" : "lacks", holds ? "has" : "lacks"));
         },
         [] { return !AddressBookLoaded; }, true},
        {"IrMC new contact", QStringLiteral("s55"), fillIrmcBook, isFinalPut, false, {},
         [](Cell &) {
             const int index = AddressBookTable::append();
             AddressBook[index].Cognome = QStringLiteral("Neri");
             AddressBook[index].NumCell = QStringLiteral("+39347");
             AddressBook[index].Pos = qint16(index);
             return Modulo1::SendContact(qint16(index), true, true, true);
         },
         [](Cell &c) { return !newContactLuid(c).isEmpty(); },
         [](Cell &c, bool told, bool holds) -> QString {
             // Told done, the table holds the luid the phone gave it.
             const QString luid = AddressBook.last().Luid;
             return check(!told || (holds && luid == newContactLuid(c)),
                          QStringLiteral("the new contact's luid \"%1\", the phone's \"%2\"").arg(luid, newContactLuid(c)));
         },
         [] { return !AddressBookLoaded; }, true},
        {"IrMC contact delete", QStringLiteral("s55"), fillIrmcBook, isFinalPut, false, {},
         [](Cell &) { return Modulo1::DeleteContact(contactOfLuid(QStringLiteral("1")), true, true); },
         [](Cell &c) { return luidEntry(c, "pb", "1.vcf").isEmpty(); },
         [](Cell &, bool, bool holds) -> QString {
             const bool listed = contactOfLuid(QStringLiteral("1")) >= 0;
             return check(listed != holds, QStringLiteral("the table %1 the contact, the phone %2")
                                               .arg(listed ? "keeps" : "dropped", holds ? "deleted it" : "keeps it"));
         },
         [] { return !AddressBookLoaded; }, true},
        {"IrMC whole address book delete", QStringLiteral("s55"), fillIrmcBook, isFinalPut, false, {},
         [](Cell &) { return IrMCStores::DeleteAddressBookStore(); },
         [](Cell &c) {
             for (const auto &entry : luidFolder(c, "pb")->children)
                 if (entry->name.endsWith(QLatin1String(".vcf")))
                     return false;
             return true;
         },
         [](Cell &, bool, bool) { return QString(); }, // the command empties the table itself
         [] { return !AddressBookLoaded; }, true},
        {"IrMC appointment write", QStringLiteral("s55"), fillIrmcCalendar, isFinalPut, false, {},
         [](Cell &) {
             const int index = itemOfLuid(QStringLiteral("40"));
             OrganiserItems[index].Testo = QStringLiteral("Dentista");
             return OrganiserIrMC::WriteEntry(index, true, true, true);
         },
         [](Cell &c) { return luidEntry(c, "cal", "40.vcs").contains("Dentista"); },
         [](Cell &, bool, bool) { return QString(); },
         [] { return !OrganiserLoaded; }, true},
        {"IrMC appointment delete", QStringLiteral("s55"), fillIrmcCalendar, isFinalPut, false, {},
         [](Cell &) { return Modulo1::DeleteOrganiserItem(itemOfLuid(QStringLiteral("40")), true, true); },
         [](Cell &c) { return luidEntry(c, "cal", "40.vcs").isEmpty(); },
         [](Cell &, bool, bool holds) -> QString {
             const bool listed = itemOfLuid(QStringLiteral("40")) >= 0;
             return check(listed != holds, QStringLiteral("the organiser %1 the appointment, the phone %2")
                                               .arg(listed ? "keeps" : "dropped", holds ? "deleted it" : "keeps it"));
         },
         [] { return !OrganiserLoaded; }, true},
    };
    return all;
}

// The condition, struck at the change: the phone makes the change and its
// answer comes late, or never (the line cut before it goes out); or the
// phone refuses it. With Cancel, the user presses it once the answer is a
// second and a half late.
void applyCondition(Cell &c, const Operation &op)
{
    PhoneSim::Phone &phone = c.phone();
    if (c.condition == Condition::Refused) {
        if (op.obex)
            c.obex().addFault({PhoneSim::ObexFrontEnd::FaultKind::Refuse, op.isChange, 1, QByteArray("\xC3", 1)});
        else
            phone.script(op.refused, "\r\n+CME ERROR: 3\r\n", 1, PhoneSim::Phone::Match::Prefix);
        return;
    }
    auto *press = new QTimer(&phone);
    press->setSingleShot(true);
    QObject::connect(press, &QTimer::timeout, &phone, [&c] {
        frmWait *wait = CurrentWaitWindow();
        if (!wait || !wait->isVisible() || !wait->pAnnulla->isVisible()) {
            c.cancelOffered = false;
            return;
        }
        c.sinceCancel.start();
        TestSupport::giveCancel(wait);
    });
    // Refused after the time-out: the refusal scripted (or, for data, the
    // last part's data refused), then answered late.
    if (c.condition == Condition::StaleRefused && !op.data)
        phone.script(op.refused, "\r\n+CME ERROR: 3\r\n", 1, PhoneSim::Phone::Match::Prefix);
    auto strike = [&c, &op, &phone, press] {
        switch (c.condition) {
        case Condition::Late:
        case Condition::CancelLate:
        case Condition::StaleRefused:
        case Condition::StaleMade:
            if (op.obex) {
                // Past the raw time-out, within the wait for a late answer
                // before the next request.
                phone.setReplyDelay(int((ObexExchange::RawTimeoutMs + ObexExchange::LateQuietMs / 2) * ObexScale));
                if (c.condition == Condition::CancelLate)
                    press->start(int(ObexExchange::OfferCancelAfterMs * ObexScale));
                break;
            }
            if (c.condition != Condition::CancelLate) {
                // One of the program's seconds after its time-out.
                LinkFixture::answerAfterTimeout(phone, c.tickMs, [&c] { c.answeredAfterTimeout = true; });
                break;
            }
            // Two of the program's seconds past the time-out it armed.
            phone.setReplyDelay((Watchdog::Tag() + 2) * c.tickMs);
            press->start(c.tickMs * 3 / 2);
            break;
        case Condition::Cut:
        case Condition::BridgeClosed:
            // Made, and the answer on its way when the line goes.
            phone.setReplyDelay(50);
            QTimer::singleShot(10, &phone, [&phone] { phone.cutLine(); });
            break;
        case Condition::Refused:
            break;
        }
    };
    // 0 waiting for the change, 1 its data next, 2 struck.
    auto state = std::make_shared<int>(0);
    auto onCommand = [&c, &phone, &op, strike, state](const QByteArray &text, bool isData) {
        if (*state == 2) {
            phone.setReplyDelay(0); // the next command is answered at once
        } else if (*state == 1 && isData) {
            *state = 2;
            strike();
        } else if (!isData && op.isChange(text)) {
            *state = op.data ? 1 : 2;
            // The announce "...,<part>,<parts>": that part's data refused.
            if (op.data && c.condition == Condition::StaleRefused)
                op.refuseData(c, text.split(',').value(text.count(',') - 1).toInt());
            if (!op.data)
                strike();
        }
    };
    if (op.obex) {
        QObject::connect(&c.obex(), &PhoneSim::ObexFrontEnd::requestReceived, &phone, [&phone, &op, strike, state](const QByteArray &request) {
            if (*state == 2) {
                phone.setReplyDelay(0);
            } else if (op.isChange(request)) {
                *state = 2;
                strike();
            }
        });
        return;
    }
    QObject::connect(&phone, &PhoneSim::Phone::lineReceived, &phone, [onCommand](const QByteArray &line) { onCommand(line, false); });
    QObject::connect(&phone, &PhoneSim::Phone::dataTaken, &phone, [onCommand](const QByteArray &data) { onCommand(data, true); });
}

void clearCondition(Cell &c)
{
    PhoneSim::Phone &phone = c.phone();
    phone.setFastTiming();
    if (phone.holdingAnswers())
        phone.resumeAnswers(0);
    phone.clearScripts();
    QObject::disconnect(&phone, &PhoneSim::Phone::lineReceived, &phone, nullptr);
    QObject::disconnect(&phone, &PhoneSim::Phone::dataTaken, &phone, nullptr);
    QObject::disconnect(&c.obex(), &PhoneSim::ObexFrontEnd::requestReceived, &phone, nullptr);
    c.obex().clearFaults();
    contactSlots(c).refuseDataOfPart = 0;
    reminderSlots(c).refuseDataOfPart = 0;
    for (QTimer *press : phone.findChildren<QTimer *>(Qt::FindDirectChildrenOnly))
        delete press;
}

// The link open and the phone known, as after a connect.
bool openAsConnected(Cell &c, int model)
{
    if (c.kind == Kind::Serial && !c.link->pty->isOpen())
        c.link->pty = std::make_unique<PhoneSim::PtyEndpoint>(c.link->phone);
    Link::PortaChiudi();
    // The phone on TCP serves one client: the one just closed goes first.
    if (c.kind == Kind::Socket && !QTest::qWaitFor([&c] { return !c.link->tcp->hasClient(); }, 5000))
        return false;
    if (!c.link->open())
        return false;
    PhoneModel = quint8(model);
    Connected = true;
    LinkIdle = true;
    PollAllowed = true;
    return true;
}

int modelIndexOf(const QString &model)
{
    return model == u"s55" ? 11 : 5;
}

// Points 1 and 2 of a run that the program told `told`.
QString judge(Cell &c, const Operation &op, bool told)
{
    const bool holds = op.phoneHolds(c);
    if (told && !holds)
        return QStringLiteral("told done, the phone does not hold the change");
    if (!told) {
        const bool unknown = c.toldUnknown();
        if (unknown && !op.markedStale())
            return QStringLiteral("the outcome told unknown, the program's copy not marked for a new read");
        if (!unknown && holds)
            return QStringLiteral("told failed, the phone holds the change");
        if (unknown)
            return QString(); // the program said it does not know what the phone holds
    }
    return op.shown(c, told, holds);
}

} // namespace

class tst_write_outcomes : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void changeWithLostAnswer_data();
    void changeWithLostAnswer();
};

void tst_write_outcomes::init()
{
    TestSupport::resetProgramState();
    InstallWaitWindow();
    LangBase = StringTable::BaseOf(StringTable::English);
}

void tst_write_outcomes::cleanup()
{
    ObexFixture::reset(5);
}

void tst_write_outcomes::changeWithLostAnswer_data()
{
    QTest::addColumn<int>("operation");
    QTest::addColumn<Condition>("condition");
    for (int o = 0; o < operations().size(); ++o) {
        const Operation &op = operations().at(o);
        for (Condition cond : {Condition::Late, Condition::Cut, Condition::BridgeClosed, Condition::Refused, Condition::CancelLate})
            QTest::addRow("%s / %s", op.name, nameOf(cond)) << o << cond;
        if (op.stale)
            QTest::addRow("%s / %s", op.name, nameOf(op.staleCondition)) << o << op.staleCondition;
    }
}

void tst_write_outcomes::changeWithLostAnswer()
{
    QFETCH(int, operation);
    QFETCH(Condition, condition);
    const Operation &op = operations().at(operation);
    const int model = modelIndexOf(op.model);

    Cell c;
    c.condition = condition;
    c.kind = condition == Condition::BridgeClosed ? Kind::Socket : Kind::Serial;
    c.tickMs = condition == Condition::CancelLate ? CancelTickMs : TickMs;
    ObexFixture::reset(model);
    Watchdog::setTickMsForTests(c.tickMs);
    c.link = std::make_unique<ObexFixture::ModelPhoneOnLink>(c.kind, op.model);
    ObexFixture::scaleWaits(ObexScale, c.obex());
    ObexExchange::setWaitScaleForTests(ObexScale);
    c.phone().setFastTiming();
    c.prompts = std::make_unique<Prompts::ScriptedPrompts>();
    Modulo1::InitTables();
    QVERIFY(openAsConnected(c, model));
    op.prepare(c);
    if (isStale(condition))
        op.stale(c);
    c.prompts->shown.clear();

    applyCondition(c, op);
    WaitClock clock(c);
    const bool told = op.run(c);
    const qint64 cancelMs = c.sinceCancel.isValid() ? c.sinceCancel.elapsed() : -1;

    // The late answer came after the program's time-out.
    const bool heldLate = !op.obex && (condition == Condition::Late || isStale(condition));
    QVERIFY2(!heldLate || c.answeredAfterTimeout, "the phone's late answer never went out after the time-out");
    // 1 and 2.
    const QString judged = judge(c, op, told);
    QVERIFY2(judged.isEmpty(), qPrintable(judged));
    // 3 and 4.
    QVERIFY2(c.worstOverrunMs <= SlackMs, qPrintable(QStringLiteral("a command waited %1 ms past its time-out").arg(c.worstOverrunMs)));
    // (An operation whose wait offers no Cancel has run as with a late answer.)
    if (condition == Condition::CancelLate && c.cancelOffered)
        QVERIFY2(cancelMs >= 0 && cancelMs <= 1000, qPrintable(QStringLiteral("Cancel took %1 ms").arg(cancelMs)));
    QVERIFY(!AtEngine::Busy());
    QVERIFY(!WaitWindow::IsShown());

    // 5: the fault gone (and the late answer out), the same operation works.
    QTRY_VERIFY_WITH_TIMEOUT(!c.phone().outputPending(), 10000);
    clearCondition(c);
    Watchdog::setTickMsForTests(TickMs);
    c.tickMs = TickMs;
    QVERIFY(openAsConnected(c, model));
    op.prepare(c);
    c.prompts->shown.clear();
    const bool again = op.run(c);
    QVERIFY2(again && op.phoneHolds(c), "the operation failed once the fault was gone");
    const QString judgedAgain = judge(c, op, again);
    QVERIFY2(judgedAgain.isEmpty(), qPrintable(judgedAgain));
}

QTEST_MAIN(tst_write_outcomes)
#include "tst_write_outcomes.moc"
#include "user_clicks.h"
