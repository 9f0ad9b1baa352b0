#pragma once
// Reminder files of the older layout: records of exactly 108 bytes, one
// per slot, no header, each character one Windows-1252 byte. The program
// reads and converts them into the organiser table; it never writes them.
//
//   bytes   0-14  Categoria        60-69  Inizio.Data
//          15-16  Ricorrenza       70-77  Inizio.Ora
//          17-27  DescRicorrenza   78-91  Inizio.Stamp
//          28-37  Allarme.Data     92-107 Testo (first byte NUL: empty record)
//          38-45  Allarme.Ora
//          46-59  Allarme.Stamp

#include "codecs/org_date_time.h"

#include <QByteArray>
#include <QString>

#include <array>
#include <optional>

struct LegacyReminder
{
    static constexpr int CategoriaWidth = 15;
    static constexpr int RicorrenzaWidth = 2;
    static constexpr int DescRicorrenzaWidth = 11;
    static constexpr int TestoWidth = 16;
    static constexpr int RecordSize = 108;

    QString Categoria = QString(CategoriaWidth, u' ');
    QString Ricorrenza = QString(RicorrenzaWidth, u' ');
    QString DescRicorrenza = QString(DescRicorrenzaWidth, u' ');
    OrgDateTime Allarme;
    OrgDateTime Inizio;
    QString Testo = QString(TestoWidth, QChar(0));

    // The record read from its 108 bytes (nullopt for any other size).
    static std::optional<LegacyReminder> fromRecord(const QByteArray &record);
    // The 108 bytes of the record (characters outside Windows-1252 as "?").
    QByteArray toRecord() const;
    // A record whose Testo begins with NUL holds no reminder.
    bool isEmpty() const { return Testo.isEmpty() || Testo.at(0) == QChar(0); }
};

// The old-format reminder buffer: record k holds slot k + 1.
constexpr int LegacyReminderCount = 50;
inline std::array<LegacyReminder, LegacyReminderCount> LegacyReminders{};

namespace Modulo1 {

// Reads an old reminder file into LegacyReminders (its non-empty records
// renumbered to slots 1, 2, 3 ...), sets OrganiserLoaded and converts them
// into the organiser table. False, with the table and the buffer left
// exactly as they were, for a file that cannot be read, whose size is not
// a whole number of records, or that holds more than 50 reminders.
bool LoadRemindersFile(const QString &path);
// Rebuilds the organiser table from LegacyReminders: the placeholder, then
// one item per non-empty record of slots 1 to MaxReminders, with its
// object built by BuildReminderVCalFile. False, doing nothing, while
// OrganiserLoaded is clear.
bool ConvertLegacyReminders();

} // namespace Modulo1
