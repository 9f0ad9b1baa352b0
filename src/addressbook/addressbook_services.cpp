#include "addressbook/addressbook_services.h"

#include "addressbook/address_book.h"
#include "addressbook/caller_groups.h"
#include "addressbook/slot_transfer.h"
#include "core/app_settings.h"
#include "core/loaded_flags.h"
#include "core/model_tables.h"
#include "link/caller_group_hooks.h"
#include "link/initial_reads.h"
#include "phonebook/caller_group_names.h"
#include "phonebook/phonebook_hooks.h"

namespace AddressBookServices {

namespace {

QList<ContactNumbers> contactNumbers()
{
    QList<ContactNumbers> contacts;
    if (!Modulo1::AddressBookListed())
        return contacts;
    contacts.reserve(AddressBook.size());
    for (qsizetype i = 0; i < AddressBook.size(); ++i) {
        const AddressBookEntry &e = AddressBook.at(i);
        ContactNumbers c;
        c.Pos = e.Pos;
        c.DisplayName = Modulo1::AddressBookDisplayName(qint16(i));
        c.NumCasa = e.NumCasa;
        c.NumLavoro = e.NumLavoro;
        c.NumCell = e.NumCell;
        c.NumFax = e.NumFax;
        c.NumFax2 = e.NumFax2;
        c.Index = int(i);
        c.VIP = e.VIP;
        c.Gruppo = e.Gruppo;
        c.NotOnPhone = e.NotOnPhone;
        contacts.append(c);
    }
    return contacts;
}

} // namespace

void install()
{
    PhonebookHooks::AddressBookNumbers = contactNumbers;
    PhonebookHooks::AddressBookLoaded = [] { return AddressBookLoaded; };
    PhonebookHooks::ReadAddressBook = [] { Modulo1::ReadAddressBook(); };
    // Before the groups are set up (InitGroupNames), their default names.
    PhonebookHooks::CallerGroupName = [](int group) {
        if (group < 0 || group >= int(CallerGroups.size()))
            return QString();
        const CallerGroup &g = CallerGroups[std::size_t(group)];
        return g.NomePredefinito.isEmpty() ? Modulo1::DefaultCallerGroupName(group) : g.Nome;
    };
    CallerGroupHooks::InitGroupNames = [] { Modulo1::InitGroupNames(); };

    // After the phonebooks, with the same option.
    InitialReads::Register(InitialReads::AddressBook, QStringLiteral("address book"), [] {
        if (AppSettings.AutoGetRub && Modulo1::HasAddressBook())
            Modulo1::ReadAddressBook();
    });
    // A new connection (possibly of another phone) lists none of what the
    // table held; the user's asking for a read again keeps it listed until
    // the read replaces it.
    LoadedFlagHooks::setClearer(LoadedFlag::AddressBookLoaded, [] {
        AddressBookLoaded = false;
        AddressBookIncomplete = false;
    });
    LoadedFlagHooks::setReadAgain(LoadedFlag::AddressBookLoaded, [] { Modulo1::MarkAddressBookForReadAgain(); });
}

} // namespace AddressBookServices
