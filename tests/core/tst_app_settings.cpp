// Loading the options, config.ini both ways, and the failure path.
#include "core/app_settings.h"
#include "core/config_ini.h"
#include "core/model_tables.h"
#include "platform/app_paths.h"
#include "platform/settings_store.h"
#include "platform/vb.h"
#include "test_support.h"

#include <QFile>
#include <QTest>

#include <unistd.h>

using SettingsStore::GetSetting;
using SettingsStore::SaveSetting;

namespace {

// Replaces the whole file; the bytes are on disk on return, because the QFile closes as it goes
// out of scope. A failed QVERIFY leaves only this helper: the test is marked as failed but the
// caller goes on.
void writeConfig(const QByteArray &bytes)
{
    QFile file(ConfigIni::FilePath());
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
}

// A file that can't be opened reads as empty, so an empty result doesn't tell a missing file from
// an empty one.
QByteArray readConfig()
{
    QFile file(ConfigIni::FilePath());
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

// The options live in globals such as PhoneModel, AppSettings, HomePrefix and IrDAMode, and in a
// settings store keyed by the program name of the model. The tests fill the store or config.ini,
// call LoadSettings or WriteConfigIni, and then look at the globals, the store or the file.
class tst_AppSettings : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls this before every test function and again before every data row, so a value
    // that one row stores can't reach the next.
    void init()
    {
        TestSupport::freshProgramFolder();
        SettingsStore::resetForTests();
        ModelTables::resetForTests();
        AppSettingsState::resetForTests();
    }

    void defaultsWithoutFileOrStore()
    {
        Modulo1::LoadSettings();
        QCOMPARE(int(PhoneModel), 0);
        QCOMPARE(Modulo1::AppName(), QStringLiteral("Marenta D25"));
        // The model number is an index into this list, so the valid numbers are 0 to 23.
        QCOMPARE(AppNames.size(), 24);
        const AppSettingsRecord &s = AppSettings;
        QCOMPARE(int(s.Language), 99);
        QCOMPARE(int(s.W), 800);
        QCOMPARE(int(s.H), 600);
        QCOMPARE(int(s.X), 0);
        QCOMPARE(int(s.DTR), 1);
        QCOMPARE(int(s.RTS), 0);
        QCOMPARE(int(s.Sound), 1);
        QCOMPARE(int(s.Speed), 0);
        QCOMPARE(int(s.smsValT), -1);
        QCOMPARE(s.smsVal, QString());
        QCOMPARE(int(s.smsColW[4]), 0);
        QCOMPARE(HomePrefix, QStringLiteral("+39"));
        // The default archive folder depends on where the program folder is, so it is compared
        // with a path built at run time.
        QCOMPARE(s.SMSArcDir, AppPaths::programFolder() + QStringLiteral("/sms"));
        QCOMPARE(SmsSignature, QStringLiteral("   -<< Inviato con Marenta D25 >>-"));
        QCOMPARE(int(IrDAMode), 0);
    }

    void storedValuesAreRead()
    {
        const QString d25 = QStringLiteral("Marenta D25");
        SaveSetting(d25, QStringLiteral("General"), QStringLiteral("Language"), QStringLiteral("3"));
        // Section and key are spelled here in another case than in the other calls, and the value
        // must still be found. The negative number shows that X is signed.
        SaveSetting(d25, QStringLiteral("general"), QStringLiteral("x"), QStringLiteral("-120"));
        SaveSetting(d25, QStringLiteral("Rub"), QStringLiteral("Pref"), QStringLiteral("+41"));
        SaveSetting(d25, QStringLiteral("RUB"), QStringLiteral("AutoGetRub"), QStringLiteral("1"));
        // The digit at the end of the key is the index of the column: riColW2 fills riColW[2].
        SaveSetting(d25, QStringLiteral("Rub"), QStringLiteral("riColW2"), QStringLiteral("1440"));
        SaveSetting(d25, QStringLiteral("SMS"), QStringLiteral("smsColW3"), QStringLiteral("2000"));
        SaveSetting(d25, QStringLiteral("SMS"), QStringLiteral("smsVal"), QStringLiteral("1 week"));
        SaveSetting(d25, QStringLiteral("SMS"), QStringLiteral("SMSArcDir"), QStringLiteral("/srv/archive"));
        SaveSetting(d25, QStringLiteral("General"), QStringLiteral("Sound"), QStringLiteral("0"));
        Modulo1::LoadSettings();
        QCOMPARE(int(AppSettings.Language), 3);
        QCOMPARE(int(AppSettings.X), -120);
        QCOMPARE(HomePrefix, QStringLiteral("+41"));
        QCOMPARE(int(AppSettings.AutoGetRub), 1);
        QCOMPARE(int(AppSettings.riColW[2]), 1440);
        QCOMPARE(int(AppSettings.smsColW[3]), 2000);
        QCOMPARE(AppSettings.smsVal, QStringLiteral("1 week"));
        QCOMPARE(AppSettings.SMSArcDir, QStringLiteral("/srv/archive"));
        QCOMPARE(int(AppSettings.Sound), 0);
    }

    void configLines_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<int>("model");
        QTest::addColumn<int>("irda");
        QTest::addColumn<QString>("porta");  // stored Config/Porta of the resulting model ("-" none)
        QTest::addColumn<int>("speed");
        QTest::addColumn<QString>("archive"); // "" = default folder

        // 30 is past the end of the 24 names, so the line is ignored and model 0 stays.
        QTest::newRow("TEL out of range") << QByteArray("TEL=30\r\n") << 0 << 0 << "-" << 0 << "";
        QTest::newRow("TEL 12") << QByteArray("TEL=12\r\n") << 12 << 0 << "-" << 0 << "";
        QTest::newRow("TEL as text") << QByteArray("TEL=S45\r\n") << 0 << 0 << "-" << 0 << "";
        // The key has to start in the first column, in upper case and with "=" directly after it;
        // this row and the next two each break one of these rules.
        QTest::newRow("TEL with a leading blank") << QByteArray(" TEL=5\r\n") << 0 << 0 << "-" << 0 << "";
        QTest::newRow("TEL with blanks around =") << QByteArray("TEL = 5\r\n") << 0 << 0 << "-" << 0 << "";
        QTest::newRow("tel in lower case") << QByteArray("tel=5\r\n") << 0 << 0 << "-" << 0 << "";
        QTest::newRow("comment") << QByteArray("#TEL=5\r\n") << 0 << 0 << "-" << 0 << "";
        QTest::newRow("PORT irda lower case") << QByteArray("PORT=irda\r\n") << 0 << 0 << "-" << 0 << "";
        QTest::newRow("PORT 17") << QByteArray("PORT=17\r\n") << 0 << 0 << "-" << 0 << "";
        QTest::newRow("PORT 0") << QByteArray("PORT=0\r\n") << 0 << 0 << "-" << 0 << "";
        QTest::newRow("PORT 4") << QByteArray("PORT=4\r\n") << 0 << 0 << "4" << 0 << "";
        QTest::newRow("PORT IRDA") << QByteArray("PORT=IRDA\r\n") << 0 << 1 << "-" << 0 << "";
        // The last PORT line decides: the number 2 is stored as the port and also switches
        // infrared off again.
        QTest::newRow("PORT IRDA then 2") << QByteArray("PORT=IRDA\r\nPORT=2\r\n") << 0 << 0 << "2" << 0 << "";
        QTest::newRow("SPEED 3") << QByteArray("SPEED=3\r\n") << 0 << 0 << "-" << 3 << "";
        // The speed is an index from 0 to 3; 4 and -1 are both ignored and leave the default 0.
        QTest::newRow("SPEED 4") << QByteArray("SPEED=4\r\n") << 0 << 0 << "-" << 0 << "";
        QTest::newRow("SPEED -1") << QByteArray("SPEED=-1\r\n") << 0 << 0 << "-" << 0 << "";
        // An empty value means the default folder, not an empty path.
        QTest::newRow("SMS_ARCHIVE empty") << QByteArray("SMS_ARCHIVE=\r\n") << 0 << 0 << "-" << 0 << "";
        QTest::newRow("SMS_ARCHIVE set") << QByteArray("SMS_ARCHIVE=/home/u/sms\r\n") << 0 << 0 << "-" << 0 << "/home/u/sms";
        QTest::newRow("value ends at the second =") << QByteArray("SMS_ARCHIVE=/a=b\r\n") << 0 << 0 << "-" << 0 << "/a";
        QTest::newRow("line without = does not stop the reading")
            << QByteArray("garbage\r\nTEL=5\r\n") << 5 << 0 << "-" << 0 << "";
        QTest::newRow("unknown key") << QByteArray("MODEM=1\r\nTEL=7\r\n") << 7 << 0 << "-" << 0 << "";
        QTest::newRow("LF line ends") << QByteArray("TEL=5\nPORT=3\nSPEED=2\n") << 5 << 0 << "3" << 2 << "";
        QTest::newRow("no line end at the end") << QByteArray("TEL=5\r\nSPEED=1") << 5 << 0 << "-" << 1 << "";
        // PORT=2 is stored under model 0. TEL=11 then changes the model, so PORT=6 goes under
        // model 11, and that is the value found when the port is looked up afterwards.
        QTest::newRow("TEL directs the later lines")
            << QByteArray("PORT=2\r\nTEL=11\r\nPORT=6\r\nSPEED=3\r\n") << 11 << 0 << "6" << 3 << "";
        QTest::newRow("empty file") << QByteArray() << 0 << 0 << "-" << 0 << "";
    }
    void configLines()
    {
        QFETCH(QByteArray, file);
        QFETCH(int, model);
        QFETCH(int, irda);
        QFETCH(QString, porta);
        QFETCH(int, speed);
        QFETCH(QString, archive);
        writeConfig(file);
        Modulo1::LoadSettings();
        QCOMPARE(int(PhoneModel), model);
        QCOMPARE(Modulo1::AppName(), AppNames.at(model));
        QCOMPARE(int(IrDAMode), irda);
        // The default "-" tells a port that was never stored from one that was, which is how the
        // rows with ignored PORT lines are checked.
        QCOMPARE(Modulo1::GetAppSetting(QStringLiteral("Config"), QStringLiteral("Porta"), QStringLiteral("-")), porta);
        QCOMPARE(int(AppSettings.Speed), speed);
        const QString folder = archive.isEmpty() ? Modulo1::DefaultSmsArchiveFolder() : archive;
        QCOMPARE(AppSettings.SMSArcDir, folder);
    }

