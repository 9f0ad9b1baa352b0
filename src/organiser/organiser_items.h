#pragma once
// The organiser table: every reminder, appointment, task and note the
// program knows, as read from the phone's reminder slots, from its IrMC
// calendar and note stores, or from an organiser file. One record type
// serves all four kinds; a kind leaves the fields of the others empty.
//
// Conventions of the table (every organiser module keeps them):
// - it always holds at least one element; emptied, it holds exactly one
//   element with every field empty and Pos 0 (the placeholder);
// - the readers append, so after a read element 0 is the placeholder and
//   the items follow from element 1;
// - on the reminder models one slot holds one item, found by its Pos;
// - Pos -1 marks an item deleted and waiting for CompactOrganiser.

#include "codecs/org_date_time.h"

#include <QList>
#include <QString>

#include <array>

namespace OrgDates {

// A date-time never assigned: NUL characters in all three fields (a fresh
// record holds these). NUL is no blank: the reminder side's test
// (OrgDateTime::isSet, on the Stamp) counts it as set.
OrgDateTime unassigned();
// The object writer's test: set when the first character of Data is not
// NUL (a blank Data counts as set).
bool isSetForObject(const OrgDateTime &d);
// The appointment editor's "no date": Data and Ora a NUL then blanks,
// Stamp blank.
OrgDateTime noDate();
// From a date and a time, as the editors set them.
OrgDateTime fromDateTime(const QDate &date, const QTime &time);

} // namespace OrgDates

struct OrganiserItem
{
    qint16 Pos = 0;          // reminder slot, or item number; 0 placeholder; -1 deleted
    QString Luid;            // the phone's X-IRMC-LUID (organiser models)
    QString ObjHex;          // the whole object as last received or built, in hex
    QString Tipo;            // "VEVENT", "VTODO", "VNOTE"; empty for converted old reminders
    QString Categoria;       // "Meeting"
    QString Ricorrenza;      // the repeat rule as received or built; empty: no repeat
    QString DescRicorrenza;  // the repeat label of a VEVENT
    OrgDateTime Allarme = OrgDates::unassigned();
    OrgDateTime Inizio = OrgDates::unassigned();
    OrgDateTime Fine = OrgDates::unassigned();
    OrgDateTime Completato = OrgDates::unassigned();
    OrgDateTime Scadenza = OrgDates::unassigned();
    qint16 Priorita = 0;
    QString Stato;           // "ACCEPTED", "COMPLETED"
    QString Luogo;
    QString Classe;          // "PUBLIC", "CONFIDENTIAL"
    OrgDateTime Creato = OrgDates::unassigned();
    OrgDateTime Modificato = OrgDates::unassigned();
    QString Sommario;
    QString Testo;           // DESCRIPTION or BODY, every line break CR LF
};

// The table, and whether it holds the phone's organiser or a loaded file.
inline QList<OrganiserItem> OrganiserItems{OrganiserItem{}};
inline bool OrganiserLoaded = false;

// The kinds of item, as the objects name them.
namespace OrgKind {
inline const QString Event = QStringLiteral("VEVENT");
inline const QString Todo = QStringLiteral("VTODO");
inline const QString Note = QStringLiteral("VNOTE");
inline const QString All = QStringLiteral("ALL");
} // namespace OrgKind

// The largest table the organiser models take (the new-item command
// refuses a new item beyond it).
constexpr int MaxOrganiserItems = 500;

namespace Modulo1 {

// Empties the table to its placeholder and the old-format reminder buffer
// (LegacyReminders: every Testo 16 NULs, every Categoria blank).
void ClearReminders();
// Resets the table to its one empty element (the start-up's sizing of it).
void ResetOrganiserItems();
// The smallest slot above `start` that no item uses; 0 when the table is
// full (its upper bound has reached MaxReminders); a candidate that
// reaches MaxReminders is returned as it is.
qint16 NextReminderIndex(qint16 start);
// The index of the first element whose Pos is `slot`; -1 when none.
qint16 FindOrganiserById(qint16 slot);
// The number of elements of a kind ("VEVENT", "VTODO", "VNOTE", compared
// case-sensitively); -1 for any other text.
qint16 CountOrganiserItems(const QString &kind);
// Removes every element marked -1, keeping the order of the others; a
// table left without elements gets its placeholder again.
bool CompactOrganiser();

} // namespace Modulo1

namespace OrganiserTable {

// Appends an empty element and returns its index.
int append();
// Removes the last element (the table keeps at least its placeholder).
void removeLast();
// The index of the last element whose Pos is `slot`; -1 when none.
int lastIndexOfPos(int slot);
// Tests: the table and its flag as the program starts.
void resetForTests();

} // namespace OrganiserTable
