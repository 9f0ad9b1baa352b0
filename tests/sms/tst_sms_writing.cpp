// Sending, storing, sending from storage and deleting SMS on the simulated
// phone through the program's own link: the exact wire bytes and time-outs
// of a send, a long message part by part, the retry after an error, silence
// and a cut link in the middle of a long send and of a store (reported as
// failure, nothing marked sent or stored that the phone did not confirm,
// the table read again so that it agrees with the phone), Cancel, the room
// rule of a store, a part that fails to store, the long message sent from
// storage and deleted as a whole, and a deletion refused while not
// connected.

#include "sms_bench.h"

#include "link/at_engine.h"
#include "link/at_link.h"
#include "link/indications.h"
#include "sms/sms_reader.h"
#include "sms/sms_replies.h"
#include "sms/sms_sending.h"
#include "sms/sms_services.h"
#include "sms/sms_storing.h"

#include <QTimer>
#include <QTest>

using LinkFixture::Kind;
using PhoneSim::SimSms;
using PhoneSim::SimSmsStore;
using SmsBench::Bench;

namespace {

// Tick handed to the link fixture before every test. The Cancel tests click after 150 ms, three
// times this value, and the send must still be waiting then, so change the two together.
constexpr int TickMs = 50;
// Ctrl-Z closes the PDU after the "> " prompt. The program sends a carriage return after it, so
// byte comparisons need both.
constexpr char CtrlZ = 26;

const QString kSmsc = QStringLiteral("+393401234567");
const QString kTo = QStringLiteral("+39347123456");

QString select(const char *memory)
{
    // arg() replaces every "%1" at once, so one argument fills all three places. AT+CPMS takes a
    // memory for reading and deleting, one for writing and sending, and one for receiving; the
    // program moves them together.
    return QStringLiteral("AT+CPMS=\"%1\",\"%1\",\"%1\"").arg(QLatin1String(memory));
}

QString announce(const QString &pdu)
{
    // AT+CMGS announces the length in octets without the leading service centre field, so half the
    // length of the hex string would be too much.
    return QStringLiteral("AT+CMGS=%1").arg(SmsReplies::TpduLength(pdu));
}

// The SMS the composer hands over, encoded as the writers encode it.
QStringList partsOf(const QString &text)
{
    // The bytes match what the program sends for the same text only while the recipient is kTo and
    // the concatenation reference is the one pinned in init().
    return SmsBench::submitPdus(text, kTo);
}

bool slotIsEmpty(int slot)
{
    const SmsRecord &r = SmsTable[size_t(slot)];
    // An empty slot has RifConc -1, not 0, because 0 is a valid concatenation reference. Parte is
    // 0 since real parts count from 1.
    return r.dataIsBlank() && r.Lunghezza == 0 && r.Testo.isEmpty() && r.RifConc == -1 && r.Parte == 0;
}

// Fills every location of a memory of the phone.
void fill(PhoneSim::SimSmsMemory &memory, int count)
{
    // Locations count from 1 as on a phone. The capacity is left alone, so a memory is full only
    // when count equals it: noRoomSendsNothing puts 1 message into 2 places. The text carries the
    // location number, which is how the deletion tests recognise "m3". Status 1 is received and
    // read.
    for (int k = 1; k <= count; ++k)
        memory.messages.insert(k, SimSms{1, SmsBench::deliverPdu(QStringLiteral("m%1").arg(k))});
}

} // namespace

// Qt Test runs each private slot as a test and takes the rows from the slot of the same name
// ending in _data. init() and cleanup() run around every row, which matters because the program
// keeps its state in globals such as SmsTable, SmsTableLoaded, Connected and LastResult. A test
// prepares the simulated phone, makes one call of the program, then compares the lines and PDUs
// the phone got, the table and the phone's own memories.
class tst_sms_writing : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void sendOne_data() { LinkFixture::addKindRows(); }
    void sendOne();
    void sendReadsTheServiceCentreFirst();
    void sendLong();
    void retryAfterAnError();
    void twoErrorsFailThePartOnly();
    void noAnswerIsNotSent_data();
    void noAnswerIsNotSent();
    void cutLinkDuringALongSend();
    void bareOkIsNotSent();
    void cancelStopsTheSend();
    void cancelBeforeThePrompt();
    void unencodableTextSendsNothing();
    void indicationDuringASend();

    void storeComposed();
    void storeInTheSim();
    void noRoomSendsNothing();
    void storeLong();
    void storePartFails_data();
    void storePartFails();
    void cutLinkDuringAStore();
    void storeReceivedMessage();
    void phoneRefusesAStatusOfAnotherType();

    void sendFromStorage();
    void sendLongFromStorage();
    void sendFromStorageRefused();
    void sendFromStorageOtherPartFails();
    void sendFromStorageNotConnected();

    void deleteOne();
    void deleteLong();
    void deletedSlotTakesTheNextStore();
    void deletionRefused_data();
    void deletionRefused();
    void deletionNotConnected();

private:
    // Reads the phone's memories into the table and forgets the commands.
    void readTable(Bench &bench);
};

