// The copy of selected SMS between the phone's memories, the disk archive
// and the phone-side archive: which transfer a target and a folder choose
// (a phone-side archive folder never copies into itself), the questions,
// the failure box per message, the sound, the wait window, what each
// transfer loads first, a long message copied whole and grouped once in
// its new store; the copies into the phone against the simulated phone
// over the program's own link, the phone-side archive over a phone file
// system in memory behind the archive's hooks.

#include "archive_fixtures.h"
#include "display_recorder.h"
#include "sms_bench.h"
#include "sound_recorder.h"

#include "core/app_settings.h"
#include "core/string_table.h"
#include "platform/app_paths.h"
#include "platform/user_prompts.h"
#include "platform/wait_display.h"
#include "sms/archive/archive_file_format.h"
#include "sms/archive/archive_loading.h"
#include "sms/archive_additions.h"
#include "sms/archive/archive_services.h"
#include "sms/archive/long_sms_grouping.h"
#include "sms/pdu_decoder.h"
#include "sms/sms_copy_table.h"
#include "sms/sms_reader.h"
#include "sms/sms_services.h"
#include "sms/sms_table.h"
#include "sms/stored_record.h"

#include <QTest>

using namespace ArchiveFixtures;
using SmsCopies::Transfer;

namespace {

constexpr int TickMs = 50;
const QString kAnna = QStringLiteral("+393471234567");

// What the wait window showed: "show:<text>", "text:<text>", "hide".
class WaitRecorder : public WaitDisplay::Display
{
public:
    WaitRecorder() { WaitDisplay::install(this); }
    ~WaitRecorder() override { WaitDisplay::install(nullptr); }
    void show(const QString &message, bool cancellable, int) override
    {
        shown << QStringLiteral("show:") + message + (cancellable ? QStringLiteral(" [cancel]") : QString());
    }
    void hide() override { shown << QStringLiteral("hide"); }
    void setMessage(const QString &message) override { shown << QStringLiteral("text:") + message; }
    void setLedColour(WaitDisplay::Rgb) override {}
    void setOwnerEnabled(int, bool, bool) override {}
    void setBusyPointer(bool) override {}
    void repaintNow() override {}
    QStringList shown;
};

// A received message of the phone in `slot`, as a read leaves it.
void putOnPhone(int slot, const QString &pdu, int stato = 1)
{
    SmsTable[size_t(slot)] = entryOf(pdu, stato).Sms;
    SmsTable[size_t(slot)].Memoria = 0;
}

// The long-message objects of a store with that reference.
int objectsOf(int origin, qint32 reference)
{
    int count = 0;
    for (const std::optional<EMS> &object : EmsObjects)
        if (object && object->Origine() == origin && object->RefID() == reference)
            ++count;
    return count;
}

std::function<QList<int>()> rows(const QList<int> &indexes)
{
    return [indexes] { return indexes; };
}

} // namespace

class tst_sms_copy_table : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<Prompts::ScriptedPrompts> prompts;
    std::unique_ptr<TestSupport::SoundRecorder> sound;
    std::unique_ptr<WaitRecorder> wait;

    QStringList boxes() const { return prompts->messages(); }

    // "alpha" and "beta" in the disk archive, the simulated phone's
    // memories (5 and 10 places) read.
    void twoArchivedAndThePhoneRead(SmsBench::Bench &bench)
    {
        bench.memory("SM").capacity = 5;
        bench.memory("ME").capacity = 10;
        QVERIFY(bench.link.open());
        SmsServices::install();
        for (const char *text : {"alpha", "beta"}) {
            QString key;
            QString records = deliverPdu(QString::fromLatin1(text), kAnna);
            QVERIFY(Modulo1::AddSmsToDiskArchive(records, 0, 1, key, QString(), QString()));
        }
        Modulo1::ReadSmsMemory();
        QVERIFY(SmsTableLoaded);
    }

