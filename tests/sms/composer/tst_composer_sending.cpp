// The composer's Send and Save buttons end to end against the simulated S45
// over a pseudo-terminal: the exact bytes of a plain send (signature
// included), a message of three parts, part 2 refused, the link cut during
// part 2 (reported, nothing claimed sent, nothing archived), the archive
// copy (one not written is told, without the success sound), the
// independent parts of a long text (no signature on the wire nor in the
// archive; a refused part, a cut link), the counters against the messages
// the phone is handed at and around each limit, the checks (number, text,
// validity), the change of a stored message, a reply from the sent folder
// that deletes nothing, the four ways of saving, and the alternative send
// mode through a fake outside program.

#include "core/app_settings.h"
#include "core/model_tables.h"
#include "core/string_table.h"
#include "link/at_engine.h"
#include "link/link_state.h"
#include "link/ui/frm_wait.h"
#include "link/wait_window.h"
#include "phonebook/phonebook_hooks.h"
#include "phonebook/phonebook_store.h"
#include "phonebook_shots.h"
#include "platform/outside_sms_link.h"
#include "platform/sound.h"
#include "sound_recorder.h"
#include "platform/user_prompts.h"
#include "shell/ui/forms.h"
#include "shell/ui/frm_main.h"
#include "platform/app_paths.h"
#include "sms/archive/archive_loading.h"
#include "sms/archive/archive_paths.h"
#include "sms/archive/archive_tables.h"
#include "sms/archive/archive_writers.h"
#include "sms/archive_additions.h"
#include "sms/archive_hooks.h"
#include "sms/composer/composer_text_rules.h"
#include "sms/composer/ui/frm_sms.h"
#include "sms/composer/ui/message_text_box.h"
#include "sms/pdu_decoder.h"
#include "sms/sms_reader.h"
#include "sms/sms_table.h"
#include "sms/stored_record.h"
#include "full_disk.h"
#include "sms_bench.h"
#include "debian_python.h"
#include "test_support.h"
#include "user_clicks.h"

#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QLocalServer>
#include <QLocalSocket>
#include <QPushButton>
#include <QRegularExpression>
#include <QApplication>
#include <QRadioButton>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTest>
#include <QTimer>

#include <functional>

using PhoneSim::SimSmsStore;

namespace {

constexpr quint8 S45 = 5;
const QString kTo = QStringLiteral("+39347123456");
const QString kSignature = QStringLiteral("   -<< Inviato con Marenta S45 >>-");
const QByteArray CtrlZ(1, '\x1a');

// The texts of the messages the phone sent, decoded.
QStringList sentTexts(SmsBench::Bench &bench)
{
    QStringList texts;
    for (const SmsRecord &r : SmsBench::sentMessages(bench))
        texts << r.Testo;
    return texts;
}

} // namespace

class tst_composer_sending : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<Prompts::ScriptedPrompts> prompts;
    std::unique_ptr<TestSupport::SoundRecorder> sounds;
    // What the archive's file writer was handed (the archive's own writer
    // comes with the SMS archive).
    QList<SmsArchiveEntry> archived;

    frmMain *mainWindow(const QString &key)
    {
        frmMain *w = Forms::instance<frmMain>();
        w->Form_Load();
        w->Espandi(key);
        return w;
    }

    // The composer loaded in `mode` with Tag `tag`, to `number`, holding `text`.
    frmSMS *composer(ComposerMode mode, const QString &tag, const QString &text, const QString &number = kTo)
    {
        frmSMS *f = Forms::instance<frmSMS>();
        f->Mode = mode;
        f->Tag = tag;
        f->pInvia->setEnabled(true);
        f->txtNum->setText(number);
        f->setMessageText(text);
        f->show();
        return f;
    }
    static bool composerOpen() { return Forms::isLoaded<frmSMS>(); }
    // The unsent message "Ciao" at SIM location 2, read, and the composer
    // changing it to "Ciao a tutti" over the main window's page; nullptr
    // when the phone could not be read.
    frmSMS *storedMessageChanged(SmsBench::Bench &bench)
    {
        mainWindow(QStringLiteral("SMS_NOOUT"));
        if (!bench.link.open())
            return nullptr;
        bench.memory("SM").capacity = 10;
        bench.memory("SM").messages.insert(2, PhoneSim::SimSms{2, SmsBench::submitPdus(QStringLiteral("Ciao")).first().toLatin1()});
        Modulo1::ReadSmsMemory();
        if (!SmsTableLoaded)
            return nullptr;
        return composer(ComposerMode::EditPhone, QStringLiteral("002"), QStringLiteral("Ciao a tutti"));
    }
    // A long text: one concatenated message with EMS, independent parts without.
    frmSMS *longComposer(bool ems, const QString &text)
    {
        frmSMS *f = composer(ComposerMode::NewPhone, QStringLiteral("0"), QString());
        f->chkLong->setChecked(true);
        f->chkEMS->setChecked(ems);
        f->setMessageText(text);
        f->chkSaveArc->setChecked(true);
        return f;
    }
    // Part 2's data line refused twice (the retry too), the line cut under
    // it before the phone took it, its answer lost past the time-out, or
    // the line cut once the phone sent it. `reason`: empty for a refusal,
    // else why the outcome of part 2 is unknown.
    static void addPartTwoRows()
    {
        QTest::addColumn<SimSmsStore::Fault>("fault");
        QTest::addColumn<int>("sentByPhone");
        QTest::addColumn<QString>("reason");
        QTest::newRow("refused") << SimSmsStore::Fault::Error << 2 << QString();
        QTest::newRow("link cut") << SimSmsStore::Fault::Cut << 1 << QStringLiteral("The link to the phone was lost.");
        QTest::newRow("answer lost") << SimSmsStore::Fault::AnswerLost << 2
                                     << QStringLiteral("The phone stopped answering.");
        QTest::newRow("cut once sent") << SimSmsStore::Fault::CutAfterDoing << 2
                                       << QStringLiteral("The link to the phone was lost.");
    }
    static void partTwoFault(SmsBench::Bench &bench, SimSmsStore::Fault fault)
    {
        bench.store().faultOnData(2, fault);
        if (fault == SimSmsStore::Fault::Error)
            bench.store().faultOnData(3, SimSmsStore::Fault::Error);
    }
    // "It is not known whether the message was sent…", with the reason.
    static QString sendUnknown(const QString &reason)
    {
        return Txt(878) + QStringLiteral("\n\n") + reason;
    }

