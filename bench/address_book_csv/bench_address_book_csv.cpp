// The address-book import of a contact program's CSV whose rows hold long
// " ::: " lists of numbers (Google's "Phone 1 - Value"), each row read as
// the import window reads it (the file, the preselection of its columns,
// each row into a contact):
//   - one row of 3 600 numbers (a number in another notation every tenth;
//     61 000 characters, within the 64 K a line may hold);
//   - 40 rows of 2 000 numbers each (1.6 MB);
// the processor time of each, and of the same reading with half the
// numbers, whose ratio to it stays near 2 for a reading linear in them;
// and `--rows` ordinary rows of an Outlook CSV (a home, an office and a
// mobile number each, as people write them, with the home country Italy):
// the time per row ("figure: ordinary_row_us").
//
//   bench_address_book_csv [--runs N] [--rows N] [--no-lists]
//
// (--no-lists: the ordinary rows alone, as an instruction count under
// valgrind's callgrind wants them.)
//
// Each figure is the median of the runs. The bench prints figures; it never
// fails.

#include "core/app_settings.h"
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

// An Outlook CSV of `rows` ordinary contacts: a home, an office and a
// mobile number each, in the notations people write.
QByteArray ordinaryCsv(int rows)
{
    QByteArray csv = "First Name,Last Name,Home Phone,Business Phone,Mobile Phone\r\n";
    for (int r = 0; r < rows; ++r) {
        // Each number of a row its own digits.
        const QByteArray home = QByteArray::number(1000000 + r % 9000000);
        const QByteArray office = QByteArray::number(1000000 + (r * 7 + 3) % 9000000);
        const QByteArray mobile = QByteArray::number(1000000 + (r * 13 + 5) % 9000000);
        csv += "Anna" + QByteArray::number(r) + ",Rossi,06 " + home.left(4) + ' ' + home.mid(4) + ",+39 02 " + office
             + (r % 5 == 0 ? ",+44 (0)20 7946 " + mobile.right(4) : ",+39 333 " + mobile) + "\r\n";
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
    const QCommandLineOption rowsOption(QStringLiteral("rows"), QStringLiteral("Ordinary rows."), QStringLiteral("N"),
                                        QStringLiteral("5000"));
    const QCommandLineOption noListsOption(QStringLiteral("no-lists"), QStringLiteral("The ordinary rows alone."));
    parser.addOption(runsOption);
    parser.addOption(rowsOption);
    parser.addOption(noListsOption);
    parser.addHelpOption();
    parser.process(app);
    const int runs = std::max(1, parser.value(runsOption).toInt());
    const int ordinaryRows = std::max(1, parser.value(rowsOption).toInt());
    QTemporaryDir dir;
    std::printf("%-28s %10s %10s %8s %8s\n", "file", "seconds", "half", "ratio", "told");
    for (const auto &[rows, numbers] : {std::pair{1, 3600}, std::pair{40, 2000}}) {
        if (parser.isSet(noListsOption))
            break;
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
    {
        HomePrefix = QStringLiteral("+39");
        const QString path = dir.filePath(QStringLiteral("ordinary.csv"));
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(ordinaryCsv(ordinaryRows)) < 0)
            return 1;
        file.close();
        QList<double> times;
        qsizetype told = 0;
        for (int run = 0; run < runs; ++run)
            times << secondsToRead(path, told);
        std::printf("%5d ordinary rows              %10.3f %10s %8s %8lld\n", ordinaryRows, median(times), "", "", qlonglong(told));
        std::printf("figure: ordinary_row_us %.3f\n", median(times) * 1e6 / ordinaryRows);
        HomePrefix.clear();
    }
    return 0;
}
