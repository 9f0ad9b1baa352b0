#include "sms/composer/recipient_list.h"

#include "core/model_tables.h"
#include "core/string_table.h"
#include "phonebook/phone_numbers.h"
#include "phonebook/phonebook_hooks.h"
#include "phonebook/phonebook_store.h"
#include "platform/vb.h"

namespace SmsComposer {

namespace {

constexpr int NameWidth = 50;

// The combo's own sorting: by text, without regard to case.
bool sortsBefore(const QString &a, const QString &b)
{
    return QString::compare(a, b, Qt::CaseInsensitive) < 0;
}

} // namespace

RecipientList::RecipientList()
{
    clear();
}

void RecipientList::clear()
{
    entries_.clear();
    numbers_ = QStringList{QString()};
}

int RecipientList::add(const QString &name, const QString &number)
{
    if (number.isEmpty() || numbers_.indexOf(number, 1) >= 0)
        return -1;
    Entry e;
    e.name = name;
    e.index = int(numbers_.size()) - 1;
    e.text = name + QString(NameWidth, u' ') + QString::number(e.index);
    qsizetype place = 0;
    while (place < entries_.size() && !sortsBefore(e.text, entries_.at(place).text))
        ++place;
    entries_.insert(place, e);
    numbers_.append(number);
    return int(place);
}

QString RecipientList::numberOf(int index) const
{
    return index >= 0 && index + 1 < numbers_.size() ? numbers_.at(index + 1) : QString();
}

int RecipientList::followNumber(const QString &lookedUpName, const QString &fieldNumber) const
{
    int chosen = -1;
    for (qsizetype i = 0; i < entries_.size(); ++i) {
        const Entry &e = entries_.at(i);
        if (vb::Trim(vb::Left(e.text, NameWidth)) != lookedUpName)
            continue;
        if (Modulo1::SameNumber(fieldNumber, numberOf(e.index)))
            chosen = int(i);
    }
    return chosen;
}

void RecipientList::rebuild()
{
    clear();
    const bool addressBook = Modulo1::HasAddressBook() && PhonebookHooks::AddressBookLoaded
                             && PhonebookHooks::AddressBookLoaded() && PhonebookHooks::AddressBookNumbers;
    if (addressBook) {
        const QString office = QStringLiteral(" (") + Txt(146) + u')';
        const QString mobile = QStringLiteral(" (") + Txt(147) + u')';
        const QString fax = QStringLiteral(" (") + Txt(137) + u')';
        for (const ContactNumbers &contact : PhonebookHooks::AddressBookNumbers()) {
            const QString name = contact.DisplayName;
            add(name, contact.NumCasa);
            add(name + office, contact.NumLavoro);
            add(name + mobile, contact.NumCell);
            add(name + fax, contact.NumFax);
        }
    }
    for (int memory = 0; memory < PbMemoryCount; ++memory) {
        if (!PbLoaded[size_t(memory)])
            continue;
        const int last = Modulo1::PbLastLocation(memory);
        for (int location = 1; location <= last; ++location) {
            const PhonebookEntry &entry = Phonebooks[size_t(memory)][size_t(location)];
            if (!entry.Pos.isEmpty())
                add(entry.Nome, entry.Numero);
        }
    }
}

} // namespace SmsComposer