private slots:
    void init();
    void cleanup();

    void plainSendWireBytes();
    void serviceCentreAfterACancelledPhonebookLoad();
    void plainSendWithArchiveCopy();
    void plainSendArchiveCopyNotWritten();
    void plainSendRefused();
    void plainSendAnswerLost_data();
    void plainSendAnswerLost();
    void threeParts();
    void partTwoFails_data();
    void partTwoFails();

    void independentParts();
    void independentPartTwoFails_data();
    void independentPartTwoFails();
    void independentPartsArchiveCopyNotWritten();
    void listModeNeverSendsIndependentParts();
    void countersTellWhatGoesOut_data();
    void countersTellWhatGoesOut();

    void checks_data();
    void checks();

    void changeOfAStoredMessage();
    void changeOfAStoredMessageAnswerLost_data();
    void changeOfAStoredMessageAnswerLost();
    void replyFromTheSentFolderDeletesNothing();

    void saveInThePhone();
    void saveInThePhoneWithoutRoom_data();
    void saveInThePhoneWithoutRoom();
    void saveAChangedStoredMessage();
    void saveInTheDiskArchive();
    void saveAChangedArchivedMessage_data();
    void saveAChangedArchivedMessage();
    void saveAChangedArchivedMessageOnAFullDisk();

    void alternativeSendMode();
    void alternativeSendModeWithoutTheProgram();
    void alternativeSendModeScreenshot();

    void gammuReadsWhatWasSent();
};

void tst_composer_sending::init()
{
    TestSupport::resetProgramState();
    PhonebookStore::resetForTests();
    PhonebookHooks::resetForTests();
    Modulo1::ResetSmsTableState();
    Modulo1::ResetArchiveTables();
    SmsArchiveHooks::resetForTests();
    LinkFixture::resetLinkLayer();
    Connected = false;
    PhoneModel = S45;
    HomePrefix = QStringLiteral("+39");
    PbLoaded[0] = true;   // no phonebook question
    SmscNumber = QStringLiteral("+393401234567");
    SmscLoaded = true;
    SmsSignature = kSignature;
    AppSettings.Sound = 1;
    prompts = std::make_unique<Prompts::ScriptedPrompts>();
    sounds = std::make_unique<TestSupport::SoundRecorder>();
    Sound::InstallSoundFiles();   // ok.wav in the test's program folder
    archived.clear();
    SmsArchiveHooks::SaveSmsFile = [this](SmsArchiveEntry &entry, const QString &, QString &, int) {
        archived << entry;
        return true;
    };
}

void tst_composer_sending::cleanup()
{
    if (Forms::isLoaded<frmSMS>())
        delete Forms::instance<frmSMS>();
    if (Forms::isLoaded<frmMain>())
        delete Forms::instance<frmMain>();
    SmsArchiveHooks::resetForTests();
    sounds.reset();
    prompts.reset();
}

// --- Plain send ---------------------------------------------------------------------------------

// The composer asks to load the phonebook: the user says Yes, and cancels
// each memory's read, which runs under UCS2 (the last leaves the way back
// to GSM owed). The composer's own question for the service centre goes
// next, in GSM, and the centre it shows is the phone's (under UCS2 the
// phone would answer "002B0033...").
void tst_composer_sending::serviceCentreAfterACancelledPhonebookLoad()
{
    SmsBench::Bench bench;
    QVERIFY(bench.link.open());
    InstallWaitWindow();
    Connected = true;
    PbLoaded[0] = false;
    SmscLoaded = false;
    SmscNumber.clear();
    prompts->answers = {Prompts::Yes};
    PhoneSim::Phone &phone = bench.link.phone;
    // Each range read begins its answer and goes on; Cancel comes inside.
    phone.script("AT+CPBR=1,", QByteArray("\r\n+CPBR: 1,\"+391\",145,\"0041\"\r\n"), -1, PhoneSim::Phone::Match::Prefix);
    QObject watching;
    int cancelled = 0;
    QStringList underUcs2; // what the phone took under UCS2, the reads and switches aside
    connect(&phone, &PhoneSim::Phone::lineReceived, &watching, [&](const QByteArray &line) {
        const QString text = QString::fromLatin1(line);
        if (phone.var("CSCS", "GSM") == "UCS2" && text.startsWith(u"AT") && !text.startsWith(u"AT+CPBR")
            && !text.startsWith(u"AT+CSCS") && !AtEngine::IsLineProbe(text))
            underUcs2 << text;
        if (line.startsWith("AT+CPBR=1,"))
            TestSupport::giveCancelWhenOffered(&watching, TestSupport::CancelBy::Mouse, [&cancelled] { ++cancelled; });
    });

    frmSMS *f = composer(ComposerMode::NewPhone, QStringLiteral("0"), QString());

    QVERIFY(cancelled > 0);
    QCOMPARE(underUcs2, QStringList{});
    // The way back paid right before it.
    const QStringList lines = bench.lines();
    const qsizetype centre = lines.indexOf(QStringLiteral("AT+CSCA?"));
    QVERIFY2(centre > 0, qPrintable(lines.join(u' ')));
    QCOMPARE(lines.at(centre - 1), QStringLiteral("AT+CSCS=\"GSM\""));
    QCOMPARE(SmscNumber, QStringLiteral("+393359609600"));
    QCOMPARE(f->txtSMSC->text(), QStringLiteral("+393359609600"));
    QCOMPARE(phone.var("CSCS", "GSM"), QByteArray("GSM"));
}


void tst_composer_sending::plainSendWireBytes()
{
    SmsBench::Bench bench;
    QVERIFY(bench.link.open());
    frmSMS *f = composer(ComposerMode::NewPhone, QStringLiteral("0"), QStringLiteral("Hello"));
    f->chkSaveArc->setChecked(false);
    bench.clear();

    f->pInvia->click();

    const QByteArray pdu = "079193431032547691FF0B919343173254F60000FF27C8329BFD0681402D1E0F9474DBD361FA1B347EBB41CDB0"
                           "BCECA68741535A0DE4F3B500";
    QCOMPARE(bench.link.phone.receivedBytes(),
             "AT+CPMS=\"SM\",\"SM\",\"SM\"\rAT+CMGS=49\r" + pdu + CtrlZ + '\r');
    QCOMPARE(bench.store().sent, QList<QByteArray>{pdu});
    QCOMPARE(sentTexts(bench), QStringList{QStringLiteral("Hello") + kSignature});
    // Closed with the sound and without a message box; nothing archived.
    QVERIFY(!composerOpen());
    QCOMPARE(sounds->played, QStringList{QStringLiteral("ok.wav")});
    QVERIFY(prompts->shown.isEmpty());
    QVERIFY(archived.isEmpty());
}

void tst_composer_sending::plainSendWithArchiveCopy()
{
    SmsBench::Bench bench;
    QVERIFY(bench.link.open());
    frmSMS *f = composer(ComposerMode::NewPhone, QStringLiteral("0"), QStringLiteral("Hello"));
    f->chkSaveArc->setChecked(true);

    f->pInvia->click();

    QCOMPARE(bench.store().sent.size(), 1);
    QCOMPARE(archived.size(), 1);
    QCOMPARE(archived[0].Sms.Testo, QStringLiteral("Hello") + kSignature);
    QCOMPARE(archived[0].Sms.Stato, quint8(3));
    QCOMPARE(archived[0].Sms.Tipo, quint8(1));
    QCOMPARE(archived[0].Sms.Numero, kTo);
    QVERIFY(!composerOpen());
}

