#pragma once
// The IrMC level-4 stores of the x55/x65 phones (ModuloMMC): the address
// book "telecom/pb.vcf", the calendar "telecom/cal.vcs" and the notes
// "telecom/nt.vnt", read whole, and single entries written or deleted by
// their luid in the stores' luid folders ("telecom/pb/luid" ...).
//
// Every single-entry operation reads the luid folder's change counter
// "cc.log" first and sends it back with the put. A new entry goes out as
// ".vcf" (".vcs", ".vnt") and the phone answers with the luid it gave it.
//
// The session: OBEX mode, then the folder-browsing session, then the
// IRMC-SYNC session, each opened only when not open yet (the organiser
// reader opens the IRMC-SYNC session alone). The readers always close the
// session and leave OBEX mode; a series of writes keeps the session and
// the luid folder until a call with `finish`.
//
// The flags of the single-entry operations: `showWait` shows the wait
// window around it; without `send` a write only rebuilds the entry's
// object text and a delete does nothing (both true); `finish` closes the
// session and leaves OBEX mode afterwards.
//
// A write counts only when the phone accepted every packet; the record's
// luid changes only when the phone returned one. A delete counts only when
// the phone answered Success.

#include "organiser/irmc_organiser_store.h"

namespace ModuloMMC {

// The address book into AddressBook: the number of contacts parsed, -1
// when the store could not be read, 0 on a model without IrMC stores.
int LeggiRubricaIrMC();
// The calendar and the notes into OrganiserItems: the number of items
// parsed, -1 when nothing could be read, 0 on a model without IrMC stores.
int LeggiOrganizerIrMC();

bool ScriviContattoIrMC(int index, bool showWait, bool send, bool finish);
bool ScriviCalendarioIrMC(int index, bool showWait, bool send, bool finish);
bool ScriviNotaIrMC(int index, bool showWait, bool send, bool finish);
bool CancellaContattoIrMC(int index, bool showWait, bool send, bool finish);
bool CancellaCalendarioIrMC(int index, bool showWait, bool send, bool finish);

} // namespace ModuloMMC

namespace IrMCStores {

// Deletes the phone's whole address book (a final put of "telecom/pb.vcf"
// without body, in the folder-browsing session). True when the phone took
// it, or, its answer lost, when the store reads back without a card.
bool DeleteAddressBookStore();

// Deletes an organiser entry in the store it lives in (the notes store for
// a note): what the organiser's delete calls through OrganiserHooks.
bool DeleteOrganiserEntry(int index, const OrganiserIrMC::Entry &entry, bool showWait);
// Puts an organiser entry's prepared object into its store under its name
// and keeps the luid the phone returns in the item: what the organiser's
// editors and its sending call through OrganiserHooks.
bool WriteOrganiserEntry(int index, const OrganiserIrMC::Entry &entry, const QByteArray &object, bool showWait,
                         bool finish);

} // namespace IrMCStores
