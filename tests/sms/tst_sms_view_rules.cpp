// The SMS views without a window: which slots get a row of the list page
// (one per long message, an incomplete one at its lowest part present, a
// message without validity), what a row shows, the picture of an SMS row,
// the runs of the detail view for the three stores, the deletion's folder,
// store and questions, and the rows of the summary page.

#include "core/app_settings.h"
#include "core/model_tables.h"
#include "codecs/hex_codec.h"
#include "core/string_table.h"
#include "link/indications.h"
#include "phonebook/phonebook_store.h"
#include "phonebook_test_data.h"
#include "sms/pdu_decoder.h"
#include "sms/sms_deletion.h"
#include "sms/sms_detail_view.h"
#include "sms/sms_list_rows.h"
#include "sms/sms_summary_rows.h"
#include "sms_view_data.h"
#include "test_support.h"

#include <QDir>
#include <QTest>

using namespace SmsViewData;
using SmsDetail::Run;

namespace {

// The model most tests run with. Its summary page has no row for the phone's own archive.
constexpr quint8 S45 = 5;
// The model that adds the phone archive's row to the summary page.
constexpr quint8 S55 = 11;

// Reduces the rows to their slots in the order given, so a comparison checks both which messages
// are listed and how they are ordered.
QList<int> slotsOf(const QList<SmsListPage::Row> &rows)
{
    QList<int> out;
    for (const SmsListPage::Row &row : rows)
        out << row.slot;
    return out;
}

// The labels of the detail view. Together with the three builders below it fixes the font, size
// and colour of a run, so comparing runs checks the look as well as the words.
Run bold(const QString &text)
{
    return Run{text, SmsDetail::Black, QStringLiteral("Arial"), 10, true};
}

Run plain(const QString &text, quint8 colour = SmsDetail::Black)
{
    return Run{text, colour, QStringLiteral("Arial"), 10, false};
}

// The small grey print that follows the location number, such as the memory or the archive file.
Run note(const QString &text)
{
    return Run{text, SmsDetail::LightGrey, QStringLiteral("Arial"), 8, false};
}

Run body(const QString &text)
{
    return Run{text, SmsDetail::Blue, QStringLiteral("Courier New"), 10, false};
}

// Leaves out the formatting, for tests that only look for a text or its place among the runs.
QStringList textsOf(const QList<Run> &runs)
{
    QStringList out;
    for (const Run &run : runs)
        out << run.text;
    return out;
}

} // namespace

class tst_sms_view_rules : public QObject
{
    Q_OBJECT

private slots:
    // Brings the program's shared state back to a known start before each test and each data row.
    // The resets come first, since they would undo what is set after them.
    void init()
    {
        TestSupport::resetProgramState();
        PhonebookStore::resetForTests();
        Modulo1::ResetSmsTableState();
        Modulo1::ResetArchiveTables();
        PhoneModel = S45;
        Modulo1::InitTables();
        // One SIM entry gives the known number a name, so a test can tell a party found in the
        // phonebook from one that is shown as a bare number.
        PbCapacity[MemorySim] = 250;
        PhonebookTestData::put(MemorySim, 4, QStringLiteral("Anna"), kAnna);
        PbLoaded[MemorySim] = true;
    }

    // --- The list page's rows ------------------------------------------------

    void rowOfAnUnreadSimMessage()
    {
        put(3, message(QStringLiteral("Ciao"), 0, kAnna));
        // The parts are joined and the statuses counted on reading the table, so the tests fill
        // the slots first and call this afterwards. The argument is the number of SIM slots, which
        // puts slot 3 in the SIM.
        tableRead(20);
        const QList<SmsListPage::Row> rows = SmsListPage::Rows(SmsListPage::Received);
        QCOMPARE(rows.size(), 1);
        const SmsListPage::Row &r = rows.first();
        QCOMPARE(r.number, QStringLiteral("003"));
        QCOMPARE(r.preview, QStringLiteral("Ciao"));
        QCOMPARE(r.party, QStringLiteral("Anna"));
        QCOMPARE(r.date, QStringLiteral("15/03/05 12.34"));
        // The sort stamp has the century in front and drops the zone, so plain string order is
        // order in time. The date shown puts the day first and could not serve for sorting.
        QCOMPARE(r.sortStamp, QStringLiteral("20050315123400"));
        QVERIFY(r.bold);
        // Unread and read messages share picture 65. What marks an unread one in the list is the
        // bold type.
        QCOMPARE(r.picture, 65);
        QCOMPARE(r.memoryPicture, 124);
        QCOMPARE(Txt(r.memoryText), QStringLiteral("SIM"));
    }

