// The simulated phone's SMS memories byte for byte: the memories offered by
// a model with and without a phone memory, the storage roles of AT+CPMS,
// reading (an empty location, unread becoming read, AT+CMGL), storing and
// sending after the prompt (what a phone refuses: not hex, a length other
// than announced, a PDU shorter or longer than its own fields, the wrong
// type or status, a full memory), Esc at the prompt, sending from storage,
// deleting, the service centre, text mode refused, a message from the
// network with and without +CMTI, the model file's messages, and the
// faults a test can put on a data line.

#include "phonesim/phone.h"
#include "phonesim/sms_commands.h"

#include <QTest>

using namespace PhoneSim;

namespace {

// A message received (SMS-DELIVER, "hellohello") and one to send
// (SMS-SUBMIT "Hi"), service-centre part first.
const QByteArray kDeliver = "07917283010010F5040BC87238880900F10000993092516195800AE8329BFD4697D9EC37";
// Eight octets of service-centre part (07 counts the seven after it), then 16 of TPDU: a one-octet
// validity period (FF), a user data length of 02 septets, and C8 34, which is "Hi" packed in 7
// bits. The lengths in the tests below follow from these counts.
const QByteArray kSubmit = "079193431032547691FF0B919343173254F60000FF02C834";
const QByteArray kOk = "\r\nOK\r\n";

// The extra lines continue the [identity] section opened here, so they carry bare keys and each
// ends in its own newline. The parse result is dereferenced at once: the text must be a valid
// profile.
ModelProfile profileWith(const QByteArray &identity)
{
    return *ModelProfile::parse("[identity]\nmanufacturer = SIEMENS\nmodel = S45\nsmsc = +393359609600\n" + identity, QStringLiteral("test"));
}

// A phone without echo and what it says back.
class Wire
{
public:
    explicit Wire(const ModelProfile &profile = profileWith({})) : phone(profile)
    {
        phone.setEcho(false);
        // Output may come in several chunks, so they are joined. The lambda holds this, so a Wire
        // must stay at one address while its phone lives.
        QObject::connect(&phone, &Phone::output, [this](const QByteArray &chunk) { out += chunk; });
    }
    // Feeds the bytes and returns what the phone answered (nothing when it
    // stays silent for 200 ms).
    QByteArray send(const QByteArray &bytes)
    {
        out.clear();
        phone.feed(bytes);
        (void)QTest::qWaitFor([this] { return !out.isEmpty() && !phone.outputPending(); }, 200);
        // One more turn of the event loop, so a chunk that comes just after the first is still
        // collected.
        QTest::qWait(10);
        return out;
    }
    // A command line, then the data after its prompt.
    QByteArray upload(const QByteArray &command, const QByteArray &data)
    {
        const QByteArray prompt = send(command + '\r');
        // A refusal in place of the prompt is the answer the test wants; the data is then not
        // sent, since the phone would read it as a command line.
        if (prompt != "\r\n> ")
            return prompt;
        return send(data + '\x1a');
    }

    Phone phone;
    QByteArray out;
};

// The length announced leaves out the service-centre part: kSubmit has 24 octets, 8 of them for
// the service centre, giving "AT+CMGW=16,2". Status 0 is received unread, 1 received read, 2
// stored unsent, 3 stored sent.
QByteArray cmgw(const QByteArray &pdu, int stat = 2)
{
    return "AT+CMGW=" + QByteArray::number(tpduOctets(pdu)) + ',' + QByteArray::number(stat);
}

QByteArray cmgs(const QByteArray &pdu)
{
    return "AT+CMGS=" + QByteArray::number(tpduOctets(pdu));
}

} // namespace

// Each test that needs a phone builds its own, so no message or setting carries over. Single
// command lines go straight to Phone::answer; tests that need the prompt, the data after it or
// unsolicited lines use Wire, which runs the event loop.
class tst_phonesim_sms : public QObject
{
    Q_OBJECT

private slots:
    void memories_data();
    void memories();
    void reading();
    void listing();
    void storing();
    void storeRefusals_data();
    void storeRefusals();
    void fullMemory();
    void sending();
    void escapeAtThePrompt();
    void sendingFromStorage();
    void deleting();
    void serviceCentre();
    void textModeRefused();
    void networkDelivery();
    void modelFileMessages();
    void dataFaults_data();
    void dataFaults();
    void wellFormedTpdu_data();
    void wellFormedTpdu();
};

