// Reading an address book's "export all" with a 30 KB photo on every
// contact (as Apple writes it, tests/support/address_book_exports.h) the
// three ways a vCard file is read: the address book's import, the
// phonebook import and the desktop contacts; for 300, 1 000 and 3 000
// contacts (12.8, 43 and 128 MB):
//   - the processor time of each reading, and set against the time a plain
//     read of the same bytes takes (open, read all, close);
//   - the most memory the program held (its peak resident size) after the
//     readings of each size (the plain reads, which hold a whole file, come
//     after all of them).
//
//   bench_vcard_exports [--runs N] [--photo KB]
//
// Each figure is the median of the runs. The bench prints figures; it never
// fails.

#include "address_book_exports.h"
#include "addressbook/address_book.h"
#include "core/model_tables.h"
#include "files/import_export/address_book_import.h"
#include "files/import_export/phonebook_candidates.h"
#include "outlook/folder_reading.h"
#include "outlook/outlook_store.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <functional>

#include <sys/resource.h>
#include <time.h>

namespace {

double processorSeconds(const std::function<void()> &work)
{
    timespec start{}, end{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &start);
    work();
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &end);
    return double(end.tv_sec - start.tv_sec) + double(end.tv_nsec - start.tv_nsec) / 1e9;
}

double median(QList<double> values)
{
    std::sort(values.begin(), values.end());
    return values.isEmpty() ? 0 : values.at(values.size() / 2);
}

long peakResidentMb()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss / 1024;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    parser.addHelpOption();
    const QCommandLineOption runsOption(QStringLiteral("runs"), QStringLiteral("Runs of each."), QStringLiteral("n"),
                                        QStringLiteral("3"));
    const QCommandLineOption photoOption(QStringLiteral("photo"), QStringLiteral("Octets of each photo, in KB."),
                                         QStringLiteral("kb"), QStringLiteral("30"));
    parser.addOption(runsOption);
    parser.addOption(photoOption);
    parser.process(app);
    const int runs = std::max(1, parser.value(runsOption).toInt());
    const int photo = std::max(1, parser.value(photoOption).toInt()) * 1024;

    QTemporaryDir dir;
    qputenv("MARENTIX_HOME", dir.filePath(QStringLiteral("program")).toLocal8Bit());
    PhoneModel = 11; // S55
    std::printf("peak resident size before: %ld MB\n", peakResidentMb());
    struct Size
    {
        int contacts = 0;
        QString folder, file;
        double megabytes = 0;
        QList<double> book, phonebook, desktop, plain;
        qsizetype read[3] = {};
        long peak = 0;
    };
    QList<Size> sizes(3);
    sizes[0].contacts = 300;
    sizes[1].contacts = 1000;
    sizes[2].contacts = 3000;
    // The readings first, each size with its peak; the plain reads, which
    // hold a whole file, after all of them.
    for (Size &size : sizes) {
        size.folder = dir.filePath(QStringLiteral("export%1").arg(size.contacts));
        QDir().mkpath(size.folder);
        size.file = size.folder + QStringLiteral("/export.vcf");
        if (!TestSupport::writeExportWithPhotos(size.file, TestSupport::ExportForm::Apple30, size.contacts, photo)) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(size.file));
            return 1;
        }
        size.megabytes = double(QFileInfo(size.file).size()) / (1024 * 1024);
        for (int run = 0; run < runs; ++run) {
            size.book << processorSeconds([&] { size.read[0] = ImportExport::readAddressBookVCardFolder(size.folder, true).contacts.size(); });
            size.phonebook << processorSeconds([&] { size.read[1] = ImportExport::readPhonebookVCardFolder(size.folder).rows.size(); });
            size.desktop << processorSeconds([&] {
                QList<SkippedItem> skipped;
                const std::optional<OutlookFolder> f = OutlookFolder::openPath(OutlookFolderKind::Contacts, size.folder, false);
                size.read[2] = f ? FolderReading::contacts(*f, {}, skipped).size() : 0;
            });
        }
        size.peak = peakResidentMb();
    }
    for (Size &size : sizes) {
        for (int run = 0; run < runs; ++run)
            size.plain << processorSeconds([&] {
                QFile f(size.file);
                if (f.open(QIODevice::ReadOnly))
                    f.readAll();
            });
        const double p = median(size.plain);
        std::printf("%5d contacts, %6.1f MB (plain read %.3f s), peak resident size after its readings %ld MB:\n",
                    size.contacts, size.megabytes, p, size.peak);
        const QList<QPair<const char *, double>> figures{{"address book import", median(size.book)},
                                                         {"phonebook import", median(size.phonebook)},
                                                         {"desktop contacts", median(size.desktop)}};
        for (int i = 0; i < 3; ++i)
            std::printf("    %-20s %6.3f s  %7.1f MB/s  x%5.1f of plain  %lld read\n", figures[i].first, figures[i].second,
                        size.megabytes / figures[i].second, p > 0 ? figures[i].second / p : 0,
                        static_cast<long long>(size.read[i]));
        QFile::remove(size.file);
    }
    return 0;
}
