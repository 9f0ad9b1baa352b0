// The settings dialog on screen: what it shows for the stored settings and
// the link, how its lists react, what OK and Cancel leave behind.
#include "core/app_settings.h"
#include "core/model_tables.h"
#include "core/string_table.h"
#include "link/com_port_scan.h"
#include "link/link_state.h"
#include "platform/com_ports.h"
#include "platform/settings_store.h"
#include "platform/user_prompts.h"
#include "recording_link_port.h"
#include "startup/ui/frm_config.h"
#include "test_support.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QToolButton>
#include <QTest>

namespace {

QString stored(const QString &app, const QString &section, const QString &key)
{
    return SettingsStore::GetSetting(app, section, key, QStringLiteral("<none>"));
}

// Reads under the name that belongs to model 5, which init sets. A test that changes PhoneModel
// has to call stored() with that model's name instead, as hiddenOrganiserFrameKeepsItsValues does.
QString storedS45(const QString &section, const QString &key)
{
    return stored(QStringLiteral("Marenta S45"), section, key);
}

// Gives the texts in list order, so one comparison covers content, order and count together.
QStringList itemsOf(const QComboBox *box)
{
    QStringList items;
    for (int i = 0; i < box->count(); ++i)
        items << box->itemText(i);
    return items;
}

// Picks an entry as a user would. setCurrentIndex alone does not emit activated(), which Qt keeps
// for user choices, so the signal is emitted by hand for the handlers that listen to it. A text
// that is not in the list gives index -1 and clears the selection.
void choose(QComboBox *box, const QString &text)
{
    box->setCurrentIndex(box->findText(text));
    emit box->activated(box->currentIndex());
}

} // namespace

// Each test sets the globals and m_link first, then builds a frmConfig, because the dialog fills
// its widgets from them while it is constructed. Results are then read in up to four places: the
// widgets, the globals such as AppSettings, the recording link, and the settings store.
class TestSettingsDialog : public QObject
{
    Q_OBJECT

    QTemporaryDir m_devices;
    // The dialog works on this object itself, so the port, the lines and the speed text that OK
    // applies can be read back here afterwards.
    RecordingLinkPort m_link;

private slots:
    // Runs before each test and again before each data row, so rows do not see one another's
    // changes.
    void init()
    {
        TestSupport::resetProgramState();
        // Three serial devices: COM1 to COM3.
        QStringList devices;
        // Empty files stand in for the devices. Their order gives the numbers: ttyS0 becomes COM1,
        // ttyS1 COM2 and ttyUSB0 COM3.
        for (const char *name : {"ttyS0", "ttyS1", "ttyUSB0"}) {
            devices << m_devices.filePath(QString::fromLatin1(name));
            QFile f(devices.last());
            QVERIFY(f.open(QIODevice::WriteOnly));
        }
        // Has to come before the scan in the next step, which would otherwise list the ports of
        // the machine the test runs on.
        ComPorts::setSystemDevicesForTests(devices);
        Modulo1::ListComPorts(); // as the main window does when it loads
        // Settings are kept per model, so the model has to be known before they are loaded.
        PhoneModel = 5;
        Modulo1::LoadSettings(); // every setting at its default
        // Set once more because loading the settings can load the model along with them, and the
        // tests read the S45's keys.
        PhoneModel = 5;
        // A new port drops the calls and refusals recorded by the test before. Port 2 is COM2,
        // neither the first nor the last entry, so a fallback to either end of the list would show
        // up.
        m_link = RecordingLinkPort();
        m_link.port = 2;
    }
    // Qt Test calls this after a failed test as well, so the made-up device list does not outlive
    // the test.
    void cleanup() { ComPorts::resetForTests(); }

