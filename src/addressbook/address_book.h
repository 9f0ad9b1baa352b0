#pragma once
// The phone's address book: one program-wide table of contacts.
//
// On the SL45, S45 and ME45 (the slot models) a contact's Pos is the slot
// number 0 to 500 of AT^SBNR/AT^SBNW; on the models that keep their
// contacts as IrMC stores it is a running number 0, 1, 2 ... in reading
// order and the phone knows the contact by its Luid.
//
// Conventions of the table:
// - once read, element 0 always exists; the slot reader starts it free and
//   fills it only when slot 0 holds a contact;
// - Pos -1 marks a free element (an empty slot 0, or a contact deleted
//   since the read); the delete command removes them all at once;
// - the slot models hold at most 501 elements (positions 0 to 500), the
//   IrMC models 500.

#include <QList>
#include <QString>
#include <QStringList>

struct AddressBookEntry
{
    qint16 Pos = 0;
    QString Luid;       // X-IRMC-LUID on the IrMC models
    QString Nome;       // first name
    QString Cognome;    // last name
    QString NumCasa;    // home
    QString NumLavoro;  // office
    QString NumCell;    // mobile
    QString NumFax;
    QString NumFax2;    // second (home) fax; IrMC models only
    QString Via;        // street
    QString Citta;      // city
    QString CAP;        // postal code
    QString Stato;      // country
    QString Ditta;      // company
    QString Email;
    QString Email2;     // second (home) e-mail; IrMC models only
    QString URL;
    bool VIP = false;
    quint8 Gruppo = 0;  // caller group 0 to 8; 99: a group name no group bears
    QString NomeGruppo; // the group name as the phone reported it
    QString Compleanno; // "yyyy-mm-dd"; empty or "0000-00-00": none
    bool GruppoZero = false;
    QString VCardHex;   // the vCard as last read or written, two hex digits per character
    // Added by an import, not put into the phone yet: a read of the address
    // book from the phone keeps it (Modulo1::ReadAddressBook), until it is put.
    bool NotOnPhone = false;
};

// Text 1850, "not on the phone": what a contact the phone does not hold
// (NotOnPhone) shows wherever a contact's place in the phone is shown.
constexpr int NotOnPhoneText = 1850;

// Group index of a contact whose reported group name matches no group.
constexpr quint8 UnknownGroup = 99;
// Positions of the slot models, and the size of the page's count.
constexpr int LastSlot = 500;
constexpr int AddressBookCapacity = 500;

// The table (one free element from start-up; empty would mean never
// dimensioned), its flags, and the record the vCard parser copies every
// contact it parses into.
inline AddressBookEntry FreeAddressBookEntry()
{
    AddressBookEntry free;
    free.Pos = -1;
    return free;
}
inline QList<AddressBookEntry> AddressBook{FreeAddressBookEntry()};
inline bool AddressBookLoaded = false;
inline bool AddressBookFromFile = false;
// The table is to be read again before it is taken as the phone's address
// book: the user asked for a read again (MarkAddressBookForReadAgain), or
// a read stopped short. What it holds (what arrived, and what it held of
// the slots a read did not reach) is listed wherever the address book is,
// until a read replaces it.
inline bool AddressBookIncomplete = false;
inline AddressBookEntry ParsedContact;
// What the cards Modulo1::ParseVCard read held beyond their records
// (numbers, addresses, e-mail addresses no field was free for), one line
// each, named by the contact: the whole-book readers empty it when they
// start and tell it when they end (Modulo1::TellCardsNotTaken).
inline QStringList CardsNotTaken;

namespace Modulo1 {

// The index of the first element whose Pos is `position`; -1 when none.
qint16 FindAddressBookById(qint16 position);
// The smallest position above `after` that no element uses, for a new
// contact; 0 when the table is full (upper bound 500 or more), `after` + 1
// unchecked from 500 on, -1 when the table was never dimensioned.
qint16 NextAddressBookIndex(qint16 after);
// "Cognome Nome", the first name alone without a last name, the company
// when both are blank; trimmed. Empty for an index outside the table.
QString AddressBookDisplayName(qint16 index);
// The same of any contact record.
QString DisplayNameOf(const AddressBookEntry &entry);
// The user asks for the address book to be read again: AddressBookLoaded
// clear, and a table that holds contacts (or was loaded) is marked to be
// read again (AddressBookIncomplete), so that they stay listed until a new
// read replaces them.
void MarkAddressBookForReadAgain();
// Whether the address book is listed: loaded, or held to be read again.
bool AddressBookListed();

} // namespace Modulo1

namespace AddressBookTable {

// The table as a read starts it: one free element (Pos -1).
void resetToFreeElement();
// Appends a new record and returns its index.
int append();
// Removes the last element (a contact a reader could not parse).
void removeLast();
// Whether a new contact fits: upper bound below 500 on the slot models,
// below 499 on the IrMC models.
bool hasRoom();
// Tests: the table as the program starts (one free element), flags clear.
void resetForTests();

} // namespace AddressBookTable
