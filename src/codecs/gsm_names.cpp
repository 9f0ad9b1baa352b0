/*
 * Maps names between characters and GSM codes with two constant tables, so no set-up call is
 * needed. For writing, codesOf tries the default alphabet, then the extension table, and holds
 * asks it about the characters of a text. For reading, decode walks the codes and takes an escape
 * and the code after it as one character.
 */
#include "codecs/gsm_names.h"

#include "codecs/gsm_codec.h"

#include <algorithm>

namespace GsmNames {

namespace {

constexpr int Codes7Bit = 128;

int extensionCodeOf(QChar c)
{
    const auto it = std::find_if(kExtensions.begin(), kExtensions.end(), [c](const Extension &e) { return e.shown == c.unicode(); });
    return it == kExtensions.end() ? -1 : it->code;
}

QChar extensionCharOf(int code)
{
    const auto it = std::find_if(kExtensions.begin(), kExtensions.end(), [code](const Extension &e) { return e.code == code; });
    // A null QChar can mean "not found" because no extension entry is U+0000.
    return it == kExtensions.end() ? QChar() : QChar(it->shown);
}

int defaultCodeOf(QChar c)
{
    const auto &table = GsmTables::kDefaultAlphabet;
    for (int code = 0; code < Codes7Bit; ++code) {
        // U+001B gets no code: written as a bare 27, it would make decode take the following code
        // as an extension.
        if (code != Escape && table[size_t(code)] == c.unicode())
            return code;
    }
    return -1;
}

} // namespace

Codes codesOf(QChar c)
{
    Codes codes;
    if (const int code = defaultCodeOf(c); code >= 0) {
        codes.count = 1;
        codes.code[0] = code;
    } else if (const int extension = extensionCodeOf(c); extension >= 0) {
        codes.count = 2;
        codes.code = {Escape, extension};
    }
    return codes;
}

QChar charOf(int code)
{
    return code >= 0 && code < Codes7Bit ? QChar(GsmTables::kDefaultAlphabet[size_t(code)]) : QChar(QChar::ReplacementCharacter);
}

bool holds(QStringView text)
{
    return std::all_of(text.begin(), text.end(), [](QChar c) { return codesOf(c).count > 0; });
}

QString decode(QStringView codes)
{
    QString text;
    text.reserve(codes.size());
    for (qsizetype i = 0; i < codes.size(); ++i) {
        const char16_t code = codes[i].unicode();
        if (code >= Codes7Bit) {
            text.append(codes[i]);
            continue;
        }
        if (code != Escape) {
            text.append(charOf(code));
            continue;
        }
        if (i + 1 >= codes.size())
            break;
        const char16_t next = codes[++i].unicode();
        const QChar extension = extensionCharOf(next);
        // 27 101 gives "€", 27 97 gives "a", and 27 27 gives U+001B, since the second escape is
        // already consumed and opens no new sequence.
        text.append(!extension.isNull() ? extension : next < Codes7Bit ? charOf(next) : codes[i]);
    }
    return text;
}

} // namespace GsmNames