    void rowOfAPhoneMemoryMessage()
    {
        // With 20 SIM slots, slot 27 lies in the phone's memory.
        put(27, message(QStringLiteral("read"), 1));
        tableRead(20);
        const SmsListPage::Row r = SmsListPage::Rows(SmsListPage::Received).value(0);
        // The row shows the slot of the table, 27, and not the phone's own location 7, which
        // appears in the detail view.
        QCOMPARE(r.number, QStringLiteral("027"));
        QVERIFY(!r.bold);
        QCOMPARE(r.party, kStranger);   // not in the phonebooks: the number
        QCOMPARE(r.memoryPicture, 125);
        QCOMPARE(Txt(r.memoryText), QStringLiteral("Phone"));
    }

    void foldersByStatus()
    {
        put(1, message(QStringLiteral("unread"), 0));
        put(2, message(QStringLiteral("read"), 1));
        // Messages to be sent have no time of arrival, so the stamp field holds their validity
        // instead. In the SMS standard 167 stands for 12 hours plus 24 half hours, the "24 hours"
        // expected below.
        put(3, message(QStringLiteral("unsent"), 2, kAnna, QStringLiteral("167")));
        put(4, message(QStringLiteral("sent"), 3, kAnna, QStringLiteral("167")));
        put(5, message(QStringLiteral("odd status"), 7));
        tableRead();
        // Statuses 0 and 1 share one folder. Status 7 belongs to none, so slot 5 appears in no
        // list.
        QCOMPARE(slotsOf(SmsListPage::Rows(SmsListPage::Received)), (QList<int>{1, 2}));
        QCOMPARE(slotsOf(SmsListPage::Rows(SmsListPage::Sent)), QList<int>{4});
        QCOMPARE(slotsOf(SmsListPage::Rows(SmsListPage::Unsent)), QList<int>{3});
        QCOMPARE(SmsListPage::Rows(SmsListPage::Sent).value(0).date, QStringLiteral("24 hours"));
        QCOMPARE(SmsListPage::Rows(SmsListPage::Unsent).value(0).picture, 66);
        QCOMPARE(SmsListPage::Rows(SmsListPage::Sent).value(0).picture, 67);
    }

    void messageWithoutValidityIsListed()
    {
        // A stored message to be sent without a validity period has a blank
        // stamp: it is still a message, listed, counted and deletable.
        put(2, message(QStringLiteral("no validity"), 2, kAnna, QString()));
        put(3, SmsRecord());   // an empty slot is not
        tableRead();
        QCOMPARE(slotsOf(SmsListPage::Rows(SmsListPage::Unsent)), QList<int>{2});
        // The list, the slot count and the summary have to agree on what a message is, or the page
        // would show a number that differs from its rows.
        QCOMPARE(SmsStatusCounts[2], qint16(1));
        QCOMPARE(Modulo1::FillSmsSummary(0, 2), 1);
    }

    void longMessages_data()
    {
        // The SIM has 20 slots in this test, so slot 30 lies in the phone's memory: the parts of
        // one message may be spread over both.
        QTest::addColumn<QList<int>>("present");     // slots 5, 6, 30 hold parts 1, 2, 3
        QTest::addColumn<QList<int>>("rows");
        QTest::addColumn<int>("picture");
        // For a read message the picture is 118 when all parts are there and 121 when one is
        // absent.
        QTest::newRow("complete") << QList<int>{5, 6, 30} << QList<int>{5} << 118;
        QTest::newRow("part 2 missing") << QList<int>{5, 30} << QList<int>{5} << 121;
        // The row moves to the lowest part present, so a message does not vanish from the list
        // because its first part is not there.
        QTest::newRow("part 1 missing: row at part 2") << QList<int>{6, 30} << QList<int>{6} << 121;
        QTest::newRow("only part 3") << QList<int>{30} << QList<int>{30} << 121;
    }

