// The simulated phone against AT clients no one here wrote: Debian's gammu
// and gsm-utils' gsmctl must identify it without complaint, on a
// pseudo-terminal of its own and over a socat pair of pseudo-terminals, and
// gammu reads the stores and the status of the standalone phone of several
// models. Each check is skipped when its program is not installed.

#include "client_programs.h"
#include "test_support.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

namespace {

using PhoneSimClients::ClientRun;
using PhoneSimClients::gammuConfig;
using PhoneSimClients::SimulatedPhone;
using PhoneSimClients::runClient;

// A socat pair of linked pseudo-terminals, "a" and "b" in `dir`.
class SocatPair
{
public:
    ~SocatPair()
    {
        if (process.state() != QProcess::NotRunning) {
            process.kill();
            process.waitForFinished(2000);
        }
    }

    bool start(const QString &dir)
    {
        a = dir + QStringLiteral("/a");
        b = dir + QStringLiteral("/b");
        process.start(QStringLiteral("socat"), {QStringLiteral("pty,raw,echo=0,link=") + a, QStringLiteral("pty,raw,echo=0,link=") + b});
        return process.waitForStarted(5000)
            && QTest::qWaitFor([&] { return QFile::exists(a) && QFile::exists(b); }, 5000);
    }

    QProcess process;
    QString a;
    QString b;
};

} // namespace

class tst_phonesim_clients : public QObject
{
    Q_OBJECT

private slots:
    void gammuIdentify_data();
    void gammuIdentify();
    void gsmctl_data();
    void gsmctl();
    void gammuMonitor();
    void gammuPerModel_data();
    void gammuPerModel();

private:
    // Starts the phone on its own pseudo-terminal or behind a socat pair
    // and returns the device the client opens.
    QString startPhone(bool overSocat, SimulatedPhone &phone, SocatPair &pair, const QString &dir);
};

QString tst_phonesim_clients::startPhone(bool overSocat, SimulatedPhone &phone, SocatPair &pair, const QString &dir)
{
    if (!overSocat)
        return phone.start({QStringLiteral("--pty")});
    if (!pair.start(dir))
        return {};
    if (phone.start({QStringLiteral("--device"), pair.a}).isEmpty())
        return {};
    return pair.b;
}

void tst_phonesim_clients::gammuIdentify_data()
{
    QTest::addColumn<bool>("overSocat");
    QTest::newRow("own pseudo-terminal") << false;
    QTest::newRow("socat pair") << true;
}

void tst_phonesim_clients::gammuIdentify()
{
    QFETCH(bool, overSocat);
    if (QStandardPaths::findExecutable(QStringLiteral("gammu")).isEmpty())
        QSKIP("gammu is not installed");
    if (overSocat && QStandardPaths::findExecutable(QStringLiteral("socat")).isEmpty())
        QSKIP("socat is not installed");

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    SimulatedPhone phone;
    SocatPair pair;
    const QString device = startPhone(overSocat, phone, pair, dir.path());
    QVERIFY2(!device.isEmpty(), "the simulated phone did not start");

    const QString config = gammuConfig(dir, device);
    QVERIFY(!config.isEmpty());

    const ClientRun run = runClient(QStringLiteral("gammu"), {QStringLiteral("-c"), config, QStringLiteral("identify")});
    QVERIFY2(run.exitCode == 0, qPrintable(run.output));
    QVERIFY2(run.output.contains(QRegularExpression(QStringLiteral("Manufacturer\\s*:\\s*Siemens"))), qPrintable(run.output));
    QVERIFY2(run.output.contains(QRegularExpression(QStringLiteral("Model\\s*:\\s*S45"))), qPrintable(run.output));
    QVERIFY2(run.output.contains(QRegularExpression(QStringLiteral("IMEI\\s*:\\s*350066012345671"))), qPrintable(run.output));
    QVERIFY2(run.output.contains(QRegularExpression(QStringLiteral("SIM IMSI\\s*:\\s*222015501234567"))), qPrintable(run.output));
}

void tst_phonesim_clients::gsmctl_data()
{
    QTest::addColumn<bool>("overSocat");
    QTest::addColumn<QString>("what");
    QTest::addColumn<QStringList>("expected");
    const QStringList me = {QStringLiteral("<ME0>  Manufacturer: SIEMENS"), QStringLiteral("<ME1>  Model: S45"),
                            QStringLiteral("<ME2>  Revision: 21"), QStringLiteral("<ME3>  Serial Number: 350066012345671")};
    QTest::newRow("ME") << false << QStringLiteral("ME") << me;
    QTest::newRow("ME over socat") << true << QStringLiteral("ME") << me;
    // Everything "ALL" reads but the operators found ("OP"): gsmlib cannot
    // read the search answer of this family, which leaves the short names
    // out ("(2,"I TIM",,"22201")"), and stops there.
    QTest::newRow("ALL but OP") << false << QStringLiteral("ME FUN PIN BATT SIG SCA CURROP")
                         << (me + QStringList{QStringLiteral("<FUN>  Functionality Level: 1"), QStringLiteral("<PIN0> READY"),
                                              QStringLiteral("<BATT1>  80"), QStringLiteral("<SIG0>  15"), QStringLiteral("<SCA0>  +393359609600"),
                                              QStringLiteral("<CURROP0>  Long name: 'I TIM'"),
                                              // the phone refuses the short name's format (AT+COPS=3,1)
                                              QStringLiteral("Short name: ''"), QStringLiteral("Numeric name: 22201")});
}