// Sent, but its copy for the disk archive not written: the message is
// sent and the composer closes; the lost copy is told, and no success
// sound plays.
void tst_composer_sending::plainSendArchiveCopyNotWritten()
{
    SmsBench::Bench bench;
    QVERIFY(bench.link.open());
    SmsArchiveHooks::SaveSmsFile = [](SmsArchiveEntry &, const QString &, QString &, int) { return false; };
    frmSMS *f = composer(ComposerMode::NewPhone, QStringLiteral("0"), QStringLiteral("Hello"));
    f->chkSaveArc->setChecked(true);

    f->pInvia->click();

    QCOMPARE(bench.store().sent.size(), 1);
    QVERIFY(!composerOpen());
    QCOMPARE(prompts->messages(), QStringList{QStringLiteral("Error while saving SMS in disk archive.")});
    QCOMPARE(prompts->shown[0].icon, Prompts::Icon::Critical);
    QVERIFY(sounds->played.isEmpty());
    QCOMPARE(DiskArchive.UBound(), 0);
}

void tst_composer_sending::plainSendRefused()
{
    SmsBench::Bench bench;
    QVERIFY(bench.link.open());
    frmSMS *f = composer(ComposerMode::NewPhone, QStringLiteral("0"), QStringLiteral("Hello"));
    f->chkSaveArc->setChecked(true);
    bench.store().faultOnData(1, SimSmsStore::Fault::Error);
    bench.store().faultOnData(2, SimSmsStore::Fault::Error);

    f->pInvia->click();

    QVERIFY(bench.store().sent.isEmpty());
    QCOMPARE(prompts->messages(), QStringList{QStringLiteral("Message not sent.")});
    QCOMPARE(prompts->shown[0].icon, Prompts::Icon::Critical);
    QCOMPARE(prompts->shown[0].title, QStringLiteral("Marenta S45"));
    QVERIFY(composerOpen());
    QCOMPARE(f->messageText(), QStringLiteral("Hello"));
    QVERIFY(archived.isEmpty());
    QVERIFY(sounds->played.isEmpty());
}

void tst_composer_sending::plainSendAnswerLost_data()
{
    QTest::addColumn<SimSmsStore::Fault>("fault");
    QTest::addColumn<bool>("cancel");
    QTest::addColumn<QString>("reason");
    QTest::newRow("answer past the time-out") << SimSmsStore::Fault::AnswerLost << false
                                              << QStringLiteral("The phone stopped answering.");
    QTest::newRow("line cut once sent") << SimSmsStore::Fault::CutAfterDoing << false
                                        << QStringLiteral("The link to the phone was lost.");
    QTest::newRow("Cancel while the answer is late") << SimSmsStore::Fault::AnswerLost << true
                                                     << QStringLiteral("You cancelled it.");
}

// The phone sent the message, but its answer to the data line was lost:
// the message may have gone, and sent messages cannot be read back. The
// user reads that the outcome is unknown and why, not "Message not sent.";
// no success sound, nothing archived, the composer stays open.
void tst_composer_sending::plainSendAnswerLost()
{
    QFETCH(SimSmsStore::Fault, fault);
    QFETCH(bool, cancel);
    QFETCH(QString, reason);
    SmsBench::Bench bench;
    QVERIFY(bench.link.open());
    frmSMS *f = composer(ComposerMode::NewPhone, QStringLiteral("0"), QStringLiteral("Hello"));
    f->chkSaveArc->setChecked(true);
    bench.store().faultOnData(1, fault);
    if (cancel) {
        // Cancel once the data line is in (the phone takes its CR as an
        // empty line) and its answer awaited.
        connect(&bench.link.phone, &PhoneSim::Phone::lineReceived, this, [](const QByteArray &line) {
            if (line.isEmpty())
                QTimer::singleShot(20, [] { WaitWindow::pAnnulla_Click(); });
        });
    }

    f->pInvia->click();

    QCOMPARE(bench.store().sent.size(), 1);
    QCOMPARE(prompts->messages(), QStringList{sendUnknown(reason)});
    QCOMPARE(prompts->shown[0].icon, Prompts::Icon::Warning);
    QCOMPARE(prompts->shown[0].title, QStringLiteral("Marenta S45"));
    QVERIFY(sounds->played.isEmpty());
    QVERIFY(archived.isEmpty());
    QVERIFY(composerOpen());
    QCOMPARE(f->messageText(), QStringLiteral("Hello"));
    QVERIFY(!WaitWindow::IsShown());
}

void tst_composer_sending::threeParts()
{
    SmsBench::Bench bench;
    QVERIFY(bench.link.open());
    const QString text = SmsBench::alphabetText(300);
    frmSMS *f = longComposer(true, text);
    bench.clear();

    f->pInvia->click();

    QCOMPARE(bench.lines().size(), 4);
    QCOMPARE(bench.lines().first(), QStringLiteral("AT+CPMS=\"SM\",\"SM\",\"SM\""));
    QCOMPARE(bench.store().sent.size(), 3);
    QCOMPARE(sentTexts(bench).join(QString()), text + kSignature);
    QVERIFY(!composerOpen());
    // The archive copy: three entries of one message.
    QCOMPARE(archived.size(), 1);
    QCOMPARE(archived[0].Sms.Parti, quint8(3));
}

void tst_composer_sending::partTwoFails_data()
{
    addPartTwoRows();
}

// Refused: part 2 tried twice, part 3 still sent, "Message not sent.".
// Part 2's answer lost: not tried again, part 3 not sent, and whether the
// message went is told as unknown. Either way the message is not claimed
// sent.
void tst_composer_sending::partTwoFails()
{
    QFETCH(SimSmsStore::Fault, fault);
    QFETCH(int, sentByPhone);
    QFETCH(QString, reason);
    SmsBench::Bench bench;
    QVERIFY(bench.link.open());
    frmSMS *f = longComposer(true, SmsBench::alphabetText(300));
    partTwoFault(bench, fault);

    f->pInvia->click();

    QCOMPARE(bench.store().sent.size(), sentByPhone);
    QCOMPARE(prompts->messages(),
             QStringList{reason.isEmpty() ? QStringLiteral("Message not sent.") : sendUnknown(reason)});
    QVERIFY(composerOpen());
    QVERIFY(archived.isEmpty());
    QVERIFY(sounds->played.isEmpty());
    QVERIFY(!WaitWindow::IsShown());
}

// --- Independent parts --------------------------------------------------------------------------------

