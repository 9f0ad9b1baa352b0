#pragma once
// ModuloCRC: the CRC-16 of the serial framing that the older phones put
// around OBEX packets (serial_framing.h). It is CRC-16/X.25, the FCS-16 of
// RFC 1662: reflected polynomial 0x8408 (0x1021 unreflected), start value
// 0xFFFF, one table step per byte, the result complemented. The check value
// of the ASCII text "123456789" is 0x906E.

#include <QByteArray>

namespace ModuloCRC {

// The running value before the first byte.
constexpr quint16 StartValue = 0xFFFF;
// What the running value (not complemented) reads after a block followed
// by its own CRC, low byte first: a block that arrived intact.
constexpr quint16 GoodResidue = 0xF0B8;

// Fills the 256-entry table from the polynomial. The start-up calls it once
// before anything is sent; the functions below fill it themselves when it
// has not been filled yet, so no caller ever gets a CRC from an empty table.
void InitCrcTable();

// One table step: the running value after `byte` (no complement).
quint16 CrcByte(quint16 running, quint8 byte);

// The CRC of bytes[first] to bytes[last] inclusive, complemented. Indexes
// outside the array are left out; first > last gives the CRC of nothing
// (0x0000).
quint16 CrcBuffer(const QByteArray &bytes, qsizetype first, qsizetype last);

// The table entry at `index`, and whether the table has been filled (tests).
quint16 TableEntry(quint8 index);
bool TableFilled();

} // namespace ModuloCRC
