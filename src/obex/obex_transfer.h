#pragma once
// The one transfer core of the OBEX client: getting an object with its
// continuation packets, and putting one in body parts, inside an open
// session. The file operations (file_transfer.h) and the IrMC stores
// (irmc_transfer.h) both go through it.
//
// A transfer works at a place: the sessions it needs and the folder the
// phone must stand in (a store's luid folder, a folder walked from the
// root, or the root). When the phone answers Database Locked (E1) the
// session's recovery (RipristinaObex) rebuilds the mode and the sessions,
// the IrMC one included when the place needs it, and the transfer brings
// the phone back to its place before it sends the request again. When the
// place cannot be reached again the transfer fails: nothing is ever sent
// into another folder or session than the one it was meant for.
//
// Outcomes follow the phone's answers strictly:
//   - a get succeeds only on a final Success and, when the phone said how
//     long the object is (Length header), with exactly that many bytes. A
//     phone that goes on answering Continue is stopped: by its Length when
//     it gave one (never more bytes than that), else at MaxObjectBytes, and
//     in either case after MaxEmptyContinues answers in a row that bring
//     nothing;
//   - a put succeeds only when its first part was taken (Continue or
//     Success), every further part answered Continue (or Success), and the
//     end of the body answered Success;
//   - Database Locked is met with the recovery and the request sent again,
//     Internal Server Error (D0, gets only) with the request sent again, at
//     most MaxSends sends in all;
//   - Cancel and a lost link stop a transfer at once.

#include "obex/obex_state.h"

#include <QByteArray>
#include <QString>

#include <functional>
#include <optional>

namespace ObexTransfer {

constexpr int MaxSends = 5;
constexpr int MaxEmptyContinues = 8;
constexpr qint64 MaxObjectBytes = 16 * 1024 * 1024;

// Where a transfer works.
struct Place
{
    bool irmc = false;                // in the IRMC-SYNC session
    std::optional<LuidStore> luid;    // in this store's luid folder
    QString folder;                   // a folder walked from the root, when `walk`
    bool walk = false;
    bool fromRoot = false;            // the Name is a path from the root
};

// Brings the phone to `place` (in its sessions as they are); true when it
// stands there.
bool Reach(const Place &place);
// After Database Locked: the recovery, then `place` reached again. False
// when the sessions or the place could not be had again.
bool Recover(const Place &place);

// A get: the first request (sent again after E1 and D0), then
// continuations while the phone answers Continue.
struct Get
{
    std::function<bool(QByteArray &request)> request;
    QString label;
    QString nextLabel;
    int timeoutMs = 500;
    int nextTimeoutMs = 250;
    int beforeEachSendMs = 0; // a pause before every send of the first request
    Place place;
    // After each continuation's request is built: the packets so far (the
    // first continuation counts 2), the bytes so far, the Length (-1: none).
    std::function<void(int packets, qint64 received, qint64 total)> progress;
};
// The object into `bytes` (emptied first) and its Length into `total` (-1
// when the phone gave none). True only for a whole object (above).
bool Fetch(const Get &get, QByteArray &bytes, qint64 &total);

// A put of one object: a first packet with the Name (and the
// App-Parameters tag 0x11 `parameter` when not empty), Length and Body,
// further body parts of `partSize` bytes, then the empty End-of-Body. No
// part is longer than the phone takes (PartSizesOf); a put whose name
// leaves no room for data sends nothing, and is noted as too long
// (ObexExchange::TooLarge).
struct Put
{
    QString name;
    QByteArray data;
    QString parameter;
    int partSize = 384;
    QString label;
    QString lastLabel; // of the End-of-Body packet; `label` when empty
    Place place;
    // Before each further part is sent: its number (1 for the second) and
    // the number of whole parts.
    std::function<void(qsizetype part, qsizetype parts)> progress;
};
// The sizes of a put's body parts: the first as large as `partSize` and
// the phone's longest packet (ObexState::PacketLimit) let it be beside its
// headers, the further ones as large as both let them be. `fit` is false
// when not even one byte of data fits beside the first part's headers (a
// name too long for the phone): nothing of the put may be sent.
struct PartSizes
{
    bool fit = false;
    qsizetype first = 0;
    qsizetype further = 0;
};
PartSizes PartSizesOf(const Put &put);

struct PutReply
{
    bool ok = false;
    QByteArray last;        // the last response
    bool finalSent = false; // the final packet (End-of-Body) went out: the phone's answer to it decides
};
PutReply Send(const Put &put);

// A final put of the Name alone (a delete), with the parameter when given;
// its response.
QByteArray SendNameOnly(const QString &name, const QString &parameter, const QString &label, int timeoutMs);

// The response code of a response (0 for none).
quint8 CodeOf(const QByteArray &response);

} // namespace ObexTransfer