void tst_sms_writing::init()
{
    LinkFixture::resetLinkLayer(TickMs);
    // With the number known and marked as loaded, a send starts directly with AT+CMGS. Without
    // these two lines it would ask AT+CSCA? first and the expected command lists would be one line
    // short.
    SmscNumber = kSmsc;
    SmscLoaded = true;
    // A fixed reference makes long messages reproducible: the parts computed by partsOf() can be
    // compared byte for byte with those sent, and storeLong finds the same value again in RefID().
    Modulo1::SetConcatReferenceSource([] { return quint16(0xBEEF); });
}

void tst_sms_writing::cleanup()
{
    // An empty function takes the fixed reference away, so that it does not outlive the test.
    Modulo1::SetConcatReferenceSource({});
}

void tst_sms_writing::readTable(Bench &bench)
{
    // The link must be open by now. Clearing the record afterwards lets a test count commands from
    // zero, so bench.sent[0] is the first command of the call under test.
    Modulo1::ReadSmsMemory();
    QVERIFY(SmsTableLoaded);
    bench.clear();
}

void tst_sms_writing::sendOne()
{
    QFETCH(Kind, kind);
    Bench bench(kind);
    QVERIFY(bench.link.open());
    QString vp = QStringLiteral("A7");

    // The last argument is the text for the wait window. Empty here, it gives the standard
    // "Sending SMS" checked below; the next test passes its own.
    QVERIFY(Modulo1::SendSmsPdu(QString::fromUtf8("Costa 5\u20ACe"), kTo, vp, false, QStringLiteral("00"), QString()));

    // The PDU has 30 octets. The first 8 are the service centre field, a length octet and the 7 it
    // counts, which leaves the 22 announced in AT+CMGS=22. The validity "A7" handed in shows up
    // unchanged before the text length.
    const QByteArray pdu = "079193431032547691FF0B919343173254F60000A709C3F79C1E06D53665";
    QCOMPARE(bench.link.phone.receivedBytes(), "AT+CMGS=22\r" + pdu + CtrlZ + '\r');
    QCOMPARE(bench.store().sent, QList<QByteArray>{pdu});
    // Two waits with separate limits: 10 for the prompt after the command, 30 for the confirmation
    // after the PDU, when the phone has to reach the network.
    QCOMPARE(bench.timeouts(), QList<int>{10});
    QCOMPARE(bench.dataTimeouts(), QList<int>{30});
    QCOMPARE(bench.sent[0].waitMessage, QStringLiteral("Sending SMS"));
    QVERIFY(bench.sent[0].cancelOffered);
    QVERIFY(!WaitWindow::IsShown());
}

void tst_sms_writing::sendReadsTheServiceCentreFirst()
{
    Bench bench;
    QVERIFY(bench.link.open());
    // Both are reset: the flag makes the program ask the phone, and the cleared number proves that
    // the one in the PDU comes from the answer.
    SmscLoaded = false;
    SmscNumber.clear();
    QString vp = QStringLiteral("FF");

    QVERIFY(Modulo1::SendSmsPdu(QStringLiteral("Hi"), kTo, vp, false, QStringLiteral("00"), QStringLiteral("Wait")));

    QCOMPARE(bench.lines(), (QStringList{QStringLiteral("AT+CSCA?"), QStringLiteral("AT+CMGS=16")}));
    // Index 1, because the question for the service centre is command 0.
    QCOMPARE(bench.sent[1].waitMessage, QStringLiteral("Wait"));
    // The phone's service centre +393359609600 leads the PDU.
    QCOMPARE(bench.data(), QStringList{QStringLiteral("079193339506690091FF0B919343173254F60000FF02C834")});
}

void tst_sms_writing::sendLong()
{
    Bench bench;
    QVERIFY(bench.link.open());
    const QString text = SmsBench::alphabetText(400);
    const QStringList parts = partsOf(text);
    // A 7-bit SMS holds 160 characters, fewer once each part carries a concatenation header, so
    // 400 characters need three parts and the 200 used elsewhere need two.
    QCOMPARE(parts.size(), 3);
    QString vp = QStringLiteral("FF");

    QVERIFY(Modulo1::SendSmsPdu(text, kTo, vp, false, QStringLiteral("00"), QString()));

    QCOMPARE(bench.lines(), (QStringList{announce(parts[0]), announce(parts[1]), announce(parts[2])}));
    // A full part: 14 octets from the first TPDU octet to the text length, plus the maximum of 140
    // octets of user data, make 154.
    QCOMPARE(bench.lines().first(), QStringLiteral("AT+CMGS=154"));
    QCOMPARE(bench.data(), parts);
    QCOMPARE(bench.store().sent.size(), 3);
    QCOMPARE(bench.timeouts(), (QList<int>{10, 10, 10}));
    QCOMPARE(bench.dataTimeouts(), (QList<int>{30, 30, 30}));
}

void tst_sms_writing::retryAfterAnError()
{
    Bench bench;
    QVERIFY(bench.link.open());
    bench.store().faultOnData(1, SimSmsStore::Fault::Error);
    QString vp = QStringLiteral("FF");

    QVERIFY(Modulo1::SendSmsPdu(QStringLiteral("Hi"), kTo, vp, false, QStringLiteral("00"), QString()));

    QCOMPARE(bench.lines(), (QStringList{QStringLiteral("AT+CMGS=16"), QStringLiteral("AT+CMGS=16")}));
    // Both PDUs reached the phone but one message went out. An error is a definite answer, so
    // repeating cannot deliver the message twice.
    QCOMPARE(bench.data().size(), 2);
    QCOMPARE(bench.store().sent.size(), 1);
}

