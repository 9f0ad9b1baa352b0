// The archive file: what the reader takes from every header form and from
// damaged files, and what the disk writer names and writes, byte for byte.

#include "archive_fixtures.h"

#include "core/app_settings.h"
#include "sms/archive/archive_file_format.h"
#include "sms/archive/archive_paths.h"
#include "sms/archive/archive_writers.h"
#include "sms/archive/long_sms_grouping.h"
#include "sms/sms_table.h"
#include "sms/stored_record.h"

#include <QDateTime>
#include <QDir>
#include <QTest>

using namespace ArchiveFixtures;

namespace {

const QString kOffice = QStringLiteral("+393471234567");

// Makes one record of 176 octets: the status octet, the PDU, and 0xFF up to the end.
QByteArray record(const QString &status, const QString &pdu)
{
    return SmsArchiveFile::Octets(StoredSmsRecord::Wrap(status, pdu));
}

// Makes the 17 octets that open a file of several parts: five fixed ones, the count twice, and ten
// more. The count is one octet, so 255 is the most it can hold.
QByteArray header17(int count)
{
    return QByteArray::fromHex("0B0B020C00") + char(count) + char(count)
           + QByteArray::fromHex("0000" "50301521430000" "00");
}

// Appends the entries of a long message to DiskArchive and groups them.
int appendLong(const QStringList &images, int stato)
{
    int first = 0;
    for (const QString &image : images) {
        SmsArchiveEntry entry = entryOf(StoredSmsRecord::PduOf(image), stato);
        const int index = DiskArchive.append(entry);
        DiskArchive.element(index)->Indice = index;
        if (!first)
            first = index;
    }
    DiskArchiveLoaded = true;
    Modulo1::RebuildSmsLists();
    return first;
}

} // namespace

// The reader is tested on bytes built here, without the disk; the writer is tested by saving an
// entry and reading the file back. SaveSmsFile hands results back through its arguments: an empty
// key becomes the folder it chose, and the entry gets its File and, for a sent message without a
// stamp, the present time.
class tst_archive_files : public QObject
{
    Q_OBJECT

private slots:
    void init() { resetArchiveState(); }

    void readerForms_data()
    {
        const QString pdu = deliverPdu(QStringLiteral("hello"), kOffice);
        const QByteArray one = record(QStringLiteral("01"), pdu);
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<int>("header");
        QTest::addColumn<int>("parts");
        QTest::addColumn<int>("whole");     // records of 176 octets
        QTest::addColumn<int>("taken");     // records taken, whole or cut
        QTest::addColumn<bool>("damaged");
        QTest::newRow("single") << QByteArray::fromHex("0B0B000000") + one << 5 << 1 << 1 << 1 << false;
        // Octets 2 and 3 stay zero here while the other three change, and the result is that of
        // the row before.
        QTest::newRow("single, octets 0 1 4 not looked at")
            << QByteArray::fromHex("FFFF0000EE") + one << 5 << 1 << 1 << 1 << false;
        QTest::newRow("long, 17 octets") << header17(3) + one + one + one << 17 << 3 << 3 << 3 << false;
        // Octet 2 is 01 instead of 02, and the records start one octet earlier, at 16.
        QTest::newRow("long, 16 octets")
            << QByteArray::fromHex("0B0B010C0002020000503015214300") + QByteArray(1, '\0') + one + one << 16 << 2
            << 2 << 2 << false;
        QTest::newRow("counts more than it holds") << header17(3) + one + one << 17 << 3 << 2 << 2 << true;
        // The second record has 40 of its 176 octets: it is taken, but only the first is whole.
        QTest::newRow("cut inside a part") << header17(2) + one + one.left(40) << 17 << 2 << 1 << 2 << true;
        QTest::newRow("single cut") << QByteArray::fromHex("0B0B000000") + one.left(100) << 5 << 1 << 0 << 1 << true;
        // The file ends exactly where the last record it holds ends.
        QTest::newRow("counts more than it holds, ending after a record")
            << header17(5) + one << 17 << 5 << 1 << 1 << true;
        // Nothing is cut from this file, but a count of zero is a problem in itself.
        QTest::newRow("counts no parts") << header17(0) << 17 << 0 << 0 << 0 << true;
        // Six octets reach just as far as the first count, so 3 parts are declared although the
        // header is not complete and its length is given as 0.
        QTest::newRow("shorter than its header") << QByteArray::fromHex("0B0B020C0003") << 0 << 3 << 0 << 0 << true;
        QTest::newRow("shorter than any header") << QByteArray::fromHex("0B0B") << 0 << 0 << 0 << 0 << true;
        // A count of 255 allows 17 + 255 * 176 = 44897 octets. This is one more, and the reader
        // gives up without taking even the count.
        QTest::newRow("longer than any archive file")
            << header17(255) + QByteArray(255 * 176 + 1, '\x01') << 0 << 0 << 0 << 0 << true;
        QTest::newRow("empty") << QByteArray() << 0 << 0 << 0 << 0 << true;
        // A single file counts one part, so the second record is not taken and the file is
        // reported as damaged.
        QTest::newRow("longer than it counts") << QByteArray::fromHex("0B0B000000") + one + one << 5 << 1 << 1
                                               << 1 << true;
        QTest::newRow("one octet after its last part") << QByteArray::fromHex("0B0B000000") + one + '\0' << 5 << 1 << 1
                                                       << 1 << true;
        // An extra 0xFF is a problem too, although the same octet is plain filler inside a record.
        QTest::newRow("one octet after its last part, long") << header17(2) + one + one + '\xFF' << 17 << 2 << 2 << 2
                                                             << true;
    }
    void readerForms()
    {
        QFETCH(QByteArray, content);
        QFETCH(int, whole);
        const SmsArchiveFile::Reading reading = SmsArchiveFile::Read(content);
        QTEST(reading.headerOctets, "header");
        QTEST(reading.declaredParts, "parts");
        // A cut record is in the list as well, with fewer octets, so the whole ones are counted
        // apart.
        int complete = 0;
        for (const QByteArray &r : reading.records)
            complete += r.size() == SmsArchiveFile::RecordOctets ? 1 : 0;
        QCOMPARE(complete, whole);
        QTEST(int(reading.records.size()), "taken");
        QTEST(!reading.problems.isEmpty(), "damaged");
    }

