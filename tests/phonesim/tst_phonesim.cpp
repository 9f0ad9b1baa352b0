// The simulated phone on its own: what a client sees on the wire for each
// command line, the faults it can play, and its two endpoints.

#include "phonesim/addressbook_commands.h"
#include "phonesim/model_profile.h"
#include "phonesim/obex_front_end.h"
#include "phonesim/phonebook_commands.h"
#include "phonesim/phone.h"
#include "phonesim/pty_endpoint.h"
#include "phonesim/tcp_endpoint.h"
#include "phonesim/text_fields.h"

#include <QElapsedTimer>
#include <QTcpSocket>

#include <optional>
#include <QRegularExpression>
#include <QTest>

#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

using namespace PhoneSim;

namespace {

// Feeds `bytes` and collects everything the phone says until its output
// queue is empty.
QByteArray exchange(Phone &phone, const QByteArray &bytes, int timeoutMs = 2000)
{
    QByteArray got;
    const auto c = QObject::connect(&phone, &Phone::output, [&got](const QByteArray &b) { got += b; });
    phone.feed(bytes);
    if (!QTest::qWaitFor([&] { return !phone.outputPending(); }, timeoutMs))
        qWarning("the phone did not finish its output");
    QObject::disconnect(c);
    return got;
}

} // namespace

class tst_phonesim : public QObject
{
    Q_OBJECT

private slots:
    void framing_data();
    void framing();
    void errorCodesFollowCmee();
    void numericAndQuietResults();
    void promptTakesDataUpToCtrlZ();
    void escCancelsData();
    void scriptedRepliesTakePrecedenceAndRunOut();
    void injectionPlacement_data();
    void injectionPlacement();
    void silentPhoneSaysNothing();
    void silenceStopsEverythingOnItsWay();
    void splitActsOnEveryReply_data();
    void splitActsOnEveryReply();
    void chunkingSplitsOutput();
    void baudRatePacesOutput();
    void baudRatePacesInput_data();
    void baudRatePacesInput();
    void replyDelay();
    void modelFileErrors_data();
    void modelFileErrors();
    void ptyEndpointServesAClient();
    void ptyCutLineClosesTheTerminal();
    void tcpEndpointServesOneClientAtATime();

    void realTimingByDefault();
    void linesGoOutAsTheyAreProduced();
    void randomCutsKeepEveryByte_data();
    void randomCutsKeepEveryByte();
    void randomCutsKeepThePace();
    void operatorFormatsAndList();
    void atiIsAti0();
    void atzRestoresTheProfile();
    void verboseErrorTexts();
    void sParametersRefusedOnRequest();
    void pduIsChecked_data();
    void pduIsChecked();
    void phonebookUnderUcs2_data();
    void phonebookUnderUcs2();
    void stringFieldsInTheSetChosen_data();
    void stringFieldsInTheSetChosen();
    void serviceCentreWrittenInTheSetChosen();
    void obexModeOnTheModelsThatHaveIt();
    void advertisedEqualsServed_data();
    void advertisedEqualsServed();
    void phoneThatListsNoSlotsStillServesThem();
    void cardsOfTheAddressBookBySlot_data();
    void cardsOfTheAddressBookBySlot();
    void cardsRefusedAndChangedOnTheHandset();
    void heldAnswersWaitForResume();
    void answersBeforeTheHoldGoOut();
    void operatorFormatsAsListed_data();
    void operatorFormatsAsListed();
    void gprsStatus_data();
    void gprsStatus();
    void faultsAfterSomeCommands();
    void garbageBeforeEveryReply();
    void realisticContent();
};

void tst_phonesim::framing_data()
{
    QTest::addColumn<bool>("echo");
    QTest::addColumn<QByteArray>("sent");
    QTest::addColumn<QByteArray>("expected");

    QTest::newRow("bare OK, echo on") << true << QByteArray("AT\r") << QByteArray("AT\r\r\nOK\r\n");
    QTest::newRow("bare OK") << false << QByteArray("AT\r") << QByteArray("\r\nOK\r\n");
    QTest::newRow("one line") << false << QByteArray("AT+CGMI\r") << QByteArray("\r\nSIEMENS\r\n\r\nOK\r\n");
    QTest::newRow("lower case") << false << QByteArray("at+cgmm\r") << QByteArray("\r\nS45\r\n\r\nOK\r\n");
    QTest::newRow("several lines") << false << QByteArray("ATI0\r")
                                   << QByteArray("\r\nSIEMENS\r\nS45\r\nREVISION 21.00\r\n\r\nOK\r\n");
    QTest::newRow("compound basic and extended") << false << QByteArray("ATE0+CSQ\r") << QByteArray("\r\n+CSQ: 15,99\r\n\r\nOK\r\n");
    QTest::newRow("compound with semicolon") << false << QByteArray("AT+CMEE=1;+CGMR\r") << QByteArray("\r\n21\r\n\r\nOK\r\n");
    QTest::newRow("echo switched off is still echoed") << true << QByteArray("ATE0\r") << QByteArray("ATE0\r\r\nOK\r\n");
    QTest::newRow("unknown command") << false << QByteArray("AT+XYZZY\r") << QByteArray("\r\nERROR\r\n");
    QTest::newRow("text before AT is ignored") << false << QByteArray("+++AT\r") << QByteArray("\r\nOK\r\n");
    QTest::newRow("a line without AT") << false << QByteArray("+++\r") << QByteArray("\r\nERROR\r\n");
    QTest::newRow("an empty line") << false << QByteArray("\r") << QByteArray();
    QTest::newRow("LF after CR is ignored") << false << QByteArray("AT\r\n") << QByteArray("\r\nOK\r\n");
    QTest::newRow("canned reply") << false << QByteArray("AT^SLNG?\r") << QByteArray("\r\n^SLNG: 1\r\n\r\nOK\r\n");
    QTest::newRow("S register query") << false << QByteArray("ATS3?\r") << QByteArray("\r\n013\r\n\r\nOK\r\n");
    QTest::newRow("S register set and read in one line") << false << QByteArray("ATS7=45S7?\r")
                                                       << QByteArray("\r\n045\r\n\r\nOK\r\n");
    QTest::newRow("S register out of its range") << false << QByteArray("ATS7=256S7?\r") << QByteArray("\r\nERROR\r\n");
    QTest::newRow("S register the phone has not") << false << QByteArray("ATS99?\r") << QByteArray("\r\nERROR\r\n");
    QTest::newRow("Esc on a line of its own") << false << QByteArray("\x1b\r") << QByteArray("\r\nERROR\r\n");
    QTest::newRow("voice dial") << false << QByteArray("ATD0123;\r") << QByteArray("\r\nOK\r\n");
    QTest::newRow("query after set") << false << QByteArray("AT+CREG=2;+CREG?\r")
                                     << QByteArray("\r\n+CREG: 2,1,\"1A2B\",\"3C4D\"\r\n\r\nOK\r\n");
    QTest::newRow("operator as code") << false << QByteArray("AT+COPS=3,2;+COPS?\r") << QByteArray("\r\n+COPS: 0,2,\"22201\"\r\n\r\nOK\r\n");
}

void tst_phonesim::framing()
{
    QFETCH(bool, echo);
    QFETCH(QByteArray, sent);
    QFETCH(QByteArray, expected);
    Phone phone;
    phone.setEcho(echo);
    QCOMPARE(exchange(phone, sent), expected);
}

void tst_phonesim::errorCodesFollowCmee()
{
    Phone phone;
    phone.setEcho(false);
    phone.profile().setCannedReply("+CPBS=\"FD\"", Reply::cme(3));
    QCOMPARE(exchange(phone, "AT+CPBS=\"FD\"\r"), QByteArray("\r\nERROR\r\n"));
    QCOMPARE(exchange(phone, "AT+CMEE=1\r"), QByteArray("\r\nOK\r\n"));
    QCOMPARE(exchange(phone, "AT+CPBS=\"FD\"\r"), QByteArray("\r\n+CME ERROR: 3\r\n"));
    // SMS errors do not depend on AT+CMEE.
    QCOMPARE(exchange(phone, "AT+CMEE=0;+CMGF=1\r"), QByteArray("\r\n+CMS ERROR: 303\r\n"));
    // An error stops the line: the command after it does not run.
    QCOMPARE(exchange(phone, "AT+XYZ;+CMEE=1\r"), QByteArray("\r\nERROR\r\n"));
    QCOMPARE(phone.cmee(), 0);
}

