// bench_explorer_show_folder: what showing a big folder costs.
//
// The control is loaded as the program loads it (registration record,
// plugin, class factory) from the library of this build. One listing of
// 10 000 files of ten kinds is loaded into a folder; then, in 15 rounds,
// interleaved:
//   show:   opening the loaded folder again (ChangeDir), which rebuilds and
//           sorts its 10 000 rows;
//   resort: sorting the shown rows again (the list's own sort, with the
//           rows already built).
// Printed: the first load, and the median and spread of each per row, in
// both display modes.
//
// Run: QT_QPA_PLATFORM=offscreen build/bench/explorer_show_folder/bench_explorer_show_folder

#include "folder_host.h"
#include "platform/control_library.h"

#include <QAbstractItemModel>
#include <QAbstractItemView>
#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

constexpr int kRows = 10000;
constexpr int kRounds = 15;

QVariant bigListing()
{
    const QStringList kinds{"jpg", "gif", "mid", "txt", "png", "amr", "bmp", "vcf", "jad", "3gp"};
    QStringList k, names, sizes, times, perms;
    for (int i = 0; i < kRows; ++i) {
        // Names in a shuffled order, mixed case, so that sorting has work to do.
        const int n = (i * 7919) % kRows;
        k << QStringLiteral("F");
        names << QStringLiteral("%1ile %2.%3").arg(n % 2 ? u'f' : u'F').arg(n).arg(kinds.at(n % kinds.size()));
        sizes << QString::number(n * 37);
        times << QStringLiteral("20050315T1510%1").arg(n % 60, 2, 10, QChar(u'0'));
        perms << QStringLiteral("RWD");
    }
    return Brunvex::MakeFolderListing(k, names, sizes, times, perms);
}

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

void report(const char *what, const std::vector<double> &ms)
{
    const auto [lo, hi] = std::minmax_element(ms.begin(), ms.end());
    std::printf("  %-8s median %7.2f us/row  (%.1f ms per folder; min %.1f, max %.1f ms)\n", what,
                median(ms) * 1000.0 / kRows, median(ms), *lo, *hi);
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QTemporaryDir config;
    qputenv("XDG_CONFIG_HOME", config.path().toLocal8Bit());
    ControlLibrary::setDefaultServerPathForTests(QCoreApplication::applicationDirPath()
                                                 + QStringLiteral("/../../src/libbrunvex.so"));
    for (const Brunvex::VisMode mode : {Brunvex::modeTreeList, Brunvex::modeListOnly}) {
        FolderHost host;
        if (!host.BV) {
            std::fprintf(stderr, "no control: %s\n", qPrintable(host.error));
            return 1;
        }
        host.answer = false;
        host.resize(900, 600);
        host.BV->widget()->resize(900, 600);
        host.BV->setMode(mode);
        host.show();
        QApplication::processEvents();

        QString root = QStringLiteral("/");
        QVariant listing = QVariantList{QStringList{"D"}, QStringList{"big"}, QStringList{""}, QStringList{""},
                                        QStringList{""}};
        host.BV->LoadFolder(root, listing);
        QString path = QStringLiteral("/big");
        QVariant big = bigListing();
        QElapsedTimer timer;
        timer.start();
        host.BV->LoadFolder(path, big);
        host.BV->ChangeDir(path);
        QApplication::processEvents();
        const double first = timer.nsecsElapsed() / 1e6;
        if (host.rows()->rowCount() != kRows + (mode == Brunvex::modeListOnly ? 1 : 0)) {
            std::fprintf(stderr, "expected %d rows, got %d\n", kRows, host.rows()->rowCount());
            return 1;
        }

        std::vector<double> show, resort;
        for (int round = 0; round < kRounds; ++round) {
            timer.restart();
            QString again = path;
            host.BV->ChangeDir(again);
            QApplication::processEvents();
            show.push_back(timer.nsecsElapsed() / 1e6);

            timer.restart();
            host.rows()->sort(3, Qt::AscendingOrder);
            QApplication::processEvents();
            resort.push_back(timer.nsecsElapsed() / 1e6);
        }
        std::printf("%s, %d files:\n", mode == Brunvex::modeTreeList ? "tree and list" : "list only", kRows);
        std::printf("  load     %7.2f us/row  (%.1f ms: listing read, entries, first display)\n", first * 1000.0 / kRows,
                    first);
        report("show", show);
        report("resort", resort);
    }
    return 0;
}
