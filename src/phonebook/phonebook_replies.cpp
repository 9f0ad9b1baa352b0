/*
 * Turns the phone's answers to phonebook commands into numbers, storage codes and entry fields,
 * and decodes names. An entry reply goes through stages: entryLines cuts it into lines and drops
 * their prefixes, parseEntryLine splits one line into fields, and nameOf decodes the raw nameText
 * for the character set it was read under. The functions share no state. Positions from the vb
 * functions count from 1, with 0 for not found; those from QString count from 0, with -1.
 */
#include "phonebook/phonebook_replies.h"

#include "codecs/gsm_names.h"
#include "codecs/hex_codec.h"
#include "link/at_fields.h"
#include "platform/vb.h"

#include <algorithm>

namespace PhonebookReplies {

namespace {

constexpr qsizetype PrefixLength = 7; // "+CPBR: "

// The limits come before the cast, since converting a double outside the range of int is undefined
// in C++: 9999999999 gives INT_MAX.
int clampedInt(double value)
{
    return int(std::clamp(value, double(INT_MIN), double(INT_MAX)));
}

bool isHexDigit(QChar c)
{
    return HexDigits::digitValue(c) >= 0;
}

// Whole four-digit groups of hex digits (an empty text too).
bool isHexGroups(const QString &text)
{
    return text.size() % 4 == 0 && std::all_of(text.cbegin(), text.cend(), isHexDigit);
}

// Needs four hex digits from `at` on, so isHexGroups has to pass first; "0041" gives 65.
int hexGroupValue(const QString &text, qsizetype at)
{
    int value = 0;
    for (qsizetype k = at; k < at + 4; ++k)
        value = value * 16 + HexDigits::digitValue(text.at(k));
    return value;
}

} // namespace

MemoryStatus parseMemoryStatus(const QString &answer)
{
    // The "+CPBS:" line, wherever it stands in the answer.
    const QString reply = AtFields::lineOrReply(answer, u"+CPBS:").toString();
    MemoryStatus status;
    const qsizetype firstComma = vb::InStr(reply, u",");
    if (firstComma == 0)
        return status;
    const QString rest = vb::Mid(reply, firstComma + 1);
    const qsizetype nextComma = vb::InStr(rest, u",");
    // With a single comma both values stay unset, the used count included.
    if (nextComma == 0)
        return status;
    status.used = clampedInt(vb::Val(vb::Left(rest, nextComma - 1)));
    status.capacity = clampedInt(vb::Val(vb::Mid(rest, nextComma + 1)));
    return status;
}

QStringList parseOfferedStorages(const QString &answer)
{
    return AtFields::offeredCodes(answer, u"+CPBS:");
}

std::optional<LocationRange> parseLocationRange(const QString &answer)
{
    // The "+CPBR:" line, wherever it stands in the answer.
    const QString reply = AtFields::lineOrReply(answer, u"+CPBR:").toString();
    const qsizetype open = vb::InStr(reply, u"(");
    if (open == 0)
        return std::nullopt;
    const qsizetype dash = vb::InStr(open, reply, u"-");
    if (dash == 0)
        return std::nullopt;
    const qsizetype close = vb::InStr(dash, reply, u")");
    if (close == 0)
        return std::nullopt;
    LocationRange range;
    // In "+CPBR: (1-250),20,14" the marks stand at 8, 10 and 14: one character from 9 gives 1,
    // three from 11 give 250.
    range.first = clampedInt(vb::Val(vb::Mid(reply, open + 1, dash - open - 1)));
    range.last = clampedInt(vb::Val(vb::Mid(reply, dash + 1, close - dash - 1)));
    const qsizetype firstComma = vb::InStr(reply, u",");
    if (firstComma > 0) {
        range.maxNumberLen = clampedInt(vb::Val(vb::Mid(reply, firstComma + 1, 2)));
        const qsizetype nextComma = vb::InStr(firstComma + 1, reply, u",");
        if (nextComma > 0)
            range.maxNameLen = clampedInt(vb::Val(vb::Mid(reply, nextComma + 1, 2)));
    }
    return range;
}

QStringList entryLines(const QString &reply)
{
    QStringList lines;
    if (reply.size() <= 15)
        return lines;
    qsizetype pos = 0;
    while (pos < reply.size() - 1) {
        qsizetype end = reply.indexOf(QLatin1String("\r\n"), pos);
        if (end < 0)
            end = reply.size();
        // The seven characters go unchecked, so a line "OK" becomes empty, which parseEntryLine
        // then turns down.
        lines.append(reply.mid(pos, end - pos).mid(PrefixLength));
        pos = end + 2;
    }
    return lines;
}

std::optional<EntryFields> parseEntryLine(const QString &line)
{
    const qsizetype comma = line.indexOf(u',');
    const qsizetype quote1 = line.indexOf(u'"');
    const qsizetype quote2 = quote1 < 0 ? -1 : line.indexOf(u'"', quote1 + 1);
    const qsizetype quote3 = quote2 < 0 ? -1 : line.indexOf(u'"', quote2 + 1);
    // A missing first or second quote is passed on as -1, so testing the third covers all three.
    if (comma < 0 || quote3 < 0)
        return std::nullopt;
    EntryFields fields;
    fields.location = clampedInt(vb::Val(QStringView(line).left(comma)));
    fields.number = line.mid(quote1 + 1, quote2 - quote1 - 1);
    QString type = line.mid(quote2 + 1, quote3 - quote2 - 1);
    // The cut text still has its separators: ",145," becomes "145".
    type.remove(u',');
    fields.type = clampedInt(vb::Val(type));
    const qsizetype nameStart = quote3 + 1;
    // A line that ends at its third quote would give a length of -1; the limit makes it an empty
    // name.
    fields.nameText = line.mid(nameStart, std::max<qsizetype>(0, line.size() - 1 - nameStart));
    return fields;
}

bool isUcs2HexName(const QString &nameText)
{
    // The length test turns away the empty text, which isHexGroups accepts.
    if (nameText.size() <= 3 || !isHexGroups(nameText))
        return false;
    for (qsizetype i = 0; i < nameText.size(); i += 4) {
        const int unit = hexGroupValue(nameText, i);
        if (unit >= 0x1000 || QChar(char16_t(unit)).category() == QChar::Other_Control)
            return false;
    }
    return true;
}

bool ambiguousUnderGsm(const QString &nameText)
{
    const auto allDigits = [&nameText] {
        return std::all_of(nameText.cbegin(), nameText.cend(), [](QChar c) { return c.isDigit(); });
    };
    // "CAFE" is ambiguous because its group is not below 1000 hex, "0800" because it is digits
    // alone; "041A" is neither and is taken as hex.
    return !nameText.isEmpty() && isHexGroups(nameText) && (!isUcs2HexName(nameText) || allDigits());
}

QString nameOf(const QString &nameText, NameCoding coding)
{
    // The same "CAFE" is one character under UCS2 and four letters under GSM.
    if (coding == NameCoding::Ucs2 ? isHexGroups(nameText) : isUcs2HexName(nameText))
        return Modulo1::Ucs2HexToText(nameText);
    return GsmNames::decode(nameText);
}

} // namespace PhonebookReplies
