// Random input for the PDU decoder and encoder: nothing crashes, nothing is
// read out of bounds (run the sanitizer build for that), the caller's fields
// stay the caller's, and the encoder writes hex or nothing.
//
// The loop runs for MARENTIX_FUZZ_SECONDS seconds (3 by default) from a seed
// taken from MARENTIX_FUZZ_SEED (fixed by default), so a long run is
//   MARENTIX_FUZZ_SECONDS=300 ctest -R tst_pdu_fuzz

#include "sms/pdu_decoder.h"
#include "sms/pdu_encoder.h"
#include "sms/sms_table.h"
#include "sms/stored_record.h"

#include <QElapsedTimer>
#include <QRandomGenerator>
#include <QTest>

namespace {

// Starting points for the mutation rounds: randomInput draws one by its index below
// kCorpus.size(), so the list must keep at least one entry. Adding or removing an entry also
// changes what a given seed produces.
const QStringList kCorpus{
    QStringLiteral("07917283010010F5040BC87238880900F10000993092516195800AE8329BFD4697D9EC37"),
    QStringLiteral("00440B919343173254F6000050305121430000090500032A02019069"),
    QStringLiteral("00440B919343173254F60000503051214300000B060804BEEF030200641A"),
    QStringLiteral("00062A0B919343173254F6503051214300005030512153010000"),
    QStringLiteral("00040B919343173254F600085030512143000006004120AC0431"),
    QStringLiteral("00040DD049B7F93D6D4E0100005030512143000002EF35"),
    QStringLiteral("0009050A81431732547600000102030405060702EF35"),
    QStringLiteral("00440B919343173254F60004503051214300000F0D0005AABBCCDDEE08041234030141"),
    QStringLiteral("079193431032547631FF0B919343173254F600F0A709C3F79C1E06D53665"),
};

// Serves both as the source of random digits and as the set isUpperHex accepts, so lowercase
// output counts as a failure.
const QString kHex = QStringLiteral("0123456789ABCDEF");

// An odd digit count is allowed and leaves half an octet at the end; a count of 0 gives an empty
// string.
QString randomHex(QRandomGenerator &random, int digits)
{
    QString s;
    s.reserve(digits);
    for (int k = 0; k < digits; ++k)
        s += kHex[random.bounded(16)];
    return s;
}

// Works on its own copy, so the corpus stays intact. One to six edits are applied in turn, each to
// the result of the one before.
QString mutated(QRandomGenerator &random, QString pdu)
{
    const int edits = 1 + int(random.bounded(6));
    for (int e = 0; e < edits; ++e) {
        // Drawn again for each edit because the length changes in between. An empty string gets
        // position 0, which the cases below must then tolerate.
        const int at = pdu.isEmpty() ? 0 : int(random.bounded(int(pdu.size())));
        switch (random.bounded(7)) {
        case 0: if (!pdu.isEmpty()) pdu[at] = kHex[random.bounded(16)]; break;                   // a digit
        // Clearing the low bit moves an odd position back to the start of its digit pair: at 7,
        // digits 6 and 7 are replaced.
        case 1: if (at + 2 <= pdu.size()) pdu.replace(at & ~1, 2, randomHex(random, 2)); break; // an octet
        case 2: pdu.truncate(at); break;                                                          // cut short
        // Adds 0 to 14 digits. The even count keeps the parity of the length, but an odd position
        // still shifts the pairs that follow.
        case 3: pdu.insert(at, randomHex(random, 2 * int(random.bounded(8)))); break;             // grown
        case 4: if (at + 2 <= pdu.size()) pdu.replace(at & ~1, 2, random.bounded(2) ? "FF" : "00"); break;
        case 5: pdu.insert(at, QChar(char16_t(random.bounded(0x20, 0x3000)))); break;            // not hex
        default: pdu += randomHex(random, int(random.bounded(40))); break;                        // trailing
        }
    }
    return pdu;
}

// Half the characters come from the wide range, a quarter are euro signs and a quarter printable
// ASCII. The ranges stop below the surrogates and leave out NUL, so each character is one complete
// UTF-16 unit.
QString randomText(QRandomGenerator &random, int length)
{
    QString s;
    for (int k = 0; k < length; ++k) {
        switch (random.bounded(4)) {
        case 0: s += QChar(0x20AC); break;                                  // escapes, paired or not
        case 1: s += QChar(char16_t(random.bounded(0x20, 0x7F))); break;
        default: s += QChar(char16_t(random.bounded(0x01, 0xD7FF))); break;
        }
    }
    return s;
}

// Read by both the loop and main, so the watchdog limit follows the run time. A value that is not
// a number reads as 0: no round runs and the closing check on accepted fails.
int fuzzSeconds()
{
    return qEnvironmentVariableIsSet("MARENTIX_FUZZ_SECONDS") ? qEnvironmentVariableIntValue("MARENTIX_FUZZ_SECONDS")
                                                              : 3;
}

// An empty string passes, which is how the encoder is allowed to write nothing.
bool isUpperHex(const QString &s)
{
    for (QChar c : s)
        if (!kHex.contains(c))
            return false;
    return true;
}

} // namespace

