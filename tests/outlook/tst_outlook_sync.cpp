// The three synchronisation models against temporary desktop folders: the
// address book (names, default ticks, capacity, positions and cards of
// copied contacts, group names), one phonebook memory (entries per number,
// matching by number, capacity, locations) and the reminder calendar
// (conversions both ways, the repeats each model keeps, sameness, date
// filter, capacity and slots, the recurrence round trip in Rome and west
// of UTC).
#include "addressbook/address_book.h"
#include "addressbook/caller_groups.h"
#include "addressbook/card_fields.h"
#include "codecs/hex_codec.h"
#include "core/app_settings.h"
#include "core/model_tables.h"
#include "core/string_table.h"
#include "link/link_state.h"
#include "organiser/organiser_items.h"
#include "outlook/address_book_sync.h"
#include "outlook/appointment_events.h"
#include "outlook/calendar_sync.h"
#include "outlook/contact_cards.h"
#include "outlook/phonebook_sync.h"
#include "phonebook/phonebook_store.h"
#include "platform/user_prompts.h"

#include "../organiser/organiser_test_zone.h"
#include "linear_time.h"
#include "outlook_fixture.h"
#include "test_support.h"

#include <QTest>

namespace {

// Each constant is a value for PhoneModel, the global that the conversions consult, so a test
// picks a phone by assigning one of these before it reads a folder or converts anything.
constexpr int D25 = 0;   // 30 reminder slots, weekly only on the start's day, no monthly repeat
constexpr int S35 = 1;   // 30 reminder slots, no end times
constexpr int S45 = 5;   // address book in slots, 50 reminders with end times
constexpr int S55 = 11;  // IrMC address book

// The entry has a position and two names and nothing else, so tests about sameness and default
// ticks turn on the names alone. A position of -1 stands for a deleted record that is still in the
// list.
AddressBookEntry contact(qint16 pos, const QString &first, const QString &last)
{
    AddressBookEntry e;
    e.Pos = pos;
    e.Nome = first;
    e.Cognome = last;
    return e;
}

// The card comes from ContactCards::cardOf, so a field that a test sets passes through the card
// text and back through the reader before it is checked. The name serves both as file name and as
// the card's second argument. The tests number desktop contacts in the order of their file names,
// so names such as "a", "b", "c" fix which index each contact gets.
void writeContact(const DesktopFolders &folders, const QString &name, const OutlookContact &c)
{
    DesktopFolders::write(folders.contacts + u'/' + name + QStringLiteral(".vcf"),
                          ContactCards::cardOf(c, name).toUtf8());
}

OutlookContact named(const QString &first, const QString &last)
{
    OutlookContact c;
    c.FirstName = first;
    c.LastName = last;
    return c;
}

// Without an end, Fine stays a default OrgDateTime, which is how "no end set" looks to the
// conversions. With alarm true the alarm is a copy of the start, so the tests can compare the two
// stamps directly after a conversion.
OrganiserItem reminder(qint16 slot, const QString &text, const QString &start, const QString &rule = QString(),
                       bool alarm = false, const QString &end = QString())
{
    OrganiserItem r;
    r.Pos = slot;
    r.Tipo = OrgKind::Event;
    r.Testo = text;
    r.Inizio = Modulo1::IsoToDateRec(start);
    r.Fine = end.isEmpty() ? OrgDateTime{} : Modulo1::IsoToDateRec(end);
    r.Allarme = alarm ? r.Inizio : OrgDateTime{};
    r.Ricorrenza = rule;
    return r;
}

} // namespace

