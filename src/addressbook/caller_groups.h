#pragma once
// The nine caller groups (0: no group) with their fixed constants, their
// current names and the user's own names kept in "custom.grp".
//
// The older phones code a phonebook entry's group as a suffix character of
// its name; the x55/x65 phones carry the group's name in the contact's
// vCard (X-ESI-CATEGORIES), which GroupIndexByName turns back into an
// index. "custom.grp" in the program folder holds the names of groups 1
// to 8, one per line ended by CR LF, in Windows-1252; group 0 is never
// stored.

#include <QString>

#include <array>

struct CallerGroup
{
    quint8 Codice = 0;         // view code of the group's phonebook page
    QString Nome;              // current name
    QString NomePredefinito;   // default name of the phone family
    quint8 Suffisso = 0;       // suffix character of a phonebook name (Windows-1252)
    qint16 ImgLista = 0;       // picture of its rows in the main list
    qint16 ImgGruppi = 0;      // picture in the group-names dialog
    qint16 ImgNodo = 0;        // picture of its tree node
    qint16 ImgNodoSel = 0;     // the node's picture when selected
};

inline std::array<CallerGroup, 9> CallerGroups{};

// The file of the user's names, in the program folder.
inline const QString CustomGroupsFile = QStringLiteral("custom.grp");

namespace Modulo1 {

// Default names for the connected model's family (string table, language
// in use), current names = defaults, then "custom.grp" over groups 1 to 8,
// and the fixed constants.
void InitGroupNames();
// The last group whose current name equals `name` exactly; 99 when none.
qint16 GroupIndexByName(const QString &name);
// The group of a contact that carries the group name `name`: one that
// names none (blank: a card without X-ESI-CATEGORIES, another program's
// contact, a CSV row) is in no group, 0; any other name as
// GroupIndexByName says.
qint16 GroupOfNamed(const QString &name);
// The phone names its groups in its own menu language, and a card written
// to it must name the group as the phone does. After the phone's address
// book was read: a group name a contact carries that no group bears, but
// that is the default name of group g in one of the program's four
// languages, becomes group g's name while g still bears a default name
// (in any language; a name the user gave stays), and the contacts that
// carry it go into group g. The names of groups 1 to 8 taken so are kept
// in "custom.grp". True when a name was taken.
bool TakeGroupNamesOfPhone();
// False when some element of AddressBook (free ones too) has group 99.
bool AllGroupsKnown();
// Writes the names of groups 1 to 8 to "custom.grp" (replaced whole), one
// a line: Windows-1252, or UTF-8 when a name needs it (platform/own_text.h).
bool SaveGroupNames();
// Reads "custom.grp" into groups 1, 2, ... 8 when it exists; true when read.
bool LoadGroupNames();

} // namespace Modulo1

namespace CallerGroupTable {
// Tests: every group empty, as before InitGroupNames.
void resetForTests();
} // namespace CallerGroupTable
