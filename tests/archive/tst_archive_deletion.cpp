// Deleting archived messages: marking (a part marks its whole message), the
// disk pass (files and their text copies, adjacent marks, files already
// gone, one file for all parts) and the phone pass (each file once, the
// first refusal stops it, entries without a file just go).

#include "archive_fixtures.h"

#include "core/app_settings.h"
#include "sms/archive/archive_deletion.h"
#include "sms/archive/archive_loading.h"
#include "sms/archive/archive_paths.h"
#include "sms/archive/archive_writers.h"
#include "sms/archive/long_sms_grouping.h"
#include "sms/sms_table.h"
#include "sms/stored_record.h"

#include <QDir>
#include <QFile>
#include <QTest>

using namespace ArchiveFixtures;

namespace {

const QString kNumber = QStringLiteral("+393471234567");

// Archives a message of one part on disk and returns its entry's index.
int archiveSingle(const QString &text)
{
    // append returns the entry's place in the list, and Indice starts out as the same number.
    const int index = DiskArchive.append(entryOf(deliverPdu(text, kNumber), 1));
    DiskArchive.element(index)->Indice = index;
    QString key;
    // An empty key leaves the choice of folder to the writer, which fills in the entry's File; the
    // tests read the name from there.
    Modulo1::SaveSmsFile(*DiskArchive.element(index), QString(), key, index);
    return index;
}

// Shows each entry, from place 1 on, as the first three letters of its text, "@" and its Indice.
// "six@3" in second place thus means an entry that was appended third and has moved down by one.
QStringList texts(const SmsArchiveList &list)
{
    QStringList out;
    for (int i = 1; i <= list.UBound(); ++i)
        out << list.element(i)->Sms.Testo.left(3) + u'@' + QString::number(list.element(i)->Indice);
    return out;
}

} // namespace

// Deletion has two steps, and the tests check them apart: marking sets Indice to -1, and the pass
// then removes the marked entries together with their files.
class tst_archive_deletion : public QObject
{
    Q_OBJECT

private slots:
    void init() { resetArchiveState(); }

    void singleMessageAndItsTextCopy()
    {
        DiskArchiveLoaded = true;
        archiveSingle(QStringLiteral("one"));
        const int two = archiveSingle(QStringLiteral("two"));
        archiveSingle(QStringLiteral("six"));
        const QString file = DiskArchive.element(two)->File;
        writeArchiveFile(file + QStringLiteral(".txt"), "copy");
        QVERIFY(Modulo1::MarkDiskSmsDeleted(two));
        QCOMPARE(DiskArchive.element(two)->Indice, -1);
        QVERIFY(QFile::exists(Modulo1::ArchiveHostPath(file)));   // marking touches no file
        QVERIFY(Modulo1::DeleteArchivedSmsFiles());
        QVERIFY(!QFile::exists(Modulo1::ArchiveHostPath(file)));
        QVERIFY(!QFile::exists(Modulo1::ArchiveHostPath(file + QStringLiteral(".txt"))));
        // The later entry moved down and kept its Indice.
        QCOMPARE(texts(DiskArchive), (QStringList{"one@1", "six@3"}));
        QCOMPARE(archiveFiles().size(), 2);
    }

    void wholeLongMessage()
    {
        archiveSingle(QStringLiteral("before"));
        const int first = archiveLongOnDisk(QString(400, QLatin1Char('L')), 0x0101, kNumber);
        archiveSingle(QStringLiteral("after"));
        // Groups the three parts into one object, through which marking one part reaches the
        // others.
        Modulo1::RebuildSmsLists();
        QCOMPARE(DiskArchive.UBound(), 5);
        QVERIFY(Modulo1::MarkDiskSmsDeleted(first + 1));   // part 2 marks all three
        for (int i = first; i < first + 3; ++i)
            QCOMPARE(DiskArchive.element(i)->Indice, -1);
        // The object that held the parts is released by the marking itself, before any file is
        // deleted.
        QVERIFY(!EmsObjects.at(0).has_value());
        QVERIFY(Modulo1::DeleteArchivedSmsFiles());
        QCOMPARE(texts(DiskArchive), (QStringList{"bef@1", "aft@5"}));
        QCOMPARE(archiveFiles().size(), 2);
    }

    void adjacentMarksAndFilesAlreadyGone()
    {
        DiskArchiveLoaded = true;
        for (const char *t : {"a", "b", "c", "d"})
            archiveSingle(QLatin1String(t));
        // A file that is already missing counts as deleted: the pass still returns true and drops
        // the entry.
        QFile::remove(Modulo1::ArchiveHostPath(DiskArchive.element(3)->File));   // gone outside the program
        // Places 2 and 3 are neighbours: once the entry at 2 is removed, the one at 3 moves into
        // its place, and a pass that simply stepped on would miss it.
        Modulo1::MarkDiskSmsDeleted(2);
        Modulo1::MarkDiskSmsDeleted(3);
        QVERIFY(Modulo1::DeleteArchivedSmsFiles());
        QCOMPARE(texts(DiskArchive), (QStringList{"a@1", "d@4"}));
    }

