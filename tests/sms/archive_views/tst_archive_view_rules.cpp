// The SMS archive's pages and commands without a window: the rows of both
// archive pages, the edit and reply states, the pane's number tooltip, the
// folder name rule and the folder commands on a temporary archive, the
// drag feedback and the drop matrix, the moves of archive files, and the
// deletion in both archives.

#include "archive_fixtures.h"

#include "core/app_settings.h"
#include "core/file_services.h"
#include "core/string_table.h"
#include "link/link_state.h"
#include "platform/user_prompts.h"
#include "sms/archive/archive_file_moves.h"
#include "sms/archive/archive_folder_commands.h"
#include "sms/archive/archive_list_rows.h"
#include "sms/archive/archive_loading.h"
#include "sms/archive/archive_paths.h"
#include "sms/archive/archive_services.h"
#include "sms/archive/archive_writers.h"
#include "sms/archive/long_sms_grouping.h"
#include "sms/archive/sms_command_states.h"
#include "sms/archive/sms_drop.h"
#include "sms/sms_deletion.h"
#include "sms/sms_table.h"
#include "sms/stored_record.h"

#include <QDir>
#include <QFileInfo>
#include <QTest>

using namespace ArchiveFixtures;

namespace {

// The number init() files under the contact Anna, so its messages show her name. kOther has no
// contact, so rows and file names show the number itself.
const QString kAnnaNumber = QStringLiteral("+393471234567");
const QString kOther = QStringLiteral("+39055123456");

// A message appended to DiskArchive and written as its archive file into
// `folder` (empty: the default folder by status); its index.
int archived(const QString &pdu, int stato, const QString &folder = QString())
{
    // The new entry's index is also stored in the entry, then used to save it. Indexes count from
    // 1, which leaves 0 free to report a failed save; in that case the entry stays in the table.
    const int index = DiskArchive.append(entryOf(pdu, stato));
    DiskArchive.element(index)->Indice = index;
    QString key = folder;
    if (!Modulo1::SaveSmsFile(*DiskArchive.element(index), QString(), key, index))
        return 0;
    // Set here because the entry was put in directly and not by LoadDiskArchive.
    DiskArchiveLoaded = true;
    return index;
}

// Reduces rows to their number column, so that one comparison checks which messages are listed, in
// what order, and that none appears twice.
QStringList numbers(const QList<SmsListPage::Row> &rows)
{
    QStringList out;
    for (const SmsListPage::Row &row : rows)
        out << row.number;
    return out;
}

// Translates the archive key to a host path first. The result is false both for a missing path and
// for a plain file of that name.
bool folderExists(const QString &key)
{
    return QFileInfo(Modulo1::ArchiveHostPath(key)).isDir();
}

} // namespace

// The tests call the rules behind the pages and commands directly and look at three things: the
// rows or states returned, the entries of DiskArchive and FlexArchive, and the files of the
// temporary archive. Table and files have to change together, so most commands are checked on
// both. The tables and flags are globals shared by all tests, and init() puts them back before
// each one.
class tst_archive_view_rules : public QObject
{
    Q_OBJECT

private:
    // Stands in for the user: a test queues answers before a command and reads the questions shown
    // afterwards.
    std::unique_ptr<Prompts::ScriptedPrompts> prompts;

private slots:
    // Runs before each test, and before each data row of a test with a _data function, so every
    // row starts from an empty archive.
    void init()
    {
        resetArchiveState();
        SmsArchiveServices::install();
        PhoneArchiveHooks::resetForTests();
        // Cleared each time because phoneRowsCopiedIntoArchiveFolders sets it, while the refusal
        // of a drop onto the phone in archivedRowsMovedWithEveryPart depends on there being no
        // connection.
        Connected = false;
        addContact(4, QStringLiteral("Anna"), kAnnaNumber);
        prompts = std::make_unique<Prompts::ScriptedPrompts>();
    }
    void cleanup() { prompts.reset(); }

    // --- The rows of the pages ---------------------------------------------

