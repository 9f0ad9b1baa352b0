// Naming archive files: N received messages of one contact are written into
// the disk archive's "\in" one after the other with Modulo1::SaveSmsFile,
// which names the n-th of them "<contact> (n).smi". The time each message
// takes is reported for the first and the last hundred, once with the
// writer as it is (it remembers how far each contact's numbers are taken)
// and once with that memory dropped before every message, which is how the
// writer worked before: every message tried the names from (1) up.
//
//   bench_sms_archive_naming [messages]

#include "support/bench_archive.h"

#include "core/app_settings.h"
#include "phonebook/phonebook_store.h"
#include "sms/archive/archive_paths.h"
#include "sms/archive/archive_tables.h"
#include "sms/archive/archive_writers.h"
#include "sms/pdu_decoder.h"
#include "sms/pdu_encoder.h"
#include "sms/sms_table.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <cstdio>

namespace {

struct Run {
    double firstHundred = 0;  // ms per message, messages 1 to 100
    double lastHundred = 0;   // ms per message, the last 100
    double total = 0;         // ms
};

Run archiveAll(const QString &root, const QString &pdu, int messages, bool forgetEachTime)
{
    QDir(root).removeRecursively();
    Modulo1::ForgetNumberedNames();
    Run run;
    QElapsedTimer all;
    all.start();
    QElapsedTimer clock;
    for (int k = 1; k <= messages; ++k) {
        if (forgetEachTime)
            Modulo1::ForgetNumberedNames();
        SmsArchiveEntry entry;
        entry.Sms.Stato = 1;
        Modulo1::DecodeSmsPdu(entry.Sms, pdu);
        QString key;
        clock.start();
        if (!Modulo1::SaveSmsFile(entry, QString(), key, -1))
            std::fprintf(stderr, "message %d not written\n", k);
        const double ms = clock.nsecsElapsed() / 1e6;
        if (k <= 100)
            run.firstHundred += ms / 100;
        if (k > messages - 100)
            run.lastHundred += ms / 100;
    }
    run.total = all.nsecsElapsed() / 1e6;
    return run;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const int messages = argc > 1 ? atoi(argv[1]) : 10000;
    QTemporaryDir dir;
    if (!dir.isValid() || messages < 100)
        return 1;
    const QString pdu = BenchArchive::officeMessage(dir.path() + QStringLiteral("/sms"));

    const Run now = archiveAll(AppSettings.SMSArcDir, pdu, messages, false);
    const Run before = archiveAll(AppSettings.SMSArcDir, pdu, messages, true);
    std::printf("%d messages of one contact into \\in\n", messages);
    std::printf("                         first 100    last 100     all\n");
    std::printf("remembering the series:  %7.3f ms   %7.3f ms   %8.0f ms\n", now.firstHundred, now.lastHundred,
                now.total);
    std::printf("trying every name:       %7.3f ms   %7.3f ms   %8.0f ms\n", before.firstHundred,
                before.lastHundred, before.total);
    return 0;
}
