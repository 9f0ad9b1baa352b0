/*
 * Carries numbered objects over the ^SBNR and ^SBNW commands as hex text cut into parts. A read
 * builds all its parts in one reply, while a write spans several commands and gathers its bytes in
 * the SlotWrite that the rules find for the phone. Handlers are chained in the command table by
 * object type. The slot ranges that are listed come from a separate registry, so a type needs both
 * addObjectType() and advertise() to be served and listed.
 */
#include "phonesim/object_slots.h"

#include "phonesim/error_codes.h"
#include "phonesim/phone.h"
#include "phonesim/sim_arguments.h"

#include <QMap>
#include <QRegularExpression>

namespace PhoneSim::ObjectSlots {

namespace {

bool isHexDigits(const QByteArray &data)
{
    // Checked ahead of decoding because QByteArray::fromHex skips characters that are not hex.
    // Empty data passes.
    for (char c : data) {
        if (!((c >= '0' && c <= '9') || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f')))
            return false;
    }
    return true;
}

} // namespace

bool isType(const Call &call, const QByteArray &type)
{
    return call.isSet() && call.params().value(0).trimmed() == type;
}

Reply readReply(const QByteArray &type, int slot, const QByteArray &object)
{
    // Rounds up: PartBytes + 1 bytes make two parts, the second of one byte. An empty object has
    // no parts and gives a plain OK.
    const int parts = int((object.size() + PartBytes - 1) / PartBytes);
    QList<QByteArray> lines;
    for (int part = 1; part <= parts; ++part) {
        lines.append("^SBNR: \"" + type + "\"," + QByteArray::number(slot) + ',' + QByteArray::number(part) + ','
                     + QByteArray::number(parts));
        lines.append(object.mid((part - 1) * PartBytes, PartBytes).toHex().toUpper());
    }
    return Reply::ok(lines);
}

// Parts must come in order with the same slot and total: after part 2 of 3 only part 3 continues,
// and part 1 starts afresh. Parameters out of range are refused before the pending write is
// touched; a part out of order drops it.
Reply writePart(Phone &phone, int slot, const QList<QByteArray> &params, const WriteRules &rules)
{
    SlotWrite &write = rules.state(phone);
    const auto part = toNumber(params.value(2));
    const auto parts = toNumber(params.value(3));
    if (params.size() != 4 || !part || !parts || *parts < 1 || *parts > rules.maxParts || *part < 1 || *part > *parts)
        return Reply::cme(Cme::OperationNotAllowed);
    if (*part == 1) {
        write.abandon();
        write.slot = slot;
        write.parts = *parts;
    } else if (write.slot != slot || write.parts != *parts || write.taken != *part - 1) {
        write.abandon();
        return Reply::cme(Cme::OperationNotAllowed);
    }
    const int thisPart = *part;
    // The data arrives after this function has returned, so the rules are captured by value and
    // the state is looked up again.
    return Reply::prompt([thisPart, rules](Phone &phone, const QByteArray &data) {
        SlotWrite &write = rules.state(phone);
        if (write.parts == 0 || data.size() % 2 != 0 || data.size() > 2 * PartBytes || !isHexDigits(data)
            || thisPart == rules.refusedPart(phone)) {
            write.abandon();
            return Reply::error();
        }
        write.object += QByteArray::fromHex(data);
        write.taken = thisPart;
        if (thisPart < write.parts)
            return Reply::ok();
        // Copied out first, as the transfer is closed before the object is handed over.
        const int slot = write.slot;
        const QByteArray object = write.object;
        write.abandon();
        return rules.take(phone, slot, object);
    });
}

namespace {

QMap<QByteArray, SlotRange> &advertisedTypes()
{
    // Built at the first call and shared by every phone in the process; the map's key order is the
    // order of the listing.
    static QMap<QByteArray, SlotRange> types;
    return types;
}

} // namespace

void advertise(const QByteArray &type, SlotRange range)
{
    advertisedTypes().insert(type, std::move(range));
}

std::optional<std::pair<int, int>> listedRange(const QByteArray &objects, const QByteArray &type)
{
    // Finds an entry such as "abc",(0-49), which gives 0 and 49, and so a listedCount() of 50.
    const QRegularExpression entry(QStringLiteral(R"("%1"\s*,\s*\(\s*(\d+)\s*-\s*(\d+)\s*\))")
                                       .arg(QRegularExpression::escape(QString::fromLatin1(type))));
    const QRegularExpressionMatch m = entry.match(QString::fromLatin1(objects));
    if (!m.hasMatch())
        return std::nullopt;
    return std::pair(m.captured(1).toInt(), m.captured(2).toInt());
}

int listedCount(const QByteArray &objects, const QByteArray &type)
{
    const auto range = listedRange(objects, type);
    return range ? range->second - range->first + 1 : 0;
}

std::optional<std::pair<int, int>> slotRange(int first, int count)
{
    if (count <= 0)
        return std::nullopt;
    // Both ends are inclusive: first 5 and count 3 give 5 to 7.
    return std::pair(first, first + count - 1);
}

Reply advertised(Phone &phone, const QByteArray &name)
{
    QList<QByteArray> entries;
    for (auto it = advertisedTypes().cbegin(); it != advertisedTypes().cend(); ++it) {
        // Asked anew for each listing; a type without a range on this phone is left out.
        if (const auto range = it.value()(phone))
            entries.append("(" + quoted(it.key()) + ",(" + QByteArray::number(range->first) + '-'
                           + QByteArray::number(range->second) + "))");
    }
    if (entries.isEmpty())
        return Reply::error();
    return Reply::ok({name + ": " + entries.join(',')});
}

void addObjectType(CommandTable &table, const QByteArray &type, const Handler &read, const Handler &write)
{
    const Handler *readBefore = table.find("^SBNR");
    const Handler *writeBefore = table.find("^SBNW");
    // The earlier handlers are copied into the new ones, which pass on any other type. The type
    // added last is therefore tried first, and one that nobody claims ends in an error.
    const Handler otherRead = readBefore ? *readBefore : Handler();
    const Handler otherWrite = writeBefore ? *writeBefore : Handler();
    table.add("^SBNR", [type, read, otherRead](Phone &phone, const Call &call) {
        if (isType(call, type))
            return read(phone, call);
        return otherRead ? otherRead(phone, call) : Reply::error();
    });
    table.add("^SBNW", [type, write, otherWrite](Phone &phone, const Call &call) {
        if (isType(call, type))
            return write(phone, call);
        return otherWrite ? otherWrite(phone, call) : Reply::error();
    });
}

} // namespace PhoneSim::ObjectSlots