void tst_composer_sending::independentParts()
{
    SmsBench::Bench bench;
    QVERIFY(bench.link.open());
    // Part 1 would end with the escape of the euro sign at character 160.
    const QString text = SmsBench::alphabetText(159) + QString::fromUtf8("\u20ac") + SmsBench::alphabetText(170);
    frmSMS *f = longComposer(false, text);
    f->chkSaveArc->setChecked(false);
    AppSettings.AutoSaveSentSMS = 1;
    bench.clear();

    f->pInvia->click();

    const QStringList texts = sentTexts(bench);
    QCOMPARE(texts.size(), 3);
    QCOMPARE(texts[0], SmsBench::alphabetText(159));
    QCOMPARE(texts[1].left(1), QString::fromUtf8("\u20ac"));
    QCOMPARE(texts.join(QString()), text);   // no signature on the wire
    // Memory selected once; one announce per part, each under its own wait text.
    QCOMPARE(bench.lines().first(), QStringLiteral("AT+CPMS=\"SM\",\"SM\",\"SM\""));
    QCOMPARE(bench.lines().size(), 4);
    QCOMPARE(bench.sent[1].waitMessage, QStringLiteral("Sending long SMS [1]"));
    QCOMPARE(bench.sent.last().waitMessage.isEmpty() ? bench.sent[bench.sent.size() - 2].waitMessage
                                                    : bench.sent.last().waitMessage,
             QStringLiteral("Sending long SMS [3]"));
    // No concatenation header: every part a message of its own.
    for (const SmsRecord &r : SmsBench::sentMessages(bench))
        QCOMPARE(r.Parte, quint8(0));
    // Each part archived as it went out: a message of its own, without
    // the line that only a message sent whole carries.
    QCOMPARE(archived.size(), 3);
    QCOMPARE(archived[0].Sms.Testo, texts[0]);
    QCOMPARE(archived[1].Sms.Testo, texts[1]);
    QCOMPARE(archived[2].Sms.Testo, SmsBench::alphabetText(170).right(12));
    for (const SmsArchiveEntry &e : archived) {
        QCOMPARE(e.Sms.Parti, quint8(0));
        QCOMPARE(e.Sms.Stato, quint8(3));
    }
    QCOMPARE(prompts->messages(), QStringList{QStringLiteral("Message sent.")});
    QVERIFY(!composerOpen());
}

void tst_composer_sending::independentPartTwoFails_data()
{
    addPartTwoRows();
}

// Refused: "Error", part 3 still goes, 2 sent. Part 2's answer lost: part
// 3 is not tried, and the user reads that one part went and whether the
// next did is not known.
void tst_composer_sending::independentPartTwoFails()
{
    QFETCH(SimSmsStore::Fault, fault);
    QFETCH(int, sentByPhone);
    QFETCH(QString, reason);
    SmsBench::Bench bench;
    QVERIFY(bench.link.open());
    frmSMS *f = longComposer(false, SmsBench::alphabetText(400));
    partTwoFault(bench, fault);

    f->pInvia->click();

    QCOMPARE(bench.store().sent.size(), sentByPhone);
    QVERIFY(sounds->played.isEmpty());
    QVERIFY(composerOpen());
    if (!reason.isEmpty()) {
        QCOMPARE(prompts->messages(),
                 QStringList{QStringLiteral("Parts sent: 1 of 3. It is not known whether the next part was sent: the "
                                            "phone\u2019s answer was lost. Check with the recipient or among the "
                                            "phone\u2019s sent messages before sending it again.\n\n")
                             + reason});
        QCOMPARE(prompts->shown[0].icon, Prompts::Icon::Warning);
        QCOMPARE(archived.size(), 1);
        return;
    }
    QCOMPARE(prompts->messages(),
             (QStringList{QStringLiteral("Error"), QStringLiteral("SMS sent: %1").arg(sentByPhone)}));
    QCOMPARE(prompts->shown[1].icon, Prompts::Icon::Critical);
    QCOMPARE(archived.size(), sentByPhone);
}

// Every part sent, but a part's copy for the disk archive not written:
// told after "Message sent.", as the plain send tells it.
void tst_composer_sending::independentPartsArchiveCopyNotWritten()
{
    SmsBench::Bench bench;
    QVERIFY(bench.link.open());
    int copies = 0;
    SmsArchiveHooks::SaveSmsFile = [this, &copies](SmsArchiveEntry &entry, const QString &, QString &, int) {
        if (++copies == 2)
            return false;
        archived << entry;
        return true;
    };
    frmSMS *f = longComposer(false, SmsBench::alphabetText(400));

    f->pInvia->click();

    QCOMPARE(bench.store().sent.size(), 3);
    QCOMPARE(copies, 3);
    QCOMPARE(prompts->messages(), (QStringList{QStringLiteral("Message sent."),
                                               QStringLiteral("Error while saving SMS in disk archive.")}));
    QCOMPARE(prompts->shown[1].icon, Prompts::Icon::Critical);
    QVERIFY(sounds->played.isEmpty());
    QVERIFY(!composerOpen());
}

void tst_composer_sending::listModeNeverSendsIndependentParts()
{
    SmsBench::Bench bench;
    QVERIFY(bench.link.open());
    frmSMS *f = longComposer(false, SmsBench::alphabetText(400));
    f->optLD[1]->setChecked(true);
    bench.clear();

    f->pInvia->click();

    // No list chosen: a beep, nothing sent to the hidden number.
    QVERIFY(bench.store().sent.isEmpty());
    QCOMPARE(sounds->beeps, 1);
    QVERIFY(composerOpen());
}

// --- The counters against what goes out ----------------------------------------------------------------

void tst_composer_sending::countersTellWhatGoesOut_data()
{
    QTest::addColumn<int>("mode");        // 0 one message, 1 long with EMS, 2 long of independent parts
    QTest::addColumn<bool>("save");       // Save (AT+CMGW) in place of Send (AT+CMGS)
    QTest::addColumn<QString>("pasted");  // pasted into the message box
    QTest::addColumn<QString>("typed");   // then typed, key by key
    QTest::addColumn<int>("kept");        // the characters the box keeps of both
    QTest::addColumn<int>("used");        // septets that go out, the line included where it goes
    QTest::addColumn<int>("parts");       // messages the phone is handed
    const QString euro = QStringLiteral("\u20AC");
    const auto text = [](int n) { return SmsBench::alphabetText(n); };
    // One message: 126 septets and the 34 of the line fill it.
    QTest::newRow("one message, 126 typed") << 0 << false << text(125) << "z" << 126 << 160 << 1;
    QTest::newRow("one message, a 127th refused") << 0 << false << text(126) << "z" << 126 << 160 << 1;
    QTest::newRow("one message, a euro with one septet left refused") << 0 << false << text(125) << euro << 125 << 159 << 1;
    QTest::newRow("one message, a euro in the last two") << 0 << false << text(124) << euro << 125 << 160 << 1;
    QTest::newRow("one message, 150 pasted, 126 kept") << 0 << false << text(150) << "" << 126 << 160 << 1;
    QTest::newRow("one message saved, 150 pasted") << 0 << true << text(150) << "" << 126 << 160 << 1;
    QTest::newRow("one message, 35 typed") << 0 << false << text(34) << "z" << 35 << 69 << 1;
    // Long with EMS: one message up to 160 with the line, then parts of 152,
    // the line in the last; 726 and the line fill the five parts of 760.
    QTest::newRow("long with EMS, 126: one message") << 1 << false << text(125) << "z" << 126 << 160 << 1;
    QTest::newRow("long with EMS, 127: two parts") << 1 << false << text(126) << "z" << 127 << 161 << 2;
    QTest::newRow("long with EMS saved, 127: two parts") << 1 << true << text(126) << "z" << 127 << 161 << 2;
    QTest::newRow("long with EMS, 726: five parts") << 1 << false << text(725) << "z" << 726 << 760 << 5;
    QTest::newRow("long with EMS, a 727th refused") << 1 << false << text(726) << "z" << 726 << 760 << 5;
    // Long without EMS: independent messages of 160, without the line.
    QTest::newRow("independent, 160: one part") << 2 << false << text(159) << "z" << 160 << 160 << 1;
    QTest::newRow("independent, 161: two parts") << 2 << false << text(160) << "z" << 161 << 161 << 2;
    QTest::newRow("independent, 320: two parts") << 2 << false << text(319) << "z" << 320 << 320 << 2;
}

