// The SMS composer window offscreen: its load sequence (stored choices, the
// SIM phonebook question answered No, Yes without a phone, Yes with the
// simulated phone on the link), the long and EMS switches and the Save
// button, the counters, the message box's limit (typing, pasting and line
// breaks held back, text set by code never cut until the box gets the
// focus), the cursor position, the EMS markers and their pictures, the text
// files and the clipboard, the recipients' combo, the closing steps by
// Cancel and by the close box, and screenshots in English and Italian.

#include "core/app_settings.h"
#include "core/file_services.h"
#include "core/model_tables.h"
#include "core/string_table.h"
#include "full_disk.h"
#include "link/link_state.h"
#include "link_fixture.h"
#include "phonebook/phonebook_hooks.h"
#include "phonebook/phonebook_store.h"
#include "phonebook_shots.h"
#include "phonebook_test_data.h"
#include "phonesim/phonebook_commands.h"
#include "platform/app_paths.h"
#include "platform/user_prompts.h"
#include "shell/ui/forms.h"
#include "shell/ui/frm_main.h"
#include "sms/composer/ems_markers.h"
#include "sms/composer/ui/ems_pictures.h"
#include "sms/composer/ui/frm_sms.h"
#include "sms/composer/ui/message_text_box.h"
#include "sms/sms_table.h"
#include "test_support.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTimer>
#include <QToolButton>
#include <QTest>
#include <QWindow>

using PhonebookTestData::put;

namespace {

// The switch tests need a model that cannot save a long message and one that can: S45 is what
// init() sets, and saveFollowsTheModel() changes it to S35.
constexpr quint8 S35 = 1;   // no long SMS
constexpr quint8 S45 = 5;

// Outside the basic SMS alphabet, so it counts as two septets: one character in the box, two in
// the counters. The tests use it wherever characters and septets must not be confused.
const QString Euro = QStringLiteral("\u20AC");

} // namespace

// Drives a real frmSMS through its own widgets and reads the result back from them. Every test
// starts from the globals that init() sets, changes the ones it is about, and only then calls
// load(), because the composer reads its settings, the phone model and the phonebook tables while
// it loads. Tests that need focus, real keys or visibility wrap that call in shown(). cleanup()
// then removes whatever forms are left, so no window or link passes from one test to the next.
class tst_frm_sms : public QObject
{
    Q_OBJECT

private:
    // Stands in for the user at message boxes and file dialogs: answers and paths are queued
    // beforehand, and what was asked is read back from shown. Made in init(), gone after
    // cleanup().
    std::unique_ptr<Prompts::ScriptedPrompts> prompts;
    // Null except in phonebookQuestionWithPhone(), the one test that puts a simulated phone on the
    // link.
    std::unique_ptr<LinkFixture::PhoneOnLink> link;

    // The composer made and loaded; the SIM phonebook question, if asked,
    // answered `answer`.
    frmSMS *load(Prompts::Answer answer = Prompts::No)
    {
        // The question comes up while the form is being made, so its answer has to be queued
        // before instance() is called.
        prompts->answers << answer;
        frmSMS *f = Forms::instance<frmSMS>();
        // With the phonebook already loaded nothing is asked and the answer stays in the queue;
        // left there, it would be given to some later question of the test.
        prompts->answers.clear();
        return f;
    }
    // Shown and active, so that the message box can have the focus.
    frmSMS *shown(frmSMS *f)
    {
        f->show();
        // Offscreen there is no window manager to activate the window, and without an active
        // window setFocus() gives no widget the real focus.
        QApplication::setActiveWindow(f);
        // QVERIFY contains a bare return, which does not compile in a function that returns a
        // pointer, hence the lambda. A failure is recorded against the test, but only the lambda
        // is left and f is still returned.
        [&] { QVERIFY(QTest::qWaitForWindowActive(f)); }();
        return f;
    }
    // Unlike the composer, the main window gets its load step by an explicit call here.
    frmMain *mainWindow()
    {
        frmMain *w = Forms::instance<frmMain>();
        w->Form_Load();
        return w;
    }

private slots:
    // Qt Test runs init() and cleanup() around each test, and around each row of a test with data,
    // also when the test has failed.
    void init();
    void cleanup();

    void loadWithDefaultSettings();
    // A slot named like a test plus _data fills the table; the test then runs once per row and
    // reads its columns with QFETCH.
    void storedChoices_data();
    void storedChoices();
    void phonebookQuestionWithoutPhone();
    void phonebookQuestionWithPhone();
    void phonebookAlreadyLoaded();

    void longAndEmsSwitches();
    void saveFollowsTheModel();
    void counters_data();
    void counters();

    void typingStopsAtTheLimit();
    void pastingIsCutToTheRoom();
    void lineBreakNeedsTwoCharacters();
    void codeIsNotLimitedUntilFocus();
    void cursorPosition();
    void refusedCharacterIsSelected();
    void refusedCharacterIsToldWhy_data();
    void refusedCharacterIsToldWhy();

    void markers();
    void pictures();
    void textFiles();
    void clipboard();

    void recipientsCombo();
    void typedNumberSelectsItsHolder();
    void homonymKeepsTheTypedNumber();
    void typedNumberKeepsItsLine_data();
    void typedNumberKeepsItsLine();

    void closing_data();
    void closing();
    void aSecondOpeningStartsAfresh();

    void screenshots_data();
    void screenshots();
};

// The resets come first and the values after them, or the resets would wipe them. The result is a
// program without a phone, an S45, Italy as home country and a service centre number already
// known.
void tst_frm_sms::init()
{
    TestSupport::resetProgramState();
    PhonebookStore::resetForTests();
    PhonebookHooks::resetForTests();
    Modulo1::ResetSmsTableState();
    LinkFixture::resetLinkLayer();
    Connected = false;
    PhoneModel = S45;
    HomePrefix = QStringLiteral("+39");
    AppSettings.smsValT = -1;   // the stored default
    SmscNumber = QStringLiteral("+393401234567");
    SmscLoaded = true;
    QGuiApplication::clipboard()->clear();
    // Made before any form exists, so that a question asked during a load finds the script in
    // place.
    prompts = std::make_unique<Prompts::ScriptedPrompts>();
}

// Takes down in the reverse order of use: the composer, the main window, the link, then the
// prompts, so a form being destroyed still has the objects it worked with.
void tst_frm_sms::cleanup()
{
    // instance() would create a form that does not exist, so isLoaded() is asked first. Tests that
    // go through Open() have already lost theirs.
    if (Forms::isLoaded<frmSMS>())
        delete Forms::instance<frmSMS>();
    if (Forms::isLoaded<frmMain>())
        delete Forms::instance<frmMain>();
    link.reset();
    prompts.reset();
    // Loading a composer sets this to 1, and a composer deleted here has not necessarily gone
    // through its closing steps.
    WaitOwner = 0;
}

// --- Load --------------------------------------------------------------------------