    void singleReceivedFileByteForByte()
    {
        addContact(1, QStringLiteral("Office"), kOffice);
        const QString pdu = deliverPdu(QStringLiteral("See you at eight"), kOffice);
        SmsArchiveEntry entry = entryOf(pdu, 1);
        QString key;
        // The index -1 goes with an entry that stands in no list. The empty key lets the writer
        // choose, and a received message goes to "\in".
        QVERIFY(Modulo1::SaveSmsFile(entry, QString(), key, -1));
        QCOMPARE(key, QStringLiteral("\\in"));
        QCOMPARE(entry.File, QStringLiteral("\\in\\Office (1).smi"));
        const QByteArray bytes = readArchiveFile(entry.File);
        QCOMPARE(bytes.size(), 181);
        QCOMPARE(bytes.left(6), QByteArray::fromHex("0B0B00000001"));
        const QByteArray pduOctets = QByteArray::fromHex(pdu.toLatin1());
        QCOMPARE(bytes.mid(6, pduOctets.size()), pduOctets);
        // After the status octet the record has 175 left, so a PDU of 30 octets would be followed
        // by 145 of 0xFF.
        QCOMPARE(bytes.mid(6 + pduOctets.size()), QByteArray(175 - pduOctets.size(), '\xFF'));

        // The same message again: nothing stops a copy at this level.
        SmsArchiveEntry again = entryOf(pdu, 1);
        key = QStringLiteral("SMS_ARC");
        QVERIFY(Modulo1::SaveSmsFile(again, QString(), key, -1));
        QCOMPARE(again.File, QStringLiteral("\\in\\Office (2).smi"));
        QCOMPARE(readArchiveFile(again.File), bytes);
    }