    void diskRowsByFolder()
    {
        // The order of these calls fixes the numbers expected below: 1 in \in, 2 in \Work, 3 in
        // \Work\2004. The long message then takes 4 and 5, one entry for each of its two parts.
        archived(deliverPdu(QStringLiteral("in the root folder"), kAnnaNumber), 1, QStringLiteral("\\in"));
        archived(submitPdu(QStringLiteral("work"), kOther), 3, QStringLiteral("\\Work"));
        QDir().mkpath(Modulo1::ArchiveHostPath(u"\\Work\\2004"));
        archived(submitPdu(QStringLiteral("old work"), kOther), 3, QStringLiteral("\\Work\\2004"));
        const int longFirst = archiveLongOnDisk(QString(200, u'L'), 0x1234);
        QCOMPARE(longFirst, 4);
        // No stamp, and a length that is no length: no row.
        const int blank = archived(deliverPdu(QStringLiteral("blank"), kOther), 1, QStringLiteral("\\in"));
        // Changed after saving, so the file on disk is intact and only the table entry lacks a
        // date. The negative length below is set the same way.
        DiskArchive.element(blank)->Sms.setData(QStringLiteral("   "));
        const int negative = archived(deliverPdu(QStringLiteral("negative"), kOther), 1, QStringLiteral("\\in"));
        DiskArchive.element(negative)->Sms.Lunghezza = -1;

        // The root lists every message once (part 2 of the long one has no row).
        QCOMPARE(numbers(ArchiveListPage::Rows(OriginDiskArchive, QStringLiteral("SMS_ARC"))),
                 (QStringList{"0001", "0002", "0003", "0004"}));
        // A folder lists only what lies directly in it.
        QCOMPARE(numbers(ArchiveListPage::Rows(OriginDiskArchive, QStringLiteral("\\Work"))), QStringList{"0002"});
        QCOMPARE(numbers(ArchiveListPage::Rows(OriginDiskArchive, QStringLiteral("\\Work\\2004"))),
                 QStringList{"0003"});
        // The long message was archived without naming a folder and is listed here. Entries 6 and
        // 7 lie in \in too, but are left out for their blank date and negative length.
        QCOMPARE(numbers(ArchiveListPage::Rows(OriginDiskArchive, QStringLiteral("\\in"))),
                 (QStringList{"0001", "0004"}));
        QCOMPARE(numbers(ArchiveListPage::Rows(OriginDiskArchive, QStringLiteral("\\out"))), QStringList{});

        // List positions count from 0 and message numbers from 1, so rows.at(3) is message 0004.
        const QList<SmsListPage::Row> rows = ArchiveListPage::Rows(OriginDiskArchive, QStringLiteral("SMS_ARC"));
        QCOMPARE(rows.at(0).party, QStringLiteral("Anna"));
        QCOMPARE(rows.at(1).party, kOther);        // no contact: the number
        // Among these rows the received single message has picture 65 and the sent one 67; a long
        // message has pictures of its own.
        QCOMPARE(rows.at(0).picture, 65);
        QCOMPARE(rows.at(1).picture, 67);
        QCOMPARE(rows.at(3).picture, 118);         // complete long message, received
        // The preview shows 152 of the 200 characters. That is what a seven-bit part holds beside
        // a header with a 16-bit reference number: 160 characters less 8 for the header. The
        // reference 0x1234 does not fit into 8 bits.
        QCOMPARE(rows.at(3).preview, QString(152, u'L'));
        QCOMPARE(rows.at(0).memoryPicture, 0);
        // The folder key "SMS" stands for the root.
        QCOMPARE(ArchiveListPage::FolderKeyOf(QStringLiteral("SMS"), OriginDiskArchive), QStringLiteral("SMS_ARC"));
        // The same key leads to a different root for each origin, SMS_ARC on the disk and SMS_MMC
        // on the phone. Keys of real folders pass through unchanged.
        QCOMPARE(ArchiveListPage::FolderKeyOf(QStringLiteral("SMS"), OriginFlexArchive), QStringLiteral("SMS_MMC"));
        QCOMPARE(ArchiveListPage::FolderKeyOf(QStringLiteral("\\in"), OriginDiskArchive), QStringLiteral("\\in"));
    }

    void rowNumbersAndDateOrder()
    {
        // Numbers are padded with zeros to four digits, but a longer one is not cut: 7 gives 0007
        // and 12345 stays whole.
        QCOMPARE(SmsListPage::IndexText(7, OriginDiskArchive), QStringLiteral("0007"));
        QCOMPARE(SmsListPage::IndexText(12345, OriginFlexArchive), QStringLiteral("12345"));
        DiskArchiveLoaded = true;
        // The stamps are pairs of digits from year to second: 10 01 01 10 00 00 is 1 January 2010,
        // 10:00, and 09 12 31 23 59 00 is 31 December 2009, 23:59. The later date is appended
        // first on purpose.
        for (const char *stamp : {"10010110000000", "09123123590000"}) {
            const int i = DiskArchive.append(entryOf(deliverPdu(QStringLiteral("x"), kOther, QLatin1String(stamp)), 1));
            // Only the table is filled. Both entries may share this path because no file is
            // written for them.
            DiskArchive.element(i)->File = QStringLiteral("\\in\\x.smi");
        }
        // The rows come in table order, so 2010 is at position 0 and 2009 at position 1; sorting
        // is left to the stamp.
        const QList<SmsListPage::Row> rows = ArchiveListPage::Rows(OriginDiskArchive, QStringLiteral("SMS_ARC"));
        QCOMPARE(rows.size(), 2);
        // 31/12/2009 sorts before 01/01/2010 by the hidden stamp, not by the date text.
        QVERIFY(rows.at(1).sortStamp < rows.at(0).sortStamp);
        // The visible text starts with the day, and "31" compares greater than "01". Sorting by it
        // would put 2009 after 2010.
        QVERIFY(rows.at(1).date > rows.at(0).date);
    }