void tst_sms_writing::twoErrorsFailThePartOnly()
{
    Bench bench;
    QVERIFY(bench.link.open());
    const QString text = SmsBench::alphabetText(200);
    const QStringList parts = partsOf(text);
    bench.store().faultOnData(1, SimSmsStore::Fault::Error);
    bench.store().faultOnData(2, SimSmsStore::Fault::Error);
    QString vp = QStringLiteral("FF");

    QVERIFY(!Modulo1::SendSmsPdu(text, kTo, vp, false, QStringLiteral("00"), QString()));

    // One retry and no more, then the send goes on with part 2. The call still returns false,
    // although one part went out.
    QCOMPARE(bench.lines(), (QStringList{announce(parts[0]), announce(parts[0]), announce(parts[1])}));
    QCOMPARE(bench.store().sent, QList<QByteArray>{parts[1].toLatin1()});
}

void tst_sms_writing::noAnswerIsNotSent_data()
{
    QTest::addColumn<SimSmsStore::Fault>("fault");
    QTest::addColumn<int>("sentByPhone");
    QTest::newRow("silence") << SimSmsStore::Fault::Silence << 0;
    // The phone has sent the part but its confirmation never arrives. For the program this looks
    // just like the silence row, and a retry here would deliver the part twice.
    QTest::newRow("sent, answer lost") << SimSmsStore::Fault::AnswerLost << 1;
}

void tst_sms_writing::noAnswerIsNotSent()
{
    QFETCH(SimSmsStore::Fault, fault);
    QFETCH(int, sentByPhone);
    Bench bench;
    QVERIFY(bench.link.open());
    const QString text = SmsBench::alphabetText(200);
    bench.store().faultOnData(1, fault);
    QString vp = QStringLiteral("FF");

    QVERIFY(!Modulo1::SendSmsPdu(text, kTo, vp, false, QStringLiteral("00"), QString()));

    // Not tried again (it may have gone), and no later part goes out.
    QCOMPARE(bench.lines().size(), 1);
    // The two rows differ on the phone's side alone; the program must behave the same in both.
    QCOMPARE(bench.store().sent.size(), sentByPhone);
    QVERIFY(!WaitWindow::IsShown());
}

void tst_sms_writing::cutLinkDuringALongSend()
{
    Bench bench;
    QVERIFY(bench.link.open());
    const QString text = SmsBench::alphabetText(400);
    // The phone carries out the second data line and then the link drops. It has sent two parts,
    // yet the program has a confirmation for one and must report failure.
    bench.store().faultOnData(2, SimSmsStore::Fault::CutAfterDoing);
    QString vp = QStringLiteral("FF");

    QVERIFY(!Modulo1::SendSmsPdu(text, kTo, vp, false, QStringLiteral("00"), QString()));

    // No third announcement: after a lost link the remaining part is not tried.
    QCOMPARE(bench.lines().size(), 2);
    QCOMPARE(bench.store().sent.size(), 2);
    QVERIFY(!WaitWindow::IsShown());
}

void tst_sms_writing::bareOkIsNotSent()
{
    // A phone that ends the data line with OK but gives no message
    // reference has not confirmed the message: not sent, and not sent again.
    Bench bench;
    QVERIFY(bench.link.open());
    // The scripted prompt stands in for the simulated SMS store, so the PDU that follows is
    // handled as an ordinary command line and can be given a scripted answer too.
    bench.link.phone.script("AT+CMGS=16", "\r\n> ");
    const QString pdu = partsOf(QStringLiteral("Hi")).value(0);
    // Matching by prefix is needed because the line the phone reads ends with Ctrl-Z after the
    // PDU. Eight hex digits are enough to tell it from the AT command.
    bench.link.phone.script(pdu.left(8).toLatin1(), "\r\nOK\r\n", 1, PhoneSim::Phone::Match::Prefix);
    QString vp = QStringLiteral("FF");

    QVERIFY(!Modulo1::SendSmsPdu(QStringLiteral("Hi"), kTo, vp, false, QStringLiteral("00"), QString()));

    // The data line went once (scripted, the phone read it as a line).
    QCOMPARE(bench.lines().count(QStringLiteral("AT+CMGS=16")), 1);
    // The exchange itself ended well, so the false result comes from the missing +CMGS reference
    // and not from the outcome of the reply.
    QCOMPARE(Modulo1::LastAtReply().outcome, AtOutcome::Ok);
    QVERIFY(bench.link.phone.receivedBytes().endsWith(pdu.toLatin1() + CtrlZ + '\r'));
}

void tst_sms_writing::cancelStopsTheSend()
{
    Bench bench;
    QVERIFY(bench.link.open());
    const QString text = SmsBench::alphabetText(200);
    // Silence keeps the send waiting for its confirmation, so the click arrives during the data
    // phase.
    bench.store().faultOnData(1, SimSmsStore::Fault::Silence);
    QString vp = QStringLiteral("FF");
    // Armed before the call because SendSmsPdu does not return until the send is over. The click
    // gets through only because the wait keeps processing events.
    QTimer::singleShot(150, [] { WaitWindow::pAnnulla_Click(); });

    QVERIFY(!Modulo1::SendSmsPdu(text, kTo, vp, false, QStringLiteral("00"), QString()));

    // Cancel is obeyed: no second try, no second part.
    QCOMPARE(bench.lines().size(), 1);
    QCOMPARE(bench.data().size(), 1);
    // The outcome must be Cancelled and not a time-out, which would also have stopped the send and
    // hidden a Cancel that did nothing.
    QCOMPARE(Modulo1::LastAtReply().outcome, AtOutcome::Cancelled);
}

