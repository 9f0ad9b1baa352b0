#pragma once
// The rows of the phonebook pages of the main list, made from the store
// (phonebook/phonebook_store.h) and the address book's contacts
// (PhonebookHooks::AddressBookNumbers), without any window: the pages in
// phonebook/ui fill the list from them, tests and the benchmark read them.
//
// Views: 0 SIM, 1 fixed-dialling SIM, 2 phone, 3 own numbers (one row per
// used location of that memory); 31 to 39 the page of caller group
// view - 31 (its SIM and phone entries, then the VIP contacts of the
// address book; the VIP page is group 1's, 32). The merged page lists
// every used location of the loaded memories and every contact.
//
// Each row keeps where its entry lives (memory and location, or the
// contact's index), so that the commands act on the row the user chose
// and never on another entry that happens to have the same name.

#include "phonebook/phonebook_hooks.h"

#include <QList>
#include <QString>

struct PhonebookPageRow
{
    QString name;        // the first column: Nome, or the contact's display name
    QString number;      // Numero, or the contact's home number
    QString memoryText;  // group and merged pages: the memory's name, or "MMC" / "Flex"
    QString position;    // the location (or the contact's position), at least three digits;
                         // "not on the phone" for a contact the phone does not hold
    QString contactKey;  // group pages: the contact's index in AddressBook as text, else empty
    int icon = 0;        // picture of the row
    int memoryIcon = 0;  // merged page: picture of the memory column; 0 none
    int memory = -1;     // 0 to 3 for a phonebook entry; -1 for a contact
    int location = 0;    // the entry's location; the contact's position
    int contactIndex = -1; // the contact's index in AddressBook; -1 for a phonebook entry
    bool onPhone = true; // false for a contact the program keeps that the phone does not hold
};

namespace PhonebookPages {

// Pictures of the main list used by the phonebook pages.
constexpr int UnavailableImage = 27;
constexpr int VipContactImage = 81;
constexpr int ContactImage = 80;
constexpr int SimMemoryImage = 124;   // SIM, fixed dialling, own numbers
constexpr int PhoneMemoryImage = 125;
constexpr int FlexImage = 126;
constexpr int MemoryCardImage = 127;

// A caller group's page (31 to 39).
bool isGroupView(int view);
// The memory whose loaded flag decides whether a page reads the phone: the
// view itself for 0 to 3, the SIM (0) for the group pages.
int pageMemory(int view);

// A location text as the pages show it, with at least three digits ("7"
// and "007" give "007").
QString positionText(const QString &pos);
QString positionText(int pos);

// One row per used location of `memory`, in location order.
QList<PhonebookPageRow> memoryRows(int memory);
// The page of a caller group (view 31 to 39): its SIM entries, its phone
// entries, then every VIP contact that is in the book (position 0 or
// more, and not the empty element).
QList<PhonebookPageRow> groupRows(int view, const QList<ContactNumbers> &contacts);
// The merged page: the used locations of every loaded memory (and what
// arrived of one whose read stopped short, PbIncomplete), then the
// contacts in the book when `withContacts` (the model has an address book;
// `contacts` are those it lists, PhonebookHooks::AddressBookNumbers).
// `usesIrMC` and `hasMemoryCard` choose the contacts' pictures and memory
// name; a contact the phone does not hold shows "not on the phone" where a
// position is shown.
QList<PhonebookPageRow> mergedRows(const QList<ContactNumbers> &contacts, bool withContacts, bool usesIrMC,
                                   bool hasMemoryCard);

} // namespace PhonebookPages