    // "irda" keeps port 2 and still expects "IrDA" selected, so the mode wins over the port
    // number. "gone" asks for port 7 while three ports exist: a fifth entry is added after "IrDA"
    // and selected. The blank at its end is part of the text.
    void portList_data()
    {
        QTest::addColumn<int>("linkPort");
        QTest::addColumn<int>("irda");
        QTest::addColumn<QStringList>("items");
        QTest::addColumn<QString>("selected");
        const QStringList present{"COM1", "COM2", "COM3", "IrDA"};
        QTest::newRow("present") << 2 << 0 << present << "COM2";
        QTest::newRow("irda") << 2 << 1 << present << "IrDA";
        QTest::newRow("gone") << 7 << 0 << (present + QStringList{"COM7  -- NOT AVAILABLE -- "})
                              << "COM7  -- NOT AVAILABLE -- ";
    }
    void portList()
    {
        QFETCH(int, linkPort);
        QFETCH(int, irda);
        m_link.port = linkPort;
        IrDAMode = quint8(irda);
        frmConfig dialog(m_link);
        QTEST(itemsOf(dialog.cboPort), "items");
        QTEST(dialog.cboPort->currentText(), "selected");
        // IrDA has no speed or cable.
        QCOMPARE(dialog.cboBaud->isEnabled(), irda == 0);
        QCOMPARE(dialog.cboCavo->isEnabled(), irda == 0);
        // The port list stays usable in IrDA mode; without it the user could not get back to a
        // serial port.
        QVERIFY(dialog.cboPort->isEnabled());
    }

    // Port 7 has no device, yet OK with the list untouched has to accept it. The marked entry must
    // still yield the number 7, both for the link and for the stored "Porta", rather than fall
    // back to COM1.
    void goneSavedPortIsKept()
    {
        m_link.port = 7;
        frmConfig dialog(m_link);
        dialog.cmdOK_Click();
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QCOMPARE(m_link.port, 7);
        QCOMPARE(storedS45("Config", "Porta"), QStringLiteral("7"));
    }

    // Speed and cable have to follow each change of the port, in both directions, and not just the
    // state at opening.
    void choosingIrdaAndBack()
    {
        frmConfig dialog(m_link);
        choose(dialog.cboPort, "IrDA");
        QVERIFY(!dialog.cboBaud->isEnabled());
        QVERIFY(!dialog.cboCavo->isEnabled());
        choose(dialog.cboPort, "COM3");
        QVERIFY(dialog.cboBaud->isEnabled());
        QVERIFY(dialog.cboCavo->isEnabled());
        choose(dialog.cboPort, "IrDA");
        dialog.cmdOK_Click();
        QCOMPARE(int(IrDAMode), 1);
        // Still 2, although COM3 was chosen on the way: IrDA sets its own flag and leaves the
        // serial port as it was, in the link and in the store.
        QCOMPARE(m_link.port, 2);
        QCOMPARE(storedS45("Config", "IrDA"), QStringLiteral("1"));
        QCOMPARE(storedS45("Config", "Porta"), QStringLiteral("2"));
    }

    void connectedLocksTheLink()
    {
        // Set before the dialog is built, since the lock is decided from it.
        Connected = true;
        frmConfig dialog(m_link);
        // A disabled box still takes a choice made from code, so this reaches the handler that
        // switches speed and cable and shows that it respects the connection too.
        choose(dialog.cboPort, "COM3"); // would enable them when not connected
        QVERIFY(!dialog.cboPort->isEnabled());
        QVERIFY(!dialog.cboBaud->isEnabled());
        QVERIFY(!dialog.cboCavo->isEnabled());
    }

    // Each port names the device it leads to: as the item's tooltip, and
    // beside the list for the port chosen; "IrDA" names the bridge and the
    // device it relays to.
    void eachPortNamesItsDevice_data()
    {
        QTest::addColumn<QString>("irdaDevice");
        QTest::addColumn<QString>("irdaText");
        QTest::newRow("bridge to a device") << "/dev/ircomm0" << "IrDA bridge on 127.0.0.1:39993 to /dev/ircomm0";
        QTest::newRow("no bridge device") << "" << "IrDA bridge on 127.0.0.1:39993, no device chosen";
    }
    void eachPortNamesItsDevice()
    {
        QFETCH(QString, irdaDevice);
        QFETCH(QString, irdaText);
        // Comes before the dialog is built, because the tooltips are read right after
        // construction.
        ComPorts::setIrdaDevice(irdaDevice);
        m_link.port = 7; // gone: its item stays, with no device behind it
        frmConfig dialog(m_link);
        // The label's isVisible() further down is true only when the window around it is shown as
        // well.
        dialog.show();
        QStringList tips;
        for (int i = 0; i < dialog.cboPort->count(); ++i)
            tips << dialog.cboPort->itemData(i, Qt::ToolTipRole).toString();
        // The tips follow the item order: three serial devices, then "IrDA", then the entry added
        // for port 7.
        QCOMPARE(tips, (QStringList{m_devices.filePath("ttyS0"), m_devices.filePath("ttyS1"),
                                    m_devices.filePath("ttyUSB0"), irdaText, "No device for this port"}));
        // Before anything is chosen, the label already speaks for the selected entry, here the
        // missing COM7.
        QCOMPARE(dialog.labPortDevice->text(), QStringLiteral("No device for this port"));
        choose(dialog.cboPort, "COM3");
        QCOMPARE(dialog.labPortDevice->text(), m_devices.filePath("ttyUSB0"));
        QVERIFY(dialog.labPortDevice->isVisible());
        choose(dialog.cboPort, "IrDA");
        QCOMPARE(dialog.labPortDevice->text(), irdaText);
    }

