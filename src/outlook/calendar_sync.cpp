/*
 * Copies calendar entries between a desktop calendar folder and the phone's organiser table, in
 * either direction. GetOutlookCal and GetTelCal load both sides as organiser records, so one
 * comparison serves both. SelSyncOl or SelSyncCal then ticks what the other side lacks, and
 * runToOutlook or runToPhone copies the ticked entries. That order matters, because each load
 * replaces its list and sizes the matching tick list, which the later steps index in parallel.
 * Entries count from 1 in all these lists.
 */
#include "outlook/calendar_sync.h"

#include "codecs/hex_codec.h"
#include "core/debug_log.h"
#include "core/model_tables.h"
#include "organiser/repeat_rules.h"
#include "organiser/vcal_builders.h"
#include "outlook/appointment_events.h"
#include "outlook/phone_repeats.h"
#include "outlook/wall_clock.h"

#include <QUuid>

namespace {

// Looks at the first character alone, so a stamp that passes here can still fail to parse in
// dateTimeOfStamp.
bool stampSet(const OrgDateTime &d)
{
    return !d.Stamp.isEmpty() && d.Stamp.at(0).isDigit();
}

// Goes through ISO text to the second: milliseconds and the time zone are not written, so the
// record holds plain wall-clock time.
OrgDateTime recordOf(const QDateTime &t)
{
    return Modulo1::IsoToDateRec(t.toString(QStringLiteral("yyyyMMdd'T'HHmmss")));
}

} // namespace

// The code's first two characters give the kind. A weekly rule appends a space and a day code for
// each bit set in the mask, in the order of the Days table; an empty mask leaves a bare "D7".
QString CalendarSync::ruleOf(const OutlookAppointment &a)
{
    if (!a.IsRecurring)
        return QString();
    switch (a.RecurrenceType) {
    case Recurrence::Daily: return QStringLiteral("D1");
    case Recurrence::Weekly: {
        QString rule = QStringLiteral("D7");
        for (const auto &[code, flag] : AppointmentEvents::Days)
            if (a.DayOfWeekMask & flag)
                rule += u' ' + QString::fromUtf16(code);
        return rule;
    }
    case Recurrence::Monthly: return QStringLiteral("MD");
    case Recurrence::Yearly: return QStringLiteral("Y1");
    // A recurring appointment of another type gets the empty rule, the same as a single one.
    default: return QString();
    }
}

// The reverse of ruleOf, but it accepts more: "W1" reads as weekly and "YD" as yearly, and ruleOf
// would write them back as "D7" and "Y1". An empty rule leaves the appointment untouched.
void CalendarSync::applyRule(const QString &rule, OutlookAppointment &into)
{
    const QString kind = rule.left(2);
    if (rule.isEmpty())
        return;
    into.IsRecurring = true;
    if (kind == u"D1") {
        into.RecurrenceType = Recurrence::Daily;
    } else if (kind == u"D7" || kind == u"W1") {
        into.RecurrenceType = Recurrence::Weekly;
        // Day bits are added to the mask, never cleared, so the caller must pass an appointment
        // whose mask is still empty.
        for (const auto &[code, flag] : AppointmentEvents::Days)
            if (rule.contains(QString::fromUtf16(code)))
                into.DayOfWeekMask |= flag;
    } else if (kind == u"MD") {
        into.RecurrenceType = Recurrence::Monthly;
    } else if (kind == u"Y1" || kind == u"YD") {
        into.RecurrenceType = Recurrence::Yearly;
    } else {
        // A rule of no kind the desktop knows: the type is not set.
        into.IsRecurring = false;
    }
}

QDateTime CalendarSync::dateTimeOfStamp(const QString &stamp)
{
    const QString s = stamp.trimmed();
    // Exactly eight date digits and six time digits: "20240305093000" is taken, while
    // "20240305T093000", at 15 characters, gives an invalid time.
    if (s.size() != 14)
        return QDateTime();
    const QDate date = QDate::fromString(s.left(8), QStringLiteral("yyyyMMdd"));
    const QTime time = QTime::fromString(s.mid(8), QStringLiteral("HHmmss"));
    // A time the clocks skip is still the time the phone shows, and the
    // desktop's file holds it as written (floating).
    return WallClock::localTime(date, time);
}

