// The main window's commands that open the composer, offscreen: a new
// message (context and caption by folder and link, the recipient from the
// row, a contact label or the number picker), a reply (sender and whole
// text, a long text ticks the long option first, a long message replied to
// by any of its parts, a message of the disk archive), and a stored message
// sent from the phone's storage against the simulated phone (the question,
// the exact commands, the answer shown, nothing sent on No or from an
// archive folder).

#include "core/app_settings.h"
#include "core/model_tables.h"
#include "core/string_table.h"
#include "link/link_state.h"
#include "phonebook/phonebook_hooks.h"
#include "phonebook/phonebook_store.h"
#include "platform/user_prompts.h"
#include "shell/ui/forms.h"
#include "shell/ui/frm_main.h"
#include "shell/view_code.h"
#include "sms/archive/archive_tables.h"
#include "sms/composer/ui/frm_sms.h"
#include "sms/composer/ui/message_text_box.h"
#include "sms/pdu_decoder.h"
#include "sms/sms_reader.h"
#include "sms/sms_table.h"
#include "sms_bench.h"
#include "test_support.h"

#include <algorithm>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QTreeWidget>
#include <QTest>

#include <functional>

namespace {

// What the composer showed while a command held it open.
struct ComposerSeen
{
    bool opened = false;
    QString caption;
    QString tag;
    ComposerMode mode = ComposerMode::NewPhone;
    QString number;
    QString text;
    bool longTicked = false;
    bool sendEnabled = false;
    bool recipientModeEnabled = true;
    bool mainEnabled = true;
};

} // namespace

class tst_composer_commands : public QObject
{
    Q_OBJECT

private:
    frmMain *w = nullptr;
    std::unique_ptr<Prompts::ScriptedPrompts> prompts;
    QStringList pages;

    void load()
    {
        w = Forms::instance<frmMain>();
        w->Form_Load();
        w->resize(900, 600);
        w->show();
        connect(w, &frmMain::pageRequested, this, [this](const PageCall &c) { pages << Shell::describe(c); });
    }

    // One row in the list, as the pages fill it, and made the current one.
    void row(const QStringList &columns)
    {
        w->List1->clear();
        w->List1->setColumnCount(int(columns.size()));
        w->List1->setCurrentItem(new QTreeWidgetItem(w->List1, columns));
        pages.clear();
    }

    // The main window over a phone whose SIM holds the unsent message "Ciao"
    // to +39347123456 at location 2, read into the table. The main window
    // comes first: loading it puts the link state back to "no phone", as at
    // the program's start.
    void storedOnThePhone(SmsBench::Bench &bench)
    {
        load();
        QVERIFY(bench.link.open());
        bench.memory("SM").messages.insert(
            2, PhoneSim::SimSms{2, SmsBench::submitPdus(QStringLiteral("Ciao")).first().toLatin1()});
        Modulo1::ReadSmsMemory();
        QVERIFY(SmsTableLoaded);
    }

    // Runs `command` and records the composer it opens, which is then closed.
    ComposerSeen run(const CommandCall &command)
    {
        ComposerSeen seen;
        QTimer::singleShot(0, this, [&] {
            if (!Forms::isLoaded<frmSMS>())
                return;
            frmSMS *f = Forms::instance<frmSMS>();
            seen.opened = f->isVisible();
            seen.caption = f->windowTitle();
            seen.tag = f->Tag;
            seen.mode = f->Mode;
            seen.number = f->txtNum->text();
            seen.text = f->messageText();
            seen.longTicked = f->chkLong->isChecked();
            seen.sendEnabled = f->pInvia->isEnabled();
            seen.recipientModeEnabled = f->optLD[0]->isEnabled() && f->optLD[1]->isEnabled();
            seen.mainEnabled = w->isEnabled();
            f->pAnnulla->click();
        });
        w->runCommand(command);
        return seen;
    }

private slots:
    void init();
    void cleanup();

