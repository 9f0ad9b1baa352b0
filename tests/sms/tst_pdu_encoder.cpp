/*
 * Checks EncodeSmsPdu against PDUs written out in hex, and by decoding its result and comparing
 * text, number and concatenation fields. Up to 160 characters give a bare PDU; a longer text gives
 * a string of 352-digit images, one per part, which StoredSmsRecord takes apart. The service
 * centre number and the source of the concatenation reference outlive a test, so init() sets both
 * before each one and cleanup() takes the source back. Validity or stamp is passed in a variable,
 * because the encoder can write to it.
 */
#include "sms/pdu_decoder.h"
#include "sms/pdu_encoder.h"
#include "sms/sms_table.h"
#include "sms/stored_record.h"
#include "sms_test_texts.h"

#include "codecs/gsm_codec.h"
#include "codecs/semi_octets.h"

#include <QRandomGenerator>
#include <QTest>

namespace {

const QString kSca = QStringLiteral("+393401234567");

QString alphabetRun(int count)
{
    // The letters show where a part begins: index 152 is "w" (152 = 5 * 26 + 22), and a run of 161
    // ends in "e".
    QString s;
    for (int k = 0; k < count; ++k)
        s += QChar(u'a' + k % 26);
    return s;
}

struct Decoded { QString text; QList<SmsRecord> parts; bool ok = true; };

// Decodes a bare PDU or every image of a long message, joining the texts.
Decoded decodeAll(const QString &encoded)
{
    Decoded d;
    for (const QString &pdu : StoredSmsRecord::PdusOf(encoded)) {
        SmsRecord r;
        // The decoder is called on the left of &&, so the remaining parts are still decoded after
        // one has failed.
        d.ok = Modulo1::DecodeSmsPdu(r, pdu) && d.ok;
        d.text += r.Testo;
        d.parts << r;
    }
    return d;
}

} // namespace

class TestPduEncoder : public QObject
{
    Q_OBJECT
private slots:
    void init()
    {
        Modulo1::ResetSmsTableState();
        SmscNumber = kSca;
        SmscLoaded = true;
        // The expected PDUs of long messages contain the reference, so it has to be fixed; decoded
        // it is 48879.
        Modulo1::SetConcatReferenceSource([] { return quint16(0xBEEF); });
    }
    void cleanup() { Modulo1::SetConcatReferenceSource({}); }

    void singlePdu_data()
    {
        QTest::addColumn<QString>("smsc");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("number");
        QTest::addColumn<QString>("vp");
        QTest::addColumn<bool>("report");
        QTest::addColumn<QString>("dcs");
        QTest::addColumn<bool>("deliver");
        QTest::addColumn<QString>("expected");
        // First octet 91 is 80 + 10 (relative validity) + 01 (submit), and the FF behind it is the
        // message reference. The text counts 9 septets, since the euro pair takes two; 63 bits
        // fill 8 octets.
        QTest::newRow("submit with euro, no report")
            << kSca << QStringLiteral("Costa 5€e") << "+39347123456" << "A7" << false << "00" << false
            << "079193431032547691FF0B919343173254F60000A709C3F79C1E06D53665";
        // With a report the first octet is 31: the bit 20 comes in and 80 goes out.
        QTest::newRow("submit flash with report")
            << kSca << QStringLiteral("Costa 5€e") << "+39347123456" << "A7" << true << "F0" << false
            << "079193431032547631FF0B919343173254F600F0A709C3F79C1E06D53665";
        QTest::newRow("six-digit international number")
            << kSca << "Test" << "+123456" << "A7" << true << "F0" << false
            << "079193431032547631FF069121436500F0A704D4F29C0E";
        // With no service centre the PDU starts with 01 81, a length of one and a type octet
        // without digits. Seven digits leave the last pair open, so it is written F7; without a
        // plus the type is 81.
        QTest::newRow("no service centre, seven digits")
            << "" << "Test" << "1234567" << "A7" << false << "00" << false
            << "018191FF0781214365F70000A704D4F29C0E";
        // A deliver has no message reference: the address follows the first octet 00 directly, and
        // the swapped stamp takes the place of the validity.
        QTest::newRow("deliver")
            << kSca << "Hi" << "3471234567" << "05031512340000" << false << "00" << true
            << "0791934310325476000A81431732547600005030512143000002C834";
        // The star becomes A and the hash B; swapped in pairs, "*31#" reads 3A B1.
        QTest::newRow("star and hash as BCD digits")
            << kSca << "Hi" << "*31#" << "FF" << false << "00" << false
            << "079193431032547691FF04813AB10000FF02C834";
        QTest::newRow("lower-case validity and coding")
            << kSca << "Hi" << "+39347123456" << "a7" << false << "f0" << false
            << "079193431032547691FF0B919343173254F600F0A702C834";
        // "@" is code 0: the second octet is all zero and must still be written, as the length is
        // 2.
        QTest::newRow("a text ending with @")
            << kSca << "a@" << "+39347123456" << "FF" << false << "00" << false
            << "079193431032547691FF0B919343173254F60000FF026100";
        // A0 is 160, the largest text without a header: 160 * 7 bits are exactly 140 octets.
        QTest::newRow("160 characters are one PDU")
            << kSca << QString(160, QLatin1Char('x')) << "+39347123456" << "FF" << false << "00" << false
            << "079193431032547691FF0B919343173254F60000FFA0"
                   + Modulo1::PackSeptets(QString(160, QLatin1Char('x')), false);
    }
    void singlePdu()
    {
        QFETCH(QString, smsc);
        QFETCH(QString, text);
        QFETCH(QString, number);
        QFETCH(QString, vp);
        QFETCH(bool, report);
        QFETCH(QString, dcs);
        QFETCH(bool, deliver);
        SmscNumber = smsc;
        QTEST(Modulo1::EncodeSmsPdu(text, number, vp, report, dcs, deliver), "expected");
    }

