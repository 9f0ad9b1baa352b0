// The start-up form, the language dialog and the about box on screen.
#include "core/app_settings.h"
#include "core/desktop_services.h"
#include "core/model_tables.h"
#include "core/string_table.h"
#include "link/link_state.h"
#include "link/ui/frm_wait.h"
#include "link/wait_window.h"
#include "obex/crc16.h"
#include "organiser/legacy_reminders.h"
#include "organiser/organiser_items.h"
#include "platform/app_paths.h"
#include "platform/settings_store.h"
#include "platform/user_prompts.h"
#include "shell/ui/forms.h"
#include "shell/ui/frm_main.h"
#include "sms/sms_table.h"
#include "startup/language_choice.h"
#include "startup/program_version.h"
#include "startup/single_instance.h"
#include "startup/ui/frm_about.h"
#include "startup/ui/frm_i.h"
#include "startup/ui/frm_lang.h"
#include "launcher_recorder.h"
#include "test_support.h"

#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QUrlQuery>
#include <QTest>

namespace {

// One list for writing the logs and for both checks, so a name added here is covered everywhere.
const QStringList kDebugFiles{"debug0.dat", "debug22.dat", "debug55.dat"};

// QVERIFY in a helper leaves just the helper: the failure is recorded, but the calling test goes
// on. The file is closed when the function returns, so its bytes are there before Form_Load looks.
void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// True only if all the logs are there. This is not the opposite of debugFilesGone: with one of the
// three left, both return false.
bool debugFilesPresent()
{
    for (const QString &name : kDebugFiles) {
        if (!QFile::exists(AppPaths::programFile(name)))
            return false;
    }
    return true;
}

bool debugFilesGone()
{
    for (const QString &name : kDebugFiles) {
        if (QFile::exists(AppPaths::programFile(name)))
            return false;
    }
    return true;
}

// Counts the times a window was shown.
class ShowCounter : public QObject
{
public:
    int shows = 0;
    // Watches the events instead of the final state, so a window that flashes up and closes again
    // is noticed too. Returning false lets the event go on to the window.
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Show)
            ++shows;
        return false;
    }
};

// What the start-up had done when the language was asked and when the
// main window was loaded.
struct StartupProbe {
    int asked = 0;
    bool logsGoneWhenAsked = false;
    // -1 is neither a model nor a text base in use, so a check fails plainly if the question was
    // not asked.
    int modelWhenAsked = -1;
    int langBaseWhenAsked = -1;
    int loads = 0;
    int langBaseWhenLoaded = -1;
    bool smsTableEmptyWhenLoaded = false;
    bool crcTableWhenAsked = false;
    bool organiserEmptyWhenLoaded = false;
    bool splashVisibleWhenLoaded = false;
};

} // namespace

// The tests call Form_Load themselves and look at what it leaves. Two hooks of frmI replace the
// language dialog and the main window; each notes the program's state in m_probe at the moment it
// is called, since much of that state has changed again by the time Form_Load returns.
class TestStartWindows : public QObject
{
    Q_OBJECT

    StartupProbe m_probe;
    // Owns the simple window that the loader hands out as a plain pointer. The splash enables it
    // again on closing, so it has to outlive m_form.
    std::unique_ptr<QWidget> m_main;
    // Owned by the test and deleted in cleanup. The loader reads it during Form_Load, so it has to
    // be assigned before that call, not from its result.
    frmI *m_form = nullptr;

    // The language the scripted dialog picks (it stores it like the dialog).
    int m_pick = 1;

