// What the organiser gives the IrMC store access: a whole calendar or notes
// store taken apart into objects and read into the table with its
// numbering, the store and entry of each kind of item, the bytes of an
// object; and what the organiser-file commands decide (kind, chooser
// title and filter, failure texts).

#include "codecs/hex_codec.h"
#include "core/model_tables.h"
#include "core/string_table.h"
#include "organiser/irmc_organiser_store.h"
#include "organiser/organiser_file_commands.h"
#include "organiser/organiser_items.h"
#include "test_support.h"

#include <QTest>

using namespace OrganiserIrMC;

namespace {

// Must stay above the object constants: they call lines() while the file's globals are
// initialised, which happens in the order of their definition, and lines() reads this one.
const QString Crlf = QStringLiteral("\r\n");

// Puts no line break after the last line. The objects that objectsOf() cuts out of a store end the
// same way, so the two can be compared directly.
QString lines(const QStringList &l)
{
    return l.join(Crlf);
}

// The text "LUID:3" is also what storesBeyondTheCapacity() replaces to number its events, so a
// change of it here must be made there too.
const QString EventObject = lines({QStringLiteral("BEGIN:VEVENT"), QStringLiteral("X-IRMC-LUID:3"), QStringLiteral("SUMMARY:Lunch"),
                                   QStringLiteral("DTSTART:20040315T110000Z"), QStringLiteral("END:VEVENT")});
const QString TodoObject = lines({QStringLiteral("BEGIN:VTODO"), QStringLiteral("X-IRMC-LUID:4"), QStringLiteral("SUMMARY:Milk"),
                                  QStringLiteral("PRIORITY:1"), QStringLiteral("END:VTODO")});
// Complete as an object, with a begin and an end, so it is cut out of a store like the others. It
// is the parser that refuses it, as "soon" is no number for a priority.
const QString BadObject = lines({QStringLiteral("BEGIN:VTODO"), QStringLiteral("PRIORITY:soon"), QStringLiteral("END:VTODO")});

// Wraps the objects in one calendar, as a phone's store holds them. With lastLineEnded false the
// text stops right behind END:VCALENDAR, without a line break.
QString calendarStore(const QStringList &objects, bool lastLineEnded = true)
{
    return lines(QStringList{QStringLiteral("BEGIN:VCALENDAR"), QStringLiteral("VERSION:1.0")} + objects
                 + QStringList{QStringLiteral("END:VCALENDAR")})
        + (lastLineEnded ? Crlf : QString());
}

// The body goes in as it stands, although the header declares it quoted-printable, so a caller
// must pass text that is already encoded: "a=20b" stands for "a b".
QString note(const QString &luid, const QString &body)
{
    return lines({QStringLiteral("BEGIN:VNOTE"), QStringLiteral("VERSION:1.1"), QStringLiteral("X-IRMC-LUID:") + luid,
                  QStringLiteral("BODY;CHARSET=UTF-8;ENCODING=QUOTED-PRINTABLE:") + body, QStringLiteral("END:VNOTE")});
}

} // namespace

