// Loading the disk archive: the folders made when missing, every "*.sm?"
// file of the tree read into DiskArchive with its key, statuses and stamps,
// the same table on a second load, damaged files read as far as they go
// and named once to the user, and the duplicate test of automatic
// archiving.

#include "archive_fixtures.h"
#include "display_recorder.h"

#include "core/app_settings.h"
#include "sms/archive/archive_file_format.h"
#include "sms/archive/archive_loading.h"
#include "sms/archive/archive_paths.h"
#include "sms/archive/disk_archive_folders.h"
#include "sms/sms_table.h"
#include "sms/stored_record.h"
#include "platform/user_prompts.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace ArchiveFixtures;

namespace {

const QString kNumber = QStringLiteral("+393471234567");


QByteArray longFile(const QStringList &images, int count)
{
    QByteArray bytes = QByteArray::fromHex("0B0B020C00") + char(count) + char(count)
                       + QByteArray::fromHex("0000" "50301521430000" "00");
    for (const QString &image : images)
        bytes += SmsArchiveFile::Octets(image);
    return bytes;
}

void setModified(const QString &key, const QDateTime &t)
{
    QFile file(Modulo1::ArchiveHostPath(key));
    file.open(QIODevice::ReadWrite);
    file.setFileTime(t, QFileDevice::FileModificationTime);
}


} // namespace

class tst_archive_loading : public QObject
{
    Q_OBJECT

private slots:
    void init() { resetArchiveState(); }

    void missingRootIsMade()
    {
        DisplayRecorder display;
        QVERIFY(!QDir(AppSettings.SMSArcDir).exists());
        Modulo1::LoadDiskArchive();
        QVERIFY(QDir(AppSettings.SMSArcDir + QStringLiteral("/in")).exists());
        QVERIFY(QDir(AppSettings.SMSArcDir + QStringLiteral("/out")).exists());
        QVERIFY(DiskArchiveLoaded);
        QCOMPARE(DiskArchive.UBound(), 0);
        QCOMPARE(display.treeRebuilds, 1);
        QCOMPARE(display.disabledTimes, 1);
        QVERIFY(display.enabled);
        QVERIFY(!display.progressShown);
        QCOMPARE(display.panel5.value(0), QStringLiteral("Reading SMS disk archive..."));
        QCOMPARE(display.panel5.last(), QString());
    }

    void readsTheWholeTree()
    {
        const QString received = deliverPdu(QStringLiteral("in"), kNumber);
        const QString sent = submitPdu(QStringLiteral("out"), kNumber);
        writeArchiveFile(QStringLiteral("\\in\\a (1).smi"), singleFile(QStringLiteral("01"), received));
        writeArchiveFile(QStringLiteral("\\out\\a (1).smo"), singleFile(QStringLiteral("07"), sent));
        writeArchiveFile(QStringLiteral("\\Work\\2004\\b (1).SMI"), singleFile(QStringLiteral("01"), received));
        writeArchiveFile(QStringLiteral("\\\\c (1).smo"), singleFile(QStringLiteral("07"), sent));
        writeArchiveFile(QStringLiteral("\\in\\a (1).smi.txt"), "text copy");
        writeArchiveFile(QStringLiteral("\\in\\notes.sm"), "no archive file");
        const QDateTime when(QDate(2004, 6, 15), QTime(10, 15, 0));
        setModified(QStringLiteral("\\out\\a (1).smo"), when);
        setModified(QStringLiteral("\\\\c (1).smo"), when);

        Modulo1::LoadDiskArchive();
        QCOMPARE(filesOf(DiskArchive), (QStringList{"\\\\c (1).smo", "\\in\\a (1).smi", "\\out\\a (1).smo",
                                       "\\Work\\2004\\b (1).SMI"}));
        for (int i = 1; i <= 4; ++i)
            QCOMPARE(DiskArchive.element(i)->Indice, i);
        const SmsRecord &in = DiskArchive.element(2)->Sms;
        QCOMPARE(in.Stato, quint8(1));
        QCOMPARE(in.PDU, received);
        QCOMPARE(in.Testo, QStringLiteral("in"));
        QCOMPARE(in.Data, QStringLiteral("05031512340000"));   // the service centre's
        const SmsRecord &out = DiskArchive.element(3)->Sms;
        QCOMPARE(out.Stato, quint8(3));
        QCOMPARE(out.Testo, QStringLiteral("out"));
        QCOMPARE(out.Data, QStringLiteral("04061510150000"));   // the file's time

        // A second load gives the same table.
        const QStringList first = filesOf(DiskArchive);
        Modulo1::LoadDiskArchive();
        QCOMPARE(filesOf(DiskArchive), first);
        QCOMPARE(DiskArchive.UBound(), 4);
    }