    void sentFileNamedByNumber()
    {
        SmsArchiveEntry entry = entryOf(submitPdu(QStringLiteral("ok"), QStringLiteral("+39123")), 2);
        QString key;
        // The stamp has no fractions of a second, so it may lie up to a second before the time
        // taken here; the second subtracted allows for that.
        const QDateTime before = QDateTime::currentDateTime().addSecs(-1);
        QVERIFY(Modulo1::SaveSmsFile(entry, QString(), key, -1));
        QCOMPARE(key, QStringLiteral("\\out"));
        QCOMPARE(entry.File, QStringLiteral("\\out\\+39123 (1).smo"));
        // Saving turned status 2 into 3, which the file holds as octet 07.
        QCOMPARE(entry.Sms.Stato, quint8(3));
        // Qt reads a two-digit year as 19xx, so "26" gives 1926; the 100 years added below bring
        // it back.
        const QDateTime stamped = QDateTime::fromString(entry.Sms.Data.left(12), QStringLiteral("yyMMddHHmmss"));
        QVERIFY(stamped.addYears(100) >= before);
        QCOMPARE(entry.Sms.Data.mid(12), QStringLiteral("00"));
        QCOMPARE(readArchiveFile(entry.File).mid(5, 1), QByteArray::fromHex("07"));

        // A sent message that has its stamp keeps it.
        SmsArchiveEntry stamped2 = entryOf(submitPdu(QStringLiteral("ok"), QStringLiteral("+39123")), 3);
        stamped2.Sms.setData(QStringLiteral("04061510150000"));
        key.clear();
        QVERIFY(Modulo1::SaveSmsFile(stamped2, QString(), key, -1));
        QCOMPARE(stamped2.Sms.Data, QStringLiteral("04061510150000"));
        QCOMPARE(stamped2.File, QStringLiteral("\\out\\+39123 (2).smo"));
    }

    void contactNamesNeverLeadElsewhere_data()
    {
        QTest::addColumn<QString>("contact");
        QTest::addColumn<QString>("file");
        QTest::newRow("colon") << "A:B" << "\\in\\A#B (1).smi";
        QTest::newRow("slash") << "A/B" << "\\in\\A#B (1).smi";
        // Each backslash becomes "#", so the dots no longer stand alone between separators and
        // name no parent folder.
        QTest::newRow("backslashes up") << "..\\..\\evil" << "\\in\\..#..#evil (1).smi";
        // The dots are kept, but with " (1).smi" behind them they are part of a plain file name.
        QTest::newRow("dots alone") << ".." << "\\in\\.. (1).smi";
    }
    void contactNamesNeverLeadElsewhere()
    {
        QFETCH(QString, contact);
        addContact(1, contact, kOffice);
        SmsArchiveEntry entry = entryOf(deliverPdu(QStringLiteral("x"), kOffice), 0);
        QString key;
        QVERIFY(Modulo1::SaveSmsFile(entry, QString(), key, -1));
        QTEST(entry.File, "file");
        QCOMPARE(archiveFiles(), QStringList{entry.File});
        // The "/" at the end keeps a neighbouring folder whose name begins the same way from
        // passing.
        QVERIFY(QFileInfo(Modulo1::ArchiveHostPath(entry.File)).absoluteFilePath().startsWith(
            QDir(AppSettings.SMSArcDir).absolutePath() + u'/'));
    }

    // A folder key holding a character no file name may hold is written
    // with "#" in its place ("\\" stays: it separates the levels).
    void folderKeysLoseReservedCharacters_data()
    {
        QTest::addColumn<QString>("key");
        for (const char *c : {":", "?", "*", "/", "<", ">", "|"})
            QTest::newRow(c) << QStringLiteral("\\Work%1s\\2004").arg(QLatin1String(c));
    }
    void folderKeysLoseReservedCharacters()
    {
        QFETCH(QString, key);
        addContact(1, QStringLiteral("Office"), kOffice);
        // A save into a folder that is not there fails, so the one with "#" has to exist first.
        QDir().mkpath(Modulo1::ArchiveHostPath(QStringLiteral("\\Work#s\\2004")));
        SmsArchiveEntry entry = entryOf(deliverPdu(QStringLiteral("x"), kOffice), 1);
        QVERIFY(Modulo1::SaveSmsFile(entry, QString(), key, -1));
        QCOMPARE(entry.File, QStringLiteral("\\Work#s\\2004\\Office (1).smi"));
        QCOMPARE(archiveFiles(), QStringList{entry.File});
    }

    void givenNameReplacesWholeFile()
    {
        // 400 octets, more than the 181 of the new file, so that any remainder would show in the
        // size.
        writeArchiveFile(QStringLiteral("\\in\\kept.smi"), QByteArray(400, 'x'));
        SmsArchiveEntry entry = entryOf(deliverPdu(QStringLiteral("x"), kOffice), 1);
        QString key = QStringLiteral("\\in");
        QVERIFY(Modulo1::SaveSmsFile(entry, QStringLiteral("kept.smi"), key, -1));
        QCOMPARE(entry.File, QStringLiteral("\\in\\kept.smi"));
        QCOMPARE(readArchiveFile(entry.File).size(), 181);   // no tail of the old file

        SmsArchiveEntry keyed = entryOf(deliverPdu(QStringLiteral("y"), kOffice), 1);
        // A name that starts with a backslash already holds its folder, so the key's folder is not
        // put before it.
        QVERIFY(Modulo1::SaveSmsFile(keyed, QStringLiteral("\\in\\other.smi"), key, -1));
        QCOMPARE(keyed.File, QStringLiteral("\\in\\other.smi"));
    }

