// Throughput of the SMS PDU codec in messages per second, on a mixed corpus:
// 7-bit messages of every length (single and the parts of long ones, deliver
// and submit, with escapes), UCS2, 8-bit, status reports and alphanumeric
// senders. The same corpus goes through python3-gammu's decoder in the same
// run, in turn with ours, round by round (ours first in one round, gammu's
// in the next), so a machine that grows busier or quieter weighs on both
// alike; the ratio is the median of the rounds' ratios.
//
//   bench_sms_codec [messages] [rounds]

#include "sms/pdu_decoder.h"
#include "sms/pdu_encoder.h"
#include "sms/sms_table.h"
#include "sms/stored_record.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryFile>
#include <QTextStream>

#include <algorithm>
#include <cstdio>

namespace {

double median(QList<double> values)
{
    std::sort(values.begin(), values.end());
    return values.isEmpty() ? 0 : values.at(values.size() / 2);
}

const QStringList kOtherKinds{
    QStringLiteral("00040B919343173254F600085030512143000006004120AC0431"),                 // UCS2
    QStringLiteral("00440B919343173254F60008503051214300000D060804BEEF0201004100420043"),   // UCS2 part
    QStringLiteral("00040B919343173254F6000450305121430000034142FF"),                       // 8-bit
    QStringLiteral("00062A0B919343173254F6503051214300005030512153010000"),                 // status report
    QStringLiteral("00040DD049B7F93D6D4E0100005030512143000002EF35"),                       // alphanumeric
};

QString gsmText(QRandomGenerator &random, int length)
{
    static const QString characters = QStringLiteral(
        "abcdefghijklmnopqrstuvwxyz ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789.,;:!?@£$èéùìò\n");
    QString text;
    while (text.size() < length)
        text += random.bounded(20) == 0 ? QStringLiteral("€e") : QString(characters[random.bounded(int(characters.size()))]);
    return text;
}

double perSecond(qint64 count, qint64 nanoseconds)
{
    return nanoseconds > 0 ? double(count) * 1e9 / double(nanoseconds) : 0.0;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const int messages = argc > 1 ? atoi(argv[1]) : 4000;
    const int rounds = argc > 2 ? atoi(argv[2]) : 5;
    SmscNumber = QStringLiteral("+393401234567");
    SmscLoaded = true;

    // The corpus: texts for the encoder, and the PDUs they give plus the
    // other kinds for the decoder.
    QRandomGenerator random(20050315);
    QStringList texts, pdus;
    QList<bool> deliverModes;
    for (int k = 0; k < messages; ++k) {
        const int length = random.bounded(5) == 0 ? 161 + int(random.bounded(300)) : int(random.bounded(161));
        texts << gsmText(random, length);
        deliverModes << bool(random.bounded(2));
        QString field = deliverModes.last() ? QStringLiteral("05031512340000") : QStringLiteral("A7");
        const QString out = Modulo1::EncodeSmsPdu(texts.last(), QStringLiteral("+39347123456"), field, false,
                                                  QStringLiteral("00"), deliverModes.last());
        pdus << StoredSmsRecord::PdusOf(out);
        if (k % 4 == 0)
            pdus << kOtherKinds[(k / 4) % kOtherKinds.size()];
    }

    QTemporaryFile corpus;
    if (!corpus.open())
        return 1;
    {
        QTextStream out(&corpus);
        for (const QString &pdu : pdus)
            out << pdu << '\n';
    }
    corpus.close();
    const QString python = QFile::exists(QStringLiteral("/usr/bin/python3")) ? QStringLiteral("/usr/bin/python3")
                                                                             : QStringLiteral("python3");
    // One pass of python3-gammu's decoder over the corpus (its own clock,
    // without the interpreter's start): its rate, or 0.
    bool gammuMissing = false;
    QByteArray refused;
    const auto gammuPass = [&]() -> double {
        if (gammuMissing)
            return 0;
        QProcess gammu;
        gammu.start(python, {QStringLiteral(GAMMU_RATE_SCRIPT), corpus.fileName(), QStringLiteral("1")});
        gammu.waitForFinished(600000);
        if (gammu.exitStatus() != QProcess::NormalExit || gammu.exitCode() != 0) {
            gammuMissing = true;
            return 0;
        }
        const QList<QByteArray> answer = gammu.readAllStandardOutput().trimmed().split(' ');
        refused = answer.value(1);
        return answer.value(0).toDouble();
    };

    QElapsedTimer clock;
    qint64 sink = 0;
    const auto ourPass = [&] {
        clock.restart();
        for (const QString &pdu : pdus) {
            SmsRecord record;
            sink += Modulo1::DecodeSmsPdu(record, pdu) + record.Testo.size();
        }
        return perSecond(qint64(pdus.size()), clock.nsecsElapsed());
    };
    QList<double> ours, theirs, ratios;
    for (int r = 0; r < rounds; ++r) {
        double mine = 0, gammu = 0;
        if (r % 2 == 0) {
            mine = ourPass();
            gammu = gammuPass();
        } else {
            gammu = gammuPass();
            mine = ourPass();
        }
        ours << mine;
        if (gammu > 0) {
            theirs << gammu;
            ratios << mine / gammu;
        }
    }
    const double decodeRate = median(ours);

    clock.restart();
    for (int r = 0; r < rounds; ++r) {
        for (int k = 0; k < texts.size(); ++k) {
            QString field = deliverModes[k] ? QStringLiteral("05031512340000") : QStringLiteral("A7");
            sink += Modulo1::EncodeSmsPdu(texts[k], QStringLiteral("+39347123456"), field, false,
                                          QStringLiteral("00"), deliverModes[k]).size();
        }
    }
    const double encodeRate = perSecond(qint64(texts.size()) * rounds, clock.nsecsElapsed());

    std::printf("corpus: %lld PDUs (%d messages to encode), %d rounds\n", qint64(pdus.size()), messages, rounds);
    std::printf("decode: %.0f PDUs/s (median of the rounds)\n", decodeRate);
    std::printf("encode: %.0f messages/s\n", encodeRate);
    if (theirs.isEmpty()) {
        std::printf("python3-gammu: not available\n");
        return sink == 42 ? 2 : 0;
    }
    std::printf("python3-gammu decode: %.0f PDUs/s (%s refused), median of %lld passes in turn with ours\n", median(theirs),
                refused.constData(), static_cast<long long>(theirs.size()));
    std::printf("ratio ours/gammu (decode): %.2f (the median of the rounds' ratios, which ranged from %.2f to %.2f)\n",
                median(ratios), *std::min_element(ratios.cbegin(), ratios.cend()),
                *std::max_element(ratios.cbegin(), ratios.cend()));
    return sink == 42 ? 2 : 0;
}
