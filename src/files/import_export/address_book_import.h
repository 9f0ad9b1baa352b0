#pragma once
// The address-book import without its windows: the column map of a CSV
// file and its preselection, the contacts each format gives, the starting
// tick of a row, and adding the ticked contacts to AddressBook as new
// contacts (nothing is sent to the phone here).

#include "addressbook/address_book.h"
#include "files/import_export/contact_csv_columns.h"
#include "files/import_export/outlook_express_csv.h"
#include "phonebook/same_line.h"

#include <QList>
#include <QStringList>

#include <array>
#include <functional>

namespace ImportExport {

// Field numbers 0 to 13 of the column map: last name, first name, home,
// office, mobile, fax, street, city, post code, country, company, e-mail,
// web address, VIP. Their captions are the texts 132 to 145. The mapping
// offers one field more, the birthday (BirthdayField, caption 564), which
// the map does not hold: the contacts of the IrMC models keep it.
constexpr int MappedFieldCount = 14;
constexpr int OfferedFieldCount = BirthdayField + 1;
constexpr int FirstFieldCaption = 132;
constexpr int BirthdayCaption = 564;
// The captions of the offered fields, in the language in use.
QStringList offeredFieldCaptions();
// Entry k: the 0-based column that feeds field k, -1 for none.
using ColumnMap = std::array<qint16, MappedFieldCount>;

// The field preselected for each column title: the last field whose
// caption occurs in the title (case-sensitive), among the fields no earlier
// column took, else, for a column of numbers of a kind or of birthdays
// (`layout`: by its title or its values), the field of its kind while no
// earlier column took it; -1 for none. A contact program's file
// (`layout`) is preselected by its columns' roles instead: each name,
// address, company and web column its field (the first of each), every
// phone and e-mail column of a kind the field of its kind (a pager none),
// the parts of a birthday the birthday. Every phone column of no kind
// ("Phone", "Other Phone", "Weiteres Telefon", numbers by their values:
// isPhoneOfNoKind) takes "Tel.", whichever column took it: its numbers go
// where a number of no kind goes (contactFromCsv).
QList<int> preselectFields(const QStringList &titles, const QStringList &captions,
                           const ContactCsvLayout &layout = {});
// The map from the rows of the mapping window: a ticked row with a chosen
// field feeds it; of two rows choosing one field the later wins.
ColumnMap columnMapOf(const QList<bool> &ticked, const QList<int> &chosen);
// The field each column feeds (-1 for none), from the rows of the mapping
// window.
QList<int> columnFieldsOf(const QList<bool> &ticked, const QList<int> &chosen);

// One number of a contact as a file gives it: its kind (its column's, its
// type's, its attribute's) and, for a number of a kind no field is for,
// that kind as the file names it (Google's type "Main", "Google Voice", a
// label the user typed; an LDIF attribute, "otherPhone"), empty for none.
struct FoundNumber {
    CardFields::NumberKind kind = CardFields::NumberKind::Voice;
    QString number;
    QString label;
};

// The numbers of one contact of a file placed into the contact's number
// fields as a card's are (CardFields::NumberPlacer): the numbers of a kind
// first, so that a number of no kind that repeats one of them is not
// placed twice; a number of a kind of its own goes where a number of no
// kind goes (home, office, the mobile field only for a mobile line), told
// with where it went (`moves`); a number that rings a line already placed
// (Modulo1::NewLines: in any notation that dials the same, found by its
// key in time linear in the numbers) is not placed again. Handed back,
// for the reader to tell by the contact's name: the numbers that found
// no field, the pagers, and the numbers stored in the field of another
// kind.
struct PlacedNumbers {
    QList<CardFields::LostNumber> lost;
    QStringList pagers;
    QList<CardFields::NumberMove> moves;
    Modulo1::NewLines lines;  // the lines of the numbers placed
};
PlacedNumbers placeContactNumbers(QList<FoundNumber> found, AddressBookEntry &c);


// The names of an imported contact on one line: each control character
// (a line break of a quoted CSV field or of a base64 LDIF value, a tab
// ...) a blank, as the vCard reader keeps its names. The other fields stay
// as read (a street of two lines goes to the phone's card on one).
void NamesOnOneLine(AddressBookEntry &contact);

// One CSV line through the map (values untrimmed; a missing column gives
// an empty field; VIP from "True"/"False" or a number); the names on one
// line.
AddressBookEntry contactFromCsv(const QStringList &fields, const ColumnMap &map);
// The same with the field of each column: a text field takes the last
// column that feeds it. Every column that feeds a number field gives its
// numbers, placed as a card's are (CardFields::NumberPlacer): by the kind
// of their field, or, where the file says, by the type beside them
// (Google's "Phone 1 - Type"); the numbers of a phone column of no kind
// that feeds "Tel." as numbers of no kind (home, office, the mobile field
// for a mobile line), told by the kind of its own its title names
// (ownKindOfColumn: "Haupttelefon") where they went; a number that rings a
// line already placed (Modulo1::SameLine, in any notation; found by its
// key, in time linear in the row's numbers) is not placed twice. Every
// column that feeds the e-mail field gives its addresses, each once, to
// the e-mail field and then the second one. A value list (" ::: ") gives
// each value on its own; what finds no field (a second value of a text
// field, a number or an e-mail address with no field left, a pager) is
// told into `notTaken` by the contact's name, and so are the numbers and
// e-mail addresses of a contact program's columns that feed no field. Of
// a contact program's row besides: the birthday (one without its year
// told), the region with the city of its address ("Milano, MI"), the
// department with the company ("ACME;Sales"), and the note, the job title
// and the nickname, which no field takes, named. A line that lists only
// the first of many numbers gives its whole form into `details`
// (CardFields::notTakenNumbers). What the mapping left unticked that a
// field could take is told as not ticked (notTickedColumns): a number (but
// one of a line placed from another column), a birthday, a column of an
// untitled file. (It makes the mapping for this
// row alone: a file's rows go through one mapping, csvMapping, as
// csvContacts reads them.)
AddressBookEntry contactFromCsv(const QStringList &fields, const QList<int> &columnFields,
                                const ContactCsvLayout &layout, QStringList *notTaken, QStringList *details = nullptr);
// The mapping of one file's columns, made once for the file, so that each
// row costs its own fields, however many columns the titles name: the
// field each column feeds, the file's layout, the column of each field of
// the map, the addresses the map gives (of its street's and its city's
// columns, -1 for none), and the kind of its own each column gives its
// numbers (ownKindOfColumn).
struct CsvMapping {
    QList<int> columnFields;
    ContactCsvLayout layout;
    ColumnMap map{};
    QList<int> mappedAddresses;
    int streetAddress = -1;
    int cityAddress = -1;
    QStringList ownKinds;
};
CsvMapping csvMapping(const QList<int> &columnFields, const ContactCsvLayout &layout);
// One row through the file's mapping (as above).
AddressBookEntry contactFromCsv(const QStringList &fields, const CsvMapping &mapping, QStringList *notTaken,
                                QStringList *details = nullptr);
// The columns of a contact the mapping left unticked, named with their
// values ("Column 4: 00187"), for the user.
QString notTickedColumns(const QString &contact, const QStringList &namesAndValues);

struct ContactRows {
    bool ok = false;
    QString problem;               // the source was refused: why
    QList<AddressBookEntry> contacts;
    // What was not taken, one line each: a card that was not read (no
    // "END:" line, a line too long), named as itself with its file, a file
    // without any card, and what of a contact found no field or could not
    // be decoded, named by the contact (an LDIF contact's too).
    QStringList skipped;
    // The whole form of each line of `skipped` that lists only the first of
    // many numbers (CardFields::notTakenNumbers), for the details of the
    // box that tells them (CardFields::tell).
    QStringList details;
};

// The contacts of every row of a CSV file through the field each column
// feeds (the mapping window's choice): the birthdays in the order of day
// and month the file settles (decideDateOrder), the mapping made once for
// the file, each contact as the model family keeps it
// (keepWhatTheModelKeeps); what was not taken in `skipped`, after what the
// file's reading noted. Each row is let go once its contact is made, so a
// table moved in is not held whole beside its contacts.
ContactRows csvContacts(CsvTable table, const QList<int> &columnFields, bool irmc);

// Whether an imported contact holds nothing a contact holds: no name, no
// number, no address, company, e-mail or web address, no birthday, no VIP
// mark (its group, which every contact has, counts for nothing).
bool holdsNothing(const AddressBookEntry &contact);
// Adds a contact a reader made to `rows`, unless it is no contact: it holds
// nothing and nothing of it was told (no line was added to `rows.skipped`
// since it held `toldBefore`): an empty card, an LDIF record of a dn and its
// objectclass alone. Every reader of the address-book import adds so.
void addContact(ContactRows &rows, AddressBookEntry contact, qsizetype toldBefore);

// `c` as the contacts of the model family (`irmc`) keep it, and what they
// do not keep of it told by `name` into `skipped`. On the slot models the
// one fax field takes the home fax when it is free (a contact whose only
// fax is a home fax keeps it); a second fax (told once, not also as stored
// in the field it is not kept in), the second e-mail address and the
// birthday are told (AggiungiNum leaves them out there). On the IrMC
// models, whose contacts are in caller groups, a VIP mark is told and
// cleared. The imports and the desktop contact sync share it.
void keepWhatTheModelKeeps(AddressBookEntry &c, bool irmc, const QString &name, QStringList &skipped);

// Every card of every ".vcf" file of the folder through the program's vCard
// parser, one contact per card, however many lines it has (a card without
// an "END:" line is skipped and named; a group card is passed over and
// named), the files
// read card by card with their photos passed over and named once
// (files/import_export/card_files.h); what no field takes (a title, a
// note ...) is named with the contact. The model family (`irmc`) decides
// what a contact keeps (keepWhatTheModelKeeps).
ContactRows readAddressBookVCardFolder(const QString &folder, bool irmc);
// Every LDIF record as one contact, attribute names in any case
// (files/import_export/ldif_contacts.cpp).
ContactRows readAddressBookLdif(const QString &path, bool irmc);

// Synchronise mode: a contact starts unticked when a contact of the
// address book is listed under its name (Modulo1::ContactWithListedName:
// never a contact listed under no name).
bool namesAlreadyThere(const AddressBookEntry &contact);

// Adds `contact` at the lowest free position above `lastPosition` (which
// then holds it), appended at the end of the table; false when the book
// is full. On the IrMC models the group follows the group name (a contact
// that names none is in group 0, and carries its name), the contact gets
// the Luid "IMPORTED.<position>" and keeps its birthday; elsewhere the VIP
// mark.
bool AggiungiNum(const AddressBookEntry &contact, qint16 &lastPosition, bool irmc);

struct AddressBookImportResult {
    int imported = 0;
    bool full = false;
};

// Adds the ticked contacts in order until the book is full. The address
// book counts as loaded once a contact was added.
AddressBookImportResult importIntoAddressBook(const QList<AddressBookEntry> &ticked, bool irmc,
                                              const std::function<void(int)> &progress = {});

} // namespace ImportExport
