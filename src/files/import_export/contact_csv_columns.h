#pragma once
// The columns of a contact program's CSV export, recognised by their
// titles, for both CSV imports: Google Contacts ("Name", "Given Name",
// "Family Name", ..., "Phone 1 - Type", "Phone 1 - Value"; its newer
// export "First Name", "Last Name", "Organization Name", "Phone 1 -
// Label"), Outlook's export in English, Italian, French and German ("First
// Name", "Mobile Phone", "Business Phone"; "Cellulare", "Abitazione",
// "Ufficio", "Notes"; "Tél. mobile", "Téléphone (bureau)", its older "Pays
// (bureau)"; "Mobiltelefon", "Telefon geschäftlich", "Weiteres Telefon",
// "Postleitzahl privat" ...), Thunderbird's in the same
// four languages ("Display Name", "Mobile Number", "Work Phone"; "Numero
// cellulare"; "Portable"; "Mobil-Tel.-Nr.", "Privat: PLZ" ...), the
// program's own "Outlook Express (CSV)" export ("Nome", "Cognome", ...,
// "Cellulare", "Telefono (ab.)", "CAP (ab.)") and the captions of the
// address book's fields in every language of the program ("Last name",
// "Tel. Office"; "Cognome", "Tel. ufficio"; "Nom"; "Nachname" ...). A title
// that no table holds but one of whose words names a phone ("Phone",
// "Telefon", "Tel 2", "Handy", "Fax privat"; not "Phonetic First Name") is
// a phone column too, of the kind its words name ("Mobile", "Cell" and
// "Handy" a mobile number). Titles are compared without regard to case or
// surrounding blanks.
//
// Such a file is read by these roles: the name from the name columns (or
// the company), the numbers from the phone columns, each with the kind its
// column gives (Google's from the type column beside it), never a
// birthday, a postcode or an address as a number. A file whose titles name
// no name column or no phone column is read as each import reads any
// file.
//
// Google writes several values of one field in that field, each after
// " ::: " ("+39 333 123 4567 ::: +39 345 000 1111"); each is a value of its
// own.

#include "addressbook/card_fields.h"
#include "addressbook/written_birthdays.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace ImportExport {

enum class CsvRole {
    Other,       // read by neither import (a type column, a gender ...)
    FullName,
    GivenName,
    MiddleName,
    FamilyName,
    Company,
    Phone,
    Email,
    Street,
    City,
    PostCode,
    Country,
    Region,      // of an address: joins its city ("Milano, MI"), as a card's does
    StreetMore,  // of an address: a further street line, a post-office box; joins its street
    Web,
    // Read by the address-book import only: the birthday, the department
    // (with the company, as a card's ORG unit), and what no field takes,
    // which is named to the user: the note, the job title, the nickname.
    Birthday,
    BirthYear,   // Thunderbird's birthday in three columns
    BirthMonth,
    BirthDay,
    Department,
    Note,
    JobTitle,
    Nickname,
    Vip,         // the address book's own "VIP" column
};

struct CsvColumn {
    CsvRole role = CsvRole::Other;
    // A phone column's own kind (Voice for one that names none).
    CardFields::NumberKind kind = CardFields::NumberKind::Voice;
    // Google's phone columns: the column whose value gives the kind, -1 for none.
    int typeColumn = -1;
    // The columns of one address (Outlook's "Home ...", Google's "Address 1
    // - ...") share a number, from 0 in the order of the file; -1 for none.
    int address = -1;
    QString title;          // as the file writes it
    // A column of the program's own bookkeeping, which holds nothing of the
    // contact's own: Google's "Phone 1 - Type" and its kin (the label of
    // another column), its "Address 1 - Formatted" and Outlook's "Home
    // Address" (the address of the columns beside it, on several lines).
    bool bookkeeping = false;
};

struct ContactCsvLayout {
    // The file's first row is its titles; else it is a row of names and
    // numbers like every row after it (csvLayoutOfFirstRow).
    bool titled = true;
    bool byRoles = false;         // the titles name a name and a phone column
    bool contactProgram = false;  // ... (the same: a file read by its roles)
    QList<CsvColumn> columns;     // one per title
    // The order of day and month that the titles' language writes: month
    // first for English titles, day first for Italian, French or German
    // ones, Unknown for titles of no one language.
    CardFields::DayMonthOrder titlesOrder = CardFields::DayMonthOrder::Unknown;
    // The order of the file's birthdays (decideDateOrder), and the file's
    // name, which a birthday it leaves undecided is told with.
    CardFields::DayMonthOrder dateOrder = CardFields::DayMonthOrder::Unknown;
    QString file;
};

