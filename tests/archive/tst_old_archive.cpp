// The old single-file archive "archivio.sms": nothing happens without one,
// an empty file or one without records stays, every readable record is
// converted (the parts of a long message into one file), the old bytes are
// kept unchanged as "archivio.sms.bak", and a conversion that cannot write
// its files leaves everything as it was.

#include "archive_fixtures.h"

#include "sms/archive/archive_file_format.h"
#include "sms/archive/archive_loading.h"
#include "sms/archive/archive_paths.h"
#include "sms/archive/archive_tables.h"
#include "sms/archive/long_sms_grouping.h"
#include "sms/sms_table.h"
#include "sms/archive/old_archive.h"
#include "sms/stored_record.h"

#include "core/app_settings.h"
#include "platform/app_paths.h"
#include "platform/user_prompts.h"

#include <QDir>
#include <QFile>
#include <QTest>

using namespace ArchiveFixtures;

namespace {

// This is the number that addContact stores for Anna in convertsAndKeepsTheOldBytes, so files of
// its messages are named after her there.
const QString kNumber = QStringLiteral("+393471234567");

// Builds one record as the old file holds it: the marker "<SMS>", one octet each for length, type
// and status, then the PDU as hex digits. The length counts PDU octets, not digits, so a PDU of 60
// digits gives 30. Each of the three values has a single char, so a PDU must stay below 256
// octets.
QByteArray oldRecord(const QString &pdu, int type, int status)
{
    return QByteArrayLiteral("<SMS>") + char(pdu.size() / 2) + char(type) + char(status) + pdu.toLatin1();
}

QString oldPath()
{
    return AppPaths::programFile(QStringLiteral("archivio.sms"));
}

// The QFile closes when the helper returns, so the bytes are on disk before the test calls
// LoadOldArchive. A failing QVERIFY leaves only this helper; the test itself goes on.
void writeOld(const QByteArray &bytes)
{
    QFile file(oldPath());
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// A file that cannot be opened gives an empty array, just as an empty file does, so tests that
// care about existence ask QFile::exists as well.
QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

class tst_old_archive : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test runs init before each test function and again before each data row, so no row sees
    // the files or tables of the one before.
    void init() { resetArchiveState(); }

    void noOldFile()
    {
        Prompts::ScriptedPrompts prompts;
        // Set to true beforehand, so that the check below proves that the call clears the flag
        // even when there is no old file.
        DiskArchiveLoaded = true;
        QVERIFY(!Modulo1::LoadOldArchive());
        QVERIFY(!DiskArchiveLoaded);
        QVERIFY(prompts.shown.isEmpty());
        QVERIFY(!QDir(AppSettings.SMSArcDir).exists());
    }

    void fileWithoutRecordsStays_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::newRow("empty") << QByteArray();
        // The text holds the beginning of a marker but not a whole one, so a search that stopped
        // at "<SM" would find a record here.
        QTest::newRow("no marker") << QByteArray("just some text, no <SM record");
    }
    void fileWithoutRecordsStays()
    {
        QFETCH(QByteArray, content);
        Prompts::ScriptedPrompts prompts;
        writeOld(content);
        QVERIFY(!Modulo1::LoadOldArchive());
        QCOMPARE(readAll(oldPath()), content);
        // Without a record there is nothing to convert, so the file must not be renamed either,
        // and the user is told nothing.
        QVERIFY(!QFile::exists(oldPath() + QStringLiteral(".bak")));
        QVERIFY(prompts.shown.isEmpty());
        QCOMPARE(archiveFiles(), QStringList{});
    }

    void convertsAndKeepsTheOldBytes()
    {
        Prompts::ScriptedPrompts prompts;
        addContact(3, QStringLiteral("Anna"), kNumber);
        const QString first = deliverPdu(QStringLiteral("first"), kNumber);
        const QString second = deliverPdu(QStringLiteral("second"), kNumber, QStringLiteral("05031612340000"));
        const QString sent = submitPdu(QStringLiteral("sent"), QStringLiteral("+39555"));
        // The junk in front and the line break after the first record show that records are found
        // by their marker. The third follows the second with no gap, so both spacings are covered.
        const QByteArray old = QByteArray("header junk") + oldRecord(first, 0, 0) + "\r\n" + oldRecord(second, 0, 1)
                               + oldRecord(sent, 1, 3);
        writeOld(old);
        QVERIFY(Modulo1::LoadOldArchive());
        // Type 0 goes to "in" as .smi and type 1 to "out" as .smo. Two messages from Anna's number
        // are counted (1) and (2), while +39555 has no contact and names its file itself.
        QCOMPARE(archiveFiles(), (QStringList{"\\in\\Anna (1).smi", "\\in\\Anna (2).smi", "\\out\\+39555 (1).smo"}));
        // Status 0 was read as 1: received.
        QCOMPARE(readArchiveFile(QStringLiteral("\\in\\Anna (1).smi")),
                 QByteArray::fromHex("0B0B000000") + SmsArchiveFile::Octets(StoredSmsRecord::Wrap(u"01", first)));
        QVERIFY(!QFile::exists(oldPath()));
        QCOMPARE(readAll(oldPath() + QStringLiteral(".bak")), old);
        QCOMPARE(prompts.shown.size(), 1);
        QCOMPARE(prompts.shown.first().text,
                 QStringLiteral("SMS archive converted.\nFile [archivio.sms] has been renamed to [archivio.sms.bak] "
                                "and it will be never used."));
        // The working table must be empty again after the conversion, or its records would linger
        // beside the converted files.
        QCOMPARE(OldArchive.size(), 0);

        // The next load shows the converted messages; nothing converts twice.
        Modulo1::LoadDiskArchive();
        QCOMPARE(DiskArchive.UBound(), 3);
        // The old file now has its .bak name, so a second call finds nothing and the count stays
        // at three files.
        QVERIFY(!Modulo1::LoadOldArchive());
        QCOMPARE(archiveFiles().size(), 3);
    }

