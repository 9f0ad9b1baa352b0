// Random and mutated input for the header walk and the framed reply
// parser: nothing crashes, nothing is read past the end (run the sanitizer
// build for that), values always lie inside the packet, and well-formed
// input reads back exactly what was built. The simulated phone's own
// framing rules build the well-formed replies.
//
// The loop runs for MARENTIX_FUZZ_SECONDS seconds (3 by default) from the
// seed MARENTIX_FUZZ_SEED (fixed by default), so a long run is
//   MARENTIX_FUZZ_SECONDS=300 ctest -R tst_obex_fuzz
// (a test function may take as long as the test's time-out, 900 s).

#include "core/model_tables.h"
#include "obex/obex_headers.h"
#include "obex/obex_packets.h"
#include "obex/obex_state.h"
#include "obex/serial_framing.h"
#include "phonesim/obex_front_end.h"

#include <QElapsedTimer>
#include <QRandomGenerator>
#include <QTest>

namespace {

using Headers = QList<ObexHeaders::Header>;

int fuzzSeconds()
{
    return qEnvironmentVariableIsSet("MARENTIX_FUZZ_SECONDS") ? qEnvironmentVariableIntValue("MARENTIX_FUZZ_SECONDS") : 3;
}

quint32 fuzzSeed()
{
    return qEnvironmentVariableIsSet("MARENTIX_FUZZ_SEED") ? quint32(qEnvironmentVariableIntValue("MARENTIX_FUZZ_SEED"))
                                                           : 20230423u;
}

QByteArray randomBytes(QRandomGenerator &random, int size)
{
    QByteArray bytes(size, '\0');
    for (char &c : bytes)
        c = char(random.bounded(256));
    return bytes;
}

// A header of a random id with a value that fits its kind.
ObexHeaders::Header randomHeader(QRandomGenerator &random)
{
    ObexHeaders::Header header;
    header.id = quint8(random.bounded(256));
    switch (header.id & 0xC0) {
    case 0x80: header.value = randomBytes(random, 1); break;
    case 0xC0: header.value = randomBytes(random, 4); break;
    default: header.value = randomBytes(random, int(random.bounded(random.bounded(4) == 0 ? 600 : 40))); break;
    }
    return header;
}

QByteArray encode(const ObexHeaders::Header &header)
{
    QByteArray bytes(1, char(header.id));
    if ((header.id & 0x80) == 0) {
        const int size = int(header.value.size()) + 3;
        bytes.append(char(size >> 8));
        bytes.append(char(size & 0xFF));
    }
    return bytes + header.value;
}

QByteArray packetOf(quint8 code, const QByteArray &fields, const Headers &headers)
{
    QByteArray rest = fields;
    for (const ObexHeaders::Header &header : headers)
        rest += encode(header);
    QByteArray packet(1, char(code));
    packet.append(char((rest.size() + 3) >> 8));
    packet.append(char((rest.size() + 3) & 0xFF));
    return packet + rest;
}

QByteArray mutated(QRandomGenerator &random, QByteArray bytes)
{
    const int edits = 1 + int(random.bounded(5));
    for (int e = 0; e < edits; ++e) {
        const int at = bytes.isEmpty() ? 0 : int(random.bounded(int(bytes.size())));
        switch (random.bounded(6)) {
        case 0: if (!bytes.isEmpty()) bytes[at] = char(random.bounded(256)); break;
        case 1: if (!bytes.isEmpty()) bytes[at] = char(bytes.at(at) ^ (1 << random.bounded(8))); break;
        case 2: bytes.truncate(at); break;
        case 3: bytes.insert(at, randomBytes(random, int(random.bounded(1, 6)))); break;
        case 4: if (!bytes.isEmpty()) bytes.remove(at, int(random.bounded(1, 4))); break;
        default: bytes += randomBytes(random, int(random.bounded(1, 40))); break;
        }
    }
    return bytes;
}

bool sameHeaders(const Headers &a, const Headers &b)
{
    if (a.size() != b.size())
        return false;
    for (qsizetype i = 0; i < a.size(); ++i) {
        if (a.at(i).id != b.at(i).id || a.at(i).value != b.at(i).value)
            return false;
    }
    return true;
}

// Every value read lies inside the packet: their encoded sizes add up to
// no more than the bytes after the fields.
void checkBounded(const QByteArray &packet, const Headers &headers, int first)
{
    qsizetype total = 0;
    for (const ObexHeaders::Header &header : headers)
        total += encode(header).size();
    QVERIFY(total <= std::max<qsizetype>(packet.size() - first, 0));
}

} // namespace

