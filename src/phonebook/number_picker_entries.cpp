/*
 * Builds the lists behind the number pickers from the address book and phonebook stores.
 * allNumbers passes each number with its label to EntryList::add, which drops repeats and lays out
 * the text; preselected then searches that list. contactRows reads a single contact directly.
 */
#include "phonebook/number_picker_entries.h"

#include "addressbook/address_book.h"
#include "core/model_tables.h"
#include "core/string_table.h"
#include "phonebook/phonebook_store.h"
#include "platform/vb.h"

namespace NumberPicker {

QString entryText(const QString &label, const QString &number)
{
    QString text = label;
    text.remove(QChar(0));
    // "Anna" (4) with "+39333" (6) gets 40 blanks; from 50 characters together on, the label and
    // number touch.
    const int blanks = EntryWidth - int(label.size()) - int(number.size());
    if (blanks > 0)
        text += QString(blanks, u' ');
    return text + number;
}

void EntryList::add(const QString &label, const QString &number)
{
    for (const Entry &e : std::as_const(list))
        if (e.number == number)
            return;
    list.append({entryText(label, number), number});
}

int EntryList::preselected(const QString &number) const
{
    if (list.isEmpty())
        return -1;
    // Tested before the searches, where an entry with an empty number could otherwise match.
    if (number.isEmpty())
        return 0;
    // A full pass for equality comes first, so "112" picks its own entry even when "+391125"
    // stands earlier.
    for (int i = 0; i < int(list.size()); ++i)
        if (list[i].number == number)
            return i;
    // The text includes the label, so digits within a name match too.
    for (int i = 0; i < int(list.size()); ++i)
        if (list[i].text.contains(number))
            return i;
    return int(list.size()) - 1;
}

EntryList allNumbers()
{
    EntryList out;
    if (Modulo1::HasAddressBook() && AddressBookLoaded) {
        for (int i = 0; i < int(AddressBook.size()); ++i) {
            const AddressBookEntry &c = AddressBook[i];
            if (c.Pos < 0)
                continue;
            const QString name = Modulo1::AddressBookDisplayName(qint16(i));
            const auto kind = [&name](int key) -> QString { return name + QStringLiteral(" (") + Txt(key) + u')'; };
            if (!c.NumCasa.isEmpty())
                out.add(name, c.NumCasa);
            if (!c.NumLavoro.isEmpty())
                out.add(kind(146), c.NumLavoro);
            if (!c.NumCell.isEmpty())
                out.add(kind(147), c.NumCell);
            if (!c.NumFax.isEmpty())
                out.add(kind(137), c.NumFax);
        }
    }
    for (int memory = 0; memory < PbMemoryCount; ++memory) {
        if (!PbLoaded[memory])
            continue;
        for (int location = 1; location <= Modulo1::PbLastLocation(memory); ++location) {
            const PhonebookEntry &e = Phonebooks[memory][location];
            if (!e.Pos.isEmpty())
                out.add(e.Nome, e.Numero);
        }
    }
    return out;
}

ContactRows contactRows(int index)
{
    ContactRows rows;
    if (index < 0 || index >= int(AddressBook.size()))
        return rows;
    const AddressBookEntry &c = AddressBook[index];
    rows.name = vb::Trim(c.Cognome + u' ' + c.Nome);
    // Empty numbers keep their place, since a row's position tells its kind.
    rows.numbers = {c.NumCasa, c.NumLavoro, c.NumCell, c.NumFax, c.NumFax2};
    return rows;
}

} // namespace NumberPicker
