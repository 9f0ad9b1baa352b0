// Adding messages to the SMS archives: a received message's bare PDU comes
// back as its image and becomes one entry; a composed long text becomes one
// entry per part under one object of the archive's origin; stored messages
// get the given stamp or the present time; the folder key goes to the
// archive's writer and comes back as it says; without the writer no file is
// claimed written.

#include "sms/archive/archive_tables.h"
#include "sms/archive/long_sms_grouping.h"
#include "sms/archive_additions.h"
#include "sms/archive_hooks.h"
#include "sms/pdu_encoder.h"
#include "sms/sms_table.h"
#include "sms/stored_record.h"

#include "link/link_state.h"

#include <QDateTime>
#include <QRegularExpression>
#include <QTest>

namespace {

const QString kSmsc = QStringLiteral("+393401234567");
const QString kTo = QStringLiteral("+39347123456");

// Builds a received message. The encoder's third argument, which the composed messages fill with a
// validity, carries the time stamp here, and it comes back as the entry's Data.
QString deliverPdu(const QString &text)
{
    QString stamp = QStringLiteral("05031512340000");
    return Modulo1::EncodeSmsPdu(text, QStringLiteral("+393471234567"), stamp, false, QStringLiteral("00"), true);
}

// 400 letters make three parts: at 152 characters a part, two hold 304 and three hold 456. The
// cycling alphabet makes a lost or swapped part show up in the joined text.
QString longText()
{
    QString text;
    for (int k = 0; k < 400; ++k)
        text += QChar(u'a' + k % 26);
    return text;
}

// One call of a writer hook. folderKey is the key as the archive passed it, copied before the hook
// replaces it.
struct Written {
    QString text;
    QString fileName;
    QString folderKey;
    int index = 0;
};

} // namespace

// The fake writers installed by init fill disk and flex, and the tests then compare those lists
// with the archive tables, LastResult and the key handed back. All of that apart from the members
// is global state, so each test depends on init having reset it.
class tst_sms_archive_additions : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void receivedMessageBecomesOneEntry();
    void composedLongTextIsOneObject();
    void oldArchiveConvertedOnlyWhileNotLoaded();
    void phoneArchive();
    void stampOfStoredMessages_data();
    void stampOfStoredMessages();
    void withoutTheWriterNoFile_data();
    void withoutTheWriterNoFile();
    void shortPduKeepsOnlyTheGivenFields();
    void entriesFollowTheExistingOnes();
    void unencodableTextIsNotArchived();

private:
    QList<Written> disk;
    QList<Written> flex;
    int oldArchiveRuns = 0;
};

// The resets come first because the values and hooks set afterwards must survive them;
// resetForTests in particular removes installed hooks.
void tst_sms_archive_additions::init()
{
    Modulo1::ResetSmsTableState();
    Modulo1::ResetArchiveTables();
    SmsArchiveHooks::resetForTests();
    // An invalid value, so a number found here later was put there by the call under test.
    LastResult = QVariant();
    SmscNumber = kSmsc;
    SmscLoaded = true;
    // A fixed reference for long messages lets the tests find their object again with
    // FindSmsObject(0xBEEF, ...).
    Modulo1::SetConcatReferenceSource([] { return quint16(0xBEEF); });
    disk.clear();
    flex.clear();
    oldArchiveRuns = 0;
    // Stands in for the disk writer. It records the call before touching the key, then answers
    // that the file was written.
    SmsArchiveHooks::SaveSmsFile = [this](SmsArchiveEntry &entry, const QString &name, QString &key, int index) {
        disk.append({entry.Sms.Testo, name, key, index});
        // Replaces an empty or general key with a folder chosen by status: Stato 3 with SMS_ARC
        // becomes \out, Stato 1 with an empty key becomes \in. Other keys are left as they are.
        if (key.isEmpty() || key == u"SMS_ARC")
            key = entry.Sms.Stato <= 1 ? QStringLiteral("\\in") : QStringLiteral("\\out");
        return true;
    };
    // Unlike the disk writer, this one leaves the key alone, so phoneArchive sees it unchanged.
    SmsArchiveHooks::SaveSmsFlexFile = [this](SmsArchiveEntry &entry, const QString &name, QString &key, int index) {
        flex.append({entry.Sms.Testo, name, key, index});
        return true;
    };
    SmsArchiveHooks::LoadOldArchive = [this] { ++oldArchiveRuns; };
}

