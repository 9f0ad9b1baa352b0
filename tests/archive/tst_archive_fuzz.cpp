// Random archive files for the reader: nothing crashes, nothing is read out
// of bounds (run the sanitizer build for that), every entry it gives holds
// a PDU the decoder reads whole, and a file it calls sound gives as many
// entries as its header counts.
//
// The loop runs for MARENTIX_FUZZ_SECONDS seconds (2 by default) from a seed
// taken from MARENTIX_FUZZ_SEED (fixed by default), so a long run is
//   MARENTIX_FUZZ_SECONDS=600 ctest -R tst_archive_fuzz
// (the test function's time limit, QTEST_FUNCTION_TIMEOUT, is raised to
// match unless it is set).

#include "archive_fixtures.h"

#include "sms/archive/archive_file_format.h"
#include "sms/archive/archive_loading.h"
#include "sms/pdu_decoder.h"
#include "sms/stored_record.h"

#include <QElapsedTimer>
#include <QRandomGenerator>
#include <QTest>

using namespace ArchiveFixtures;

namespace {

int fuzzSeconds()
{
    return qEnvironmentVariableIsSet("MARENTIX_FUZZ_SECONDS") ? qEnvironmentVariableIntValue("MARENTIX_FUZZ_SECONDS")
                                                              : 2;
}

quint32 fuzzSeed()
{
    return qEnvironmentVariableIsSet("MARENTIX_FUZZ_SEED") ? quint32(qEnvironmentVariableIntValue("MARENTIX_FUZZ_SEED"))
                                                           : 20050315u;
}

QByteArray mutated(QRandomGenerator &random, QByteArray file)
{
    const int edits = 1 + int(random.bounded(5));
    for (int e = 0; e < edits; ++e) {
        const int at = file.isEmpty() ? 0 : int(random.bounded(int(file.size())));
        switch (random.bounded(7)) {
        case 0: if (!file.isEmpty()) file[at] = char(random.bounded(256)); break;           // any octet
        case 1: if (file.size() > 5) file[int(random.bounded(6))] = char(random.bounded(4)); break;  // header forms
        case 2: file.truncate(at); break;                                                    // cut
        case 3: if (file.size() > 5) file[5] = char(random.bounded(256)); break;             // the count
        case 4: file.insert(at, QByteArray(int(random.bounded(200)), char(random.bounded(256)))); break;
        case 5: if (!file.isEmpty()) file[at] = '\xFF'; break;                                // filler where a PDU is
        default: file += QByteArray(int(random.bounded(400)), '\xFF'); break;                  // trailing
        }
    }
    return file;
}

} // namespace

class tst_archive_fuzz : public QObject
{
    Q_OBJECT

public:
    tst_archive_fuzz()
    {
        // Qt Test stops a test function after five minutes: a long run
        // needs more.
        if (!qEnvironmentVariableIsSet("QTEST_FUNCTION_TIMEOUT"))
            qputenv("QTEST_FUNCTION_TIMEOUT", QByteArray::number((qint64(fuzzSeconds()) + 120) * 1000));
    }

private slots:
    void init() { resetArchiveState(); }

    void randomFiles()
    {
        QList<QByteArray> corpus;
        const QString number = QStringLiteral("+393471234567");
        corpus << QByteArray::fromHex("0B0B000000")
                      + SmsArchiveFile::Octets(StoredSmsRecord::Wrap(u"01", deliverPdu(QStringLiteral("hi"), number)));
        corpus << QByteArray::fromHex("0B0B000000")
                      + SmsArchiveFile::Octets(StoredSmsRecord::Wrap(u"07", submitPdu(QStringLiteral("out"), number)));
        for (bool received : {true, false}) {
            const QStringList images = longImages(QString(420, QLatin1Char('f')), number, 0x0F0F, received);
            QByteArray file = QByteArray::fromHex("0B0B020C0003030000503015214300000000").left(17);
            for (const QString &image : images)
                file += SmsArchiveFile::Octets(image);
            corpus << file;
        }

        QRandomGenerator random(fuzzSeed());
        QElapsedTimer clock;
        clock.start();
        qint64 files = 0, entries = 0;
        while (clock.elapsed() < fuzzSeconds() * 1000) {
            const QByteArray file = mutated(random, corpus.at(int(random.bounded(int(corpus.size())))));
            QStringList problems;
            const QList<SmsArchiveEntry> read =
                Modulo1::ArchiveFileEntries(file, QStringLiteral("\\in\\f.smi"), QStringLiteral("04061510150000"),
                                            &problems);
            const SmsArchiveFile::Reading reading = SmsArchiveFile::Read(file);
            QVERIFY(read.size() <= reading.records.size());
            if (problems.isEmpty())
                QCOMPARE(read.size(), reading.declaredParts);
            for (const SmsArchiveEntry &entry : read) {
                SmsRecord again;
                QVERIFY(Modulo1::DecodeSmsPdu(again, entry.Sms.PDU));
                QVERIFY(entry.Sms.Stato == 1 || entry.Sms.Stato == 3);
                QCOMPARE(entry.File, QStringLiteral("\\in\\f.smi"));
            }
            ++files;
            entries += read.size();
        }
        qInfo("%lld files, %lld entries, seed %u", files, entries, fuzzSeed());
        QVERIFY(files > 0);
    }
};

QTEST_GUILESS_MAIN(tst_archive_fuzz)
#include "tst_archive_fuzz.moc"
