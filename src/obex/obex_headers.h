#pragma once
// Reading the headers of an OBEX packet.
//
// A packet is the opcode or response code, its 16-bit big-endian length
// (the whole packet), the fields of its kind (four bytes in a CONNECT and
// its response, two in a SETPATH, none elsewhere), then its headers. The
// two top bits of a header id say how its value is held:
//   00  Unicode text and 01 bytes: a 16-bit length (id and length
//       included), then the value;
//   10  one byte;
//   11  four bytes.
// The headers are walked in order from the first one, each by its own
// length, never by searching for a byte: a length byte or a value byte
// that happens to equal a header id is never taken for a header.

#include <QByteArray>
#include <QList>

namespace ObexHeaders {

// Where the headers of a packet begin.
constexpr int AfterLength = 3;       // every packet but the two below
constexpr int AfterSetPathFields = 5;
constexpr int AfterConnectFields = 7; // a CONNECT request and its response

struct Header
{
    quint8 id = 0;
    QByteArray value; // without the id and the length bytes
};

// The headers of `packet` from `first`, in order. The packet ends where its
// length field says, or with the bytes at hand when fewer arrived. Returns
// false when the packet is shorter than its code and length, when its
// length field is below 3, or when a header runs past the end or carries a
// length below 3; the headers before the faulty one are in `headers`.
bool Walk(const QByteArray &packet, QList<Header> &headers, int first = AfterLength);

} // namespace ObexHeaders

namespace ModuloMMC {

// The value of the first header `id` of `packet` (headers from `first`, as
// Walk reads them). False when there is none before the end or before a
// faulty header; `value` is then emptied.
bool FindHeader(quint8 id, const QByteArray &packet, QByteArray &value, int first = ObexHeaders::AfterLength);

} // namespace ModuloMMC
