#include "phonebook/name_lookups.h"

#include "core/app_settings.h"
#include "core/model_tables.h"
#include "core/string_table.h"
#include "phonebook/phone_numbers.h"
#include "phonebook/phonebook_hooks.h"
#include "phonebook/phonebook_store.h"

#include <algorithm>

namespace {

constexpr quint8 NotFound = 255;
constexpr quint8 AddressBookOnly = 1;

// The address book's contacts as the caller identification sees them:
// none on models without an address book or while it is not loaded.
QList<ContactNumbers> addressBookContacts()
{
    if (!Modulo1::HasAddressBook() || !PhonebookHooks::AddressBookNumbers)
        return {};
    return PhonebookHooks::AddressBookNumbers();
}

// The number kinds after the home number, with their marks (string keys)
// and whether only the models that use IrMC keep them.
struct ContactNumberField { QString ContactNumbers::*number; int markText; bool irmcOnly; };
constexpr int MarkOffice = 146;   // "Off."
constexpr int MarkMobile = 147;   // "Mob."
constexpr int MarkFax = 137;      // "Fax"
const ContactNumberField ContactNumberFields[] = {
    {&ContactNumbers::NumCasa, 0, false},
    {&ContactNumbers::NumLavoro, MarkOffice, false},
    {&ContactNumbers::NumCell, MarkMobile, false},
    {&ContactNumbers::NumFax, MarkFax, false},
    {&ContactNumbers::NumFax2, MarkFax, true},
};

// Calls `visit`(form, name) for every number of `contacts` in the order
// the caller identification looks at them, until it returns true: contact
// by contact, and within a contact home, office, mobile, fax and (IrMC
// models) second fax. `name` makes the number's name when called: the
// contact's name with its kind of number.
template <typename Visit>
void walkContactNumbers(const QList<ContactNumbers> &contacts, Visit visit)
{
    const bool irmc = Modulo1::UsesIrMC();
    for (const ContactNumbers &contact : contacts) {
        for (const ContactNumberField &field : ContactNumberFields) {
            if (field.irmcOnly && !irmc)
                continue;
            const auto name = [&] {
                return field.markText == 0 ? contact.DisplayName
                                           : contact.DisplayName + QStringLiteral(" (") + Txt(field.markText) + u')';
            };
            if (visit(Modulo1::NormalizeNumber(contact.*field.number), name))
                return;
        }
    }
}

// The address-book name for a comparison form, or an empty text (also
// when the first contact number of that form belongs to a nameless contact).
QString addressBookNameOf(const QString &form)
{
    QString found;
    walkContactNumbers(addressBookContacts(), [&](const QString &numberForm, const auto &name) {
        if (numberForm != form)
            return false;
        found = name();
        return true;
    });
    return found;
}

// Calls `visit`(memory, location, entry) for every location of the four
// memories in order until it returns true.
template <typename Visit>
bool walkPhonebooks(Visit visit)
{
    for (int memory = 0; memory < PbMemoryCount; ++memory) {
        const int last = Modulo1::PbLastLocation(memory);
        for (int location = 1; location <= last; ++location) {
            if (visit(memory, location, Phonebooks[memory][location]))
                return true;
        }
    }
    return false;
}

} // namespace

namespace Modulo1 {

QString FindNameByNumber(const QString &number, quint8 scope)
{
    if (number.isEmpty())
        return {};
    const QString form = NormalizeNumber(number);
    if (form.isEmpty())
        return number;
    const QString contactName = addressBookNameOf(form);
    if (!contactName.isEmpty())
        return contactName;
    if (scope == AddressBookOnly)
        return number;
    QString name;
    walkPhonebooks([&](int, int, const PhonebookEntry &entry) {
        if (entry.Pos.isEmpty() || entry.Nome.isEmpty() || NormalizeNumber(entry.Numero) != form)
            return false;
        name = entry.Nome;
        return true;
    });
    return name.isEmpty() ? number : name;
}

QString FindNameInMemory(int memory, const QString &number)
{
    if (number.isEmpty() || memory < 0 || memory >= PbMemoryCount)
        return number;
    const int last = PbLastLocation(memory);
    for (int location = 1; location <= last; ++location) {
        const PhonebookEntry &entry = Phonebooks[memory][location];
        if (!entry.Pos.isEmpty() && SameNumber(number, entry.Numero))
            return entry.Nome.isEmpty() ? number : entry.Nome;
    }
    return number;
}

QString FindNumberByName(const QString &name)
{
    QString number;
    walkPhonebooks([&](int, int, const PhonebookEntry &entry) {
        if (entry.Nome != name)
            return false;
        number = entry.Numero;
        return true;
    });
    return number.isEmpty() ? Txt(332) : number;
}

quint8 FindMemoryOfName(const QString &name)
{
    quint8 found = NotFound;
    walkPhonebooks([&](int memory, int, const PhonebookEntry &entry) {
        if (entry.Nome != name)
            return false;
        found = quint8(memory);
        return true;
    });
    return found;
}

qint16 FindPositionOfName(const QString &name, int memory)
{
    if (memory < 0 || memory >= PbMemoryCount)
        return NotFound;
    const int last = PbLastLocation(memory);
    for (int location = 1; location <= last; ++location) {
        if (Phonebooks[memory][location].Nome == name)
            return qint16(location);
    }
    return NotFound;
}

} // namespace Modulo1

