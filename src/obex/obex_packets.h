#pragma once
// The OBEX requests the program sends, byte for byte, and the response
// codes it tells apart (ModuloMMC).
//
// Requests are built by two builders from a small request code chosen by
// the caller: BuildRequest (connect, disconnect, set path, get, the
// file-system query and the move action) and BuildPut (the put requests).
// The request functions below wrap BuildRequest and pass the packet
// through the serial framing (serial_framing.h), which leaves it unchanged
// on the models that speak plain OBEX. Put and move requests are never
// framed. All numbers are big-endian; every length field holds the number
// of bytes actually built. No request carries a Connection Id header.
//
// Text in Name headers and in the paths of the move action is UTF-16
// big-endian, as OBEX has it: two bytes per character, 0x00 and the
// character's code for every ASCII and Latin-1 character, a surrogate
// pair for a character beyond the 16-bit range.

#include <QByteArray>
#include <QString>

namespace ObexCodes {

// Request codes of BuildRequest.
enum Request : quint8 {
    ConnectFolderBrowsing = 0, // CONNECT with the folder-browsing target (the phone's file system)
    Disconnect = 1,
    Get = 3,                   // GET of a named object (header value: a Name value)
    SetPathChild = 5,          // SETPATH into a child folder (header value: a Name value)
    GetNext = 48,              // GET continuation
    GetListing = 49,           // GET of the current folder's listing
    SetPathRoot = 80,
    SetPathParent = 81,
    SetPathCreate = 82,        // SETPATH into a child, created when missing (header value: a Name value)
    GetInfo = 83,              // GET of file-system information (header value: the parameters)
    Move = 84,                 // move or rename (header value: the move parameters)
    ConnectIrMC = 192,         // CONNECT with the IrMC synchronisation target IRMC-SYNC
};

// Request codes of BuildPut.
enum Put : quint8 {
    PutPart = 2,       // a body part: the first one carries the name
    PutEndOfBody = 32, // final, empty End-of-Body
    PutNameOnly = 36,  // final, name (and parameters) only: no body
};

// The longest packet the program takes (in its CONNECT), and the shortest
// longest packet OBEX lets a phone give: every request fits the smaller of
// the phone's figure and this one.
constexpr int OfferedMaxPacket = 0x4006;
constexpr int MinimumMaxPacket = 255;

// Response codes (the first byte of a response).
constexpr quint8 Success = 0xA0;
constexpr quint8 Continue = 0x90;
constexpr quint8 InternalServerError = 0xD0;
constexpr quint8 DatabaseLocked = 0xE1;

// Header ids.
constexpr quint8 Name = 0x01;
constexpr quint8 Type = 0x42;
constexpr quint8 Target = 0x46;
constexpr quint8 Body = 0x48;
constexpr quint8 EndOfBody = 0x49;
constexpr quint8 AppParameters = 0x4C;
constexpr quint8 Length = 0xC3;

// The Target value of the folder-browsing service.
inline const QByteArray FolderBrowsingTarget =
    QByteArray::fromHex("6B01CB31410611D49A770050DA3F471F");
// The Target value of the IrMC synchronisation service.
inline const QByteArray IrMCTarget = QByteArrayLiteral("IRMC-SYNC");
// The type of a folder listing.
inline const QByteArray FolderListingType = QByteArrayLiteral("x-obex/folder-listing");

// App-Parameters tags of the move action and of the IrMC change counter.
constexpr quint8 MoveActionTag = 0x34;
constexpr quint8 MoveSourceTag = 0x35;
constexpr quint8 MoveDestinationTag = 0x36;
constexpr quint8 ChangeCounterTag = 0x11;

} // namespace ObexCodes

namespace ModuloMMC {

// The value of a Name header for `text` (the caller puts the id 0x01 in
// front): its header length 2n + 5 (n UTF-16 units), the text, 0x00 0x00.
// An empty text gives 00 05 00 00. False (value emptied) for a text too
// long for a header.
bool ObexUnicodeName(const QString &text, QByteArray &value);

// One request of the codes above into `packet`. False for an unknown code
// (with the system beep) and for a header value that makes the packet
// longer than an OBEX packet can be; `packet` is then emptied.
bool BuildRequest(quint8 code, const QByteArray &headerValue, QByteArray &packet);

// One put request. `name` empty selects the further-part form of PutPart;
// `parameter` (the IrMC change counter, one byte per character, at most
// 255 characters) empty leaves out the App-Parameters header. In the first
// part the Length header holds the size of this packet's data, not of the
// whole object. False for an unknown code (with the beep), a parameter too
// long for its tag, and a packet longer than OBEX allows.
bool BuildPut(quint8 code, const QByteArray &data, QByteArray &packet, const QString &name,
              const QString &parameter = QString());

// The move or rename request from `source` to `destination`: App-Parameters
// "move", the source path and the destination path, each path without a
// terminator. A tag length is one byte, so a path longer than 127 UTF-16
// units cannot be sent: false.
bool BuildMove(const QString &source, const QString &destination, QByteArray &packet);

// The request functions: one packet each, framed for the model in use
// (data-block command 2 for a CONNECT, 3 for the others, frames of type
// 0x16); false when a step fails, `framed` then empty.
// "\" or "/" goes to the root, ".." to the parent, any other name into
// that child (created when missing if `create`).
bool ChDirRequest(const QString &name, bool create, QByteArray &framed);
bool GetRequest(const QString &name, QByteArray &framed);
// `selector`: two hex digits ("01" total capacity, "02" free space).
bool InfoRequest(const QString &selector, QByteArray &framed);
bool GetNextRequest(QByteArray &framed);
bool ListDirRequest(QByteArray &framed);
// `target`: ConnectFolderBrowsing (0) or ConnectIrMC (192).
bool ConnectRequest(quint8 target, QByteArray &framed);
bool DisconnectRequest(QByteArray &framed);

} // namespace ModuloMMC