// The counters say what goes out: the user pastes and types into the
// message box as on an S45, reads the counters and presses Send (or
// Save); the phone is handed as many messages as the window showed, each
// announced with the length of its PDU, and they carry the septets the
// window counted: the text and the line appended after it, or the
// independent parts without the line.
void tst_composer_sending::countersTellWhatGoesOut()
{
    QFETCH(int, mode);
    QFETCH(bool, save);
    QFETCH(QString, pasted);
    QFETCH(QString, typed);
    QFETCH(int, kept);
    QFETCH(int, used);
    QFETCH(int, parts);
    SmsBench::Bench bench;
    QVERIFY(bench.link.open());
    bench.memory("SM").capacity = 10;
    Modulo1::ReadSmsMemory();
    frmSMS *f = composer(ComposerMode::NewPhone, QStringLiteral("0"), QString());
    f->chkSaveArc->setChecked(false);
    if (mode != 0) {
        f->chkLong->setChecked(true);
        f->chkEMS->setChecked(mode == 1);
    }
    QApplication::setActiveWindow(f);
    QVERIFY(QTest::qWaitForWindowActive(f));
    f->txtMess->setFocus(Qt::TabFocusReason);
    QGuiApplication::clipboard()->setText(pasted);
    QTest::keyClick(f->txtMess, Qt::Key_V, Qt::ControlModifier);
    for (const QChar c : typed) {
        // A key of its own for each character, the euro sign's too.
        const Qt::Key key = c == QChar(0x20AC) ? Qt::Key_unknown : Qt::Key(c.toUpper().unicode());
        QTest::sendKeyEvent(QTest::Click, f->txtMess, key, QString(c), Qt::NoModifier);
    }
    const QString box = f->messageText();
    QCOMPARE(box.size(), qsizetype(kept));
    QCOMPARE((pasted + typed).left(kept), box);

    // What the window says.
    const QLabel *usedLabel = mode == 0 ? f->labChUsati : f->labChLong;
    QCOMPARE(usedLabel->text(), QString::number(used));
    if (mode == 0)
        QCOMPARE(f->labChDisp->text(), QString::number(160 - used));
    else
        QCOMPARE(f->labSMSLong->text(), QString::number(parts));
    QCOMPARE(f->labFirma->isVisible(), mode != 2);
    bench.clear();

    (save ? f->pSalva : f->pInvia)->click();

    // What the phone was handed: one announce per message, each with the
    // length of the PDU that follows it (its service-centre part left out).
    const QString command = save ? QStringLiteral("AT+CMGW=") : QStringLiteral("AT+CMGS=");
    const QStringList announces = bench.lines().filter(command);
    const QStringList pdus = bench.data();
    QCOMPARE(announces.size(), parts);
    QCOMPARE(pdus.size(), parts);
    int septets = 0;
    QString carried;
    for (int k = 0; k < parts; ++k) {
        const QString pdu = pdus.at(k);
        const int smscOctets = pdu.left(2).toInt(nullptr, 16) + 1;
        QCOMPARE(announces.at(k).mid(command.size()).section(u',', 0, 0).toInt(), int(pdu.size() / 2 - smscOctets));
        SmsRecord r;
        QString hex = pdu;
        QVERIFY(Modulo1::DecodeSmsPdu(r, hex));
        septets += SmsComposer::Lunghezza(r.Testo);
        carried += r.Testo;
    }
    QCOMPARE(septets, used);
    QCOMPARE(carried, mode == 2 ? box : box + kSignature);
    QVERIFY(!composerOpen());
}

// --- Checks -----------------------------------------------------------------------------------------------

void tst_composer_sending::checks_data()
{
    QTest::addColumn<QString>("number");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("validity");
    QTest::addColumn<QString>("focused");
    QTest::addColumn<QString>("selected");
    QTest::newRow("empty number") << QString() << "Hi" << QString() << "txtNum" << QString();
    QTest::newRow("21 digits") << QString(21, u'3') << "Hi" << QString() << "txtNum" << QString(21, u'3');
    QTest::newRow("letters") << "+39abc" << "Hi" << QString() << "txtNum" << "+39abc";
    QTest::newRow("^ after a line break and a euro")
        << kTo << QString::fromUtf8("a\r\n\u20ac b^c") << QString() << "txtMess" << "^";
    // A text the GSM alphabet cannot carry (it would need UCS-2): refused
    // before anything goes out, its first such character shown.
    QTest::newRow("Cyrillic") << kTo << QString::fromUtf8("ok \u041F\u0440\u0438\u0432\u0435\u0442") << QString()
                              << "txtMess" << QString::fromUtf8("\u041F");
    QTest::newRow("validity beyond 720 minutes") << kTo << "Hi" << "721" << "txtTempo" << "721";
    QTest::newRow("validity not a number") << kTo << "Hi" << "abc" << "txtTempo" << "abc";
}

void tst_composer_sending::checks()
{
    QFETCH(QString, number);
    QFETCH(QString, text);
    QFETCH(QString, validity);
    QFETCH(QString, focused);
    QFETCH(QString, selected);
    SmsBench::Bench bench;
    QVERIFY(bench.link.open());
    for (const bool save : {false, true}) {
        frmSMS *f = composer(ComposerMode::NewPhone, QStringLiteral("0"), text, number);
        f->txtTempo->setText(validity);
        f->cmbTempo->setCurrentIndex(0);   // minutes
        QApplication::setActiveWindow(f);
        bench.clear();
        const int beeps = sounds->beeps;

        (save ? f->pSalva : f->pInvia)->click();

        QVERIFY(bench.lines().isEmpty());
        QCOMPARE(sounds->beeps, beeps + 1);
        // A letter the SMS alphabet lacks is named, and the user reads why;
        // a number or a period refused speaks for itself.
        QCOMPARE(prompts->messages(), focused == u"txtMess" ? QStringList{Txt(1718).arg(selected)} : QStringList());
        prompts->shown.clear();
        QVERIFY(composerOpen());
        QCOMPARE(QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : focused, focused);
        const QString shownSelection = focused == u"txtMess" ? f->txtMess->textCursor().selectedText()
                                       : focused == u"txtNum" ? f->txtNum->selectedText()
                                                              : f->txtTempo->selectedText();
        QCOMPARE(shownSelection, selected);
        delete f;
    }
}

