// Moving archived messages: N received messages of one contact, archived in
// "\in" as "Office (1).smi" to "Office (N).smi", dropped on the folder
// "\Work", which already holds files of those names, so each moved file
// takes the next free number there (what a drop of their rows on the
// folder's node runs: SmsDrop::Drop). For N = 300, 1 000 and 3 000 (or the
// sizes given) the time of the whole move and per message, wall clock and
// the processor time of the thread; a move whose cost per message is flat
// gives the same figure per message at every size.
//
//   bench_sms_archive_move [sizes...]
//
// The lines "figure: <name> <value>" are for bench/compare_builds.sh.

#include "support/bench_archive.h"

#include "core/app_settings.h"
#include "phonebook/phonebook_store.h"
#include "sms/archive/archive_services.h"
#include "sms/archive/archive_tables.h"
#include "sms/archive/sms_drop.h"
#include "sms/archive_additions.h"
#include "sms/pdu_encoder.h"
#include "sms/sms_table.h"
#include "sms/stored_record.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <cstdio>
#include <ctime>

namespace {

double threadSeconds()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
}

struct Move {
    double seconds = -1;
    double cpuSeconds = -1;
};

Move moveMessages(const QString &root, const QString &pdu, int messages)
{
    QDir(root).removeRecursively();
    QDir().mkpath(root + QStringLiteral("/in"));
    QDir().mkpath(root + QStringLiteral("/Work"));
    Modulo1::ResetArchiveTables();
    DiskArchiveLoaded = true;
    for (int k = 1; k <= messages; ++k) {
        QString records = StoredSmsRecord::Wrap(StoredSmsRecord::StatusReceived, pdu);
        QString key;
        if (!Modulo1::AddSmsToDiskArchive(records, 0, 1, key, QString(), QString()))
            return {};
        QFile same(QStringLiteral("%1/Work/Office (%2).smi").arg(root).arg(k));
        if (!same.open(QIODevice::WriteOnly) || same.write("the folder's own") < 0)
            return {};
    }
    QList<int> rows;
    for (int k = 1; k <= messages; ++k)
        rows << k;
    QElapsedTimer clock;
    const double cpu = threadSeconds();
    clock.start();
    const SmsDrop::Result result = SmsDrop::Drop(QStringLiteral("\\in"), rows, QStringLiteral("\\Work"), QStringLiteral("SMS_ARC"));
    Move move{clock.nsecsElapsed() / 1e9, threadSeconds() - cpu};
    if (result != SmsDrop::Result::Done || DiskArchive.element(messages)->File != QStringLiteral("\\Work\\Office (%1).smi").arg(2 * messages)) {
        std::fprintf(stderr, "the move of %d messages failed\n", messages);
        return {};
    }
    return move;
}

} // namespace

int main(int argc, char **argv)
{
    std::setvbuf(stdout, nullptr, _IONBF, 0);
    QCoreApplication app(argc, argv);
    QList<int> sizes;
    for (int i = 1; i < argc; ++i)
        sizes << qMax(1, atoi(argv[i]));
    if (sizes.isEmpty())
        sizes = {300, 1000, 3000};
    QTemporaryDir dir;
    if (!dir.isValid())
        return 1;
    SmsArchiveServices::install();
    const QString pdu = BenchArchive::officeMessage(dir.path() + QStringLiteral("/sms"));

    std::printf("messages of one contact moved into a folder holding the same names\n");
    std::printf("%9s %10s %12s %10s %12s\n", "messages", "wall s", "wall ms/msg", "cpu s", "cpu ms/msg");
    for (const int n : sizes) {
        const Move move = moveMessages(AppSettings.SMSArcDir, pdu, n);
        if (move.seconds < 0) {
            std::printf("%9d FAILED\n", n);
            continue;
        }
        std::printf("%9d %10.3f %12.3f %10.3f %12.3f\n", n, move.seconds, move.seconds * 1000 / n, move.cpuSeconds,
                    move.cpuSeconds * 1000 / n);
        std::printf("figure: move.%d.s %.4f\n", n, move.seconds);
        std::printf("figure: move.%d.cpu_ms_per_msg %.4f\n", n, move.cpuSeconds * 1000 / n);
    }
    return 0;
}
