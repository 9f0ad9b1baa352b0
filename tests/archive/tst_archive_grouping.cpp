// Grouping the parts of long messages across the three stores: the
// archives' rule (a part goes to the first object of its reference that
// lacks that part number) against the phone memories' rule (every record
// of a reference goes to its first object), the searches, and compaction.

#include "archive_fixtures.h"

#include "sms/archive/long_sms_grouping.h"
#include "sms/sms_table.h"

#include <QTest>

using namespace ArchiveFixtures;

namespace {

SmsRecord part(qint32 reference, int count, int number, const QString &text = QString())
{
    SmsRecord r;
    r.RifConc = reference;
    r.Parti = quint8(count);
    r.Parte = quint8(number);
    r.Testo = text.isEmpty() ? QString::number(number) : text;
    r.setData(QStringLiteral("05031512340000"));
    return r;
}

void archive(SmsArchiveList &list, const SmsRecord &r)
{
    SmsArchiveEntry entry;
    entry.Sms = r;
    const int index = list.append(entry);
    list.element(index)->Indice = index;
}

QVector<qint32> partsOf(int object)
{
    QVector<qint32> table;
    EmsObjects.at(size_t(object))->GetSegmentsID(table);
    return table;
}

} // namespace

class tst_archive_grouping : public QObject
{
    Q_OBJECT

private slots:
    void init() { resetArchiveState(); }

    void nothingToGroup()
    {
        SmsTableLoaded = true;
        DiskArchiveLoaded = true;
        SmsTable[1] = part(-1, 0, 0);
        archive(DiskArchive, part(-1, 0, 0));
        Modulo1::RebuildSmsLists();
        QCOMPARE(EmsObjects.size(), size_t(1));
        QVERIFY(!EmsObjects.at(0).has_value());
        QCOMPARE(Modulo1::FindSmsObject(-1, -1, -1), -1);
        QCOMPARE(Modulo1::FindNextSmsPart(-1, 1, -1), -1);
    }

    void phoneIncompleteMessage()
    {
        SmsTableLoaded = true;
        SmsTable[4] = part(9, 3, 1);
        SmsTable[7] = part(9, 3, 3);
        Modulo1::RebuildSmsLists();
        QCOMPARE(EmsObjects.size(), size_t(1));
        QCOMPARE(partsOf(0), (QVector<qint32>{0, 4, 0, 7}));
        QVERIFY(!EmsObjects.at(0)->Completo());
        QCOMPARE(Modulo1::FindSmsObject(9, 7, 0), 0);
        QCOMPARE(Modulo1::FindSmsObject(9, 5, 0), -1);
        QCOMPARE(Modulo1::FindNextSmsPart(9, 2, 0), 0);
        QCOMPARE(Modulo1::FindNextSmsPart(9, 3, 0), -1);
        QCOMPARE(Modulo1::FindNextSmsPart(9, 4, 0), -1);   // beyond the part count
    }

    void archivedTwiceIsTwoMessages()
    {
        DiskArchiveLoaded = true;
        for (int copy = 0; copy < 2; ++copy)
            for (int n = 1; n <= 3; ++n)
                archive(DiskArchive, part(42, 3, n));
        Modulo1::RebuildSmsLists();
        QCOMPARE(EmsObjects.size(), size_t(2));
        QCOMPARE(partsOf(0), (QVector<qint32>{0, 1, 2, 3}));
        QCOMPARE(partsOf(1), (QVector<qint32>{0, 4, 5, 6}));
        QVERIFY(EmsObjects.at(0)->Completo() && EmsObjects.at(1)->Completo());
        QCOMPARE(Modulo1::FindSmsObject(42, 5, 1), 1);
        QCOMPARE(Modulo1::FindSmsObject(42, -1, 1), 0);

        // Grouped again without a reset, every complete message gets a second object.
        Modulo1::JoinLongSmsParts(1);
        QCOMPARE(EmsObjects.size(), size_t(4));
    }

    void archiveBeyond32767Entries()
    {
        // An archive of tens of thousands of parts: a long message whose
        // parts lie on both sides of entry 32767 is one whole message.
        DiskArchiveLoaded = true;
        DiskArchive.reserve(32770);
        for (int index = 1; index <= 32766; ++index)
            archive(DiskArchive, part(-1, 0, 0));
        for (int n = 1; n <= 3; ++n)
            archive(DiskArchive, part(77, 3, n));
        Modulo1::RebuildSmsLists();
        QCOMPARE(EmsObjects.size(), size_t(1));
        QCOMPARE(partsOf(0), (QVector<qint32>{0, 32767, 32768, 32769}));
        QVERIFY(EmsObjects.at(0)->Completo());
        QCOMPARE(EmsObjects.at(0)->Testo(), QStringLiteral("123"));
        QCOMPARE(Modulo1::FindSmsObject(77, 32769, 1), 0);
    }