    void longMessages()
    {
        QFETCH(QList<int>, present);
        QFETCH(QList<int>, rows);
        QFETCH(int, picture);
        // The part number of each slot, used both to build the records and to work out the
        // expected preview.
        const QMap<int, int> partOfSlot{{5, 1}, {6, 2}, {30, 3}};
        for (int slot : present)
            put(slot, part(QStringLiteral("p%1 ").arg(partOfSlot[slot]), 1, 77, 3, quint8(partOfSlot[slot])));
        put(8, message(QStringLiteral("single"), 1));
        tableRead(20);
        QList<int> expected = rows;
        // Rows come in slot order, so the single message in slot 8 has to be sorted in: it stands
        // after 5 or 6 but before 30.
        expected << 8;
        std::sort(expected.begin(), expected.end());
        const QList<SmsListPage::Row> listed = SmsListPage::Rows(SmsListPage::Received);
        QCOMPARE(slotsOf(listed), expected);
        // The single message keeps its own picture and is left out of this check.
        for (const SmsListPage::Row &r : listed)
            if (r.slot != 8)
                QCOMPARE(r.picture, picture);
        // The row's preview is its own part's text.
        QCOMPARE(SmsListPage::RowOf(rows.first()).preview,
                 QStringLiteral("p%1 ").arg(partOfSlot[rows.first()]));
    }

    void twoFirstPartsOfOneReference()
    {
        // The second part 1 is no part of the long message the group holds:
        // it gets a row of its own, with a single message's picture.
        put(2, part(QStringLiteral("a1"), 1, 9, 2, 1));
        put(3, part(QStringLiteral("a2"), 1, 9, 2, 2));
        put(4, part(QStringLiteral("b1"), 1, 9, 2, 1));
        tableRead();
        const QList<SmsListPage::Row> rows = SmsListPage::Rows(SmsListPage::Received);
        // Slot 3 has no row because part 1 in slot 2 stands for the pair. Slot 4 repeats part 1
        // and would be invisible if it were left out too.
        QCOMPARE(slotsOf(rows), (QList<int>{2, 4}));
        QCOMPARE(rows.at(0).picture, 118);
        QCOMPARE(rows.at(1).picture, 65);
    }

    void sortStampAcrossYears()
    {
        // The stamps have two-digit years: 10 and 09 are read as 2010 and 2009, but 99 as 1999.
        // Compared as they are stored, 99 would come out as the newest.
        put(1, message(QStringLiteral("new"), 1, kAnna, QStringLiteral("10010108000000")));
        put(2, message(QStringLiteral("old"), 1, kAnna, QStringLiteral("09123123590000")));
        put(3, message(QStringLiteral("last century"), 1, kAnna, QStringLiteral("99123123590000")));
        tableRead();
        QStringList stamps;
        for (const SmsListPage::Row &r : SmsListPage::Rows(SmsListPage::Received))
            stamps << r.sortStamp;
        QCOMPARE(stamps, (QStringList{"20100101080000", "20091231235900", "19991231235900"}));
        // Compared as strings, the way a list column sorts them, the stamps must follow time.
        QVERIFY(stamps.at(1) < stamps.at(0));
        QVERIFY(stamps.at(2) < stamps.at(1));
    }

    void pictures_data()
    {
        QTest::addColumn<int>("stato");
        QTest::addColumn<int>("kind");   // 0 single, 1 complete long, 2 incomplete long, 3 part without its message
        QTest::addColumn<int>("picture");
        // Rows are made for every kind with every status, so the table holds 16 cases.
        for (int stato : {0, 1, 2, 3}) {
            // Status 0 uses the picture of status 1, so the three groups run from 65 to 67, from
            // 118 to 120 and from 121 to 123.
            const int add = stato == 0 ? 1 : stato;
            QTest::addRow("single, status %d", stato) << stato << 0 << 64 + add;
            QTest::addRow("complete, status %d", stato) << stato << 1 << 117 + add;
            QTest::addRow("incomplete, status %d", stato) << stato << 2 << 120 + add;
            QTest::addRow("lone part, status %d", stato) << stato << 3 << 64 + add;
        }
    }

