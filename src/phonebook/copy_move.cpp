#include "phonebook/copy_move.h"

#include "addressbook/address_book.h"
#include "addressbook/card_refusals.h"
#include "addressbook/free_slots.h"
#include "addressbook/slot_transfer.h"
#include "core/desktop_services.h"
#include "core/model_tables.h"
#include "core/string_table.h"
#include "link/at_engine.h"
#include "link/link_state.h"
#include "link/lost_answers.h"
#include "link/operation_stops.h"
#include "link/selection_refusals.h"
#include "link/wait_window.h"
#include "obex/obex_session.h"
#include "phonebook/automatic_copy.h"
#include "phonebook/free_locations.h"
#include "phonebook/phone_selection.h"
#include "phonebook/phonebook_delete.h"
#include "phonebook/phonebook_reader.h"
#include "phonebook/phonebook_transfer.h"
#include "phonebook/phonebook_writer.h"
#include "platform/sound.h"
#include "platform/user_prompts.h"
#include "platform/vb.h"

#include <algorithm>
#include <optional>

namespace {

constexpr int NameLenWhenUnknown = 16;
constexpr int MaxNewContacts = 499;
// "%1 of the %2 entries were not copied." / "... not moved."
constexpr int EntriesNotCopiedText = 901;
constexpr int EntriesNotMovedText = 902;
// Their singulars: "%1 entry of %2 was not copied." / "... not moved."
constexpr int EntryOfNotCopiedText = 1714;
constexpr int EntryOfNotMovedText = 1713;

// "%1 of the %2 entries were not moved." (or copied), in the count's number.
QString notDoneText(bool moving, int count, int total)
{
    return moving ? StringTable::CountOfTotal(EntriesNotMovedText, EntryOfNotMovedText, count, total)
                  : StringTable::CountOfTotal(EntriesNotCopiedText, EntryOfNotCopiedText, count, total);
}
// The lines under it: "Moved: %1", "Not moved: %1", "Copied: %1", "Not
// copied: %1", "Written into %1 but not yet taken from %2, so now in both:
// %3" and "Not known, as the phone's answer was lost: %1".
constexpr int MovedListText = 419;
constexpr int NotMovedListText = 420;
constexpr int CopiedListText = 421;
constexpr int NotCopiedListText = 422;
constexpr int InBothListText = 423;
constexpr int UnknownListText = 424;
// "Not known: %1", when the text under it says that the user cancelled
// the wait for the phone's answer.
constexpr int UnknownAsCancelledListText = 321;
// "There isn't enought space!"
constexpr int NoRoomText = 473;
// "The phone refused to select “%1”: the transfer stopped there."
constexpr int RefusedSelectionText = 1420;
// "... and %1 more."
constexpr int MoreText = 969;
// The names a line of that message shows; the rest are counted.
constexpr int NamesShown = 20;
constexpr int AddressBookText = 131;

void noRoom()
{
    Prompts::MsgBox(Txt(NoRoomText), Prompts::Buttons::Ok, Prompts::Icon::Critical, Modulo1::AppName());
}

// The target's table as the phone holds it: read first when the phone is
// connected and the table is not a whole read; sized when never sized.
// False when it could not be read.
bool prepareTarget(int target, int count)
{
    if (Connected && (!PbLoaded[target] || PbIncomplete[target])) {
        if (!Modulo1::ReadPhonebookMemory(target))
            return false;
    }
    if (PbCapacity[target] == 0)
        PbCapacity[target] = target == MemoryPhone ? qint16(DefaultPbCapacity[PhoneModel]) : qint16(count);
    PbUsed[target] = qint16(Modulo1::UsedLocationCount(target));
    return true;
}

bool roomFor(int target, int count)
{
    if (count > Modulo1::PbLastLocation(target) - PbUsed[target]) {
        noRoom();
        return false;
    }
    return true;
}

// The target's free places as the phone holds them now, read just before
// the writes (the handset may have taken some since the target was read):
// false, told, when the phone did not answer, refused to select the target
// (named), or has no room for them all.
bool roomOnPhone(int target, int count, bool moving)
{
    SelectionRefusals::Begin();
    const std::optional<int> free = Modulo1::CheckFreePhonebookSlots(target, 0, count, Connected);
    if (!free) {
        QString text = notDoneText(moving, count, count);
        if (SelectionRefusals::Any())
            text += QStringLiteral("\n\n") + Txt(RefusedSelectionText).arg(PbMemoryNames.value(target));
        LostAnswers::TellNotDone(text, OperationStop::OfLastCommand());
        return false;
    }
    if (*free < count) {
        noRoom();
        return false;
    }
    return true;
}

bool nameLengthAccepted(int target)
{
    const QString question = Txt(468) + QString::number(PbMaxNameLen[target]) + Txt(469) + QStringLiteral("\r\n") + Txt(470);
    return Prompts::MsgBox(question, Prompts::Buttons::YesNo, Prompts::Icon::Information, Txt(471)) == Prompts::Yes;
}

void beep()
{
    Sound::current().beep();
}

// The sound at a transfer's end: the success sound only when every entry
// was written and, in a move, taken from its source; not after a refusal,
// nor after a write whose outcome is unknown (which ends the transfer).
void soundAtTransferEnd(const CopyMove::Result &result, qsizetype count, bool moving)
{
    if (result.written == count && (!moving || result.moved == result.written))
        Modulo1::PlaySoundFile(Sound::OkWav);
}

// The contact number fields a moved number may come from, in order.
QString *numberField(AddressBookEntry &c, const QString &number)
{
    for (QString *field : {&c.NumCasa, &c.NumLavoro, &c.NumCell, &c.NumFax, &c.NumFax2})
        if (!field->isEmpty() && *field == number)
            return field;
    return nullptr;
}

bool hasNumbers(const AddressBookEntry &c)
{
    return !(c.NumCasa.isEmpty() && c.NumLavoro.isEmpty() && c.NumCell.isEmpty() && c.NumFax.isEmpty()
             && c.NumFax2.isEmpty());
}

// Takes a moved number out of its contact: the field cleared and the
// contact written again, or the whole contact deleted when it was its last
// number. True when the phone took it (always without a phone).
bool takeNumberFromContact(int index, const QString &number, bool send)
{
    if (index < 0 || index >= int(AddressBook.size()) || AddressBook[index].Pos < 0)
        return false;
    AddressBookEntry &c = AddressBook[index];
    QString *field = numberField(c, number);
    if (!field)
        return false;
    const QString old = *field;
    field->clear();
    if (!hasNumbers(c))
        return Modulo1::DeleteContact(qint16(index), false, send);
    if (Modulo1::SendContact(qint16(index), false, send, false))
        return true;
    *field = old;
    return false;
}

// Steps 4 to 6 into a phonebook memory: the target as the phone holds
// it, room for every entry, then the question. The answer, Cancel when
// nothing may start.
int startIntoMemory(int count, int target, const QString &question, const CopyMove::Ask &ask)
{
    if (count == 0 || (Connected && AtEngine::Busy()) || !prepareTarget(target, count) || !roomFor(target, count))
        return CopyMove::Cancel;
    const int choice = ask ? ask(question) : CopyMove::Cancel;
    return choice == CopyMove::Copy || choice == CopyMove::Move ? choice : CopyMove::Cancel;
}

// How an entry is named to the user: its name, else its number.
template <class Item>
QString labelOf(const Item &item)
{
    return item.Nome.isEmpty() ? item.Numero : item.Nome;
}

// The source entry of a move, once its copy is written: deleted, as every
// delete, once a look shows that its place still holds it. A place that
// holds another entry now (changed on the handset since the memory was
// read) is left as it is, and named (`heldOther`): the entry is in the
// target all the same.
bool deleteFromSource(int source, const PhonebookEntry &e, bool send, QStringList &heldOther)
{
    switch (Modulo1::DeleteShownPhonebookEntry(source, vb::Trim(e.Pos).toInt(), false, send)) {
    case Modulo1::ShownDelete::Deleted:
        --PbUsed[source];
        return true;
    case Modulo1::ShownDelete::HoldsOther:
        heldOther << labelOf(e);
        return true;
    case Modulo1::ShownDelete::NotDeleted:
        break;
    }
    return false;
}

// The places of a move's source that held other entries when their own
// were to be deleted: the source read again, and the places named.
void tellHeldOther(const QStringList &heldOther, int source, bool send)
{
    if (heldOther.isEmpty())
        return;
    if (send)
        Modulo1::ReadPhonebookMemory(source);
    LostAnswers::TellNotDone(Modulo1::HeldOtherText(heldOther), OperationStop::Why::None);
}

// Step 8 of the phonebook targets: each item at the next free location of
// `target` under its name for the target; `takeFromSource` runs after a
// write the phone took, when moving, and says whether the source let go.
struct PhonebookItem {
    QString name;
    QString number;
};

// The user pressed Cancel in the transfer's wait window.
bool cancelled(bool send)
{
    return send && WaitWindow::CancelPressed();
}

// The entries from `from` on were not sent, as the transfer stopped (`why`:
// the user's Cancel, or the phone not answering the look at a place; None
// when it refused the look or had no place left): it is told once at its
// end (no refusal, no beep).
void noteStopped(CopyMove::Result &result, qsizetype count, qsizetype from, OperationStop::Why why)
{
    result.cancelled = int(count - from);
    result.stopped = why;
}

void noteCancelled(CopyMove::Result &result, qsizetype count, qsizetype from)
{
    noteStopped(result, count, from, OperationStop::Why::Cancelled);
}

// The step just made met a selection the phone refused (of `memory`, as the
// user knows it): the transfer stops there, the entries from `from` on not
// sent (told once, at its end).
bool stopOnRefusedSelection(CopyMove::Result &result, qsizetype count, qsizetype from, const QString &memory)
{
    if (!SelectionRefusals::Any())
        return false;
    result.refusedSelection = memory;
    noteStopped(result, count, from, OperationStop::Why::None);
    return true;
}

// Cancel pressed during the last change, with no entry left to stop: every
// entry is told all the same.
void noteCancelledAtTheEnd(CopyMove::Result &result, bool send)
{
    if (result.stopped == OperationStop::Why::None && cancelled(send))
        result.stopped = OperationStop::Why::Cancelled;
}

template <class Item>
QStringList labelsOf(const QList<Item> &work)
{
    QStringList labels;
    for (const Item &item : work)
        labels << labelOf(item);
    return labels;
}

QString namesOf(const QStringList &names)
{
    QString text = names.mid(0, NamesShown).join(QStringLiteral(", "));
    if (names.size() > NamesShown)
        text += u' ' + Txt(MoreText).arg(names.size() - NamesShown);
    return text;
}

// Tells once, after the transfer stopped (Cancel, the phone silent at a
// look, no place left), what became of each of its entries: how many were
// not copied or moved, which were and which were not, which are now in
// both places, and which are of unknown outcome (with what the writer held
// back of that, `lost`), each as the phone showed it when read back; then
// why it stopped.
void tellStopped(const CopyMove::Result &result, const QStringList &labels, bool moving, const QString &target,
                 const QString &source, LostAnswers::HeldTelling &lost)
{
    if (result.stopped == OperationStop::Why::None && result.cancelled == 0 && !result.stoppedByRefusal())
        return;
    QStringList done, notDone, inBoth, unknown;
    for (qsizetype k = 0; k < labels.size(); ++k) {
        switch (result.fates.value(k, CopyMove::Fate::NotSent)) {
        case CopyMove::Fate::Done: done << labels.at(k); break;
        case CopyMove::Fate::Unknown: unknown << labels.at(k); break;
        case CopyMove::Fate::InBoth: inBoth << labels.at(k); notDone << labels.at(k); break;
        case CopyMove::Fate::NotSent:
        case CopyMove::Fate::Refused: notDone << labels.at(k); break;
        }
    }
    // Every entry is named, the last one too when it alone is left.
    QStringList lines;
    if (!notDone.isEmpty())
        lines << notDoneText(moving, int(notDone.size()), int(labels.size()));
    if (!done.isEmpty())
        lines << Txt(moving ? MovedListText : CopiedListText).arg(namesOf(done));
    if (!notDone.isEmpty())
        lines << Txt(moving ? NotMovedListText : NotCopiedListText).arg(namesOf(notDone));
    if (!inBoth.isEmpty())
        lines << Txt(InBothListText).arg(target, source, namesOf(inBoth));
    if (!unknown.isEmpty()) {
        const bool waitCancelled = lost.why() == OperationStop::Why::Cancelled;
        lines << Txt(waitCancelled ? UnknownAsCancelledListText : UnknownListText).arg(namesOf(unknown));
    }
    if (result.noRoomLeft)
        lines << QStringLiteral("\n") + Txt(NoRoomText);
    if (result.stoppedByRefusal())
        lines << QStringLiteral("\n") + Txt(RefusedSelectionText).arg(result.refusedSelection);
    // Every entry went (Cancel came during the last change): no failure.
    const bool allDone = notDone.isEmpty() && unknown.isEmpty();
    Prompts::MsgBox(lost.message(lines, result.stopped), Prompts::Buttons::Ok,
                    allDone ? Prompts::Icon::Information : Prompts::Icon::Critical, Modulo1::AppName());
}

// The source of entry `k` of a move, once its copy is written: taken
// (`take`), unless the user pressed Cancel meanwhile, which stops the move
// with the entry in both places. A source that is not taken keeps it too,
// or its delete's outcome is unknown (the answer lost and the source not
// read back); Cancel during that delete stops the move after it, the
// source counted by what the phone shows there, and so does the phone's
// refusal to select the source (`source`, its name).
template <class Take>
void takeOrKeep(CopyMove::Result &result, qsizetype count, qsizetype k, bool send, const QString &source, Take take)
{
    if (cancelled(send)) {
        result.fates[k] = CopyMove::Fate::InBoth;
        noteCancelled(result, count, k + 1);
        return;
    }
    if (take()) {
        ++result.moved;
        result.fates[k] = CopyMove::Fate::Done;
        return;
    }
    result.fates[k] = LostAnswers::AnyUnknown() ? CopyMove::Fate::Unknown : CopyMove::Fate::InBoth;
    if (cancelled(send))
        noteCancelled(result, count, k + 1);
    else
        stopOnRefusedSelection(result, count, k + 1, source);
}

template <class Item, class NameOf, class TakeFromSource>
void writeIntoMemory(const QList<Item> &work, int target, const QString &source, bool moving, CopyMove::Result &result,
                     NameOf nameOf, TakeFromSource takeFromSource)
{
    const bool send = Connected;
    result.fates = QList<CopyMove::Fate>(work.size(), CopyMove::Fate::NotSent);
    int counter = 0;
    for (qsizetype k = 0; k < work.size(); ++k) {
        if (cancelled(send)) {
            noteCancelled(result, work.size(), k);
            break;
        }
        const Item &item = work.at(k);
        // The place is looked at right before its write: the handset may
        // have taken it since the last look. The look selects the target
        // and proves where it looked; the write follows it in the same run.
        // The source's take is not in it: it may select another memory, or
        // go through OBEX.
        std::optional<PhoneSelection::Run> run(std::in_place);
        SelectionRefusals::Begin();
        const std::optional<int> place = Modulo1::NextFreePhonebookSlotOnPhone(target, counter, send);
        if (!place) {
            // The target refused: nothing more goes to it.
            if (stopOnRefusedSelection(result, work.size(), k, PbMemoryNames.value(target)))
                break;
            // Whether it is free is not known: nothing more is written.
            noteStopped(result, work.size(), k, cancelled(send) ? OperationStop::Why::Cancelled : OperationStop::OfLastCommand());
            break;
        }
        counter = *place;
        if (counter == 0) {
            // The places counted on were taken on the handset.
            result.noRoomLeft = true;
            noteStopped(result, work.size(), k, OperationStop::Why::None);
            break;
        }
        const PhonebookItem written = nameOf(item);
        if (!Modulo1::WritePhonebookEntry(target, QString::number(counter), written.name, written.number, false, send)) {
            // Whether it was written is unknown (told): no refusal, and the
            // target's free locations are no longer known.
            if (LostAnswers::AnyUnknown()) {
                result.unknown = true;
                result.fates[k] = CopyMove::Fate::Unknown;
                if (cancelled(send))
                    noteCancelled(result, work.size(), k + 1);
                break;
            }
            // Stopped by Cancel before it went: no refusal either.
            if (cancelled(send)) {
                noteCancelled(result, work.size(), k);
                break;
            }
            // Its answer lost (the phone restarted, say) and the place read
            // back without it: not written, no refusal; the transfer stops
            // there and tells why.
            if (const OperationStop::Why lost = LostAnswers::LostSinceBegin(); send && lost != OperationStop::Why::None) {
                noteStopped(result, work.size(), k, lost);
                break;
            }
            // The target selected again (after a silence) and refused: no
            // refusal of the entry's, and nothing more goes to the target.
            if (stopOnRefusedSelection(result, work.size(), k, PbMemoryNames.value(target)))
                break;
            ++result.refused;
            result.fates[k] = CopyMove::Fate::Refused;
            beep();
            if (send && !Connected)
                break;
            continue;
        }
        run.reset();
        ++result.written;
        ++PbUsed[target];
        if (!moving) {
            result.fates[k] = CopyMove::Fate::Done;
            continue;
        }
        takeOrKeep(result, work.size(), k, send, source, [&] { return takeFromSource(item); });
        if (result.stoppedByCancel() || result.stoppedByRefusal())
            break;
    }
    noteCancelledAtTheEnd(result, send);
}

} // namespace