void tst_phonesim::numericAndQuietResults()
{
    Phone phone;
    phone.setEcho(false);
    QCOMPARE(exchange(phone, "ATV0\r"), QByteArray("0\r"));
    QCOMPARE(exchange(phone, "AT+CGMI\r"), QByteArray("SIEMENS\r\n0\r"));
    QCOMPARE(exchange(phone, "AT+BAD\r"), QByteArray("4\r"));
    QCOMPARE(exchange(phone, "ATQ1V1\r"), QByteArray());
    QCOMPARE(exchange(phone, "AT+CGMI\r"), QByteArray("\r\nSIEMENS\r\n"));
    QCOMPARE(exchange(phone, "ATZ\r"), QByteArray("ATZ\r\r\nOK\r\n").mid(4)); // no echo of its own line: echo was off
    QCOMPARE(exchange(phone, "AT\r"), QByteArray("AT\r\r\nOK\r\n"));           // ATZ turned echo back on
}

void tst_phonesim::promptTakesDataUpToCtrlZ()
{
    Phone phone;
    phone.setEcho(false);
    QCOMPARE(exchange(phone, "AT+CMGS=23\r"), QByteArray("\r\n> "));
    QCOMPARE(exchange(phone, "0011000B913943101932F40000AA0AE8329BFD4697D9EC37\x1a"), QByteArray("\r\n+CMGS: 1\r\n\r\nOK\r\n"));
    QCOMPARE(phone.receivedData().value(0), QByteArray("0011000B913943101932F40000AA0AE8329BFD4697D9EC37"));
    // The data may come in pieces, and an odd-length PDU is refused.
    QCOMPARE(exchange(phone, "AT+CMGW=5\r"), QByteArray("\r\n> "));
    QCOMPARE(exchange(phone, "ABC"), QByteArray());
    QCOMPARE(exchange(phone, "\x1a"), QByteArray("\r\n+CMS ERROR: 304\r\n"));
    // After the data the phone reads commands again.
    QCOMPARE(exchange(phone, "AT\r"), QByteArray("\r\nOK\r\n"));
}

void tst_phonesim::escCancelsData()
{
    Phone phone;
    phone.setEcho(false);
    QCOMPARE(exchange(phone, "AT+CMGS=5\r"), QByteArray("\r\n> "));
    QCOMPARE(exchange(phone, "0011\x1b"), QByteArray("\r\nOK\r\n"));
    QVERIFY(phone.receivedData().isEmpty());
}

void tst_phonesim::scriptedRepliesTakePrecedenceAndRunOut()
{
    Phone phone;
    phone.setEcho(false);
    phone.script("AT+CGMI", "\r\nNOKIA\r\n\r\nOK\r\n", 2);
    phone.script("AT+CPBR=", "\r\n+CPBR: 1,\"1\",129,\"ERROR\"\r\n\r\nOK\r\n", -1, Phone::Match::Prefix);
    QCOMPARE(exchange(phone, "at+cgmi\r"), QByteArray("\r\nNOKIA\r\n\r\nOK\r\n"));
    QCOMPARE(exchange(phone, "AT+CGMI\r"), QByteArray("\r\nNOKIA\r\n\r\nOK\r\n"));
    QCOMPARE(exchange(phone, "AT+CGMI\r"), QByteArray("\r\nSIEMENS\r\n\r\nOK\r\n"));
    for (int i = 0; i < 3; ++i)
        QCOMPARE(exchange(phone, "AT+CPBR=1,250\r"), QByteArray("\r\n+CPBR: 1,\"1\",129,\"ERROR\"\r\n\r\nOK\r\n"));
    QCOMPARE(phone.receivedLines().size(), 6);
}

void tst_phonesim::injectionPlacement_data()
{
    QTest::addColumn<QByteArray>("command");
    QTest::addColumn<int>("place");
    QTest::addColumn<QByteArray>("expected");
    const QByteArray urc = "\r\n+CMTI: \"SM\",3\r\n";

    QTest::newRow("before") << QByteArray("AT+CGMI\r") << int(Phone::Placement::BeforeReply)
                            << QByteArray(urc + "\r\nSIEMENS\r\n\r\nOK\r\n");
    QTest::newRow("middle of several lines") << QByteArray("ATI0\r") << int(Phone::Placement::Middle)
                                             << QByteArray("\r\nSIEMENS\r\n" + urc + "S45\r\nREVISION 21.00\r\n\r\nOK\r\n");
    QTest::newRow("middle of one line") << QByteArray("AT+CGMI\r") << int(Phone::Placement::Middle)
                                        << QByteArray("\r\nSIEMENS\r\n" + urc + "\r\nOK\r\n");
    QTest::newRow("middle of a bare OK") << QByteArray("AT\r") << int(Phone::Placement::Middle) << QByteArray(urc + "\r\nOK\r\n");
    QTest::newRow("after the final result") << QByteArray("AT+CGMI\r") << int(Phone::Placement::AfterFinal)
                                            << QByteArray("\r\nSIEMENS\r\n\r\nOK\r\n" + urc);
}

void tst_phonesim::injectionPlacement()
{
    QFETCH(QByteArray, command);
    QFETCH(int, place);
    QFETCH(QByteArray, expected);
    Phone phone;
    phone.setEcho(false);
    phone.setFastTiming();
    QList<QByteArray> chunks;
    connect(&phone, &Phone::output, this, [&chunks](const QByteArray &b) { chunks.append(b); });
    phone.injectIntoNextReply("\r\n+CMTI: \"SM\",3\r\n", Phone::Placement(place));
    phone.feed(command);
    QTRY_VERIFY(!phone.outputPending());
    QCOMPARE(chunks.size(), 1); // one chunk: the indication travels with the reply
    QCOMPARE(chunks.first(), expected);
    chunks.clear();
    QCOMPARE(exchange(phone, "AT\r"), QByteArray("\r\nOK\r\n")); // only the next reply
}

void tst_phonesim::silentPhoneSaysNothing()
{
    Phone phone;
    phone.setSilent(true);
    QCOMPARE(exchange(phone, "AT\r", 100), QByteArray());
    QCOMPARE(phone.receivedLines(), QList<QByteArray>{"AT"});
    phone.setSilent(false);
    QCOMPARE(exchange(phone, "AT\r"), QByteArray("AT\r\r\nOK\r\n"));
}

void tst_phonesim::silenceStopsEverythingOnItsWay()
{
    // A reply on its way, an indication, the answer to an Esc at the
    // prompt and an OBEX packet: a silent phone sends none of them.
    Phone phone(ModelProfile::builtIn(QStringLiteral("s55")));
    phone.setEcho(false);
    phone.setReplyDelay(100);
    phone.setFinalSplit(-1);
    QByteArray got;
    connect(&phone, &Phone::output, this, [&got](const QByteArray &b) { got += b; });
    phone.feed("AT+CGMI\r");
    phone.setSilent(true);
    phone.sendRaw("\r\n+CMTI: \"SM\",3\r\n");
    QTest::qWait(250);
    QCOMPARE(got, QByteArray());

    phone.setSilent(false);
    phone.feed("AT+CMGS=5\r");
    QTRY_COMPARE(got, QByteArray("\r\n> "));
    got.clear();
    phone.setSilent(true);
    phone.feed("00\x1b");
    QTest::qWait(250);
    QCOMPARE(got, QByteArray());

    phone.setSilent(false);
    phone.setReplyDelay(0);
    phone.feed("AT^SQWE=3\r");
    QTRY_COMPARE(got, QByteArray("\r\nOK\r\n"));
    got.clear();
    phone.setSilent(true);
    const QByteArray connectPacket("\x80\x00\x07\x10\x00\x04\x00", 7);
    phone.feed(connectPacket);
    QTest::qWait(250);
    QCOMPARE(got, QByteArray());
    // The fault gone, the OBEX side answers the next packet (the session
    // the first one opened unheard stands: it is refused as a second one).
    phone.setSilent(false);
    phone.feed(connectPacket);
    QTRY_VERIFY(!got.isEmpty());
    QCOMPARE(got.toHex(), QByteArray("c30003"));
}