OrganiserItem CalendarSync::reminderOf(const OutlookAppointment &a)
{
    OrganiserItem r;
    r.Tipo = OrgKind::Event;
    r.Testo = a.Subject;
    r.Inizio = recordOf(a.Start);
    r.Fine = recordOf(a.End.isValid() ? a.End : a.Start);
    // The alarm is set to the start itself; how long before it the desktop would remind is not
    // carried over.
    r.Allarme = a.ReminderSet ? r.Inizio : OrgDateTime{};
    r.Categoria = QStringLiteral("MISCELLANEOUS");
    r.Ricorrenza = ruleOf(a);
    r.DescRicorrenza = RepeatRules::label(r.Ricorrenza);
    return r;
}

// Gives nothing when the start cannot be read, or when an end is present but unreadable. A missing
// end becomes the start, and where reminders have no end time End is left unset.
std::optional<OutlookAppointment> CalendarSync::appointmentOf(const OrganiserItem &r)
{
    OutlookAppointment a;
    a.Subject = r.Testo;
    a.Start = dateTimeOfStamp(r.Inizio.Stamp);
    if (!a.Start.isValid())
        return std::nullopt;
    if (Modulo1::RemindersHaveEndTime()) {
        const QDateTime end = stampSet(r.Fine) ? dateTimeOfStamp(r.Fine.Stamp) : a.Start;
        if (!end.isValid())
            return std::nullopt;
        a.End = end;
    }
    a.ReminderSet = stampSet(r.Allarme);
    applyRule(r.Ricorrenza, a);
    return a;
}

int CalendarSync::GetOutlookCal(const FolderReading::Progress &progress)
{
    const std::optional<OutlookFolder> folder = FolderReading::openToRead(OutlookFolderKind::Calendar, folderPath);
    // Returning here keeps the list, ticks and notes of the previous load.
    if (!folder)
        return 0;
    repeatNotes.clear();
    const int slotCount = Modulo1::MaxReminders();
    const QList<ReadAppointment> appointments = FolderReading::appointments(*folder, slotCount, progress, skipped);
    // Index 0 holds an empty placeholder, which keeps list positions equal to the 1-based numbers
    // used by the ticks and the copy methods.
    CalOl = {OrganiserItem{}};
    for (const ReadAppointment &read : appointments) {
        std::optional<RepeatNote> note;
        // One appointment read may become several entries here, so the list can be longer than
        // what was read.
        for (const OutlookAppointment &a : PhoneRepeats::fit(read, slotCount, &note))
            CalOl.append(reminderOf(a));
        if (note) {
            repeatNotes.append(*note);
            Debug::LogDebug(QStringLiteral("Desktop calendar: a repeat the phone does not keep: ") + PhoneRepeats::textOf(*note));
        }
    }
    SelOl = QList<bool>(CalOl.size(), false);
    return outlookCount();
}

int CalendarSync::GetTelCal()
{
    CalTel = {OrganiserItem{}};
    for (const OrganiserItem &item : OrganiserItems)
        if (item.Pos >= 0 && !item.Testo.isEmpty() && stampSet(item.Inizio))
            CalTel.append(item);
    SelTel = QList<bool>(CalTel.size(), false);
    return phoneCount();
}

// Two entries match on subject, ignoring case and outer spaces, and on identical start stamps; the
// end counts only where reminders store one. Alarm and repeat rule are not compared, so entries
// differing just in those are taken as the same.
bool CalendarSync::StessoProm(const OrganiserItem &a, const OrganiserItem &b)
{
    if (a.Testo.trimmed().toUpper() != b.Testo.trimmed().toUpper())
        return false;
    if (a.Inizio.Stamp != b.Inizio.Stamp)
        return false;
    return !Modulo1::RemindersHaveEndTime() || a.Fine.Stamp == b.Fine.Stamp;
}

// True means the entry is left out. Stamps of fixed width sort as text in time order, so no
// parsing is needed, and both end days are included: with a range from 5 March 2024 the bound is
// "20240305000000", and "20240304235959" falls out.
bool CalendarSync::DaScartare(const OrganiserItem &a) const
{
    if (!rangeOn)
        return false;
    if (a.Inizio.Stamp < from.toString(QStringLiteral("yyyyMMdd")) + QStringLiteral("000000"))
        return true;
    if (!toOn)
        return false;
    return a.Inizio.Stamp > to.toString(QStringLiteral("yyyyMMdd")) + QStringLiteral("235959");
}

