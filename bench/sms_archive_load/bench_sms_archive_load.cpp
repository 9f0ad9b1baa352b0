// Loading the SMS disk archive: an archive of N messages (four in five of
// one part, one in five long, of two to four parts) in "\in", "\out" and
// two user folders is loaded with Modulo1::LoadDiskArchive, which reads
// every file, decodes every part and groups the long messages. The time is
// compared with merely reading the same files' bytes (the same folder walk,
// every file opened and read whole). The two are run in turn, and the
// medians of the rounds are reported with their ratio.
//
//   bench_sms_archive_load [messages] [rounds]

#include "support/bench_archive.h"

#include "core/app_settings.h"
#include "sms/archive/archive_loading.h"
#include "sms/archive/archive_tables.h"
#include "sms/sms_table.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>

namespace {

using BenchArchive::makeArchive;
using BenchArchive::readBytesOnly;

double median(QList<double> values)
{
    std::sort(values.begin(), values.end());
    return values.isEmpty() ? 0 : values.at(values.size() / 2);
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const int messages = argc > 1 ? atoi(argv[1]) : 10000;
    const int rounds = argc > 2 ? atoi(argv[2]) : 7;
    QTemporaryDir dir;
    if (!dir.isValid())
        return 1;
    SmscNumber = QStringLiteral("+393401234567");
    SmscLoaded = true;
    AppSettings.SMSArcDir = dir.path() + QStringLiteral("/sms");
    const int parts = makeArchive(AppSettings.SMSArcDir, messages);

    // One round of each first, so both find the files in the cache.
    readBytesOnly(AppSettings.SMSArcDir);
    Modulo1::LoadDiskArchive();
    QList<double> readTimes, loadTimes;
    qint64 bytes = 0;
    QElapsedTimer clock;
    for (int r = 0; r < rounds; ++r) {
        clock.start();
        bytes = readBytesOnly(AppSettings.SMSArcDir);
        readTimes << clock.nsecsElapsed() / 1e6;
        clock.start();
        Modulo1::LoadDiskArchive();
        loadTimes << clock.nsecsElapsed() / 1e6;
    }
    std::printf("archive: %d messages, %d parts, %lld bytes, %d rounds\n", messages, parts, bytes, rounds);
    std::printf("entries loaded: %d\n", DiskArchive.UBound());
    std::printf("reading the bytes only: %.1f ms (median)\n", median(readTimes));
    std::printf("loading and grouping:   %.1f ms (median)\n", median(loadTimes));
    std::printf("ratio: %.2f\n", median(loadTimes) / median(readTimes));
    return DiskArchive.UBound() == parts ? 0 : 3;
}