void tst_phonesim::splitActsOnEveryReply_data()
{
    QTest::addColumn<bool>("whole");
    QTest::addColumn<QByteArray>("script");  // a scripted reply to "AT+CGMI", or none
    QTest::addColumn<QByteArray>("first");   // the command line, then data after its prompt
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<QByteArray>("before");  // what goes out at once
    QTest::addColumn<QByteArray>("held");    // what comes after the gap

    QTest::newRow("crlf of a reply") << false << QByteArray() << QByteArray("AT+CGMI\r") << QByteArray()
                                     << QByteArray("\r\nSIEMENS\r\n\r\nOK") << QByteArray("\r\n");
    QTest::newRow("whole result of a reply") << true << QByteArray() << QByteArray("AT+CGMI\r") << QByteArray()
                                             << QByteArray("\r\nSIEMENS\r\n") << QByteArray("\r\nOK\r\n");
    QTest::newRow("whole result of a scripted reply")
        << true << QByteArray("\r\nNOKIA\r\n\r\nOK\r\n") << QByteArray("AT+CGMI\r") << QByteArray()
        << QByteArray("\r\nNOKIA\r\n") << QByteArray("\r\nOK\r\n");
    QTest::newRow("crlf of a scripted reply") << false << QByteArray("\r\nNOKIA\r\n\r\nOK\r\n") << QByteArray("AT+CGMI\r")
                                              << QByteArray() << QByteArray("\r\nNOKIA\r\n\r\nOK") << QByteArray("\r\n");
    QTest::newRow("whole error") << true << QByteArray() << QByteArray("AT+NOSUCH\r") << QByteArray() << QByteArray()
                                 << QByteArray("\r\nERROR\r\n");
    QTest::newRow("whole result of a data reply")
        << true << QByteArray() << QByteArray("AT+CMGS=23\r")
        << QByteArray("0011000B913943101932F40000AA0AE8329BFD4697D9EC37\x1a") << QByteArray("\r\n+CMGS: 1\r\n")
        << QByteArray("\r\nOK\r\n");
}

void tst_phonesim::splitActsOnEveryReply()
{
    QFETCH(bool, whole);
    QFETCH(QByteArray, script);
    QFETCH(QByteArray, first);
    QFETCH(QByteArray, data);
    QFETCH(QByteArray, before);
    QFETCH(QByteArray, held);
    constexpr int gapMs = 300;
    Phone phone;
    phone.setEcho(false);
    phone.setReplyDelay(0);
    phone.setFinalSplit(gapMs, whole ? Phone::FinalSplit::WholeResult : Phone::FinalSplit::ClosingCrLf);
    if (!script.isEmpty())
        phone.script("AT+CGMI", script);
    if (!data.isEmpty()) {
        // The prompt is a final result too: held back whole, or not split.
        QByteArray prompt;
        const auto c = connect(&phone, &Phone::output, this, [&prompt](const QByteArray &b) { prompt += b; });
        phone.feed(first);
        QTRY_COMPARE(prompt, QByteArray("\r\n> "));
        disconnect(c);
    }
    QByteArray got;
    QElapsedTimer clock;
    qint64 heldAt = -1;
    connect(&phone, &Phone::output, this, [&](const QByteArray &b) {
        got += b;
        if (got.size() > before.size() && heldAt < 0)
            heldAt = clock.elapsed();
    });
    clock.start();
    phone.feed(data.isEmpty() ? first : data);
    QTest::qWait(gapMs / 2);
    QCOMPARE(got, before);
    QTRY_COMPARE(got, before + held);
    QVERIFY2(heldAt >= gapMs - 20, qPrintable(QString::number(heldAt)));
}

void tst_phonesim::chunkingSplitsOutput()
{
    Phone phone;
    phone.setEcho(false);
    phone.setFastTiming();
    phone.setChunking(4, 5);
    QList<QByteArray> chunks;
    QList<qint64> times;
    QElapsedTimer clock;
    clock.start();
    connect(&phone, &Phone::output, this, [&](const QByteArray &b) {
        chunks.append(b);
        times.append(clock.elapsed());
    });
    phone.feed("AT+CGMI\r");
    QTRY_VERIFY(!phone.outputPending());
    QCOMPARE(chunks, (QList<QByteArray>{"\r\nSI", "EMEN", "S\r\n\r", "\nOK\r", "\n"}));
    QVERIFY(times.last() - times.first() >= 4 * 5);
}

void tst_phonesim::baudRatePacesOutput()
{
    // 600 bytes at 9600 bit/s (10 bits a byte) take 625 ms on the line.
    Phone phone;
    phone.setEcho(false);
    phone.setBaudRate(9600);
    QByteArray got;
    int chunks = 0;
    connect(&phone, &Phone::output, this, [&](const QByteArray &b) { got += b; ++chunks; });
    QElapsedTimer clock;
    clock.start();
    phone.sendRaw(QByteArray(600, 'x'));
    QTRY_COMPARE_WITH_TIMEOUT(got.size(), 600, 3000);
    QVERIFY2(clock.elapsed() >= 580, qPrintable(QString::number(clock.elapsed())));
    QVERIFY(chunks > 10);
}

void tst_phonesim::baudRatePacesInput_data()
{
    QTest::addColumn<bool>("tcp");
    QTest::newRow("pseudo-terminal") << false;
    QTest::newRow("TCP") << true;
}

void tst_phonesim::baudRatePacesInput()
{
    // A client writes a 600-byte line at once: at 9600 bit/s the phone has
    // it whole only after the 625 ms the line needs to carry it.
    QFETCH(bool, tcp);
    Phone phone;
    phone.setEcho(false);
    phone.setBaudRate(9600);
    const QByteArray line = "AT" + QByteArray(597, 'X') + '\r';
    QElapsedTimer clock;
    qint64 receivedAt = -1;
    connect(&phone, &Phone::lineReceived, this, [&] { receivedAt = clock.elapsed(); });
    if (tcp) {
        TcpEndpoint endpoint(phone, 0);
        QTcpSocket client;
        client.connectToHost(QHostAddress::LocalHost, endpoint.port());
        QVERIFY(client.waitForConnected(2000));
        QTRY_VERIFY(endpoint.hasClient());
        clock.start();
        client.write(line);
        QTRY_VERIFY_WITH_TIMEOUT(receivedAt >= 0, 3000);
    } else {
        PtyEndpoint endpoint(phone);
        const int fd = ::open(endpoint.slavePath().toLocal8Bit().constData(), O_RDWR | O_NOCTTY | O_NONBLOCK);
        QVERIFY(fd >= 0);
        clock.start();
        QCOMPARE(::write(fd, line.constData(), size_t(line.size())), ssize_t(line.size()));
        QTRY_VERIFY_WITH_TIMEOUT(receivedAt >= 0, 3000);
        ::close(fd);
    }
    QVERIFY2(receivedAt >= 620, qPrintable(QString::number(receivedAt)));
    QCOMPARE(phone.receivedLines(), QList<QByteArray>{line.chopped(1)});
}

void tst_phonesim::replyDelay()
{
    Phone phone;
    phone.setEcho(true);
    phone.setReplyDelay(2000);
    QByteArrayList chunks;
    QList<qint64> at;
    QElapsedTimer clock;
    connect(&phone, &Phone::output, this, [&](const QByteArray &b) {
        chunks << b;
        at << clock.elapsed();
    });
    clock.start();
    phone.feed("AT\r");
    QTRY_COMPARE_WITH_TIMEOUT(chunks.join(), QByteArray("AT\r\r\nOK\r\n"), 10000);
    // The echo comes at once, on its own, long before the reply, which
    // waits its delay (the phone's own timer, which never fires early).
    QCOMPARE(chunks.constFirst(), QByteArray("AT\r"));
    QVERIFY2(at.constFirst() < 1000, qPrintable(QString::number(at.constFirst())));
    QVERIFY2(at.constLast() >= 1995, qPrintable(QString::number(at.constLast())));
}

