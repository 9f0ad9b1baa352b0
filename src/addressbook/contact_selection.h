#pragma once
// Which contacts the user selected on the address-book page, from the
// list's rows, and what the delete and change-group commands ask and show.
//
// The rows of one contact follow each other with the same position, its
// own row first. A contact counts as selected when its own row is; a
// further-number row alone selects nothing. The commands then act on
// exactly the contacts they counted in their question, never on a contact
// whose own row was not selected (a selection of further-number rows only
// asks nothing and changes nothing).

#include <QList>
#include <QString>

namespace ContactSelection {

struct ListRow {
    int position = -1;   // column 3 read as a number
    bool selected = false;
};

struct Selection {
    int listed = 0;          // contacts listed
    QList<int> positions;    // positions of the selected contacts, in list order
    int selected() const { return int(positions.size()); }
};

Selection of(const QList<ListRow> &rows);

// The percentage of a walk: done * 100 / count, whole.
int percent(int done, int count);

// The delete questions: one contact ("Delete: [Rossi Anna] from
// phonebook?") and several ("Delete 3 numbers from phonebook?").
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
