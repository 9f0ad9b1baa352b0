/*
 * Builds OBEX request packets and, for the functions that fill `framed`, wraps them for the serial
 * link. BuildRequest, BuildPut and BuildMove leave a plain packet, emptied when they return false.
 * The others build such a packet first and pass it with its success flag through frameRequest.
 * Header lengths are written before the total is known, so finish is the last gate on size: it
 * sets the packet length and refuses what 16 bits cannot hold.
 */
#include "obex/obex_packets.h"

#include "codecs/hex_codec.h"
#include "obex/obex_bytes.h"
#include "obex/serial_framing.h"
#include "platform/cp1252.h"
#include "platform/sound.h"

namespace ModuloMMC {

namespace {

constexpr qsizetype MaxPacket = 0xFFFF;
constexpr quint8 OpConnect = 0x80;
constexpr quint8 OpDisconnect = 0x81;
constexpr quint8 OpPut = 0x02;
constexpr quint8 OpPutFinal = 0x82;
constexpr quint8 OpGetFinal = 0x83;
constexpr quint8 OpSetPath = 0x85;
constexpr quint8 ObexVersion10 = 0x10;
constexpr quint8 SetPathNoCreate = 0x02;
constexpr quint8 SetPathBackUp = 0x01;
constexpr char InfoTag = 0x32;

void put16(QByteArray &bytes, qsizetype value)
{
    // Only the low 16 bits survive: 1000 gives 03 E8, but 65536 would give 00 00. Callers rely on
    // a size check, here or in finish, to reject larger values.
    bytes.append(char(quint8(value / 256)));
    bytes.append(char(quint8(value % 256)));
}

// A header of the byte-sequence kind: id, length, value.
void putHeader(QByteArray &bytes, quint8 id, const QByteArray &value)
{
    bytes.append(char(id));
    put16(bytes, value.size() + 3);
    bytes.append(value);
}

// Code, length and the rest: false (packet emptied) when it does not fit.
bool finish(quint8 code, const QByteArray &rest, QByteArray &packet)
{
    packet.clear();
    // The length field counts the code and itself, so at most 65532 bytes can follow them.
    if (rest.size() + 3 > MaxPacket)
        return false;
    packet.append(char(code));
    put16(packet, rest.size() + 3);
    packet.append(rest);
    return true;
}

// An unknown request code is the one failure that beeps; a value that is too long fails silently.
bool refuseCode(QByteArray &packet)
{
    packet.clear();
    Sound::current().beep();
    return false;
}

// The four bytes before the target header are why headers of a CONNECT begin at offset 7.
QByteArray connectFields(const QByteArray &target)
{
    QByteArray rest;
    rest.append(char(ObexVersion10));
    rest.append(char(0x00)); // flags
    put16(rest, ObexCodes::OfferedMaxPacket);
    putHeader(rest, ObexCodes::Target, target);
    return rest;
}

// `nameValue` must already start with its two length bytes, because only the id is put in front of
// it here.
QByteArray setPathFields(quint8 flags, const QByteArray &nameValue)
{
    QByteArray rest;
    rest.append(char(flags));
    rest.append(char(0x00)); // constants
    rest.append(char(ObexCodes::Name));
    rest.append(nameValue);
    return rest;
}

// The path as a move tag: tag, length, UTF-16 units without terminator.
bool putPathTag(QByteArray &bytes, quint8 tag, const QString &path)
{
    // The length must fit one byte: 127 UTF-16 units give 254 and pass, 128 give 256 and are
    // refused.
    if (path.size() * 2 > 0xFF)
        return false;
    bytes.append(char(tag));
    bytes.append(char(quint8(path.size() * 2)));
    for (QChar c : path) {
        bytes.append(char(quint8(c.unicode() >> 8)));
        bytes.append(char(quint8(c.unicode() & 0xFF)));
    }
    return true;
}

// Frames one request packet for the model in use.
bool frameRequest(quint8 command, bool built, const QByteArray &packet, QByteArray &framed)
{
    framed.clear();
    if (!built)
        return false;
    QByteArray block;
    if (!FrameData(command, packet, block))
        return false;
    return FrameSplit(FrameTypeData, block, framed);
}

// A name that is too long skips BuildRequest, and frameRequest then returns false with `framed`
// empty.
bool namedRequest(quint8 code, const QString &name, QByteArray &framed)
{
    QByteArray value;
    QByteArray packet;
    const bool built = ObexUnicodeName(name, value) && BuildRequest(code, value, packet);
    return frameRequest(FrameCommandData, built, packet, framed);
}

} // namespace

// The result is a name header without its id, which the caller adds. The length still counts that
// id, two length bytes and the two-byte terminator: "ab" gives 00 09 00 61 00 62 00 00, eight
// bytes for a length of 9. An empty text gives 00 05 00 00, which is not the empty name header
// used for the root folder.
bool ObexUnicodeName(const QString &text, QByteArray &value)
{
    value.clear();
    const qsizetype headerLength = 2 * text.size() + 5;
    if (headerLength > MaxPacket)
        return false;
    value.reserve(headerLength - 1);
    put16(value, headerLength);
    for (QChar c : text) {
        value.append(char(quint8(c.unicode() >> 8)));
        value.append(char(quint8(c.unicode() & 0xFF)));
    }
    value.append(2, '\0');
    return true;
}

// What `headerValue` must hold depends on the code. SetPathChild, SetPathCreate and Get expect the
// output of ObexUnicodeName, length included; GetInfo and Move expect bare parameters, whose
// length is added here. The other codes ignore it.
bool BuildRequest(quint8 code, const QByteArray &headerValue, QByteArray &packet)
{
    switch (code) {
    case ObexCodes::ConnectFolderBrowsing:
        return finish(OpConnect, connectFields(ObexCodes::FolderBrowsingTarget), packet);
    case ObexCodes::ConnectIrMC:
        return finish(OpConnect, connectFields(ObexCodes::IrMCTarget), packet);
    case ObexCodes::Disconnect:
        return finish(OpDisconnect, {}, packet);
    case ObexCodes::SetPathRoot:
    case ObexCodes::SetPathParent: {
        QByteArray emptyName;
        // A length of 3 covers id and length only, so the name has no value, not even a
        // terminator. The flags tell the two cases apart: 02 for the root, 03 for the parent.
        put16(emptyName, 3);
        const quint8 flags = code == ObexCodes::SetPathRoot ? SetPathNoCreate : quint8(SetPathNoCreate | SetPathBackUp);
        return finish(OpSetPath, setPathFields(flags, emptyName), packet);
    }
    case ObexCodes::SetPathChild:
        return finish(OpSetPath, setPathFields(SetPathNoCreate, headerValue), packet);
    case ObexCodes::SetPathCreate:
        return finish(OpSetPath, setPathFields(0x00, headerValue), packet);
    case ObexCodes::Get: {
        QByteArray rest;
        rest.append(char(ObexCodes::Name));
        rest.append(headerValue);
        return finish(OpGetFinal, rest, packet);
    }
    case ObexCodes::GetNext:
        return finish(OpGetFinal, {}, packet);
    case ObexCodes::GetListing: {
        QByteArray rest;
        // The type text goes out with a terminating zero, which the header length includes.
        putHeader(rest, ObexCodes::Type, ObexCodes::FolderListingType + '\0');
        return finish(OpGetFinal, rest, packet);
    }
    case ObexCodes::GetInfo:
    case ObexCodes::Move: {
        QByteArray rest;
        putHeader(rest, ObexCodes::AppParameters, headerValue);
        return finish(code == ObexCodes::GetInfo ? OpGetFinal : OpPutFinal, rest, packet);
    }
    default:
        return refuseCode(packet);
    }
}

// A PutPart packet is not final, so a transfer has to be closed with PutEndOfBody. That closing
// packet uses neither data, name nor parameter and is six bytes long: 82 00 06, the header id, 00
// 03.
bool BuildPut(quint8 code, const QByteArray &data, QByteArray &packet, const QString &name, const QString &parameter)
{
    if (code != ObexCodes::PutPart && code != ObexCodes::PutEndOfBody && code != ObexCodes::PutNameOnly)
        return refuseCode(packet);
    packet.clear();
    if (code == ObexCodes::PutEndOfBody) {
        QByteArray rest;
        putHeader(rest, ObexCodes::EndOfBody, {});
        return finish(OpPutFinal, rest, packet);
    }
    if (parameter.size() > 0xFF)
        return false;

    QByteArray rest;
    // PutNameOnly carries a name header even for an empty name. For PutPart an empty name marks a
    // continuation, which gets no length header and whose parameter is dropped.
    const bool named = code == ObexCodes::PutNameOnly || !name.isEmpty();
    if (named) {
        QByteArray value;
        if (!ObexUnicodeName(name, value))
            return false;
        rest.append(char(ObexCodes::Name));
        rest.append(value);
    }
    const bool firstPart = code == ObexCodes::PutPart && named;
    if (firstPart) {
        rest.append(char(ObexCodes::Length));
        // The length is a four-byte value with its upper half zero: 1000 bytes of data give 00 00
        // 03 E8. Data too large for the lower half is refused further down, before a packet is
        // made.
        put16(rest, 0);
        put16(rest, data.size());
    }
    if (named && !parameter.isEmpty()) {
        QByteArray tlv;
        tlv.append(char(ObexCodes::ChangeCounterTag));
        // The count is taken from the text before conversion, so it matches only while the
        // conversion gives one byte per UTF-16 unit.
        tlv.append(char(quint8(parameter.size())));
        tlv.append(Cp1252::fromUnicode(parameter));
        putHeader(rest, ObexCodes::AppParameters, tlv);
    }
    if (code == ObexCodes::PutPart) {
        if (data.size() + 3 > MaxPacket)
            return false; // its header length would not fit
        putHeader(rest, ObexCodes::Body, data);
    }
    return finish(code == ObexCodes::PutNameOnly ? OpPutFinal : OpPut, rest, packet);
}

bool BuildMove(const QString &source, const QString &destination, QByteArray &packet)
{
    packet.clear();
    QByteArray parameters;
    // The 10 is six bytes for the action (tag, length, "move") plus a tag and a length byte for
    // each path.
    parameters.reserve(2 * (source.size() + destination.size()) + 10);
    parameters.append(char(ObexCodes::MoveActionTag));
    parameters.append(char(4));
    parameters.append("move");
    if (!putPathTag(parameters, ObexCodes::MoveSourceTag, source)
        || !putPathTag(parameters, ObexCodes::MoveDestinationTag, destination))
        return false;
    return BuildRequest(ObexCodes::Move, parameters, packet);
}

// `create` matters only for an ordinary name. The root and parent forms are matched exactly, and
// any other text, separators included, goes out as one name.
bool ChDirRequest(const QString &name, bool create, QByteArray &framed)
{
    if (name == u"\\" || name == u"/") {
        QByteArray packet;
        return frameRequest(FrameCommandData, BuildRequest(ObexCodes::SetPathRoot, {}, packet), packet, framed);
    }
    if (name == u"..") {
        QByteArray packet;
        return frameRequest(FrameCommandData, BuildRequest(ObexCodes::SetPathParent, {}, packet), packet, framed);
    }
    return namedRequest(create ? ObexCodes::SetPathCreate : ObexCodes::SetPathChild, name, framed);
}

bool GetRequest(const QString &name, QByteArray &framed)
{
    return namedRequest(ObexCodes::Get, name, framed);
}

// The selector is two hex digits sent as one byte: "1A" gives the parameters 32 01 1A. Checking
// the digits first keeps the fixed length byte of 1 true.
bool InfoRequest(const QString &selector, QByteArray &framed)
{
    framed.clear();
    if (selector.size() != 2 || HexDigits::digitValue(selector.at(0)) < 0 || HexDigits::digitValue(selector.at(1)) < 0)
        return false;
    QByteArray parameters;
    parameters.append(InfoTag);
    parameters.append(char(1));
    parameters.append(HexToBytes(selector));
    QByteArray packet;
    return frameRequest(FrameCommandData, BuildRequest(ObexCodes::GetInfo, parameters, packet), packet, framed);
}

bool GetNextRequest(QByteArray &framed)
{
    QByteArray packet;
    // `packet` is passed by reference, so it is filled by the time frameRequest reads it,
    // whichever argument is evaluated first. The packet is just 83 00 03, with no name.
    return frameRequest(FrameCommandData, BuildRequest(ObexCodes::GetNext, {}, packet), packet, framed);
}

bool ListDirRequest(QByteArray &framed)
{
    QByteArray packet;
    return frameRequest(FrameCommandData, BuildRequest(ObexCodes::GetListing, {}, packet), packet, framed);
}

bool ConnectRequest(quint8 target, QByteArray &framed)
{
    framed.clear();
    // BuildRequest would accept any of its codes, so this check keeps other requests from going
    // out under the connect frame command.
    if (target != ObexCodes::ConnectFolderBrowsing && target != ObexCodes::ConnectIrMC)
        return refuseCode(framed);
    QByteArray packet;
    return frameRequest(FrameCommandConnect, BuildRequest(target, {}, packet), packet, framed);
}

bool DisconnectRequest(QByteArray &framed)
{
    QByteArray packet;
    return frameRequest(FrameCommandData, BuildRequest(ObexCodes::Disconnect, {}, packet), packet, framed);
}

} // namespace ModuloMMC