    void phoneRowsAndAPartWithoutItsFirst()
    {
        const QString folder = QStringLiteral("Data/SMS Archive/Inbox");
        // At 152 characters a part, 400 characters make three parts of 152, 152 and 96. The list
        // counts from 0, so positions 0 and 2 are parts 1 and 3.
        const QStringList images = longImages(QString(400, u'p'), kOther, 0x0777, true);
        FlexArchiveLoaded = true;
        // Part 1 and 3 of a message in Inbox (part 2 missing), one single in Sent.
        for (int part : {0, 2}) {
            // The image is a whole stored record, while entryOf wants only the PDU, so that is
            // taken out first.
            const int i = FlexArchive.append(entryOf(StoredSmsRecord::PduOf(images.at(part)), 1));
            FlexArchive.element(i)->Indice = i;
            // Both parts name the same file, as parts of one long message do.
            FlexArchive.element(i)->File = folder + QStringLiteral("/long (00001).smi");
        }
        const int single = FlexArchive.append(entryOf(submitPdu(QStringLiteral("s"), kOther), 3));
        FlexArchive.element(single)->File = QStringLiteral("Data/SMS Archive/Sent/s (12345).smo");
        // The entries were appended by hand, so the message lists have to be rebuilt before any
        // rows are asked for.
        Modulo1::RebuildSmsLists();
        const QList<SmsListPage::Row> inbox = ArchiveListPage::Rows(OriginFlexArchive, folder);
        // Two entries of one long message give a single row, numbered after the first of them.
        QCOMPARE(numbers(inbox), QStringList{"0001"});
        QCOMPARE(inbox.at(0).picture, 121);       // parts missing
        QCOMPARE(inbox.at(0).memoryPicture, ArchiveListPage::PhoneArchivePicture);
        // The root gathers the messages of all subfolders. Number 0002 is absent because that
        // entry is the long message's third part, shown through row 0001.
        QCOMPARE(numbers(ArchiveListPage::Rows(OriginFlexArchive, QStringLiteral("SMS_MMC"))),
                 (QStringList{"0001", "0003"}));
        // The archive folder's own path is not the root key SMS_MMC. It lists what lies directly
        // in it, and here the messages are in Inbox and Sent.
        QCOMPARE(numbers(ArchiveListPage::Rows(OriginFlexArchive, QStringLiteral("Data/SMS Archive"))), QStringList{});
    }

    // --- Command states and the tooltip ---------------------------------------

    void editAndReply_data()
    {
        QTest::addColumn<QString>("tag");
        QTest::addColumn<int>("stato");
        // False means that ForSelection returns no value at all, which differs from a value with
        // both commands off.
        QTest::addColumn<bool>("changes");
        QTest::addColumn<bool>("edit");
        QTest::addColumn<bool>("reply");
        // Replying goes with a received message in either archive. Editing goes with a sent one,
        // but only in the disk archive, so a sent message in the phone archive offers neither.
        QTest::newRow("disk, received") << "SMS_ARC" << 1 << true << false << true;
        QTest::newRow("disk, sent") << "SMS_ARC" << 3 << true << true << false;
        QTest::newRow("phone archive, received") << "SMS_MMC" << 1 << true << false << true;
        QTest::newRow("phone archive, sent") << "SMS_MMC" << 3 << true << false << false;
        // For a phone folder the tag alone decides: the result is empty although an entry numbered
        // 1 exists.
        QTest::newRow("phone folder") << "SMS_SIM" << 1 << false << false << false;
    }

    void editAndReply()
    {
        QFETCH(QString, tag);
        QFETCH(int, stato);
        QFETCH(bool, changes);
        QFETCH(bool, edit);
        QFETCH(bool, reply);
        SmsArchiveList &list = tag == u"SMS_MMC" ? FlexArchive : DiskArchive;
        // A received PDU is used for each row, even those with status 3. The expected states
        // therefore follow the stored status and not the kind of PDU.
        list.append(entryOf(deliverPdu(QStringLiteral("x"), kOther), stato));
        const std::optional<SmsCommandStates::EditReply> states = SmsCommandStates::ForSelection(tag, QStringLiteral("0001"));
        // Checked before the value is read, since dereferencing an empty optional is undefined.
        // The later lines are guarded by the same flag.
        QCOMPARE(states.has_value(), changes);
        if (changes)
            QCOMPARE(*states, (SmsCommandStates::EditReply{edit, reply}));
        // A row that names no entry offers neither.
        if (changes)
            QCOMPARE(*SmsCommandStates::ForSelection(tag, QStringLiteral("0009")), SmsCommandStates::EditReply{});
    }

