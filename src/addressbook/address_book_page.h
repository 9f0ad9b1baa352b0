#pragma once
// The address-book page's rows, counts and automatic copy, without any
// window: the main window's page (addressbook/ui) fills its list from them.
//
// One row per contact (its display name, home number, position "00#" and
// table index), then one row per further number in the order office,
// mobile, fax, second fax, each only when the field is not empty, indented
// two levels. All rows of one contact carry the same position and index;
// the commands find a row's contact by its index alone, and the list keeps
// a contact's rows together under its own row, whatever its name.
//
// A contact the program keeps that is not on the phone (NotOnPhone: an
// import or an adding transfer did not put it there) has no slot of its
// own there: its rows say "not on the phone" where a slot is shown, and it
// is counted apart from the phone's contacts.

#include <QList>
#include <QString>

namespace AddressBookPage {

// The group argument that lists every contact.
constexpr int AllGroups = 99;

// Pictures of the main list.
constexpr int UnavailableImage = 27;
constexpr int OfficeImage = 76;
constexpr int MobileImage = 28;
constexpr int FaxImage = 41;
// A row's picture index, kept beside its icon.
constexpr int ImageRole = Qt::UserRole + 6;
// True on a contact's own row, false on the rows of its further numbers.
constexpr int OwnRowRole = Qt::UserRole + 7;

// The columns' keys and default widths in twips; the fourth is hidden.
constexpr int NameColumnWidth = 2000;
constexpr int NumberColumnWidth = 1800;
constexpr int PositionColumnWidth = 600;

struct Row {
    QString name;       // column 1
    QString number;     // column 2
    QString position;   // column 3: Pos as "00#"; "not on the phone" for a kept contact
    int index = 0;      // column 4: the element's index in AddressBook
    int image = 0;
    int indent = 0;     // 0 for the contact's own row, 2 for a further number
    bool onPhone = true;
};

struct Rows {
    QList<Row> rows;
    int contacts = 0;   // the phone's contacts listed
    int numbers = 0;    // their numbers
    int notOnPhone = 0; // contacts listed that the phone does not hold
};

// "00#": at least three digits.
QString positionText(int pos);

// The rows of the page for `group` (AllGroups, or 0 to 8). On the models
// that use IrMC a listed contact whose group is above 8 (a group name no
// group bears) is put into group 0 in the table, and keeps it.
Rows build(int group, bool usesIrMC);

// The status text: "12/500 - 20 numbers" (text 105), and, when the list
// shows contacts the phone does not hold, " - 3 not on the phone".
QString statusText(const Rows &rows);

// The tree node of the page: "RUB_MMC" for every contact, else
// "RUBMMC_GRP" and the group's number.
QString nodeKeyOf(int group);
// The page's group for a tree node: 99 for "RUB_MMC", else the number the
// key's last character gives (0 when it is not a digit).
int groupOfNode(const QString &nodeKey);

// The automatic copy after a read the page started: written to
// "SL45.ri" in the program folder only when the option asks for it and the
// read completed (the table is loaded), so a read that stopped early never
// replaces a good copy. True when the copy was written.
bool SaveAutomaticCopy(bool autoSave);
inline const QString AutomaticCopyFile = QStringLiteral("SL45.ri");

} // namespace AddressBookPage
