// The desktop folders and their files: which files are items and in what
// order, foreign and broken files passed over and left alone, new items
// written whole under a fresh name, the vCard and iCalendar forms of
// contacts and appointments both ways, and what the reader of other
// programs' calendar files tells of their repeats.
#include "core/string_table.h"
#include "outlook/appointment_events.h"
#include "outlook/calendar_file_reader.h"
#include "outlook/contact_cards.h"
#include "outlook/folder_reading.h"
#include "outlook/outlook_store.h"
#include "outlook/passed_over_reasons.h"
#include "outlook/phone_repeats.h"

#include "../organiser/organiser_test_zone.h"
#include "debian_python.h"
#include "outlook_fixture.h"
#include "test_support.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QTest>
#include <QTimeZone>

namespace {

const QByteArray KhardCard = "BEGIN:VCARD\n"
                             "VERSION:3.0\n"
                             "UID:7a1b\n"
                             "FN:Mario Rossi\n"
                             "N:Rossi;Mario;;;\n"
                             "ORG:Rossi & Figli\n"
                             "ADR;TYPE=HOME:;;Via Roma 1;Milano;;20100;Italia\n"
                             "ADR;TYPE=WORK:;;Via Po 2;Torino;;10100;Italia\n"
                             "TEL;TYPE=home,voice:02 1234567\n"
                             "TEL;TYPE=WORK:011 7654321\n"
                             "TEL;TYPE=cell:+39 333 1234567\n"
                             "TEL;TYPE=fax,work:011 7654322\n"
                             "TEL;TYPE=FAX,HOME:02 1234568\n"
                             "EMAIL;TYPE=internet:second@example.org\n"
                             "EMAIL;TYPE=internet,pref:mario@example.org\n"
                             "URL:https://example.org/mario\n"
                             "CATEGORIES: Amici ,Lavoro\n"
                             "NOTE:a long note that is folded over\n"
                             "  two lines\n"
                             "END:VCARD\n";

OutlookContact fullContact()
{
    OutlookContact c;
    c.FirstName = QStringLiteral("Mario");
    c.LastName = QStringLiteral("Rossi; Jr, \\ \u00e8");
    c.CompanyName = QStringLiteral("ACME, S.p.A.");
    c.BusinessAddressStreet = QStringLiteral("Via Po 2");
    c.BusinessAddressCity = QStringLiteral("Torino");
    c.BusinessAddressPostalCode = QStringLiteral("10100");
    c.BusinessAddressCountry = QStringLiteral("Italia");
    c.HomeTelephoneNumber = QStringLiteral("021234567");
    c.BusinessTelephoneNumber = QStringLiteral("0117654321");
    c.MobileTelephoneNumber = QStringLiteral("+393331234567");
    c.BusinessFaxNumber = QStringLiteral("0117654322");
    c.HomeFaxNumber = QStringLiteral("021234568");
    c.Email1Address = QStringLiteral("mario@example.org");
    c.Email2Address = QStringLiteral("second@example.org");
    c.WebPage = QStringLiteral("https://example.org/mario");
    c.User1 = QStringLiteral("Amici");
    return c;
}

// The first appointment of a calendar text, as the desktop folder reads it
// for a phone of 50 reminder slots.
std::optional<ReadAppointment> firstOf(const QString &text, QString *why = nullptr)
{
    const QList<ReadAppointment> all = CalendarFileReader::appointmentsOf(text, 50, why);
    return all.isEmpty() ? std::nullopt : std::optional(all.first());
}

// What python3-dateutil gives of a series (its start and rule, as a file
// writes them): more than `limit` starts, or its starts, and whether its
// COUNT goes on past the year 9999, where dateutil stops. (dateutil looks
// for an occurrence of a rule that has none up to its last year, step by
// step: of a rule that ends at its UNTIL it is told to look no further than
// that year, which changes nothing of what it gives.)
struct DateutilSeries
{
    bool more = false;
    bool cut = false;
    QStringList starts;  // "yyyyMMddTHHmmss"
};

QList<DateutilSeries> dateutilSeries(const QString &python, const QStringList &starts, const QStringList &rules, int limit)
{
    const QString script = QStringLiteral("import sys, datetime as years\nfrom datetime import datetime\nfrom dateutil.rrule import rrulestr\n"
                                          "limit = int(sys.argv[1])\n"
                                          "for line in sys.stdin:\n"
                                          "    start, rule = line.split()\n"
                                          "    r = rrulestr(rule, dtstart=datetime.strptime(start, '%Y%m%dT%H%M%S'))\n"
                                          "    years.MAXYEAR = min(9999, r._until.year + 1) if r._until else 9999\n"
                                          "    dates = []\n"
                                          "    for t in r:\n"
                                          "        dates.append('%04d%02d%02dT%02d%02d%02d' % (t.year, t.month, t.day, t.hour, t.minute, t.second))\n"
                                          "        if len(dates) > limit: break\n"
                                          "    cut = r._count is not None and len(dates) < r._count\n"
                                          "    print('more' if len(dates) > limit else ' '.join(['cut' if cut else 'whole'] + dates))\n");
    QProcess expand;
    expand.start(python, {QStringLiteral("-c"), script, QString::number(limit)});
    if (!expand.waitForStarted())
        return {};
    for (qsizetype i = 0; i < starts.size(); ++i)
        expand.write((starts.at(i) + u' ' + rules.at(i) + u'\n').toLatin1());
    expand.closeWriteChannel();
    if (!expand.waitForFinished(300000) || expand.exitCode() != 0) {
        qWarning("%s", expand.readAllStandardError().constData());
        return {};
    }
    QList<DateutilSeries> all;
    for (const QString &line : QString::fromLatin1(expand.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts)) {
        QStringList words = line.split(u' ', Qt::SkipEmptyParts);
        DateutilSeries series;
        series.more = words.first() == u"more";
        series.cut = words.first() == u"cut";
        series.starts = words.mid(1);
        all.append(series);
    }
    return all.size() == starts.size() ? all : QList<DateutilSeries>();
}

QStringList startTexts(const ReadAppointment &read)
{
    QStringList texts;
    for (const QDateTime &t : startsOf(read))
        texts << t.toString(u"yyyyMMdd'T'HHmmss");
    return texts;
}

// The appointment of one event of `lines` (its start, rule and the rest).
std::optional<ReadAppointment> eventOf(const QString &lines, CalendarFileReader::Counting counting = 50,
                                       QList<CalendarFileReader::PassedOver> *passedOver = nullptr)
{
    const QList<ReadAppointment> all = CalendarFileReader::appointmentsOf(
        QStringLiteral("BEGIN:VCALENDAR\nBEGIN:VEVENT\nUID:x\nSUMMARY:Caso\n") + lines + QStringLiteral("\nEND:VEVENT\nEND:VCALENDAR\n"),
        counting, nullptr, passedOver);
    return all.isEmpty() ? std::nullopt : std::optional(all.first());
}

// The event was read as nothing, and named for its length.
void namedForItsLength(const std::optional<ReadAppointment> &read, const QList<CalendarFileReader::PassedOver> &passedOver)
{
    QVERIFY(!read);
    QCOMPARE(passedOver.size(), 1);
    QCOMPARE(passedOver.first().why, QStringLiteral("its duration cannot be read"));
}

} // namespace

class TstOutlookStore : public QObject
{
    Q_OBJECT

private slots:
    void init() { TestSupport::resetProgramState(); }

    void defaultFoldersLieInTheUsersDataFolder()
    {
        const QString data = qEnvironmentVariable("XDG_DATA_HOME");
        QCOMPARE(OutlookFolders::folderOf(OutlookFolderKind::Contacts), data + QStringLiteral("/Marentix/contacts"));
        QCOMPARE(OutlookFolders::folderOf(OutlookFolderKind::Calendar), data + QStringLiteral("/Marentix/calendar"));
    }

    void missingFolderIsNoFolder()
    {
        DesktopFolders folders(false);
        QVERIFY(!OutlookFolder::open(OutlookFolderKind::Contacts));
        QVERIFY(!QFileInfo::exists(folders.contacts));
        // Adding makes it.
        QVERIFY(OutlookFolder::openForAdding(OutlookFolderKind::Contacts));
        QVERIFY(QFileInfo(folders.contacts).isDir());
    }

    void itemsAreTheFilesOfTheKindInNameOrder()
    {
        DesktopFolders folders;
        for (const char *name : {"b.vcf", "A.vcf", "c.VCF", ".hidden.vcf", "displayname", "color", "x.ics",
                                 "note.txt", "a.vcf.tmp"})
            DesktopFolders::write(folders.contacts + u'/' + QString::fromLatin1(name), KhardCard);
        QDir().mkpath(folders.contacts + QStringLiteral("/sub.vcf"));
        const auto folder = OutlookFolder::open(OutlookFolderKind::Contacts);
        QVERIFY(folder);
        QCOMPARE(folder->Count(), 3);
        QCOMPARE(QFileInfo(folder->itemPath(1)).fileName(), QStringLiteral("A.vcf"));
        QCOMPARE(QFileInfo(folder->itemPath(2)).fileName(), QStringLiteral("b.vcf"));
        QCOMPARE(QFileInfo(folder->itemPath(3)).fileName(), QStringLiteral("c.VCF"));
    }

