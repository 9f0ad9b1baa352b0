// The desktop folders and their files: which files are items and in what
// order, foreign and broken files passed over and left alone, new items
// written whole under a fresh name, and the vCard and iCalendar forms of
// contacts and appointments both ways.
#include "outlook/appointment_events.h"
#include "outlook/contact_cards.h"
#include "outlook/folder_reading.h"
#include "outlook/outlook_store.h"

#include "../organiser/organiser_test_zone.h"
#include "outlook_fixture.h"
#include "test_support.h"

#include <QFileInfo>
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
        QCOMPARE(read.size(), root ? 3 : 2);
        QCOMPARE(read.last().LastName, QStringLiteral("Rossi"));
        QStringList names;
        for (const SkippedItem &s : skipped) {
            names << s.file;
            QVERIFY2(!s.reason.isEmpty(), qPrintable(s.file));
        }
        QStringList expected{QStringLiteral("2-event.vcf"), QStringLiteral("3-cut.vcf"), QStringLiteral("4-binary.vcf"),
                             QStringLiteral("5-huge.vcf")};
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
        const auto c = ContactCards::contactOf(QString::fromUtf8(KhardCard));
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
        auto c = ContactCards::contactOf(QStringLiteral("BEGIN:VCARD\r\nVERSION:2.1\r\nN:Bianchi;Anna\r\n"
                                                        "TEL;CELL;VOICE:333\r\nTEL:0612\r\nTEL;FAX:0613\r\nEND:VCARD\r\n"));
        QVERIFY(c);
        QCOMPARE(c->LastName, QStringLiteral("Bianchi"));
        QCOMPARE(c->MobileTelephoneNumber, QStringLiteral("333"));
        QCOMPARE(c->HomeTelephoneNumber, QStringLiteral("0612"));
        QCOMPARE(c->BusinessFaxNumber, QStringLiteral("0613"));
        // 4.0: quoted type lists, tel: URIs, no N.
        c = ContactCards::contactOf(QStringLiteral("BEGIN:VCARD\nVERSION:4.0\nFN:Solo Nome\n"
                                                   "TEL;VALUE=uri;TYPE=\"cell,voice\":tel:+39-333\nEND:VCARD\n"));
        QVERIFY(c);
        QCOMPARE(c->MobileTelephoneNumber, QStringLiteral("+39-333"));
        QCOMPARE(c->LastName, QStringLiteral("Solo Nome"));
        // The first of two cards.
        c = ContactCards::contactOf(QStringLiteral("BEGIN:VCARD\nN:Uno;;\nEND:VCARD\nBEGIN:VCARD\nN:Due;;\nEND:VCARD\n"));
        QCOMPARE(c->LastName, QStringLiteral("Uno"));
        // Each card unescaped by its own version: in 2.1 a backslash is
        // text and only ";" inside a part is escaped; the company keeps its
        // unit; a tel: URI in upper case gives its number too.
        c = ContactCards::contactOf(QStringLiteral("BEGIN:VCARD\r\nVERSION:2.1\r\nN:c:\\dir;Anna\\;Maria\r\n"
                                                   "ORG:A/S \\ B;Sales\r\nTEL;CELL:TEL:+7495\r\nEND:VCARD\r\n"));
        QVERIFY(c);
        QCOMPARE(c->LastName, QStringLiteral("c:\\dir"));
        QCOMPARE(c->FirstName, QStringLiteral("Anna;Maria"));
        QCOMPARE(c->CompanyName, QStringLiteral("A/S \\ B;Sales"));
        QCOMPARE(c->MobileTelephoneNumber, QStringLiteral("+7495"));
    }

    void contactRoundTrip()
    {
        const OutlookContact c = fullContact();
        const QString card = ContactCards::cardOf(c, QStringLiteral("uid-1"));
        QVERIFY(card.startsWith(QStringLiteral("BEGIN:VCARD\r\nVERSION:3.0\r\nUID:uid-1\r\n")));
        QVERIFY(card.contains(QStringLiteral("\r\nTEL;TYPE=CELL,VOICE:+393331234567\r\n")));
        QVERIFY(card.contains(QStringLiteral("\r\nN:Rossi\\; Jr\\, \\\\ \u00e8;Mario;;;\r\n")));
        QVERIFY(!card.contains(QRegularExpression(QStringLiteral("[^\r]\n"))));
        const auto back = ContactCards::contactOf(card);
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
        // A khal event with a zone, a reminder, an exception and a weekly rule.
        const QString khal = QStringLiteral(
            "BEGIN:VCALENDAR\nVERSION:2.0\nPRODID:-//khal//EN\n"
            "BEGIN:VTIMEZONE\nTZID:Europe/Rome\nBEGIN:STANDARD\nDTSTART:19701025T030000\nTZOFFSETFROM:+0200\n"
            "TZOFFSETTO:+0100\nEND:STANDARD\nEND:VTIMEZONE\n"
            "BEGIN:VEVENT\nSUMMARY:Riunione\\, settimanale\nDTSTART;TZID=Europe/Rome:20240311T090000\n"
            "DTEND;TZID=Europe/Rome:20240311T100000\nRRULE:FREQ=WEEKLY;INTERVAL=2;BYDAY=MO,WE,SU;UNTIL=20240630T000000Z\n"
            "UID:k1\nBEGIN:VALARM\nACTION:DISPLAY\nTRIGGER:-PT10M\nEND:VALARM\nEND:VEVENT\n"
            "BEGIN:VEVENT\nRECURRENCE-ID;TZID=Europe/Rome:20240313T090000\nSUMMARY:moved\n"
            "DTSTART;TZID=Europe/Rome:20240313T110000\nUID:k1\nEND:VEVENT\nEND:VCALENDAR\n");
        auto a = AppointmentEvents::appointmentOf(khal);
        QVERIFY(a);
        QCOMPARE(a->Subject, QStringLiteral("Riunione, settimanale"));
        const QDateTime rome(QDate(2024, 3, 11), QTime(9, 0), QTimeZone("Europe/Rome"));
        QCOMPARE(a->Start, rome.toLocalTime());
        QCOMPARE(a->Start.secsTo(a->End), 3600);
        QVERIFY(a->ReminderSet);
        QVERIFY(a->IsRecurring);
        QCOMPARE(a->RecurrenceType, int(Recurrence::Weekly));
        QCOMPARE(a->DayOfWeekMask, Recurrence::Monday | Recurrence::Wednesday | Recurrence::Sunday);

        // UTC, whole days, durations, rules the phone has no kind for.
        a = AppointmentEvents::appointmentOf(QStringLiteral(
            "BEGIN:VCALENDAR\r\nBEGIN:VEVENT\r\nDTSTART:20240311T080000Z\r\nDURATION:PT1H30M\r\n"
            "RRULE:FREQ=MONTHLY;BYDAY=2TU\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n"));
        QVERIFY(a);
        QCOMPARE(a->Start, QDateTime(QDate(2024, 3, 11), QTime(8, 0), Qt::UTC).toLocalTime());
        QCOMPARE(a->Start.secsTo(a->End), 5400);
        QVERIFY(!a->ReminderSet);
        QCOMPARE(a->RecurrenceType, int(Recurrence::MonthNth));
        a = AppointmentEvents::appointmentOf(QStringLiteral(
            "BEGIN:VCALENDAR\nBEGIN:VEVENT\nDTSTART;VALUE=DATE:20240311\nRRULE:FREQ=WEEKLY\nEND:VEVENT\nEND:VCALENDAR\n"));
        QVERIFY(a);
        QCOMPARE(a->Start, QDateTime(QDate(2024, 3, 11), QTime(0, 0)));
        QCOMPARE(a->End, QDateTime(QDate(2024, 3, 12), QTime(0, 0)));
        QCOMPARE(a->DayOfWeekMask, int(Recurrence::Monday));
        a = AppointmentEvents::appointmentOf(QStringLiteral(
            "BEGIN:VCALENDAR\nBEGIN:VEVENT\nDTSTART;TZID=Mars/Olympus:20240311T090000\nRRULE:FREQ=HOURLY\n"
            "END:VEVENT\nEND:VCALENDAR\n"));
        QVERIFY(a);
        QCOMPARE(a->Start, QDateTime(QDate(2024, 3, 11), QTime(9, 0)));
        QCOMPARE(a->RecurrenceType, -1);

        QString why;
        QVERIFY(!AppointmentEvents::appointmentOf(QStringLiteral("BEGIN:VCARD\nEND:VCARD\n"), &why));
        QVERIFY(!AppointmentEvents::appointmentOf(QStringLiteral("BEGIN:VCALENDAR\nBEGIN:VTODO\nEND:VTODO\nEND:VCALENDAR\n"), &why));
        QVERIFY(!AppointmentEvents::appointmentOf(QStringLiteral("BEGIN:VCALENDAR\nBEGIN:VEVENT\nDTSTART:2024\nEND:VEVENT\nEND:VCALENDAR\n"), &why));
        QVERIFY(!why.isEmpty());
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
        const auto back = AppointmentEvents::appointmentOf(text);
        QVERIFY(back);
        QCOMPARE(back->Subject, a.Subject);
        QCOMPARE(back->Start, a.Start);
        QCOMPARE(back->End, a.End);
        QVERIFY(back->ReminderSet);
        QCOMPARE(back->DayOfWeekMask, a.DayOfWeekMask);
        // Without an end, the end reads back as the start.
        a.End = QDateTime();
        a.ReminderSet = false;
        const auto noEnd = AppointmentEvents::appointmentOf(AppointmentEvents::calendarOf(a, QStringLiteral("u2"), QDateTime::currentDateTimeUtc()));
        QCOMPARE(noEnd->End, noEnd->Start);
        QVERIFY(!noEnd->ReminderSet);
    }
};

QTEST_GUILESS_MAIN(TstOutlookStore)
#include "tst_outlook_store.moc"
