/*
 * Collects name, number and VIP mark from two sources into rows of one type: the address book,
 * reached through hooks, and the phonebook tables, read directly. Both keep the order of their
 * source and leave duplicates in; RecipientList::add is what drops a repeated number.
 */
#include "sms/composer/number_sources.h"

#include "core/model_tables.h"
#include "core/string_table.h"
#include "phonebook/phonebook_hooks.h"
#include "phonebook/phonebook_store.h"

namespace SmsComposer {

QList<NumberSource> AddressBookNumbers()
{
    QList<NumberSource> rows;
    // The tests run left to right, so AddressBookLoaded is known to be set before it is called.
    // Any failed test gives an empty list, not an error.
    if (!Modulo1::HasAddressBook() || !PhonebookHooks::AddressBookLoaded || !PhonebookHooks::AddressBookLoaded()
        || !PhonebookHooks::AddressBookNumbers)
        return rows;
    const QString office = QStringLiteral(" (") + Txt(146) + u')';
    const QString mobile = QStringLiteral(" (") + Txt(147) + u')';
    const QString fax = QStringLiteral(" (") + Txt(137) + u')';
    for (const ContactNumbers &contact : PhonebookHooks::AddressBookNumbers()) {
        const QString &name = contact.DisplayName;
        const auto add = [&](const QString &shown, const QString &number) {
            if (!number.isEmpty())
                rows.append({shown, number, contact.VIP});
        };
        add(name, contact.NumCasa);
        add(name + office, contact.NumLavoro);
        add(name + mobile, contact.NumCell);
        add(name + fax, contact.NumFax);
    }
    return rows;
}

QList<NumberSource> PhonebookNumbers()
{
    QList<NumberSource> rows;
    for (int memory = 0; memory < PbMemoryCount; ++memory) {
        if (!PbLoaded[size_t(memory)])
            continue;
        const int last = Modulo1::PbLastLocation(memory);
        // Locations count from 1 and the last one is included.
        for (int location = 1; location <= last; ++location) {
            const PhonebookEntry &entry = Phonebooks[size_t(memory)][size_t(location)];
            // Pos decides whether a location is used, so an entry without a number still gives a
            // row.
            if (!entry.Pos.isEmpty())
                rows.append({entry.Nome, entry.Numero, entry.VIP});
        }
    }
    return rows;
}

} // namespace SmsComposer
