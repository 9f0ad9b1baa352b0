#pragma once
// The two transfers of the IrMC store access (ModuloMMC): a whole object
// fetched by name (a store such as "telecom/pb.vcf", or a luid folder's
// "cc.log"), and PutFileX55, the put of one entry of a store.
//
// Both assume the session is open and the phone sits in the right folder.
//
// The get (GetStoreObject) is a GET of the Name followed by GET
// continuations while the phone answers Continue; the bytes are those of
// the Body and End-of-Body headers, read by walking the headers. A get
// counts as done only when the last response is Success (A0) and, when the
// phone announced a Length, as many bytes arrived: a response cut short, a
// refusal in the middle or a lost link fail it. Database Locked (E1) on the
// first request runs the recovery (RipristinaObex) and sends it again,
// Internal Server Error (D0) only sends it again, five sends in all; a
// response that begins with stray "1" or "6" text is read from its first
// A0 on.
//
// PutFileX55 (name, data, change counter, luid): a delete is one final PUT
// with the Name and the change counter (App-Parameters tag 0x11), no body;
// a write is a first PUT with Name, Length, App-Parameters and Body, more
// body parts of 384 bytes, then the empty End-of-Body. Every response must
// accept its packet (Continue or Success, Success at the end); the first
// part is sent again after Database Locked, five sends in all. The luid
// the phone assigned comes back as App-Parameters tag 0x01 in the last
// response.

#include <QByteArray>
#include <QString>

namespace IrMCTransfer {

constexpr int PartBytes = 384;
constexpr int PutTimeoutMs = 200;
constexpr int GetTimeoutMs = 500;
constexpr int GetNextTimeoutMs = 250;
constexpr int MaxSends = 5;

// Fetches `name`; `waitText` (when not empty) shows in the wait window
// with the progress. False, with `bytes` emptied, when the get failed.
bool GetStoreObject(const QString &name, QByteArray &bytes, const QString &waitText);

// The put's outcome: accepted, and the luid the phone returned (when it
// returned one).
struct PutResult
{
    bool ok = false;
    bool luidReturned = false;
    QString luid;
};
// One entry written (`remove` false) or deleted.
PutResult PutEntry(const QString &name, const QByteArray &data, const QString &changeCounter, bool remove,
                   bool readLuid);

} // namespace IrMCTransfer

namespace ModuloMMC {

// The put of one store entry. `data` holding the single byte 0 is a
// delete. `luid` "_" reads nothing back; otherwise it becomes the luid the
// phone returned, and stays as it was when the phone returned none. True
// when the phone accepted every packet.
bool PutFileX55(const QString &name, const QByteArray &data, const QString &changeCounter, QString &luid);

} // namespace ModuloMMC