    void deliverStampFromDate_data()
    {
        QTest::addColumn<QString>("given");
        QTest::addColumn<QString>("stamp");
        QTest::newRow("14 digits unchanged") << "05031512340000" << "05031512340000";
        QTest::newRow("day/month/year time") << "15/03/2005 12:34:56" << "05031512345600";
        QTest::newRow("without seconds") << "15/03/2005 12.34" << "05031512340000";
        // This date has 14 characters as well, so the length alone does not make a field a ready
        // stamp.
        QTest::newRow("14 characters that are a date") << "15/03/05 12:34" << "05031512340000";
        QTest::newRow("ISO") << "2005-03-15T12:34:56" << "05031512345600";
    }
    void deliverStampFromDate()
    {
        QFETCH(QString, given);
        QFETCH(QString, stamp);
        // The encoder takes this by reference and replaces the date with the stamp it used, year
        // first and 00 at the end.
        QString field = given;
        const QString pdu = Modulo1::EncodeSmsPdu(QStringLiteral("Hi"), QStringLiteral("3471234567"), field,
                                                  false, QStringLiteral("00"), true);
        QCOMPARE(field, stamp);
        SmsRecord r;
        QVERIFY(Modulo1::DecodeSmsPdu(r, pdu));
        QCOMPARE(r.Data, stamp);
        QCOMPARE(r.Testo, QStringLiteral("Hi"));
    }

    // Nothing that is not hex ever goes into a PDU: such input gives no PDU.
    void refusedInput_data()
    {
        QTest::addColumn<QString>("smsc");
        QTest::addColumn<QString>("number");
        QTest::addColumn<QString>("vp");
        QTest::addColumn<QString>("dcs");
        QTest::addColumn<bool>("deliver");
        QTest::newRow("service centre with letters") << "+39 340" << "+39347123456" << "FF" << "00" << false;
        QTest::newRow("validity beyond the largest code") << kSca << "+39347123456" << "ERRORE" << "00" << false;
        QTest::newRow("empty validity") << kSca << "+39347123456" << "" << "00" << false;
        // Although a star is written as the digit A, a letter "a" in the number is not accepted as
        // one.
        QTest::newRow("letters in the number") << kSca << "+3934a7" << "FF" << "00" << false;
        QTest::newRow("blank in the number") << kSca << "347 123" << "FF" << "00" << false;
        QTest::newRow("plus inside the number") << kSca << "39+347" << "FF" << "00" << false;
        QTest::newRow("coding scheme not hex") << kSca << "+39347123456" << "FF" << "G0" << false;
        QTest::newRow("stamp that is no date") << kSca << "3471234567" << "yesterday" << "00" << true;
    }
    void refusedInput()
    {
        QFETCH(QString, smsc);
        QFETCH(QString, number);
        QFETCH(QString, vp);
        QFETCH(QString, dcs);
        QFETCH(bool, deliver);
        // A refused call must leave the caller's validity untouched, so the value is kept for
        // comparison.
        const QString before = vp;
        SmscNumber = smsc;
        QCOMPARE(Modulo1::EncodeSmsPdu(QStringLiteral("Hi"), number, vp, false, dcs, deliver), QString());
        QCOMPARE(vp, before);
    }

