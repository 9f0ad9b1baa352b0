// The disk-archive page of the main window (offscreen) with an archive of N
// messages on disk (support/bench_archive.h) and four phonebook memories of
// 250 entries that name about half of the archive's parties, on an S45:
//   - cold: the archive not loaded; the page reads it from disk, fills the
//     list and paints it;
//   - warm: the archive in memory; the page fills the list and paints it;
//   - the baseline: the same files' bytes read whole.
// The three are run in turn, round by round (after one round that is not
// counted), and the medians are reported with their ratios to the baseline.
// The rows and how many of them show a name are printed as a check.
//
//   bench_sms_archive_page [--runs N] [--messages N]

#include "support/bench_archive.h"
#include "support/bench_window.h"

#include "core/app_settings.h"
#include "core/model_tables.h"
#include "link/link_state.h"
#include "phonebook/phonebook_store.h"
#include "shell/installed_services.h"
#include "shell/ui/forms.h"
#include "shell/ui/frm_main.h"
#include "sms/archive/archive_tables.h"
#include "sms/sms_table.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTreeWidget>

#include <cstdio>

namespace {

constexpr quint8 S45 = 5;

// Entry i of the four memories: every second party of the archive, in the
// national form or the international one by turns, so that the names are
// found through the number rule.
void fillPhonebooks()
{
    for (int m = 0; m < PbMemoryCount; ++m) {
        PbCapacity[size_t(m)] = 250;
        for (int l = 1; l <= 250; ++l) {
            const int i = m * 250 + l - 1;
            PhonebookEntry &e = Phonebooks[size_t(m)][size_t(l)];
            e.Pos = QStringLiteral("%1").arg(l, 3, 10, QLatin1Char('0'));
            e.Nome = QStringLiteral("Contatto %1-%2").arg(m).arg(l);
            e.Numero = (i % 2 ? QStringLiteral("+39347%1") : QStringLiteral("347%1")).arg(2 * i);
        }
        PbLoaded[size_t(m)] = true;
    }
}

// The page shown and painted; milliseconds.
double showPage(frmMain &w)
{
    QElapsedTimer clock;
    clock.start();
    QString key = QStringLiteral("SMS_ARC");
    w.ShowSMSArchive(key);
    w.List1->viewport()->repaint();
    return clock.nsecsElapsed() / 1e6;
}

} // namespace

int main(int argc, char **argv)
{
    QTemporaryDir dir;
    BenchWindow::useFolders(dir);
    QApplication app(argc, argv);
    QCommandLineParser parser;
    const QCommandLineOption runsOption(QStringLiteral("runs"), QStringLiteral("Rounds to time."), QStringLiteral("N"),
                                        QStringLiteral("7"));
    const QCommandLineOption messagesOption(QStringLiteral("messages"), QStringLiteral("Messages in the archive."),
                                            QStringLiteral("N"), QStringLiteral("10000"));
    parser.addOptions({runsOption, messagesOption});
    parser.addHelpOption();
    parser.process(app);
    const int runs = qMax(1, parser.value(runsOption).toInt());
    const int messages = qMax(1, parser.value(messagesOption).toInt());

    Shell::InstallServices();
    PhoneModel = S45;
    HomePrefix = QStringLiteral("+39");
    Modulo1::InitTables();
    Connected = false;
    SmscNumber = QStringLiteral("+393401234567");
    SmscLoaded = true;
    AppSettings.SMSArcDir = dir.filePath(QStringLiteral("sms"));
    const int parts = BenchArchive::makeArchive(AppSettings.SMSArcDir, messages);
    fillPhonebooks();

    frmMain *w = Forms::instance<frmMain>();
    w->Form_Load();
    w->resize(940, 640);
    w->show();

    QList<double> raw, cold, warm;
    for (int round = 0; round <= runs; ++round) {
        QElapsedTimer clock;
        clock.start();
        BenchArchive::readBytesOnly(AppSettings.SMSArcDir);
        const double rawMs = clock.nsecsElapsed() / 1e6;
        DiskArchiveLoaded = false;
        const double coldMs = showPage(*w);
        const double warmMs = showPage(*w);
        if (round == 0)
            continue;   // the files and the pictures come into the caches
        raw << rawMs;
        cold << coldMs;
        warm << warmMs;
    }

    int rows = w->List1->topLevelItemCount();
    int named = 0;
    for (int i = 0; i < rows; ++i)
        named += w->List1->topLevelItem(i)->text(2).startsWith(u'+') ? 0 : 1;
    const double rawMs = BenchWindow::median(raw);
    std::printf("disk archive: %d messages, %d parts; %d rows, %d of them named; medians of %d rounds\n", messages,
                parts, rows, named, runs);
    std::printf("reading the files' bytes only: %8.1f ms\n", rawMs);
    std::printf("page, archive not loaded:      %8.1f ms  (%.2f x the read)\n", BenchWindow::median(cold),
                BenchWindow::median(cold) / rawMs);
    std::printf("page, archive in memory:       %8.1f ms  (%.2f x the read)\n", BenchWindow::median(warm),
                BenchWindow::median(warm) / rawMs);
    delete w;
    return rows > 0 ? 0 : 1;
}