    void pictures()
    {
        QFETCH(int, stato);
        QFETCH(int, kind);
        QFETCH(int, picture);
        const quint8 s = quint8(stato);
        // The record goes into the disk archive, which shows that the picture depends on the
        // status and on the grouping and not on the phone's table.
        if (kind == 0) {
            archive(DiskArchive, QStringLiteral("\\in\\a.smi"), message(QStringLiteral("x"), s));
        } else {
            // A first part alone makes an incomplete message of two. Kind 1 adds the second part
            // below.
            archive(DiskArchive, QStringLiteral("\\in\\a.smi"), part(QStringLiteral("x"), s, 5, 2, 1));
            if (kind == 1)
                archive(DiskArchive, QStringLiteral("\\in\\a.smi"), part(QStringLiteral("y"), s, 5, 2, 2));
        }
        DiskArchiveLoaded = kind != 3;   // a part never grouped finds no long message
        Modulo1::RebuildSmsLists();
        QCOMPARE(SmsListPage::SmsIcon(1, OriginDiskArchive), picture);
        // There is no ninth entry, and 0 stands for no picture.
        QCOMPARE(SmsListPage::SmsIcon(9, OriginDiskArchive), 0);
    }

    // --- The detail view ---------------------------------------------------------

    void detailOfAReceivedSimMessage()
    {
        SmsRecord r = message(QStringLiteral("Hello Anna, see you at eight"), 0, kAnna);
        put(3, r);
        tableRead(20);
        const SmsDetail::View view = SmsDetail::Build(3, OriginSmsTable);
        // The whole view in order, with format and line ends. The text has 28 characters, and the
        // length line counts them without the line breaks that follow it.
        const QList<Run> expected = {
            bold(QStringLiteral("Memory location: ")), plain(QStringLiteral("3")), note(QStringLiteral("\t(SIM)\r\n")),
            bold(QStringLiteral("Received on ")), plain(QStringLiteral("15/03/05")), bold(QStringLiteral(" at ")),
            plain(QStringLiteral("12.34\r\n")), bold(QStringLiteral("from: ")),
            plain(QStringLiteral("Anna [+393471234567]\r\n"), SmsDetail::LightBlue), bold(QStringLiteral("SMSC: ")),
            plain(QStringLiteral("[+393401234567]\r\n")), bold(QStringLiteral("Length: ")),
            plain(QStringLiteral("28 characters\r\n\r\n")), body(QStringLiteral("Hello Anna, see you at eight")),
        };
        QCOMPARE(view.runs, expected);
        // The message was received and is in the phone, and both are needed for the reply to be
        // offered.
        QVERIFY(view.replyEnabled);
    }

