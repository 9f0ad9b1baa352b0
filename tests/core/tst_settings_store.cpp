// The settings store and the COM port map.
#include "platform/com_ports.h"
#include "platform/settings_store.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTest>

using namespace SettingsStore;

// Drives the store through its public functions and, where the form on disk matters, by writing or
// reading the ini file directly. The port map is tested here too because it keeps its entries in
// the same store.
class tst_SettingsStore : public QObject
{
    Q_OBJECT

    const QString S45 = QStringLiteral("Marenta S45");
    // ComPorts keeps its entries under this name and not under that of a single model, so the
    // tests below look for them here.
    const QString Family = QStringLiteral("Marenta Tavix");

private slots:
    void init()
    {
        // Each test and each data row counts on an empty store. A mapping left over from one row
        // of comPortMap() would take a number that the next row expects to be free.
        SettingsStore::resetForTests();
        ComPorts::resetForTests();
    }

    void oneFilePerApplicationName()
    {
        SaveSetting(S45, QStringLiteral("General"), QStringLiteral("W"), QStringLiteral("1024"));
        SaveSetting(Family, QStringLiteral("General"), QStringLiteral("Cell"), QStringLiteral("5"));
        const QString file = FileOf(S45);
        // The expected path starts with XDG_CONFIG_HOME as the environment gives it, so the
        // variable has to be set for this test to mean anything.
        QCOMPARE(file, qEnvironmentVariable("XDG_CONFIG_HOME") + QStringLiteral("/Marentix/Marenta S45.ini"));
        QVERIFY(QFileInfo::exists(file));
        QVERIFY(QFileInfo::exists(FileOf(Family)));
        QCOMPARE(GetSetting(S45, QStringLiteral("General"), QStringLiteral("W")), QStringLiteral("1024"));
        // "W" was saved for the other application only, so the default must come back. The next
        // check asks an application that has stored nothing at all.
        QCOMPARE(GetSetting(Family, QStringLiteral("General"), QStringLiteral("W"), QStringLiteral("none")), QStringLiteral("none"));
        QCOMPARE(GetSetting(QStringLiteral("Marenta D25"), QStringLiteral("General"), QStringLiteral("W"), QStringLiteral("800")),
                 QStringLiteral("800"));
    }

    void namesIgnoreCase_data()
    {
        QTest::addColumn<QString>("writeSection");
        QTest::addColumn<QString>("writeKey");
        QTest::addColumn<QString>("readSection");
        QTest::addColumn<QString>("readKey");
        QTest::newRow("Rub = RUB") << "Rub" << "riColW1" << "RUB" << "riColW1";
        QTest::newRow("RUB = Rub") << "RUB" << "AutoSaveRub" << "Rub" << "AutoSaveRub";
        QTest::newRow("key case") << "SMS" << "smsColW1" << "sms" << "SMSCOLW1";
        QTest::newRow("General section") << "General" << "Language" << "GENERAL" << "language";
    }
    // Writes in one spelling, then reads, overwrites and deletes in the other. Reading "second"
    // through the first spelling shows that there is one value; a store that kept the spellings
    // apart would still give "first".
    void namesIgnoreCase()
    {
        QFETCH(QString, writeSection);
        QFETCH(QString, writeKey);
        QFETCH(QString, readSection);
        QFETCH(QString, readKey);
        SaveSetting(S45, writeSection, writeKey, QStringLiteral("first"));
        QCOMPARE(GetSetting(S45, readSection, readKey), QStringLiteral("first"));
        SaveSetting(S45, readSection, readKey, QStringLiteral("second"));
        QCOMPARE(GetSetting(S45, writeSection, writeKey), QStringLiteral("second"));
        DeleteSetting(S45, readSection, readKey);
        QVERIFY(!HasSetting(S45, writeSection, writeKey));
    }