    void oneListingGivesFilesAndFolders()
    {
        // The loader lists each folder once: the files and the folders are
        // those of a listing of each kind, in the same order.
        const QString root = AppSettings.SMSArcDir;
        for (const char *folder : {"Work", "in", "x.smi", "target"})
            QVERIFY(QDir().mkpath(root + u'/' + QLatin1String(folder)));
        for (const char *file : {"B.SMI", "a.smi", "c.smo", ".hidden.smi", "notes.txt", "short.sm", "long.smil",
                                 "target.bin"})
            writeArchiveFile(QStringLiteral("\\") + QLatin1String(file), "x");
        QVERIFY(QFile::link(root + QStringLiteral("/target"), root + QStringLiteral("/linked folder")));
        QVERIFY(QFile::link(root + QStringLiteral("/target.bin"), root + QStringLiteral("/linked.smo")));
        QVERIFY(QFile::link(root + QStringLiteral("/gone.bin"), root + QStringLiteral("/broken.smi")));

        QStringList files, folders;
        QVERIFY(Modulo1::ListArchiveFolder(root, files, folders));
        QCOMPARE(files, (QStringList{".hidden.smi", "a.smi", "B.SMI", "c.smo"}));
        QCOMPARE(folders, (QStringList{"in", "target", "Work", "x.smi"}));
        QStringList byKind;
        Modulo1::ListSubfolders(root, QStringLiteral("*.sm?"), Modulo1::AttrArchive, byKind);
        QCOMPARE(files, byKind);
        Modulo1::ListSubfolders(root, QStringLiteral("*.*"), Modulo1::AttrDirectory, byKind);
        QCOMPARE(folders, byKind);

        QVERIFY(!Modulo1::ListArchiveFolder(root + QStringLiteral("/none"), files, folders));
        QVERIFY(files.isEmpty() && folders.isEmpty());
    }

    // A message file that is a link is not read, wherever it points: the
    // archive reads the regular files of its own tree alone.
    void linkedFilesAreNotRead()
    {
        const QString root = AppSettings.SMSArcDir;
        QTemporaryDir outside;
        const QByteArray message = singleFile(QStringLiteral("01"), deliverPdu(QStringLiteral("elsewhere"), kNumber));
        QFile elsewhere(outside.filePath(QStringLiteral("private.smi")));
        QVERIFY(elsewhere.open(QIODevice::WriteOnly) && elsewhere.write(message) == message.size());
        elsewhere.close();
        writeArchiveFile(QStringLiteral("\\in\\own.smi"), singleFile(QStringLiteral("01"), deliverPdu(QStringLiteral("own"), kNumber)));
        QVERIFY(QFile::link(elsewhere.fileName(), root + QStringLiteral("/in/outside.smi")));
        QVERIFY(QFile::link(root + QStringLiteral("/in/own.smi"), root + QStringLiteral("/in/twin.smi")));

        Modulo1::LoadDiskArchive();
        QCOMPARE(filesOf(DiskArchive), QStringList{QStringLiteral("\\in\\own.smi")});
        QCOMPARE(DiskArchive.element(1)->Sms.Testo, QStringLiteral("own"));
    }

    void olderLongForm()
    {
        const QStringList images = longImages(QString(300, QLatin1Char('z')), kNumber, 0x1234, true);
        QByteArray bytes = QByteArray::fromHex("0B0B010C00020200005030152143000000").left(16);
        for (const QString &image : images)
            bytes += SmsArchiveFile::Octets(image);
        writeArchiveFile(QStringLiteral("\\in\\old.smi"), bytes);
        Modulo1::LoadDiskArchive();
        QCOMPARE(DiskArchive.UBound(), 2);
        QCOMPARE(DiskArchive.element(1)->Sms.Parte, quint8(1));
        QCOMPARE(DiskArchive.element(2)->Sms.Parte, quint8(2));
        QCOMPARE(DiskArchive.element(1)->File, DiskArchive.element(2)->File);
        QCOMPARE(EmsObjects.at(0)->Testo(), QString(300, QLatin1Char('z')));
    }

