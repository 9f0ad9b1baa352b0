#include "addressbook/slot_transfer.h"

#include "addressbook/address_book.h"
#include "addressbook/card_numbers.h"
#include "addressbook/caller_groups.h"
#include "addressbook/free_slots.h"
#include "addressbook/vcard_codec.h"
#include "codecs/content_lines.h"
#include "codecs/hex_codec.h"
#include "core/app_settings.h"
#include "core/debug_log.h"
#include "core/model_tables.h"
#include "core/string_table.h"
#include "files/address_book_ri.h"
#include "link/at_engine.h"
#include "link/link_state.h"
#include "link/lost_answers.h"
#include "link/operation_stops.h"
#include "link/selection_refusals.h"
#include "link/status_queries.h"
#include "link/wait_window.h"
#include "obex/irmc_stores.h"
#include "phonebook/phone_selection.h"
#include "platform/app_paths.h"
#include "platform/sound.h"
#include "platform/user_prompts.h"
#include "sms/new_sms_indication.h"

#include <QCoreApplication>
#include <QRegularExpression>

#include <algorithm>
#include <optional>
#include <utility>

namespace {

// Rounds of pending events after AT^SPBS=ME, for the phone to settle.
constexpr int SettleRounds = 10001;

QString slotCommand(qint16 position, const QString &rest = QString())
{
    return QStringLiteral("AT^SBNW=\"vcf\",") + QString::number(position) + rest;
}

void markBookStale()
{
    AddressBookLoaded = false;
}

// What the last failed slot write left in its slot (SlotTransfer::LastWriteLeft).
SlotTransfer::WriteLeft lastWriteLeft;
// The numbers the last contact sent went with changed (LastNumberChanges).
QStringList lastNumberChanges;

// Empties a contact slot ("AT^SBNW" with no part); true on a bare OK, or,
// the answer lost, when the slot reads back empty.
bool emptySlot(qint16 position)
{
    const bool confirmed = StatusReplies::IsBareOk(
        Modulo1::SendAT(slotCommand(position, QStringLiteral(",0")), SlotTransfer::DeleteTimeout, true));
    return LostAnswers::Settle(confirmed, LostAnswers::OfLastCommand(),
                               [position]() -> std::optional<bool> {
                                   const std::optional<QString> held = SlotTransfer::readBackSlot(position);
                                   return held ? std::optional<bool>(held->isEmpty()) : std::nullopt;
                               },
                               markBookStale)
        == LostAnswers::Outcome::Done;
}

void saveWorkingCopy()
{
    Modulo1::SaveAddressBookRi(AppPaths::programFile(WorkingCopyFile));
}

// How a card's write ended.
enum class CardWrite {
    Written,       // every part taken, the last answered OK: the phone holds the new card
    Refused,       // the phone refused a part before the last: it keeps the card it had
    NotKept,       // every part sent, the last refused: the phone would not keep the card
    Stopped,       // Cancel, a lost link or silence before the last part: the phone keeps the card it had
    StoppedAtEnd   // the same once the last part went out (or the slot was emptied): what the slot holds is unknown
};

// Sends one part: announced, then its digits ended by Ctrl-Z, through the
// engine like every other command (so echo, noise and late answers are
// handled as for any of them). A phone takes a card only when its last
// part arrives: until then the card the slot held stays.
CardWrite sendPart(qint16 position, int part, int parts, const QString &text)
{
    const QString announce = slotCommand(position, QStringLiteral(",%1,%2").arg(part).arg(parts));
    const QString prompt = Modulo1::SendAT(announce, SlotTransfer::AnnounceTimeout, true);
    if (OperationStop::Stopped())
        return CardWrite::Stopped;
    if (prompt != AtResults::Prompt)
        return CardWrite::Refused;
    const QString reply = Modulo1::SendAT(Modulo1::TextToHex(text) + AtLines::CtrlZ, SlotTransfer::PartEndTimeout, false);
    Debug::LogDebug(QStringLiteral("===>") + reply);
    if (OperationStop::Stopped())
        return part == parts ? CardWrite::StoppedAtEnd : CardWrite::Stopped;
    if (StatusReplies::IsBareOk(reply))
        return CardWrite::Written;
    return part == parts ? CardWrite::NotKept : CardWrite::Refused;
}

CardWrite writeCard(qint16 position, const QString &card)
{
    const QList<int> sizes = SlotTransfer::partSizes(int(card.size()));
    qsizetype at = 0;
    for (int k = 0; k < sizes.size(); ++k) {
        const CardWrite part = sendPart(position, k + 1, int(sizes.size()), card.mid(at, sizes.at(k)));
        if (part != CardWrite::Written)
            return part;
        at += sizes.at(k);
    }
    return CardWrite::Written;
}

// Whether a slot that reads back `heldHex` holds the card the table had
// for it (`tableHex`, both hexadecimal; empty for an empty slot).
bool holdsTableCard(const QString &heldHex, const QString &tableHex)
{
    return heldHex.isEmpty() ? tableHex.isEmpty() : SlotTransfer::holdsCard(heldHex, Modulo1::HexToText(tableHex));
}

// What a write that did not succeed found in its slot.
struct SlotLook {
    std::optional<QString> held; // the slot's card when last read (hexadecimal, empty for none); nullopt: unread
    QString emptiedCard;         // the card the program emptied the slot of (text); empty when it did not
};

// The slot, emptied to make room, did not take the new card: it is read,
// and only while it is still empty does its card go back; it is read
// again, to know what it holds in the end.
CardWrite giveBack(qint16 position, const QString &card, SlotLook &look)
{
    look.held = SlotTransfer::readBackSlot(position);
    if (!look.held)
        return CardWrite::StoppedAtEnd;
    if (SlotTransfer::holdsCard(*look.held, card))
        return CardWrite::Written;
    if (look.held->isEmpty()) {
        Debug::LogDebug(QStringLiteral("slot %1: the card it held is written back").arg(position));
        writeCard(position, look.emptiedCard);
        look.held = SlotTransfer::readBackSlot(position);
        if (!look.held)
            return CardWrite::StoppedAtEnd;
    }
    return CardWrite::NotKept;
}

// The phone took every part of `card` and would not keep it. The slot is
// read first, and what the phone holds there stays:
//   - the new card: the phone kept it after all;
//   - another card than the table's (`oldHex`), or none where the table
//     had one: the slot was changed on the handset since it was read;
//   - the table's card: there may be no room for the new card beside the
//     one it replaces. The phone is asked to take the card it holds over
//     itself; only once it has (so it will take it back) is the slot
//     emptied and the new card written again; refused once more, the slot
//     is read and, still empty, given back its card.
// A refusal that names another cause than a full memory leaves the slot
// alone, as does a slot the table had empty (no room to gain).
CardWrite writeWithRoom(qint16 position, const QString &card, const QString &oldHex, SlotLook &look)
{
    const AtReply refusal = Modulo1::LastAtReply();
    look.held = SlotTransfer::readBackSlot(position);
    // Unread, the slot holds what it held: the phone said it did not keep the card.
    if (!look.held)
        return CardWrite::NotKept;
    if (SlotTransfer::holdsCard(*look.held, card))
        return CardWrite::Written;
    const bool roomMayHelp = !(refusal.outcome == AtOutcome::CmeError && refusal.errorCode != SlotTransfer::MemoryFull);
    if (!holdsTableCard(*look.held, oldHex) || look.held->isEmpty() || !roomMayHelp)
        return CardWrite::NotKept;
    const QString heldText = Modulo1::HexToText(*look.held);
    if (writeCard(position, heldText) != CardWrite::Written) {
        Debug::LogDebug(QStringLiteral("slot %1 would not take its own card again: left as it is").arg(position));
        return CardWrite::NotKept;
    }
    Debug::LogDebug(QStringLiteral("slot %1 would not keep the card: emptied and written again").arg(position));
    look.emptiedCard = heldText;
    const bool emptied = StatusReplies::IsBareOk(
        Modulo1::SendAT(slotCommand(position, QStringLiteral(",0")), SlotTransfer::ClearTimeout, true));
    // From here on the slot may be empty. Cancel or a lost link leave it
    // unknown; a phone that only answered late is asked.
    const auto unknownNow = [] {
        return OperationStop::Stopped() && OperationStop::OfLastCommand() != OperationStop::Why::NoAnswer;
    };
    if (unknownNow())
        return CardWrite::StoppedAtEnd;
    if (OperationStop::Stopped())
        return giveBack(position, card, look);
    if (!emptied)
        return CardWrite::NotKept;
    const CardWrite again = writeCard(position, card);
    if (again == CardWrite::Written)
        return again;
    if (unknownNow())
        return CardWrite::StoppedAtEnd;
    return giveBack(position, card, look);
}

// The contact AddressBook(index) after a write of slot `position` that did
// not succeed, as the slot was last read (`look`): the table's card where
// the slot holds it (or the read did not come); a slot the program emptied
// for room and could not give its card back keeps the contact in the
// table, its only copy; where the phone holds another card (changed, or
// emptied, on the handset since the read) the contact becomes that card,
// or a free element, and the address book is to be read again.
void keepWhatTheSlotHolds(int index, qint16 position, const QString &oldHex, const SlotLook &look)
{
    using SlotTransfer::SlotLeft;
    AddressBookEntry &contact = AddressBook[index];
    contact.VCardHex = oldHex;
    lastWriteLeft = {SlotLeft::Unknown, position};
    if (!look.held)
        return;
    if (holdsTableCard(*look.held, oldHex)) {
        lastWriteLeft.left = SlotLeft::Kept;
        if (!look.held->isEmpty())
            contact.VCardHex = *look.held;
        return;
    }
    if (look.held->isEmpty() && !look.emptiedCard.isEmpty()) {
        lastWriteLeft.left = SlotLeft::Emptied;
        Debug::LogDebug(QStringLiteral("slot %1 left empty: its card would not go back").arg(position));
        return;
    }
    lastWriteLeft.left = SlotLeft::ChangedOnPhone;
    markBookStale();
    Debug::LogDebug(QStringLiteral("slot %1 was changed on the handset: the table takes its card").arg(position));
    if (look.held->isEmpty()) {
        contact.Pos = -1;
        contact.VCardHex.clear();
        return;
    }
    // Taken as the table's picture of the slot, not as a read: a line the
    // codec leaves out is no news to tell.
    const qsizetype notices = CardsNotTaken.size();
    Modulo1::ParseVCard(*look.held, qint16(index), position, false);
    CardsNotTaken.resize(notices);
    AddressBook[index].Pos = position;
    AddressBook[index].VCardHex = *look.held;
}

// The contact AddressBook(index), not on the phone, after it was not added
// at the slot it was to take: where the table kept it (`keptAt`), with
// its card as it was, still not on the phone. A slot that, read back,
// holds a card (stored on the handset meanwhile) marks the address book
// for a new read.
void keepNotOnPhone(int index, qint16 keptAt, const QString &oldHex, const SlotLook &look)
{
    AddressBookEntry &contact = AddressBook[index];
    if (lastWriteLeft.left == SlotTransfer::SlotLeft::Unknown)
        lastWriteLeft = {look.held ? SlotTransfer::SlotLeft::Kept : SlotTransfer::SlotLeft::Unknown, contact.Pos};
    if (look.held && !look.held->isEmpty())
        markBookStale();
    contact.Pos = keptAt;
    contact.VCardHex = oldHex;
}

// 472 "The address book was read again: these imported contacts, not yet
// put into the phone, found no free place in it and were not kept:"
constexpr int ContactsNotKeptText = 472;

// The contacts not in the phone yet, back in the table after a read, each
// at the next free position; those that find none are named.
int keepContactsNotOnPhone(const QList<AddressBookEntry> &contacts)
{
    QStringList notKept;
    qint16 last = 0;
    for (const AddressBookEntry &c : contacts) {
        last = Modulo1::NextAddressBookIndex(last);
        if (last <= 0 || !AddressBookTable::hasRoom()) {
            notKept << Modulo1::DisplayNameOf(c);
            continue;
        }
        const int index = AddressBookTable::append();
        AddressBook[index] = c;
        AddressBook[index].Pos = last;
        if (c.Luid.startsWith(QStringLiteral("IMPORTED.")))
            AddressBook[index].Luid = QStringLiteral("IMPORTED.") + QString::number(last);
    }
    if (!notKept.isEmpty())
        Prompts::MsgBox(Txt(ContactsNotKeptText) + StringTable::ListedLines(notKept, 20), Prompts::Buttons::Ok,
                        Prompts::Icon::Warning, Modulo1::AppName());
    return int(contacts.size() - notKept.size());
}

enum class Pass { Complete, ParseFailed, Stopped };

// "The phone refused to read slot %1 of the address book: what it holds is
// not known." and "... slots %1 ...: what they hold ..."
constexpr int RefusedSlotText = 1423;
constexpr int RefusedSlotsText = 1424;
// "The address book could not be read: no contact arrived. ..."
constexpr int NothingReadText = 1422;
// The same two when the contacts the program held of the slots not read
// are shown as well: "... the contacts that arrived are shown, and for the
// slots not read the contacts the program held ..." and "... no contact
// arrived, and the contacts the program held are shown ...".
constexpr int IncompleteReadHeldText = 1853;
constexpr int NothingReadHeldText = 1854;
// The refused slots a message names; the rest are counted ("and %1 more").
constexpr int SlotsNamed = 20;

// The slots of a whole-book read whose read the phone refused: never empty
// slots, as what they hold is not known. Which slots the phone has is
// asked once, at the first refusal; a slot beyond them is none of its own,
// and so is one the phone calls an invalid index (+CME ERROR: 21), listed
// or not: past its last slot, its address book has ended.
struct RefusedSlots {
    QList<int> numbers;
    std::optional<std::pair<int, int>> listed;
    bool asked = false;

