// The desktop folders against the real clients that keep such folders:
// khard lists and shows the contacts the program wrote, and the program
// reads a contact khard made; khal lists the appointments the program
// wrote, in Rome and west of UTC, and the program reads one khal made;
// vdirsyncer copies the program's items as items of a vdir. Each case is
// skipped when its program is not installed.
#include "addressbook/address_book.h"
#include "addressbook/card_fields.h"
#include "core/model_tables.h"
#include "link/link_state.h"
#include "organiser/organiser_items.h"
#include "outlook/address_book_sync.h"
#include "outlook/calendar_sync.h"
#include "phonebook/phonebook_store.h"

#include "../organiser/organiser_test_zone.h"
#include "debian_python.h"
#include "outlook_fixture.h"
#include "test_support.h"

#include <QProcess>
#include <QStandardPaths>
#include <QTest>

namespace {

// The model init sets before each case. Two cases replace it in their own body, with 11 and with
// 22, because what they check about birthdays depends on the model.
constexpr int S45 = 5;

// Runs a client; its standard output, or nullopt when it failed.
std::optional<QString> run(const QString &program, const QStringList &args, const QByteArray &zone = "Europe/Rome",
                           const QByteArray &input = QByteArray())
{
    // The environment has to be complete before start, since the child takes it over at that
    // moment. It begins as a copy of this process's own, and the three inserts then replace single
    // variables in the copy only.
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // A client turns stored times into local ones by its TZ, so a calendar case passes the zone it
    // writes and expects times in. Callers that name no zone get Rome.
    env.insert(QStringLiteral("TZ"), QString::fromLatin1(zone));
    // Keeps the messages untranslated and the output in UTF-8, which the return line decodes.
    env.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));
    // Debian's own interpreter for Debian's modules.
    env.insert(QStringLiteral("PATH"), QStringLiteral("/usr/bin:/bin"));
    p.setProcessEnvironment(env);
    // No shell is involved: each list element reaches the client as one argument, so a title such
    // as "Corso khal" needs no quoting.
    p.start(program, args);
    if (!p.waitForStarted(10000))
        return std::nullopt;
    if (!input.isEmpty())
        p.write(input);
    // A client that reads its input meets the end of it here. Without this, one that asks a
    // question not covered by input would wait until the 60 seconds below run out.
    p.closeWriteChannel();
    if (!p.waitForFinished(60000) || p.exitCode() != 0) {
        // The caller gets only nullopt and its QVERIFY would say no more than that, so the
        // client's own error text goes to the test log here.
        qWarning() << program << args << p.readAllStandardError();
        return std::nullopt;
    }
    // A client that succeeds and prints nothing yields an empty string, not nullopt. Callers
    // interested only in success therefore test for a value, as khardMade does.
    return QString::fromUtf8(p.readAllStandardOutput());
}

// Searches the same two directories that run puts in PATH, so a copy installed elsewhere, for
// instance in a user's home, counts as absent. The result is then empty, and the cases skip on
// that.
QString tool(const char *name)
{
    return QStandardPaths::findExecutable(QString::fromLatin1(name), {QStringLiteral("/usr/bin"), QStringLiteral("/bin")});
}

void writeText(const QString &path, const QString &text)
{
    DesktopFolders::write(path, text.toUtf8());
}

// pos has to equal the index the entry gets in AddressBook. Index 0 is taken by
// FreeAddressBookEntry(), so the first real contact has position 1.
AddressBookEntry contact(qint16 pos, const QString &first, const QString &last)
{
    AddressBookEntry e;
    e.Pos = pos;
    e.Nome = first;
    e.Cognome = last;
    return e;
}

// Writes a khard configuration with one address book, "phone", on the contacts folder, and returns
// its path. Both editors are /bin/true, which ends at once, so khard cannot stop to wait for
// someone to edit. The cases pass the file with -c, which keeps the user's own configuration out
// of the test.
QString khardConfig(const DesktopFolders &folders)
{
    const QString path = folders.root.path() + QStringLiteral("/khard.conf");
    writeText(path, QStringLiteral("[addressbooks]\n[[phone]]\npath = ") + folders.contacts
                        + QStringLiteral("\n\n[general]\neditor = /bin/true\nmerge_editor = /bin/true\n"
                                         "default_action = list\n\n[vcard]\npreferred_version = 3.0\n"));
    return path;
}