void tst_phonesim::modelFileErrors_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<bool>("valid");
    QTest::newRow("good") << QByteArray("[identity]\nmodel = X\n[replies]\n+A => B\n") << true;
    QTest::newRow("comments and CR LF") << QByteArray("# c\r\n[identity]\r\nmodel = X\r\n") << true;
    QTest::newRow("identity without =") << QByteArray("[identity]\nmodel X\n") << false;
    QTest::newRow("reply without arrow") << QByteArray("[replies]\n+A B\n") << false;
    QTest::newRow("outside a section") << QByteArray("model = X\n") << false;
}

void tst_phonesim::modelFileErrors()
{
    QFETCH(QByteArray, text);
    QFETCH(bool, valid);
    QString error;
    const auto profile = ModelProfile::parse(text, QStringLiteral("t"), &error);
    QCOMPARE(profile.has_value(), valid);
    QCOMPARE(error.isEmpty(), valid);
}

void tst_phonesim::ptyEndpointServesAClient()
{
    QVERIFY(ModelProfile::builtInNames().contains(QStringLiteral("s45")));
    Phone phone;
    PtyEndpoint pty(phone);
    QVERIFY2(pty.isOpen(), qPrintable(pty.errorString()));
    QVERIFY(pty.slavePath().startsWith(QLatin1String("/dev/pts/")));

    const int fd = ::open(pty.slavePath().toLocal8Bit().constData(), O_RDWR | O_NOCTTY | O_NONBLOCK);
    QVERIFY(fd >= 0);
    QCOMPARE(::write(fd, "AT+CGMM\r", 8), ssize_t(8));
    QByteArray got;
    QTRY_VERIFY([&] {
        char buffer[256];
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n > 0)
            got.append(buffer, n);
        return got.endsWith("OK\r\n");
    }());
    QCOMPARE(got, QByteArray("AT+CGMM\r\r\nS45\r\n\r\nOK\r\n"));
    ::close(fd);
}

void tst_phonesim::ptyCutLineClosesTheTerminal()
{
    Phone phone;
    PtyEndpoint pty(phone);
    QVERIFY(pty.isOpen());
    const int fd = ::open(pty.slavePath().toLocal8Bit().constData(), O_RDWR | O_NOCTTY | O_NONBLOCK);
    QVERIFY(fd >= 0);
    phone.cutLine();
    QVERIFY(!pty.isOpen());
    char buffer[16];
    QTRY_VERIFY(::read(fd, buffer, sizeof buffer) == 0 || errno == EIO);
    ::close(fd);
}

void tst_phonesim::tcpEndpointServesOneClientAtATime()
{
    Phone phone;
    phone.setEcho(false);
    TcpEndpoint tcp(phone, 0);
    QVERIFY(tcp.isListening());
    QTcpSocket first;
    first.connectToHost(QHostAddress::LocalHost, tcp.port());
    QVERIFY(first.waitForConnected(2000));
    QTRY_VERIFY(tcp.hasClient());

    QTcpSocket second;
    second.connectToHost(QHostAddress::LocalHost, tcp.port());
    QTRY_COMPARE(second.state(), QAbstractSocket::UnconnectedState);

    first.write("AT+CGSN\r");
    QByteArray got;
    QTRY_VERIFY((got += first.readAll()).endsWith("OK\r\n"));
    QCOMPARE(got, QByteArray("\r\n350066012345671\r\n\r\nOK\r\n"));

    phone.cutLine();
    QTRY_COMPARE(first.state(), QAbstractSocket::UnconnectedState);
    QTcpSocket third;
    third.connectToHost(QHostAddress::LocalHost, tcp.port());
    QVERIFY(third.waitForConnected(2000));
    third.write("AT\r");
    QByteArray again;
    QTRY_VERIFY((again += third.readAll()).endsWith("OK\r\n"));
}

void tst_phonesim::realTimingByDefault()
{
    // About 40 ms from the CR to the reply, each line on its own, and the
    // final result's closing CR LF on its own.
    Phone phone;
    phone.setEcho(false);
    QList<QByteArray> chunks;
    QElapsedTimer clock;
    qint64 firstAt = -1;
    connect(&phone, &Phone::output, this, [&](const QByteArray &b) {
        if (firstAt < 0)
            firstAt = clock.elapsed();
        chunks << b;
    });
    clock.start();
    phone.feed("AT+CGMI\r");
    QVERIFY(QTest::qWaitFor([&] { return !phone.outputPending() && !chunks.isEmpty(); }, 2000));
    QVERIFY2(firstAt >= Phone::RealReplyDelayMs - 2, qPrintable(QString::number(firstAt)));
    QCOMPARE(chunks, (QList<QByteArray>{"\r\nSIEMENS\r\n", "\r\nOK", "\r\n"}));
    QCOMPARE(phone.baud(), Phone::RealBaudRate);
}

void tst_phonesim::linesGoOutAsTheyAreProduced()
{
    // Each line of an answer (the CR LF before it with it) goes out as one
    // piece, the next only once the line has carried the one before at its
    // bit rate (10 bits a byte); a line longer than the line carries in 5 ms
    // goes in such slices. Echo and final result alike.
    Phone phone;
    phone.setFinalSplit(-1);
    phone.setReplyDelay(0);
    // At 115200 bit/s, the line carries 57 bytes in 5 ms.
    const QByteArray longLine = "+CPBR: 2,\"" + QByteArray(60, '7') + "\",129,\"Anna\"";
    phone.script("AT+CPBR=1,2", "\r\n+CPBR: 1,\"0612\",129,\"Eva\"\r\n" + longLine + "\r\n\r\nOK\r\n");
    QList<QByteArray> pieces;
    QList<qint64> at;
    QElapsedTimer clock;
    connect(&phone, &Phone::output, this, [&](const QByteArray &b) {
        pieces << b;
        at << clock.nsecsElapsed();
    });
    clock.start();
    phone.feed("AT+CPBR=1,2\r");
    QVERIFY(QTest::qWaitFor([&] { return !phone.outputPending(); }, 3000));
    const QByteArray wrapped = longLine + "\r\n";
    QCOMPARE(pieces, (QList<QByteArray>{"AT+CPBR=1,2\r", "\r\n+CPBR: 1,\"0612\",129,\"Eva\"\r\n", wrapped.left(57),
                                        wrapped.mid(57), "\r\nOK\r\n"}));
    for (qsizetype i = 1; i < pieces.size(); ++i) {
        const qint64 carriedNs = qint64(pieces.at(i - 1).size()) * 10 * 1'000'000'000 / Phone::RealBaudRate;
        QVERIFY2(at.at(i) - at.at(i - 1) >= carriedNs,
                 qPrintable(QStringLiteral("piece %1 after %2 ns, the one before takes %3 ns").arg(i).arg(at.at(i) - at.at(i - 1)).arg(carriedNs)));
    }
}

void tst_phonesim::randomCutsKeepEveryByte_data()
{
    QTest::addColumn<quint32>("seed");
    for (quint32 seed : {1u, 5u, 2024u})
        QTest::addRow("seed %u", seed) << seed;
}

void tst_phonesim::randomCutsKeepEveryByte()
{
    // Cut at random, the output is the same bytes in the same order, in
    // more pieces than it is said in, some with a gap after them; the same
    // seed cuts the same way again.
    QFETCH(quint32, seed);
    QByteArray reply = "\r\n";
    for (int entry = 1; entry <= 10; ++entry)
        reply += "+CPBR: " + QByteArray::number(entry) + ",\"061" + QByteArray::number(entry) + "\",129,\"Eva\"\r\n";
    reply += "\r\nOK\r\n";
    const auto cutsOf = [&reply = std::as_const(reply)](std::optional<quint32> cuts, QList<qint64> *at) {
        Phone phone;
        phone.setFastTiming();
        phone.setRandomCuts(cuts);
        phone.script("AT+CPBR=1,2", reply, -1);
        QList<QByteArray> pieces;
        QElapsedTimer clock;
        clock.start();
        QObject::connect(&phone, &Phone::output, [&](const QByteArray &b) {
            pieces << b;
            if (at)
                *at << clock.elapsed();
        });
        for (int read = 0; read < 4; ++read)
            phone.feed("AT+CPBR=1,2\r");
        if (!QTest::qWaitFor([&] { return !phone.outputPending(); }, 3000))
            qWarning("the phone did not finish its output");
        return pieces;
    };
    const QList<QByteArray> whole = cutsOf(std::nullopt, nullptr);
    QCOMPARE(whole.size(), 8); // echo and reply, four times
    QCOMPARE(whole.mid(0, 2), (QList<QByteArray>{"AT+CPBR=1,2\r", reply}));
    QList<qint64> at;
    const QList<QByteArray> pieces = cutsOf(seed, &at);
    QCOMPARE(pieces.join(), whole.join());
    QVERIFY2(pieces.size() > whole.size(), qPrintable(QString::number(pieces.size())));
    QVERIFY2(at.last() > at.first(), qPrintable(QStringLiteral("%1 pieces in %2 ms").arg(pieces.size()).arg(at.last() - at.first()))); // some pieces wait their gap
    QCOMPARE(cutsOf(seed, nullptr), pieces);
}