    // The read of `position` was refused: noted, when the slot is one of
    // the phone's. False when the phone did not answer the question of
    // its slots (the read stops there).
    bool note(int position)
    {
        const AtReply refusal = Modulo1::LastAtReply();
        if (refusal.outcome == AtOutcome::CmeError && refusal.errorCode == SlotTransfer::InvalidIndex) {
            Debug::LogDebug(QStringLiteral("address book slot %1: no such slot").arg(position));
            return true;
        }
        if (!asked) {
            asked = true;
            listed = SlotTransfer::listedSlots(Modulo1::SendAT(QStringLiteral("AT^SBNR=?"), SlotTransfer::SelectTimeout, true));
            if (OperationStop::Stopped())
                return false;
        }
        if (!listed || (position >= listed->first && position <= listed->second)) {
            Debug::LogDebug(QStringLiteral("address book slot %1: its read refused, what it holds not known").arg(position));
            numbers << position;
        }
        return true;
    }

    // The sentence that names them; empty when none.
    QString text() const
    {
        if (numbers.isEmpty())
            return {};
        QStringList named;
        for (int slot : numbers)
            named << QString::number(slot);
        const QString list = StringTable::ListedInline(named, SlotsNamed);
        return Txt(numbers.size() == 1 ? RefusedSlotText : RefusedSlotsText).arg(list);
    }
};

// The phone refused the last command (ERROR, +CME ERROR, +CMS ERROR).
bool refusedNow()
{
    return AtResults::isRefusal(Modulo1::LastAtReply().outcome);
}

bool anyContact()
{
    return std::any_of(AddressBook.cbegin(), AddressBook.cend(), [](const AddressBookEntry &c) { return c.Pos >= 0; });
}

void startTable()
{
    PollAllowed = false;
    AddressBookFromFile = false;
    AddressBookLoaded = false;
    AddressBookTable::resetToFreeElement();
    CardsNotTaken.clear();
}

// The slots 0 to 500, each true once a read has learned what it holds
// (empty, or its card).
using AnsweredSlots = QList<bool>;

// What the table held before a read (`held`, the contacts not on the phone
// left out), put back where the read did not replace it: each contact
// whose slot the read did not learn (`answered`; on the IrMC models none,
// as nothing of the store arrived), so that a read stopped short (Cancel,
// a lost link, silence, a refusal) drops nothing it did not read again.
// The number put back.
int keepHeldNotRead(const QList<AddressBookEntry> &held, const AnsweredSlots &answered)
{
    int kept = 0;
    for (const AddressBookEntry &c : held) {
        if (c.Pos < 0 || answered.value(c.Pos, false))
            continue;
        // Slot 0 (the first contact of an IrMC store) into element 0 while it is free.
        if (c.Pos == 0 && !AddressBook.isEmpty() && AddressBook.first().Pos < 0)
            AddressBook[0] = c;
        else
            AddressBook[AddressBookTable::append()] = c;
        ++kept;
    }
    return kept;
}

// One pass over the slots 0 to 500. In the first pass a card that does not
// parse ends the pass; in the second (`dropFailures`) it is dropped with a
// beep and every card is logged. A slot read that the phone did not answer
// (Cancel, a lost link, silence) ends the pass: its empty result is no
// empty slot; nor is the empty result of a read the phone refused, noted
// in `refused`. The slots whose read the phone answered are marked in
// `answered`.
Pass readSlots(bool dropFailures, RefusedSlots &refused, AnsweredSlots &answered)
{
    answered = AnsweredSlots(LastSlot + 1, false);
    for (int position = 0; position <= LastSlot; ++position) {
        Modulo1::SetWaitMessage(Txt(418) + QStringLiteral(" [") + QString::number(position * 100 / LastSlot)
                                + QStringLiteral("%]"));
        const QString hex = Modulo1::ReadVCardObject(qint16(position));
        if (OperationStop::Stopped())
            return Pass::Stopped;
        if (refusedNow()) {
            if (!refused.note(position))
                return Pass::Stopped;
            continue;
        }
        answered[position] = true;
        if (!hex.isEmpty()) {
            const int index = position == 0 ? 0 : AddressBookTable::append();
            if (dropFailures)
                Debug::LogDebug(Modulo1::HexToText(hex));
            if (!Modulo1::ParseVCard(hex, qint16(index), qint16(position), false)) {
                // A card that did not parse leaves nothing behind: element 0
                // goes back to free rather than keep half a contact.
                if (position == 0)
                    AddressBookTable::resetToFreeElement();
                else
                    AddressBookTable::removeLast();
                if (!dropFailures)
                    return Pass::ParseFailed;
                Sound::current().beep();
            }
        }
    }
    return Pass::Complete;
}

// The whole book over the slots; what the table held (`held`) stays where
// the read did not replace it.
void readSlotBook(const QList<AddressBookEntry> &held)
{
    Modulo1::ShowWait(Txt(418), true);
    LinkIdle = false;
    startTable();
    RefusedSlots refused;
    AnsweredSlots answered;
    Pass pass = readSlots(false, refused, answered);
    if (pass == Pass::ParseFailed) {
        startTable();
        refused.numbers.clear();
        pass = readSlots(true, refused, answered);
    }
    const OperationStop::Why why = OperationStop::OfLastCommand();
    // Only a read that went through every slot, each one answered, is the
    // phone's address book.
    if (pass == Pass::Complete && refused.numbers.isEmpty())
        AddressBookLoaded = true;
    Modulo1::HideWait();
    PollAllowed = true;
    if (pass == Pass::Stopped || !refused.numbers.isEmpty()) {
        Debug::LogDebug(QStringLiteral("address book read stopped: %1 contacts kept, not loaded").arg(AddressBook.size()));
        // What the page shows: the contacts that arrived, or none; and
        // those the table held of the slots not read.
        const bool arrived = anyContact();
        const bool heldKept = keepHeldNotRead(held, answered) > 0;
        QString text = Txt(heldKept ? (arrived ? IncompleteReadHeldText : NothingReadHeldText)
                                    : (arrived ? SlotTransfer::IncompleteReadText : NothingReadText));
        if (!refused.numbers.isEmpty())
            text += QStringLiteral("\n\n") + refused.text();
        OperationStop::TellIncompleteRead(text, pass == Pass::Stopped ? why : OperationStop::Why::None);
    }
    Modulo1::TellCardsNotTaken();
}

void readIrMCBook()
{
    const bool indications = AppSettings.AutoNotSMS != 0;
    if (indications && !ObexMode)
        Modulo1::SetNewSmsIndication(false);
    ModuloMMC::LeggiRubricaIrMC();
    if (indications)
        Modulo1::SetNewSmsIndication(true);
    // The groups named as the phone names them, in its language; what
    // is still unknown the user settles.
    if (Modulo1::TakeGroupNamesOfPhone() && AddressBookHooks::GroupNamesChanged)
        AddressBookHooks::GroupNamesChanged();
    if (!Modulo1::AllGroupsKnown() && AddressBookHooks::ShowGroupNames)
        AddressBookHooks::ShowGroupNames();
}

} // namespace