    void longMessage()
    {
        QString vp = QStringLiteral("FF");
        const QString text = alphabetRun(161);
        const QString encoded = Modulo1::EncodeSmsPdu(text, QStringLiteral("3471234567"), vp, false,
                                                      QStringLiteral("00"), false);
        const QStringList images = StoredSmsRecord::Split(encoded);
        // This stops the test before the images are indexed if there are not two of them, 352
        // digits each.
        QCOMPARE(encoded.size(), 2 * 352);
        // The header of 7 octets equals 8 septets, so the text starts on an octet boundary and can
        // be packed by itself. That leaves 160 - 8 = 152 characters for the part, and A0 counts
        // header and text together.
        QVERIFY(images[0].startsWith(
            "07" "0791934310325476D1FF0A8143173254760000FFA0060804BEEF0201"
            + Modulo1::PackSeptets(text.left(152), false)));
        // The second part holds the last 9 characters, "w" to "e"; its length 11 is hexadecimal
        // for 9 + 8 = 17.
        QCOMPARE(images[1], StoredSmsRecord::Wrap(
            u"07", u"0791934310325476D1FF0A8143173254760000FF11060804BEEF0202777C5E1F168FC965"));
        const Decoded d = decodeAll(encoded);
        QVERIFY(d.ok);
        QCOMPARE(d.text, text);
        QCOMPARE(d.parts[0].RifConc, 48879);
        QCOMPARE(int(d.parts[1].Parti), 2);
        QCOMPARE(int(d.parts[1].Parte), 2);
        QCOMPARE(int(d.parts[0].Lunghezza), 160);
        QCOMPARE(int(d.parts[1].Lunghezza), 17);
    }

