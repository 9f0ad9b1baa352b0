#pragma once
// The reminder calendar's synchronisation with the desktop calendar folder:
// the two working tables, the conversion of an appointment into a reminder
// record and back, the sameness test, the date filter, the default ticks
// and the two runs. Entries are only ever added, never changed or merged.
//
// Appointment into reminder: the subject as text, start and end, the alarm
// at the start when the appointment has a reminder (else blank), category
// "MISCELLANEOUS", the rule by the recurrence type (daily "D1", weekly "D7"
// and the day codes Monday first, monthly "MD", yearly "Y1", any other
// type none) and its label. Reminder into appointment: the text as
// subject, the start (and on the models with end times the end, or the
// start again when no end is set), a reminder when the alarm is set, and
// the recurrence by the rule's first two characters ("D1" daily, "D7"/"W1"
// weekly with every day code the rule holds, "MD" monthly, "Y1"/"YD"
// yearly). Towards the phone, an appointment whose repeat the phone does
// not keep is split into its occurrences, kept without its exceptions or
// left out, and named (PhoneRepeats); towards the desktop the phone's
// rule has no count or end to carry.

#include "organiser/organiser_items.h"
#include "outlook/folder_reading.h"
#include "outlook/phone_repeats.h"
#include "outlook/sync_outcome.h"

#include <QDate>
#include <QList>

#include <optional>

class CalendarSync
{
public:
    // Index 0 of every table is never an entry.
    QList<OrganiserItem> CalOl{OrganiserItem{}};
    QList<OrganiserItem> CalTel{OrganiserItem{}};
    QList<bool> SelOl{false};
    QList<bool> SelTel{false};
    QList<SkippedItem> skipped;
    // The appointments read whose repeat the phone does not keep as it is.
    QList<RepeatNote> repeatNotes;
    QString folderPath;

    // The date range of the window: off ("All alarms"), or from a day on,
    // up to a day when `toOn`.
    bool rangeOn = false;
    QDate from = QDate::currentDate();
    bool toOn = false;
    QDate to = QDate::currentDate();

    // Reads the desktop calendar into CalOl (SelOl all clear): every
    // appointment of every file as the phone keeps it (PhoneRepeats), the
    // others named in repeatNotes. The number of entries, 0 when the
    // folder cannot be opened.
    int GetOutlookCal(const FolderReading::Progress &progress = {});
    // Copies the reminders with a text and a start (and not deleted) into CalTel.
    int GetTelCal();
    int outlookCount() const { return int(CalOl.size()) - 1; }
    int phoneCount() const { return int(CalTel.size()) - 1; }

    static bool StessoProm(const OrganiserItem &a, const OrganiserItem &b);
    bool DaScartare(const OrganiserItem &a) const;
    bool SelSyncOl();
    bool SelSyncCal();

    bool CalOlToCal(int i);
    bool CalToCalOl(int i, OutlookFolder &folder);

    SyncOutcome runToOutlook(const FolderReading::Progress &progress = {});
    // The caller writes the reminder table to the phone afterwards when connected.
    SyncOutcome runToPhone(const FolderReading::Progress &progress = {});

    // The conversions.
    static OrganiserItem reminderOf(const OutlookAppointment &appointment);
    // nullopt when the reminder's start cannot be read.
    static std::optional<OutlookAppointment> appointmentOf(const OrganiserItem &reminder);
    // The rule of a recurrence, and the recurrence of a rule (IsRecurring,
    // RecurrenceType, DayOfWeekMask of `into`).
    static QString ruleOf(const OutlookAppointment &appointment);
    static void applyRule(const QString &rule, OutlookAppointment &into);
    // A stamp "yyyymmddhhmmss" as local time; invalid when it is not one.
    // A time the clocks skip keeps its wall-clock time (at the offset before
    // the change), so that it is written as the phone has it.
    static QDateTime dateTimeOfStamp(const QString &stamp);
    // Reminder slots in use (Pos 1 or more) in OrganiserItems.
    static int slotsInUse();
};