// Writes a khal configuration with one calendar, "phone", on the calendar folder. The formats are
// fixed because the cases compare whole lines such as "2031-07-14 08:30" and give dates to khal in
// the same form. The zone is both the local and the default one, and must be the one handed to run
// as well.
QString khalConfig(const DesktopFolders &folders, const QByteArray &zone)
{
    const QString path = folders.root.path() + QStringLiteral("/khal.conf");
    writeText(path, QStringLiteral("[calendars]\n[[phone]]\npath = ") + folders.calendar
                        + QStringLiteral("\ntype = calendar\n\n[locale]\ntimeformat = %H:%M\ndateformat = %Y-%m-%d\n"
                                         "longdateformat = %Y-%m-%d\ndatetimeformat = %Y-%m-%d %H:%M\n"
                                         "longdatetimeformat = %Y-%m-%d %H:%M\nlocal_timezone = ")
                        + QString::fromLatin1(zone) + QStringLiteral("\ndefault_timezone = ") + QString::fromLatin1(zone)
                        + QStringLiteral("\n\n[default]\ndefault_calendar = phone\n"));
    return path;
}

// A contact khard makes in the contacts folder from `yaml`, the address
// book left empty; false when khard failed.
bool khardMade(const QString &khard, const DesktopFolders &folders, const QByteArray &yaml)
{
    // The YAML goes to a file in the root folder, because khard reads a new contact from the file
    // named by -i.
    const QString input = folders.root.path() + QStringLiteral("/new.yaml");
    DesktopFolders::write(input, yaml);
    // Only the free entry at index 0 stays, so what the caller reads afterwards can come only from
    // the folder and not from a contact the program already had.
    AddressBook = {FreeAddressBookEntry()};
    return run(khard, {QStringLiteral("-c"), khardConfig(folders), QStringLiteral("new"), QStringLiteral("-a"),
                       QStringLiteral("phone"), QStringLiteral("-i"), input})
        .has_value();
}

// Builds an event for the phone. start and end are ISO basic times such as "20310714T083000"; the
// Stamp that the reading cases compare has the same digits without the T. rule is in the phone's
// own notation ("W1 MO WE #0", "Y1", "D1"), and an empty one means the event happens once.
OrganiserItem reminder(qint16 slot, const QString &text, const QString &start, const QString &end, const QString &rule)
{
    OrganiserItem r;
    r.Pos = slot;
    r.Tipo = OrgKind::Event;
    r.Testo = text;
    r.Inizio = Modulo1::IsoToDateRec(start);
    r.Fine = Modulo1::IsoToDateRec(end);
    // The alarm sounds at the start, so each event written from here carries one; the khal and
    // icalendar cases look for it.
    r.Allarme = r.Inizio;
    r.Ricorrenza = rule;
    return r;
}

} // namespace