    void newMessageContext_data();
    void newMessageContext();
    void newMessageRecipient_data();
    void newMessageRecipient();

    void reply_data();
    void reply();
    void replyToAPartOfALongMessage();
    void replyFromTheDiskArchive();
    void replyWithoutARow();

    void sendFromStorage();
    void sendFromStorageAnsweredNo();
    void sendFromStorageRefused();
    void sendFromStorageAnswerLost_data();
    void sendFromStorageAnswerLost();
    void sendFromStorageOnlyInPhoneFolders();
};

void tst_composer_commands::init()
{
    TestSupport::resetProgramState();
    PhonebookStore::resetForTests();
    PhonebookHooks::resetForTests();
    Modulo1::ResetSmsTableState();
    Modulo1::ResetArchiveTables();
    LinkFixture::resetLinkLayer();
    Connected = false;
    PhoneModel = 5;
    HomePrefix = QStringLiteral("+39");
    PbLoaded[0] = true;   // no phonebook question
    SmscNumber = QStringLiteral("+393401234567");
    SmscLoaded = true;
    prompts = std::make_unique<Prompts::ScriptedPrompts>();
    pages.clear();
}

void tst_composer_commands::cleanup()
{
    if (Forms::isLoaded<frmSMS>())
        delete Forms::instance<frmSMS>();
    if (Forms::isLoaded<frmMain>())
        delete Forms::instance<frmMain>();
    prompts.reset();
}

// --- New message ---------------------------------------------------------------------------

void tst_composer_commands::newMessageContext_data()
{
    QTest::addColumn<QString>("node");
    QTest::addColumn<bool>("connected");
    QTest::addColumn<bool>("archiveAllowed");
    QTest::addColumn<QString>("tag");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<bool>("sendEnabled");
    // With a phone the send button stays as the load left it, enabled, also
    // in the disk-archive context; without one the load disables it.
    QTest::newRow("menu, disk archive") << "SMS_ARC" << true << true << "1" << "SMS in disk archive" << true;
    QTest::newRow("row command, disk archive") << "SMS_ARC" << true << false << "0" << "SMS" << true;
    QTest::newRow("menu, received messages") << "SMS_IN" << true << true << "0" << "SMS" << true;
    QTest::newRow("menu, no phone") << "SMS_IN" << false << true << "1" << "SMS in disk archive" << false;
    QTest::newRow("row command, no phone") << "RUB_SIM" << false << false << "1" << "SMS in disk archive" << false;
}

void tst_composer_commands::newMessageContext()
{
    QFETCH(QString, node);
    QFETCH(bool, connected);
    QFETCH(bool, archiveAllowed);
    QFETCH(QString, tag);
    QFETCH(QString, caption);
    QFETCH(bool, sendEnabled);
    load();
    w->Espandi(node);
    Connected = connected;
    pages.clear();
    const ComposerSeen seen = run(Shell::command(Command::InviaSMS, -1, QString(), false, archiveAllowed));
    QVERIFY(seen.opened);
    QVERIFY(!seen.mainEnabled);
    QCOMPARE(seen.tag, tag);
    QCOMPARE(seen.mode, tag == u"1" ? ComposerMode::NewArchive : ComposerMode::NewPhone);
    QCOMPARE(seen.caption, caption);
    QCOMPARE(seen.sendEnabled, sendEnabled);
    QVERIFY(seen.number.isEmpty());
    QVERIFY(seen.recipientModeEnabled);
    // After the composer the page is shown again, from memory.
    QVERIFY(w->isEnabled());
    QVERIFY(!pages.isEmpty());
    QCOMPARE(w->selectedKey(), node);
}