    void numberTooltip_data()
    {
        QTest::addColumn<QString>("selection");
        // An empty tip means that no tooltip is shown. A number without a contact still gets one,
        // with the "Not in phonebook" text.
        QTest::addColumn<QString>("tip");
        QTest::newRow("a contact's number, spaces around") << "  +393471234567 " << "Anna [+393471234567]";
        QTest::newRow("nobody's number") << "0551234" << "Not in phonebook [0551234]";
        // Spaces around a selection are ignored, but one between the digits means it is not taken
        // as a number.
        QTest::newRow("spaces between the digits") << "055 1234" << "";
        QTest::newRow("a word") << "Anna" << "";
        QTest::newRow("nothing selected") << "" << "";
        // A plus sign followed by 21 digits: a selection this long gives no tooltip, although it
        // consists of digits only.
        QTest::newRow("21 characters") << "+123456789012345678901" << "";
    }

    void numberTooltip()
    {
        QFETCH(QString, selection);
        QFETCH(QString, tip);
        QCOMPARE(SmsCommandStates::NumberTooltip(selection), tip);
    }

    // --- Folder commands -----------------------------------------------------------

    void folderNameRule_data()
    {
        QTest::addColumn<QString>("name");
        // An empty parent stands for the root of the archive.
        QTest::addColumn<QString>("parent");
        QTest::addColumn<bool>("allowed");
        QTest::newRow("in") << "in" << "" << false;
        // The names in and out are refused at any level and in any case, unlike received and sent,
        // which are refused only at the root.
        QTest::newRow("OUT below a folder") << "OUT" << "\\Work" << false;
        QTest::newRow("Received at the root") << "received" << "" << false;
        QTest::newRow("Sent at the root") << "SENT" << "" << false;
        QTest::newRow("Received below a folder") << "Received" << "\\Work" << true;
        QTest::newRow("a colon") << "a:b" << "" << false;
        QTest::newRow("a slash") << "a/b" << "" << false;
        QTest::newRow("a question mark") << "why?" << "" << false;
        QTest::newRow("an apostrophe") << "Anna's" << "" << false;
        // Two dots mean the parent folder in a path, so they cannot serve as a folder's own name.
        QTest::newRow("dots") << ".." << "" << false;
        QTest::newRow("empty") << "" << "" << false;
        QTest::newRow("taken") << "Work" << "" << false;
        // Must be refused even where the host's file system tells upper from lower case and would
        // allow both folders.
        QTest::newRow("taken in another case") << "work" << "" << false;
        QTest::newRow("free") << "Family" << "" << true;
    }

    void folderNameRule()
    {
        QFETCH(QString, name);
        QFETCH(QString, parent);
        QFETCH(bool, allowed);
        // Made for each row, because the two "taken" rows need an existing \Work and init() has
        // cleared the archive before them.
        QDir().mkpath(Modulo1::ArchiveHostPath(u"\\Work"));
        QCOMPARE(ArchiveFolders::NameAllowed(name, parent), allowed);
    }

    void newFolder()
    {
        QDir().mkpath(Modulo1::ArchiveHostPath(u"\\Work"));
        // The result is the key of the new folder, built as parent, backslash and name. An empty
        // parent gives a top-level key such as \Family, and an empty result means that nothing was
        // created.
        QCOMPARE(ArchiveFolders::CreateFolder(QStringLiteral("\\Work"), QStringLiteral("2005")),
                 QStringLiteral("\\Work\\2005"));
        QVERIFY(folderExists(QStringLiteral("\\Work\\2005")));
        QCOMPARE(ArchiveFolders::CreateFolder(QString(), QStringLiteral("Family")), QStringLiteral("\\Family"));
        // A folder that is there already is no new folder.
        QCOMPARE(ArchiveFolders::CreateFolder(QString(), QStringLiteral("Family")), QString());
        // Cuts off the last name. For a top-level folder the result is empty, the same form in
        // which CreateFolder and NameAllowed take the root.
        QCOMPARE(ArchiveFolders::ParentKey(QStringLiteral("\\Work\\2005")), QStringLiteral("\\Work"));
        QCOMPARE(ArchiveFolders::ParentKey(QStringLiteral("\\Work")), QString());
    }