void tst_frm_sms::loadWithDefaultSettings()
{
    // The address book is loaded, but without the SIM phonebook the combo
    // stays empty when the question is answered No.
    PhonebookTestData::installAddressBook(
        {PhonebookTestData::contact(1, 1, QStringLiteral("Rossi Mario"), QStringLiteral("+393471111111"))});
    frmSMS *f = load(Prompts::No);
    // Exactly one box: the phonebook question is the only thing the load asks.
    QCOMPARE(prompts->shown.size(), 1);
    const Prompts::ScriptedPrompts::Shown &q = prompts->shown.first();
    QCOMPARE(q.text, QStringLiteral("Phonebook not loaded.\r\nLoad it now?"));
    QCOMPARE(q.title, QStringLiteral("Marenta S45"));
    QCOMPARE(q.buttons, Prompts::Buttons::YesNo);
    QCOMPARE(q.icon, Prompts::Icon::Question);
    QCOMPARE(f->cmbRub->count(), 0);
    QVERIFY(!PbLoaded[0]);

    // The loaded composer marks itself as the owner; closing() checks that the mark returns to 0.
    QCOMPARE(WaitOwner, quint8(1));
    QCOMPARE(f->txtSMSC->text(), QStringLiteral("+393401234567"));
    QVERIFY(f->txtTempo->text().isEmpty());
    // The stored unit -1 from init() leaves the combo without a choice, although its four units
    // are filled in.
    QCOMPARE(f->cmbTempo->currentIndex(), -1);
    QCOMPARE(f->cmbTempo->count(), 4);
    QCOMPARE(f->cmbTempo->itemText(0), QStringLiteral("Minutes"));
    QCOMPARE(f->cmbTempo->itemText(1), QStringLiteral("Hours"));
    QCOMPARE(f->cmbTempo->itemText(2), QStringLiteral("Days"));
    QVERIFY(f->optTipo[0]->isChecked());
    QVERIFY(!f->chkRicevuta->isChecked());
    QVERIFY(f->chkSaveArc->isVisibleTo(f));
    QVERIFY(!f->chkSaveArc->isChecked());
    // Send stays disabled here, with no phone connected and no SIM phonebook loaded;
    // phonebookQuestionWithPhone() has both and finds it enabled.
    QVERIFY(!f->pInvia->isEnabled());
    QVERIFY(f->chkLong->isEnabled());
    QVERIFY(!f->chkLong->isChecked());
    // EMS is ticked from the start but hidden, since it only matters for a long message. Switching
    // to long then shows it already on.
    QVERIFY(f->chkEMS->isChecked());
    QVERIFY(!f->chkEMS->isVisibleTo(f));
    QVERIFY(f->boxShort->isVisibleTo(f));
    QVERIFY(!f->boxLong->isVisibleTo(f));
    QVERIFY(!f->pEditList->isVisibleTo(f));
    QVERIFY(!f->pInviaW->isVisibleTo(f));
    QVERIFY(!f->cmbListe->isEnabled());
    QVERIFY(f->optLD[0]->isChecked());
    // The limit in force is 160 and the one for long EMS messages waits in the tag;
    // longAndEmsSwitches() sees 760 become the box's limit.
    QCOMPARE(f->txtMess->maxLength(), 160);
    QCOMPARE(f->labChMax->text(), QStringLiteral("160"));
    QCOMPARE(f->labChMaxTag(), QStringLiteral("760"));
    QCOMPARE(f->labChDisp->text(), QStringLiteral("160"));
    QCOMPARE(f->labChUsati->text(), QStringLiteral("0"));
    QCOMPARE(f->labSoundEMS->text(), QStringLiteral("Chimes hi"));
    QCOMPARE(f->Label8->text(), QStringLiteral("Available chars (SMS):"));
    QCOMPARE(f->Frame1->title(), QStringLiteral("Number"));
    QCOMPARE(f->pInvia->text(), QStringLiteral("&Send"));
    QCOMPARE(f->pApriTXT->toolTip(), QStringLiteral("Open text file"));
    QCOMPARE(f->SoundNames[10], QStringLiteral("Chord low"));
    // Off until the user picks an entry from the combo. Before that a typed number does not move
    // the selection, as typedNumberSelectsItsHolder() checks.
    QVERIFY(!f->FollowNumberInCombo);
}

// The first five columns are what is stored, the last two what the window must show for the unit
// and the message type.
void tst_frm_sms::storedChoices_data()
{
    QTest::addColumn<QString>("val");
    QTest::addColumn<int>("unit");
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("notify");
    QTest::addColumn<int>("archive");
    QTest::addColumn<int>("unitShown");
    QTest::addColumn<int>("typeShown");
    QTest::newRow("all set") << "2" << 3 << 1 << 1 << 1 << 3 << 1;
    QTest::newRow("hours, normal") << "12" << 1 << 0 << 0 << 0 << 1 << 0;
    // Values outside the lists leave the load's own choice.
    QTest::newRow("unit past the list") << "5" << 9 << 7 << 0 << 0 << 2 << 0;
}

// Puts the row into AppSettings after init() has reset it and before load(), the moment at which
// the composer reads it. No phonebook is loaded, so load() also answers its question with No.
void tst_frm_sms::storedChoices()
{
    QFETCH(QString, val);
    QFETCH(int, unit);
    QFETCH(int, type);
    QFETCH(int, notify);
    QFETCH(int, archive);
    QFETCH(int, unitShown);
    QFETCH(int, typeShown);
    AppSettings.smsVal = val;
    AppSettings.smsValT = qint16(unit);
    AppSettings.smsType = quint8(type);
    AppSettings.smsNot = quint8(notify);
    AppSettings.AutoSaveSentSMS = quint8(archive);
    frmSMS *f = load();
    QCOMPARE(f->txtTempo->text(), val);
    QCOMPARE(f->cmbTempo->currentIndex(), unitShown);
    // Only the expected option is checked: for the stored type 7 this is option 0, as there is no
    // button for 7.
    QVERIFY(f->optTipo[size_t(typeShown)]->isChecked());
    QCOMPARE(f->chkRicevuta->isChecked(), notify == 1);
    QCOMPARE(f->chkSaveArc->isChecked(), archive == 1);
}

void tst_frm_sms::phonebookQuestionWithoutPhone()
{
    frmMain *w = mainWindow();
    // Selects a node first, so that there is a selection to lose and to find again after the
    // phonebook file has been asked for.
    w->Espandi(QStringLiteral("SMS_IN"));
    QStringList commands;
    // Connected after the node was selected, so the list holds only what the composer's load
    // requests.
    connect(w, &frmMain::commandRequested, this, [&](const CommandCall &c) { commands << Shell::describe(c); });
    frmSMS *f = load(Prompts::Yes);
    // A phonebook file for the selected node, which is selected again after.
    QCOMPARE(commands, QStringList{"ApriRubrica"});
    // Asking for the file goes through the main window's tree, and the user must not find another
    // node selected afterwards.
    QCOMPARE(w->selectedKey(), QStringLiteral("SMS_IN"));
    // The command is only recorded here and no file is read, so the combo has nothing to offer
    // even though the answer was Yes.
    QCOMPARE(f->cmbRub->count(), 0);
    QVERIFY(!f->pInvia->isEnabled());
}

