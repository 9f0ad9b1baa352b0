// Reading a desktop calendar folder of one-event files, as khal and
// vdirsyncer keep it (each file with its own copy of its time zone), the
// way the calendar synchronisation reads it, per file:
//   - the events with no zone (floating times): the bare reading of the
//     same events, what every figure is set against;
//   - each in Europe/Rome as khal, Google and Apple write the zone (rules
//     from 1970);
//   - each in "W. Europe Standard Time" as Outlook writes it (rules from
//     1601);
//   - each file with a zone of its own (a name and offsets of its own,
//     Outlook's rules from 1601), as a folder of travel calendars;
//   - the Outlook zone with every event in the year 3000.
//
//   bench_calendar_folder [--files N] [--runs N]
//
// Each run reads the folders one after the other (interleaved, so a busy
// machine weighs on all alike); each figure is the median of the runs. The
// bench prints figures; it never fails.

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
#include <cstdlib>
#include <functional>
#include <optional>

namespace {

const char *const KhalRome = "BEGIN:VTIMEZONE\r\nTZID:Europe/Rome\r\n"
                             "BEGIN:STANDARD\r\nDTSTART:19701025T030000\r\nRRULE:FREQ=YEARLY;BYDAY=-1SU;BYMONTH=10\r\n"
                             "TZNAME:CET\r\nTZOFFSETFROM:+0200\r\nTZOFFSETTO:+0100\r\nEND:STANDARD\r\n"
                             "BEGIN:DAYLIGHT\r\nDTSTART:19700329T020000\r\nRRULE:FREQ=YEARLY;BYDAY=-1SU;BYMONTH=3\r\n"
                             "TZNAME:CEST\r\nTZOFFSETFROM:+0100\r\nTZOFFSETTO:+0200\r\nEND:DAYLIGHT\r\nEND:VTIMEZONE\r\n";

// Outlook's zone of `tzid` with a standard offset of `hours`.
QByteArray outlookZone(const QByteArray &tzid, int hours)
{
    const auto offset = [](int h) {
        return QByteArray(h < 0 ? "-" : "+") + QByteArray::number(std::abs(h)).rightJustified(2, '0') + "00";
    };
    return "BEGIN:VTIMEZONE\r\nTZID:" + tzid + "\r\n"
        "BEGIN:STANDARD\r\nDTSTART:16010101T030000\r\nTZOFFSETFROM:" + offset(hours + 1) + "\r\nTZOFFSETTO:" + offset(hours)
        + "\r\nRRULE:FREQ=YEARLY;INTERVAL=1;BYDAY=-1SU;BYMONTH=10\r\nEND:STANDARD\r\n"
          "BEGIN:DAYLIGHT\r\nDTSTART:16010101T020000\r\nTZOFFSETFROM:" + offset(hours) + "\r\nTZOFFSETTO:" + offset(hours + 1)
        + "\r\nRRULE:FREQ=YEARLY;INTERVAL=1;BYDAY=-1SU;BYMONTH=3\r\nEND:DAYLIGHT\r\nEND:VTIMEZONE\r\n";
}

struct Style
{
    const char *name;
    // The zone of file i, and its TZID (none: floating times).
    std::function<QByteArray(int)> tzid;
    std::function<QByteArray(int)> zone;
    int year = 2024;
    std::optional<OutlookFolder> folder{};
    qint64 bytes = 0;
    QList<double> read{};
};

// Event i of a folder: a different day and hour for each, with its zone's
// definition before it.
QByteArray eventFile(int i, const Style &style)
{
    const QDateTime start(QDate(style.year, 1, 1).addDays(i % 900), QTime(8 + i % 10, 30));
    const QByteArray tzid = style.tzid ? style.tzid(i) : QByteArray();
    const QByteArray zoned = tzid.isEmpty() ? QByteArray() : ";TZID=" + tzid;
    QByteArray text = "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//bench//EN\r\n";
    if (style.zone)
        text += style.zone(i);
    text += "BEGIN:VEVENT\r\nUID:bench-" + QByteArray::number(i) + "\r\nDTSTAMP:20240101T000000Z\r\nSUMMARY:Appuntamento "
        + QByteArray::number(i) + "\r\nDTSTART" + zoned + ':' + start.toString(u"yyyyMMdd'T'HHmmss").toLatin1()
        + "\r\nDTEND" + zoned + ':' + start.addSecs(3600).toString(u"yyyyMMdd'T'HHmmss").toLatin1() + "\r\n";
    if (i % 3 == 0)
        text += "BEGIN:VALARM\r\nACTION:DISPLAY\r\nTRIGGER:-PT15M\r\nEND:VALARM\r\n";
    return text + "END:VEVENT\r\nEND:VCALENDAR\r\n";
}

bool writeFolder(const QString &path, int files, Style &style)
{
    for (int i = 0; i < files; ++i) {
        QFile file(path + QStringLiteral("/bench-%1.ics").arg(i, 5, 10, QLatin1Char('0')));
        const qint64 written = file.open(QIODevice::WriteOnly) ? file.write(eventFile(i, style)) : -1;
        if (written < 0)
            return false;
        style.bytes += written;
    }
    return true;
}

double median(QList<double> values)
{
    std::sort(values.begin(), values.end());
    return values.isEmpty() ? 0 : values.at(values.size() / 2);
}

// The folder as the synchronisation reads it, in seconds.
double secondsToRead(const OutlookFolder &folder, qsizetype expected)
{
    QElapsedTimer timer;
    timer.start();
    QList<SkippedItem> skipped;
    if (FolderReading::appointments(folder, 50, {}, skipped).size() != expected || !skipped.isEmpty())
        std::fprintf(stderr, "a read did not give every event, or named a file\n");
    return double(timer.nsecsElapsed()) / 1e9;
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
    parser.addOption(filesOption);
    parser.addOption(runsOption);
    parser.process(app);
    const int files = std::max(1, parser.value(filesOption).toInt());
    const int runs = std::max(1, parser.value(runsOption).toInt());

    QTemporaryDir dir;
    qputenv("MARENTIX_HOME", dir.filePath(QStringLiteral("program")).toLocal8Bit());
    const auto fixed = [](const char *text) { return [text](int) { return QByteArray(text); }; };
    const auto ownName = [](int i) { return "Zone " + QByteArray::number(i); };
    const auto ownZone = [ownName](int i) { return outlookZone(ownName(i), i % 23 - 11); };
    Style styles[] = {
        {"no zone (bare)", {}, {}},
        {"zone from 1970 (khal, Google, Apple)", fixed("Europe/Rome"), fixed(KhalRome)},
        {"zone from 1601 (Outlook)", fixed("W. Europe Standard Time"),
         [](int) { return outlookZone("W. Europe Standard Time", 1); }},
        {"a zone of its own in each file", ownName, ownZone},
        {"zone from 1601, events in 3000", fixed("W. Europe Standard Time"),
         [](int) { return outlookZone("W. Europe Standard Time", 1); }, 3000},
    };
    for (int s = 0; s < int(std::size(styles)); ++s) {
        Style &style = styles[s];
        const QString path = dir.filePath(QStringLiteral("folder%1").arg(s));
        style.folder = OutlookFolder::openPath(OutlookFolderKind::Calendar, path, true);
        if (!style.folder || !writeFolder(path, files, style)) {
            std::fprintf(stderr, "cannot write the folder %s\n", qPrintable(path));
            return 1;
        }
        style.folder = OutlookFolder::openPath(OutlookFolderKind::Calendar, path, false);
    }
    for (int run = 0; run < runs; ++run)
        for (Style &style : styles)
            style.read << secondsToRead(*style.folder, files);

    const double bare = median(styles[0].read) / files;
    std::printf("calendar folder of %d one-event files, median of %d runs, per file\n", files, runs);
    for (const Style &style : styles) {
        const double perFile = median(style.read) / files;
        std::printf("%-38s folder read %8.4f ms (x%5.2f of bare), %7.1f ms per MB\n", style.name, perFile * 1e3,
                    bare > 0 ? perFile / bare : 0, median(style.read) * 1e3 / (double(style.bytes) / 1e6));
    }
    return 0;
}
