#pragma once
// What the number pickers offer.
//
// The combo picker lists every number the program knows, the address book's
// first (home, work, mobile, fax of each contact), then the used locations
// of the SIM, the fixed-dialling SIM, the phone memory and the own numbers
// of every memory read. Each entry is one text, the label, blanks, then
// the number, 50 characters together (no blanks when label and number are
// longer), so that the numbers line up in a fixed-pitch font. A number is
// listed once, under the label that came first.
//
// The contact picker shows one contact's five numbers.
#include <QList>
#include <QString>

namespace NumberPicker {

constexpr int EntryWidth = 50;

struct Entry {
    QString text;   // label, blanks, number
    QString number; // what a choice hands back
};

// One entry: the label without NUL characters, then (50 - the label's
// length as passed - the number's length) blanks when positive, then the
// number.
QString entryText(const QString &label, const QString &number);

class EntryList
{
public:
    // Adds an entry unless its number is listed already (compared whole).
    void add(const QString &label, const QString &number);
    const QList<Entry> &entries() const { return list; }
    // The entry a picker opened with `number` preselects: the first whose
    // number is `number`, else the first whose text contains it, else the
    // last; the first for an empty number; -1 for an empty list.
    int preselected(const QString &number) const;

private:
    QList<Entry> list;
};

// Every number of the address book (when the model has one and it is
// read) and of the memories read, in the order above.
EntryList allNumbers();

// The contact picker's five rows for AddressBook(index): home, work,
// mobile, fax, second fax; empty for an index outside the table.
struct ContactRows {
    QString name; // last name, blank, first name, trimmed
    QList<QString> numbers;
};
ContactRows contactRows(int index);

} // namespace NumberPicker