class TestOrganiserStore : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        TestSupport::resetProgramState();
        // Comes after the reset, which would otherwise undo it.
        PhoneModel = 22; // S65
    }

    void calendarStoreTakenApart()
    {
        // The BEGIN:VEVENT in the junk lies before the calendar begins and must not start an
        // object. The two real ones come back in store order, without the lines of the calendar
        // around them.
        const QStringList objects = objectsOf(u"junk BEGIN:VEVENT\r\n"_qs + calendarStore({EventObject, TodoObject}), Store::Calendar);
        QCOMPARE(objects, (QStringList{EventObject, TodoObject}));
        QVERIFY(objectsOf(EventObject, Store::Calendar).isEmpty()); // no calendar around it
        QVERIFY(objectsOf(QString(), Store::Calendar).isEmpty());
        // An object whose END line closes the text.
        QCOMPARE(objectsOf(u"BEGIN:VCALENDAR\r\n"_qs + EventObject, Store::Calendar).size(), 1);
        // With no line break behind END:VEVENT the object is still found, but its last line is not
        // part of the result: the expected text stops before the final line break of EventObject,
        // at the end of the DTSTART line.
        QCOMPARE(objectsOf(u"BEGIN:VCALENDAR\r\n"_qs + EventObject, Store::Calendar).first(),
                 EventObject.left(EventObject.lastIndexOf(u"\r\n"_qs)));
        // A begin without an end is no object.
        QVERIFY(objectsOf(u"BEGIN:VCALENDAR\r\nBEGIN:VEVENT\r\nSUMMARY:x"_qs, Store::Calendar).isEmpty());
    }

    void storesReadIntoTheTable()
    {
        // Index 0 is the placeholder, so the first item read gets index 1 and position 1.
        OrganiserItems = {OrganiserItem{}};
        // Three objects go in and two are counted. The bad one in the middle uses up no position:
        // the event gets 1 and the task gets 2.
        StoreItems items = AppendStoreItems(calendarStore({EventObject, BadObject, TodoObject}), Store::Calendar);
        QCOMPARE(items.parsed, 2);
        const QString notes = note(QStringLiteral("4"), QStringLiteral("first")) + Crlf + note(QStringLiteral("9"), QStringLiteral("a=20b"));
        // Handing in the earlier result makes the count go on from it, 2 + 2 = 4, and the
        // positions run on as well.
        items = AppendStoreItems(notes, Store::Notes, items);
        QCOMPARE(items.parsed, 4);
        QVERIFY(!items.full);
        QCOMPARE(OrganiserItems.size(), 5);
        QList<int> pos;
        QStringList kinds;
        for (const OrganiserItem &item : std::as_const(OrganiserItems)) {
            pos << item.Pos;
            kinds << item.Tipo;
        }
        QCOMPARE(pos, (QList<int>{0, 1, 2, 3, 4}));
        QCOMPARE(kinds, (QStringList{"", "VEVENT", "VTODO", "VNOTE", "VNOTE"}));
        // The note keeps the LUID of its own store, although the task read from the calendar has
        // LUID 4 too. A LUID therefore tells items apart only together with the store; Pos is what
        // is unique in the table here.
        QCOMPARE(OrganiserItems[3].Luid, QStringLiteral("4"));
        QCOMPARE(OrganiserItems[4].Testo, QStringLiteral("a b"));
        QCOMPARE(Modulo1::CountOrganiserItems(OrgKind::Note), qint16(2));
    }

    // The table takes MaxOrganiserItems items besides its placeholder, as an
    // organiser file does: a store with more leaves the rest unread, and no
    // item number goes past the capacity.
    void storesBeyondTheCapacity()
    {
        QStringList events;
        // Two events more than fit. Each gets its own LUID, so the last item in the table shows
        // where reading stopped. The copy is needed because replace() changes the string it is
        // called on.
        for (int i = 1; i <= MaxOrganiserItems + 2; ++i)
            events << QString(EventObject).replace(QStringLiteral("LUID:3"), QStringLiteral("LUID:%1").arg(i));
        OrganiserItems = {OrganiserItem{}};
        StoreItems items = AppendStoreItems(calendarStore(events), Store::Calendar);
        QCOMPARE(items.parsed, MaxOrganiserItems);
        QVERIFY(items.full);
        QCOMPARE(OrganiserItems.size(), MaxOrganiserItems + 1);
        // Position, LUID and index agree here because no object was refused on the way: the last
        // one read is number MaxOrganiserItems in all three.
        QCOMPARE(int(OrganiserItems.last().Pos), MaxOrganiserItems);
        QCOMPARE(OrganiserItems.last().Luid, QString::number(MaxOrganiserItems));
        // The notes read after it find no room either.
        items = AppendStoreItems(note(QStringLiteral("1"), QStringLiteral("x")), Store::Notes, items);
        QCOMPARE(items.parsed, MaxOrganiserItems);
        QVERIFY(items.full);
        QCOMPARE(OrganiserItems.size(), MaxOrganiserItems + 1);

        // A store that fills the table to the last place leaves nothing out.
        OrganiserItems = {OrganiserItem{}};
        // One event fewer than the capacity, and then one note, make exactly MaxOrganiserItems.
        // `full` says that something was left out, not that the last place is taken, so it stays
        // false.
        items = AppendStoreItems(calendarStore(events.mid(0, MaxOrganiserItems - 1)), Store::Calendar);
        items = AppendStoreItems(note(QStringLiteral("1"), QStringLiteral("x")), Store::Notes, items);
        QCOMPARE(items.parsed, MaxOrganiserItems);
        QVERIFY(!items.full);
        QCOMPARE(OrganiserItems.last().Tipo, OrgKind::Note);
    }

    // What a store's read looks at is bounded, not only what it keeps: a
    // store whose objects all fail to parse is looked at up to
    // MaxExaminedObjects objects, and what lies beyond is not read (an
    // object that would parse included), and said so.
    void objectsLookedAtAreBounded_data()
    {
        QTest::addColumn<int>("unparsable");
        QTest::addColumn<int>("parsed");
        QTest::addColumn<bool>("examinedMost");
        // The bad objects and the good one together make exactly MaxExaminedObjects, so the good
        // one is the last that is looked at.
        QTest::newRow("the bound's number, then one that parses") << MaxExaminedObjects - 1 << 1 << false;
        // One bad object more moves the good one just past the bound: nothing is parsed, and
        // examinedMost is set.
        QTest::newRow("more than the bound, then one that parses") << MaxExaminedObjects << 0 << true;
        QTest::newRow("many more") << 20 * MaxExaminedObjects << 0 << true;
    }
    void objectsLookedAtAreBounded()
    {
        QFETCH(int, unparsable);
        QFETCH(int, parsed);
        QFETCH(bool, examinedMost);
        OrganiserItems = {OrganiserItem{}};
        StoreItems items = AppendStoreItems(calendarStore(QStringList(unparsable, BadObject) << EventObject), Store::Calendar);
        QCOMPARE(items.parsed, parsed);
        QCOMPARE(items.examinedMost, examinedMost);
        // Refused objects take no place in the table, so reaching the bound on objects looked at
        // must not be reported as a full table.
        QVERIFY(!items.full);
        QCOMPARE(OrganiserItems.size(), 1 + parsed);
        // The notes are a store of their own: looked at afresh.
        items = AppendStoreItems(note(QStringLiteral("1"), QStringLiteral("x")), Store::Notes, items);
        // The note is read even when the calendar ran into the bound, so the count of objects
        // looked at starts again with each call. The flag does not: it stays set from the
        // calendar, since that result was handed in.
        QCOMPARE(items.parsed, parsed + 1);
        QCOMPARE(items.examinedMost, examinedMost);
    }

    void longNotesLoseTheirPadding()
    {
        // A run of 600 NULs inside the body is taken out as a whole, and the texts on both sides
        // of it join up to "startend".
        const QString padded = note(QStringLiteral("5"), u"start"_qs + QString(600, QChar(0)) + u"end"_qs);
        QCOMPARE(objectsOf(padded, Store::Notes), QStringList{note(QStringLiteral("5"), QStringLiteral("startend"))});
        // A short note keeps what it holds.
        const QString shortNote = note(QStringLiteral("5"), u"a"_qs + QString(3, QChar(0)) + u"b"_qs);
        QCOMPARE(objectsOf(shortNote, Store::Notes), QStringList{shortNote});
        // One NUL alone is left.
        const QString oneNul = note(QStringLiteral("5"), QString(600, u'x') + QChar(0));
        QCOMPARE(objectsOf(oneNul, Store::Notes), QStringList{oneNul});
    }

    void storeBytesAreOneCharacterEach()
    {
        // Byte E9 is é in Latin-1 as well, but 80 is the euro sign only in Windows-1252, so this
        // tells the two apart. Each byte gives one character, and none is read as part of a UTF-8
        // sequence.
        QCOMPARE(textOf(QByteArray("caf\xe9 \x80")), u"café €"_qs);
    }

    // Appointments and tasks share the calendar store, hence one folder and one suffix; notes have
    // their own. Blanks around a LUID are trimmed, and an item without a LUID, one that is new,
    // gets a name that is the suffix alone.
    void entriesByKind_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("luid");
        QTest::addColumn<QString>("folder");
        QTest::addColumn<QString>("name");
        QTest::newRow("appointment") << "VEVENT" << "12" << "telecom/cal/luid" << "12.vcs";
        QTest::newRow("task") << "VTODO" << " 7 " << "telecom/cal/luid" << "7.vcs";
        QTest::newRow("note") << "VNOTE" << "12" << "telecom/nt/luid" << "12.vnt";
        QTest::newRow("new note") << "VNOTE" << "" << "telecom/nt/luid" << ".vnt";
        QTest::newRow("new appointment") << "VEVENT" << "" << "telecom/cal/luid" << ".vcs";
    }
    void entriesByKind()
    {
        QFETCH(QString, kind);
        QFETCH(QString, luid);
        QFETCH(QString, folder);
        QFETCH(QString, name);
        OrganiserItem item;
        item.Tipo = kind;
        item.Luid = luid;
        const Entry entry = entryOf(item);
        QCOMPARE(entry.luidFolder, folder);
        QCOMPARE(entry.name, name);
        QCOMPARE(entry.store, kind == u"VNOTE" ? Store::Notes : Store::Calendar);
    }

    void objectPrepared()
    {
        // The item has no object yet, so PrepareObject() must build one from the fields. The é
        // becomes the UTF-8 bytes C3 A9 and then =C3=A9 in quoted-printable.
        OrganiserItem item;
        item.Pos = 1;
        item.Tipo = OrgKind::Note;
        item.Testo = u"é"_qs;
        OrganiserItems = {OrganiserItem{}, item};
        const QByteArray bytes = PrepareObject(1);
        QVERIFY(bytes.contains("BODY;CHARSET=UTF-8;ENCODING=QUOTED-PRINTABLE:=C3=A9\r\n"));
        // The call also stores the object in the item, as hexadecimal digits. Decoded, they must
        // be the very bytes that were returned.
        QCOMPARE(Modulo1::HexToText(OrganiserItems[1].ObjHex).toLatin1(), bytes);
        // A number with no item behind it gives empty bytes instead of reading past the table.
        QVERIFY(PrepareObject(5).isEmpty());
        QVERIFY(!DeleteEntry(1, false)); // nothing installed
    }

    // --- the organiser-file commands ---------------------------------------

    void kinds_data()
    {
        // nameKey is the number of a text in the string table, and 0 stands for a kind without a
        // name. The last row shows that the model counts before the node: on model 10 even a note
        // node works on all kinds.
        QTest::addColumn<int>("model");
        QTest::addColumn<QString>("node");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<int>("nameKey");
        QTest::newRow("S65 appointments") << 22 << "ORG_APP" << "VEVENT" << 841;
        QTest::newRow("S65 tasks") << 22 << "ORG_ATT" << "VTODO" << 842;
        QTest::newRow("S65 notes") << 22 << "ORG_NOT" << "VNOTE" << 843;
        QTest::newRow("S65 summary") << 22 << "ORG" << "ALL" << 0;
        QTest::newRow("C55 reminders") << 10 << "CAL" << "ALL" << 0;
        QTest::newRow("C55 with a note node") << 10 << "ORG_NOT" << "ALL" << 0;
    }
    void kinds()
    {
        QFETCH(int, model);
        QFETCH(QString, node);
        QFETCH(QString, kind);
        QFETCH(int, nameKey);
        const OrganiserFileCommands::Kind k = OrganiserFileCommands::kindFor(node, model);
        QCOMPARE(k.kind, kind);
        QCOMPARE(k.name, nameKey ? Txt(nameKey) : QString());
    }

    void dialogs()
    {
        using namespace OrganiserFileCommands;
        // The name of the kind goes into the title in brackets. On model 10 the kind is ALL and
        // has no name, so the brackets are left out too.
        Dialog open = openDialog(QStringLiteral("ORG_APP"), 22);
        QCOMPARE(open.title, QStringLiteral("Open alarms file (Appointments)"));
        QCOMPARE(open.kind, QStringLiteral("VEVENT"));
        QCOMPARE(open.filter, QStringLiteral("Alarms files (*.cal);;All files (*)"));
        QCOMPARE(open.defaultSuffix, QStringLiteral("cal"));
        QVERIFY(open.initialPath.endsWith(QStringLiteral("/*.cal")));
        open = openDialog(QStringLiteral("CAL"), 10);
        QCOMPARE(open.title, QStringLiteral("Open alarms file"));
        QCOMPARE(open.kind, QStringLiteral("ALL"));
        const Dialog save = saveDialog(QStringLiteral("ORG_NOT"), 22);
        QCOMPARE(save.title, QStringLiteral("Save alarms to file (Notes)"));
        // Saving offers the organiser file's own type alone, while opening also offers all files.
        QCOMPARE(save.filter, QStringLiteral("Alarms file (*.cal)"));
        QCOMPARE(openFailedText(u"/x/a.cal"_qs), QStringLiteral("Error while importing alarms from file: /x/a.cal"));
        QCOMPARE(saveFailedText(u"/x/a.cal"_qs), QStringLiteral("Error while saving alarms to file: /x/a.cal"));
        // The input is a row of name and pattern pairs parted by bars. In Qt's form the patterns
        // stand in brackets, parted by blanks instead of semicolons, and *.* becomes *, which also
        // matches names without a dot.
        QCOMPARE(qtFilter(u"Alle Dateien|*.*|Bilder|*.bmp;*.gif"_qs), QStringLiteral("Alle Dateien (*);;Bilder (*.bmp *.gif)"));
    }
};

// No widget is created in these tests, so a QCoreApplication is enough and no display is needed.
QTEST_GUILESS_MAIN(TestOrganiserStore)
#include "tst_organiser_store.moc"