void tst_phonesim_sms::memories_data()
{
    QTest::addColumn<QByteArray>("identity");
    QTest::addColumn<QByteArray>("line");
    QTest::addColumn<QByteArray>("reply");
    QTest::newRow("both offered") << QByteArray() << QByteArray("AT+CPMS=?")
                                  << QByteArray("\r\n+CPMS: (\"SM\",\"ME\"),(\"SM\",\"ME\"),(\"SM\",\"ME\")\r\n" + kOk);
    QTest::newRow("SIM only") << QByteArray("sms.me = refused\n") << QByteArray("AT+CPMS=?")
                              << QByteArray("\r\n+CPMS: (\"SM\"),(\"SM\"),(\"SM\")\r\n" + kOk);
    QTest::newRow("phone memory refused") << QByteArray("sms.me = refused\n") << QByteArray("AT+CPMS=\"ME\",\"ME\",\"ME\"")
                                          << QByteArray("\r\n+CMS ERROR: 302\r\n");
    QTest::newRow("select all three") << QByteArray("sms.sm = 15\nsms.me = 100\n") << QByteArray("AT+CPMS=\"ME\",\"ME\",\"ME\"")
                                      << QByteArray("\r\n+CPMS: 0,100,0,100,0,100\r\n" + kOk);
    // One name changes the first role alone: it reports ME's 100 locations, the write and receive
    // roles still SM's 15.
    QTest::newRow("select one") << QByteArray("sms.sm = 15\nsms.me = 100\n") << QByteArray("AT+CPMS=\"ME\"")
                                << QByteArray("\r\n+CPMS: 0,100,0,15,0,15\r\n" + kOk);
    QTest::newRow("query") << QByteArray("sms.sm = 15\nsms.sm.3 = 1," + kDeliver + "\n") << QByteArray("AT+CPMS?")
                           << QByteArray("\r\n+CPMS: \"SM\",1,15,\"SM\",1,15,\"SM\",1,15\r\n" + kOk);
    QTest::newRow("unknown memory") << QByteArray() << QByteArray("AT+CPMS=\"XX\"") << QByteArray("\r\n+CMS ERROR: 302\r\n");
}

void tst_phonesim_sms::memories()
{
    QFETCH(QByteArray, identity);
    QFETCH(QByteArray, line);
    Phone phone(profileWith(identity));
    QTEST(phone.answer(line), "reply");
}

void tst_phonesim_sms::reading()
{
    Phone phone(profileWith("sms.sm = 10\nsms.sm.2 = 0," + kDeliver + "\n"));
    // An empty location inside the memory is no error: status 0, length 0 and no PDU line.
    QCOMPARE(phone.answer("AT+CMGR=1"), QByteArray("\r\n+CMGR: 0,,0\r\n" + kOk));
    // The status shown is the one before this reading; marking the message read comes after. 28 is
    // the PDU's 36 octets less the 8 of the service centre.
    QCOMPARE(phone.answer("AT+CMGR=2"), QByteArray("\r\n+CMGR: 0,,28\r\n" + kDeliver + "\r\n" + kOk));
    // Read once, it is read.
    QCOMPARE(phone.answer("AT+CMGR=2"), QByteArray("\r\n+CMGR: 1,,28\r\n" + kDeliver + "\r\n" + kOk));
    // With 10 locations, 11 is the first beyond the end; 0 and a word that is no number get the
    // same 321.
    QCOMPARE(phone.answer("AT+CMGR=11"), QByteArray("\r\n+CMS ERROR: 321\r\n"));
    QCOMPARE(phone.answer("AT+CMGR=0"), QByteArray("\r\n+CMS ERROR: 321\r\n"));
    QCOMPARE(phone.answer("AT+CMGR=x"), QByteArray("\r\n+CMS ERROR: 321\r\n"));
}