    void refusedWrites()
    {
        // A given name that climbs out of the archive is refused.
        SmsArchiveEntry entry = entryOf(deliverPdu(QStringLiteral("x"), kOffice), 1);
        QString key = QStringLiteral("\\in");
        // From "\in" the first ".." leads to the archive folder and the second out of it, to where
        // the next line looks.
        QVERIFY(!Modulo1::SaveSmsFile(entry, QStringLiteral("..\\..\\x.smi"), key, -1));
        QVERIFY(!QFile::exists(QDir(AppSettings.SMSArcDir).absoluteFilePath(QStringLiteral("../x.smi"))));

        // A folder that is not there: nothing written.
        key = QStringLiteral("\\Missing");
        QVERIFY(!Modulo1::SaveSmsFile(entry, QString(), key, -1));

        // A file that cannot be replaced (a folder of that name) stays.
        QDir().mkpath(Modulo1::ArchiveHostPath(QStringLiteral("\\in\\busy.smi")));
        key = QStringLiteral("\\in");
        QVERIFY(!Modulo1::SaveSmsFile(entry, QStringLiteral("busy.smi"), key, -1));
        QVERIFY(QFileInfo(Modulo1::ArchiveHostPath(QStringLiteral("\\in\\busy.smi"))).isDir());

        // A PDU no record can hold.
        SmsArchiveEntry tooLong;
        // 352 digits are 176 octets, and the status octet would make 177; a record takes a PDU of
        // 175 octets, or 350 digits, at most.
        tooLong.Sms.PDU = QString(352, QLatin1Char('1'));
        QVERIFY(!Modulo1::SaveSmsFile(tooLong, QString(), key, -1));
        QCOMPARE(archiveFiles(), QStringList{});
    }

    void longMessageInOneFile()
    {
        const QString text = QString(400, QLatin1Char('a'));
        const QStringList images = longImages(text, kOffice, 0x4242, true);
        QCOMPARE(images.size(), 3);
        const int first = appendLong(images, 1);
        QString key;
        // The index tells the writer which entry this is, so that it finds the object with the
        // other parts.
        QVERIFY(Modulo1::SaveSmsFile(*DiskArchive.element(first), QString(), key, first));
        const QByteArray bytes = readArchiveFile(DiskArchive.element(first)->File);
        QCOMPARE(bytes.size(), 17 + 3 * 176);
        // Header: count twice, the stamp of part 1 as swapped semi-octets.
        QCOMPARE(bytes.left(17), QByteArray::fromHex("0B0B020C00030300005030512143000000"));
        for (int part = 0; part < 3; ++part)
            QCOMPARE(bytes.mid(17 + part * 176, 176), SmsArchiveFile::Octets(images.at(part)));

        // Part 2 missing: the file holds parts 1 and 3, in part order.
        Modulo1::ResetArchiveTables();
        // Part 3 is appended before part 1, so the order in the list is not that of the parts, and
        // the entry saved is part 3.
        const int again = appendLong({images.at(2), images.at(0)}, 1);
        key.clear();
        QVERIFY(Modulo1::SaveSmsFile(*DiskArchive.element(again), QString(), key, again));
        const QByteArray partial = readArchiveFile(DiskArchive.element(again)->File);
        QCOMPARE(partial.size(), 17 + 2 * 176);
        QCOMPARE(partial.mid(17, 176), SmsArchiveFile::Octets(images.at(0)));
        QCOMPARE(partial.mid(17 + 176, 176), SmsArchiveFile::Octets(images.at(2)));
    }

    void longMessageWithoutItsObject()
    {
        const QStringList images = longImages(QString(200, QLatin1Char('b')), kOffice, 7, true);
        SmsArchiveEntry part = entryOf(StoredSmsRecord::PduOf(images.at(0)), 1);
        part.Indice = 1;   // in no list, so no object holds it
        QString key;
        // A part alone is not written as if it were a whole message: without the object the save
        // is refused.
        QVERIFY(!Modulo1::SaveSmsFile(part, QString(), key, 1));
        QCOMPARE(archiveFiles(), QStringList{});
    }
};

QTEST_GUILESS_MAIN(tst_archive_files)
#include "tst_archive_files.moc"
