// The object-slot replies and blocks without a phone: a read reply is taken
// only whole (every announced part once, in order, whole bytes of
// hexadecimal digits), a refusal or a bare OK is an empty slot, and
// anything cut short or mixed up is a broken read; objects are written in
// blocks of 126 bytes.

#include "link/at_results.h"
#include "media/binary_slots.h"

#include <QTest>

using BinarySlots::ReadResult;

namespace {

// A reply as the engine hands it over: the parts without the framing.
QString reply(const QList<QPair<QString, QString>> &parts)
{
    QStringList lines;
    for (const auto &[header, hex] : parts)
        lines << header << hex;
    return lines.join(QStringLiteral("\r\n"));
}

QString hexOf(int bytes, int first = 0)
{
    QByteArray data;
    for (int i = 0; i < bytes; ++i)
        data.append(char((first + i) & 0xFF));
    return QString::fromLatin1(data.toHex().toUpper());
}

} // namespace

class TestBinarySlots : public QObject
{
    Q_OBJECT

private slots:
    void objectOfReply_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("index");
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("hex");

        const QString h = QStringLiteral("^SBNR: \"mid\",0,");
        QTest::newRow("refused") << AtResults::Errore << 0 << int(ReadResult::Empty) << QString();
        QTest::newRow("bare OK") << AtResults::BareOk << 0 << int(ReadResult::Empty) << QString();
        // One part: the data start 20 characters after the header's "^" and
        // run to the end of the reply.
        QTest::newRow("one part") << reply({{h + "1,1", "4D546864"}}) << 0 << int(ReadResult::Object)
                                  << QStringLiteral("4D546864");
        QTest::newRow("lower-case digits") << reply({{h + "1,1", "4d54"}}) << 0 << int(ReadResult::Object)
                                           << QStringLiteral("4D54");
        QTest::newRow("two parts joined") << reply({{h + "1,2", hexOf(126)}, {h + "2,2", hexOf(3, 126)}}) << 0
                                          << int(ReadResult::Object) << hexOf(129);
        // Headers with numbers of two and three digits.
        QList<QPair<QString, QString>> manyParts;
        for (int p = 1; p <= 12; ++p)
            manyParts.append({QStringLiteral("^SBNR: \"mid\",3,%1,12").arg(p), hexOf(126, p)});
        QString joined;
        for (const auto &part : std::as_const(manyParts))
            joined += part.second;
        QTest::newRow("twelve parts") << reply(manyParts) << 3 << int(ReadResult::Object) << joined;
        QTest::newRow("type without quotes") << reply({{"^SBNR: mid,2,1,1", "00FF"}}) << 2 << int(ReadResult::Object)
                                             << QStringLiteral("00FF");
        // A line of another answer before the first header: the object
        // begins at its own header.
        QTest::newRow("a line before the header") << QStringLiteral("+CMEC: 0,0,0\r\n") + reply({{"^SBNR: \"mid\",2,1,1", "00FF"}})
                                                  << 2 << int(ReadResult::Object) << QStringLiteral("00FF");

        // Cut short or mixed up: broken.
        QTest::newRow("last part missing") << reply({{h + "1,2", hexOf(126)}}) << 0 << int(ReadResult::Broken) << QString();
        QTest::newRow("odd digits") << reply({{h + "1,1", "4D5"}}) << 0 << int(ReadResult::Broken) << QString();
        QTest::newRow("not hexadecimal") << reply({{h + "1,1", "4D5G"}}) << 0 << int(ReadResult::Broken) << QString();
        QTest::newRow("part without data") << reply({{h + "1,2", ""}, {h + "2,2", "00"}}) << 0
                                           << int(ReadResult::Broken) << QString();
        QTest::newRow("parts out of order") << reply({{h + "2,2", "00"}, {h + "1,2", "00"}}) << 0
                                            << int(ReadResult::Broken) << QString();
        QTest::newRow("count changes") << reply({{h + "1,2", "00"}, {h + "2,3", "00"}}) << 0
                                       << int(ReadResult::Broken) << QString();
        QTest::newRow("another slot") << reply({{"^SBNR: \"mid\",1,1,1", "00"}}) << 0 << int(ReadResult::Broken)
                                      << QString();
        QTest::newRow("another type") << reply({{"^SBNR: \"bmp\",0,1,1", "00"}}) << 0 << int(ReadResult::Broken)
                                      << QString();
        QTest::newRow("data before a header") << QStringLiteral("00\r\n") + reply({{h + "1,1", "00"}}) << 0
                                              << int(ReadResult::Broken) << QString();
        QTest::newRow("silence") << QString() << 0 << int(ReadResult::Broken) << QString();
        QTest::newRow("a stray answer") << QStringLiteral("+CSQ: 15,99") << 0 << int(ReadResult::Broken) << QString();
    }
    void objectOfReply()
    {
        QFETCH(QString, text);
        QFETCH(int, index);
        QFETCH(int, kind);
        QFETCH(QString, hex);
        const ReadResult read = BinarySlots::objectOfReply(text, QStringLiteral("mid"), index);
        QCOMPARE(int(read.kind), kind);
        QCOMPARE(QString::fromLatin1(read.bytes.toHex().toUpper()), hex);
    }

    void blocks_data()
    {
        QTest::addColumn<int>("bytes");
        QTest::addColumn<QList<int>>("blockBytes");
        QTest::newRow("empty") << 0 << QList<int>{0};
        QTest::newRow("one byte") << 1 << QList<int>{1};
        QTest::newRow("one block") << 126 << QList<int>{126};
        QTest::newRow("252 bytes") << 252 << QList<int>{126, 126};
        QTest::newRow("253 bytes") << 253 << QList<int>{126, 126, 1};
    }
    void blocks()
    {
        QFETCH(int, bytes);
        QFETCH(QList<int>, blockBytes);
        QByteArray data;
        for (int i = 0; i < bytes; ++i)
            data.append(char(i * 7));
        const QStringList blocks = BinarySlots::hexBlocksOf(data);
        QList<int> sizes;
        for (const QString &b : blocks)
            sizes << int(b.size() / 2);
        QCOMPARE(sizes, blockBytes);
        QCOMPARE(blocks.join(QString()), QString::fromLatin1(data.toHex().toUpper()));
    }

    void largestObject()
    {
        QCOMPARE(BinarySlots::MaxObjectBytes, qsizetype(32130));
        QCOMPARE(BinarySlots::hexBlocksOf(QByteArray(32130, 'x')).size(), 255);
    }
};

QTEST_GUILESS_MAIN(TestBinarySlots)
#include "tst_binary_slots.moc"
