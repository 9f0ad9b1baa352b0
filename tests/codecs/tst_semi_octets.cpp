/*
 * Checks the handling of phone numbers stored with the two digits of each octet swapped, the
 * address fields built from them, and the removal of FF filler from a stored record. Tables in the
 * _data slots drive the slots of the same name, one run for each row. One further test builds an
 * address field and reads its digits back, which ties the writer and the reader together.
 */
#include "codecs/semi_octets.h"

#include <QTest>

namespace {

// A stored record image: status octet, PDU, "FF" filler to 176 octets.
QString record(const QString &status, const QString &pdu)
{
    // Filler is added two digits at a time up to 352 digits, so status and PDU together must have
    // an even number of digits to end exactly there. Longer input comes back unchanged.
    QString r = status + pdu;
    while (r.size() < 352)
        r += QStringLiteral("FF");
    return r;
}

} // namespace

class TestSemiOctets : public QObject
{
    Q_OBJECT
private slots:
    void swapSemiOctet_data()
    {
        QTest::addColumn<QString>("pair");
        QTest::addColumn<QString>("expected");
        QTest::newRow("21") << "21" << "12";
        // F3 swaps to 3F and the F now in second place is dropped as filler. In the next row 3F
        // swaps to F3, where the F comes first and stays.
        QTest::newRow("filler") << "F3" << "3";
        QTest::newRow("second F kept") << "3F" << "F3";
        QTest::newRow("lone digit") << "7" << "7";
        QTest::newRow("lone F") << "F" << "";
        QTest::newRow("empty") << "" << "";
    }
    void swapSemiOctet()
    {
        QFETCH(QString, pair);
        QFETCH(QString, expected);
        QCOMPARE(Modulo1::SwapSemiOctet(pair), expected);
    }

    void swapText_data()
    {
        QTest::addColumn<QString>("input");
        QTest::addColumn<QString>("expected");
        QTest::newRow("semi-octets to digits") << "9343103254F6" << "39340123456";
        QTest::newRow("even number") << "3934012345" << "9343103254";
        QTest::newRow("F in second place stays") << "12345F" << "2143F5";
        QTest::newRow("lone last character stays") << "12345" << "21435";
        QTest::newRow("lone last F dropped") << "1234F" << "2143";
        QTest::newRow("empty") << "" << "";
    }
    void swapText()
    {
        QFETCH(QString, input);
        QFETCH(QString, expected);
        QCOMPARE(Modulo1::SwapSemiOctetText(input), expected);
        // Both functions are held to the same table, so a change to one that alters any of these
        // results must be made to both.
        QCOMPARE(Modulo1::SemiOctetsToDigits(input), expected);
    }

    void address_data()
    {
        QTest::addColumn<QString>("number");
        QTest::addColumn<bool>("lengthFlag");
        QTest::addColumn<QString>("field");
        // The flag chooses what the first octet counts. With true it is the digits: 12 gives 0C.
        // With false, in the next row, it is the octets that follow: 91 plus six pairs gives 07.
        QTest::newRow("international destination") << "+393401234567" << true << "0C91934310325476";
        QTest::newRow("international service centre") << "+393401234567" << false << "0791934310325476";
        QTest::newRow("odd destination") << "12345" << true << "05812143F5";
        QTest::newRow("odd service centre") << "12345" << false << "04812143F5";
        QTest::newRow("odd international") << "+3934012345678" << true << "0D91934310325476F8";
        QTest::newRow("empty destination") << "" << true << "0081";
        // The type octet 81 is counted even without digits, hence 01 here against 00 for the digit
        // count above.
        QTest::newRow("empty service centre") << "" << false << "0181";
        QTest::newRow("plus alone") << "+" << true << "0091";
    }
    void address()
    {
        QFETCH(QString, number);
        QFETCH(bool, lengthFlag);
        QFETCH(QString, field);
        QCOMPARE(Modulo1::NumberToSemiOctets(number, lengthFlag), field);
    }

    void addressRoundTrip()
    {
        const QString number = QStringLiteral("+393401234567");
        const QString field = Modulo1::NumberToSemiOctets(number, true);
        // mid(4) skips the length and type octets. The plus sign lives only in the type octet 91,
        // so it has to be put back by hand.
        QCOMPARE(QStringLiteral("+") + Modulo1::SemiOctetsToDigits(field.mid(4)), number);
    }

    void stripFiller_data()
    {
        QTest::addColumn<QString>("image");
        QTest::addColumn<QString>("pdu");
        const QString pdu = QStringLiteral("07919343103254760408D0E474D8CC3E00005010101010104009E8329BFD4697D9EC37");
        QTest::newRow("plain record") << record("01", pdu) << pdu;
        // Filler must go by whole octets: removing single F digits from the end would turn the
        // last octet 0F into 0.
        QTest::newRow("last octet ending in F kept whole") << record("03", "07911122334455F60F") << "07911122334455F60F";
        QTest::newRow("FFFF inside the PDU followed by data") << record("01", "00AAFFFFBB") << "00AAFFFFBB";
        QTest::newRow("misaligned FFFF inside the PDU") << record("01", "00AFFFFB") << "00AFFFFB";
        QTest::newRow("several runs inside") << record("01", "FFFF01FFFFFF02") << "FFFF01FFFFFF02";
        QTest::newRow("empty PDU") << record("00", "") << "";
        QTest::newRow("empty image") << "" << "";
        // 2 + 348 digits make 175 octets, which with the status octet fill all 176, so there is no
        // filler to find and nothing may be cut.
        const QString full = QStringLiteral("07") + QString(348, u'1');
        QTest::newRow("PDU fills the record") << (QStringLiteral("01") + full) << full;
        QTest::newRow("full PDU with FFFF inside") << (QStringLiteral("01") + full.left(100) + "FFFF" + full.mid(104))
                                                   << (full.left(100) + "FFFF" + full.mid(104));
    }
    void stripFiller()
    {
        QFETCH(QString, image);
        QFETCH(QString, pdu);
        QCOMPARE(Modulo1::StripFiller(image), pdu);
    }
};

QTEST_GUILESS_MAIN(TestSemiOctets)
#include "tst_semi_octets.moc"
