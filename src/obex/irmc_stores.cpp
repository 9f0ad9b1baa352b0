#include "obex/irmc_stores.h"

#include "addressbook/address_book.h"
#include "addressbook/vcard_codec.h"
#include "codecs/hex_codec.h"
#include "core/debug_log.h"
#include "core/model_tables.h"
#include "core/string_table.h"
#include "link/link_state.h"
#include "link/lost_answers.h"
#include "link/menu_language.h"
#include "link/operation_stops.h"
#include "link/phone_identity.h"
#include "link/status_queries.h"
#include "link/wait_window.h"
#include "obex/file_operations.h"
#include "obex/folder_navigation.h"
#include "obex/irmc_transfer.h"
#include "obex/obex_bytes.h"
#include "obex/obex_exchange.h"
#include "obex/obex_packets.h"
#include "obex/obex_session.h"
#include "obex/obex_state.h"
#include "organiser/organiser_items.h"
#include "platform/cp1252.h"
#include "platform/user_prompts.h"
#include "platform/vb.h"

#include <QScopeGuard>

#include <optional>

namespace {

const QString AddressBookStore = QStringLiteral("telecom/pb.vcf");
const QString ChangeCounterFile = QStringLiteral("cc.log");
const QString EndOfCard = QStringLiteral("END:VCARD");
// "The phone answered with an identifier for the entry that is not a plain one..."
constexpr int LuidRefusedText = 976;

// OBEX mode, the folder-browsing session and the IRMC-SYNC session, each
// when not open yet; true when the IRMC-SYNC session is open.
// A switch not taken, or a CONNECT the phone did not answer at all, ends
// it there: a silent phone is sent nothing more.
bool openStoreSession()
{
    if (!ObexMode && !ModuloMMC::EntraModoObex())
        return false;
    if (!ObexConnessoFB && !ModuloMMC::ObexConnect(ObexCodes::ConnectFolderBrowsing) && ObexExchange::Unanswered())
        return false;
    if (!ObexConnessoIrMC)
        ModuloMMC::ObexConnect(ObexCodes::ConnectIrMC);
    return ObexConnessoIrMC;
}

bool enterLuidFolder(LuidStore store)
{
    if (InLuidFolder[size_t(store)])
        return true;
    switch (store) {
    case LuidStore::Phonebook: return ModuloMMC::EntraLuidRubrica();
    case LuidStore::Calendar: return ModuloMMC::EntraLuidCalendario();
    case LuidStore::Notes: return ModuloMMC::EntraLuidNote();
    }
    return false;
}

// One entry of a store: where it lives, and how its object is built.
struct EntryJob
{
    LuidStore store = LuidStore::Phonebook;
    QString name;                           // "<luid>.vcf", ".vcf" for a new entry
    std::function<QByteArray()> buildObject; // rebuilds the record's hex text too; empty: cannot be built
    std::function<void(const QString &)> takeLuid;
};

// The steps both single-entry operations share: wait window (with Cancel),
// session, luid folder, change counter, then `act` with the counter;
// `finish` closes.
bool withEntrySession(LuidStore store, bool showWait, bool finish,
                      const std::function<bool(const QString &changeCounter)> &act)
{
    if (showWait)
        Modulo1::ShowWait(Modulo1::DefaultWaitMessage, true);
    bool result = false;
    {
        const ObexExchange::Operation operation;
        if (openStoreSession()) {
            QByteArray counter;
            if (enterLuidFolder(store) && IrMCTransfer::GetStoreObject(ChangeCounterFile, counter, QString(), store))
                result = act(ModuloMMC::BytesToString(counter));
            if (finish && !ObexExchange::Cancelled())
                ModuloMMC::ObexDisconnect(false);
        }
        if (finish)
            ModuloMMC::LeaveObexModeIfAnswering();
    }
    if (showWait)
        Modulo1::HideWait();
    return result;
}

// Tells the user that a store was not read: `text`, after the note that
// the user cancelled when that was why.
void tellNotRead(const QString &text)
{
    // Why, when the phone stopped answering or the link went.
    const QString shown = ObexExchange::Cancelled() ? Txt(924) + u'\n' + text
                                                    : OperationStop::WithReason(text, ObexExchange::WhyStopped());
    Prompts::MsgBox(shown, Prompts::Buttons::Ok, Prompts::Icon::Critical, Modulo1::AppName());
}

// The phone answered a write with a luid that is no plain identifier: it
// was refused, and the user reads that the phone may hold the entry under
// it, so that the store is read again before the entry is changed.
void tellLuidRefused()
{
    Prompts::MsgBox(Txt(LuidRefusedText), Prompts::Buttons::Ok, Prompts::Icon::Warning, Modulo1::AppName());
}

// One change the store's change log lists: an entry modified (or added)
// or deleted, by its luid.
struct LoggedChange
{
    bool deleted = false;
    QString luid;
};

// The changes the phone logged in a store since its change counter read
// `counter` ("<counter>.log" in the luid folder: lines "M:<cc>::<luid>"
// and "D:<cc>::<luid>"); nullopt when the log could not be read.
std::optional<QList<LoggedChange>> changesSince(LuidStore store, const QString &counter)
{
    if (!openStoreSession() || !enterLuidFolder(store))
        return std::nullopt;
    QByteArray bytes;
    if (!IrMCTransfer::GetStoreObject(vb::Trim(counter) + QStringLiteral(".log"), bytes, QString(), store))
        return std::nullopt;
    QList<LoggedChange> changes;
    for (const QString &line : ModuloMMC::BytesToString(bytes).split(u'\n')) {
        const QString text = line.trimmed();
        const qsizetype separator = text.indexOf(QStringLiteral("::"));
        if (separator > 2 && (text.startsWith(u"M:") || text.startsWith(u"D:")))
            changes.append({text.startsWith(u'D'), text.mid(separator + 2)});
    }
    return changes;
}

void markStoreStale(LuidStore store)
{
    if (store == LuidStore::Phonebook)
        AddressBookLoaded = false;
    else
        OrganiserLoaded = false;
}

// Settles a put whose answer may have been lost: the store's change log
// since the counter the put carried tells whether the phone made the
// change, and, for a new entry, the luid it gave it (`newLuid`).
bool settlePut(const IrMCTransfer::PutResult &put, LuidStore store, const QString &name, const QString &counter,
               bool remove, QString &newLuid)
{
    const QString luid = name.left(name.lastIndexOf(u'.'));
    return LostAnswers::Settle(put.ok, put.lost,
                               [&]() -> std::optional<bool> {
                                   const std::optional<QList<LoggedChange>> changes = changesSince(store, counter);
                                   if (!changes)
                                       return std::nullopt;
                                   for (const LoggedChange &change : *changes) {
                                       if (change.deleted != remove || (!luid.isEmpty() && change.luid != luid))
                                           continue;
                                       // A luid that is no plain identifier is taken for none.
                                       if (luid.isEmpty() && IrMCTransfer::isPlainLuid(change.luid))
                                           newLuid = change.luid;
                                       return true;
                                   }
                                   return false;
                               },
                               [store] { markStoreStale(store); })
        == LostAnswers::Outcome::Done;
}

bool writeEntry(const EntryJob &job, bool showWait, bool send, bool finish)
{
    LostAnswers::Begin();
    if (!send)
        return !job.buildObject().isEmpty();
    bool luidRefused = false;
    const bool written = withEntrySession(job.store, showWait, finish, [&job, &luidRefused](const QString &counter) {
        const QByteArray object = job.buildObject();
        if (object.isEmpty())
            return false;
        const IrMCTransfer::PutResult put = IrMCTransfer::PutEntry(job.name, object, counter, false, true, job.store);
        if (put.luidReturned)
            job.takeLuid(put.luid);
        luidRefused = put.luidRefused;
        QString found;
        const bool done = settlePut(put, job.store, job.name, counter, false, found);
        if (!found.isEmpty())
            job.takeLuid(found);
        return done;
    });
    if (luidRefused)
        tellLuidRefused();
    return written;
}

bool deleteEntry(LuidStore store, const QString &name, bool showWait, bool send, bool finish)
{
    LostAnswers::Begin();
    if (!send)
        return true;
    return withEntrySession(store, showWait, finish, [&name, store](const QString &counter) {
        QString unused;
        return settlePut(IrMCTransfer::PutEntry(name, {}, counter, true, false, store), store, name, counter, true, unused);
    });
}

bool validContact(int index)
{
    return index >= 0 && index < AddressBook.size();
}

bool validItem(int index)
{
    return index >= 0 && index < OrganiserItems.size();
}

EntryJob contactJob(int index)
{
    EntryJob job;
    job.store = LuidStore::Phonebook;
    job.name = vb::Trim(AddressBook.at(index).Luid) + QStringLiteral(".vcf");
    job.buildObject = [index]() -> QByteArray {
        const QString card = Modulo1::BuildVCard(qint16(index));
        if (card.isEmpty())
            return {};
        AddressBook[index].VCardHex = Modulo1::TextToHex(card);
        return Cp1252::fromUnicode(card);
    };
    job.takeLuid = [index](const QString &luid) { AddressBook[index].Luid = luid; };
    return job;
}

EntryJob organiserJob(int index, LuidStore store)
{
    EntryJob job;
    job.store = store;
    job.name = OrganiserIrMC::entryOf(OrganiserItems.at(index)).name;
    job.buildObject = [index] { return OrganiserIrMC::PrepareObject(index); };
    job.takeLuid = [index](const QString &luid) { OrganiserItems[index].Luid = luid; };
    return job;
}

LuidStore luidStoreOf(OrganiserIrMC::Store store)
{
    return store == OrganiserIrMC::Store::Notes ? LuidStore::Notes : LuidStore::Calendar;
}

struct CardCount
{
    int read = 0;
    int unread = 0;
};

// The address book's store text cut into its cards: each up to and
// including the two characters after "END:VCARD", the next from its CR on.
// Each card read takes an element of its own, numbered by the cards read
// before it; a card that does not parse leaves nothing behind (its element
// goes to the next card), so no two contacts share a position.
CardCount parseCards(const QString &text)
{
    CardCount n;
    bool lastTaken = false; // the table starts as its one free element
    qsizetype from = 0;
    qsizetype found = text.indexOf(EndOfCard, from);
    while (found >= 0) {
        if (lastTaken)
            AddressBookTable::append();
        const qsizetype end = std::min(text.size(), found + EndOfCard.size() + 2);
        const qint16 last = qint16(AddressBook.size() - 1);
        lastTaken = Modulo1::ParseVCard(text.mid(from, end - from), last, qint16(n.read), false);
        if (lastTaken) {
            ++n.read;
        } else {
            AddressBook[last] = FreeAddressBookEntry();
            ++n.unread;
        }
        from = found + EndOfCard.size();
        found = text.indexOf(EndOfCard, from);
    }
    if (!lastTaken && AddressBook.size() > 1)
        AddressBookTable::removeLast();
    return n;
}

// Tells the user how many cards of the phone's address book could not be
// read (and so are not listed).
void reportUnreadCards(int unread)
{
    Debug::LogDebug(QStringLiteral("LeggiRubricaIrMC: cards not read"), unread);
    QString text = Txt(882);
    Prompts::MsgBox(text.replace(QStringLiteral("$N"), QString::number(unread)), Prompts::Buttons::Ok,
                    Prompts::Icon::Warning, Modulo1::AppName());
}

// "The organiser was not read from the phone ..."; "The organiser was not
// read completely: its notes are missing ...", and the same for its
// appointments and tasks; "The phone's organiser holds more than $N items
// ..."; "The phone refused it.".
constexpr int OrganiserNotReadText = 921;
constexpr int NotesMissingText = 986;
constexpr int CalendarMissingText = 987;
constexpr int OrganiserFullText = 988;
// "The phone's organiser holds more than $N entries ..., the rest was not read."
constexpr int OrganiserExaminedText = 927;
constexpr int RefusedText = 989;

// What the organiser read brought: each store read or not, why the first
// one that failed did, the items parsed and the objects looked at, and
// whether the phone held more than the table takes or the read looks at.
struct OrganiserRead
{
    bool calendar = false;
    bool notes = false;
    OperationStop::Why why = OperationStop::Why::None;
    OrganiserIrMC::StoreItems items;
};

// Gets one organiser store and appends its items, as many as the table
// takes; false (with the reason noted) when the get failed.
bool readOrganiserStore(OrganiserIrMC::Store store, const QString &waitText, OrganiserRead &read)
{
    const bool calendar = store == OrganiserIrMC::Store::Calendar;
    QByteArray bytes;
    if (!IrMCTransfer::GetStoreObject(calendar ? OrganiserIrMC::CalendarStoreFile : OrganiserIrMC::NotesStoreFile, bytes,
                                      waitText)) {
        if (read.why == OperationStop::Why::None)
            read.why = ObexExchange::WhyStopped();
        return false;
    }
    const QString text = OrganiserIrMC::textOf(bytes);
    if (calendar ? text.contains(QStringLiteral("BEGIN:VCALENDAR")) : !text.isEmpty()) {
        read.items = OrganiserIrMC::AppendStoreItems(text, store, read.items);
    }
    return true;
}

// Tells the user what the organiser read did not bring, and why: nothing
// (an error), one of the two stores (a warning: the other is shown), or the
// items beyond the table's capacity.
void tellOrganiserRead(const OrganiserRead &read)
{
    const QString why = read.why == OperationStop::Why::None ? Txt(RefusedText) : OperationStop::Reason(read.why);
    const auto tell = [&why](int textKey, Prompts::Icon icon) {
        Prompts::MsgBox(Txt(textKey) + QStringLiteral("\n\n") + why, Prompts::Buttons::Ok, icon, Modulo1::AppName());
    };
    if (!read.calendar && !read.notes) {
        tell(OrganiserNotReadText, Prompts::Icon::Critical);
        return;
    }
    if (!read.calendar || !read.notes)
        tell(read.calendar ? NotesMissingText : CalendarMissingText, Prompts::Icon::Warning);
    if (read.items.full) {
        Debug::LogDebug(QStringLiteral("LeggiOrganizerIrMC: the organiser holds more items than the table takes"),
                        MaxOrganiserItems);
        Prompts::MsgBox(Txt(OrganiserFullText).replace(QStringLiteral("$N"), QString::number(MaxOrganiserItems)),
                        Prompts::Buttons::Ok, Prompts::Icon::Warning, Modulo1::AppName());
    } else if (read.items.examinedMost) {
        Debug::LogDebug(QStringLiteral("LeggiOrganizerIrMC: the organiser holds more objects than a read looks at"),
                        OrganiserIrMC::MaxExaminedObjects);
        Prompts::MsgBox(Txt(OrganiserExaminedText).replace(QStringLiteral("$N"),
                                                           QString::number(OrganiserIrMC::MaxExaminedObjects)),
                        Prompts::Buttons::Ok, Prompts::Icon::Warning, Modulo1::AppName());
    }
}

} // namespace