    void renameLoadsTheArchiveAndMovesEveryPart()
    {
        // Fault 27: the archive is not loaded when the folder is renamed.
        const QString longText = QString(200, u'w');
        // \Work receives three files before the rename: a single message, a long one in two parts
        // and a text copy. They make three table entries, because the text copy is no message.
        writeArchiveFile(QStringLiteral("\\Work\\single (1).smo"), singleFile(QStringLiteral("07"), submitPdu(QStringLiteral("one"), kOther)));
        {
            // The long message is first written to its default folder and then moved, which puts
            // it into \Work under a name chosen here.
            const int first = archiveLongOnDisk(longText, 0x0101);
            const QString from = DiskArchive.element(first)->File;
            QVERIFY(Modulo1::MoveArchiveFile(from, QStringLiteral("\\Work\\long.smi")));
        }
        // Has no entry in the table, so a rename that only followed the entries would leave it
        // behind and could not remove the old folder.
        writeArchiveFile(QStringLiteral("\\Work\\single (1).smo.txt"), "text copy");
        // Empties the table but leaves the files, so RenameFolder must load the archive itself
        // before it can update any paths.
        Modulo1::ResetArchiveTables();
        QVERIFY(!DiskArchiveLoaded);

        // The second argument is a bare name, not a key. The new key keeps the old parent, so
        // \Work becomes \Jobs.
        const ArchiveFolders::Renaming renamed = ArchiveFolders::RenameFolder(QStringLiteral("\\Work"), QStringLiteral("Jobs"));
        QVERIFY(renamed.ok);
        QVERIFY(renamed.oldRemoved);
        QCOMPARE(renamed.newKey, QStringLiteral("\\Jobs"));
        QVERIFY(DiskArchiveLoaded);
        QVERIFY(!folderExists(QStringLiteral("\\Work")));
        QVERIFY(archiveFiles().contains(QStringLiteral("\\Jobs\\long.smi")));
        QVERIFY(archiveFiles().contains(QStringLiteral("\\Jobs\\single (1).smo")));
        QVERIFY(archiveFiles().contains(QStringLiteral("\\Jobs\\single (1).smo.txt")));
        // Every entry, both parts of the long message among them, has the new path.
        for (const QString &file : filesOf(DiskArchive))
            QVERIFY2(file.startsWith(QStringLiteral("\\Jobs\\")), qPrintable(file));
        // Three entries give two rows: the single message and the long one, whose second part has
        // no row.
        QCOMPARE(ArchiveListPage::Rows(OriginDiskArchive, QStringLiteral("\\Jobs")).size(), 2);
    }

    void renameKeepsAFolderWithSubfolders()
    {
        writeArchiveFile(QStringLiteral("\\Work\\a.smi"), singleFile(QStringLiteral("01"), deliverPdu(QStringLiteral("a"), kOther)));
        writeArchiveFile(QStringLiteral("\\Work\\2004\\b.smi"), singleFile(QStringLiteral("01"), deliverPdu(QStringLiteral("b"), kOther)));
        // The two results are separate: ok says that the folder's own files were moved, oldRemoved
        // that the old folder could be taken away.
        const ArchiveFolders::Renaming renamed = ArchiveFolders::RenameFolder(QStringLiteral("\\Work"), QStringLiteral("Jobs"));
        QVERIFY(renamed.ok);
        QVERIFY(!renamed.oldRemoved);
        // The file in the subfolder keeps its old path, and \Work has to stay because it still
        // holds 2004.
        QCOMPARE(archiveFiles(), (QStringList{"\\Jobs\\a.smi", "\\Work\\2004\\b.smi"}));
    }

    void renameStopsAtAFileThatCannotMove()
    {
        writeArchiveFile(QStringLiteral("\\Work\\a.smi"), singleFile(QStringLiteral("01"), deliverPdu(QStringLiteral("a"), kOther)));
        // Loading first makes a.smi entry 1. The entry without a file is appended after it as
        // number 2, so the rename has moved one file by the time it stops.
        Modulo1::LoadDiskArchive();
        // An entry whose file has gone meanwhile cannot be moved: the rename
        // stops there and reports it; nothing is lost.
        SmsArchiveEntry gone = entryOf(deliverPdu(QStringLiteral("gone"), kOther), 1);
        gone.File = QStringLiteral("\\Work\\0.smi");
        DiskArchive.append(gone);
        const ArchiveFolders::Renaming renamed = ArchiveFolders::RenameFolder(QStringLiteral("\\Work"), QStringLiteral("Jobs"));
        QVERIFY(!renamed.ok);
        QVERIFY(!renamed.oldRemoved);
        // A file already moved stays in the new folder when the rename stops; it is not moved
        // back. So after a failure both folders can exist.
        QCOMPARE(archiveFiles(), QStringList{"\\Jobs\\a.smi"});
        QVERIFY(folderExists(QStringLiteral("\\Work")));
        // The entry that could not be moved keeps its old path, so the table does not claim a file
        // in \Jobs that is not there.
        QCOMPARE(DiskArchive.element(2)->File, QStringLiteral("\\Work\\0.smi"));
    }

