#pragma once
// Windows-1252, the single-byte "ANSI" code page of the files and texts the
// program exchanges with the phone and with other programs. Qt's own codecs
// do not offer it, so it lives here, both ways, from our own table.

#include <QByteArray>
#include <QString>

namespace Cp1252 {

// The character of one byte. The five bytes the code page leaves undefined
// (0x81, 0x8D, 0x8F, 0x90, 0x9D) map to the control characters of the same
// value, as Windows itself converts them, so every byte survives a round trip.
QChar toUnicode(unsigned char byte);
QString toUnicode(const QByteArray &bytes);

// A text file or document of either kind the program meets: UTF-8 when the
// bytes are valid UTF-8, else one Windows-1252 character per byte.
QString utf8OrCp1252(const QByteArray &bytes);

// The byte of one character; characters the code page cannot hold become "?".
unsigned char fromUnicode(QChar c);
QByteArray fromUnicode(const QString &text);

// True when the character has a byte of its own in the code page.
bool canEncode(QChar c);
// True when every character of the text has one (a character outside the
// 16-bit range, a surrogate pair, has none).
bool canEncode(QStringView text);
// The characters of the text that the code page lacks, each once, in the
// order they first come ("ΩЖ"); a character outside the 16-bit range is
// one character.
QString lacking(QStringView text);

} // namespace Cp1252