void tst_sms_writing::cancelBeforeThePrompt()
{
    Bench bench;
    QVERIFY(bench.link.open());
    // An empty scripted answer means no prompt, so Cancel falls in the first phase, before any PDU
    // has gone.
    bench.link.phone.script("AT+CMGS=16", QByteArray());
    QString vp = QStringLiteral("FF");
    QTimer::singleShot(150, [] { WaitWindow::pAnnulla_Click(); });

    QVERIFY(!Modulo1::SendSmsPdu(QStringLiteral("Hi"), kTo, vp, false, QStringLiteral("00"), QString()));

    // No PDU follows; Esc would take a late prompt back.
    QTRY_COMPARE(bench.link.phone.receivedBytes(), QByteArray("AT+CMGS=16\r\x1b"));
    // The Esc may still be on its way when the call returns, hence the retried comparison above.
    // Once it has arrived, these two checks can be made directly.
    QVERIFY(bench.data().isEmpty());
    QVERIFY(bench.store().sent.isEmpty());
}

void tst_sms_writing::unencodableTextSendsNothing()
{
    Bench bench;
    QVERIFY(bench.link.open());
    QString vp = QStringLiteral("FF");
    // "Hi" is sent without trouble elsewhere, so it is the letter in the number that cannot be
    // encoded. The refusal comes before the first command, and no wait window stays behind.
    QVERIFY(!Modulo1::SendSmsPdu(QStringLiteral("Hi"), QStringLiteral("34x7"), vp, false, QStringLiteral("00"), QString()));
    QVERIFY(bench.lines().isEmpty());
    QVERIFY(!WaitWindow::IsShown());
}

void tst_sms_writing::indicationDuringASend()
{
    Bench bench;
    bench.memory("SM").capacity = 5;
    // Status 0 is received and unread, the state of a message that has just come in.
    bench.memory("SM").messages.insert(1, SimSms{0, SmsBench::deliverPdu(QStringLiteral("news"))});
    QVERIFY(bench.link.open());
    SmsServices::install();
    // This test does not read the phone's memories, so it sets by hand what a reading would leave:
    // the SIM size, which places the table slots, and the flag that the table is valid.
    SimSmsCapacity = 5;
    SmsTableLoaded = true;
    // The +CMTI line comes just ahead of the phone's next reply, while the send is waiting. It
    // must neither be taken for that reply nor start a reading between the command and the PDU.
    bench.link.phone.injectIntoNextReply("\r\n+CMTI: \"SM\",1\r\n", PhoneSim::Phone::Placement::BeforeReply);
    QString vp = QStringLiteral("FF");

    QVERIFY(Modulo1::SendSmsPdu(QStringLiteral("Hi"), kTo, vp, false, QStringLiteral("00"), QString()));
    QCOMPARE(bench.store().sent.size(), 1);

    // The message is read once the send is over.
    QTRY_COMPARE_WITH_TIMEOUT(bench.lines(), (QStringList{QStringLiteral("AT+CMGS=16"), select("SM"), QStringLiteral("AT+CMGR=1")}), 5000);
    // A second wait, because the command reaches the phone before its answer has been put into the
    // table.
    QTRY_COMPARE(SmsTable[1].Testo, QStringLiteral("news"));
}

void tst_sms_writing::storeComposed()
{
    Bench bench;
    fill(bench.memory("SM"), 20);
    // The SIM has 20 places, all taken, and the phone memory has 6 messages. The store asked for
    // the SIM must therefore move to phone location 7, which is table slot 20 + 7 = 27.
    bench.memory("SM").capacity = 20;
    fill(bench.memory("ME"), 6);
    QVERIFY(bench.link.open());
    readTable(bench);
    bool toSim = true;
    QString vp = QStringLiteral("FF");

    QVERIFY(Modulo1::StoreComposedSms(QStringLiteral("Hi"), kTo, vp, false, QStringLiteral("00"), 2, toSim));

    QCOMPARE(bench.lines(), (QStringList{select("ME"), QStringLiteral("AT+CMGW=16,2")}));
    // Cutting at AT+CMGW drops the bytes of the memory selection, leaving the exact write command,
    // PDU and Ctrl-Z to compare.
    QCOMPARE(bench.link.phone.receivedBytes().mid(bench.link.phone.receivedBytes().indexOf("AT+CMGW")),
             QByteArray("AT+CMGW=16,2\r079193431032547691FF0B919343173254F60000FF02C834\x1a\r"));
    QCOMPARE(bench.timeouts(), (QList<int>{6, 6}));
    QCOMPARE(bench.dataTimeouts(), QList<int>{6});
    QCOMPARE(bench.sent[0].waitMessage, QStringLiteral("Communication with phone..."));
    QVERIFY(bench.sent[0].cancelOffered);
    // The flag is passed by reference and comes back with the memory really used, here the phone
    // instead of the SIM.
    QVERIFY(!toSim);
    // LastResult holds the table slot, not the phone's own location 7.
    QCOMPARE(LastResult, QVariant(27));
    const SmsRecord &r = SmsTable[27];
    QCOMPARE(r.Stato, quint8(2));
    QCOMPARE(r.Memoria, quint8(1));
    QCOMPARE(r.Testo, QStringLiteral("Hi"));
    QCOMPARE(r.Numero, kTo);
    QCOMPARE(bench.memory("ME").messages[7].stat, 2);
    QVERIFY(!WaitWindow::IsShown());
}

