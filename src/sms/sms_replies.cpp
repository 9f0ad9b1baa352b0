/*
 * Turns the text of a phone's answer into plain values and keeps no state between calls. The
 * readers have AtFields find the answer's header line, then parse what follows it. Views into the
 * caller's reply carry the text between these steps, and text handed back is copied into a
 * QString. Only the length calculation at the end works on an outgoing PDU instead of a reply.
 */
#include "sms/sms_replies.h"

#include "codecs/hex_codec.h"
#include "link/at_fields.h"

#include <QStringList>

#include <algorithm>

namespace SmsReplies {

namespace {

// The first line of a reply.
QStringView firstLine(QStringView reply)
{
    const qsizetype end = reply.indexOf(u'\r');
    return end < 0 ? reply : reply.left(end);
}

// What follows "<prefix>" on the reply's line that begins with it, wherever
// that line stands, trimmed; nullopt when no line does.
std::optional<QStringView> valueOf(QStringView reply, QStringView prefix)
{
    const auto header = AtFields::headerLine(reply, prefix);
    if (!header)
        return std::nullopt;
    return header->params;
}

// The whole text must be one number: "12" gives 12, while an empty text or "12,3" gives nullopt,
// so a missing number stays distinct from a real 0.
std::optional<int> number(QStringView text)
{
    bool ok = false;
    const int n = text.trimmed().toInt(&ok);
    return ok ? std::optional<int>(n) : std::nullopt;
}

bool isHexPdu(QStringView text)
{
    if (text.isEmpty() || text.size() % 2 != 0)
        return false;
    return std::all_of(text.begin(), text.end(), [](QChar c) { return HexDigits::digitValue(c) >= 0; });
}

} // namespace

int MemoryCapacity(QStringView reply, int maxSlots)
{
    const auto value = valueOf(reply, u"+CPMS:");
    if (!value)
        return 0;
    // Without a comma the whole value is tried as the total.
    const qsizetype comma = value->lastIndexOf(u',');
    const auto total = number(comma < 0 ? *value : value->mid(comma + 1));
    if (!total || *total < 0)
        return 0;
    return std::min(*total, maxSlots);
}

bool MemorySelected(QStringView reply)
{
    return AtFields::headerLine(reply, u"+CPMS").has_value();
}

QStringList OfferedMemories(QStringView reply)
{
    return AtFields::offeredCodes(reply, u"+CPMS:");
}

StoredMessage ReadMessage(QStringView reply)
{
    StoredMessage out;
    const auto header = AtFields::headerLine(reply, u"+CMGR:");
    if (!header)
        return out;
    // Only the first and last fields are used, so a comma inside the middle field does no harm.
    const QList<QStringView> fields = header->params.split(u',');
    const auto stat = number(fields.value(0));
    if (!stat || *stat < 0 || *stat > 3 || fields.size() < 2)
        return out;

    // The PDU is the line after the header line.
    const QStringView pdu = firstLine(header->after).trimmed();
    if (pdu.isEmpty()) {
        // "+CMGR: 0,,0": the location holds nothing.
        if (number(fields.last()) == 0) {
            // A last field other than 0 with no PDU line stays Invalid, so a cut reply is not
            // taken for a free location.
            out.kind = StoredMessage::Empty;
            out.stat = *stat;
        }
        return out;
    }
    if (!isHexPdu(pdu))
        return out;
    out.kind = StoredMessage::Message;
    out.stat = *stat;
    out.pdu = pdu.toString().toUpper();
    return out;
}

std::optional<QString> ServiceCentre(QStringView reply)
{
    const auto value = valueOf(reply, u"+CSCA:");
    if (!value)
        return std::nullopt;
    if (value->startsWith(u'"')) {
        const qsizetype close = value->indexOf(u'"', 1);
        if (close < 0)
            return std::nullopt;
        // Empty quotes give an empty string, not nullopt.
        return value->mid(1, close - 1).toString();
    }
    const qsizetype comma = value->indexOf(u',');
    return (comma < 0 ? *value : value->left(comma)).trimmed().toString();
}

std::optional<int> StoredIndex(QStringView reply)
{
    const auto value = valueOf(reply, u"+CMGW:");
    return value ? number(*value) : std::nullopt;
}

bool SendConfirmed(QStringView reply, QStringView command)
{
    // "+CMGS: 12" answers "AT+CMGS", "+CMSS: 12" answers "AT+CMSS".
    const QString prefix = u'+' + command.toString().toUpper() + u':';
    const auto value = valueOf(reply, prefix);
    return value && number(*value).has_value();
}

int TpduLength(QStringView pdu)
{
    // A PDU of 56 digits starting with "07" has 28 octets: less those 7 and the length octet, 20
    // remain. The inner max counts an unreadable first pair as 0, and the outer one keeps a short
    // PDU from going negative.
    const int scaOctets = HexDigits::pairValue(pdu.left(2));
    return std::max(0, int(pdu.size() / 2) - std::max(0, scaOctets) - 1);
}

} // namespace SmsReplies