    void hostileFileKeyDeletesNothingOutside()
    {
        DiskArchiveLoaded = true;
        // The path below goes through this folder and back out by "..", which needs the folder to
        // exist on systems that resolve a path step by step.
        QDir().mkpath(AppSettings.SMSArcDir);
        const QString outside = AppSettings.SMSArcDir + QStringLiteral("/../outside.smi");
        QFile file(outside);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.close();
        SmsArchiveEntry entry;
        entry.File = QStringLiteral("\\..\\outside.smi");
        entry.Indice = -1;
        DiskArchive.append(entry);
        // A key that leads out of the archive folder is no failure for the pass: the entry goes,
        // the file it points to stays.
        QVERIFY(Modulo1::DeleteArchivedSmsFiles());
        QCOMPARE(DiskArchive.UBound(), 0);
        QVERIFY(QFile::exists(outside));
        QFile::remove(outside);
    }

    void phoneLongMessageDeletedOnce()
    {
        PhoneFiles phone;
        phone.addFolder(QStringLiteral("SMS/Inbox"));
        phone.addFile(QStringLiteral("SMS/Inbox/single.smi"), "x");
        phone.addFile(QStringLiteral("SMS/Inbox/long.smi"), "y");
        FlexArchiveLoaded = true;
        const auto add = [](const QString &pdu, const QString &file) {
            SmsArchiveEntry e = entryOf(pdu, 1);
            e.File = file;
            const int i = FlexArchive.append(e);
            FlexArchive.element(i)->Indice = i;
        };
        add(deliverPdu(QStringLiteral("single"), kNumber), QStringLiteral("SMS/Inbox/single.smi"));
        for (const QString &image : longImages(QString(400, QLatin1Char('m')), kNumber, 0x0202, true))
            add(StoredSmsRecord::PduOf(image), QStringLiteral("SMS/Inbox/long.smi"));
        // Parts 1 and 2 share the file; part 3, appended in this run, carries none.
        FlexArchive.element(4)->File.clear();
        Modulo1::RebuildSmsLists();
        Modulo1::MarkFlexSmsDeleted(2);
        QVERIFY(Modulo1::DeleteFlexSmsFiles());
        // Two marked entries name this file, yet it is deleted once; a second request would find
        // it gone. Entry 4 has no file and goes without a request.
        QCOMPARE(phone.deleted, QStringList{"SMS/Inbox/long.smi"});
        QCOMPARE(texts(FlexArchive), QStringList{"sin@1"});
    }

    void phoneRefusalStopsThePass()
    {
        PhoneFiles phone;
        FlexArchiveLoaded = true;
        for (const char *name : {"a", "b", "c"}) {
            const QString path = QStringLiteral("SMS/Inbox/%1.smi").arg(QLatin1String(name));
            phone.addFile(path, "x");
            SmsArchiveEntry e = entryOf(deliverPdu(QLatin1String(name), kNumber), 1);
            e.File = path;
            const int i = FlexArchive.append(e);
            FlexArchive.element(i)->Indice = i;
        }
        // The refusal sits in the middle to show both sides of it: "a" is deleted before it, "c"
        // is not deleted after it.
        phone.refuseDelete.insert(QStringLiteral("SMS/Inbox/b.smi"));
        for (int i = 1; i <= 3; ++i)
            Modulo1::MarkFlexSmsDeleted(i);
        QVERIFY(!Modulo1::DeleteFlexSmsFiles());
        QCOMPARE(phone.deleted, QStringList{"SMS/Inbox/a.smi"});
        // What was not deleted stays in the list with its mark of -1, so list and phone still
        // agree.
        QCOMPARE(texts(FlexArchive), (QStringList{"b@-1", "c@-1"}));
    }

    void phoneWithoutObex()
    {
        // No PhoneFiles object is made here, so there is no transfer to delete with, and the
        // marked entry has to stay.
        FlexArchive.append(SmsArchiveEntry{-1, QStringLiteral("SMS/Inbox/a.smi"), {}});
        QVERIFY(!Modulo1::DeleteFlexSmsFiles());
        QCOMPARE(FlexArchive.UBound(), 1);
    }
};

QTEST_GUILESS_MAIN(tst_archive_deletion)
#include "tst_archive_deletion.moc"