    void split_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("deliver");
        QTest::addColumn<bool>("report");
        // These are characters of text in each part, without the 8 septets of the header.
        QTest::addColumn<QList<int>>("partLengths");
        QTest::newRow("161") << alphabetRun(161) << false << false << QList<int>{152, 9};
        QTest::newRow("304") << alphabetRun(304) << false << true << QList<int>{152, 152};
        QTest::newRow("305") << alphabetRun(305) << true << false << QList<int>{152, 152, 1};
        // An escape pair is never cut: the part ends one character early.
        QTest::newRow("escape pair at 152/153")
            << alphabetRun(151) + QStringLiteral("€e") + alphabetRun(10) << false << false
            << QList<int>{151, 12};
        // The pair takes places 151 and 152 and just fits, so the part is full and only the 10
        // letters follow.
        QTest::newRow("escape pair ending at 152")
            << alphabetRun(150) + QStringLiteral("€/") + alphabetRun(10) << false << false
            << QList<int>{152, 10};
        // 81 pairs are 162 characters, too many for one PDU although only 81 would be shown. 76
        // pairs fill the first part and 5 are left.
        QTest::newRow("escape pairs only")
            << QStringLiteral("€=").repeated(81) << true << false << QList<int>{152, 10};
    }
    void split()
    {
        QFETCH(QString, text);
        QFETCH(bool, deliver);
        QFETCH(bool, report);
        QFETCH(QList<int>, partLengths);
        QString field = deliver ? QStringLiteral("05031512340000") : QStringLiteral("FF");
        const QString encoded = Modulo1::EncodeSmsPdu(text, QStringLiteral("+39347123456"), field, report,
                                                      QStringLiteral("00"), deliver);
        const QStringList images = StoredSmsRecord::Split(encoded);
        QCOMPARE(images.size(), partLengths.size());
        // The count is formatted in decimal, which equals the hex octet because these rows have at
        // most 3 parts.
        const QString n = QStringLiteral("%1").arg(images.size(), 2, 10, QLatin1Char('0'));
        // A deliver has only the header bit 40. For a submit, 71 is 40 + 20 + 10 + 01 with a
        // report, and D1 is 80 + 40 + 10 + 01 without.
        const QString firstOctet = deliver ? "40" : report ? "71" : "D1";
        for (int k = 0; k < images.size(); ++k) {
            const QString &image = images[k];
            QCOMPARE(image.size(), 352);
            QVERIFY(image.startsWith(deliver ? "01" : "07"));
            const QString pdu = StoredSmsRecord::PduOf(image);
            // The service centre takes 8 octets, one of length and seven of type and digits, so
            // the first octet begins at digit 16.
            QCOMPARE(pdu.mid(16, 2), firstOctet);
            SmsRecord r;
            QVERIFY(Modulo1::DecodeSmsPdu(r, pdu));
            QCOMPARE(int(r.Lunghezza), partLengths[k] + 8);
            QCOMPARE(r.RifConc, 0xBEEF);
            QCOMPARE(int(r.Parti), images.size());
            QCOMPARE(int(r.Parte), k + 1);
            QVERIFY(pdu.contains("060804BEEF" + n + QStringLiteral("%1").arg(k + 1, 2, 10, QLatin1Char('0'))));
            QCOMPARE(int(r.Tipo), deliver ? 0 : 1);
            QCOMPARE(int(r.Rapporto), report ? -1 : 0);
        }
        // The decoder shows each pair as one character, so the joined text is compared with the
        // shown form, not with `text`.
        QCOMPARE(decodeAll(encoded).text, SmsTestTexts::Shown(text));
    }

    void referenceIsRandomByDefault()
    {
        Modulo1::SetConcatReferenceSource({});
        // Each text of 200 characters gives two parts, which must share a reference. Over the
        // eight messages it is enough that not all references are equal, as two may coincide by
        // chance.
        QSet<int> references;
        for (int k = 0; k < 8; ++k) {
            QString vp = QStringLiteral("FF");
            const Decoded d = decodeAll(Modulo1::EncodeSmsPdu(alphabetRun(200), QStringLiteral("123"), vp, false,
                                                              QStringLiteral("00"), false));
            QCOMPARE(d.parts[0].RifConc, d.parts[1].RifConc);
            references << d.parts[0].RifConc;
        }
        QVERIFY(references.size() > 1);
    }

    // Generated texts of every GSM character that reads back as itself, with
    // escape pairs anywhere (at part boundaries too), survive encoding and
    // decoding in both modes.
    void roundTrip()
    {
        const QString &characters = SmsTestTexts::RoundTripCharacters();
        // If the codec tables matched badly, the set would shrink and the rounds below would prove
        // little; these checks stop that.
        QVERIFY(characters.contains(QLatin1Char('@')));
        QVERIFY(characters.size() > 100);
        // The fixed seed gives the same texts on each run, so a failure can be repeated.
        QRandomGenerator random(20050315);
        for (int round = 0; round < 1500; ++round) {
            // The first 40 rounds ask for lengths 140 to 179, stepping over the change from one
            // PDU to two at 160; later ones draw 0 to 619, enough for several parts.
            const int length = round < 40 ? 140 + round : int(random.bounded(620));
            const QString text = SmsTestTexts::RandomPrepared(random, length, 8);
            // Taken with the report flag of every third round, six rounds in a row cover all four
            // combinations of mode and report.
            const bool deliver = round % 2;
            QString field = deliver ? QStringLiteral("05031512340000") : QStringLiteral("A7");
            const QString encoded = Modulo1::EncodeSmsPdu(text, QStringLiteral("+39347123456"), field,
                                                          round % 3 == 0, QStringLiteral("00"), deliver);
            const Decoded d = decodeAll(encoded);
            QVERIFY2(d.ok, qPrintable(text));
            QCOMPARE(d.text, SmsTestTexts::Shown(text));
            for (const SmsRecord &r : d.parts)
                QCOMPARE(r.Numero, QStringLiteral("+39347123456"));
        }
    }
};

QTEST_GUILESS_MAIN(TestPduEncoder)
#include "tst_pdu_encoder.moc"
