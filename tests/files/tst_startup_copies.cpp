// The automatic copies of start and exit in the program folder: "Kalo.rub"
// and "SL45.ri" written at exit and read back at start; without
// "Kalo.rub" the address book is still read; a model without an address
// book reads no "SL45.ri"; a failed write keeps the earlier copy.

#include "core/model_tables.h"
#include "addressbook/address_book_page.h"
#include "files/address_book_ri.h"
#include "files/phonebook_file.h"
#include "files/startup_copies.h"
#include "files_test_tables.h"
#include "phonebook/automatic_copy.h"
#include "sms/sms_table.h"
#include "test_support.h"

#include <QTest>

using namespace FilesTest;

class TestStartupCopies : public QObject
{
    Q_OBJECT

    void tables()
    {
        for (int m = 0; m < 4; ++m)
            memory(m, 2, 1);
        put(MemorySim, 2, QStringLiteral("Mario"), QStringLiteral("+39061234"));
        SmscLoaded = true;
        AddressBook = {FreeAddressBookEntry(), contact(3, QStringLiteral("Rossi"), QStringLiteral("Anna"))};
        AddressBookLoaded = true;
    }

private slots:
    void init()
    {
        TestSupport::resetProgramState();
        PhonebookStore::resetForTests();
        Modulo1::ResetSmsTableState();
        PhoneModel = 5; // S45: an address book
    }

    void writtenAtExitReadAtStart()
    {
        tables();
        StartupCopies::saveAtExit(true, true);
        QVERIFY(QFile::exists(path(PhonebookStartupCopy)));
        QVERIFY(QFile::exists(path(AddressBookPage::AutomaticCopyFile)));
        PhonebookStore::resetForTests();
        AddressBookTable::resetForTests();
        QVERIFY(StartupCopies::loadAtStart());
        QCOMPARE(Phonebooks[MemorySim][2].Nome, QStringLiteral("Mario"));
        QVERIFY(PbLoaded[MemoryVipView]);
        QCOMPARE(AddressBook.size(), 2);
        QCOMPARE(AddressBook.at(1).Cognome, QStringLiteral("Rossi"));
        QVERIFY(AddressBookLoaded);
    }

    void addressBookReadWithoutPhonebookCopy()
    {
        tables();
        StartupCopies::saveAtExit(false, true);
        QVERIFY(!QFile::exists(path(PhonebookStartupCopy)));
        AddressBookTable::resetForTests();
        QVERIFY(!StartupCopies::loadAtStart());
        QCOMPARE(AddressBook.size(), 2);
    }

    void noAddressBookModelReadsNoRi()
    {
        tables();
        StartupCopies::saveAtExit(true, true);
        AddressBookTable::resetForTests();
        PhoneModel = 0; // no address book
        QVERIFY(StartupCopies::loadAtStart());
        QCOMPARE(AddressBook.size(), 1);
        QVERIFY(!AddressBookLoaded);
    }

    void phonebookCopyThroughItsHook()
    {
        // The phonebook's working copy "tmp.rub" goes through the hook this
        // subsystem installs.
        tables();
        QVERIFY(Modulo1::WritePbReadAllCopy());
        PhonebookStore::resetForTests();
        QVERIFY(Modulo1::LoadPhonebookFile(Modulo1::PbReadAllCopyPath(), 255));
        QCOMPARE(Phonebooks[MemorySim][2].Numero, QStringLiteral("+39061234"));
    }

    void failedExitWriteKeepsTheOldCopy()
    {
        tables();
        StartupCopies::saveAtExit(true, false);
        const QByteArray good = bytesOf(path(PhonebookStartupCopy));
        PbLoaded[MemoryOwnNumbers] = false; // not connected: the save refuses
        StartupCopies::saveAtExit(true, false);
        QCOMPARE(bytesOf(path(PhonebookStartupCopy)), good);
    }
};

QTEST_GUILESS_MAIN(TestStartupCopies)
#include "tst_startup_copies.moc"
