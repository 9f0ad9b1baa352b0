/*
 * Converts between the text or bytes of commands and replies and plain numbers, with functions
 * that keep no state.
 */
#include "phonesim/sim_arguments.h"

namespace PhoneSim {

int hexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

std::optional<int> toNumber(const QByteArray &text)
{
    bool ok = false;
    // A number too large for int fails as well and gives nullopt.
    const int n = text.trimmed().toInt(&ok);
    return ok ? std::optional<int>(n) : std::nullopt;
}

QByteArray quoted(const QByteArray &text) { return '"' + text + '"'; }

int bigEndian16At(const QByteArray &bytes, qsizetype at)
{
    // The casts keep bytes from 0x80 up from turning negative: 0x01 0xF4 gives 500.
    return quint8(bytes.at(at)) << 8 | quint8(bytes.at(at + 1));
}

void appendBigEndian16(QByteArray &bytes, qsizetype value)
{
    bytes.append(char((value >> 8) & 0xFF));
    bytes.append(char(value & 0xFF));
}

} // namespace PhoneSim