    void valuesStayText_data()
    {
        QTest::addColumn<QString>("value");
        // An empty value is still a stored value: HasSetting() must be true, and GetSetting() must
        // give the empty text and not the default.
        QTest::newRow("empty") << QString();
        // This row and the ones below hold characters that have a meaning in ini files. QSettings,
        // for one, reads a bare comma as the separator of a list, a backslash as an escape and a
        // leading @ as the mark of a special type, so each must be protected when written.
        QTest::newRow("commas") << QStringLiteral("a, b,c");
        QTest::newRow("path") << QStringLiteral("C:\\Marenta D25\\sms");
        QTest::newRow("at sign") << QStringLiteral("@Variant(x)");
        QTest::newRow("blanks") << QStringLiteral("   -<< x >>-");
        QTest::newRow("accents") << QStringLiteral("Città €");
        QTest::newRow("equals and semicolon") << QStringLiteral("a=b;c");
    }
    void valuesStayText()
    {
        QFETCH(QString, value);
        SaveSetting(S45, QStringLiteral("SMS"), QStringLiteral("smsVal"), value);
        QVERIFY(HasSetting(S45, QStringLiteral("SMS"), QStringLiteral("smsVal")));
        QCOMPARE(GetSetting(S45, QStringLiteral("SMS"), QStringLiteral("smsVal"), QStringLiteral("default")), value);
    }

    void deleteSection()
    {
        SaveSetting(S45, QStringLiteral("Rub"), QStringLiteral("Pref"), QStringLiteral("+41"));
        SaveSetting(S45, QStringLiteral("Rub"), QStringLiteral("AutoGetRub"), QStringLiteral("1"));
        SaveSetting(S45, QStringLiteral("SMS"), QStringLiteral("smsOrd"), QStringLiteral("1"));
        // Without a key the whole section goes, here named in another spelling than it was saved
        // with. The section "SMS" must keep its value.
        DeleteSetting(S45, QStringLiteral("RUB"));
        QVERIFY(!HasSetting(S45, QStringLiteral("Rub"), QStringLiteral("Pref")));
        QVERIFY(!HasSetting(S45, QStringLiteral("Rub"), QStringLiteral("AutoGetRub")));
        QCOMPARE(GetSetting(S45, QStringLiteral("SMS"), QStringLiteral("smsOrd")), QStringLiteral("1"));
    }

    void valuesOfAnEarlierRunAreFound()
    {
        // The file as an earlier run of the program left it: the section
        // "General" is written "[%General]".
        QFile file(FileOf(S45));
        // Creates the folder that holds the file. The test writes the file itself, before the
        // store has saved anything, so the folder may not be there yet.
        QVERIFY(QFileInfo(FileOf(S45)).dir().mkpath(QStringLiteral(".")));
        QVERIFY(file.open(QIODevice::WriteOnly));
        // QSettings keeps "[General]" for keys that belong to no section, so a section that is
        // really called General needs the percent sign to be told apart.
        file.write("[%General]\nlanguage=1\nw=1024\n\n[rub]\npref=+41\n");
        // Closing writes out the buffer. It has to happen before the first GetSetting(), or the
        // store could read an empty file.
        file.close();
        QCOMPARE(GetSetting(S45, QStringLiteral("General"), QStringLiteral("Language")), QStringLiteral("1"));
        QCOMPARE(GetSetting(S45, QStringLiteral("general"), QStringLiteral("W")), QStringLiteral("1024"));
        QCOMPARE(GetSetting(S45, QStringLiteral("Rub"), QStringLiteral("Pref")), QStringLiteral("+41"));
        SaveSetting(S45, QStringLiteral("General"), QStringLiteral("Speed"), QStringLiteral("3"));
        // The section now holds keys from the file and one saved since, and it is deleted in a
        // third spelling. The check on "Rub" shows that the rest of the file survives the
        // rewriting.
        DeleteSetting(S45, QStringLiteral("GENERAL"));
        QVERIFY(!HasSetting(S45, QStringLiteral("General"), QStringLiteral("Language")));
        QCOMPARE(GetSetting(S45, QStringLiteral("Rub"), QStringLiteral("Pref")), QStringLiteral("+41"));
    }