    void foreignAndBrokenFilesArePassedOverAndLeftAlone()
    {
        DesktopFolders folders;
        DesktopFolders::write(folders.contacts + QStringLiteral("/1-good.vcf"), KhardCard);
        DesktopFolders::write(folders.contacts + QStringLiteral("/2-event.vcf"),
                              "BEGIN:VCALENDAR\r\nBEGIN:VEVENT\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n");
        DesktopFolders::write(folders.contacts + QStringLiteral("/3-cut.vcf"), "BEGIN:VCARD\r\nVERSION:3.0\r\nFN:Cut");
        DesktopFolders::write(folders.contacts + QStringLiteral("/4-binary.vcf"), QByteArray("\xff\xfe\x00\x01garbage", 12));
        DesktopFolders::write(folders.contacts + QStringLiteral("/5-huge.vcf"),
                              "BEGIN:VCARD\r\nNOTE:" + QByteArray(OutlookFolder::MaxItemBytes, 'x') + "\r\nEND:VCARD\r\n");
        DesktopFolders::write(folders.contacts + QStringLiteral("/6-locked.vcf"), KhardCard);
        QFile::setPermissions(folders.contacts + QStringLiteral("/6-locked.vcf"), QFileDevice::WriteOwner);
        DesktopFolders::write(folders.contacts + QStringLiteral("/7-empty.vcf"), "");
        DesktopFolders::write(folders.contacts + QStringLiteral("/8-good.vcf"), KhardCard);
        const auto before = DesktopFolders::snapshot(folders.contacts);

        const auto folder = OutlookFolder::open(OutlookFolderKind::Contacts);
        QVERIFY(folder);
        QList<SkippedItem> skipped;
        QList<int> progress;
        const QList<OutlookContact> read =
            FolderReading::contacts(*folder, [&](int value, int maximum) { progress << value << maximum; }, skipped);
        // Running with every right, the locked file can be read.
        const bool root = QFileInfo(folders.contacts + QStringLiteral("/6-locked.vcf")).isReadable();
        // The card of a huge note is read: the note is passed over beyond its
        // beginning, and named.
        QCOMPARE(read.size(), root ? 4 : 3);
        QCOMPARE(read.last().LastName, QStringLiteral("Rossi"));
        QStringList names, partly;
        for (const SkippedItem &s : skipped) {
            (s.partly ? partly : names) << s.file;
            QVERIFY2(!s.reason.isEmpty(), qPrintable(s.file));
        }
        // The good cards were read, their home address and their note told
        // as not taken.
        QCOMPARE(partly, root ? QStringList({"1-good.vcf", "1-good.vcf", "5-huge.vcf", "6-locked.vcf", "6-locked.vcf", "8-good.vcf",
                                             "8-good.vcf"})
                              : QStringList({"1-good.vcf", "1-good.vcf", "5-huge.vcf", "8-good.vcf", "8-good.vcf"}));
        QStringList expected{QStringLiteral("2-event.vcf"), QStringLiteral("3-cut.vcf"), QStringLiteral("4-binary.vcf")};
        if (!root)
            expected << QStringLiteral("6-locked.vcf");
        expected << QStringLiteral("7-empty.vcf");
        QCOMPARE(names, expected);
        QCOMPARE(progress.mid(0, 2), (QList<int>{1, 8}));
        QCOMPARE(progress.mid(14, 2), (QList<int>{8, 8}));
        QFile::setPermissions(folders.contacts + QStringLiteral("/6-locked.vcf"),
                              QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        QCOMPARE(DesktopFolders::snapshot(folders.contacts), before);
    }

    void addingWritesOneNewFileWhole()
    {
        DesktopFolders folders;
        DesktopFolders::write(folders.contacts + QStringLiteral("/taken.vcf"), "keep");
        auto folder = OutlookFolder::open(OutlookFolderKind::Contacts);
        QVERIFY(folder);
        QString why;
        QVERIFY(!folder->addItem(QStringLiteral("taken"), QStringLiteral("other"), &why));
        QVERIFY(!why.isEmpty());
        QCOMPARE(DesktopFolders::read(folders.contacts + QStringLiteral("/taken.vcf")), QByteArray("keep"));
        QVERIFY(folder->addItem(QStringLiteral("new-one"), QStringLiteral("text \u00e8"), &why));
        QCOMPARE(DesktopFolders::read(folders.contacts + QStringLiteral("/new-one.vcf")), QStringLiteral("text \u00e8").toUtf8());
        QCOMPARE(QDir(folders.contacts).entryList(QDir::Files | QDir::Hidden).size(), 2);
    }

    void addingToAFolderThatTakesNoFileFails()
    {
        DesktopFolders folders;
        auto folder = OutlookFolder::open(OutlookFolderKind::Calendar);
        QVERIFY(folder);
        QFile::setPermissions(folders.calendar, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
        if (QFileInfo(folders.calendar).isWritable())
            QSKIP("running with rights that ignore the folder's permissions");
        QString why;
        QVERIFY(!folder->addItem(QStringLiteral("x"), QStringLiteral("BEGIN:VCALENDAR"), &why));
        QVERIFY(!why.isEmpty());
        QFile::setPermissions(folders.calendar, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        QVERIFY(QDir(folders.calendar).entryList(QDir::Files | QDir::Hidden).isEmpty());
    }

    void cardOfAKhardContact()
    {
        const auto c = firstContact(QString::fromUtf8(KhardCard));
        QVERIFY(c);
        QCOMPARE(c->FirstName, QStringLiteral("Mario"));
        QCOMPARE(c->LastName, QStringLiteral("Rossi"));
        QCOMPARE(c->FullName, QStringLiteral("Mario Rossi"));
        QCOMPARE(c->CompanyName, QStringLiteral("Rossi & Figli"));
        QCOMPARE(c->BusinessAddressStreet, QStringLiteral("Via Po 2"));
        QCOMPARE(c->BusinessAddressCity, QStringLiteral("Torino"));
        QCOMPARE(c->BusinessAddressPostalCode, QStringLiteral("10100"));
        QCOMPARE(c->BusinessAddressCountry, QStringLiteral("Italia"));
        QCOMPARE(c->HomeTelephoneNumber, QStringLiteral("02 1234567"));
        QCOMPARE(c->BusinessTelephoneNumber, QStringLiteral("011 7654321"));
        QCOMPARE(c->MobileTelephoneNumber, QStringLiteral("+39 333 1234567"));
        QCOMPARE(c->BusinessFaxNumber, QStringLiteral("011 7654322"));
        QCOMPARE(c->HomeFaxNumber, QStringLiteral("02 1234568"));
        QCOMPARE(c->Email1Address, QStringLiteral("mario@example.org"));
        QCOMPARE(c->Email2Address, QStringLiteral("second@example.org"));
        QCOMPARE(c->WebPage, QStringLiteral("https://example.org/mario"));
        QCOMPARE(c->User1, QStringLiteral("Amici"));
    }

    void cardsOfOtherVersions()
    {
        // 2.1 bare parameters; an untyped number is the home number.
        auto c = firstContact(QStringLiteral("BEGIN:VCARD\r\nVERSION:2.1\r\nN:Bianchi;Anna\r\n"
                                                        "TEL;CELL;VOICE:333\r\nTEL:0612\r\nTEL;FAX:0613\r\nEND:VCARD\r\n"));
        QVERIFY(c);
        QCOMPARE(c->LastName, QStringLiteral("Bianchi"));
        QCOMPARE(c->MobileTelephoneNumber, QStringLiteral("333"));
        QCOMPARE(c->HomeTelephoneNumber, QStringLiteral("0612"));
        QCOMPARE(c->BusinessFaxNumber, QStringLiteral("0613"));
        // 4.0: quoted type lists, tel: URIs, no N.
        c = firstContact(QStringLiteral("BEGIN:VCARD\nVERSION:4.0\nFN:Solo Nome\n"
                                                   "TEL;VALUE=uri;TYPE=\"cell,voice\":tel:+39-333\nEND:VCARD\n"));
        QVERIFY(c);
        // The URI whole: it is cleaned where it goes to the phone.
        QCOMPARE(c->MobileTelephoneNumber, QStringLiteral("tel:+39-333"));
        QCOMPARE(c->LastName, QStringLiteral("Solo Nome"));
        // An empty N (vCard 4.0) names the card by FN too, unless FN is only
        // its company; a card without FN has the full name of its N.
        c = firstContact(QStringLiteral("BEGIN:VCARD\nVERSION:4.0\nN:;;;;\nFN:Solo Nome\nEND:VCARD\n"));
        QCOMPARE(c->LastName, QStringLiteral("Solo Nome"));
        c = firstContact(QStringLiteral("BEGIN:VCARD\nVERSION:3.0\nN:;;;;\nFN:Acme\nORG:Acme;\nEND:VCARD\n"));
        QCOMPARE(c->LastName, QString());
        QCOMPARE(c->CompanyName, QStringLiteral("Acme"));
        c = firstContact(QStringLiteral("BEGIN:VCARD\nVERSION:2.1\nN:Rossi;Anna\nEND:VCARD\n"));
        QCOMPARE(c->FullName, QStringLiteral("Anna Rossi"));
        // Two cards in a file: two contacts.
        const QList<ContactCards::ReadContact> two =
            ContactCards::contactsOf(QStringLiteral("BEGIN:VCARD\nN:Uno;;\nEND:VCARD\nBEGIN:VCARD\nN:Due;;\nEND:VCARD\n"));
        QCOMPARE(two.size(), 2);
        QCOMPARE(two.at(0).contact.LastName, QStringLiteral("Uno"));
        QCOMPARE(two.at(1).contact.LastName, QStringLiteral("Due"));
        // Each card unescaped by its own version: in 2.1 a backslash is
        // text and only ";" inside a part is escaped; the company keeps its
        // unit; a tel: URI in upper case is kept whole too.
        c = firstContact(QStringLiteral("BEGIN:VCARD\r\nVERSION:2.1\r\nN:c:\\dir;Anna\\;Maria\r\n"
                                                   "ORG:A/S \\ B;Sales\r\nTEL;CELL:TEL:+7495\r\nEND:VCARD\r\n"));
        QVERIFY(c);
        QCOMPARE(c->LastName, QStringLiteral("c:\\dir"));
        QCOMPARE(c->FirstName, QStringLiteral("Anna;Maria"));
        QCOMPARE(c->CompanyName, QStringLiteral("A/S \\ B;Sales"));
        QCOMPARE(c->MobileTelephoneNumber, QStringLiteral("TEL:+7495"));
    }

    void contactRoundTrip()
    {
        const OutlookContact c = fullContact();
        const QString card = ContactCards::cardOf(c, QStringLiteral("uid-1"));
        QVERIFY(card.startsWith(QStringLiteral("BEGIN:VCARD\r\nVERSION:3.0\r\nUID:uid-1\r\n")));
        QVERIFY(card.contains(QStringLiteral("\r\nTEL;TYPE=CELL,VOICE:+393331234567\r\n")));
        QVERIFY(card.contains(QStringLiteral("\r\nN:Rossi\\; Jr\\, \\\\ \u00e8;Mario;;;\r\n")));
        QVERIFY(!card.contains(QRegularExpression(QStringLiteral("[^\r]\n"))));
        const auto back = firstContact(card);
        QVERIFY(back);
        QCOMPARE(back->FirstName, c.FirstName);
        QCOMPARE(back->LastName, c.LastName);
        QCOMPARE(back->FullName, c.FirstName + u' ' + c.LastName);
        for (auto field : {&OutlookContact::CompanyName, &OutlookContact::BusinessAddressStreet,
                           &OutlookContact::BusinessAddressCity, &OutlookContact::BusinessAddressPostalCode,
                           &OutlookContact::BusinessAddressCountry, &OutlookContact::HomeTelephoneNumber,
                           &OutlookContact::BusinessTelephoneNumber, &OutlookContact::MobileTelephoneNumber,
                           &OutlookContact::BusinessFaxNumber, &OutlookContact::HomeFaxNumber,
                           &OutlookContact::Email1Address, &OutlookContact::Email2Address, &OutlookContact::WebPage,
                           &OutlookContact::User1})
            QCOMPARE(*back.*field, c.*field);
        // The company's department a unit of ORG, a comma in it text.
        OutlookContact units = c;
        units.CompanyName = QStringLiteral("Studio Bianchi, Rossi & C.;Contabilit\u00e0");
        const QString withUnits = ContactCards::cardOf(units, QStringLiteral("uid-2"));
        QVERIFY(withUnits.contains(QStringLiteral("\r\nORG:Studio Bianchi\\, Rossi & C.;Contabilit\u00e0\r\n")));
        QCOMPARE(firstContact(withUnits)->CompanyName, units.CompanyName);
        // Empty properties are not written; a card always has a FN.
        OutlookContact company;
        company.CompanyName = QStringLiteral("Ditta");
        const QString small = ContactCards::cardOf(company, QStringLiteral("u"));
        QVERIFY(small.contains(QStringLiteral("\r\nFN:Ditta\r\n")));
        QVERIFY(!small.contains(QStringLiteral("TEL")));
        QVERIFY(!small.contains(QStringLiteral("EMAIL")));
    }

    void eventOfOtherClients_data()
    {
        QTest::addColumn<QByteArray>("zone");
        QTest::newRow("Rome") << QByteArray("Europe/Rome");
        QTest::newRow("New York") << QByteArray("America/New_York");
    }
    void eventOfOtherClients()
    {
        QFETCH(QByteArray, zone);
        TimeZoneScope scope(zone.constData());
        // A khal event with its zone, a reminder, a moved occurrence and a
        // rule of every second week until the end of June.
        const QString khal = QStringLiteral(
            "BEGIN:VCALENDAR\nVERSION:2.0\nPRODID:-//khal//EN\n"
            "BEGIN:VTIMEZONE\nTZID:Europe/Rome\nBEGIN:STANDARD\nDTSTART:19701025T030000\n"
            "RRULE:FREQ=YEARLY;BYDAY=-1SU;BYMONTH=10\nTZOFFSETFROM:+0200\nTZOFFSETTO:+0100\nEND:STANDARD\n"
            "BEGIN:DAYLIGHT\nDTSTART:19700329T020000\nRRULE:FREQ=YEARLY;BYDAY=-1SU;BYMONTH=3\nTZOFFSETFROM:+0100\n"
            "TZOFFSETTO:+0200\nEND:DAYLIGHT\nEND:VTIMEZONE\n"
            "BEGIN:VEVENT\nSUMMARY:Riunione\\, settimanale\nDTSTART;TZID=Europe/Rome:20240311T090000\n"
            "DTEND;TZID=Europe/Rome:20240311T100000\nRRULE:FREQ=WEEKLY;INTERVAL=2;BYDAY=MO,WE,SU;UNTIL=20240630T000000Z\n"
            "UID:k1\nBEGIN:VALARM\nACTION:DISPLAY\nTRIGGER:-PT10M\nEND:VALARM\nEND:VEVENT\n"
            "BEGIN:VEVENT\nRECURRENCE-ID;TZID=Europe/Rome:20240313T090000\nSUMMARY:moved\n"
            "DTSTART;TZID=Europe/Rome:20240313T110000\nUID:k1\nEND:VEVENT\nEND:VCALENDAR\n");
        const QList<ReadAppointment> both = CalendarFileReader::appointmentsOf(khal, 50);
        QCOMPARE(both.size(), 2);
        const ReadAppointment &r = both.first();
        const OutlookAppointment &a = r.appointment;
        QCOMPARE(a.Subject, QStringLiteral("Riunione, settimanale"));
        const auto inRome = [](int month, int day, int hour) {
            return QDateTime(QDate(2024, month, day), QTime(hour, 0), QTimeZone("Europe/Rome")).toLocalTime();
        };
        QCOMPARE(a.Start, inRome(3, 11, 9));
        QCOMPARE(a.Start.secsTo(a.End), 3600);
        QVERIFY(a.ReminderSet);
        QVERIFY(a.IsRecurring);
        QCOMPARE(a.RecurrenceType, int(Recurrence::Weekly));
        QCOMPARE(a.DayOfWeekMask, Recurrence::Monday | Recurrence::Wednesday | Recurrence::Sunday);
        // What the pattern leaves out: the interval, the end, the moved one.
        QVERIFY(r.repeats && !r.patternExact && r.ends && r.exceptions);
        // Every second week's Monday, Wednesday and Sunday at 9 in Rome,
        // after the change to summer time too, but the moved Wednesday.
        QCOMPARE(startsOf(r).mid(0, 4), (QList<QDateTime>{inRome(3, 11, 9), inRome(3, 17, 9), inRome(3, 25, 9), inRome(3, 27, 9)}));
        QVERIFY(startsOf(r).contains(inRome(4, 8, 9)));
        QCOMPARE(r.occurrences.last().start, inRome(6, 23, 9));
        QCOMPARE(r.occurrences.size(), 23);
        // The moved occurrence is an appointment of its own.
        QCOMPARE(both.last().appointment.Subject, QStringLiteral("moved"));
        QCOMPARE(both.last().appointment.Start, inRome(3, 13, 11));
        QVERIFY(!both.last().repeats);

        // UTC, whole days, durations.
        auto one = firstOf(QStringLiteral(
            "BEGIN:VCALENDAR\r\nBEGIN:VEVENT\r\nDTSTART:20240311T080000Z\r\nDURATION:PT1H30M\r\n"
            "RRULE:FREQ=MONTHLY;BYDAY=2TU\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n"));
        QVERIFY(one);
        QCOMPARE(one->appointment.Start, QDateTime(QDate(2024, 3, 11), QTime(8, 0), Qt::UTC).toLocalTime());
        QCOMPARE(one->appointment.Start.secsTo(one->appointment.End), 5400);
        QVERIFY(!one->appointment.ReminderSet);
        QCOMPARE(one->appointment.RecurrenceType, int(Recurrence::MonthNth));
        one = firstOf(QStringLiteral(
            "BEGIN:VCALENDAR\nBEGIN:VEVENT\nDTSTART;VALUE=DATE:20240311\nRRULE:FREQ=WEEKLY\nEND:VEVENT\nEND:VCALENDAR\n"));
        QVERIFY(one);
        QCOMPARE(one->appointment.Start, QDateTime(QDate(2024, 3, 11), QTime(0, 0)));
        QCOMPARE(one->appointment.End, QDateTime(QDate(2024, 3, 12), QTime(0, 0)));
        QCOMPARE(one->appointment.DayOfWeekMask, int(Recurrence::Monday));
        QVERIFY(one->patternExact && !one->ends);
        // A zone nobody knows is local time.
        one = firstOf(QStringLiteral(
            "BEGIN:VCALENDAR\nBEGIN:VEVENT\nDTSTART;TZID=Mars/Olympus:20240311T090000\nRRULE:FREQ=HOURLY\n"
            "END:VEVENT\nEND:VCALENDAR\n"));
        QVERIFY(one);
        QCOMPARE(one->appointment.Start, QDateTime(QDate(2024, 3, 11), QTime(9, 0)));
        QCOMPARE(one->appointment.RecurrenceType, -1);
        QVERIFY(!one->patternExact);

        QString why;
        QVERIFY(!firstOf(QStringLiteral("BEGIN:VCARD\nEND:VCARD\n"), &why));
        QVERIFY(!why.isEmpty());
        why.clear();
        QVERIFY(!firstOf(QStringLiteral("BEGIN:VCALENDAR\nBEGIN:VTODO\nEND:VTODO\nEND:VCALENDAR\n"), &why));
        QVERIFY(!why.isEmpty());
        why.clear();
        QVERIFY(!firstOf(QStringLiteral("BEGIN:VCALENDAR\nBEGIN:VEVENT\nDTSTART:2024\nEND:VEVENT\nEND:VCALENDAR\n"), &why));
        QVERIFY(!why.isEmpty());
    }

    // What the reader tells of a rule beyond the pattern fields; the
    // event starts on Friday 15 March 2024 at 9 (floating).
    void repeatsAsRead_data()
    {
        QTest::addColumn<QString>("lines");
        QTest::addColumn<int>("type");
        QTest::addColumn<bool>("exact");
        QTest::addColumn<bool>("ends");
        QTest::addColumn<bool>("exceptions");
        QTest::addColumn<int>("occurrences");
        QTest::newRow("monthly on its own day") << "RRULE:FREQ=MONTHLY;BYMONTHDAY=15" << int(Recurrence::Monthly) << true << false << false << 0;
        QTest::newRow("monthly on two days") << "RRULE:FREQ=MONTHLY;BYMONTHDAY=1,15" << int(Recurrence::Monthly) << false << false << false << 0;
        QTest::newRow("yearly on its own date") << "RRULE:FREQ=YEARLY;BYMONTH=3;BYMONTHDAY=15" << int(Recurrence::Yearly) << true << false << false << 0;
        QTest::newRow("yearly in another month") << "RRULE:FREQ=YEARLY;BYMONTH=4" << int(Recurrence::Yearly) << false << false << false << 0;
        // Every weekday, as some programs write it: the weekly rule on those days.
        QTest::newRow("daily on weekdays") << "RRULE:FREQ=DAILY;BYDAY=MO,TU,WE,TH,FR" << int(Recurrence::Weekly) << true << false << false << 0;
        QTest::newRow("daily on weekdays, 5 times")
            << "RRULE:FREQ=DAILY;BYDAY=MO,TU,WE,TH,FR;COUNT=5" << int(Recurrence::Weekly) << true << true << false << 5;
        QTest::newRow("daily on weekdays, every second day")
            << "RRULE:FREQ=DAILY;INTERVAL=2;BYDAY=MO,TU,WE,TH,FR" << int(Recurrence::Daily) << false << false << false << 0;
        QTest::newRow("daily on weekdays in March") << "RRULE:FREQ=DAILY;BYMONTH=3;BYDAY=MO,TU,WE,TH,FR" << int(Recurrence::Daily)
                                                    << false << false << false << 0;
        QTest::newRow("daily on the second Monday") << "RRULE:FREQ=DAILY;BYDAY=2MO" << int(Recurrence::Daily) << false << false << false << 0;
        QTest::newRow("weekly three times") << "RRULE:FREQ=WEEKLY;COUNT=3" << int(Recurrence::Weekly) << true << true << false << 3;
        QTest::newRow("more than the slots") << "RRULE:FREQ=DAILY;COUNT=51" << int(Recurrence::Daily) << true << true << false << 0;
        QTest::newRow("as many as the slots") << "RRULE:FREQ=DAILY;COUNT=52\nEXDATE:20240316T090000,20240317T090000"
                                              << int(Recurrence::Daily) << true << true << true << 50;
        QTest::newRow("a whole day taken out") << "RRULE:FREQ=HOURLY;INTERVAL=12;COUNT=4\nEXDATE;VALUE=DATE:20240316"
                                               << -1 << false << true << true << 2;
        QTest::newRow("dates alone") << "RDATE:20240401T090000,20240501T090000" << int(Recurrence::Daily) << false << true << false << 3;
        // Its start and its dates: 50 are counted, 51 are more than the slots.
        const auto dates = [](int count) {
            QStringList all;
            for (int i = 1; i <= count; ++i)
                all << QDate(2024, 4, 1).addDays(i).toString(u"yyyyMMdd'T090000'");
            return QStringLiteral("RDATE:") + all.join(u',');
        };
        QTest::newRow("dates alone, as many as the slots") << dates(49) << int(Recurrence::Daily) << false << true << false << 50;
        QTest::newRow("dates alone, one more than the slots") << dates(50) << int(Recurrence::Daily) << false << true << false << 0;
        QTest::newRow("a rule libical cannot read") << "RRULE:FREQ=FORTNIGHTLY" << int(Recurrence::Daily) << false << false << false << 0;
        QTest::newRow("two rules") << "RRULE:FREQ=WEEKLY;COUNT=2\nRRULE:FREQ=MONTHLY;COUNT=2" << int(Recurrence::Weekly) << false << false << false << 0;
        // libical misreads these: days of the month without months in the
        // start's month alone, an interval over 32 767 wrapped (to one
        // here), a week number's days as the start's weekday alone, BYSETPOS
        // in a week ignored, days from a month's end in a daily rule never
        // found. Read right, or not split.
        QTest::newRow("yearly on a day of every month") << "RRULE:FREQ=YEARLY;BYMONTHDAY=15;COUNT=3" << int(Recurrence::Yearly) << false
                                                        << true << false << 3;
        QTest::newRow("every 65 537 days, not every day")
            << "RRULE:FREQ=DAILY;INTERVAL=65537;COUNT=2" << int(Recurrence::Daily) << false << true << false << 2;
        QTest::newRow("every 65 537 days, for ever") << "RRULE:FREQ=DAILY;INTERVAL=65537" << int(Recurrence::Daily) << false << false
                                                     << false << 0;
        QTest::newRow("a week number's every day") << "RRULE:FREQ=YEARLY;BYWEEKNO=12;COUNT=3" << int(Recurrence::Yearly) << false << true
                                                   << false << 0;
        QTest::newRow("the last of Monday and Friday of a week")
            << "RRULE:FREQ=WEEKLY;BYDAY=MO,FR;BYSETPOS=-1;COUNT=3" << int(Recurrence::Weekly) << false << true << false << 0;
        QTest::newRow("daily on the last day of the month")
            << "RRULE:FREQ=DAILY;BYMONTHDAY=-1;COUNT=3" << int(Recurrence::Daily) << false << true << false << 0;
        QTest::newRow("the 1st if the year's first Tuesday")
            << "RRULE:FREQ=YEARLY;BYMONTHDAY=1;BYDAY=1TU;COUNT=2" << int(Recurrence::YearNth) << false << true << false << 0;
        // libical would look for these through the centuries.
        QTest::newRow("every second, never") << "RRULE:FREQ=SECONDLY;BYMONTH=2;BYMONTHDAY=30;UNTIL=20991231T000000Z"
                                             << -1 << false << true << false << 0;
        QTest::newRow("every hour, never") << "RRULE:FREQ=HOURLY;BYMONTH=2;BYMONTHDAY=30;COUNT=3" << -1 << false << true << false << 0;
    }
    void repeatsAsRead()
    {
        QFETCH(QString, lines);
        QFETCH(int, type);
        QFETCH(bool, exact);
        QFETCH(bool, ends);
        QFETCH(bool, exceptions);
        QFETCH(int, occurrences);
        QElapsedTimer clock;
        clock.start();
        const auto read = firstOf(QStringLiteral("BEGIN:VCALENDAR\nBEGIN:VEVENT\nUID:r\nSUMMARY:Ripetuto\nDTSTART:20240315T090000\n")
                                  + lines + QStringLiteral("\nEND:VEVENT\nEND:VCALENDAR\n"));
        QVERIFY(read);
        QVERIFY(read->repeats);
        QCOMPARE(read->appointment.RecurrenceType, type);
        QCOMPARE(read->patternExact, exact);
        QCOMPARE(read->ends, ends);
        QCOMPARE(read->exceptions, exceptions);
        QCOMPARE(read->occurrences.size(), occurrences);
        if (occurrences > 0)
            QCOMPARE(read->occurrences.first().start, QDateTime(QDate(2024, 3, 15), QTime(9, 0)));
        // Never a long walk through the centuries: a few steps of libical's.
        QVERIFY2(clock.elapsed() < 20000, qPrintable(QString::number(clock.elapsed())));
    }

    // A series reaching past the year 2582, where libical's iterator stops
    // as at a series' end (40 days read as 12, five years as three), or
    // ending in that year, or stepping further than libical keeps (an
    // interval over 32 767 wraps): read whole, every start as
    // python3-dateutil gives it, while the phone can hold its dates; one
    // whose COUNT goes on past the year 9999 is split up to the end of that
    // year, and named cut there.
    void aSeriesPastTheYear2582IsReadWholeOrCut_data()
    {
        QTest::addColumn<QByteArray>("start");
        QTest::addColumn<QByteArray>("rule");
        QTest::addColumn<int>("occurrences");
        QTest::addColumn<bool>("cut");
        QTest::newRow("daily, 40 from 20 December 2582") << QByteArray("25821220T090000") << QByteArray("FREQ=DAILY;COUNT=40") << 40 << false;
        QTest::newRow("yearly, 5 from 2580") << QByteArray("25800101T090000") << QByteArray("FREQ=YEARLY;COUNT=5") << 5 << false;
        QTest::newRow("every 250 years, 40 from the year 1")
            << QByteArray("00010101T090000") << QByteArray("FREQ=YEARLY;INTERVAL=250;COUNT=40") << 40 << false;
        QTest::newRow("daily from 28 December 2582 to 4 January 2583")
            << QByteArray("25821228T090000") << QByteArray("FREQ=DAILY;UNTIL=25830104T235959") << 8 << false;
        QTest::newRow("the last Sunday of 12 months from June 2582")
            << QByteArray("25820601T090000") << QByteArray("FREQ=MONTHLY;BYDAY=-1SU;COUNT=12") << 12 << false;
        QTest::newRow("29 February, 3 times from 2580")
            << QByteArray("25800229T090000") << QByteArray("FREQ=YEARLY;BYMONTH=2;BYMONTHDAY=29;COUNT=3") << 3 << false;
        QTest::newRow("Mondays and Thursdays from 3000") << QByteArray("30000102T090000") << QByteArray("FREQ=WEEKLY;BYDAY=MO,TH;COUNT=10")
                                                         << 10 << false;
        QTest::newRow("every second day to the end of 9999")
            << QByteArray("99991201T090000") << QByteArray("FREQ=DAILY;INTERVAL=2;UNTIL=99991231T235959") << 16 << false;
        QTest::newRow("daily past the year 9999") << QByteArray("99991229T090000") << QByteArray("FREQ=DAILY;COUNT=4") << 3 << true;
        QTest::newRow("yearly, 20 from 9990") << QByteArray("99900101T090000") << QByteArray("FREQ=YEARLY;COUNT=20") << 10 << true;
        QTest::newRow("every 7 years past 2582") << QByteArray("25700101T090000") << QByteArray("FREQ=YEARLY;INTERVAL=7;COUNT=5") << 5
                                                 << false;
        QTest::newRow("every 7 weeks to June 2582")
            << QByteArray("25811219T090000") << QByteArray("FREQ=WEEKLY;INTERVAL=7;UNTIL=25820630T235959") << 4 << false;
        QTest::newRow("every 7 months to the end of 2582")
            << QByteArray("25770501T090000") << QByteArray("FREQ=MONTHLY;INTERVAL=7;UNTIL=25821231T235959") << 10 << false;
        QTest::newRow("every 250 years, October 2401 to 2624")
            << QByteArray("24011001T090000") << QByteArray("FREQ=YEARLY;INTERVAL=250;BYMONTH=4,10;BYDAY=MO,FR,SA;UNTIL=26240101T000000")
            << 13 << false;
        QTest::newRow("every 30 days from December 2582") << QByteArray("25821201T090000") << QByteArray("FREQ=DAILY;INTERVAL=30;COUNT=5")
                                                          << 5 << false;
        QTest::newRow("every 5 months from a 31st") << QByteArray("25800131T090000") << QByteArray("FREQ=MONTHLY;INTERVAL=5;COUNT=6") << 6
                                                    << false;
        QTest::newRow("29 February every 100 years")
            << QByteArray("20000229T090000") << QByteArray("FREQ=YEARLY;INTERVAL=100;BYMONTH=2;BYMONTHDAY=29;COUNT=3") << 3 << false;
        QTest::newRow("every 4801 months on three days")
            << QByteArray("25800115T090000") << QByteArray("FREQ=MONTHLY;INTERVAL=4801;BYMONTHDAY=1,15,28;COUNT=7") << 7 << false;
        // A step of 4801 months from the 31st falls on 31 February 2424, which is no day.
        QTest::newRow("every 4801 months from a 31st")
            << QByteArray("20240131T090000") << QByteArray("FREQ=MONTHLY;INTERVAL=4801;COUNT=3") << 3 << false;
        // libical takes a yearly rule's days of the month in the start's month alone.
        QTest::newRow("yearly on the 1st of every month") << QByteArray("20240101T090000") << QByteArray("FREQ=YEARLY;BYMONTHDAY=1;COUNT=3")
                                                          << 3 << false;
        QTest::newRow("every 65 537 days") << QByteArray("20240101T090000") << QByteArray("FREQ=DAILY;INTERVAL=65537;COUNT=2") << 2 << false;
        QTest::newRow("every 146 097 days") << QByteArray("20240101T090000") << QByteArray("FREQ=DAILY;INTERVAL=146097;COUNT=3") << 3
                                            << false;
        QTest::newRow("every 40 000 weeks, none in the first")
            << QByteArray("25821228T090000") << QByteArray("FREQ=WEEKLY;INTERVAL=40000;BYDAY=MO,WE;COUNT=4") << 4 << false;
        QTest::newRow("every second week on Sunday, weeks from Sunday")
            << QByteArray("25821210T090000") << QByteArray("FREQ=WEEKLY;INTERVAL=2;BYDAY=SU;WKST=SU;COUNT=3") << 3 << false;
        QTest::newRow("every second week on Sunday from a Friday, weeks from Monday")
            << QByteArray("25821210T090000") << QByteArray("FREQ=WEEKLY;INTERVAL=2;BYDAY=SU;COUNT=3") << 3 << false;
        QTest::newRow("every 146 097 months, 4 times") << QByteArray("25750618T090000") << QByteArray("FREQ=MONTHLY;INTERVAL=146097;COUNT=4")
                                                       << 1 << true;
        QTest::newRow("every 1000 years, 20 times") << QByteArray("20000101T090000") << QByteArray("FREQ=YEARLY;INTERVAL=1000;COUNT=20")
                                                    << 8 << true;
    }
    void aSeriesPastTheYear2582IsReadWholeOrCut()
    {
        QFETCH(QByteArray, start);
        QFETCH(QByteArray, rule);
        QFETCH(int, occurrences);
        QFETCH(bool, cut);
        const auto read = firstOf(QStringLiteral("BEGIN:VCALENDAR\nBEGIN:VEVENT\nUID:s\nSUMMARY:Lontano\nDTSTART:%1\nRRULE:%2\n"
                                                 "END:VEVENT\nEND:VCALENDAR\n")
                                      .arg(QString::fromLatin1(start), QString::fromLatin1(rule)));
        QVERIFY(read);
        QVERIFY(read->ends);
        QCOMPARE(read->counted, cut ? SeriesCount::CutAtLastYear : SeriesCount::Whole);
        const QStringList starts = startTexts(*read);
        QCOMPARE(starts.size(), occurrences);
        std::optional<RepeatNote> note;
        const QList<OutlookAppointment> fitted = PhoneRepeats::fit(*read, 50, &note);
        QVERIFY(note);
        QCOMPARE(note->how, RepeatNote::Split);
        QCOMPARE(fitted.size(), occurrences);
        QCOMPARE(PhoneRepeats::textOf(*note), cut ? QStringLiteral("Lontano (as %1 single alarms, cut at the end of the year 9999)").arg(occurrences)
                                                  : QStringLiteral("Lontano (as %1 single alarms)").arg(occurrences));
        PYTHON_WITH_OR_SKIP(python, QStringLiteral("dateutil"));
        const QList<DateutilSeries> expected =
            dateutilSeries(python, {QString::fromLatin1(start)}, {QString::fromLatin1(rule)}, 1000);
        QCOMPARE(expected.size(), 1);
        QCOMPARE(expected.first().cut, cut);
        QCOMPARE(starts, expected.first().starts);
    }

    // Random series that end (seeded), starting before, near and past the
    // year 2582, where libical's iterator stops, and up to the year 9999,
    // of every frequency down to a minute, with week numbers, days of the
    // year, positions and the week's first day: each read whole with every
    // start python3-dateutil gives, or to the end of the year 9999 and told
    // cut where its COUNT goes on past it, or not split at all where it has
    // more occurrences than asked for; a rule libical reads as another
    // series, or that takes too many steps to count, is set aside by name,
    // never split wrong. Every few weeks on Sunday from a Sunday, as Google
    // and Outlook write it, is never set aside. Then rules libical misreads
    // or looks for through the centuries: positions among times of a day
    // and among days of the month from its start and its end, numbered
    // weekdays of weekly and daily rules, days of the month its months may
    // not have.
    void randomSeriesAsDateutilReadsThem()
    {
        PYTHON_WITH_OR_SKIP(python, QStringLiteral("dateutil"));
        constexpr int Rules = 600;
        constexpr int Limit = 300;
        QRandomGenerator random(102);
        const auto pick = [&random](const QList<int> &from) { return from.at(random.bounded(int(from.size()))); };
        const auto someOf = [&random](int first, int last, int most) {
            QList<int> values;
            for (int n = random.bounded(1, most + 1); n > 0; --n)
                if (const int v = random.bounded(first, last + 1); !values.contains(v))
                    values.append(v);
            std::sort(values.begin(), values.end());
            QStringList text;
            for (int v : values)
                text << QString::number(v);
            return text.join(u',');
        };
        static const QStringList Days{QStringLiteral("MO"), QStringLiteral("TU"), QStringLiteral("WE"), QStringLiteral("TH"),
                                      QStringLiteral("FR"), QStringLiteral("SA"), QStringLiteral("SU")};
        static const QStringList Frequencies{QStringLiteral("DAILY"), QStringLiteral("WEEKLY"), QStringLiteral("MONTHLY"),
                                             QStringLiteral("YEARLY")};
        const auto weekdays = [&] { return Days.at(random.bounded(7)) + u',' + Days.at(random.bounded(7)); };
        const auto end = [&](int year) {
            return random.bounded(2) ? QStringLiteral("COUNT=%1").arg(random.bounded(1, 13))
                                     : QStringLiteral("UNTIL=")
                    + QDate(std::min(9999, year + pick({0, 1, 5, 40, 300, 3000})), 12, 31).toString(u"yyyyMMdd")
                    + QStringLiteral("T235959");
        };
        QStringList starts;
        QStringList rules;
        QList<int> sundays;  // the rules of every few weeks on Sunday from a Sunday
        for (int i = 0; i < Rules; ++i) {
            // Before, around and past 2582, and near the year 9999.
            const int year = pick({0, 1, 1, 1, 2, 3}) == 0 ? random.bounded(1800, 2500)
                : random.bounded(2) ? random.bounded(2540, 2640)
                                    : random.bounded(2583, 10000);
            const int month = random.bounded(1, 13);
            const QDate day(year, month, random.bounded(1, 29) + (random.bounded(8) == 0 ? 3 : 0));
            QDate start = day.isValid() ? day : QDate(year, month, 28);
            QStringList parts;
            const int shape = random.bounded(10);
            if (shape == 0) {
                // Every few weeks on Sunday from a Sunday, the week's first day as written or not.
                start = start.addDays(-(start.dayOfWeek() % 7));
                parts << QStringLiteral("FREQ=WEEKLY") << QStringLiteral("INTERVAL=%1").arg(random.bounded(2, 53))
                      << QStringLiteral("BYDAY=SU");
                if (const int weekStart = random.bounded(3); weekStart > 0)
                    parts << (weekStart == 1 ? QStringLiteral("WKST=SU") : QStringLiteral("WKST=MO"));
                sundays << i;
            } else if (shape == 1) {
                // Week numbers, those whose days may lie in another year among them.
                parts << QStringLiteral("FREQ=YEARLY") << QStringLiteral("BYWEEKNO=%1").arg(pick({52, 53, -1, 1, random.bounded(2, 52)}))
                      << QStringLiteral("BYDAY=") + weekdays();
            } else if (shape == 2) {
                // Days of the year, some with their month.
                parts << QStringLiteral("FREQ=YEARLY");
                if (random.bounded(2)) {
                    const int month = random.bounded(1, 13);
                    parts << QStringLiteral("BYMONTH=%1").arg(month)
                          << QStringLiteral("BYYEARDAY=%1").arg(QDate(2023, month, 1).dayOfYear() + random.bounded(1, 27));
                } else {
                    parts << QStringLiteral("BYYEARDAY=") + (random.bounded(2) ? someOf(1, 365, 3) : QStringLiteral("-%1").arg(random.bounded(1, 366)));
                }
            } else if (shape == 3) {
                // A position among the weekdays of a month or a year.
                parts << QStringLiteral("FREQ=") + (random.bounded(2) ? QStringLiteral("MONTHLY") : QStringLiteral("YEARLY"))
                      << QStringLiteral("BYDAY=") + weekdays() << QStringLiteral("BYSETPOS=%1").arg(pick({1, 2, -1}));
                if (random.bounded(3) == 0)
                    parts << QStringLiteral("BYMONTH=") + someOf(1, 12, 3);
            } else if (shape == 4) {
                // By the hour at hours of a day, or every few hours or minutes.
                if (random.bounded(3) == 0)
                    parts << QStringLiteral("FREQ=HOURLY") << QStringLiteral("BYHOUR=") + someOf(0, 23, 2);
                else
                    parts << (random.bounded(4) ? QStringLiteral("FREQ=HOURLY") : QStringLiteral("FREQ=MINUTELY"))
                          << QStringLiteral("INTERVAL=%1").arg(pick({1, 5, 25, 40000}));
            } else {
                const QString frequency = Frequencies.at(random.bounded(4));
                parts << QStringLiteral("FREQ=") + frequency;
                if (random.bounded(3) > 0)
                    parts << QStringLiteral("INTERVAL=%1").arg(pick({2, 3, 5, 7, 12, 30, 100, 250, 400, 1000, 4801, 40000, 146097,
                                                                     random.bounded(1, 60)}));
                if (random.bounded(4) == 0)
                    parts << QStringLiteral("BYMONTH=") + someOf(1, 12, 3);
                if (frequency != QStringLiteral("WEEKLY") && random.bounded(5) == 0)
                    parts << QStringLiteral("BYMONTHDAY=") + someOf(1, 28, 3);
                if (random.bounded(4) == 0) {
                    if (frequency == QStringLiteral("MONTHLY") && random.bounded(2))
                        parts << QStringLiteral("BYDAY=%1%2").arg(pick({1, 2, -1})).arg(Days.at(random.bounded(7)));
                    else
                        parts << QStringLiteral("BYDAY=") + weekdays();
                }
            }
            if (shape > 0 && random.bounded(4) == 0)
                parts << QStringLiteral("WKST=") + Days.at(random.bounded(7));
            parts << end(start.year());
            starts << start.toString(u"yyyyMMdd'T120000'");
            rules << parts.join(u';');
        }
        // Then rules libical misreads or searches long, drawn apart: a
        // position among times of a day, or among days of the month
        // counted from its start, its end or both; a numbered weekday of a
        // weekly or daily rule (RFC 5545 has none); days of the month its
        // months may not have, and months a monthly or yearly step may
        // never reach.
        constexpr int MoreRules = 200;
        random.seed(117);
        const auto monthDays = [&] {
            const int sign = std::min(2, random.bounded(4));  // from the start, from the end, both
            QStringList days;
            // Both: a day from the start and one from the end that meet in
            // some months of 28 to 31 days, and maybe another.
            if (sign == 2)
                days << QString::number(random.bounded(28, 32)) << QString::number(-random.bounded(1, 5));
            for (int n = random.bounded(sign == 2 ? 0 : 1, 3); n > 0; --n) {
                const int day = random.bounded(1, 32);
                const bool fromEnd = sign == 1 || (sign == 2 && random.bounded(2));
                if (const QString text = QString::number(fromEnd ? -day : day); !days.contains(text))
                    days << text;
            }
            return days.join(u',');
        };
        for (int i = 0; i < MoreRules; ++i) {
            const int year = random.bounded(2) ? random.bounded(1900, 2600) : random.bounded(2540, 2640);
            const int month = random.bounded(1, 13);
            QDate start(year, month, random.bounded(1, 29));
            QStringList parts;
            QString ending = end(year);
            switch (random.bounded(4)) {
            case 0: {
                const QString frequency = Frequencies.at(random.bounded(4));
                parts << QStringLiteral("FREQ=") + frequency;
                if (frequency != u"DAILY" || random.bounded(2))
                    parts << QStringLiteral("BYDAY=") + weekdays();
                const int times = random.bounded(1, 8);
                if (times & 1)
                    parts << QStringLiteral("BYHOUR=") + someOf(0, 23, 2);
                if (times & 2)
                    parts << QStringLiteral("BYMINUTE=") + someOf(0, 59, 2);
                if (times & 4)
                    parts << QStringLiteral("BYSECOND=") + someOf(0, 59, 2);
                // A position a day or a week may have (dateutil looks for
                // one past them to its year 9999).
                parts << QStringLiteral("BYSETPOS=%1")
                             .arg(frequency == u"DAILY" || frequency == u"WEEKLY" ? pick({1, -1}) : pick({1, 2, -1, -2}));
                break;
            }
            case 1: {
                // A position among them (dateutil looks for one past them to its year 9999).
                const QString days = monthDays();
                const int position = random.bounded(1, int(days.count(u',')) + 2);
                parts << QStringLiteral("FREQ=MONTHLY") << QStringLiteral("BYMONTHDAY=") + days
                      << QStringLiteral("BYSETPOS=%1").arg(random.bounded(2) ? position : -position);
                break;
            }
            case 2: {
                const QString numbered = QStringLiteral("%1%2").arg(pick({1, 2, -1})).arg(Days.at(random.bounded(7)));
                parts << (random.bounded(2) ? QStringLiteral("FREQ=WEEKLY") : QStringLiteral("FREQ=DAILY"))
                      << QStringLiteral("BYDAY=") + (random.bounded(2) ? numbered : Days.at(random.bounded(7)) + u',' + numbered);
                if (random.bounded(2))
                    parts << QStringLiteral("WKST=") + Days.at(random.bounded(7));
                break;
            }
            default: {
                // Monthly and yearly ones: where none ever comes, dateutil
                // walks to its year 9999, a daily one a day at a time.
                const QString frequency = random.bounded(2) ? QStringLiteral("MONTHLY") : QStringLiteral("YEARLY");
                parts << QStringLiteral("FREQ=") + frequency;
                if (frequency == u"MONTHLY" && random.bounded(2))
                    parts << QStringLiteral("INTERVAL=%1").arg(pick({2, 3, 4, 6, 12, 24, 4799, 4800}));
                if (frequency == u"YEARLY" && random.bounded(3) == 0)
                    parts << QStringLiteral("INTERVAL=%1").arg(pick({2, 4, 100, 400}));
                QList<int> months;
                for (int n = random.bounded(1, 4); n > 0; --n)
                    if (const int m = pick({2, 4, 6, 9, 11, 1, 3, 5}); !months.contains(m))
                        months << m;
                std::sort(months.begin(), months.end());
                QStringList monthTexts;
                for (int m : months)
                    monthTexts << QString::number(m);
                parts << QStringLiteral("BYMONTH=") + monthTexts.join(u',');
                if (random.bounded(3) > 0)
                    parts << QStringLiteral("BYMONTHDAY=%1").arg(pick({29, 30, 31, -30, -31}));
                else
                    start = QDate(year, pick({1, 3, 5, 7, 8, 10, 12}), pick({29, 30, 31}));
                if (random.bounded(3) > 0)
                    ending = QStringLiteral("UNTIL=") + QDate(year + pick({0, 1, 5, 40}), 12, 31).toString(u"yyyyMMdd")
                        + QStringLiteral("T235959");
                break;
            }
            }
            parts << ending;
            starts << start.toString(u"yyyyMMdd'T120000'");
            rules << parts.join(u';');
        }
        const QList<DateutilSeries> expected = dateutilSeries(python, starts, rules, Limit);
        QCOMPARE(expected.size(), Rules + MoreRules);

        QElapsedTimer clock;
        clock.start();
        QStringList wrong;
        int whole = 0;
        int cut = 0;
        int setAside = 0;
        for (int i = 0; i < Rules + MoreRules; ++i) {
            const std::optional<ReadAppointment> read =
                eventOf(QStringLiteral("DTSTART:%1\nRRULE:%2").arg(starts.at(i), rules.at(i)), Limit);
            QVERIFY(read);
            const DateutilSeries &want = expected.at(i);
            const QStringList got = startTexts(*read);
            const bool aside = read->counted == SeriesCount::RuleNotRead || read->counted == SeriesCount::TooManySteps;
            bool right = false;
            if (aside)
                right = !sundays.contains(i) && got.isEmpty();
            else if (want.more)
                right = read->counted == SeriesCount::MoreThanLimit && got.isEmpty();
            else if (want.cut && !want.starts.isEmpty())
                right = read->counted == SeriesCount::CutAtLastYear && got == want.starts;
            else
                right = (read->counted == SeriesCount::Whole || (want.cut && read->counted == SeriesCount::CutAtLastYear))
                    && got == want.starts;
            if (!right)
                wrong << starts.at(i) + u' ' + rules.at(i) + QStringLiteral("\n  read:     %1 ").arg(int(read->counted))
                        + got.join(u' ').left(160) + QStringLiteral("\n  dateutil: ")
                        + (want.more ? QStringLiteral("more") : (want.cut ? QStringLiteral("cut ") : QString()) + want.starts.join(u' ').left(160));
            if (i >= Rules)
                continue;
            whole += got.isEmpty() ? 0 : 1;
            cut += read->counted == SeriesCount::CutAtLastYear && !got.isEmpty() ? 1 : 0;
            setAside += aside ? 1 : 0;
        }
        QVERIFY2(wrong.isEmpty(), qPrintable(QString::number(wrong.size()) + u'\n' + wrong.mid(0, 8).join(u'\n')));
        QVERIFY2(whole > Rules / 2, qPrintable(QString::number(whole)));
        QVERIFY2(cut > 0, qPrintable(QString::number(cut)));
        QVERIFY2(setAside < Rules / 5, qPrintable(QString::number(setAside)));
        QVERIFY2(clock.elapsed() < 60000, qPrintable(QString::number(clock.elapsed())));
    }

    // Monthly and yearly rules whose days lie near the bounds of what their
    // day parts allow together (seeded): numbered weekdays to the 6th from
    // either end (of the month, or to the 53rd of the year), weekdays within
    // days of the month and positions to the 6th among them, days of the
    // month to the 31st from either end with a numbered weekday, days of the
    // year to the 366th from either end, months, and steps that reach some
    // years only (every 4, 28 or 400 years, every 12 or 48 months), each to an
    // UNTIL: each is read as python3-dateutil reads it, every start of a
    // rule that has some, and a rule that has none told so (counted whole,
    // none), never set aside as a rule not read.
    void rulesNearTheBoundsOfTheirDaysAsDateutilReadsThem()
    {
        PYTHON_WITH_OR_SKIP(python, QStringLiteral("dateutil"));
        constexpr int Rules = 240;
        constexpr int Limit = 300;
        QRandomGenerator random(122);
        const auto pick = [&random](const QList<int> &from) { return from.at(random.bounded(int(from.size()))); };
        static const QStringList Days{QStringLiteral("MO"), QStringLiteral("TU"), QStringLiteral("WE"), QStringLiteral("TH"),
                                      QStringLiteral("FR"), QStringLiteral("SA"), QStringLiteral("SU")};
        // Up to `most` values of `from`, each once, in order.
        const auto someOf = [&](const QList<int> &from, int most) {
            QList<int> values;
            for (int n = random.bounded(1, most + 1); n > 0; --n)
                if (const int v = pick(from); !values.contains(v))
                    values.append(v);
            std::sort(values.begin(), values.end());
            QStringList text;
            for (int v : values)
                text << QString::number(v);
            return text.join(u',');
        };
        const auto weekdays = [&](int most) {
            QStringList days;
            for (int n = random.bounded(1, most + 1); n > 0; --n)
                if (const QString day = Days.at(random.bounded(7)); !days.contains(day))
                    days << day;
            return days.join(u',');
        };
        const auto numbered = [&](int furthest) {
            QStringList days;
            for (int n = random.bounded(1, 3); n > 0; --n) {
                const int position = random.bounded(1, furthest + 1) * (random.bounded(2) ? 1 : -1);
                days << QString::number(position) + Days.at(random.bounded(7));
            }
            days.removeDuplicates();
            return days.join(u',');
        };
        // A week of days of the month, from its start or from its end, or a few.
        const auto monthDays = [&] {
            const int sign = random.bounded(2) ? 1 : -1;
            if (random.bounded(2)) {
                const int first = random.bounded(1, 26);
                QStringList week;
                for (int d = first; d < first + 7; ++d)
                    week << QString::number(sign * d);
                return week.join(u',');
            }
            QList<int> from;
            for (int d = 1; d <= 31; ++d)
                from << sign * d;
            return someOf(from, 3);
        };
        QStringList starts;
        QStringList rules;
        for (int i = 0; i < Rules; ++i) {
            const bool yearly = random.bounded(3) == 0;
            QStringList parts{yearly ? QStringLiteral("FREQ=YEARLY") : QStringLiteral("FREQ=MONTHLY")};
            if (const int interval = yearly ? pick({1, 1, 1, 2, 4, 28, 400}) : pick({1, 1, 1, 2, 3, 12, 48}); interval > 1)
                parts << QStringLiteral("INTERVAL=%1").arg(interval);
            const bool months = random.bounded(5) < 2 || (yearly && random.bounded(2));
            if (months)
                parts << QStringLiteral("BYMONTH=") + someOf({1, 2, 2, 2, 3, 4, 6, 9, 11, 12}, 3);
            switch (random.bounded(yearly && !months ? 4 : 3)) {
            case 0:
                // Numbered weekdays, of the month or of the year.
                parts << QStringLiteral("BYDAY=") + numbered(yearly && !months ? 53 : 6);
                break;
            case 1:
                // Weekdays within days of the month, and a position among them
                // (a yearly rule takes no position among days of the month).
                parts << QStringLiteral("BYDAY=") + weekdays(2) << QStringLiteral("BYMONTHDAY=") + monthDays();
                if (!yearly && random.bounded(3) > 0)
                    parts << QStringLiteral("BYSETPOS=%1").arg(random.bounded(1, 4) * (random.bounded(2) ? 1 : -1));
                break;
            case 2:
                if (!yearly || months) {
                    // Weekdays and a position among them, or days of the
                    // month with a numbered weekday.
                    if (random.bounded(2))
                        parts << QStringLiteral("BYDAY=") + weekdays(3)
                              << QStringLiteral("BYSETPOS=%1").arg(random.bounded(1, 7) * (random.bounded(2) ? 1 : -1));
                    else if (!yearly)
                        parts << QStringLiteral("BYMONTHDAY=") + monthDays() << QStringLiteral("BYDAY=") + numbered(6);
                    else
                        parts << QStringLiteral("BYMONTHDAY=") + monthDays();
                    break;
                }
                [[fallthrough]];
            default:
                // Days of the year near its end, from either end.
                parts << QStringLiteral("BYYEARDAY=")
                        + someOf({366, 365, -366, -365, 60, -306, random.bounded(1, 367)}, 2);
                break;
            }
            const QDate start(random.bounded(1990, 2060), random.bounded(1, 13), random.bounded(1, 29));
            // (To an UNTIL: dateutil then looks for none of a rule of none past it.)
            parts << QStringLiteral("UNTIL=%1T235959").arg(QDate(start.year() + pick({1, 3, 10, 30, 60, 100}), 12, 31).toString(u"yyyyMMdd"));
            starts << start.toString(u"yyyyMMdd'T120000'");
            rules << parts.join(u';');
        }
        const QList<DateutilSeries> expected = dateutilSeries(python, starts, rules, Limit);
        QCOMPARE(expected.size(), Rules);
        QStringList wrong;
        int none = 0;
        int some = 0;
        for (int i = 0; i < Rules; ++i) {
            const std::optional<ReadAppointment> read =
                eventOf(QStringLiteral("DTSTART:%1\nRRULE:%2").arg(starts.at(i), rules.at(i)), Limit);
            QVERIFY(read);
            const DateutilSeries &want = expected.at(i);
            const QStringList got = startTexts(*read);
            const bool right = want.more ? read->counted == SeriesCount::MoreThanLimit && got.isEmpty()
                                         : read->counted == SeriesCount::Whole && got == want.starts;
            if (!right)
                wrong << starts.at(i) + u' ' + rules.at(i) + QStringLiteral("\n  read:     %1 ").arg(int(read->counted))
                        + got.join(u' ').left(160) + QStringLiteral("\n  dateutil: ")
                        + (want.more ? QStringLiteral("more") : want.starts.join(u' ').left(160));
            (want.starts.isEmpty() && !want.more ? none : some) += 1;
        }
        QVERIFY2(wrong.isEmpty(), qPrintable(QString::number(wrong.size()) + u'\n' + wrong.mid(0, 8).join(u'\n')));
        // Both kinds are many.
        QVERIFY2(none > Rules / 8 && some > Rules / 2, qPrintable(QStringLiteral("%1 of none, %2 of some").arg(none).arg(some)));
    }

    // The rules calendar programs commonly write (Google: every few weeks
    // with WKST=SU or MO, the n-th weekday; Outlook: WKST=SU, a position
    // among weekdays; Apple: the days of a weekend every other week), from
    // the start's own day and from another: each read whole, every start as
    // python3-dateutil gives it, never set aside.
    void commonRulesAsCalendarProgramsWriteThem_data()
    {
        QTest::addColumn<QString>("start");
        QTest::addColumn<QString>("rule");
        // 1 December 2024 was a Sunday.
        QTest::newRow("every 2 weeks on Sunday, Google") << "20241201T100000" << "FREQ=WEEKLY;WKST=MO;INTERVAL=2;BYDAY=SU;COUNT=10";
        QTest::newRow("every 2 weeks on Sunday, weeks from Sunday") << "20241201T100000" << "FREQ=WEEKLY;WKST=SU;INTERVAL=2;BYDAY=SU;COUNT=10";
        QTest::newRow("every 2 weeks on Sunday, Outlook") << "20241201T100000" << "FREQ=WEEKLY;COUNT=10;INTERVAL=2;BYDAY=SU;WKST=SU";
        QTest::newRow("every 2 weeks on Sunday, no WKST") << "20241201T100000" << "FREQ=WEEKLY;INTERVAL=2;BYDAY=SU;UNTIL=20250601T235959";
        QTest::newRow("every 3 weeks on Sunday") << "20241201T100000" << "FREQ=WEEKLY;INTERVAL=3;BYDAY=SU;COUNT=8";
        QTest::newRow("every 52 weeks on Sunday") << "20241201T100000" << "FREQ=WEEKLY;INTERVAL=52;BYDAY=SU;COUNT=4";
        QTest::newRow("every 2 weeks on Sunday from a Friday") << "20241206T100000" << "FREQ=WEEKLY;INTERVAL=2;BYDAY=SU;COUNT=6";
        QTest::newRow("every 2 weeks on Sunday from a Monday") << "20241202T100000" << "FREQ=WEEKLY;INTERVAL=2;BYDAY=SU;COUNT=6";
        QTest::newRow("every 2 weeks on Saturday and Sunday, Outlook")
            << "20241207T100000" << "FREQ=WEEKLY;COUNT=10;INTERVAL=2;BYDAY=SU,SA;WKST=SU";
        QTest::newRow("every 2 weeks on Saturday and Sunday, weeks from Monday")
            << "20241207T100000" << "FREQ=WEEKLY;INTERVAL=2;BYDAY=SA,SU;COUNT=10";
        QTest::newRow("every 4 weeks on Sunday and Monday, weeks from Tuesday")
            << "20241203T100000" << "FREQ=WEEKLY;INTERVAL=4;BYDAY=SU,MO;WKST=TU;COUNT=8";
        QTest::newRow("every 2 weeks on Tuesday and Thursday") << "20241203T100000" << "FREQ=WEEKLY;INTERVAL=2;BYDAY=TU,TH;COUNT=8";
        QTest::newRow("weekdays") << "20241202T083000" << "FREQ=WEEKLY;BYDAY=MO,TU,WE,TH,FR;COUNT=12";
        QTest::newRow("every other day") << "20241202T083000" << "FREQ=DAILY;INTERVAL=2;COUNT=10";
        QTest::newRow("the second Tuesday, Google") << "20241210T180000" << "FREQ=MONTHLY;BYDAY=2TU;COUNT=6";
        QTest::newRow("the second Tuesday, Outlook") << "20241210T180000" << "FREQ=MONTHLY;COUNT=6;BYDAY=TU;BYSETPOS=2";
        QTest::newRow("the last Friday") << "20241227T180000" << "FREQ=MONTHLY;BYDAY=-1FR;COUNT=6";
        QTest::newRow("the last weekday, Outlook") << "20241231T180000" << "FREQ=MONTHLY;BYDAY=MO,TU,WE,TH,FR;BYSETPOS=-1;COUNT=6";
        QTest::newRow("the 31st") << "20241231T180000" << "FREQ=MONTHLY;BYMONTHDAY=31;COUNT=6";
        QTest::newRow("every 3 months on the 15th") << "20241215T180000" << "FREQ=MONTHLY;INTERVAL=3;BYMONTHDAY=15;COUNT=6";
        QTest::newRow("a birthday") << "20240315T000000" << "FREQ=YEARLY;BYMONTH=3;BYMONTHDAY=15;COUNT=5";
        QTest::newRow("Thanksgiving") << "20241128T120000" << "FREQ=YEARLY;BYMONTH=11;BYDAY=4TH;COUNT=5";
        QTest::newRow("the last Sunday of March, Outlook") << "20250330T020000" << "FREQ=YEARLY;BYDAY=SU;BYMONTH=3;BYSETPOS=-1;COUNT=5";
    }
    void commonRulesAsCalendarProgramsWriteThem()
    {
        QFETCH(QString, start);
        QFETCH(QString, rule);
        const std::optional<ReadAppointment> read = eventOf(QStringLiteral("DTSTART:%1\nRRULE:%2").arg(start, rule));
        QVERIFY(read);
        QCOMPARE(read->counted, SeriesCount::Whole);
        PYTHON_WITH_OR_SKIP(python, QStringLiteral("dateutil"));
        const QList<DateutilSeries> expected = dateutilSeries(python, {start}, {rule}, 50);
        QCOMPARE(expected.size(), 1);
        QVERIFY(!expected.first().more && !expected.first().cut);
        QCOMPARE(startTexts(*read), expected.first().starts);
    }

    // Week numbers with plain weekdays: libical takes days of week 1 of
    // the next year for week 53 (29 December 2025 for 2025's), misses days
    // of a year's last week that fall in the next one (1 January 2027, of
    // week 53 of 2026) and some of week 52 (30 December 1950), and counts
    // weeks from the end wrongly when they do not start on Monday. Those
    // rules are set aside by name; week numbers whose days are all in
    // their year are read as python3-dateutil reads them.
    void weekNumbersReadRightOrNamed_data()
    {
        QTest::addColumn<QString>("start");
        QTest::addColumn<QString>("rule");
        QTest::addColumn<bool>("read");
        QTest::newRow("week 53 on Monday and Friday") << "20200101T090000" << "FREQ=YEARLY;BYWEEKNO=53;BYDAY=MO,FR;COUNT=6" << false;
        QTest::newRow("week 52 on Wednesday and Saturday") << "19500101T090000" << "FREQ=YEARLY;BYWEEKNO=52;BYDAY=WE,SA;COUNT=4" << false;
        QTest::newRow("the last week on Sunday") << "20200101T090000" << "FREQ=YEARLY;BYWEEKNO=-1;BYDAY=SU;COUNT=4" << false;
        QTest::newRow("week 1 on Monday") << "20200101T090000" << "FREQ=YEARLY;BYWEEKNO=1;BYDAY=MO;COUNT=4" << false;
        QTest::newRow("the second last week, weeks from Sunday")
            << "20200101T090000" << "FREQ=YEARLY;BYWEEKNO=-2;BYDAY=TU;WKST=SU;COUNT=4" << false;
        QTest::newRow("week 20 on Monday") << "20200101T090000" << "FREQ=YEARLY;BYWEEKNO=20;BYDAY=MO;COUNT=4" << true;
        QTest::newRow("weeks 2 and 51 on Friday, weeks from Sunday")
            << "20200101T090000" << "FREQ=YEARLY;BYWEEKNO=2,51;BYDAY=FR;WKST=SU;COUNT=6" << true;
        QTest::newRow("the second last week on Tuesday") << "20200101T090000" << "FREQ=YEARLY;BYWEEKNO=-2;BYDAY=TU;COUNT=4" << true;
    }
    void weekNumbersReadRightOrNamed()
    {
        QFETCH(QString, start);
        QFETCH(QString, rule);
        QFETCH(bool, read);
        const std::optional<ReadAppointment> event = eventOf(QStringLiteral("DTSTART:%1\nRRULE:%2").arg(start, rule));
        QVERIFY(event);
        if (!read) {
            QCOMPARE(event->counted, SeriesCount::RuleNotRead);
            QVERIFY(event->occurrences.isEmpty());
            QCOMPARE(leftOutText(*event), QStringLiteral("Caso (left out: its repeat rule cannot be read right)"));
            return;
        }
        QCOMPARE(event->counted, SeriesCount::Whole);
        PYTHON_WITH_OR_SKIP(python, QStringLiteral("dateutil"));
        const QList<DateutilSeries> expected = dateutilSeries(python, {start}, {rule}, 50);
        QCOMPARE(expected.size(), 1);
        QCOMPARE(startTexts(*event), expected.first().starts);
    }

    // Rules libical reads as another series, each set aside by name, never
    // shown wrong: a numbered weekday of a weekly or daily rule, which RFC
    // 5545 has not (libical gave 15 January 2024 twice, a Thursday for the
    // second Tuesday, nothing at all); a position among days of the month
    // counted from its start and from its end (it lost the months where the
    // two meet: every 30-day month, February 2024); times of a day, or a
    // step shorter than a day, from a whole day (the one day again and
    // again); a position among times of a day.
    void rulesLibicalMisreadsAreNamed_data()
    {
        QTest::addColumn<QString>("lines");
        QTest::newRow("weekly on Monday and the first Sunday") << "DTSTART:20240115T090000\nRRULE:FREQ=WEEKLY;BYDAY=MO,1SU;WKST=TU;COUNT=5";
        QTest::newRow("weekly on the second Tuesday") << "DTSTART:20240115T090000\nRRULE:FREQ=WEEKLY;BYDAY=2TU;COUNT=3";
        QTest::newRow("daily on second weekdays") << "DTSTART:20240115T090000\nRRULE:FREQ=DAILY;BYDAY=2MO,2TH,2SU;COUNT=1";
        QTest::newRow("the last of the last day and the 30th") << "DTSTART:20240101T090000\nRRULE:FREQ=MONTHLY;BYMONTHDAY=-1,30;BYSETPOS=-1;COUNT=6";
        QTest::newRow("the last of the second last day and the 28th")
            << "DTSTART:20240101T090000\nRRULE:FREQ=MONTHLY;BYMONTHDAY=-2,28;BYSETPOS=-1;COUNT=6";
        QTest::newRow("the first of the third last day and the 29th")
            << "DTSTART:20240101T090000\nRRULE:FREQ=MONTHLY;BYMONTHDAY=-3,29;BYSETPOS=1;COUNT=6";
        QTest::newRow("the last of the second last day and the 29th")
            << "DTSTART:20240101T090000\nRRULE:FREQ=MONTHLY;BYMONTHDAY=-2,29;BYSETPOS=-1;COUNT=6";
        QTest::newRow("hourly from a whole day") << "DTSTART;VALUE=DATE:20240101\nRRULE:FREQ=HOURLY;COUNT=3";
        QTest::newRow("daily at 9 and 10 from a whole day") << "DTSTART;VALUE=DATE:20240101\nRRULE:FREQ=DAILY;BYHOUR=9,10;COUNT=4";
        QTest::newRow("the last of Mondays and Tuesdays at 9 and 17")
            << "DTSTART:20240101T090000\nRRULE:FREQ=MONTHLY;BYDAY=MO,TU;BYHOUR=9,17;BYSETPOS=-1;COUNT=4";
    }
    void rulesLibicalMisreadsAreNamed()
    {
        QFETCH(QString, lines);
        const std::optional<ReadAppointment> event = eventOf(lines);
        QVERIFY(event);
        QCOMPARE(event->counted, SeriesCount::RuleNotRead);
        QVERIFY(event->occurrences.isEmpty());
        QCOMPARE(leftOutText(*event), QStringLiteral("Caso (left out: its repeat rule cannot be read right)"));
    }

    // An occurrence that would end past the year 9999 is set aside by
    // name with its series, as the single event that ends there is; one
    // whose own period ends within it is kept; a whole day on the last day
    // of the year 9999 lasts to its end, as that day alone does, and the
    // series is cut there.
    void anOccurrenceEndingPastTheYear9999IsNamed()
    {
        const std::optional<ReadAppointment> hours =
            eventOf(QStringLiteral("DTSTART:99991230T230000\nDTEND:99991231T000000\nRRULE:FREQ=DAILY;COUNT=3"));
        QVERIFY(hours);
        QCOMPARE(hours->counted, SeriesCount::DateNotWithinYears);
        QVERIFY(hours->occurrences.isEmpty());
        QCOMPARE(leftOutText(*hours), QStringLiteral("Caso (left out: one of its dates is not within the years 1 to 9999)"));
        QList<CalendarFileReader::PassedOver> passedOver;
        QVERIFY(CalendarFileReader::appointmentsOf(QStringLiteral("BEGIN:VCALENDAR\nBEGIN:VEVENT\nUID:x\nSUMMARY:Caso\n"
                                                                  "DTSTART:99991231T230000\nDURATION:PT1H\nEND:VEVENT\nEND:VCALENDAR\n"),
                                                   50, nullptr, &passedOver)
                    .isEmpty());
        QCOMPARE(passedOver.size(), 1);
        QCOMPARE(passedOver.first().why, PassedOverReasons::of(PassedOverReasons::Event::EndNotWithinYears));

        // A date of its own period ends where that says.
        const std::optional<ReadAppointment> period = eventOf(
            QStringLiteral("DTSTART:99991230T090000\nDTEND:99991230T100000\nRDATE;VALUE=PERIOD:99991231T230000/99991231T233000"));
        QVERIFY(period);
        QCOMPARE(period->counted, SeriesCount::Whole);
        QCOMPARE(period->occurrences.size(), 2);
        QCOMPARE(period->occurrences.last().end, QDateTime(QDate(9999, 12, 31), QTime(23, 30)));

        const std::optional<ReadAppointment> days = eventOf(QStringLiteral("DTSTART;VALUE=DATE:99991230\nRRULE:FREQ=DAILY;COUNT=3"));
        QVERIFY(days);
        QCOMPARE(days->counted, SeriesCount::CutAtLastYear);
        QCOMPARE(startTexts(*days), (QStringList{"99991230T000000", "99991231T000000"}));
    }

    // A DURATION's letters in lower case (iCalendar takes them in either)
    // give the length they say, for the event and each occurrence, as do
    // the forms programs write beside RFC 5545's (weeks with days, hours
    // with seconds); one in no form a length has (a number without its
    // unit, as "PT1H30", which libical reads as an hour, and "P1", which it
    // reads as none; a "T" with no time; units out of order; no number at
    // all), or that cannot be read, names its event, never a length of
    // another.
    void aDurationInEitherCase_data()
    {
        QTest::addColumn<QString>("duration");
        QTest::addColumn<qint64>("seconds");  // -1: named
        QTest::newRow("an hour") << "pt1h" << qint64(3600);
        QTest::newRow("an hour and a half, mixed") << "Pt1H30m" << qint64(5400);
        QTest::newRow("a week and a day") << "p1w1d" << qint64(8 * 86400);
        QTest::newRow("an hour, upper case") << "PT1H" << qint64(3600);
        QTest::newRow("an hour and a second") << "PT1H1S" << qint64(3601);
        QTest::newRow("a day and a half") << "P1DT12H" << qint64(36 * 3600);
        QTest::newRow("two weeks") << "P2W" << qint64(14 * 86400);
        QTest::newRow("a quarter of an hour, signed") << "+PT15M" << qint64(900);
        QTest::newRow("ninety minutes") << "PT90M" << qint64(5400);
        QTest::newRow("none") << "pt0s" << qint64(0);
        QTest::newRow("no unit") << "PT1X" << qint64(-1);
        QTest::newRow("words") << "one hour" << qint64(-1);
        QTest::newRow("minutes without their unit") << "PT1H30" << qint64(-1);
        QTest::newRow("minutes without their unit, lower case") << "pt1h30" << qint64(-1);
        QTest::newRow("a number without a unit") << "P1" << qint64(-1);
        QTest::newRow("a time without a unit") << "PT1" << qint64(-1);
        QTest::newRow("a day and a T with no time") << "P1DT" << qint64(-1);
        QTest::newRow("minutes before hours") << "PT30M1H" << qint64(-1);
        QTest::newRow("seconds before minutes") << "PT1S1M" << qint64(-1);
        QTest::newRow("days before weeks") << "P1D1W" << qint64(-1);
        QTest::newRow("hours without the T") << "P1H" << qint64(-1);
        QTest::newRow("no number") << "P" << qint64(-1);
        QTest::newRow("a T and no number") << "PT" << qint64(-1);
        QTest::newRow("a fraction") << "PT1.5H" << qint64(-1);
    }
    void aDurationInEitherCase()
    {
        QFETCH(QString, duration);
        QFETCH(qint64, seconds);
        QList<CalendarFileReader::PassedOver> passedOver;
        const std::optional<ReadAppointment> read = eventOf(
            QStringLiteral("DTSTART:20240311T090000\nDURATION:%1\nRRULE:FREQ=DAILY;COUNT=2").arg(duration), 50, &passedOver);
        if (seconds < 0) {
            namedForItsLength(read, passedOver);
            return;
        }
        QVERIFY(read);
        QCOMPARE(read->appointment.Start.secsTo(read->appointment.End), seconds);
        QCOMPARE(read->occurrences.size(), 2);
        for (const Occurrence &o : read->occurrences)
            QCOMPARE(o.start.secsTo(o.end), seconds);
    }

    // A date of a series given as a period with its own length lasts that
    // long; one whose length is in no form a length has ("PT1H30") names
    // its event, as such a DURATION does, never a length of another.
    void aPeriodsLengthInNoFormIsNamed_data()
    {
        QTest::addColumn<QString>("period");
        QTest::addColumn<qint64>("seconds");  // of the extra date; -1: named
        QTest::newRow("an hour and a half") << "20240312T090000/PT1H30M" << qint64(5400);
        QTest::newRow("to a time") << "20240312T090000/20240312T093000" << qint64(1800);
        QTest::newRow("minutes without their unit") << "20240312T090000/PT1H30" << qint64(-1);
        QTest::newRow("a number without a unit, after a date") << "20240313T090000,20240312T090000/P1" << qint64(-1);
    }
    void aPeriodsLengthInNoFormIsNamed()
    {
        QFETCH(QString, period);
        QFETCH(qint64, seconds);
        QList<CalendarFileReader::PassedOver> passedOver;
        const std::optional<ReadAppointment> read = eventOf(
            QStringLiteral("DTSTART:20240311T090000\nDURATION:PT1H\nRDATE;VALUE=PERIOD:%1").arg(period), 50, &passedOver);
        if (seconds < 0) {
            namedForItsLength(read, passedOver);
            return;
        }
        QVERIFY(read);
        QCOMPARE(read->occurrences.size(), 2);
        QCOMPARE(read->occurrences.at(1).start, QDateTime(QDate(2024, 3, 12), QTime(9, 0)));
        QCOMPARE(read->occurrences.at(1).start.secsTo(read->occurrences.at(1).end), seconds);
    }

    // A yearly rule of days of the year within months, for which libical
    // makes no iterator, is set aside with a reason of its own, not told
    // cut; days of the year alone are read.
    void daysOfTheYearWithMonthsAreNamed()
    {
        const std::optional<ReadAppointment> withMonth =
            eventOf(QStringLiteral("DTSTART:20240101T090000\nRRULE:FREQ=YEARLY;BYMONTH=3;BYYEARDAY=70;COUNT=3"));
        QVERIFY(withMonth);
        QCOMPARE(withMonth->counted, SeriesCount::RuleNotRead);
        std::optional<RepeatNote> note;
        PhoneRepeats::fit(*withMonth, 50, &note);
        QVERIFY(note);
        QCOMPARE(note->how, RepeatNote::LeftOut);
        QCOMPARE(note->why, RepeatNote::RuleNotRead);
        const std::optional<ReadAppointment> alone =
            eventOf(QStringLiteral("DTSTART:20240101T090000\nRRULE:FREQ=YEARLY;BYYEARDAY=70;COUNT=3"));
        QVERIFY(alone);
        QCOMPARE(alone->counted, SeriesCount::Whole);
        QCOMPARE(startTexts(*alone), (QStringList{"20240310T090000", "20250311T090000", "20260311T090000"}));
    }

    // What the reader learns of a file's lines it keeps beside the event: a
    // file that writes the parameters the reader once used for it is read
    // as if they were not there; a number written with leading zeros is
    // that number; an INTERVAL larger than can be stepped is bounded.
    void aFileCannotSetWhatTheReaderLearns_data()
    {
        QTest::addColumn<QString>("lines");
        QTest::addColumn<QString>("plain");  // the same event as a file writes it without them
        QTest::newRow("an interval mark on a daily rule")
            << "DTSTART:20240315T090000\nRRULE;X-MARENTIX-INTERVAL=40000:FREQ=DAILY;COUNT=3"
            << "DTSTART:20240315T090000\nRRULE:FREQ=DAILY;COUNT=3";
        QTest::newRow("a mark of 2 on an interval of 40 000")
            << "DTSTART:20240315T090000\nRRULE;X-MARENTIX-INTERVAL=2:FREQ=DAILY;INTERVAL=40000;COUNT=3"
            << "DTSTART:20240315T090000\nRRULE:FREQ=DAILY;INTERVAL=40000;COUNT=3";
        QTest::newRow("the largest mark")
            << "DTSTART:20240315T090000\nRRULE;X-MARENTIX-INTERVAL=9223372036854775807:FREQ=MONTHLY;INTERVAL=40000;COUNT=2"
            << "DTSTART:20240315T090000\nRRULE:FREQ=MONTHLY;INTERVAL=40000;COUNT=2";
        QTest::newRow("a long-duration mark") << "DTSTART:20240315T090000\nDURATION;X-MARENTIX-LONG-DURATION=TRUE:PT1H"
                                              << "DTSTART:20240315T090000\nDURATION:PT1H";
        QTest::newRow("a day with nine leading zeros") << "DTSTART:20240315T090000\nDURATION:P0000000001D"
                                                       << "DTSTART:20240315T090000\nDURATION:P1D";
        QTest::newRow("a second with twenty leading zeros") << "DTSTART:20240315T090000\nDURATION:PT000000000000000000001S"
                                                            << "DTSTART:20240315T090000\nDURATION:PT1S";
        QTest::newRow("an interval with leading zeros") << "DTSTART:20240315T090000\nRRULE:FREQ=DAILY;INTERVAL=000000000000040000;COUNT=3"
                                                        << "DTSTART:20240315T090000\nRRULE:FREQ=DAILY;INTERVAL=40000;COUNT=3";
        QTest::newRow("an interval past every year") << "DTSTART:20240315T090000\nRRULE:FREQ=SECONDLY;INTERVAL=99999999999999999999999;COUNT=2"
                                                     << "DTSTART:20240315T090000\nRRULE:FREQ=SECONDLY;INTERVAL=1000000000;COUNT=2";
    }
    void aFileCannotSetWhatTheReaderLearns()
    {
        QFETCH(QString, lines);
        QFETCH(QString, plain);
        const std::optional<ReadAppointment> marked = eventOf(lines);
        const std::optional<ReadAppointment> unmarked = eventOf(plain);
        QVERIFY(marked && unmarked);
        QCOMPARE(marked->appointment.Start, unmarked->appointment.Start);
        QCOMPARE(marked->appointment.End, unmarked->appointment.End);
        QCOMPARE(marked->appointment.RecurrenceType, unmarked->appointment.RecurrenceType);
        QCOMPARE(marked->patternExact, unmarked->patternExact);
        QCOMPARE(marked->counted, unmarked->counted);
        QCOMPARE(startsOf(*marked), startsOf(*unmarked));
    }
    // The values themselves, as python3-dateutil and the calendar read them.
    void whatAFileWritesIsReadAsWritten()
    {
        const std::optional<ReadAppointment> daily =
            eventOf(QStringLiteral("DTSTART:20240315T090000\nRRULE;X-MARENTIX-INTERVAL=40000:FREQ=DAILY;COUNT=3"));
        QVERIFY(daily);
        QCOMPARE(startTexts(*daily), (QStringList{"20240315T090000", "20240316T090000", "20240317T090000"}));
        const std::optional<ReadAppointment> far =
            eventOf(QStringLiteral("DTSTART:20240315T090000\nRRULE;X-MARENTIX-INTERVAL=2:FREQ=DAILY;INTERVAL=40000;COUNT=3"));
        QVERIFY(far);
        QCOMPARE(startTexts(*far), (QStringList{"20240315T090000", "21330920T090000", "22430328T090000"}));
        const std::optional<ReadAppointment> hour =
            eventOf(QStringLiteral("DTSTART:20240315T090000\nDURATION;X-MARENTIX-LONG-DURATION=TRUE:PT1H"));
        QVERIFY(hour);
        QCOMPARE(hour->appointment.End, QDateTime(QDate(2024, 3, 15), QTime(10, 0)));
        const std::optional<ReadAppointment> day = eventOf(QStringLiteral("DTSTART:20240315T090000\nDURATION:P0000000001D"));
        QVERIFY(day);
        QCOMPARE(day->appointment.End, QDateTime(QDate(2024, 3, 16), QTime(9, 0)));
        // Past every year: its start alone, then the end of 9999.
        const std::optional<ReadAppointment> past =
            eventOf(QStringLiteral("DTSTART:20240315T090000\nRRULE:FREQ=MONTHLY;INTERVAL=9223372036854775807;COUNT=2"));
        QVERIFY(past);
        QCOMPARE(past->counted, SeriesCount::CutAtLastYear);
        QCOMPARE(startTexts(*past), QStringList{"20240315T090000"});
    }

    // One rule costs no other its count, and a folder reads alike however
    // few steps each rule may take: a rule of every 4801 months from the
    // 31st (whose second step falls on 31 February 2424), one that never
    // comes (April has no 31st), then an ordinary series, each counted on
    // its own; a rule that needs many steps is told so alone, where its
    // steps are few.
    void oneRuleCostsNoOtherItsCount()
    {
        DesktopFolders folders;
        const auto write = [&](const char *name, const char *summary, const char *start, const char *rule) {
            DesktopFolders::write(folders.calendar + u'/' + QLatin1String(name),
                                  QByteArray("BEGIN:VCALENDAR\nBEGIN:VEVENT\nUID:") + name + "\nSUMMARY:" + summary + "\nDTSTART:" + start
                                      + "\nRRULE:" + rule + "\nEND:VEVENT\nEND:VCALENDAR\n");
        };
        write("a.ics", "Lontano", "20240131T090000", "FREQ=MONTHLY;INTERVAL=4801;COUNT=3");
        write("b.ics", "Mai", "20240131T090000", "FREQ=MONTHLY;BYMONTH=4;COUNT=3");
        write("c.ics", "Corso", "20240315T090000", "FREQ=WEEKLY;COUNT=3");
        write("d.ics", "Secoli", "20240315T090000", "FREQ=DAILY;INTERVAL=40000;BYMONTH=2;BYMONTHDAY=29;COUNT=2");
        const auto folder = OutlookFolder::open(OutlookFolderKind::Calendar);
        QVERIFY(folder);
        QStringList told[2];
        const CalendarFileReader::Counting countings[2] = {{50, 0}, {50, qint64(1) << 40}};
        for (int c = 0; c < 2; ++c) {
            QList<SkippedItem> skipped;
            const QList<ReadAppointment> read = FolderReading::appointments(*folder, countings[c], {}, skipped);
            QCOMPARE(read.size(), 4);
            QCOMPARE(startTexts(read.at(0)), (QStringList{"20240131T090000", "28240331T090000", "36240531T090000"}));
            QCOMPARE(read.at(1).counted, SeriesCount::Whole);
            QVERIFY(read.at(1).occurrences.isEmpty());
            QCOMPARE(startTexts(read.at(2)), (QStringList{"20240315T090000", "20240322T090000", "20240329T090000"}));
            for (const ReadAppointment &r : read) {
                std::optional<RepeatNote> note;
                PhoneRepeats::fit(r, 50, &note);
                told[c] << (note ? PhoneRepeats::textOf(*note) : QString());
            }
        }
        QCOMPARE(told[0], (QStringList{"Lontano (as 3 single alarms)", "Mai (left out: it has no occurrence)", "Corso (as 3 single alarms)",
                                       "Secoli (left out: counting its occurrences takes too many steps)"}));
        QCOMPARE(told[1].mid(0, 3), told[0].mid(0, 3));
        QCOMPARE(told[1].at(3), QStringLiteral("Secoli (left out: it has no occurrence)"));
    }

    // Why a series is left out, or that it is cut, is told in the language
    // in use.
    void repeatNotesInTheLanguageInUse_data()
    {
        QTest::addColumn<int>("how");
        QTest::addColumn<int>("why");
        QTest::addColumn<QString>("italian");
        QTest::addColumn<QString>("german");
        QTest::newRow("cut") << int(RepeatNote::Split) << int(RepeatNote::CutAtLastYear)
                             << "Corso (come 10 promemoria singoli, tagliato alla fine dell'anno 9999)"
                             << "Corso (als 10 einzelne Alarme, am Ende des Jahres 9999 abgeschnitten)";
        QTest::newRow("more than the alarms") << int(RepeatNote::LeftOut) << int(RepeatNote::MoreThanAlarms)
                                              << "Corso (tralasciato: ha più ricorrenze di quanti promemoria abbia il telefono)"
                                              << "Corso (ausgelassen: er hat mehr Vorkommen, als das Telefon Alarme hat)";
        QTest::newRow("a rule not read") << int(RepeatNote::LeftOut) << int(RepeatNote::RuleNotRead)
                                         << "Corso (tralasciato: la sua regola di ripetizione non può essere letta correttamente)"
                                         << "Corso (ausgelassen: seine Wiederholungsregel kann nicht richtig gelesen werden)";
        QTest::newRow("too many steps") << int(RepeatNote::LeftOut) << int(RepeatNote::TooManySteps)
                                        << "Corso (tralasciato: contarne le ricorrenze richiede troppi passi)"
                                        << "Corso (ausgelassen: seine Vorkommen zu zählen braucht zu viele Schritte)";
        QTest::newRow("a date past the years") << int(RepeatNote::LeftOut) << int(RepeatNote::DateNotWithinYears)
                                               << "Corso (tralasciato: una delle sue date non è compresa tra gli anni 1 e 9999)"
                                               << "Corso (ausgelassen: eine seiner Datumsangaben liegt nicht zwischen den Jahren 1 und 9999)";
    }
    void repeatNotesInTheLanguageInUse()
    {
        QFETCH(int, how);
        QFETCH(int, why);
        QFETCH(QString, italian);
        QFETCH(QString, german);
        const RepeatNote note{QStringLiteral("Corso"), RepeatNote::How(how), RepeatNote::Why(why), 10};
        LangBase = StringTable::BaseOf(StringTable::Italian);
        const QString inItalian = PhoneRepeats::textOf(note);
        LangBase = StringTable::BaseOf(StringTable::German);
        const QString inGerman = PhoneRepeats::textOf(note);
        LangBase = StringTable::BaseOf(StringTable::English);
        QCOMPARE(inItalian, italian);
        QCOMPARE(inGerman, german);
    }

    // A rule is counted in steps of its own, never by the clock: one that
    // needs more steps than it may take (every 40 000 days on 29 February,
    // a step of its own each time, 73 of them to the year 9999, none on that
    // day) is not counted, and told so; allowed the steps it needs, it is
    // read to the end of 9999, in no time: each step read to its end only.
    void countingStopsAtItsSteps()
    {
        const QString seldom = QStringLiteral("BEGIN:VCALENDAR\nBEGIN:VEVENT\nDTSTART:20240315T090000\n"
                                              "RRULE:FREQ=DAILY;INTERVAL=40000;BYMONTH=2;BYMONTHDAY=29;COUNT=2\nEND:VEVENT\nEND:VCALENDAR\n");
        const QList<ReadAppointment> counted = CalendarFileReader::appointmentsOf(seldom, 50);
        QCOMPARE(counted.size(), 1);
        QCOMPARE(counted.first().counted, SeriesCount::CutAtLastYear);
        QVERIFY(counted.first().occurrences.isEmpty());
        const QList<ReadAppointment> tight = CalendarFileReader::appointmentsOf(seldom, CalendarFileReader::Counting(50, 0));
        QCOMPARE(tight.size(), 1);
        QVERIFY(tight.first().ends);
        QCOMPARE(tight.first().counted, SeriesCount::TooManySteps);
        QVERIFY(tight.first().occurrences.isEmpty());
        // Every 40 000 days without a day named: one occurrence a step.
        const QList<ReadAppointment> far = CalendarFileReader::appointmentsOf(
            QString(seldom).replace(QStringLiteral("BYMONTH=2;BYMONTHDAY=29;COUNT=2"), QStringLiteral("COUNT=40")),
            CalendarFileReader::Counting(50, 0));
        QCOMPARE(far.first().counted, SeriesCount::Whole);
        QCOMPARE(far.first().occurrences.size(), 40);
        QCOMPARE(far.first().occurrences.at(1).start, QDateTime(QDate(2133, 9, 20), QTime(9, 0)));
    }

    void everyEventOfAFileAndTheUnreadableOnesNamed()
    {
        DesktopFolders folders;
        DesktopFolders::write(folders.calendar + QStringLiteral("/a.ics"),
                              "BEGIN:VCALENDAR\r\nBEGIN:VEVENT\r\nUID:1\r\nSUMMARY:Uno\r\nDTSTART:20240311T090000\r\nEND:VEVENT\r\n"
                              "BEGIN:VEVENT\r\nUID:2\r\nSUMMARY:Senza inizio\r\nDTSTART:2024\r\nEND:VEVENT\r\n"
                              "BEGIN:VEVENT\r\nUID:3\r\nSUMMARY:Tre\r\nDTSTART:20240313T090000\r\nEND:VEVENT\r\n"
                              "END:VCALENDAR\r\n");
        // Two calendars in one file, the second cut short inside its second event.
        DesktopFolders::write(folders.calendar + QStringLiteral("/b.ics"),
                              "BEGIN:VCALENDAR\nBEGIN:VEVENT\nSUMMARY:Quattro\nDTSTART:20240314T090000\nEND:VEVENT\nEND:VCALENDAR\n"
                              "BEGIN:VCALENDAR\nBEGIN:VEVENT\nSUMMARY:Cinque\nDTSTART:20240315T090000\nEND:VEVENT\n"
                              "BEGIN:VEVENT\nSUMMARY:Sei\nDTSTART:20240316T090000\nRRULE:FREQ=DAI");
        DesktopFolders::write(folders.calendar + QStringLiteral("/c.ics"), QByteArray("\xff\xfe\x00\x01garbage", 12));
        const auto before = DesktopFolders::snapshot(folders.calendar);
        const auto folder = OutlookFolder::open(OutlookFolderKind::Calendar);
        QVERIFY(folder);
        QList<SkippedItem> skipped;
        const QList<ReadAppointment> read = FolderReading::appointments(*folder, 50, {}, skipped);
        QStringList subjects;
        for (const ReadAppointment &r : read)
            subjects << r.appointment.Subject;
        QCOMPARE(subjects, (QStringList{QStringLiteral("Uno"), QStringLiteral("Tre"), QStringLiteral("Quattro"), QStringLiteral("Cinque")}));
        // Named: the event without a start, the one the file ends inside, the file that is no calendar.
        QCOMPARE(skipped.size(), 3);
        QCOMPARE(skipped.at(0).file, QStringLiteral("a.ics"));
        QCOMPARE(skipped.at(0).reason, QStringLiteral("the appointment \"Senza inizio\": it has no readable start"));
        QCOMPARE(skipped.at(1).file, QStringLiteral("b.ics"));
        QCOMPARE(skipped.at(1).reason, QStringLiteral("the appointment \"Sei\": the file ends inside it"));
        QCOMPARE(skipped.at(2).file, QStringLiteral("c.ics"));
        QCOMPARE(DesktopFolders::snapshot(folders.calendar), before);
    }

    // An event whose end is before its start, or whose DURATION goes back,
    // ends past the year 9999 or is longer than libical reads right
    // (PT4294967295S read as 294 967 295 seconds), is passed over and named,
    // in the language in use; an event that ends where it starts is read.
    void eventsEndingBeforeTheyStartAreNamed_data()
    {
        QTest::addColumn<QString>("lines");
        QTest::addColumn<int>("why");  // -1: read
        QTest::newRow("DTEND before DTSTART") << "DTSTART:20240311T090000\nDTEND:20240311T085959" << int(PassedOverReasons::Event::EndBeforeStart);
        QTest::newRow("whole days, the day before")
            << "DTSTART;VALUE=DATE:20240311\nDTEND;VALUE=DATE:20240310" << int(PassedOverReasons::Event::EndBeforeStart);
        QTest::newRow("in another zone, before") << "DTSTART;TZID=Europe/Rome:20240311T090000\nDTEND:20240311T075959Z"
                                                 << int(PassedOverReasons::Event::EndBeforeStart);
        QTest::newRow("a series, DTEND before DTSTART") << "DTSTART:20240311T090000\nDTEND:20240311T080000\nRRULE:FREQ=DAILY;COUNT=3"
                                                        << int(PassedOverReasons::Event::EndBeforeStart);
        QTest::newRow("DURATION that goes back") << "DTSTART:20240311T090000\nDURATION:-PT1H" << int(PassedOverReasons::Event::EndBeforeStart);
        QTest::newRow("DURATION of 4 294 967 295 seconds")
            << "DTSTART:20240311T090000\nDURATION:PT4294967295S" << int(PassedOverReasons::Event::DurationTooLong);
        QTest::newRow("DURATION of ten-digit weeks") << "DTSTART:20240311T090000\nDURATION:P1000000000W"
                                                     << int(PassedOverReasons::Event::DurationTooLong);
        QTest::newRow("DURATION past the year 9999")
            << "DTSTART:99991230T090000\nDURATION:P2D" << int(PassedOverReasons::Event::EndNotWithinYears);
        QTest::newRow("the last day of the year 9999, a whole day") << "DTSTART;VALUE=DATE:99991231\nDURATION:P1D" << -1;
        QTest::newRow("ends where it starts") << "DTSTART:20240311T090000\nDTEND:20240311T090000" << -1;
        QTest::newRow("nine-digit DURATION") << "DTSTART:20240311T090000\nDURATION:PT999999999S" << -1;
        QTest::newRow("DURATION of none going back") << "DTSTART:20240311T090000\nDURATION:-PT0S" << -1;
    }
    void eventsEndingBeforeTheyStartAreNamed()
    {
        QFETCH(QString, lines);
        QFETCH(int, why);
        for (const StringTable::Language language : {StringTable::English, StringTable::German}) {
            LangBase = StringTable::BaseOf(language);
            QString error;
            QList<CalendarFileReader::PassedOver> passedOver;
            const QList<ReadAppointment> all = CalendarFileReader::appointmentsOf(
                QStringLiteral("BEGIN:VCALENDAR\nBEGIN:VEVENT\nUID:r\nSUMMARY:Rovescio\n") + lines
                    + QStringLiteral("\nEND:VEVENT\nBEGIN:VEVENT\nUID:d\nSUMMARY:Dritto\nDTSTART:20240312T090000\nEND:VEVENT\nEND:VCALENDAR\n"),
                50, &error, &passedOver);
            LangBase = StringTable::BaseOf(StringTable::English);
            if (why < 0) {
                QCOMPARE(all.size(), 2);
                QVERIFY(passedOver.isEmpty());
                QVERIFY(all.first().appointment.End >= all.first().appointment.Start);
                continue;
            }
            QCOMPARE(all.size(), 1);
            QCOMPARE(all.first().appointment.Subject, QStringLiteral("Dritto"));
            QCOMPARE(passedOver.size(), 1);
            QCOMPARE(passedOver.first().event, QStringLiteral("Rovescio"));
            QCOMPARE(passedOver.first().why, StringTable::Text(1006 + why, language));
        }
    }

    // What is told of an event or a file passed over is in the language in use.
    void reasonsInTheLanguageInUse()
    {
        DesktopFolders folders;
        DesktopFolders::write(folders.calendar + QStringLiteral("/a.ics"),
                              "BEGIN:VCALENDAR\nBEGIN:VEVENT\nSUMMARY:Uno\nDTSTART:20240311T090000\nEND:VEVENT\n"
                              "BEGIN:VEVENT\nSUMMARY:Senza inizio\nDTSTART:2024\nEND:VEVENT\nEND:VCALENDAR\n");
        DesktopFolders::write(folders.calendar + QStringLiteral("/b.ics"), "BEGIN:VCALENDAR\nEND:VCALENDAR\n");
        DesktopFolders::write(folders.calendar + QStringLiteral("/c.ics"), QByteArray("\xff\xfe\x00\x01", 4));
        const auto folder = OutlookFolder::open(OutlookFolderKind::Calendar);
        QVERIFY(folder);
        QStringList told;
        for (const StringTable::Language language : {StringTable::Italian, StringTable::French}) {
            LangBase = StringTable::BaseOf(language);
            QList<SkippedItem> skipped;
            FolderReading::appointments(*folder, 50, {}, skipped);
            for (const SkippedItem &item : skipped)
                told << item.reason;
        }
        LangBase = StringTable::BaseOf(StringTable::English);
        QCOMPARE(told, (QStringList{QStringLiteral("l'appuntamento \"Senza inizio\": non ha un inizio leggibile"),
                                    QStringLiteral("nessun appuntamento (VEVENT) nel file"), QStringLiteral("non è testo UTF-8"),
                                    QStringLiteral("le rendez-vous « Senza inizio » : il n'a pas de début lisible"),
                                    QStringLiteral("aucun rendez-vous (VEVENT) dans le fichier"), QStringLiteral("pas du texte UTF-8")}));
    }

    void eventRoundTrip()
    {
        OutlookAppointment a;
        a.Subject = QStringLiteral("Cena; con Anna, \u00e8");
        a.Start = QDateTime(QDate(2031, 3, 29), QTime(21, 30));
        a.End = a.Start.addSecs(5400);
        a.ReminderSet = true;
        a.IsRecurring = true;
        a.RecurrenceType = Recurrence::Weekly;
        a.DayOfWeekMask = Recurrence::Monday | Recurrence::Sunday;
        const QString text = AppointmentEvents::calendarOf(a, QStringLiteral("u1"), QDateTime::currentDateTimeUtc());
        QVERIFY(text.contains(QStringLiteral("\r\nDTSTART:20310329T213000\r\n")));
        QVERIFY(text.contains(QStringLiteral("\r\nRRULE:FREQ=WEEKLY;BYDAY=MO,SU\r\n")));
        QVERIFY(text.contains(QStringLiteral("\r\nBEGIN:VALARM\r\n")));
        const auto read = firstOf(text);
        QVERIFY(read);
        const OutlookAppointment &back = read->appointment;
        QCOMPARE(back.Subject, a.Subject);
        QCOMPARE(back.Start, a.Start);
        QCOMPARE(back.End, a.End);
        QVERIFY(back.ReminderSet);
        QCOMPARE(back.DayOfWeekMask, a.DayOfWeekMask);
        // What the program writes, the phone keeps as it is.
        QVERIFY(read->patternExact && !read->ends && !read->exceptions);
        // Without an end, the end reads back as the start.
        a.End = QDateTime();
        a.ReminderSet = false;
        const auto noEnd = firstOf(AppointmentEvents::calendarOf(a, QStringLiteral("u2"), QDateTime::currentDateTimeUtc()));
        QVERIFY(noEnd);
        QCOMPARE(noEnd->appointment.End, noEnd->appointment.Start);
        QVERIFY(!noEnd->appointment.ReminderSet);
    }
};

QTEST_GUILESS_MAIN(TstOutlookStore)
#include "tst_outlook_store.moc"
