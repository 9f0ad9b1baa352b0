#pragma once
// The caller groups as the phonebook pages, the entry editor and the
// change-group menu show them: each group's name, the picture of its rows
// in the main list and the code of its phonebook page.
//
// The groups' table, with the names the user gave them ("custom.grp"),
// belongs to the address book; it hands the current names over through
// PhonebookHooks::CallerGroupName. Until it does, a group is shown with
// its default name from the string table, by phone family: the models
// that keep their contacts as IrMC vCards name them "No group", "Family",
// "Friends", ... (texts 681 to 689), the others "Normal", "VIP",
// "Leisure", "Office", "Family", "Friends", "Group A", "Group B",
// "Group C" (texts 652, 648 to 651, 690 to 693).

#include <QString>
#include <QStringList>

namespace Modulo1 {

// The current name of group 0 to 8; empty for any other number.
QString CallerGroupName(int group);
// The default name of group 0 to 8 for the connected model, in the
// language in use; empty for any other number.
QString DefaultCallerGroupName(int group);
// The default names of group 0 to 8 for the connected model in each of the
// program's languages (Italian, English, French, German); none for any
// other number.
QStringList DefaultCallerGroupNames(int group);

// The code of the group's phonebook page: 31 + group (the VIP group, 1,
// has 32); 0 for a number outside 0 to 8.
int CallerGroupCode(int group);
// The group whose page code this is (31 to 39 give 0 to 8); -1 otherwise.
int CallerGroupOfCode(int code);
// The main list's picture for the group's rows: 80 (no group), 81 (VIP),
// 82, 83, 84, 89, 90, 91, 92; 80 for a number outside 0 to 8.
int CallerGroupListImage(int group);

} // namespace Modulo1