class tst_obex_fuzz : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void headerWalk();
    void framedReplies();
};

void tst_obex_fuzz::initTestCase()
{
    qInfo("seed %u, %d s per loop", fuzzSeed(), fuzzSeconds());
}

void tst_obex_fuzz::headerWalk()
{
    QRandomGenerator random(fuzzSeed());
    QElapsedTimer clock;
    clock.start();
    qint64 rounds = 0;
    while (clock.elapsed() < fuzzSeconds() * 1000) {
        ++rounds;
        Headers built;
        const int count = int(random.bounded(6));
        for (int i = 0; i < count; ++i)
            built.append(randomHeader(random));
        const bool connect = random.bounded(4) == 0;
        const QByteArray fields = connect ? randomBytes(random, 4) : QByteArray();
        const int first = connect ? ObexHeaders::AfterConnectFields : ObexHeaders::AfterLength;
        const QByteArray packet = packetOf(connect ? 0xA0 : quint8(random.bounded(256)), fields, built);
        if (packet.size() > 0xFFFF)
            continue;

        // Well formed: exactly what was built, and FindHeader finds the first of each id.
        Headers read;
        QVERIFY(ObexHeaders::Walk(packet, read, first));
        QVERIFY(sameHeaders(read, built));
        if (!built.isEmpty()) {
            const ObexHeaders::Header &pick = built.at(random.bounded(int(built.size())));
            QByteArray value;
            QVERIFY(ModuloMMC::FindHeader(pick.id, packet, value, first));
            for (const ObexHeaders::Header &header : std::as_const(built)) {
                if (header.id == pick.id) {
                    QCOMPARE(value, header.value);
                    break;
                }
            }
        }

        // Mutated or random: never out of bounds, the prefix before a fault is read as it stands.
        const QByteArray bad = random.bounded(5) == 0 ? randomBytes(random, int(random.bounded(64))) : mutated(random, packet);
        ObexHeaders::Walk(bad, read, first);
        checkBounded(bad, read, first);
        QByteArray value;
        if (ModuloMMC::FindHeader(quint8(random.bounded(256)), bad, value, first))
            QVERIFY(value.size() < bad.size());
        if (QTest::currentTestFailed())
            qFatal("header walk: packet %s", bad.toHex(' ').constData());
    }
    qInfo("header walk: %lld rounds", rounds);
}

void tst_obex_fuzz::framedReplies()
{
    QRandomGenerator random(fuzzSeed() + 1);
    PhoneModel = 4;
    QElapsedTimer clock;
    clock.start();
    qint64 rounds = 0;
    while (clock.elapsed() < fuzzSeconds() * 1000) {
        ++rounds;
        // A well-formed reply: an acknowledgement, some Continue blocks, a final Success block, AT text.
        QByteArray reply;
        QByteArray expected;
        if (random.bounded(2))
            reply += PhoneSim::ObexFrontEnd::frames(0x16, PhoneSim::ObexFrontEnd::dataBlock(1, 0, {}));
        const int parts = int(random.bounded(4));
        for (int p = 0; p <= parts; ++p) {
            const bool last = p == parts;
            const QByteArray body = randomBytes(random, int(random.bounded(200)));
            const QByteArray packet = packetOf(last ? 0xA0 : 0x90, {}, {{quint8(last ? 0x49 : 0x48), body}});
            reply += PhoneSim::ObexFrontEnd::frames(0x16, PhoneSim::ObexFrontEnd::dataBlock(3, quint8(p + 1), packet));
            expected += body;
        }
        QByteArray payload;
        ObexMoreData = true;
        QVERIFY(ModuloMMC::ParseFramedReply(reply, payload));
        QCOMPARE(payload, expected);
        QVERIFY(!ObexMoreData);

        const QByteArray text = randomBytes(random, int(random.bounded(1, 100)));
        QVERIFY(ModuloMMC::ParseFramedReply(PhoneSim::ObexFrontEnd::frames(0x02, text), payload));
        QCOMPARE(payload, text);

        const QByteArray bad = random.bounded(5) == 0 ? randomBytes(random, int(random.bounded(300))) : mutated(random, reply);
        QByteArray got;
        if (ModuloMMC::ParseFramedReply(bad, got))
            QVERIFY(got.size() <= bad.size());
        if (QTest::currentTestFailed())
            qFatal("framed reply: %s", bad.toHex(' ').constData());
    }
    qInfo("framed replies: %lld rounds", rounds);
}

QTEST_GUILESS_MAIN(tst_obex_fuzz)
#include "tst_obex_fuzz.moc"
