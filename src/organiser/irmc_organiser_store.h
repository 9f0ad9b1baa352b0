#pragma once
// What the organiser gives the IrMC store access of the x55 and x65
// phones (the OBEX side reads and writes the stores): the objects of a
// whole store read into the organiser table, the store and entry name of
// an item, and the bytes of its object.
//
//   store           whole store         luid folder       entry name
//   calendar        telecom/cal.vcs     telecom/cal/luid  <luid>.vcs  (VEVENT, VTODO)
//   notes           telecom/nt.vnt      telecom/nt/luid   <luid>.vnt  (VNOTE)
//
// A note is written and deleted in the notes store only: a note and a
// calendar entry may carry the same luid, so a note's delete must never
// reach the calendar.
//
// The transfers themselves (switching to OBEX, the IRMC-SYNC session, the
// change log, get and put) belong to the OBEX side, which installs them
// in OrganiserHooks; until it does, the organiser models read nothing
// after connecting and a delete sent to the phone fails.

#include "organiser/organiser_items.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <functional>

namespace OrganiserIrMC {

enum class Store { Calendar, Notes };

inline const QString CalendarStoreFile = QStringLiteral("telecom/cal.vcs");
inline const QString NotesStoreFile = QStringLiteral("telecom/nt.vnt");

// Where an item lives on the phone: its store's luid folder and its entry
// name (the trimmed luid and the store's extension; ".vcs" or ".vnt" alone
// for a new entry, whose luid the phone then gives).
struct Entry
{
    Store store = Store::Calendar;
    QString luidFolder;
    QString name;
};
Store storeOf(const OrganiserItem &item);
Entry entryOf(const OrganiserItem &item);

// The objects of a whole store as received (one character per byte): for
// the calendar, every object from a line beginning "BEGIN:" to the end of
// its "END:" line after "BEGIN:VCALENDAR"; for the notes, every object of
// the text. A note that spans more than 500 characters loses everything
// from its first NUL character to its last, as the phones pad it.
QStringList objectsOf(const QString &storeText, Store store);
// The store's text from its bytes (Windows-1252, one character per byte).
QString textOf(const QByteArray &storeBytes);

// Appends the objects of a store to the organiser table, numbered on from
// what the stores read before it (`soFar`: a calendar read first, then the
// notes) brought; objects that fail to parse are left out. The table takes
// MaxOrganiserItems items besides its placeholder, as an organiser file
// does, and a store is looked at up to MaxExaminedObjects objects, whether
// they parse or not: the objects beyond either bound are not read (and no
// item number goes past the capacity).
inline constexpr int MaxExaminedObjects = 2 * MaxOrganiserItems;
struct StoreItems
{
    int parsed = 0;            // the number parsed in all
    bool full = false;         // objects were left unread for want of room
    bool examinedMost = false; // objects were left unread: a store held more than MaxExaminedObjects
};
StoreItems AppendStoreItems(const QString &storeText, Store store, StoreItems soFar = {});

// Rebuilds element `index`'s object (BuildOrganiserObject) into its ObjHex
// and returns it as the bytes the store is sent (one byte per character).
QByteArray PrepareObject(int index);

// Deletes element `index` in its own store through the OBEX side; false
// when the OBEX side has installed no delete.
bool DeleteEntry(int index, bool showWait);

// Writes element `index` (an appointment, task or note) into its own store
// (ModuloMMC.ScriviCalendarioIrMC, ScriviNotaIrMC). Without `send` it only
// rebuilds the element's ObjHex and succeeds. With it, the OBEX side puts
// the object under the element's luid (a new entry when the luid is
// empty) and stores the luid the phone gives back; `finish` leaves OBEX
// mode afterwards. False on a model without an organiser store, and when
// the OBEX side has installed no writer.
bool WriteEntry(int index, bool showWait, bool send, bool finish);

} // namespace OrganiserIrMC

// The IrMC transfers that the OBEX side installs at start.
namespace OrganiserHooks {

// Reads the calendar and notes stores into the organiser table
// (ModuloMMC.LeggiOrganizerIrMC): the number of items read, -1 when
// nothing could be read.
inline std::function<int()> ReadOrganiser;
// Deletes one entry of a store: the item's index and where it lives.
inline std::function<bool(int index, const OrganiserIrMC::Entry &entry, bool showWait)> DeleteEntry;
// Puts one element's object (`object`, the bytes OrganiserIrMC::PrepareObject
// made of it, also kept in its ObjHex) into its store under its luid and
// stores the phone's luid in the element; `finish` leaves OBEX mode
// afterwards. True when the phone took it.
inline std::function<bool(int index, const OrganiserIrMC::Entry &entry, const QByteArray &object, bool showWait,
                           bool finish)>
    WriteEntry;

// Tests: nothing installed.
void resetForTests();

} // namespace OrganiserHooks