    // A refresh fills the list anew and does not select the old port again. The link starts at
    // port 2, so the 1 after OK can only come from the first entry being taken.
    void refreshLeavesNoSelection()
    {
        frmConfig dialog(m_link);
        QCOMPARE(dialog.pRefreshPort->toolTip(), QStringLiteral("Update"));
        QTest::mouseClick(dialog.pRefreshPort, Qt::LeftButton);
        QCOMPARE(dialog.cboPort->currentIndex(), -1);
        QCOMPARE(itemsOf(dialog.cboPort), (QStringList{"COM1", "COM2", "COM3", "IrDA"}));
        dialog.cmdOK_Click(); // takes the first item
        QCOMPARE(m_link.port, 1);
        QCOMPARE(dialog.cboPort->currentText(), QStringLiteral("COM1"));
    }

    // The device appears while the dialog is open, so the list has to be scanned again and not
    // just redrawn. COM4 goes in before "IrDA", which stays last.
    void refreshSeesANewDevice()
    {
        frmConfig dialog(m_link);
        QCOMPARE(itemsOf(dialog.cboPort), (QStringList{"COM1", "COM2", "COM3", "IrDA"}));
        // This file stays in the folder for the tests that follow; they do not see it because init
        // names its three devices one by one.
        QFile f(m_devices.filePath("ttyUSB1"));
        QVERIFY(f.open(QIODevice::WriteOnly));
        ComPorts::setSystemDevicesForTests({m_devices.filePath("ttyS0"), m_devices.filePath("ttyS1"),
                                            m_devices.filePath("ttyUSB0"), m_devices.filePath("ttyUSB1")});
        dialog.pRefreshPort_Click();
        QCOMPARE(itemsOf(dialog.cboPort), (QStringList{"COM1", "COM2", "COM3", "COM4", "IrDA"}));
    }

    // The link is tried before anything is saved. If port 3 is refused, the settings, the globals
    // and the link's own port have to be as they were, or the program would be left with half of
    // the changes.
    void refusedPortKeepsTheDialogOpen()
    {
        // Takes the messages in place of real boxes, which would wait for a click, and keeps them
        // for the checks.
        Prompts::ScriptedPrompts prompts;
        m_link.refused = {3};
        m_link.refusal = QStringLiteral("Permission error while locking the device");
        frmConfig dialog(m_link);
        dialog.show();
        choose(dialog.cboPort, "COM3");
        // A second change, unrelated to the port, to show that it is held back together with the
        // refused one.
        dialog.chkNoSS->setChecked(true);
        QTest::mouseClick(dialog.cmdOK, Qt::LeftButton);
        QVERIFY(dialog.isVisible());
        QCOMPARE(prompts.messages(), QStringList{"Permission error while locking the device"});
        QCOMPARE(prompts.shown[0].title, QStringLiteral("Marenta S45"));
        QCOMPARE(m_link.port, 2);
        QCOMPARE(storedS45("General", "SplashScreen"), QStringLiteral("<none>"));
        QCOMPARE(AppSettings.SplashScreen, quint8(0));
        // The user's choices are still there to correct.
        QCOMPARE(dialog.cboPort->currentText(), QStringLiteral("COM3"));
        QVERIFY(dialog.chkNoSS->isChecked());
    }