    void deleteFolderDropsItsMessages()
    {
        // The message in \in becomes entry 1 and the one in \Work entry 2. Only the second may go,
        // and the first must keep its place and text.
        archived(deliverPdu(QStringLiteral("keep"), kOther), 1, QStringLiteral("\\in"));
        QDir().mkpath(Modulo1::ArchiveHostPath(u"\\Work"));
        archived(submitPdu(QStringLiteral("go"), kOther), 3, QStringLiteral("\\Work"));
        // A file that is no message must not keep the folder from being deleted.
        writeArchiveFile(QStringLiteral("\\Work\\notes.txt"), "x");
        QVERIFY(ArchiveFolders::DeleteFolder(QStringLiteral("\\Work")));
        QVERIFY(!folderExists(QStringLiteral("\\Work")));
        QCOMPARE(DiskArchive.UBound(), 1);
        QCOMPARE(DiskArchive.element(1)->Sms.Testo, QStringLiteral("keep"));

        // With a subfolder: its own messages go, the folder and the subfolder stay.
        writeArchiveFile(QStringLiteral("\\Old\\a.smi"), singleFile(QStringLiteral("01"), deliverPdu(QStringLiteral("a"), kOther)));
        writeArchiveFile(QStringLiteral("\\Old\\2004\\b.smi"), singleFile(QStringLiteral("01"), deliverPdu(QStringLiteral("b"), kOther)));
        // False means that the folder is still there, not that nothing happened: a.smi has been
        // deleted by then, as the file list below shows.
        QVERIFY(!ArchiveFolders::DeleteFolder(QStringLiteral("\\Old")));
        QCOMPARE(archiveFiles(), (QStringList{"\\Old\\2004\\b.smi", "\\in\\" + kOther + " (1).smi"}));
        // Never the root.
        QVERIFY(!ArchiveFolders::DeleteFolder(QStringLiteral("SMS_ARC")));
    }

    // --- Drag and drop ------------------------------------------------------------

    void dragFeedback_data()
    {
        // Key and tag describe the tree node under the pointer, and source is the key of the
        // folder the dragged rows are listed from.
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("tag");
        QTest::addColumn<QString>("source");
        QTest::addColumn<bool>("refused");
        QTest::newRow("phone rows on in") << "\\in" << "SMS_ARC" << "SMS_IN" << false;
        QTest::newRow("archive rows on a phone folder") << "SMS_OUT" << "SMS_SIM" << "\\out" << false;
        // The root accepts rows from the phone, and Drop then files each by its status. Rows that
        // are already archived are refused there, as the next row shows.
        QTest::newRow("phone rows on the archive's root") << "SMS_ARC" << "SMS_ARC" << "SMS_IN" << false;
        QTest::newRow("archived rows on the archive's root") << "SMS_ARC" << "SMS_ARC" << "\\in" << true;
        // The feedback does not refuse this pair, yet Drop returns Failed for it in
        // phoneRowsCopiedIntoArchiveFolders. A drop that looks allowed can still fail, so callers
        // have to check its result.
        QTest::newRow("phone rows on another phone folder") << "SMS_OUT" << "SMS_SIM" << "SMS_IN" << false;
        QTest::newRow("a phone-side archive folder") << "SMS/Inbox" << "SMS_MMC" << "\\in" << true;
        QTest::newRow("no SMS folder") << "RUB_SIM" << "RUB" << "\\in" << true;
        // Key and source are equal, so there is nothing to move.
        QTest::newRow("the source folder") << "\\Work" << "SMS_ARC" << "\\Work" << true;
    }

    void dragFeedback()
    {
        QFETCH(QString, key);
        QFETCH(QString, tag);
        QFETCH(QString, source);
        QFETCH(bool, refused);
        QCOMPARE(SmsDrop::Refused(key, tag, source), refused);
        // Both the root key SMS_ARC and keys that start with a backslash count as archive sources;
        // other SMS_ keys, such as the one below, do not.
        QVERIFY(SmsDrop::FromArchive(QStringLiteral("SMS_ARC")));
        QVERIFY(SmsDrop::FromArchive(QStringLiteral("\\in")));
        QVERIFY(!SmsDrop::FromArchive(QStringLiteral("SMS_NOOUT")));
    }

