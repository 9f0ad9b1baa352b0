// The archive with the simulated phone on the program's own link: a new
// message the phone announces is archived on disk once (the duplicate test
// keeps a second copy out), and an archived long message goes back into the
// phone whole, into the SIM when it has room for every part, else into the
// phone memory, and nowhere when neither has.

#include "archive_fixtures.h"
#include "sms_bench.h"

#include "core/app_settings.h"
#include "link/indications.h"
#include "sms/archive/archive_copies.h"
#include "sms/archive/archive_services.h"
#include "sms/archive/archive_writers.h"
#include "sms/archive/long_sms_grouping.h"
#include "platform/app_paths.h"
#include "sms/new_sms_indication.h"
#include "sms/sms_reader.h"
#include "sms/sms_services.h"
#include "sms/sms_storing.h"

#include <QTest>

using PhoneSim::SimSms;
using SmsBench::Bench;

namespace {

constexpr int TickMs = 50;

void fill(PhoneSim::SimSmsMemory &memory, int count)
{
    for (int k = 1; k <= count; ++k)
        memory.messages.insert(k, SimSms{1, SmsBench::deliverPdu(QStringLiteral("m%1").arg(k))});
}

} // namespace

class tst_archive_phone_copies : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        ArchiveFixtures::resetArchiveState();
        LinkFixture::resetLinkLayer(TickMs);
        AppSettings.SMSArcDir = AppPaths::programFile(QStringLiteral("sms"));
        SmscNumber = QStringLiteral("+393401234567");
        SmscLoaded = true;
    }

    void newMessageArchivedOnce()
    {
        Bench bench;
        bench.memory("SM").capacity = 5;
        bench.memory("ME").offered = false;
        QVERIFY(bench.link.open());
        SmsServices::install();
        SmsArchiveServices::install();
        AppSettings.AutoSaveInSMS = 1;
        Modulo1::ReadSmsMemory();
        QVERIFY(Modulo1::SetNewSmsIndication(true));

        const QByteArray pdu = SmsBench::deliverPdu(QStringLiteral("archive me"));
        QCOMPARE(bench.store().deliver(pdu), 1);
        QTRY_VERIFY_WITH_TIMEOUT(DiskArchive.UBound() == 1 && Indications::Pending() == 0, 5000);
        QCOMPARE(ArchiveFixtures::archiveFiles().size(), 1);
        QCOMPARE(ArchiveFixtures::readArchiveFile(DiskArchive.element(1)->File),
                 ArchiveFixtures::singleFile(QStringLiteral("01"), QString::fromLatin1(pdu)));

        // The same message once more: already archived, no second file.
        QCOMPARE(bench.store().deliver(pdu), 2);
        QTRY_VERIFY_WITH_TIMEOUT(SmsTable[2].Testo == QStringLiteral("archive me") && Indications::Pending() == 0, 5000);
        QTest::qWait(3 * TickMs);
        QCOMPARE(ArchiveFixtures::archiveFiles().size(), 1);
    }

    void longMessageBackIntoThePhone_data()
    {
        QTest::addColumn<int>("simUsed");
        QTest::addColumn<int>("phoneUsed");
        QTest::addColumn<bool>("copied");
        QTest::addColumn<QString>("memory");
        QTest::newRow("SIM has room") << 2 << 0 << true << "SM";
        QTest::newRow("SIM has two free, phone takes it") << 3 << 0 << true << "ME";
        QTest::newRow("no room anywhere") << 5 << 9 << false << "";
    }
    void longMessageBackIntoThePhone()
    {
        QFETCH(int, simUsed);
        QFETCH(int, phoneUsed);
        QFETCH(bool, copied);
        QFETCH(QString, memory);
        Bench bench;
        bench.memory("SM").capacity = 5;
        bench.memory("ME").capacity = 10;
        fill(bench.memory("SM"), simUsed);
        fill(bench.memory("ME"), phoneUsed);
        QVERIFY(bench.link.open());
        const QString text = SmsBench::alphabetText(400);
        const int first = ArchiveFixtures::archiveLongOnDisk(text, 0x6161);
        bench.clear();

        bool phoneOnly = false;
        QCOMPARE(Modulo1::CopySmsDiskToPhone(first + 2, phoneOnly), copied);   // named by its third part
        QVERIFY(SmsTableLoaded);   // the phone's memories were read first
        const int stored = bench.memory("SM").used() - simUsed + bench.memory("ME").used() - phoneUsed;
        QCOMPARE(stored, copied ? 3 : 0);
        if (copied) {
            QCOMPARE(bench.memory(memory.toLatin1().constData()).used(), (memory == u"SM" ? simUsed : phoneUsed) + 3);
            // In the table as one long message again.
            const int slot = LastResult.toInt();
            const int object = Modulo1::FindSmsObject(SmsTable[size_t(slot)].RifConc, slot, 0);
            QVERIFY(object >= 0);
            QCOMPARE(EmsObjects.at(size_t(object))->Testo(), text);
        }
        QCOMPARE(DiskArchive.UBound(), 3);   // the source stays
    }
};

QTEST_GUILESS_MAIN(tst_archive_phone_copies)
#include "tst_archive_phone_copies.moc"
