// Differential test against an independent SMS codec: Debian's python3-gammu.
//
// Both directions on a few thousand generated messages (fixed seeds):
// messages encoded by gammu and decoded by both decoders, and messages
// encoded by our encoder and decoded by gammu. Compared: type, number, time
// stamp, text and the concatenation fields.
//
// Where gammu and we differ on purpose (each counted and printed):
// - Extension characters other than the euro sign, backslash and tilde: our
//   decoder shows "*" followed by the base character ("{" as "*("), which the
//   composer can quote back; gammu shows the character itself. The test maps
//   gammu's characters to our markers.
// - gammu's own fault: when a 7-bit text holds escape pairs, DecodePDU
//   reads one character beyond the user data per pair and appends it (a NUL
//   or whatever the bits after the text make). The test accepts gammu's text
//   when it is ours followed by at most that many characters.
// - A status report's text: ours is "Inviato: ... Ricevuto: ...", gammu's
//   the delivery state; only number and discharge time are compared. gammu
//   keeps the discharge time in SMSCDateTime.
// - gammu leaves the BCD digits A and B ("*" and "#") out of a number; we
//   show them. The test compares gammu's number with ours without them.
// - gammu reads the years 90 to 99 of a time stamp as 2080 to 2089 (we keep
//   the two digits as they are); the test allows for it.
// - UCS2 units U+0080..U+009F read as Windows-1252 characters in our UCS-2
//   codec (the phone's way for names); the generator leaves them out.

#include "sms/pdu_decoder.h"
#include "sms/pdu_encoder.h"
#include "sms/sms_alphabet.h"
#include "sms/sms_table.h"
#include "sms/stored_record.h"
#include "sms_test_texts.h"

#include "platform/cp1252.h"
#include "debian_python.h"
#include "test_support.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRandomGenerator>
#include <QTest>

