/*
 * Answers reads and writes of "vcs" objects from a store attached to each phone, and lists its
 * slot range for the test forms. Both handlers get the store through reminderSlotsOf(), which
 * builds it from the model profile on first use, then check the slot number before touching
 * anything. The shared object-slot code splits reads into parts and collects written parts. Only a
 * completed object comes back here, to be checked and stored.
 */
#include "phonesim/organiser_commands.h"

#include "phonesim/error_codes.h"
#include "phonesim/phone.h"
#include "phonesim/sim_arguments.h"

namespace PhoneSim {

namespace {

constexpr int MaxReminderParts = 9;

// What the phone's organiser takes: a vCalendar holding one VEVENT.
bool isReminderObject(const QByteArray &object)
{
    // The closing END:VCALENDAR needs no CR LF after it, so an object may end right there; the
    // other markers must be whole lines, in capitals.
    return object.startsWith("BEGIN:VCALENDAR\r\n") && object.contains("\r\nBEGIN:VEVENT\r\n")
        && object.contains("\r\nEND:VEVENT\r\n") && object.contains("\r\nEND:VCALENDAR");
}

Reply readReminder(Phone &phone, const Call &call)
{
    SimReminderSlots &store = reminderSlotsOf(phone);
    if (store.count == 0)
        return Reply::error();
    const QList<QByteArray> p = call.params();
    const auto slot = toNumber(p.value(1));
    if (p.size() != 2 || !slot || *slot < 1 || *slot > store.count)
        return Reply::cme(Cme::InvalidIndex);
    const QByteArray object = store.objects.value(*slot);
    if (object.isEmpty())
        return Reply::ok();
    return ObjectSlots::readReply("vcs", *slot, object);
}

Reply writeReminder(Phone &phone, const Call &call)
{
    SimReminderSlots &store = reminderSlotsOf(phone);
    if (store.count == 0)
        return Reply::error();
    const QList<QByteArray> p = call.params();
    const auto slot = toNumber(p.value(1));
    if (!slot || *slot < 1 || *slot > store.count)
        return Reply::cme(Cme::InvalidIndex);
    // Exactly three parameters with a part number of 0 empty the slot. This also drops the write
    // in progress, even one for another slot, since the type has a single write state.
    if (p.size() == 3 && toNumber(p.value(2)) == 0) {
        store.write.abandon();
        store.objects.remove(*slot);
        return Reply::ok();
    }
    ObjectSlots::WriteRules rules;
    rules.maxParts = MaxReminderParts;
    rules.state = [](Phone &phone) -> SlotWrite & { return reminderSlotsOf(phone).write; };
    rules.refusedPart = [](Phone &phone) { return reminderSlotsOf(phone).refuseDataOfPart; };
    rules.take = [](Phone &phone, int slot, const QByteArray &object) {
        SimReminderSlots &store = reminderSlotsOf(phone);
        // Both refusals return before the insert, so the slot keeps what it held.
        if (!isReminderObject(object) || (store.refuseUtf8Objects && object.toUpper().contains("CHARSET=UTF-8")))
            return Reply::error();
        store.objects.insert(slot, object);
        return Reply::ok();
    };
    return ObjectSlots::writePart(phone, *slot, p, rules);
}

} // namespace

void SimReminderSlots::fillSample(int n)
{
    for (int slot = 1; slot <= n && slot <= count; ++slot) {
        // Days run from 01 to 28 and wrap: slot 28 gives "28", slot 29 gives 1 + 28 % 28 = "01".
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
    // The phone as parent owns the store, and being its direct child is what lets the next lookup
    // find it.
    auto *store = new SimReminderSlots(&phone);
    const ModelProfile &profile = phone.profile();
    store->count = profile.value("vcs.slots").toInt();
    store->refuseUtf8Objects = profile.value("vcs.utf8") == "refused";
    for (int slot = 1; slot <= store->count; ++slot) {
        const QByteArray object = profile.value("vcs." + QByteArray::number(slot));
        if (!object.isEmpty())
            store->objects.insert(slot, object);
    }
    const QByteArray sample = profile.value("vcs.sample");
    // Runs after count is set, which limits it, and replaces objects the profile gave for the same
    // slots.
    if (!sample.isEmpty())
        store->fillSample(sample.toInt());
    return *store;
}

void addOrganiserCommands(CommandTable &table)
{
    ObjectSlots::addObjectType(table, "vcs", readReminder, writeReminder);
    ObjectSlots::advertise("vcs", [](Phone &phone) { return ObjectSlots::slotRange(1, reminderSlotsOf(phone).count); });
}

} // namespace PhoneSim