ContactCsvLayout contactCsvLayout(const QStringList &titles);
// The layout of a CSV file by its first row, for both CSV imports: that of
// its titles when it is a title row (a contact program's titles, or a row
// that does not read as a contact: isTitleRow); else that of a file of names and numbers, which has no
// title row: not `titled`, its first column the name (which the address
// book keeps as a last name, as a contact named by its full name) unless
// it holds a number (then takeColumnsByValues names the name column),
// every other column of no role yet, each titled "Column N" in the user's
// language.
ContactCsvLayout csvLayoutOfFirstRow(const QStringList &firstRow);
// The columns of a file as many as its widest row holds: a column beyond
// its titles, and one of an empty title, is named by its number ("Column
// 5"), so that no row's field is left out without a word.
void widenToRows(ContactCsvLayout &layout, const QList<QStringList> &rows);
// Whether a column of `role` names the contact: its full, given or family name.
bool isNameRole(CsvRole role);
// Whether a column is a phone column of no kind ("Phone", "Other Phone",
// "Haupttelefon", "Telefono auto", a column of numbers by its values; not
// Google's, whose numbers each have the kind of the type beside them): its
// numbers go where a number of no kind goes (CardFields::NumberPlacer).
bool isPhoneOfNoKind(const CsvColumn &column);
// The kind of its own a phone column of no kind gives its numbers, for the
// user: its title as the file writes it ("Haupttelefon", "Primary Phone",
// "Móvil"), unless the title names a phone or a number and nothing more
// ("Phone 2", "Telefonnummer", "Numéro de téléphone") or the file gives
// none (a file without a title row, a column beyond its titles); empty
// for every other column.
QString ownKindOfColumn(const ContactCsvLayout &layout, qsizetype column);

// The order of day and month of the file's birthdays, for the whole file:
// the one order its rows' birthdays allow ("25/12/1975" can only be day
// first) when they agree; else, when no row decides, the titles'
// language's; Unknown when rows disagree or nothing decides. Dotted dates
// are day first and decide nothing; an ISO date ("1980-05-04", "19800504")
// is year first and decides nothing either. The birthday columns are those
// of the file's birthday by their role, or, with `columnFields` (the field
// each column feeds), those the mapping gives the birthday.
void decideDateOrder(ContactCsvLayout &layout, const QList<QStringList> &rows, const QList<int> &columnFields = {});
// Which part of a birthday column `column` gives (CsvRole::Birthday, or
// Thunderbird's BirthYear, BirthMonth, BirthDay), none for none: by its role,
// or, with `columnFields`, when the mapping gives it the birthday (a
// column of no birthday role then gives the whole birthday).
std::optional<CsvRole> birthdayPartOf(const ContactCsvLayout &layout, qsizetype column, const QList<int> &columnFields = {});

// What the whole file shows of its columns, in one look at each of its
// fields (in time linear in the fields the rows hold, however many columns
// the titles name). The columns after the first whose titles no table
// holds and whose values are mostly phone numbers (readsAsPhoneNumber)
// become phone columns of no kind, those mostly of e-mail addresses
// ("anna@example.org") e-mail columns; in a file that has no birthday
// column by its title, the one such column whose values are mostly dates
// ("04/05/1980", "1980-05-04") its birthday column. A phone column by its
// title whose values hold no digit at all ("Stanza 12") holds no number,
// and is of no role. The file is read by its roles when it now names a
// name and a phone column.
void takeColumnsByValues(ContactCsvLayout &layout, const QList<QStringList> &rows);

// Whether the first row of a file is a title row: only when it holds
// nothing a contact holds, none of its fields a phone number as the
// program's own cleaning reads it (readsAsPhoneNumber), an e-mail address
// or a date ("15/04/1980"): a row of a name and numbers, whatever its
// numbers carry, of a number and a name, of a name and an e-mail address,
// of a name and a birthday, is a contact.
bool isTitleRow(const QStringList &fields);
// A row after the first of a contact CSV file, made ready to be read: a
// byte-order mark before its first field (the first row of another file
// joined to this one) taken away. False when the row is no contact: it
// holds nothing (Csv::holdsNothing: empty or blank fields), or it is a
// title row again, as where two exports were joined into one file: the
// file's own titles (`titles`, empty for a file without a title row) in
// any case and with blanks around them, or, after a byte-order mark, a row
// that reads as titles (csvLayoutOfFirstRow).
bool takeContactRow(QStringList &fields, const QStringList &titles);

// Whether a value is a phone number: one written as a number
// (writtenAsPhoneNumber: the program's own cleaning reads one, the library
// says it can be one), not a date ("15.04.1980", "15041980", Outlook's
// "0.0.00"; but eight digits are a number where they are no birthday,
// "22012345", or a number of the user's country) nor a postcode ("80331",
// "00100", "1010").
bool readsAsPhoneNumber(const QString &value);

