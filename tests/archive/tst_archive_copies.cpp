// Copies between the SMS stores: what travels for a message of one part and
// for a long one (every part its source holds, in part order, with the
// named record's status octet), whichever part is named; the copies into
// the disk archive and the archive on the phone, with what each loads
// first and the stamps they keep or give.

#include "archive_fixtures.h"

#include "sms/archive/archive_copies.h"
#include "sms/archive/archive_file_format.h"
#include "sms/archive/archive_loading.h"
#include "sms/archive/long_sms_grouping.h"
#include "sms/sms_table.h"
#include "sms/stored_record.h"

#include "core/app_settings.h"

#include <QDir>
#include <QTest>

using namespace ArchiveFixtures;

namespace {

const QString kNumber = QStringLiteral("+393471234567");

} // namespace

class tst_archive_copies : public QObject
{
    Q_OBJECT

private slots:
    void init() { resetArchiveState(); }

    void singleMessageTravelsAsItsPdu()
    {
        const QString pdu = deliverPdu(QStringLiteral("one"), kNumber);
        SmsTable[5] = entryOf(pdu, 1).Sms;
        SmsTableLoaded = true;
        const std::optional<Modulo1::SmsCopy> copy = Modulo1::CopyOfSms(0, 5);
        QVERIFY(copy);
        QCOMPARE(copy->records, pdu);
        QCOMPARE(copy->Stato, quint8(1));
        QCOMPARE(copy->Tipo, quint8(0));
        QVERIFY(!Modulo1::CopyOfSms(0, 6));      // an empty slot
        QVERIFY(!Modulo1::CopyOfSms(1, 1));      // no such entry
    }

    void longMessageWithAPartMissing()
    {
        const QStringList images = longImages(QString(400, QLatin1Char('s')), kNumber, 0x0A0A, false);
        QCOMPARE(images.size(), 3);
        SmsTable[9] = entryOf(StoredSmsRecord::PduOf(images.at(2)), 3).Sms;
        SmsTable[4] = entryOf(StoredSmsRecord::PduOf(images.at(0)), 3).Sms;
        SmsTableLoaded = true;
        Modulo1::RebuildSmsLists();
        const QString expected = StoredSmsRecord::Wrap(u"07", StoredSmsRecord::PduOf(images.at(0)))
                                 + StoredSmsRecord::Wrap(u"07", StoredSmsRecord::PduOf(images.at(2)));
        // Naming part 3 copies the same as naming part 1.
        for (int slot : {4, 9}) {
            const std::optional<Modulo1::SmsCopy> copy = Modulo1::CopyOfSms(0, slot);
            QVERIFY(copy);
            QCOMPARE(copy->records, expected);
        }
    }

    void namedRecordsStatusForEveryPart()
    {
        const QStringList images = longImages(QString(200, QLatin1Char('r')), kNumber, 0x0B0B, true);
        DiskArchiveLoaded = true;
        for (int k = 0; k < 2; ++k) {
            SmsArchiveEntry e = entryOf(StoredSmsRecord::PduOf(images.at(k)), k == 0 ? 1 : 3);
            const int i = DiskArchive.append(e);
            DiskArchive.element(i)->Indice = i;
        }
        Modulo1::RebuildSmsLists();
        QVERIFY(Modulo1::CopyOfSms(1, 1)->records.startsWith(QStringLiteral("01")));
        QCOMPARE(Modulo1::CopyOfSms(1, 1)->records.mid(352, 2), QStringLiteral("01"));
        QCOMPARE(Modulo1::CopyOfSms(1, 2)->records.mid(352, 2), QStringLiteral("07"));
    }

