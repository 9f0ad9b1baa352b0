// The simulated phone's SMS memories checked by AT clients no one here
// wrote, and the program's reads and stores checked against them, text for
// text: gammu reads what the phone holds (as the program reads it), the
// program reads what gammu stored, gammu and gsm-utils' gsmsmsstore read
// what the program stored, and gammu and gsmsendsms send through the
// phone (which refuses a malformed PDU). Each check is skipped when its
// program is not installed.

#include "link_fixture.h"
#include "phonesim/client_programs.h"
#include "sms_bench.h"
#include "test_support.h"

#include "link/at_link.h"
#include "link/link_state.h"
#include "sms/sms_reader.h"
#include "sms/sms_storing.h"

#include <QFile>
#include <QMap>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

namespace {

using PhoneSimClients::ClientRun;
using PhoneSimClients::gammuConfig;
using PhoneSimClients::SimulatedPhone;
using PhoneSimClients::runClient;

// "SM 3" or "ME 1" -> the message's text.
using Texts = QMap<QString, QString>;

const QString kTo = QStringLiteral("+39347123456");

// Both readers build their keys here, which is what lets their maps be compared directly.
QString place(const QString &memory, int location)
{
    return memory + u' ' + QString::number(location);
}

// 300 digits, too many for one message: stored by the program they split into 152 and 148.
QString longDigits()
{
    return QStringLiteral("0123456789").repeated(30);
}

// The S45 with `identity` added to its model file.
QString writeModel(const QTemporaryDir &dir, const QByteArray &identity)
{
    // An empty path is the sign of failure for both files.
    QFile s45(TestSupport::sourceFile(QStringLiteral("tests/phonesim/models/s45.ini")));
    if (!s45.open(QIODevice::ReadOnly))
        return {};
    // The copy lives in the caller's temporary directory and disappears with it.
    const QString path = dir.filePath(QStringLiteral("s45-sms.ini"));
    QFile out(path);
    if (!out.open(QIODevice::WriteOnly))
        return {};
    // The leading newline keeps the section header on its own line even if the model file does not
    // end with one. The file is flushed and closed when out goes out of scope, before the caller
    // can use the path.
    out.write(s45.readAll() + "\n[identity]\n" + identity);
    return path;
}

// The configuration option goes ahead of the command, which is the first element of args.
ClientRun gammu(const QString &rc, const QStringList &args)
{
    return runClient(QStringLiteral("gammu"), QStringList{QStringLiteral("-c"), rc} + args);
}

// "Location 3, folder "Inbox", SIM memory ..." then the header lines, a
// blank line and the text. Phone-memory locations count from 100000.
Texts gammuTexts(const QString &output)
{
    Texts texts;
    // Captures the location number, the memory and the text. The header is matched as a run of
    // non-empty lines up to the blank one, and the text as a single line, so the messages in these
    // tests must not contain line breaks. Being static, the expression is built once.
    static const QRegularExpression block(QStringLiteral("Location (\\d+), folder \"\\w+\", (SIM|phone) memory[^\\n]*\\n(?:[^\\n]+\\n)*\\n([^\\n]*)\\n"));
    auto it = block.globalMatch(output);
    while (it.hasNext()) {
        const auto m = it.next();
        const bool sim = m.captured(2) == u"SIM";
        // Phone location 100001 becomes ME 1, while SIM location 3 stays SM 3.
        const int location = m.captured(1).toInt() - (sim ? 0 : 100000);
        texts.insert(place(sim ? QStringLiteral("SM") : QStringLiteral("ME"), location), m.captured(3));
    }
    return texts;
}

Texts gammuRead(const QString &rc)
{
    const ClientRun run = gammu(rc, {QStringLiteral("getallsms")});
    // A failed run is logged and whatever was printed is still parsed; the caller's comparison
    // then reports the missing texts. Reading also has an effect on the phone: an unread message
    // counts as read afterwards.
    if (run.exitCode != 0)
        qWarning() << "gammu:" << run.output;
    return gammuTexts(run.output);
}

// What the program reads from the phone, slot by slot, as texts by memory
// and location.
Texts programRead()
{
    // Fills the global SmsTable over the open link, so the device must have been opened before
    // this function is called.
    Modulo1::ReadSmsMemory();
    Texts texts;
    // Slots count from 1 up to and including SmsTableSlots.
    for (int slot = 1; slot <= SmsTableSlots; ++slot) {
        const SmsRecord &r = SmsTable[size_t(slot)];
        // A slot is taken as empty when it has neither a date nor a text. One condition alone
        // would not do: a stored message may have no date, and a received one may have no text.
        if (r.dataIsBlank() && r.Testo.isEmpty())
            continue;
        const Modulo1::SmsLocation where = Modulo1::SmsLocationOfSlot(slot);
        texts.insert(place(where.memory == 0 ? QStringLiteral("SM") : QStringLiteral("ME"), where.location), r.Testo);
    }
    return texts;
}

// A phonesim process with the S45 and `identity`, echo off; its device.
QString startPhone(SimulatedPhone &phone, const QTemporaryDir &dir, const QByteArray &identity)
{
    // Callers take an empty device name to mean that the phone did not start.
    return phone.start({QStringLiteral("--model-file"), writeModel(dir, identity), QStringLiteral("--pty"), QStringLiteral("--echo"),
                        QStringLiteral("off")});
}

// The program connected to the phone process, ready to store messages.
bool connectToStore(const QString &device)
{
    // The global state is set after the port has opened, so a failure leaves it untouched.
    if (!LinkFixture::openToDevice(device))
        return false;
    // Storing needs a connected phone and a known service centre number; both are set directly
    // here. The caller closes the port when it has finished.
    Connected = true;
    SmscNumber = QStringLiteral("+393401234567");
    SmscLoaded = true;
    return true;
}

} // namespace

