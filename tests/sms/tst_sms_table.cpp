/*
 * Checks the table of message slots, the two archives that use the same record type, the joining
 * of long messages from their parts, and the fixed-size images in which PDUs are stored. The tests
 * write records straight into the global stores, set the matching loaded flag and call
 * RebuildSmsLists, which puts one EMS object per long message into EmsObjects. Counts, display
 * texts and searches are read only after that, because they depend on those objects. The stores
 * are shared by the tests, so init() empties them before each one. Records name their long message
 * by reference and part number, and EMS objects point back to them by store and index.
 */
#include "sms/archive/archive_tables.h"
#include "sms/archive/long_sms_grouping.h"
#include "sms/ems.h"
#include "sms/pdu_decoder.h"
#include "sms/pdu_encoder.h"
#include "sms/sms_table.h"
#include "sms/stored_record.h"

#include "codecs/semi_octets.h"

#include <QTest>

namespace {

// Builds a single message. The stamp is written as year, month, day, hour, minute, second and
// zone, two digits each, so the default is 15 March 2005, 12:34.
SmsRecord message(const QString &text, quint8 stato = 1, const QString &stamp = QStringLiteral("05031512340000"))
{
    SmsRecord r;
    r.Testo = text;
    r.Lunghezza = qint16(text.size());
    r.Stato = stato;
    r.setData(stamp);
    // A reference of -1 marks a message that belongs to no long one. part() replaces it.
    r.RifConc = -1;
    // The PDU is the same whatever the text, so a test that uses this record must not expect one
    // to match the other.
    r.PDU = QStringLiteral("00040B919343173254F60000503051214300000461F11800");
    return r;
}

// Builds one part of a long message. Parts are numbered from 1, and parts with the same reference
// in the same store belong together.
SmsRecord part(const QString &text, qint32 ref, quint8 parts, quint8 number, quint8 stato = 1)
{
    SmsRecord r = message(text, stato);
    r.RifConc = ref;
    r.Parti = parts;
    r.Parte = number;
    return r;
}

SmsArchiveEntry entry(const SmsRecord &r)
{
    SmsArchiveEntry e;
    e.Sms = r;
    return e;
}

// An SMS-DELIVER image of a 7-bit text, through the encoder.
QString deliverPdu(const QString &text)
{
    QString stamp = QStringLiteral("05031512340000");
    return Modulo1::EncodeSmsPdu(text, QStringLiteral("+39347123456"), stamp, false, QStringLiteral("00"), true);
}

} // namespace

