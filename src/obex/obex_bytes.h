#pragma once
// The small byte, hex and text conversions of the OBEX client (ModuloMMC).
// Byte arrays are indexed from 0. "ANSI" text is Windows-1252
// (platform/cp1252.h). None of these fail: bad input gives the defined
// result written beside each.

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringView>

#include <algorithm>

namespace ModuloMMC {

// "17 01 00 02 04 10 80 11": the text trimmed and cut at its blanks, each
// piece one byte, the value of its leading hex digits (low 8 bits). Runs
// of blanks give no empty pieces; a piece without a leading hex digit
// gives 0.
QByteArray HexTextToBytes(QStringView text);
// Two upper-case hex digits and one blank per byte: "0A FF ".
QString BytesToHexDump(const QByteArray &bytes);
// The same without blanks: "0AFF".
QString BytesToHex(const QByteArray &bytes);
// One ANSI character per byte.
QString BytesToString(const QByteArray &bytes);
// Two hex digits per byte, from the left; a lone last digit is ignored and
// a pair that is not hex reads as its leading hex digits ("4G" is 4).
QByteArray HexToBytes(QStringView hex);
// Four upper-case hex digits, left-padded with "0": 0x1A gives "001A".
QString Hex4(quint16 value);

// Copies source[first] to the source's last element into target[offset]
// onwards. Elements that would fall outside the target, and source
// indexes below 0, are skipped; the target never grows. Returns true.
template <typename Array>
bool CopySliceOf(const Array &source, Array &target, qsizetype first, qsizetype offset)
{
    for (qsizetype i = std::max<qsizetype>(first, 0); i < source.size(); ++i) {
        const qsizetype to = offset + (i - first);
        if (to >= 0 && to < target.size())
            target[to] = source[i];
    }
    return true;
}
inline bool CopySlice(const QByteArray &source, QByteArray &target, qsizetype first, qsizetype offset)
{
    return CopySliceOf(source, target, first, offset);
}
inline bool CopySlice16(const QList<qint16> &source, QList<qint16> &target, qsizetype first, qsizetype offset)
{
    return CopySliceOf(source, target, first, offset);
}

} // namespace ModuloMMC