    // The speed is an index into the list: 0 is 19200 and 3 is 115200. The cable is shown as one
    // of three RTS and DTR pairs; both lines off is not among them.
    void speedAndCable_data()
    {
        QTest::addColumn<int>("speed");
        QTest::addColumn<int>("rts");
        QTest::addColumn<int>("dtr");
        QTest::addColumn<QString>("cable");
        QTest::newRow("19200 dtr") << 0 << 0 << 1 << "RTS:0  DTR:1";
        QTest::newRow("38400 rts") << 1 << 1 << 0 << "RTS:1  DTR:0";
        QTest::newRow("115200 both") << 3 << 1 << 1 << "RTS:1  DTR:1";
        // With both lines at 0 the list shows its first entry, RTS:0 DTR:1. Pressing OK then
        // stores DTR as 1, although the setting was 0 and the user changed nothing.
        QTest::newRow("no lines") << 2 << 0 << 0 << "RTS:0  DTR:1";
    }
    void speedAndCable()
    {
        QFETCH(int, speed);
        QFETCH(int, rts);
        QFETCH(int, dtr);
        QFETCH(QString, cable);
        AppSettings.Speed = quint8(speed);
        AppSettings.RTS = quint8(rts);
        AppSettings.DTR = quint8(dtr);
        frmConfig dialog(m_link);
        QCOMPARE(itemsOf(dialog.cboBaud), (QStringList{"19200", "38400", "57600", "115200"}));
        QCOMPARE(dialog.cboBaud->currentIndex(), speed);
        QCOMPARE(dialog.cboBaud->toolTip(), QStringLiteral("D25, S35i, C35i, M35i, SL45, C45: 19200 bps"));
        QCOMPARE(itemsOf(dialog.cboCavo), (QStringList{"RTS:0  DTR:1", "RTS:1  DTR:0", "RTS:1  DTR:1"}));
        QCOMPARE(dialog.cboCavo->currentText(), cable);
        dialog.cmdOK_Click();
        // What the list showed is what is stored and applied.
        const bool dtrOn = cable.endsWith("DTR:1");
        const bool rtsOn = cable.startsWith("RTS:1");
        QCOMPARE(storedS45("General", "DTR"), dtrOn ? QStringLiteral("1") : QStringLiteral("0"));
        QCOMPARE(storedS45("General", "RTS"), rtsOn ? QStringLiteral("1") : QStringLiteral("0"));
        QCOMPARE(m_link.dtr, dtrOn);
        QCOMPARE(m_link.rts, rtsOn);
        // Speed index 3, for example, has to reach the link as "115200,N,8,1".
        QCOMPARE(m_link.settingsText, dialog.cboBaud->currentText() + ",N,8,1");
    }

    // The second tab's caption and the organiser frame are decided separately. Models 11 to 17 in
    // the table take text 806 and have no frame, but the S65 takes text 805 and has no frame
    // either, so one cannot be derived from the other.
    void tabCaptions_data()
    {
        QTest::addColumn<int>("model");
        QTest::addColumn<int>("text");
        QTest::addColumn<bool>("organiserFrame");
        QTest::newRow("S45") << 5 << 805 << true;
        QTest::newRow("C55") << 10 << 805 << true;
        QTest::newRow("S55") << 11 << 806 << false;
        QTest::newRow("SL55") << 12 << 806 << false;
        QTest::newRow("M55") << 13 << 806 << false;
        QTest::newRow("CF62") << 17 << 806 << false;
        QTest::newRow("C65") << 19 << 805 << true;
        QTest::newRow("S65") << 22 << 805 << false;
    }
    void tabCaptions()
    {
        QFETCH(int, model);
        QFETCH(int, text);
        QFETCH(bool, organiserFrame);
        PhoneModel = quint8(model);
        frmConfig dialog(m_link);
        QCOMPARE(dialog.tabSettings->count(), 3);
        QCOMPARE(dialog.tabSettings->tabText(0), QStringLiteral("General"));
        QCOMPARE(dialog.tabSettings->tabText(1), Txt(text));
        QCOMPARE(dialog.tabSettings->tabText(2), QStringLiteral("SMS"));
        for (int i = 0; i < 3; ++i)
            QCOMPARE(dialog.tabSettings->tabBar()->tabData(i).toString(), frmConfig::TabKey(i));
        // The key is a fixed name for the tab and does not change with the caption, which varies
        // by model and language.
        QCOMPARE(frmConfig::TabKey(1), QStringLiteral("tRub"));
        QCOMPARE(dialog.tabSettings->currentIndex(), 0);
        // isHidden() tells whether the frame itself was hidden. isVisible() would be false for all
        // rows here, as the dialog is not shown.
        QCOMPARE(!dialog.frameCal->isHidden(), organiserFrame);
    }

