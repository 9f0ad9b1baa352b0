// The debug log of the link against the simulated phone, over a
// pseudo-terminal and over TCP: a command's entries (the command, what came
// meanwhile, its reply) are in the file when the engine's call returns,
// written with one write; the unsolicited lines of a chunk with one write;
// an entry outside both (the link closed by the phone) as it is made.

#include "link_fixture.h"

#include "core/debug_log.h"
#include "core/string_table.h"
#include "link/at_engine.h"
#include "link/at_link.h"
#include "link/link_state.h"
#include "platform/serial_port.h"
#include "platform/tcp_link.h"
#include "test_support.h"

#include <QFile>
#include <QTest>

using namespace LinkFixture;

namespace {

QByteArray logBytes()
{
    QFile file(Debug::LogFilePath());
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

class tst_link_log : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        resetLinkLayer();
        TestSupport::freshProgramFolder();
        LangBase = StringTable::BaseOf(StringTable::English);
    }

    void aCommandIsOneWriteDoneWhenTheCallReturns_data()
    {
        addKindRows();
    }
    void aCommandIsOneWriteDoneWhenTheCallReturns()
    {
        QFETCH(Kind, kind);
        PhoneOnLink link(kind);
        QVERIFY(link.open());
        // A registration report inside the reply: the command, the report
        // and (on the serial link) the reply are the command's entries.
        link.phone.script("AT+TEST", "\r\nX\r\n\r\n+CREG: 1\r\n\r\nOK\r\n");
        const qint64 writesBefore = Debug::WritesSoFar();
        const QByteArray before = logBytes();
        QCOMPARE(Modulo1::SendAT(QStringLiteral("AT+TEST"), 6, true), QStringLiteral("X"));
        const QByteArray written = logBytes().mid(before.size());
        QCOMPARE(Debug::WritesSoFar() - writesBefore, 1);
        QVERIFY2(written.contains("AT+TEST"), written.constData());
        QVERIFY2(written.contains("--->+CREG: 1<---"), written.constData());
        if (kind == Kind::Serial)
            QVERIFY2(written.contains("]\r\nX\r\n---------------"), written.constData());
    }

    void unsolicitedLinesOfAChunkAreOneWrite_data()
    {
        addKindRows();
    }
    void unsolicitedLinesOfAChunkAreOneWrite()
    {
        QFETCH(Kind, kind);
        PhoneOnLink link(kind);
        QVERIFY(link.open());
        // Twenty reports while no command waits, as a phone streaming them.
        int chunks = 0;
        const auto counted = [&chunks] { ++chunks; };
        QObject context;
        QObject::connect(&Link::MSComm1(), &SerialPort::OnComm, &context, counted);
        QObject::connect(&Link::Sock(), &TcpLink::DataArrival, &context, counted);
        QByteArray reports;
        for (int i = 0; i < 20; ++i)
            reports += "\r\n+CREG: 1\r\n";
        const qint64 writesBefore = Debug::WritesSoFar();
        const qsizetype before = logBytes().size();
        link.phone.sendRaw(reports);
        QTRY_COMPARE(logBytes().mid(before).count("--->+CREG: 1<---"), 20);
        QVERIFY(chunks > 0);
        QVERIFY2(Debug::WritesSoFar() - writesBefore <= chunks,
                 qPrintable(QStringLiteral("%1 writes for %2 chunks").arg(Debug::WritesSoFar() - writesBefore).arg(chunks)));
    }

    void anEntryOutsideACommandIsOnDiskAtOnce_data()
    {
        addKindRows();
    }
    void anEntryOutsideACommandIsOnDiskAtOnce()
    {
        QFETCH(Kind, kind);
        PhoneOnLink link(kind);
        QVERIFY(link.open());
        // The phone goes away while no command waits. The program notes it
        // in its handler of the link's event; a handler connected after the
        // program's own runs as that one returns, and finds the entry there.
        const qsizetype before = logBytes().size();
        int handled = 0;
        QByteArray seen;
        const auto look = [&] {
            ++handled;
            seen = logBytes().mid(before);
        };
        QObject context;
        if (kind == Kind::Serial)
            QObject::connect(&Link::MSComm1(), &SerialPort::OnComm, &context, look);
        else
            QObject::connect(&Link::Sock(), &TcpLink::Closed, &context, look);
        link.phone.cutLine();
        QTRY_VERIFY(!Connected);
        QVERIFY(handled > 0);
        QVERIFY2(seen.contains("link closed"), seen.constData());
    }
};

QTEST_GUILESS_MAIN(tst_link_log)
#include "tst_link_log.moc"