NumberNameIndex::NumberNameIndex() : NumberNameIndex(addressBookContacts())
{
}

NumberNameIndex::NumberNameIndex(const QList<ContactNumbers> &contacts)
{
    walkContactNumbers(contacts, [this](const QString &form, const auto &name) {
        if (!form.isEmpty() && !contactNames_.contains(form))
            contactNames_.insert(form, name());
        return false;
    });
    walkPhonebooks([this](int, int, const PhonebookEntry &entry) {
        if (entry.Pos.isEmpty() || entry.Nome.isEmpty())
            return false;
        const QString form = Modulo1::NormalizeNumber(entry.Numero);
        if (!form.isEmpty() && !entryNames_.contains(form))
            entryNames_.insert(form, entry.Nome);
        return false;
    });
}

QString NumberNameIndex::nameOf(const QString &number) const
{
    if (number.isEmpty())
        return {};
    const QString form = Modulo1::NormalizeNumber(number);
    if (form.isEmpty())
        return number;
    const QString contactName = contactNames_.value(form);
    if (!contactName.isEmpty())
        return contactName;
    return entryNames_.value(form, number);
}

namespace {

// Everything an index is made from, as it stood when the index was made:
// the home prefix (the comparison forms), the model (whether the address
// book is asked, whether the second fax counts), the marks of the number
// kinds (the language), the contacts with their names and numbers, and the
// used-or-free state, name and number of every location walked.
struct IndexSources
{
    QString homePrefix;
    quint8 model = 0;
    QStringList marks;
    QList<ContactNumbers> contacts;
    QList<PhonebookEntry> locations;

    static QStringList marksNow() { return {Txt(MarkOffice), Txt(MarkMobile), Txt(MarkFax)}; }

    static bool sameContact(const ContactNumbers &a, const ContactNumbers &b)
    {
        return std::all_of(std::begin(ContactNumberFields), std::end(ContactNumberFields),
                           [&](const ContactNumberField &f) { return a.*f.number == b.*f.number; })
               && a.DisplayName == b.DisplayName;
    }

    // Whether the locations are as they were, compared where they lie.
    bool sameLocations() const
    {
        qsizetype at = 0;
        const bool walkedAll = !walkPhonebooks([&](int, int, const PhonebookEntry &entry) {
            if (at >= locations.size())
                return true;
            const PhonebookEntry &was = locations.at(at++);
            return entry.Pos != was.Pos || entry.Nome != was.Nome || entry.Numero != was.Numero;
        });
        return walkedAll && at == locations.size();
    }

    // Whether an index made now would be made from the same things;
    // `contactsNow` are the contacts as they are now.
    bool sameAsNow(const QList<ContactNumbers> &contactsNow) const
    {
        return homePrefix == HomePrefix && model == PhoneModel && marks == marksNow()
               && std::equal(contacts.begin(), contacts.end(), contactsNow.begin(), contactsNow.end(), sameContact)
               && sameLocations();
    }

    static IndexSources now(const QList<ContactNumbers> &contactsNow)
    {
        IndexSources sources{HomePrefix, PhoneModel, marksNow(), contactsNow, {}};
        walkPhonebooks([&](int, int, const PhonebookEntry &entry) {
            sources.locations.append(entry);
            return false;
        });
        return sources;
    }
};

} // namespace

std::shared_ptr<const NumberNameIndex> NumberNameIndex::current()
{
    static std::shared_ptr<const NumberNameIndex> index;
    static IndexSources madeFrom;
    const QList<ContactNumbers> contacts = addressBookContacts();
    if (!index || !madeFrom.sameAsNow(contacts)) {
        madeFrom = IndexSources::now(contacts);
        index.reset(new NumberNameIndex(contacts));
    }
    return index;
}
