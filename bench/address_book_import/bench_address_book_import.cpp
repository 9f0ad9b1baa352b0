// The address-book import of a Google CSV export through its windows, as
// the user runs it: the import window reads the file, the column mapping
// is confirmed as preselected, and the window lists every contact (its
// numbers cleaned for the phone). For `--rows` contacts (20 000 by
// default), each with a name, a mobile and an office number, an e-mail
// address and an address, as Google writes them:
//   - the processor time of the import (user and system);
//   - the program's peak resident size after it, and before it (the
//     program, Qt and the file written), and their difference: what the
//     import itself held at its most.
// Each run is a process of its own, so that its peak is its own; the
// figures are the medians of `--runs` runs (5 by default).
//
//   bench_address_book_import [--rows N] [--runs N]
//
// The bench prints figures; it never fails.

#include "support/bench_window.h"

#include "core/app_settings.h"
#include "core/model_tables.h"
#include "shell/installed_services.h"
#include "shell/ui/forms.h"
#include "files/import_export/ui/frm_ie.h"
#include "files/import_export/ui/frm_imp_rub_ind.h"
#include "files/import_export/ui/frm_pre_imp_rub_ind.h"

#include <QApplication>
#include <QComboBox>
#include <QCommandLineParser>
#include <QFile>
#include <QLineEdit>
#include <QProcess>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QTreeWidget>

#include <sys/resource.h>

#include <cstdio>

namespace {

// A Google CSV export of `rows` contacts.
QByteArray googleCsv(int rows)
{
    QByteArray csv = "Name,Given Name,Family Name,E-mail 1 - Type,E-mail 1 - Value,Phone 1 - Type,Phone 1 - Value,"
                     "Phone 2 - Type,Phone 2 - Value,Address 1 - Type,Address 1 - Street,Address 1 - City,"
                     "Address 1 - Postal Code,Address 1 - Country\r\n";
    for (int r = 0; r < rows; ++r) {
        const QByteArray n = QByteArray::number(r);
        const QByteArray digits = QByteArray::number(1000000 + r % 9000000);
        csv += "Anna Rossi " + n + ",Anna,Rossi " + n + ",* Home,anna" + n + "@example.org,Mobile,+39 333 " + digits
             + ",Work,+39 06 " + digits + ",Home,Via Roma " + n + ",Roma,00100,Italia\r\n";
    }
    return csv;
}

double cpuSeconds()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_utime.tv_sec + usage.ru_stime.tv_sec + (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

double peakMegabytes()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss / 1024.0;
}

// One import in this process: "cpu <s> before <MB> after <MB> listed <n>".
int importOnce(QApplication &app, int rows, const QTemporaryDir &dir)
{
    Q_UNUSED(app);
    const QString path = dir.filePath(QStringLiteral("google.csv"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(googleCsv(rows)) < 0)
        return 1;
    file.close();
    PhoneModel = 22;  // S65: its contacts keep what Google's export gives
    Modulo1::InitTables();
    Shell::InstallServices();
    frmIE *ie = Forms::instance<frmIE>();
    ie->cmbImpRub->setCurrentIndex(0);
    ie->txtFile[0]->setText(path);
    ie->optImpRubAll->setChecked(true);
    // The mapping as preselected, confirmed once it shows.
    QTimer ok;
    ok.setInterval(1);
    QObject::connect(&ok, &QTimer::timeout, &ok, [&ok] {
        if (auto *mapping = qobject_cast<frmPreImpRubInd *>(QApplication::activeModalWidget())) {
            ok.stop();
            mapping->pOK_Click();
        }
    });
    ok.start();
    const double before = peakMegabytes();
    const double start = cpuSeconds();
    auto *window = new frmImpRubInd(ie);
    const bool read = window->Form_Load();
    const double cpu = cpuSeconds() - start;
    const double after = peakMegabytes();
    std::printf("cpu %.3f before %.1f after %.1f listed %d\n", cpu, before, after,
                read ? window->Lista->topLevelItemCount() : -1);
    delete window;
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    QTemporaryDir dir;
    BenchWindow::useFolders(dir);
    QApplication app(argc, argv);
    QCommandLineParser parser;
    const QCommandLineOption rowsOption(QStringLiteral("rows"), QStringLiteral("Contacts in the file."), QStringLiteral("N"),
                                        QStringLiteral("20000"));
    const QCommandLineOption runsOption(QStringLiteral("runs"), QStringLiteral("Runs, each a process."), QStringLiteral("N"),
                                        QStringLiteral("5"));
    const QCommandLineOption onceOption(QStringLiteral("once"), QStringLiteral("One import in this process."));
    parser.addOption(rowsOption);
    parser.addOption(runsOption);
    parser.addOption(onceOption);
    parser.addHelpOption();
    parser.process(app);
    const int rows = std::max(1, parser.value(rowsOption).toInt());
    if (parser.isSet(onceOption))
        return importOnce(app, rows, dir);
    const int runs = std::max(1, parser.value(runsOption).toInt());
    QList<double> cpu, before, after, held;
    int listed = 0;
    for (int run = 0; run < runs; ++run) {
        QProcess child;
        child.start(QCoreApplication::applicationFilePath(),
                    {QStringLiteral("--once"), QStringLiteral("--rows"), QString::number(rows)});
        if (!child.waitForFinished(-1) || child.exitCode() != 0) {
            std::printf("run %d failed: %s\n", run, child.readAllStandardError().constData());
            return 0;
        }
        const QStringList words = QString::fromUtf8(child.readAllStandardOutput()).trimmed().split(u' ');
        if (words.size() < 8) {
            std::printf("run %d: no figures\n", run);
            return 0;
        }
        cpu << words[1].toDouble();
        before << words[3].toDouble();
        after << words[5].toDouble();
        held << words[5].toDouble() - words[3].toDouble();
        listed = words[7].toInt();
    }
    std::printf("%d Google rows, %d listed, %d runs (medians):\n", rows, listed, runs);
    std::printf("  processor time   %8.0f ms\n", BenchWindow::median(cpu) * 1000);
    std::printf("  peak before      %8.1f MB\n", BenchWindow::median(before));
    std::printf("  peak after       %8.1f MB\n", BenchWindow::median(after));
    std::printf("  held by import   %8.1f MB\n", BenchWindow::median(held));
    std::printf("figure: cpu_ms %.0f\nfigure: peak_mb %.1f\n", BenchWindow::median(cpu) * 1000, BenchWindow::median(after));
    return 0;
}