// Two parts of one field of an address, as a card's joins them ("Milano,
// MI"; "Via Roma 1, Scala B"): either alone when the other is empty.
QString joinedByComma(const QString &a, const QString &b);

// The values of one field: cut at " ::: ", each trimmed, the empty ones
// left out. A field without " ::: " is one value as it stands (untrimmed).
QStringList listedValues(const QString &field);

// The kind of number a Google type names: "Mobile", "Home", "Work", "Work
// Fax", "Home Fax", "Pager" ("* Mobile": the "*" marks the first of its
// kind); any other type ("Main", "Other", one the user typed) a voice
// number; none for an empty type.
std::optional<CardFields::NumberKind> kindOfType(const QString &type);

// A Google type as the user reads it: without the "*" that marks the
// first of its kind ("* Mobile": "Mobile"), trimmed.
QString typeShown(const QString &type);

struct CsvNumber {
    QString number;
    QString source;  // the column's title, with the type when one was given ("Phone 1 - Value (Mobile)")
    CardFields::NumberKind kind = CardFields::NumberKind::Voice; // its column's, or the type's beside it
};

// The numbers of one row of a contact program's file, column by column,
// each value of a list on its own.
QList<CsvNumber> numbersOfRow(const ContactCsvLayout &layout, const QStringList &titles, const QStringList &fields);

// The name of one row of a contact program's file: the full name, else the
// given, middle and family names joined by one blank, else the company.
QString nameOfRow(const ContactCsvLayout &layout, const QStringList &fields);

// The addresses of one row of a contact program's file other than
// `except`, in the order of the file, each that holds anything.
QList<CardFields::Address> addressesOfRow(const ContactCsvLayout &layout, const QStringList &fields,
                                          const QList<int> &except);

// The birthday of a contact program's row ("1980-04-15" as Google writes
// it, "4/15/1980" as Outlook's English export, "15.04.1980", "19800415",
// Thunderbird's "Birth Year", "Birth Month" and "Birth Day"), read in the
// file's order of day and month (written_birthdays.h): `written` as the
// file writes it, `read` what it is (None for none, as Outlook's
// "0/0/00").
using CsvBirthday = CardFields::ReadBirthday;
CsvBirthday birthdayOfRow(const ContactCsvLayout &layout, const QStringList &fields, const QList<int> &columnFields = {});

// The department of a contact program's row (Outlook's "Department",
// Google's "Organization 1 - Department"), empty for none.
QString departmentOfRow(const ContactCsvLayout &layout, const QStringList &fields);
// The region of address number `address` of the row, and its further
// street lines and post-office box joined by ", ", empty for none.
QString regionOfRow(const ContactCsvLayout &layout, const QStringList &fields, int address);
QString streetMoreOfRow(const ContactCsvLayout &layout, const QStringList &fields, int address);

// What of a row the mapping gives no field, each named with its value:
// in `noField` what no field of a contact takes, the notes, the job title
// and the nickname as the lists name them ("Note: ...", "Job title: ..."),
// a middle name and the other columns of a contact program's titles by
// their titles ("Title: Dott.", "Anniversary: 6/21/2005", "Categories:
// Clienti", "Middle Name: Maria"); in `notTicked` every other column of a
// value whose row the mapping left unticked, by its title ("Column 4:
// 00187", "Birthday: 4/15/1980", "Company: ACME"), a field could have
// taken; a web page column in `notTicked`, or in `noField` when another
// column fills the one web field (Thunderbird's "Web Page 2: ...").
// `columnFields` is the field each column feeds (-1 for none); the phone
// and e-mail columns, the address and the name are told by the import
// itself. Not named: a bookkeeping column, and the values a program
// writes for "none" (Outlook's "0/0/00", "Unspecified" gender, "Normal"
// sensitivity and priority, "False" private; Google's "* myContacts"
// group, which every contact of its export is in).
struct UnplacedOfRow {
    QStringList noField;
    QStringList notTicked;
};
UnplacedOfRow unplacedOfRow(const ContactCsvLayout &layout, const QStringList &fields, const QList<int> &columnFields);

// The field the mapping offers beyond the column map's 14 (0 to 13): the
// birthday, which the contacts of the IrMC models keep.
constexpr int BirthdayField = 14;

// The address-book field (0 to 12, the column map's numbers, or
// BirthdayField) a recognised column feeds, -1 for none (a pager: no
// contact has a field for one).
int fieldOfColumn(const CsvColumn &column);

} // namespace ImportExport