    // OK writes the frame's options even when the user cannot see them. The two start from
    // opposite values, 1 and 0, so writing one fixed value for both would fail.
    void hiddenOrganiserFrameKeepsItsValues()
    {
        PhoneModel = 22; // S65
        AppSettings.AutoGetCal = 1;
        AppSettings.ShowCal = 0;
        frmConfig dialog(m_link);
        QVERIFY(dialog.frameCal->isHidden());
        dialog.cmdOK_Click();
        QCOMPARE(stored("Marenta S65", "General", "AutoGetCal"), QStringLiteral("1"));
        QCOMPARE(stored("Marenta S65", "General", "ShowCal"), QStringLiteral("0"));
    }

    // Settings differ from widget to widget in their sense: SplashScreen at 1 means the splash is
    // off, so chkNoSS is checked. smsValT is an index into the units, 2 being "Days".
    void optionsShowTheSettings()
    {
        AppSettings.SplashScreen = 1;
        AppSettings.Sound = 0;
        AppSettings.AutoGetRub = 1;
        AppSettings.AutoNotSMS = 1;
        AppSettings.smsNot = 1;
        AppSettings.smsVal = QStringLiteral("3");
        AppSettings.smsValT = 2;
        AppSettings.SMSArcDir = QStringLiteral("/data/sms");
        HomePrefix = QStringLiteral("+41");
        frmConfig dialog(m_link);
        QVERIFY(dialog.chkNoSS->isChecked());
        QVERIFY(!dialog.chkSound->isChecked());
        QVERIFY(dialog.chkRicRub->isChecked());
        QVERIFY(dialog.chkNotSMS->isChecked());
        QVERIFY(!dialog.chkSaveSMS->isChecked());
        QVERIFY(dialog.chkRicevuta->isChecked());
        QCOMPARE(dialog.txtTempo->text(), QStringLiteral("3"));
        QCOMPARE(dialog.cmbTempo->currentText(), QStringLiteral("Days"));
        QCOMPARE(dialog.txtDir->text(), QStringLiteral("/data/sms"));
        QCOMPARE(dialog.txtPrefix->text(), QStringLiteral("+41"));
        QVERIFY(dialog.optTipo[0]->isChecked());
    }

    // -1 stands for no unit. 7 lies past the four units 0 to 3, so the list shows nothing and OK
    // stores -1, which replaces the bad value.
    void validityUnits_data()
    {
        QTest::addColumn<int>("stored");
        QTest::addColumn<QString>("shown");
        QTest::newRow("none") << -1 << "";
        QTest::newRow("minutes") << 0 << "Minutes";
        QTest::newRow("hours") << 1 << "Hours";
        QTest::newRow("days") << 2 << "Days";
        QTest::newRow("weeks") << 3 << "Weeks";
        QTest::newRow("out of range") << 7 << "";
    }
    void validityUnits()
    {
        // This local name hides the helper stored() inside the function, so the store is read
        // through storedS45.
        QFETCH(int, stored);
        QFETCH(QString, shown);
        AppSettings.smsValT = qint16(stored);
        frmConfig dialog(m_link);
        QCOMPARE(itemsOf(dialog.cmbTempo), (QStringList{"Minutes", "Hours", "Days", "Weeks"}));
        QCOMPARE(dialog.cmbTempo->currentText(), shown);
        dialog.cmdOK_Click();
        QCOMPARE(storedS45("SMS", "smsValT"), shown.isEmpty() ? QStringLiteral("-1") : QString::number(stored));
    }

    // Starts from 1 because 0 is what the dialog shows by default; the stored 0 then proves that
    // the change was written. The two buttons exclude each other, so checking one is enough.
    void messageType()
    {
        AppSettings.smsType = 1;
        frmConfig dialog(m_link);
        QVERIFY(dialog.optTipo[1]->isChecked());
        QVERIFY(!dialog.optTipo[0]->isChecked());
        QCOMPARE(dialog.optTipo[0]->text(), QStringLiteral("normal SMS"));
        QCOMPARE(dialog.optTipo[1]->text(), QStringLiteral("flash SMS"));
        dialog.optTipo[0]->setChecked(true);
        dialog.cmdOK_Click();
        QCOMPARE(storedS45("SMS", "smsType"), QStringLiteral("0"));
        QCOMPARE(AppSettings.smsType, quint8(0));
    }

