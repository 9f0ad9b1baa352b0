// The vCalendar and vNote codec: the reader's property map, its
// quoted-printable lines and soft line breaks, luids, priorities, repeat
// labels and dates in UTC across the daylight-saving changes (Europe/Rome
// and a zone west of UTC); objects that must fail (bad dates, huge lines,
// thousands of properties) and a bounded fuzz loop; the four writers
// byte for byte, and what they write read back.

#include "organiser_test_zone.h"

#include "codecs/hex_codec.h"
#include "core/model_tables.h"
#include "core/string_table.h"
#include "organiser/legacy_reminders.h"
#include "organiser/organiser_items.h"
#include "organiser/vcal_builders.h"
#include "organiser/vcal_parser.h"
#include "test_support.h"

#include <QRandomGenerator>
#include <QTest>

namespace {

// join puts the break only between lines, so the last one gets its own. The writers' output is
// compared with this text as a whole, so a missing final break would make those tests fail.
QString crlf(const QStringList &lines)
{
    return lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n");
}

// Wraps the given lines in the calendar and object envelope. An entry need not be a whole
// property: the tests for soft line breaks pass continuation lines as entries of their own. Notes
// have no VCALENDAR around them, so their tests call crlf directly.
QString calendarObject(const QStringList &properties, const QString &kind = QStringLiteral("VEVENT"))
{
    return crlf(QStringList{QStringLiteral("BEGIN:VCALENDAR"), QStringLiteral("VERSION:1.0"), QStringLiteral("BEGIN:") + kind}
                + properties + QStringList{QStringLiteral("END:") + kind, QStringLiteral("END:VCALENDAR")});
}

// A text the reader refuses gives a warning and a blank item instead of access to an empty
// optional. Tests that expect a refusal therefore call VCalendar::parse themselves and look at
// item and error.
OrganiserItem parsed(const QString &text, qint16 slot = 1)
{
    const VCalendar::Parsed p = VCalendar::parse(text, slot);
    if (!p.item)
        qWarning() << "not parsed:" << p.error;
    return p.item.value_or(OrganiserItem{});
}

// Takes local time. The Stamp made from it is local as well, and BuildOrganiserObject turns it
// into UTC when it writes: in Rome, 14:30 on 15 March becomes 133000Z.
OrgDateTime at(int y, int mo, int d, int h, int mi, int s = 0)
{
    return OrgDates::fromDateTime(QDate(y, mo, d), QTime(h, mi, s));
}

} // namespace

