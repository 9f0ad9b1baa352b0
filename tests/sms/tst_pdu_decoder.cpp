/*
 * Runs a table of PDUs through DecodeSmsPdu and compares the fields of the record with the
 * expected ones. Each row starts from a record filled with marker values, so one comparison shows
 * both what the decoder wrote and what it left alone. Deliver, submit and status report PDUs come
 * in 7-bit, 8-bit and UCS2 codings; damaged ones follow, where the decoder must return false and
 * keep what it read before the break. init() sets the service centre number ahead of each row,
 * because a PDU that names none is expected to yield that number.
 */
#include "sms/pdu_decoder.h"
#include "sms/sms_table.h"

#include "platform/vb.h"

#include <QTest>

namespace {

// A record whose every field holds a value no PDU produces, so a field the
// decoder leaves alone shows up as kept.
SmsRecord sentinel()
{
    SmsRecord r;
    r.Memoria = 1;
    r.Stato = 3;
    r.Tipo = 3;
    // The broken rows also use 99 as the sign that the length octet was not reached.
    r.Lunghezza = 99;
    r.SMSC = QStringLiteral("kept");
    r.Rapporto = -1;
    r.MR = 77;
    r.Numero = QStringLiteral("kept");
    r.PID = 0x55;
    r.DCS = 0x66;
    r.setData(QStringLiteral("KEPT"));
    r.Testo = QStringLiteral("kept");
    r.RifConc = 7;
    r.Parti = 8;
    r.Parte = 9;
    return r;
}

const QString kSca = QStringLiteral("+393401234567");
const QString kFrom = QStringLiteral("+39347123456");
// Service-centre part "00", DELIVER from +39347123456, PID 00, and the stamp
// 15/03/05 12:34:00 (before the DCS is inserted).
QString deliverHead(const QString &fo, const QString &dcs)
{
    // 0B counts 11 digits and 91 marks an international number. The digits lie swapped in pairs:
    // 93 43 17 32 54 F6 reads 39347123456, with F filling the odd place. The stamp is swapped too,
    // 50 30 51 21 43 becoming 05 03 15 12 34.
    return QStringLiteral("00") + fo + QStringLiteral("0B919343173254F600") + dcs
           + QStringLiteral("50305121430000");
}

} // namespace

class TestPduDecoder : public QObject
{
    Q_OBJECT
private slots:
    void init()
    {
        Modulo1::ResetSmsTableState();
        SmscNumber = kSca;
    }