namespace ModuloMMC {

int LeggiRubricaIrMC()
{
    if (!Modulo1::UsesIrMC())
        return 0;
    Modulo1::ShowWait(Txt(418), true);
    AddressBookFromFile = false;
    AddressBookTable::resetToFreeElement();
    AddressBookLoaded = false;
    CardsNotTaken.clear();
    int result = -1;
    int unread = 0;
    {
        const ObexExchange::Operation operation;
        if (openStoreSession()) {
            QByteArray bytes;
            if (IrMCTransfer::GetStoreObject(AddressBookStore, bytes, Txt(418))) {
                Modulo1::SetWaitMessage(Txt(361) + QStringLiteral(" [99%]"));
                const CardCount cards = parseCards(BytesToString(bytes));
                result = cards.read;
                unread = cards.unread;
                AddressBookLoaded = true;
            }
            if (!ObexExchange::Cancelled()) {
                ObexDisconnect(false);
                Modulo1::SetWaitMessage(Txt(418) + QStringLiteral(" [100%]"));
            }
        }
        ModuloMMC::LeaveObexModeIfAnswering();
    }
    Modulo1::HideWait();
    if (unread > 0)
        reportUnreadCards(unread);
    Modulo1::TellCardsNotTaken();
    if (result < 0)
        tellNotRead(Txt(920));
    return result;
}

int LeggiOrganizerIrMC()
{
    if (!Modulo1::UsesIrMC())
        return 0;
    Modulo1::ShowWait(Txt(417), true);
    // The menu language goes back on every way out (or as soon as it can).
    std::optional<MenuLanguage::Switch> language(std::in_place, 1);
    Modulo1::ClearReminders();
    OrganiserLoaded = false;
    OrganiserRead read;
    {
        const ObexExchange::Operation operation;
        if (!ObexConnessoIrMC && (ObexMode || EntraModoObex()))
            ObexConnect(ObexCodes::ConnectIrMC);
        if (ObexConnessoIrMC) {
            read.calendar = readOrganiserStore(OrganiserIrMC::Store::Calendar, Txt(417), read);
            // A phone that refused its calendar may still give its notes; one
            // that did not answer (or a link lost, or Cancel) is asked nothing
            // more.
            if (read.calendar || read.why == OperationStop::Why::None)
                read.notes = readOrganiserStore(OrganiserIrMC::Store::Notes, QString(), read);
            if (!ObexExchange::Cancelled()) {
                ObexDisconnect(false);
                Modulo1::SetWaitMessage(Txt(417) + QStringLiteral(" [100%]"));
            }
        } else {
            read.why = ObexExchange::WhyStopped();
        }
        ModuloMMC::LeaveObexModeIfAnswering();
    }
    // Only a read that brought both stores holds the phone's organiser.
    OrganiserLoaded = read.calendar && read.notes;
    // Cancelled, or with the phone silent, the link is still in OBEX mode:
    // the language goes back once the link is quiet again, not now.
    if (ObexExchange::Cancelled() || ObexExchange::Unanswered())
        language->leavePending();
    language.reset();
    Modulo1::HideWait();
    tellOrganiserRead(read);
    return read.calendar || read.notes ? read.items.parsed : -1;
}

bool ScriviContattoIrMC(int index, bool showWait, bool send, bool finish)
{
    if (!Modulo1::UsesIrMC() || !validContact(index))
        return false;
    // A luid the phone did not give (an imported contact's "IMPORTED.<n>")
    // names no entry on the phone: sent, the contact goes in as a new entry.
    const QString luid = vb::Trim(AddressBook.at(index).Luid);
    if (send && !luid.isEmpty() && !IrMCTransfer::isPlainLuid(luid))
        AddressBook[index].Luid.clear();
    // A write the phone did not take leaves the card the table had.
    const QString held = AddressBook.at(index).VCardHex;
    const bool written = writeEntry(contactJob(index), showWait, send, finish);
    if (!written && send && !LostAnswers::AnyUnknown() && validContact(index))
        AddressBook[index].VCardHex = held;
    return written;
}

bool ScriviCalendarioIrMC(int index, bool showWait, bool send, bool finish)
{
    if (!Modulo1::HasOrganiser() || !validItem(index))
        return false;
    return writeEntry(organiserJob(index, LuidStore::Calendar), showWait, send, finish);
}

bool ScriviNotaIrMC(int index, bool showWait, bool send, bool finish)
{
    if (!Modulo1::HasOrganiser() || !validItem(index))
        return false;
    return writeEntry(organiserJob(index, LuidStore::Notes), showWait, send, finish);
}

bool CancellaContattoIrMC(int index, bool showWait, bool send, bool finish)
{
    if (!Modulo1::UsesIrMC() || !validContact(index))
        return false;
    const QString name = vb::Trim(AddressBook.at(index).Luid) + QStringLiteral(".vcf");
    return deleteEntry(LuidStore::Phonebook, name, showWait, send, finish);
}

bool CancellaCalendarioIrMC(int index, bool showWait, bool send, bool finish)
{
    if (!Modulo1::HasOrganiser() || !validItem(index))
        return false;
    const QString name = vb::Trim(OrganiserItems.at(index).Luid) + QStringLiteral(".vcs");
    return deleteEntry(LuidStore::Calendar, name, showWait, send, finish);
}

} // namespace ModuloMMC