    void damagedFilesLoseNoOtherMessage()
    {
        Prompts::ScriptedPrompts prompts;
        const QString good = deliverPdu(QStringLiteral("good"), kNumber);
        const QStringList images = longImages(QString(400, QLatin1Char('q')), kNumber, 77, true);
        writeArchiveFile(QStringLiteral("\\in\\good.smi"), singleFile(QStringLiteral("01"), good));
        // A header that counts three parts over a file of two.
        writeArchiveFile(QStringLiteral("\\in\\cut.smi"), longFile(images.mid(0, 2), 3));
        // A file that is no archive file at all.
        writeArchiveFile(QStringLiteral("\\in\\junk.smi"), "<html>not a message</html>");
        // A single form cut in its record.
        writeArchiveFile(QStringLiteral("\\in\\short.smi"), singleFile(QStringLiteral("01"), good).left(20));
        // An empty file.
        writeArchiveFile(QStringLiteral("\\in\\empty.smi"), QByteArray());

        Modulo1::LoadDiskArchive();
        QStringList texts;
        for (int i = 1; i <= DiskArchive.UBound(); ++i)
            texts << DiskArchive.element(i)->File + u'=' + DiskArchive.element(i)->Sms.Testo.left(1);
        QCOMPARE(texts, (QStringList{"\\in\\cut.smi=q", "\\in\\cut.smi=q", "\\in\\good.smi=g"}));
        // The files stay as they were.
        QCOMPARE(readArchiveFile(QStringLiteral("\\in\\junk.smi")), QByteArray("<html>not a message</html>"));
        // One box names the damaged files.
        QCOMPARE(prompts.shown.size(), 1);
        const QString box = prompts.shown.first().text;
        for (const char *name : {"\\in\\cut.smi", "\\in\\junk.smi", "\\in\\short.smi", "\\in\\empty.smi"})
            QVERIFY2(box.contains(QLatin1String(name)), name);
        QVERIFY(!box.contains(QStringLiteral("good")));
        QVERIFY(!Modulo1::LastArchiveProblems().isEmpty());

        // A sound archive shows nothing.
        QFile::remove(Modulo1::ArchiveHostPath(QStringLiteral("\\in\\cut.smi")));
        QFile::remove(Modulo1::ArchiveHostPath(QStringLiteral("\\in\\junk.smi")));
        QFile::remove(Modulo1::ArchiveHostPath(QStringLiteral("\\in\\short.smi")));
        QFile::remove(Modulo1::ArchiveHostPath(QStringLiteral("\\in\\empty.smi")));
        Modulo1::LoadDiskArchive();
        QCOMPARE(prompts.shown.size(), 1);
        QCOMPARE(Modulo1::LastArchiveProblems(), QStringList{});
    }

    // Files that are no archive files give no message, whatever the decoder
    // would make of their octets; each is named in the one warning, and the
    // sound file beside them loads.
    void foreignFilesGiveNoMessage_data()
    {
        const QByteArray z(176, 'Z');
        const QString good = deliverPdu(QStringLiteral("good"), kNumber);
        const QByteArray record = singleFile(QStringLiteral("01"), good).mid(5);
        QTest::addColumn<QByteArray>("content");
        QTest::newRow("255 parts over no data") << longFile({}, 255);
        QTest::newRow("a record of 0x5A") << QByteArray::fromHex("0B0B000000") + z;
        QTest::newRow("0x5A throughout") << QByteArray(181, 'Z');
        QTest::newRow("a free record") << QByteArray::fromHex("0B0B000000") + '\0' + record.mid(1);
        QTest::newRow("a service centre of 12 octets")
            << QByteArray::fromHex("0B0B000000") + QByteArray::fromHex("010C") + record.mid(2);
        QTest::newRow("larger than any archive file")
            << longFile({}, 255) + record.repeated(255) + QByteArray(1, '\xFF');
        QTest::newRow("100 MB") << QByteArray(100 * 1024 * 1024, '\x01');
    }
    void foreignFilesGiveNoMessage()
    {
        QFETCH(QByteArray, content);
        Prompts::ScriptedPrompts prompts;
        writeArchiveFile(QStringLiteral("\\in\\good.smi"),
                         singleFile(QStringLiteral("01"), deliverPdu(QStringLiteral("good"), kNumber)));
        writeArchiveFile(QStringLiteral("\\in\\foreign.smi"), content);
        content.clear();
        Modulo1::LoadDiskArchive();
        QCOMPARE(filesOf(DiskArchive), QStringList{QStringLiteral("\\in\\good.smi")});
        QCOMPARE(prompts.shown.size(), 1);
        // Named once, however many things are wrong with it.
        QCOMPARE(prompts.shown.first().text.count(QStringLiteral("\\in\\foreign.smi")), 1);
        QVERIFY(!Modulo1::LastArchiveProblems().isEmpty());
        for (const QString &problem : Modulo1::LastArchiveProblems())
            QVERIFY2(problem.startsWith(QStringLiteral("\\in\\foreign.smi: ")), qPrintable(problem));
    }

