// Confirming the settings dialog: the link applied to the serial port in the
// right order, a refused port rolled back, every option stored under the
// model's title, config.ini rewritten last.
#include "core/app_settings.h"
#include "core/config_ini.h"
#include "core/model_tables.h"
#include "core/string_table.h"
#include "link/link_state.h"
#include "platform/serial_port.h"
#include "platform/settings_store.h"
#include "platform/user_prompts.h"
#include "recording_link_port.h"
#include "startup/config_apply.h"
#include "startup/port_choice.h"
#include "startup/serial_link_port.h"
#include "test_support.h"

#include <QTest>

#include <pty.h>
#include <unistd.h>

using namespace Startup;

namespace {

// The settings title that goes with PhoneModel 5, which init sets before each test. The store is
// read back under it, and the warning about a refused port carries it too.
const QString S45 = QStringLiteral("Marenta S45");

QString stored(const QString &section, const QString &key)
{
    return SettingsStore::GetSetting(S45, section, key, QStringLiteral("<none>"));
}

QByteArray configIni()
{
    QFile file(ConfigIni::FilePath());
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<none>");
}

// Notes, when the cable lines are set, what the store and config.ini hold.
class WatchingLinkPort : public RecordingLinkPort
{
public:
    QString speedWhenLinesSet;
    QByteArray configWhenLinesSet;
    // The snapshot is taken before the call is passed on. DTR is set ahead of RTS, so it shows the
    // store and config.ini as they stand at the first line change, in the middle of ApplyConfig.
    void setDTREnable(bool on) override
    {
        speedWhenLinesSet = stored(SettingsKeys::General, QStringLiteral("Speed"));
        configWhenLinesSet = configIni();
        RecordingLinkPort::setDTREnable(on);
    }
};

// Each value here has its row in optionsAreStoredAndTakenOver_data, so a change to one needs the
// same change to the other. The folder, the prefix and smsValT differ from what init sets, which
// makes an unwanted takeover visible.
ConfigOptions someOptions()
{
    ConfigOptions o;
    o.SplashScreen = 1;
    o.AutoConnect = 0;
    o.AutoLoadOPsList = 1;
    o.SaveWindow = 1;
    o.Sound = 0;
    o.AutoGetCal = 1;
    o.ShowCal = 0;
    o.AutoLoadRub = 1;
    o.AutoSaveRub = 0;
    o.AutoGetRub = 1;
    o.Pref = QStringLiteral("+49");
    o.SMSArcDir = QStringLiteral("/home/anna/sms");
    o.AutoLoadArc = 1;
    o.AutoGetSMS = 0;
    o.AutoNotSMS = 1;
    o.AutoSaveSentSMS = 1;
    o.AutoSaveInSMS = 0;
    o.smsTextArchive = 1;
    o.smsVal = QStringLiteral("12");
    o.smsValT = 2;
    o.smsType = 1;
    o.smsNot = 1;
    return o;
}

} // namespace

