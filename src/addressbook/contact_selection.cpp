/*
 * Reduces the list's rows to the distinct contacts selected in them, words the questions and
 * progress of the commands that act on those, and drops free elements from AddressBook. Removing
 * elements moves the later ones down, so indexes collected by of no longer hold after compact.
 */
#include "addressbook/contact_selection.h"

#include "addressbook/address_book.h"
#include "core/string_table.h"

#include <QSet>

namespace ContactSelection {

Selection of(const QList<ListRow> &rows)
{
    Selection s;
    QSet<int> listed;
    for (const ListRow &row : rows) {
        // The first own row of a contact decides: a second one is skipped even if it alone is
        // selected.
        if (!row.ownRow || row.contact < 0 || listed.contains(row.contact))
            continue;
        listed.insert(row.contact);
        if (row.selected) {
            if (s.contacts.isEmpty())
                s.firstText = row.text;
            s.contacts.append(row.contact);
        }
    }
    s.listed = int(listed.size());
    return s;
}

int percent(int done, int count)
{
    // The product is 64-bit so that a large done cannot overflow; 1 of 3 gives 33.
    return count > 0 ? int(qint64(done) * 100 / count) : 0;
}

// "Delete [%1] from the address book?", "Delete %1 contacts from the
// address book?": contacts of the address book, not numbers of a phonebook.
constexpr int DeleteOneContactText = 904;
constexpr int DeleteContactsText = 903;

QString deleteOneQuestion(const QString &rowText)
{
    return Txt(DeleteOneContactText).arg(rowText);
}

QString deleteSeveralQuestion(int count)
{
    return Txt(DeleteContactsText).arg(count);
}

QString regroupOneQuestion(const QString &rowText, const QString &groupName)
{
    QString text = Txt(876);
    // "$G" first would let a contact named "$G" change; the name goes last.
    text.replace(QStringLiteral("$G"), groupName);
    return text.replace(QStringLiteral("$N"), rowText);
}

QString regroupSeveralQuestion(int count, const QString &groupName)
{
    QString text = Txt(877);
    // The count goes in before the name, so a "$C" within a group's name stays as it is.
    text.replace(QStringLiteral("$C"), QString::number(count));
    return text.replace(QStringLiteral("$G"), groupName);
}

QString deleteProgress(int percent)
{
    return Txt(449) + u'[' + QString::number(percent) + QStringLiteral("%]");
}

QString regroupProgress(int percent)
{
    return Txt(605) + QStringLiteral(" [") + QString::number(percent) + QStringLiteral("%]");
}

} // namespace ContactSelection

namespace AddressBookTable {

void compact()
{
    AddressBook.removeIf([](const AddressBookEntry &e) { return e.Pos == -1; });
    if (AddressBook.isEmpty())
        AddressBook.append(FreeAddressBookEntry());
}

} // namespace AddressBookTable
