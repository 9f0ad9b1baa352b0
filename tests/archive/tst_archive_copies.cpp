// Copies between the SMS stores: what travels for a message of one part and
// for a long one (every part its source holds, in part order, with the
// named record's status octet), whichever part is named.

#include "archive_fixtures.h"

#include "sms/archive/archive_copies.h"
#include "sms/archive/long_sms_grouping.h"
#include "sms/sms_table.h"
#include "sms/stored_record.h"

#include <QtTest>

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