namespace {

const QString kSca = QStringLiteral("+393401234567");

// Debian's python3 with python3-gammu (initTestCase skips every test without it).
QString python()
{
    return TestSupport::pythonWith({QStringLiteral("gammu")}).program;
}

QString peerScript()
{
    return TestSupport::sourceFile(QStringLiteral("tests/sms/gammu_peer.py"));
}

// Runs the peer; false when python3-gammu is not there.
bool runPeer(const QStringList &arguments, const QByteArray &input, QList<QJsonObject> &out)
{
    QProcess p;
    p.start(python(), QStringList{peerScript()} + arguments);
    if (!p.waitForStarted(10000))
        return false;
    p.write(input);
    p.closeWriteChannel();
    p.waitForFinished(300000);
    if (p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        return false;
    for (const QByteArray &line : p.readAllStandardOutput().split('\n'))
        if (!line.trimmed().isEmpty())
            out << QJsonDocument::fromJson(line).object();
    return true;
}

// gammu's extension characters as our decoder shows them.
QString asOurMarkers(const QString &gammuText)
{
    static const QHash<QChar, int> base{{u'^', 0x14}, {u'{', 0x28}, {u'}', 0x29}, {u'[', 0x3C},
                                        {u']', 0x3E}, {u'|', 0x40}, {u'\f', 0x0A}};
    QString out;
    for (QChar c : gammuText) {
        if (base.contains(c))
            out += QLatin1Char('*') + Modulo1::SmsTextAlphabet(base.value(c));
        else
            out += c;
    }
    return out;
}

int tipoOf(const QString &type)
{
    return type == QLatin1String("Deliver") ? 0 : type == QLatin1String("Submit") ? 1 : 2;
}

struct Tally
{
    int compared = 0;
    int gammuReadPastText = 0;
    int gammuDropsStarHash = 0;
    int gammuCentury = 0;
    QStringList mismatches;
    void fail(const QString &what)
    {
        if (mismatches.size() < 12)
            mismatches << what;
        else if (mismatches.size() == 12)
            mismatches << QStringLiteral("...");
    }
};

// gammu's text against ours, with the known differences allowed for.
bool sameText(const QJsonObject &g, const QString &ours, Tally &tally)
{
    if (g.contains(QLatin1String("bytes")))
        return Cp1252::toUnicode(QByteArray::fromHex(g.value(QLatin1String("bytes")).toString().toLatin1())) == ours;
    const int escapes = g.value(QLatin1String("escapes")).toInt();
    const QString text = g.value(QLatin1String("text")).toString();
    const QString theirs = escapes > 0 ? asOurMarkers(text) : text;
    if (theirs == ours)
        return true;
    if (escapes > 0 && theirs.startsWith(ours) && theirs.size() - ours.size() <= escapes) {
        ++tally.gammuReadPastText;
        return true;
    }
    return false;
}

} // namespace

class TestSmsGammu : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        PYTHON_WITH_OR_SKIP(peer, "gammu");
        QCOMPARE(peer, python());
    }
    void init()
    {
        Modulo1::ResetSmsTableState();
        SmscNumber = kSca;
        SmscLoaded = true;
    }

    void gammuEncodedOurDecoder()
    {
        QList<QJsonObject> messages;
        QVERIFY(runPeer({QStringLiteral("generate"), QStringLiteral("4000"), QStringLiteral("20050315")}, {},
                        messages));
        QVERIFY(messages.size() >= 4000);
        Tally tally;
        QHash<int, int> perType;
        for (const QJsonObject &g : messages) {
            const QString pdu = g.value(QLatin1String("pdu")).toString();
            SmsRecord r;
            if (!Modulo1::DecodeSmsPdu(r, pdu)) {
                tally.fail(QStringLiteral("not decoded: %1").arg(pdu));
                continue;
            }
            ++tally.compared;
            const int tipo = tipoOf(g.value(QLatin1String("type")).toString());
            ++perType[tipo];
            if (r.Tipo != tipo)
                tally.fail(QStringLiteral("type %1/%2: %3").arg(r.Tipo).arg(tipo).arg(pdu));
            if (r.Numero != g.value(QLatin1String("number")).toString())
                tally.fail(QStringLiteral("number %1/%2: %3").arg(r.Numero, g.value(QLatin1String("number")).toString(), pdu));
            const QString stamp = g.value(QLatin1String("stamp")).toString();
            if (!stamp.isEmpty() && r.Data.left(12) != stamp)
                tally.fail(QStringLiteral("stamp %1/%2: %3").arg(r.Data, stamp, pdu));
            const QJsonArray concat = g.value(QLatin1String("concat")).toArray();
            const bool sameConcat = concat.isEmpty()
                ? r.RifConc == -1 && r.Parti == 0 && r.Parte == 0
                : r.RifConc == concat[0].toInt() && r.Parti == concat[1].toInt() && r.Parte == concat[2].toInt();
            if (!sameConcat)
                tally.fail(QStringLiteral("concatenation %1 %2 %3: %4").arg(r.RifConc).arg(r.Parti).arg(r.Parte).arg(pdu));
            if (tipo != 2 && !sameText(g, r.Testo, tally))
                tally.fail(QStringLiteral("text \"%1\" / gammu \"%2\": %3")
                               .arg(r.Testo, g.value(QLatin1String("text")).toString(), pdu));
        }
        qInfo("%d PDUs compared (%d deliver, %d submit, %d status reports); gammu read past the text in %d",
              tally.compared, perType[0], perType[1], perType[2], tally.gammuReadPastText);
        QVERIFY2(tally.mismatches.isEmpty(), qPrintable(tally.mismatches.join(QLatin1Char('\n'))));
        QVERIFY(perType[0] > 500 && perType[1] > 500 && perType[2] > 200);
    }

    void ourEncoderGammuDecoded()
    {
        QRandomGenerator random(19990329);
        struct Sent { QString text; QString number; QString stamp; bool deliver; int parts; };
        QList<Sent> sent;
        QByteArray input;
        for (int k = 0; k < 1500; ++k) {
            Sent s;
            s.deliver = random.bounded(2);
            const int length = random.bounded(4) == 0 ? 161 + int(random.bounded(500)) : int(random.bounded(161));
            s.text = SmsTestTexts::RandomPrepared(random, length);
            QString digits;
            for (int d = 0, n = 1 + int(random.bounded(15)); d < n; ++d)
                digits += QString("0123456789*#").at(random.bounded(d == 0 ? 10 : 12));
            s.number = (random.bounded(2) ? QStringLiteral("+") : QString()) + digits;
            s.stamp = QStringLiteral("%1%2%3%4%5%6")
                          .arg(random.bounded(100), 2, 10, QLatin1Char('0'))
                          .arg(1 + random.bounded(12), 2, 10, QLatin1Char('0'))
                          .arg(1 + random.bounded(28), 2, 10, QLatin1Char('0'))
                          .arg(random.bounded(24), 2, 10, QLatin1Char('0'))
                          .arg(random.bounded(60), 2, 10, QLatin1Char('0'))
                          .arg(random.bounded(60), 2, 10, QLatin1Char('0'))
                      + QStringLiteral("00");
            QString field = s.deliver ? s.stamp : QStringLiteral("A7");
            const QString encoded = Modulo1::EncodeSmsPdu(s.text, s.number, field, random.bounded(2),
                                                          QStringLiteral("00"), s.deliver);
            QVERIFY(!encoded.isEmpty());
            const QStringList pdus = StoredSmsRecord::PdusOf(encoded);
            s.parts = int(pdus.size());
            input += pdus.join(QLatin1Char('\n')).toLatin1() + '\n';
            sent << s;
        }
        QList<QJsonObject> decoded;
        QVERIFY(runPeer({QStringLiteral("decode")}, input, decoded));
        Tally tally;
        int next = 0;
        for (const Sent &s : sent) {
            QString joined;
            for (int part = 1; part <= s.parts; ++part) {
                const QJsonObject g = decoded.value(next++);
                const QString pdu = g.value(QLatin1String("pdu")).toString();
                if (g.contains(QLatin1String("error"))) {
                    tally.fail(QStringLiteral("gammu refused %1: %2").arg(pdu, g.value(QLatin1String("error")).toString()));
                    continue;
                }
                ++tally.compared;
                if (tipoOf(g.value(QLatin1String("type")).toString()) != (s.deliver ? 0 : 1))
                    tally.fail(QStringLiteral("type: %1").arg(pdu));
                // gammu leaves the BCD digits A and B ("*", "#") out of a number.
                QString number = s.number;
                number.remove(QLatin1Char('*')).remove(QLatin1Char('#'));
                if (number != s.number)
                    ++tally.gammuDropsStarHash;
                if (g.value(QLatin1String("number")).toString() != number)
                    tally.fail(QStringLiteral("number %1/%2: %3").arg(g.value(QLatin1String("number")).toString(), s.number, pdu));
                QString stamp = s.stamp.left(12);
                if (stamp.startsWith(QLatin1Char('9'))) {
                    stamp[0] = QLatin1Char('8');     // gammu's century window: 90-99 read as 2080-2089
                    ++tally.gammuCentury;
                }
                if (s.deliver && g.value(QLatin1String("stamp")).toString() != stamp)
                    tally.fail(QStringLiteral("stamp %1/%2: %3").arg(g.value(QLatin1String("stamp")).toString(), s.stamp, pdu));
                const QJsonArray concat = g.value(QLatin1String("concat")).toArray();
                if (s.parts == 1 ? !concat.isEmpty()
                                 : concat.size() != 3 || concat[1].toInt() != s.parts || concat[2].toInt() != part)
                    tally.fail(QStringLiteral("concatenation: %1").arg(pdu));
                // gammu's text of one part, less what it reads past the text.
                QString theirs = g.value(QLatin1String("text")).toString();
                if (g.value(QLatin1String("escapes")).toInt() > 0)
                    theirs = asOurMarkers(theirs);
                SmsRecord ours;
                Modulo1::DecodeSmsPdu(ours, pdu);
                if (theirs != ours.Testo && sameText(g, ours.Testo, tally))
                    theirs = ours.Testo;
                joined += theirs;
            }
            if (joined != SmsTestTexts::Shown(s.text))
                tally.fail(QStringLiteral("text \"%1\" / gammu \"%2\"").arg(SmsTestTexts::Shown(s.text), joined));
        }
        qInfo("%d PDUs of %d messages decoded by gammu; gammu read past the text in %d and left * # out "
              "of %d numbers; %d stamps of the years 90-99", tally.compared, int(sent.size()), tally.gammuReadPastText,
              tally.gammuDropsStarHash, tally.gammuCentury);
        QVERIFY2(tally.mismatches.isEmpty(), qPrintable(tally.mismatches.join(QLatin1Char('\n'))));
    }
};

QTEST_GUILESS_MAIN(TestSmsGammu)
#include "tst_sms_gammu.moc"