void tst_phonesim_sms::listing()
{
    Phone phone(profileWith("sms.sm.2 = 0," + kDeliver + "\nsms.sm.5 = 2," + kSubmit + "\n"));
    QCOMPARE(phone.answer("AT+CMGL=?"), QByteArray("\r\n+CMGL: (0-4)\r\n" + kOk));
    // Each entry starts with its location, in rising order; 4 asks for all statuses. The listing
    // also marks the unread message read, though it is shown here as 0.
    QCOMPARE(phone.answer("AT+CMGL=4"),
             QByteArray("\r\n+CMGL: 2,0,,28\r\n" + kDeliver + "\r\n+CMGL: 5,2,,16\r\n" + kSubmit + "\r\n" + kOk));
    QCOMPARE(phone.answer("AT+CMGL=0"), kOk); // nothing unread any more
    QCOMPARE(phone.answer("AT+CMGL=2"), QByteArray("\r\n+CMGL: 5,2,,16\r\n" + kSubmit + "\r\n" + kOk));
    QCOMPARE(phone.answer("AT+CMGL=\"ALL\""), QByteArray("\r\n+CMS ERROR: 304\r\n"));
}

void tst_phonesim_sms::storing()
{
    Wire wire(profileWith("sms.sm.1 = 1," + kDeliver + "\n"));
    QCOMPARE(wire.upload(cmgw(kSubmit), kSubmit), QByteArray("\r\n+CMGW: 2\r\n" + kOk));
    // The CR after Ctrl-Z is an empty line: nothing to answer.
    QCOMPARE(wire.send("\r"), QByteArray());
    // Sent in lower case, stored in upper: the comparison with kDeliver below holds only if the
    // digits are normalised.
    QCOMPARE(wire.upload(cmgw(kDeliver, 0), kDeliver.toLower()), QByteArray("\r\n+CMGW: 3\r\n" + kOk));
    // Without a status the message is stored unsent.
    QCOMPARE(wire.upload("AT+CMGW=16", kSubmit), QByteArray("\r\n+CMGW: 4\r\n" + kOk));
    const SimSmsMemory &sim = smsStoreOf(wire.phone).memory("SM");
    QCOMPARE(sim.messages.value(2).stat, 2);
    QCOMPARE(sim.messages.value(3).pdu, kDeliver);
    QCOMPARE(sim.messages.value(3).stat, 0);
    QCOMPARE(sim.messages.value(4).stat, 2);
    // The write memory is the second role.
    QCOMPARE(wire.send("AT+CPMS=\"SM\",\"ME\"\r"), QByteArray("\r\n+CPMS: 4,20,0,50,4,20\r\n" + kOk));
    QCOMPARE(wire.upload(cmgw(kSubmit), kSubmit), QByteArray("\r\n+CMGW: 1\r\n" + kOk));
    QCOMPARE(smsStoreOf(wire.phone).memory("ME").used(), 1);
}

void tst_phonesim_sms::storeRefusals_data()
{
    QTest::addColumn<QByteArray>("command");
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<QByteArray>("reply");
    const QByteArray refused = "\r\n+CMS ERROR: 304\r\n";
    // Overwriting two digits keeps 16 octets after the service centre, so the length agrees and
    // only the digits are at fault.
    QTest::newRow("not hex") << cmgw(kSubmit) << QByteArray(kSubmit).replace(10, 2, "ZZ") << refused;
    QTest::newRow("odd digits") << cmgw(kSubmit) << kSubmit + "0" << refused;
    QTest::newRow("length too large") << QByteArray("AT+CMGW=17,2") << kSubmit << refused;
    QTest::newRow("length too small") << QByteArray("AT+CMGW=15,2") << kSubmit << refused;
    // Here the announced 15 matches the data, but the user data length still says two septets,
    // which need two octets, and one is left. Only a check of the PDU's own fields finds this.
    QTest::newRow("user data cut short") << QByteArray("AT+CMGW=15,2") << kSubmit.left(kSubmit.size() - 2) << refused;
    // The opposite case: 17 announced and 17 sent, with one octet more than the two septets fill.
    QTest::newRow("octet beyond the user data") << QByteArray("AT+CMGW=17,2") << kSubmit + "00" << refused;
    // Statuses 0 and 1 belong to received messages, 2 and 3 to outgoing ones, and the message type
    // in the PDU must agree.
    QTest::newRow("deliver stored as unsent") << cmgw(kDeliver, 2) << kDeliver << refused;
    QTest::newRow("submit stored as received") << cmgw(kSubmit, 1) << kSubmit << refused;
    QTest::newRow("status out of range") << QByteArray("AT+CMGW=16,4") << QByteArray() << refused;
    QTest::newRow("no length") << QByteArray("AT+CMGW=") << QByteArray() << refused;
    QTest::newRow("service centre longer than the PDU") << QByteArray("AT+CMGW=1,2") << QByteArray("0F00") << refused;
}

