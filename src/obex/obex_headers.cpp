/*
 * Cuts an OBEX packet into its headers in one bounded pass and looks up single values on top of
 * that pass. Walk copies every value out of the packet, so the list stays usable after the packet
 * is gone. FindHeader walks the packet afresh on each call, and nothing is kept between calls.
 */
#include "obex/obex_headers.h"

#include <algorithm>

namespace ObexHeaders {

namespace {

constexpr quint8 EncodingMask = 0xC0;
constexpr quint8 OneByte = 0x80;
constexpr quint8 FourBytes = 0xC0;

quint16 bigEndian16(const QByteArray &bytes, qsizetype at)
{
    return quint16(quint8(bytes.at(at)) << 8 | quint8(bytes.at(at + 1)));
}

} // namespace

bool Walk(const QByteArray &packet, QList<Header> &headers, int first)
{
    headers.clear();
    if (packet.size() < 3)
        return false;
    const quint16 declared = bigEndian16(packet, 1);
    if (declared < 3)
        return false;
    const qsizetype end = std::min<qsizetype>(declared, packet.size());
    // A start below 3 is raised to 3, so the code and length bytes are not read as a header. A
    // start equal to the end is a packet without headers and succeeds.
    qsizetype at = std::max(first, AfterLength);
    if (at > end)
        return false;
    while (at < end) {
        Header header;
        header.id = quint8(packet.at(at));
        qsizetype size = 0; // of the whole header
        qsizetype valueAt = at + 1;
        switch (header.id & EncodingMask) {
        case OneByte:
            size = 2;
            break;
        case FourBytes:
            size = 5;
            break;
        default:
            if (at + 3 > end)
                return false;
            size = bigEndian16(packet, at + 1);
            // A length of 0 would leave the position unchanged and the loop would not end.
            if (size < 3)
                return false;
            valueAt = at + 3;
            break;
        }
        if (at + size > end)
            return false;
        header.value = packet.mid(valueAt, at + size - valueAt);
        headers.append(header);
        at += size;
    }
    return true;
}

} // namespace ObexHeaders

namespace ModuloMMC {

bool FindHeader(quint8 id, const QByteArray &packet, QByteArray &value, int first)
{
    value.clear();
    QList<ObexHeaders::Header> headers;
    // The result is not needed, since headers read before a faulty one still count. A header with
    // an empty value gives true, so only the return value tells it from an absent one.
    ObexHeaders::Walk(packet, headers, first);
    for (const ObexHeaders::Header &header : std::as_const(headers)) {
        if (header.id == id) {
            value = header.value;
            return true;
        }
    }
    return false;
}

} // namespace ModuloMMC
