/*
 * Keeps the offered recipients in two lists: entries_ in sorted order for display, numbers_ in the
 * order of adding. An entry's index ties them together and does not change when later entries are
 * inserted before it, so a place in entries_ must not be used to look up a number.
 */
#include "sms/composer/recipient_list.h"

#include "phonebook/same_line.h"
#include "platform/vb.h"
#include "sms/composer/number_sources.h"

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
    // The search starts at 1 to pass over the placeholder. A number already present keeps its
    // first name.
    if (number.isEmpty() || numbers_.indexOf(number, 1) >= 0)
        return -1;
    Entry e;
    e.name = name;
    // The first number finds a size of 1, gets index 0 and is stored at element 1.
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
    const QString line = Modulo1::LineKey(fieldNumber);
    // Without this, an empty key would match any entry of that name whose key is empty too.
    if (line.isEmpty())
        return chosen;
    for (qsizetype i = 0; i < entries_.size(); ++i) {
        const Entry &e = entries_.at(i);
        if (vb::Trim(vb::Left(e.text, NameWidth)) != lookedUpName)
            continue;
        // The loop goes on after a match, so a later one replaces it.
        if (Modulo1::LineKey(numberOf(e.index)) == line)
            chosen = int(i);
    }
    return chosen;
}

void RecipientList::rebuild()
{
    clear();
    // The address book goes first, so a number that is also in a phonebook memory is listed under
    // the contact's name.
    for (const NumberSource &source : AddressBookNumbers())
        add(source.name, source.number);
    for (const NumberSource &source : PhonebookNumbers())
        add(source.name, source.number);
}

} // namespace SmsComposer
