#include "phonebook/name_lookups.h"

#include "core/model_tables.h"
#include "core/string_table.h"
#include "phonebook/phone_numbers.h"
#include "phonebook/phonebook_hooks.h"
#include "phonebook/phonebook_store.h"

namespace {

constexpr quint8 NotFound = 255;
constexpr quint8 AddressBookOnly = 1;

// Calls `visit`(form, name) for every number of the address book in the
// order the caller identification looks at them, until it returns true:
// contact by contact, and within a contact home, office, mobile, fax and
// (IrMC models) second fax. `name` makes the number's name when called:
// the contact's name with its kind of number. Nothing on models without
// an address book.
template <typename Visit>
void walkContactNumbers(Visit visit)
{
    if (!Modulo1::HasAddressBook() || !PhonebookHooks::AddressBookNumbers)
        return;
    struct Field { QString ContactNumbers::*number; int markText; bool irmcOnly; };
    static const Field fields[] = {
        {&ContactNumbers::NumCasa, 0, false},
        {&ContactNumbers::NumLavoro, 146, false},  // "Off."
        {&ContactNumbers::NumCell, 147, false},    // "Mob."
        {&ContactNumbers::NumFax, 137, false},     // "Fax"
        {&ContactNumbers::NumFax2, 137, true},
    };
    const bool irmc = Modulo1::UsesIrMC();
    const QList<ContactNumbers> contacts = PhonebookHooks::AddressBookNumbers();
    for (const ContactNumbers &contact : contacts) {
        for (const Field &field : fields) {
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
    walkContactNumbers([&](const QString &numberForm, const auto &name) {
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

NumberNameIndex::NumberNameIndex()
{
    walkContactNumbers([this](const QString &form, const auto &name) {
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
