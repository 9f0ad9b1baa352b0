#pragma once
// Which contacts the user selected on the address-book page, from the
// list's rows, and what the delete and change-group commands ask and show.
//
// Each row carries the index of its contact in AddressBook; the contact's
// own row is told apart from the rows of its further numbers. Contacts are
// counted and walked by that index alone, never by a row's text or
// position: two contacts may show one name, or the same position, or none
// (a contact the phone does not hold), and whatever the list shows, a row
// is its contact's. A contact counts as selected when its own row is; a
// further-number row alone selects nothing. The commands then act on
// exactly the contacts they counted in their question (a selection of
// further-number rows only asks nothing and changes nothing).

#include <QList>
#include <QString>

namespace ContactSelection {

struct ListRow {
    int contact = -1;      // the contact's index in AddressBook
    bool ownRow = false;   // the contact's own row, not a further number's
    bool selected = false;
    QString text;          // column 1
};

struct Selection {
    int listed = 0;          // contacts listed
    QList<int> contacts;     // indexes of the selected contacts, in list order, each once
    QString firstText;       // column 1 of the first selected contact's own row
    int selected() const { return int(contacts.size()); }
};

Selection of(const QList<ListRow> &rows);

// The percentage of a walk: done * 100 / count, whole.
int percent(int done, int count);

// The delete questions: one contact ("Delete [Rossi Anna] from the
// address book?") and several ("Delete 3 contacts from the address
// book?").
QString deleteOneQuestion(const QString &rowText);
QString deleteSeveralQuestion(int count);
// The change-group questions (texts 876 and 877, every "$N", "$C" and "$G"
// replaced).
QString regroupOneQuestion(const QString &rowText, const QString &groupName);
QString regroupSeveralQuestion(int count, const QString &groupName);
// The progress in the wait window: text 449 "[40%]" and text 605 " [40%]".
QString deleteProgress(int percent);
QString regroupProgress(int percent);

} // namespace ContactSelection

namespace AddressBookTable {
// Removes every free element (Pos -1), keeping the others' order; an empty
// result becomes the single free element.
void compact();
} // namespace AddressBookTable