class TestPduFuzz : public QObject
{
    Q_OBJECT
private slots:
    void init()
    {
        Modulo1::ResetSmsTableState();
        SmscNumber = QStringLiteral("+393401234567");
    }

    void randomInput()
    {
        const int seconds = fuzzSeconds();
        // All draws come from this one generator, so an added or removed draw changes everything
        // after it for the same seed.
        const quint32 seed = qEnvironmentVariableIsSet("MARENTIX_FUZZ_SEED")
            ? quint32(qEnvironmentVariableIntValue("MARENTIX_FUZZ_SEED")) : 20050315u;
        QRandomGenerator random(seed);
        QElapsedTimer clock;
        clock.start();
        qint64 decoded = 0, accepted = 0, encoded = 0;
        // The clock is read between batches of 200 decodes and 20 encodes, so a run ends up to one
        // batch late.
        while (clock.elapsed() < seconds * 1000) {
            for (int round = 0; round < 200; ++round) {
                QString pdu;
                switch (random.bounded(3)) {
                case 0: pdu = randomHex(random, int(random.bounded(420))); break;
                case 1: pdu = mutated(random, kCorpus[random.bounded(int(kCorpus.size()))]); break;
                default: {
                    // Our own output, broken.
                    QString vp = QStringLiteral("A7");
                    const QString e = Modulo1::EncodeSmsPdu(randomText(random, int(random.bounded(40))),
                                                            QStringLiteral("+39347123456"), vp, false,
                                                            QStringLiteral("00"), random.bounded(2));
                    pdu = mutated(random, e);
                    break;
                }
                }
                SmsRecord r;
                // Two different non-zero marks, so that a decoder that cleared or swapped these
                // fields would be noticed below.
                r.Memoria = 1;
                r.Stato = 2;
                const bool ok = Modulo1::DecodeSmsPdu(r, pdu);
                ++decoded;
                accepted += ok;
                // These checks do not look at ok: a rejected PDU must also leave the record with
                // its input, a 14-character Data and a length that is not negative.
                QCOMPARE(r.PDU, pdu);
                QCOMPARE(int(r.Memoria), 1);
                QCOMPARE(int(r.Stato), 2);
                QCOMPARE(r.Data.size(), 14);
                QVERIFY(r.Lunghezza >= 0);
                // Decoding the same input into a fresh record must give the same verdict and text,
                // so nothing may carry over from the first call.
                SmsRecord again;
                again.Memoria = 1;
                again.Stato = 2;
                QCOMPARE(Modulo1::DecodeSmsPdu(again, pdu), ok);
                QCOMPARE(again.Testo, r.Testo);
                QVERIFY(Modulo1::PduLengthOctets(pdu) >= 0);
                // The input may be empty, odd or far too long, yet the image has to come out at
                // its fixed size.
                const QString image = StoredSmsRecord::Wrap(u"01", pdu);
                QCOMPARE(image.size(), StoredSmsRecord::ImageDigits);
                QVERIFY(StoredSmsRecord::PduOf(image).size() <= StoredSmsRecord::MaxPduDigits + 1);
            }
            for (int round = 0; round < 20; ++round) {
                QString number;
                // Up to 23 characters; the alphabet includes a space and a letter so that unusable
                // numbers occur too.
                for (int d = 0, n = int(random.bounded(24)); d < n; ++d)
                    number += QStringLiteral("0123456789*#+ a")[random.bounded(15)];
                QString field = random.bounded(2) ? randomHex(random, int(random.bounded(4)))
                                                  : randomText(random, int(random.bounded(16)));
                const QString dcs = randomHex(random, int(random.bounded(3)));
                const QString text = randomText(random, int(random.bounded(480)));
                const QString out = Modulo1::EncodeSmsPdu(text, number, field, random.bounded(2), dcs,
                                                          random.bounded(2));
                ++encoded;
                QVERIFY2(isUpperHex(out), qPrintable(out));
                // Output made of images must be a whole number of them, one per part.
                if (StoredSmsRecord::HoldsImages(out))
                    QCOMPARE(out.size() % StoredSmsRecord::ImageDigits, 0);
            }
        }
        // Reached after a run without a failed check, since QCOMPARE and QVERIFY return from the
        // function on failure.
        qInfo("seed %u, %d s: %lld PDUs decoded (%lld accepted), %lld encodes", seed, seconds, decoded,
              accepted, encoded);
        // Both outcomes must occur; input that was all accepted or all refused would exercise just
        // one side of the decoder.
        QVERIFY(accepted > 0 && accepted < decoded);
    }
};

// Written out instead of using a QTest main macro because the timeout must be in the environment
// before qExec runs. It is in milliseconds: the default 3 seconds give (3 + 120) * 1000 = 123000.
int main(int argc, char **argv)
{
    // A long run outlasts Qt Test's watchdog for one test function (300 s).
    qputenv("QTEST_FUNCTION_TIMEOUT", QByteArray::number((fuzzSeconds() + 120) * 1000));
    QCoreApplication app(argc, argv);
    TestPduFuzz test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_pdu_fuzz.moc"