    void phoneRowsCopiedIntoArchiveFolders()
    {
        // The slots are filled directly, without a phone. entryOf serves only to decode the PDU,
        // and its Sms part is copied out.
        SmsTable[2] = entryOf(deliverPdu(QStringLiteral("received"), kAnnaNumber), 1).Sms;
        SmsTable[3] = entryOf(submitPdu(QStringLiteral("sent"), kOther), 3).Sms;
        SmsTableLoaded = true;
        QDir().mkpath(Modulo1::ArchiveHostPath(u"\\Work"));
        // A received message onto "out": nothing copied.
        QCOMPARE(SmsDrop::Drop(QStringLiteral("SMS_IN"), {2}, QStringLiteral("\\out"), QStringLiteral("SMS_ARC")),
                 SmsDrop::Result::Failed);
        // The refused drop must not leave an entry behind.
        QCOMPARE(DiskArchive.UBound(), 0);
        QCOMPARE(SmsDrop::Drop(QStringLiteral("SMS_IN"), {2}, QStringLiteral("\\in"), QStringLiteral("SMS_ARC")),
                 SmsDrop::Result::Done);
        QCOMPARE(SmsDrop::Drop(QStringLiteral("SMS_OUT"), {3}, QStringLiteral("\\Work"), QStringLiteral("SMS_ARC")),
                 SmsDrop::Result::Done);
        // On the root each goes by its status.
        int between = 0;
        QCOMPARE(SmsDrop::Drop(QStringLiteral("SMS_IN"), {2, 3}, QStringLiteral("SMS_ARC"), QStringLiteral("SMS_ARC"),
                               [&between] { ++between; }),
                 SmsDrop::Result::Done);
        // The callback ran once for each of the two rows, not just once in the gap between them.
        QCOMPARE(between, 2);
        // The counter in the name is kept for each folder: the second copy of the received message
        // finds Anna (1) in \in and becomes Anna (2), while the sent message gets (1) in both
        // \Work and \out. In this list capital letters come before small ones, so \Work stands
        // before \in.
        QCOMPARE(archiveFiles(), (QStringList{"\\Work\\" + kOther + " (1).smo", "\\in\\Anna (1).smi",
                                              "\\in\\Anna (2).smi", "\\out\\" + kOther + " (1).smo"}));
        // The phone keeps its messages.
        QVERIFY(SmsTable[2].inUse() && SmsTable[3].inUse());
        // Phone rows onto a phone folder.
        Connected = true;
        // Connected is set just before, so the failure comes from the pairing of source and target
        // and not from a missing phone.
        QCOMPARE(SmsDrop::Drop(QStringLiteral("SMS_IN"), {2}, QStringLiteral("SMS_OUT"), QStringLiteral("SMS_SIM")),
                 SmsDrop::Result::Failed);
    }

    void archivedRowsMovedWithEveryPart()
    {
        // Fault 32: the long message's other part (whose entry the writer
        // left without a path) moves with it.
        const int first = archiveLongOnDisk(QString(250, u'm'), 0x0202);
        // The 250 characters make two parts, so the entries are first and first + 1. The second
        // starts without a path, which means that a search by path alone would miss it.
        QCOMPARE(DiskArchive.element(first + 1)->File, QString());
        // Kept because the drop changes the entry's path, and the old file must be shown to be
        // gone.
        const QString old = DiskArchive.element(first)->File;
        QDir().mkpath(Modulo1::ArchiveHostPath(u"\\Work"));
        // The name is taken there: the counter goes up.
        writeArchiveFile(QStringLiteral("\\Work\\") + Modulo1::FileNameOfPath(old), "taken");
        // From one archive folder to another a drop moves the file. Rows from the phone are copied
        // instead.
        QCOMPARE(SmsDrop::Drop(QStringLiteral("\\in"), {first}, QStringLiteral("\\Work"), QStringLiteral("SMS_ARC")),
                 SmsDrop::Result::Done);
        // \Work already holds a file named Anna (1).smi, so the moved one takes the next number.
        const QString moved = QStringLiteral("\\Work\\Anna (2).smi");
        QCOMPARE(DiskArchive.element(first)->File, moved);
        // One file holds both parts, so both entries must carry the new path, including the one
        // that had none.
        QCOMPARE(DiskArchive.element(first + 1)->File, moved);
        QVERIFY(!archiveFiles().contains(old));
        QVERIFY(archiveFiles().contains(moved));
        // Onto the folder they are listed from: nothing moves.
        QCOMPARE(SmsDrop::Drop(QStringLiteral("\\Work"), {first}, QStringLiteral("\\Work"), QStringLiteral("SMS_ARC")),
                 SmsDrop::Result::Done);
        // Had the file been moved onto itself, it would have found its own name taken and the
        // counter could have gone up. The unchanged path shows that no move was made.
        QCOMPARE(DiskArchive.element(first)->File, moved);
        // Listed under the root and dropped on its own folder: nothing either.
        QCOMPARE(SmsDrop::Drop(QStringLiteral("SMS_ARC"), {first}, QStringLiteral("\\Work"), QStringLiteral("SMS_ARC")),
                 SmsDrop::Result::Done);
        QCOMPARE(DiskArchive.element(first)->File, moved);
        // From a folder onto the root: refused.
        QCOMPARE(SmsDrop::Drop(QStringLiteral("\\Work"), {first}, QStringLiteral("SMS_ARC"), QStringLiteral("SMS_ARC")),
                 SmsDrop::Result::Failed);
        // Onto the phone without a phone: refused before any row.
        QCOMPARE(SmsDrop::Drop(QStringLiteral("\\Work"), {first}, QStringLiteral("SMS_IN"), QStringLiteral("SMS_SIM")),
                 SmsDrop::Result::Failed);
        // Where no node lies: nothing.
        QCOMPARE(SmsDrop::Drop(QStringLiteral("\\Work"), {first}, QString(), QString()), SmsDrop::Result::Ignored);
    }