void tst_phonesim_sms::storeRefusals()
{
    QFETCH(QByteArray, command);
    QFETCH(QByteArray, data);
    Wire wire;
    QTEST(wire.upload(command, data), "reply");
    QVERIFY(smsStoreOf(wire.phone).memory("SM").messages.isEmpty());
}

void tst_phonesim_sms::fullMemory()
{
    Wire wire(profileWith("sms.sm = 1\nsms.sm.1 = 1," + kDeliver + "\n"));
    // send, not upload, so the reply compared is the one to the command itself: the memory is
    // found full before any data is asked for.
    QCOMPARE(wire.send(cmgw(kSubmit) + '\r'), QByteArray("\r\n+CMS ERROR: 322\r\n"));
}

void tst_phonesim_sms::sending()
{
    Wire wire;
    QCOMPARE(wire.upload(cmgs(kSubmit), kSubmit), QByteArray("\r\n+CMGS: 1\r\n" + kOk));
    QCOMPARE(wire.upload(cmgs(kSubmit), kSubmit), QByteArray("\r\n+CMGS: 2\r\n" + kOk));
    QCOMPARE(wire.upload(cmgs(kDeliver), kDeliver), QByteArray("\r\n+CMS ERROR: 304\r\n"));
    QCOMPARE(wire.upload("AT+CMGS=15", kSubmit), QByteArray("\r\n+CMS ERROR: 304\r\n"));
    QCOMPARE(smsStoreOf(wire.phone).sent, (QList<QByteArray>{kSubmit, kSubmit}));
    // Nothing sent is stored.
    QVERIFY(smsStoreOf(wire.phone).memory("SM").messages.isEmpty());
}

void tst_phonesim_sms::escapeAtThePrompt()
{
    Wire wire;
    QCOMPARE(wire.send(cmgs(kSubmit) + '\r'), QByteArray("\r\n> "));
    // Esc ends the entry with a plain OK, not an error, though only 5 octets had come.
    QCOMPARE(wire.send(kSubmit.left(10) + '\x1b'), kOk);
    QVERIFY(smsStoreOf(wire.phone).sent.isEmpty());
    // Shows the phone is back at commands; still collecting data, it would take this line as part
    // of the PDU.
    QCOMPARE(wire.send("AT\r"), kOk);
}

void tst_phonesim_sms::sendingFromStorage()
{
    Phone phone(profileWith("sms.sm.2 = 2," + kSubmit + "\nsms.sm.3 = 1," + kDeliver + "\n"));
    QCOMPARE(phone.answer("AT+CMSS=2"), QByteArray("\r\n+CMSS: 1\r\n" + kOk));
    // Sending moves the stored message from unsent to sent; the next line shows it can be sent
    // again, under a new reference.
    QCOMPARE(smsStoreOf(phone).memory("SM").messages.value(2).stat, 3);
    QCOMPARE(phone.answer("AT+CMSS=2"), QByteArray("\r\n+CMSS: 2\r\n" + kOk));
    QCOMPARE(phone.answer("AT+CMSS=3"), QByteArray("\r\n+CMS ERROR: 302\r\n"));
    // Location 4 is empty: an error here, where reading an empty location with AT+CMGR succeeds.
    QCOMPARE(phone.answer("AT+CMSS=4"), QByteArray("\r\n+CMS ERROR: 321\r\n"));
    QCOMPARE(phone.answer("AT+CMSS=21"), QByteArray("\r\n+CMS ERROR: 321\r\n"));
    QCOMPARE(smsStoreOf(phone).sent, (QList<QByteArray>{kSubmit, kSubmit}));
}

void tst_phonesim_sms::deleting()
{
    Phone phone(profileWith("sms.sm.2 = 1," + kDeliver + "\n"));
    QCOMPARE(phone.answer("AT+CMGD=2"), kOk);
    QCOMPARE(phone.answer("AT+CMGR=2"), QByteArray("\r\n+CMGR: 0,,0\r\n" + kOk));
    QCOMPARE(phone.answer("AT+CMGD=2"), kOk); // an empty location
    QCOMPARE(phone.answer("AT+CMGD=21"), QByteArray("\r\n+CMS ERROR: 321\r\n"));
    // The second value 4 would delete everything and is refused; 0 means the one location only,
    // the same as leaving it out.
    QCOMPARE(phone.answer("AT+CMGD=1,4"), QByteArray("\r\n+CMS ERROR: 303\r\n"));
    QCOMPARE(phone.answer("AT+CMGD=1,0"), kOk);
    QCOMPARE(phone.answer("AT+CMGD=?"), QByteArray("\r\n+CMGD: (1-20)\r\n" + kOk));
}

