// The organiser table and its files: the table services (clearing, the next
// free slot, finding, counting, compacting), the organiser file (".cal")
// written and read back, by kind on the organiser models, handed to the
// old-file reader when it is one; and the old reminder file of 108-byte
// records, including the files that must fail and leave the table alone.

#include "codecs/hex_codec.h"
#include "core/model_tables.h"
#include "files/file_io.h"
#include "organiser/legacy_reminders.h"
#include "organiser/organiser_file.h"
#include "organiser/organiser_items.h"
#include "organiser/vcal_builders.h"
#include "organiser/vcal_parser.h"
#include "test_support.h"

#include <QTest>

namespace {

// ObjHex stays empty, so an item made here is never written to a file; tests that save use
// parsedItem() instead.
OrganiserItem itemAt(int pos, const QString &kind = OrgKind::Event, const QString &text = QString())
{
    OrganiserItem item;
    item.Pos = qint16(pos);
    item.Tipo = kind;
    item.Testo = text;
    return item;
}

// A table: the placeholder, then one item per position.
void table(const QList<int> &positions)
{
    // The positions are taken as given, in any order. Duplicates and -1, the mark of a deleted
    // item, are allowed, and some tests rely on them.
    OrganiserItems = {OrganiserItem{}};
    for (int pos : positions)
        OrganiserItems.append(itemAt(pos));
}

// Includes the placeholder, so a result begins with 0 when the placeholder is in its place.
// Reading through as_const keeps the loop from detaching the shared list.
QList<int> positions()
{
    QList<int> out;
    for (const OrganiserItem &item : std::as_const(OrganiserItems))
        out << item.Pos;
    return out;
}

// The kind is used twice, for BEGIN and END. Both arguments are put in by one call of arg(), so a
// text that holds a percent sign and a digit is not replaced a second time.
QString reminderObject(const QString &text, const QString &kind = QStringLiteral("VEVENT"))
{
    return QStringLiteral("BEGIN:VCALENDAR\r\nVERSION:1.0\r\nBEGIN:%1\r\nCATEGORIES:MEETING\r\n"
                          "DTSTART:20040315T143000\r\nDESCRIPTION:%2\r\nEND:%1\r\nEND:VCALENDAR\r\n")
        .arg(kind, text);
}

// An item parsed from an object, so that its ObjHex is the object's.
OrganiserItem parsedItem(int pos, const QString &text, const QString &kind = QStringLiteral("VEVENT"))
{
    // The parse result is used without a check, so the text and kind handed in must make an object
    // that parses.
    return *VCalendar::parse(reminderObject(text, kind), qint16(pos)).item;
}

// Builds a record with its fields at their fixed widths: category 15, rule 2, description 11,
// alarm and start 32 each (date 10, time 8, stamp 14), text 16, in all 108. `alarm` fills only the
// stamp of the alarm, not its date and time.
LegacyReminder legacy(const QString &text, const QString &rule = QStringLiteral("  "), const QString &alarm = QString())
{
    LegacyReminder r;
    r.Categoria = QStringLiteral("MEETING").leftJustified(15, u' ');
    r.Ricorrenza = rule;
    r.DescRicorrenza = QString(11, u' ');
    r.Allarme.set(u"", u"", alarm);
    r.Inizio.set(u"15/03/2004", u"14.30:00", u"20040315143000");
    // A null QString asks for an empty slot, whose text is 16 NULs; an empty but non-null one
    // would give 16 blanks, which is a different record.
    r.Testo = text.isNull() ? QString(16, QChar(0)) : text.leftJustified(16, u' ');
    return r;
}

} // namespace

