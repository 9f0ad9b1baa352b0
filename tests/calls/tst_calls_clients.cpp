// AT clients no one here wrote read what the program set in the simulated
// phone, and the program reads what they set: gammu's getdatetime and
// setdatetime against the phone's clock, gsm-utils' "gsmctl currop" and
// "gsmctl -o setop" against its network registration. ("gsmctl op" cannot
// be used: gsmlib cannot read the search answer of this phone family,
// whose short operator names are left out: "(2,"I TIM",,"22201")".) The phone runs in
// this process on a pseudo-terminal; the program's link and the client
// take turns on it. Each check is skipped when its program is missing.
#include "link_fixture.h"

#include "calls/network_selection.h"
#include "calls/operator_tables.h"
#include "calls/phone_clock.h"
#include "client_programs.h"
#include "core/string_table.h"
#include "link/at_link.h"
#include "link/link_state.h"
#include "link/phone_identity.h"
#include "link/status_queries.h"
#include "phonesim/clock_commands.h"
#include "phonesim/network_commands.h"
#include "test_support.h"

#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

using LinkFixture::Kind;

using PhoneSimClients::gammuConfig;
using PhoneSimClients::runClient;

class tst_calls_clients : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        TestSupport::freshProgramFolder();
        LinkFixture::resetLinkLayer(50);
        StringTable::resetForTests();
        OperatorTables::resetForTests();
        PhoneClock::resetForTests();
    }
    void cleanup() { Link::resetForTests(); }

    void gammuReadsAndSetsTheClock()
    {
        if (QStandardPaths::findExecutable(QStringLiteral("gammu")).isEmpty())
            QSKIP("gammu is not installed");
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        LinkFixture::PhoneOnLink link{Kind::Serial};
        QVERIFY(link.open());

        // The program sets the clock; gammu reads it.
        QVERIFY(Modulo1::SetPhoneClock("31", "12", "03", "23", "59", "00"));
        Link::PortaChiudi();
        const QString config = gammuConfig(dir, link.pty->slavePath());
        PhoneSimClients::ClientRun run = runClient(QStringLiteral("gammu"), {"-c", config, "getdatetime"});
        QVERIFY2(run.exitCode == 0, qPrintable(run.output));
        QVERIFY2(run.output.contains(QRegularExpression(QStringLiteral("2003[-/.]12[-/.]31|31[-/.]12[-/.]2003|12/31/2003|Dec.*2003|2003.*Dec"))),
                 qPrintable(run.output));
        QVERIFY2(run.output.contains(QStringLiteral("23:59")), qPrintable(run.output));

        // gammu sets it; the program reads it.
        run = runClient(QStringLiteral("gammu"), {"-c", config, "setdatetime", "10:41:00", "2006/07/08"});
        QVERIFY2(run.exitCode == 0, qPrintable(run.output));
        QVERIFY(link.open());
        Modulo1::ReadPhoneClock();
        QCOMPARE(PhoneDate, QStringLiteral("08/07/06"));
        QCOMPARE(PhoneTime, QStringLiteral("10:41   "));
    }

    void gsmctlSeesTheRegistration()
    {
        if (QStandardPaths::findExecutable(QStringLiteral("gsmctl")).isEmpty())
            QSKIP("gsmctl (gsm-utils) is not installed");
        LinkFixture::PhoneOnLink link{Kind::Serial};
        PhoneSim::networksOf(link.phone).searchMs = 300;
        QVERIFY(link.open());

        // The program registers by hand on 22210; gsmctl sees it.
        NetworkSelection::SelectOperator(QStringLiteral("22210"));
        Link::PortaChiudi();
        const QString device = link.pty->slavePath();
        PhoneSimClients::ClientRun run =
            runClient(QStringLiteral("gsmctl"), {"-d", device, "currop"}, PhoneSimClients::modemLinesEnvironment());
        QVERIFY2(run.exitCode == 0, qPrintable(run.output));
        QVERIFY2(run.output.contains(QStringLiteral("<CURROP0>  Long name: 'vodafone IT'")), qPrintable(run.output));
        QVERIFY2(run.output.contains(QStringLiteral("Numeric name: 22210  Mode: manual")), qPrintable(run.output));

        // gsmctl registers on another network; the program reads it.
        run = runClient(QStringLiteral("gsmctl"), {"-d", device, "-o", "setop", "manual", "22201"},
                                PhoneSimClients::modemLinesEnvironment());
        QVERIFY2(run.exitCode == 0, qPrintable(run.output));
        QVERIFY(link.open());
        Modulo1::ReadNetworkStatus(true);
        QCOMPARE(PhoneInfo.OperatorCode, QStringLiteral("22201"));
    }
};

QTEST_GUILESS_MAIN(tst_calls_clients)
#include "tst_calls_clients.moc"