void tst_sms_writing::storeInTheSim()
{
    Bench bench;
    fill(bench.memory("SM"), 3);
    QVERIFY(bench.link.open());
    readTable(bench);
    bool toSim = true;
    QString vp = QStringLiteral("FF");

    QVERIFY(Modulo1::StoreComposedSms(QStringLiteral("Hi"), kTo, vp, false, QStringLiteral("00"), 2, toSim));

    QCOMPARE(bench.lines(), (QStringList{select("SM"), QStringLiteral("AT+CMGW=16,2")}));
    QVERIFY(toSim);
    // Three messages are there already, so the new one takes location 4. SIM slots have the same
    // number as their location.
    QCOMPARE(LastResult, QVariant(4));
    QCOMPARE(SmsTable[4].Testo, QStringLiteral("Hi"));
}

void tst_sms_writing::noRoomSendsNothing()
{
    Bench bench;
    fill(bench.memory("SM"), 20);
    bench.memory("ME").capacity = 2;
    fill(bench.memory("ME"), 1);
    QVERIFY(bench.link.open());
    readTable(bench);
    bool toSim = true;
    QString vp = QStringLiteral("FF");

    // Two parts: one free phone location is not room enough.
    QVERIFY(!Modulo1::StoreComposedSms(SmsBench::alphabetText(200), kTo, vp, false, QStringLiteral("00"), 2, toSim));

    // Room is checked for all parts before the first command, so not even the memory is selected
    // and no half message is left on the phone.
    QVERIFY(bench.lines().isEmpty());
    // The choice of memory has already moved from the full SIM to the phone, although the store
    // was then refused.
    QVERIFY(!toSim);
    QVERIFY(!WaitWindow::IsShown());
}

void tst_sms_writing::storeLong()
{
    Bench bench;
    QVERIFY(bench.link.open());
    readTable(bench);
    bool toSim = true;
    QString vp = QStringLiteral("FF");
    const QString text = SmsBench::alphabetText(400);

    QVERIFY(Modulo1::StoreComposedSms(text, kTo, vp, false, QStringLiteral("00"), 2, toSim));

    const QStringList parts = partsOf(text);
    QCOMPARE(bench.data(), parts);
    // One selection serves all three writes, unlike sending from storage, which selects again
    // before each part.
    QCOMPARE(bench.lines(), (QStringList{select("SM"), QStringLiteral("AT+CMGW=%1,2").arg(SmsReplies::TpduLength(parts[0])),
                                         QStringLiteral("AT+CMGW=%1,2").arg(SmsReplies::TpduLength(parts[1])),
                                         QStringLiteral("AT+CMGW=%1,2").arg(SmsReplies::TpduLength(parts[2]))}));
    QCOMPARE(LastResult, QVariant(1));
    int object = -1;
    // The slots of the other parts are returned, without slot 1 itself, and the index of the
    // shared message object comes back through the pointer.
    QCOMPARE(Modulo1::OtherPartSlots(1, &object), (QList<int>{2, 3}));
    QVERIFY(EmsObjects[size_t(object)]->Completo());
    QCOMPARE(EmsObjects[size_t(object)]->RefID(), 0xBEEF);
    QCOMPARE(EmsObjects[size_t(object)]->Testo(), text);
}

void tst_sms_writing::storePartFails_data()
{
    QTest::addColumn<int>("failing");
    QTest::addColumn<QVariant>("lastResult");
    QTest::addColumn<QList<int>>("partsPresent"); // part numbers with slots 1 and 2
    QTest::newRow("second part") << 2 << QVariant(1) << QList<int>{1, 3};
    // LastResult follows the first part: it stays an empty string when that one fails, even though
    // parts 2 and 3 get their slots.
    QTest::newRow("first part") << 1 << QVariant(QString()) << QList<int>{2, 3};
}