void tst_phonesim_sms::serviceCentre()
{
    Phone phone(profileWith({}));
    QCOMPARE(phone.answer("AT+CSCA?"), QByteArray("\r\n+CSCA: \"+393359609600\",145\r\n" + kOk));
    // Without a plus and without a type the number is kept as 129; the profile's, with its plus,
    // came back as 145.
    QCOMPARE(phone.answer("AT+CSCA=\"3401234567\""), kOk);
    QCOMPARE(phone.answer("AT+CSCA?"), QByteArray("\r\n+CSCA: \"3401234567\",129\r\n" + kOk));
    QCOMPARE(phone.answer("AT+CSCA=\"+39x\",145"), QByteArray("\r\n+CMS ERROR: 304\r\n"));
    QCOMPARE(phone.answer("AT+CSCA=\"+393401234567\",145"), kOk);
    QCOMPARE(phone.answer("AT+CSCA?"), QByteArray("\r\n+CSCA: \"+393401234567\",145\r\n" + kOk));
}

void tst_phonesim_sms::textModeRefused()
{
    Phone phone(profileWith({}));
    QCOMPARE(phone.answer("AT+CMGF=?"), QByteArray("\r\n+CMGF: (0)\r\n" + kOk));
    QCOMPARE(phone.answer("AT+CMGF=1"), QByteArray("\r\n+CMS ERROR: 303\r\n"));
    QCOMPARE(phone.answer("AT+CMGF=0"), kOk);
    QCOMPARE(phone.answer("AT+CMGF?"), QByteArray("\r\n+CMGF: 0\r\n" + kOk));
}

void tst_phonesim_sms::networkDelivery()
{
    Wire wire(profileWith("sms.sm = 2\n"));
    SimSmsStore &store = smsStoreOf(wire.phone);
    // Indications off: stored without a word.
    QCOMPARE(store.deliver(kDeliver), 1);
    // Runs the event loop long enough for an indication to show up; checking at once would pass
    // even if one were queued.
    QTest::qWait(50);
    QVERIFY(wire.out.isEmpty());

    QCOMPARE(wire.send("AT+CNMI=1,1,0,0,1\r"), kOk);
    // deliver is called on the store, not through send, so the OK just received must be cleared by
    // hand.
    wire.out.clear();
    QCOMPARE(store.deliver(kDeliver), 2);
    QTRY_COMPARE(wire.out, QByteArray("\r\n+CMTI: \"SM\",2\r\n"));
    QCOMPARE(store.memory("SM").messages.value(2).stat, 0);
    // Full: the message is not taken.
    QCOMPARE(store.deliver(kDeliver), 0);

    // New messages go to the receive memory, the third role.
    QCOMPARE(wire.send("AT+CPMS=\"SM\",\"SM\",\"ME\"\r"), QByteArray("\r\n+CPMS: 2,2,2,2,0,50\r\n" + kOk));
    wire.out.clear();
    QCOMPARE(store.deliver(kDeliver), 1);
    QTRY_COMPARE(wire.out, QByteArray("\r\n+CMTI: \"ME\",1\r\n"));
}

void tst_phonesim_sms::modelFileMessages()
{
    Phone phone(profileWith("sms.sm = 5\nsms.me = refused\nsms.sm.2 = 1," + kDeliver.toLower() + "\nsms.sm.5 = 3," + kSubmit + "\nsms.sm.6 = 1,"
                            + kSubmit + "\n"));
    SimSmsStore &store = smsStoreOf(phone);
    QCOMPARE(store.memory("SM").capacity, 5);
    QCOMPARE(store.memory("SM").used(), 2); // location 6 lies beyond the memory
    QCOMPARE(store.memory("SM").messages.value(2).pdu, kDeliver);
    QVERIFY(!store.offers("ME"));

    // Every model file names its memories.
    for (const QString &name : ModelProfile::builtInNames()) {
        // nokia is exempt from this rule; every other built-in model must give both keys, even if
        // only to say refused.
        if (name == u"nokia")
            continue;
        const ModelProfile model = ModelProfile::builtIn(name);
        QVERIFY2(!model.value("sms.sm").isEmpty(), qPrintable(name));
        QVERIFY2(!model.value("sms.me").isEmpty(), qPrintable(name));
    }
    QCOMPARE(ModelProfile::builtIn(QStringLiteral("s35")).value("sms.me"), QByteArray("refused"));
}