void tst_phonesim_clients::gsmctl()
{
    QFETCH(bool, overSocat);
    QFETCH(QString, what);
    QFETCH(QStringList, expected);
    if (QStandardPaths::findExecutable(QStringLiteral("gsmctl")).isEmpty())
        QSKIP("gsmctl (gsm-utils) is not installed");
    if (overSocat && QStandardPaths::findExecutable(QStringLiteral("socat")).isEmpty())
        QSKIP("socat is not installed");

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    SimulatedPhone phone;
    SocatPair pair;
    const QString device = startPhone(overSocat, phone, pair, dir.path());
    QVERIFY2(!device.isEmpty(), "the simulated phone did not start");

    // gsmctl toggles DTR when it opens the device, which a pseudo-terminal
    // refuses; the preload library lets that succeed as on a real port.
    const ClientRun run = runClient(QStringLiteral("gsmctl"), QStringList{QStringLiteral("-d"), device} + what.split(u' '),
                                    PhoneSimClients::modemLinesEnvironment());
    QVERIFY2(run.exitCode == 0, qPrintable(run.output));
    for (const QString &line : expected)
        QVERIFY2(run.output.contains(line), qPrintable(line + QStringLiteral(" missing in:\n") + run.output));
}

void tst_phonesim_clients::gammuMonitor()
{
    // gammu's status loop: phonebook sizes, battery, signal and network
    // from what the phone answers. (It goes on to the SMS memories and to
    // packet-data reports this family does not have: its exit status is not
    // looked at here.)
    if (QStandardPaths::findExecutable(QStringLiteral("gammu")).isEmpty())
        QSKIP("gammu is not installed");
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    SimulatedPhone phone;
    const QString device = phone.start({QStringLiteral("--pty"), QStringLiteral("--content"), QStringLiteral("default")});
    QVERIFY2(!device.isEmpty(), "the simulated phone did not start");
    const QString config = gammuConfig(dir, device);
    QVERIFY(!config.isEmpty());

    const ClientRun run = runClient(QStringLiteral("gammu"), {QStringLiteral("-c"), config, QStringLiteral("monitor"), QStringLiteral("1")});
    const QStringList expected = {"SIM phonebook        :  26 used, 224 free", "Dialled numbers      :   6 used,   4 free",
                                  "Received numbers     :   5 used,   5 free", "Missed numbers       :   3 used,   7 free",
                                  "Own numbers          :   1 used,   2 free", "Phone phonebook      :  12 used,  88 free",
                                  "Battery level        : 80 percent", "Signal strength      : -83 dBm"};
    for (const QString &line : expected)
        QVERIFY2(run.output.contains(line), qPrintable(line + QStringLiteral(" missing in:\n") + run.output));
}

void tst_phonesim_clients::gammuPerModel_data()
{
    // The standalone phone the interoperability checks use, on each model
    // where gammu reads the store the way the phone serves it: the S45's
    // address book from its vCard slots (AT^SBNR "vcf") and its reminder
    // slots (AT^SBNR "vcs"), the x55's and x65's address book from the
    // vCard slots that reach their IrMC store, the other newer phones'
    // phonebook with AT+CPBR; the status loop everywhere.
    QTest::addColumn<QString>("model");
    QTest::addColumn<QStringList>("command");
    QTest::addColumn<QStringList>("expected");
    const QStringList memory = {QStringLiteral("getallmemory"), QStringLiteral("ME")};
    const QStringList calendar = {QStringLiteral("getallcalendar")};
    const QStringList monitor = {QStringLiteral("monitor"), QStringLiteral("1")};
    QTest::newRow("S45 address book") << "s45" << memory << QStringList{"Zip code             : \"10121\""};
    QTest::newRow("S45 reminders") << "s45" << calendar << QStringList{"Description          : \"Team meeting\""};
    QTest::newRow("C60 phonebook") << "c60" << memory << QStringList{"Name                 : \"Marco (ufficio)\""};
    // The cards the address book of their file systems holds (telecom/pb/luid).
    const QStringList storeNames = {QStringLiteral("Last name            : \"Rossi\""),
                                    QStringLiteral("Last name            : \"Bianchi\"")};
    for (const char *model : {"s55", "cf62", "s65"})
        QTest::addRow("%s address book", model) << QString::fromLatin1(model) << memory << storeNames;
    for (const char *model : {"s45", "s55", "c60", "s65"})
        QTest::addRow("%s status", model) << QString::fromLatin1(model) << monitor
                                          << QStringList{"Battery level        :", "GPRS                 : attached"};
}

void tst_phonesim_clients::gammuPerModel()
{
    QFETCH(QString, model);
    QFETCH(QStringList, command);
    QFETCH(QStringList, expected);
    if (QStandardPaths::findExecutable(QStringLiteral("gammu")).isEmpty())
        QSKIP("gammu is not installed");
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    SimulatedPhone phone;
    const QString device = phone.start({QStringLiteral("--model"), model, QStringLiteral("--pty"), QStringLiteral("--baud"),
                                        QStringLiteral("115200"), QStringLiteral("--content"), QStringLiteral("default"),
                                        QStringLiteral("--delay-ms"), QStringLiteral("40")});
    QVERIFY2(!device.isEmpty(), "the simulated phone did not start");
    const QString config = gammuConfig(dir, device);
    QVERIFY(!config.isEmpty());
    // Its exit status is not looked at: gammu ends its reading of reminder
    // slots with the error of the first slot past them.
    const ClientRun run = runClient(QStringLiteral("gammu"), QStringList{QStringLiteral("-c"), config} + command);
    for (const QString &line : expected)
        QVERIFY2(run.output.contains(line), qPrintable(line + QStringLiteral(" missing in:\n") + run.output));
}

QTEST_GUILESS_MAIN(tst_phonesim_clients)
#include "tst_phonesim_clients.moc"