// --- A stored message changed, and a reply -----------------------------------------------------------

void tst_composer_sending::changeOfAStoredMessage()
{
    SmsBench::Bench bench;
    frmSMS *f = storedMessageChanged(bench);
    QVERIFY(f);
    bench.clear();

    f->pInvia->click();

    const QStringList lines = bench.lines();
    QCOMPARE(lines.value(0), QStringLiteral("AT+CPMS=\"SM\",\"SM\",\"SM\""));
    QVERIFY(lines.contains(QStringLiteral("AT+CMGD=2")));
    QVERIFY(lines.indexOf(QStringLiteral("AT+CMGD=2")) < lines.indexOf(QRegularExpression(QStringLiteral("^AT\\+CMGW=\\d+,2$"))));
    // Stored again in the SIM's first free location (the old one, now free), then sent from there.
    QCOMPARE(lines.last(), QStringLiteral("AT+CMSS=1"));
    QCOMPARE(bench.memory("SM").messages.value(1).stat, 3);
    QVERIFY(!bench.memory("SM").messages.contains(2));
    QCOMPARE(sentTexts(bench), QStringList{QStringLiteral("Ciao a tutti") + kSignature});
    QCOMPARE(SmsTable[1].Stato, quint8(3));
    QCOMPARE(prompts->messages(), QStringList{QStringLiteral("Message sent.")});
    QVERIFY(!composerOpen());
}

void tst_composer_sending::changeOfAStoredMessageAnswerLost_data()
{
    QTest::addColumn<SimSmsStore::Fault>("fault");
    QTest::addColumn<QString>("message");
    QTest::newRow("refused") << SimSmsStore::Fault::Error << QStringLiteral("Message not sent.");
    QTest::newRow("answer past the time-out") << SimSmsStore::Fault::AnswerLost
                                              << sendUnknown(QStringLiteral("The phone stopped answering."));
    QTest::newRow("line cut once sent") << SimSmsStore::Fault::CutAfterDoing
                                        << sendUnknown(QStringLiteral("The link to the phone was lost."));
}

// The changed message is stored again and sent from the phone's memory
// (AT+CMSS). When that answer is lost the phone may have sent it: the user
// reads that the outcome is unknown, not "Message not sent.", and the
// table is to be read again before it is trusted.
void tst_composer_sending::changeOfAStoredMessageAnswerLost()
{
    QFETCH(SimSmsStore::Fault, fault);
    QFETCH(QString, message);
    SmsBench::Bench bench;
    frmSMS *f = storedMessageChanged(bench);
    QVERIFY(f);
    bench.store().faultOnStoredSend(1, fault);

    f->pInvia->click();

    const bool lost = fault != SimSmsStore::Fault::Error;
    QCOMPARE(bench.store().sent.size(), lost ? 1 : 0);
    QCOMPARE(prompts->messages(), QStringList{message});
    QCOMPARE(prompts->shown[0].icon, lost ? Prompts::Icon::Warning : Prompts::Icon::Critical);
    QCOMPARE(SmsTableLoaded, !lost);
    QVERIFY(sounds->played.isEmpty());
    QVERIFY(composerOpen());
    QVERIFY(!WaitWindow::IsShown());
}

void tst_composer_sending::replyFromTheSentFolderDeletesNothing()
{
    SmsBench::Bench bench;
    mainWindow(QStringLiteral("SMS_OUT"));
    QVERIFY(bench.link.open());
    bench.memory("SM").messages.insert(1, PhoneSim::SimSms{3, SmsBench::submitPdus(QStringLiteral("Keep me")).first().toLatin1()});
    Modulo1::ReadSmsMemory();
    // A reply's Tag reads "1", as the slot of the message above.
    frmSMS *f = composer(ComposerMode::Reply, QStringLiteral("1"), QStringLiteral("Hi"));
    bench.clear();

    f->pInvia->click();

    QVERIFY(!bench.lines().contains(QStringLiteral("AT+CMGD=1")));
    QCOMPARE(bench.lines().size(), 2);   // the memory, then the send
    QVERIFY(bench.memory("SM").messages.contains(1));
    QCOMPARE(bench.store().sent.size(), 1);
    QVERIFY(!composerOpen());
}

// --- Save ------------------------------------------------------------------------------------------------

void tst_composer_sending::saveInThePhone()
{
    SmsBench::Bench bench;
    QVERIFY(bench.link.open());
    Modulo1::ReadSmsMemory();
    frmSMS *f = composer(ComposerMode::NewPhone, QStringLiteral("0"), QStringLiteral("Hi"));
    bench.clear();

    f->pSalva->click();

    QCOMPARE(bench.lines(), (QStringList{QStringLiteral("AT+CPMS=\"SM\",\"SM\",\"SM\""), QStringLiteral("AT+CMGW=46,2")}));
    QCOMPARE(bench.memory("SM").messages.value(1).stat, 2);
    QCOMPARE(SmsTable[1].Testo, QStringLiteral("Hi") + kSignature);
    QCOMPARE(prompts->messages(), QStringList{QStringLiteral("SMS saved in position: 1")});
    QCOMPARE(prompts->shown[0].icon, Prompts::Icon::Information);
    QVERIFY(!composerOpen());
}

void tst_composer_sending::saveInThePhoneWithoutRoom_data()
{
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("stillOpen");
    QTest::addColumn<int>("archivedCount");
    QTest::newRow("Yes: into the disk archive") << int(Prompts::Yes) << false << 1;
    QTest::newRow("No: the composer again") << int(Prompts::No) << true << 0;
    QTest::newRow("Cancel: closed") << int(Prompts::Cancel) << false << 0;
}

void tst_composer_sending::saveInThePhoneWithoutRoom()
{
    QFETCH(int, answer);
    QFETCH(bool, stillOpen);
    QFETCH(int, archivedCount);
    SmsBench::Bench bench;
    QVERIFY(bench.link.open());
    for (const char *code : {"SM", "ME"}) {
        PhoneSim::SimSmsMemory &m = bench.memory(code);
        for (int k = 1; k <= m.capacity; ++k)
            m.messages.insert(k, PhoneSim::SimSms{1, SmsBench::deliverPdu(QStringLiteral("full"))});
    }
    Modulo1::ReadSmsMemory();
    frmSMS *f = composer(ComposerMode::NewPhone, QStringLiteral("0"), QStringLiteral("Hi"));
    prompts->answers << Prompts::Answer(answer);

    f->pSalva->click();

    QCOMPARE(prompts->shown.value(0).text,
             QStringLiteral("Error while saving SMS to SIM.\r\nSave it in disk archive?"));
    QCOMPARE(prompts->shown[0].buttons, Prompts::Buttons::YesNoCancel);
    QCOMPARE(prompts->shown[0].icon, Prompts::Icon::Critical);
    QCOMPARE(composerOpen(), stillOpen);
    QCOMPARE(archived.size(), archivedCount);
    if (archivedCount) {
        QCOMPARE(archived[0].Sms.Stato, quint8(2));
        QCOMPARE(prompts->messages().last(), QStringLiteral("SMS saved in disk archive."));
    }
    if (stillOpen)
        QCOMPARE(f->messageText(), QStringLiteral("Hi"));
}

