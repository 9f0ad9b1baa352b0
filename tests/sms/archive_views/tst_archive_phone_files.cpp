// The phone-side SMS archive over the program's own OBEX file operations,
// against the simulated phone's "SMS Archive" folder: reading the archive,
// writing a message into it and reading it back, deleting its file, and
// moving a message of the phone's memories into it end to end (copy,
// read back, then AT+CMGD).

#include "archive_fixtures.h"
#include "obex_fixture.h"

#include "core/app_settings.h"
#include "core/file_services.h"
#include "core/model_tables.h"
#include "link/link_state.h"
#include "obex/obex_state.h"
#include "obex/sms_archive_folder.h"
#include "phonesim/sms_commands.h"
#include "platform/user_prompts.h"
#include "sms/archive/archive_copies.h"
#include "sms/archive/archive_deletion.h"
#include "sms/archive/archive_loading.h"
#include "sms/archive/archive_read_back.h"
#include "sms/archive/archive_services.h"
#include "sms/archive/archive_tables.h"
#include "sms/archive/sms_move.h"
#include "sms/sms_reader.h"
#include "sms/sms_services.h"
#include "sms/sms_table.h"

#include <QTest>

using LinkFixture::Kind;
using ObexFixture::ModelPhoneOnLink;
using namespace ArchiveFixtures;

namespace {

// Model number given both to ObexFixture::reset and to PhoneModel, so the fixture and the program
// agree on the phone. The links below are opened with the matching "s65" name.
constexpr int S65 = 22;
// Has no slash at either end: folder() splits the path at each slash, and the tests append
// "/Inbox" or "/Sent" to it.
const QString kArchive = QStringLiteral("Data/SMS Archive");
const QString kNumber = QStringLiteral("+393471234567");

} // namespace

// Each test builds its own ModelPhoneOnLink, prepares the simulated phone through it, runs the
// program's functions and then compares two sides: the program's tables (FlexArchive, SmsTable)
// and what the phone really holds. Those tables and the Connected flag are globals, so init() has
// to reset them before a link is opened.
class tst_archive_phone_files : public QObject
{
    Q_OBJECT

private:
    // Made anew in init() and dropped in cleanup(), so neither queued answers nor recorded
    // messages pass from one test to the next.
    std::unique_ptr<Prompts::ScriptedPrompts> prompts;

    PhoneSim::PhoneFileSystem::Node *folder(ModelPhoneOnLink &link, const QString &path)
    {
        return link.obex.files().find(path.split(u'/'));
    }

private slots:
    void init()
    {
        // State is cleared before the tables are set up and the services installed, so that no
        // test starts with entries left by another.
        resetArchiveState();
        ObexFixture::reset(S65);
        PhoneModel = S65;
        // Emptied so that the loading code has to find the folder itself. Otherwise the comparison
        // with kArchive in readWriteAndDelete could pass on an old value.
        SmsArchiveFolder.clear();
        Modulo1::InitTables();
        ObexFixture::installServices();
        SmsServices::install();
        SmsArchiveServices::install();
        prompts = std::make_unique<Prompts::ScriptedPrompts>();
    }
    void cleanup()
    {
        prompts.reset();
        PhoneArchiveHooks::resetForTests();
    }

    void readWriteAndDelete()
    {
        ModelPhoneOnLink link(Kind::Serial, QStringLiteral("s65"));
        QVERIFY(link.open());
        Connected = true;
        ObexFixture::scaleWaits(0.05, link.obex);
        auto &fs = link.obex.files();
        // The image is kept in the form of an archive file, a received message, and so it goes
        // into Inbox under a name ending in .smi.
        const QByteArray stored = singleFile(QStringLiteral("01"), deliverPdu(QStringLiteral("from the phone"), kNumber));
        fs.addFile(folder(link, kArchive + QStringLiteral("/Inbox")), QStringLiteral("Anna (04711).smi"), stored);

        // Reading: the folder found, its file read, OBEX mode left.
        QVERIFY(Modulo1::LoadFlexArchive());
        QCOMPARE(SmsArchiveFolder, kArchive);
        // Entries count from 1, so an upper bound of 1 means exactly one message.
        QCOMPARE(FlexArchive.UBound(), 1);
        QCOMPARE(FlexArchive.element(1)->File, kArchive + QStringLiteral("/Inbox/Anna (04711).smi"));
        QCOMPARE(FlexArchive.element(1)->Sms.Testo, QStringLiteral("from the phone"));
        QVERIFY(!ObexMode);

        // Writing: a message of the disk archive into the phone's archive,
        // read back from the phone.
        DiskArchiveLoaded = true;
        // Status 3 with a submit PDU makes a sent message, which is why the copy is expected under
        // Sent. The entry exists only in memory; its path is set by hand and no disk file is
        // written.
        const int onDisk = DiskArchive.append(entryOf(submitPdu(QStringLiteral("to the phone"), kNumber), 3));
        DiskArchive.element(onDisk)->File = QStringLiteral("\\out\\x.smo");
        // Left empty, so the test names no target folder and the copy has to choose one.
        QString defaultFolder;
        QVERIFY(Modulo1::CopySmsDiskToFlex(onDisk, defaultFolder));
        QCOMPARE(FlexArchive.UBound(), 2);
        // Copied now because entry 2 disappears with the deletion, while the later checks still
        // need its path.
        const QString written = FlexArchive.element(2)->File;
        QVERIFY2(written.startsWith(kArchive + QStringLiteral("/Sent/")), qPrintable(written));
        QVERIFY(Modulo1::ArchiveFileHolds(OriginFlexArchive, 2));
        QCOMPARE(fs.fileData(written).size(), 181);

        // Deleting its file on the phone.
        QVERIFY(Modulo1::MarkFlexSmsDeleted(2));
        QVERIFY(Modulo1::DeleteFlexSmsFiles());
        QVERIFY(fs.fileData(written).isEmpty());
        // Empty data alone could also mean a file of zero length, so the folder listing is checked
        // as well.
        QVERIFY(!fs.entries(kArchive + QStringLiteral("/Sent")).contains(Modulo1::FileNameOfPath(written)));
        QCOMPARE(FlexArchive.UBound(), 1);
    }

