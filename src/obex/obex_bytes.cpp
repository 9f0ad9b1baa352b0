/*
 * Converts between raw bytes, hex text and Windows-1252 text. Blank-separated hex is read piece by
 * piece through leadingHexValue, while HexToBytes cuts unbroken hex into pairs; neither reports
 * malformed input to its caller.
 */
#include "obex/obex_bytes.h"

#include "codecs/hex_codec.h"
#include "platform/cp1252.h"

namespace ModuloMMC {

namespace {

// The value of the leading hex digits of `piece`, low 8 bits.
quint8 leadingHexValue(QStringView piece)
{
    unsigned value = 0;
    for (QChar c : piece) {
        const int digit = HexDigits::digitValue(c);
        if (digit < 0)
            break;
        // The mask keeps the value from growing with long pieces while preserving the low byte:
        // "1234" goes 1, 12, 123, 234 in hex and returns 0x34.
        value = (value << 4 | unsigned(digit)) & 0xFFF;
    }
    return quint8(value & 0xFF);
}

} // namespace

QByteArray HexTextToBytes(QStringView text)
{
    QByteArray bytes;
    for (QStringView piece : text.trimmed().split(u' ', Qt::SkipEmptyParts))
        bytes.append(char(leadingHexValue(piece)));
    return bytes;
}

QString BytesToHexDump(const QByteArray &bytes)
{
    QString dump = QString::fromLatin1(bytes.toHex(' ').toUpper());
    // toHex puts blanks only between bytes, so the last one is added here.
    if (!bytes.isEmpty())
        dump += u' ';
    return dump;
}

QString BytesToHex(const QByteArray &bytes)
{
    return QString::fromLatin1(bytes.toHex().toUpper());
}

QString BytesToString(const QByteArray &bytes)
{
    return Cp1252::toUnicode(bytes);
}

QByteArray HexToBytes(QStringView hex)
{
    QByteArray bytes;
    bytes.reserve(hex.size() / 2);
    for (qsizetype i = 0; i + 1 < hex.size(); i += 2)
        bytes.append(char(HexDigits::pairValue(hex.mid(i, 2))));
    return bytes;
}

QString Hex4(quint16 value)
{
    return QStringLiteral("%1").arg(value, 4, 16, QLatin1Char('0')).toUpper();
}

} // namespace ModuloMMC
