#pragma once
// The IrMC level-4 stores of the simulated x55/x65 phones, kept on the
// phone's file system (phone_file_system.h) as the phones lay them out:
//
//   telecom/pb.vcf   telecom/pb/luid/<luid>.vcf   vCards
//   telecom/cal.vcs  telecom/cal/luid/<luid>.vcs  vCalendars (VEVENT, VTODO)
//   telecom/nt.vnt   telecom/nt/luid/<luid>.vnt   vNotes
//
// Each luid folder holds "cc.log", the store's change counter (a decimal
// number). The whole-store object is made from the luid folder's entries in
// the order of their luids, each carrying its X-IRMC-LUID (wrapped in one
// VCALENDAR for the calendar). "<n>.log" in a luid folder is the change log
// since change n: the phone's lines H:, Total-Records:, Maximum-Records:,
// "*", then M:<cc>::<luid> (added or changed) and D:<cc>::<luid>
// (deleted), one per change after n.
//
// A put into a luid folder (in the IRMC-SYNC session only) carries the
// change counter the client last read as App-Parameters tag 0x11; a stale
// or missing one is refused (Precondition Failed, CC). "<luid>.vcf" replaces
// that entry (Not Found when there is none); ".vcf" adds one under the next
// free luid. A final put of the name alone deletes the entry. Each change
// counts the change counter up by one; the response to a write carries
// App-Parameters 01 <luid> and 02 <change counter>. A store is full at
// "irmcmax" entries (model file; 500 when it gives none): Request Entity
// Too Large. An object that is not of the store's kind: Unsupported Media
// Type (CF).

#include "phonesim/phone_file_system.h"

#include <QByteArray>
#include <QStringList>

namespace PhoneSim::IrmcStore {

// The store a path names: the whole-store file ("telecom/pb.vcf") or an
// entry's luid folder ("telecom/pb/luid"); an empty text for any other.
QString storeOfFile(const QStringList &path);
QString storeOfLuidFolder(const QStringList &folder);

// The whole-store object, made afresh from the luid folder.
QByteArray storeObject(PhoneFileSystem &fs, const QString &store);
// The entry of `luid` as the whole-store object carries it (with its
// X-IRMC-LUID); empty when there is none.
QByteArray entryObject(PhoneFileSystem &fs, const QString &store, const QString &luid);
// "<n>.log" of the luid folder (empty when `name` is no log name).
bool isLogName(const QString &name);
QByteArray changeLog(PhoneFileSystem &fs, const QString &store, const QString &name);

struct Outcome
{
    quint8 code = 0;
    QByteArray appParameters; // the value of the response's App-Parameters, if any
};
Outcome write(PhoneFileSystem &fs, const QString &store, const QString &name, const QByteArray &object,
              const QByteArray &changeCounter, int maxEntries);
// Adds `n` made-up contacts to the address book's luid folder, for
// benchmarks ("pb.sample = <n>" in the model file).
void fillSample(PhoneFileSystem &fs, int n);
// Adds `n` made-up appointments (`store` "cal") or notes ("nt") to that
// store's luid folder under the luids 1001, 1002 ..., as a phone holding
// that many serves them ("cal.sample = <n>", "nt.sample = <n>"); the
// phone's own limit for new entries ("irmcmax") does not stop them.
void fillOrganiserSample(PhoneFileSystem &fs, const QString &store, int n);

Outcome remove(PhoneFileSystem &fs, const QString &store, const QString &name, const QByteArray &changeCounter);

// A final put of the whole-store object's name alone ("telecom/pb.vcf"),
// in either session: every entry of the store deleted, each counted in the
// change counter and the change log. False for a store the phone lacks.
bool clear(PhoneFileSystem &fs, const QString &store);

} // namespace PhoneSim::IrmcStore