    // A UCS-2 message's user-data length counts octets, two a character:
    // the view tells the characters.
    void detailLengthOfAUcs2Message_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("length");
        // 36 characters take 72 octets, so showing the length field as it is would double the
        // count.
        QTest::newRow("36 Cyrillic characters") << QString::fromUtf8("Привет, Иван! Это сообщение в UCS-2.") << "36 characters";
        // The sign takes two UTF-16 units: the text has 5 units and 10 octets but 4 characters.
        // Halving the octets would give 5.
        QTest::newRow("a character beyond U+FFFF counts one") << QString::fromUtf8("Ok \U0001F600") << "4 characters";
    }
    void detailLengthOfAUcs2Message()
    {
        QFETCH(QString, text);
        QFETCH(QString, length);
        // The length octet in front of the user data counts octets. The hex text has two digits
        // for each, hence the division by 2 below.
        const QString ud = Modulo1::TextToUcs2Hex(text);
        // A DELIVER from +393471234567, UCS-2 (DCS 08), stamped 15/03/05.
        const QString pdu = QStringLiteral("00" "04" "0C91934317325476" "00" "08" "50305121430000")
                            + Modulo1::ByteToHex2(quint8(ud.size() / 2)) + ud;
        SmsRecord r;
        r.Stato = 1;
        QVERIFY(Modulo1::DecodeSmsPdu(r, pdu));
        QCOMPARE(r.Testo, text);
        // The decoder leaves the octet count in the record, and only the view turns it into
        // characters.
        QCOMPARE(int(r.Lunghezza), int(ud.size() / 2));
        put(3, r);
        tableRead(20);
        const QList<Run> runs = SmsDetail::Build(3, OriginSmsTable).runs;
        // The length is the last run but one and the text is the last, whatever the header before
        // them contains.
        QCOMPARE(runs.at(runs.size() - 2).text, length + QStringLiteral("\r\n\r\n"));
        QCOMPARE(runs.last(), body(text));
    }

    void detailHeaderByStatus_data()
    {
        // The label expected before the party, and whether the view has a line with the date.
        QTest::addColumn<int>("stato");
        QTest::addColumn<QString>("label");   // before the party; empty: none
        QTest::addColumn<bool>("dateLine");
        QTest::newRow("read") << 1 << "from: " << true;
        QTest::newRow("sent") << 3 << "Sent to: " << false;
        QTest::newRow("unsent") << 2 << "To send to: " << false;
        // An unknown status gets neither a label nor a date, but the party and the text are still
        // shown.
        QTest::newRow("unknown status") << 9 << "" << false;
    }

    void detailHeaderByStatus()
    {
        QFETCH(int, stato);
        QFETCH(QString, label);
        QFETCH(bool, dateLine);
        // The stamp holds a validity for every row, also for the read message, so the date line
        // must depend on the status and not on what the stamp contains.
        put(27, message(QStringLiteral("x"), quint8(stato), kStranger, QStringLiteral("167")));
        tableRead(20);
        const SmsDetail::View view = SmsDetail::Build(27, OriginSmsTable);
        const QStringList texts = textsOf(view.runs);
        // Slot 27 less the 20 of the SIM is location 7 of the phone.
        QCOMPARE(texts.at(2), QStringLiteral("\t(7, Phone)\r\n"));
        QCOMPARE(texts.contains(QStringLiteral("Received on ")), dateLine);
        const int party = int(texts.indexOf(kStranger + QStringLiteral("\r\n")));
        // The number must stand in a run of its own. If it were not found the index would be -1,
        // and the next line would read before the start of the list.
        QVERIFY(party > 0);
        QCOMPARE(label.isEmpty() ? QString() : texts.at(party - 1), label);
        // The first three runs are the location's label, its number and its memory, so the party
        // comes at index 3 when nothing stands between.
        if (label.isEmpty())
            QCOMPARE(party, 3);   // straight after the location
        // A reply makes sense for received messages only, which are statuses 0 and 1.
        QCOMPARE(view.replyEnabled, stato <= 1);
    }

    void detailOfALongMessage_data()
    {
        QTest::addColumn<bool>("secondPresent");
        QTest::addColumn<QString>("length");
        QTest::addColumn<QString>("text");
        // The length covers all parts with their closing blanks: 4 + 4 + 7 = 15.
        QTest::newRow("complete") << true << "15 characters (3 SMS)" << "one two three. ";
        // Without part 2 the count is 4 + 7 = 11. The view tells how many parts are absent, since
        // the joined text shows no gap.
        QTest::newRow("part 2 missing") << false << "11 characters (3 SMS, 1 missing)" << "one three. ";
    }

    void detailOfALongMessage()
    {
        QFETCH(bool, secondPresent);
        QFETCH(QString, length);
        QFETCH(QString, text);
        put(5, part(QStringLiteral("one "), 1, 40, 3, 1));
        if (secondPresent)
            put(6, part(QStringLiteral("two "), 1, 40, 3, 2));
        put(30, part(QStringLiteral("three. "), 1, 40, 3, 3));
        tableRead(20);
        // Opening the first part in the SIM or the last one in the phone gives the same view of
        // the whole message.
        for (int slot : {5, 30}) {
            const QList<Run> runs = SmsDetail::Build(slot, OriginSmsTable).runs;
            QCOMPARE(runs.at(runs.size() - 2).text, length + QStringLiteral("\r\n\r\n"));
            QCOMPARE(runs.last(), body(text));
        }
    }

    void detailOfAPartNoLongMessageHolds()
    {
        // Shown as a message of its own (its own length and text).
        put(7, part(QStringLiteral("lonely"), 1, 40, 3, 2));
        // Only the SIM's size is set and the table is not marked as read, so the part is not
        // joined to any long message.
        SimSmsCapacity = 20;
        // Makes sure of the starting point: no object holds this part, so the view has to manage
        // without one.
        QCOMPARE(Modulo1::FindSmsObject(40, 7, OriginSmsTable), -1);
        const QList<Run> runs = SmsDetail::Build(7, OriginSmsTable).runs;
        QCOMPARE(runs.at(runs.size() - 2).text, QStringLiteral("6 characters\r\n\r\n"));
        QCOMPARE(runs.last(), body(QStringLiteral("lonely")));
    }

    void detailOfTheSameMessageInEveryStore()
    {
        // One record goes into the three stores, so any difference between the views comes from
        // the store and not from the message.
        const SmsRecord r = message(QStringLiteral("kept"), 1, kAnna);
        put(3, r);
        tableRead(20);
        archive(DiskArchive, QStringLiteral("\\in\\Name (1).smi"), r);
        // The disk archive keeps file names relative to this folder, with backslashes. The view
        // joins the two into one path.
        AppSettings.SMSArcDir = QStringLiteral("/home/anna/Marenta/sms");
        archive(FlexArchive, QStringLiteral("Archive/in/Name (1).smi"), r);
        const QList<Run> phone = SmsDetail::Build(3, OriginSmsTable).runs;
        const SmsDetail::View disk = SmsDetail::Build(1, OriginDiskArchive);
        const SmsDetail::View flex = SmsDetail::Build(1, OriginFlexArchive);
        // The archive file where it lies on this system, not a Windows path.
        const QString file = QStringLiteral("/home/anna/Marenta/sms/in/Name (1).smi");
        QCOMPARE(disk.runs.at(2), note(QStringLiteral("\t(") + QDir::toNativeSeparators(file) + QStringLiteral(")\r\n")));
        QVERIFY(!disk.runs.at(2).text.contains(u'\\'));
        // The phone archive's name is shown as it was stored, without the folder of the disk
        // archive in front.
        QCOMPARE(flex.runs.at(2), note(QStringLiteral("\t(Archive/in/Name (1).smi)\r\n")));
        // Only the location differs.
        QCOMPARE(disk.runs.mid(3), phone.mid(3));
        QCOMPARE(flex.runs.mid(3), phone.mid(3));
        QCOMPARE(disk.runs.at(1), plain(QStringLiteral("1")));
        // The reply is offered by the phone's folders only.
        QVERIFY(!disk.replyEnabled && !flex.replyEnabled);
    }

    void detailOfNothing()
    {
        tableRead();
        // Index 0, an empty slot, an index past the table and an empty archive all give a view
        // without runs, not one with labels and no values.
        QVERIFY(SmsDetail::Build(0, OriginSmsTable).runs.isEmpty());
        QVERIFY(SmsDetail::Build(5, OriginSmsTable).runs.isEmpty());   // an empty slot
        QVERIFY(SmsDetail::Build(151, OriginSmsTable).runs.isEmpty());
        QVERIFY(SmsDetail::Build(1, OriginDiskArchive).runs.isEmpty());
    }

    void detailWithoutServiceCentre()
    {
        SmsRecord r = message(QStringLiteral("x"), 1);
        r.SMSC.clear();
        put(1, r);
        tableRead();
        // The line is kept with empty brackets when the service centre is not known, so the layout
        // of the view does not change.
        QVERIFY(textsOf(SmsDetail::Build(1, OriginSmsTable).runs).contains(QStringLiteral("[]\r\n")));
    }

    void originOfTag()
    {
        // Only the two archive tags name a store of their own. An empty tag, or one that is not
        // known, leads to the message table.
        QCOMPARE(SmsDetail::OriginOfTag(QStringLiteral("SMS_ARC")), int(OriginDiskArchive));
        QCOMPARE(SmsDetail::OriginOfTag(QStringLiteral("SMS_MMC")), int(OriginFlexArchive));
        QCOMPARE(SmsDetail::OriginOfTag(QString()), int(OriginSmsTable));
        QCOMPARE(SmsDetail::OriginOfTag(QStringLiteral("SMS_IN")), int(OriginSmsTable));
    }

    // --- Deletion ---------------------------------------------------------------

    void folderOfNode_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("tag");
        QTest::addColumn<int>("folder");
        QTest::addColumn<int>("origin");
        // Folders 0 to 2 are those of the message table, 3 is the disk archive and 255 the phone's
        // archive. The last column is the store that belongs to the folder.
        QTest::newRow("received") << "SMS_IN" << "" << 0 << 0;
        QTest::newRow("sent") << "SMS_OUT" << "" << 1 << 0;
        QTest::newRow("unsent") << "SMS_NOOUT" << "" << 2 << 0;
        QTest::newRow("disk archive root") << "SMS_ARC" << "SMS_ARC" << 3 << 1;
        QTest::newRow("phone archive root") << "SMS_MMC" << "SMS_MMC" << 255 << 2;
        // Nodes below an archive have a path as their key, which says nothing about the store. The
        // tag they carry does.
        QTest::newRow("folder below the disk archive") << "\\in" << "SMS_ARC" << 3 << 1;
        QTest::newRow("folder below the phone archive") << "SMS\\x" << "SMS_MMC" << 255 << 2;
        QTest::newRow("the tag decides") << "SMS_OUT" << "SMS_ARC" << 3 << 1;
        // A node that has nothing to do with messages falls back to the received folder.
        QTest::newRow("any other node") << "RUB_SIM" << "" << 0 << 0;
    }

    void folderOfNode()
    {
        QFETCH(QString, key);
        QFETCH(QString, tag);
        QFETCH(int, folder);
        QFETCH(int, origin);
        QCOMPARE(SmsDeletion::FolderOf(key, tag), folder);
        // The second step is fed with the folder found in the first, so the row checks the way
        // from a tree node to its store.
        QCOMPARE(SmsDeletion::OriginOfFolder(folder), origin);
    }

    void questions()
    {
        put(5, part(QStringLiteral("Hello "), 1, 3, 2, 1));
        put(6, part(QStringLiteral("world"), 1, 3, 2, 2));
        tableRead();
        // Slot 6 holds only "world", but the question quotes the whole message, so the user sees
        // what the part belongs to.
        QCOMPARE(SmsDeletion::OneQuestion(6, OriginSmsTable),
                 QStringLiteral("Delete message: \r\n\r\nHello world\r\n\r\nfrom SIM memory?"));
        // With several messages the question gives their number and the store, and no text.
        QCOMPARE(SmsDeletion::ManyQuestion(3, OriginDiskArchive), QStringLiteral("Delete 3 messages from disk archive?"));
        QCOMPARE(SmsDeletion::ManyQuestion(2, OriginFlexArchive), QStringLiteral("Delete 2 messages from archive?"));
        QCOMPARE(SmsDeletion::ManyQuestion(12, OriginSmsTable), QStringLiteral("Delete 12 messages from SIM memory?"));
        // The language is switched last, so the questions above are asked in the starting one. The
        // wording must be looked up at each call for this to take effect.
        LangBase = StringTable::BaseOf(StringTable::French);
        QCOMPARE(SmsDeletion::ManyQuestion(3, OriginDiskArchive),
                 QStringLiteral("Supprimer 3 messages de l'archive sur disque ?"));
    }

    // --- A new message announced by the phone ---------------------------------------

    void aPartWaitsUntilItsMessageIsWhole()
    {
        // The last part arrives first: shown at once, as the last part
        // always is; then part 1 waits, and part 2 completes the message.
        put(21, part(QStringLiteral("c"), 0, 5, 3, 3));
        tableRead();
        // Part 3 of 3 does not wait although parts 1 and 2 are not there, because its number
        // equals the number of parts.
        QVERIFY(!IndicationHooks::AwaitsMoreParts(21));
        put(22, part(QStringLiteral("a"), 0, 5, 3, 1));
        tableRead();
        // Now part 2 is the only one not there. Part 1 is not the last by number, so it waits.
        QVERIFY(IndicationHooks::AwaitsMoreParts(22));
        put(23, part(QStringLiteral("b"), 0, 5, 3, 2));
        tableRead();
        // Part 2 is not the last by number either, but it closes the gap, and the message can be
        // shown.
        QVERIFY(!IndicationHooks::AwaitsMoreParts(23));
        put(24, message(QStringLiteral("single"), 0));
        QVERIFY(!IndicationHooks::AwaitsMoreParts(24));
    }

    // --- The summary page ---------------------------------------------------------

    void summary()
    {
        SmscNumber = kSmsc;
        // The three parts are spread over the SIM and, with slot 30, the phone's memory, and still
        // count as one message.
        put(1, part(QStringLiteral("a"), 1, 8, 3, 1));
        put(2, part(QStringLiteral("b"), 1, 8, 3, 2));
        put(30, part(QStringLiteral("c"), 1, 8, 3, 3));
        put(3, message(QStringLiteral("unread"), 0));
        put(4, message(QStringLiteral("read"), 1));
        put(5, message(QStringLiteral("sent"), 3, kAnna, QStringLiteral("167")));
        put(6, message(QStringLiteral("unsent"), 2, kAnna, QStringLiteral("167")));
        // Two of three parts of an unsent long message: one message.
        put(7, part(QStringLiteral("u1"), 2, 9, 3, 1));
        // This message lacks its second part, so it is counted by the parts that are there.
        put(8, part(QStringLiteral("u3"), 2, 9, 3, 3));
        archive(DiskArchive, QStringLiteral("\\in\\1.smi"), part(QStringLiteral("x"), 1, 4, 2, 1));
        archive(DiskArchive, QStringLiteral("\\in\\1.smi"), part(QStringLiteral("y"), 1, 4, 2, 2));
        archive(DiskArchive, QStringLiteral("\\in\\2.smi"), message(QStringLiteral("z"), 1));
        DiskArchiveLoaded = true;
        tableRead(20);
        const QList<SmsSummary::Row> rows = SmsSummary::Rows();
        // Each row has a text number, a picture and a value. Five received slots make 3 messages:
        // the long one, the unread one and the read one. One message was sent, two are unsent, and
        // the disk archive's three entries make 2.
        const QList<SmsSummary::Row> expected = {
            {222, 17, kSmsc}, {223, 2, "3"}, {224, 2, "1"}, {225, 2, "2"}, {496, 2, "2"},
        };
        QCOMPARE(rows, expected);
    }

    void summaryWithPhoneArchive()
    {
        PhoneModel = S55;
        archive(FlexArchive, QStringLiteral("a"), message(QStringLiteral("z"), 1));
        // The two entries have different statuses, received and sent. The archive's row counts
        // them together.
        archive(FlexArchive, QStringLiteral("b"), message(QStringLiteral("z"), 3));
        tableRead();
        const QList<SmsSummary::Row> rows = SmsSummary::Rows();
        // This model has six rows where the other has five. The phone archive comes before the
        // disk archive, which keeps the last place.
        QCOMPARE(rows.size(), 6);
        QCOMPARE(rows.at(4), (SmsSummary::Row{226, 2, "2"}));
        // An empty archive still gets its row, with the value 0.
        QCOMPARE(rows.at(5), (SmsSummary::Row{496, 2, "0"}));   // an empty disk archive
    }

    void summaryOfAMessageWithoutItsFirstPart()
    {
        // Counted once, under the status of its lowest part present, and
        // nowhere else.
        put(2, part(QStringLiteral("b"), 0, 8, 3, 2));
        put(3, part(QStringLiteral("c"), 0, 8, 3, 3));
        put(4, message(QStringLiteral("sent"), 3, kAnna, QStringLiteral("167")));
        tableRead();
        // Parts 2 and 3 are both unread and take two slots, which must come out as one message
        // even though no part 1 is there to be counted.
        QCOMPARE(Modulo1::FillSmsSummary(0, 0), 1);
        QCOMPARE(Modulo1::FillSmsSummary(0, 1), 0);
        // The sent message in slot 4 keeps its count, so the correction for the long message
        // touches only the status of that message.
        QCOMPARE(Modulo1::FillSmsSummary(0, 3), 1);
        QCOMPARE(Modulo1::FillSmsSummary(0, 2), 0);
    }
};

// The rules of the views are tested as plain data, so no window system is needed and the guiless
// main is enough.
QTEST_GUILESS_MAIN(tst_sms_view_rules)
#include "tst_sms_view_rules.moc"
