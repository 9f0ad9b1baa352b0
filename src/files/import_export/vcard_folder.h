#pragma once
// The "Business cards (vCard)" exchange form: a folder of ".vcf" files, one
// per phonebook entry or contact.
//
// A phonebook entry is written as a vCard 2.1 (N with the whole name as the
// family name, a ";" in it escaped, FN, a NOTE naming the program, one TEL
// line per ticked number kind), in UTF-8 with CR LF line ends. A contact
// is written as a vCard 3.0 of its fields, whatever the model (the phones'
// own cards, "VERSION:1.0" or none, are for the phones): FN always (the
// given and family name, else the company, else a number), N, ORG with
// each unit of the company a unit ("Acme;Sales" is the organisation Acme
// and its department Sales), ADR with the street's line breaks kept, each
// number with its kind, the e-mail addresses, the web address, the
// birthday, the caller group (IrMC models; none for a contact in no group)
// and VIP as CATEGORIES; every value with 3.0's escapes ("\\", "\,",
// "\;", "\n"), the e-mail and web addresses too, so that "Milano, MI"
// reads back as one city and ".../a;b,c" as one web address. Every file
// is UTF-8, and every card without a UID gets one before its END line: the
// desktop tools (khard) list a card only with one, and take two cards of
// one UID, in any of their folders, for one contact. A phonebook
// entry's UID is made from its file name and its number, a contact's from
// its file name, each under its own kind ("marentix-phonebook-...",
// "marentix-contact-..."): an entry and a contact of the same name
// exported to two folders stay two, and the same entry exported again
// keeps its UID, so that a tool reading the folder again finds the
// contacts it knows.
//
// File names: the name trimmed, each "/" and control character (NUL
// included) replaced by "#", every other character the system takes kept
// ("Sarah O'Connor.vcf"), and ".vcf". Within one export a name already written gets " (2)",
// " (3)" ... before ".vcf", so no entry replaces another; a contact
// without a name is named after its company, else "contact <position>".
// A name too long for the system is cut (VCardFileNameOctets, the
// number and ".vcf" included), and a file that still cannot be written is
// named to the user while the others are written.
//
// A path that names a ".vcf" file (and no folder) takes every card, one
// after the other, in that one file: the form in which the desktop
// programs exchange an address book. Both imports read such a file as
// they read a folder.

#include "addressbook/address_book.h"
#include "codecs/content_lines.h"
#include "core/file_name_bounds.h"
#include "files/import_export/export_request.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

namespace ImportExport {

// The card of one phonebook entry.
QByteArray phonebookVCard(const PhoneRecord &record, const ExportRequest &request);
// The card of one contact (see above); `groupName` is its caller group's
// name, written on the IrMC models (`irmc`).
QByteArray contactVCard(const AddressBookEntry &contact, bool irmc, const QString &groupName);
// The card of AddressBook(index) for the connected model's family.
QByteArray contactVCardFile(int index);
// The card with a line "UID:marentix-<kind>-<MD5 of `identity`>" before
// its END line, unless it has a UID.
QByteArray withUid(const QByteArray &card, const QString &kind, const QString &identity);

// The longest name of one file of the folder, in octets of UTF-8: what
// the system takes (Modulo1::MaxFileNameOctets) less the ".XXXXXX" that
// the whole-file writer's temporary file adds to the name when it
// replaces a file of an earlier export.
inline constexpr int VCardFileNameOctets = Modulo1::MaxFileNameOctets - int(sizeof(".XXXXXX") - 1);

// True when `path` names one ".vcf" file (in any case), not a folder.
bool isVCardFilePath(const QString &path);

// A ".vcf" file path: every card into that file. Otherwise creates the
// folder when missing (its parent must exist) and writes every file; a
// file that cannot be written is listed in `unwritten` (whom it holds and
// the system's reason) and the others are still written. False when
// anything was not written.
bool ExportVCardFolder(const ExportRequest &request, QStringList *unwritten = nullptr);

// The ".vcf" files of a folder in the order the file system lists them
// (not its sub-folders); a file: that file alone, whatever its name; none
// when there is nothing at the path.
QStringList vCardFilesOf(const QString &folder);

// A card of another program in the form the program's vCard parser reads:
// CR LF line ends, folded lines joined, property names in upper case,
// vCard 3.0 and 4.0 parameters ("TEL;TYPE=cell,voice") and groups
// ("item1.EMAIL") turned into the phones' own forms ("TEL;CELL", an
// untyped or voice number "TEL:"), values decoded by their encoding and
// character set (codecs/content_lines.h), unescaped by the card's own
// version (a 2.1 card escapes only ";" in N, ADR and ORG, so "c:\dir"
// stays so) and written with 3.0's escapes under "VERSION:3.0" (a line
// break of the address stays one), a tel: URI (vCard 4.0) whole, for the
// import's cleaning of numbers for the phone, every address with its seven
// components,
// every number and e-mail address (the parser places them and tells what
// finds no field; a pager as "TEL;PAGER", which no field takes; a number's
// kind of its own, Google's "Google Voice" label or Android's "X-Ufficio",
// as an X- type, so that the parser tells where it went), the company with
// its units as one text, FN, VIP among the CATEGORIES, the birthday as
// "yyyy-mm-dd" (one without its year is handed back), and every property
// the parser does not read left out, so that a card with a photo still
// fits in the parser's 50 lines: its title, nickname, note and web
// addresses after the first, its categories but VIP and every other
// property that says something of the person (ANNIVERSARY, GENDER, LANG,
// Apple's X-ABRELATEDNAMES ...: CardFields::UnplacedFields::nameUnkept) are
// handed back to be named, its photos were passed over as the file was
// read (files/import_export/card_files.h).
struct ForeignCard {
    QString card;
    bool ended = false;      // the card's END line was there
    QStringList undecoded;   // the character sets (or "BASE64") of its values that could not be decoded
    // A group of contacts (KIND:group, Apple's X-ADDRESSBOOKSERVER-KIND),
    // which is no contact.
    bool group = false;
    // A BDAY without its year, as written: no contact keeps it.
    QString yearlessBirthday;
    // What no field takes, named: "TITLE: Ingegnera" (CardFields::UnplacedFields).
    QStringList unplaced;
};
ForeignCard normalisedCard(const ContentLines::Object &object);

} // namespace ImportExport