namespace {

// The default ticks of one direction: every source entry that passes the
// date filter and that the target side lacks.
void defaultTicks(const CalendarSync &sync, const QList<OrganiserItem> &source, QList<bool> &sourceTicks,
                  const QList<OrganiserItem> &target, QList<bool> &targetTicks)
{
    // Clearing the other side's ticks leaves one direction selected at a time.
    targetTicks.fill(false);
    for (qsizetype i = 1; i < source.size(); ++i) {
        bool tick = !sync.DaScartare(source.at(i));
        for (qsizetype j = 1; j < target.size() && tick; ++j)
            if (CalendarSync::StessoProm(source.at(i), target.at(j)))
                tick = false;
        sourceTicks[i] = tick;
    }
}

} // namespace

bool CalendarSync::SelSyncOl()
{
    defaultTicks(*this, CalTel, SelTel, CalOl, SelOl);
    return true;
}

bool CalendarSync::SelSyncCal()
{
    defaultTicks(*this, CalOl, SelOl, CalTel, SelTel);
    return true;
}

int CalendarSync::slotsInUse()
{
    int used = 0;
    for (const OrganiserItem &item : OrganiserItems)
        used += item.Pos >= 1 ? 1 : 0;
    return used;
}

bool CalendarSync::CalOlToCal(int i)
{
    if (i < 1 || i > outlookCount())
        return false;
    const qint16 slot = Modulo1::NextReminderIndex(0);
    if (slot <= 0)
        return false;
    // Works on a copy, so the loaded desktop list keeps its entry unchanged. The slot is set
    // before the object is built from the item.
    OrganiserItem item = CalOl.at(i);
    item.Pos = slot;
    // Every copied entry carries its object, so the organiser file keeps it.
    item.ObjHex = Modulo1::TextToHex(Modulo1::BuildOrganiserVCal(item));
    OrganiserItems[OrganiserTable::append()] = item;
    return true;
}

bool CalendarSync::CalToCalOl(int i, OutlookFolder &folder)
{
    if (i < 1 || i > phoneCount())
        return false;
    const std::optional<OutlookAppointment> a = appointmentOf(CalTel.at(i));
    if (!a)
        return false;
    // Each copy gets a fresh UID, so copying the same entry twice adds two events; the matching
    // done for the default ticks is what avoids that.
    const QString uid = QUuid::createUuid().toString(QUuid::WithoutBraces);
    return folder.addItem(uid, AppointmentEvents::calendarOf(*a, uid, QDateTime::currentDateTimeUtc()), nullptr);
}

SyncOutcome CalendarSync::runToOutlook(const FolderReading::Progress &progress)
{
    return FolderReading::addTicked(
        OutlookFolderKind::Calendar, 1, phoneCount(), [this](int i) { return SelTel.at(i); },
        [this](int i, OutlookFolder &folder) { return CalToCalOl(i, folder); }, progress);
}

SyncOutcome CalendarSync::runToPhone(const FolderReading::Progress &progress)
{
    SyncOutcome outcome;
    const int wanted = SyncMessages::tickCount(SelOl);
    const int free = Modulo1::MaxReminders() - slotsInUse();
    // Checked before anything is copied, so a selection that does not fit changes nothing. With
    // 100 slots, 97 in use and 5 ticked, 3 are free and the message reports 2 too many.
    if (free < wanted) {
        SyncMessages::showNoRoom(203, wanted - free, 204);
        outcome.kind = SyncOutcome::NoRoom;
        return outcome;
    }
    int done = 0;
    for (int i = 1; i <= outlookCount(); ++i) {
        if (!SelOl.at(i))
            continue;
        if (!CalOlToCal(i)) {
            // No free slot after all (the table's upper bound reached the
            // slot count): what is left does not fit.
            SyncMessages::showNoRoom(203, wanted - done, 204);
            outcome.failed = wanted - done;
            break;
        }
        ++outcome.copied;
        if (progress)
            progress(++done, wanted);
    }
    return outcome;
}
