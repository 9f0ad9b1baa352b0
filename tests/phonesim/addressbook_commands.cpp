/*
 * Answers the AT commands that read, write and delete address book cards of type "vcf" on the
 * simulated phone. Handlers registered here take the "vcf" calls and pass other object types to
 * whichever handler held the name before. Cards live in a SimContactSlots attached to the phone
 * and filled from its model profile on first use; a model without such slots can have its cards
 * read from its IrMC store instead. Both kinds of read share one reply format. A write spans
 * several commands, so its progress is kept in the SimContactSlots between them, and the card is
 * stored only once its last part has passed the checks.
 */
#include "phonesim/addressbook_commands.h"

#include "phonesim/error_codes.h"
#include "phonesim/irmc_store.h"
#include "phonesim/obex_front_end.h"
#include "phonesim/object_slots.h"
#include "phonesim/phone.h"
#include "phonesim/sim_arguments.h"

#include <optional>

namespace PhoneSim {

namespace {

constexpr int ReadPartBytes = 191;
// Counted in hex digits, so one part carries at most 126 bytes of card, while ReadPartBytes counts
// bytes before they are turned into hex.
constexpr int WritePartDigits = 252;

bool isVcf(const Call &call)
{
    return call.isSet() && call.params().value(0).trimmed() == "vcf";
}

bool isHexDigits(const QByteArray &data)
{
    for (char c : data) {
        if (!((c >= '0' && c <= '9') || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f')))
            return false;
    }
    return true;
}

// The card must begin with the header, but anything may follow END:VCARD, so a missing final line
// break is accepted.
bool isCard(const QByteArray &card)
{
    return card.startsWith("BEGIN:VCARD\r\n") && card.contains("\r\nEND:VCARD");
}

// Setting writeParts to 0 marks that no write is open; the data handler in writeContact refuses
// data in that state. Cards already stored stay untouched.
void abandonWrite(SimContactSlots &book)
{
    book.writeSlot = -1;
    book.writeParts = 0;
    book.writeTaken = 0;
    book.writeCard.clear();
}

// The read reply of a card, in parts of ReadPartBytes; OK alone for none.
Reply cardReply(int slot, const QByteArray &card)
{
    if (card.isEmpty())
        return Reply::ok();
    // Rounds up: a card of 400 bytes gives (400 + 190) / 191 = 3 parts, of 191, 191 and 18 bytes.
    const int parts = int((card.size() + ReadPartBytes - 1) / ReadPartBytes);
    QList<QByteArray> lines;
    for (int part = 1; part <= parts; ++part) {
        lines.append("^SBNR: \"vcf\"," + QByteArray::number(slot) + ',' + QByteArray::number(part) + ','
                     + QByteArray::number(parts));
        lines.append(card.mid((part - 1) * ReadPartBytes, ReadPartBytes).toHex().toUpper());
    }
    return Reply::ok(lines);
}

Reply readContact(SimContactSlots &book, const Call &call)
{
    const QList<QByteArray> p = call.params();
    const auto slot = toNumber(p.value(1));
    if (p.size() != 2 || !slot || *slot < 0 || *slot > book.lastSlot)
        return Reply::cme(Cme::InvalidIndex);
    // Unlike a slot out of range, this one gives a plain error without a CME code.
    if (*slot == book.unreadableSlot)
        return Reply::error();
    return cardReply(*slot, book.cards.value(*slot));
}

// An x55 or x65 keeps its address book in its IrMC store, and the maker's
// object command reads the same cards: slot n (from 0, as the older
// phones count their slots) is the entry of luid n + 1, within the range
// the model file's "objects" line gives "vcf".
std::optional<std::pair<int, int>> storeCardRange(Phone &phone)
{
    if (phone.profile().value("filesystem").isEmpty())
        return std::nullopt;
    return ObjectSlots::listedRange(phone.profile().value("objects"), "vcf");
}

// Slots here start at range.first, and an entry that comes back empty is answered with a bare OK,
// like an empty slot in readContact.
Reply readStoreCard(Phone &phone, const std::pair<int, int> &range, const Call &call)
{
    const QList<QByteArray> p = call.params();
    const auto slot = toNumber(p.value(1));
    if (p.size() != 2 || !slot || *slot < range.first || *slot > range.second)
        return Reply::cme(Cme::InvalidIndex);
    PhoneFileSystem &files = ObexFrontEnd::of(phone).files();
    return cardReply(*slot, IrmcStore::entryObject(files, QStringLiteral("pb"), QString::number(*slot + 1)));
}

Reply writeContact(SimContactSlots &book, const Call &call)
{
    const QList<QByteArray> p = call.params();
    const auto slot = toNumber(p.value(1));
    if (!slot || *slot < 0 || *slot > book.lastSlot)
        return Reply::cme(Cme::InvalidIndex);
    // Three parameters with a 0 in third place delete the slot. This also drops a write in
    // progress, and deleting an empty slot still answers OK.
    if (p.size() == 3 && toNumber(p.value(2)) == 0) {
        abandonWrite(book);
        book.cards.remove(*slot);
        return Reply::ok();
    }
    const auto part = toNumber(p.value(2));
    const auto parts = toNumber(p.value(3));
    if (p.size() != 4 || !part || !parts || *parts < 1 || *part < 1 || *part > *parts)
        return Reply::cme(Cme::OperationNotAllowed);
    // Part 1 always starts afresh, discarding any unfinished write. A later part must name the
    // same slot and total and follow the last part taken: part 3 of 4 needs writeTaken to be 2.
    // Anything else loses the whole write, so the sender has to begin again at part 1.
    if (*part == 1) {
        abandonWrite(book);
        book.writeSlot = *slot;
        book.writeParts = *parts;
    } else if (book.writeSlot != *slot || book.writeParts != *parts || book.writeTaken != *part - 1) {
        abandonWrite(book);
        return Reply::cme(Cme::OperationNotAllowed);
    }
    const int thisPart = *part;
    // Runs when the data arrives, after this call has returned, so the book is looked up again
    // from the phone and only the part number is captured.
    return Reply::prompt([thisPart](Phone &phone, const QByteArray &data) {
        SimContactSlots &book = contactSlotsOf(phone);
        if (book.writeParts == 0 || data.size() % 2 != 0 || data.size() > WritePartDigits || !isHexDigits(data)
            || thisPart == book.refuseDataOfPart) {
            abandonWrite(book);
            return Reply::error();
        }
        book.writeCard += QByteArray::fromHex(data);
        book.writeTaken = thisPart;
        if (thisPart < book.writeParts)
            return Reply::ok();
        const int slot = book.writeSlot;
        const QByteArray card = book.writeCard;
        // Slot and card are copied out first because this clears them; from here on, a refused
        // card leaves no open write behind.
        abandonWrite(book);
        if (!isCard(card) || (book.refuseUtf8Cards && card.toUpper().contains("CHARSET=UTF-8")))
            return Reply::error();
        // A positive count refuses that many complete cards and then lets them through; a negative
        // one is never counted down and refuses every card.
        if (book.refuseCards != 0) {
            if (book.refuseCards > 0)
                --book.refuseCards;
            return book.refuseCardsCme >= 0 ? Reply::cme(book.refuseCardsCme) : Reply::error();
        }
        // Zero means no limit. The new card is added to those held, and a sum equal to memoryBytes
        // still fits.
        if (book.memoryBytes > 0) {
            qsizetype used = card.size();
            for (const QByteArray &held : std::as_const(book.cards))
                used += held.size();
            if (used > book.memoryBytes)
                return Reply::cme(Cme::MemoryFull);
        }
        book.cards.insert(slot, card);
        return Reply::ok();
    });
}

} // namespace

void SimContactSlots::fillSample(int n)
{
    for (int slot = 1; slot <= n && slot <= lastSlot; ++slot) {
        const QByteArray number = QByteArray::number(slot).rightJustified(3, '0');
        cards.insert(slot, "BEGIN:VCARD\r\nVERSION:1.0\r\nREV:20050615T093000\r\nN:Contact " + number
                               + ";Sample\r\nADR:;;Via Roma " + number + ";Milano;;20100;Italia\r\n"
                               "TEL;HOME:+390212345" + number + "\r\nTEL;CELL:+39347123" + number
                               + "\r\nEMAIL;INTERNET:contact" + number + "@example.org\r\nEND:VCARD\r\n");
    }
}

// The book is created on first use as a child of the phone, which owns it and through which later
// calls find it. The profile is therefore read only once per phone.
SimContactSlots &contactSlotsOf(Phone &phone)
{
    if (auto *book = phone.findChild<SimContactSlots *>(QString(), Qt::FindDirectChildrenOnly))
        return *book;
    auto *book = new SimContactSlots(&phone);
    const ModelProfile &profile = phone.profile();
    const QByteArray last = profile.value("vcf.slots");
    // With -1 the phone has no slots of its own, and the handlers test for this before using the
    // book.
    book->lastSlot = last.isEmpty() ? -1 : last.toInt();
    book->refuseUtf8Cards = profile.value("vcf.utf8") == "refused";
    for (int slot = 0; slot <= book->lastSlot; ++slot) {
        const QByteArray card = profile.value("vcf." + QByteArray::number(slot));
        if (!card.isEmpty())
            book->cards.insert(slot, card);
    }
    // Comes after lastSlot is set, since fillSample stops there. Sample cards start at slot 1 and
    // replace profile cards in the same slots; slot 0 keeps its own.
    const QByteArray sample = profile.value("vcf.sample");
    if (!sample.isEmpty())
        book->fillSample(sample.toInt());
    return *book;
}

// Must run after the handlers it is to pass other types on to have been added, as it looks them up
// only once, here.
void addAddressBookCommands(CommandTable &table)
{
    const Handler *readBefore = table.find("^SBNR");
    const Handler *writeBefore = table.find("^SBNW");
    // Copied by value because the lambdas below outlive this call and the same names are added to
    // the table again.
    const Handler otherRead = readBefore ? *readBefore : Handler();
    const Handler otherWrite = writeBefore ? *writeBefore : Handler();
    table.add("^SBNR", [otherRead](Phone &phone, const Call &call) {
        if (!isVcf(call))
            return otherRead ? otherRead(phone, call) : Reply::error();
        SimContactSlots &book = contactSlotsOf(phone);
        if (book.lastSlot >= 0)
            return readContact(book, call);
        // Only reads fall back to the IrMC store; a write on such a phone gets an error.
        const auto range = storeCardRange(phone);
        return range ? readStoreCard(phone, *range, call) : Reply::error();
    });
    table.add("^SBNW", [otherWrite](Phone &phone, const Call &call) {
        if (!isVcf(call))
            return otherWrite ? otherWrite(phone, call) : Reply::error();
        SimContactSlots &book = contactSlotsOf(phone);
        return book.lastSlot < 0 ? Reply::error() : writeContact(book, call);
    });
    ObjectSlots::advertise("vcf", [](Phone &phone) {
        const int last = contactSlotsOf(phone).lastSlot;
        return last >= 0 ? ObjectSlots::slotRange(0, last + 1) : storeCardRange(phone);
    });
    table.add("^SPBS", [](Phone &phone, const Call &call) {
        if (contactSlotsOf(phone).lastSlot < 0 || !call.isSet() || call.params().value(0).trimmed() != "ME")
            return Reply::error();
        return Reply::ok();
    });
}

} // namespace PhoneSim