class TestSmsTable : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test calls this before each test function and again before each data row, so no row sees
    // the records or objects of the one before.
    void init()
    {
        Modulo1::ResetSmsTableState();
        Modulo1::ResetArchiveTables();
    }

    void clearKeepsConcatenationFields()
    {
        // The record gets a value in the fields that clearing wipes and in those it leaves alone,
        // so the test shows where the line runs between them.
        SmsTable[5] = part(QStringLiteral("x"), 300, 2, 1, 3);
        SmsTable[5].Memoria = 1;
        SmsTable[5].SMSC = QStringLiteral("+39");
        EMS o;
        o.Init(300, 2, 0);
        Modulo1::AddSmsObject(o);
        // The second object makes the list two elements long, so that the shrinking to one can be
        // seen below.
        Modulo1::AddSmsObject(o);
        Modulo1::ClearSmsTable();
        const SmsRecord &r = SmsTable[5];
        QCOMPARE(int(r.Memoria), 0);
        QCOMPARE(int(r.Stato), 0);
        QCOMPARE(int(r.Lunghezza), 0);
        QVERIFY(r.Testo.isEmpty() && r.PDU.isEmpty() && r.SMSC.isEmpty());
        // A cleared stamp is fourteen blanks, the width of a full one, and not an empty string.
        QCOMPARE(r.Data, QString(14, QLatin1Char(' ')));
        // The reference and the part number outlive the clearing. Code that looks at a slot must
        // therefore not take a set reference as a sign that a message is there.
        QCOMPARE(r.RifConc, 300);
        QCOMPARE(int(r.Parte), 1);
        // One element remains and it is empty, so the next object added takes index 0, by the rule
        // that objectPlacement() checks.
        QCOMPARE(EmsObjects.size(), size_t(1));
        QVERIFY(!EmsObjects[0]);
    }

    void objectPlacement()
    {
        EMS o;
        // Init takes the reference, the number of parts and the store, in that order.
        o.Init(1, 2, 0);
        QCOMPARE(Modulo1::AddSmsObject(o), 0);   // the first after a reset lands in element 0
        QCOMPARE(Modulo1::AddSmsObject(o), 1);
        EmsObjects[1].reset();                   // an emptied last element is used again
        QCOMPARE(Modulo1::AddSmsObject(o), 1);
        EmsObjects[0].reset();                   // an empty element further down is not
        // Element 1 is in use and the gap at 0 is left alone, so the object goes to the end. A
        // loop over EmsObjects can therefore meet empty elements and has to test for them.
        QCOMPARE(Modulo1::AddSmsObject(o), 2);
    }

    void countByStatus()
    {
        SmsTable[1] = message(QStringLiteral("a"), 0);
        SmsTable[2] = message(QStringLiteral("b"), 1);
        SmsTable[3] = message(QStringLiteral("c"), 1);
        SmsTable[4] = message(QStringLiteral("d"), 3);
        SmsTable[5] = message(QStringLiteral("blank stamp"), 2, QStringLiteral("   "));   // no validity: still a message
        // Status 9 has no counter among the four, so this message is left out and must not write
        // outside the array.
        SmsTable[6] = message(QStringLiteral("odd status"), 9);
        SmsTable[7].setData(QStringLiteral("   "));                                     // an empty slot
        Modulo1::CountSmsByStatus();
        // Status 0 has slot 1, status 1 has slots 2 and 3, status 2 has the blank stamp of slot 5,
        // and status 3 has slot 4.
        QCOMPARE(SmsStatusCounts, (std::array<qint16, 4>{1, 2, 1, 1}));
    }

    void summaryCountsLongMessagesOnce()
    {
        // The flag stands in for a real read of the phone. Without it RebuildSmsLists would not
        // join the parts of this store.
        SmsTableLoaded = true;
        SmsTable[1] = part(QStringLiteral("one "), 77, 3, 1, 1);
        SmsTable[2] = part(QStringLiteral("three"), 77, 3, 3, 1);
        SmsTable[3] = message(QStringLiteral("single"), 1);
        SmsTable[4] = part(QStringLiteral("unread"), 12, 2, 2, 0);   // its part 1 is missing
        SmsTable[5] = part(QStringLiteral("unread too"), 12, 2, 1, 0);
        DiskArchive.append(entry(part(QStringLiteral("p1"), 5, 2, 1)));
        DiskArchive.append(entry(part(QStringLiteral("p2"), 5, 2, 2)));
        DiskArchive.append(entry(message(QStringLiteral("alone"))));
        DiskArchiveLoaded = true;
        // The lists are rebuilt and the slots counted before the summary is asked, since it needs
        // both the slots per status and the long messages that take several of them.
        Modulo1::RebuildSmsLists();
        Modulo1::CountSmsByStatus();
        // Slots 1, 2 and 3 are read. The first two are parts 1 and 3 of reference 77 and count as
        // one message, which leaves 2.
        QCOMPARE(Modulo1::FillSmsSummary(0, 1), 2);   // 3 read slots, one message of two parts
        QCOMPARE(Modulo1::FillSmsSummary(0, 0), 1);
        QCOMPARE(Modulo1::FillSmsSummary(0, 3), 0);
        QCOMPARE(Modulo1::FillSmsSummary(0, -1), 0);  // the table needs a status
        // An archive is counted as a whole, without a status: three entries, two of them parts of
        // one message, make 2.
        QCOMPARE(Modulo1::FillSmsSummary(1, -1), 2);
        QCOMPARE(Modulo1::FillSmsSummary(2, -1), 0);
        // A store number that does not exist gives 0 and not an error.
        QCOMPARE(Modulo1::FillSmsSummary(7, -1), 0);
    }

    void summaryCountsAnArchiveBeyond32767Messages()
    {
        // 40 000 archived messages, one of them long: the count is not cut
        // to 16 bits.
        DiskArchive.reserve(40002);
        for (int i = 0; i < 40000; ++i)
            DiskArchive.append(entry(message(QStringLiteral("m"))));
        DiskArchive.append(entry(part(QStringLiteral("p1"), 5, 2, 1)));
        DiskArchive.append(entry(part(QStringLiteral("p2"), 5, 2, 2)));
        DiskArchiveLoaded = true;
        Modulo1::RebuildSmsLists();
        // 40002 entries less the one extra part make 40001. Held in 16 signed bits that number
        // would read -25535.
        QCOMPARE(Modulo1::FillSmsSummary(1, -1), 40001);
    }

    void freeSlots_data()
    {
        QTest::addColumn<int>("sim");
        QTest::addColumn<int>("phone");
        QTest::addColumn<int>("memory");
        QTest::addColumn<int>("expected");
        // -1 tells an unknown memory apart from a full one, which would give 0.
        QTest::newRow("other memory") << 20 << 50 << 2 << -1;
        QTest::newRow("no SIM memory") << 0 << 50 << 0 << 0;
        QTest::newRow("SIM") << 20 << 50 << 0 << 18;          // slots 3 and 7 are used
        // The phone's slots start right after the SIM's 20, so they run from 21 to 70. One of the
        // 50 is used.
        QTest::newRow("phone") << 20 << 50 << 1 << 49;        // slot 21 is used
        // With 100 SIM slots the phone's part starts at 101, and the table ends at 150. Only 50 of
        // its 60 locations have a slot, and slot 21 now counts as SIM.
        QTest::newRow("phone beyond the table") << 100 << 60 << 1 << 50;
    }
    void freeSlots()
    {
        QFETCH(int, sim);
        QFETCH(int, phone);
        QFETCH(int, memory);
        SimSmsCapacity = quint8(sim);
        PhoneSmsCapacity = quint8(phone);
        SmsTable[3] = message(QStringLiteral("x"));
        SmsTable[7].Lunghezza = 4;                   // not free: a length alone is enough
        SmsTable[21].Testo = QStringLiteral("y");    // not free: a text alone is enough
        QTEST(int(Modulo1::SmsSlotInfo(memory)), "expected");
    }

    void slotRule()
    {
        // Phone locations follow the SIM's in one row of slots, so slot = SIM capacity + phone
        // location. Without a SIM memory, slot 1 is already phone location 1.
        SimSmsCapacity = 0;
        QCOMPARE(Modulo1::SmsLocationOfSlot(1).memory, 1);
        QCOMPARE(Modulo1::SmsLocationOfSlot(1).location, 1);
        SimSmsCapacity = 20;
        QCOMPARE(Modulo1::SmsLocationOfSlot(20).memory, 0);
        QCOMPARE(Modulo1::SmsLocationOfSlot(23).memory, 1);
        // 23 - 20 = 3. Locations are numbered from 1 in each memory.
        QCOMPARE(Modulo1::SmsLocationOfSlot(23).location, 3);
        QCOMPARE(Modulo1::SmsSlotOfLocation(1, 50), 70);
        SimSmsCapacity = 100;
        // 100 + 50 is 150, the last slot of the table.
        QCOMPARE(Modulo1::SmsSlotOfLocation(1, 50), 150);
        // 151 would lie past the table. The answer 0 means no slot, as slots are numbered from 1.
        QCOMPARE(Modulo1::SmsSlotOfLocation(1, 51), 0);
    }

    void displayText()
    {
        SmsTable[1] = message(QStringLiteral("abcdefghijklmnopqrst"));
        // The length field and not the stored text sets how much is shown: 12 of the 20 letters.
        SmsTable[1].Lunghezza = 12;
        QCOMPARE(Modulo1::SmsDisplayText(1, 0), QStringLiteral("abcdefghijkl"));
        SmsTable[1].Testo = QStringLiteral("ab\r\ncd\r\nefghijklmnop");
        // A line break counts as one character although it takes two in the string: 2 letters, a
        // break, 2 letters, a break and 6 letters make 12. Cutting by string position would lose
        // two letters.
        QCOMPARE(Modulo1::SmsDisplayText(1, 0), QStringLiteral("ab\r\ncd\r\nefghij"));
        SmsTable[2] = part(QStringLiteral("Hello "), 9, 2, 1);
        SmsTable[3] = part(QStringLiteral("world"), 9, 2, 2);
        SmsTableLoaded = true;
        QCOMPARE(Modulo1::SmsDisplayText(3, 0), QStringLiteral("world"));   // no long message holds it yet: its own text
        Modulo1::RebuildSmsLists();
        // After the rebuild, slot 3 shows the whole message although it holds only part 2.
        QCOMPARE(Modulo1::SmsDisplayText(3, 0), QStringLiteral("Hello world"));
        DiskArchive.append(entry(message(QStringLiteral("archived"))));
        QCOMPARE(Modulo1::SmsDisplayText(1, 1), QStringLiteral("archived"));
        // The archive has one entry, and entries are counted from 1, so index 2 finds nothing and
        // gives an empty text.
        QCOMPARE(Modulo1::SmsDisplayText(2, 1), QString());
        QCOMPARE(Modulo1::SmsDisplayText(151, 0), QString());
        QCOMPARE(Modulo1::SmsDisplayText(0, 0), QString());
    }

    void grouping()
    {
        // The same reference in two stores gives two objects; FindSmsObject
        // tells them apart by store and by index.
        SmsTable[4] = part(QStringLiteral("B"), 500, 2, 2);
        // Part 1 stands in a later slot than part 2, so the text "AB" checked below shows that
        // parts are joined by number and not by slot.
        SmsTable[9] = part(QStringLiteral("A"), 500, 2, 1);
        FlexArchive.append(entry(part(QStringLiteral("a"), 500, 2, 1)));
        SmsTableLoaded = true;
        FlexArchiveLoaded = true;
        Modulo1::RebuildSmsLists();
        QCOMPARE(EmsObjects.size(), size_t(2));
        // The arguments are the reference, the index of any one part and the store. Slot 4 holds
        // part 2, and the object is found all the same.
        const int inTable = Modulo1::FindSmsObject(500, 4, 0);
        QCOMPARE(inTable, 0);
        QCOMPARE(EmsObjects[inTable]->Testo(), QStringLiteral("AB"));
        QVERIFY(EmsObjects[inTable]->Completo());
        const int inFlex = Modulo1::FindSmsObject(500, 1, 2);
        QCOMPARE(inFlex, 1);
        // The second part was never put in this archive. The one of the same reference in the
        // table must not fill the gap.
        QCOMPARE(EmsObjects[inFlex]->SegmentiMancanti(), qint16(1));
        // Store -1 searches all stores, and the index then decides between objects with the same
        // reference.
        QCOMPARE(Modulo1::FindSmsObject(500, 1, -1), 1);       // slot 1 of the table is no part
        QCOMPARE(Modulo1::FindSmsObject(500, 9, -1), 0);
        QCOMPARE(Modulo1::FindSmsObject(501, 9, -1), -1);
        // The reference exists, but not in the disk archive, so naming that store gives -1.
        QCOMPARE(Modulo1::FindSmsObject(500, 9, 1), -1);
    }

    void emsParts()
    {
        SmsTable[3] = part(QStringLiteral("first "), 42, 3, 1);
        SmsTable[8] = part(QStringLiteral("second "), 42, 3, 2);
        SmsTable[5] = part(QStringLiteral("third"), 42, 3, 3);
        EMS o;
        // Store 5 does not exist. The object falls back to 0, the message table, as the next check
        // shows.
        o.Init(42, 3, 5);
        QCOMPARE(o.Origine(), qint16(0));
        QCOMPARE(o.RefID(), 42);
        QCOMPARE(o.Segmenti(), qint16(3));
        QCOMPARE(o.SegmentiMancanti(), qint16(3));
        // Valid part numbers run from 1 to the number of parts, so 0 and 4 are refused for a
        // message of three.
        QVERIFY(!o.SetSegment(0, 5));
        QVERIFY(!o.SetSegment(4, 5));
        QVERIFY(o.SetSegment(1, 3));
        QVERIFY(o.SetSegment(3, 5));
        QVERIFY(!o.Completo());
        QCOMPARE(o.SegmentiMancanti(), qint16(1));
        // A part that is not there is skipped without a mark in the text, so Testo alone cannot
        // tell whether a message is whole. Completo or SegmentiMancanti must be asked.
        QCOMPARE(o.Testo(), QStringLiteral("first third"));
        QVERIFY(o.SetSegment(2, 8));
        QVERIFY(o.Completo());
        QCOMPARE(o.SegmentiMancanti(), qint16(0));
        QCOMPARE(o.Testo(), QStringLiteral("first second third"));
        // The length is handed out as text and covers all parts: 6 + 7 + 5 = 18, blanks included.
        QCOMPARE(o.Lung(), QStringLiteral("18"));
        QVector<qint32> table;
        QVERIFY(o.GetSegmentsID(table));
        // Element 0 is unused so that part n stands at index n: part 1 in slot 3, part 2 in slot
        // 8, part 3 in slot 5.
        QCOMPARE(table, (QVector<qint32>{0, 3, 8, 5}));
    }

    void emsTextOutsideItsStore()
    {
        // Slot 150 is the last of the table, so the next index is the first one outside it.
        SmsTable[150] = part(QString(300, QLatin1Char('z')), 1, 2, 1);
        EMS o;
        o.Init(1, 2, 0);
        o.SetSegment(1, 150);
        o.SetSegment(2, 151);      // points beyond the table: adds nothing
        QCOMPARE(o.Lung(), QStringLiteral("300"));
        EMS archived;
        archived.Init(1, 1, 1);
        // Objects hold only indexes, and their store can be empty when they are read. The text and
        // the image are then empty.
        archived.SetSegment(1, 1); // the disk archive is empty
        QCOMPARE(archived.Testo(), QString());
        QCOMPARE(archived.GetSMX(), QString());
    }

    // A part number of 0 on entry asks for the part to be looked up from the record and handed
    // back. Any other value asks whether that very part stands at the index, and comes back
    // unchanged.
    void hasSegmentId_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<int>("partIn");
        QTest::addColumn<bool>("expected");
        QTest::addColumn<int>("partOut");
        QTest::newRow("looked up") << 7 << 0 << true << 2;
        QTest::newRow("given") << 7 << 2 << true << 2;
        // Slot 7 holds part 2, so the question about part 1 is answered with no, and the number is
        // not corrected to 2.
        QTest::newRow("other part") << 7 << 1 << false << 1;
        QTest::newRow("negative index") << -1 << 0 << false << 0;
        QTest::newRow("part beyond the table") << 7 << 4 << false << 4;
        // The index is past the 150 slots, so it must be turned down before any record is looked
        // at.
        QTest::newRow("index beyond the store") << 200 << 0 << false << 0;
        QTest::newRow("slot that is no part") << 9 << 0 << false << 0;
    }
    void hasSegmentId()
    {
        QFETCH(int, index);
        QFETCH(int, partIn);
        SmsTable[7] = part(QStringLiteral("x"), 3, 3, 2);
        SmsTable[9] = message(QStringLiteral("y"));
        SmsTable[9].Parte = 0;
        EMS o;
        o.Init(3, 3, 0);
        o.SetSegment(2, 7);
        // The part number goes in and comes out through this variable, so it must be one that the
        // call can write to.
        qint16 p = qint16(partIn);
        QTEST(o.HasSegmentID(qint16(index), p), "expected");
        QTEST(int(p), "partOut");
    }

    void archiveImage()
    {
        // The two records have different PDUs, stamps and statuses, so that the image shows which
        // part each piece came from.
        const QString pdu1 = QStringLiteral("00040B919343173254F60000503051214300000461F11800");
        const QString pdu2 = QStringLiteral("00040B919343173254F6000050305121430000029B32");
        SmsRecord a = part(QStringLiteral("abc@"), 9, 2, 1, 1);
        a.PDU = pdu1;
        SmsRecord b = part(QStringLiteral("€"), 9, 2, 2, 3);
        b.PDU = pdu2;
        b.setData(QStringLiteral("05031512350000"));
        DiskArchive.append(entry(a));
        DiskArchive.append(entry(b));
        EMS o;
        o.Init(9, 2, 1);
        o.SetSegment(1, 1);
        o.SetSegment(2, 2);
        const QString smx = o.GetSMX();
        // The seven stamp octets hold the digits of the first part's stamp in swapped pairs: 05 03
        // 15 12 34 00 00 becomes 50 30 51 21 43 00 00.
        const QString header = QStringLiteral("0B0B020C00020200005030512143000000");
        // The header is followed by one image of 352 digits for each part.
        QCOMPARE(smx.size(), header.size() + 2 * 352);
        QCOMPARE(smx.left(header.size()), header);
        // The status of the first part serves for all parts.
        QCOMPARE(smx.mid(header.size(), 352), StoredSmsRecord::Wrap(u"01", pdu1));
        // Part 2 has status 3, which by itself would be written as 07. It gets 01 here because
        // part 1 has status 1.
        QCOMPARE(smx.mid(header.size() + 352), StoredSmsRecord::Wrap(u"01", pdu2));

        // Part 1 missing: the header still has its seven stamp octets, from
        // the first part present, and the count of all parts.
        EMS missing;
        missing.Init(9, 3, 1);
        // With part 1 absent, part 2 supplies both the stamp, 12:35, and the status 07. The absent
        // part gets no image of its own, so a single one follows the header.
        missing.SetSegment(2, 2);
        QCOMPARE(missing.GetSMX(),
                 QStringLiteral("0B0B020C0003030000503051215300000007") + pdu2
                     + QString(350 - pdu2.size(), QLatin1Char('F')));

        // A validity value where the stamp would be: seven zero octets.
        DiskArchive.element(1)->Sms.setData(QStringLiteral("167"));
        // The value "167" has no date to swap. The seven octets must still be there, or all that
        // follows them would shift.
        QVERIFY(o.GetSMX().startsWith(QStringLiteral("0B0B020C0002020000") + QString(14, QLatin1Char('0'))
                                      + QStringLiteral("0001")));
    }

    void storedImage()
    {
        const QString pdu = QStringLiteral("00040B919343173254F6000050305121430000029B32");
        // An image is 2 status digits and 350 digits of PDU, filled up with F.
        QCOMPARE(StoredSmsRecord::Wrap(u"07", pdu).size(), 352);
        // A PDU that is too long is cut to the 350 digits, so the size of an image never depends
        // on its content.
        QCOMPARE(StoredSmsRecord::Wrap(u"07", QString(400, QLatin1Char('1'))).size(), 352);
        // There are two stored statuses for four in the program: received messages, 0 and 1, share
        // 01, and those to send or sent, 2 and 3, share 07. Read and unread cannot be told apart
        // from the image afterwards.
        QCOMPARE(StoredSmsRecord::StatusFor(0), QStringLiteral("01"));
        QCOMPARE(StoredSmsRecord::StatusFor(1), QStringLiteral("01"));
        QCOMPARE(StoredSmsRecord::StatusFor(2), QStringLiteral("07"));
        QCOMPARE(StoredSmsRecord::StatusFor(3), QStringLiteral("07"));
        // One full image is the least that counts, so 350 digits, a PDU without its status, are
        // too few.
        QVERIFY(!StoredSmsRecord::HoldsImages(QString(350, QLatin1Char('0'))));
        QVERIFY(StoredSmsRecord::HoldsImages(QString(352, QLatin1Char('0'))));
    }

    // The PDU comes back out of an image whole, also when its last octets are FF.
    void pduOutOfImage_data()
    {
        QTest::addColumn<QString>("pdu");
        QTest::addColumn<QString>("expected");
        const QString head = QStringLiteral("00040B919343173254F60004503051214300");   // 8-bit deliver, stamp without its zone
        // In the GSM alphabet à is 7F, seven bits all set. Sixteen of them pack into 14 octets of
        // FF, which look just like the filler.
        const QString runOfA = deliverPdu(QString(16, QChar(0x00E0)));
        QTest::newRow("plain") << deliverPdu(QStringLiteral("hello")) << deliverPdu(QStringLiteral("hello"));
        QTest::newRow("7-bit text ending in a run of à") << runOfA << runOfA;
        // After the zone octet 00 come the length 03 and the data 41 42 FF. The length makes the
        // last FF part of the message.
        QTest::newRow("8-bit data ending in FF") << head + "00034142FF" << head + "00034142FF";
        // The length is 02 here, so the two FF octets after 41 42 are filler and are dropped.
        QTest::newRow("8-bit data followed by FF") << head + "00024142FFFF" << head + "00024142";
        // The last digit is an F that belongs to the data. Stripping digits F one at a time would
        // leave half an octet.
        QTest::newRow("PDU ending in 0F") << head + "00010F" << head + "00010F";
        // A status report's length is not in it: the filler rule decides.
        QTest::newRow("status report")
            << "00062A0B919343173254F650305121430000503051215301000000"
            << "00062A0B919343173254F650305121430000503051215301000000";
    }
    void pduOutOfImage()
    {
        QFETCH(QString, pdu);
        const QString image = StoredSmsRecord::Wrap(u"01", pdu);
        // The PDU is wrapped, filled up and taken out again, so the expected value is what a
        // stored message gives when it is read back.
        QTEST(StoredSmsRecord::PduOf(image), "expected");
        SmsRecord r;
        // The PDU taken out must also still be readable by the decoder, which a wrongly placed cut
        // would spoil.
        QVERIFY(Modulo1::DecodeSmsPdu(r, StoredSmsRecord::PduOf(image)));
    }
};

QTEST_GUILESS_MAIN(TestSmsTable)
#include "tst_sms_table.moc"