void tst_composer_commands::newMessageRecipient_data()
{
    QTest::addColumn<bool>("fromRow");
    QTest::addColumn<int>("label");
    QTest::addColumn<QString>("number");
    QTest::addColumn<QString>("rowNumber");
    QTest::addColumn<QString>("expected");
    QTest::newRow("the row's number") << true << -1 << "" << "+39333111" << "+39333111";
    QTest::newRow("the row without a number") << true << -1 << "" << "" << "";
    QTest::newRow("a contact label") << false << 2 << "" << "+39333111" << "0612345";
    QTest::newRow("the fax label's first number") << false << 4 << "" << "" << "0698";
    QTest::newRow("the picker's number") << false << -2 << "+39555" << "+39333111" << "+39555";
    QTest::newRow("the picker without a number: the row's") << false << -2 << "" << "+39333111" << "+39333111";
    QTest::newRow("the picker with nothing at all") << false << -2 << "" << "" << "???";
    QTest::newRow("none") << false << -1 << "" << "+39333111" << "";
}

void tst_composer_commands::newMessageRecipient()
{
    QFETCH(bool, fromRow);
    QFETCH(int, label);
    QFETCH(QString, number);
    QFETCH(QString, rowNumber);
    QFETCH(QString, expected);
    load();
    w->Espandi(QStringLiteral("RUB_SIM"));
    // A phonebook row: name, number, location.
    row({QStringLiteral("Anna"), rowNumber, QStringLiteral("1"), QStringLiteral("9")});
    w->labRI[2]->setText(QStringLiteral("0612345"));
    w->labRI[4]->setText(QStringLiteral("0698  -  0699"));
    const ComposerSeen seen = run(Shell::command(Command::InviaSMS, label, number, fromRow, false));
    QVERIFY(seen.opened);
    QCOMPARE(seen.number, expected);
}

// --- Reply -------------------------------------------------------------------------------------

void tst_composer_commands::reply_data()
{
    QTest::addColumn<int>("length");
    QTest::addColumn<bool>("longTicked");
    QTest::newRow("short") << 50 << false;
    QTest::newRow("160") << 160 << false;
    QTest::newRow("200: long, and nothing cut") << 200 << true;
}

void tst_composer_commands::reply()
{
    QFETCH(int, length);
    QFETCH(bool, longTicked);
    QString text;
    for (int k = 0; k < length; ++k)
        text += QChar(u'a' + k % 26);
    SmsRecord &r = SmsTable[3];
    r.Numero = QStringLiteral("+393471234567");
    r.Testo = text;
    r.Lunghezza = qint16(length);
    r.Stato = 1;
    load();
    w->Espandi(QStringLiteral("SMS_IN"));
    row({QStringLiteral("003"), text.left(20), QStringLiteral("Mario")});
    const ComposerSeen seen = run(Shell::command(Command::RispondiSMS));
    QVERIFY(seen.opened);
    QCOMPARE(seen.caption, QStringLiteral("Reply to SMS"));
    QCOMPARE(seen.mode, ComposerMode::Reply);
    QCOMPARE(seen.tag, QStringLiteral("1"));
    QCOMPARE(seen.number, QStringLiteral("+393471234567"));
    QCOMPARE(seen.text, text);
    QCOMPARE(seen.longTicked, longTicked);
    QVERIFY(!seen.recipientModeEnabled);
    // The reply does not show the page again.
    QVERIFY(pages.isEmpty());
    QVERIFY(w->isEnabled());
}

void tst_composer_commands::replyToAPartOfALongMessage()
{
    QString text;
    for (int k = 0; k < 200; ++k)
        text += QChar(u'A' + k % 26);
    const QStringList parts = SmsBench::deliverPdus(text, QStringLiteral("+393471234567"));
    QCOMPARE(parts.size(), 2);
    for (int k = 0; k < 2; ++k)
        QVERIFY(Modulo1::DecodeSmsPdu(SmsTable[size_t(5 + k)], parts.at(k)));
    SmsTableLoaded = true;
    Modulo1::RegisterSmsObject(OriginSmsTable, {5, 6});
    load();
    w->Espandi(QStringLiteral("SMS_IN"));
    row({QStringLiteral("006"), QString(), QString()});
    const ComposerSeen seen = run(Shell::command(Command::RispondiSMS));
    QCOMPARE(seen.text, text);
    QVERIFY(seen.longTicked);
    QCOMPARE(seen.number, QStringLiteral("+393471234567"));
}