    // The hooks belong to the class frmI and not to one form, and they hold a pointer to this test
    // object. So they are set before each test and taken out again in cleanup.
    void installProbes()
    {
        frmI::SetLanguageAsker([this](QWidget *) {
            ++m_probe.asked;
            m_probe.logsGoneWhenAsked = debugFilesGone();
            m_probe.modelWhenAsked = PhoneModel;
            m_probe.langBaseWhenAsked = LangBase;
            m_probe.crcTableWhenAsked = ModuloCRC::TableFilled();
            // Stores the choice and sets AppSettings.Language but leaves LangBase alone. Turning
            // the language into a text base is left to Form_Load, which is what the checks on
            // LangBase rely on.
            SettingsStore::SaveSetting(Modulo1::AppName(), "General", "Language", QString::number(m_pick));
            AppSettings.Language = quint8(m_pick);
        });
        frmI::SetMainWindowLoader([this]() -> QWidget * {
            ++m_probe.loads;
            m_probe.langBaseWhenLoaded = LangBase;
            m_probe.smsTableEmptyWhenLoaded = SmsTable[3].Numero.isEmpty();
            // Empty means one blank entry: index 0 stays in the list, and real items begin at 1,
            // as the one added in init does.
            m_probe.organiserEmptyWhenLoaded = OrganiserItems.size() == 1 && OrganiserItems[0].Testo.isEmpty()
                && LegacyReminders[0].isEmpty();
            m_probe.splashVisibleWhenLoaded = m_form && m_form->isVisible();
            // Replaces the window of an earlier call, so at most one of these exists at a time.
            m_main = std::make_unique<QWidget>();
            m_main->setWindowTitle("main window");
            m_main->resize(400, 300);
            m_main->show();
            return m_main.get();
        });
    }

    // Call it before Form_Load; with a valid language stored, the question is skipped. The name is
    // the S45's, matching the TEL=5 that init writes.
    void storeLanguage(int language)
    {
        SettingsStore::SaveSetting("Marenta S45", "General", "Language", QString::number(language));
    }

private slots:
    // Leaves traces of an earlier run on purpose: logs, a message number, an organiser item and a
    // reminder. Without them, the checks that Form_Load clears such things would pass with nothing
    // done.
    void init()
    {
        // Comes first, because what follows is written into the state it has reset.
        TestSupport::resetProgramState();
        // An S45, and the logs of an earlier run.
        writeFile(AppPaths::programFile("config.ini"), "TEL=5\r\n");
        for (const QString &name : kDebugFiles)
            writeFile(AppPaths::programFile(name), "[10:00:00]\r\nAT\r\n");
        SmsTable[3].Numero = QStringLiteral("+393331234567");
        // The list already holds its blank entry at index 0, so the appended item is number 1.
        OrganiserItems.append(OrganiserItem{});
        OrganiserItems[1].Testo = QStringLiteral("from an earlier run");
        LegacyReminders[0].Testo = QStringLiteral("old reminder    ");
        m_probe = StartupProbe();
        m_pick = 1;
        installProbes();
    }

    // The form goes before the window it points to. Setting both hooks to null gives frmI its own
    // dialog and main window back, which other tests ask for in the same way.
    void cleanup()
    {
        delete m_form;
        m_form = nullptr;
        m_main.reset();
        frmI::SetLanguageAsker(nullptr);
        frmI::SetMainWindowLoader(nullptr);
    }

    void firstStartOrder()
    {
        // The bases in use are 1, 1001, 2001 and 3001. If the hook still sees 7, LangBase had not
        // been set when the question was asked.
        LangBase = 7; // nothing has set it yet
        m_pick = 2;
        m_form = new frmI;
        QVERIFY(m_form->Form_Load());

        // The language is asked after the old logs are gone and the
        // settings (and with them the model) are loaded, before LangBase.
        QCOMPARE(m_probe.asked, 1);
        QVERIFY(m_probe.logsGoneWhenAsked);
        QCOMPARE(m_probe.modelWhenAsked, 5);
        QCOMPARE(m_probe.langBaseWhenAsked, 7);
        // The CRC table of the framing is filled before anything can be sent.
        QVERIFY(m_probe.crcTableWhenAsked);
        // The main window is loaded with the texts in the chosen language,
        // the SMS table and the organiser emptied, the splash already up.
        QCOMPARE(m_probe.loads, 1);
        // The pick was 2, so the base is 2 * 1000 + 1.
        QCOMPARE(m_probe.langBaseWhenLoaded, 2001);
        QVERIFY(m_probe.smsTableEmptyWhenLoaded);
        QVERIFY(m_probe.organiserEmptyWhenLoaded);
        QVERIFY(m_probe.splashVisibleWhenLoaded);
        QCOMPARE(m_form->lblVersion->text(), Startup::VersionLine());
        QVERIFY(m_form->lblVersion->text().startsWith(StringTable::Text(2, StringTable::French)));
        QCOMPARE(m_form->lblTitle->text(), QStringLiteral("Marenta S45"));
    }