void tst_composer_sending::saveAChangedStoredMessage()
{
    SmsBench::Bench bench;
    mainWindow(QStringLiteral("SMS_OUT"));
    QVERIFY(bench.link.open());
    bench.memory("SM").capacity = 10;
    bench.memory("SM").messages.insert(3, PhoneSim::SimSms{3, SmsBench::submitPdus(QStringLiteral("Old")).first().toLatin1()});
    Modulo1::ReadSmsMemory();
    frmSMS *f = composer(ComposerMode::EditPhone, QStringLiteral("003"), QStringLiteral("New"));
    bench.clear();

    f->pSalva->click();

    const QStringList lines = bench.lines();
    QCOMPARE(lines.value(1), QStringLiteral("AT+CMGD=3"));
    QVERIFY(lines.last().startsWith(QStringLiteral("AT+CMGW=")));
    QVERIFY(!bench.memory("SM").messages.contains(3));
    QCOMPARE(bench.memory("SM").messages.value(1).stat, 2);
    QCOMPARE(prompts->messages(), QStringList{QStringLiteral("SMS saved in position: 1")});
    QVERIFY(bench.store().sent.isEmpty());
    QVERIFY(!composerOpen());
}

void tst_composer_sending::saveInTheDiskArchive()
{
    mainWindow(QStringLiteral("SMS_ARC"));
    frmSMS *f = composer(ComposerMode::NewArchive, QStringLiteral("1"), QStringLiteral("Kept"));

    f->pSalva->click();

    QCOMPARE(archived.size(), 1);
    QCOMPARE(archived[0].Sms.Testo, QStringLiteral("Kept") + kSignature);
    QCOMPARE(archived[0].Sms.Stato, quint8(2));
    QCOMPARE(prompts->messages(), QStringList{QStringLiteral("SMS saved in disk archive.")});
    QVERIFY(!composerOpen());

    // A writer that fails: the message box, and the composer again.
    SmsArchiveHooks::SaveSmsFile = [](SmsArchiveEntry &, const QString &, QString &, int) { return false; };
    prompts->shown.clear();
    f = composer(ComposerMode::NewArchive, QStringLiteral("1"), QStringLiteral("Kept"));
    f->pSalva->click();
    QCOMPARE(prompts->messages(), QStringList{QStringLiteral("Error while saving SMS in disk archive.")});
    QVERIFY(composerOpen());
    QVERIFY(f->isVisible());
}

void tst_composer_sending::saveAChangedArchivedMessage_data()
{
    QTest::addColumn<bool>("written");
    QTest::newRow("written") << true;
    QTest::newRow("the writer fails") << false;
}

// The new message is archived first; only then is the old entry deleted, so
// a failed write keeps the old message and its index for a second try.
void tst_composer_sending::saveAChangedArchivedMessage()
{
    QFETCH(bool, written);
    mainWindow(QStringLiteral("SMS_ARC"));
    for (int k = 1; k <= 3; ++k) {
        SmsArchiveEntry e;
        e.Indice = k;
        e.Sms.Testo = QStringLiteral("Old %1").arg(k);
        e.Sms.Stato = 2;
        DiskArchive.append(e);
    }
    DiskArchiveLoaded = true;
    if (!written)
        SmsArchiveHooks::SaveSmsFile = [](SmsArchiveEntry &, const QString &, QString &, int) { return false; };
    frmSMS *f = composer(ComposerMode::EditArchive, QStringLiteral("002"), QStringLiteral("New"));

    f->pSalva->click();

    QCOMPARE(DiskArchive.UBound(), 3);
    QCOMPARE(DiskArchive.element(1)->Sms.Testo, QStringLiteral("Old 1"));
    QCOMPARE(DiskArchive.element(2)->Sms.Testo, written ? QStringLiteral("Old 3") : QStringLiteral("Old 2"));
    if (written) {
        QCOMPARE(DiskArchive.element(3)->Sms.Testo, QStringLiteral("New") + kSignature);
        QCOMPARE(LastResult.toInt(), 3);
        QCOMPARE(prompts->messages(), QStringList{QStringLiteral("SMS saved in disk archive.")});
        QVERIFY(!composerOpen());
    } else {
        QCOMPARE(prompts->messages(), QStringList{QStringLiteral("Error while saving SMS in disk archive.")});
        QVERIFY(composerOpen());
        QCOMPARE(f->Tag, QStringLiteral("002"));
        QCOMPARE(DiskArchive.element(3)->Sms.Testo, QStringLiteral("Old 3"));
    }
}

// The same with the archive's own writer on a full disk: the old message's
// file keeps every octet, the error is said, and after a new load the old
// message is there and nothing else.
void tst_composer_sending::saveAChangedArchivedMessageOnAFullDisk()
{
    mainWindow(QStringLiteral("SMS_ARC"));
    AppSettings.SMSArcDir = AppPaths::programFile(QStringLiteral("sms"));
    SmsArchiveHooks::SaveSmsFile = [](SmsArchiveEntry &entry, const QString &name, QString &key, int index) {
        return Modulo1::SaveSmsFile(entry, name, key, index);
    };
    TestSupport::FullDisk disk(AppSettings.SMSArcDir);
    Modulo1::LoadDiskArchive();
    QString validity = QStringLiteral("A7");
    QString key;
    QVERIFY(Modulo1::ArchiveComposedSms(QStringLiteral("Old"), kTo, validity, false, QStringLiteral("00"), 1, 2, key));
    const QString oldFile = Modulo1::ArchiveHostPath(DiskArchive.element(1)->File);
    QFile old(oldFile);
    QVERIFY(old.open(QIODevice::ReadOnly));
    const QByteArray oldBytes = old.readAll();
    old.close();
    disk.fill();
    prompts->shown.clear();

    frmSMS *f = composer(ComposerMode::EditArchive, QStringLiteral("1"), QStringLiteral("New"));
    f->pSalva->click();

    QCOMPARE(prompts->messages(), QStringList{QStringLiteral("Error while saving SMS in disk archive.")});
    QVERIFY(composerOpen());
    QCOMPARE(DiskArchive.UBound(), 1);
    QVERIFY(old.open(QIODevice::ReadOnly));
    QCOMPARE(old.readAll(), oldBytes);
    old.close();
    QCOMPARE(QDir(QFileInfo(oldFile).path()).entryList(QDir::Files), QStringList{QFileInfo(oldFile).fileName()});
    DiskArchiveLoaded = false;
    Modulo1::LoadDiskArchive();
    QCOMPARE(DiskArchive.UBound(), 1);
    QCOMPARE(DiskArchive.element(1)->Sms.Testo, QStringLiteral("Old"));
}