    // Typing goes through the field's length limit: of the six characters "+12345" the first four
    // remain.
    void prefixTakesFourCharacters()
    {
        frmConfig dialog(m_link);
        dialog.txtPrefix->clear();
        QTest::keyClicks(dialog.txtPrefix, QStringLiteral("+12345"));
        QCOMPARE(dialog.txtPrefix->text(), QStringLiteral("+123"));
        dialog.txtPrefix->clear(); // an empty prefix is stored as it is
        dialog.cmdOK_Click();
        QCOMPARE(storedS45("Rub", "Pref"), QString());
        QCOMPARE(HomePrefix, QString());
    }

    // The scripted prompts answer a folder question with the next entry of paths, and with a
    // cancel while paths is empty. That is why the first call comes before the path is queued.
    void folderBrowser()
    {
        Prompts::ScriptedPrompts prompts;
        AppSettings.SMSArcDir = QStringLiteral("/data/sms");
        frmConfig dialog(m_link);
        dialog.pBrowse_Click(); // cancelled
        QCOMPARE(dialog.txtDir->text(), QStringLiteral("/data/sms"));
        prompts.paths << QStringLiteral("/srv/archive");
        QTest::mouseClick(dialog.pBrowse, Qt::LeftButton);
        QCOMPARE(dialog.txtDir->text(), QStringLiteral("/srv/archive"));
        // The cancelled question is counted too, so the second one stands at index 1.
        QCOMPARE(prompts.shown.size(), 2);
        QCOMPARE(prompts.shown[1].kind, QStringLiteral("folder"));
        // Titled in the window's language.
        QCOMPARE(prompts.shown[1].title, QStringLiteral("Base folder of the SMS archive"));
    }

    void emptyFolderKeepsTheFocus()
    {
        frmConfig dialog(m_link);
        dialog.show();
        // Qt gives the keyboard focus only inside an active window, so the checks below need this
        // wait.
        QVERIFY(QTest::qWaitForWindowActive(&dialog));
        // The folder field sits on the SMS tab, and a widget on a page that is not current cannot
        // take the focus.
        dialog.tabSettings->setCurrentWidget(dialog.fraSMS);
        dialog.txtDir->setFocus();
        QTRY_VERIFY(dialog.txtDir->hasFocus());
        dialog.txtDir->clear();
        dialog.chkApriArc->setFocus(Qt::MouseFocusReason);
        // Retried, since the focus may come back to the empty field only once the event loop has
        // run.
        QTRY_VERIFY(dialog.txtDir->hasFocus());
        // A folder given: the focus may leave.
        dialog.txtDir->setText(QStringLiteral("/data/sms"));
        dialog.chkApriArc->setFocus(Qt::MouseFocusReason);
        // Leaves time for a late return of the focus. Checked at once, the test could pass before
        // the field had taken it back.
        QTest::qWait(20);
        QVERIFY(dialog.chkApriArc->hasFocus());
    }

    // The folder is checked before the link is touched, so no call is recorded and nothing is
    // stored. The dialog also turns to the SMS tab, where the empty field is.
    void okRefusesAnEmptyFolder()
    {
        frmConfig dialog(m_link);
        dialog.show();
        dialog.txtDir->clear();
        dialog.cmdOK_Click();
        QVERIFY(dialog.isVisible());
        QCOMPARE(dialog.tabSettings->currentWidget(), dialog.fraSMS);
        QCOMPARE(storedS45("SMS", "SMSArcDir"), QStringLiteral("<none>"));
        QVERIFY(m_link.calls.isEmpty());
    }

