// Every loader of the program's own files fed with files that are not of
// its kind: a binary file, its own kind in UTF-16, its own kind cut short,
// a file of another of the program's formats renamed, and 100 MB. Each is
// refused with a reason the user can read, and the tables in memory, with
// their loaded flags, stay exactly as they were.

#include "addressbook/address_book.h"
#include "core/model_tables.h"
#include "files/address_book_csv.h"
#include "files/address_book_ri.h"
#include "files/file_io.h"
#include "files/phonebook_file.h"
#include "files/phonebook_text_files.h"
#include "files_test_tables.h"
#include "organiser/organiser_file.h"
#include "organiser/organiser_items.h"
#include "organiser/vcal_parser.h"
#include "sms/sms_table.h"
#include "test_support.h"

#include <QFile>
#include <QTest>

#include <functional>

using namespace FilesTest;

namespace {

constexpr quint8 S65 = 22;  // phonebooks, an address book, an organiser

enum class Loader { PhonebookFile, PhonebookCsv, AddressBookCsv, AddressBookRi, OrganiserFile };

// What the tables hold, in short: enough to see any change a load makes.
QStringList snapshot()
{
    QStringList s;
    for (int m = 0; m < PbMemoryCount; ++m)
        s << QStringLiteral("pb%1 %2/%3 %4 %5").arg(m).arg(PbUsed[m]).arg(PbCapacity[m]).arg(PbLoaded[m])
                 .arg(Phonebooks[m][1].Nome);
    s << QStringLiteral("vip %1 smsc %2").arg(PbLoaded[MemoryVipView]).arg(SmscNumber);
    s << QStringLiteral("book %1 %2").arg(AddressBook.size()).arg(AddressBookLoaded);
    for (const AddressBookEntry &c : std::as_const(AddressBook))
        s << QStringLiteral("contact %1 %2").arg(c.Pos).arg(c.Cognome);
    s << QStringLiteral("organiser %1 %2").arg(OrganiserItems.size()).arg(OrganiserLoaded);
    for (const OrganiserItem &item : std::as_const(OrganiserItems))
        s << QStringLiteral("item %1 %2 %3").arg(item.Pos).arg(item.Tipo, item.Testo);
    return s;
}

void sampleTables()
{
    PhoneModel = S65;
    Modulo1::InitTables();
    for (int m = 0; m < PbMemoryCount; ++m)
        memory(m, 3, 1);
    put(MemorySim, 1, QStringLiteral("Mario"), QStringLiteral("+39061234"));
    put(MemoryPhone, 1, QStringLiteral("Anna"), QStringLiteral("0612"));
    SmscNumber = QStringLiteral("+393359609600");
    SmscLoaded = true;
    AddressBookEntry rossi = contact(1, QStringLiteral("Rossi"), QStringLiteral("Mario"));
    rossi.Via = QStringLiteral("Via Roma, 3");
    AddressBook = {FreeAddressBookEntry(), rossi, contact(2, QStringLiteral("Bianchi"), QStringLiteral("Anna"))};
    AddressBookLoaded = true;
    OrganiserItems = {OrganiserItem{}};
    const QString object = QStringLiteral("BEGIN:VCALENDAR\r\nVERSION:1.0\r\nBEGIN:VEVENT\r\nDTSTART:20240311T093000\r\n"
                                          "DESCRIPTION:Test\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n");
    OrganiserItems.append(OrganiserItem{});
    QVERIFY(Modulo1::ParseVCalendar(object, 1, 5));
    OrganiserLoaded = true;
}

QString fileOf(Loader loader)
{
    switch (loader) {
    case Loader::PhonebookFile: return path(QStringLiteral("good.rub"));
    case Loader::PhonebookCsv: return path(QStringLiteral("good.csv"));
    case Loader::AddressBookCsv: return path(QStringLiteral("book.csv"));
    case Loader::AddressBookRi: return path(QStringLiteral("good.ri"));
    case Loader::OrganiserFile: return path(QStringLiteral("good.cal"));
    }
    return {};
}

// The good files of every kind, written by the program itself.
void writeGoodFiles()
{
    QVERIFY(Modulo1::SavePhonebookFile(fileOf(Loader::PhonebookFile), 0));
    QVERIFY(Modulo1::SavePhonebookCsv(fileOf(Loader::PhonebookCsv)));
    QVERIFY(Modulo1::SaveAddressBookCsv(fileOf(Loader::AddressBookCsv)));
    QVERIFY(Modulo1::SaveAddressBookRi(fileOf(Loader::AddressBookRi)));
    QVERIFY(Modulo1::SaveOrganiserFile(fileOf(Loader::OrganiserFile), OrgKind::All));
}

bool load(Loader loader, const QString &file)
{
    switch (loader) {
    case Loader::PhonebookFile: return Modulo1::LoadPhonebookFile(file, 255);
    case Loader::PhonebookCsv: return Modulo1::LoadPhonebookCsv(file);
    case Loader::AddressBookCsv: return Modulo1::LoadAddressBookCsv(file);
    case Loader::AddressBookRi: return Modulo1::LoadAddressBookRi(file);
    case Loader::OrganiserFile: return Modulo1::LoadOrganiserFile(file, OrgKind::All);
    }
    return false;
}

QByteArray utf16Of(const QByteArray &bytes)
{
    QByteArray out("\xFF\xFE", 2);
    for (const char c : bytes)
        out += QByteArray(1, c) + QByteArray(1, '\0');
    return out;
}

// The good file cut where the cut shows: inside the first entry of the
// phonebook CSV, inside a spreadsheet's quoted street of the address-book
// CSV, inside a record or an object otherwise.
QByteArray truncated(Loader loader, const QByteArray &good)
{
    switch (loader) {
    case Loader::PhonebookCsv:
        return good.left(good.indexOf("001,") + 6);
    case Loader::AddressBookCsv: {
        QByteArray quoted = good;
        quoted.replace("Via Roma  3", "\"Via Roma, 3\"");
        return quoted.left(quoted.indexOf("\"Via Roma") + 6);
    }
    default:
        return good.left(good.size() / 2 + 1);
    }
}

// A file of another of the program's formats.
Loader otherFormat(Loader loader)
{
    switch (loader) {
    case Loader::PhonebookFile: return Loader::AddressBookRi;
    case Loader::PhonebookCsv: return Loader::PhonebookFile;
    case Loader::AddressBookCsv: return Loader::AddressBookRi;
    case Loader::AddressBookRi: return Loader::PhonebookCsv;
    case Loader::OrganiserFile: return Loader::AddressBookRi;
    }
    return loader;
}

} // namespace

