#pragma once
// Names for numbers and numbers, memories and locations for names, in the
// phonebook store and, for the caller identification, the address book.
//
// Number look-ups compare comparison forms (phonebook/phone_numbers.h); an
// empty comparison form (a number made only of the home prefix, say)
// matches nothing. Name look-ups compare names exactly and do not consult
// `Pos`, so only an empty name can meet a free location. Every walk visits
// memories 0 to 3 and locations 1 to PbLastLocation, in that order: of
// two entries of one name, the first is found.

#include <QHash>
#include <QList>
#include <QString>

#include <memory>

namespace Modulo1 {

// The name for a caller's number: first the address book (on models that
// have one, while it is loaded: home number -> the contact's name; work,
// mobile and fax numbers -> the name followed by " (Off.)", " (Mob.)",
// " (Fax)"; the second fax only on models that use IrMC), then, unless
// scope is 1 (address book only), the phonebook memories. An empty number
// gives an empty text; no match (or a match without a name) gives the
// number exactly as passed, which is how callers tell "not found".
QString FindNameByNumber(const QString &number, quint8 scope = 0);

// The name of the first used location of `memory` whose number is the
// same number (SameNumber(number, Numero)); the number itself when none
// matches, the match has no name, or the number is empty.
QString FindNameInMemory(int memory, const QString &number);

// The number of the first entry named `name`; text 332 ("Unknown") when
// none is, or its number is empty.
QString FindNumberByName(const QString &name);
// The memory (0 to 3) of the first entry named `name`; 255 when none.
quint8 FindMemoryOfName(const QString &name);
// The location of the first entry named `name` in `memory`; 255 when none.
qint16 FindPositionOfName(const QString &name, int memory);

} // namespace Modulo1

struct ContactNumbers;

// FindNameByNumber(number, 0) for many numbers in a row (a page or a
// search through thousands of messages): the address book and the
// phonebooks are walked once when the index is made, and nameOf answers
// as FindNameByNumber would have answered at that moment.
class NumberNameIndex
{
public:
    NumberNameIndex();
    QString nameOf(const QString &number) const;

    // The index of the stores as they stand: the one made before while
    // nothing it was made from has changed (the phonebook locations, the
    // contacts' names and numbers, the model, the home prefix, the
    // language), else one made now. Finding out costs one walk over the
    // phonebooks and the contacts, without a comparison form.
    static std::shared_ptr<const NumberNameIndex> current();

private:
    explicit NumberNameIndex(const QList<ContactNumbers> &contacts);

    QHash<QString, QString> contactNames_; // comparison form -> the first contact number's name
    QHash<QString, QString> entryNames_;   // comparison form -> the first named phonebook entry's name
};