// The hooks capture this test object and are global, so they must not stay installed after the
// test.
void tst_sms_archive_additions::cleanup()
{
    SmsArchiveHooks::resetForTests();
    Modulo1::SetConcatReferenceSource({});
}

void tst_sms_archive_additions::receivedMessageBecomesOneEntry()
{
    const QString pdu = deliverPdu(QStringLiteral("kept"));
    // A separate copy, because the call rewrites records in place and pdu is needed for the
    // comparisons.
    QString records = pdu;
    QString key;

    // The 0 and the 1 come back as the entry's Tipo and Stato. The last argument, the stamp, is
    // empty here.
    QVERIFY(Modulo1::AddSmsToDiskArchive(records, 0, 1, key, QString(), QString()));

    QCOMPARE(records, StoredSmsRecord::Wrap(u"01", pdu));
    QCOMPARE(records.size(), 352);
    // Archives count from 1, so an upper bound of 1 means one entry and 0 means none.
    QCOMPARE(DiskArchive.UBound(), 1);
    const SmsArchiveEntry &e = *DiskArchive.element(1);
    QCOMPARE(e.Indice, 1);
    QCOMPARE(e.Sms.Stato, quint8(1));
    QCOMPARE(e.Sms.Tipo, quint8(0));
    QCOMPARE(e.Sms.Testo, QStringLiteral("kept"));
    // The stamp is the one inside the PDU.
    QCOMPARE(e.Sms.Data, QStringLiteral("05031512340000"));
    QCOMPARE(e.Sms.PDU, pdu);
    // On success LastResult is the index of the new entry; the failure tests expect -1.
    QCOMPARE(LastResult, QVariant(1));
    QCOMPARE(disk.size(), 1);
    QCOMPARE(disk[0].index, 1);
    QCOMPARE(disk[0].folderKey, QString());
    QCOMPARE(key, QStringLiteral("\\in"));
    QCOMPARE(EmsObjects.size(), size_t(1)); // no object for a single message
}

void tst_sms_archive_additions::composedLongTextIsOneObject()
{
    QString vp = QStringLiteral("FF");
    QString key = QStringLiteral("SMS_ARC");
    // Taken before the call, so that the stamps can be checked to lie between this moment and the
    // present.
    const QDateTime before = QDateTime::currentDateTime();

    QVERIFY(Modulo1::ArchiveComposedSms(longText(), kTo, vp, false, QStringLiteral("00"), 1, 3, key));

    QCOMPARE(DiskArchive.UBound(), 3);
    // Two-digit year, month, day, hour, minute and second, then a fixed 00.
    const QRegularExpression stamp(QStringLiteral("^\\d{12}00$"));
    for (int k = 1; k <= 3; ++k) {
        const SmsRecord &r = DiskArchive.element(k)->Sms;
        QCOMPARE(r.Stato, quint8(3));
        QCOMPARE(r.Tipo, quint8(1));
        QCOMPARE(int(r.Parte), k);
        QVERIFY2(stamp.match(r.Data).hasMatch(), qPrintable(r.Data));
        // The century is put back before parsing: 050315123400 becomes 20050315123400. The stamp
        // has whole seconds, so a message archived within the same second as before can read as
        // slightly earlier; the one-second margin allows for that.
        const QDateTime when = QDateTime::fromString(QStringLiteral("20") + r.Data.left(12), QStringLiteral("yyyyMMddHHmmss"));
        QVERIFY(when >= before.addSecs(-1) && when <= QDateTime::currentDateTime().addSecs(1));
    }
    // The index of the first part, not of the last one added.
    QCOMPARE(LastResult, QVariant(1));
    const int object = Modulo1::FindSmsObject(0xBEEF, 2, OriginDiskArchive);
    QVERIFY(object >= 0);
    QVector<qint32> parts;
    EmsObjects[size_t(object)]->GetSegmentsID(parts);
    // Element 0 of the list is skipped; the segments from 1 on name the archive entries 1 to 3 in
    // order.
    QCOMPARE(parts.mid(1), (QVector<qint32>{1, 2, 3}));
    QCOMPARE(EmsObjects[size_t(object)]->Origine(), qint16(OriginDiskArchive));
    QCOMPARE(EmsObjects[size_t(object)]->Testo(), longText());
    // One file for the whole message, named by the archive.
    QCOMPARE(disk.size(), 1);
    QCOMPARE(disk[0].index, 1);
    QCOMPARE(disk[0].fileName, QString());
    QCOMPARE(disk[0].folderKey, QStringLiteral("SMS_ARC"));
    // The writer received SMS_ARC and chose the folder by Stato 3, and its choice reached the
    // caller's variable.
    QCOMPARE(key, QStringLiteral("\\out"));
}