// Each writing case fills the global AddressBook or OrganiserItems, copies it to the folders of a
// local DesktopFolders and asks a client what it finds; the reading cases go the other way. The
// lists and PhoneModel are global, so a case depends on init and not on the case before it. Qt
// Test takes the private slots as cases, except init and those ending in _data, which supply rows.
class TstOutlookClients : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls this before each case and, for a case with data, before each row. The model
    // and the connection flag are set after the two resets, so they hold whatever the resets leave
    // behind.
    void init()
    {
        TestSupport::resetProgramState();
        PhonebookStore::resetForTests();
        PhoneModel = S45;
        Connected = false;
    }

    void khardListsAndShowsWhatWeWrote()
    {
        const QString khard = tool("khard");
        if (khard.isEmpty())
            QSKIP("khard is not installed");
        DesktopFolders folders;
        // Mario has every field checked below filled in, while Anna has only a name, so the list
        // is also tried with a nearly empty card.
        AddressBookEntry mario = contact(1, QStringLiteral("Mario"), QStringLiteral("Rossi"));
        mario.NumCasa = QStringLiteral("061234567");
        mario.NumLavoro = QStringLiteral("067654321");
        mario.NumCell = QStringLiteral("+393331234567");
        mario.NumFax = QStringLiteral("067654322");
        mario.Email = QStringLiteral("mario@example.org");
        mario.Ditta = QStringLiteral("Rossi, Figli & C.");
        mario.Via = QStringLiteral("Via Po 2");
        mario.Citta = QStringLiteral("Torino");
        // On an IrMC model the birthday goes to the desktop too.
        PhoneModel = 11;
        mario.Compleanno = QStringLiteral("1970-01-15");
        AddressBook = {FreeAddressBookEntry(), mario, contact(2, QStringLiteral("Anna"), QStringLiteral("Bianchi"))};
        // The order is the same in each case that writes contacts: reset, then SelSyncOl, then
        // runToOutlook. The count is 2 because the free entry at index 0 is not a contact.
        AddressBookSync sync;
        sync.reset();
        sync.SelSyncOl();
        QCOMPARE(sync.runToOutlook().copied, 2);

        const QString config = khardConfig(folders);
        const auto list = run(khard, {QStringLiteral("-c"), config, QStringLiteral("list"), QStringLiteral("--parsable")});
        QVERIFY(list);
        QVERIFY2(list->contains(QStringLiteral("Mario Rossi")), qPrintable(*list));
        QVERIFY2(list->contains(QStringLiteral("Anna Bianchi")), qPrintable(*list));
        // The search word fits only Mario, so khard has one contact to show and does not have to
        // ask which is meant.
        const auto show = run(khard, {QStringLiteral("-c"), config, QStringLiteral("show"), QStringLiteral("--format"),
                                      QStringLiteral("yaml"), QStringLiteral("Rossi")});
        QVERIFY(show);
        // The company has a comma in it. In a vCard an unescaped comma can separate values, so
        // finding "Rossi, Figli & C." whole shows that it went out as one text.
        for (const QString &expected :
             {QStringLiteral("First name: Mario"), QStringLiteral("Last name: Rossi"), QStringLiteral("061234567"),
              QStringLiteral("067654321"), QStringLiteral("+393331234567"), QStringLiteral("067654322"),
              QStringLiteral("mario@example.org"), QStringLiteral("Rossi, Figli & C."), QStringLiteral("Via Po 2"),
              QStringLiteral("1970-01-15")})
            QVERIFY2(show->contains(expected), qPrintable(expected + QStringLiteral(" in\n") + *show));
        // The YAML check above finds the numbers but would pass if home and work were exchanged.
        // This output has number, name and type on one line, separated by tabs.
        const auto phones = run(khard, {QStringLiteral("-c"), config, QStringLiteral("phone"), QStringLiteral("--parsable"),
                                        QStringLiteral("Rossi")});
        QVERIFY(phones);
        // Each number keeps its kind.
        for (const QString &line : {QStringLiteral("+393331234567\tMario Rossi\tCELL, VOICE"),
                                    QStringLiteral("061234567\tMario Rossi\tHOME, VOICE"),
                                    QStringLiteral("067654321\tMario Rossi\tWORK, VOICE"),
                                    QStringLiteral("067654322\tMario Rossi\tWORK, FAX")})
            QVERIFY2(phones->contains(line), qPrintable(line + QStringLiteral(" in\n") + *phones));
    }

    // A birthday the contact holds goes to the desktop as held, whatever its
    // year (one longer ago than a life lasts, one after today, one of the
    // year 2345, as well as one of a life): khard and python3-vobject read
    // each. One that is no date ("soon") is in no card, and the run names
    // it; a contact without one is not named.
    void heldBirthdaysGoToTheDesktopAsHeld()
    {
        DesktopFolders folders;
        PhoneModel = 22; // S65
        // Four real dates, one text that is no date, and the all-zero date, which stands for no
        // birthday. Only "soon" may be reported as left out.
        const QList<QPair<QString, QString>> held = {{u"Antica"_qs, u"1890-03-03"_qs}, {u"Futuro"_qs, u"2027-06-01"_qs},
                                                      {u"Lontana"_qs, u"2345-01-22"_qs}, {u"Vita"_qs, u"1980-04-15"_qs},
                                                      {u"Forse"_qs, u"soon"_qs},       {u"Nessuno"_qs, u"0000-00-00"_qs}};
        AddressBook = {FreeAddressBookEntry()};
        QStringList expected;
        for (const auto &[family, birthday] : held) {
            // The size before the append is the index the contact is about to get: 1 for the
            // first, as the free entry is already there.
            AddressBookEntry c = contact(qint16(AddressBook.size()), u"Anna"_qs, family);
            c.Compleanno = birthday;
            AddressBook << c;
            // The first test drops "soon", the second the zero date. The others become lines as
            // khard prints them, with dots in the date: 1890-03-03 of Antica gives "1890.03.03", a
            // tab and "Anna Antica".
            if (birthday.front().isDigit() && birthday != u"0000-00-00")
                expected << QString(birthday).replace(u'-', u'.') + QStringLiteral("\tAnna ") + family;
        }
        // khard lists in its own order, so both sides are sorted and compared as sets of lines.
        expected.sort();
        AddressBookSync sync;
        sync.reset();
        sync.SelSyncOl();
        const SyncOutcome outcome = sync.runToOutlook();
        // All six contacts are written, Forse among them: a birthday that cannot be used costs the
        // card that one field, not the contact.
        QCOMPARE(outcome.copied, held.size());
        QCOMPARE(outcome.notWritten, u"The contacts were written, but this file has no place for these fields of 1 of them, "
                                     "which were left out:\r\nForse Anna: Birthday: soon"_qs);

        // khard is looked for only now, so the checks on the run itself are made even where no
        // client is installed.
        const QString khard = tool("khard");
        if (khard.isEmpty())
            QSKIP("khard is not installed");
        const auto birthdays = run(khard, {QStringLiteral("-c"), khardConfig(folders), QStringLiteral("birthdays"),
                                           QStringLiteral("--parsable")});
        QVERIFY(birthdays);
        // The output ends in a newline, which would otherwise give an empty last element and upset
        // the comparison.
        QStringList listed = birthdays->split(u'\n', Qt::SkipEmptyParts);
        listed.sort();
        QCOMPARE(listed, expected);
        PYTHON_WITH_OR_SKIP(python, QStringLiteral("vobject"));
        // Prints one line per card, family name and birthday, with nothing after the bar when the
        // card has no BDAY. That makes a missing field visible, which khard's birthday list cannot
        // do.
        const auto read = run(python, {QStringLiteral("-c"),
                                       QStringLiteral("import vobject,sys,glob\n"
                                                      "for f in sorted(glob.glob(sys.argv[1] + '/*.vcf')):\n"
                                                      "    c = vobject.readOne(open(f, encoding='utf-8').read())\n"
                                                      "    print(c.n.value.family + '|' + (c.bday.value if 'bday' in c.contents else ''))\n"),
                                       folders.contacts});
        QVERIFY(read);
        QStringList cards = read->split(u'\n', Qt::SkipEmptyParts);
        cards.sort();
        // Six cards, two of them without a birthday: Forse, whose text was refused, and Nessuno,
        // who had none.
        QCOMPARE(cards, (QStringList{u"Antica|1890-03-03"_qs, u"Forse|"_qs, u"Futuro|2027-06-01"_qs,
                                     u"Lontana|2345-01-22"_qs, u"Nessuno|"_qs, u"Vita|1980-04-15"_qs}));
    }

    void weReadWhatKhardMade()
    {
        const QString khard = tool("khard");
        if (khard.isEmpty())
            QSKIP("khard is not installed");
        DesktopFolders folders;
        // The numbers have blanks and are expected back without them: "+39 333 7654321" becomes
        // "+393337654321". The key "work, fax" gives one number two types, and it must land in the
        // fax field and not in the office one.
        const QByteArray yaml = "First name : Giulia\n"
                                "Last name  : Neri\n"
                                "Organisation : Neri Srl\n"
                                "Phone :\n"
                                "    cell : +39 333 7654321\n"
                                "    home : 06 5551234\n"
                                "    work : 06 5559999\n"
                                "    \"work, fax\" : 06 5559998\n"
                                "Email :\n"
                                "    home : giulia@example.org\n"
                                "Address :\n"
                                "    work :\n"
                                "        Street   : Via Appia 10\n"
                                "        Code     : 00100\n"
                                "        City     : Roma\n"
                                "        Country  : Italia\n"
                                "Webpage : https://example.org/giulia\n";
        QVERIFY(khardMade(khard, folders, yaml));
        AddressBookSync sync;
        sync.reset();
        // The return value is the number of contacts read. The empty skipped list adds that no
        // part of the contact was left behind.
        QCOMPARE(sync.GetOutlookRub(), 1);
        QVERIFY(sync.skipped.isEmpty());
        // Index 0 of the list read is not a contact, just as in AddressBook, so the first one is
        // at 1.
        const AddressBookEntry &e = sync.RubIndOl.at(1);
        QCOMPARE(e.Nome, QStringLiteral("Giulia"));
        QCOMPARE(e.Cognome, QStringLiteral("Neri"));
        QCOMPARE(e.Ditta, QStringLiteral("Neri Srl"));
        QCOMPARE(e.NumCell, QStringLiteral("+393337654321"));
        QCOMPARE(e.NumCasa, QStringLiteral("065551234"));
        QCOMPARE(e.NumLavoro, QStringLiteral("065559999"));
        QCOMPARE(e.NumFax, QStringLiteral("065559998"));
        QCOMPARE(e.Email, QStringLiteral("giulia@example.org"));
        QCOMPARE(e.Via, QStringLiteral("Via Appia 10"));
        QCOMPARE(e.CAP, QStringLiteral("00100"));
        QCOMPARE(e.Citta, QStringLiteral("Roma"));
        QCOMPARE(e.Stato, QStringLiteral("Italia"));
        QCOMPARE(e.URL, QStringLiteral("https://example.org/giulia"));
    }

    // A contact khard made with five numbers (home, voice, a labelled
    // "other", two mobiles) and two addresses, one with an extended address
    // and a region: each number in its own field or the first free one,
    // the business address taken, and what finds no field told by name.
    void khardContactOfManyNumbers()
    {
        const QString khard = tool("khard");
        if (khard.isEmpty())
            QSKIP("khard is not installed");
        DesktopFolders folders;
        // More than the contact's fields can hold: after home and the first mobile are placed,
        // three numbers compete for the office field, and two addresses for the single address.
        const QByteArray yaml = "First name : Carla\n"
                                "Last name  : Verdi\n"
                                "Phone :\n"
                                "    home : 06 1111\n"
                                "    voice : 06 2222\n"
                                "    other : 06 3333\n"
                                "    cell :\n"
                                "        - 333 4444\n"
                                "        - 333 5555\n"
                                "Address :\n"
                                "    home :\n"
                                "        Street   : Via Roma 1\n"
                                "        Extended : Scala B\n"
                                "        Code     : 20100\n"
                                "        City     : Milano\n"
                                "        Region   : MI\n"
                                "        Country  : Italia\n"
                                "    work :\n"
                                "        Street   : Via Po 2\n"
                                "        City     : Torino\n";
        QVERIFY(khardMade(khard, folders, yaml));
        AddressBookSync sync;
        sync.reset();
        QCOMPARE(sync.GetOutlookRub(), 1);
        const AddressBookEntry &e = sync.RubIndOl.at(1);
        QCOMPARE(e.Cognome, QStringLiteral("Verdi"));
        QCOMPARE(e.NumCasa, QStringLiteral("061111"));
        // Of the two mobiles the first in the list gets the mobile field; 333 5555 joins the
        // waiting numbers below.
        QCOMPARE(e.NumCell, QStringLiteral("3334444"));
        QCOMPARE(e.Via, QStringLiteral("Via Po 2"));
        QCOMPARE(e.Citta, QStringLiteral("Torino"));
        // khard writes its numbers in an order of its own: the office field
        // takes the first of the waiting voice numbers, the others are told
        // in one line.
        // (The field holds the number as it goes to the phone, without blanks.)
        const QStringList waiting{QStringLiteral("06 2222"), QStringLiteral("06 3333"), QStringLiteral("333 5555")};
        // Blanks are removed from a copy of each candidate before comparing, so "06 2222" matches
        // a field holding "062222". taken keeps pointing at the original spelling, which the
        // message below needs.
        const auto taken = std::find_if(waiting.cbegin(), waiting.cend(),
                                        [&e](const QString &number) { return QString(number).remove(u' ') == e.NumLavoro; });
        QVERIFY2(taken != waiting.cend(), qPrintable(e.NumLavoro));
        QStringList told;
        // partly is true for a contact that was read but lost some of its data, which is what must
        // be reported here.
        for (const SkippedItem &item : std::as_const(sync.skipped)) {
            QVERIFY(item.partly);
            told << item.reason;
        }
        // (The "other" number told by its label.)
        QList<CardFields::LostNumber> lost;
        // If the office field took "06 2222", lost holds "06 3333" with the label "other" and "333
        // 5555" with an empty label.
        for (const QString &number : waiting)
            if (number != *taken)
                lost.append({number, CardFields::fieldCaptionsFor(CardFields::NumberKind::Voice),
                             number == u"06 3333" ? QStringLiteral("other") : QString()});
        // The expected text comes from the program's own CardFields functions, so this checks
        // which items are reported and in what order, numbers before the address, and leaves the
        // wording to them.
        QStringList expected = CardFields::notTakenNumbers(QStringLiteral("Carla Verdi"), lost);
        expected << CardFields::notTakenAddress(QStringLiteral("Carla Verdi"), QStringLiteral("Via Roma 1, Scala B, Milano, MI, 20100, Italia"));
        QCOMPARE(told, expected);
    }

    // One zone on each side of UTC. In July 08:30 is 06:30 UTC in Rome and 15:30 UTC in Los
    // Angeles, so a time wrongly taken as UTC would move in opposite directions and could not pass
    // in both rows.
    void khalListsWhatWeWrote_data()
    {
        QTest::addColumn<QByteArray>("zone");
        QTest::newRow("Rome") << QByteArray("Europe/Rome");
        QTest::newRow("Los Angeles") << QByteArray("America/Los_Angeles");
    }
    void khalListsWhatWeWrote()
    {
        QFETCH(QByteArray, zone);
        const QString khal = tool("khal");
        if (khal.isEmpty())
            QSKIP("khal is not installed");
        // The program's side has to work in the same zone that khalConfig and run give to khal, or
        // the two would mean different moments by 08:30.
        TimeZoneScope scope(zone.constData());
        DesktopFolders folders;
        // 14 July 2031 is a Monday.
        OrganiserItems = {OrganiserItem{},
                          reminder(1, QStringLiteral("Corso settimanale"), QStringLiteral("20310714T083000"),
                                   QStringLiteral("20310714T093000"), QStringLiteral("W1 MO WE SU #0")),
                          reminder(2, QStringLiteral("Compleanno"), QStringLiteral("20310716T200000"),
                                   QStringLiteral("20310716T210000"), QStringLiteral("Y1"))};
        // GetTelCal comes first, as it takes in the two reminders, then SelSyncOl, then the run.
        // Both counts leave out the empty item at index 0.
        CalendarSync sync;
        QCOMPARE(sync.GetTelCal(), 2);
        sync.SelSyncOl();
        QCOMPARE(sync.runToOutlook().copied, 2);
        // Seven days from Monday the 14th reach Sunday the 20th, so each weekday of the rule, MO
        // WE SU, falls in the list once: on the 14th, 16th and 20th.
        const auto list = run(khal, {QStringLiteral("-c"), khalConfig(folders, zone), QStringLiteral("list"),
                                     QStringLiteral("--format"), QStringLiteral("{start} {end} {title} {repeat-symbol}{alarm-symbol}"),
                                     QStringLiteral("2031-07-14"), QStringLiteral("7d")},
                              zone);
        QVERIFY(list);
        for (const QString &line :
             {QStringLiteral("2031-07-14 08:30 2031-07-14 09:30 Corso settimanale"),
              QStringLiteral("2031-07-16 08:30 2031-07-16 09:30 Corso settimanale"),
              QStringLiteral("2031-07-20 08:30 2031-07-20 09:30 Corso settimanale"),
              QStringLiteral("2031-07-16 20:00 2031-07-16 21:00 Compleanno")})
            QVERIFY2(list->contains(line), qPrintable(line + QStringLiteral(" in\n") + *list));
        // The Tuesday in between must be free. A rule written as daily would satisfy the lines
        // above and fail here.
        QVERIFY2(!list->contains(QStringLiteral("2031-07-15 08:30")), qPrintable(*list));
        // Both symbols are looked for in the whole list and not line by line, since both reminders
        // repeat and both have an alarm.
        QVERIFY(list->contains(QStringLiteral("\u27f3")));  // recurring
        QVERIFY(list->contains(QStringLiteral("\u23f0")));  // alarm
    }

    // Qt Test finds rows by the name of the case plus _data, so this case needs a function of its
    // own to use the same two zones.
    void weReadWhatKhalMade_data() { khalListsWhatWeWrote_data(); }
    void weReadWhatKhalMade()
    {
        QFETCH(QByteArray, zone);
        const QString khal = tool("khal");
        if (khal.isEmpty())
            QSKIP("khal is not installed");
        TimeZoneScope scope(zone.constData());
        DesktopFolders folders;
        const QString config = khalConfig(folders, zone);
        // A weekly event with an end date and an alarm 15 minutes ahead. The monthly one after it
        // has neither, so each option is tried both present and absent.
        QVERIFY(run(khal, {QStringLiteral("-c"), config, QStringLiteral("new"), QStringLiteral("-a"), QStringLiteral("phone"),
                           QStringLiteral("-r"), QStringLiteral("weekly"), QStringLiteral("--until"), QStringLiteral("2031-08-31"),
                           QStringLiteral("-m"), QStringLiteral("15m"), QStringLiteral("2031-07-14"), QStringLiteral("08:30"),
                           QStringLiteral("09:30"), QStringLiteral("Corso khal")},
                    zone));
        QVERIFY(run(khal, {QStringLiteral("-c"), config, QStringLiteral("new"), QStringLiteral("-a"), QStringLiteral("phone"),
                           QStringLiteral("-r"), QStringLiteral("monthly"), QStringLiteral("2031-07-20"), QStringLiteral("18:00"),
                           QStringLiteral("19:00"), QStringLiteral("Mensile")},
                    zone));
        OrganiserItems = {OrganiserItem{}};
        // Eight reminders are expected from two events: seven from the weekly one and one from the
        // monthly one, which has no end and stays a single repeating reminder.
        CalendarSync sync;
        // The weekly one ends: the phone, whose repeats never end, gets its
        // seven Mondays, each a single reminder.
        QCOMPARE(sync.GetOutlookCal(), 8);
        QVERIFY(sync.skipped.isEmpty());
        // The seven split reminders have the same text, so a hash with one value per key would
        // keep just the last of them.
        QMultiHash<QString, OrganiserItem> byText;
        for (const OrganiserItem &r : sync.CalOl.mid(1))
            byText.insert(r.Testo, r);
        QStringList mondays;
        for (const OrganiserItem &weekly : byText.values(QStringLiteral("Corso khal"))) {
            mondays << weekly.Inizio.Stamp;
            // A Stamp is fourteen digits, date then time, so what follows the first eight is the
            // time: 09:30:00 on each of the days.
            QCOMPARE(weekly.Fine.Stamp.mid(8), QStringLiteral("093000"));
            QVERIFY(weekly.Ricorrenza.isEmpty());
            // khal was asked for an alarm at 08:15, but the reminder is expected to have it at its
            // start, 08:30.
            QCOMPARE(weekly.Allarme.Stamp, weekly.Inizio.Stamp);
        }
        // The hash promises no date order. The stamps have a fixed width with the year first, so
        // sorting them as text sorts them by time. The last is 25 August, as the next Monday, 1
        // September, is past the end date of 31 August.
        mondays.sort();
        QCOMPARE(mondays, (QStringList{QStringLiteral("20310714083000"), QStringLiteral("20310721083000"),
                                       QStringLiteral("20310728083000"), QStringLiteral("20310804083000"),
                                       QStringLiteral("20310811083000"), QStringLiteral("20310818083000"),
                                       QStringLiteral("20310825083000")}));
        // One note for the whole series and not one per reminder; its alarms count of 7 says that
        // each of the seven got one.
        QCOMPARE(sync.repeatNotes.size(), 1);
        QCOMPARE(sync.repeatNotes.first().how, RepeatNote::Split);
        QCOMPARE(sync.repeatNotes.first().alarms, 7);
        const OrganiserItem monthly = byText.value(QStringLiteral("Mensile"));
        QCOMPARE(monthly.Ricorrenza, QStringLiteral("MD"));
        QCOMPARE(monthly.Inizio.Stamp, QStringLiteral("20310720180000"));
        // No alarm was asked for. The stamp is trimmed first, so one made of blanks passes as well
        // as an empty one.
        QVERIFY(monthly.Allarme.Stamp.trimmed().isEmpty());
    }

    // What the program writes, python3-icalendar reads as the program means
    // it, and the program reads it back as it was: a time the clocks skip
    // (02:30 on the day they go forward in Rome) included, in floating time.
    void icalendarReadsWhatWeWrote()
    {
        PYTHON_WITH_OR_SKIP(python, QStringLiteral("icalendar"));
        DesktopFolders folders;
        // Between them the four cover a title with characters that iCalendar escapes and a letter
        // outside ASCII, a weekly and a yearly rule, a single event, and the skipped hour.
        OrganiserItems = {OrganiserItem{},
                          reminder(1, QStringLiteral("Corso; settimanale, \u00e8"), QStringLiteral("20310714T083000"),
                                   QStringLiteral("20310714T093000"), QStringLiteral("W1 MO WE #0")),
                          reminder(2, QStringLiteral("Compleanno"), QStringLiteral("20310716T200000"),
                                   QStringLiteral("20310716T210000"), QStringLiteral("Y1")),
                          reminder(3, QStringLiteral("Una volta"), QStringLiteral("20310717T070000"),
                                   QStringLiteral("20310717T071500"), QString()),
                          reminder(4, QStringLiteral("Ora legale"), QStringLiteral("20270328T023000"),
                                   QStringLiteral("20270328T033000"), QString())};
        CalendarSync out;
        out.GetTelCal();
        out.SelSyncOl();
        QCOMPARE(out.runToOutlook().copied, 4);
        // Prints one line per event. isoformat adds an offset such as +02:00 when a time has a
        // zone, so the bare times expected below prove that the file holds floating ones. The last
        // column counts the alarms.
        const auto listed = run(python, {QStringLiteral("-c"), QStringLiteral(
            "import sys, glob\n"
            "from icalendar import Calendar\n"
            "rows = []\n"
            "for name in glob.glob(sys.argv[1] + '/*.ics'):\n"
            "    for e in Calendar.from_ical(open(name, 'rb').read()).walk('VEVENT'):\n"
            "        rule = e.get('rrule')\n"
            "        rows.append('|'.join([str(e['summary']), e.decoded('dtstart').isoformat(), e.decoded('dtend').isoformat(),\n"
            "                              rule.to_ical().decode() if rule else '-', str(len(e.walk('VALARM')))]))\n"
            "print('\\n'.join(sorted(rows)))\n"), folders.calendar});
        QVERIFY(listed);
        QCOMPARE(listed->trimmed().split(u'\n'),
                 (QStringList{QStringLiteral("Compleanno|2031-07-16T20:00:00|2031-07-16T21:00:00|FREQ=YEARLY|1"),
                              QStringLiteral("Corso; settimanale, \u00e8|2031-07-14T08:30:00|2031-07-14T09:30:00|FREQ=WEEKLY;BYDAY=MO,WE|1"),
                              QStringLiteral("Ora legale|2027-03-28T02:30:00|2027-03-28T03:30:00|-|1"),
                              QStringLiteral("Una volta|2031-07-17T07:00:00|2031-07-17T07:15:00|-|1")}));
        // Read back: each as it went out, nothing to tell.
        OrganiserItems = {OrganiserItem{}};
        // A new object, so that nothing from the write run can stand in for what is read from the
        // files.
        CalendarSync in;
        QCOMPARE(in.GetOutlookCal(), 4);
        QVERIFY(in.repeatNotes.isEmpty());
        QStringList back;
        for (const OrganiserItem &r : in.CalOl.mid(1))
            back << r.Testo + u'|' + r.Inizio.Stamp + u'|' + r.Fine.Stamp + u'|' + r.Ricorrenza;
        back.sort();
        // The weekly rule went out as "W1 MO WE #0" and comes back as "D7 MO WE". The file holds
        // only FREQ=WEEKLY;BYDAY=MO,WE, as compared above, so the phone notation is built anew
        // from that.
        QCOMPARE(back, (QStringList{QStringLiteral("Compleanno|20310716200000|20310716210000|Y1"),
                                    QStringLiteral("Corso; settimanale, \u00e8|20310714083000|20310714093000|D7 MO WE"),
                                    QStringLiteral("Ora legale|20270328023000|20270328033000|"),
                                    QStringLiteral("Una volta|20310717070000|20310717071500|")}));
    }

    // Both folders are filled first, then vdirsyncer copies each into an empty folder beside them.
    // The copied contacts are read back by the program, while the calendar copy is only counted.
    void vdirsyncerCopiesOurItems()
    {
        const QString vdirsyncer = tool("vdirsyncer");
        if (vdirsyncer.isEmpty())
            QSKIP("vdirsyncer is not installed");
        DesktopFolders folders;
        AddressBook = {FreeAddressBookEntry(), contact(1, QStringLiteral("Mario"), QStringLiteral("Rossi")),
                       contact(2, QStringLiteral("Anna"), QStringLiteral("Bianchi"))};
        AddressBookSync sync;
        sync.reset();
        sync.SelSyncOl();
        QCOMPARE(sync.runToOutlook().copied, 2);
        OrganiserItems = {OrganiserItem{}, reminder(1, QStringLiteral("Uno"), QStringLiteral("20310714T083000"),
                                                     QStringLiteral("20310714T093000"), QStringLiteral("D1"))};
        CalendarSync cal;
        cal.GetTelCal();
        cal.SelSyncOl();
        QCOMPARE(cal.runToOutlook().copied, 1);

        const QString root = folders.root.path();
        QDir().mkpath(root + QStringLiteral("/copy-contacts"));
        QDir().mkpath(root + QStringLiteral("/copy-calendar"));
        const QString config = root + QStringLiteral("/vdirsyncer.conf");
        // The status goes under the test's root, so vdirsyncer remembers nothing from one run to
        // the next and leaves nothing in the user's home.
        QString text = QStringLiteral("[general]\nstatus_path = \"%1/status\"\n\n").arg(root);
        for (const auto &[name, from, ext] : {std::tuple{QStringLiteral("contacts"), folders.contacts, QStringLiteral(".vcf")},
                                             std::tuple{QStringLiteral("calendar"), folders.calendar, QStringLiteral(".ics")}}) {
            // With collections = null the path itself is the storage, not a folder of storages.
            // The four values are put in by one arg call, which replaces all markers in a single
            // pass, so a percent sign in a path cannot be taken for a marker.
            text += QStringLiteral("[pair %1]\na = \"%1_a\"\nb = \"%1_b\"\ncollections = null\n\n"
                                   "[storage %1_a]\ntype = \"filesystem\"\npath = \"%2\"\nfileext = \"%3\"\n\n"
                                   "[storage %1_b]\ntype = \"filesystem\"\npath = \"%4/copy-%1\"\nfileext = \"%3\"\n\n")
                        .arg(name, from, ext, root);
        }
        writeText(config, text);
        // discover has to come before sync, which refuses a pair not yet discovered. The answers
        // are there for any question it asks, and unused ones do no harm. The zone is spelled out
        // only because input is the parameter after it.
        QVERIFY(run(vdirsyncer, {QStringLiteral("-c"), config, QStringLiteral("discover")}, "Europe/Rome", "y\ny\ny\ny\n"));
        QVERIFY(run(vdirsyncer, {QStringLiteral("-c"), config, QStringLiteral("sync")}));
        QCOMPARE(QDir(root + QStringLiteral("/copy-contacts")).entryList({QStringLiteral("*.vcf")}).size(), 2);
        QCOMPARE(QDir(root + QStringLiteral("/copy-calendar")).entryList({QStringLiteral("*.ics")}).size(), 1);
        // The copies are our items again.
        OutlookFolders::setFolder(OutlookFolderKind::Contacts, root + QStringLiteral("/copy-contacts"));
        // The same object wrote the contacts earlier, so it is reset before it reads from the
        // folder just set.
        sync.reset();
        QCOMPARE(sync.GetOutlookRub(), 2);
        QVERIFY(sync.skipped.isEmpty());
    }
};

// The cases need no window, so the main function made here runs without a display. The moc file
// must be included below because the Q_OBJECT class is defined in this source and not in a header.
QTEST_GUILESS_MAIN(TstOutlookClients)
#include "tst_outlook_clients.moc"