void tst_sms_writing::storePartFails()
{
    QFETCH(int, failing);
    QFETCH(QVariant, lastResult);
    QFETCH(QList<int>, partsPresent);
    Bench bench;
    QVERIFY(bench.link.open());
    readTable(bench);
    // A failed store is not repeated, so data line and part number are the same here, unlike in a
    // send.
    bench.store().faultOnData(failing, SimSmsStore::Fault::Error);
    bool toSim = true;
    QString vp = QStringLiteral("FF");

    QVERIFY(!Modulo1::StoreComposedSms(SmsBench::alphabetText(400), kTo, vp, false, QStringLiteral("00"), 2, toSim));

    QCOMPARE(bench.lines().size(), 4); // selection and three parts: the others are still stored
    QCOMPARE(LastResult, lastResult);
    // The phone puts each part into its lowest free location, so a part that fails leaves no gap.
    // With part 2 failing, part 3 lands in slot 2.
    QCOMPARE(int(SmsTable[1].Parte), partsPresent[0]);
    QCOMPARE(int(SmsTable[2].Parte), partsPresent[1]);
    QVERIFY(slotIsEmpty(3));
    // One object for the stored parts, none for what failed.
    int object = -1;
    QCOMPARE(Modulo1::OtherPartSlots(1, &object), QList<int>{2});
    // The total of 3 comes from the header inside the stored parts, which is how the object knows
    // that one is missing.
    QCOMPARE(EmsObjects[size_t(object)]->Segmenti(), qint16(3));
    QCOMPARE(EmsObjects[size_t(object)]->SegmentiMancanti(), qint16(1));
    Modulo1::CountSmsByStatus();
    QCOMPARE(Modulo1::FillSmsSummary(0, 2), 1);
}

void tst_sms_writing::cutLinkDuringAStore()
{
    Bench bench(Kind::Socket);
    QVERIFY(bench.link.open());
    readTable(bench);
    // Part 2 is written and then the link drops, so phone and table disagree by one message.
    bench.store().faultOnData(2, SimSmsStore::Fault::CutAfterDoing);
    bool toSim = true;
    QString vp = QStringLiteral("FF");
    const QString text = SmsBench::alphabetText(400);

    QVERIFY(!Modulo1::StoreComposedSms(text, kTo, vp, false, QStringLiteral("00"), 2, toSim));

    // The phone holds two parts; the table knows of the one it confirmed and
    // no longer counts as read.
    QCOMPARE(bench.memory("SM").messages.size(), 2);
    QCOMPARE(SmsTable[1].Parte, quint8(1));
    QVERIFY(slotIsEmpty(2));
    // Clearing this flag is what forces a new reading. If it stayed set, slot 2 would look free
    // while the phone has a message there.
    QVERIFY(!SmsTableLoaded);
    QVERIFY(!WaitWindow::IsShown());

    // Connected again, the next read makes both agree.
    QVERIFY(bench.link.open());
    // Opening the link is the fixture's work; the test sets the program's own flag itself before
    // reading.
    Connected = true;
    Modulo1::ReadSmsMemory();
    QVERIFY(SmsTableLoaded);
    // Part 1 was known before; part 2 appears now because the phone had kept it.
    QCOMPARE(SmsTable[1].Parte, quint8(1));
    QCOMPARE(SmsTable[2].Parte, quint8(2));
    QVERIFY(slotIsEmpty(3));
}

void tst_sms_writing::storeReceivedMessage()
{
    Bench bench;
    QVERIFY(bench.link.open());
    readTable(bench);
    QString records = SmsBench::deliverPdu(QStringLiteral("kept"));
    // A copy is needed because WriteSmsToPhone rewrites its first argument, as the two checks
    // after the call show.
    const QString pdu = records;
    bool toSim = true;

    QVERIFY(Modulo1::WriteSmsToPhone(records, 1, false, toSim));

    // The rewritten record starts with the status in two digits, then the PDU, and is 352
    // characters long whatever the length of the message.
    QCOMPARE(records.size(), 352);
    QVERIFY(records.startsWith(QStringLiteral("01") + pdu));
    QCOMPARE(bench.lines(), (QStringList{select("SM"), QStringLiteral("AT+CMGW=%1,1").arg(SmsReplies::TpduLength(pdu))}));
    QCOMPARE(bench.memory("SM").messages[1].stat, 1);
    QCOMPARE(SmsTable[1].Stato, quint8(1));
    QCOMPARE(SmsTable[1].Testo, QStringLiteral("kept"));
    QVERIFY(bench.sent[0].waitMessage.isEmpty());
}

void tst_sms_writing::phoneRefusesAStatusOfAnotherType()
{
    Bench bench;
    QVERIFY(bench.link.open());
    readTable(bench);
    // A message to send stored as received: the phone refuses it.
    QString records = SmsBench::submitPdus(QStringLiteral("mixed")).first();
    bool toSim = true;

    // Status 0 means received and unread, which does not fit a PDU of the type to be sent.
    QVERIFY(!Modulo1::WriteSmsToPhone(records, 0, true, toSim));

    QVERIFY(bench.memory("SM").messages.isEmpty());
    QVERIFY(slotIsEmpty(1));
    QCOMPARE(LastResult, QVariant(QString()));
    QVERIFY(SmsTableLoaded); // an answer: the table still agrees
}

void tst_sms_writing::sendFromStorage()
{
    Bench bench;
    // With 20 SIM places, phone location 5 becomes table slot 25. The call takes the slot, while
    // the command must carry the location, hence AT+CMSS=5.
    bench.memory("SM").capacity = 20;
    const QByteArray pdu = SmsBench::submitPdus(QStringLiteral("stored")).first().toLatin1();
    bench.memory("ME").messages.insert(5, SimSms{2, pdu});
    QVERIFY(bench.link.open());
    readTable(bench);

    QVERIFY(Modulo1::SendSmsFromMemory(25));

    QCOMPARE(bench.lines(), (QStringList{select("ME"), QStringLiteral("AT+CMSS=5")}));
    QCOMPARE(bench.timeouts(), (QList<int>{6, 10}));
    QCOMPARE(bench.sent[1].waitMessage, QStringLiteral("Sending SMS"));
    QVERIFY(bench.sent[1].cancelOffered);
    // Status 2 is stored and unsent, 3 stored and sent. The table and the phone must both change.
    QCOMPARE(SmsTable[25].Stato, quint8(3));
    QCOMPARE(bench.memory("ME").messages[5].stat, 3);
    QCOMPARE(bench.store().sent, QList<QByteArray>{pdu});
}