// The braces passed to ApplyConfig hold the port choice, the speed index and the cable index, in
// that order. Speed 0 gives 19200, 2 gives 57600 and 3 gives 115200; the cable index picks the DTR
// and RTS pair listed in cableLines_data.
class TestConfigApply : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test runs this before each test function and before each data row. The tests change
    // program-wide state such as PhoneModel, Connected and IrDAMode, so without the reset one test
    // would leak into the next.
    void init()
    {
        TestSupport::resetProgramState();
        PhoneModel = 5;
        // CurrentOptions picks this folder up, so a test that applies the current options finds it
        // again as SMS_ARCHIVE in config.ini.
        AppSettings.SMSArcDir = QStringLiteral("/old/sms");
        AppSettings.smsValT = -1;
        AppSettings.DTR = 1;
        HomePrefix = QStringLiteral("+39");
    }

    void applyOrderWhileNotConnected()
    {
        Prompts::ScriptedPrompts prompts;
        WatchingLinkPort link;
        link.port = 1;
        link.open = true;
        // Port 3 differs from the current port 1 and the port is open, so this one call takes the
        // whole path: speed text, close, new number, both lines, then config.ini.
        QVERIFY(ApplyConfig(link, {3, 2, 2}, CurrentOptions()));

        // Speed text first, then the port (closed first when open), then the lines.
        QCOMPARE(link.calls, (QStringList{"settings 57600,N,8,1", "close", "port 3", "dtr 1", "rts 1"}));
        QVERIFY(!link.open); // a port closed for the change stays closed
        QCOMPARE(link.port, 3);
        QVERIFY(prompts.shown.isEmpty());

        // The lines are applied once the speed is stored, and config.ini comes after.
        QCOMPARE(link.speedWhenLinesSet, QStringLiteral("2"));
        QCOMPARE(link.configWhenLinesSet, QByteArray("<none>"));

        QCOMPARE(stored(SettingsKeys::Config, "Porta"), QStringLiteral("3"));
        QCOMPARE(stored(SettingsKeys::Config, "IrDA"), QStringLiteral("0"));
        QCOMPARE(stored(SettingsKeys::General, "Speed"), QStringLiteral("2"));
        QCOMPARE(stored(SettingsKeys::General, "DTR"), QStringLiteral("1"));
        QCOMPARE(stored(SettingsKeys::General, "RTS"), QStringLiteral("1"));
        // The cast gives both sides of QCOMPARE the same type.
        QCOMPARE(AppSettings.Speed, quint8(2));
        QCOMPARE(int(IrDAMode), 0);

        const QByteArray ini = configIni();
        QVERIFY(ini.contains("TEL=5\r\n"));
        QVERIFY(ini.contains("PORT=3\r\n"));
        QVERIFY(ini.contains("SPEED=2\r\n"));
        QVERIFY(ini.contains("SMS_ARCHIVE=/old/sms\r\n"));
        // The checks above look for single lines. This one compares the whole file with what the
        // program would write now, so a value changed after the file was written would show.
        QCOMPARE(ini, ConfigIni::Contents());
    }

    void samePortIsNotTouched()
    {
        RecordingLinkPort link;
        link.port = 4;
        link.open = true;
        // The chosen port equals the current one, so neither "close" nor "port 4" is recorded and
        // the link stays open. The speed text is still sent, although it matches the text already
        // set.
        QVERIFY(ApplyConfig(link, {4, 0, 0}, CurrentOptions()));
        QCOMPARE(link.calls, (QStringList{"settings 19200,N,8,1", "dtr 1", "rts 0"}));
        QVERIFY(link.open);
    }

    void whileConnectedOnlyTheLinesChange()
    {
        Connected = true;
        RecordingLinkPort link;
        link.port = 2;
        // Differs from what the chosen speed index would set, so a settings call on the live link
        // could not go unnoticed.
        link.settingsText = QStringLiteral("115200,N,8,1");
        QVERIFY(ApplyConfig(link, {2, 1, 1}, CurrentOptions()));
        QCOMPARE(link.calls, (QStringList{"dtr 0", "rts 1"}));
        QCOMPARE(link.settingsText, QStringLiteral("115200,N,8,1"));
        // The speed is still stored, for the next start.
        QCOMPARE(stored(SettingsKeys::General, "Speed"), QStringLiteral("1"));
        QCOMPARE(AppSettings.Speed, quint8(1));
    }

    void refusedPortRollsBack()
    {
        Prompts::ScriptedPrompts prompts;
        RecordingLinkPort link;
        link.port = 2;
        link.open = true;
        // Only 9 is refused. Going back to port 2 is accepted, so the rollback can complete.
        link.refused = {9};
        link.refusal = QStringLiteral("No such file or directory");
        IrDAMode = 1; // the link was on IrDA: a failed change to COM9 must not end it
        // Taken before the call, since someOptions differs from it: the comparison below proves
        // that no option was taken over.
        const ConfigOptions before = CurrentOptions();
        QVERIFY(!ApplyConfig(link, {9, 3, 2}, someOptions()));

        QCOMPARE(prompts.shown.size(), 1);
        // The user sees the port's own error text unchanged, and the single prompt shows that the
        // rollback adds no second one.
        QCOMPARE(prompts.shown[0].text, QStringLiteral("No such file or directory"));
        QCOMPARE(prompts.shown[0].icon, Prompts::Icon::Warning);
        QCOMPARE(prompts.shown[0].title, S45);

        // Speed 3 sets 115200, the open port is closed and 9 is refused. Then the old number and
        // the old speed text are put back. No "dtr" or "rts" entry follows, because the lines are
        // set only once the port change has succeeded.
        QCOMPARE(link.calls, (QStringList{"settings 115200,N,8,1", "close", "port 9", "port 2", "settings 19200,N,8,1"}));
        QCOMPARE(link.port, 2);
        QCOMPARE(link.settingsText, QStringLiteral("19200,N,8,1"));
        QVERIFY(!link.open); // closed for the change, and stays closed

        // Nothing at all was stored or taken over.
        QCOMPARE(int(IrDAMode), 1);
        QCOMPARE(CurrentOptions(), before);
        for (const char *key : {"Porta", "IrDA"})
            QCOMPARE(stored(SettingsKeys::Config, key), QStringLiteral("<none>"));
        for (const char *key : {"Speed", "DTR", "RTS", "SplashScreen"})
            QCOMPARE(stored(SettingsKeys::General, key), QStringLiteral("<none>"));
        // A refused port does not even create config.ini.
        QCOMPARE(configIni(), QByteArray("<none>"));
    }

    void irdaChoice()
    {
        RecordingLinkPort link;
        link.port = 3;
        link.open = true;
        // IrDAPort stands in the place of a port number but is never handed to the serial port:
        // the port stays at 3 and is not closed.
        QVERIFY(ApplyConfig(link, {IrDAPort, 0, 0}, CurrentOptions()));
        QCOMPARE(int(IrDAMode), 1);
        // The serial port keeps its number, which stays stored.
        QCOMPARE(link.port, 3);
        QVERIFY(!link.calls.contains("close"));
        QCOMPARE(stored(SettingsKeys::Config, "Porta"), QStringLiteral("3"));
        QCOMPARE(stored(SettingsKeys::Config, "IrDA"), QStringLiteral("1"));
        // The store keeps the port number and the IrDA flag under separate keys, while config.ini
        // has one PORT entry, where IRDA takes the place of the number.
        QVERIFY(configIni().contains("PORT=IRDA\r\n"));
    }

    void backFromIrda()
    {
        IrDAMode = 1;
        RecordingLinkPort link;
        link.port = 3;
        // The chosen number equals the port's own, so there is no port to change, yet the choice
        // must still switch IrDA off.
        QVERIFY(ApplyConfig(link, {3, 0, 0}, CurrentOptions()));
        QCOMPARE(int(IrDAMode), 0);
        QCOMPARE(stored(SettingsKeys::Config, "IrDA"), QStringLiteral("0"));
        QVERIFY(configIni().contains("PORT=3\r\n"));
    }

    void noChoiceKeepsPortAndMode_data()
    {
        QTest::addColumn<int>("irda");
        QTest::newRow("serial") << 0;
        QTest::newRow("irda") << 1;
    }
    void noChoiceKeepsPortAndMode()
    {
        QFETCH(int, irda);
        IrDAMode = quint8(irda);
        RecordingLinkPort link;
        link.port = 6;
        // With std::nullopt no port was picked. The mode must survive from either starting value,
        // hence the two rows.
        QVERIFY(ApplyConfig(link, {std::nullopt, 0, 0}, CurrentOptions()));
        QCOMPARE(int(IrDAMode), irda);
        QCOMPARE(link.port, 6);
        // Joined into one text, because contains on the list would match only a whole entry such
        // as "port 6" and miss other numbers.
        QVERIFY(!link.calls.join(' ').contains("port"));
        // The choice carries no number, so the stored 6 can only come from the port itself.
        QCOMPARE(stored(SettingsKeys::Config, "Porta"), QStringLiteral("6"));
        QCOMPARE(stored(SettingsKeys::Config, "IrDA"), QString::number(irda));
    }

    // The expected values are text because they are compared with recorded calls and stored
    // settings. Cable 0, for example, must give "dtr 1" and "rts 0".
    void cableLines_data()
    {
        QTest::addColumn<int>("cable");
        QTest::addColumn<QString>("dtr");
        QTest::addColumn<QString>("rts");
        QTest::newRow("RTS:0  DTR:1") << 0 << "1" << "0";
        QTest::newRow("RTS:1  DTR:0") << 1 << "0" << "1";
        QTest::newRow("RTS:1  DTR:1") << 2 << "1" << "1";
    }
    void cableLines()
    {
        QFETCH(int, cable);
        QFETCH(QString, dtr);
        QFETCH(QString, rts);
        Connected = true; // the lines change at once, also on a live link
        RecordingLinkPort link;
        link.open = true;
        // Port 1 is the recording port's starting number and the link counts as connected, so the
        // two line calls are the only ones expected.
        QVERIFY(ApplyConfig(link, {1, 0, cable}, CurrentOptions()));
        QCOMPARE(link.calls, (QStringList{"dtr " + dtr, "rts " + rts}));
        QCOMPARE(stored(SettingsKeys::General, "DTR"), dtr);
        QCOMPARE(stored(SettingsKeys::General, "RTS"), rts);
        QCOMPARE(QString::number(AppSettings.DTR), dtr);
        QCOMPARE(QString::number(AppSettings.RTS), rts);
        QVERIFY(link.open);
    }

    void optionsAreStoredAndTakenOver_data()
    {
        QTest::addColumn<QString>("section");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("value");
        // Sections and keys are spelled out as plain text, so a stored name that drifts from this
        // table fails its row.
        const QList<std::tuple<QString, QString, QString>> rows = {
            {"General", "SplashScreen", "1"}, {"General", "AutoConnect", "0"}, {"General", "AutoLoadOPsList", "1"},
            {"General", "SaveWindow", "1"},   {"General", "Sound", "0"},       {"General", "AutoGetCal", "1"},
            {"General", "ShowCal", "0"},      {"Rub", "AutoSaveRub", "0"},     {"Rub", "AutoLoadRub", "1"},
            {"Rub", "AutoGetRub", "1"},       {"Rub", "Pref", "+49"},          {"SMS", "SMSArcDir", "/home/anna/sms"},
            {"SMS", "AutoLoadArc", "1"},      {"SMS", "AutoGetSMS", "0"},      {"SMS", "AutoNotSMS", "1"},
            {"SMS", "AutoSaveSentSMS", "1"},  {"SMS", "AutoSaveInSMS", "0"},   {"SMS", "smsTextArchive", "1"},
            {"SMS", "smsVal", "12"},          {"SMS", "smsValT", "2"},         {"SMS", "smsType", "1"},
            {"SMS", "smsNot", "1"},
        };
        for (const auto &[section, key, value] : rows)
            QTest::newRow(qPrintable(key)) << section << key << value;
    }
    void optionsAreStoredAndTakenOver()
    {
        QFETCH(QString, section);
        QFETCH(QString, key);
        QFETCH(QString, value);
        RecordingLinkPort link;
        QVERIFY(ApplyConfig(link, {1, 0, 0}, someOptions()));
        QCOMPARE(stored(section, key), value);
        // Each row applies the full set and checks one stored key, while this compares all options
        // as the program now holds them in memory.
        QCOMPARE(CurrentOptions(), someOptions());
        // The Pref option lives in HomePrefix, which init had set to +39.
        QCOMPARE(HomePrefix, QStringLiteral("+49"));
        // config.ini follows the stored archive folder.
        QVERIFY(configIni().contains("SMS_ARCHIVE=/home/anna/sms\r\n"));
    }

    void noUnitIsStoredAsMinusOne()
    {
        ConfigOptions options = CurrentOptions();
        QCOMPARE(options.smsValT, -1);
        // Called without a port, as storing options does not involve the link. The sign has to
        // survive both as text in the store and in the signed field in memory.
        StoreOptions(options);
        QCOMPARE(stored(SettingsKeys::Sms, "smsValT"), QStringLiteral("-1"));
        QCOMPARE(AppSettings.smsValT, qint16(-1));
    }

    void storedUnderTheCurrentModel()
    {
        PhoneModel = 22; // S65
        RecordingLinkPort link;
        QVERIFY(ApplyConfig(link, {1, 3, 0}, CurrentOptions()));
        QCOMPARE(SettingsStore::GetSetting("Marenta S65", "General", "Speed"), QStringLiteral("3"));
        // The title follows PhoneModel at the time of the call, so nothing may land under the
        // model that init chose.
        QVERIFY(!SettingsStore::HasSetting(S45, "General", "Speed"));
    }

    void irdaIsOffered()
    {
        // The bridge program runs wherever the program runs.
        QVERIFY(IrDAOffered());
    }

    // The first three rows mark the edges of the accepted numbers: 24 is taken, 0 and 25 are
    // refused. The last uses a valid number on an open port, a refusal that explains why
    // ApplyConfig closes the port before changing it.
    void serialPortRefusesWhatItCannotTake_data()
    {
        QTest::addColumn<int>("port");
        QTest::addColumn<bool>("open");
        QTest::addColumn<QString>("error");
        QTest::newRow("COM24") << 24 << false << "";
        QTest::newRow("COM0") << 0 << false << "Invalid port number";
        QTest::newRow("COM25") << 25 << false << "Invalid port number";
        QTest::newRow("open") << 5 << true << "Port already open";
    }
    void serialPortRefusesWhatItCannotTake()
    {
        QFETCH(int, port);
        QFETCH(bool, open);
        QFETCH(QString, error);
        int master = -1, slave = -1;
        char name[128] = {};
        // A pseudo-terminal gives the port a real device to open without any serial hardware.
        QCOMPARE(::openpty(&master, &slave, name, nullptr, nullptr), 0);
        SerialPort serial;
        // A known starting number, so that a refused change can be seen to leave the port at 2.
        serial.setCommPort(2);
        if (open) {
            serial.setDevicePath(QString::fromLocal8Bit(name));
            QVERIFY(serial.setPortOpen(true));
        }
        SerialLinkPort link(serial);
        QString text;
        // An empty error column means the change must succeed, and then the error text must stay
        // empty as well.
        QCOMPARE(link.setCommPort(port, &text), error.isEmpty());
        QCOMPARE(text, error);
        QCOMPARE(link.commPort(), error.isEmpty() ? port : 2);
        serial.setPortOpen(false);
        ::close(slave);
        ::close(master);
    }

    void openSerialPortIsClosedForAnotherPort()
    {
        // The link's real port, open on a pseudo-terminal: OK with another
        // port closes it, and it stays closed; the lines are set on it.
        int master = -1, slave = -1;
        char name[128] = {};
        QCOMPARE(::openpty(&master, &slave, name, nullptr, nullptr), 0);
        SerialPort serial;
        serial.setDevicePath(QString::fromLocal8Bit(name));
        QVERIFY(serial.setSettings(QStringLiteral("19200,N,8,1")));
        QVERIFY(serial.setPortOpen(true));
        SerialLinkPort link(serial);
        // Port 4 differs from the current one, speed 3 means 115200, and cable 1 means DTR off and
        // RTS on.
        QVERIFY(ApplyConfig(link, {4, 3, 1}, CurrentOptions()));
        QVERIFY(!serial.PortOpen());
        QCOMPARE(serial.CommPort(), 4);
        QCOMPARE(serial.Settings(), QStringLiteral("115200,N,8,1"));
        // The port is already closed when the lines are set, yet it keeps their values and reports
        // them.
        QVERIFY(!serial.DTREnable());
        QVERIFY(serial.RTSEnable());
        QCOMPARE(stored(SettingsKeys::Config, "Porta"), QStringLiteral("4"));
        ::close(slave);
        ::close(master);
    }
};

// Runs the tests on a QCoreApplication, so no display is needed. The moc file is included after it
// because the Q_OBJECT class is declared in this source file and not in a header.
QTEST_GUILESS_MAIN(TestConfigApply)
#include "tst_config_apply.moc"