    // The number is stored before the model changes. Model 0 is current when TEL=12 is read, so 12
    // goes under Marenta D25; model 12, Marenta SL55, is current when TEL=5 is read, so 5 goes
    // there.
    void telLineWritesCellUnderTheEarlierModel()
    {
        writeConfig("TEL=12\r\nTEL=5\r\n");
        Modulo1::LoadSettings();
        QCOMPARE(int(PhoneModel), 5);
        QCOMPARE(GetSetting(QStringLiteral("Marenta D25"), QStringLiteral("General"), QStringLiteral("Cell")), QStringLiteral("12"));
        QCOMPARE(GetSetting(QStringLiteral("Marenta SL55"), QStringLiteral("General"), QStringLiteral("Cell")), QStringLiteral("5"));
        QCOMPARE(SmsSignature, QStringLiteral("   -<< Inviato con Marenta S45 >>-"));
    }

    // Both models have a stored language. Getting 2 and not 1 shows that the TEL line takes effect
    // before the stored options are read; the other order would load the options of the wrong
    // model.
    void settingsReadUnderTheModelOfTheFile()
    {
        SaveSetting(QStringLiteral("Marenta SL55"), QStringLiteral("General"), QStringLiteral("Language"), QStringLiteral("2"));
        SaveSetting(QStringLiteral("Marenta D25"), QStringLiteral("General"), QStringLiteral("Language"), QStringLiteral("1"));
        writeConfig("TEL=12\r\n");
        Modulo1::LoadSettings();
        QCOMPARE(int(AppSettings.Language), 2);
    }