namespace IrMCStores {

bool DeleteAddressBookStore()
{
    LostAnswers::Begin();
    const bool deleted = ModuloMMC::DeleteFile(AddressBookStore);
    return LostAnswers::Settle(deleted, ObexExchange::AnswerLost(),
                               []() -> std::optional<bool> {
                                   const ObexExchange::Operation operation;
                                   QByteArray bytes;
                                   if (!openStoreSession() || !IrMCTransfer::GetStoreObject(AddressBookStore, bytes, QString()))
                                       return std::nullopt;
                                   return !ModuloMMC::BytesToString(bytes).contains(QStringLiteral("BEGIN:VCARD"));
                               },
                               [] { AddressBookLoaded = false; })
        == LostAnswers::Outcome::Done;
}

bool DeleteOrganiserEntry(int index, const OrganiserIrMC::Entry &entry, bool showWait)
{
    if (!Modulo1::HasOrganiser() || !validItem(index))
        return false;
    return deleteEntry(luidStoreOf(entry.store), entry.name, showWait, true, true);
}

bool WriteOrganiserEntry(int index, const OrganiserIrMC::Entry &entry, const QByteArray &object, bool showWait,
                         bool finish)
{
    if (!Modulo1::HasOrganiser() || !validItem(index))
        return false;
    EntryJob job = organiserJob(index, luidStoreOf(entry.store));
    job.name = entry.name;
    job.buildObject = [object] { return object; };
    return writeEntry(job, showWait, true, finish);
}

} // namespace IrMCStores
