#pragma once
// The fields of the address book's contacts that a contact file has no
// place for, named after the file is written with each contact that holds
// one, so that nothing of a contact is left out without a word: the
// Outlook Express CSV file has no column for the second fax, the second
// e-mail address, the VIP mark, the caller group and the birthday; the
// Palm Desktop CSV file none for those and the web address; the address
// book's own CSV file none for the birthday, nor, in the form of the slot
// models, for the second fax, the second e-mail address and the group.
//
// A contact holds the VIP mark only on the slot models and a caller group
// (other than "no group") only on the IrMC models, as their contacts keep
// them; a second fax, a second e-mail address, a birthday and a web
// address wherever they are filled. A vCard, an LDIF record and a desktop
// contact write the birthday as a date, whatever its year, and have no
// place for one that is no date (a phone's card gave "soon"): such a
// birthday is named as an UndatedBirthday.

#include <QList>
#include <QString>
#include <QStringList>

namespace FieldsNotWritten {

enum class Field { SecondFax, SecondEmail, Vip, Group, Birthday, UndatedBirthday, Web };

// One line for each of the contacts (indexes of AddressBook) that holds any
// of `fields`: its name, then each such field by its caption with its
// value ("Rossi Mario: Fax (2): 0612345; Birthday: 15/04/1980; VIP"), in
// the language in use; `irmc`: the model family.
QStringList lines(const QList<int> &contacts, const QList<Field> &fields, bool irmc);

// What the user is told after the file was written: how many contacts
// held fields the file has no place for, and the first few of `lines`;
// empty when none did.
QString notice(const QStringList &lines);

} // namespace FieldsNotWritten