// Each test starts its own simulated phone, and the program and the outside client take turns on
// its device: the program's link is closed before a client opens it, and the other way round. In
// each test the temporary directory is declared before the phone, so it is destroyed after it and
// the phone's files outlive the process.
class tst_sms_clients : public QObject
{
    Q_OBJECT

private slots:
    void gammuAndTheProgramReadTheSame();
    void programReadsWhatGammuStored();
    void gammuReadsWhatTheProgramStored();
    void gsmsmsstoreReadsWhatTheProgramStored();
    void clientsSendThroughThePhone();
};

void tst_sms_clients::gammuAndTheProgramReadTheSame()
{
    if (QStandardPaths::findExecutable(QStringLiteral("gammu")).isEmpty())
        QSKIP("gammu is not installed");
    Modulo1::ResetSmsTableState();
    // Prepared first because the number of parts decides both the identity lines below and the
    // expected total.
    const QStringList parts = SmsBench::deliverPdus(QStringLiteral("A long one: ") + longDigits());
    // Each memory gets its size, then one line per message with its location, status and PDU. The
    // SIM locations 2, 4 and 10 leave gaps on purpose of the comparison: a reader that numbered
    // messages in order of arrival would get different keys. Location 10 is also the last one the
    // size allows.
    QByteArray identity = "sms.sm = 10\nsms.me = 5\n"
                          "sms.sm.2 = 1,07917283010010F5040BC87238880900F10000993092516195800AE8329BFD4697D9EC37\n"
                          "sms.sm.4 = 0," + SmsBench::deliverPdu(QString::fromUtf8("Caff\u00e8 \u00e0 5\u20ace, \u00c4rger @ home")) + "\n"
                          "sms.sm.10 = 3," + SmsBench::submitPdus(QStringLiteral("sent")).first().toLatin1() + "\n";
    // Parts count from 0 and locations from 1, so the first part goes to sms.me.1.
    for (int k = 0; k < parts.size(); ++k)
        identity += "sms.me." + QByteArray::number(k + 1) + " = 1," + parts[k].toLatin1() + "\n";
    QTemporaryDir dir;
    SimulatedPhone phone;
    const QString device = startPhone(phone, dir, identity);
    QVERIFY2(!device.isEmpty(), "the simulated phone did not start");

    // gammu runs to its end before the program opens the same device.
    const Texts theirs = gammuRead(gammuConfig(dir, device));
    QVERIFY(LinkFixture::openToDevice(device));
    const Texts ours = programRead();
    Link::PortaChiudi();

    // Checked ahead of the comparison because two empty or equally incomplete maps would also be
    // equal.
    QCOMPARE(ours.size(), 3 + parts.size());
    QCOMPARE(ours, theirs);
    // The PDU was built from a text with an e after the euro sign; that pair stands for the sign
    // alone, so the e is absent here.
    QCOMPARE(ours.value(QStringLiteral("SM 4")), QString::fromUtf8("Caff\u00e8 \u00e0 5\u20ac, \u00c4rger @ home"));
}

