// Saving and loading the program's own files, as the ratio of the time
// taken to the time plain file calls need to write and read the same bytes
// (open, write, flush and close; open, read all, close):
//   - the phonebook file of four memories of 250 entries each;
//   - the address book of 500 contacts as ".ri" file and as CSV file.
//
//   bench_file_formats [--runs N]
//
// Each run times the program's save, the plain write, the program's load
// and the plain read one after the other (interleaved, so a busy machine
// weighs on both sides alike); each figure is the median of the runs. The
// CSV load writes every line to the debug log, as the program does.

#include "addressbook/address_book.h"
#include "codecs/hex_codec.h"
#include "core/model_tables.h"
#include "files/address_book_csv.h"
#include "files/address_book_ri.h"
#include "files/phonebook_file.h"
#include "phonebook/phonebook_store.h"
#include "sms/sms_table.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <functional>

namespace {

double median(QList<double> values)
{
    std::sort(values.begin(), values.end());
    return values.isEmpty() ? 0 : values.at(values.size() / 2);
}

double seconds(const std::function<bool()> &step)
{
    QElapsedTimer timer;
    timer.start();
    if (!step())
        std::fprintf(stderr, "a step failed\n");
    return double(timer.nsecsElapsed()) / 1e9;
}

bool plainWrite(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    const bool ok = file.write(bytes) == bytes.size() && file.flush();
    file.close();
    return ok;
}

bool plainRead(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) && !file.readAll().isEmpty();
}

void fillPhonebooks()
{
    for (int m = 0; m < PbMemoryCount; ++m) {
        PbCapacity[m] = PbMaxLocations;
        PbUsed[m] = PbMaxLocations;
        PbMaxNameLen[m] = 16;
        PbLoaded[m] = true;
        for (int l = 1; l <= PbMaxLocations; ++l) {
            PhonebookEntry &e = Phonebooks[m][l];
            e.Pos = QString::number(l).rightJustified(3, u'0');
            e.Nome = QStringLiteral("Contact %1-%2").arg(m).arg(l);
            e.Numero = QStringLiteral("+3906%1%2").arg(m).arg(l, 6, 10, QLatin1Char('0'));
        }
    }
    SmscNumber = QStringLiteral("+393359609600");
    SmscLoaded = true;
}

void fillAddressBook()
{
    AddressBook = {FreeAddressBookEntry()};
    for (int i = 1; i <= 500; ++i) {
        AddressBookEntry c;
        c.Pos = qint16(i - 1);
        c.Cognome = QStringLiteral("Rossi%1").arg(i);
        c.Nome = QStringLiteral("Mario");
        c.NumCasa = QStringLiteral("06%1").arg(i, 7, 10, QLatin1Char('0'));
        c.NumCell = QStringLiteral("+39333%1").arg(i, 7, 10, QLatin1Char('0'));
        c.Via = QStringLiteral("Via Roma %1").arg(i);
        c.Citta = QStringLiteral("Roma");
        c.Email = QStringLiteral("mario%1@example.org").arg(i);
        AddressBook.append(c);
    }
    AddressBook.removeFirst(); // 500 contacts, the first at element 0
    AddressBookLoaded = true;
}

struct Figures
{
    QList<double> save, write, load, read;
    void print(const char *what, qint64 bytes) const
    {
        const double s = median(save), w = median(write), l = median(load), r = median(read);
        std::printf("%-34s %8lld bytes  save %8.3f ms (x%6.1f of plain write %.3f ms)  load %8.3f ms (x%6.1f of plain read %.3f ms)\n",
                    what, static_cast<long long>(bytes), s * 1e3, w > 0 ? s / w : 0, w * 1e3, l * 1e3, r > 0 ? l / r : 0,
                    r * 1e3);
    }
};

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    parser.addHelpOption();
    const QCommandLineOption runsOption(QStringLiteral("runs"), QStringLiteral("Runs of each."), QStringLiteral("n"),
                                        QStringLiteral("21"));
    parser.addOption(runsOption);
    parser.process(app);
    const int runs = std::max(1, parser.value(runsOption).toInt());

    QTemporaryDir dir;
    qputenv("MARENTIX_HOME", dir.filePath(QStringLiteral("program")).toLocal8Bit());
    PhoneModel = 5;
    Modulo1::FillAppNames();
    Modulo1::InitTables();

    const QString rub = dir.filePath(QStringLiteral("bench.rub"));
    const QString rubPlain = dir.filePath(QStringLiteral("plain.rub"));
    const QString ri = dir.filePath(QStringLiteral("bench.ri"));
    const QString riPlain = dir.filePath(QStringLiteral("plain.ri"));
    const QString csv = dir.filePath(QStringLiteral("bench.csv"));
    const QString csvPlain = dir.filePath(QStringLiteral("plain.csv"));

    fillPhonebooks();
    fillAddressBook();
    // The vCards built once: a save of a book read from a phone or a file
    // writes the cards it holds.
    if (!Modulo1::SaveAddressBookRi(ri) || !Modulo1::SavePhonebookFile(rub, 0) || !Modulo1::SaveAddressBookCsv(csv)) {
        std::fprintf(stderr, "cannot write the files\n");
        return 1;
    }
    QFile f1(rub), f2(ri), f3(csv);
    f1.open(QIODevice::ReadOnly);
    f2.open(QIODevice::ReadOnly);
    f3.open(QIODevice::ReadOnly);
    const QByteArray rubBytes = f1.readAll(), riBytes = f2.readAll(), csvBytes = f3.readAll();
    const QList<AddressBookEntry> book = AddressBook; // with its vCards built

    Figures phonebook, riFile, csvFile;
    for (int run = 0; run < runs; ++run) {
        phonebook.save << seconds([&] { return Modulo1::SavePhonebookFile(rub, 0); });
        phonebook.write << seconds([&] { return plainWrite(rubPlain, rubBytes); });
        phonebook.load << seconds([&] { return Modulo1::LoadPhonebookFile(rub, 255); });
        phonebook.read << seconds([&] { return plainRead(rubPlain); });

        AddressBook = book;
        riFile.save << seconds([&] { return Modulo1::SaveAddressBookRi(ri); });
        riFile.write << seconds([&] { return plainWrite(riPlain, riBytes); });
        riFile.load << seconds([&] { return Modulo1::LoadAddressBookRi(ri); });
        riFile.read << seconds([&] { return plainRead(riPlain); });

        csvFile.save << seconds([&] { return Modulo1::SaveAddressBookCsv(csv); });
        csvFile.write << seconds([&] { return plainWrite(csvPlain, csvBytes); });
        csvFile.load << seconds([&] { return Modulo1::LoadAddressBookCsv(csv); });
        csvFile.read << seconds([&] { return plainRead(csvPlain); });
    }
    std::printf("median of %d runs\n", runs);
    phonebook.print("phonebook file, 4 x 250 entries", rubBytes.size());
    riFile.print("address book .ri, 500 contacts", riBytes.size());
    csvFile.print("address book CSV, 500 contacts", csvBytes.size());
    return 0;
}