void tst_sms_archive_additions::oldArchiveConvertedOnlyWhileNotLoaded()
{
    QString vp = QStringLiteral("FF");
    QString key;
    QVERIFY(Modulo1::ArchiveComposedSms(QStringLiteral("one"), kTo, vp, false, QStringLiteral("00"), 1, 3, key));
    QCOMPARE(oldArchiveRuns, 1);
    // The counting hook does not set this flag, so the test does; the unchanged count after the
    // second message shows that the flag holds the conversion back.
    DiskArchiveLoaded = true;
    QVERIFY(Modulo1::ArchiveComposedSms(QStringLiteral("two"), kTo, vp, false, QStringLiteral("00"), 1, 3, key));
    QCOMPARE(oldArchiveRuns, 1);
}

void tst_sms_archive_additions::phoneArchive()
{
    QString vp = QStringLiteral("FF");
    // The long text is encoded beforehand, so the archive call receives ready images instead of
    // one bare PDU.
    QString records = Modulo1::EncodeSmsPdu(longText(), kTo, vp, false, QStringLiteral("00"), false);
    QString key = QStringLiteral("SMS_MMC");

    QVERIFY(Modulo1::AddSmsToFlexArchive(records, 1, 3, key, QStringLiteral("ignored")));

    QCOMPARE(FlexArchive.UBound(), 3);
    // The two archives are separate tables: adding to one leaves the other empty.
    QCOMPARE(DiskArchive.UBound(), 0);
    QCOMPARE(flex.size(), 1);
    QCOMPARE(flex[0].folderKey, QStringLiteral("SMS_MMC"));
    const int object = Modulo1::FindSmsObject(0xBEEF, 1, OriginFlexArchive);
    QVERIFY(object >= 0);
    QCOMPARE(EmsObjects[size_t(object)]->Origine(), qint16(OriginFlexArchive));
    QVERIFY(EmsObjects[size_t(object)]->Completo());
    QCOMPARE(LastResult, QVariant(1));
}

// The given stamp differs from the one in the PDU, so each row shows which of them won: the PDU's
// for received messages, the given one for stored messages.
void tst_sms_archive_additions::stampOfStoredMessages_data()
{
    QTest::addColumn<int>("stato");
    QTest::addColumn<QString>("data");
    QTest::newRow("received unread") << 0 << QStringLiteral("05031512340000");
    QTest::newRow("received read") << 1 << QStringLiteral("05031512340000");
    QTest::newRow("stored unsent") << 2 << QStringLiteral("07120119300000");
    QTest::newRow("stored sent") << 3 << QStringLiteral("07120119300000");
}

void tst_sms_archive_additions::stampOfStoredMessages()
{
    QFETCH(int, stato);
    QFETCH(QString, data);
    // The same received-type PDU serves all four rows, so the outcome depends on the status passed
    // in and not on the kind of PDU.
    QString records = deliverPdu(QStringLiteral("x"));
    QString key;
    QVERIFY(Modulo1::AddSmsToDiskArchive(records, 0, quint8(stato), key, QString(), QStringLiteral("07120119300000")));
    QCOMPARE(DiskArchive.element(1)->Sms.Data, data);
    // The image's leading digits follow the status as well: 01 for 0 and 1, 07 for 2 and 3.
    QCOMPARE(records.left(2), stato <= 1 ? QStringLiteral("01") : QStringLiteral("07"));
}

// The long row matters because such a message also involves an object in EmsObjects, which has to
// be gone after the failure.
void tst_sms_archive_additions::withoutTheWriterNoFile_data()
{
    QTest::addColumn<bool>("writerInstalled");
    QTest::addColumn<bool>("longMessage");
    QTest::newRow("no writer") << false << false;
    QTest::newRow("the writer fails") << true << false;
    QTest::newRow("the writer fails a long message") << true << true;
}