void tst_phonesim::randomCutsKeepThePace()
{
    // Paced and cut at random, a piece is never more than the line carries
    // in 5 ms, and the whole takes at least the time the line carries it in:
    // no long answer arrives as one burst and then the silence it took.
    Phone phone;
    phone.setFastTiming();
    phone.setBaudRate(19200);
    phone.setRandomCuts(7u);
    QByteArray reply = "\r\n";
    for (int entry = 1; entry <= 20; ++entry)
        reply += "+CPBR: " + QByteArray::number(entry) + ",\"+3902100" + QByteArray::number(entry) + "\",145,\"Entry\"\r\n";
    reply += "\r\nOK\r\n";
    phone.script("AT+CPBR=1,20", reply);
    QList<QByteArray> pieces;
    QElapsedTimer clock;
    connect(&phone, &Phone::output, this, [&](const QByteArray &b) { pieces << b; });
    clock.start();
    phone.feed("AT+CPBR=1,20\r");
    QVERIFY(QTest::qWaitFor([&] { return !phone.outputPending(); }, 5000));
    const qint64 elapsedMs = clock.elapsed();
    const QByteArray all = pieces.join();
    QVERIFY(all.endsWith(reply));
    for (const QByteArray &piece : std::as_const(pieces))
        QVERIFY2(piece.size() <= 19200 / 2000, piece.constData());
    QVERIFY2(elapsedMs >= all.size() * 10 * 1000 / 19200 - 5, qPrintable(QStringLiteral("%1 bytes in %2 ms").arg(all.size()).arg(elapsedMs)));
}

void tst_phonesim::operatorFormatsAndList()
{
    Phone phone;
    phone.setEcho(false);
    phone.setFastTiming();
    QCOMPARE(exchange(phone, "AT+COPS=3,2;+COPS?\r"), QByteArray("\r\n+COPS: 0,2,\"22201\"\r\n\r\nOK\r\n"));
    // The short name is no format of the phone's own list (0,2): refused,
    // and the format stays.
    QCOMPARE(exchange(phone, "AT+COPS=3,1\r"), QByteArray("\r\nERROR\r\n"));
    QCOMPARE(exchange(phone, "AT+COPS?\r"), QByteArray("\r\n+COPS: 0,2,\"22201\"\r\n\r\nOK\r\n"));
    QCOMPARE(exchange(phone, "AT+COPS=3,0;+COPS?\r"), QByteArray("\r\n+COPS: 0,0,\"I TIM\"\r\n\r\nOK\r\n"));
    // The search takes seconds; the family leaves the short names out.
    QCOMPARE(exchange(phone, "AT+COPS=?\r", 6000),
             QByteArray("\r\n+COPS: (2,\"I TIM\",,\"22201\"),(1,\"vodafone IT\",,\"22210\"),"
                        "(1,\"WIND\",,\"22288\"),(3,\"iliad\",,\"22250\"),,(0-4),(0,2)\r\n\r\nOK\r\n"));
    QCOMPARE(exchange(phone, "AT+COPS=3,7\r"), QByteArray("\r\nERROR\r\n"));
}

void tst_phonesim::atiIsAti0()
{
    Phone phone;
    phone.setEcho(false);
    phone.setFastTiming();
    QCOMPARE(exchange(phone, "ATI\r"), exchange(phone, "ATI0\r"));
    QCOMPARE(exchange(phone, "ATI\r"), QByteArray("\r\nSIEMENS\r\nS45\r\nREVISION 21.00\r\n\r\nOK\r\n"));
}

void tst_phonesim::atzRestoresTheProfile()
{
    Phone phone;
    phone.setEcho(false);
    phone.setFastTiming();
    exchange(phone, "AT+CSCS=\"UCS2\";+CREG=2;+COPS=3,2;+CMEE=1;E1\r");
    QCOMPARE(exchange(phone, "ATZ\r"), QByteArray("ATZ\r\r\nOK\r\n"));
    phone.setEcho(false);
    QCOMPARE(exchange(phone, "AT+CSCS?;+CREG?;+COPS?;+CMEE?\r"),
             QByteArray("\r\n+CSCS: \"GSM\"\r\n\r\n+CREG: 0,1\r\n\r\n+COPS: 0,0,\"I TIM\"\r\n\r\n+CMEE: 0\r\n\r\nOK\r\n"));
}

void tst_phonesim::verboseErrorTexts()
{
    Phone phone;
    phone.setEcho(false);
    phone.setFastTiming();
    QCOMPARE(exchange(phone, "AT+CMEE=2;+CPBS=\"XX\"\r"), QByteArray("\r\n+CME ERROR: operation not allowed\r\n"));
    QCOMPARE(exchange(phone, "AT+CPBR=999\r"), QByteArray("\r\n+CME ERROR: invalid index\r\n"));
}

void tst_phonesim::sParametersRefusedOnRequest()
{
    // A phone that cannot set S7 refuses the line that sets it, whatever
    // follows, with ERROR or (under AT+CMEE=1) +CME ERROR, and still takes
    // S10; one that reads S-parameters back without leading zeros.
    Phone phone;
    phone.setEcho(false);
    phone.setFastTiming();
    phone.setSParameters(Phone::SParameters::Refused);
    QCOMPARE(exchange(phone, "ATS7=45S7?\r"), QByteArray("\r\nERROR\r\n"));
    QCOMPARE(exchange(phone, "ATS10=45S10?\r"), QByteArray("\r\n045\r\n\r\nOK\r\n"));
    QCOMPARE(exchange(phone, "ATS7?\r"), QByteArray("\r\n060\r\n\r\nOK\r\n"));
    phone.setSParameters(Phone::SParameters::RefusedCme, {7, 10});
    QCOMPARE(exchange(phone, "AT+CMEE=1\r"), QByteArray("\r\nOK\r\n"));
    QCOMPARE(exchange(phone, "ATS7=45S7?\r"), QByteArray("\r\n+CME ERROR: 3\r\n"));
    QCOMPARE(exchange(phone, "ATS10=45S10?\r"), QByteArray("\r\n+CME ERROR: 3\r\n"));
    phone.setSParameters(Phone::SParameters::TwoDigits);
    QCOMPARE(exchange(phone, "ATS7=45S7?\r"), QByteArray("\r\n45\r\n\r\nOK\r\n"));
    QCOMPARE(exchange(phone, "ATS3?\r"), QByteArray("\r\n13\r\n\r\nOK\r\n"));
    phone.setSParameters(Phone::SParameters::FourDigits);
    QCOMPARE(exchange(phone, "ATS7=145S7?\r"), QByteArray("\r\n0145\r\n\r\nOK\r\n"));
    phone.setSParameters(Phone::SParameters::Named);
    QCOMPARE(exchange(phone, "ATS10=45S10?\r"), QByteArray("\r\n+S10: 045\r\n\r\nOK\r\n"));
    phone.setSParameters(Phone::SParameters::Standard);
    QCOMPARE(exchange(phone, "ATS7=44S7?\r"), QByteArray("\r\n044\r\n\r\nOK\r\n"));
    // V.250: S7 takes up to 255 seconds, S10 up to 254 tenths.
    QCOMPARE(exchange(phone, "ATS7=255S7?\r"), QByteArray("\r\n255\r\n\r\nOK\r\n"));
    QCOMPARE(exchange(phone, "ATS10=255\r"), QByteArray("\r\nERROR\r\n"));
}