    void moveIntoThePhoneArchive()
    {
        ModelPhoneOnLink link(Kind::Serial, QStringLiteral("s65"));
        auto &sms = PhoneSim::smsStoreOf(link.phone);
        // Put into the store before ReadSmsMemory runs. The key 2 is the slot number that comes
        // back as SmsTable[2] and is passed to Move.
        sms.memory("SM").messages.insert(2, PhoneSim::SimSms{1, deliverPdu(QStringLiteral("move me"), kNumber).toLatin1()});
        QVERIFY(link.open());
        Connected = true;
        ObexFixture::scaleWaits(0.05, link.obex);
        Modulo1::ReadSmsMemory();
        QVERIFY(SmsTableLoaded);
        QVERIFY(SmsTable[2].inUse());

        SmsMove::LoadTarget(SmsMove::Target::PhoneArchive);
        QVERIFY(FlexArchiveLoaded);
        prompts->answers = {Prompts::Yes};
        const SmsMove::Outcome outcome = SmsMove::Move({2}, SmsMove::Target::PhoneArchive);
        // Printed before the comparison, because a failing QCOMPARE leaves the test function at
        // once.
        if (outcome != SmsMove::Outcome::Done)
            qInfo().noquote() << ObexFixture::logText().right(6000) << prompts->messages();
        QCOMPARE(outcome, SmsMove::Outcome::Done);
        QCOMPARE(prompts->messages(), QStringList{QStringLiteral("Move message:\r\n\r\nmove me\r\n\r\nin archive?")});
        // On the phone's file system, and gone from the SIM.
        QCOMPARE(fs_entries(link, kArchive + QStringLiteral("/Inbox")).size(), 1);
        // The deletion is checked on the phone, in the program's table and in the count for status
        // 1, since each could go out of step with the others.
        QVERIFY(!sms.memory("SM").messages.contains(2));
        QVERIFY(!SmsTable[2].inUse());
        QCOMPARE(SmsStatusCounts[1], qint16(0));
    }

    void aRefusedUploadKeepsTheMessage()
    {
        ModelPhoneOnLink link(Kind::Serial, QStringLiteral("s65"));
        auto &sms = PhoneSim::smsStoreOf(link.phone);
        sms.memory("SM").messages.insert(1, PhoneSim::SimSms{1, deliverPdu(QStringLiteral("keep me"), kNumber).toLatin1()});
        QVERIFY(link.open());
        Connected = true;
        ObexFixture::scaleWaits(0.05, link.obex);
        Modulo1::ReadSmsMemory();
        SmsMove::LoadTarget(SmsMove::Target::PhoneArchive);
        // The phone's file system is full: the upload is refused.
        link.obex.files().setCapacity(link.obex.files().used());
        // The user agrees to the move, so the Stopped below comes from the phone and not from a
        // declined question.
        prompts->answers = {Prompts::Yes};
        QCOMPARE(SmsMove::Move({1}, SmsMove::Target::PhoneArchive), SmsMove::Outcome::Stopped);
        QCOMPARE(prompts->messages().last(), QStringLiteral("Message not moved."));
        // The copy has to succeed before the original is deleted. With the upload refused, the
        // message must still be in the SIM and in the table.
        QVERIFY(sms.memory("SM").messages.contains(1));
        QVERIFY(SmsTable[1].inUse());
    }

private:
    // Names of the plain files in a folder. Entries ending in a slash are subfolders and ".folder"
    // is no message, so both are left out and the size of the list counts archive files only.
    QStringList fs_entries(ModelPhoneOnLink &link, const QString &path)
    {
        QStringList files;
        for (const QString &e : link.obex.files().entries(path))
            if (!e.endsWith(u'/') && e != u".folder")
                files << e;
        return files;
    }
};

// Runs the tests under a QCoreApplication, without a window system. The moc file is included after
// it because the Q_OBJECT class is declared in this source file and not in a header.
QTEST_GUILESS_MAIN(tst_archive_phone_files)
#include "tst_archive_phone_files.moc"