void tst_frm_sms::phonebookQuestionWithPhone()
{
    // A Yes is answered by reading from the phone only when there is one. The simulated phone is
    // put on a serial link and opened, and the two flags are set by hand because no connection
    // procedure runs in this test.
    link = std::make_unique<LinkFixture::PhoneOnLink>(LinkFixture::Kind::Serial);
    QVERIFY(link->open());
    Connected = true;
    LinkIdle = true;
    PhoneSim::SimPhonebooks &books = PhoneSim::phonebooksOf(link->phone);
    // One entry in each of two memories, so that the combo shows whether both were read: Mario
    // comes from SM, Anna from ME.
    books.memory("SM").entries.insert(1, {QStringLiteral("+393471111111"), 145, QStringLiteral("Mario")});
    books.memory("ME").entries.insert(4, {QStringLiteral("0612345"), 129, QStringLiteral("Anna")});
    QStringList selections;
    // Notes each memory selection in the order in which the phone receives it, which shows what
    // was read and in what sequence.
    connect(&link->phone, &PhoneSim::Phone::lineReceived, this, [&](const QByteArray &line) {
        if (line.startsWith("AT+CPBS="))
            selections << QString::fromLatin1(line);
    });
    frmSMS *f = load(Prompts::Yes);
    QCOMPARE(selections, (QStringList{"AT+CPBS=SM", "AT+CPBS=FD", "AT+CPBS=ME", "AT+CPBS=ON"}));
    QVERIFY(PbLoaded[0]);
    // The entries of both memories end up in one list sorted by name: Anna comes before Mario
    // although her memory was read later.
    QCOMPARE(f->cmbRub->count(), 2);
    QCOMPARE(f->cmbRub->itemText(0), QStringLiteral("Anna"));
    QCOMPARE(f->cmbRub->itemText(1), QStringLiteral("Mario"));
    QVERIFY(f->pInvia->isEnabled());
}

// With the table filled and marked as loaded there is nothing to ask: the No queued by load() is
// not used, and the combo is filled straight from the table with no entry chosen.
void tst_frm_sms::phonebookAlreadyLoaded()
{
    put(0, 3, QStringLiteral("Carla"), QStringLiteral("3330000"));
    PbLoaded[0] = true;
    PbCapacity[0] = 250;
    frmSMS *f = load();
    QVERIFY(prompts->shown.isEmpty());
    QCOMPARE(f->cmbRub->count(), 1);
    QCOMPARE(f->cmbRub->currentIndex(), -1);
}

// --- Modes ----------------------------------------------------------------------------

void tst_frm_sms::longAndEmsSwitches()
{
    // On an S45, with EMS ticked and hidden, as loadWithDefaultSettings() finds it.
    frmSMS *f = load();
    f->chkLong->setChecked(true);
    // Long with EMS has a limit of 760 septets, which is five parts of the 152 that the rows of
    // counters_data() work out to.
    QCOMPARE(f->txtMess->maxLength(), 760);
    QVERIFY(f->chkEMS->isVisibleTo(f));
    QVERIFY(f->chkEMS->isChecked());
    QVERIFY(f->boxLong->isVisibleTo(f));
    QVERIFY(!f->boxShort->isVisibleTo(f));
    QVERIFY(f->pSalva->isEnabled());
    // Long plain: no limit, no Save.
    f->chkEMS->setChecked(false);
    // For this box a maximum length of 0 means no limit, not an empty box.
    QCOMPARE(f->txtMess->maxLength(), 0);
    QVERIFY(!f->pSalva->isEnabled());
    f->chkEMS->setChecked(true);
    QCOMPARE(f->txtMess->maxLength(), 760);
    QVERIFY(f->pSalva->isEnabled());
    // Back to short with 200 characters: the first 160 stay; EMS keeps its
    // tick, hidden.
    f->setMessageText(QString(150, u'a') + QString(50, u'b'));
    // The text of 150 a and 50 b is cut from its end: all the a stay and 10 of the b, 160 in all.
    // Two letters are used so that a cut at the wrong end would show.
    f->chkLong->setChecked(false);
    QCOMPARE(f->messageText(), QString(150, u'a') + QString(10, u'b'));
    QVERIFY(!f->chkEMS->isVisibleTo(f));
    QVERIFY(f->chkEMS->isChecked());
    QCOMPARE(f->txtMess->maxLength(), 160);
    QVERIFY(f->pSalva->isEnabled());
    QCOMPARE(f->labChDisp->text(), QStringLiteral("0"));
    f->chkLong->setChecked(true);
    QVERIFY(f->chkEMS->isVisibleTo(f));
    QVERIFY(f->chkEMS->isChecked());
    // Long plain, then short: ticking long again ticks EMS again.
    f->chkEMS->setChecked(false);
    f->chkLong->setChecked(false);
    // Going back to short leaves the tick as it was, here off; it is the next tick of long that
    // turns EMS on again. Code that sets both must therefore set long first.
    QVERIFY(!f->chkEMS->isChecked());
    f->chkLong->setChecked(true);
    QVERIFY(f->chkEMS->isChecked());
    QCOMPARE(f->txtMess->maxLength(), 760);
}

// On this model Save is lost as soon as the message is long, even with EMS ticked, where an S45
// keeps it. The model is set before load() because Save is already checked right after it.
void tst_frm_sms::saveFollowsTheModel()
{
    PhoneModel = S35;
    frmSMS *f = load();
    QVERIFY(f->pSalva->isEnabled());
    f->chkLong->setChecked(true);
    QVERIFY(!f->pSalva->isEnabled());
    f->chkLong->setChecked(false);
    QVERIFY(f->pSalva->isEnabled());
}

void tst_frm_sms::counters_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("longOn");
    QTest::addColumn<bool>("emsOn");
    QTest::addColumn<bool>("withLine");       // the program's line appended (SmsSignature)
    QTest::addColumn<QStringList>("shown");   // used, available, long used, parts, left in the last
    // An empty message counts as 0 parts with 0 left, not as one part with 160 left.
    QTest::newRow("empty") << QString() << false << true << false << QStringList{"0", "160", "0", "0", "0"};
    // Two letters, one for the break and two for the euro make 5 septets, although the text also
    // has 5 characters for another reason: the break takes two there and the euro one. 160 - 5
    // leaves 155.
    QTest::newRow("a line break and a euro") << QStringLiteral("ab\r\n") + Euro << false << true << false
                                             << QStringList{"5", "155", "5", "1", "155"};
    // The edge of one message: 160 still fits, with nothing left.
    QTest::newRow("160, long plain") << QString(160, u'a') << true << false << false
                                     << QStringList{"160", "0", "160", "1", "0"};
    // Without EMS each part is counted as 160: two parts hold 320, and 320 - 161 leaves 159. The
    // available count has no floor and goes to -1.
    QTest::newRow("161, long plain") << QString(161, u'a') << true << false << false
                                     << QStringList{"161", "-1", "161", "2", "159"};
    // The smaller size of a part applies only once there is more than one. Up to 160 the text is a
    // single message, so 153 leaves 7.
    QTest::newRow("153, long with EMS: still one message") << QString(153, u'a') << true << true << false
                                                          << QStringList{"153", "7", "153", "1", "7"};
    // With EMS a part of a split message holds 152: two parts hold 304, and 304 - 161 leaves 143.
    QTest::newRow("161, long with EMS") << QString(161, u'a') << true << true << false
                                        << QStringList{"161", "-1", "161", "2", "143"};
    // The line the composer appends counts where it goes out, and is shown.
    QTest::newRow("empty, with the line") << QString() << false << true << true
                                          << QStringList{"34", "126", "34", "1", "126"};
    // The line has 34 characters, so 127 + 34 = 161, and the counters match the row of 161 letters
    // with EMS: the line alone makes the second part necessary.
    QTest::newRow("127 and the line, long with EMS") << QString(127, u'a') << true << true << true
                                                     << QStringList{"161", "-1", "161", "2", "143"};
    // In this mode the line is not added to a text that is not empty, so the numbers are those of
    // the same row without it and the label under the text must be hidden.
    QTest::newRow("long plain: parts without the line") << QString(161, u'a') << true << false << true
                                                        << QStringList{"161", "-1", "161", "2", "159"};
}