void tst_phonesim::pduIsChecked_data()
{
    QTest::addColumn<QByteArray>("command");
    QTest::addColumn<QByteArray>("pdu");
    QTest::addColumn<QByteArray>("expected");
    const QByteArray good = "0011000B913943721436F50000AA05C8329BFD06"; // 19 octets after the empty SCA
    QTest::newRow("CMGS good") << QByteArray("AT+CMGS=19") << good << QByteArray("\r\n+CMGS: 1\r\n\r\nOK\r\n");
    QTest::newRow("CMGW good") << QByteArray("AT+CMGW=19") << good << QByteArray("\r\n+CMGW: 1\r\n\r\nOK\r\n");
    QTest::newRow("not hex") << QByteArray("AT+CMGS=19") << QByteArray("0011000B913943721436F50000AA05C8329BFDZZ")
                             << QByteArray("\r\n+CMS ERROR: 304\r\n");
    QTest::newRow("length too short") << QByteArray("AT+CMGS=18") << good << QByteArray("\r\n+CMS ERROR: 304\r\n");
    QTest::newRow("length too long") << QByteArray("AT+CMGW=20") << good << QByteArray("\r\n+CMS ERROR: 304\r\n");
    QTest::newRow("odd digits") << QByteArray("AT+CMGS=19") << good + "0" << QByteArray("\r\n+CMS ERROR: 304\r\n");
    QTest::newRow("text, not a PDU") << QByteArray("AT+CMGS=5") << QByteArray("Hello") << QByteArray("\r\n+CMS ERROR: 304\r\n");
}

void tst_phonesim::pduIsChecked()
{
    QFETCH(QByteArray, command);
    QFETCH(QByteArray, pdu);
    QFETCH(QByteArray, expected);
    Phone phone;
    phone.setEcho(false);
    phone.setFastTiming();
    QCOMPARE(exchange(phone, command + "\r"), QByteArray("\r\n> "));
    QCOMPARE(exchange(phone, pdu + char(26)), expected);
}

void tst_phonesim::phonebookUnderUcs2_data()
{
    QTest::addColumn<QByteArray>("charset");
    QTest::addColumn<QByteArray>("write");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("readBack");
    // 27.007: under UCS2 names are hex, numbers stay as they are.
    QTest::newRow("UCS2") << QByteArray("UCS2") << QByteArray("AT+CPBW=1,\"+39123\",145,\"0418\"") << QString::fromUtf8("\u0418")
                          << QByteArray("+CPBR: 1,\"+39123\",145,\"0418\"");
    // Under GSM hex digits are the digits they are, as a phone stores them.
    QTest::newRow("GSM") << QByteArray("GSM") << QByteArray("AT+CPBW=1,\"+39123\",145,\"0418\"") << QStringLiteral("0418")
                         << QByteArray("+CPBR: 1,\"+39123\",145,\"0418\"");
}

void tst_phonesim::phonebookUnderUcs2()
{
    QFETCH(QByteArray, charset);
    QFETCH(QByteArray, write);
    QFETCH(QString, name);
    QFETCH(QByteArray, readBack);
    Phone phone;
    phone.setEcho(false);
    phone.setFastTiming();
    QCOMPARE(exchange(phone, "AT+CSCS=\"" + charset + "\"\r"), QByteArray("\r\nOK\r\n"));
    QCOMPARE(exchange(phone, write + "\r"), QByteArray("\r\nOK\r\n"));
    QCOMPARE(phonebooksOf(phone).memory("SM").entries.value(1).name, name);
    QCOMPARE(exchange(phone, "AT+CPBR=1\r"), "\r\n" + readBack + "\r\n\r\nOK\r\n");
    // Letters that are no dial characters make no number.
    QCOMPARE(exchange(phone, "AT+CPBW=2,\"12x\",145,\"0041\"\r"), QByteArray("\r\nERROR\r\n"));
}

// A phone answers every string field in the set chosen last: plain under
// GSM, in UCS-2 hexadecimal under UCS2 (a real capture: "+CSCA:
// 002B0039003700320035...,145"); codes and numbers of a phonebook stay plain.
void tst_phonesim::stringFieldsInTheSetChosen_data()
{
    QTest::addColumn<QByteArray>("command");
    QTest::addColumn<QByteArray>("prefix"); // of the answer's line
    QTest::addColumn<QString>("text");      // the field, as text
    QTest::newRow("service centre") << QByteArray("AT+CSCA?") << QByteArray("+CSCA: ") << QStringLiteral("+393359609600");
    QTest::newRow("operator, long name") << QByteArray("AT+COPS?") << QByteArray("+COPS: 0,0,") << QStringLiteral("I TIM");
    QTest::newRow("operator table") << QByteArray("AT+COPN") << QByteArray("+COPN: \"22201\",") << QStringLiteral("I TIM");
    QTest::newRow("network search") << QByteArray("AT+COPS=?") << QByteArray("+COPS: (2,") << QStringLiteral("I TIM");
    QTest::newRow("USSD") << QByteArray("ATD*123#;") << QByteArray("+CUSD: 0,") << QStringLiteral("Credito residuo: 5,00 EUR");
    QTest::newRow("phonebook name") << QByteArray("AT+CPBR=1") << QByteArray("+CPBR: 1,\"+391\",145,") << QStringLiteral("Anna");
}

void tst_phonesim::stringFieldsInTheSetChosen()
{
    QFETCH(QByteArray, command);
    QFETCH(QByteArray, prefix);
    QFETCH(QString, text);
    for (const QByteArray set : {"GSM", "UCS2"}) {
        Phone phone;
        phone.setEcho(false);
        phone.setFastTiming();
        phonebooksOf(phone).memory("SM").entries.insert(1, {QStringLiteral("+391"), 145, QStringLiteral("Anna")});
        QCOMPARE(exchange(phone, "AT+CSCS=\"" + set + "\"\r"), QByteArray("\r\nOK\r\n"));
        const QByteArray field = set == "UCS2" ? toUcs2Hex(text) : text.toLatin1();
        const QByteArray reply = exchange(phone, command + "\r", 5000);
        QVERIFY2(reply.contains("\r\n" + prefix + '"' + field + '"'), reply.constData());
    }
}

// A service centre given under UCS2 is read in it; one that is no UCS-2
// text is refused and changes nothing.
void tst_phonesim::serviceCentreWrittenInTheSetChosen()
{
    Phone phone;
    phone.setEcho(false);
    phone.setFastTiming();
    QCOMPARE(exchange(phone, "AT+CSCS=\"UCS2\"\r"), QByteArray("\r\nOK\r\n"));
    QCOMPARE(exchange(phone, "AT+CSCA=\"002B00330039003300340030\",145\r"), QByteArray("\r\nOK\r\n"));
    QVERIFY(exchange(phone, "AT+CSCA=\"+3934\",145\r").contains("ERROR"));
    QCOMPARE(exchange(phone, "AT+CSCS=\"GSM\"\r"), QByteArray("\r\nOK\r\n"));
    QCOMPARE(exchange(phone, "AT+CSCA?\r"), QByteArray("\r\n+CSCA: \"+39340\",145\r\n\r\nOK\r\n"));
}

void tst_phonesim::obexModeOnTheModelsThatHaveIt()
{
    Phone s55(ModelProfile::builtIn(QStringLiteral("s55")));
    s55.setEcho(false);
    s55.setFastTiming();
    QCOMPARE(exchange(s55, "AT^SQWE=3\r"), QByteArray("\r\nOK\r\n"));
    QVERIFY(ObexFrontEnd::of(s55).active());
    QVERIFY(!ObexFrontEnd::of(s55).framed());
    // AT text is no longer answered.
    QCOMPARE(exchange(s55, "AT\r", 200), QByteArray());

    // The older models speak it with the maker's framing, switched on by
    // their own command; the plain switch is refused.
    Phone s45;
    s45.setEcho(false);
    s45.setFastTiming();
    QCOMPARE(exchange(s45, "AT^SQWE=3\r"), QByteArray("\r\nERROR\r\n"));
    QCOMPARE(exchange(s45, "AT^SBFB=1\r"), QByteArray("\r\nOK\r\n"));
    QVERIFY(ObexFrontEnd::of(s45).active());
    QVERIFY(ObexFrontEnd::of(s45).framed());

    // A model without OBEX refuses both.
    Phone c62(ModelProfile::builtIn(QStringLiteral("c62")));
    c62.setEcho(false);
    c62.setFastTiming();
    QCOMPARE(exchange(c62, "AT^SQWE=3\r"), QByteArray("\r\nERROR\r\n"));
    QCOMPARE(exchange(c62, "AT^SBFB=1\r"), QByteArray("\r\nERROR\r\n"));
    QVERIFY(!ObexFrontEnd::of(c62).active());
    QCOMPARE(exchange(c62, "AT^SQWE=0\r"), QByteArray("\r\nOK\r\n"));
}

