// The address-book import of a contact program's CSV whose rows hold long
// " ::: " lists of numbers (Google's "Phone 1 - Value"), each row read as
// the import window reads it (the file, the preselection of its columns,
// each row into a contact):
//   - one row of 3 600 numbers (a number in another notation every tenth;
//     61 000 characters, within the 64 K a line may hold);
//   - 40 rows of 2 000 numbers each (1.6 MB);
// the processor time of each, and of the same reading with half the
// numbers, whose ratio to it stays near 2 for a reading linear in them.
//
//   bench_address_book_csv [--runs N]
//
// Each figure is the median of the runs. The bench prints figures; it never
// fails.

#include "core/string_table.h"
#include "files/import_export/address_book_import.h"
#include "files/import_export/outlook_express_csv.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>

namespace {

double median(QList<double> values)
{
    std::sort(values.begin(), values.end());
    return values.isEmpty() ? 0 : values.at(values.size() / 2);
}

// A Google CSV of `rows` rows of `numbers` numbers each.
QByteArray googleCsv(int rows, int numbers)
{
    QByteArray csv = "Given Name,Family Name,Phone 1 - Type,Phone 1 - Value\r\n";
    for (int r = 0; r < rows; ++r) {
        QStringList list;
        for (int i = 0; i < numbers; ++i) {
            const QString digits = QString::number(r * numbers + i).rightJustified(7, u'0');
            list << QStringLiteral("333") + digits;
            if (i % 10 == 0)
                list << QStringLiteral("+39 333 ") + digits;
        }
        csv += QStringLiteral("Anna%1,Alfa,Mobile,").arg(r).toUtf8() + list.join(QStringLiteral(" ::: ")).toUtf8() + "\r\n";
    }
    return csv;
}

// The seconds the import takes to read the file at `path` into contacts.
double secondsToRead(const QString &path, qsizetype &told)
{
    QElapsedTimer timer;
    timer.start();
    const ImportExport::CsvTable table = ImportExport::readAddressBookCsv(path);
    QStringList captions;
    for (int k = 0; k < ImportExport::MappedFieldCount; ++k)
        captions << Txt(ImportExport::FirstFieldCaption + k);
    const QList<int> fields = ImportExport::columnFieldsOf(QList<bool>(table.titles.size(), true),
                                                           ImportExport::preselectFields(table.titles, captions, table.layout));
    QStringList notTaken;
    for (const QStringList &row : table.rows)
        ImportExport::contactFromCsv(row, fields, table.layout, &notTaken);
    told = notTaken.size();
    return double(timer.nsecsElapsed()) / 1e9;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    const QCommandLineOption runsOption(QStringLiteral("runs"), QStringLiteral("Runs per figure."), QStringLiteral("N"),
                                        QStringLiteral("5"));
    parser.addOption(runsOption);
    parser.addHelpOption();
    parser.process(app);
    const int runs = std::max(1, parser.value(runsOption).toInt());
    QTemporaryDir dir;
    std::printf("%-28s %10s %10s %8s %8s\n", "file", "seconds", "half", "ratio", "told");
    for (const auto &[rows, numbers] : {std::pair{1, 3600}, std::pair{40, 2000}}) {
        double seconds[2];
        qsizetype told = 0;
        for (const int half : {0, 1}) {
            const QString path = dir.filePath(QStringLiteral("rows%1-%2.csv").arg(rows).arg(half));
            QFile file(path);
            if (!file.open(QIODevice::WriteOnly) || file.write(googleCsv(rows, half ? numbers / 2 : numbers)) < 0)
                return 1;
            file.close();
            QList<double> times;
            for (int run = 0; run < runs; ++run)
                times << secondsToRead(path, told);
            seconds[half] = median(times);
        }
        std::printf("%2d row(s) of %5d numbers      %10.3f %10.3f %8.2f %8lld\n", rows, numbers, seconds[0], seconds[1],
                    seconds[0] / std::max(seconds[1], 1e-9), qlonglong(told));
    }
    return 0;
}