void tst_frm_sms::counters()
{
    QFETCH(QString, text);
    QFETCH(bool, longOn);
    QFETCH(bool, emsOn);
    QFETCH(bool, withLine);
    QFETCH(QStringList, shown);
    // Set before the composer is made, so that the line is known from its load on.
    if (withLine)
        SmsSignature = QStringLiteral("   -<< Inviato con Marenta S45 >>-");
    // The column called shown hides the helper of the same name, hence this->. The window has to
    // be visible because isVisible() on the label is false for a child of a hidden window.
    frmSMS *f = this->shown(load());
    // The order matters: ticking long ticks EMS too, so EMS has to be set after it. The text comes
    // last, because a change back to short would cut it.
    f->chkLong->setChecked(longOn);
    f->chkEMS->setChecked(emsOn);
    f->setMessageText(text);
    const QStringList labels{f->labChUsati->text(), f->labChDisp->text(), f->labChLong->text(),
                             f->labSMSLong->text(), f->labChDispLong->text()};
    QCOMPARE(labels, shown);
    // The line is shown under the text while it will go out.
    QCOMPARE(f->labFirma->isVisible(), withLine && !(longOn && !emsOn && !text.isEmpty()));
    // Without a line there is no text to compare; that the label is then hidden has just been
    // checked.
    if (withLine)
        QCOMPARE(f->labFirma->text(), SmsSignature);
}

// --- The message box --------------------------------------------------------------------

void tst_frm_sms::typingStopsAtTheLimit()
{
    frmSMS *f = shown(load());
    f->txtMess->setFocus();
    // Ten keys more than fit: the last ten are refused one by one and the text before them is
    // untouched.
    QTest::keyClicks(f->txtMess, QString(170, u'a'));
    QCOMPARE(f->messageText(), QString(160, u'a'));
    QCOMPARE(f->labChDisp->text(), QStringLiteral("0"));
    // A euro sign takes two septets: the box then holds 159 characters.
    f->setMessageText(Euro);
    // Puts the cursor after the euro, so that the letters are typed behind it.
    f->txtMess->moveCursor(QTextCursor::End);
    QTest::keyClicks(f->txtMess, QString(170, u'b'));
    // The euro takes 2 of the 160 septets and leaves room for 158 letters: 159 characters in a
    // full box.
    QCOMPARE(f->messageText(), Euro + QString(158, u'b'));
    QCOMPARE(f->labChUsati->text(), QStringLiteral("160"));
    // Typing over a selection replaces it.
    f->txtMess->select(1, 3);
    // The box is full, but x replaces three selected letters and so makes room for y and z. The
    // total is then 2 + 3 + 155 = 160 again, and w is refused.
    QTest::keyClicks(f->txtMess, QStringLiteral("xyzw"));
    QCOMPARE(f->messageText(), Euro + QStringLiteral("xyz") + QString(155, u'b'));
    // Long plain mode has no limit.
    f->chkLong->setChecked(true);
    // Long alone would still limit the box to 760; only without EMS does the limit go.
    f->chkEMS->setChecked(false);
    f->txtMess->moveCursor(QTextCursor::End);
    QTest::keyClicks(f->txtMess, QString(100, u'c'));
    // The sum counts characters, so the euro is 1: 1 + 3 + 155 + 100 = 259, well past the old
    // limit.
    QCOMPARE(f->messageText().size(), qsizetype(1 + 3 + 155 + 100));
}

void tst_frm_sms::pastingIsCutToTheRoom()
{
    frmSMS *f = shown(load());
    f->txtMess->setFocus();
    // Leaves room for 10 characters, fewer than the 30 on the clipboard, so the paste must be
    // shortened and not refused as a whole.
    f->setMessageText(QString(150, u'a'));
    f->txtMess->moveCursor(QTextCursor::End);
    QGuiApplication::clipboard()->setText(QString(30, u'p'));
    f->txtMess->paste();
    QCOMPARE(f->messageText(), QString(150, u'a') + QString(10, u'p'));
    // With no room left, a paste adds nothing and removes nothing.
    f->txtMess->paste();
    QCOMPARE(f->messageText().size(), qsizetype(160));
}

void tst_frm_sms::lineBreakNeedsTwoCharacters()
{
    frmSMS *f = shown(load());
    f->txtMess->setFocus();
    // 158 letters and a break: 159 septets in 160 characters (a break goes
    // out as one CR). The limit stays 160 septets: a further break fits,
    // then no letter.
    f->setMessageText(QString(158, u'a'));
    f->txtMess->moveCursor(QTextCursor::End);
    QTest::keyClick(f->txtMess, Qt::Key_Return);
    QCOMPARE(f->messageText(), QString(158, u'a') + QStringLiteral("\r\n"));
    // The limit is in septets and does not move with the number of breaks; it is the count of the
    // text that allows for them.
    QCOMPARE(f->txtMess->maxLength(), 160);
    QTest::keyClick(f->txtMess, Qt::Key_Return);
    QCOMPARE(f->messageText(), QString(158, u'a') + QStringLiteral("\r\n\r\n"));
    // 158 letters and two breaks make 160 septets in 162 characters. A check by characters would
    // have refused the second break.
    QTest::keyClicks(f->txtMess, QStringLiteral("bc"));
    QCOMPARE(f->messageText(), QString(158, u'a') + QStringLiteral("\r\n\r\n"));
    QCOMPARE(f->labChUsati->text(), QStringLiteral("160"));
}

void tst_frm_sms::codeIsNotLimitedUntilFocus()
{
    frmSMS *f = shown(load());
    // Takes the focus off the box, so that setting it there later really produces a focus event.
    f->pAnnulla->setFocus();
    f->setMessageText(QString(200, u'a'));
    QCOMPARE(f->messageText().size(), qsizetype(200));
    // 160 - 200 = -40: the counter shows by how much the text is too long, while the text itself
    // stays whole.
    QCOMPARE(f->labChDisp->text(), QStringLiteral("-40"));
    // Entering the box applies the limit to what code has put there, and the text is cut from the
    // end.
    f->txtMess->setFocus(Qt::TabFocusReason);
    QCOMPARE(f->messageText(), QString(160, u'a'));
    // The window coming back to the front is not the box getting the focus.
    f->pAnnulla->setFocus();
    f->setMessageText(QString(200, u'b'));
    // The event is built by hand because only its reason matters. Cutting here would shorten a
    // text merely because the user came back from another program.
    QFocusEvent activation(QEvent::FocusIn, Qt::ActiveWindowFocusReason);
    QCoreApplication::sendEvent(f->txtMess, &activation);
    QCOMPARE(f->messageText().size(), qsizetype(200));
    // Long mode keeps it all.
    f->chkLong->setChecked(true);
    // Long with EMS allows 760, so the same focus change leaves 300 characters as they are.
    f->setMessageText(QString(300, u'c'));
    f->txtMess->setFocus(Qt::TabFocusReason);
    QCOMPARE(f->messageText().size(), qsizetype(300));
}