void tst_phonesim_sms::dataFaults_data()
{
    QTest::addColumn<SimSmsStore::Fault>("fault");
    QTest::addColumn<QByteArray>("reply");
    QTest::addColumn<int>("stored");
    QTest::newRow("error") << SimSmsStore::Fault::Error << QByteArray("\r\n+CMS ERROR: 500\r\n") << 0;
    QTest::newRow("silence") << SimSmsStore::Fault::Silence << QByteArray() << 0;
    // On the line this looks just like silence, but the message is stored, so sending it again
    // would make a duplicate.
    QTest::newRow("answer lost") << SimSmsStore::Fault::AnswerLost << QByteArray() << 1;
}

void tst_phonesim_sms::dataFaults()
{
    QFETCH(SimSmsStore::Fault, fault);
    QFETCH(int, stored);
    Wire wire;
    SimSmsStore &store = smsStoreOf(wire.phone);
    // Data lines count from 1, so the first upload passes, the second meets the fault and the
    // third shows the phone working again.
    store.faultOnData(2, fault);
    QCOMPARE(wire.upload(cmgw(kSubmit), kSubmit), QByteArray("\r\n+CMGW: 1\r\n" + kOk));
    QTEST(wire.upload(cmgw(kSubmit), kSubmit), "reply");
    QCOMPARE(store.memory("SM").used(), 1 + stored);
    // Only the data line named meets the fault.
    QCOMPARE(wire.upload(cmgw(kSubmit), kSubmit), QByteArray("\r\n+CMGW: " + QByteArray::number(2 + stored) + "\r\n" + kOk));
}

void tst_phonesim_sms::wellFormedTpdu_data()
{
    QTest::addColumn<QByteArray>("pdu");
    QTest::addColumn<bool>("wellFormed");
    QTest::newRow("deliver") << kDeliver << true;
    QTest::newRow("submit") << kSubmit << true;
    QTest::newRow("submit, no service centre") << QByteArray("0001050A814317325476000002EF35") << true;
    // First octet 09 calls for a validity field of seven octets, 01 to 07, before the length 02.
    QTest::newRow("submit, enhanced validity") << QByteArray("0009050A81431732547600000102030405060702EF35") << true;
    QTest::newRow("SMSC of no digits") << QByteArray("018191FF0781214365F70000A704D4F29C0E") << true;
    QTest::newRow("8-bit") << QByteArray("00040B919343173254F600045030512143000003414240") << true;
    QTest::newRow("UCS2") << QByteArray("00040B919343173254F60008503051214300000400410042") << true;
    // Length 0A counts septets: the header's 7 octets take 56 bits, or 8 septets, and "Hi" adds 2.
    // Ten septets are 70 bits, which fill the 9 octets present.
    QTest::newRow("header, 16-bit reference") << QByteArray("00440B919343173254F60000503051214300000A060804BEEF0302C834") << true;
    QTest::newRow("empty text") << QByteArray("00040B919343173254F6000050305121430000") + "00" << true;
    QTest::newRow("UCS2 cut") << QByteArray("00040B919343173254F600085030512143000004004100") << false;
    QTest::newRow("7-bit, one octet more") << kSubmit + "00" << false;
    // Differs from the empty text only by the missing 00: the length octet must be there even when
    // nothing follows.
    QTest::newRow("no user data length") << QByteArray("00040B919343173254F6000050305121430000") << false;
    QTest::newRow("status report") << QByteArray("00062A0B919343173254F6503051214300005030512153010000") << false;
    QTest::newRow("address too long") << QByteArray("000416919343173254F60000503051214300000161") << false;
}

void tst_phonesim_sms::wellFormedTpdu()
{
    QFETCH(QByteArray, pdu);
    QTEST(tpduWellFormed(pdu), "wellFormed");
}

// The waits need an event loop but no display, so a core application is enough.
QTEST_GUILESS_MAIN(tst_phonesim_sms)
#include "tst_phonesim_sms.moc"