    // Languages 0 to 3 are taken as stored and give the base number * 1000 + 1, such as 3001 for
    // 3. A missing value, 99 and 7 lead to the question; the scripted answer is 1, hence 1001.
    void languageIsAskedOnlyWhenNeverChosen_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<int>("asked");
        QTest::addColumn<int>("langBase");
        QTest::newRow("never stored") << "" << 1 << 1001;
        QTest::newRow("99") << "99" << 1 << 1001;
        QTest::newRow("italian") << "0" << 0 << 1;
        QTest::newRow("english") << "1" << 0 << 1001;
        QTest::newRow("german") << "3" << 0 << 3001;
        // A value no language has would leave every text unreadable.
        QTest::newRow("no such language") << "7" << 1 << 1001;
    }
    void languageIsAskedOnlyWhenNeverChosen()
    {
        QFETCH(QString, stored);
        // The first row leaves the key out altogether instead of storing an empty text.
        if (!stored.isEmpty())
            SettingsStore::SaveSetting("Marenta S45", "General", "Language", stored);
        m_form = new frmI;
        QVERIFY(m_form->Form_Load());
        QTEST(m_probe.asked, "asked");
        QTEST(LangBase, "langBase");
    }

    void secondInstanceIsRefused()
    {
        storeLanguage(3);
        Prompts::ScriptedPrompts prompts;
        // The lock may still be held by this process from an earlier start. It is let go so that
        // the next one can take it as a program already running would.
        Startup::ProgramInstanceLock().release();
        Startup::InstanceLock running; // the program that runs already
        QVERIFY(running.acquire());

        m_form = new frmI;
        // Installed before Form_Load, so a splash shown for just a moment would be counted as
        // well.
        ShowCounter counter;
        m_form->installEventFilter(&counter);
        QVERIFY(!m_form->Form_Load());

        QCOMPARE(prompts.shown.size(), 1);
        // The message is in German, so the stored language has been applied before the refusal is
        // shown.
        QCOMPARE(prompts.shown[0].text, StringTable::Text(1, StringTable::German));
        QCOMPARE(prompts.shown[0].icon, Prompts::Icon::Information);
        QCOMPARE(prompts.shown[0].buttons, Prompts::Buttons::Ok);
        QCOMPARE(prompts.shown[0].title, QStringLiteral("Marenta S45"));
        QCOMPARE(m_probe.loads, 0);
        QCOMPARE(counter.shows, 0);
        // The running program keeps its logs.
        QVERIFY(debugFilesPresent());
        // Frees the lock for the starts in the tests that follow.
        running.release();
    }

    // No language is stored, so the question has to come even though the start will be refused:
    // the refusal needs a language to be written in. Picking 0 makes the message Italian.
    void secondStartAsksTheLanguageFirst()
    {
        Prompts::ScriptedPrompts prompts;
        Startup::ProgramInstanceLock().release();
        Startup::InstanceLock running;
        QVERIFY(running.acquire());
        m_pick = 0;
        m_form = new frmI;
        QVERIFY(!m_form->Form_Load());
        QCOMPARE(m_probe.asked, 1);
        QCOMPARE(prompts.messages(), QStringList{StringTable::Text(1, StringTable::Italian)});
        running.release();
    }

    void splashSwitchedOff()
    {
        storeLanguage(1);
        // The setting is switched the other way round from its name: "1" turns the splash off.
        SettingsStore::SaveSetting("Marenta S45", "General", "SplashScreen", "1");
        m_form = new frmI;
        ShowCounter counter;
        m_form->installEventFilter(&counter);
        QVERIFY(m_form->Form_Load());
        QCOMPARE(m_probe.loads, 1);
        QVERIFY(!m_probe.splashVisibleWhenLoaded);
        QCOMPARE(counter.shows, 0);
        // The form counts as unloaded, but the object is still there until cleanup deletes it, so
        // its timer can be read.
        QVERIFY(m_form->IsUnloaded());
        QVERIFY(!m_form->Timer1->isActive());
        QVERIFY(m_main->isVisible());
        QVERIFY(m_main->isEnabled());
        // Retried, as the window system may activate a window only some time after it is asked to.
        QTRY_COMPARE(QApplication::activeWindow(), m_main.get());
        QVERIFY(debugFilesGone());
    }

    // While the splash is up, the main window is already visible behind it but disabled. The
    // splash closes by itself after the timer's 2000 ms.
    void splashShown()
    {
        storeLanguage(1);
        m_form = new frmI;
        QVERIFY(m_form->Form_Load());
        QVERIFY(m_form->isVisible());
        QVERIFY(m_form->isEnabled());
        QVERIFY(m_form->windowFlags() & Qt::WindowStaysOnTopHint);
        QVERIFY(m_form->windowFlags() & Qt::FramelessWindowHint);
        QVERIFY(m_form->Timer1->isActive());
        QCOMPARE(m_form->Timer1->interval(), 2000);
        QCOMPARE(m_form->labRS->text(), QStringLiteral("Freeware"));
        QVERIFY(m_main->isVisible());
        QVERIFY(!m_main->isEnabled()); // nothing can be done there while the splash is up
    }

    // The title and the logo have rows of their own because they are separate widgets: a click
    // there reaches them first and not the window.
    void splashCloses_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("click on the window") << "window";
        QTest::newRow("click on the title") << "title";
        QTest::newRow("click on the logo") << "logo";
        QTest::newRow("key") << "key";
        QTest::newRow("timer") << "timer";
    }
    void splashCloses()
    {
        QFETCH(QString, how);
        storeLanguage(1);
        m_form = new frmI;
        QVERIFY(m_form->Form_Load());
        // Clicks and keys are sent to a window that is really on screen.
        QVERIFY(QTest::qWaitForWindowExposed(m_form));
        if (how == "window")
            QTest::mouseClick(m_form, Qt::LeftButton, {}, QPoint(5, 5));
        else if (how == "title")
            QTest::mouseClick(m_form->lblTitle, Qt::LeftButton);
        else if (how == "logo")
            QTest::mouseClick(m_form->Logoz, Qt::LeftButton);
        else if (how == "key")
            QTest::keyClick(m_form, Qt::Key_Space);
        else
            m_form->Timer1->setInterval(30); // restarts it, shorter
        // Retried, because in the timer row the splash closes only when the event loop runs; the
        // interval is cut from 2000 ms to 30 ms to keep that short.
        QTRY_VERIFY(m_form->IsUnloaded());
        QVERIFY(!m_form->isVisible());
        QVERIFY(!m_form->Timer1->isActive());
        QVERIFY(m_main->isEnabled());
        QVERIFY(m_main->isVisible());
        QTRY_COMPARE(QApplication::activeWindow(), m_main.get());
    }

    // The splash unloads before the loader has returned. Form_Load must then neither show it again
    // nor leave the main window disabled, as no later close would enable it.
    void splashClosedWhileTheMainWindowLoads()
    {
        storeLanguage(1);
        m_form = new frmI;
        // Takes the place of the loader that init installed, so m_probe is not filled in this
        // test.
        frmI::SetMainWindowLoader([this]() -> QWidget * {
            m_main = std::make_unique<QWidget>();
            m_main->show();
            // Calls the timer's handler directly, which makes the moment certain; waiting for the
            // real timer would not.
            m_form->Timer1_Timer(); // its time is up while the main window still loads
            return m_main.get();
        });
        QVERIFY(m_form->Form_Load());
        QVERIFY(m_form->IsUnloaded());
        QVERIFY(!m_form->isVisible());
        QVERIFY(m_main->isEnabled());
        QTRY_COMPARE(QApplication::activeWindow(), m_main.get());
    }

    void splashClosedOverAWaitLeavesTheWindowToIt()
    {
        // The connect chain starts as the main window shows, so the splash
        // may close while the phone is being woken: the main window stays
        // disabled under the wait window, and the wait's end enables it.
        storeLanguage(1);
        // Set up before the loader runs, since ShowWait is called inside it.
        InstallWaitWindow();
        WaitWindow::resetForTests();
        // Owner 0 is the number under which the loader registers the window, so the wait belongs
        // to it.
        WaitOwner = 0;
        m_form = new frmI;
        frmI::SetMainWindowLoader([this]() -> QWidget * {
            m_main = std::make_unique<QWidget>();
            m_main->resize(400, 300);
            m_main->show();
            // Registered before ShowWait, so that the wait finds the window it has to disable.
            WaitOwnerWindows::Register(0, m_main.get());
            Modulo1::ShowWait(Txt(62), true);
            return m_main.get();
        });
        QVERIFY(m_form->Form_Load());
        QVERIFY(QTest::qWaitForWindowExposed(m_form));
        QTest::mouseClick(m_form, Qt::LeftButton, {}, QPoint(5, 5));
        QVERIFY(m_form->IsUnloaded());
        QVERIFY(m_main->isVisible());
        QVERIFY(CurrentWaitWindow());
        // Closing the splash would normally enable the window. Here it must not, or the user could
        // work in it during the wait.
        QVERIFY(!m_main->isEnabled());
        Modulo1::HideWait();
        QVERIFY(m_main->isEnabled());
        // cleanup deletes the window, so its registration has to go first; it would otherwise
        // point to a window that no longer exists.
        WaitOwnerWindows::Register(0, nullptr);
    }

    // Both rows end in the same state. Without a splash the window is enabled from the start, and
    // the click on the closed form must do no harm.
    void withTheProgramsMainWindow_data()
    {
        QTest::addColumn<bool>("splash");
        QTest::newRow("splash") << true;
        QTest::newRow("no splash") << false;
    }
    void withTheProgramsMainWindow()
    {
        QFETCH(bool, splash);
        storeLanguage(1);
        // Inverted on purpose: "0" shows the splash.
        SettingsStore::SaveSetting("Marenta S45", "General", "SplashScreen", splash ? "0" : "1");
        frmI::SetMainWindowLoader(nullptr); // the program's own frmMain
        m_form = new frmI;
        QVERIFY(m_form->Form_Load());
        frmMain *main = Forms::instance<frmMain>();
        QCOMPARE(m_form->MainWindow(), main);
        QVERIFY(main->isVisible());
        QCOMPARE(main->windowTitle().startsWith("Marenta S45"), true);
        QCOMPARE(main->isEnabled(), !splash);
        QCOMPARE(m_form->isVisible(), splash);
        m_form->Form_Click();
        QVERIFY(main->isEnabled());
        QVERIFY(!m_form->isVisible());
        // This window was not made by the scripted loader, so m_main does not own it and the test
        // deletes it here.
        delete main;
    }

    void withTheLanguageDialog()
    {
        frmI::SetLanguageAsker(nullptr); // the real dialog
        bool preselectedItalian = false;
        // Queued before Form_Load, which does not return while the modal dialog is open. The timer
        // fires in the dialog's own event loop and closes it from there. The captured local is
        // still alive then, as the test function is waiting in Form_Load.
        QTimer::singleShot(0, this, [&] {
            auto *dialog = qobject_cast<frmLang *>(QApplication::activeModalWidget());
            QVERIFY(dialog);
            preselectedItalian = dialog->optLang[0]->isChecked();
            dialog->optLang[3]->setChecked(true);
            QTest::mouseClick(dialog->Command1, Qt::LeftButton);
        });
        m_form = new frmI;
        QVERIFY(m_form->Form_Load());
        // Nothing was stored, so the dialog falls back to the first language, Italian.
        QVERIFY(preselectedItalian);
        QCOMPARE(SettingsStore::GetSetting("Marenta S45", "General", "Language"), QStringLiteral("3"));
        QCOMPARE(LangBase, 3001);
        QVERIFY(m_form->lblVersion->text().startsWith(StringTable::Text(2, StringTable::German)));
    }

    // 99 preselects entry 0, and OK stores it even though the user picked nothing. The close box
    // and Escape store the choice just as OK does, so there is no way to leave the dialog without
    // a language.
    void languageDialog_data()
    {
        QTest::addColumn<int>("model");
        QTest::addColumn<int>("stored");
        QTest::addColumn<int>("preselected");
        QTest::addColumn<int>("pick"); // -1: leave as it is
        QTest::addColumn<QString>("closeBy");
        QTest::addColumn<int>("result");
        QTest::newRow("first start, OK") << 5 << 99 << 0 << -1 << "ok" << 0;
        QTest::newRow("french to german, OK") << 5 << 2 << 2 << 3 << "ok" << 3;
        QTest::newRow("close box stores too") << 5 << 2 << 2 << 3 << "close" << 3;
        QTest::newRow("escape stores too") << 5 << 1 << 1 << 0 << "escape" << 0;
        QTest::newRow("under the SL55's title") << 12 << 0 << 0 << 1 << "ok" << 1;
    }
    void languageDialog()
    {
        QFETCH(int, model);
        QFETCH(int, stored);
        QFETCH(int, preselected);
        QFETCH(int, pick);
        QFETCH(QString, closeBy);
        QFETCH(int, result);
        // Decides under which program name the choice is stored; model 12 must not write into the
        // S45's settings.
        PhoneModel = quint8(model);
        AppSettings.Language = quint8(stored);
        frmLang dialog;
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Select language"));
        QCOMPARE(dialog.optLang[2]->text(), QString::fromUtf8("&Fran\u00e7ais"));
        QCOMPARE(dialog.SelectedLanguage(), preselected);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        if (pick >= 0)
            dialog.optLang[pick]->setChecked(true);
        if (closeBy == "ok")
            QTest::mouseClick(dialog.Command1, Qt::LeftButton);
        else if (closeBy == "close")
            dialog.close();
        else
            QTest::keyClick(&dialog, Qt::Key_Escape);
        QVERIFY(!dialog.isVisible());
        QCOMPARE(SettingsStore::GetSetting(Modulo1::AppNameOf(model), "General", "Language"), QString::number(result));
        QCOMPARE(int(AppSettings.Language), result);
        // The dialog sets the text base itself: 3, for example, gives 3001.
        QCOMPARE(LangBase, result * 1000 + 1);
    }

    void aboutBox()
    {
        frmAbout box;
        // The D25 and not the S45: TEL=5 from init takes effect only when the settings are loaded,
        // which this test does not do.
        QCOMPARE(box.lblTitle->text(), QStringLiteral("Marenta D25"));
        QCOMPARE(box.lblVersion->text(), Startup::VersionLine());
        // Splits the version at its dots. For 1.2.3 the first two parts give "1.2" and the rest is
        // filled up to three digits, so the line reads "Version 1.2  (r003)".
        QCOMPARE(box.lblVersion->text(), QStringLiteral("Version ") + QStringLiteral(MARENTIX_VERSION).section('.', 0, 1)
                                            + QStringLiteral("  (r") + QStringLiteral(MARENTIX_VERSION).section('.', 2).rightJustified(3, '0') + ')');
        QCOMPARE(box.labRS->text(), QStringLiteral("Freeware"));
        QCOMPARE(box.Label1->text(), QStringLiteral("e-mail:"));
        QCOMPARE(box.Label2->text(), QStringLiteral("web:"));
        QVERIFY(box.windowFlags() & Qt::FramelessWindowHint);
        QVERIFY(box.cmdOK->isDefault());
        box.show();
        QVERIFY(QTest::qWaitForWindowExposed(&box));
        // The underline spans the title; "Freeware" stands right of the version.
        QCOMPARE(box.riga->width(), box.lblTitle->sizeHint().width());
        QCOMPARE(box.riga->x(), box.lblTitle->x());
        QVERIFY(box.labRS->x() > box.lblVersion->x() + box.lblVersion->width());
        // Five logos, one under the other.
        for (int i = 1; i < 5; ++i) {
            QCOMPARE(box.logoz[i]->x(), box.logoz[0]->x());
            // At least the height of the logo above, so gaps are allowed but no overlap.
            QVERIFY(box.logoz[i]->y() >= box.logoz[i - 1]->y() + box.logoz[i - 1]->height());
        }
        QTest::mouseClick(box.cmdOK, Qt::LeftButton);
        QVERIFY(!box.isVisible());
    }

    // The description under the title speaks the language chosen, on the
    // splash as in the about box.
    void descriptionInEachLanguage_data()
    {
        QTest::addColumn<int>("language");
        QTest::addColumn<QString>("description");
        QTest::newRow("Italian") << 0 << QStringLiteral("Gestisci il tuo cellulare dal PC");
        QTest::newRow("English") << 1 << QStringLiteral("Manage your mobile phone from the PC");
        QTest::newRow("French") << 2 << QStringLiteral("Gérez votre téléphone portable depuis le PC");
        QTest::newRow("German") << 3 << QStringLiteral("Verwalten Sie Ihr Mobiltelefon vom PC aus");
    }
    void descriptionInEachLanguage()
    {
        QFETCH(int, language);
        QFETCH(QString, description);
        storeLanguage(language);
        // Starting the splash sets LangBase from the stored language; the about box built
        // afterwards has to pick up the same one.
        m_form = new frmI;
        QVERIFY(m_form->Form_Load());
        QCOMPARE(LangBase, language * 1000 + 1);
        QCOMPARE(m_form->lblDescription->text(), description);
        frmAbout box;
        QCOMPARE(box.lblDescription->text(), description);
        box.show();
        QVERIFY(QTest::qWaitForWindowExposed(&box));
        // The label is at least as wide as its text needs, so the longer translations are not cut
        // off. It is measured after showing, when the layout is final.
        QVERIFY(box.lblDescription->width() >= box.lblDescription->sizeHint().width());
    }

    void aboutBoxLinks()
    {
        // The mail subject contains the program's name, and no settings are loaded here that would
        // set the model.
        PhoneModel = 5;
        // Records the addresses instead of opening a mail program or a browser. It has to exist
        // before the clicks.
        TestSupport::LauncherRecorder launcher;
        frmAbout box;
        box.show();
        QVERIFY(QTest::qWaitForWindowExposed(&box));
        for (QLabel *link : {box.labEmail, box.labWeb}) {
            QCOMPARE(link->palette().color(QPalette::WindowText), QColor(0xff, 0xff, 0x00));
            QVERIFY(!link->font().underline());
            // Sent straight to the label, so the result does not depend on where the real mouse
            // pointer is.
            QEvent enter(QEvent::Enter);
            QApplication::sendEvent(link, &enter);
            QVERIFY(frmAbout::IsLinkHover(link));
            // Yellow at rest turns to underlined red under the pointer, and the colour has to go
            // back on leaving.
            QCOMPARE(link->palette().color(QPalette::WindowText), QColor(0xff, 0x00, 0x00));
            QVERIFY(link->font().underline());
            QEvent leave(QEvent::Leave);
            QApplication::sendEvent(link, &leave);
            QVERIFY(!frmAbout::IsLinkHover(link));
            QCOMPARE(link->palette().color(QPalette::WindowText), QColor(0xff, 0xff, 0x00));
        }
        QTest::mouseClick(box.labEmail, Qt::LeftButton);
        QTest::mouseClick(box.labWeb, Qt::LeftButton);
        QCOMPARE(launcher.opened.size(), 2);
        const QUrl mail = launcher.opened[0];
        QCOMPARE(mail.scheme(), QStringLiteral("mailto"));
        QCOMPARE(mail.path(), frmAbout::MailAddress());
        const Startup::ProgramVersion v = Startup::CurrentVersion();
        // Decoded in full, because spaces and other signs in the subject are percent-encoded in
        // the address.
        QCOMPARE(QUrlQuery(mail).queryItemValue("subject", QUrl::FullyDecoded),
                 Startup::MailSubject("Marenta S45", v));
        QCOMPARE(launcher.opened[1], QUrl(frmAbout::WebAddress()));
    }

    // Not a check: pictures of the splash and the about box in English and
    // German for a person to look at, when MARENTIX_SCREENSHOT_DIR is set.
    void screenshots()
    {
        const QString folder = qEnvironmentVariable("MARENTIX_SCREENSHOT_DIR");
        if (folder.isEmpty())
            QSKIP("MARENTIX_SCREENSHOT_DIR not set");
        PhoneModel = 5;
        for (int language : {StringTable::English, StringTable::German}) {
            const QString tag = language == StringTable::English ? "en" : "de";
            // Serves the about box, which is built without a start. The splash takes its language
            // from the settings through Form_Load, so it is also stored further down.
            LangBase = StringTable::BaseOf(language);
            frmAbout box;
            box.show();
            QVERIFY(QTest::qWaitForWindowExposed(&box));
            QVERIFY(box.grab().save(folder + "/about-" + tag + ".png"));

            storeLanguage(language);
            frmI splash;
            // The loader looks at m_form, so it has to point to this splash during Form_Load.
            m_form = &splash;
            QVERIFY(splash.Form_Load());
            QVERIFY(QTest::qWaitForWindowExposed(&splash));
            QVERIFY(splash.grab().save(folder + "/splash-" + tag + ".png"));
            // The splash lives on the stack and ends with this round of the loop; cleanup must not
            // find it and delete it.
            m_form = nullptr;
        }
        // One picture is enough, as this dialog is the same whatever language is set.
        frmLang dialog;
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        QVERIFY(dialog.grab().save(folder + "/language.png"));
    }
};

// Makes the QApplication that the windows need, then runs the private slots in the order they are
// declared, with init and cleanup around each.
QTEST_MAIN(TestStartWindows)
#include "tst_start_windows.moc"