// A message whose file is not written leaves no entry and no long-message
// object behind: the lists hold only what their places hold.
void tst_sms_archive_additions::withoutTheWriterNoFile()
{
    QFETCH(bool, writerInstalled);
    QFETCH(bool, longMessage);
    // Drops the working writers from init; without this the rows would succeed.
    SmsArchiveHooks::resetForTests();
    if (writerInstalled) {
        SmsArchiveHooks::SaveSmsFile = [](SmsArchiveEntry &, const QString &, QString &, int) { return false; };
        SmsArchiveHooks::SaveSmsFlexFile = [](SmsArchiveEntry &, const QString &, QString &, int) { return false; };
    }
    QString key;
    // Counts the filled elements, not the size, so an element that was emptied but kept in the
    // list does not count as a leftover.
    const auto objects = [] {
        return std::count_if(EmsObjects.begin(), EmsObjects.end(), [](const auto &o) { return o.has_value(); });
    };
    const auto before = objects();

    QString vp = QStringLiteral("FF");
    QString records = longMessage ? Modulo1::EncodeSmsPdu(longText(), kTo, vp, false, QStringLiteral("00"), false)
                                  : deliverPdu(QStringLiteral("lost"));
    // Makes sure the long row really takes the path for several images; for the short row the
    // condition holds by itself.
    QVERIFY(!longMessage || StoredSmsRecord::HoldsImages(records));
    QVERIFY(!Modulo1::AddSmsToDiskArchive(records, 0, 1, key, QString(), QString()));
    QCOMPARE(DiskArchive.UBound(), 0);
    QCOMPARE(LastResult, QVariant(-1));
    QCOMPARE(objects(), before);

    // The phone archive gets the same records in whatever form the first call left them, and must
    // clean up in the same way.
    QVERIFY(!Modulo1::AddSmsToFlexArchive(records, 0, 1, key, QString()));
    QCOMPARE(FlexArchive.UBound(), 0);
    QCOMPARE(LastResult, QVariant(-1));
    QCOMPARE(objects(), before);
}

// Eight digits are too few for a message, yet the call succeeds: the entry is added with no PDU or
// text, and its type, status and stamp come from the arguments.
void tst_sms_archive_additions::shortPduKeepsOnlyTheGivenFields()
{
    QString records = QStringLiteral("0011000B");
    QString key;
    QVERIFY(Modulo1::AddSmsToDiskArchive(records, 1, 2, key, QString(), QStringLiteral("07120119300000")));
    const SmsRecord &r = DiskArchive.element(1)->Sms;
    QVERIFY(r.PDU.isEmpty());
    QVERIFY(r.Testo.isEmpty());
    QCOMPARE(r.Tipo, quint8(1));
    QCOMPARE(r.Stato, quint8(2));
    QCOMPARE(r.Data, QStringLiteral("07120119300000"));
    QCOMPARE(DiskArchive.element(1)->Indice, 1);
}

void tst_sms_archive_additions::entriesFollowTheExistingOnes()
{
    // Two blank entries occupy indexes 1 and 2, so the new message must become 3 in the table, in
    // LastResult and in the writer's call.
    DiskArchive.append(SmsArchiveEntry());
    DiskArchive.append(SmsArchiveEntry());
    QString vp = QStringLiteral("FF");
    QString key;
    QVERIFY(Modulo1::ArchiveComposedSms(QStringLiteral("third"), kTo, vp, false, QStringLiteral("00"), 1, 3, key));
    QCOMPARE(LastResult, QVariant(3));
    QCOMPARE(DiskArchive.element(3)->Indice, 3);
    QCOMPARE(disk[0].index, 3);
}

void tst_sms_archive_additions::unencodableTextIsNotArchived()
{
    QString vp = QStringLiteral("FF");
    QString key;
    // It is the destination that cannot be encoded here, not the text. The failure must come
    // before the archive or its writer is touched.
    QVERIFY(!Modulo1::ArchiveComposedSms(QStringLiteral("x"), QStringLiteral("no number"), vp, false, QStringLiteral("00"), 1, 3, key));
    QCOMPARE(LastResult, QVariant(-1));
    QCOMPARE(DiskArchive.UBound(), 0);
    QVERIFY(disk.isEmpty());
}

// A QCoreApplication is enough for these tests, so they run without a display.
QTEST_GUILESS_MAIN(tst_sms_archive_additions)
#include "tst_sms_archive_additions.moc"