    void phoneSameReferenceTwice()
    {
        // The first message is complete: the second one's parts stay out.
        SmsTableLoaded = true;
        SmsTable[1] = part(5, 2, 1, QStringLiteral("a1"));
        SmsTable[2] = part(5, 2, 2, QStringLiteral("a2"));
        SmsTable[3] = part(5, 2, 1, QStringLiteral("b1"));
        Modulo1::RebuildSmsLists();
        QCOMPARE(EmsObjects.size(), size_t(1));
        QCOMPARE(partsOf(0), (QVector<qint32>{0, 1, 2}));

        // The first is incomplete: a later record of a part already present
        // takes its place, a missing part is filled.
        Modulo1::ResetSmsTableState();
        SmsTableLoaded = true;
        SmsTable[1] = part(5, 3, 1, QStringLiteral("a1"));
        SmsTable[2] = part(5, 3, 1, QStringLiteral("b1"));
        SmsTable[3] = part(5, 3, 2, QStringLiteral("b2"));
        Modulo1::RebuildSmsLists();
        QCOMPARE(EmsObjects.size(), size_t(1));
        QCOMPARE(partsOf(0), (QVector<qint32>{0, 2, 3, 0}));
        QCOMPARE(EmsObjects.at(0)->Testo(), QStringLiteral("b1b2"));
    }

    void storesInTheirOrder()
    {
        // Disk archive first, then the phone, then the phone-side archive.
        SmsTableLoaded = true;
        DiskArchiveLoaded = true;
        FlexArchiveLoaded = true;
        SmsTable[1] = part(8, 2, 1);
        archive(DiskArchive, part(8, 2, 2));
        archive(FlexArchive, part(8, 2, 1));
        Modulo1::RebuildSmsLists();
        QCOMPARE(EmsObjects.size(), size_t(3));
        QCOMPARE(EmsObjects.at(0)->Origine(), qint16(1));
        QCOMPARE(EmsObjects.at(1)->Origine(), qint16(0));
        QCOMPARE(EmsObjects.at(2)->Origine(), qint16(2));
        QCOMPARE(Modulo1::FindSmsObject(8, -1, -1), 0);
        QCOMPARE(Modulo1::FindSmsObject(8, 1, 2), 2);
    }

    void unloadedStoresAreLeftOut()
    {
        archive(DiskArchive, part(8, 2, 1));
        FlexArchiveLoaded = true;   // loaded but empty
        Modulo1::RebuildSmsLists();
        QCOMPARE(EmsObjects.size(), size_t(1));
        QVERIFY(!EmsObjects.at(0).has_value());
        for (int origin : {3, -1}) {
            Modulo1::JoinLongSmsParts(origin);
            QCOMPARE(EmsObjects.size(), size_t(1));
        }
    }

    void partNumberOutsideItsMessage()
    {
        DiskArchiveLoaded = true;
        archive(DiskArchive, part(3, 2, 1));
        archive(DiskArchive, part(3, 2, 5));
        Modulo1::RebuildSmsLists();
        // The stray part makes an object of its own that holds nothing.
        QCOMPARE(partsOf(0), (QVector<qint32>{0, 1, 0}));
        QVERIFY(!EmsObjects.at(0)->Completo());
        QCOMPARE(Modulo1::FindSmsObject(3, 2, 1), -1);
    }

    void compaction()
    {
        DiskArchiveLoaded = true;
        for (qint32 ref : {1, 2, 3})
            archive(DiskArchive, part(ref, 1, 1));
        Modulo1::RebuildSmsLists();
        QCOMPARE(EmsObjects.size(), size_t(3));
        EmsObjects[0].reset();
        EmsObjects[1].reset();
        Modulo1::CompactSmsObjects();
        QCOMPARE(EmsObjects.size(), size_t(1));
        QCOMPARE(EmsObjects.at(0)->RefID(), 3);
        EmsObjects[0].reset();
        Modulo1::CompactSmsObjects();
        QCOMPARE(EmsObjects.size(), size_t(0));
        QCOMPARE(Modulo1::FindSmsObject(3, -1, -1), -1);
    }
};

QTEST_GUILESS_MAIN(tst_archive_grouping)
#include "tst_archive_grouping.moc"