void tst_frm_sms::cursorPosition()
{
    frmSMS *f = shown(load());
    f->txtMess->setFocus();
    // Two characters of two septets each at the start, so that the position shown differs from the
    // cursor's place in the text from the first step on.
    f->setMessageText(Euro + Euro + QStringLiteral("abcdef"));
    const int limit = f->txtMess->maxLength();
    QCOMPARE(limit, 160);
    // A selection of length 0 just places the cursor, here behind the first euro.
    f->txtMess->select(1, 0);
    // Key down shows the position before the key moves the cursor, key up
    // after it.
    QTest::keyPress(f->txtMess, Qt::Key_Right);
    // One euro stands before the cursor, hence 2. Pressing and releasing are sent apart because
    // the label is updated at both.
    QCOMPARE(f->labPos->text(), QStringLiteral("2"));
    QTest::keyRelease(f->txtMess, Qt::Key_Right);
    QCOMPARE(f->labPos->text(), QStringLiteral("4"));
    // Moving the cursor must leave the limit alone, since the limit belongs to the mode and not to
    // the position.
    QCOMPARE(f->txtMess->maxLength(), limit);
    // Across a line break.
    f->setMessageText(QStringLiteral("ab\r\ncd"));
    f->txtMess->moveCursor(QTextCursor::End);
    QTest::keyClick(f->txtMess, Qt::Key_Left);
    // Before the cursor stand a, b, CR, LF and c: five characters in the text, but four septets,
    // because the break counts as one.
    QCOMPARE(f->txtMess->selStart(), 5);
    QCOMPARE(f->labPos->text(), QStringLiteral("4"));
    // A click.
    f->txtMess->moveCursor(QTextCursor::Start);
    // The point lies at the top left of the viewport, where the text begins, so the expected
    // position is 0.
    QTest::mouseClick(f->txtMess->viewport(), Qt::LeftButton, {}, QPoint(2, 4));
    QTRY_COMPARE(f->labPos->text(), QStringLiteral("0"));
}

void tst_frm_sms::refusedCharacterIsSelected()
{
    frmSMS *f = shown(load());
    f->setMessageText(QStringLiteral("a\r\n") + Euro + QStringLiteral("b{c"));
    // The text is prepared for sending first and checked afterwards, so the result is a place in
    // the prepared text and not in the box.
    const int position = f->TestoValido(f->TestoSMS(f->messageText()));
    QCOMPARE(position, 6);
    // Converts that place back to one in the box: 6 in the prepared text is 5 here, since a, CR,
    // LF, the euro and b stand before the brace.
    f->selectPreparedCharacter(position);
    QCOMPARE(f->txtMess->textCursor().selectedText(), QStringLiteral("{"));
    QCOMPARE(f->txtMess->selStart(), 5);
    QCOMPARE(f->txtMess->selLength(), 1);
    // The box takes the focus, so the user can type over the selected character at once.
    QVERIFY(f->txtMess->hasFocus());
}

// One row for each language, because the message is a translated text with a place for the letter.
void tst_frm_sms::refusedCharacterIsToldWhy_data()
{
    QTest::addColumn<int>("language");
    QTest::newRow("Italian") << int(StringTable::Italian);
    QTest::newRow("English") << int(StringTable::English);
    QTest::newRow("French") << int(StringTable::French);
    QTest::newRow("German") << int(StringTable::German);
}

void tst_frm_sms::refusedCharacterIsToldWhy()
{
    // A letter the SMS alphabet lacks stops Save as the user clicks it: the
    // letter is selected, and a box says which one and why.
    QFETCH(int, language);
    // The language has to be set before the composer is made, as its texts are taken from the
    // string table.
    LangBase = StringTable::BaseOf(StringTable::Language(language));
    // A failing check returns from the test at once; the guard puts English back on that way out
    // too.
    const auto english = qScopeGuard([] { LangBase = StringTable::BaseOf(StringTable::English); });
    frmSMS *f = shown(load());
    prompts->shown.clear(); // the phonebook question of the load
    // A valid number is entered, so that the letter in the text is the only thing for Save to
    // complain about.
    f->txtNum->setText(QStringLiteral("+393471234567"));
    f->setMessageText(QStringLiteral("No\u00EBl"));
    QTest::mouseClick(f->pSalva, Qt::LeftButton);
    QCOMPARE(prompts->messages(), QStringList{Txt(1718).arg(QStringLiteral("\u00EB"))});
    // The comparison above builds its expected text from the same table entry, so it would also
    // pass for a translation that had lost the place for the letter. This line would not.
    QVERIFY(prompts->messages().first().contains(QStringLiteral("\u00EB")));
    QCOMPARE(prompts->shown.first().icon, Prompts::Icon::Warning);
    QCOMPARE(prompts->shown.first().title, QStringLiteral("Marenta S45"));
    QCOMPARE(f->txtMess->textCursor().selectedText(), QStringLiteral("\u00EB"));
    QVERIFY(f->txtMess->hasFocus());
}

// --- EMS elements and text sources ----------------------------------------------------------

void tst_frm_sms::markers()
{
    frmSMS *f = shown(load());
    f->setMessageText(QStringLiteral("ab"));
    f->txtMess->moveCursor(QTextCursor::End);
    // The scroll bar counts from 1 and the marker from 0, so 15 becomes A14.
    f->ScrollIcoEMS->setValue(15);
    f->pInsertIcoEMS->click();
    QCOMPARE(f->messageText(), QStringLiteral("ab\"%A14\""));
    // A marker is plain text in the message and is counted character by character: 2 letters and
    // the 6 characters of the marker, quotes included.
    QCOMPARE(f->labChUsati->text(), QStringLiteral("8"));
    QVERIFY(f->txtMess->hasFocus());
    // The sound at the cursor, its name shown.
    f->ScrollSoundEMS->setValue(8);
    QCOMPARE(f->labSoundEMS->text(), QStringLiteral("Fanfar"));
    f->ScrollSoundEMS->setValue(1);
    QCOMPARE(f->labSoundEMS->text(), QStringLiteral("Chimes hi"));
    // Places the cursor between a and b, to show that a sound goes in at the cursor and not at the
    // end. Scroll value 1 becomes S00.
    f->txtMess->select(1, 0);
    f->pInsertSoundEMS->click();
    QCOMPARE(f->messageText(), QStringLiteral("a\"%S00\"b\"%A14\""));
    // A picture in place of a selected word.
    f->setMessageText(QStringLiteral("hello world"));
    f->txtMess->select(6, 5);
    f->ScrollIcoSMS->setValue(3);
    f->pInsertImg->click();
    // Pictures are marked by name and not by number, and the marker takes the place of the
    // selected word. That gives 6 characters of text and 8 of marker, the 14 checked next.
    QCOMPARE(f->messageText(), QStringLiteral("hello \"%Heart\""));
    QCOMPARE(f->labChUsati->text(), QStringLiteral("14"));
}