    void aFileMoveThatCannotBeMadeChangesNothing()
    {
        const int i = archived(deliverPdu(QStringLiteral("a"), kOther), 1, QStringLiteral("\\in"));
        const QString file = DiskArchive.element(i)->File;
        QDir().mkpath(Modulo1::ArchiveHostPath(u"\\Work"));
        // The content is no message; it only serves to show afterwards that the file was not
        // overwritten.
        writeArchiveFile(QStringLiteral("\\Work\\x.smi"), "there");
        // The target is taken, or leads out of the archive.
        QVERIFY(!Modulo1::MoveArchiveFile(file, QStringLiteral("\\Work\\x.smi")));
        // The two dots climb one level above the archive's root, and a move must not take a file
        // out of it.
        QVERIFY(!Modulo1::MoveArchiveFile(file, QStringLiteral("\\..\\x.smi")));
        // After a refused move the entry still has to name the place where the file really is.
        QCOMPARE(DiskArchive.element(i)->File, file);
        QCOMPARE(readArchiveFile(QStringLiteral("\\Work\\x.smi")), QByteArray("there"));
        QVERIFY(archiveFiles().contains(file));
    }

    // --- Deleting in the archives ----------------------------------------------------

    void deleteInTheDiskArchive()
    {
        // The entries are 1 for the first message, 2 and 3 for the two parts of the long one and 4
        // for the last.
        archived(deliverPdu(QStringLiteral("first"), kOther), 1);
        const int longFirst = archiveLongOnDisk(QString(200, u'd'), 0x0303);
        archived(deliverPdu(QStringLiteral("last"), kOther), 1);
        prompts->answers = {Prompts::Yes};
        // Only the index of the first part is given, and the other part must go with it. One
        // answer is enough because the long message is asked about once.
        QCOMPARE(SmsDeletion::Delete({longFirst}, OriginDiskArchive), SmsDeletion::Outcome::Done);
        // The question shows the joined text of both parts, all 200 characters, and not just the
        // 152 of the list's preview.
        QCOMPARE(prompts->shown.at(0).text,
                 Txt(109) + QStringLiteral("\r\n\r\n") + QString(200, u'd') + QStringLiteral("\r\n\r\n") + Txt(213));
        // Four entries less two parts leave two, in one file each.
        QCOMPARE(DiskArchive.UBound(), 2);
        QCOMPARE(archiveFiles().size(), 2);
        prompts->answers = {Prompts::Yes};
        // The remaining messages have moved up: the last one was entry 4 and is now entry 2.
        // Indexes taken before a deletion are no longer valid after it. One Yes covers both
        // messages.
        QCOMPARE(SmsDeletion::Delete({1, 2}, OriginDiskArchive), SmsDeletion::Outcome::Done);
        QCOMPARE(DiskArchive.UBound(), 0);
        QVERIFY(archiveFiles().isEmpty());
        // No: nothing deleted.
        archived(deliverPdu(QStringLiteral("stay"), kOther), 1);
        // A refused question is reported as Declined, so a caller can tell it from a deletion that
        // was carried out.
        prompts->answers = {Prompts::No};
        QCOMPARE(SmsDeletion::Delete({1}, OriginDiskArchive), SmsDeletion::Outcome::Declined);
        QCOMPARE(DiskArchive.UBound(), 1);
    }

    void deleteInThePhoneArchiveReportsARefusal()
    {
        // Takes the phone's place for this test, so the archive can be loaded and deleted without
        // a link. Folders are added from the top down.
        PhoneFiles phone;
        phone.addFolder(QStringLiteral("SMS"));
        phone.addFolder(QStringLiteral("SMS/Inbox"));
        phone.addFile(QStringLiteral("SMS/Inbox/a (00001).smi"), singleFile(QStringLiteral("01"), deliverPdu(QStringLiteral("a"), kOther)));
        phone.addFile(QStringLiteral("SMS/Inbox/b (00002).smi"), singleFile(QStringLiteral("01"), deliverPdu(QStringLiteral("b"), kOther)));
        QVERIFY(Modulo1::LoadFlexArchive());
        QCOMPARE(FlexArchive.UBound(), 2);
        // Set only after loading, so both messages are in the table and the refusal affects
        // nothing but the deletion.
        phone.refuseDelete.insert(QStringLiteral("SMS/Inbox/b (00002).smi"));
        prompts->answers = {Prompts::Yes};
        // The outcome is Done although one file was refused. The refusal reaches the user only
        // through the message checked next.
        QCOMPARE(SmsDeletion::Delete({1, 2}, OriginFlexArchive), SmsDeletion::Outcome::Done);
        QCOMPARE(prompts->messages().last(), Txt(26));
        QCOMPARE(phone.deleted, QStringList{"SMS/Inbox/a (00001).smi"});
        // The entry of b stays because its file is still on the phone; only the one whose file was
        // deleted leaves the table.
        QCOMPARE(FlexArchive.UBound(), 1);
    }
};

// Needs no window system, since the tests use the rules behind the pages and create no widgets.
// The moc output is included because the Q_OBJECT class is declared in this source file.
QTEST_GUILESS_MAIN(tst_archive_view_rules)
#include "tst_archive_view_rules.moc"