void tst_sms_writing::sendLongFromStorage()
{
    Bench bench;
    bench.memory("SM").capacity = 20;
    const QStringList parts = SmsBench::submitPdus(SmsBench::alphabetText(400));
    for (int k = 0; k < 3; ++k)
        bench.memory("ME").messages.insert(4 + k, SimSms{2, parts[k].toLatin1()});
    QVERIFY(bench.link.open());
    readTable(bench);

    // Slot 25 holds part 2: it goes first, then parts 1 and 3, none twice.
    QVERIFY(Modulo1::SendSmsFromMemory(25));

    // The slot asked for goes first and the others follow in order of their slots. The memory is
    // selected again before each one.
    QCOMPARE(bench.lines(), (QStringList{select("ME"), QStringLiteral("AT+CMSS=5"), select("ME"), QStringLiteral("AT+CMSS=4"),
                                         select("ME"), QStringLiteral("AT+CMSS=6")}));
    QCOMPARE(bench.store().sent, (QList<QByteArray>{parts[1].toLatin1(), parts[0].toLatin1(), parts[2].toLatin1()}));
    for (int slot : {24, 25, 26})
        QCOMPARE(SmsTable[size_t(slot)].Stato, quint8(3));
}

void tst_sms_writing::sendFromStorageRefused()
{
    Bench bench;
    bench.memory("SM").capacity = 20;
    const QStringList parts = SmsBench::submitPdus(SmsBench::alphabetText(400));
    for (int k = 0; k < 3; ++k)
        bench.memory("ME").messages.insert(4 + k, SimSms{2, parts[k].toLatin1()});
    bench.link.phone.script("AT+CMSS=5", "\r\n+CMS ERROR: 500\r\n");
    QVERIFY(bench.link.open());
    readTable(bench);

    QVERIFY(!Modulo1::SendSmsFromMemory(25));

    // When the part asked for is refused, there is no retry and the others are not tried, so the
    // three slots keep status 2.
    QCOMPARE(bench.lines(), (QStringList{select("ME"), QStringLiteral("AT+CMSS=5")}));
    for (int slot : {24, 25, 26})
        QCOMPARE(SmsTable[size_t(slot)].Stato, quint8(2));
}

void tst_sms_writing::sendFromStorageOtherPartFails()
{
    Bench bench;
    bench.memory("SM").capacity = 20;
    const QStringList parts = SmsBench::submitPdus(SmsBench::alphabetText(400));
    for (int k = 0; k < 3; ++k)
        bench.memory("ME").messages.insert(4 + k, SimSms{2, parts[k].toLatin1()});
    // Location 4 is part 1, sent after the one asked for.
    bench.link.phone.script("AT+CMSS=4", "\r\nERROR\r\n");
    QVERIFY(bench.link.open());
    readTable(bench);

    QVERIFY(!Modulo1::SendSmsFromMemory(25));

    // One of the other parts failing does not stop the rest: location 6 is still sent. The call
    // returns false, but each slot shows what really happened to it.
    QCOMPARE(bench.lines().last(), QStringLiteral("AT+CMSS=6"));
    QCOMPARE(SmsTable[24].Stato, quint8(2));
    QCOMPARE(SmsTable[25].Stato, quint8(3));
    QCOMPARE(SmsTable[26].Stato, quint8(3));
}

void tst_sms_writing::sendFromStorageNotConnected()
{
    Bench bench;
    bench.memory("SM").messages.insert(1, SimSms{2, SmsBench::submitPdus(QStringLiteral("x")).first().toLatin1()});
    QVERIFY(bench.link.open());
    readTable(bench);
    // The link stays open and only the program's flag is cleared, so the refusal must come from
    // the flag.
    Connected = false;
    QVERIFY(!Modulo1::SendSmsFromMemory(1));
    QVERIFY(bench.lines().isEmpty());
    QCOMPARE(SmsTable[1].Stato, quint8(2));
}

void tst_sms_writing::deleteOne()
{
    Bench bench;
    fill(bench.memory("SM"), 4);
    QVERIFY(bench.link.open());
    readTable(bench);
    // The number of free SIM places. Comparing before and after keeps the check independent of the
    // SIM's size.
    const qint16 freeBefore = Modulo1::SmsSlotInfo(0);

    QVERIFY(Modulo1::DeleteSmsOnPhone(3, true));

    QCOMPARE(bench.lines(), (QStringList{select("SM"), QStringLiteral("AT+CMGD=3")}));
    QCOMPARE(bench.timeouts(), (QList<int>{6, 6}));
    // The wait window, with Cancel, from the first deletion on: each may
    // take its time-out.
    QCOMPARE(bench.sent[1].waitMessage, QStringLiteral("Communication with phone..."));
    QVERIFY(bench.sent[1].cancelOffered);
    QVERIFY(slotIsEmpty(3));
    QCOMPARE(Modulo1::SmsSlotInfo(0), qint16(freeBefore + 1));
    QVERIFY(!bench.memory("SM").messages.contains(3));
}