    void longMessagePartsInOneFile()
    {
        Prompts::ScriptedPrompts prompts;
        const QStringList images = longImages(QString(400, QLatin1Char('k')), kNumber, 0x7777, true);
        QByteArray old;
        // Parts out of order, with a message of another sender between them.
        old += oldRecord(StoredSmsRecord::PduOf(images.at(2)), 0, 1);
        // The foreign record shows that parts are matched by what they carry, not by lying next to
        // each other.
        old += oldRecord(deliverPdu(QStringLiteral("other"), QStringLiteral("+39111")), 0, 1);
        old += oldRecord(StoredSmsRecord::PduOf(images.at(0)), 0, 1);
        old += oldRecord(StoredSmsRecord::PduOf(images.at(1)), 0, 1);
        writeOld(old);
        QVERIFY(Modulo1::LoadOldArchive());
        QCOMPARE(archiveFiles().size(), 2);
        Modulo1::LoadDiskArchive();
        // Every part keeps an entry of its own: three parts and the single message make four
        // entries from two files.
        QCOMPARE(DiskArchive.UBound(), 4);
        QStringList parts;
        // Entries count from 1, and part number 0 marks a message that is not part of a long one,
        // so only the three parts are collected.
        for (int i = 1; i <= DiskArchive.UBound(); ++i)
            if (DiskArchive.element(i)->Sms.Parte != 0)
                parts << DiskArchive.element(i)->File + u'#' + QString::number(DiskArchive.element(i)->Sms.Parte);
        // The three parts come from one file, in part order.
        QCOMPARE(parts.size(), 3);
        const QString file = parts.first().section(u'#', 0, 0);
        QCOMPARE(parts, (QStringList{file + "#1", file + "#2", file + "#3"}));
        QCOMPARE(EmsObjects.at(0)->Testo(), QString(400, QLatin1Char('k')));
        QVERIFY(EmsObjects.at(0)->Completo());
    }

    void unreadableRecordsAreKeptInTheBackup()
    {
        Prompts::ScriptedPrompts prompts;
        const QString good = deliverPdu(QStringLiteral("good"), kNumber);
        QByteArray old = oldRecord(good, 0, 1);
        // The length octet promises 40 octets, that is 80 digits, but four characters follow, and
        // G is no hex digit.
        old += QByteArrayLiteral("<SMS>") + char(40) + char(0) + char(1) + QByteArray("07GG");   // not a PDU
        // Of the 30 bytes kept, 8 are the marker and the three octets, which leaves 22 digits of a
        // PDU whose length octet still gives the full size.
        old += oldRecord(good, 0, 1).left(30);                                                   // cut short
        writeOld(old);
        QVERIFY(Modulo1::LoadOldArchive());
        QCOMPARE(archiveFiles().size(), 1);
        // The backup is compared with the whole old file, so the two unreadable records must be in
        // it byte for byte.
        QCOMPARE(readAll(oldPath() + QStringLiteral(".bak")), old);
        QVERIFY(prompts.shown.first().text.contains(
            QStringLiteral("2 records of the old archive could not be read; they are kept only in [archivio.sms.bak].")));
    }

    void conversionThatCannotWriteChangesNothing()
    {
        Prompts::ScriptedPrompts prompts;
        QDir().mkpath(AppSettings.SMSArcDir);
        // "out" is a file: no sent message can be written.
        QFile blocker(AppSettings.SMSArcDir + QStringLiteral("/out"));
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        // The received message comes first, so its file can be written before the sent one fails.
        // That makes the test cover undoing work already done, not only refusing to start.
        const QByteArray old = oldRecord(deliverPdu(QStringLiteral("in"), kNumber), 0, 1)
                               + oldRecord(submitPdu(QStringLiteral("out"), kNumber), 1, 3);
        writeOld(old);
        QVERIFY(!Modulo1::LoadOldArchive());
        // After a failure the old file must still have its own name and content, so that a later
        // attempt can convert it from the beginning.
        QCOMPARE(readAll(oldPath()), old);
        QVERIFY(!QFile::exists(oldPath() + QStringLiteral(".bak")));
        QCOMPARE(archiveFiles(), QStringList{"\\out"});   // only the blocker: the received one was taken back
        QCOMPARE(prompts.shown.size(), 1);
        QCOMPARE(prompts.shown.first().icon, Prompts::Icon::Critical);
    }
};

QTEST_GUILESS_MAIN(tst_old_archive)
#include "tst_old_archive.moc"