namespace SlotTransfer {

QList<int> partSizes(int length)
{
    int s = 126;
    while (length > 126 && length % s < 8 && s > 8)
        --s;
    if (length <= s)
        return {length};
    QList<int> sizes(length / s, s);
    if (length % s)
        sizes.append(length % s);
    return sizes;
}

WriteLeft LastWriteLeft()
{
    return lastWriteLeft;
}

std::optional<QString> readBackSlot(qint16 position)
{
    const QString hex = Modulo1::ReadVCardObject(position);
    if (Modulo1::LastAtReply().outcome != AtOutcome::Ok)
        return std::nullopt;
    return hex;
}

std::optional<std::pair<int, int>> listedSlots(const QString &reply)
{
    // Each object type of the list: ("<type>",(<first>-<last>)).
    static const QRegularExpression entry(
        QStringLiteral(R"re(\(\s*"([^"]*)"\s*,\s*\(\s*(\d+)\s*-\s*(\d+)\s*\)\s*\))re"));
    for (QRegularExpressionMatchIterator it = entry.globalMatch(reply); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        if (m.captured(1).compare(u"vcf", Qt::CaseInsensitive) != 0)
            continue;
        bool firstOk = false;
        bool lastOk = false;
        const int first = m.captured(2).toInt(&firstOk);
        const int last = m.captured(3).toInt(&lastOk);
        if (firstOk && lastOk && first <= last)
            return std::pair(first, last);
    }
    return std::nullopt;
}

bool holdsCard(const QString &heldHex, const QString &card)
{
    return !heldHex.isEmpty() && ContentLines::sameContent(Modulo1::HexToText(heldHex), card);
}

QString hexOfReply(const QString &reply, int slot)
{
    if (reply.startsWith(u"ERROR") || reply.mid(2, 2) == u"OK")
        return {};
    static const QRegularExpression header(
        QStringLiteral(R"(^\^SBNR:\s*"vcf"\s*,\s*(\d+)\s*,\s*(\d+)\s*,\s*(\d+)\s*$)"));
    static const QRegularExpression lineBreak(QStringLiteral("\r\n|\r|\n"));
    QString hex;
    int expected = 1;  // the next part wanted
    bool inPart = false;
    for (const QString &raw : reply.split(lineBreak)) {
        const QString line = raw.trimmed();
        if (line.startsWith(u'^')) {
            const QRegularExpressionMatch m = header.match(line);
            inPart = m.hasMatch() && m.captured(1).toInt() == slot && m.captured(2).toInt() == expected
                && expected <= m.captured(3).toInt();
            if (inPart)
                ++expected;
            else if (expected > 1)
                break; // a gap or a stranger: the card goes no further
            continue;
        }
        if (inPart)
            hex += line;
    }
    return hex;
}

bool selectAddressBook()
{
    // "Address book"
    constexpr int AddressBookText = 131;
    const bool selected = StatusReplies::IsBareOk(Modulo1::SendAT(QStringLiteral("AT^SPBS=ME"), SelectTimeout, true));
    PhoneSelection::ForgetStorage();
    if (!selected)
        SelectionRefusals::NoteIfRefused(Txt(AddressBookText));
    return selected;
}

} // namespace SlotTransfer

namespace Modulo1 {

QString ReadVCardObject(qint16 position)
{
    const QString reply = SendAT(QStringLiteral("AT^SBNR=\"vcf\",") + QString::number(position),
                                 SlotTransfer::ReadTimeout, true);
    return SlotTransfer::hexOfReply(reply, position);
}

QList<AddressBookEntry> TakeContactsNotOnPhone()
{
    QList<AddressBookEntry> taken;
    for (qsizetype i = AddressBook.size() - 1; i >= 1; --i) {
        if (AddressBook.at(i).NotOnPhone && AddressBook.at(i).Pos >= 0) {
            taken.prepend(AddressBook.at(i));
            AddressBook.removeAt(i);
        }
    }
    return taken;
}

int KeepContactsNotOnPhone(const QList<AddressBookEntry> &contacts)
{
    return keepContactsNotOnPhone(contacts);
}

void ReadAddressBook()
{
    if (!HasAddressBook())
        return;
    const QList<AddressBookEntry> notOnPhone = TakeContactsNotOnPhone();
    // What the table lists of the phone's book stays until the read has
    // replaced it.
    const QList<AddressBookEntry> held = AddressBookListed() ? AddressBook : QList<AddressBookEntry>();
    if (UsesIrMC()) {
        readIrMCBook();
        if (!AddressBookLoaded)
            keepHeldNotRead(held, {});
    } else {
        readSlotBook(held);
    }
    AddressBookIncomplete = !AddressBookLoaded;
    keepContactsNotOnPhone(notOnPhone);
}

bool SendContact(qint16 index, bool showWait, bool send, bool clearFirst)
{
    LostAnswers::Begin();
    lastWriteLeft = {};
    lastNumberChanges.clear();
    // Its numbers as the phone dials them; one that no phone dials keeps
    // the whole contact back, nothing sent.
    if (send && index >= 0 && index < AddressBook.size()) {
        AddressBookEntry cleaned = AddressBook.at(index);
        const CardNumbers::Told told = CardNumbers::clean(cleaned, false);
        if (!told.refusals.isEmpty())
            return false;
        AddressBook[index] = cleaned;
        lastNumberChanges = told.changes;
    }
    if (UsesIrMC()) {
        // Not on the phone, it goes in as a new entry; not written, it keeps
        // the luid it carried.
        const bool adding = send && index >= 0 && index < AddressBook.size() && AddressBook.at(index).NotOnPhone;
        const QString carried = adding ? AddressBook.at(index).Luid : QString();
        if (adding)
            AddressBook[index].Luid.clear();
        const bool written = ModuloMMC::ScriviContattoIrMC(index, showWait, send, clearFirst);
        if (adding && index < AddressBook.size()) {
            // In the phone now, under the luid it gave.
            if (written)
                AddressBook[index].NotOnPhone = false;
            else if (AddressBook.at(index).NotOnPhone && AddressBook.at(index).Luid.isEmpty())
                AddressBook[index].Luid = carried;
        }
        return written;
    }
    if (index < 0 || index >= AddressBook.size())
        return false;
    if (showWait) {
        ShowWait(DefaultWaitMessage, true);
        // Not selected (refused, unanswered), the phone is not known to
        // take the card into its address book: nothing is written.
        if (send && !SlotTransfer::selectAddressBook()) {
            HideWait();
            return false;
        }
        for (int round = 0; round < SettleRounds && !WaitWindow::CancelPressed(); ++round)
            QCoreApplication::processEvents();
    }
    LinkIdle = false;
    // A contact not on the phone is added: to a slot read free right now.
    const bool adding = send && AddressBook.at(index).NotOnPhone;
    const qint16 keptAt = AddressBook.at(index).Pos;
    std::optional<qint16> freeSlot;
    if (adding && !WaitWindow::CancelPressed()) {
        qint16 refusedSlot = -1;
        freeSlot = FreeSlotForContactNotOnPhone(index, &refusedSlot);
        if (!freeSlot)
            lastWriteLeft = {SlotTransfer::SlotLeft::FreeSlotUnknown, refusedSlot};
        else if (*freeSlot <= 0)
            lastWriteLeft = {SlotTransfer::SlotLeft::NoFreeSlot, -1};
        else
            AddressBook[index].Pos = *freeSlot;
    }
    // The card the phone holds in the slot, as it gave it or was last given
    // it; none in the slot a contact is added to.
    const QString oldHex = AddressBook.at(index).VCardHex;
    const QString slotHex = adding ? QString() : oldHex;
    const QString card = BuildVCard(index);
    AddressBook[index].VCardHex = TextToHex(card);
    bool result = true;
    if (send) {
        const qint16 position = AddressBook.at(index).Pos;
        SlotLook look; // what the slot held when last read
        result = (!adding || (freeSlot && *freeSlot > 0)) && position >= 0 && position <= LastSlot
            && !WaitWindow::CancelPressed();
        // The slot is not emptied first: the phone replaces the card it
        // holds only when the new one's last part arrives, so a write that
        // fails half way leaves the old card in place.
        if (result) {
            CardWrite written = writeCard(position, card);
            if (written == CardWrite::NotKept)
                written = writeWithRoom(position, card, slotHex, look);
            // An answer lost: the slot is read back. It holds the new card
            // as written, or not.
            const OperationStop::Why lost = written == CardWrite::StoppedAtEnd ? LostAnswers::OfLastCommand() : OperationStop::Why::None;
            result = LostAnswers::Settle(written == CardWrite::Written, lost,
                                         [position, &card, &look]() -> std::optional<bool> {
                                             look.held = SlotTransfer::readBackSlot(position);
                                             return look.held ? std::optional<bool>(SlotTransfer::holdsCard(*look.held, card))
                                                              : std::nullopt;
                                         },
                                         markBookStale)
                == LostAnswers::Outcome::Done;
        }
        if (result) {
            AddressBook[index].Pos = position;
            AddressBook[index].NotOnPhone = false;
            // Read back holding it, the card is the slot's, in the phone's form.
            if (look.held && SlotTransfer::holdsCard(*look.held, card))
                AddressBook[index].VCardHex = *look.held;
        } else if (adding) {
            keepNotOnPhone(index, keptAt, oldHex, look);
        } else {
            keepWhatTheSlotHolds(index, position, oldHex, look);
        }
    }
    LinkIdle = true;
    if (showWait)
        HideWait();
    if (send)
        saveWorkingCopy();
    return result;
}

QStringList LastNumberChanges()
{
    return lastNumberChanges;
}

bool DeleteVCardSlot(qint16 position)
{
    if (UsesIrMC())
        return false;
    SendAT(slotCommand(position, QStringLiteral(",0")), SlotTransfer::ClearTimeout, true);
    const bool ok = !OperationStop::Stopped() && writeCard(position, SlotTransfer::EmptyCard) == CardWrite::Written;
    LinkIdle = true;
    return ok;
}

bool DeleteContact(qint16 index, bool showWait, bool send)
{
    LostAnswers::Begin();
    lastWriteLeft = {};
    if (index < 0 || index >= AddressBook.size() || AddressBook.at(index).Pos < 0)
        return false;
    // A contact the phone does not hold has nothing there to delete: its
    // place in the table is no slot (nor luid) of the phone's, which may
    // hold another contact there by now.
    const bool onPhone = !AddressBook.at(index).NotOnPhone;
    bool result = true;
    if (send && onPhone && UsesIrMC()) {
        result = ModuloMMC::CancellaContattoIrMC(index, showWait, send, false);
    } else if (send && onPhone) {
        // The slot is looked at first: it is emptied only while it holds
        // the card the table has for the contact.
        const qint16 position = AddressBook.at(index).Pos;
        SlotLook look;
        look.held = SlotTransfer::readBackSlot(position);
        // The card the phone was last seen to hold for it (none for a
        // contact never read from the phone nor written to it).
        const QString tableHex = AddressBook.at(index).VCardHex;
        if (!look.held) {
            result = false;
        } else if (!look.held->isEmpty() && !holdsTableCard(*look.held, tableHex)) {
            // Changed on the handset: left as it is, the contact shows it.
            keepWhatTheSlotHolds(index, position, tableHex, look);
            result = false;
        } else {
            // Found empty, the card is gone already.
            result = look.held->isEmpty() || emptySlot(position);
        }
    }
    if (result)
        AddressBook[index].Pos = -1;
    if (send)
        saveWorkingCopy();
    return result;
}

bool DeleteAddressBookEntry(qint16 position, bool showWait, bool send)
{
    LostAnswers::Begin();
    const qint16 index = FindAddressBookById(position);
    if (index >= 0)
        return DeleteContact(index, showWait, send);
    // No contact of the table holds the position: a slot model still has
    // its slot emptied.
    if (!send)
        return true;
    const bool result = !UsesIrMC() && emptySlot(position);
    saveWorkingCopy();
    return result;
}

} // namespace Modulo1

namespace AddressBookHooks {
void resetForTests()
{
    ShowGroupNames = nullptr;
    GroupNamesChanged = nullptr;
}
} // namespace AddressBookHooks
