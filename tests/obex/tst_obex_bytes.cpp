// The OBEX client's byte, hex and text conversions, and the CRC-16/X.25 of
// the serial framing: the catalogue's check value, table entries, the good
// residue of RFC 1662, and agreement with the simulated phone's bit-by-bit
// CRC over random blocks.

#include "obex/crc16.h"
#include "obex/obex_bytes.h"
#include "phonesim/obex_front_end.h"

#include <QRandomGenerator>
#include <QTest>

using namespace ModuloMMC;

// Checks the conversions and the CRC against fixed expected values, and the CRC also against a
// second implementation. Qt Test runs the private slots in the order they are declared, and a slot
// with a _data partner runs once for each row the partner adds, fetching its columns by name. The
// slots hand no data to each other, but they share the CRC table inside the program under test, so
// the order of the first two matters.
class tst_obex_bytes : public QObject
{
    Q_OBJECT

private slots:
    void crcWithoutStartUpIsRight();
    void crcCheckValueAndTable();
    void crcResidueOfAnIntactBlock();
    void crcRangesStayInside_data();
    void crcRangesStayInside();
    void crcAgreesWithTheBitwiseCrc();
    void hexDump_data();
    void hexDump();
    void hexTextToBytes_data();
    void hexTextToBytes();
    void hexToBytes_data();
    void hexToBytes();
    void bytesToStringIsAnsi();
    void copySlice_data();
    void copySlice();
    void copySlice16();
};

// Has to stay the first slot: the next one calls InitCrcTable, and after that a CRC that depends
// on an earlier fill would go unnoticed. The bounds 0 and 8 are both inclusive, covering nine
// characters.
void tst_obex_bytes::crcWithoutStartUpIsRight()
{
    // First in this program: the table has not been filled by the start-up.
    QCOMPARE(ModuloCRC::CrcBuffer("123456789", 0, 8), quint16(0x906E));
}

void tst_obex_bytes::crcCheckValueAndTable()
{
    ModuloCRC::InitCrcTable();
    QCOMPARE(ModuloCRC::CrcBuffer("123456789", 0, 8), quint16(0x906E));
    QCOMPARE(ModuloCRC::TableEntry(0), quint16(0x0000));
    QCOMPARE(ModuloCRC::TableEntry(1), quint16(0x1189));
    QCOMPARE(ModuloCRC::TableEntry(2), quint16(0x2312));
    QCOMPARE(ModuloCRC::TableEntry(3), quint16(0x329B));
    QCOMPARE(ModuloCRC::TableEntry(255), quint16(0x0F78));
    // CrcByte returns the bare register, without the final complement that CrcBuffer applies. Here
    // the register ends at 0x6F91, whose complement is 0x906E.
    quint16 running = ModuloCRC::StartValue;
    for (char c : QByteArray("123456789"))
        running = ModuloCRC::CrcByte(running, quint8(c));
    // The complement is computed as an int, so it is cut back to 16 bits before comparing.
    QCOMPARE(quint16(~running), quint16(0x906E));
}

void tst_obex_bytes::crcResidueOfAnIntactBlock()
{
    const QByteArray block = QByteArray::fromHex("010003810003");
    const quint16 crc = ModuloCRC::CrcBuffer(block, 0, block.size() - 1);
    QByteArray sealed = block;
    // The CRC goes low byte first, as on the wire; in the other order the register would not end
    // at the good residue.
    sealed.append(char(crc & 0xFF));
    sealed.append(char(crc >> 8));
    quint16 running = ModuloCRC::StartValue;
    for (char c : sealed)
        running = ModuloCRC::CrcByte(running, quint8(c));
    QCOMPARE(running, ModuloCRC::GoodResidue);
    // Flips one bit, turning the third byte from 0x03 into 0x13. A CRC detects every single-bit
    // error, so the residue must change.
    sealed[2] = char(sealed.at(2) ^ 0x10);
    running = ModuloCRC::StartValue;
    for (char c : sealed)
        running = ModuloCRC::CrcByte(running, quint8(c));
    QVERIFY(running != ModuloCRC::GoodResidue);
}

void tst_obex_bytes::crcRangesStayInside_data()
{
    QTest::addColumn<int>("first");
    QTest::addColumn<int>("last");
    QTest::addColumn<quint16>("expected");
    // "123456789" is the buffer; ranges outside it are left out.
    QTest::newRow("whole") << 0 << 8 << quint16(0x906E);
    QTest::newRow("past the end") << 0 << 100 << quint16(0x906E);
    QTest::newRow("before the start") << -5 << 8 << quint16(0x906E);
    // With no bytes taken in, the complement of the untouched start value remains, which is 0.
    QTest::newRow("nothing") << 5 << 4 << quint16(0x0000);
    QTest::newRow("wholly outside") << 20 << 30 << quint16(0x0000);
}

void tst_obex_bytes::crcRangesStayInside()
{
    QFETCH(int, first);
    QFETCH(int, last);
    QFETCH(quint16, expected);
    QCOMPARE(ModuloCRC::CrcBuffer("123456789", first, last), expected);
}

