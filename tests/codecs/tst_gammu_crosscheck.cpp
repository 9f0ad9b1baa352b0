// Our GSM 7-bit packing and semi-octet address coding against python3-gammu,
// an independent SMS codec, on a few hundred generated texts and numbers,
// in both directions. Skipped when python3 or its gammu module is missing.
//
// Where the two differ on purpose, the texts are chosen around it:
// - the program's alphabet shows codes 12, 16, 18 to 26 and 96 differently
//   (Ø, "~", Þ, ¨ where GSM 03.38 and gammu have ø, Greek capitals and ¿),
//   so generated texts leave those codes out;
// - gammu writes the extension characters €, "\" and "~" as escape pairs by
//   itself, where the program writes them as the texts "€e", "€/" and "€="
//   (and "~" alone is code 16): the test gives each side its own form and
//   expects the same octets;
// - gammu reads a number beginning with "00" as international (type 91),
//   the program only a leading "+": generated numbers never begin with 0;
// - the program's decoder shows an LF after every CR, gammu does not;
// - a text gammu decodes with escape pairs in it ends at a NUL, followed by
//   leftovers of its buffer up to the user-data length (the script keeps
//   what stands before the NUL; GSM code 0 is "@", never a NUL).

#include "codecs/conversions.h"
#include "codecs/gsm_codec.h"
#include "codecs/hex_codec.h"
#include "codecs/semi_octets.h"
#include "debian_python.h"
#include "test_support.h"

#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRandomGenerator>
#include <QTest>

namespace {

struct Sample
{
    QString ours;      // the text as the program writes it
    QString theirs;    // the same message as gammu takes it
    QString number;
};

QString unpack(const QString &hex)
{
    QString bits;
    Modulo1::HexToBits(hex, bits);
    Modulo1::PadBitsToOctets(bits);
    Modulo1::SeptetsToText(bits);
    return bits;
}

class Mismatches
{
public:
    void add(const QString &what)
    {
        ++m_count;
        if (m_first.size() < 5)
            m_first << what;
    }
    int count() const { return m_count; }
    QByteArray report() const
    {
        return QStringLiteral("%1 mismatches, first: %2").arg(m_count).arg(m_first.join(u"; ")).toUtf8();
    }

private:
    int m_count = 0;
    QStringList m_first;
};

} // namespace

class TestGammuCrossCheck : public QObject
{
    Q_OBJECT

    QList<Sample> m_samples;
    QJsonArray m_encoded;
    QJsonArray m_decoded;

    static QList<Sample> generate()
    {
        QList<QChar> common;
        for (int code = 0; code < 128; ++code) {
            if (code == 12 || code == 16 || (code >= 18 && code <= 27) || code == 96)
                continue;
            common << Modulo1::GsmAlphabet[code];
        }
        const QChar euro(0x20AC);
        const struct { QString ours; QString theirs; } escapes[] = {
            {QString(euro) + u'e', QString(euro)},
            {QString(euro) + u'/', QStringLiteral("\\")},
            {QString(euro) + u'=', QStringLiteral("~")},
        };

        QRandomGenerator random(20051231);
        QList<Sample> samples;
        for (int i = 0; i < 400; ++i) {
            Sample s;
            const int septets = random.bounded(161);
            int used = 0;
            while (used < septets) {
                if (used + 2 <= septets && random.bounded(20) == 0) {
                    const auto &e = escapes[random.bounded(3)];
                    s.ours += e.ours;
                    s.theirs += e.theirs;
                    used += 2;
                } else {
                    const QChar c = common[random.bounded(int(common.size()))];
                    s.ours += c;
                    s.theirs += c;
                    used += 1;
                }
            }
            if (random.bounded(2) == 0)
                s.number += u'+';
            const int digits = 1 + random.bounded(20);
            s.number += QChar(u'1' + random.bounded(9));
            for (int d = 1; d < digits; ++d)
                s.number += QChar(u'0' + random.bounded(10));
            samples << s;
        }
        return samples;
    }