    // Values from config.ini are also written to the store, not just kept in memory. For the empty
    // archive line the store receives the resolved default folder.
    void irdaAndArchiveAreStored()
    {
        writeConfig("PORT=IRDA\r\nSMS_ARCHIVE=\r\n");
        Modulo1::LoadSettings();
        QCOMPARE(GetSetting(QStringLiteral("Marenta D25"), QStringLiteral("Config"), QStringLiteral("IrDA")), QStringLiteral("1"));
        QCOMPARE(GetSetting(QStringLiteral("Marenta D25"), QStringLiteral("SMS"), QStringLiteral("SMSArcDir")),
                 Modulo1::DefaultSmsArchiveFolder());
    }

    // One unreadable number stops the loading halfway. The stored values differ from the failure
    // defaults checked below, so each check can tell a value that was kept from one that was
    // reset.
    void badValueTakesTheFailurePath()
    {
        const QString d25 = QStringLiteral("Marenta D25");
        auto save = [&](const char *section, const char *key, const char *value) {
            SaveSetting(d25, QString::fromLatin1(section), QString::fromLatin1(key), QString::fromLatin1(value));
        };
        save("General", "Language", "2");
        save("General", "Speed", "2");
        save("General", "DTR", "0");
        save("General", "RTS", "1");
        save("General", "Handshake", "3");
        save("General", "SplashScreen", "1");
        save("General", "AutoConnect", "1");
        save("General", "AutoLoadOPsList", "1");
        save("General", "SaveWindow", "1");
        save("General", "ShowCal", "1");
        save("General", "AutoGetCal", "1");
        save("General", "X", "15");
        save("General", "Y", "30");
        // The only bad value. H is valid but is read after W, so it stays 0, while X and Y come
        // before W and keep 15 and 30. The order of reading counts here, not the order of these
        // calls.
        save("General", "W", "abc");
        save("General", "H", "700");
        save("Rub", "Pref", "+44");
        save("Rub", "AutoSaveRub", "1");
        save("SMS", "AutoGetSMS", "1");
        save("SMS", "smsValT", "5");
        save("General", "Sound", "0");
        // SPEED=1 differs from the stored 2 and from the default 0, so a final speed of 1 can only
        // come from this file.
        writeConfig("SPEED=1\r\nPORT=IRDA\r\nSMS_ARCHIVE=/x/sms\r\n");
        Modulo1::LoadSettings();

        const AppSettingsRecord &s = AppSettings;
        // Read before the failure and kept.
        QCOMPARE(int(s.Language), 2);
        QCOMPARE(int(s.X), 15);
        QCOMPARE(int(s.Y), 30);
        QCOMPARE(HomePrefix, QStringLiteral("+44"));
        // Not reached: their initial 0.
        QCOMPARE(int(s.W), 0);
        QCOMPARE(int(s.H), 0);
        // The failure defaults, also for values read before W.
        QCOMPARE(int(s.DTR), 1);
        QCOMPARE(int(s.RTS), 0);
        QCOMPARE(int(s.Handshake), 0);
        QCOMPARE(int(s.SplashScreen), 0);
        QCOMPARE(int(s.AutoConnect), 0);
        QCOMPARE(int(s.AutoLoadOPsList), 0);
        QCOMPARE(int(s.SaveWindow), 0);
        QCOMPARE(int(s.ShowCal), 0);
        QCOMPARE(int(s.AutoGetCal), 0);
        QCOMPARE(int(s.AutoSaveRub), 0);
        QCOMPARE(int(s.AutoGetSMS), 0);
        QCOMPARE(int(s.smsValT), -1);
        QCOMPARE(int(s.Sound), 1);
        QCOMPARE(SmsSignature, QStringLiteral("   -<< Inviato con Marenta D25 >>-"));
        // config.ini read again: its values win over the failure defaults.
        QCOMPARE(int(s.Speed), 1);
        QCOMPARE(int(IrDAMode), 1);
        QCOMPARE(s.SMSArcDir, QStringLiteral("/x/sms"));
    }