void tst_phonesim::faultsAfterSomeCommands()
{
    Phone phone;
    phone.setEcho(false);
    phone.setFastTiming();
    phone.setSilentAfter(1);
    QCOMPARE(exchange(phone, "AT\r"), QByteArray("\r\nOK\r\n"));
    QCOMPARE(exchange(phone, "AT\r", 200), QByteArray());
    QCOMPARE(exchange(phone, "AT+CGMI\r", 200), QByteArray());

    Phone cut;
    cut.setFastTiming();
    cut.setEcho(false);
    cut.setCutAfter(2);
    int cuts = 0;
    connect(&cut, &Phone::lineCut, this, [&cuts] { ++cuts; });
    QCOMPARE(exchange(cut, "AT\r"), QByteArray("\r\nOK\r\n"));
    QCOMPARE(exchange(cut, "AT\r"), QByteArray("\r\nOK\r\n"));
    QCOMPARE(cuts, 0);
    QCOMPARE(exchange(cut, "AT\r", 200), QByteArray());
    QCOMPARE(cuts, 1);
}

void tst_phonesim::garbageBeforeEveryReply()
{
    Phone phone;
    phone.setEcho(false);
    phone.setFastTiming();
    phone.setGarbageBeforeReplies(QByteArray("\xff\x00", 2));
    QCOMPARE(exchange(phone, "AT\r"), QByteArray("\xff\x00\r\nOK\r\n", 8));
}

void tst_phonesim::realisticContent()
{
    ModelProfile profile = ModelProfile::builtIn(QStringLiteral("s45"));
    QVERIFY(profile.addContent(QStringLiteral("default")));
    Phone phone(profile);
    phone.setEcho(false);
    phone.setFastTiming();
    SimPhonebooks &books = phonebooksOf(phone);
    QVERIFY(books.memory("SM").entries.size() >= 24);
    QCOMPARE(books.memory("SM").entries.value(7).name, QString::fromUtf8("\u0418\u0432\u0430\u043d \u041f\u0435\u0442\u0440\u043e\u0432"));
    QVERIFY(!books.memory("RC").entries.isEmpty());
    QVERIFY(!books.memory("MC").entries.isEmpty());
    QVERIFY(!books.memory("LD").entries.isEmpty());
    for (const QByteArray &code : {QByteArray("SM"), QByteArray("ME")}) {
        for (const auto &[location, entry] : books.memory(code).entries.asKeyValueRange())
            QVERIFY2(entry.name.size() <= books.memory(code).maxNameLen, qPrintable(entry.name));
    }
    // Received, sent and long messages, as PDUs in both memories.
    QVERIFY(profile.value("sms.sm.1").startsWith("1,"));
    QVERIFY(profile.value("sms.sm.4").startsWith("3,"));
    QVERIFY(profile.value("sms.me.1").contains("0500032A0201"));
    QVERIFY(profile.value("sms.me.2").contains("0500032A0202"));
    // What the model file says itself wins.
    ModelProfile own = ModelProfile::builtIn(QStringLiteral("s45"));
    own.setValue("pb.sm.1", "+391,145,Mine");
    QVERIFY(own.addContent(QStringLiteral("default")));
    QCOMPARE(own.value("pb.sm.1"), QByteArray("+391,145,Mine"));
}

void tst_phonesim::advertisedEqualsServed_data()
{
    // Every model file: the object types its "objects" line gives are the
    // ones AT^SBNR=? and AT^SBNW=? list, and the ones served, over exactly
    // those slots. The S45 family keeps bitmaps, melodies, address-book
    // cards and reminders in slots; the x55 and x65 their melodies, and
    // the cards of their IrMC address book (slot n the entry of luid n + 1);
    // their pictures and calendar are on the file system and in IrMC.
    QTest::addColumn<QString>("model");
    for (const QString &name : ModelProfile::builtInNames())
        QTest::newRow(qPrintable(name)) << name;
}

void tst_phonesim::advertisedEqualsServed()
{
    QFETCH(QString, model);
    Phone phone(ModelProfile::builtIn(model));
    const QByteArray listed = phone.profile().value("objects");
    const QByteArray ok = "\r\n\r\nOK\r\n";
    if (listed.isEmpty()) {
        QCOMPARE(phone.answer("AT^SBNR=?"), QByteArray("\r\nERROR\r\n"));
    } else {
        QCOMPARE(phone.answer("AT^SBNR=?"), "\r\n^SBNR: " + listed + ok);
        QCOMPARE(phone.answer("AT^SBNW=?"), "\r\n^SBNW: " + listed + ok);
    }
    // Each type listed is served over its slots (a reply or an empty slot),
    // and refused past them; each type not listed is refused.
    static const QRegularExpression entry(QStringLiteral(R"re(\("(\w+)",\((\d+)-(\d+)\)\))re"));
    QStringList served;
    for (auto m = entry.globalMatch(QString::fromLatin1(listed)); m.hasNext();) {
        const auto match = m.next();
        served << match.captured(1);
        const QByteArray type = "AT^SBNR=\"" + match.captured(1).toLatin1() + "\",";
        for (const QString &slot : {match.captured(2), match.captured(3)}) {
            const QByteArray reply = phone.answer(type + slot.toLatin1());
            QVERIFY2(reply.endsWith("\r\nOK\r\n"), (type + slot.toLatin1() + ": " + reply).constData());
        }
        const QByteArray past = phone.answer(type + QByteArray::number(match.captured(3).toInt() + 1));
        QVERIFY2(!past.endsWith("\r\nOK\r\n"), past.constData());
    }
    for (const char *type : {"bmp", "mid", "vcf", "vcs"}) {
        if (!served.contains(QLatin1String(type)))
            QCOMPARE(phone.answer(QByteArray("AT^SBNR=\"") + type + "\",1"), QByteArray("\r\nERROR\r\n"));
    }
    // The x65 phones take the framed protocol of the data-cable programs,
    // as the x55 do.
    if (model == u"s55" || model == u"s65")
        QCOMPARE(phone.answer("AT^SBFB=?"), "\r\n^SBFB: (0,1)" + ok);
}

void tst_phonesim::phoneThatListsNoSlotsStillServesThem()
{
    // "objectlist = refused": the test forms answer ERROR, the slots are
    // served as before, and past the last one, with numeric error reports,
    // the index is invalid (+CME ERROR: 21).
    Phone phone(ModelProfile::builtIn(QStringLiteral("s45")));
    phone.profile().setValue("objectlist", "refused");
    phone.setCmee(1);
    QCOMPARE(phone.answer("AT^SBNR=?"), QByteArray("\r\nERROR\r\n"));
    QCOMPARE(phone.answer("AT^SBNW=?"), QByteArray("\r\nERROR\r\n"));
    QVERIFY(phone.answer("AT^SBNR=\"vcf\",3").startsWith("\r\n^SBNR: \"vcf\",3,1,"));
    QCOMPARE(phone.answer("AT^SBNR=\"vcf\",501"), QByteArray("\r\n+CME ERROR: 21\r\n"));
}

void tst_phonesim::cardsOfTheAddressBookBySlot_data()
{
    QTest::addColumn<QString>("model");
    QTest::newRow("S55") << "s55";
    QTest::newRow("S65") << "s65";
}

void tst_phonesim::cardsOfTheAddressBookBySlot()
{
    // The object command reads the cards the IrMC address book holds (slot
    // 0 the entry of luid 1): the same contacts both ways in.
    QFETCH(QString, model);
    Phone phone(ModelProfile::builtIn(model));
    const QByteArray reply = phone.answer("AT^SBNR=\"vcf\",0");
    QVERIFY2(reply.startsWith("\r\n^SBNR: \"vcf\",0,1,"), reply.constData());
    const QList<QByteArray> lines = reply.split('\n');
    QByteArray card;
    for (const QByteArray &line : lines) {
        const QByteArray text = line.trimmed();
        if (!text.isEmpty() && !text.startsWith("^SBNR:") && text != "OK")
            card += QByteArray::fromHex(text);
    }
    QVERIFY2(card.startsWith("BEGIN:VCARD\r\n") && card.contains("X-IRMC-LUID:1\r\n"), card.constData());
    QVERIFY(phone.answer("AT^SBNR=\"vcf\",999").endsWith("\r\nOK\r\n")); // an empty slot
}