// --- The alternative send mode ---------------------------------------------------------------------------

void tst_composer_sending::alternativeSendMode()
{
    QLocalServer::removeServer(OutsideSmsLink::ServerPath());
    QLocalServer server;
    QVERIFY(server.listen(OutsideSmsLink::ServerPath()));
    QStringList received;
    QLocalSocket *peer = nullptr;
    connect(&server, &QLocalServer::newConnection, this, [&] {
        peer = server.nextPendingConnection();
        connect(peer, &QLocalSocket::readyRead, this, [&] {
            while (peer->canReadLine())
                received << QString::fromUtf8(peer->readLine()).chopped(1);
        });
    });
    const QString text = SmsBench::alphabetText(150) + QStringLiteral("\r\n");
    frmSMS *f = composer(ComposerMode::NewPhone, QStringLiteral("0"), text);

    f->Form_KeyDown(123, 3);

    QVERIFY(f->pInviaW->isVisible());
    QCOMPARE(f->labChMax->text(), QStringLiteral("140"));
    QCOMPARE(f->labChDisp->text(), QStringLiteral("0"));
    QVERIFY(!f->chkLong->isEnabled());
    QCOMPARE(f->messageText(), SmsBench::alphabetText(140));
    QTRY_COMPARE(received.size(), 2);
    QCOMPARE(received[0], QStringLiteral("POKE txtNum ") + kTo);
    QCOMPARE(received[1], QStringLiteral("POKE txtMsg ") + SmsBench::alphabetText(140));
    // Every change goes over at once; a line break travels escaped.
    f->txtNum->setText(QStringLiteral("+3912"));
    f->setMessageText(QStringLiteral("a\r\nb\\"));
    f->pInviaW->click();
    QTRY_COMPARE(received.size(), 5);
    QCOMPARE(received[2], QStringLiteral("POKE txtNum +3912"));
    QCOMPARE(received[3], QStringLiteral("POKE txtMsg a\\r\\nb\\\\"));
    QCOMPARE(OutsideSmsLink::Unescaped(received[3].mid(12)), QStringLiteral("a\r\nb\\"));
    QCOMPARE(received[4], QStringLiteral("EXECUTE SENDA"));

    // Other keys pass; Ctrl+Shift+F12 again switches the mode off.
    f->Form_KeyDown(123, 1);
    QVERIFY(f->pInviaW->isVisible());
    f->Form_KeyDown(123, 3 | 4);
    QVERIFY(!f->pInviaW->isVisible());
    QCOMPARE(f->labChMax->text(), QStringLiteral("160"));
    QVERIFY(f->chkLong->isEnabled());
}

void tst_composer_sending::alternativeSendModeWithoutTheProgram()
{
    QLocalServer::removeServer(OutsideSmsLink::ServerPath());
    frmSMS *f = composer(ComposerMode::NewPhone, QStringLiteral("0"), QStringLiteral("Hi"));

    QApplication::setActiveWindow(f);
    f->txtMess->setFocus();
    QTest::keyClick(f->txtMess, Qt::Key_F12, Qt::ControlModifier | Qt::ShiftModifier);

    // On, without a link: sending through it does nothing.
    QTRY_VERIFY(f->alternativeSendMode());
    f->pInviaW->click();
    f->setMessageText(QStringLiteral("Ho"));
    QVERIFY(composerOpen());
    QVERIFY(prompts->shown.isEmpty());
}

// The foot of the window with the outside program's button beside Send.
void tst_composer_sending::alternativeSendModeScreenshot()
{
    QLocalServer::removeServer(OutsideSmsLink::ServerPath());
    frmSMS *f = composer(ComposerMode::NewPhone, QStringLiteral("0"), QStringLiteral("Ciao, a stasera!"));
    f->Form_KeyDown(123, 3);
    QVERIFY(f->pInviaW->isVisible());
    QVERIFY(PhonebookShots::save(f, QStringLiteral("composer-alternative-send.png")));
    const QRect send = f->pInvia->geometry();
    const QRect outside = f->pInviaW->geometry();
    QVERIFY(!send.intersects(outside));
    QCOMPARE(outside.top(), send.top());
}

// --- An independent reader ---------------------------------------------------------------------------------

// What the phone sent, read by python3-gammu's decoder: the same text, one
// message of three parts joined by its concatenation fields.
void tst_composer_sending::gammuReadsWhatWasSent()
{
    PYTHON_WITH_OR_SKIP(python, "gammu");
    SmsBench::Bench bench;
    QVERIFY(bench.link.open());
    const QString plain = QString::fromUtf8("Caff\u00e8 alle 5? \u20ac 3, (ok) \\ ~");
    const QString longText = SmsBench::alphabetText(320);
    for (const QString &text : {plain, longText}) {
        frmSMS *f = composer(ComposerMode::NewPhone, QStringLiteral("0"), QString());
        if (text.size() > 160)
            f->chkLong->setChecked(true);
        f->setMessageText(text);
        f->pInvia->click();
        QVERIFY(!composerOpen());
    }
    QCOMPARE(bench.store().sent.size(), 4);

    QProcess p;
    p.start(python, {TestSupport::sourceFile(QStringLiteral("tests/sms/gammu_peer.py")), QStringLiteral("decode")});
    QVERIFY(p.waitForStarted(10000));
    for (const QByteArray &pdu : bench.store().sent)
        p.write(pdu + '\n');
    p.closeWriteChannel();
    QVERIFY(p.waitForFinished(120000));
    QCOMPARE(p.exitCode(), 0);
    QList<QJsonObject> decoded;
    for (const QByteArray &line : p.readAllStandardOutput().split('\n'))
        if (!line.trimmed().isEmpty())
            decoded << QJsonDocument::fromJson(line).object();
    QCOMPARE(decoded.size(), 4);
    for (const QJsonObject &o : decoded) {
        QCOMPARE(o.value(QStringLiteral("type")).toString(), QStringLiteral("Submit"));
        QCOMPARE(o.value(QStringLiteral("number")).toString(), kTo);
    }
    // gammu reads one character past the user data per escape pair (its own
    // fault, see tst_sms_gammu): compare up to our text's length.
    QCOMPARE(decoded[0].value(QStringLiteral("text")).toString().left(plain.size() + kSignature.size()),
             plain + kSignature);
    QVERIFY(decoded[0].value(QStringLiteral("concat")).isNull());
    QString joined;
    for (int k = 1; k <= 3; ++k) {
        const QJsonArray concat = decoded[k].value(QStringLiteral("concat")).toArray();
        QCOMPARE(concat.size(), 3);
        QCOMPARE(concat[1].toInt(), 3);
        QCOMPARE(concat[2].toInt(), k);
        QCOMPARE(concat[0].toInt(), decoded[1].value(QStringLiteral("concat")).toArray()[0].toInt());
        joined += decoded[k].value(QStringLiteral("text")).toString();
    }
    QCOMPARE(joined, longText + kSignature);
}

QTEST_MAIN(tst_composer_sending)
#include "tst_composer_sending.moc"