void tst_obex_bytes::crcAgreesWithTheBitwiseCrc()
{
    // The fixed seed gives the same blocks on every run, so a failing round can be repeated.
    QRandomGenerator random(23);
    for (int round = 0; round < 500; ++round) {
        // Lengths run from 0 to 299. For an empty block the last index passed below is -1, an
        // empty range.
        QByteArray bytes(int(random.bounded(300)), '\0');
        for (char &c : bytes)
            c = char(random.bounded(256));
        QCOMPARE(ModuloCRC::CrcBuffer(bytes, 0, bytes.size() - 1), PhoneSim::ObexFrontEnd::crc16(bytes));
    }
}

void tst_obex_bytes::hexDump_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("dump");
    QTest::addColumn<QString>("hex");
    QTest::newRow("two") << QByteArray("\x0a\xff") << "0A FF " << "0AFF";
    QTest::newRow("none") << QByteArray() << "" << "";
    // Built by count, because a literal holding only a zero byte would be read as an empty string.
    QTest::newRow("zero") << QByteArray(1, '\0') << "00 " << "00";
}

void tst_obex_bytes::hexDump()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, dump);
    QFETCH(QString, hex);
    QCOMPARE(BytesToHexDump(bytes), dump);
    QCOMPARE(BytesToHex(bytes), hex);
    QCOMPARE(Hex4(0x1A), QStringLiteral("001A"));
    QCOMPARE(Hex4(0xBEEF), QStringLiteral("BEEF"));
    QCOMPARE(Hex4(0), QStringLiteral("0000"));
}

void tst_obex_bytes::hexTextToBytes_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("probe frame") << "17 01 00 02 04 10 80 11" << QByteArray::fromHex("1701000204108011");
    QTest::newRow("framed ack") << "16 02 14 01 FE" << QByteArray::fromHex("16021401FE");
    QTest::newRow("blanks around and between") << "  0a   ff " << QByteArray::fromHex("0AFF");
    QTest::newRow("empty") << "" << QByteArray();
    // Each group is read up to its first character that is no hex digit: G1 gives 0 and 4G gives
    // 4.
    QTest::newRow("not hex") << "G1 4G" << QByteArray::fromHex("0004");
    QTest::newRow("three digits keep the low byte") << "1FF" << QByteArray::fromHex("FF");
}

void tst_obex_bytes::hexTextToBytes()
{
    QFETCH(QString, text);
    QFETCH(QByteArray, bytes);
    QCOMPARE(HexTextToBytes(text), bytes);
}

void tst_obex_bytes::hexToBytes_data()
{
    QTest::addColumn<QString>("hex");
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("pairs") << "0AFF10" << QByteArray::fromHex("0AFF10");
    // A digit without a partner is dropped, unlike in HexTextToBytes, where blanks delimit the
    // bytes.
    QTest::newRow("lone last digit") << "0AF" << QByteArray::fromHex("0A");
    QTest::newRow("lower case") << "abcd" << QByteArray::fromHex("ABCD");
    QTest::newRow("empty: no trailing element") << "" << QByteArray();
}

void tst_obex_bytes::hexToBytes()
{
    QFETCH(QString, hex);
    QFETCH(QByteArray, bytes);
    QCOMPARE(HexToBytes(hex), bytes);
}

void tst_obex_bytes::bytesToStringIsAnsi()
{
    // 0x80 is the euro sign in Windows-1252 but a control character in Latin-1, so this tells the
    // two apart. The literal is split because the A would otherwise be read as part of the hex
    // escape.
    QCOMPARE(BytesToString(QByteArray("\x80" "A\xe9", 3)), QString::fromUtf8("€Aé"));
}

void tst_obex_bytes::copySlice_data()
{
    // Source index first lands at target index offset, and copying goes on until either array
    // ends.
    QTest::addColumn<int>("first");
    QTest::addColumn<int>("offset");
    QTest::addColumn<QByteArray>("target");
    // A 10-byte source 0..9 into a 4-byte target of 0xEE.
    QTest::newRow("from 4 at 2") << 4 << 2 << QByteArray::fromHex("EEEE0405");
    QTest::newRow("from 0 at 0") << 0 << 0 << QByteArray::fromHex("00010203");
    QTest::newRow("past the source") << 12 << 0 << QByteArray::fromHex("EEEEEEEE");
    QTest::newRow("target offset past its end") << 0 << 9 << QByteArray::fromHex("EEEEEEEE");
    // Source bytes 0 and 1 would land at -2 and -1 and are skipped, so the target starts with byte
    // 2.
    QTest::newRow("negative offset") << 0 << -2 << QByteArray::fromHex("02030405");
}

void tst_obex_bytes::copySlice()
{
    QFETCH(int, first);
    QFETCH(int, offset);
    QFETCH(QByteArray, target);
    const QByteArray source = QByteArray::fromHex("00010203040506070809");
    QByteArray got(4, char(0xEE));
    // The result is true in every row, even where nothing is copied, so it does not tell whether
    // bytes moved.
    QVERIFY(CopySlice(source, got, first, offset));
    QCOMPARE(got, target);
}

void tst_obex_bytes::copySlice16()
{
    const QList<qint16> source{-1, 300, -32768, 32767, 5};
    QList<qint16> target(3, 0);
    QVERIFY(CopySlice16(source, target, 2, 1));
    // Elements 2 and 3 land at 1 and 2, element 0 keeps its zero, and the 5 no longer fits. The
    // parentheses keep the macro from splitting the list at its commas.
    QCOMPARE(target, (QList<qint16>{0, -32768, 32767}));
}

QTEST_GUILESS_MAIN(tst_obex_bytes)
#include "tst_obex_bytes.moc"
