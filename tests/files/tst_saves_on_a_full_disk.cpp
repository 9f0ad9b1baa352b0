// Every whole-file save of the program on a full disk: the save reports
// the failure, the file it would have replaced keeps every octet, and no
// temporary file is left beside it. Each save first writes its file once
// while there is room; then the tables change, the disk fills, and the
// save runs again.

#include "addressbook/address_book.h"
#include "addressbook/caller_groups.h"
#include "calls/operator_cache_file.h"
#include "calls/operator_tables.h"
#include "core/app_settings.h"
#include "core/config_ini.h"
#include "core/model_tables.h"
#include "files/address_book_csv.h"
#include "files/address_book_ri.h"
#include "files/import_export/export_request.h"
#include "files/import_export/netscape_ldif.h"
#include "files/import_export/outlook_express_csv.h"
#include "files/import_export/palm_desktop_csv.h"
#include "files/import_export/vcard_folder.h"
#include "files/phonebook_file.h"
#include "files/phonebook_text_files.h"
#include "files/sms_text_export.h"
#include "files_test_tables.h"
#include "full_disk.h"
#include "media/binary_files.h"
#include "organiser/organiser_file.h"
#include "organiser/organiser_items.h"
#include "organiser/vcal_parser.h"
#include "platform/app_paths.h"
#include "platform/vb.h"
#include "sms/archive/distribution_list_file.h"
#include "sms/sms_table.h"
#include "test_support.h"

#include <QDir>
#include <QTest>

#include <functional>

using namespace FilesTest;

namespace {

// One save under test: `run` performs it and `file` names the file it replaces, so that the test
// can compare its octets and list its folder. The two must be kept in step by hand, as some saves,
// such as SaveDistributionLists, take no path.
struct Save {
    QString file;                    // below the program folder
    std::function<bool()> run;       // the save, true when it reports success
};

ImportExport::ExportRequest contactsTo(const QString &file)
{
    ImportExport::ExportRequest r;
    r.addressBook = true;
    r.home = r.mobile = r.work = false;
    r.appName = QStringLiteral("Marenta S45");
    r.path = path(file);
    return r;
}

// The lambdas capture nothing; they read the global tables and build their paths only when called.
// That is why one Save can run twice and have new content the second time, and why listing the
// keys for the data rows writes no file.
QMap<QString, Save> saves()
{
    QMap<QString, Save> s;
    s[QStringLiteral("phonebook file")] = {QStringLiteral("Kalo.rub"), [] { return Modulo1::SavePhonebookFile(path(QStringLiteral("Kalo.rub")), 0); }};
    s[QStringLiteral("phonebook CSV")] = {QStringLiteral("book.csv"), [] { return Modulo1::SavePhonebookCsv(path(QStringLiteral("book.csv"))); }};
    s[QStringLiteral("phonebook text")] = {QStringLiteral("book.txt"), [] { return Modulo1::SavePhonebookText(path(QStringLiteral("book.txt"))); }};
    s[QStringLiteral("address-book CSV")] = {QStringLiteral("ab.csv"), [] { return Modulo1::SaveAddressBookCsv(path(QStringLiteral("ab.csv"))); }};
    s[QStringLiteral("address-book file")] = {QStringLiteral("SL45.ri"), [] { return Modulo1::SaveAddressBookRi(path(QStringLiteral("SL45.ri"))); }};
    s[QStringLiteral("organiser file")] = {QStringLiteral("promemoria.cal"), [] { return Modulo1::SaveOrganiserFile(path(QStringLiteral("promemoria.cal")), OrgKind::All); }};
    s[QStringLiteral("distribution lists")] = {QStringLiteral("distrib.lst"), [] { return Modulo1::SaveDistributionLists(); }};
    s[QStringLiteral("caller groups")] = {QStringLiteral("custom.grp"), [] { return Modulo1::SaveGroupNames(); }};
    s[QStringLiteral("operator list")] = {QStringLiteral("reti.op"), [] { return Modulo1::SaveOperatorFile(path(QStringLiteral("reti.op"))); }};
    // The 300 octets follow the size of AddressBook: two entries after round 0 give 'C', three
    // after round 1 give 'D'. Both contents have the same length, so only comparing the octets
    // tells them apart.
    s[QStringLiteral("binary file")] = {QStringLiteral("logo.bmp"), [] {
        return Modulo1::WriteBinaryFile(path(QStringLiteral("logo.bmp")), QByteArray(300, char('A' + AddressBook.size())));
    }};
    s[QStringLiteral("config.ini")] = {QStringLiteral("config.ini"), [] {
        Modulo1::WriteConfigIni();
        return true;   // it reports nothing: only the file is checked
    }};
    s[QStringLiteral("SMS text copy")] = {QStringLiteral("sms.txt"), [] {
        QString name = path(QStringLiteral("sms.txt"));
        QString folder;
        return Modulo1::ExportSmsText(1, 0, name, folder);
    }};
    s[QStringLiteral("Outlook Express CSV")] = {QStringLiteral("oe.csv"), [] { return ImportExport::ExportOutlookExpressCsv(contactsTo(QStringLiteral("oe.csv"))); }};
    s[QStringLiteral("Netscape LDIF")] = {QStringLiteral("ns.ldif"), [] { return ImportExport::ExportNetscapeLdif(contactsTo(QStringLiteral("ns.ldif"))); }};
    s[QStringLiteral("Palm Desktop CSV")] = {QStringLiteral("palm.csv"), [] { return ImportExport::ExportPalmDesktopCsv(contactsTo(QStringLiteral("palm.csv"))); }};
    // The export is given the folder, but the file watched is one card in it. The first contact
    // stays Mario Rossi in both rounds so that the second run aims at the same card; a card for
    // the contact added in round 1 would show up in the folder listing.
    s[QStringLiteral("vCard folder")] = {QStringLiteral("cards/Mario Rossi.vcf"), [] { return ImportExport::ExportVCardFolder(contactsTo(QStringLiteral("cards"))); }};
    return s;
}

// Tables with something in every one of them; `round` changes what they hold.
void fillTables(int round)
{
    // Both names have five letters, so a rewritten file can keep its old length and still differ.
    const QString name = round == 0 ? QStringLiteral("Mario") : QStringLiteral("Maria");
    for (int m = 0; m < PbMemoryCount; ++m)
        memory(m, 3, 1);
    put(MemorySim, 1, name, QStringLiteral("+39061234"));
    SmscNumber = QStringLiteral("+393359609600");
    SmscLoaded = true;
    AddressBookEntry c = contact(1, QStringLiteral("Rossi"), QStringLiteral("Mario"));
    c.NumCell = round == 0 ? QStringLiteral("+39333") : QStringLiteral("+39334");
    // The free entry takes index 0 and the contact index 1. Assigning the whole table keeps round
    // 1 from piling up on round 0.
    AddressBook = {FreeAddressBookEntry(), c};
    if (round == 1)
        AddressBook << contact(2, QStringLiteral("Bianchi"), name);
    AddressBookLoaded = true;
    // Back to two blank items before the parse, so both rounds start from the same table.
    OrganiserItems = {OrganiserItem{}, OrganiserItem{}};
    QVERIFY(Modulo1::ParseVCalendar(QStringLiteral("BEGIN:VCALENDAR\r\nVERSION:1.0\r\nBEGIN:VEVENT\r\n"
                                                   "DTSTART:20240311T093000\r\nDESCRIPTION:%1\r\nEND:VEVENT\r\n"
                                                   "END:VCALENDAR\r\n").arg(name),
                                    1, 5));
    DistributionLists = {DistributionList{vb::FixedWidth(name, 30), {}}};
    Modulo1::InitGroupNames();
    CallerGroups[2].Nome = name;
    OperatorNames = {OperatorEntry::of(u"22201", name)};
    SmsTable[1].Stato = 1;
    SmsTable[1].Numero = QStringLiteral("+39061234");
    SmsTable[1].Testo = name;
    // The one field of AppSettings that differs between the rounds, which gives WriteConfigIni a
    // changed value to write.
    AppSettings.SMSArcDir = path(round == 0 ? QStringLiteral("sms") : QStringLiteral("sms2"));
}

} // namespace