namespace CopyMove {

QString questionBetweenMemories(int source)
{
    return Txt(source == MemorySim ? 466 : 467);
}

QString questionIntoAddressBook(int source)
{
    return Txt(source == MemorySim ? 489 : 490);
}

QString questionFromAddressBook(int target)
{
    return Txt(target == MemorySim ? 491 : 492);
}

Result betweenMemories(const QList<PhonebookEntry> &work, int source, int target, const Ask &ask)
{
    Result result;
    const int choice = startIntoMemory(int(work.size()), target, questionBetweenMemories(source), ask);
    if (choice == CopyMove::Cancel)
        return result;
    // 7. Names longer than the target takes.
    if (PbMaxNameLen[target] == 0)
        PbMaxNameLen[target] = PbMaxNameLen[source];
    if (PbMaxNameLen[target] < PbMaxNameLen[source] && !nameLengthAccepted(target))
        return result;
    if (!roomOnPhone(target, int(work.size()), choice == Move))
        return result;

    // 8. Each entry at the next free location of the target.
    result.started = true;
    const bool send = Connected;
    if (send)
        Modulo1::ShowWait(Txt(471), false);
    AutomaticCopy::HeldBack copyHeld;
    LostAnswers::HeldTelling lostAnswers;
    QStringList heldOther;
    writeIntoMemory(
        work, target, PbMemoryNames.value(source), choice == Move, result,
        [target](const PhonebookEntry &e) {
            return PhonebookItem{PhonebookTransfer::nameWithinLimit(e.Nome, e.Gruppo, PbMaxNameLen[target]), e.Numero};
        },
        [source, send, &heldOther](const PhonebookEntry &e) { return deleteFromSource(source, e, send, heldOther); });
    // 9. End.
    if (send)
        Modulo1::HideWait();
    copyHeld.end(result.stopped != OperationStop::Why::None || result.stoppedByRefusal());
    soundAtTransferEnd(result, work.size(), choice == Move);
    tellStopped(result, labelsOf(work), choice == Move, PbMemoryNames.value(target), PbMemoryNames.value(source),
                  lostAnswers);
    tellHeldOther(heldOther, source, send);
    // The target holds what was written, unless it is to be read again.
    if (!result.unknown)
        PbLoaded[target] = true;
    return result;
}

Result intoAddressBook(const QList<PhonebookEntry> &work, int source, const Ask &ask)
{
    Result result;
    const int count = int(work.size());
    if (count == 0 || (Connected && AtEngine::Busy()))
        return result;
    // The address book as the phone holds it, so that no new contact takes
    // a position a contact already has.
    if (Connected && !AddressBookLoaded) {
        Modulo1::ReadAddressBook();
        if (!AddressBookLoaded)
            return result;
    }
    // 4. Room.
    if (count > MaxNewContacts - (int(AddressBook.size()) - 1)) {
        noRoom();
        return result;
    }
    // 5. Copy or move.
    const int choice = ask ? ask(questionIntoAddressBook(source)) : Cancel;
    if (choice != Copy && choice != Move)
        return result;

    result.started = true;
    const bool send = Connected;
    if (send)
        Modulo1::ShowWait(Txt(471), false);
    AutomaticCopy::HeldBack copyHeld;
    LostAnswers::HeldTelling lostAnswers;
    result.fates = QList<Fate>(work.size(), Fate::NotSent);
    QStringList refused; // the entries the phone did not take, with why
    QStringList heldOther; // moved entries whose places hold others now
    std::optional<OperationStop::Why> notLooked; // why the phone did not say which slot is free
    qint16 refusedSlot = -1;                     // the slot it refused to read, if it refused
    for (qsizetype k = 0; k < work.size(); ++k) {
        if (cancelled(send)) {
            noteCancelled(result, work.size(), k);
            break;
        }
        const PhonebookEntry &e = work.at(k);
        // The slot is read first: the handset may have stored a card there.
        const std::optional<qint16> free = Modulo1::NextFreeAddressBookSlotOnPhone(0, send, &refusedSlot);
        if (!free) {
            // Which slot is free is unknown: nothing more is written.
            if (cancelled(send))
                noteCancelled(result, work.size(), k);
            else
                notLooked = OperationStop::OfLastCommand();
            break;
        }
        const qint16 position = *free;
        if (position <= 0 || !AddressBookTable::hasRoom()) {
            ++result.refused;
            result.fates[k] = Fate::Refused;
            beep();
            break;
        }
        const int index = AddressBookTable::append();
        AddressBookEntry &c = AddressBook[index];
        c = AddressBookEntry{};
        c.Pos = position;
        c.Cognome = e.Nome;
        c.NumCasa = e.Numero;
        c.VIP = e.VIP;
        const bool ok = Modulo1::SendContact(qint16(index), false, send, false);
        // Stopped by Cancel before it went, or while it went (its outcome
        // unknown, told): no refusal.
        const bool stoppedHere = !ok && cancelled(send);
        // Why the phone did not take it, before the link says anything else.
        if (!ok && !stoppedHere)
            refused << CardRefusals::refusedLine(e.Nome, index);
        if (Modulo1::UsesIrMC() && send)
            ModuloMMC::EsciModoObex();
        if (stoppedHere) {
            if (!LostAnswers::AnyUnknown() && index == int(AddressBook.size()) - 1)
                AddressBookTable::removeLast();
            if (LostAnswers::AnyUnknown())
                result.fates[k] = Fate::Unknown;
            noteCancelled(result, work.size(), LostAnswers::AnyUnknown() ? k + 1 : k);
            break;
        }
        if (!ok) {
            // The phone does not hold it: neither does the table.
            if (index == int(AddressBook.size()) - 1)
                AddressBookTable::removeLast();
            ++result.refused;
            result.fates[k] = Fate::Refused;
            beep();
            if (send && !Connected)
                break;
            continue;
        }
        ++result.written;
        if (choice != Move) {
            result.fates[k] = Fate::Done;
            continue;
        }
        takeOrKeep(result, work.size(), k, send, PbMemoryNames.value(source),
                   [&] { return deleteFromSource(source, e, send, heldOther); });
        if (result.stoppedByCancel() || result.stoppedByRefusal())
            break;
    }
    noteCancelledAtTheEnd(result, send);
    soundAtTransferEnd(result, work.size(), choice == Move);
    if (send)
        Modulo1::HideWait();
    copyHeld.end(result.stopped != OperationStop::Why::None || result.stoppedByRefusal());
    tellStopped(result, labelsOf(work), choice == Move, Txt(AddressBookText), PbMemoryNames.value(source),
                  lostAnswers);
    tellHeldOther(heldOther, source, send);
    if (notLooked)
        LostAnswers::TellNotDone(Modulo1::NoFreeSlotKnownText(refusedSlot), *notLooked);
    if (!refused.isEmpty())
        Prompts::MsgBox(CardRefusals::refusedList(refused), Prompts::Buttons::Ok, Prompts::Icon::Critical, Modulo1::AppName());
    // Without a phone the table is the address book; with one it was read
    // first, and stays marked for a new read where a write showed it was
    // no picture of the phone.
    if (!send)
        AddressBookLoaded = true;
    return result;
}

Result fromAddressBook(const QList<ContactNumber> &work, int target, const Ask &ask)
{
    Result result;
    const int choice = startIntoMemory(int(work.size()), target, questionFromAddressBook(target), ask);
    if (choice == CopyMove::Cancel)
        return result;
    if (PbMaxNameLen[target] == 0)
        PbMaxNameLen[target] = NameLenWhenUnknown;
    if (!nameLengthAccepted(target))
        return result;
    if (!roomOnPhone(target, int(work.size()), choice == Move))
        return result;

    result.started = true;
    const bool send = Connected;
    if (send)
        Modulo1::ShowWait(Txt(471), false);
    AutomaticCopy::HeldBack copyHeld;
    LostAnswers::HeldTelling lostAnswers;
    writeIntoMemory(
        work, target, Txt(AddressBookText), choice == Move, result,
        [target](const ContactNumber &n) { return PhonebookItem{n.Nome.left(PbMaxNameLen[target]), n.Numero}; },
        [send](const ContactNumber &n) { return takeNumberFromContact(n.contactIndex, n.Numero, send); });
    // The contacts' writes and deletes of a move keep the IrMC session open.
    if (send && Modulo1::UsesIrMC() && ObexMode)
        ModuloMMC::EsciModoObex();
    compactAddressBook();
    soundAtTransferEnd(result, work.size(), choice == Move);
    if (send)
        Modulo1::HideWait();
    copyHeld.end(result.stopped != OperationStop::Why::None || result.stoppedByRefusal());
    tellStopped(result, labelsOf(work), choice == Move, PbMemoryNames.value(target), Txt(AddressBookText),
                  lostAnswers);
    // The target holds what was written, unless it is to be read again.
    if (!result.unknown)
        PbLoaded[target] = true;
    return result;
}

void compactAddressBook()
{
    AddressBook.removeIf([](const AddressBookEntry &c) { return c.Pos < 0; });
    if (AddressBook.isEmpty())
        AddressBook.append(FreeAddressBookEntry());
}

} // namespace CopyMove