void tst_composer_commands::replyFromTheDiskArchive()
{
    SmsTable[1].Numero = QStringLiteral("+39111");   // not this one
    SmsArchiveEntry entry;
    entry.Sms.Numero = QStringLiteral("+39555");
    entry.Sms.Testo = QStringLiteral("archived");
    entry.Sms.Lunghezza = 8;
    entry.Indice = DiskArchive.append(entry);
    DiskArchiveLoaded = true;
    load();
    w->Espandi(QStringLiteral("SMS_ARC"));
    row({QStringLiteral("0001"), QStringLiteral("archived")});
    const ComposerSeen seen = run(Shell::command(Command::RispondiSMS));
    QCOMPARE(seen.number, QStringLiteral("+39555"));
    QCOMPARE(seen.text, QStringLiteral("archived"));
}

void tst_composer_commands::replyWithoutARow()
{
    load();
    w->Espandi(QStringLiteral("SMS_IN"));
    w->List1->clear();
    const ComposerSeen seen = run(Shell::command(Command::RispondiSMS));
    QVERIFY(!seen.opened);
    QVERIFY(w->isEnabled());
    // A row beyond the table.
    row({QStringLiteral("151")});
    QVERIFY(!run(Shell::command(Command::RispondiSMS)).opened);
}

// --- Send from storage ----------------------------------------------------------------------------

void tst_composer_commands::sendFromStorage()
{
    SmsBench::Bench bench;
    storedOnThePhone(bench);
    PhonebookEntry &gino = Phonebooks[0][1];
    gino.Pos = QStringLiteral("001");
    gino.Nome = QStringLiteral("Gino");
    gino.Numero = QStringLiteral("+39347123456");
    PbCapacity[0] = 250;
    w->Espandi(QStringLiteral("SMS_NOOUT"));
    row({QStringLiteral("002"), QStringLiteral("Ciao"), QStringLiteral("Gino")});
    bench.clear();
    prompts->answers << Prompts::Yes;
    QVERIFY(w->runCommand(Shell::command(Command::InviaSMSdaTel)));
    // The send, then the folder's refresh, which reads the messages again.
    const QStringList lines = bench.lines();
    QCOMPARE(lines.mid(0, 2), (QStringList{"AT+CPMS=\"SM\",\"SM\",\"SM\"", "AT+CMSS=2"}));
    QVERIFY(std::any_of(lines.begin() + 2, lines.end(),
                        [](const QString &line) { return line.startsWith(QStringLiteral("AT+CMGR")) || line.startsWith(QStringLiteral("AT+CMGL")); }));
    QCOMPARE(bench.store().sent.size(), 1);
    QCOMPARE(prompts->shown.size(), 2);
    const Prompts::ScriptedPrompts::Shown &question = prompts->shown.at(0);
    QCOMPARE(question.text, QStringLiteral("Send message:\r\n\r\nCiao\r\n\r\nto Gino ?"));
    QCOMPARE(question.title, QStringLiteral("Confirm SMS forwarding"));
    QCOMPARE(question.buttons, Prompts::Buttons::YesNo);
    QCOMPARE(question.icon, Prompts::Icon::Question);
    const Prompts::ScriptedPrompts::Shown &done = prompts->shown.at(1);
    QCOMPARE(done.text, QStringLiteral("Message sent."));
    QCOMPARE(done.title, QStringLiteral("Marenta S45"));
    QCOMPARE(done.icon, Prompts::Icon::Information);
    QCOMPARE(SmsTable[2].Stato, quint8(3));
    // The page is read again from the phone.
    QVERIFY(!pages.isEmpty());
}