    void outOfRangeValuesFail_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("value");
        QTest::addColumn<bool>("fails");
        // Language has to fit a byte: 300 and -1 fail, 255 is the highest value accepted. A number
        // out of range takes the failure path; it is neither clamped nor wrapped.
        QTest::newRow("byte 300") << "Language" << "300" << true;
        QTest::newRow("byte -1") << "Language" << "-1" << true;
        QTest::newRow("byte 255") << "Language" << "255" << false;
        // A key stored with empty text is not the same as a missing key: a missing Language gives
        // the default 99, but an empty one can't be read as a number and fails.
        QTest::newRow("empty text") << "Language" << "" << true;
        QTest::newRow("blanks around a number") << "Language" << " 1 " << false;
        QTest::newRow("16-bit 40000") << "X" << "40000" << true;
        QTest::newRow("16-bit -32768") << "X" << "-32768" << false;
        // A fraction is accepted and a half goes to the even neighbour: 2.5 becomes 2, not 3.
        QTest::newRow("decimal rounds to even") << "X" << "2.5" << false;
    }
    void outOfRangeValuesFail()
    {
        QFETCH(QString, key);
        QFETCH(QString, value);
        QFETCH(bool, fails);
        SaveSetting(QStringLiteral("Marenta D25"), QStringLiteral("General"), key, value);
        // 0 is the opposite of the default for Sound, so finding 1 after loading reveals the
        // failure path whichever key caused it.
        SaveSetting(QStringLiteral("Marenta D25"), QStringLiteral("General"), QStringLiteral("Sound"), QStringLiteral("0"));
        Modulo1::LoadSettings();
        // Sound is read last: it keeps the stored 0 only when nothing failed.
        QCOMPARE(int(AppSettings.Sound), fails ? 1 : 0);
        if (key == u"X" && !fails)
            QCOMPARE(int(AppSettings.X), int(vb::RoundHalfEven(value.toDouble())));
    }

    void writeExactBytes()
    {
        // The model is set before the saves because SaveAppSetting stores under the current model;
        // set later, WriteConfigIni would look for the values under another name.
        PhoneModel = 5;
        Modulo1::SaveAppSetting(QStringLiteral("Config"), QStringLiteral("Porta"), QStringLiteral("3"));
        Modulo1::SaveAppSetting(QStringLiteral("General"), QStringLiteral("Speed"), QStringLiteral("3"));
        Modulo1::SaveAppSetting(QStringLiteral("SMS"), QStringLiteral("SMSArcDir"), QStringLiteral("/home/u/Marenta/sms"));
        Modulo1::WriteConfigIni();
        // The bytes are compared as a whole, so blank lines, CR LF ends and comments all count.
        // The heading follows the current model (S45), while the sample path in the last comment
        // names D25 whatever the model.
        const QByteArray expected =
            "# Marenta S45 local configuration file  -  PLEASE DON'T EDIT\r\n\r\n"
            "TEL=5\r\n\r\n"
            "# 1: COM1, 2: COM2, ... 8: COM8 , IRDA: infrared\r\n"
            "PORT=3\r\n\r\n"
            "# 0: 19200 bps, 1: 38400 bps, 2: 57600 bps, 3: 115200 bps\r\n"
            "SPEED=3\r\n\r\n"
            "# Local SMS storage directory (ex: C:\\Marenta D25\\sms)\r\n"
            "SMS_ARCHIVE=/home/u/Marenta/sms\r\n";
        QCOMPARE(readConfig(), expected);
    }

    void writeDefaultsAndIrda()
    {
        PhoneModel = 0;
        // Infrared wins over a stored port: Porta is 2, yet the file must say PORT=IRDA.
        IrDAMode = 1;
        Modulo1::SaveAppSetting(QStringLiteral("Config"), QStringLiteral("Porta"), QStringLiteral("2"));
        Modulo1::WriteConfigIni();
        const QList<QByteArray> lines = readConfig().split('\n');
        // The split is at LF only, so each line keeps its CR, and the LF at the very end adds an
        // empty thirteenth piece.
        QCOMPARE(lines.size(), 13); // twelve lines, each ending in CR LF
        QCOMPARE(lines.at(0), QByteArray("# Marenta D25 local configuration file  -  PLEASE DON'T EDIT\r"));
        QCOMPARE(lines.at(5), QByteArray("PORT=IRDA\r"));
        QCOMPARE(lines.at(8), QByteArray("SPEED=0\r"));
        QCOMPARE(lines.at(11), "SMS_ARCHIVE=" + Modulo1::DefaultSmsArchiveFolder().toUtf8() + "\r");
        QCOMPARE(lines.at(12), QByteArray());
    }

    void writtenFileReadsBack()
    {
        writeConfig("TEL=20\r\nPORT=9\r\nSPEED=2\r\nSMS_ARCHIVE=/data/sms\r\n");
        Modulo1::LoadSettings();
        Modulo1::WriteConfigIni();
        // With the store and the state cleared and the model set back to 0, the values checked
        // below can come only from the written file.
        SettingsStore::resetForTests();
        AppSettingsState::resetForTests();
        PhoneModel = 0;
        Modulo1::LoadSettings();
        QCOMPARE(int(PhoneModel), 20);
        QCOMPARE(Modulo1::GetAppSetting(QStringLiteral("Config"), QStringLiteral("Porta")), QStringLiteral("9"));
        QCOMPARE(int(AppSettings.Speed), 2);
        QCOMPARE(AppSettings.SMSArcDir, QStringLiteral("/data/sms"));
    }

    // The archive folder in every script: a folder Windows-1252 holds keeps
    // the file's bytes as they always were; any other character makes the
    // file UTF-8 behind a byte-order mark; either way the next start finds
    // the archive where it is.
    void archiveFolderInEveryScript_data()
    {
        QTest::addColumn<QString>("folder");
        QTest::addColumn<QByteArray>("line");
        QTest::addColumn<bool>("marked");
        // Every character here exists in Windows-1252, so à is the single byte E0 and the euro
        // sign the single byte 80, with no mark at the start.
        QTest::newRow("Latin") << u"/home/u/Citt\u00e0 5\u20ac/sms"_qs
                               << QByteArray("SMS_ARCHIVE=/home/u/Citt\xe0 5\x80/sms\r\n") << false;
        QTest::newRow("Cyrillic") << u"/home/\u0414\u043c\u0438\u0442\u0440\u0438\u0439/sms"_qs
                                  << u"SMS_ARCHIVE=/home/\u0414\u043c\u0438\u0442\u0440\u0438\u0439/sms\r\n"_qs.toUtf8() << true;
        // The encoding is chosen for the whole file: the euro sign has a Windows-1252 byte, but
        // next to Greek letters it is written as UTF-8 as well.
        QTest::newRow("Greek and euro") << u"/home/\u039d\u03af\u03ba\u03bf\u03c2 5\u20ac/sms"_qs
                                        << u"SMS_ARCHIVE=/home/\u039d\u03af\u03ba\u03bf\u03c2 5\u20ac/sms\r\n"_qs.toUtf8() << true;
    }
    void archiveFolderInEveryScript()
    {
        QFETCH(QString, folder);
        QFETCH(QByteArray, line);
        QFETCH(bool, marked);
        PhoneModel = 5;
        Modulo1::SaveAppSetting(QStringLiteral("SMS"), QStringLiteral("SMSArcDir"), folder);
        Modulo1::WriteConfigIni();
        const QByteArray bytes = readConfig();
        // Compared with the flag and not just verified, so the Latin row also fails if a
        // byte-order mark appears.
        QCOMPARE(bytes.startsWith("\xEF\xBB\xBF# Marenta S45 local configuration file"), marked);
        QVERIFY2(bytes.endsWith(line), bytes.constData());
        // The next start: a fresh store, the archive folder from the file.
        SettingsStore::resetForTests();
        AppSettingsState::resetForTests();
        PhoneModel = 0;
        Modulo1::LoadSettings();
        QCOMPARE(int(PhoneModel), 5);
        QCOMPARE(AppSettings.SMSArcDir, folder);
    }

    // Only the folder loses its write permission; the file keeps its own. Overwriting the file in
    // place would therefore still work, and the surviving old bytes show that a failed save leaves
    // the earlier file whole.
    void unwritableFolderKeepsTheOldFile()
    {
        writeConfig("TEL=5\r\n");
        const QString folder = AppPaths::programFolder();
        QVERIFY(QFile(folder).setPermissions(QFileDevice::ReadOwner | QFileDevice::ExeOwner));
        PhoneModel = 7;
        Modulo1::WriteConfigIni(); // reports nothing
        // Write permission comes back before the check, since a failed QCOMPARE leaves the
        // function at once and would leave the folder locked.
        QFile(folder).setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        // Root is not held back by permission bits, so the save can succeed and the comparison
        // makes sense only for other users.
        if (::geteuid() != 0)
            QCOMPARE(readConfig(), QByteArray("TEL=5\r\n"));
    }
};

QTEST_GUILESS_MAIN(tst_AppSettings)
#include "tst_app_settings.moc"