    void phoneToDisk()
    {
        // One received message: one image with status "01" in "\\in".
        const QString pdu = deliverPdu(QStringLiteral("one"), kNumber);
        SmsTable[5] = entryOf(pdu, 1).Sms;
        SmsTableLoaded = true;
        QString key;
        QVERIFY(Modulo1::CopySmsPhoneToDisk(5, key));
        QVERIFY(DiskArchiveLoaded);   // loaded first
        QCOMPARE(key, QStringLiteral("\\in"));
        QCOMPARE(DiskArchive.UBound(), 1);
        QCOMPARE(readArchiveFile(DiskArchive.element(1)->File), singleFile(QStringLiteral("01"), pdu));
        QCOMPARE(SmsTable[5].PDU, pdu);   // the source stays

        // Three sent parts, the second missing: two records, parts 1 and 3, "07".
        const QStringList images = longImages(QString(400, QLatin1Char('u')), kNumber, 0x0D0D, false);
        SmsTable[7] = entryOf(StoredSmsRecord::PduOf(images.at(2)), 3).Sms;
        SmsTable[6] = entryOf(StoredSmsRecord::PduOf(images.at(0)), 3).Sms;
        Modulo1::RebuildSmsLists();
        key = QStringLiteral("SMS_ARC");
        QVERIFY(Modulo1::CopySmsPhoneToDisk(7, key));
        QCOMPARE(key, QStringLiteral("\\out"));
        QCOMPARE(DiskArchive.UBound(), 3);
        const QByteArray bytes = readArchiveFile(DiskArchive.element(2)->File);
        QCOMPARE(bytes.size(), 17 + 2 * 176);
        QCOMPARE(bytes.mid(17, 176), SmsArchiveFile::Octets(StoredSmsRecord::Wrap(u"07", StoredSmsRecord::PduOf(images.at(0)))));
        QCOMPARE(bytes.mid(17 + 176), SmsArchiveFile::Octets(StoredSmsRecord::Wrap(u"07", StoredSmsRecord::PduOf(images.at(2)))));
        // A sent message gets the present time on the disk.
        QVERIFY(DiskArchive.element(2)->Sms.Data.left(2) != QStringLiteral("05"));

        // Into a user folder.
        QDir().mkpath(AppSettings.SMSArcDir + QStringLiteral("/Work"));
        key = QStringLiteral("\\Work");
        QVERIFY(Modulo1::CopySmsPhoneToDisk(5, key));
        QVERIFY(DiskArchive.element(4)->File.startsWith(QStringLiteral("\\Work\\")));
    }

    void betweenTheArchives()
    {
        PhoneFiles phone;
        phone.addFolder(QStringLiteral("SMS/Inbox"));
        phone.addFolder(QStringLiteral("SMS/Sent"));
        const QString sent = submitPdu(QStringLiteral("kept stamp"), kNumber);
        phone.addFile(QStringLiteral("SMS/Sent/x (00001).smo"), singleFile(QStringLiteral("07"), sent),
                      QStringLiteral("20040615T101500"));
        // Phone-side archive -> disk keeps the stamp it has there.
        QString key;
        QVERIFY(Modulo1::LoadFlexArchive());
        QVERIFY(Modulo1::CopySmsFlexToDisk(1, key));
        QCOMPARE(DiskArchive.element(1)->Sms.Data, QStringLiteral("04061510150000"));
        QCOMPARE(DiskArchive.element(1)->Sms.Stato, quint8(3));

        // Disk -> phone-side archive: uploaded into "Sent" with the present time.
        key.clear();
        QVERIFY(Modulo1::CopySmsDiskToFlex(1, key));
        QCOMPARE(key, QStringLiteral("Sent"));
        QCOMPARE(phone.uploaded.size(), 1);
        QVERIFY(phone.uploaded.first().startsWith(QStringLiteral("SMS/Sent/")));
        QCOMPARE(phone.files.value(phone.uploaded.first()), singleFile(QStringLiteral("07"), sent));
        QCOMPARE(FlexArchive.UBound(), 2);

        // The phone's memories -> phone-side archive.
        SmsTable[3] = entryOf(deliverPdu(QStringLiteral("in"), kNumber), 0).Sms;
        SmsTableLoaded = true;
        key = QStringLiteral("SMS_MMC");
        QVERIFY(Modulo1::CopySmsPhoneToFlex(3, key));
        QCOMPARE(key, QStringLiteral("Inbox"));
        QVERIFY(phone.uploaded.last().startsWith(QStringLiteral("SMS/Inbox/")));

        // Without the OBEX transfer, nothing reaches the phone.
        PhoneArchiveHooks::resetForTests();
        key.clear();
        QVERIFY(!Modulo1::CopySmsDiskToFlex(1, key));
    }

    void partWithoutItsObject()
    {
        const QStringList images = longImages(QString(200, QLatin1Char('t')), kNumber, 0x0C0C, true);
        SmsTable[1] = entryOf(StoredSmsRecord::PduOf(images.at(0)), 1).Sms;
        // The table is not grouped: nothing is copied.
        QVERIFY(!Modulo1::CopyOfSms(0, 1));
    }
};

QTEST_GUILESS_MAIN(tst_archive_copies)
#include "tst_archive_copies.moc"