class TestOrganiserTable : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        TestSupport::resetProgramState();
        // A model with 50 slots. Tests about the 30-slot limit or the organiser kinds set another
        // model themselves.
        PhoneModel = 5; // S45: reminder slots
    }

    // Clearing covers two stores, the table and the buffer of old reminders, so both are filled
    // first. In the buffer a cleared text is NULs but a cleared category is blanks.
    void clearingLeavesThePlaceholder()
    {
        table({3, 4});
        LegacyReminders[2].Testo = QStringLiteral("old reminder    ");
        Modulo1::ClearReminders();
        QCOMPARE(OrganiserItems.size(), 1);
        QCOMPARE(OrganiserItems[0].Pos, qint16(0));
        QVERIFY(OrganiserItems[0].Tipo.isEmpty() && OrganiserItems[0].ObjHex.isEmpty());
        QCOMPARE(Modulo1::CountOrganiserItems(OrgKind::Event), qint16(0));
        QCOMPARE(Modulo1::NextReminderIndex(0), qint16(1));
        QCOMPARE(LegacyReminders[2].Testo, QString(16, QChar(0)));
        QCOMPARE(LegacyReminders[2].Categoria, QString(15, u' '));
    }

    void freshDateTimesAreUnassigned()
    {
        const OrganiserItem item;
        // A fresh date and time has the full length of its fields, 10 and 14 characters, but they
        // are NULs and not an empty string.
        QCOMPARE(item.Inizio.Data, QString(10, QChar(0)));
        QCOMPARE(item.Inizio.Stamp, QString(14, QChar(0)));
        // NUL is no blank: the reminder side counts it as set, the object
        // writer does not.
        QVERIFY(item.Allarme.isSet());
        QVERIFY(!OrgDates::isSetForObject(item.Allarme));
        QVERIFY(!OrgDates::isSetForObject(OrgDates::noDate()));
        QVERIFY(OrgDates::isSetForObject(OrgDates::fromDateTime(QDate(2004, 3, 15), QTime(14, 30))));
    }

    void nextReminderIndex_data()
    {
        // The result is the lowest free position, whatever the order in the table, and 0 when
        // every slot is taken. Model 1 has 30 slots and model 5 has 50, so the same thirty items
        // give 0 on the one and 31 on the other.
        QTest::addColumn<int>("model");
        QTest::addColumn<QList<int>>("used");
        QTest::addColumn<int>("next");
        QList<int> thirty;
        for (int i = 1; i <= 30; ++i)
            thirty << i;
        QList<int> fortyNine;
        for (int i = 1; i <= 49; ++i)
            fortyNine << i;
        QTest::newRow("empty") << 1 << QList<int>{} << 1;
        QTest::newRow("gap at 3") << 1 << QList<int>{1, 2, 4} << 3;
        QTest::newRow("unsorted") << 5 << QList<int>{4, 1, 3, 2} << 5;
        QTest::newRow("30 slots full") << 1 << thirty << 0;
        QTest::newRow("30 items on a 50-slot model") << 5 << thirty << 31;
        // With 1 to 49 taken the answer is 50: the last slot counts as usable.
        QTest::newRow("last free slot is 50") << 5 << fortyNine << 50;
    }
    void nextReminderIndex()
    {
        QFETCH(int, model);
        QFETCH(QList<int>, used);
        QFETCH(int, next);
        PhoneModel = quint8(model);
        table(used);
        QCOMPARE(Modulo1::NextReminderIndex(0), qint16(next));
    }

    void findAndCount()
    {
        // Position 7 is there twice, at index 1 and index 3, to tell the search from the front
        // from the one from the back. The indices count the placeholder at 0.
        table({7, 3, 7});
        OrganiserItems[3].Tipo = OrgKind::Todo;
        QCOMPARE(Modulo1::FindOrganiserById(7), qint16(1));
        QCOMPARE(Modulo1::FindOrganiserById(9), qint16(-1));
        QCOMPARE(OrganiserTable::lastIndexOfPos(7), 3);
        QCOMPARE(Modulo1::CountOrganiserItems(OrgKind::Event), qint16(2));
        QCOMPARE(Modulo1::CountOrganiserItems(OrgKind::Todo), qint16(1));
        QCOMPARE(Modulo1::CountOrganiserItems(OrgKind::Note), qint16(0));
        // Kinds are compared with their case, and ALL is no kind that an item can have. Both give
        // -1, which keeps an unknown kind apart from a known one with no items (0).
        QCOMPARE(Modulo1::CountOrganiserItems(QStringLiteral("vevent")), qint16(-1));
        QCOMPARE(Modulo1::CountOrganiserItems(OrgKind::All), qint16(-1));
    }

    void compacting()
    {
        // The two deleted items stand side by side on purpose: a loop that removes one and then
        // moves on would skip the neighbour that slid into its place.
        table({-1, -1, 4});
        QVERIFY(Modulo1::CompactOrganiser());
        QCOMPARE(positions(), (QList<int>{0, 4}));

        // This table has no placeholder and nothing but a deleted item. Compacting must not leave
        // it empty, since other code counts on index 0 being the placeholder.
        OrganiserItems = {itemAt(-1)};
        Modulo1::CompactOrganiser();
        QCOMPARE(OrganiserItems.size(), 1);
        QCOMPARE(OrganiserItems[0].Pos, qint16(0));
        QVERIFY(OrganiserItems[0].Tipo.isEmpty());
    }

    // --- the organiser file ---------------------------------------------

    void fileLinesArePositionAndHex()
    {
        OrganiserItems = {OrganiserItem{}, parsedItem(7, QStringLiteral("Call Bob")), parsedItem(123, QStringLiteral("x")),
                          itemAt(-1), itemAt(2)};
        // Gives the deleted item an object, so that only its position -1 can be the reason it is
        // left out. Item 2 is the other case: a good position, but no object.
        OrganiserItems[3].ObjHex = QStringLiteral("41");
        const QString text = OrganiserFile::textOf(OrgKind::All);
        const QStringList lines = text.split(QStringLiteral("\r\n"));
        // Deleted items and items without an object are left out.
        QCOMPARE(lines.size(), 3);
        // Three digits of position, here 7 as 007, and then the object as hexadecimal digits with
        // nothing between them. 42 45 47 49 4E is BEGIN.
        QVERIFY(lines[0].startsWith(QStringLiteral("007424547494E3A5643414C")));
        QCOMPARE(lines[0].mid(3), Modulo1::TextToHex(reminderObject(QStringLiteral("Call Bob"))));
        QVERIFY(lines[1].startsWith(QStringLiteral("123")));
        QVERIFY(lines[2].isEmpty());
    }

    void fileRoundTrip()
    {
        OrganiserItems = {OrganiserItem{}, parsedItem(2, QStringLiteral("Dentist")), parsedItem(5, QStringLiteral("Gym"))};
        const QString path = TestSupport::freshProgramFolder() + QStringLiteral("/round.cal");
        QVERIFY(Modulo1::SaveOrganiserFile(path, OrgKind::All));
        Modulo1::ClearReminders();
        // Cleared by hand, so that the check below shows that loading sets it again.
        OrganiserLoaded = false;
        QVERIFY(Modulo1::LoadOrganiserFile(path, OrgKind::All));
        QVERIFY(OrganiserLoaded);
        // The positions come from the file and keep their gaps; the items are not numbered anew.
        QCOMPARE(positions(), (QList<int>{0, 2, 5}));
        QCOMPARE(OrganiserItems[1].Testo, QStringLiteral("Dentist"));
        QCOMPARE(OrganiserItems[2].Testo, QStringLiteral("Gym"));
        QCOMPARE(OrganiserItems[2].Inizio.Data, QStringLiteral("15/03/2004"));
    }

    void fileByKindOnTheOrganiserModels()
    {
        PhoneModel = 22; // S65
        OrganiserItems = {OrganiserItem{}, parsedItem(1, QStringLiteral("meet"), OrgKind::Event),
                          parsedItem(2, QStringLiteral("buy"), OrgKind::Todo), parsedItem(3, QStringLiteral("talk"), OrgKind::Event)};
        const QString path = TestSupport::freshProgramFolder() + QStringLiteral("/events.cal");
        QVERIFY(Modulo1::SaveOrganiserFile(path, OrgKind::Event));
        // One line break per item written: the two appointments, without the task.
        QCOMPARE(OrganiserFile::textOf(OrgKind::Event).count(QStringLiteral("\r\n")), 2);

        // Loading the appointments replaces the appointments and keeps the
        // task, even when the file's items share the task's position.
        OrganiserItems = {OrganiserItem{}, parsedItem(2, QStringLiteral("buy"), OrgKind::Todo),
                          parsedItem(1, QStringLiteral("old meeting"), OrgKind::Event)};
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // The file saved above is overwritten with a single appointment at position 2, the
        // position the task has in the table.
        file.write("002" + Modulo1::TextToHex(reminderObject(QStringLiteral("from file"))).toLatin1() + "\r\n");
        file.close();
        QVERIFY(Modulo1::LoadOrganiserFile(path, OrgKind::Event));
        // The old appointment is gone, the task stays at index 1, and the file's item is appended
        // behind it. Both now have position 2, so on these models a position alone does not name
        // one item.
        QCOMPARE(OrganiserItems.size(), 3);
        QCOMPARE(OrganiserItems[1].Tipo, OrgKind::Todo);
        QCOMPARE(OrganiserItems[1].Testo, QStringLiteral("buy"));
        QCOMPARE(OrganiserItems[2].Testo, QStringLiteral("from file"));
        QCOMPARE(OrganiserItems[2].Pos, qint16(2));

        // On a reminder model the file's items replace the whole table, and
        // the kind filter does not apply when saving.
        PhoneModel = 10;
        // The table still holds one task and one appointment. With the filter at work there would
        // be one line, so two show that it is off on this model.
        QCOMPARE(OrganiserFile::textOf(OrgKind::Event).count(QStringLiteral("\r\n")), 2);
        QVERIFY(Modulo1::LoadOrganiserFile(path, OrgKind::All));
        QCOMPARE(positions(), (QList<int>{0, 2}));
    }

    // A file of every kind opened for one kind brings in that kind only, and
    // no more items than the table takes.
    void fileOfEveryKindOpenedForOneKind()
    {
        // Stands for an organiser model, where the kind asked for decides twice: which items of
        // the table are replaced, and which items of the file are let in.
        PhoneModel = 22; // S65
        const QString path = TestSupport::freshProgramFolder() + QStringLiteral("/all.cal");
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("001" + Modulo1::TextToHex(reminderObject(QStringLiteral("meet"), OrgKind::Event)).toLatin1() + "\r\n");
        file.write("002" + Modulo1::TextToHex(reminderObject(QStringLiteral("buy"), OrgKind::Todo)).toLatin1() + "\r\n");
        file.write("003" + Modulo1::TextToHex(reminderObject(QStringLiteral("note"), OrgKind::Note)).toLatin1() + "\r\n");
        file.close();
        OrganiserItems = {OrganiserItem{}, parsedItem(7, QStringLiteral("old note"), OrgKind::Note),
                          parsedItem(8, QStringLiteral("kept task"), OrgKind::Todo)};
        QVERIFY(Modulo1::LoadOrganiserFile(path, OrgKind::Note));
        QStringList texts;
        for (const OrganiserItem &item : std::as_const(OrganiserItems))
            texts << item.Tipo + u'=' + item.Testo;
        // The first entry is the placeholder, with neither kind nor text. The old note has been
        // replaced, the task in the table has stayed, and the file's appointment and task were
        // left out.
        QCOMPARE(texts, (QStringList{"=", "VTODO=kept task", "VNOTE=note"}));

        // 600 items: the table takes 500.
        QVERIFY(file.open(QIODevice::WriteOnly));
        for (int pos = 1; pos <= 600; ++pos)
            file.write(QByteArray::number(pos).rightJustified(3, '0')
                       + Modulo1::TextToHex(reminderObject(QString::number(pos))).toLatin1() + "\r\n");
        file.close();
        // Too many items are no failure: the load succeeds, keeps the first 500 and drops the
        // rest.
        QVERIFY(Modulo1::LoadOrganiserFile(path, OrgKind::All));
        QCOMPARE(OrganiserItems.size(), MaxOrganiserItems + 1);
        QCOMPARE(OrganiserItems.last().Testo, QStringLiteral("500"));
    }

    // An object that does not parse, or a line that is no item line, refuses
    // the whole file and leaves the table as it was; blank lines, lines
    // without an object and location 000 are passed over.
    void fileWithADamagedLineIsRefused_data()
    {
        // Each row is damaged at a different step. The first is good hexadecimal whose object has
        // a priority that is no number; the second has no position; the third has an X among the
        // digits; the last has position 002 and then three digits, which make no whole bytes.
        QTest::addColumn<QByteArray>("line");
        QTest::newRow("an object that does not parse")
            << "001" + Modulo1::TextToHex(u"BEGIN:VCALENDAR\r\nBEGIN:VTODO\r\nPRIORITY:high\r\nEND:VTODO\r\n").toLatin1();
        QTest::newRow("no item line") << QByteArray("not a line");
        QTest::newRow("a digit that is no hexadecimal digit") << QByteArray("0024X4547");
        QTest::newRow("an odd count of digits") << QByteArray("002424");
    }
    void fileWithADamagedLineIsRefused()
    {
        QFETCH(QByteArray, line);
        table({3});
        const QString path = TestSupport::freshProgramFolder() + QStringLiteral("/bad.cal");
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // The good line stands before the damaged one. It is read first, and must still not reach
        // the table when the next line is refused.
        const QByteArray kept = "004" + Modulo1::TextToHex(reminderObject(QStringLiteral("kept"))).toLatin1();
        file.write(kept + "\r\n" + line + "\r\n");
        file.close();
        QVERIFY(!Modulo1::LoadOrganiserFile(path, OrgKind::All));
        QCOMPARE(positions(), (QList<int>{0, 3}));
        // A refusal leaves a text behind, besides the false result.
        QVERIFY(!FileIo::LastRefusal().isEmpty());

        QVERIFY(file.open(QIODevice::WriteOnly));
        // After the good line come a blank line, position 005 without an object, and position 000
        // with a good object, as mid(3) takes the 004 off. Only position 4 may arrive in the
        // table.
        file.write(kept + "\r\n\r\n005\r\n000" + kept.mid(3) + "\r\n");
        file.close();
        QVERIFY(Modulo1::LoadOrganiserFile(path, OrgKind::All));
        QCOMPARE(positions(), (QList<int>{0, 4}));
        QCOMPARE(OrganiserItems[1].Testo, QStringLiteral("kept"));
    }

    void fileThatCannotBeReadChangesNothing()
    {
        table({3});
        QVERIFY(!Modulo1::LoadOrganiserFile(TestSupport::freshProgramFolder() + QStringLiteral("/missing.cal"), OrgKind::All));
        QCOMPARE(positions(), (QList<int>{0, 3}));
        // No folder can be made under /proc on Linux, so the save cannot succeed, whatever rights
        // the test runs with.
        QVERIFY(!Modulo1::SaveOrganiserFile(QStringLiteral("/proc/no/such/folder/x.cal"), OrgKind::All));
    }

    // --- the old reminder file --------------------------------------------

    void legacyRecordLayout()
    {
        LegacyReminder r = legacy(QStringLiteral("Dentist"), QStringLiteral("D1"), QStringLiteral("20040315140000"));
        // legacy() fills only the stamp of the alarm; the date and time are added so that each
        // part can be looked for at its offset.
        r.Allarme.set(u"15/03/2004", u"14.00:00", u"20040315140000");
        const QByteArray record = r.toRecord();
        // The offsets follow from the widths: the rule at 15, its description at 17, the alarm at
        // 28, the start at 60 with its stamp at 60 + 10 + 8 = 78, and the text at 92, which ends
        // at 108.
        QCOMPARE(record.size(), 108);
        QCOMPARE(record.mid(0, 15), QByteArray("MEETING        "));
        QCOMPARE(record.mid(15, 2), QByteArray("D1"));
        QCOMPARE(record.mid(28, 10), QByteArray("15/03/2004"));
        QCOMPARE(record.mid(38, 8), QByteArray("14.00:00"));
        QCOMPARE(record.mid(46, 14), QByteArray("20040315140000"));
        QCOMPARE(record.mid(78, 14), QByteArray("20040315143000"));
        QCOMPARE(record.mid(92, 16), QByteArray("Dentist         "));
        const auto back = LegacyReminder::fromRecord(record);
        QVERIFY(back);
        QCOMPARE(back->Testo, r.Testo);
        QCOMPARE(back->Inizio.Stamp, r.Inizio.Stamp);
        // One byte short of a record gives no reminder at all, instead of one with a shortened
        // text.
        QVERIFY(!LegacyReminder::fromRecord(record.left(107)));
    }

    void legacyFileConverted()
    {
        const QString path = TestSupport::freshProgramFolder() + QStringLiteral("/old.cal");
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(legacy(QStringLiteral("Dentist"), QStringLiteral("  ")).toRecord());
        // Lies between the two real ones, to show that an empty record takes no slot: Gym, the
        // third record, ends up at position 2.
        file.write(legacy(QString()).toRecord()); // empty: Testo begins with NUL
        file.write(legacy(QStringLiteral("Gym"), QStringLiteral("W1"), QStringLiteral("20040315140000")).toRecord());
        file.close();

        table({9});
        QVERIFY(Modulo1::LoadOrganiserFile(path, OrgKind::All)); // no three digits: the old reader
        QVERIFY(OrganiserLoaded);
        // The placeholder, then the two reminders in slots 1 and 2, and no
        // element without a slot.
        QCOMPARE(positions(), (QList<int>{0, 1, 2}));
        const OrganiserItem &dentist = OrganiserItems[1];
        // Converted items have no kind, although the object made for them is a VEVENT. A search of
        // the table by kind therefore does not find them as appointments.
        QVERIFY(dentist.Tipo.isEmpty());
        QCOMPARE(dentist.Testo, QStringLiteral("Dentist"));
        QCOMPARE(dentist.Categoria, QStringLiteral("MEETING"));
        // An old record has no end, so the start is used for it; the object itself gets no DTEND.
        QCOMPARE(dentist.Fine.Stamp, dentist.Inizio.Stamp);
        const QString first = Modulo1::HexToText(dentist.ObjHex);
        // The stamp 20040315143000 becomes 20040315T143000. The blank rule and the empty alarm of
        // this record add no RRULE and no DALARM line.
        QCOMPARE(first, QStringLiteral("BEGIN:VCALENDAR\r\nVERSION:1.0\r\nBEGIN:VEVENT\r\nCATEGORIES:MEETING\r\n"
                                       "DTSTART:20040315T143000\r\nDESCRIPTION:Dentist\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n"));
        const QString second = Modulo1::HexToText(OrganiserItems[2].ObjHex);
        QVERIFY(second.contains(QStringLiteral("\r\nDALARM:20040315T140000\r\n")));
        QVERIFY(second.contains(QStringLiteral("\r\nRRULE:D7\r\n"))); // W1 alone goes as D7
        QVERIFY(!second.contains(QStringLiteral("AALARM")));
        QVERIFY(!second.contains(QStringLiteral("DTEND")));
        // The item keeps the rule as the old file has it, while its object says D7: every seven
        // days is the same as once a week.
        QCOMPARE(OrganiserItems[2].Ricorrenza, QStringLiteral("W1"));
    }

    void legacyFileEmpty()
    {
        const QString path = TestSupport::freshProgramFolder() + QStringLiteral("/empty.cal");
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.close();
        // A file of no bytes counts as a good file with no reminders. It loads, and the item that
        // was in the table is gone afterwards.
        table({4});
        QVERIFY(Modulo1::LoadOrganiserFile(path, OrgKind::All));
        QCOMPARE(OrganiserItems.size(), 1);
        QVERIFY(OrganiserLoaded);
    }

    void legacyFilesThatFail_data()
    {
        QTest::addColumn<int>("records");
        QTest::addColumn<int>("extraBytes");
        // One record more than the 50 that the old reader takes; the file is refused as a whole
        // and not cut down to 50.
        QTest::newRow("51 reminders") << 51 << 0;
        // 3 x 108 + 50 = 374 bytes, so the last record is incomplete. The three whole ones before
        // it are not kept either.
        QTest::newRow("truncated record") << 3 << 50;
    }
    void legacyFilesThatFail()
    {
        QFETCH(int, records);
        QFETCH(int, extraBytes);
        const QString path = TestSupport::freshProgramFolder() + QStringLiteral("/bad.cal");
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        for (int i = 0; i < records; ++i)
            file.write(legacy(QStringLiteral("R%1").arg(i)).toRecord());
        file.write(QByteArray(extraBytes, 'x'));
        file.close();
        table({6, 8});
        // A mark in the buffer of old reminders. The first record of the file would overwrite it
        // if the reader wrote there before it had checked the whole file.
        LegacyReminders[0].Testo = QStringLiteral("kept            ");
        QVERIFY(!Modulo1::LoadRemindersFile(path));
        QVERIFY(!OrganiserLoaded);
        // Nothing was emptied: the table and the buffer are as they were.
        QCOMPARE(positions(), (QList<int>{0, 6, 8}));
        QCOMPARE(LegacyReminders[0].Testo, QStringLiteral("kept            "));
    }

    void legacyRecordsBeyondThirtySlots()
    {
        PhoneModel = 1; // S35: 30 slots
        const QString path = TestSupport::freshProgramFolder() + QStringLiteral("/forty.cal");
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // 40 records are within what the file may hold but more than this model has slots. Unlike
        // 51 records they do not make the load fail: the first 30 are converted and the rest are
        // dropped.
        for (int i = 0; i < 40; ++i)
            file.write(legacy(QStringLiteral("R%1").arg(i)).toRecord());
        file.close();
        QVERIFY(Modulo1::LoadRemindersFile(path));
        // The placeholder and 30 reminders.
        QCOMPARE(OrganiserItems.size(), 31);
        QCOMPARE(OrganiserItems.last().Pos, qint16(30));
    }

    void convertingNeedsTheLoadedFlag()
    {
        // Without the flag there is no loaded buffer to convert, so the call must give false and
        // leave the table alone, where a conversion would have replaced it.
        OrganiserLoaded = false;
        table({1});
        QVERIFY(!Modulo1::ConvertLegacyReminders());
        QCOMPARE(positions(), (QList<int>{0, 1}));
    }
};

// The table and file code runs without widgets, so a QCoreApplication is enough.
QTEST_GUILESS_MAIN(TestOrganiserTable)
#include "tst_organiser_table.moc"