// Qt Test runs each private slot, and a slot ending in _data supplies the rows for the slot of the
// same name. Nearly every test follows one order: fill the globals and the temporary folders, read
// the desktop side with GetOutlookRub or GetOutlookCal (for the calendar also the phone side with
// GetTelCal), let a SelSync method set the default ticks, then run the copy. Ticks sit on the side
// that is copied from, and index 0 of every list is a placeholder, so real entries start at 1.
class TstOutlookSync : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls this before every test function and every data row. The phone's data, the
    // model and the link state are globals, so without the reset a test would see the entries left
    // by the one before it. A test that needs another model assigns PhoneModel after this has run.
    void init()
    {
        TestSupport::resetProgramState();
        PhonebookStore::resetForTests();
        PhoneModel = S45;
        Connected = false;
    }

    // --- Address book ---------------------------------------------------------

    void sameContact_data()
    {
        // Columns a and b hold a contact as first name, last name and company separated by
        // slashes. "exact" is the expected answer with the default setting, "anyCase" the one with
        // caseInsensitive on.
        QTest::addColumn<QString>("a");
        QTest::addColumn<QString>("b");
        QTest::addColumn<bool>("exact");
        QTest::addColumn<bool>("anyCase");
        QTest::newRow("case differs") << "Mario/Rossi" << "Mario/ROSSI" << false << true;
        QTest::newRow("same") << "Mario/Rossi" << "Mario/Rossi" << true << true;
        // One contact is one name as the lists show it: blanks around or
        // between the names change nothing; a contact with no name is its
        // company, and one with neither is no other contact.
        QTest::newRow("trailing blank") << "Mario/Rossi " << "Mario/Rossi" << true << true;
        // All three fields are empty here, and the two sides are identical, yet the answer is
        // false: two nameless contacts must not cancel each other's ticks, or one of them would go
        // uncopied without notice.
        QTest::newRow("both empty") << "/" << "/" << false << false;
        QTest::newRow("first name differs") << "Maria/Rossi" << "Mario/Rossi" << false << false;
        QTest::newRow("two companies") << "//Panificio Bruni" << "//Pizzeria Da Gino" << false << false;
        QTest::newRow("one company") << "//Pizzeria Da Gino" << "//PIZZERIA DA GINO" << false << true;
    }
    void sameContact()
    {
        QFETCH(QString, a);
        QFETCH(QString, b);
        QFETCH(bool, exact);
        QFETCH(bool, anyCase);
        // QString::section gives an empty string for a part that is not there, so "Mario/Rossi"
        // has no company and "//Panificio Bruni" has a company but no names. Both entries get
        // position 1, which shows that an equal position does not make two contacts the same.
        const auto entry = [](const QString &s) {
            AddressBookEntry e = contact(1, s.section(u'/', 0, 0), s.section(u'/', 1, 1));
            e.Ditta = s.section(u'/', 2, 2);
            return e;
        };
        AddressBookSync sync;
        QCOMPARE(sync.StessoContatto(entry(a), entry(b)), exact);
        // The same object compares again with the option switched, so "Mario/ROSSI" against
        // "Mario/Rossi" goes from different to equal without a new reading of either side.
        sync.caseInsensitive = true;
        QCOMPARE(sync.StessoContatto(entry(a), entry(b)), anyCase);
    }

    void missingFolderGivesAnEmptyDesktopSide()
    {
        // The argument false leaves the desktop folders uncreated. Reading then returns 0 and
        // records nothing as skipped: a missing folder counts as an empty desktop side and not as
        // a failure.
        DesktopFolders folders(false);
        AddressBook = {FreeAddressBookEntry(), contact(1, QStringLiteral("Anna"), QStringLiteral("Bianchi"))};
        AddressBookSync sync;
        sync.reset();
        QCOMPARE(sync.GetOutlookRub(), 0);
        QVERIFY(sync.skipped.isEmpty());
        QVERIFY(sync.SelSyncOl());
        // SelRI runs parallel to AddressBook, so its first value belongs to the placeholder and
        // stays false. Anna has no counterpart on the desktop and is ticked.
        QCOMPARE(sync.SelRI, (QList<bool>{false, true}));
        // The other direction still returns true with an empty source side; there is simply
        // nothing to tick.
        QVERIFY(sync.SelSyncRI());
        QCOMPARE(sync.tickedOutlook(), 0);
    }

    void defaultTicksOfBothDirections()
    {
        // The set-up has one case of each kind. Mario differs from the desktop in letter case,
        // Anna is on the desktop twice, Luca is on the phone as a deleted record with position -1,
        // and Nuovo Nome is on the phone side alone.
        DesktopFolders folders;
        writeContact(folders, QStringLiteral("a"), named(QStringLiteral("Mario"), QStringLiteral("ROSSI")));
        writeContact(folders, QStringLiteral("b"), named(QStringLiteral("Anna"), QStringLiteral("Bianchi")));
        writeContact(folders, QStringLiteral("c"), named(QStringLiteral("Anna"), QStringLiteral("Bianchi")));
        writeContact(folders, QStringLiteral("d"), named(QStringLiteral("Luca"), QStringLiteral("Verdi")));
        // The folder has five files but the count below is 4. A file without a card is listed in
        // skipped under its file name and takes no index, so the good contacts keep the
        // consecutive indices 1 to 4.
        DesktopFolders::write(folders.contacts + QStringLiteral("/e.vcf"), "not a card");
        AddressBook = {FreeAddressBookEntry(), contact(1, QStringLiteral("Mario"), QStringLiteral("Rossi")),
                       contact(2, QStringLiteral("Anna"), QStringLiteral("Bianchi")),
                       contact(-1, QStringLiteral("Luca"), QStringLiteral("Verdi")),
                       contact(4, QStringLiteral("Nuovo"), QStringLiteral("Nome"))};
        AddressBookSync sync;
        sync.reset();
        QCOMPARE(sync.GetOutlookRub(), 4);
        QCOMPARE(sync.skipped.size(), 1);
        QCOMPARE(sync.skipped.at(0).file, QStringLiteral("e.vcf"));
        // Of the five list elements, the placeholder and the record at -1 are not counted, which
        // leaves 3.
        QCOMPARE(sync.addressBookInUse(), 3);

        // Address book to desktop: the placeholder and the deleted record never ticked.
        QVERIFY(sync.SelSyncOl());
        QCOMPARE(sync.SelRI, (QList<bool>{false, true, false, false, true}));
        QCOMPARE(sync.tickedOutlook(), 0);
        // SelSyncOl works the ticks out afresh under the new setting. Mario now matches Mario
        // ROSSI and loses his tick, so Nuovo Nome is the one entry left.
        sync.caseInsensitive = true;
        sync.SelSyncOl();
        QCOMPARE(sync.SelRI, (QList<bool>{false, false, false, false, true}));

        // Desktop to address book: both Bianchi unticked, Verdi ticked (its record is deleted).
        sync.caseInsensitive = false;
        QVERIFY(sync.SelSyncRI());
        // Index 1 is Mario ROSSI, ticked again because case counts once more. Indices 2 and 3 are
        // the two Anna Bianchi, both matched by the single phone entry. Index 4 is Luca, ticked
        // because a deleted record is no counterpart.
        QCOMPARE(sync.SelOl, (QList<bool>{false, true, false, false, true}));
        // The earlier SelSyncOl had left a tick on the address book side. Choosing the defaults of
        // one direction clears the ticks of the other, so a later run cannot pick up stale ones.
        QCOMPARE(sync.tickedAddressBook(), 0);
    }

    void copiedContactsGetTheNextPositionsAndTheirCard()
    {
        DesktopFolders folders;
        // The file names x, y and z double as first names, so the order in which the contacts are
        // copied can be checked by name below.
        for (const char *n : {"x", "y", "z"})
            writeContact(folders, QString::fromLatin1(n), named(QString::fromLatin1(n), QStringLiteral("New")));
        AddressBook = {FreeAddressBookEntry(), contact(1, QStringLiteral("A"), QStringLiteral("A")),
                       contact(2, QStringLiteral("B"), QStringLiteral("B")), contact(3, QStringLiteral("C"), QStringLiteral("C"))};
        AddressBookSync sync;
        sync.reset();
        QCOMPARE(sync.GetOutlookRub(), 3);
        sync.SelSyncRI();
        const SyncOutcome outcome = sync.runToAddressBook();
        QCOMPARE(outcome.copied, 3);
        // The placeholder, the three old entries and the three copies make 7 elements.
        QCOMPARE(AddressBook.size(), 7);
        for (int i = 4; i <= 6; ++i) {
            // The old entries hold positions 1 to 3, so the copies follow with 4, 5 and 6, which
            // here are also their list indices.
            QCOMPARE(int(AddressBook.at(i).Pos), i);
            QVERIFY(!AddressBook.at(i).VIP);
            // VCardHex holds the card text as hexadecimal digits. A copy has to bring its own
            // card, built from the desktop contact, and not just the separate fields; decoding it
            // and finding the last name first in N proves that it does.
            QVERIFY(Modulo1::HexToText(AddressBook.at(i).VCardHex).contains(QStringLiteral("N:New;")));
        }
        QCOMPARE(AddressBook.at(4).Nome, QStringLiteral("x"));
    }

    void capacityOfTheAddressBook_data()
    {
        QTest::addColumn<int>("ticked");
        QTest::addColumn<QString>("message");
        // The test fills 497 positions beforehand. Three more make 500 and fit; four would make
        // 501, so the message speaks of 1 contact in excess.
        QTest::newRow("fits") << 3 << QString();
        QTest::newRow("one too many")
            << 4 << QStringLiteral("There is not enough free space in the address book:\r\n1 selected contacts in excess.");
    }
    void capacityOfTheAddressBook()
    {
        QFETCH(int, ticked);
        QFETCH(QString, message);
        DesktopFolders folders;
        for (int i = 0; i < ticked; ++i)
            writeContact(folders, QString::number(i), named(QString::number(i), QStringLiteral("Copy")));
        AddressBook = {FreeAddressBookEntry()};
        // Each old entry has the last name "Old" and each desktop contact "Copy", so none match
        // and every desktop contact starts ticked.
        for (int i = 1; i <= 497; ++i)
            AddressBook.append(contact(qint16(i), QString::number(i), QStringLiteral("Old")));
        // The scripted prompts have to exist before the run, since they take the place of the
        // message boxes and record icon, title and text for the checks below.
        Prompts::ScriptedPrompts prompts;
        AddressBookSync sync;
        sync.reset();
        sync.GetOutlookRub();
        sync.SelSyncRI();
        QCOMPARE(sync.tickedOutlook(), ticked);
        const SyncOutcome outcome = sync.runToAddressBook();
        if (message.isEmpty()) {
            QCOMPARE(outcome.kind, SyncOutcome::Done);
            // 500 entries and the placeholder.
            QCOMPARE(AddressBook.size(), 501);
            QVERIFY(prompts.messages().isEmpty());
        } else {
            QCOMPARE(outcome.kind, SyncOutcome::NoRoom);
            // The room is checked for the whole selection before the first copy. With four ticked
            // and three places free nothing is copied at all, so the list keeps its 497 entries
            // and the placeholder.
            QCOMPARE(AddressBook.size(), 498);
            QCOMPARE(prompts.messages(), QStringList{message});
            QCOMPARE(prompts.shown.at(0).icon, Prompts::Icon::Information);
            QCOMPARE(prompts.shown.at(0).title, Modulo1::AppNameOf(S45));
        }
    }

    void groupNamesOnIrmcModels()
    {
        PhoneModel = S55;
        Modulo1::InitGroupNames();
        // The name is set after InitGroupNames so that the default names are in place first and
        // this one replaces the fourth element, index 3.
        CallerGroups[3].Nome = QStringLiteral("Amici");
        DesktopFolders folders;
        OutlookContact known = named(QStringLiteral("A"), QStringLiteral("A"));
        // The blanks around the name are deliberate: the group is found by its trimmed name, so
        // the entry gets "Amici" and group 3.
        known.User1 = QStringLiteral("  Amici ");
        known.Email1Address = QStringLiteral("one@example.org");
        known.Email2Address = QStringLiteral("two@example.org");
        known.HomeFaxNumber = QStringLiteral("0299");
        writeContact(folders, QStringLiteral("1"), known);
        OutlookContact unknown = named(QStringLiteral("B"), QStringLiteral("B"));
        unknown.User1 = QStringLiteral("Nessuno");
        writeContact(folders, QStringLiteral("2"), unknown);
        AddressBookSync sync;
        sync.reset();
        QCOMPARE(sync.GetOutlookRub(), 2);
        QCOMPARE(sync.RubIndOl.at(1).NomeGruppo, QStringLiteral("Amici"));
        QCOMPARE(int(sync.RubIndOl.at(1).Gruppo), 3);
        QCOMPARE(sync.RubIndOl.at(1).Email2, QStringLiteral("two@example.org"));
        QCOMPARE(sync.RubIndOl.at(1).NumFax2, QStringLiteral("0299"));
        // A name that no caller group carries does not stop the contact from being read; the entry
        // gets 99 as its group.
        QCOMPARE(int(sync.RubIndOl.at(2).Gruppo), 99);
        // A slot model takes none of the three.
        PhoneModel = S45;
        // The same file is converted again under another model. entryOf consults PhoneModel at the
        // moment of the call, so the model must be set before the conversion and not merely before
        // the copy.
        const AddressBookEntry slot = AddressBookSync::entryOf(*firstContact(
            DesktopFolders::read(folders.contacts + QStringLiteral("/1.vcf"))));
        QVERIFY(slot.NomeGruppo.isEmpty() && slot.Email2.isEmpty() && slot.NumFax2.isEmpty());
    }

    void contactsToTheDesktop()
    {
        DesktopFolders folders;
        AddressBookEntry full = contact(1, QStringLiteral("Mario"), QStringLiteral("Rossi"));
        full.NumCell = QStringLiteral("+39333");
        // These two fields are set to see what happens to details beyond name and number; the
        // check on BDAY below shows that the birthday stays out of the desktop card on this model.
        full.VIP = true;
        full.Compleanno = QStringLiteral("1970-01-01");
        AddressBook = {FreeAddressBookEntry(), full, contact(2, QStringLiteral("Anna"), QStringLiteral("Bianchi"))};
        AddressBookSync sync;
        sync.reset();
        sync.GetOutlookRub();
        sync.SelSyncOl();
        // The snapshot must be taken before the run: the new files are found as the difference
        // from it, because their names are chosen by the sync and are not known to the test.
        const auto before = DesktopFolders::snapshot(folders.contacts);
        const SyncOutcome outcome = sync.runToOutlook();
        QCOMPARE(outcome.kind, SyncOutcome::Done);
        QCOMPARE(outcome.copied, 2);
        const QStringList files = DesktopFolders::added(folders.contacts, before);
        QCOMPARE(files.size(), 2);
        bool sawMario = false;
        for (const QString &file : files) {
            const QString text = QString::fromUtf8(DesktopFolders::read(file));
            // The file name without its extension has to equal the card's UID. The line breaks on
            // both sides of the searched text make it match a whole line, so a UID that merely
            // begins with the file name would fail.
            const QString uid = QFileInfo(file).completeBaseName();
            QVERIFY(text.contains(QStringLiteral("\r\nUID:") + uid + QStringLiteral("\r\n")));
            QVERIFY(text.contains(QStringLiteral("VERSION:3.0")));
            QVERIFY(!text.contains(QStringLiteral("BDAY")));
            // N lists the last name before the first, so Mario Rossi is written as "Rossi;Mario"
            // followed by three empty parts.
            if (text.contains(QStringLiteral("N:Rossi;Mario;;;"))) {
                sawMario = true;
                QVERIFY(text.contains(QStringLiteral("TEL;TYPE=CELL,VOICE:+39333")));
            }
        }
        // The number is checked inside a condition, so without this flag the loop would pass even
        // if neither file were Mario's.
        QVERIFY(sawMario);
        // The next read sees them, so nothing starts ticked any more.
        sync.reset();
        // reset followed by a new reading is what brings the written files into the model. Both
        // contacts then match by name, and the default ticks fall to 0.
        QCOMPARE(sync.GetOutlookRub(), 2);
        sync.SelSyncOl();
        QCOMPARE(sync.tickedAddressBook(), 0);
    }

    void failedWritesAreCountedNotDone()
    {
        // No reading of the desktop side is needed here: with nothing read there, SelSyncOl ticks
        // all three contacts.
        DesktopFolders folders;
        AddressBook = {FreeAddressBookEntry(), contact(1, QStringLiteral("A"), QStringLiteral("A")),
                       contact(2, QStringLiteral("B"), QStringLiteral("B")), contact(3, QStringLiteral("C"), QStringLiteral("C"))};
        AddressBookSync sync;
        sync.reset();
        sync.SelSyncOl();
        // The folder goes away after the first contact.
        SyncOutcome outcome = sync.runToOutlook([&](int done, int) {
            // The callback runs between two contacts and receives the number done so far. Removing
            // the folder at 1 lets the first write succeed and makes the second and third fail.
            if (done == 1)
                QDir(folders.contacts).removeRecursively();
        });
        // Done means that the run went through its whole selection, not that every entry was
        // written. A caller has to look at failed as well: here 1 was copied and 2 failed, and the
        // two add up to the 3 ticked.
        QCOMPARE(outcome.kind, SyncOutcome::Done);
        QCOMPARE(outcome.copied, 1);
        QCOMPARE(outcome.failed, 2);
        Prompts::ScriptedPrompts prompts;
        QVERIFY(SyncMessages::showFailures(outcome));
        QCOMPARE(prompts.shown.at(0).icon, Prompts::Icon::Critical);
        QVERIFY(prompts.messages().at(0).startsWith(QStringLiteral("2 of the selected entries could not be written")));

        // A folder setting that names a file: nothing can be opened.
        DesktopFolders::write(folders.root.path() + QStringLiteral("/file"), "x");
        // The path exists but is a plain file, so it can be neither opened as a folder nor created
        // as one. This is found before the first contact, hence a kind of its own with 0 copied
        // instead of a count of failures.
        OutlookFolders::setFolder(OutlookFolderKind::Contacts, folders.root.path() + QStringLiteral("/file"));
        outcome = sync.runToOutlook();
        QCOMPARE(outcome.kind, SyncOutcome::FolderUnavailable);
        QCOMPARE(outcome.copied, 0);
        QVERIFY(SyncMessages::showFailures(outcome));
        // The recorded messages add up over the life of prompts, so the second call's text is at
        // index 1.
        QVERIFY(prompts.messages().at(1).contains(QStringLiteral("cannot be opened or created")));
        // An outcome without failures shows no message, and the return value false tells the
        // caller so.
        QVERIFY(!SyncMessages::showFailures(SyncOutcome{}));
    }

    // A file of several cards (an "export all" of another program) gives
    // one contact per card, each with its own numbers; every number of a
    // card is kept (its own field, else the first free one) or told by the
    // contact's name, as is an address beyond the one kept.
    void everyCardAndEveryNumberOfAFile()
    {
        DesktopFolders folders;
        // The corpus file supplies the first three contacts. The cards added after it cover the
        // hard cases: more plain numbers than fields, two mobile numbers, two addresses, and a
        // last card without its END line.
        DesktopFolders::write(folders.contacts + QStringLiteral("/export.vcf"),
                              DesktopFolders::read(TestSupport::sourceFile(QStringLiteral("tests/files/import_export/cards/export-all-3.0.vcf")))
                                  + "BEGIN:VCARD\r\nVERSION:3.0\r\nN:Delta;Dario;;;\r\nTEL;TYPE=HOME:061\r\nTEL:062\r\n"
                                    "TEL;TYPE=VOICE:063\r\nEND:VCARD\r\n"
                                    "BEGIN:VCARD\r\nVERSION:3.0\r\nN:Epsilon;Elena;;;\r\nTEL;TYPE=CELL:331\r\nTEL;TYPE=CELL:332\r\n"
                                    "ADR;TYPE=HOME:;;Via Po 1;Torino;;;\r\nADR:;;Via Roma 2;Roma;;;\r\nEND:VCARD\r\n"
                                    "BEGIN:VCARD\r\nVERSION:3.0\r\nN:Zeta;Zoe;;;\r\nTEL:1\r\nTEL:2\r\nTEL:3\r\nTEL:4\r\n"
                                    "TEL;TYPE=FAX:5\r\nEND:VCARD\r\n"
                                    "BEGIN:VCARD\r\nVERSION:3.0\r\nN:Cut;Off;;;\r\nTEL:9\r\n");
        // An IrMC model is chosen before reading because it has a field of its own for the home
        // fax, which the lists below show as the sixth value.
        PhoneModel = S55;
        AddressBook = {FreeAddressBookEntry()};
        AddressBookSync sync;
        sync.reset();
        // Three contacts from the corpus file plus Delta, Epsilon and Zeta make 6. The card that
        // is cut off adds no contact and so shifts no index.
        QCOMPARE(sync.GetOutlookRub(), 6);
        // The order is last name, home, office, mobile, fax, home fax, e-mail. Comparing all of
        // them at once also catches a number that lands in a second field by mistake.
        const auto numbers = [&sync](int j) {
            const AddressBookEntry &e = sync.RubIndOl.at(j);
            return QStringList{e.Cognome, e.NumCasa, e.NumLavoro, e.NumCell, e.NumFax, e.NumFax2, e.Email};
        };
        QCOMPARE(numbers(1), (QStringList{"Alfa", "", "", "+391111", "", "", "anna@example.org"}));
        QCOMPARE(numbers(2), (QStringList{"Beta", "", "", "+392222", "", "", "bruno@example.org"}));
        QCOMPARE(numbers(3), (QStringList{"Gamma", "+393333", "", "", "", "", ""}));
        // A number of no kind takes the mobile field only when it is a
        // mobile line: 063 and Zoe Zeta's 3 are told, not stored as mobiles.
        QCOMPARE(numbers(4), (QStringList{"Delta", "061", "062", "", "", "", ""}));
        // 331 comes first and takes the mobile field. 332 is a mobile number too, finds that field
        // full and goes to the first free one, home, which is why a note about it is expected
        // below.
        QCOMPARE(numbers(5), (QStringList{"Epsilon", "332", "", "331", "", "", ""}));
        QCOMPARE(sync.RubIndOl.at(5).Via, QStringLiteral("Via Po 1"));
        // Of the four numbers without a type, 1 goes to home and 2 to office. 3 and 4 find both
        // taken and are told, while 5 is typed as a fax and has its own field.
        QCOMPARE(numbers(6), (QStringList{"Zeta", "1", "2", "", "5", "", ""}));
        QStringList told;
        for (const SkippedItem &item : std::as_const(sync.skipped)) {
            // Every note here, even the one about the cut card, is marked as partly, because the
            // file as a whole did give contacts.
            QVERIFY(item.partly);
            QCOMPARE(item.file, QStringLiteral("export.vcf"));
            told << item.reason;
        }
        // The last card, cut off before its end, gives no contact: told too;
        // so is where the second mobile number went.
        const QStringList homeAndOffice{Txt(134), Txt(135)};
        // The notes follow the order of the cards in the file and, within Epsilon, the number
        // comes before the address. Zeta's two lost numbers share one note, so the five expected
        // lines stand for six losses.
        QCOMPARE(told, (QStringList{CardFields::notTakenNumber(QStringLiteral("Dario Delta"), QStringLiteral("063"), homeAndOffice),
                                    CardFields::storedAsAnotherKind(QStringLiteral("Elena Epsilon"), {"332", Txt(136), Txt(134)}),
                                    CardFields::notTakenAddress(QStringLiteral("Elena Epsilon"), QStringLiteral("Via Roma 2, Roma")),
                                    CardFields::notTakenNumbers(QStringLiteral("Zoe Zeta"), {{"3", homeAndOffice}, {"4", homeAndOffice}}).value(0),
                                    QStringLiteral("a card has no end")}));

        // The phonebook side: an entry for each number a card gave.
        PhonebookSync phonebook(MemorySim);
        // The return value counts contacts while outlookCount counts entries. Six contacts give 1
        // + 1 + 1 + 2 + 2 + 3 = 10 entries, so a loop over RubOl must use the latter.
        QCOMPARE(phonebook.GetOutlookRub(), 6);
        QStringList entries;
        for (int i = 1; i <= phonebook.outlookCount(); ++i)
            entries << phonebook.RubOl.at(i).Nome + u'=' + phonebook.RubOl.at(i).Numero;
        // A home number keeps the bare name, and the other kinds add a suffix that tells entries
        // of one person apart. Elena shows 332 without a suffix because that number was stored as
        // her home number.
        QCOMPARE(entries, (QStringList{"Anna Alfa (Mob.)=+391111", "Bruno Beta (Mob.)=+392222", "Gino Gamma=+393333",
                                       "Dario Delta=061", "Dario Delta (Off.)=062", "Elena Epsilon=332",
                                       "Elena Epsilon (Mob.)=331", "Zoe Zeta=1", "Zoe Zeta (Off.)=2", "Zoe Zeta (Fax)=5"}));
    }

    // Desktop contacts as Evolution, Apple and Nextcloud keep them: a pager
    // is told and never stored as another number, a group card is passed
    // over and told, a category after the first (the contact's group) is
    // told, and on a slot model the home fax takes the free fax
    // field and the second e-mail address is told; the birthday is kept on
    // an IrMC model and told on a slot model.
    void desktopContactsKeepOrNameEveryField_data()
    {
        QTest::addColumn<quint8>("model");
        QTest::addColumn<QStringList>("told");
        const QString sara = QStringLiteral("Sara Colombo");
        // These three losses do not depend on the model. The slot model adds its own after them,
        // and the comparison in the test includes the order.
        const QStringList common{CardFields::groupPassedOver(QStringLiteral("Amici")),
                                 CardFields::notTakenPager(sara, QStringLiteral("+39 02 555 0209")),
                                 CardFields::notTakenFields(sara, {Txt(653) + QStringLiteral(": Friends")})};
        QTest::newRow("IrMC model") << quint8(S55) << common;
        QTest::newRow("slot model") << quint8(S45)
                                    << common + QStringList{CardFields::notTakenEmail(sara, QStringLiteral("s.colombo@example.com")),
                                                            CardFields::notTakenBirthday(sara, QStringLiteral("1990-02-28"))};
    }
    void desktopContactsKeepOrNameEveryField()
    {
        QFETCH(quint8, model);
        QFETCH(QStringList, told);
        DesktopFolders folders;
        const auto corpus = [](const char *name) {
            return DesktopFolders::read(TestSupport::sourceFile(QStringLiteral("tests/files/import_export/cards/") + QLatin1String(name)));
        };
        // Apple's group card alone in a file of its own, as a vdir keeps it.
        const QByteArray apple = corpus("apple-group-3.0.vcf");
        // The search starts at offset 10, so a card that opens at the very start of the corpus
        // file is passed over and the text from the next BEGIN:VCARD on is kept. That puts the
        // group card alone in its file.
        DesktopFolders::write(folders.contacts + QStringLiteral("/a-group.vcf"), apple.mid(apple.indexOf("BEGIN:VCARD", 10)));
        QByteArray evolution = corpus("evolution-3.0.vcf");
        // The corpus card gets a home fax just ahead of its mobile number. The replaced text ends
        // with the original TEL;TYPE=CELL: so the mobile number itself is kept.
        evolution.replace("TEL;TYPE=CELL:", "TEL;TYPE=HOME,FAX:+39 02 555 0208\r\nTEL;TYPE=CELL:");
        DesktopFolders::write(folders.contacts + QStringLiteral("/b-evolution.vcf"), evolution);
        PhoneModel = model;
        AddressBook = {FreeAddressBookEntry()};
        AddressBookSync sync;
        sync.reset();
        // The folder has two files but one contact: the group card is told and takes no index, so
        // Sara is at 1.
        QCOMPARE(sync.GetOutlookRub(), 1);
        const AddressBookEntry &e = sync.RubIndOl.at(1);
        QCOMPARE((QStringList{e.Cognome, e.NumCasa, e.NumLavoro, e.NumCell}),
                 (QStringList{"Colombo", "+39025550201", "", "+393405550202"}));
        // The same home fax ends in the one fax field of a slot model and in the second field of
        // an IrMC model. The other field has to stay empty, otherwise the number would be stored
        // twice.
        const QStringList faxes = model == S55 ? QStringList{"", "+39025550208"} : QStringList{"+39025550208", ""};
        QCOMPARE((QStringList{e.NumFax, e.NumFax2}), faxes);
        QCOMPARE(e.Compleanno, model == S55 ? QStringLiteral("1990-02-28") : QString());
        QStringList reasons;
        for (const SkippedItem &item : std::as_const(sync.skipped))
            reasons << item.reason;
        QCOMPARE(reasons, told);
    }

    // A desktop contact's home fax, as the imports place it: on a slot
    // model, which has one fax field, it takes that field when it is free
    // and is told as not taken when the contact's fax fills it; on an IrMC
    // model it has a field of its own. What the sync copies into the
    // address book is what the folder's reading showed.
    void homeFaxOfADesktopContact_data()
    {
        QTest::addColumn<quint8>("model");
        QTest::addColumn<QString>("fax");
        QTest::addColumn<QStringList>("faxes");
        QTest::addColumn<QStringList>("told");
        const QString ugo = QStringLiteral("Ugo Neri");
        // The four rows cross the two kinds of model with a free and a filled fax field. Only one
        // combination loses a number: on the slot model 0611 fills the single field, so 0622 has
        // nowhere to go and is told.
        QTest::newRow("slot model, the home fax only") << quint8(S45) << QString() << QStringList{"0622", ""} << QStringList();
        QTest::newRow("slot model, a fax and a home fax")
            << quint8(S45) << QStringLiteral("0611") << QStringList{"0611", ""}
            << QStringList{CardFields::notTakenNumber(ugo, QStringLiteral("0622"), {Txt(137)})};
        QTest::newRow("IrMC model, the home fax only") << quint8(S55) << QString() << QStringList{"", "0622"} << QStringList();
        QTest::newRow("IrMC model, a fax and a home fax")
            << quint8(S55) << QStringLiteral("0611") << QStringList{"0611", "0622"} << QStringList();
    }
    void homeFaxOfADesktopContact()
    {
        QFETCH(quint8, model);
        QFETCH(QString, fax);
        QFETCH(QStringList, faxes);
        QFETCH(QStringList, told);
        DesktopFolders folders;
        OutlookContact c = named(QStringLiteral("Ugo"), QStringLiteral("Neri"));
        // An empty fax column leaves the contact without a business fax, which makes the "home fax
        // only" rows.
        c.BusinessFaxNumber = fax;
        c.HomeFaxNumber = QStringLiteral("0622");
        writeContact(folders, QStringLiteral("u"), c);
        PhoneModel = model;
        Modulo1::InitGroupNames();
        AddressBook = {FreeAddressBookEntry()};
        AddressBookSync sync;
        sync.reset();
        QCOMPARE(sync.GetOutlookRub(), 1);
        QStringList reasons;
        for (const SkippedItem &item : std::as_const(sync.skipped))
            reasons << item.reason;
        QCOMPARE(reasons, told);
        // The default ticks of the opposite direction leave the desktop side unticked. The contact
        // is then ticked by hand, the way a user may override the defaults, and runToAddressBook
        // copies what SelOl says whichever defaults were chosen last.
        sync.SelSyncOl();
        sync.SelOl[1] = true;
        QCOMPARE(sync.runToAddressBook().copied, 1);
        // The copy is appended, so it is the last element. Its faxes must equal those expected
        // from the reading, so that the user gets what the list showed.
        QCOMPARE((QStringList{AddressBook.last().Cognome, AddressBook.last().NumFax, AddressBook.last().NumFax2}),
                 QStringList{"Neri"} + faxes);
    }

    // A desktop contact's numbers on their way into the address book: each
    // as the phone dials it; one no phone dials left out; both told, by the
    // contact's name, when the folder is read.
    void desktopNumbersAsThePhoneDialsThem()
    {
        DesktopFolders folders;
        OutlookContact c = named(QStringLiteral("Mario"), QStringLiteral("Rossi"));
        // Three numbers for three outcomes: the "(0)" after +44 must go, so the number changes;
        // 7042 is valid only inside example.com and is refused; the mobile number just loses its
        // blanks.
        c.HomeTelephoneNumber = QStringLiteral("+44 (0)20 7946 0000");
        c.BusinessTelephoneNumber = QStringLiteral("tel:7042;phone-context=example.com");
        c.MobileTelephoneNumber = QStringLiteral("+39 333 765 4321");
        writeContact(folders, QStringLiteral("m"), c);
        PhoneModel = S45;
        AddressBook = {FreeAddressBookEntry()};
        AddressBookSync sync;
        sync.reset();
        QCOMPARE(sync.GetOutlookRub(), 1);
        const AddressBookEntry &e = sync.RubIndOl.at(1);
        // The refused office number leaves its field empty. It does not move another number into
        // it or drop the contact.
        QCOMPARE((QStringList{e.NumCasa, e.NumLavoro, e.NumCell}), (QStringList{"+442079460000", "", "+393337654321"}));
        QStringList reasons;
        for (const SkippedItem &item : std::as_const(sync.skipped))
            reasons << item.reason;
        // Only a change of digits or a refusal is told. Removing blanks from +39 333 765 4321
        // leaves the same number, so the mobile field gives no note.
        QCOMPARE(reasons, (QStringList{u"Mario Rossi: Tel.: +44 (0)20 7946 0000 \u2192 +442079460000 "
                                       u"(the national prefix left out after the country code)"_qs,
                                       u"Mario Rossi: Tel. Office: the number 7042 is local to \"example.com\" "
                                       u"and cannot be dialled from a phone"_qs}));
    }

    // --- Phonebook ------------------------------------------------------------

    // One entry per number, each as the phone dials it; a number no phone
    // dials is no entry; the changes and the refusal are told.
    void entriesPerNumber()
    {
        OutlookContact c;
        c.FullName = QStringLiteral("Test");
        c.HomeTelephoneNumber = QStringLiteral("06 123 45");
        c.BusinessTelephoneNumber = QStringLiteral("+44 (0)20 7946 0000");
        c.MobileTelephoneNumber = QStringLiteral("(06) 99-1");
        c.BusinessFaxNumber = QStringLiteral("tel:7042;phone-context=example.com");
        QStringList told;
        // entriesOf works on one contact and needs neither a folder nor a memory. The list of
        // notes is an optional argument, as the last line of this test calls it without one.
        const QList<PhonebookEntry> entries = PhonebookSync::entriesOf(c, &told);
        // Four numbers give three entries because the local fax number is refused. "(06) 99-1"
        // becomes 06991 and "06 123 45" becomes 0612345, both without a note, since only
        // punctuation and blanks went.
        QCOMPARE(entries.size(), 3);
        QCOMPARE(entries.at(0).Nome, QStringLiteral("Test"));
        QCOMPARE(entries.at(0).Numero, QStringLiteral("0612345"));
        QCOMPARE(entries.at(1).Nome, QStringLiteral("Test (Off.)"));
        QCOMPARE(entries.at(1).Numero, QStringLiteral("+442079460000"));
        QCOMPARE(entries.at(2).Nome, QStringLiteral("Test (Mob.)"));
        QCOMPARE(entries.at(2).Numero, QStringLiteral("06991"));
        QCOMPARE(told, (QStringList{u"Test (Off.): +44 (0)20 7946 0000 \u2192 +442079460000 "
                                    u"(the national prefix left out after the country code)"_qs,
                                    u"Test (Fax): the number 7042 is local to \"example.com\" and cannot be dialled from a phone"_qs}));
        // A contact without a number yields an empty list and not an entry with an empty number.
        QVERIFY(PhonebookSync::entriesOf(OutlookContact{}).isEmpty());
    }

    // A desktop contact whose only number is a home fax is an entry, as
    // the phonebook import of its card takes it; beside a business fax,
    // each fax is an entry of its own name.
    void homeFaxIsAnEntry()
    {
        DesktopFolders folders;
        // The first card has a home fax and no other number; the second has one fax of each kind,
        // so two entries of one name must be told apart by their suffix.
        DesktopFolders::write(folders.contacts + QStringLiteral("/faxes.vcf"),
                              "BEGIN:VCARD\r\nVERSION:3.0\r\nN:Fax;Solo;;;\r\nFN:Solo Fax\r\n"
                              "TEL;TYPE=HOME,FAX:+39 06 5550101\r\nEND:VCARD\r\n"
                              "BEGIN:VCARD\r\nVERSION:3.0\r\nN:Due;Fax;;;\r\nFN:Fax Due\r\n"
                              "TEL;TYPE=WORK,FAX:+39 06 5550102\r\nTEL;TYPE=HOME,FAX:+39 06 5550103\r\nEND:VCARD\r\n");
        PhonebookSync phonebook(MemorySim);
        QCOMPARE(phonebook.GetOutlookRub(), 2);
        QStringList entries;
        for (int i = 1; i <= phonebook.outlookCount(); ++i)
            entries << phonebook.RubOl.at(i).Nome + u'=' + phonebook.RubOl.at(i).Numero;
        // The suffix is built from the string table, as the sync's own text is. The literal
        // comparison further down then pins the wording, so a wrong table entry cannot agree with
        // itself.
        const QString homeFax = QStringLiteral(" (") + Txt(1770) + u')';
        QCOMPARE(entries, (QStringList{"Solo Fax" + homeFax + "=+39065550101", "Fax Due (Fax)=+39065550102",
                                       "Fax Due" + homeFax + "=+39065550103"}));
        QCOMPARE(homeFax, QStringLiteral(" (Home fax)"));
        QVERIFY(phonebook.skipped.isEmpty());
    }

    void phonebookTicksMatchByNumber()
    {
        // With this prefix a number without a country code is read as an Italian one, which is
        // what makes 0612345 and +39 06 12345 the same line.
        HomePrefix = QStringLiteral("+39");
        DesktopFolders folders;
        OutlookContact c;
        c.FullName = QStringLiteral("Ufficio");
        c.HomeTelephoneNumber = QStringLiteral("+39 06 12345");
        c.MobileTelephoneNumber = QStringLiteral("3471111");
        writeContact(folders, QStringLiteral("u"), c);
        PbCapacity[MemorySim] = 20;
        // The array index is the location. Locations 1 and 3 are filled and 2 is left open, so the
        // copy below has a gap to find ahead of the free places after 3.
        Phonebooks[MemorySim][1] = {QStringLiteral("001"), QStringLiteral("Casa"), QStringLiteral("0612345"), false, 0};
        Phonebooks[MemorySim][3] = {QStringLiteral("003"), QStringLiteral("Altro"), QStringLiteral("0699"), false, 0};
        PbUsed[MemorySim] = 2;
        PhonebookSync sync(MemorySim);
        // One contact with a home and a mobile number is 1 contact but 2 entries.
        QCOMPARE(sync.GetOutlookRub(), 1);
        QCOMPARE(sync.outlookCount(), 2);
        sync.SelSyncOl();
        // The numbers decide and the names do not: "Casa" on the phone and "Ufficio" on the
        // desktop are the same entry, so it is not offered again.
        QVERIFY(!sync.SelRubX[1]);
        QVERIFY(sync.SelRubX[3]);
        QCOMPARE(sync.tickedPhonebook(), 1);
        sync.SelSyncRX();
        // Each number of a contact is ticked on its own. The home number is on the phone already,
        // the mobile number is not, so the second entry alone is ticked.
        QCOMPARE(sync.SelOl, (QList<bool>{false, false, true}));
        QCOMPARE(sync.tickedPhonebook(), 0);

        // Desktop to phonebook: location 2 is the first free one, as "2".
        const SyncOutcome outcome = sync.runToPhonebook();
        QCOMPARE(outcome.copied, 1);
        // The position is written as plain "2", unlike the padded "001" and "003" of the entries
        // set up above, so text positions are not to be compared without regard to their form.
        QCOMPARE(Phonebooks[MemorySim][2].Pos, QStringLiteral("2"));
        QCOMPARE(Phonebooks[MemorySim][2].Nome, QStringLiteral("Ufficio (Mob.)"));
        QCOMPARE(Phonebooks[MemorySim][2].Numero, QStringLiteral("3471111"));

        // Phonebook to desktop: a contact with the name and the home number.
        sync.SelRubX.fill(false);
        sync.SelRubX[3] = true;
        const auto before = DesktopFolders::snapshot(folders.contacts);
        QCOMPARE(sync.runToOutlook().copied, 1);
        const QStringList added = DesktopFolders::added(folders.contacts, before);
        QCOMPARE(added.size(), 1);
        const auto back = firstContact(QString::fromUtf8(DesktopFolders::read(added.at(0))));
        QCOMPARE(back->FullName, QStringLiteral("Altro"));
        // A phonebook entry has no kind of number that the desktop could use, so its number goes
        // to the home field.
        QCOMPARE(back->HomeTelephoneNumber, QStringLiteral("0699"));
    }

    // An entry is on the other side only where a number there rings the
    // same line: a number without its country code is one of the user's
    // own country (none set: only the same national number is the same).
    void phonebookTicksByLine_data()
    {
        QTest::addColumn<QString>("homePrefix");
        QTest::addColumn<QString>("onThePhone");
        QTest::addColumn<QString>("onTheDesktop");
        QTest::addColumn<bool>("sameLine");
        // Under +39 the number 030 1234567 means +39 030 1234567, since Italian numbers keep their
        // leading zero. The German one is +49 30 1234567. The last digits agree, which is why
        // comparing line ends would be wrong.
        QTest::newRow("Berlin and Brescia") << "+39" << "+49301234567" << "030 1234567" << false;
        QTest::newRow("Berlin and Brescia, no home country") << "" << "+49301234567" << "030 1234567" << false;
        QTest::newRow("Ufficio Roma and Hans Berg") << "+39" << "0612345678" << "+49 612 345678" << false;
        QTest::newRow("Ufficio Roma and Hans Berg, no home country") << "" << "0612345678" << "+49 612 345678" << false;
        QTest::newRow("Ufficio Roma and Paris") << "+39" << "0612345678" << "+33 6 12 34 56 78" << false;
        QTest::newRow("Rome in two notations") << "+39" << "+390612345678" << "06 1234 5678" << true;
        // The home prefix may be given as 0039 as well as +39; both have to place 0612345678 in
        // Italy.
        QTest::newRow("Rome with 0039") << "0039" << "0612345678" << "+39 06 1234 5678" << true;
        QTest::newRow("Rome, no home country") << "" << "+390612345678" << "06 1234 5678" << false;
        QTest::newRow("one national number, no home country") << "" << "0612345678" << "06 1234 5678" << true;
        // In France the leading zero is dropped after the country code, so 06 12 34 56 78 is +33 6
        // 12 34 56 78. The same digits against the same French number differ under +39 a few rows
        // above.
        QTest::newRow("Paris at home in France") << "+33" << "0612345678" << "+33 6 12 34 56 78" << true;
    }

    void phonebookTicksByLine()
    {
        QFETCH(QString, homePrefix);
        QFETCH(QString, onThePhone);
        QFETCH(QString, onTheDesktop);
        QFETCH(bool, sameLine);
        HomePrefix = homePrefix;
        DesktopFolders folders;
        OutlookContact c;
        c.FullName = QStringLiteral("Desktop");
        c.HomeTelephoneNumber = onTheDesktop;
        writeContact(folders, QStringLiteral("d"), c);
        PbCapacity[MemorySim] = 20;
        Phonebooks[MemorySim][4] = {QStringLiteral("004"), QStringLiteral("Phone"), onThePhone, false, 0};
        PbUsed[MemorySim] = 1;
        PhonebookSync sync(MemorySim);
        QCOMPARE(sync.GetOutlookRub(), 1);
        // The comparison is checked directly and then through the ticks of both directions. The
        // ticks have to be the exact opposite of sameLine each time, so the tick selection cannot
        // follow another rule than StessoContatto.
        QCOMPARE(PhonebookSync::StessoContatto(Phonebooks[MemorySim][4], sync.RubOl.at(1)), sameLine);
        sync.SelSyncOl();
        QCOMPARE(sync.SelRubX[4], !sameLine);
        sync.SelSyncRX();
        QCOMPARE(sync.SelOl, (QList<bool>{false, !sameLine}));
    }

    // The default ticks read each number once: four times the entries on
    // both sides cost about four times as much, not sixteen.
    void phonebookTicksInLinearTime()
    {
        HomePrefix = QStringLiteral("+39");
        // The phone side gets numbers starting with +39 02 and the desktop side ones starting with
        // 06, so no number has a match. That is the worst case: a search through the other side
        // would have to go to its end for every entry.
        const auto fill = [](PhonebookSync &sync, int count) {
            PbCapacity[MemoryPhone] = qint16(count);
            for (int k = 1; k <= count; ++k)
                Phonebooks[MemoryPhone][k] = {QString::number(k), QStringLiteral("P"),
                                              QStringLiteral("+39 02 %1").arg(5550000 + k), false, 0};
            // The desktop list is filled directly and no folder is read, so file access does not
            // blur the figures.
            sync.RubOl = {PhonebookEntry{}};
            for (int i = 1; i <= count; ++i) {
                PhonebookEntry e;
                e.Nome = QStringLiteral("D");
                e.Numero = QStringLiteral("06 %1").arg(7770000 + 2 * i);
                sync.RubOl.append(e);
            }
            // Reading the folder would normally size the ticks. Since it is skipped here, SelOl
            // must be given one value per element of RubOl by hand.
            sync.SelOl = QList<bool>(sync.RubOl.size(), false);
        };
        const auto select = [](PhonebookSync &sync) {
            for (int round = 0; round < 3; ++round) {
                sync.SelSyncOl();
                sync.SelSyncRX();
            }
        };
        PhonebookSync few(MemoryPhone);
        PhonebookSync many(MemoryPhone);
        // Both syncs look at the same global memory, so each measured step fills it anew before
        // selecting; otherwise the small case could run on the 240 entries of the large one. The
        // first argument, 4, is the ratio of 240 to 60.
        const LinearTime::Costs costs = LinearTime::measure(
            4, [&] { fill(few, 60); select(few); }, [&] { fill(many, 240); select(many); });
        QVERIFY2(costs.linear(), qPrintable(costs.figures()));
        qInfo("%s", qPrintable(costs.figures()));
        // With no number in common, all 240 desktop entries must end up ticked. This shows that
        // the fast way still gives the right answer.
        QCOMPARE(many.tickedOutlook(), 240);
    }

    void capacityOfThePhonebook()
    {
        DesktopFolders folders;
        for (int i = 0; i < 13; ++i) {
            OutlookContact c;
            c.FullName = QStringLiteral("N") + QString::number(i);
            c.HomeTelephoneNumber = QStringLiteral("0600") + QString::number(i);
            // Adding 10 makes all file names two digits long, 10 to 22, so their order by name is
            // also their order by number.
            writeContact(folders, QString::number(i + 10), c);
        }
        PbCapacity[MemoryPhone] = 20;
        for (int k = 1; k <= 10; ++k)
            Phonebooks[MemoryPhone][k] = {QString::number(k), QStringLiteral("x"), QStringLiteral("9") + QString::number(k), false, 0};
        // The number used is kept separately from the entries, so a test that fills locations has
        // to set it to match.
        PbUsed[MemoryPhone] = 10;
        Prompts::ScriptedPrompts prompts;
        PhonebookSync sync(MemoryPhone);
        sync.GetOutlookRub();
        sync.SelSyncRX();
        QCOMPARE(sync.tickedOutlook(), 13);
        // 10 of the 20 locations are free and 13 entries are ticked, which leaves 3 in excess. The
        // run refuses the whole selection, and location 11 is still empty afterwards.
        QCOMPARE(sync.runToPhonebook().kind, SyncOutcome::NoRoom);
        QCOMPARE(prompts.messages(),
                 QStringList{QStringLiteral("There is not enough free space in the phonebook:\r\n3 selected contacts in excess.")});
        QVERIFY(Phonebooks[MemoryPhone][11].Pos.isEmpty());
        // Unticking three entries brings the selection to 10, exactly the free room. The same sync
        // can run again after a refusal because its ticks were left as they were.
        for (int i = 11; i <= 13; ++i)
            sync.SelOl[i] = false;
        const SyncOutcome outcome = sync.runToPhonebook();
        QCOMPARE(outcome.kind, SyncOutcome::Done);
        QCOMPARE(outcome.copied, 10);
        // The last copy lands in location 20, so the upper limit itself is usable.
        QCOMPARE(Phonebooks[MemoryPhone][20].Pos, QStringLiteral("20"));
    }

    // --- Calendar -----------------------------------------------------------

    void appointmentsIntoReminders()
    {
        OutlookAppointment a;
        a.Subject = QStringLiteral("Palestra");
        a.Start = QDateTime(QDate(2024, 3, 11), QTime(18, 30));
        a.End = a.Start.addSecs(3600);
        a.ReminderSet = true;
        a.IsRecurring = true;
        a.RecurrenceType = Recurrence::Weekly;
        // The days are combined in mixed order on purpose. They form a mask, so the rule lists
        // them from Monday to Sunday: MO WE SU.
        a.DayOfWeekMask = Recurrence::Sunday | Recurrence::Wednesday | Recurrence::Monday;
        OrganiserItem r = CalendarSync::reminderOf(a);
        QCOMPARE(r.Ricorrenza, QStringLiteral("D7 MO WE SU"));
        QCOMPARE(r.DescRicorrenza, Txt(380));
        QCOMPARE(r.Inizio.Stamp, QStringLiteral("20240311183000"));
        QCOMPARE(r.Inizio.Data, QStringLiteral("11/03/2024"));
        QCOMPARE(r.Fine.Stamp, QStringLiteral("20240311193000"));
        // The reminder rings at the start of the appointment.
        QCOMPARE(r.Allarme.Stamp, r.Inizio.Stamp);
        QCOMPARE(r.Categoria, QStringLiteral("MISCELLANEOUS"));
        a.ReminderSet = false;
        // This kind of repeat has no rule on the phone: the rule stays empty, while the
        // description still gets a text of its own to tell that there was one.
        a.RecurrenceType = Recurrence::MonthNth;
        r = CalendarSync::reminderOf(a);
        QVERIFY(r.Ricorrenza.isEmpty());
        QCOMPARE(r.DescRicorrenza, Txt(382));
        // The stamp is trimmed before the check, so a stamp of blanks counts as no alarm just like
        // an empty one.
        QVERIFY(r.Allarme.Stamp.trimmed().isEmpty());
        const QList<std::pair<int, QString>> kinds = {{Recurrence::Daily, QStringLiteral("D1")},
                                                      {Recurrence::Monthly, QStringLiteral("MD")},
                                                      {Recurrence::Yearly, QStringLiteral("Y1")}};
        for (const auto &[type, rule] : kinds) {
            // The weekday mask from above is still set. These kinds of repeat ignore it and give a
            // rule without days.
            a.RecurrenceType = type;
            QCOMPARE(CalendarSync::reminderOf(a).Ricorrenza, rule);
        }
    }

    // A desktop appointment repeating for ever, on a model: the reminder it
    // becomes, or none and the note that names it.
    void repeatsEachModelKeeps_data()
    {
        QTest::addColumn<int>("model");
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("days");
        QTest::addColumn<QString>("rule");  // "-": left out
        const int monWed = Recurrence::Monday | Recurrence::Wednesday;
        // The same two-day rule is tried on two models: one keeps it, while the other repeats
        // weekly only on the start's day and leaves it out. With Monday alone, which is the
        // start's day, the second model keeps it too.
        QTest::newRow("S45 weekly on two days") << S45 << int(Recurrence::Weekly) << monWed << "D7 MO WE";
        QTest::newRow("D25 weekly on two days") << D25 << int(Recurrence::Weekly) << monWed << "-";
        QTest::newRow("D25 weekly on its own day") << D25 << int(Recurrence::Weekly) << int(Recurrence::Monday) << "D7 MO";
        QTest::newRow("S35 monthly") << S35 << int(Recurrence::Monthly) << 0 << "MD";
        QTest::newRow("D25 monthly") << D25 << int(Recurrence::Monthly) << 0 << "-";
        QTest::newRow("D25 yearly") << D25 << int(Recurrence::Yearly) << 0 << "Y1";
        QTest::newRow("D25 daily") << D25 << int(Recurrence::Daily) << 0 << "D1";
    }
    void repeatsEachModelKeeps()
    {
        QFETCH(int, model);
        QFETCH(int, type);
        QFETCH(int, days);
        QFETCH(QString, rule);
        PhoneModel = quint8(model);
        DesktopFolders folders;
        OutlookAppointment a;
        a.Subject = QStringLiteral("Corso");
        a.Start = QDateTime(QDate(2031, 7, 7), QTime(18, 0));  // a Monday
        a.IsRecurring = true;
        a.RecurrenceType = type;
        a.DayOfWeekMask = days;
        DesktopFolders::write(folders.calendar + QStringLiteral("/a.ics"),
                              AppointmentEvents::calendarOf(a, QStringLiteral("a"), QDateTime::currentDateTimeUtc()).toUtf8());
        CalendarSync sync;
        if (rule == u"-") {
            // An appointment whose repeat cannot be kept is not turned into a single reminder,
            // which would ring once and then stay silent. It is left out, and the note carries the
            // reason.
            QCOMPARE(sync.GetOutlookCal(), 0);
            QCOMPARE(sync.repeatNotes.size(), 1);
            QCOMPARE(sync.repeatNotes.first().how, RepeatNote::LeftOut);
            QCOMPARE(PhoneRepeats::textOf(sync.repeatNotes.first()),
                     QStringLiteral("Corso (left out: it repeats without end in a way the phone does not know)"));
        } else {
            QCOMPARE(sync.GetOutlookCal(), 1);
            QCOMPARE(sync.CalOl.at(1).Ricorrenza, rule);
            QVERIFY(sync.repeatNotes.isEmpty());
        }
    }

    // "Every weekday" as some calendar programs write it, a daily rule on
    // listed weekdays, is the weekly rule on those days: it reaches the
    // phone as its weekly repeat, for ever or split where it ends; with an
    // interval, or on a model that repeats weekly only on the start's day,
    // it is left out as the weekly rule is.
    void aDailyRuleOnWeekdaysIsTheWeeklyOne_data()
    {
        QTest::addColumn<int>("model");
        QTest::addColumn<QString>("rule");
        QTest::addColumn<QString>("reminder");  // the reminder's rule, or the note
        // Every row exists once as DAILY and once as WEEKLY with the same expected result, so the
        // two ways of writing the rule are held to the same behaviour.
        for (const char *frequency : {"DAILY", "WEEKLY"}) {
            const QString every = QStringLiteral("FREQ=%1;BYDAY=MO,TU,WE,TH,FR").arg(QLatin1String(frequency));
            QTest::addRow("%s, for ever", frequency) << S45 << every << "D7 MO TU WE TH FR";
            QTest::addRow("%s, on Monday and Thursday", frequency)
                << S45 << QStringLiteral("FREQ=%1;BYDAY=MO,TH").arg(QLatin1String(frequency)) << "D7 MO TH";
            // COUNT=5 gives the repeat an end. The phone's own repeat would go on for ever, so the
            // five dates become five single reminders.
            QTest::addRow("%s, 5 times", frequency) << S45 << every + QStringLiteral(";COUNT=5") << "Corso (as 5 single alarms)";
            QTest::addRow("%s, on the D25", frequency)
                << D25 << every << "Corso (left out: it repeats without end in a way the phone does not know)";
            QTest::addRow("%s, every second one", frequency)
                << S45 << every + QStringLiteral(";INTERVAL=2") << "Corso (left out: it repeats without end in a way the phone does not know)";
        }
        // "2MO" names the second Monday and not every Monday. It has to be left out, since
        // treating it as MO would ring each week.
        QTest::newRow("DAILY, on the second Monday") << S45 << "FREQ=DAILY;BYDAY=2MO"
                                                     << "Corso (left out: it repeats without end in a way the phone does not know)";
    }
    void aDailyRuleOnWeekdaysIsTheWeeklyOne()
    {
        QFETCH(int, model);
        QFETCH(QString, rule);
        QFETCH(QString, reminder);
        PhoneModel = quint8(model);
        DesktopFolders folders;
        // 7 July 2031 is a Monday.
        DesktopFolders::write(folders.calendar + QStringLiteral("/a.ics"),
                              ("BEGIN:VCALENDAR\r\nVERSION:2.0\r\nBEGIN:VEVENT\r\nUID:a\r\nSUMMARY:Corso\r\n"
                               "DTSTART:20310707T180000\r\nDTEND:20310707T190000\r\nRRULE:"
                               + rule + "\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n")
                                  .toUtf8());
        CalendarSync sync;
        const int read = sync.GetOutlookCal();
        // The expected text tells which case applies: a rule for the phone begins with D, while a
        // note begins with the appointment's title, Corso.
        if (reminder.startsWith(u'D')) {
            QCOMPARE(read, 1);
            QCOMPARE(sync.CalOl.at(1).Ricorrenza, reminder);
            QCOMPARE(sync.CalOl.at(1).DescRicorrenza, Txt(380));
            QVERIFY(sync.repeatNotes.isEmpty());
            // The run gives the phone's reminder that repeat.
            OrganiserItems = {OrganiserItem{}};
            // The phone side is read while its list has just the placeholder, so the appointment
            // has no counterpart and SelSyncCal ticks it.
            sync.GetTelCal();
            sync.SelSyncCal();
            QCOMPARE(sync.runToPhone().copied, 1);
            QCOMPARE(OrganiserItems.size(), 2);
            // The phone stores the object kept as hexadecimal text, so the rule has to be in there
            // as well as in the separate field. The line breaks around it rule out a longer rule
            // that merely contains it.
            QVERIFY(Modulo1::HexToText(OrganiserItems.at(1).ObjHex).contains(QStringLiteral("\r\nRRULE:") + reminder + QStringLiteral("\r\n")));
            return;
        }
        QCOMPARE(sync.repeatNotes.size(), 1);
        QCOMPARE(PhoneRepeats::textOf(sync.repeatNotes.first()), reminder);
        if (sync.repeatNotes.first().how == RepeatNote::Split) {
            QCOMPARE(read, 5);
            // The five single reminders fall on Monday 7 to Friday 11 July 2031. No weekend lies
            // between, so the i-th is i - 1 days after the first.
            for (int i = 1; i <= read; ++i)
                QCOMPARE(sync.CalOl.at(i).Inizio.Stamp,
                         QDateTime(QDate(2031, 7, 7).addDays(i - 1), QTime(18, 0)).toString(u"yyyyMMddHHmmss"));
        } else {
            QCOMPARE(read, 0);
        }
    }

    void remindersIntoAppointments()
    {
        OrganiserItem r = reminder(1, QStringLiteral("Corso"), QStringLiteral("20310415T203000"), QStringLiteral("W1 TU TH #0"), true);
        auto a = CalendarSync::appointmentOf(r);
        // The result is empty when the start cannot be read, so it has to be checked before it is
        // used.
        QVERIFY(a);
        QCOMPARE(a->Start, QDateTime(QDate(2031, 4, 15), QTime(20, 30)));
        // An end time model: no end set gives the start.
        QCOMPARE(a->End, a->Start);
        QVERIFY(a->ReminderSet);
        const QString text = AppointmentEvents::calendarOf(*a, QStringLiteral("u"), QDateTime::currentDateTimeUtc());
        // The line break straight after TU,TH shows that neither UNTIL nor COUNT is written: the
        // repeat has no end.
        QVERIFY(text.contains(QStringLiteral("RRULE:FREQ=WEEKLY;BYDAY=TU,TH\r\n")));
        QVERIFY(text.contains(QStringLiteral("DTSTART:20310415T203000\r\n")));
        r.Ricorrenza = QStringLiteral("D1");
        QVERIFY(AppointmentEvents::calendarOf(*CalendarSync::appointmentOf(r), QStringLiteral("u"), QDateTime::currentDateTimeUtc())
                    .contains(QStringLiteral("RRULE:FREQ=DAILY\r\n")));
        r.Ricorrenza = QStringLiteral("YD");
        QVERIFY(AppointmentEvents::calendarOf(*CalendarSync::appointmentOf(r), QStringLiteral("u"), QDateTime::currentDateTimeUtc())
                    .contains(QStringLiteral("RRULE:FREQ=YEARLY\r\n")));
        // A model without end times leaves the end untouched.
        PhoneModel = S35;
        // The reminder has an end at 12:00, but this model knows no end times, so that value must
        // not reach the appointment.
        r = reminder(1, QStringLiteral("X"), QStringLiteral("20240101T100000"), QString(), false, QStringLiteral("20240101T120000"));
        a = CalendarSync::appointmentOf(r);
        QVERIFY(!a->End.isValid());
        QVERIFY(!a->IsRecurring);
        // A start that is no date gives nothing.
        r.Inizio.Stamp = QStringLiteral("20241399000000");
        // Month 13 and day 99 form no date. Returning nothing keeps such a reminder from being
        // written with an invented start.
        QVERIFY(!CalendarSync::appointmentOf(r));
    }

    // A reminder at a time the clocks skip (02:30 on the day they go
    // forward in Rome) is copied as the phone has it: the desktop's file
    // holds floating times, which need no conversion.
    void reminderAtATimeTheClocksSkip()
    {
        // The zone must be set before any time is converted and stay until the test ends, so the
        // scope object is declared first.
        TimeZoneScope scope("Europe/Rome");
        DesktopFolders folders;
        OrganiserItems = {OrganiserItem{}, reminder(1, QStringLiteral("Colazione"), QStringLiteral("20270328T023000"), QString(),
                                                     true, QStringLiteral("20270328T033000"))};
        CalendarSync out;
        QCOMPARE(out.GetTelCal(), 1);
        out.SelSyncOl();
        const SyncOutcome outcome = out.runToOutlook();
        QCOMPARE(outcome.copied, 1);
        QCOMPARE(outcome.failed, 0);
        const QStringList files = QDir(folders.calendar).entryList(QDir::Files);
        QCOMPARE(files.size(), 1);
        const QByteArray text = DesktopFolders::read(folders.calendar + u'/' + files.first());
        // DTSTART carries no Z and no zone name. A conversion through Rome time would have moved
        // 02:30, which does not exist that day, by an hour.
        QVERIFY2(text.contains("DTSTART:20270328T023000\r\n"), text.constData());
        QVERIFY(text.contains("DTEND:20270328T033000\r\n"));
        // Read back from the desktop, it is the same reminder: nothing is
        // offered again.
        CalendarSync in;
        QCOMPARE(in.GetOutlookCal(), 1);
        in.GetTelCal();
        in.SelSyncOl();
        // The start and end read back have to be unchanged for the match. Had either moved, the
        // reminder would be ticked and each run would add another copy.
        QCOMPARE(SyncMessages::tickCount(in.SelTel), 0);
    }

    void recurringRoundTrip_data()
    {
        QTest::addColumn<QByteArray>("zone");
        QTest::addColumn<QString>("rule");
        QTest::addColumn<QString>("back");
        // One zone east and one west of UTC: a conversion to UTC and back with the wrong sign or
        // offset would shift the hour, or even the day, in at least one of them.
        for (const char *zone : {"Europe/Rome", "America/Los_Angeles"}) {
            const QByteArray z(zone);
            QTest::addRow("%s weekly", zone) << z << "D7 MO WE SU" << "D7 MO WE SU";
            // Rules written in the W1 form come back in the D7 form, with the days put in order
            // from Monday. The test therefore compares with a column of its own and not with the
            // rule that went in.
            QTest::addRow("%s weekly W1", zone) << z << "W1 SU WE MO #0" << "D7 MO WE SU";
            // The day number 15 is not in the rule that comes back. The start, 15 July, holds it
            // already.
            QTest::addRow("%s monthly", zone) << z << "MD1 15 #0" << "MD";
            QTest::addRow("%s yearly", zone) << z << "YD1 #0" << "Y1";
            // The end of the repeat is not carried through: what comes back is the plain weekly
            // rule.
            QTest::addRow("%s weekly until", zone) << z << "W1 MO 20240630T000000Z" << "D7 MO";
            QTest::addRow("%s single", zone) << z << "" << "";
        }
    }
    void recurringRoundTrip()
    {
        QFETCH(QByteArray, zone);
        QFETCH(QString, rule);
        QFETCH(QString, back);
        TimeZoneScope scope(zone.constData());
        DesktopFolders folders;
        // Summer time in both zones, and a date after 2030.
        OrganiserItems = {OrganiserItem{}, reminder(1, QStringLiteral("Ricorrente"), QStringLiteral("20310715T083000"), rule, true,
                                                     QStringLiteral("20310715T093000"))};
        CalendarSync out;
        QCOMPARE(out.GetTelCal(), 1);
        out.SelSyncOl();
        QCOMPARE(out.runToOutlook().copied, 1);

        OrganiserItems = {OrganiserItem{}};
        CalendarSync in;
        // The phone list was emptied before this reading, and a second sync object is used, so
        // everything checked below can come from the folder alone.
        QCOMPARE(in.GetOutlookCal(), 1);
        const OrganiserItem &r = in.CalOl.at(1);
        QCOMPARE(r.Ricorrenza, back);
        QCOMPARE(r.Inizio.Stamp, QStringLiteral("20310715083000"));
        QCOMPARE(r.Fine.Stamp, QStringLiteral("20310715093000"));
        QCOMPARE(r.Allarme.Stamp, r.Inizio.Stamp);
        QCOMPARE(r.Testo, QStringLiteral("Ricorrente"));
        // Nothing is ticked the other way: it is there already.
        in.GetTelCal();
        in.SelSyncCal();
        // With the phone side empty the appointment is offered for copying.
        QCOMPARE(SyncMessages::tickCount(in.SelOl), 1);
        // The phone's reminder differs in its first letter, has a trailing blank and carries no
        // repeat rule, yet it counts as the same: the text is compared without case and outer
        // blanks, and the rule plays no part.
        OrganiserItems.append(reminder(3, QStringLiteral("ricorrente "), QStringLiteral("20310715T083000"), QString(), false,
                                       QStringLiteral("20310715T093000")));
        // GetTelCal has to run again after OrganiserItems changed, because the ticks are set from
        // what was last read.
        in.GetTelCal();
        in.SelSyncCal();
        QCOMPARE(SyncMessages::tickCount(in.SelOl), 0);
    }

    void sameAppointment()
    {
        const OrganiserItem a = reminder(1, QStringLiteral(" Dentista "), QStringLiteral("20240310T100000"), QString(), false,
                                         QStringLiteral("20240310T110000"));
        OrganiserItem b = reminder(2, QStringLiteral("DENTISTA"), QStringLiteral("20240310T100000"), QString(), false,
                                   QStringLiteral("20240310T120000"));
        PhoneModel = S35;
        // The ends differ, 11:00 against 12:00. A model without end times cannot keep them, so
        // they must not make two reminders different; otherwise every appointment with an end
        // would be offered again after each copy.
        QVERIFY(CalendarSync::StessoProm(a, b));
        PhoneModel = S45;
        QVERIFY(!CalendarSync::StessoProm(a, b));
        b.Fine = a.Fine;
        QVERIFY(CalendarSync::StessoProm(a, b));
        // Starts are compared to the second: 10:00:00 and 10:00:01 are two appointments.
        b.Inizio = Modulo1::IsoToDateRec(QStringLiteral("20240310T100001"));
        QVERIFY(!CalendarSync::StessoProm(a, b));
    }

    void dateFilter()
    {
        // The first four reminders lie just inside or outside the range used below: the first
        // second of 10 March, the last of 12 March, the first of 13 March and the last of 9 March.
        OrganiserItems = {OrganiserItem{}, reminder(1, QStringLiteral("a"), QStringLiteral("20240310T000000")),
                          reminder(2, QStringLiteral("b"), QStringLiteral("20240312T235959")),
                          reminder(3, QStringLiteral("c"), QStringLiteral("20240313T000000")),
                          reminder(4, QStringLiteral("d"), QStringLiteral("20240309T235959")),
                          reminder(-1, QStringLiteral("deleted"), QStringLiteral("20240311T100000")),
                          reminder(6, QString(), QStringLiteral("20240311T100000"))};
        CalendarSync sync;
        // The deleted reminder and the one without text are not listed, which leaves 4 of 6.
        QCOMPARE(sync.GetTelCal(), 4);
        sync.SelSyncOl();
        QCOMPARE(sync.SelTel, (QList<bool>{false, true, true, true, true}));
        sync.rangeOn = true;
        sync.from = QDate(2024, 3, 10);
        sync.toOn = true;
        sync.to = QDate(2024, 3, 12);
        sync.SelSyncOl();
        // Both limits are whole days and both belong to the range, so a at 00:00:00 on the 10th
        // and b at 23:59:59 on the 12th stay ticked, while c and d fall one second outside.
        QCOMPARE(sync.SelTel, (QList<bool>{false, true, true, false, false}));
        sync.toOn = false;
        sync.SelSyncOl();
        // Without an upper limit c comes in, although "to" still holds 12 March: the date has
        // effect only while toOn is set. The lower limit keeps d out.
        QCOMPARE(sync.SelTel, (QList<bool>{false, true, true, true, false}));
    }

    void capacityOfTheReminders()
    {
        PhoneModel = S35;
        DesktopFolders folders;
        for (int i = 0; i < 3; ++i) {
            OutlookAppointment a;
            a.Subject = QStringLiteral("New ") + QString::number(i);
            a.Start = QDateTime(QDate(2024, 5, 1 + i), QTime(9, 0));
            DesktopFolders::write(folders.calendar + QStringLiteral("/") + QString::number(i) + QStringLiteral(".ics"),
                                  AppointmentEvents::calendarOf(a, QString::number(i), QDateTime::currentDateTimeUtc()).toUtf8());
        }
        OrganiserItems = {OrganiserItem{}};
        // Slots 7 and 20 are left open, so 28 of the 30 are in use and the free ones are not next
        // to each other.
        for (int slot = 1; slot <= 30; ++slot)
            if (slot != 7 && slot != 20)
                OrganiserItems.append(reminder(qint16(slot), QStringLiteral("old"), QStringLiteral("20240101T080000")));
        Prompts::ScriptedPrompts prompts;
        CalendarSync sync;
        QCOMPARE(sync.GetOutlookCal(), 3);
        sync.GetTelCal();
        sync.SelSyncCal();
        // Three ticked appointments against two free slots give 1 in excess, and nothing is
        // copied: the list still has 28 reminders and the placeholder.
        QCOMPARE(sync.runToPhone().kind, SyncOutcome::NoRoom);
        QCOMPARE(prompts.messages(),
                 QStringList{QStringLiteral("There is not enough free space in the calendar memory:\r\n1 selected alarms in excess.")});
        QCOMPARE(OrganiserItems.size(), 29);
        sync.SelOl[3] = false;
        const SyncOutcome outcome = sync.runToPhone();
        QCOMPARE(outcome.copied, 2);
        // The copies are appended to the list but take the lowest free slot numbers, 7 and then
        // 20. List index and slot are therefore different things here.
        QCOMPARE(int(OrganiserItems.at(29).Pos), 7);
        QCOMPARE(int(OrganiserItems.at(30).Pos), 20);
        for (int i : {29, 30}) {
            // Every copied entry carries its object.
            const QString object = Modulo1::HexToText(OrganiserItems.at(i).ObjHex);
            QVERIFY(object.contains(QStringLiteral("DESCRIPTION:New")));
            QVERIFY(object.contains(QStringLiteral("CATEGORIES:MISCELLANEOUS")));
        }
    }

    void noSlotZeroEver()
    {
        // Deleted items still in the table fill its upper bound: no slot is left.
        PhoneModel = S35;
        DesktopFolders folders;
        OutlookAppointment a;
        a.Subject = QStringLiteral("One");
        a.Start = QDateTime(QDate(2024, 5, 1), QTime(9, 0));
        DesktopFolders::write(folders.calendar + QStringLiteral("/a.ics"),
                              AppointmentEvents::calendarOf(a, QStringLiteral("a"), QDateTime::currentDateTimeUtc()).toUtf8());
        OrganiserItems = {OrganiserItem{}};
        // 29 live reminders and the deleted one bring the table to its limit of 30 for this model,
        // although slot 30 is used by none of them.
        for (int slot = 1; slot <= 29; ++slot)
            OrganiserItems.append(reminder(qint16(slot), QStringLiteral("old"), QStringLiteral("20240101T080000")));
        OrganiserItems.append(reminder(-1, QStringLiteral("gone"), QStringLiteral("20240101T080000")));
        Prompts::ScriptedPrompts prompts;
        CalendarSync sync;
        sync.GetOutlookCal();
        sync.GetTelCal();
        sync.SelSyncCal();
        const SyncOutcome outcome = sync.runToPhone();
        // Nothing is copied and the user gets one message. A search for a slot that finds none
        // must end this way and not store a reminder under slot 0.
        QCOMPARE(outcome.copied, 0);
        QCOMPARE(prompts.messages().size(), 1);
        // The placeholder at index 0 is left out of the check, as it stands for no reminder.
        for (const OrganiserItem &item : OrganiserItems.mid(1))
            QVERIFY(item.Pos != 0);
    }
};

// The main function made here starts Qt without a graphical application, so the tests run where
// there is no display. The moc file is included after it because the class with Q_OBJECT is
// defined in this source file and not in a header.
QTEST_GUILESS_MAIN(TstOutlookSync)
#include "tst_outlook_sync.moc"