private slots:
    void init()
    {
        resetArchiveState();
        LinkFixture::resetLinkLayer(TickMs);
        AppSettings.SMSArcDir = AppPaths::programFile(QStringLiteral("sms"));
        AppSettings.Sound = 1;
        QFile wav(AppPaths::programFile(QStringLiteral("ok.wav")));
        QVERIFY(wav.open(QIODevice::WriteOnly));
        SmsArchiveServices::install();
        prompts = std::make_unique<Prompts::ScriptedPrompts>();
        sound = std::make_unique<TestSupport::SoundRecorder>();
        wait = std::make_unique<WaitRecorder>();
    }
    void cleanup()
    {
        wait.reset();
        sound.reset();
        prompts.reset();
    }

    void transferOfTargetAndFolder_data()
    {
        QTest::addColumn<int>("target");
        QTest::addColumn<QString>("tag");
        QTest::addColumn<QString>("key");
        QTest::addColumn<Transfer>("transfer");
        QTest::newRow("0 received folder") << 0 << "" << "SMS_IN" << Transfer::PhoneToDisk;
        QTest::newRow("0 unsent folder") << 0 << "" << "SMS_NOOUT" << Transfer::PhoneToDisk;
        QTest::newRow("0 disk root") << 0 << "SMS_ARC" << "SMS_ARC" << Transfer::DiskToPhone;
        QTest::newRow("0 disk folder") << 0 << "SMS_ARC" << "\\Work\\2004" << Transfer::DiskToPhone;
        QTest::newRow("0 disk key, other tag") << 0 << "" << "SMS_ARC" << Transfer::DiskToPhone;
        QTest::newRow("0 phone-side root") << 0 << "SMS_MMC" << "SMS_MMC" << Transfer::FlexToPhone;
        QTest::newRow("0 phone-side folder") << 0 << "SMS_MMC" << "SMS/Inbox" << Transfer::FlexToPhone;
        QTest::newRow("0 phone-side key, other tag") << 0 << "" << "SMS_MMC" << Transfer::FlexToPhone;
        QTest::newRow("1 received folder") << 1 << "" << "SMS_IN" << Transfer::PhoneToFlex;
        QTest::newRow("1 disk root") << 1 << "SMS_ARC" << "SMS_ARC" << Transfer::DiskToFlex;
        QTest::newRow("1 disk folder") << 1 << "SMS_ARC" << "\\in" << Transfer::DiskToFlex;
        QTest::newRow("1 phone-side root: nothing") << 1 << "SMS_MMC" << "SMS_MMC" << Transfer::None;
        QTest::newRow("1 phone-side folder: nothing") << 1 << "SMS_MMC" << "SMS/Inbox" << Transfer::None;
        QTest::newRow("2 phone-side folder") << 2 << "SMS_MMC" << "SMS/Sent" << Transfer::FlexToDisk;
        QTest::newRow("2 phone folder: nothing") << 2 << "" << "SMS_IN" << Transfer::None;
        QTest::newRow("2 disk folder: nothing") << 2 << "SMS_ARC" << "\\in" << Transfer::None;
        QTest::newRow("3: nothing") << 3 << "" << "SMS_IN" << Transfer::None;
        QTest::newRow("-1: nothing") << -1 << "SMS_ARC" << "SMS_ARC" << Transfer::None;
    }
    void transferOfTargetAndFolder()
    {
        QFETCH(int, target);
        QFETCH(QString, tag);
        QFETCH(QString, key);
        QFETCH(Transfer, transfer);
        QCOMPARE(SmsCopies::TransferFor(target, tag, key), transfer);
    }

    void oneMessageIntoTheDiskArchive()
    {
        SmsTableLoaded = true;
        putOnPhone(4, deliverPdu(QStringLiteral("Keep me"), kAnna));
        prompts->answers = {Prompts::Yes};
        SmsCopies::Run(Transfer::PhoneToDisk, rows({4}));
        QCOMPARE(prompts->shown.size(), 1);
        QCOMPARE(prompts->shown[0].text, QStringLiteral("Save message: \r\n\r\nKeep me\r\n\r\nin disk archive?"));
        QCOMPARE(prompts->shown[0].title, QStringLiteral("Confirm writing"));
        QCOMPARE(prompts->shown[0].buttons, Prompts::Buttons::YesNo);
        QCOMPARE(prompts->shown[0].icon, Prompts::Icon::Question);
        QCOMPARE(archiveFiles(), QStringList(QStringLiteral("\\in\\+393471234567 (1).smi")));
        QCOMPARE(sound->heard, QStringList(QStringLiteral("ok.wav")));
        QVERIFY(wait->shown.isEmpty());
        QCOMPARE(SmsTable[4].Testo, QStringLiteral("Keep me"));   // the source stays
    }

    void oneMessageDeclined()
    {
        SmsTableLoaded = true;
        putOnPhone(4, deliverPdu(QStringLiteral("Keep me"), kAnna));
        prompts->answers = {Prompts::No};
        SmsCopies::Run(Transfer::PhoneToDisk, rows({4}));
        QCOMPARE(prompts->shown.size(), 1);
        QVERIFY(archiveFiles().isEmpty());
        QVERIFY(sound->heard.isEmpty());
    }

    void oneMessageThatFails()
    {
        // A slot without a message cannot be copied: the failure box, no sound.
        SmsTableLoaded = true;
        SmsCopies::Run(Transfer::PhoneToDisk, rows({9}));
        QCOMPARE(boxes().size(), 2);
        QCOMPARE(prompts->shown[1].text, QStringLiteral("Message not saved."));
        QCOMPARE(prompts->shown[1].icon, Prompts::Icon::Critical);
        QVERIFY(sound->heard.isEmpty());
    }

    void nothingSelectedAsksNothing()
    {
        SmsTableLoaded = true;
        putOnPhone(4, deliverPdu(QStringLiteral("Keep me"), kAnna));
        SmsCopies::Run(Transfer::PhoneToDisk, rows({}));
        SmsCopies::Run(Transfer::None, rows({4}));
        QVERIFY(prompts->shown.isEmpty());
        QVERIFY(sound->heard.isEmpty());
    }

    void severalDeclined()
    {
        SmsTableLoaded = true;
        putOnPhone(1, deliverPdu(QStringLiteral("one"), kAnna));
        putOnPhone(2, deliverPdu(QStringLiteral("two"), kAnna));
        prompts->answers = {Prompts::No};
        SmsCopies::Run(Transfer::PhoneToDisk, rows({1, 2}));
        QCOMPARE(boxes(), QStringList(QStringLiteral("Save 2 messages in disk archive?")));
        QVERIFY(archiveFiles().isEmpty());
        QVERIFY(sound->heard.isEmpty());
        QVERIFY(wait->shown.isEmpty());
    }

    void severalEachFailureReportedAndNoSuccessSound()
    {
        SmsTableLoaded = true;
        putOnPhone(1, deliverPdu(QStringLiteral("one"), kAnna));
        putOnPhone(3, deliverPdu(QStringLiteral("three"), kAnna));
        // Slot 2 holds nothing: its failure is reported, the others go on,
        // and the copy does not end with the success sound.
        prompts->answers = {Prompts::Yes};
        SmsCopies::Run(Transfer::PhoneToDisk, rows({1, 2, 3}));
        QCOMPARE(boxes(), QStringList({QStringLiteral("Save 3 messages in disk archive?"),
                                       QStringLiteral("Message not saved.")}));
        QCOMPARE(archiveFiles().size(), 2);
        QVERIFY(sound->heard.isEmpty());

        // Every copy failing: one box each, no sound.
        prompts->shown.clear();
        prompts->answers = {Prompts::Yes};
        SmsCopies::Run(Transfer::PhoneToDisk, rows({5, 6}));
        QCOMPARE(boxes().size(), 3);
        QCOMPARE(boxes().count(QStringLiteral("Message not saved.")), 2);
        QVERIFY(sound->heard.isEmpty());
    }

    void longMessageWholeAndGroupedOnce()
    {
        const QString text = SmsBench::alphabetText(400);
        const QStringList images = longImages(text, kAnna, 0x4242, true);
        QCOMPARE(images.size(), 3);
        for (int k = 0; k < 3; ++k)
            putOnPhone(5 + k, StoredSmsRecord::PduOf(images[k]));
        SmsTableLoaded = true;
        DiskArchiveLoaded = true;
        Modulo1::RebuildSmsLists();
        prompts->answers = {Prompts::Yes};
        SmsCopies::Run(Transfer::PhoneToDisk, rows({6}));   // named by its second part
        QCOMPARE(prompts->shown[0].text, QStringLiteral("Save message: \r\n\r\n") + text
                                             + QStringLiteral("\r\n\r\nin disk archive?"));
        QCOMPARE(archiveFiles().size(), 1);
        QCOMPARE(DiskArchive.UBound(), 3);
        QCOMPARE(objectsOf(OriginDiskArchive, 0x4242), 1);
        QCOMPARE(objectsOf(OriginSmsTable, 0x4242), 1);
        QCOMPARE(Modulo1::SmsDisplayText(1, OriginDiskArchive), text);

        // Copied a second time: a second message of its own, each grouped once.
        prompts->answers = {Prompts::Yes};
        SmsCopies::Run(Transfer::PhoneToDisk, rows({5}));
        QCOMPARE(DiskArchive.UBound(), 6);
        QCOMPARE(objectsOf(OriginDiskArchive, 0x4242), 2);
        QCOMPARE(Modulo1::SmsDisplayText(4, OriginDiskArchive), text);
    }

    void intoTheDiskArchiveLoadsItFirst()
    {
        writeArchiveFile(QStringLiteral("\\in\\Old (1).smi"), singleFile(QStringLiteral("01"), deliverPdu(QStringLiteral("old"), kAnna)));
        SmsTableLoaded = true;
        putOnPhone(4, deliverPdu(QStringLiteral("new"), kAnna));
        QVERIFY(!DiskArchiveLoaded);
        // Loaded before the selection is looked at, also when nothing is selected.
        SmsCopies::Run(Transfer::PhoneToDisk, rows({}));
        QVERIFY(DiskArchiveLoaded);
        QCOMPARE(DiskArchive.UBound(), 1);
        prompts->answers = {Prompts::Yes};
        SmsCopies::Run(Transfer::PhoneToDisk, rows({4}));
        QCOMPARE(DiskArchive.UBound(), 2);
        QCOMPARE(DiskArchive.element(2)->Sms.Testo, QStringLiteral("new"));
    }

    void phoneSideArchive()
    {
        // The phone's messages, then an archived one, into the phone-side
        // archive; the phone-side archive back into the disk archive.
        PhoneFiles phone;
        for (const char *folder : {"SMS", "SMS/Inbox", "SMS/Sent"})
            phone.addFolder(QString::fromLatin1(folder));
        SmsTableLoaded = true;
        putOnPhone(1, deliverPdu(QStringLiteral("first"), kAnna));
        putOnPhone(2, deliverPdu(QStringLiteral("second"), kAnna));
        prompts->answers = {Prompts::Yes};
        SmsCopies::Run(Transfer::PhoneToFlex, rows({1, 2}));
        QVERIFY(FlexArchiveLoaded);   // loaded first
        QCOMPARE(boxes(), QStringList(QStringLiteral("Save 2 messages in archive?")));
        QCOMPARE(phone.uploaded.size(), 2);
        for (const QString &path : phone.uploaded)
            QVERIFY2(path.startsWith(QStringLiteral("SMS/Inbox/")), qPrintable(path));
        // The archive's own load may show its wait window first.
        // The copy's own shows "Communication with phone..." for each
        // message; setting the text the window shows already changes
        // nothing on the screen.
        const qsizetype shown = wait->shown.lastIndexOf(QStringLiteral("show:Communication with phone..."));
        QVERIFY(shown >= 0);
        QCOMPARE(wait->shown.last(), QStringLiteral("hide"));
        for (qsizetype i = shown + 1; i < wait->shown.size() - 1; ++i)
            QCOMPARE(wait->shown.at(i), QStringLiteral("text:Communication with phone..."));
        QCOMPARE(sound->heard, QStringList(QStringLiteral("ok.wav")));
        QCOMPARE(FlexArchive.UBound(), 2);

        // Disk -> phone-side archive.
        QString key;
        QString records = deliverPdu(QStringLiteral("from disk"), kAnna);
        QVERIFY(Modulo1::AddSmsToDiskArchive(records, 0, 1, key, QString(), QString()));
        prompts->answers = {Prompts::Yes};
        SmsCopies::Run(Transfer::DiskToFlex, rows({1}));
        QCOMPARE(phone.uploaded.size(), 3);
        QCOMPARE(FlexArchive.element(3)->Sms.Testo, QStringLiteral("from disk"));

        // Phone-side archive -> disk archive, keeping the entry's stamp.
        const QString stamp = FlexArchive.element(1)->Sms.Data;
        prompts->answers = {Prompts::Yes};
        SmsCopies::Run(Transfer::FlexToDisk, rows({1}));
        QCOMPARE(DiskArchive.UBound(), 2);
        QCOMPARE(DiskArchive.element(2)->Sms.Testo, QStringLiteral("first"));
        QCOMPARE(DiskArchive.element(2)->Sms.Data, stamp);

        // A refused upload is reported, nothing claimed.
        phone.refuseUpload = true;
        prompts->shown.clear();
        prompts->answers = {Prompts::Yes};
        SmsCopies::Run(Transfer::PhoneToFlex, rows({2}));
        QCOMPARE(boxes().last(), QStringLiteral("Message not saved."));
    }

    void phoneSideFolderNeverIntoItself()
    {
        // Target 1 in a folder of the phone-side archive: its row numbers
        // are archive entries, not slots of the phone; nothing is asked,
        // loaded or written.
        PhoneFiles phone;
        for (const char *folder : {"SMS", "SMS/Inbox", "SMS/Sent"})
            phone.addFolder(QString::fromLatin1(folder));
        SmsTableLoaded = true;
        putOnPhone(1, deliverPdu(QStringLiteral("slot one"), kAnna));
        SmsCopies::Run(SmsCopies::TransferFor(1, QStringLiteral("SMS_MMC"), QStringLiteral("SMS/Inbox")), rows({1}));
        QVERIFY(prompts->shown.isEmpty());
        QVERIFY(phone.uploaded.isEmpty());
        QCOMPARE(phone.sessions, 0);
    }

    void diskArchiveIntoThePhone()
    {
        SmsBench::Bench bench;
        twoArchivedAndThePhoneRead(bench);
        bench.clear();
        wait->shown.clear();
        prompts->answers = {Prompts::Yes};
        SmsCopies::Run(Transfer::DiskToPhone, rows({1, 2}));
        QCOMPARE(boxes(), QStringList(QStringLiteral("Save 2 messages to SIM?")));
        QCOMPARE(bench.memory("SM").used(), 2);
        QCOMPARE(bench.memory("SM").messages.value(1).stat, 1);
        QCOMPARE(wait->shown.first(), QStringLiteral("show:Communication with phone..."));
        QCOMPARE(wait->shown.last(), QStringLiteral("hide"));
        QCOMPARE(sound->heard, QStringList(QStringLiteral("ok.wav")));
        // Each written with its archived status (1, received and read).
        const QStringList writes = bench.lines().filter(QStringLiteral("AT+CMGW="));
        QCOMPARE(writes.size(), 2);
        for (const QString &line : writes)
            QVERIFY2(line.endsWith(QStringLiteral(",1")), qPrintable(line));
    }

    // The line cut once the phone stored the second message: whether it
    // holds it is unknown, and told so (not as "Message not saved."); the
    // copy does not end with the success sound.
    void diskArchiveIntoThePhoneWithALostAnswer()
    {
        SmsBench::Bench bench;
        twoArchivedAndThePhoneRead(bench);
        bench.store().faultOnData(2, PhoneSim::SimSmsStore::Fault::CutAfterDoing);
        prompts->answers = {Prompts::Yes};
        SmsCopies::Run(Transfer::DiskToPhone, rows({1, 2}));
        QCOMPARE(bench.memory("SM").used(), 2);
        QCOMPARE(boxes().size(), 2);
        QCOMPARE(boxes().at(0), QStringLiteral("Save 2 messages to SIM?"));
        QVERIFY2(boxes().at(1).startsWith(Txt(963)), qPrintable(boxes().at(1)));
        QVERIFY(!SmsTableLoaded);
        QVERIFY(sound->heard.isEmpty());
    }

    void phoneSideArchiveIntoThePhoneAsksForEach()
    {
        SmsBench::Bench bench;
        bench.memory("SM").capacity = 5;
        bench.memory("ME").capacity = 10;
        QVERIFY(bench.link.open());
        SmsServices::install();
        PhoneFiles phone;
        for (const char *folder : {"SMS", "SMS/Inbox", "SMS/Sent"})
            phone.addFolder(QString::fromLatin1(folder));
        phone.addFile(QStringLiteral("SMS/Inbox/Anna (11111).smi"),
                      singleFile(QStringLiteral("01"), deliverPdu(QStringLiteral("phone one"), kAnna)));
        phone.addFile(QStringLiteral("SMS/Inbox/Anna (22222).smi"),
                      singleFile(QStringLiteral("01"), deliverPdu(QStringLiteral("phone two"), kAnna)));
        QVERIFY(Modulo1::LoadFlexArchive());
        QCOMPARE(FlexArchive.UBound(), 2);
        DisplayRecorder window;
        QVERIFY(!SmsTableLoaded);
        // Yes to the count, No to the first message, Yes to the second.
        prompts->answers = {Prompts::Yes, Prompts::No, Prompts::Yes};
        SmsCopies::Run(Transfer::FlexToPhone, rows({1, 2}));
        QVERIFY(SmsTableLoaded);   // the phone's memories read first
        QCOMPARE(boxes().size(), 3);
        QCOMPARE(boxes()[0], QStringLiteral("Save 2 messages to SIM?"));
        QVERIFY(boxes()[1].contains(QStringLiteral("phone one")));
        QVERIFY(boxes()[2].contains(QStringLiteral("phone two")));
        QCOMPARE(bench.memory("SM").used(), 1);
        QCOMPARE(window.disabledTimes, 1);
        QVERIFY(window.enabled);
        // No wait window of the copy's own: only the reads of the archive and
        // of the memories (this one with Cancel) show one.
        for (const QString &shown : wait->shown.filter(QStringLiteral("show:")))
            QVERIFY2(shown.startsWith(QStringLiteral("show:Getting Messages")), qPrintable(shown));
        QCOMPARE(sound->heard, QStringList(QStringLiteral("ok.wav")));

        // Every message declined: nothing copied, and no success sound.
        sound->heard.clear();
        prompts->answers = {Prompts::Yes, Prompts::No, Prompts::No};
        SmsCopies::Run(Transfer::FlexToPhone, rows({1, 2}));
        QCOMPARE(bench.memory("SM").used(), 1);
        QVERIFY(sound->heard.isEmpty());
    }
};

QTEST_GUILESS_MAIN(tst_sms_copy_table)
#include "tst_sms_copy_table.moc"
