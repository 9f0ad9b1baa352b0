#pragma once
// The recipients the composer offers beside its number field: every number
// the program holds for a person, from the address book's contacts and the
// used locations of the four phonebook memories, once each, under the
// holder's name, in the order of the combo's own alphabetical sorting.
//
// An entry's text is its display name, 50 blanks and its index (the count of
// entries added before it, from 0); the combo sorts by that text, so two
// entries of one name keep the order in which they were added (index "10"
// before "2", as text). `RecipientNumbers` holds an empty placeholder at 0 and
// the number of index k at k + 1.

#include <QList>
#include <QString>
#include <QStringList>

namespace SmsComposer {

class RecipientList
{
public:
    struct Entry
    {
        QString name;   // the display name
        QString text;   // name, 50 blanks, index: what the combo sorts by
        int index = 0;  // the entry's index k
    };

    RecipientList();

    // Empties the list: no entries, RecipientNumbers the placeholder alone.
    void clear();
    // AggiungiAcmbRub: adds `number` under `name`, unless the number is empty
    // or already offered (the same text exactly). Returns the entry's place
    // in the sorted list, -1 when nothing was added.
    int add(const QString &name, const QString &number);

    // The entries in the combo's order.
    const QList<Entry> &entries() const { return entries_; }
    // RecipientNumbers: element 0 the placeholder, element k + 1 the number of index k.
    const QStringList &numbers() const { return numbers_; }
    // The number of the entry with index k; empty when there is none.
    QString numberOf(int index) const;

    // The entry a changed number field selects (txtNum_Change): among the
    // entries whose first 50 characters, blanks trimmed, equal the name the
    // number was looked up as, the last in the combo's order whose number
    // rings the same line as the field's (Modulo1::SameLine). -1 when none
    // does: another person of that name, or another line that merely ends
    // in the same digits, never takes the field over.
    int followNumber(const QString &lookedUpName, const QString &fieldNumber) const;

    // SetCmbRubrica steps 1 to 3: the list rebuilt from the address book (on
    // models that have one, while it is loaded: home, office, mobile and fax
    // numbers of every contact, named as FindNameByNumber names them), then
    // from every loaded phonebook memory, SIM, fixed dialling, phone and own
    // numbers in turn, location by location.
    void rebuild();

private:
    QList<Entry> entries_;
    QStringList numbers_;
};

} // namespace SmsComposer