void tst_sms_clients::programReadsWhatGammuStored()
{
    if (QStandardPaths::findExecutable(QStringLiteral("gammu")).isEmpty())
        QSKIP("gammu is not installed");
    Modulo1::ResetSmsTableState();
    QTemporaryDir dir;
    SimulatedPhone phone;
    const QString device = startPhone(phone, dir, "sms.sm = 10\n");
    QVERIFY2(!device.isEmpty(), "the simulated phone did not start");
    const QString rc = gammuConfig(dir, device);
    const QString inbox = QString::fromUtf8("Caff\u00e8 \u00e0 5\u20ac, from gammu");
    // Saves one received, unread message to the SIM; the program later finds it at location 1.
    ClientRun run = gammu(rc, {QStringLiteral("savesms"), QStringLiteral("TEXT"), QStringLiteral("-folder"), QStringLiteral("1"), QStringLiteral("-sender"),
                              kTo, QStringLiteral("-unread"), QStringLiteral("-text"), inbox});
    QVERIFY2(run.exitCode == 0, qPrintable(run.output));
    // Saves 300 digits as an unsent message. The length options let gammu split the text instead
    // of keeping it to a single message.
    run = gammu(rc, {QStringLiteral("savesms"), QStringLiteral("TEXT"), QStringLiteral("-folder"), QStringLiteral("2"), QStringLiteral("-unsent"),
                     QStringLiteral("-sender"), kTo, QStringLiteral("-len"), QStringLiteral("300"), QStringLiteral("-autolen"), QStringLiteral("300"),
                     QStringLiteral("-text"), longDigits()});
    QVERIFY2(run.exitCode == 0, qPrintable(run.output));
    const Texts theirs = gammuRead(rc);
    // One short message and two parts of the long one.
    QCOMPARE(theirs.size(), 3);

    QVERIFY(LinkFixture::openToDevice(device));
    // Runs after gammu's own reading, which is why the first message is expected as read further
    // down.
    const Texts ours = programRead();
    Link::PortaChiudi();

    QCOMPARE(ours, theirs);
    QCOMPARE(ours.value(QStringLiteral("SM 1")), inbox);
    QCOMPARE(SmsTable[1].Stato, quint8(1)); // unread until gammu read it
    // Slot 2 holds the first part of the unsent message, so its status is 2 and its number is the
    // recipient.
    QCOMPARE(SmsTable[2].Stato, quint8(2));
    QCOMPARE(SmsTable[2].Numero, kTo);
    // gammu's two parts are one long message to the program.
    QCOMPARE(Modulo1::SmsDisplayText(3, 0), longDigits());
}

void tst_sms_clients::gammuReadsWhatTheProgramStored()
{
    if (QStandardPaths::findExecutable(QStringLiteral("gammu")).isEmpty())
        QSKIP("gammu is not installed");
    Modulo1::ResetSmsTableState();
    QTemporaryDir dir;
    SimulatedPhone phone;
    const QString device = startPhone(phone, dir, "sms.sm = 10\nsms.me = 10\n");
    QVERIFY2(!device.isEmpty(), "the simulated phone did not start");

    QVERIFY(connectToStore(device));
    QString vp = QStringLiteral("FF");
    // Selects the memory for the next store: true for the SIM, false for the phone.
    bool toSim = true;
    // Prepared text: "\u20ac" followed by "e" is the euro sign.
    QVERIFY(Modulo1::StoreComposedSms(QString::fromUtf8("Caff\u00e8 \u00e0 5\u20ace, by Marentix"), kTo, vp, false, QStringLiteral("00"), 2, toSim));
    // The long text goes to the other memory, so its parts start again at location 1 there.
    toSim = false;
    QVERIFY(Modulo1::StoreComposedSms(longDigits(), kTo, vp, false, QStringLiteral("00"), 2, toSim));
    // The port must be free before gammu can use the device.
    Link::PortaChiudi();

    const Texts theirs = gammuRead(gammuConfig(dir, device));
    // The long text comes back as two separate messages because gammu lists each part at its own
    // location. The split falls at 152 since the header with a 16-bit reference takes 7 octets, or
    // 56 bits, which is the room of 8 of the 160 seven-bit characters.
    const Texts expected{{QStringLiteral("SM 1"), QString::fromUtf8("Caff\u00e8 \u00e0 5\u20ac, by Marentix")},
                         {QStringLiteral("ME 1"), longDigits().left(152)},
                         {QStringLiteral("ME 2"), longDigits().mid(152)}};
    QCOMPARE(theirs, expected);
}