    void mixedCaseWrittenByHandIsFound()
    {
        // A file written by hand or by another tool: sections and keys in
        // any case, as the registry the store stands in for finds them.
        QFile file(FileOf(Family));
        QVERIFY(QFileInfo(FileOf(Family)).dir().mkpath(QStringLiteral(".")));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("[Ports]\nCOM1=/dev/ttyUSB3\nIrDA=/dev/rfcomm1\n\n[RUB]\nPREF=+41\n");
        file.close();
        QCOMPARE(ComPorts::devicePath(1), QStringLiteral("/dev/ttyUSB3"));
        QCOMPARE(ComPorts::irdaDevice(), QStringLiteral("/dev/rfcomm1"));
        QVERIFY(HasSetting(Family, QStringLiteral("rub"), QStringLiteral("Pref")));
        // Writing one of them keeps one value, in the file's own spelling.
        ComPorts::setDevicePath(1, QStringLiteral("/dev/ttyUSB4"));
        QCOMPARE(ComPorts::devicePath(1), QStringLiteral("/dev/ttyUSB4"));
        // The file is read straight after the call, so a changed value must reach the disk at once
        // and not only when the program ends.
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray text = file.readAll();
        file.close();
        // The IrDA entry has another kind of path, so a count of 1 means one entry for COM1. A
        // second entry in another spelling, or the old path left behind, would make it 2.
        QCOMPARE(text.count("ttyUSB"), 1);
        QVERIFY(text.contains("COM1=/dev/ttyUSB4"));
        DeleteSetting(Family, QStringLiteral("rub"));
        QVERIFY(!HasSetting(Family, QStringLiteral("RUB"), QStringLiteral("PREF")));
    }

    void noApplicationStoresNothing()
    {
        // An empty application name has no file to go to. The call must do nothing, and reading
        // then gives the default.
        SaveSetting(QString(), QStringLiteral("General"), QStringLiteral("W"), QStringLiteral("1"));
        QCOMPARE(GetSetting(QString(), QStringLiteral("General"), QStringLiteral("W"), QStringLiteral("800")), QStringLiteral("800"));
    }