    void cancelStoresNothing()
    {
        // A copy, so it keeps the old values whatever the dialog does to the global.
        const AppSettingsRecord before = AppSettings;
        frmConfig dialog(m_link);
        dialog.show();
        choose(dialog.cboPort, "COM3");
        dialog.cboBaud->setCurrentIndex(3);
        dialog.cboCavo->setCurrentIndex(2);
        dialog.chkNoSS->setChecked(true);
        dialog.txtPrefix->setText(QStringLiteral("+1"));
        dialog.optTipo[1]->setChecked(true);
        QTest::mouseClick(dialog.cmdCancel, Qt::LeftButton);
        QCOMPARE(dialog.result(), int(QDialog::Rejected));
        QVERIFY(!dialog.isVisible());
        QVERIFY(m_link.calls.isEmpty());
        // Neither file may even exist, which also means that loading the defaults in init writes
        // nothing.
        QVERIFY(!QFile::exists(TestSupport::freshProgramFolder() + "/config.ini"));
        QVERIFY(!QFile::exists(SettingsStore::FileOf(QStringLiteral("Marenta S45"))));
        QCOMPARE(AppSettings.SplashScreen, before.SplashScreen);
        QCOMPARE(AppSettings.smsType, before.smsType);
        // "+39" is the default that init loaded, not the "+1" typed above.
        QCOMPARE(HomePrefix, QStringLiteral("+39"));
    }

    void captionsFollowTheLanguage()
    {
        // The captions are taken while the dialog is built, so the language has to be set first.
        LangBase = StringTable::BaseOf(StringTable::German);
        frmConfig dialog(m_link);
        QCOMPARE(dialog.windowTitle(), StringTable::Text(533, StringTable::German));
        QCOMPARE(dialog.cmdCancel->text(), StringTable::Text(523, StringTable::German));
        QCOMPARE(dialog.chkNoSS->text(), StringTable::Text(538, StringTable::German));
        QCOMPARE(dialog.Frame7->title(), StringTable::Text(811, StringTable::German));
        QCOMPARE(dialog.cmbTempo->itemText(1), StringTable::Text(588, StringTable::German));
        // Fixed texts stay as they are in every language.
        QCOMPARE(dialog.Frame2->title(), QStringLiteral("Hardware"));
        QCOMPARE(dialog.Label6->text(), QStringLiteral("bps"));
        // The archive folder's caption in the language, not in Italian.
        QCOMPARE(dialog.Label7->text(), StringTable::Text(503, StringTable::German));
        // Every caption is a real text of the table.
        for (auto *widget : dialog.findChildren<QWidget *>()) {
            // Stays empty for widgets that are no button, label or group box, and an empty text
            // passes the check. Check boxes, radio buttons and tool buttons all count as
            // QAbstractButton.
            QString text;
            if (auto *b = qobject_cast<QAbstractButton *>(widget))
                text = b->text();
            else if (auto *l = qobject_cast<QLabel *>(widget))
                text = l->text();
            else if (auto *g = qobject_cast<QGroupBox *>(widget))
                text = g->title();
            // A leading '[' is taken as the mark of a text number the table cannot resolve; the
            // message names the widget concerned.
            QVERIFY2(!text.startsWith('['), qPrintable(widget->objectName() + ": " + text));
        }
    }

    // Not a check: pictures of every tab in English and German for a person
    // to look at, written when MARENTIX_SCREENSHOT_DIR names a folder.
    void screenshots()
    {
        const QString folder = qEnvironmentVariable("MARENTIX_SCREENSHOT_DIR");
        if (folder.isEmpty())
            QSKIP("MARENTIX_SCREENSHOT_DIR not set");
        // A port without a device, so the pictures also show the longest kind of entry and the
        // label for it.
        m_link.port = 7;
        for (int language : {StringTable::English, StringTable::German}) {
            LangBase = StringTable::BaseOf(language);
            frmConfig dialog(m_link);
            dialog.show();
            QVERIFY(QTest::qWaitForWindowExposed(&dialog));
            for (int tab = 0; tab < 3; ++tab) {
                dialog.tabSettings->setCurrentIndex(tab);
                // Runs the event loop for a moment, so the new tab is laid out and painted before
                // it is grabbed.
                QTest::qWait(30);
                // The second tab in English, for example, becomes settings-en-tRub.png. The folder
                // has to exist already, as saving does not create it.
                const QString name = QStringLiteral("%1/settings-%2-%3.png")
                                         .arg(folder, language == StringTable::English ? "en" : "de",
                                              frmConfig::TabKey(tab));
                QVERIFY(dialog.grab().save(name));
            }
        }
    }
};

// Builds a QApplication, which widgets need. The moc file is included below because the class with
// Q_OBJECT is declared in this source file and not in a header.
QTEST_MAIN(TestSettingsDialog)
#include "tst_settings_dialog.moc"