void tst_frm_sms::pictures()
{
    // Every picture and animation: 49 x 19, black and white, drawn, and each
    // different from the others.
    QList<QImage> all;
    // Pictures and animations are numbered from 1, so the loops run up to and including the count.
    // Both go into one list so that a picture is also compared with the animations.
    for (int n = 1; n <= EmsMarkers::PictureCount; ++n)
        all << EmsPictures::picture(n);
    for (int n = 1; n <= EmsMarkers::AnimationCount; ++n)
        all << EmsPictures::animation(n);
    for (int i = 0; i < all.size(); ++i) {
        const QImage &image = all.at(i);
        QCOMPARE(image.size(), QSize(49, 19));
        QCOMPARE(image.depth(), 1);
        int black = 0;
        // Counts the dark pixels by their grey value, so the order of the two colours in the
        // image's colour table does not matter.
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                black += qGray(image.pixel(x, y)) < 128 ? 1 : 0;
        // An image has 49 x 19 = 931 pixels, and half of that is 465 in whole numbers, so from 16
        // to 464 black ones pass. An empty or inverted drawing falls outside.
        QVERIFY2(black > 15 && black < 49 * 19 / 2, qPrintable(QStringLiteral("image %1: %2 black").arg(i).arg(black)));
        // Comparing with the earlier images only is enough to cover each pair once.
        for (int j = 0; j < i; ++j)
            QVERIFY2(all.at(j) != image, qPrintable(QStringLiteral("images %1 and %2 are the same").arg(j).arg(i)));
    }
    // The preview follows the scroll bar.
    frmSMS *f = load();
    // Taken before the scroll bar moves, as the picture to differ from.
    const QImage first = f->picIcoSMS->pixmap().toImage();
    f->ScrollIcoSMS->setValue(25);
    QVERIFY(f->picIcoSMS->pixmap().toImage() != first);
    // The preview is the 49 x 19 picture at twice its size.
    QCOMPARE(f->picIcoSMS->pixmap().size(), QSize(98, 38));
}

void tst_frm_sms::textFiles()
{
    const QString folder = AppPaths::programFolder();
    const QString source = QDir(folder).filePath(QStringLiteral("two lines.txt"));
    {
        // The block closes the file before the composer opens it; until then the text could still
        // be in the buffer.
        QFile file(source);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("ab\r\ncd\r\n");
    }
    frmSMS *f = load();
    f->setMessageText(QStringLiteral("x"));
    // The queued path is what the file dialog will return. With nothing queued, as in the next
    // step, the dialog counts as cancelled.
    prompts->paths << source;
    f->pApriTXT->click();
    // The file's text is added to what is already in the box and does not replace it.
    QCOMPARE(f->messageText(), QStringLiteral("xab\r\ncd\r\n"));
    QCOMPARE(prompts->shown.last().kind, QStringLiteral("open"));
    QCOMPARE(prompts->shown.last().title, QStringLiteral("Open text file"));
    // Cancelled: nothing changes.
    f->pApriTXT->click();
    QCOMPARE(f->messageText(), QStringLiteral("xab\r\ncd\r\n"));
    // A file that cannot be read: nothing changes.
    prompts->paths << QDir(folder).filePath(QStringLiteral("missing.txt"));
    f->pApriTXT->click();
    QCOMPARE(f->messageText(), QStringLiteral("xab\r\ncd\r\n"));

    // Saved as it is, with a final CR LF; ".txt" added to a bare name.
    f->setMessageText(QStringLiteral("Costa 5") + Euro + QStringLiteral("\r\nciao"));
    prompts->paths << QDir(folder).filePath(QStringLiteral("saved"));
    f->pSalvaTXT->click();
    QFile saved(QDir(folder).filePath(QStringLiteral("saved.txt")));
    QVERIFY(saved.open(QIODevice::ReadOnly));
    // The euro is written as the three octets of UTF-8, and the text gets a closing CR LF that the
    // box does not have.
    QCOMPARE(saved.readAll(), QByteArray("Costa 5\xE2\x82\xAC\r\nciao\r\n"));
    QCOMPARE(prompts->shown.last().title, QStringLiteral("Save as text file"));
    // A folder that does not exist: nothing written, and the error said.
    int boxes = int(prompts->shown.size());
    prompts->paths << QDir(folder).filePath(QStringLiteral("no/such/folder/x.txt"));
    f->pSalvaTXT->click();
    // Two more prompts: the dialog that asked for the name and the box with the error.
    QCOMPARE(prompts->shown.size(), boxes + 2);
    QCOMPARE(prompts->shown.last().text, QStringLiteral("Error"));
    // The missing folder is not created on the way, not even its first level.
    QVERIFY(!QFile::exists(QDir(folder).filePath(QStringLiteral("no"))));
    // A full disk: the old file keeps every octet, and the error is said.
    {
        const QString full = QDir(folder).filePath(QStringLiteral("full"));
        // Declared before the file that is read back, so at the end of the block that file is
        // closed before the disk goes.
        TestSupport::FullDisk disk(full);
        const QString old = full + QStringLiteral("/kept.txt");
        // The old file has to be there before the disk is filled. Saving over it must then fail
        // without having emptied it first.
        QVERIFY(Modulo1::WriteFileWhole(old, "kept\r\n"));
        disk.fill();
        boxes = int(prompts->shown.size());
        prompts->paths << old;
        f->pSalvaTXT->click();
        QCOMPARE(prompts->shown.size(), boxes + 2);
        QCOMPARE(prompts->shown.last().text, QStringLiteral("Error"));
        QFile kept(old);
        QVERIFY(kept.open(QIODevice::ReadOnly));
        QCOMPARE(kept.readAll(), QByteArray("kept\r\n"));
    }
}

void tst_frm_sms::clipboard()
{
    frmSMS *f = load();
    f->setMessageText(QStringLiteral("start"));
    // The cursor is put at the start on purpose: the clipboard's text must still go to the end of
    // the message.
    f->txtMess->moveCursor(QTextCursor::Start);
    f->pGetAppunti->click();   // empty clipboard
    QCOMPARE(f->messageText(), QStringLiteral("start"));
    QGuiApplication::clipboard()->setText(QStringLiteral(" end\nline"));
    f->pGetAppunti->click();
    // The single LF from the clipboard becomes CR LF, the form in which messageText() gives line
    // breaks.
    QCOMPARE(f->messageText(), QStringLiteral("start end\r\nline"));
    // Not limited: the focus rule cuts it later.
    QGuiApplication::clipboard()->setText(QString(200, u'z'));
    f->pGetAppunti->click();
    // 15 characters from before, with the break counted as two, and the 200 new ones. This is
    // beyond 160 because the button does not apply the limit that a paste into the box would.
    QCOMPARE(f->messageText().size(), qsizetype(215));
}

