#pragma once
// The two transfers of the IrMC store access (ModuloMMC): a whole object
// fetched by name (a store such as "telecom/pb.vcf", or a luid folder's
// "cc.log"), and PutFileX55, the put of one entry of a store.
//
// Both assume the IRMC-SYNC session is open and the phone stands where the
// object is; both go through the one transfer core (obex_transfer.h), in
// the IRMC-SYNC session and, for an entry or "cc.log", in the store's luid
// folder: a recovery after Database Locked opens the IRMC-SYNC session
// again and goes back into that folder before the request is sent again,
// or the transfer fails.
//
// The get (GetStoreObject) is GetFileX55's. PutFileX55 (name, data, change
// counter, luid): a delete is one final PUT with the Name and the change
// counter (App-Parameters tag 0x11), no body, done when answered Success;
// a write is a first PUT with Name, Length, App-Parameters and Body, more
// body parts of 384 bytes, then the empty End-of-Body, done when every
// packet was taken and the end answered Success, and, for a new entry,
// when the phone returned the luid it gave it (App-Parameters tag 0x01 in
// the last response): a store always does, so a write without it did not
// reach the store.
//
// A luid goes into entry names and into the objects' X-IRMC-LUID lines:
// one that is not a plain identifier (1 to 50 ASCII letters, digits, "-"
// and "_") is refused and taken for none, and the put says so.

#include "link/operation_stops.h"
#include "obex/obex_state.h"

#include <QByteArray>
#include <QString>

#include <optional>

namespace IrMCTransfer {

constexpr int PartBytes = 384;
constexpr int PutTimeoutMs = 200;
constexpr int GetTimeoutMs = 500;
constexpr int GetNextTimeoutMs = 250;
constexpr int MaxSends = 5;

// Fetches `name` (in the luid folder of `store` when given); `waitText`
// (when not empty) shows in the wait window with the progress. False, with
// `bytes` emptied, when the get failed.
bool GetStoreObject(const QString &name, QByteArray &bytes, const QString &waitText,
                    std::optional<LuidStore> store = std::nullopt);

// The put's outcome: accepted, and the luid the phone returned (when it
// returned one).
struct PutResult
{
    bool ok = false;
    bool luidReturned = false;
    QString luid;
    bool luidRefused = false;  // the phone returned one that is no plain identifier
    // Why the answer to the packet that makes the change (the final one)
    // was lost; None when the phone answered it, or it never went out.
    OperationStop::Why lost = OperationStop::Why::None;
};

constexpr int MaxLuidLength = 50;
// True for a plain identifier: 1 to MaxLuidLength ASCII letters, digits,
// "-" and "_".
bool isPlainLuid(const QString &luid);
// One entry of `store` written (`remove` false) or deleted.
PutResult PutEntry(const QString &name, const QByteArray &data, const QString &changeCounter, bool remove,
                   bool readLuid, LuidStore store = LuidStore::Phonebook);

} // namespace IrMCTransfer

namespace ModuloMMC {

// The put of one store entry. `data` holding the single byte 0 is a
// delete. `luid` "_" reads nothing back; otherwise it becomes the luid the
// phone returned, and stays as it was when the phone returned none. True
// when the phone accepted every packet.
bool PutFileX55(const QString &name, const QByteArray &data, const QString &changeCounter, QString &luid);

} // namespace ModuloMMC