class tst_foreign_files : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        TestSupport::resetProgramState();
        PhonebookStore::resetForTests();
        Modulo1::ResetSmsTableState();
    }

    void refusedWithTheTablesAsTheyWere_data()
    {
        QTest::addColumn<int>("loader");
        QTest::addColumn<QString>("kind");
        const QList<std::pair<Loader, const char *>> loaders = {
            {Loader::PhonebookFile, "phonebook file"},     {Loader::PhonebookCsv, "phonebook CSV"},
            {Loader::AddressBookCsv, "address-book CSV"}, {Loader::AddressBookRi, "address-book file"},
            {Loader::OrganiserFile, "organiser file"},
        };
        for (const auto &[loader, name] : loaders)
            for (const char *kind : {"binary", "UTF-16", "truncated", "another format", "100 MB"})
                QTest::addRow("%s, %s", name, kind) << int(loader) << QString::fromLatin1(kind);
    }
    void refusedWithTheTablesAsTheyWere()
    {
        QFETCH(int, loader);
        QFETCH(QString, kind);
        const Loader l = Loader(loader);
        sampleTables();
        writeGoodFiles();
        const QByteArray good = bytesOf(fileOf(l));
        QVERIFY(!good.isEmpty());
        const QString file = path(QStringLiteral("foreign"));
        if (kind == u"binary") {
            QByteArray noise(3000, '\0');
            for (int i = 0; i < noise.size(); ++i)
                noise[i] = char((i * 131 + 7) % 251);
            QVERIFY(write(file, noise));
        } else if (kind == u"UTF-16") {
            QVERIFY(write(file, utf16Of(good)));
        } else if (kind == u"truncated") {
            QVERIFY(write(file, truncated(l, good)));
        } else if (kind == u"another format") {
            QVERIFY(write(file, bytesOf(fileOf(otherFormat(l)))));
        } else {
            QFile big(file);
            QVERIFY(big.open(QIODevice::WriteOnly));
            QVERIFY(big.resize(100 * 1024 * 1024));   // sparse: no room taken
        }
        const QStringList before = snapshot();
        FileIo::Refuse(QStringLiteral("stale"));
        QVERIFY(!load(l, file));
        QCOMPARE(snapshot(), before);
        const QString reason = FileIo::LastRefusal();
        QVERIFY2(reason.contains(QStringLiteral("foreign")) && reason != u"stale", qPrintable(reason));

        // The good file still loads.
        QVERIFY(load(l, fileOf(l)));
        QVERIFY(FileIo::LastRefusal().isEmpty());
    }
};

QTEST_GUILESS_MAIN(tst_foreign_files)
#include "tst_foreign_files.moc"