void tst_sms_writing::deleteLong()
{
    Bench bench;
    bench.memory("SM").capacity = 20;
    const QStringList parts = SmsBench::deliverPdus(SmsBench::alphabetText(400));
    for (int k = 0; k < 3; ++k)
        bench.memory("ME").messages.insert(4 + k, SimSms{1, parts[k].toLatin1()});
    QVERIFY(bench.link.open());
    readTable(bench);
    int object = -1;
    // The index has to be taken before the deletion, since afterwards the emptied slots no longer
    // lead to the object.
    Modulo1::OtherPartSlots(25, &object);
    QVERIFY(object >= 0);

    QVERIFY(Modulo1::DeleteSmsOnPhone(25, true));

    // The same order as in sending from storage: the slot asked for, then the other parts, with a
    // selection before each.
    QCOMPARE(bench.lines(), (QStringList{select("ME"), QStringLiteral("AT+CMGD=5"), select("ME"), QStringLiteral("AT+CMGD=4"),
                                         select("ME"), QStringLiteral("AT+CMGD=6")}));
    QCOMPARE(bench.sent[1].waitMessage, QStringLiteral("Communication with phone..."));
    QCOMPARE(bench.sent[3].waitMessage, QStringLiteral("Communication with phone..."));
    QVERIFY(bench.sent[3].cancelOffered);
    for (int slot : {24, 25, 26})
        QVERIFY(slotIsEmpty(slot));
    // The shared message object goes too, or a message without any slots would remain.
    QVERIFY(!EmsObjects[size_t(object)].has_value());
    QVERIFY(bench.memory("ME").messages.isEmpty());
    QVERIFY(!WaitWindow::IsShown());
}

void tst_sms_writing::deletedSlotTakesTheNextStore()
{
    Bench bench;
    fill(bench.memory("SM"), 20);
    QVERIFY(bench.link.open());
    readTable(bench);
    // All 20 SIM places are taken, so without the deletion the store below would go to the phone
    // memory.
    QCOMPARE(Modulo1::SmsSlotInfo(0), qint16(0));

    QVERIFY(Modulo1::DeleteSmsOnPhone(5, false));
    bool toSim = true;
    QString vp = QStringLiteral("FF");
    QVERIFY(Modulo1::StoreComposedSms(QStringLiteral("again"), kTo, vp, false, QStringLiteral("00"), 2, toSim));

    // The freed SIM location takes it, as on the phone.
    QVERIFY(toSim);
    QCOMPARE(LastResult, QVariant(5));
    QCOMPARE(SmsTable[5].Testo, QStringLiteral("again"));
}

void tst_sms_writing::deletionRefused_data()
{
    QTest::addColumn<QByteArray>("answer");
    QTest::addColumn<bool>("silentAfter"); // the phone answers nothing after the deletion
    QTest::addColumn<bool>("stillLoaded");
    // An error is a clear answer that the message is still there, so the table stays valid without
    // a read-back.
    QTest::newRow("error") << QByteArray("\r\n+CMS ERROR: 321\r\n") << false << true;
    // The location is read again: the message is there, as the table shows.
    QTest::newRow("silence, then answers") << QByteArray() << false << true;
    // Not even the read-back is answered: the table is read again before use.
    QTest::newRow("silence from then on") << QByteArray() << true << false;
}

void tst_sms_writing::deletionRefused()
{
    QFETCH(QByteArray, answer);
    QFETCH(bool, silentAfter);
    QFETCH(bool, stillLoaded);
    Bench bench;
    fill(bench.memory("SM"), 4);
    bench.link.phone.script("AT+CMGD=3", answer);
    QVERIFY(bench.link.open());
    readTable(bench);
    // Set after readTable(), since the commands of that reading would otherwise use up the count.
    if (silentAfter)
        bench.link.phone.setSilentAfter(2); // AT+CPMS and AT+CMGD

    QVERIFY(!Modulo1::DeleteSmsOnPhone(3, true));

    QCOMPARE(SmsTable[3].Testo, QStringLiteral("m3"));
    QCOMPARE(SmsTableLoaded, stillLoaded);
    // The read-back is expected in the middle row alone: an error makes it unnecessary, and in the
    // last row the phone has stopped answering.
    QCOMPARE(bench.lines().contains(QStringLiteral("AT+CMGR=3")), answer.isEmpty() && !silentAfter);
}

void tst_sms_writing::deletionNotConnected()
{
    Bench bench;
    fill(bench.memory("SM"), 4);
    QVERIFY(bench.link.open());
    readTable(bench);
    Connected = false;

    QVERIFY(!Modulo1::DeleteSmsOnPhone(3, true));

    // As in sending from storage, the link is open and the cleared flag alone must keep the
    // deletion from reaching the phone.
    QVERIFY(bench.lines().isEmpty());
    QCOMPARE(SmsTable[3].Testo, QStringLiteral("m3"));
}

// Runs with a core application: the timers and waits get their event loop, and no display is
// needed.
QTEST_GUILESS_MAIN(tst_sms_writing)
#include "tst_sms_writing.moc"