void tst_composer_commands::sendFromStorageAnsweredNo()
{
    SmsBench::Bench bench;
    storedOnThePhone(bench);
    w->Espandi(QStringLiteral("SMS_NOOUT"));
    row({QStringLiteral("002")});
    bench.clear();
    prompts->answers << Prompts::No;
    QVERIFY(!w->runCommand(Shell::command(Command::InviaSMSdaTel)));
    QVERIFY(bench.lines().isEmpty());
    QCOMPARE(prompts->shown.size(), 1);
    // Nobody holds the number: the question names the number itself.
    QVERIFY(prompts->shown.first().text.endsWith(QStringLiteral("to +39347123456 ?")));
    QVERIFY(pages.isEmpty());
}

void tst_composer_commands::sendFromStorageRefused()
{
    SmsBench::Bench bench;
    storedOnThePhone(bench);
    // The message is gone from the phone since it was read.
    bench.memory("SM").messages.clear();
    w->Espandi(QStringLiteral("SMS_NOOUT"));
    row({QStringLiteral("002")});
    prompts->answers << Prompts::Yes;
    QVERIFY(!w->runCommand(Shell::command(Command::InviaSMSdaTel)));
    QCOMPARE(prompts->shown.size(), 2);
    QCOMPARE(prompts->shown.at(1).text, QStringLiteral("Message not sent."));
    QCOMPARE(prompts->shown.at(1).icon, Prompts::Icon::Critical);
    QVERIFY(bench.store().sent.isEmpty());
}

void tst_composer_commands::sendFromStorageAnswerLost_data()
{
    QTest::addColumn<PhoneSim::SimSmsStore::Fault>("fault");
    QTest::addColumn<QString>("reason");
    QTest::newRow("answer past the time-out") << PhoneSim::SimSmsStore::Fault::AnswerLost
                                              << QStringLiteral("The phone stopped answering.");
    QTest::newRow("line cut once sent") << PhoneSim::SimSmsStore::Fault::CutAfterDoing
                                        << QStringLiteral("The link to the phone was lost.");
}

// The phone sent the stored message, but its answer to AT+CMSS was lost:
// whether it went is unknown, not "Message not sent.", and the table is
// to be read again before it is trusted.
void tst_composer_commands::sendFromStorageAnswerLost()
{
    QFETCH(PhoneSim::SimSmsStore::Fault, fault);
    QFETCH(QString, reason);
    SmsBench::Bench bench;
    storedOnThePhone(bench);
    w->Espandi(QStringLiteral("SMS_NOOUT"));
    row({QStringLiteral("002")});
    bench.store().faultOnStoredSend(1, fault);
    prompts->answers << Prompts::Yes;
    QVERIFY(!w->runCommand(Shell::command(Command::InviaSMSdaTel)));
    QCOMPARE(bench.store().sent.size(), 1);
    QCOMPARE(prompts->shown.size(), 2);
    QCOMPARE(prompts->shown.at(1).text, Txt(878) + QStringLiteral("\n\n") + reason);
    QCOMPARE(prompts->shown.at(1).icon, Prompts::Icon::Warning);
    QVERIFY(!SmsTableLoaded);
}

void tst_composer_commands::sendFromStorageOnlyInPhoneFolders()
{
    SmsTable[2].Numero = QStringLiteral("+39111");
    SmsTable[2].Testo = QStringLiteral("x");
    SmsTable[2].Lunghezza = 1;
    load();
    Connected = true;
    for (const char *node : {"SMS_ARC", "SMS_MMC"}) {
        w->Espandi(QString::fromLatin1(node));
        row({QStringLiteral("0002")});
        QVERIFY(!w->runCommand(Shell::command(Command::InviaSMSdaTel)));
    }
    QVERIFY(prompts->shown.isEmpty());
}

QTEST_MAIN(tst_composer_commands)
#include "tst_composer_commands.moc"