class tst_saves_on_a_full_disk : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls this before each data row, so no save sees the tables of the row before. The
    // model is set after the reset, and before InitTables runs with it.
    void init()
    {
        TestSupport::resetProgramState();
        PhonebookStore::resetForTests();
        Modulo1::ResetSmsTableState();
        PhoneModel = 5; // S45
        Modulo1::InitTables();
    }

    // A row carries just the key, a QString that Qt Test can store and fetch; the test looks the
    // Save up again.
    void failsAndKeepsTheOldFile_data()
    {
        QTest::addColumn<QString>("save");
        for (const QString &name : saves().keys())
            QTest::newRow(qPrintable(name)) << name;
    }
    void failsAndKeepsTheOldFile()
    {
        QFETCH(QString, save);
        const Save s = saves().value(save);
        TestSupport::FullDisk disk(AppPaths::programFolder());
        fillTables(0);
        QVERIFY(s.run());
        const QString file = path(s.file);
        QFile before(file);
        QVERIFY(before.open(QIODevice::ReadOnly));
        const QByteArray old = before.readAll();
        // Closed before the second save, because on Windows an open handle can keep a file from
        // being replaced. The save would then fail for that reason and not for the full disk.
        before.close();
        // An empty old file would prove nothing: a save that cut the file to zero length would
        // leave it equal.
        QVERIFY(!old.isEmpty());
        // Lists the folder of the file itself, which for the vCard case is `cards` and not the
        // program folder.
        const QStringList filesBefore = QDir(QFileInfo(file).path()).entryList(QDir::Files);

        fillTables(1);
        disk.fill();
        const bool reported = s.run();
        if (save != u"config.ini")
            QVERIFY2(!reported, disk.how());
        QFile after(file);
        QVERIFY(after.open(QIODevice::ReadOnly));
        // This catches a save that writes straight into its target: opening the file with
        // truncation would already have lost the old octets.
        QCOMPARE(after.readAll(), old);
        // Nothing beside it but the debug log, which may tell of the failure.
        QStringList filesAfter = QDir(QFileInfo(file).path()).entryList(QDir::Files);
        filesAfter.removeAll(QStringLiteral("debug22.dat"));
        QCOMPARE(filesAfter, filesBefore);
    }
};

QTEST_GUILESS_MAIN(tst_saves_on_a_full_disk)
#include "tst_saves_on_a_full_disk.moc"