    // Records at the limits a message may reach are messages: the longest
    // service-centre address (its type and ten octets of digits) and the
    // longest address (twenty digits) load with their text, and no warning.
    void recordsAtTheLimitsAreMessages_data()
    {
        QTest::addColumn<QString>("number");
        QTest::addColumn<QString>("serviceCentre"); // its octets as hex, with their count; empty: none
        QTest::newRow("a service centre of 11 octets")
            << kNumber << QStringLiteral("0B91") + QStringLiteral("1032547698").repeated(2);
        QTest::newRow("an address of 20 digits") << "+12345678901234567890" << QString();
    }
    void recordsAtTheLimitsAreMessages()
    {
        QFETCH(QString, number);
        QFETCH(QString, serviceCentre);
        Prompts::ScriptedPrompts prompts;
        QString pdu = deliverPdu(QStringLiteral("limit"), number);
        QVERIFY(!pdu.isEmpty());
        if (!serviceCentre.isEmpty())
            pdu = serviceCentre + pdu.mid(2 + 2 * pdu.left(2).toInt(nullptr, 16));
        writeArchiveFile(QStringLiteral("\\in\\limit.smi"), singleFile(QStringLiteral("01"), pdu));
        Modulo1::LoadDiskArchive();
        QCOMPARE(filesOf(DiskArchive), QStringList{QStringLiteral("\\in\\limit.smi")});
        QCOMPARE(DiskArchive.element(1)->Sms.Testo, QStringLiteral("limit"));
        QCOMPARE(DiskArchive.element(1)->Sms.Numero, number);
        QVERIFY2(Modulo1::LastArchiveProblems().isEmpty(), qPrintable(Modulo1::LastArchiveProblems().join(u'\n')));
        QCOMPARE(prompts.shown.size(), 0);
    }

    // A name the archive cannot key (it holds "\", as "..\..\evil.smi"
    // does) is never loaded as a message nobody could delete: the file and
    // the folder are listed in the warning, every load, and stay as they are.
    void namesThatCannotBeKeysAreListed()
    {
        Prompts::ScriptedPrompts prompts;
        const QByteArray message = singleFile(QStringLiteral("01"), deliverPdu(QStringLiteral("evil"), kNumber));
        writeArchiveFile(QStringLiteral("\\in\\good.smi"), message);
        const QString in = Modulo1::ArchiveHostPath(QStringLiteral("\\in"));
        const auto put = [&message](const QString &path) {
            QFile file(path);
            return file.open(QIODevice::WriteOnly) && file.write(message) == message.size();
        };
        const QString evil = in + QStringLiteral("/..\\..\\evil.smi");
        QVERIFY(put(evil));
        QVERIFY(QDir(in).mkdir(QStringLiteral("a\\b")));
        QVERIFY(put(in + QStringLiteral("/a\\b/x.smi")));
        // Control characters are no part of a level's name either: a file
        // holding a line break, a folder holding a tab.
        QVERIFY(put(in + QStringLiteral("/two\nlines.smi")));
        QVERIFY(QDir(in).mkdir(QStringLiteral("tab\tbed")));
        QVERIFY(put(in + QStringLiteral("/tab\tbed/y.smi")));

        for (int load = 0; load < 2; ++load) {
            Modulo1::LoadDiskArchive();
            QCOMPARE(filesOf(DiskArchive), QStringList{QStringLiteral("\\in\\good.smi")});
            QCOMPARE(Modulo1::LastRefusedArchiveNames(),
                     (QStringList{QStringLiteral("\\in\\..\\..\\evil.smi"), QStringLiteral("\\in\\two\nlines.smi"),
                                  QStringLiteral("\\in\\a\\b"), QStringLiteral("\\in\\tab\tbed")}));
            QCOMPARE(prompts.shown.size(), load + 1);
            QVERIFY(prompts.shown.last().text.contains(QStringLiteral("\\in\\..\\..\\evil.smi")));
            QVERIFY(prompts.shown.last().text.contains(QStringLiteral("\\in\\a\\b")));
        }
        QVERIFY(QFile::exists(evil));
    }

    void archivedTest()
    {
        const QString pdu = deliverPdu(QStringLiteral("twice"), kNumber);
        writeArchiveFile(QStringLiteral("\\in\\a.smi"), singleFile(QStringLiteral("01"), pdu));
        QVERIFY(!DiskArchiveLoaded);
        QVERIFY(Modulo1::IsSmsArchived(pdu));          // loads first
        QVERIFY(DiskArchiveLoaded);
        QString other = pdu;
        other[other.size() - 1] = other.back() == u'0' ? u'1' : u'0';
        QVERIFY(!Modulo1::IsSmsArchived(other));
        // An entry without a PDU never makes an empty PDU count as archived.
        DiskArchive.append(SmsArchiveEntry{});
        QVERIFY(!Modulo1::IsSmsArchived(QString()));
    }
};

QTEST_GUILESS_MAIN(tst_archive_loading)
#include "tst_archive_loading.moc"