    static QString deliverPdu(const Sample &s)
    {
        return QStringLiteral("00") + QStringLiteral("04") + Modulo1::NumberToSemiOctets(s.number, true)
               + QStringLiteral("0000") + QStringLiteral("50607080900000") + Modulo1::PackSeptets(s.ours, true);
    }

private slots:
    void initTestCase()
    {
        PYTHON_WITH_OR_SKIP(python, "gammu");
        const QString script = TestSupport::sourceFile(QStringLiteral("tests/codecs/gammu_codec.py"));
        QVERIFY2(QFileInfo::exists(script), qPrintable(script));

        m_samples = generate();
        QJsonArray encode;
        QJsonArray decode;
        for (const Sample &s : std::as_const(m_samples)) {
            encode.append(QJsonObject{{QStringLiteral("text"), s.theirs}, {QStringLiteral("number"), s.number}});
            decode.append(deliverPdu(s));
        }
        const QJsonObject request{{QStringLiteral("encode"), encode}, {QStringLiteral("decode"), decode}};

        QProcess process;
        process.start(python, {script});
        QVERIFY(process.waitForStarted());
        process.write(QJsonDocument(request).toJson(QJsonDocument::Compact));
        process.closeWriteChannel();
        QVERIFY(process.waitForFinished(60000));
        QVERIFY2(process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0,
                 process.readAllStandardError().constData());

        QJsonParseError error;
        const QJsonDocument reply = QJsonDocument::fromJson(process.readAllStandardOutput(), &error);
        QVERIFY2(error.error == QJsonParseError::NoError, qPrintable(error.errorString()));
        m_encoded = reply.object().value(QStringLiteral("encode")).toArray();
        m_decoded = reply.object().value(QStringLiteral("decode")).toArray();
        QCOMPARE(m_encoded.size(), m_samples.size());
        QCOMPARE(m_decoded.size(), m_samples.size());
    }

    void ourPackingEqualsGammus()
    {
        Mismatches bad;
        for (int i = 0; i < m_samples.size(); ++i) {
            const QJsonObject g = m_encoded[i].toObject();
            if (g.contains(QStringLiteral("error"))) {
                bad.add(QStringLiteral("#%1 gammu: %2").arg(i).arg(g.value(QStringLiteral("error")).toString()));
                continue;
            }
            const QString theirs = ModuloConv::HexByte(quint8(g.value(QStringLiteral("udl")).toInt()))
                                   + g.value(QStringLiteral("ud")).toString();
            const QString ours = Modulo1::PackSeptets(m_samples[i].ours, true);
            if (ours != theirs)
                bad.add(QStringLiteral("#%1 ours %2 gammu %3").arg(i).arg(ours, theirs));
        }
        QVERIFY2(bad.count() == 0, bad.report().constData());
    }

    void weUnpackWhatGammuPacks()
    {
        Mismatches bad;
        for (int i = 0; i < m_samples.size(); ++i) {
            const QJsonObject g = m_encoded[i].toObject();
            if (g.contains(QStringLiteral("error")))
                continue; // reported by ourPackingEqualsGammus
            QString expected = m_samples[i].ours;
            expected.replace(QStringLiteral("\r"), QStringLiteral("\r\n"));
            const QString text = unpack(g.value(QStringLiteral("ud")).toString());
            // Whole octets can hold one more septet, built from fill bits.
            if (!text.startsWith(expected) || text.size() > expected.size() + 1)
                bad.add(QStringLiteral("#%1 read %2").arg(i).arg(text));
        }
        QVERIFY2(bad.count() == 0, bad.report().constData());
    }

    void gammuReadsWhatWePack()
    {
        Mismatches bad;
        for (int i = 0; i < m_samples.size(); ++i) {
            const QJsonObject g = m_decoded[i].toObject();
            const QString text = g.value(QStringLiteral("text")).toString();
            const QString number = g.value(QStringLiteral("number")).toString();
            if (text != m_samples[i].theirs || number != m_samples[i].number)
                bad.add(QStringLiteral("#%1 %2 gammu read \"%3\" (%5 vs %6 chars) from %4")
                            .arg(i).arg(number, text, deliverPdu(m_samples[i])).arg(text.size()).arg(m_samples[i].theirs.size()));
        }
        QVERIFY2(bad.count() == 0, bad.report().constData());
    }

    void addressFieldsEqualGammus()
    {
        Mismatches bad;
        for (int i = 0; i < m_samples.size(); ++i) {
            const QJsonObject g = m_encoded[i].toObject();
            if (g.contains(QStringLiteral("error")))
                continue;
            const QString number = m_samples[i].number;
            const QString destination = Modulo1::NumberToSemiOctets(number, true);
            const QString centre = Modulo1::NumberToSemiOctets(number, false);
            if (destination != g.value(QStringLiteral("da")).toString())
                bad.add(QStringLiteral("%1 destination ours %2 gammu %3")
                            .arg(number, destination, g.value(QStringLiteral("da")).toString()));
            if (centre != g.value(QStringLiteral("smsc")).toString())
                bad.add(QStringLiteral("%1 service centre ours %2 gammu %3")
                            .arg(number, centre, g.value(QStringLiteral("smsc")).toString()));
            QString digits = number;
            digits.remove(u'+');
            if (Modulo1::SemiOctetsToDigits(g.value(QStringLiteral("da")).toString().mid(4)) != digits)
                bad.add(QStringLiteral("%1 digits of gammu's field").arg(number));
        }
        QVERIFY2(bad.count() == 0, bad.report().constData());
    }
};

QTEST_GUILESS_MAIN(TestGammuCrossCheck)
#include "tst_gammu_crosscheck.moc"