void tst_phonesim::cardsRefusedAndChangedOnTheHandset()
{
    // A phone that will not store the next card answers a plain ERROR after
    // its last part, numeric error codes or not, and keeps the card it had;
    // the handset's user stores and empties slots between two commands.
    Phone phone;
    phone.setEcho(false);
    phone.setFastTiming();
    phone.setCmee(1);
    SimContactSlots &book = contactSlotsOf(phone);
    book.lastSlot = 10;
    const QByteArray rossi = "BEGIN:VCARD\r\nVERSION:1.0\r\nN:Rossi;Mario\r\nEND:VCARD\r\n";
    const QByteArray bianchi = "BEGIN:VCARD\r\nVERSION:1.0\r\nN:Bianchi;Sara\r\nEND:VCARD\r\n";
    book.cards = {{3, rossi}};
    book.refuseCards = 1;
    QCOMPARE(exchange(phone, "AT^SBNW=\"vcf\",3,1,1\r"), QByteArray("\r\n> "));
    QCOMPARE(exchange(phone, bianchi.toHex().toUpper() + "\x1a"), QByteArray("\r\nERROR\r\n"));
    QCOMPARE(book.cards.value(3), rossi);
    QCOMPARE(exchange(phone, "AT^SBNW=\"vcf\",3,1,1\r"), QByteArray("\r\n> "));
    QCOMPARE(exchange(phone, bianchi.toHex().toUpper() + "\x1a"), QByteArray("\r\nOK\r\n"));
    QCOMPARE(book.cards.value(3), bianchi);

    book.handsetStores(4, rossi);
    QVERIFY(exchange(phone, "AT^SBNR=\"vcf\",4\r").contains(rossi.toHex().toUpper()));
    book.handsetEmpties(3);
    QCOMPARE(exchange(phone, "AT^SBNR=\"vcf\",3\r"), QByteArray("\r\nOK\r\n"));
}

void tst_phonesim::heldAnswersWaitForResume()
{
    // Held, the phone takes commands and says nothing; resumed, everything
    // it owes goes out in order, after the delay given, on its own clock.
    Phone phone;
    phone.setEcho(false);
    phone.setFastTiming();
    QByteArray got;
    QList<qint64> at;
    QElapsedTimer clock;
    connect(&phone, &Phone::output, this, [&](const QByteArray &b) {
        got += b;
        at << clock.elapsed();
    });
    clock.start();
    phone.holdAnswers();
    phone.feed("AT+CMEE=1\r");
    phone.feed("AT+FOO\r");
    QTest::qWait(100);
    QVERIFY(got.isEmpty());
    QVERIFY(phone.outputPending());
    const qint64 resumed = clock.elapsed();
    phone.resumeAnswers(200);
    QVERIFY(!phone.holdingAnswers());
    QTRY_COMPARE_WITH_TIMEOUT(got, QByteArray("\r\nOK\r\n\r\nERROR\r\n"), 5000);
    QVERIFY2(at.constFirst() >= resumed + 199, qPrintable(QString::number(at.constFirst() - resumed)));
}

void tst_phonesim::answersBeforeTheHoldGoOut()
{
    // What the phone said before it held goes out on its own time; what it
    // says while it holds waits for the resume, and after the resume it
    // answers as ever.
    Phone phone;
    phone.setEcho(false);
    phone.setFastTiming();
    phone.setReplyDelay(50);
    QByteArray got;
    connect(&phone, &Phone::output, this, [&got](const QByteArray &b) { got += b; });
    phone.feed("AT\r");
    phone.holdAnswers();
    phone.feed("AT+FOO\r");
    QTRY_COMPARE_WITH_TIMEOUT(got, QByteArray("\r\nOK\r\n"), 3000);
    QTest::qWait(100);
    QCOMPARE(got, QByteArray("\r\nOK\r\n"));
    phone.resumeAnswers(0);
    phone.setReplyDelay(0);
    phone.feed("AT+CGMI\r");
    QTRY_COMPARE_WITH_TIMEOUT(got, QByteArray("\r\nOK\r\n\r\nERROR\r\n\r\nSIEMENS\r\n\r\nOK\r\n"), 3000);
}

void tst_phonesim::operatorFormatsAsListed_data()
{
    QTest::addColumn<QString>("model");
    QTest::addColumn<QList<int>>("formats");
    QTest::newRow("S45") << "s45" << QList<int>{0, 2};
    QTest::newRow("S55") << "s55" << QList<int>{0, 1, 2};
    QTest::newRow("S65") << "s65" << QList<int>{0, 1, 2};
}

void tst_phonesim::operatorFormatsAsListed()
{
    // The operator formats AT+COPS=? lists are the ones AT+COPS=3,<f>
    // takes, and AT+COPS? then answers in that format.
    QFETCH(QString, model);
    QFETCH(QList<int>, formats);
    Phone phone(ModelProfile::builtIn(model));
    phone.setEcho(false);
    phone.setFastTiming();
    QByteArray list;
    for (int f : formats)
        list += (list.isEmpty() ? "" : ",") + QByteArray::number(f);
    const QByteArray search = exchange(phone, "AT+COPS=?\r", 6000);
    QVERIFY2(search.contains("),(" + list + ")\r\n"), search.constData());
    for (int f = 0; f <= 3; ++f) {
        const QByteArray reply = exchange(phone, "AT+COPS=3," + QByteArray::number(f) + "\r");
        if (!formats.contains(f)) {
            QCOMPARE(reply, QByteArray("\r\nERROR\r\n"));
            continue;
        }
        QCOMPARE(reply, QByteArray("\r\nOK\r\n"));
        const QByteArray query = exchange(phone, "AT+COPS?\r");
        QVERIFY2(query.startsWith("\r\n+COPS: 0," + QByteArray::number(f) + ",\""), query.constData());
    }
}

void tst_phonesim::gprsStatus_data()
{
    QTest::addColumn<QString>("model");
    QTest::addColumn<bool>("gprs");
    QTest::newRow("S45") << "s45" << true;
    QTest::newRow("S65") << "s65" << true;
    QTest::newRow("S35, no GPRS") << "s35" << false;
}

void tst_phonesim::gprsStatus()
{
    QFETCH(QString, model);
    QFETCH(bool, gprs);
    Phone phone(ModelProfile::builtIn(model));
    const QByteArray ok = "\r\n\r\nOK\r\n";
    if (!gprs) {
        for (const char *command : {"AT+CGREG=?", "AT+CGREG?", "AT+CGATT?"})
            QCOMPARE(phone.answer(command), QByteArray("\r\nERROR\r\n"));
        return;
    }
    const QByteArray area = phone.profile().value("area"), cell = phone.profile().value("cell");
    QCOMPARE(phone.answer("AT+CGREG=?"), "\r\n+CGREG: (0-2)" + ok);
    QCOMPARE(phone.answer("AT+CGREG?"), "\r\n+CGREG: 0,1" + ok);
    QCOMPARE(phone.answer("AT+CGREG=2"), QByteArray("\r\nOK\r\n"));
    QCOMPARE(phone.answer("AT+CGREG?"), "\r\n+CGREG: 2,1,\"" + area + "\",\"" + cell + "\"" + ok);
    QCOMPARE(phone.answer("AT+CGREG=3"), QByteArray("\r\nERROR\r\n")); // +CME ERROR: 4 under AT+CMEE=0
    QCOMPARE(phone.answer("AT+CGATT=?"), "\r\n+CGATT: (0,1)" + ok);
    QCOMPARE(phone.answer("AT+CGATT?"), "\r\n+CGATT: 1" + ok);
    QCOMPARE(phone.answer("AT+CGATT=0;+CGATT?"), "\r\n+CGATT: 0" + ok);
}

QTEST_GUILESS_MAIN(tst_phonesim)
#include "tst_phonesim.moc"