void tst_sms_clients::gsmsmsstoreReadsWhatTheProgramStored()
{
    if (QStandardPaths::findExecutable(QStringLiteral("gsmsmsstore")).isEmpty())
        QSKIP("gsmsmsstore (gsm-utils) is not installed");
    Modulo1::ResetSmsTableState();
    QTemporaryDir dir;
    SimulatedPhone phone;
    const QString device = startPhone(phone, dir, "sms.sm = 10\n");
    QVERIFY2(!device.isEmpty(), "the simulated phone did not start");
    // Opens the link and sets the service centre number that the listing is expected to show at
    // the end.
    QVERIFY(connectToStore(device));
    QString vp = QStringLiteral("A7");
    bool toSim = true;
    QVERIFY(Modulo1::StoreComposedSms(QStringLiteral("Stored by Marentix"), kTo, vp, false, QStringLiteral("00"), 2, toSim));
    Link::PortaChiudi();

    // Lists the SIM memory. The tool reads the device itself, so its output is an independent view
    // of what was stored.
    const ClientRun run = runClient(QStringLiteral("gsmsmsstore"), {QStringLiteral("-b"), QStringLiteral("115200"), QStringLiteral("-s"), device,
                                                                    QStringLiteral("-t"), QStringLiteral("SM"), QStringLiteral("-l")},
                                    PhoneSimClients::modemLinesEnvironment());
    QVERIFY2(run.exitCode == 0, qPrintable(run.output));
    // The message must be seen as an outgoing one, not merely as readable text.
    QVERIFY2(run.output.contains(QStringLiteral("Message type: SMS-SUBMIT")), qPrintable(run.output));
    // This tool prints numbers without their plus sign, here and for the service centre.
    QVERIFY2(run.output.contains(QStringLiteral("Destination address: '39347123456'")), qPrintable(run.output));
    QVERIFY2(run.output.contains(QStringLiteral("User data: 'Stored by Marentix'")), qPrintable(run.output));
    QVERIFY2(run.output.contains(QStringLiteral("SC address: '393401234567'")), qPrintable(run.output));
}

void tst_sms_clients::clientsSendThroughThePhone()
{
    const bool haveGammu = !QStandardPaths::findExecutable(QStringLiteral("gammu")).isEmpty();
    const bool haveGsm = !QStandardPaths::findExecutable(QStringLiteral("gsmsendsms")).isEmpty();
    // Skipped when both programs are absent; with one of them installed, its half still runs.
    if (!haveGammu && !haveGsm)
        QSKIP("neither gammu nor gsmsendsms is installed");
    QTemporaryDir dir;
    SimulatedPhone phone;
    // Started without the echo option that startPhone passes, so the clients meet the phone's
    // default, and with no messages added to the model.
    const QString device = phone.start({QStringLiteral("--model-file"), writeModel(dir, QByteArray()), QStringLiteral("--pty")});
    QVERIFY2(!device.isEmpty(), "the simulated phone did not start");

    if (haveGammu) {
        const QString rc = gammuConfig(dir, device);
        ClientRun run = gammu(rc, {QStringLiteral("sendsms"), QStringLiteral("TEXT"), kTo, QStringLiteral("-text"), QString::fromUtf8("Hi \u00e0 5\u20ac")});
        // The exit code alone is not enough: the reference line shows that the phone accepted the
        // message and answered with a number.
        QVERIFY2(run.exitCode == 0 && run.output.contains(QStringLiteral("OK, message reference=")), qPrintable(run.output));
        run = gammu(rc, {QStringLiteral("sendsms"), QStringLiteral("TEXT"), kTo, QStringLiteral("-len"), QStringLiteral("300"), QStringLiteral("-autolen"),
                         QStringLiteral("300"), QStringLiteral("-text"), longDigits()});
        // Two parts are sent, and each has to be acknowledged with a reference of its own.
        QVERIFY2(run.exitCode == 0 && run.output.count(QStringLiteral("OK, message reference=")) == 2, qPrintable(run.output));
    }
    if (haveGsm) {
        const ClientRun run = runClient(QStringLiteral("gsmsendsms"), {QStringLiteral("-b"), QStringLiteral("115200"), QStringLiteral("-d"), device, kTo,
                                                                       QStringLiteral("Hello from gsmsendsms")},
                                        PhoneSimClients::modemLinesEnvironment());
        // For this client the exit code is the whole check.
        QVERIFY2(run.exitCode == 0, qPrintable(run.output));
    }
}

// The tests need no display, just a QCoreApplication.
QTEST_GUILESS_MAIN(tst_sms_clients)
#include "tst_sms_clients.moc"