// --- Recipients -----------------------------------------------------------------------------

void tst_frm_sms::recipientsCombo()
{
    put(0, 1, QStringLiteral("Mario"), QStringLiteral("+393331111111"));
    put(0, 2, QStringLiteral("Anna"), QStringLiteral("0612345"));
    put(0, 3, QStringLiteral("Bruno"), QStringLiteral("0612345"));   // the same number: offered once
    PbLoaded[0] = true;
    PbCapacity[0] = 250;
    frmSMS *f = load();
    // Anna and Bruno have the same number, and the one stored first stands for both.
    QCOMPARE(f->cmbRub->count(), 2);
    QCOMPARE(f->cmbRub->itemText(0), QStringLiteral("Anna"));
    QCOMPARE(f->cmbRub->itemText(1), QStringLiteral("Mario"));
    // The numbers stay in the order of the phonebook, behind an empty first element, while the
    // combo is sorted by name. A row of the combo is therefore no index into this list.
    QCOMPARE(f->Recipients.numbers(), (QStringList{QString(), "+393331111111", "0612345"}));
    // Choosing an entry writes its number as stored.
    f->cmbRub->setCurrentIndex(1);
    QCOMPARE(f->txtNum->text(), QStringLiteral("+393331111111"));
    // Choosing an entry also switches on the search in the other direction, from the number to its
    // holder.
    QVERIFY(f->FollowNumberInCombo);
    // A number nobody holds clears the choice.
    f->txtNum->setText(QStringLiteral("3339999999"));
    QCOMPARE(f->cmbRub->currentIndex(), -1);
    // The choice is cleared without touching the number, which may well belong to nobody in the
    // phonebook.
    QCOMPARE(f->txtNum->text(), QStringLiteral("3339999999"));
    // An added entry keeps its place in the order.
    f->AggiungiAcmbRub(QStringLiteral("Beppe"), QStringLiteral("555"));
    // Beppe sorts between Anna and Mario and so pushes Mario to row 2.
    QCOMPARE(f->cmbRub->itemText(1), QStringLiteral("Beppe"));
    f->cmbRub->setCurrentIndex(1);
    QCOMPARE(f->txtNum->text(), QStringLiteral("555"));
    // The closing steps enable the number and the combo again.
    f->txtNum->setEnabled(false);
    f->cmbRub->setEnabled(false);
    // The form was not opened by Open() and still exists after close(), so its controls can be
    // read here; cleanup() deletes it.
    f->close();
    QVERIFY(f->txtNum->isEnabled());
    QVERIFY(f->cmbRub->isEnabled());
}

void tst_frm_sms::typedNumberSelectsItsHolder()
{
    put(0, 1, QStringLiteral("Anna"), QStringLiteral("+393331234567"));
    put(0, 2, QStringLiteral("Bruno"), QStringLiteral("3475555555"));
    PbLoaded[0] = true;
    PbCapacity[0] = 250;
    frmSMS *f = load();
    // Before any choice a typed number selects nothing.
    f->txtNum->setText(QStringLiteral("3475555555"));
    // Bruno has this very number, yet nothing is selected, because no entry has been chosen so
    // far.
    QCOMPARE(f->cmbRub->currentIndex(), -1);
    f->cmbRub->setCurrentIndex(1);
    QCOMPARE(f->txtNum->text(), QStringLiteral("3475555555"));
    // Now the holder's entry is selected and its stored number written.
    f->txtNum->clear();
    // Typed without a prefix: with +39 as home prefix the number is the same line as Anna's
    // +393331234567, and the field takes the stored form.
    QTest::keyClicks(f->txtNum, QStringLiteral("3331234567"));
    QCOMPARE(f->cmbRub->currentText(), QStringLiteral("Anna"));
    QCOMPARE(f->txtNum->text(), QStringLiteral("+393331234567"));
}

void tst_frm_sms::homonymKeepsTheTypedNumber()
{
    put(0, 1, QStringLiteral("Mario"), QStringLiteral("3331111111"));
    put(0, 2, QStringLiteral("Mario"), QStringLiteral("3332222222"));
    PbLoaded[0] = true;
    PbCapacity[0] = 250;
    frmSMS *f = load();
    // The same name twice is no duplicate, since the numbers differ; both entries are offered.
    QCOMPARE(f->cmbRub->count(), 2);
    // Choose the second Mario, then write the first one's number: the
    // field keeps it and the first Mario's entry is the one selected.
    const int second = f->cmbRub->findData(1);
    // Rows of one name cannot be told apart by text, so the entry is found by its data: 0 for the
    // first Mario stored and 1 for the second.
    f->cmbRub->setCurrentIndex(second);
    QCOMPARE(f->txtNum->text(), QStringLiteral("3332222222"));
    f->txtNum->setText(QStringLiteral("3331111111"));
    QCOMPARE(f->txtNum->text(), QStringLiteral("3331111111"));
    // A search by name could stop at either Mario; the data shows that the holder of the typed
    // number was taken.
    QCOMPARE(f->cmbRub->currentData().toInt(), 0);
    // The same line written with the home prefix finds the second Mario, and the field changes to
    // the number as stored, without +39.
    f->txtNum->setText(QStringLiteral("+393332222222"));
    QCOMPARE(f->cmbRub->currentData().toInt(), 1);
    QCOMPARE(f->txtNum->text(), QStringLiteral("3332222222"));
}

// Two entries of one name, in Rome and in Germany, whose numbers end in the
// same digits: the Rome number typed after the German entry was chosen
// selects the Rome entry and stays as typed; the message never goes to
// the other line.
void tst_frm_sms::typedNumberKeepsItsLine_data()
{
    QTest::addColumn<QString>("homePrefix");
    QTest::newRow("home in Italy") << "+39";
    // With no home prefix there is nothing to complete a national number with, and the two lines
    // must still be kept apart.
    QTest::newRow("no home country") << "";
}

