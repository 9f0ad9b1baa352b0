/*
 * Computes the CRC through one shared lookup table, built on first use; CrcByte leaves the start
 * value and the final complement to its caller, while CrcBuffer applies both itself.
 */
#include "obex/crc16.h"

#include <algorithm>
#include <array>

namespace ModuloCRC {

namespace {

constexpr quint16 Polynomial = 0x8408;

std::array<quint16, 256> table{};
bool filled = false;

void ensureTable()
{
    if (!filled)
        InitCrcTable();
}

} // namespace

void InitCrcTable()
{
    for (int i = 0; i < 256; ++i) {
        quint16 value = quint16(i);
        // Low bit first: index 128 shifts down to 1 in seven steps, and the eighth gives 0x8408.
        for (int bit = 0; bit < 8; ++bit)
            value = (value & 1) ? quint16((value >> 1) ^ Polynomial) : quint16(value >> 1);
        table[size_t(i)] = value;
    }
    filled = true;
}

quint16 CrcByte(quint16 running, quint8 byte)
{
    ensureTable();
    return quint16((running >> 8) ^ table[(running ^ byte) & 0xFF]);
}

quint16 CrcBuffer(const QByteArray &bytes, qsizetype first, qsizetype last)
{
    ensureTable();
    first = std::max<qsizetype>(first, 0);
    // An empty array makes last -1, so the loop is skipped and ~0xFFFF gives 0.
    last = std::min<qsizetype>(last, bytes.size() - 1);
    quint16 crc = StartValue;
    const auto *data = reinterpret_cast<const quint8 *>(bytes.constData());
    for (qsizetype i = first; i <= last; ++i)
        crc = quint16((crc >> 8) ^ table[(crc ^ data[i]) & 0xFF]);
    return quint16(~crc);
}

bool TableFilled()
{
    return filled;
}

quint16 TableEntry(quint8 index)
{
    ensureTable();
    return table[index];
}

} // namespace ModuloCRC