    void comPortMap_data()
    {
        QTest::addColumn<QStringList>("devices");
        QTest::addColumn<QStringList>("stored"); // "n=path"
        QTest::addColumn<QStringList>("expected"); // "n=path"
        // Natural order compares the digits as a number, so ttyS2 comes before ttyS10; plain text
        // order would turn them round.
        QTest::newRow("system devices in natural order")
            << QStringList{"/dev/ttyUSB0", "/dev/ttyS10", "/dev/ttyS2", "/dev/ttyACM0"} << QStringList{}
            << QStringList{"1=/dev/ttyACM0", "2=/dev/ttyS2", "3=/dev/ttyS10", "4=/dev/ttyUSB0"};
        // ttyUSB0 keeps its stored number 3 and is not listed a second time under the free number
        // 2. The ports may therefore have gaps, and the count of ports is not the highest number.
        QTest::newRow("a stored mapping wins")
            << QStringList{"/dev/ttyS0", "/dev/ttyUSB0"} << QStringList{"3=/dev/ttyUSB0"}
            << QStringList{"1=/dev/ttyS0", "3=/dev/ttyUSB0"};
        // The stored path is not among the system's devices but counts all the same. It holds
        // number 1, so ttyS0 and ttyS1 move on to 2 and 3.
        QTest::newRow("stored number taken, devices fill the free ones")
            << QStringList{"/dev/ttyS0", "/dev/ttyS1"} << QStringList{"1=/dev/pts/7"}
            << QStringList{"1=/dev/pts/7", "2=/dev/ttyS0", "3=/dev/ttyS1"};
        QTest::newRow("no devices") << QStringList{} << QStringList{} << QStringList{};
        QStringList many;
        QStringList first24;
        for (int i = 0; i < 30; ++i)
            many << QStringLiteral("/dev/ttyS%1").arg(i);
        // Numbers start at 1 and the devices at ttyS0, so port 24 is ttyS23, and ttyS24 to ttyS29
        // get no number.
        for (int i = 0; i < 24; ++i)
            first24 << QStringLiteral("%1=/dev/ttyS%2").arg(i + 1).arg(i);
        QTest::newRow("at most 24") << many << QStringList{} << first24;
    }
    void comPortMap()
    {
        QFETCH(QStringList, devices);
        QFETCH(QStringList, stored);
        QFETCH(QStringList, expected);
        ComPorts::setSystemDevicesForTests(devices);
        // The text before the first "=" is the port and all that follows is the path, even if it
        // holds another "=".
        for (const QString &s : stored)
            ComPorts::setDevicePath(s.section(u'=', 0, 0).toInt(), s.section(u'=', 1));
        QStringList actual;
        for (int port : ComPorts::availablePorts())
            actual << QStringLiteral("%1=%2").arg(port).arg(ComPorts::devicePath(port));
        // The lists are compared in order, so availablePorts() must give the numbers rising.
        QCOMPARE(actual, expected);
        // portOf() has to be the exact reverse of devicePath() for each port in the map.
        for (const QString &e : expected)
            QCOMPARE(ComPorts::portOf(e.section(u'=', 1)), e.section(u'=', 0, 0).toInt());
    }

    void comPortLimits()
    {
        ComPorts::setSystemDevicesForTests({QStringLiteral("/dev/ttyS0")});
        QCOMPARE(ComPorts::devicePath(0), QString());
        // 0 and 25 lie outside the range of 1 to 24. Port 2 below is inside it but has no device,
        // and the answer is the same empty path.
        QCOMPARE(ComPorts::devicePath(25), QString());
        QCOMPARE(ComPorts::devicePath(2), QString());
        // As ports count from 1, 0 is free to mean that no port has this device.
        QCOMPARE(ComPorts::portOf(QStringLiteral("/dev/nothing")), 0);
        ComPorts::setDevicePath(25, QStringLiteral("/dev/ttyUSB9"));
        // Asks the store and not devicePath(), which would give an empty path for 25 even if the
        // entry had been written.
        QVERIFY(!HasSetting(Family, QStringLiteral("Ports"), QStringLiteral("COM25")));
        // Stored under the family name, key COMn.
        ComPorts::setDevicePath(7, QStringLiteral("/dev/pts/3"));
        QCOMPARE(GetSetting(Family, QStringLiteral("Ports"), QStringLiteral("COM7")), QStringLiteral("/dev/pts/3"));
        // An empty path takes the mapping away. The single system device has number 1, so port 7
        // is then without a device.
        ComPorts::setDevicePath(7, QString());
        QCOMPARE(ComPorts::devicePath(7), QString());
    }

    void irdaDevice()
    {
        // With nothing stored the path is empty; no system device is offered in its place.
        QCOMPARE(ComPorts::irdaDevice(), QString());
        ComPorts::setIrdaDevice(QStringLiteral("/dev/rfcomm0"));
        // Read back in another spelling of section and key, which ties the entry to the "[Ports]"
        // section that also holds the COM numbers.
        QCOMPARE(GetSetting(Family, QStringLiteral("PORTS"), QStringLiteral("irda")), QStringLiteral("/dev/rfcomm0"));
        QCOMPARE(ComPorts::irdaDevice(), QStringLiteral("/dev/rfcomm0"));
    }
};

QTEST_GUILESS_MAIN(tst_SettingsStore)
#include "tst_settings_store.moc"
