// Reading a desktop calendar folder of one-event files, as khal and
// vdirsyncer keep it (each file with its own copy of its time zone), the
// way the calendar synchronisation reads it, per file:
//   - the events with no zone (floating times): the bare reading of the
//     same events, what every figure is set against;
//   - each in Europe/Rome as khal, Google and Apple write the zone (rules
//     from 1970);
//   - each in "W. Europe Standard Time" as Outlook writes it (rules from
//     1601).
// For the two zoned folders the reading of every file on its own (a zone
// expanded again for every file, as the reader did before zones were
// shared across a folder read) is timed too, unless --shared-only.
//
//   bench_calendar_folder [--files N] [--runs N] [--shared-only]
//
// Each run reads the folders one after the other (interleaved, so a busy
// machine weighs on all alike); each figure is the median of the runs. The
// bench prints figures; it never fails.

#include "outlook/calendar_file_reader.h"
#include "outlook/folder_reading.h"
#include "outlook/outlook_store.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDate>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <functional>

namespace {

const char *const KhalRome = "BEGIN:VTIMEZONE\r\nTZID:Europe/Rome\r\n"
                             "BEGIN:STANDARD\r\nDTSTART:19701025T030000\r\nRRULE:FREQ=YEARLY;BYDAY=-1SU;BYMONTH=10\r\n"
                             "TZNAME:CET\r\nTZOFFSETFROM:+0200\r\nTZOFFSETTO:+0100\r\nEND:STANDARD\r\n"
                             "BEGIN:DAYLIGHT\r\nDTSTART:19700329T020000\r\nRRULE:FREQ=YEARLY;BYDAY=-1SU;BYMONTH=3\r\n"
                             "TZNAME:CEST\r\nTZOFFSETFROM:+0100\r\nTZOFFSETTO:+0200\r\nEND:DAYLIGHT\r\nEND:VTIMEZONE\r\n";
const char *const OutlookRome = "BEGIN:VTIMEZONE\r\nTZID:W. Europe Standard Time\r\n"
                                "BEGIN:STANDARD\r\nDTSTART:16010101T030000\r\nTZOFFSETFROM:+0200\r\nTZOFFSETTO:+0100\r\n"
                                "RRULE:FREQ=YEARLY;INTERVAL=1;BYDAY=-1SU;BYMONTH=10\r\nEND:STANDARD\r\n"
                                "BEGIN:DAYLIGHT\r\nDTSTART:16010101T020000\r\nTZOFFSETFROM:+0100\r\nTZOFFSETTO:+0200\r\n"
                                "RRULE:FREQ=YEARLY;INTERVAL=1;BYDAY=-1SU;BYMONTH=3\r\nEND:DAYLIGHT\r\nEND:VTIMEZONE\r\n";

// Event i of a folder: a different day and hour for each, in `tzid`
// (none: floating), with the zone's definition before it.
QByteArray eventFile(int i, const char *tzid, const char *zone)
{
    const QDateTime start(QDate(2024, 1, 1).addDays(i % 900), QTime(8 + i % 10, 30));
    const QByteArray zoned = tzid ? QByteArray(";TZID=") + tzid : QByteArray();
    QByteArray text = "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//bench//EN\r\n";
    if (zone)
        text += zone;
    text += "BEGIN:VEVENT\r\nUID:bench-" + QByteArray::number(i) + "\r\nDTSTAMP:20240101T000000Z\r\nSUMMARY:Appuntamento "
        + QByteArray::number(i) + "\r\nDTSTART" + zoned + ':' + start.toString(u"yyyyMMdd'T'HHmmss").toLatin1()
        + "\r\nDTEND" + zoned + ':' + start.addSecs(3600).toString(u"yyyyMMdd'T'HHmmss").toLatin1() + "\r\n";
    if (i % 3 == 0)
        text += "BEGIN:VALARM\r\nACTION:DISPLAY\r\nTRIGGER:-PT15M\r\nEND:VALARM\r\n";
    return text + "END:VEVENT\r\nEND:VCALENDAR\r\n";
}

bool writeFolder(const QString &path, int files, const char *tzid, const char *zone)
{
    for (int i = 0; i < files; ++i) {
        QFile file(path + QStringLiteral("/bench-%1.ics").arg(i, 5, 10, QLatin1Char('0')));
        if (!file.open(QIODevice::WriteOnly) || file.write(eventFile(i, tzid, zone)) < 0)
            return false;
    }
    return true;
}

double median(QList<double> values)
{
    std::sort(values.begin(), values.end());
    return values.isEmpty() ? 0 : values.at(values.size() / 2);
}

double seconds(const std::function<qsizetype()> &read, qsizetype expected)
{
    QElapsedTimer timer;
    timer.start();
    if (read() != expected)
        std::fprintf(stderr, "a read did not give every event\n");
    return double(timer.nsecsElapsed()) / 1e9;
}

// The folder as the synchronisation reads it: one read, its zones shared.
qsizetype folderRead(const OutlookFolder &folder)
{
    QList<SkippedItem> skipped;
    return FolderReading::appointments(folder, 50, {}, skipped).size();
}

// Every file of the folder read on its own, its zone expanded again.
qsizetype eachFileAlone(const OutlookFolder &folder)
{
    qsizetype events = 0;
    for (int i = 1; i <= folder.Count(); ++i)
        if (const std::optional<QString> text = folder.readItem(i, nullptr))
            events += CalendarFileReader::appointmentsOf(*text, 50).size();
    return events;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    parser.addHelpOption();
    const QCommandLineOption filesOption(QStringLiteral("files"), QStringLiteral("Files in each folder."),
                                         QStringLiteral("n"), QStringLiteral("1000"));
    const QCommandLineOption runsOption(QStringLiteral("runs"), QStringLiteral("Runs of each."), QStringLiteral("n"),
                                        QStringLiteral("11"));
    const QCommandLineOption sharedOnlyOption(QStringLiteral("shared-only"),
                                              QStringLiteral("Only the folder reads (not each file alone)."));
    parser.addOption(filesOption);
    parser.addOption(runsOption);
    parser.addOption(sharedOnlyOption);
    parser.process(app);
    const bool alone = !parser.isSet(sharedOnlyOption);
    const int files = std::max(1, parser.value(filesOption).toInt());
    const int runs = std::max(1, parser.value(runsOption).toInt());

    QTemporaryDir dir;
    qputenv("MARENTIX_HOME", dir.filePath(QStringLiteral("program")).toLocal8Bit());
    struct Style
    {
        const char *name;
        const char *tzid;
        const char *zone;
        std::optional<OutlookFolder> folder;
        QList<double> read, alone;
    };
    Style styles[] = {{"no zone (bare)", nullptr, nullptr, {}, {}, {}},
                      {"zone from 1970 (khal, Google, Apple)", "Europe/Rome", KhalRome, {}, {}, {}},
                      {"zone from 1601 (Outlook)", "W. Europe Standard Time", OutlookRome, {}, {}, {}}};
    for (Style &s : styles) {
        const QString path = dir.filePath(QString::fromLatin1(s.tzid ? s.tzid : "bare"));
        s.folder = OutlookFolder::openPath(OutlookFolderKind::Calendar, path, true);
        if (!s.folder || !writeFolder(path, files, s.tzid, s.zone)) {
            std::fprintf(stderr, "cannot write the folder %s\n", qPrintable(path));
            return 1;
        }
        s.folder = OutlookFolder::openPath(OutlookFolderKind::Calendar, path, false);
    }
    for (int run = 0; run < runs; ++run)
        for (Style &s : styles) {
            s.read << seconds([&] { return folderRead(*s.folder); }, files);
            if (s.zone && alone)
                s.alone << seconds([&] { return eachFileAlone(*s.folder); }, files);
        }

    const double bare = median(styles[0].read) / files;
    std::printf("calendar folder of %d one-event files, median of %d runs, per file\n", files, runs);
    for (const Style &s : styles) {
        const double perFile = median(s.read) / files;
        std::printf("%-38s folder read %8.4f ms (x%5.2f of bare)", s.name, perFile * 1e3, bare > 0 ? perFile / bare : 0);
        if (s.zone && alone) {
            const double eachAlone = median(s.alone) / files;
            std::printf("   each file alone %8.4f ms (x%6.2f of bare)", eachAlone * 1e3, bare > 0 ? eachAlone / bare : 0);
        }
        std::printf("\n");
    }
    return 0;
}
