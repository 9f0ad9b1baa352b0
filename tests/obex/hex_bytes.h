#pragma once
// Bytes written as hexadecimal text with blanks where they help the eye:
// hex("A0 0003") is A0 00 03.

#include <QByteArray>

inline QByteArray hex(const char *text)
{
    return QByteArray::fromHex(QByteArray(text).replace(' ', ""));
}
