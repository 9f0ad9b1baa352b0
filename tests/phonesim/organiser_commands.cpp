#include "phonesim/organiser_commands.h"

#include "phonesim/phone.h"

#include <optional>

namespace PhoneSim {

namespace {

constexpr int InvalidIndex = 21;
constexpr int NotAllowed = 3;
constexpr int PartBytes = 126;
constexpr int MaxParts = 9;

std::optional<int> toInt(const QByteArray &text)
{
    bool ok = false;
    const int value = text.trimmed().toInt(&ok);
    return ok ? std::optional<int>(value) : std::nullopt;
}

bool isVcs(const Call &call)
{
    return call.isSet() && call.params().value(0).trimmed() == "vcs";
}

bool isHexDigits(const QByteArray &data)
{
    for (char c : data) {
        if (!((c >= '0' && c <= '9') || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f')))
            return false;
    }
    return true;
}

// What the phone's organiser takes: a vCalendar holding one VEVENT.
bool isReminderObject(const QByteArray &object)
{
    return object.startsWith("BEGIN:VCALENDAR\r\n") && object.contains("\r\nBEGIN:VEVENT\r\n")
        && object.contains("\r\nEND:VEVENT\r\n") && object.contains("\r\nEND:VCALENDAR");
}

void abandonWrite(SimReminderSlots &store)
{
    store.writeSlot = 0;
    store.writeParts = 0;
    store.writeTaken = 0;
    store.writeObject.clear();
}

Reply readSlot(Phone &phone, const Call &call)
{
    SimReminderSlots &store = reminderSlotsOf(phone);
    const QList<QByteArray> p = call.params();
    const auto slot = toInt(p.value(1));
    if (p.size() != 2 || !slot || *slot < 1 || *slot > store.count)
        return Reply::cme(InvalidIndex);
    const QByteArray object = store.objects.value(*slot);
    if (object.isEmpty())
        return Reply::ok();
    const int parts = int((object.size() + PartBytes - 1) / PartBytes);
    QList<QByteArray> lines;
    for (int part = 1; part <= parts; ++part) {
        lines.append("^SBNR: \"vcs\"," + QByteArray::number(*slot) + ',' + QByteArray::number(part) + ','
                     + QByteArray::number(parts));
        lines.append(object.mid((part - 1) * PartBytes, PartBytes).toHex().toUpper());
    }
    return Reply::ok(lines);
}

Reply writeSlot(Phone &phone, const Call &call)
{
    SimReminderSlots &store = reminderSlotsOf(phone);
    const QList<QByteArray> p = call.params();
    const auto slot = toInt(p.value(1));
    if (!slot || *slot < 1 || *slot > store.count)
        return Reply::cme(InvalidIndex);
    if (p.size() == 3 && toInt(p.value(2)) == 0) {
        abandonWrite(store);
        store.objects.remove(*slot);
        return Reply::ok();
    }
    const auto part = toInt(p.value(2));
    const auto parts = toInt(p.value(3));
    if (p.size() != 4 || !part || !parts || *parts < 1 || *parts > MaxParts || *part < 1 || *part > *parts)
        return Reply::cme(NotAllowed);
    if (*part == 1) {
        abandonWrite(store);
        store.writeSlot = *slot;
        store.writeParts = *parts;
    } else if (store.writeSlot != *slot || store.writeParts != *parts || store.writeTaken != *part - 1) {
        abandonWrite(store);
        return Reply::cme(NotAllowed);
    }
    const int thisPart = *part;
    return Reply::prompt([thisPart](Phone &phone, const QByteArray &data) {
        SimReminderSlots &store = reminderSlotsOf(phone);
        if (store.writeParts == 0 || data.size() % 2 != 0 || data.size() > 2 * PartBytes || !isHexDigits(data)
            || thisPart == store.refuseDataOfPart) {
            abandonWrite(store);
            return Reply::error();
        }
        store.writeObject += QByteArray::fromHex(data);
        store.writeTaken = thisPart;
        if (thisPart < store.writeParts)
            return Reply::ok();
        const int slot = store.writeSlot;
        const QByteArray object = store.writeObject;
        abandonWrite(store);
        if (!isReminderObject(object))
            return Reply::error();
        store.objects.insert(slot, object);
        return Reply::ok();
    });
}

} // namespace

void SimReminderSlots::fillSample(int n)
{
    for (int slot = 1; slot <= n && slot <= count; ++slot) {
        const QByteArray day = QByteArray::number(1 + (slot - 1) % 28).rightJustified(2, '0');
        objects.insert(slot, "BEGIN:VCALENDAR\r\nVERSION:1.0\r\nBEGIN:VEVENT\r\nCATEGORIES:MISCELLANEOUS\r\n"
                             "DALARM:200506" + day + "T083000\r\nDTSTART:200506" + day + "T083000\r\n"
                             "DESCRIPTION:Reminder " + QByteArray::number(slot).rightJustified(3, '0')
                             + "\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n");
    }
}

SimReminderSlots &reminderSlotsOf(Phone &phone)
{
    if (auto *store = phone.findChild<SimReminderSlots *>(QString(), Qt::FindDirectChildrenOnly))
        return *store;
    auto *store = new SimReminderSlots(&phone);
    const ModelProfile &profile = phone.profile();
    store->count = profile.value("vcs.slots").toInt();
    for (int slot = 1; slot <= store->count; ++slot) {
        const QByteArray object = profile.value("vcs." + QByteArray::number(slot));
        if (!object.isEmpty())
            store->objects.insert(slot, object);
    }
    const QByteArray sample = profile.value("vcs.sample");
    if (!sample.isEmpty())
        store->fillSample(sample.toInt());
    return *store;
}

void addOrganiserCommands(CommandTable &table)
{
    // Other object types keep the handlers the phone had before.
    const Handler *readBefore = table.find("^SBNR");
    const Handler *writeBefore = table.find("^SBNW");
    const Handler otherRead = readBefore ? *readBefore : Handler();
    const Handler otherWrite = writeBefore ? *writeBefore : Handler();
    table.add("^SBNR", [otherRead](Phone &phone, const Call &call) {
        if (!isVcs(call))
            return otherRead ? otherRead(phone, call) : Reply::error();
        if (reminderSlotsOf(phone).count == 0)
            return Reply::error();
        return readSlot(phone, call);
    });
    table.add("^SBNW", [otherWrite](Phone &phone, const Call &call) {
        if (!isVcs(call))
            return otherWrite ? otherWrite(phone, call) : Reply::error();
        if (reminderSlotsOf(phone).count == 0)
            return Reply::error();
        return writeSlot(phone, call);
    });
}

} // namespace PhoneSim