void tst_frm_sms::typedNumberKeepsItsLine()
{
    QFETCH(QString, homePrefix);
    // Replaces the +39 from init() and has to come before load().
    HomePrefix = homePrefix;
    // Both numbers end in 612345678. A comparison of the last digits alone would take them for the
    // same line.
    put(0, 1, QStringLiteral("Mario"), QStringLiteral("0612345678"));
    put(0, 2, QStringLiteral("Mario"), QStringLiteral("+49612345678"));
    PbLoaded[0] = true;
    PbCapacity[0] = 250;
    frmSMS *f = shown(load());
    f->cmbRub->setCurrentIndex(f->cmbRub->findData(1));
    QCOMPARE(f->txtNum->text(), QStringLiteral("+49612345678"));
    // Clicks and keys go to the window and not to the field, so they reach whichever widget has
    // the focus, as a user's would.
    QWindow *window = f->windowHandle();
    QTest::mouseClick(window, Qt::LeftButton, {}, f->txtNum->mapTo(f, f->txtNum->rect().center()));
    QVERIFY(f->txtNum->hasFocus());
    // Selecting the whole text and deleting it empties the field in one step, with the German
    // entry chosen before.
    QTest::keyClick(window, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(window, Qt::Key_Backspace);
    QVERIFY(f->txtNum->text().isEmpty());
    // One key at a time, because each digit changes the number and starts a new search. Were the
    // field rewritten halfway, the remaining digits would end up behind the wrong number.
    for (const char digit : QByteArrayLiteral("0612345678"))
        QTest::keyClick(window, digit);
    QCOMPARE(f->txtNum->text(), QStringLiteral("0612345678"));
    QCOMPARE(f->cmbRub->currentData().toInt(), 0);
}

// --- Closing ---------------------------------------------------------------------------------

void tst_frm_sms::closing_data()
{
    QTest::addColumn<bool>("byCancel");
    QTest::newRow("Cancel") << true;
    QTest::newRow("close box") << false;
}

void tst_frm_sms::closing()
{
    QFETCH(bool, byCancel);
    frmMain *w = mainWindow();
    w->show();
    // Avoids the phonebook question, for which no answer is queued here.
    PbLoaded[0] = true;
    bool mainDisabledWhileOpen = false;
    bool sawComposer = false;
    // Open() returns only after the composer has closed, so what happens meanwhile is queued
    // beforehand and runs once the event loop turns.
    QTimer::singleShot(0, this, [&] {
        frmSMS *f = Forms::instance<frmSMS>();
        // The findings are kept in variables and checked after Open(). A failing QVERIFY here
        // would leave the lambda before the composer is closed, and Open() would go on waiting.
        sawComposer = f->isVisible() && !DialogClosed;
        mainDisabledWhileOpen = !w->isEnabled();
        if (byCancel)
            f->pAnnulla->click();
        else
            f->close();
    });
    // The main window has been loaded by now, so the value is set again to make the 0 checked
    // after closing comparable with the one before.
    WaitOwner = 0;
    frmSMS::Open([](frmSMS &f) { f.setWindowTitle(QStringLiteral("test")); });
    QVERIFY(sawComposer);
    QVERIFY(mainDisabledWhileOpen);
    QVERIFY(DialogClosed);
    // Either way out must undo what opening did: the owner mark is gone, the main window is
    // enabled again and the form no longer exists.
    QCOMPARE(WaitOwner, quint8(0));
    QVERIFY(w->isEnabled());
    QVERIFY(!Forms::isLoaded<frmSMS>());
}

void tst_frm_sms::aSecondOpeningStartsAfresh()
{
    PbLoaded[0] = true;
    // Becomes null by itself when the form is destroyed, so it can be asked about a form that may
    // be gone.
    QPointer<frmSMS> first;
    QTimer::singleShot(0, this, [&] {
        first = Forms::instance<frmSMS>();
        // Leaves a text and the long mode behind, two things that a reused form would still show
        // at the second opening.
        first->setMessageText(QStringLiteral("old"));
        first->chkLong->setChecked(true);
        first->close();
    });
    frmSMS::Open({});
    QTimer::singleShot(0, this, [&] {
        frmSMS *second = Forms::instance<frmSMS>();
        QVERIFY(second != first.data());
        QVERIFY(second->messageText().isEmpty());
        QVERIFY(!second->chkLong->isChecked());
        second->close();
    });
    frmSMS::Open({});
    // Waits with the event loop running, which gives a deletion put off until then the chance to
    // happen.
    QTRY_VERIFY(first.isNull());
}

// --- Looks ------------------------------------------------------------------------------------

void tst_frm_sms::screenshots_data()
{
    QTest::addColumn<int>("language");
    QTest::addColumn<QString>("suffix");
    QTest::newRow("English") << int(StringTable::English) << "en";
    QTest::newRow("Italian") << int(StringTable::Italian) << "it";
}

void tst_frm_sms::screenshots()
{
    QFETCH(int, language);
    QFETCH(QString, suffix);
    // Set before load(), so that the captions are made in the language of the row.
    LangBase = StringTable::BaseOf(language);
    put(0, 1, QStringLiteral("Mario Rossi"), QStringLiteral("+393471234567"));
    // With the phonebook in place no question is asked, and the combo in the picture has an entry
    // to offer.
    PbLoaded[0] = true;
    PbCapacity[0] = 250;
    frmSMS *f = shown(load());
    f->setWindowTitle(Txt(248));
    QVERIFY(PhonebookShots::save(f, QStringLiteral("composer-empty-%1.png").arg(suffix)));

    // A message of 300 characters, long.
    f->txtNum->setText(QStringLiteral("+393471234567"));
    f->chkLong->setChecked(true);
    QString text;
    // The sentence has 57 characters, so six of them give 342, cut to exactly 300 below.
    while (text.size() < 300)
        text += QStringLiteral("Lorem ipsum dolor sit amet, consectetur adipiscing elit. ");
    f->setMessageText(text.left(300));
    // Letters, spaces and punctuation of one septet each: the long counter equals the number of
    // characters.
    QCOMPARE(f->labChLong->text(), QStringLiteral("300"));
    QVERIFY(PhonebookShots::save(f, QStringLiteral("composer-long-%1.png").arg(suffix)));

    // EMS markers.
    f->chkLong->setChecked(false);
    // Replaces the long text, which the change to short has just cut to 160.
    f->setMessageText(QStringLiteral("Auguri! "));
    f->txtMess->moveCursor(QTextCursor::End);
    f->ScrollIcoSMS->setValue(2);
    f->pInsertImg->click();
    f->ScrollIcoEMS->setValue(2);
    f->pInsertIcoEMS->click();
    f->ScrollSoundEMS->setValue(4);
    f->pInsertSoundEMS->click();
    QVERIFY(PhonebookShots::save(f, QStringLiteral("composer-ems-%1.png").arg(suffix)));

    // The controls of the list mode (their switch belongs to the list send).
    f->cmbRub->hide();
    // The list controls are shown by hand, only to see how they look in the place of the combo.
    f->cmbListe->show();
    f->cmbListe->addItem(QStringLiteral("Amici"));
    f->pEditList->show();
    f->optLD[1]->setChecked(true);
    QVERIFY(PhonebookShots::save(f, QStringLiteral("composer-list-%1.png").arg(suffix)));

    // Nothing cut: each caption fits its control.
    for (QWidget *w : f->findChildren<QWidget *>()) {
        // The widths are checked in the state the window has now, with the list controls showing.
        // Hidden widgets are passed over, as they have no place in it.
        if (!w->isVisible())
            continue;
        // A label with a picture is left out, because it has no caption to cut.
        if (auto *label = qobject_cast<QLabel *>(w); label && !label->text().isEmpty() && label->pixmap().isNull())
            QVERIFY2(label->width() >= label->sizeHint().width(), qPrintable(label->objectName()));
        // QAbstractButton covers push and tool buttons as well as check boxes and radio buttons.
        // The object's name is the message of a failure, to tell which caption is too long.
        if (auto *button = qobject_cast<QAbstractButton *>(w); button && !button->text().isEmpty())
            QVERIFY2(button->width() >= button->sizeHint().width(), qPrintable(button->objectName()));
    }
}

// Makes the QApplication that the widgets need and runs the slots. The .moc file is included below
// because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(tst_frm_sms)
#include "tst_frm_sms.moc"
