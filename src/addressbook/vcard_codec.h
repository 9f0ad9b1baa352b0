#pragma once
// The vCard codec between a contact's vCard text and an AddressBookEntry.
//
// A small, line-oriented dialect as the phones speak it: lines end with
// CR LF; a fixed set of property names compared whole, parameters
// included ("EMAIL;HOME:"); two parameter strings for UTF-8 and
// quoted-printable UTF-8 values. Any other line is skipped. The
// hexadecimal form (two hex digits per character, as AT^SBNR/AT^SBNW and
// the ".ri" files carry it) holds no ":", which is how the parser tells
// the two forms apart.
//
// A card ends at the END line that closes it: what follows (the next card
// of a text) is not read. Every number is read, whatever the types of its
// TEL line ("TEL:" as gammu writes it, "TEL;CELL;PREF:", and the 3.0 form
// "TEL;TYPE=CELL:" or "TEL;TYPE=cell,voice:" that other tools write onto
// the phone), and lands as addressbook/card_fields.h says: in its own
// field, else in the first free one; a number that finds none, a pager
// number, and a number stored in the field of another kind (a second
// mobile number; one of a kind the card names with an X- type,
// "TEL;X-Ufficio:"), is told (notTaken). So is an address after the first
// one that holds anything, whatever its types, which is read by its seven
// components (card_fields.h), and an e-mail address after the two the
// record keeps (a HOME one goes to the second field first). CATEGORIES is
// a comma list: VIP among it marks the contact VIP. BDAY is kept as
// "yyyy-mm-dd" when it is a date ("19700115" too).
// A card whose N gives no name (vCard 4.0 asks only for FN) is named by its
// FN, as the family name.
//
// Beyond the plain dialect the reader takes what phones and other programs
// write besides, as every vCard is read (codecs/content_lines.h): lines may
// end in CR LF, LF or CR, a quoted-printable value continued over the next
// line with a soft line break ("=" at the line end) is joined before it is
// decoded, and a line folded onto the next (which then begins with a blank
// or a tab, dropped) is joined to it. Only the first 50 lines of a card are
// looked at.
//
// Cards the reader refuses outright (false, and nothing stored): a text of
// more than MaxCardCharacters characters, or one holding a line longer
// than MaxLineCharacters (the phones' fields are short). These bounds, and
// the 50 lines, are those of the phone's cards; a card of another program,
// which its file's reading bounded already (files/import_export/
// card_files.h), is read whole (CardBounds::whole()).
//
// The builder writes the variant of the phone family: the slot models get
// VERSION, REV and CATEGORIES:VIP; the IrMC models the luid, the group's
// name, the second fax, the second e-mail and the birthday. A value goes
// out as stored when the card's code page (Windows-1252) holds it, so that
// a card of Latin text is the one the phones always had; a property whose
// value holds any other character goes out whole in vCard 2.1's form for
// it, ";CHARSET=UTF-8;ENCODING=QUOTED-PRINTABLE", which the reader decodes.
// A line break inside a value goes out as a blank, so no value can start a
// property of its own.
//
// Escapes go by the card's own VERSION (codecs/content_lines.h). The
// builder writes vCard 2.1's, the phones' own: a ";" inside a part of N,
// ADR or ORG is written "\;"; a card of 2.1 or without VERSION is read so,
// every other backslash being text. A 3.0 or 4.0 card (one that another
// program put on the phone) is read by its own: "\n" is a line break,
// "\," a comma, "\;" a semicolon and "\\" a backslash, in the names, the
// company, the group name and the address; a line break stays one in the
// address and is a blank in the names, the company and the group name, which
// are one line. A run of ";" at the end of the given name stays as it came
// (the empty name parts of a card the phone wrote), and the company is one
// part, its units included ("Acme; Sales").

#include "addressbook/address_book.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

namespace VCard {

constexpr int MaxLines = 50;
constexpr qsizetype MaxCardCharacters = 32768;
constexpr qsizetype MaxLineCharacters = 4096;

// How much of a card the parser reads: the phone's cards by default.
struct CardBounds
{
    int lines = MaxLines;                        // 0: every line
    qsizetype characters = MaxCardCharacters;    // 0: no bound
    qsizetype lineCharacters = MaxLineCharacters; // 0: no bound
    static constexpr CardBounds whole() { return {0, 0, 0}; }
};

struct Parsed
{
    AddressBookEntry entry;
    bool complete = false;  // an "END:" line was among the lines taken
    bool refused = false;   // too long to be a card: nothing was read
    QString reason;         // why it was refused
    // What the record has no field for, each told by the contact's name
    // in the language in use (card_fields.h), and the whole form of a line
    // that lists only the first of many numbers.
    QStringList notTaken;
    QStringList notTakenDetails;
};

// Parses one card, plain text or hexadecimal, into a new record at
// `position`.
Parsed parse(const QString &input, qint16 position, const CardBounds &bounds = {});

// The card of `entry` for the slot models (`irmc` false) or the IrMC
// models, with `now` in its REV line and `groupName` in X-ESI-CATEGORIES.
QString build(const AddressBookEntry &entry, bool irmc, const QDateTime &now, const QString &groupName);

} // namespace VCard

namespace Modulo1 {

// Parses a card into ParsedContact and, unless `parseOnly`, into
// AddressBook(index), replacing that element whole. True when the card
// held an "END:" line. A refused card, or an index outside the table when
// the element is to be stored, gives false and changes nothing.
// What of the card its record has no field for goes to CardsNotTaken.
bool ParseVCard(const QString &text, qint16 index, qint16 position, bool parseOnly);
// Tells the user CardsNotTaken, if it holds anything, and empties it.
void TellCardsNotTaken();
// The card of AddressBook(index) for the connected model, or an empty text
// for an index outside the table and, on the IrMC models, for a contact
// whose group is not 0 to 8.
QString BuildVCard(qint16 index);

} // namespace Modulo1
