/*
 * Turns the phonebook store and a list of contacts passed in by the caller into plain rows for the
 * list pages. Two private builders fill the fields that entries and contacts have on every page;
 * the page functions choose which of them appear and in what order, then set the texts and
 * pictures that differ between pages. Rows are copies, so they go stale once the store changes.
 */
#include "phonebook/phonebook_page_rows.h"

#include "addressbook/address_book.h"
#include "core/model_tables.h"
#include "core/string_table.h"
#include "phonebook/caller_group_names.h"
#include "phonebook/phonebook_store.h"
#include "platform/vb.h"

namespace {

// Neither index is checked here: callers pass a valid memory and a location that
// ForEachUsedLocation handed out.
PhonebookPageRow entryRow(int memory, int location)
{
    const PhonebookEntry &entry = Phonebooks[memory][location];
    PhonebookPageRow row;
    row.name = entry.Nome;
    row.number = entry.Numero;
    row.position = PhonebookPages::positionText(entry.Pos);
    row.icon = Modulo1::CallerGroupListImage(entry.Gruppo);
    row.memory = memory;
    row.location = location;
    return row;
}

PhonebookPageRow contactRow(const ContactNumbers &contact)
{
    PhonebookPageRow row;
    row.name = contact.DisplayName;
    row.number = contact.NumCasa;
    // A contact the phone does not hold has no place of its own there.
    row.onPhone = !contact.NotOnPhone;
    row.position = row.onPhone ? PhonebookPages::positionText(contact.Pos) : Txt(NotOnPhoneText);
    // Copied even when onPhone is false, where it is no place in the phone; test onPhone before
    // using it as one. The row's memory stays -1.
    row.location = contact.Pos;
    row.contactIndex = contact.Index;
    return row;
}

} // namespace

namespace PhonebookPages {

bool isGroupView(int view)
{
    return Modulo1::CallerGroupOfCode(view) >= 0;
}

int pageMemory(int view)
{
    // Group pages start at group 0's code, 31: view 2 gives memory 2, view 32 gives the SIM.
    return view < Modulo1::CallerGroupCode(0) ? view : MemorySim;
}

QString positionText(int pos)
{
    return vb::FormatNumber(pos, u"00#");
}

QString positionText(const QString &pos)
{
    return positionText(int(vb::ValInt(pos)));
}

QList<PhonebookPageRow> memoryRows(int memory)
{
    QList<PhonebookPageRow> rows;
    if (memory < 0 || memory >= PbMemoryCount)
        return rows;
    Modulo1::ForEachUsedLocation(memory, [&](int location) { rows.append(entryRow(memory, location)); });
    return rows;
}

QList<PhonebookPageRow> groupRows(int view, const QList<ContactNumbers> &contacts)
{
    QList<PhonebookPageRow> rows;
    const int group = Modulo1::CallerGroupOfCode(view);
    if (group < 0)
        return rows;
    // The order puts SIM rows before phone rows; the fixed-dialling and own-number memories are
    // not searched.
    for (int memory : {int(MemorySim), int(MemoryPhone)}) {
        Modulo1::ForEachUsedLocation(memory, [&](int location) {
            // This return leaves only the lambda, so the walk goes on with the next location.
            if (Phonebooks[memory][location].Gruppo != group)
                return;
            PhonebookPageRow row = entryRow(memory, location);
            row.memoryText = PbMemoryNames.value(memory);
            rows.append(row);
        });
    }
    // The VIP flag decides, not the contact's Gruppo, so the same contacts follow on every group
    // page.
    for (const ContactNumbers &contact : contacts) {
        // A free or deleted element (position -1) is not a contact; the
        // empty element 0 has no name and position 0.
        if (contact.Pos < 0 || (contact.DisplayName.isEmpty() && contact.Pos == 0) || !contact.VIP)
            continue;
        PhonebookPageRow row = contactRow(contact);
        row.icon = VipContactImage;
        row.memoryText = QStringLiteral("MMC");
        row.contactKey = QString::number(contact.Index);
        rows.append(row);
    }
    return rows;
}

QList<PhonebookPageRow> mergedRows(const QList<ContactNumbers> &contacts, bool withContacts, bool usesIrMC,
                                   bool hasMemoryCard)
{
    QList<PhonebookPageRow> rows;
    for (int memory = 0; memory < PbMemoryCount; ++memory) {
        // A memory never read is not listed; one whose read stopped short
        // lists what arrived.
        if (!PbLoaded[memory] && !PbIncomplete[memory])
            continue;
        Modulo1::ForEachUsedLocation(memory, [&](int location) {
            PhonebookPageRow row = entryRow(memory, location);
            row.memoryText = PbMemoryNames.value(memory);
            row.memoryIcon = memory == MemoryPhone ? PhoneMemoryImage : SimMemoryImage;
            rows.append(row);
        });
    }
    if (!withContacts)
        return rows;
    for (const ContactNumbers &contact : contacts) {
        if (contact.Pos < 0)
            continue;
        PhonebookPageRow row = contactRow(contact);
        // With IrMC the group alone picks the picture: a VIP contact in group 3 gets group 3's
        // picture, and VipContactImage only without IrMC.
        row.icon = usesIrMC ? Modulo1::CallerGroupListImage(contact.Gruppo)
                            : (contact.VIP ? VipContactImage : ContactImage);
        row.memoryText = hasMemoryCard ? QStringLiteral("MMC") : QStringLiteral("Flex");
        row.memoryIcon = hasMemoryCard ? MemoryCardImage : FlexImage;
        rows.append(row);
    }
    return rows;
}

} // namespace PhonebookPages