    void fields_data()
    {
        // Each row must stream its values in the order and with the types of these columns;
        // fields() then fetches them by name.
        QTest::addColumn<QString>("pdu");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<QString>("smsc");
        QTest::addColumn<int>("tipo");
        QTest::addColumn<int>("rapporto");
        QTest::addColumn<int>("mr");
        QTest::addColumn<QString>("numero");
        QTest::addColumn<int>("pid");
        QTest::addColumn<int>("dcs");
        QTest::addColumn<QString>("data");
        QTest::addColumn<int>("lunghezza");
        QTest::addColumn<QString>("testo");
        QTest::addColumn<int>("rif");
        QTest::addColumn<int>("parti");
        QTest::addColumn<int>("parte");

        const QString stamp = QStringLiteral("05031512340000");
        // A deliver carries no message reference, so MR is expected to keep its 77. `udl` is the
        // length octet as sent, which counts header and escape septets as well as the visible
        // characters.
        auto deliver = [&](const char *name, const QString &pdu, int udl, const QString &text,
                           int dcs = 0, int rif = -1, int parti = 0, int parte = 0) {
            QTest::newRow(name) << pdu << true << kSca << 0 << 0 << 77 << kFrom << 0 << dcs << stamp
                                << udl << text << rif << parti << parte;
        };

        // The sender's type octet is C8, not 91, so its 11 digits come back without a plus.
        QTest::newRow("deliver with service centre")
            << "07917283010010F5040BC87238880900F10000993092516195800AE8329BFD4697D9EC37" << true
            << "+27381000015" << 0 << 0 << 77 << "27838890001" << 0 << 0 << "99032915165908" << 10
            << "hellohello" << -1 << 0 << 0;
        QTest::newRow("lower-case hex")
            << "07917283010010f5040bc87238880900f10000993092516195800ae8329bfd4697d9ec37" << true
            << "+27381000015" << 0 << 0 << 77 << "27838890001" << 0 << 0 << "99032915165908" << 10
            << "hellohello" << -1 << 0 << 0;
        // The length 03 covers the type octet and two digit octets: 21 F3 gives 1, 2, 3 and the
        // fill.
        QTest::newRow("short service centre")
            << "039121F3040B919343173254F600005030512143000002EF35" << true << "+123" << 0 << 0 << 77
            << kFrom << 0 << 0 << stamp << 2 << "ok" << -1 << 0 << 0;

        // The header takes 6 octets, 48 bits, so the text starts at the next septet boundary, bit
        // 49, after one fill bit. The header thus uses 7 of the 9 septets and leaves two for "Hi";
        // 2A is reference 42.
        deliver("8-bit reference, one fill bit", deliverHead("44", "00") + "090500032A02019069", 9,
                "Hi", 0, 42, 2, 1);
        // Here the header takes 7 octets, 56 bits, which is exactly 8 septets: no fill bit, and 10
        // - 8 leaves two characters.
        deliver("16-bit reference", deliverHead("44", "00") + "0A060804BEEF0302C834", 10, "Hi", 0,
                48879, 3, 2);
        deliver("16-bit reference, text starting with @",
                deliverHead("44", "00") + "0B060804BEEF030200641A", 11, "@Hi", 0, 48879, 3, 2);
        // "@" is code 0, so a final one looks just like padding. The length 4 is what proves that
        // it belongs to the text.
        deliver("text ending with @", deliverHead("04", "00") + "0461F11800", 4, "abc@");
        deliver("text ending with blank and @", deliverHead("04", "00") + "09CD709A0D6A974100", 9,
                "Mail me @");
        deliver("8-bit reference, text ending with @",
                deliverHead("44", "00") + "0E0500032A0201C2E231B96C0600", 14, "abcdef@", 0, 42, 2, 1);
        deliver("8-bit reference, @ in the last septet of a group",
                deliverHead("44", "00") + "0F0500032A0201C2E231B96C3E0300", 15, "abcdefg@", 0, 42, 2, 1);
        // Seven octets hold either eight septets or seven and 7 spare bits. Only the length tells
        // this row from the next, where reading an eighth septet would add a false "@".
        deliver("eight characters in seven octets", deliverHead("04", "00") + "0841E19058341E91", 8,
                "ABCDEFGH");
        deliver("seven characters in seven octets", deliverHead("04", "00") + "0741E19058341E01", 7,
                "ABCDEFG");
        // 9B 32 unpacks to 1B 65, the escape and "e": Lunghezza stays 2 although Testo is one
        // character.
        deliver("escape e is the euro", deliverHead("04", "00") + "029B32", 2, QStringLiteral("€"));
        deliver("escape / and =", deliverHead("04", "00") + "049BD7A607", 4, "\\~");
        // The septets are 78 1B 28. The code after the escape is not one of e, / and =, so the
        // escape shows as "*" and 28 as the plain "(".
        deliver("other escapes keep their marker", deliverHead("04", "00") + "03F80D0A", 3, "x*(");
        // The escape is the eighth septet and ends the first seven octets; its "e" is in the next
        // octet, so the pair must be joined across the group.
        deliver("escape in the last septet of a group", deliverHead("04", "00") + "0961F1985C369F3765",
                9, QStringLiteral("abcdefg€"));
        // The sixth and seventh septets are 0D and 0A, and each becomes a line break of its own.
        deliver("standard characters: Greek capitals, o slash, inverted question mark, line breaks",
                deliverHead("04", "00") + "08140D86016E2820", 8,
                QStringLiteral("\u039B\u039E\u03A3\u00F8\u00BF\n\n\u0394"));
        deliver("flash message", deliverHead("04", "F0") + "02EF35", 2, "ok", 0xF0);
        deliver("message waiting group is 7-bit", deliverHead("04", "C8") + "02EF35", 2, "ok", 0xC8);
        // In UCS2 the length counts octets, so two characters give 4.
        deliver("UCS2", deliverHead("04", "08") + "0400410042", 4, "AB", 8);
        deliver("UCS2 beyond Latin-1", deliverHead("04", "08") + "06004120AC0431", 6,
                QStringLiteral("A€б"), 8);
        deliver("UCS2 surrogate pair", deliverHead("04", "08") + "04D83DDE00",
                4, QString::fromUtf8("\xF0\x9F\x98\x80"), 8);
        deliver("UCS2 bounded by the length", deliverHead("04", "08") + "0200410042", 2, "A", 8);
        deliver("UCS2 message waiting group", deliverHead("04", "E0") + "0400410042", 4, "AB", 0xE0);
        deliver("8-bit text ending with @", deliverHead("04", "04") + "03414240", 3, "AB@", 4);
        deliver("8-bit text is Windows-1252", deliverHead("04", "04") + "024180", 2,
                QStringLiteral("A€"), 4);
        deliver("8-bit bounded by the length", deliverHead("04", "04") + "01414243", 1, "A", 4);
        // FF is skipped and the octet behind it, 02, is taken as the length.
        deliver("length octet FF passed over", deliverHead("04", "00") + "FF02EF35", 2, "ok");
        deliver("empty message", deliverHead("04", "00") + "00", 0, "");
        deliver("empty UCS2 message", deliverHead("04", "08") + "00", 0, "", 8);
        // The element with identifier 00 has 5 octets instead of the 3 of a concatenation, so its
        // own length must be used to step over it. Behind it, 08 04 1234 03 01 gives reference
        // 4660, 3 parts, part 1. The header's 14 octets and the "A" make up the 15.
        deliver("element of length 5 passed over, 16-bit reference behind it",
                deliverHead("44", "04") + "0F0D0005AABBCCDDEE08041234030141", 15, "A", 4, 4660, 3, 1);
        deliver("header without concatenation", deliverHead("44", "04") + "06032401004142", 6, "AB",
                4, -1, 0, 0);
        // First octet 24 is 04 with the bit 20 added, which comes out as Rapporto -1.
        QTest::newRow("status report indicated")
            << deliverHead("24", "00") + "02EF35" << true << kSca << 0 << -1 << 77 << kFrom << 0 << 0
            << stamp << 2 << "ok" << -1 << 0 << 0;

        // Alphanumeric senders: the address length counts semi-octets.
        const QString tail = QStringLiteral("00005030512143000002EF35");
        // Seven characters take 49 bits, hence 13 semi-octets (0D), and eight take 56 bits, hence
        // 14 (0E). Both fill seven octets, so the number of characters has to come from the
        // semi-octet count.
        auto named = [&](const char *name, const QString &address, const QString &sender) {
            QTest::newRow(name) << "0004" + address + tail << true << kSca << 0 << 0 << 77 << sender
                                << 0 << 0 << stamp << 2 << "ok" << -1 << 0 << 0;
        };
        named("sender of 7 characters", "0DD049B7F93D6D4E01", "InfoSMS");
        named("sender of 5 characters", "09D050F9BBFD06", "Promo");
        named("sender of 8 characters", "0ED04F78591EA6BFE5", "Operator");
        QTest::newRow("empty address")
            << "0004008100005030512143000002EF35" << true << kSca << 0 << 0 << 77 << "???" << 0 << 0
            << stamp << 2 << "ok" << -1 << 0 << 0;
        // The swapped digits read 1 2 A 3 B: A stands for the star and B for the hash, and F is
        // the fill.
        QTest::newRow("star and hash in a number")
            << "00040581213AFB" + tail << true << kSca << 0 << 0 << 77 << "12*3#" << 0 << 0 << stamp
            << 2 << "ok" << -1 << 0 << 0;

        // Submits: the validity period by its format.
        QTest::newRow("submit without validity keeps the stamp")
            << "0001050A814317325476000002EF35" << true << kSca << 1 << 0 << 5 << "3471234567" << 0
            << 0 << "KEPT" << 2 << "ok" << -1 << 0 << 0;
        // First octet 11 announces a relative validity of one octet; A7 is stored in decimal, as
        // "167".
        QTest::newRow("submit with relative validity")
            << "0011050A8143173254760000A702EF35" << true << kSca << 1 << 0 << 5 << "3471234567" << 0
            << 0 << "167" << 2 << "ok" << -1 << 0 << 0;
        // The enhanced format takes seven octets, which must be passed over for the text to be
        // found, but Data is left alone.
        QTest::newRow("submit with enhanced validity")
            << "0009050A81431732547600000102030405060702EF35" << true << kSca << 1 << 0 << 5
            << "3471234567" << 0 << 0 << "KEPT" << 2 << "ok" << -1 << 0 << 0;
        QTest::newRow("submit with absolute validity")
            << "0019050A81431732547600005030512143000002EF35" << true << kSca << 1 << 0 << 5
            << "3471234567" << 0 << 0 << stamp << 2 << "ok" << -1 << 0 << 0;
        QTest::newRow("submit with status report")
            << "0031FF0B919343173254F60000A702EF35" << true << kSca << 1 << -1 << 255 << kFrom << 0 << 0
            << "167" << 2 << "ok" << -1 << 0 << 0;

        // A status report: PID and DCS are not in it.
        QTest::newRow("status report")
            << "00062A0B919343173254F6503051214300005030512153010000" << true << kSca << 2 << 0 << 42
            << kFrom << 0x55 << 0x66 << "05031512351000" << 49
            << "Inviato: 15/03/05 12.34\r\nRicevuto: 15/03/05 12.35" << -1 << 0 << 0;

        // Broken PDUs: what lies beyond the end keeps its value.
        auto broken = [&](const char *name, const QString &pdu, const QString &smsc, int tipo, int rapporto,
                          int mr, const QString &numero, int pid, int dcs, const QString &data, int udl,
                          const QString &text) {
            // Past the length octet the concatenation fields are known (none here).
            const bool reachedLength = udl != 99;
            // Short of the length octet the three concatenation fields keep their markers 7, 8 and
            // 9; past it they are reset to -1, 0 and 0.
            QTest::newRow(name) << pdu << false << smsc << tipo << rapporto << mr << numero << pid << dcs
                                << data << udl << text << (reachedLength ? -1 : 7)
                                << (reachedLength ? 0 : 8) << (reachedLength ? 0 : 9);
        };
        broken("empty", "", "kept", 3, -1, 77, "kept", 0x55, 0x66, "KEPT", 99, "kept");
        broken("one digit", "0", "kept", 3, -1, 77, "kept", 0x55, 0x66, "KEPT", 99, "kept");
        broken("not hex", "ZZ0B91", "kept", 3, -1, 77, "kept", 0x55, 0x66, "KEPT", 99, "kept");
        broken("service centre longer than the PDU", "FF9121", "kept", 3, -1, 77, "kept", 0x55, 0x66,
               "KEPT", 99, "kept");
        // Service centre, type and report flag are already stored when the address breaks off; the
        // number is not stored in part.
        broken("ends in the address", "00040B9193", kSca, 0, 0, 77, "kept", 0x55, 0x66, "KEPT", 99,
               "kept");
        broken("address longer than the PDU", "0004FF91", kSca, 0, 0, 77, "kept", 0x55, 0x66, "KEPT", 99,
               "kept");
        broken("ends in the time stamp", "00040B919343173254F600005030", kSca, 0, 0, 77, kFrom, 0, 0,
               "KEPT", 99, "kept");
        // Only the first of the two stamps is there, and it must not end up in Data.
        broken("status report without discharge time", "00062A0B919343173254F650305121430000", kSca,
               2, 0, 42, kFrom, 0x55, 0x66, "KEPT", 99, "kept");
        broken("user data length without user data", deliverHead("04", "00") + "0A", kSca, 0, 0, 77,
               kFrom, 0, 0, stamp, 10, "kept");
        // A text that cannot be read whole leaves Testo as it was.
        broken("message cut short", deliverHead("04", "00") + "0AE832", kSca, 0, 0, 77, kFrom, 0, 0, stamp,
               10, "kept");
        // The two characters can be read whole, so the text is stored, yet the single digit left
        // at the end still makes the result false.
        broken("odd number of digits", deliverHead("04", "00") + "02EF35F", kSca, 0, 0, 77, kFrom, 0, 0,
               stamp, 2, "ok");
        broken("garbage inside the text", deliverHead("04", "00") + "02EFZZ", kSca, 0, 0, 77, kFrom, 0, 0,
               stamp, 2, "kept");
        broken("UCS2 cut short", deliverHead("04", "08") + "0600410042", kSca, 0, 0, 77, kFrom, 0, 8,
               stamp, 6, "kept");
        broken("8-bit cut short", deliverHead("04", "04") + "054142", kSca, 0, 0, 77, kFrom, 0, 4, stamp, 5,
               "kept");
        // The header lives inside the user data: with none there is none,
        // and the message is a valid empty one.
        QTest::newRow("header flag and no user data")
            << deliverHead("44", "00") + "00" << true << kSca << 0 << 0 << 77 << kFrom << 0 << 0 << stamp << 0 << ""
            << -1 << 0 << 0;
    }
    void fields()
    {
        QFETCH(QString, pdu);
        QFETCH(bool, ok);
        SmsRecord r = sentinel();
        QCOMPARE(Modulo1::DecodeSmsPdu(r, pdu), ok);
        // The PDU is kept as given, for a broken one too.
        QCOMPARE(r.PDU, pdu);
        QTEST(r.SMSC, "smsc");
        QTEST(int(r.Tipo), "tipo");
        QTEST(int(r.Rapporto), "rapporto");
        QTEST(int(r.MR), "mr");
        QTEST(r.Numero, "numero");
        QTEST(int(r.PID), "pid");
        QTEST(int(r.DCS), "dcs");
        QFETCH(QString, data);
        // Data has a fixed width of 14, so short values such as "167" and "KEPT" are brought to
        // that width before comparing.
        QCOMPARE(r.Data, vb::FixedWidth(data, 14));
        QTEST(int(r.Lunghezza), "lunghezza");
        QTEST(r.Testo, "testo");
        QTEST(int(r.RifConc), "rif");
        QTEST(int(r.Parti), "parti");
        QTEST(int(r.Parte), "parte");
        // Where a message is stored and its status are not part of the PDU, so both markers must
        // survive decoding.
        QCOMPARE(int(r.Memoria), 1);
        QCOMPARE(int(r.Stato), 3);
    }
};

// The tests need no GUI, so a core application is enough. The moc output is included below because
// the Q_OBJECT class is defined in this source.
QTEST_GUILESS_MAIN(TestPduDecoder)
#include "tst_pdu_decoder.moc"