// The tests share two globals of the program: PhoneModel, which decides how reminders are written,
// and OrganiserItems, the table that ParseVCalendar fills. A test that needs other values sets
// them itself after init has run.
class TestVCalCodec : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        // The reset comes first so that it cannot undo the model chosen on the next line. Model 5
        // is the default for this suite.
        TestSupport::resetProgramState();
        PhoneModel = 5;
    }

    // --- reading ------------------------------------------------------------

    void meetingObject()
    {
        // The start has no Z, so it is taken as local time and keeps its 14:30 in every field.
        const QString text = calendarObject({QStringLiteral("CATEGORIES:MEETING"), QStringLiteral("DTSTART:20040315T143000"),
                                    QStringLiteral("DESCRIPTION:Call Bob")});
        const OrganiserItem item = parsed(text, 7);
        QCOMPARE(item.Pos, qint16(7));
        QCOMPARE(item.Tipo, QStringLiteral("VEVENT"));
        // The category is recased on reading: first letter capital, the rest small, so MEETING
        // becomes "Meeting".
        QCOMPARE(item.Categoria, QStringLiteral("Meeting"));
        QCOMPARE(item.Testo, QStringLiteral("Call Bob"));
        QCOMPARE(item.Inizio.Data, QStringLiteral("15/03/2004"));
        QCOMPARE(item.Inizio.Ora, QStringLiteral("14.30:00"));
        QCOMPARE(item.Inizio.Stamp, QStringLiteral("20040315143000"));
        // The object has no DTEND, so the end takes over the start instead of staying unset.
        QCOMPARE(item.Fine.Stamp, item.Inizio.Stamp);
        QCOMPARE(item.Fine.Data, item.Inizio.Data);
        // 382 is the label for an event that does not repeat; it is set even though the object has
        // no RRULE line at all.
        QCOMPARE(item.DescRicorrenza, Txt(382));
        QVERIFY(!item.Allarme.isSet());
        // The item keeps the whole object as hex next to the decoded fields, including what no
        // field holds.
        QCOMPARE(item.ObjHex, Modulo1::TextToHex(text));
    }

    void parseIntoTheTable()
    {
        // Two elements, so 1 is the last valid index and 2 lies just past the end. The second
        // argument picks the element, and the third is the slot number that ends up in Pos.
        OrganiserItems = {OrganiserItem{}, OrganiserItem{}};
        QVERIFY(Modulo1::ParseVCalendar(calendarObject({QStringLiteral("DESCRIPTION:x")}), 1, 4));
        QCOMPARE(OrganiserItems[1].Pos, qint16(4));
        QVERIFY(!Modulo1::ParseVCalendar(calendarObject({}), 2, 4)); // no such element
        // A failing object leaves the element as it was.
        OrganiserItems[1].Testo = QStringLiteral("before");
        // The word in PRIORITY makes the whole object fail. The element must not be half
        // overwritten by the properties that could be read, so it changes only when the parse
        // succeeds.
        QVERIFY(!Modulo1::ParseVCalendar(calendarObject({QStringLiteral("PRIORITY:high")}, QStringLiteral("VTODO")), 1, 4));
        QCOMPARE(OrganiserItems[1].Testo, QStringLiteral("before"));
    }

    void properties_data()
    {
        // Each row puts a single property into an object. An empty expected value means the reader
        // passes over that line without failing the object.
        QTest::addColumn<QString>("line");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("value");
        QTest::newRow("QP description") << "DESCRIPTION;CHARSET=UTF-8;ENCODING=QUOTED-PRINTABLE:Caf=C3=A9" << "Testo" << u"Café"_qs;
        QTest::newRow("QP without charset") << "DESCRIPTION;ENCODING=QUOTED-PRINTABLE:a=20b" << "Testo" << "a b";
        // The encoded break is a lone line feed, =0A, and arrives in the item as a full CR LF
        // pair.
        QTest::newRow("QP line break") << "DESCRIPTION;ENCODING=QUOTED-PRINTABLE:one=0Atwo" << "Testo" << "one\r\ntwo";
        // The reader knows the parameters only in the order CHARSET, then ENCODING. The other way
        // round, the property is not recognised and the summary stays empty.
        QTest::newRow("parameters in the other order") << "SUMMARY;ENCODING=QUOTED-PRINTABLE;CHARSET=UTF-8:x" << "Sommario" << "";
        QTest::newRow("other parameter") << "DESCRIPTION;CHARSET=ISO-8859-1:x" << "Testo" << "";
        // Encoding parameters count only before the colon that ends the property name. Here they
        // are part of the value, so =41 stays three characters and is not decoded to "A".
        QTest::newRow("parameter text in a value") << "DESCRIPTION:say ;ENCODING=QUOTED-PRINTABLE:=41" << "Testo"
                                                   << "say ;ENCODING=QUOTED-PRINTABLE:=41";
        // A trailing "=" joins lines only in a quoted-printable property. In a plain one it is
        // text, and the next line remains a property of its own.
        QTest::newRow("plain value ending in =") << "DESCRIPTION:2+2=" << "Testo" << "2+2=";
        // Blanks are trimmed first, then one trailing letter goes: " 123A " gives "123". Two
        // letters lose just the last, so "1ab" gives "1a".
        QTest::newRow("luid letter dropped") << "X-IRMC-LUID: 123A " << "Luid" << "123";
        QTest::newRow("luid digits") << "X-IRMC-LUID:123" << "Luid" << "123";
        QTest::newRow("luid one letter only") << "X-IRMC-LUID:1ab" << "Luid" << "1a";
        // Property names are matched in capitals only, as this small-letter name shows by leaving
        // the text empty.
        QTest::newRow("case of the name") << "description:x" << "Testo" << "";
        QTest::newRow("location") << "LOCATION:Rome" << "Luogo" << "Rome";
        QTest::newRow("status") << "STATUS:COMPLETED" << "Stato" << "COMPLETED";
        QTest::newRow("class") << "CLASS:CONFIDENTIAL" << "Classe" << "CONFIDENTIAL";
        QTest::newRow("rule") << "RRULE:W1 MO TH #0" << "Ricorrenza" << "W1 MO TH #0";
        QTest::newRow("category case") << "CATEGORIES:pHONE CALL" << "Categoria" << "Phone call";
        QTest::newRow("priority") << "PRIORITY: 3 " << "Priorita" << "3";
        // A lone CR, a CR LF pair and a lone LF each end up as one CR LF. The pair must be seen as
        // a unit, or "b" would be followed by two breaks.
        QTest::newRow("bare breaks normalised") << "DESCRIPTION;ENCODING=QUOTED-PRINTABLE:a=0Db=0D=0Ac=0A" << "Testo"
                                                << "a\r\nb\r\nc\r\n";
    }
    void properties()
    {
        QFETCH(QString, line);
        QFETCH(QString, field);
        QFETCH(QString, value);
        const OrganiserItem item = parsed(calendarObject({line}, QStringLiteral("VTODO")));
        // Maps the name in the field column to the value read. An unknown name yields an empty
        // string, so a row for another field needs an entry here first.
        const QHash<QString, QString> fields = {{QStringLiteral("Testo"), item.Testo},
                                                {QStringLiteral("Sommario"), item.Sommario},
                                                {QStringLiteral("Luid"), item.Luid},
                                                {QStringLiteral("Luogo"), item.Luogo},
                                                {QStringLiteral("Stato"), item.Stato},
                                                {QStringLiteral("Classe"), item.Classe},
                                                {QStringLiteral("Ricorrenza"), item.Ricorrenza},
                                                {QStringLiteral("Categoria"), item.Categoria},
                                                {QStringLiteral("Priorita"), QString::number(item.Priorita)}};
        // Priorita is a number in the item and is turned into text above, so that one comparison
        // serves every row.
        QCOMPARE(fields.value(field), value);
    }

    void softLineBreaks()
    {
        // A note body broken over two lines: one text, and the summary with it.
        const QString note = crlf({QStringLiteral("BEGIN:VNOTE"), QStringLiteral("VERSION:1.1"),
                                   QStringLiteral("BODY;CHARSET=UTF-8;ENCODING=QUOTED-PRINTABLE:first part="),
                                   QStringLiteral("=C3=A9 ok"), QStringLiteral("END:VNOTE")});
        // The "=" at the end of the body line is dropped and the next line is added directly:
        // "first part" and "=C3=A9 ok" become "first parté ok", with no blank between them.
        OrganiserItem item = parsed(note);
        QCOMPARE(item.Tipo, QStringLiteral("VNOTE"));
        QCOMPARE(item.Testo, u"first parté ok"_qs);
        QCOMPARE(item.Sommario, item.Testo);

        // Three lines, the middle one broken again.
        item = parsed(calendarObject({QStringLiteral("DESCRIPTION;ENCODING=QUOTED-PRINTABLE:a="), QStringLiteral("b="),
                             QStringLiteral("c=20d")}));
        // "a=", "b=" and "c=20d" are joined to "abc=20d" before decoding, which gives "abc d". A
        // continuation line may itself end in a soft break.
        QCOMPARE(item.Testo, QStringLiteral("abc d"));
        // Joining has to stop at the line without a trailing "=", so that END:VEVENT and the lines
        // after it are not drawn into the text.
        QCOMPARE(item.Tipo, QStringLiteral("VEVENT"));

        // A broken summary goes on in the summary; the description stays.
        item = parsed(calendarObject({QStringLiteral("DESCRIPTION:desc"), QStringLiteral("SUMMARY;CHARSET=UTF-8;ENCODING=QUOTED-PRINTABLE:Lun="),
                             QStringLiteral("ch =C3=A0 1")}));
        // Only the last quoted-printable property is continued. Were the extra line always added
        // to the description, "desc" would grow and the summary would stay at "Lun".
        QCOMPARE(item.Sommario, u"Lunch à 1"_qs);
        QCOMPARE(item.Testo, QStringLiteral("desc"));

        // A summary broken before any description is read all the same.
        item = parsed(calendarObject({QStringLiteral("SUMMARY;ENCODING=QUOTED-PRINTABLE:x="), QStringLiteral("y")}));
        QCOMPARE(item.Sommario, QStringLiteral("xy"));
    }

    // A soft line break between the octets of one UTF-8 character (as
    // writers that break at a fixed width do): the lines are joined, then
    // decoded, never decoded one by one ("prÃ©sentation").
    void softLineBreakInsideACharacter_data()
    {
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<QString>("summary");
        QTest::addColumn<QString>("text");
        // C3 A9 is one character, é, in UTF-8. The text column is empty because a summary does not
        // fill the description.
        QTest::newRow("summary, two octets")
            << QStringList{"SUMMARY;CHARSET=UTF-8;ENCODING=QUOTED-PRINTABLE:pr=C3=", "=A9sentation"} << u"pr\u00e9sentation"_qs
            << "";
        // E2 82 AC is the euro sign, with one octet on each line. The summary is expected too,
        // since an event with only a description uses it as its summary.
        QTest::newRow("description, three octets over three lines")
            << QStringList{"DESCRIPTION;CHARSET=UTF-8;ENCODING=QUOTED-PRINTABLE:=E2=", "=82=", "=AC 5"} << u"\u20ac 5"_qs
            << u"\u20ac 5"_qs;
        // Without a CHARSET the octets are still read as UTF-8: C3 A8 gives è.
        QTest::newRow("without CHARSET") << QStringList{"DESCRIPTION;ENCODING=QUOTED-PRINTABLE:caf=C3=", "=A8 ok"}
                                         << u"caf\u00e8 ok"_qs << u"caf\u00e8 ok"_qs;
    }
    void softLineBreakInsideACharacter()
    {
        QFETCH(QStringList, lines);
        // LOCATION follows the broken text to show that joining ends in time; if it went one line
        // too far, Luogo would be empty.
        const OrganiserItem item = parsed(calendarObject(lines + QStringList{"LOCATION:Roma"}));
        // QTEST compares with the data column of that name, so summary and text need no QFETCH.
        QTEST(item.Sommario, "summary");
        QTEST(item.Testo, "text");
        QCOMPARE(item.Luogo, QStringLiteral("Roma"));
    }

    // A text that ends in "=" travels encoded ("=3D"): an encoded "=" at the
    // end of a line is text, not a soft line break, so the next line is a
    // property of its own, in every kind of object, as written and as read.
    void encodedEqualsEndsTheText_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("text");
        // The three texts end in "=" in different company: after a Greek letter, in plain ASCII,
        // and doubled. The ASCII one would otherwise need no encoding at all.
        QTest::newRow("event") << QString(OrgKind::Event) << u"\u03a9="_qs;
        QTest::newRow("task") << QString(OrgKind::Todo) << u"2+2="_qs;
        QTest::newRow("note") << QString(OrgKind::Note) << u"caff\u00e8=="_qs;
    }
    void encodedEqualsEndsTheText()
    {
        QFETCH(QString, kind);
        QFETCH(QString, text);
        OrganiserItem item;
        item.Tipo = kind;
        item.Testo = text;
        item.Classe = QStringLiteral("PUBLIC");
        item.Inizio = at(2004, 3, 15, 14, 30);
        const QString object = Modulo1::BuildOrganiserObject(item);
        // The text must be the last thing on its line, with its "=" written as =3D directly before
        // the break.
        QVERIFY2(object.contains(QStringLiteral("=3D\r\n")), qPrintable(object));
        const OrganiserItem back = parsed(object);
        QCOMPARE(back.Tipo, kind);
        // A note's text travels in BODY and returns in Testo. Events and tasks send theirs as
        // SUMMARY, so it returns in Sommario.
        QCOMPARE(kind == OrgKind::Note ? back.Testo : back.Sommario, text);
        // Checks a property written after the text: CLASS in a note, DTSTART in an event or task.
        // If the final =3D were taken for a soft break, the line that follows the text would be
        // swallowed.
        if (kind == OrgKind::Note)
            QCOMPARE(back.Classe, QStringLiteral("PUBLIC"));
        else
            QCOMPARE(back.Inizio.Stamp, item.Inizio.Stamp);
        // The phone's own line: the summary ends there, the object goes on.
        const OrganiserItem phone = parsed(calendarObject(
            {QStringLiteral("SUMMARY;CHARSET=UTF-8;ENCODING=QUOTED-PRINTABLE:=CE=A9=3D"), QStringLiteral("LOCATION:Roma")}));
        QCOMPARE(phone.Sommario, u"\u03a9="_qs);
        QCOMPARE(phone.Luogo, QStringLiteral("Roma"));
        // An encoded "=" before a soft line break stays text.
        QCOMPARE(parsed(calendarObject({QStringLiteral("DESCRIPTION;ENCODING=QUOTED-PRINTABLE:a=3D="), QStringLiteral("b")})).Testo,
                 QStringLiteral("a=b"));
    }

    void lastBeginWinsAndLabels_data()
    {
        QTest::addColumn<QString>("rule");
        QTest::addColumn<int>("key");
        // The keys are the same ones that the repeat rules use for their labels. A rule that is
        // not recognised, such as M2, shares 382 with an event that has no rule.
        QTest::newRow("none") << "" << 382;
        QTest::newRow("daily") << "D1 #0" << 379;
        QTest::newRow("weekly D7") << "D7" << 380;
        QTest::newRow("weekly W1") << "W1 MO" << 380;
        QTest::newRow("monthly") << "MD1 5 #0" << 426;
        QTest::newRow("yearly Y1") << "Y1" << 381;
        QTest::newRow("yearly YD") << "YD1 #0" << 381;
        QTest::newRow("other") << "M2" << 382;
    }
    void lastBeginWinsAndLabels()
    {
        QFETCH(QString, rule);
        QFETCH(int, key);
        // The object has two BEGIN lines, VCALENDAR and then VEVENT, and the type is taken from
        // the second. An explicit DTEND is kept here and not replaced by the start.
        const OrganiserItem item = parsed(calendarObject({QStringLiteral("RRULE:") + rule, QStringLiteral("DTSTART:20040315T143000"),
                                                 QStringLiteral("DTEND:20040315T153000")}));
        QCOMPARE(item.Tipo, QStringLiteral("VEVENT"));
        QCOMPARE(item.DescRicorrenza, Txt(key));
        QCOMPARE(item.Fine.Ora, QStringLiteral("15.30:00"));
        // Only events get a label.
        QVERIFY(parsed(calendarObject({QStringLiteral("RRULE:") + rule}, QStringLiteral("VTODO"))).DescRicorrenza.isEmpty());
    }

    void taskAndNoteDates()
    {
        const OrganiserItem task = parsed(calendarObject({QStringLiteral("DUE:20040315T120000"), QStringLiteral("COMPLETED:20040316T080000"),
                                                 QStringLiteral("DALARM:20040315T110000")},
                                                QStringLiteral("VTODO")));
        QCOMPARE(task.Scadenza.Stamp, QStringLiteral("20040315120000"));
        QCOMPARE(task.Completato.Data, QStringLiteral("16/03/2004"));
        QCOMPARE(task.Allarme.Ora, QStringLiteral("11.00:00"));
        // An unset date is not an empty string: its Data holds ten null characters. A test for "no
        // date" should therefore use isSet or the Stamp, not isEmpty on Data.
        QCOMPARE(task.Fine.Data, QString(10, QChar(0))); // a task keeps no end
        const OrganiserItem note = parsed(crlf({QStringLiteral("BEGIN:VNOTE"), QStringLiteral("DCREATED:20040101T000000"),
                                                QStringLiteral("LAST-MODIFIED:20040102T000000"), QStringLiteral("END:VNOTE")}));
        QCOMPARE(note.Creato.Data, QStringLiteral("01/01/2004"));
        QCOMPARE(note.Modificato.Data, QStringLiteral("02/01/2004"));
        // A date alone is its midnight; an empty value is no date.
        const OrganiserItem dateOnly = parsed(calendarObject({QStringLiteral("DTSTART:20040315"), QStringLiteral("DALARM:")}));
        QCOMPARE(dateOnly.Inizio.Ora, QStringLiteral("00.00:00"));
        // An empty date value is accepted as unset, unlike an empty PRIORITY, which makes the
        // object fail.
        QVERIFY(!dateOnly.Allarme.isSet());
    }

    void utcAcrossDaylightSaving_data()
    {
        QTest::addColumn<QByteArray>("zone");
        QTest::addColumn<QString>("utc");
        QTest::addColumn<QString>("data");
        QTest::addColumn<QString>("ora");
        // Rome is at UTC+1 in winter and UTC+2 in summer, so 13:30Z in March is 14:30 and 08:00Z
        // in July is 10:00.
        QTest::newRow("Rome winter") << QByteArray("Europe/Rome") << "20040315T133000Z" << "15/03/2004" << "14.30:00";
        QTest::newRow("Rome summer") << QByteArray("Europe/Rome") << "20040715T080000Z" << "15/07/2004" << "10.00:00";
        // One second separates this row from the next. At 01:00Z on 27 March 2005 the clocks in
        // Rome jump from 02:00 to 03:00, so 01:59:59 is followed by 03:00:00.
        QTest::newRow("Rome before spring") << QByteArray("Europe/Rome") << "20050327T005959Z" << "27/03/2005" << "01.59:59";
        QTest::newRow("Rome at spring") << QByteArray("Europe/Rome") << "20050327T010000Z" << "27/03/2005" << "03.00:00";
        // At 01:00Z on 30 October 2005 summer time ends in Rome, and the hour from 02:00 starts a
        // second time, now at UTC+1.
        QTest::newRow("Rome autumn") << QByteArray("Europe/Rome") << "20051030T010000Z" << "30/10/2005" << "02.00:00";
        // The conversion has to carry into the date: 23:30Z on the last day of 2004 is already the
        // new year in Rome.
        QTest::newRow("Rome across midnight") << QByteArray("Europe/Rome") << "20041231T233000Z" << "01/01/2005" << "00.30:00";
        QTest::newRow("New York before spring") << QByteArray("America/New_York") << "20050403T065959Z" << "03/04/2005" << "01.59:59";
        QTest::newRow("New York at spring") << QByteArray("America/New_York") << "20050403T070000Z" << "03/04/2005" << "03.00:00";
        // New York goes back at 06:00Z on this day: 05:59:59Z is 01:59:59 at UTC-4, and one second
        // later it is 01:00:00 at UTC-5. The local time runs backwards while the UTC time goes on.
        QTest::newRow("New York autumn, summer time") << QByteArray("America/New_York") << "20051030T055959Z" << "30/10/2005" << "01.59:59";
        QTest::newRow("New York autumn, winter time") << QByteArray("America/New_York") << "20051030T060000Z" << "30/10/2005" << "01.00:00";
        // West of UTC the carry goes the other way: 03:00Z minus five hours is 22:00 on the day
        // before.
        QTest::newRow("New York the day before") << QByteArray("America/New_York") << "20040315T030000Z" << "14/03/2004" << "22.00:00";
    }
    void utcAcrossDaylightSaving()
    {
        QFETCH(QByteArray, zone);
        QFETCH(QString, utc);
        QFETCH(QString, data);
        QFETCH(QString, ora);
        TimeZoneScope scope(zone.constData());
        // Where the process cannot switch zones, the New York rows are skipped instead of failing.
        // January is asked because it is winter there, five hours or -18000 seconds from UTC.
        if (zone == "America/New_York" && TimeZoneScope::offsetOn(QDate(2005, 1, 15)) != -5 * 3600)
            QSKIP("the zone cannot be changed in this process");
        const OrganiserItem item = parsed(calendarObject({QStringLiteral("DTSTART:") + utc}));
        QCOMPARE(item.Inizio.Data, data);
        QCOMPARE(item.Inizio.Ora, ora);
    }

    // --- objects that must fail ------------------------------------------

    void objectsThatFail_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("priority a word") << calendarObject({QStringLiteral("PRIORITY:high")}, QStringLiteral("VTODO"));
        QTest::newRow("priority empty") << calendarObject({QStringLiteral("PRIORITY:")}, QStringLiteral("VTODO"));
        // A well-formed number can fail as well: 70000 is refused for its size, not for its
        // spelling.
        QTest::newRow("priority too large") << calendarObject({QStringLiteral("PRIORITY:70000")}, QStringLiteral("VTODO"));
        QTest::newRow("month 13, hour 25") << calendarObject({QStringLiteral("DTSTART:20041331T250000")});
        QTest::newRow("30 February") << calendarObject({QStringLiteral("DTEND:20040230T100000")});
        // Second 60 is refused, even though the rest of the value is a valid date and time.
        QTest::newRow("seconds 60") << calendarObject({QStringLiteral("DALARM:20040315T235960")});
        QTest::newRow("letters") << calendarObject({QStringLiteral("DUE:2004031XT100000")}, QStringLiteral("VTODO"));
        // A date needs eight digits; this one has seven.
        QTest::newRow("short") << calendarObject({QStringLiteral("DTSTART:2004031")});
        QTest::newRow("offset form") << calendarObject({QStringLiteral("DTSTART:20040315T100000+0100")});
        // Two shapes of too much text: one line of 100 000 characters, and on the next row 20
        // lines of 4000, about 80 000 in all.
        QTest::newRow("huge line") << calendarObject({QStringLiteral("DESCRIPTION:") + QString(100000, u'x')});
        QTest::newRow("huge object") << calendarObject(QStringList(20, QStringLiteral("DESCRIPTION:") + QString(4000, u'x')));
        // The names X-P0 to X-P9999 all differ, so a reader that stores properties by name cannot
        // fold them into a single entry.
        QStringList many;
        for (int i = 0; i < 10000; ++i)
            many << QStringLiteral("X-P%1:v").arg(i);
        QTest::newRow("10 000 properties") << calendarObject(many);
    }
    void objectsThatFail()
    {
        QFETCH(QString, text);
        const VCalendar::Parsed p = VCalendar::parse(text, 1);
        QVERIFY(!p.item);
        // A refusal must come with a reason, since callers such as parsed print it.
        QVERIFY(!p.error.isEmpty());
    }

    void fuzzedObjectsNeverCrash()
    {
        // Mutations of real objects: characters changed, inserted, removed,
        // the text cut. Whatever comes out, the reader answers. The suite
        // runs a few thousand; ORGANISER_FUZZ_ROUNDS asks for a longer run.
        const QStringList seeds = {
            calendarObject({QStringLiteral("CATEGORIES:MEETING"), QStringLiteral("DALARM:20040315T140000Z"), QStringLiteral("DTSTART:20040315T143000"),
                   QStringLiteral("RRULE:W1 MO TH #0"), QStringLiteral("DESCRIPTION;CHARSET=UTF-8;ENCODING=QUOTED-PRINTABLE:Caf=C3=A9=")}),
            crlf({QStringLiteral("BEGIN:VNOTE"), QStringLiteral("BODY;CHARSET=UTF-8;ENCODING=QUOTED-PRINTABLE:a=20b="),
                  QStringLiteral("=E2=82=AC"), QStringLiteral("END:VNOTE")}),
            calendarObject({QStringLiteral("PRIORITY:3"), QStringLiteral("DUE:20040315T120000Z"), QStringLiteral("X-IRMC-LUID:12a")},
                  QStringLiteral("VTODO"))};
        // Holds the characters that shape the format ("=", ":", ";", CR, LF), letters and digits
        // that fit into names and dates, and a null and an accented character.
        const QString alphabet = QStringLiteral("=:;\r\nABCDEFTZ0123456789 \x00\xe9");
        // The fixed seed makes every run produce the same mutations, so a failing round can be
        // repeated.
        QRandomGenerator random(31);
        int read = 0;
        // An unset variable, or one that is not a number, reads as 0, so the loop falls back to
        // 3000 rounds.
        const int rounds = qEnvironmentVariableIntValue("ORGANISER_FUZZ_ROUNDS") > 0
                               ? qEnvironmentVariableIntValue("ORGANISER_FUZZ_ROUNDS")
                               : 3000;
        for (int round = 0; round < rounds; ++round) {
            QString text = seeds.at(round % seeds.size());
            // One to eight edits. Few enough that some texts still parse, which the check after
            // the loop depends on.
            const int edits = 1 + int(random.bounded(8));
            // The loop stops once the text is empty, because the index drawn below needs at least
            // one character. A cut at position 0 empties it in one step.
            for (int e = 0; e < edits && !text.isEmpty(); ++e) {
                const int at = int(random.bounded(text.size()));
                switch (random.bounded(4)) {
                case 0: text[at] = alphabet.at(int(random.bounded(alphabet.size()))); break;
                case 1: text.insert(at, alphabet.at(int(random.bounded(alphabet.size())))); break;
                // Removes up to five characters. Near the end QString simply removes what is left,
                // so the count needs no limit here.
                case 2: text.remove(at, int(random.bounded(6))); break;
                case 3: text = text.left(at); break;
                }
            }
            if (VCalendar::parse(text, 1).item)
                ++read;
        }
        // If no mutation could be read, the loop would only have exercised the refusals, so at
        // least one must succeed.
        QVERIFY(read > 0);
    }

    // --- writing ------------------------------------------------------------

    void reminderObject()
    {
        PhoneModel = 5;
        // The arguments are start date and time, end date and time, text, category, rule and the
        // alarm flag. The alarm has no time of its own and rings at the start. Reminder times are
        // written as given, without the Z that BuildOrganiserObject uses. The comparison covers
        // the whole text, so the order of properties is fixed too.
        QCOMPARE(Modulo1::BuildReminderVCal(u"20040315"_qs, u"143000"_qs, u"20040315"_qs, u"153000"_qs, u"Call Bob"_qs,
                                            u"PHONE CALL"_qs, u"D1"_qs, true),
                 crlf({QStringLiteral("BEGIN:VCALENDAR"), QStringLiteral("VERSION:1.0"), QStringLiteral("BEGIN:VEVENT"),
                       QStringLiteral("CATEGORIES:PHONE CALL"), QStringLiteral("DALARM:20040315T143000"),
                       QStringLiteral("AALARM:20040315T143000"), QStringLiteral("DTSTART:20040315T143000"),
                       QStringLiteral("DTEND:20040315T153000"), QStringLiteral("RRULE:D1"), QStringLiteral("DESCRIPTION:Call Bob"),
                       QStringLiteral("END:VEVENT"), QStringLiteral("END:VCALENDAR")}));
    }

    void reminderObjectRules_data()
    {
        QTest::addColumn<int>("model");
        QTest::addColumn<QString>("rule");
        QTest::addColumn<bool>("alarm");
        QTest::addColumn<QString>("endDate");
        QTest::addColumn<QStringList>("present");
        QTest::addColumn<QStringList>("absent");
        // Each row lists fragments that must appear and fragments that must not. This one also
        // shows that no alarm flag means no DALARM and an empty end date means no DTEND.
        QTest::newRow("YD as Y1") << 5 << "YD" << false << "" << QStringList{"RRULE:Y1"} << QStringList{"RRULE:YD", "DALARM", "DTEND"};
        QTest::newRow("W1 alone as D7") << 5 << " W1 " << false << "" << QStringList{"RRULE:D7"} << QStringList{"RRULE:W1"};
        // The break is part of the expected fragment, so nothing may follow TH on the line.
        QTest::newRow("W1 with days") << 10 << "W1 MO TH" << false << "" << QStringList{"RRULE:W1 MO TH\r\n"} << QStringList{"D7"};
        QTest::newRow("no rule") << 5 << "" << false << "" << QStringList{} << QStringList{"RRULE"};
        // On model 4 DTSTART has to follow DALARM at once, which proves that no other line was put
        // between them.
        QTest::newRow("SL45: no AALARM") << 4 << "" << true << "" << QStringList{"DALARM:20040315T143000\r\nDTSTART"}
                                         << QStringList{"AALARM"};
        QTest::newRow("S45: AALARM after DALARM") << 5 << "" << true << "20040316"
                                                  << QStringList{"DALARM:20040315T143000\r\nAALARM:20040315T143000\r\nDTSTART",
                                                                 "DTEND:20040316T143000"}
                                                  << QStringList{};
    }
    void reminderObjectRules()
    {
        QFETCH(int, model);
        QFETCH(QString, rule);
        QFETCH(bool, alarm);
        QFETCH(QString, endDate);
        QFETCH(QStringList, present);
        QFETCH(QStringList, absent);
        PhoneModel = quint8(model);
        // An empty end date is passed with an empty end time, so a row leaves the end out as a
        // whole.
        const QString o = Modulo1::BuildReminderVCal(u"20040315"_qs, u"143000"_qs, endDate, endDate.isEmpty() ? QString() : u"143000"_qs,
                                                     u"x"_qs, u"MISCELLANEOUS"_qs, rule, alarm);
        for (const QString &p : present)
            QVERIFY2(o.contains(p), qPrintable(p));
        for (const QString &a : absent)
            QVERIFY2(!o.contains(a), qPrintable(a));
    }

    void reminderTextIsOneLine()
    {
        // A calendar line inside the text must not become a property. The CR LF pair turns into
        // one blank and the lone LF into another, so the whole text stays behind DESCRIPTION.
        const QString o = Modulo1::BuildReminderVCal(u"20040315"_qs, u"143000"_qs, QString(), QString(),
                                                     u"a\r\nDALARM:20040315T100000\nb"_qs, u"MISCELLANEOUS"_qs, QString(), false);
        QVERIFY(o.contains(QStringLiteral("\r\nDESCRIPTION:a DALARM:20040315T100000 b\r\n")));
        QVERIFY(!parsed(o).Allarme.isSet());
    }

    // A reminder's text in every script, through each of the three reminder
    // builders (the editor's, the table's and the old file's): Latin text
    // keeps its Windows-1252 bytes exactly; a text Windows-1252 cannot hold
    // goes out in quoted-printable UTF-8, which the reader takes back whole.
    void reminderTextsInEveryScript_data()
    {
        QTest::addColumn<int>("builder");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QByteArray>("line");
        const QList<QPair<int, const char *>> builders = {{0, "editor"}, {1, "table"}, {2, "old file"}};
        // Three builders times three texts give nine rows, each named after its builder.
        for (const auto &[builder, name] : builders) {
            // In Windows-1252 è is the byte E8 and the euro sign is 80. The caret and the
            // backslash go out as they are, with no escaping.
            QTest::addRow("%s, Latin", name) << builder << u"Caff\u00e8 5\u20ac ^ c:\\dir"_qs
                                             << QByteArray("DESCRIPTION:Caff\xe8 5\x80 ^ c:\\dir\r\n");
            QTest::addRow("%s, Greek", name) << builder << u"\u039d\u03af\u03ba\u03bf\u03c2 \u03b3\u03b9\u03bf\u03c1\u03c4\u03ae"_qs
                                             << QByteArray("DESCRIPTION;CHARSET=UTF-8;ENCODING=QUOTED-PRINTABLE:"
                                                           "=CE=9D=CE=AF=CE=BA=CE=BF=CF=82=20=CE=B3=CE=B9=CE=BF=CF=81=CF=84=CE=AE\r\n");
            // One character outside Windows-1252 changes the coding of the whole text: the euro
            // sign, which that code page does hold, is then sent as E2 82 AC and not as 80.
            QTest::addRow("%s, Cyrillic and euro", name) << builder << u"\u0418\u0432\u0430\u043d 5\u20ac"_qs
                                                         << QByteArray("DESCRIPTION;CHARSET=UTF-8;ENCODING=QUOTED-PRINTABLE:"
                                                                       "=D0=98=D0=B2=D0=B0=D0=BD=205=E2=82=AC\r\n");
        }
    }
    void reminderTextsInEveryScript()
    {
        QFETCH(int, builder);
        QFETCH(QString, text);
        QFETCH(QByteArray, line);
        PhoneModel = 5;
        QString o;
        if (builder == 0) {
            o = Modulo1::BuildReminderVCal(u"20040315"_qs, u"143000"_qs, QString(), QString(), text, u"MEETING"_qs, QString(), false);
        } else if (builder == 1) {
            // The item comes from the reader, so its dates and type are filled as for an object
            // read from a phone; only the text is replaced.
            OrganiserItem item = parsed(calendarObject({u"CATEGORIES:MEETING"_qs, u"DTSTART:20040315T143000"_qs}));
            item.Testo = text;
            o = Modulo1::BuildOrganiserVCal(item);
        } else {
            LegacyReminder r;
            // The category of the old record is padded with blanks to its fixed width, as the
            // record's layout expects.
            r.Categoria = u"MEETING"_qs.leftJustified(LegacyReminder::CategoriaWidth, u' ');
            r.Inizio.set(u"15/03/2004", u"14.30:00", u"20040315143000");
            r.Testo = text;
            o = Modulo1::BuildReminderVCalFile(r);
        }
        // The object's bytes, as the slot and the organiser file take them.
        const QByteArray bytes = QByteArray::fromHex(Modulo1::TextToHex(o).toLatin1());
        // The break before the line and END:VEVENT after it pin down the complete property, so
        // stray bytes on either side would fail the test.
        QVERIFY2(bytes.contains("\r\n" + line + "END:VEVENT\r\n"), bytes.constData());
        // Goes back the way the bytes came, from hex to text to item, and must give the very text
        // that went in.
        QCOMPARE(parsed(Modulo1::HexToText(QString::fromLatin1(bytes.toHex()))).Testo, text);
    }

    void reminderFromTheTable()
    {
        PhoneModel = 10;
        OrganiserItem item = parsed(calendarObject({QStringLiteral("CATEGORIES:ANNIVERSARY"), QStringLiteral("DALARM:20040315T080000"),
                                           QStringLiteral("DTSTART:20040315T080000"), QStringLiteral("RRULE:YD"),
                                           QStringLiteral("DESCRIPTION:Anna  ")}));
        // The object read had no DTEND, yet one is written, because the reader copied the start
        // into the end. YD goes out as Y1, and the blanks after "Anna" are trimmed.
        QCOMPARE(Modulo1::BuildOrganiserVCal(item),
                 crlf({QStringLiteral("BEGIN:VCALENDAR"), QStringLiteral("VERSION:1.0"), QStringLiteral("BEGIN:VEVENT"),
                       QStringLiteral("CATEGORIES:Anniversary"), QStringLiteral("DALARM:20040315T080000"),
                       QStringLiteral("AALARM:20040315T080000"), QStringLiteral("DTSTART:20040315T080000"),
                       QStringLiteral("DTEND:20040315T080000"), QStringLiteral("RRULE:Y1"), QStringLiteral("DESCRIPTION:Anna"),
                       QStringLiteral("END:VEVENT"), QStringLiteral("END:VCALENDAR")}));
        // Empties only the Stamp and leaves date and time in place. The builder must go by the
        // Stamp, so both alarm lines disappear.
        item.Allarme.set(item.Allarme.Data, item.Allarme.Ora, u"");
        QVERIFY(!Modulo1::BuildOrganiserVCal(item).contains(QStringLiteral("ALARM")));
    }

    void taskObjectInUtc()
    {
        OrganiserItem task;
        task.Tipo = OrgKind::Todo;
        task.Luid = QStringLiteral("12");
        task.Categoria = QStringLiteral("Meeting ");
        task.Testo = QStringLiteral("Buy milk");
        task.Priorita = 2;
        task.Stato = QStringLiteral("ACCEPTED");
        task.Scadenza = at(2004, 3, 15, 14, 30);
        task.Allarme = at(2004, 3, 15, 14, 0);
        task.Completato = at(2004, 3, 16, 9, 0); // not written while open
        // This test sets no zone: the expected times hold for a local zone at UTC+1 in March,
        // where 14:30 is 13:30Z, and at UTC+2 in July. The blank after "Meeting" is trimmed, and
        // Testo goes out as SUMMARY.
        QCOMPARE(Modulo1::BuildOrganiserObject(task),
                 crlf({QStringLiteral("BEGIN:VCALENDAR"), QStringLiteral("VERSION:1.0"), QStringLiteral("BEGIN:VTODO"),
                       QStringLiteral("X-IRMC-LUID:12"), QStringLiteral("CATEGORIES:Meeting"), QStringLiteral("SUMMARY:Buy milk"),
                       QStringLiteral("PRIORITY:2"), QStringLiteral("STATUS:ACCEPTED"), QStringLiteral("DUE:20040315T133000Z"),
                       QStringLiteral("DALARM:20040315T130000Z"), QStringLiteral("END:VTODO"), QStringLiteral("END:VCALENDAR")}));
        task.Stato = QStringLiteral("COMPLETED");
        task.Inizio = at(2004, 7, 1, 10, 0);
        const QString done = Modulo1::BuildOrganiserObject(task);
        // Once the task is completed, the date set earlier appears directly after the status. The
        // start in July is shifted by two hours, the completion in March by one, so each date uses
        // the offset of its own day.
        QVERIFY(done.contains(QStringLiteral("STATUS:COMPLETED\r\nCOMPLETED:20040316T080000Z\r\nDTSTART:20040701T080000Z\r\n")));
        QVERIFY(!done.contains(QStringLiteral("DUE:")));
    }

    void eventObjectInUtc()
    {
        OrganiserItem appointment;
        appointment.Tipo = OrgKind::Event;
        appointment.Categoria = QStringLiteral("Meeting");
        appointment.Sommario = QStringLiteral("Review"); // Testo empty: the summary stands in
        appointment.Luogo = QStringLiteral("Rome");
        appointment.Inizio = at(2004, 7, 15, 10, 0);
        appointment.Fine = at(2004, 7, 15, 11, 0);
        appointment.Ricorrenza = QStringLiteral("W1 MO TH #5");
        // The luid was never set, and its line is written all the same with an empty value. The
        // rule is copied with its count, and 10:00 in July becomes 08:00Z.
        QCOMPARE(Modulo1::BuildOrganiserObject(appointment),
                 crlf({QStringLiteral("BEGIN:VCALENDAR"), QStringLiteral("VERSION:1.0"), QStringLiteral("BEGIN:VEVENT"),
                       QStringLiteral("X-IRMC-LUID:"), QStringLiteral("CATEGORIES:Meeting"), QStringLiteral("SUMMARY:Review"),
                       QStringLiteral("LOCATION:Rome"), QStringLiteral("DTSTART:20040715T080000Z"),
                       QStringLiteral("DTEND:20040715T090000Z"), QStringLiteral("RRULE:W1 MO TH #5"), QStringLiteral("END:VEVENT"),
                       QStringLiteral("END:VCALENDAR")}));
        // Cleared dates are left out, never written from what the Stamp holds.
        appointment.Fine = OrgDates::noDate();
        appointment.Allarme = OrgDates::noDate();
        QVERIFY(!Modulo1::BuildOrganiserObject(appointment).contains(QStringLiteral("DTEND")));
    }

    void eventObjectWestOfUtc()
    {
        TimeZoneScope scope("America/New_York");
        if (TimeZoneScope::offsetOn(QDate(2005, 1, 15)) != -5 * 3600)
            QSKIP("the zone cannot be changed in this process");
        OrganiserItem appointment;
        appointment.Tipo = OrgKind::Event;
        appointment.Testo = QStringLiteral("Late call");
        // 22:00 plus five hours passes midnight, so the UTC date is the 15th.
        appointment.Inizio = at(2004, 3, 14, 22, 0);        // winter: UTC-5
        // On this day the clocks jump from 02:00 to 03:00, so 03:00 is the first moment at UTC-4
        // and is written as 07:00Z; with the winter offset it would be 08:00Z.
        appointment.Fine = at(2005, 4, 3, 3, 0);            // just after the spring change: UTC-4
        const QString o = Modulo1::BuildOrganiserObject(appointment);
        QVERIFY(o.contains(QStringLiteral("DTSTART:20040315T030000Z")));
        QVERIFY(o.contains(QStringLiteral("DTEND:20050403T070000Z")));
        const OrganiserItem back = parsed(o);
        // Reading happens while the zone is still in force, so the offsets added on writing are
        // taken off again and the local stamps match.
        QCOMPARE(back.Inizio.Stamp, appointment.Inizio.Stamp);
        QCOMPARE(back.Fine.Stamp, appointment.Fine.Stamp);
    }

    void noteObject()
    {
        OrganiserItem note;
        note.Tipo = OrgKind::Note;
        note.Luid = QStringLiteral("4");
        note.Sommario = QStringLiteral("a b");
        note.Classe = QStringLiteral("PUBLIC");
        note.Creato = at(2004, 1, 10, 12, 0);
        note.Modificato = at(2004, 8, 10, 12, 0);
        // The body is quoted-printable even for plain text, which is why the blank appears as =20.
        // With Testo empty the summary stands in. Noon becomes 11:00Z in January and 10:00Z in
        // August.
        QCOMPARE(Modulo1::BuildOrganiserObject(note),
                 crlf({QStringLiteral("BEGIN:VNOTE"), QStringLiteral("VERSION:1.1"), QStringLiteral("X-IRMC-LUID:4"),
                       QStringLiteral("DCREATED:20040110T110000Z"), QStringLiteral("LAST-MODIFIED:20040810T100000Z"),
                       QStringLiteral("BODY;CHARSET=UTF-8;ENCODING=QUOTED-PRINTABLE:a=20b"), QStringLiteral("CLASS:PUBLIC"),
                       QStringLiteral("END:VNOTE")}));
        // Dates never set are left out rather than written from nothing.
        OrganiserItem fresh;
        fresh.Tipo = OrgKind::Note;
        fresh.Testo = QStringLiteral("x");
        const QString o = Modulo1::BuildOrganiserObject(fresh);
        QVERIFY(!o.contains(QStringLiteral("DCREATED")));
        QVERIFY(!o.contains(QStringLiteral("LAST-MODIFIED")));
        // An unset date holds null characters, so a builder that copied one would leave them in
        // the object.
        QVERIFY(!o.contains(QChar(0)));
    }

    void textsWithBreaksAndAccentsTravelEncoded()
    {
        OrganiserItem appointment;
        appointment.Tipo = OrgKind::Event;
        appointment.Testo = QStringLiteral("line one\r\nDTSTART:20990101T000000Z");
        appointment.Luogo = u"Forlì"_qs;
        appointment.Inizio = at(2004, 3, 15, 14, 30);
        const QString o = Modulo1::BuildOrganiserObject(appointment);
        // The break inside the text becomes =0D=0A, so the DTSTART after it stays in the middle of
        // the summary line instead of starting a property.
        QVERIFY(o.contains(QStringLiteral("\r\nSUMMARY;CHARSET=UTF-8;ENCODING=QUOTED-PRINTABLE:line=20one=0D=0ADTSTART:20990101T000000Z\r\n")));
        // The accent alone is enough for encoding: ì is C3 AC in UTF-8.
        QVERIFY(o.contains(QStringLiteral("\r\nLOCATION;CHARSET=UTF-8;ENCODING=QUOTED-PRINTABLE:Forl=C3=AC\r\n")));
        QCOMPARE(o.count(QStringLiteral("DTSTART:")), 2); // the real one, and the text inside the summary
        const OrganiserItem back = parsed(o);
        // The text was given in Testo but sent as SUMMARY, so it is compared with Sommario.
        QCOMPARE(back.Sommario, appointment.Testo);
        QCOMPARE(back.Luogo, appointment.Luogo);
        QCOMPARE(back.Inizio.Stamp, appointment.Inizio.Stamp);
        // A plain text ending in "=" is encoded too, so no reader takes it
        // for a soft line break.
        QCOMPARE(VCalendar::textProperty(u"SUMMARY"_qs, u"1+1="_qs),
                 QStringLiteral("SUMMARY;CHARSET=UTF-8;ENCODING=QUOTED-PRINTABLE:1+1=3D"));
        // Commas, brackets and an exclamation mark need no encoding; the property goes out without
        // parameters.
        QCOMPARE(VCalendar::textProperty(u"SUMMARY"_qs, u"Plain text, (ok)!"_qs), QStringLiteral("SUMMARY:Plain text, (ok)!"));
    }

    // Every value from outside stays on its line: a luid, a category, a
    // status or a rule holding a line break adds no property to the object
    // (reading it back sets no alarm), in every kind of object.
    void outsideValuesStayOnTheirLine()
    {
        // The year 2099 marks every planted date. The item's own dates are in 2004, so a 2099
        // found in a date field can only come from a value that broke out of its line.
        const QString hostile = QStringLiteral("7\r\nDALARM:20991231T235900Z");
        for (const QString &kind : {QString(OrgKind::Event), QString(OrgKind::Todo), QString(OrgKind::Note)}) {
            OrganiserItem item;
            item.Tipo = kind;
            item.Luid = hostile;
            // The planted breaks take all three forms: a lone LF here, a lone CR in the status,
            // and CR LF in the luid and the class.
            item.Categoria = QStringLiteral("Meeting\nAALARM:20991231T235900Z");
            item.Stato = QStringLiteral("ACCEPTED\rDUE:20991231T235900Z");
            item.Classe = QStringLiteral("PUBLIC\r\nDALARM:20991231T235900Z");
            item.Testo = QStringLiteral("x");
            item.Inizio = at(2004, 3, 15, 14, 30);
            // Read back, the object is the item's and sets no alarm.
            const VCalendar::Parsed back = VCalendar::parse(Modulo1::BuildOrganiserObject(item), 1);
            QVERIFY2(back.item, qPrintable(back.error));
            QVERIFY2(!back.item->Allarme.Stamp.startsWith(QStringLiteral("2099")), qPrintable(back.item->Allarme.Stamp));
            QVERIFY(!back.item->Scadenza.Stamp.startsWith(QStringLiteral("2099")));
            // Takes whichever field the kind of object fills: Testo for a note, Sommario for an
            // event or a task.
            QCOMPARE(back.item->Testo.isEmpty() ? back.item->Sommario : back.item->Testo, item.Testo);
            // The rule is added only after the object has been read back, so the checks below look
            // at the written lines and do not parse them.
            item.Ricorrenza = QStringLiteral("D1\r\nDALARM:20991231T235900Z");
            const QString o = Modulo1::BuildOrganiserObject(item);
            // The planted words may remain inside a value; what matters is that no line begins
            // with them.
            for (const QString &line : o.split(QStringLiteral("\r\n"), Qt::SkipEmptyParts))
                QVERIFY2(!line.startsWith(QStringLiteral("DALARM:")) && !line.startsWith(QStringLiteral("AALARM:"))
                             && !line.startsWith(QStringLiteral("DUE:")),
                         qPrintable(kind + QStringLiteral(": ") + line));
            // Equal counts mean that every CR belongs to a CR LF pair; the next line shows the
            // same for LF. A lone one could still pass for a line end with some readers.
            QCOMPARE(o.count(u'\r'), o.count(QStringLiteral("\r\n")));
            QCOMPARE(o.count(u'\n'), o.count(QStringLiteral("\r\n")));
        }
        // The reminder builder takes its category from outside too. The alarm flag is false, so a
        // DALARM at the start of a line could only come from the category.
        QCOMPARE(Modulo1::BuildReminderVCal(QStringLiteral("20040315"), QStringLiteral("143000"), QString(), QString(),
                                            QStringLiteral("x"), QStringLiteral("MEETING\r\nDALARM:20991231T235900"),
                                            QString(), false)
                     .count(QStringLiteral("\r\nDALARM")),
                 0);
    }

    void objectsReadBack()
    {
        OrganiserItem task;
        task.Tipo = OrgKind::Todo;
        task.Luid = QStringLiteral("77");
        task.Categoria = QStringLiteral("Phone call");
        task.Testo = u"Ring Zoë\r\nabout €"_qs;
        task.Priorita = 5;
        task.Stato = QStringLiteral("ACCEPTED");
        // In Rome this is still summer time, hours before the change, so it is written as 23:30Z
        // on 29 October and has to come back on the 30th.
        task.Scadenza = at(2005, 10, 30, 1, 30);
        const OrganiserItem back = parsed(Modulo1::BuildOrganiserObject(task), 3);
        QCOMPARE(back.Tipo, task.Tipo);
        QCOMPARE(back.Luid, task.Luid);
        QCOMPARE(back.Categoria, task.Categoria);
        // The text has a line break, an accent and a euro sign, so it travels encoded and must
        // still return unchanged, in Sommario.
        QCOMPARE(back.Sommario, task.Testo);
        QCOMPARE(back.Priorita, task.Priorita);
        QCOMPARE(back.Stato, task.Stato);
        QCOMPARE(back.Scadenza.Stamp, task.Scadenza.Stamp);
        QCOMPARE(back.Pos, qint16(3));
    }
};

// The macro defines main with a QCoreApplication and no GUI, so this suite has to be a program of
// its own. The moc include that follows is needed because the Q_OBJECT class is defined in a
// source file.
QTEST_GUILESS_MAIN(TestVCalCodec)
#include "tst_vcal_codec.moc"
