// The three synchronisation windows offscreen: columns by model, rows keyed
// by table index, the source list taking ticks, "Select all" and "Show only
// selected items", the counters and the Synchronize button, the date range
// of the calendar window, the percentage label, the width clamp, the runs
// from the windows, and the launchers of the main window with the close
// protocol. MARENTIX_SCREENSHOTS names a folder for pictures of the windows
// in English and French.
#include "addressbook/address_book.h"
#include "addressbook/card_fields.h"
#include "core/app_settings.h"
#include "core/model_tables.h"
#include "core/string_table.h"
#include "link/link_state.h"
#include "organiser/organiser_items.h"
#include "outlook/appointment_events.h"
#include "outlook/contact_cards.h"
#include "outlook/ui/frm_ol_sync_cal.h"
#include "outlook/ui/frm_ol_sync_rub.h"
#include "outlook/ui/frm_ol_sync_rub_ind.h"
#include "phonebook/entry_editor_rules.h"
#include "phonebook/phonebook_store.h"
#include "platform/user_prompts.h"
#include "shell/feature_command.h"
#include "shell/ui/forms.h"
#include "shell/ui/frm_main.h"

#include "outlook_fixture.h"
#include "sync_window_fixture.h"
#include "test_support.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QDir>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QTreeWidget>
#include <QTest>

namespace {

// The two model numbers the tests assign to PhoneModel. They pick different column sets in the
// address book window: 14 columns for the first, 16 for the second.
constexpr int S45 = 5;
constexpr int S55 = 11;

// The number is built from the position, so entries made for different positions never share one:
// position 7 gives +393337. A test that wants a match with a desktop contact has to bring it about
// through the names.
AddressBookEntry contact(qint16 pos, const QString &first, const QString &last)
{
    AddressBookEntry e;
    e.Pos = pos;
    e.Nome = first;
    e.Cognome = last;
    e.NumCell = QStringLiteral("+39333") + QString::number(pos);
    e.Citta = QStringLiteral("Roma");
    return e;
}

// Start and end are the same moment, and an alarm, if asked for, rings at the start. A test that
// needs an item with a duration overwrites Fine afterwards, as calendarWindow does.
OrganiserItem reminder(qint16 slot, const QString &text, const QString &start, bool alarm, const QString &rule = QString())
{
    OrganiserItem r;
    r.Pos = slot;
    r.Tipo = OrgKind::Event;
    r.Testo = text;
    r.Inizio = Modulo1::IsoToDateRec(start);
    r.Fine = Modulo1::IsoToDateRec(start);
    // A default OrgDateTime stands for "no alarm"; there is no separate flag in the item.
    r.Allarme = alarm ? r.Inizio : OrgDateTime{};
    r.Ricorrenza = rule;
    r.DescRicorrenza = Txt(rule.isEmpty() ? 382 : 380);
    return r;
}

// Does nothing unless the environment variable is set, so ordinary runs write no pictures. The
// folder is made on demand and the name gets ".png" added.
void screenshot(QWidget *w, const QString &name)
{
    const QString folder = qEnvironmentVariable("MARENTIX_SCREENSHOTS");
    if (folder.isEmpty())
        return;
    QDir().mkpath(folder);
    w->grab().save(QDir(folder).filePath(name + QStringLiteral(".png")));
}

QStringList headerTexts(QTreeWidget *list)
{
    QStringList texts;
    for (int c = 0; c < list->columnCount(); ++c)
        texts << list->headerItem()->text(c);
    return texts;
}

// Returns the row keys in display order, read from the user data of column 0. A comparison with a
// list such as k7, k9 therefore checks which table entries are shown as well as their order. The
// number in a key is the table index, not the row number.
QStringList keys(QTreeWidget *list)
{
    QStringList k;
    for (int r = 0; r < list->topLevelItemCount(); ++r)
        k << list->topLevelItem(r)->data(0, Qt::UserRole).toString();
    return k;
}

using SyncWindowFixture::whileOpen;

} // namespace

// Each test function runs between init and cleanup, so it starts with fresh folders, fresh prompts
// and reset tables. The tests fill the global tables first and only then load a window, because
// Form_Load builds the lists from them.
class TstOutlookWindows : public QObject
{
    Q_OBJECT

    std::unique_ptr<DesktopFolders> folders;
    // Stands in for the user: tests queue answers in it and afterwards read back what was shown.
    // With nothing queued, the folder question counts as cancelled.
    std::unique_ptr<Prompts::ScriptedPrompts> prompts;

    // The name serves both as file stem and as the identifier handed to the card writer. Trimming
    // the full name matters when the last name is empty: "Test" with no surname gives "Test", not
    // "Test" and a blank.
    void writeContact(const QString &name, const QString &first, const QString &last, const QString &mobile = QString())
    {
        OutlookContact c;
        c.FirstName = first;
        c.LastName = last;
        c.FullName = (first + u' ' + last).trimmed();
        c.MobileTelephoneNumber = mobile;
        DesktopFolders::write(folders->contacts + u'/' + name + QStringLiteral(".vcf"), ContactCards::cardOf(c, name).toUtf8());
    }
    // The appointment lasts one hour, so a start at 9:00 ends at 10:00. A phone item meant to
    // match it should carry the same end.
    void writeAppointment(const QString &name, const QString &subject, const QDateTime &start, bool reminder)
    {
        OutlookAppointment a;
        a.Subject = subject;
        a.Start = start;
        a.End = start.addSecs(3600);
        a.ReminderSet = reminder;
        DesktopFolders::write(folders->calendar + u'/' + name + QStringLiteral(".ics"),
                              AppointmentEvents::calendarOf(a, name, QDateTime::currentDateTimeUtc()).toUtf8());
    }

private slots:
    // Runs before every test function and every data row. The program state is reset first and the
    // model set after it, so a test that wants another model assigns PhoneModel itself before
    // creating its window.
    void init()
    {
        TestSupport::resetProgramState();
        PhonebookStore::resetForTests();
        PhoneModel = S45;
        Connected = false;
        // Made after the resets. The tests rely on the folder settings pointing at these folders
        // from here on; changingTheFolder, for one, compares the setting with folders->contacts
        // without having set it.
        folders = std::make_unique<DesktopFolders>();
        prompts = std::make_unique<Prompts::ScriptedPrompts>();
    }
    // The windows go first, while the prompts and folders they may use still exist; the sync
    // windows go before the main window that launches them. Deleting a null pointer has no effect,
    // so forms that a test never opened need no check.
    void cleanup()
    {
        delete Forms::slot<frmOlSyncRubInd>().data();
        delete Forms::slot<frmOlSyncRub>().data();
        delete Forms::slot<frmOlSyncCal>().data();
        delete Forms::slot<frmMain>().data();
        prompts.reset();
        folders.reset();
        // The screenshots test switches the language, and the other tests compare English texts.
        LangBase = StringTable::BaseOf(StringTable::English);
    }

    void addressBookColumnsByModel()
    {
        frmOlSyncRubInd w;
        // The window lives on the stack, so it must not delete itself when closed. The same line
        // is needed for each sync window below that is not made with new.
        w.setAttribute(Qt::WA_DeleteOnClose, false);
        w.Form_Load();
        QCOMPARE(w.Lista[0]->columnCount(), 14);
        QCOMPARE(w.Lista[0]->headerItem()->text(13), QStringLiteral("VIP"));
        QCOMPARE(headerTexts(w.Lista[0]), headerTexts(w.Lista[1]));
        w.close();
        // The model is changed before the second window is created and loaded; the columns are
        // laid out for the model in force at that time.
        PhoneModel = S55;
        frmOlSyncRubInd irmc;
        irmc.setAttribute(Qt::WA_DeleteOnClose, false);
        irmc.Form_Load();
        const QStringList h = headerTexts(irmc.Lista[1]);
        QCOMPARE(h.size(), 16);
        QCOMPARE(h.at(6), QStringLiteral("Fax (2)"));
        QCOMPARE(h.at(13), QStringLiteral("e-mail (2)"));
        QCOMPARE(h.at(15), QStringLiteral("Group"));
    }

    // Takes one window through the whole life of its ticks: defaults, single ticks, all off,
    // filtering, change of direction and the case option. The steps build on each other, so the
    // counts further down depend on the state left by those above.
    void addressBookWindow()
    {
        writeContact(QStringLiteral("1"), QStringLiteral("Mario"), QStringLiteral("Rossi"));
        writeContact(QStringLiteral("2"), QStringLiteral("Luca"), QStringLiteral("Verdi"));
        writeContact(QStringLiteral("3"), QStringLiteral("Sara"), QStringLiteral("Neri"));
        DesktopFolders::write(folders->contacts + QStringLiteral("/4.vcf"), "garbage");
        // Index 0 of the address book is a free placeholder that is not shown or counted. The
        // entries start at 1, which keeps index, position and row key equal.
        AddressBook = {FreeAddressBookEntry()};
        for (int i = 1; i <= 12; ++i)
            AddressBook.append(contact(qint16(i), QStringLiteral("N") + QString::number(i), QStringLiteral("C") + QString::number(i)));
        // Entry 7 gets the name of a desktop contact, which makes it the one entry of twelve with
        // a counterpart.
        AddressBook[7] = contact(7, QStringLiteral("Mario"), QStringLiteral("Rossi"));
        frmOlSyncRubInd w;
        w.setAttribute(Qt::WA_DeleteOnClose, false);
        w.Form_Load();
        QCOMPARE(WaitOwner, quint8(7));
        // The counters and the Synchronize button are refreshed by this timer handler. Calling it
        // directly spares the test from waiting for the real interval; the same call comes before
        // later checks of those controls.
        w.Timer1_Timer();
        // Four files but three contacts, as the garbage file yields none. On the other side the
        // table has 13 elements, of which the placeholder is left out, giving 12.
        QCOMPARE(w.labTot[0]->text(), QStringLiteral("3"));
        QCOMPARE(w.labTot[1]->text(), QStringLiteral("12"));
        QCOMPARE(w.Lista[1]->topLevelItemCount(), 12);
        QVERIFY(w.labFolder->text().contains(QStringLiteral("1 unreadable files skipped")));
        QVERIFY(w.labFolder->toolTip().startsWith(QStringLiteral("4.vcf: ")));
        // Address book to desktop: Rossi (k7) is in the desktop already.
        QVERIFY(w.optSync[0]->isChecked());
        // rowOf takes the list and the table index: list 0 is the desktop, list 1 the phone. By
        // default an entry is ticked when the other side lacks it, so 7 starts unticked and the
        // other eleven ticked.
        QCOMPARE(w.rowOf(1, 7)->checkState(0), Qt::Unchecked);
        QCOMPARE(w.rowOf(1, 1)->checkState(0), Qt::Checked);
        // Ticks belong to the source of the copy. In this direction that is list 1, so the rows of
        // list 0 have no check box and its two options are disabled.
        QVERIFY(w.rowOf(1, 1)->flags() & Qt::ItemIsUserCheckable);
        QVERIFY(!(w.rowOf(0, 1)->flags() & Qt::ItemIsUserCheckable));
        QVERIFY(!w.chkShowSel[0]->isEnabled() && !w.chkFlagAll[0]->isEnabled());
        QVERIFY(w.labSel[1]->isVisibleTo(&w) && !w.labSel[0]->isVisibleTo(&w));
        w.Timer1_Timer();
        QCOMPARE(w.labSel[1]->text(), QStringLiteral("11"));
        QVERIFY(w.pSync->isEnabled());

        // Ticking row k7 reaches entry 7 only.
        w.rowOf(1, 7)->setCheckState(0, Qt::Checked);
        // The tick in the row has to arrive in the selection table that the run uses. Looking at
        // element 0 as well shows that the placeholder is not swept in.
        QVERIFY(w.sync.SelRI.at(7));
        QVERIFY(!w.sync.SelRI.at(0));
        // Select all off, then one tick back; show only selected.
        w.chkFlagAll[1]->setChecked(true);
        // A check box signals only when its state changes. Ticking it first makes the unticking a
        // real change, which then clears every row, including those ticked by default.
        w.chkFlagAll[1]->setChecked(false);
        w.Timer1_Timer();
        QCOMPARE(w.labSel[1]->text(), QStringLiteral("0"));
        QVERIFY(!w.pSync->isEnabled());
        w.rowOf(1, 3)->setCheckState(0, Qt::Checked);
        w.Timer1_Timer();
        QVERIFY(w.pSync->isEnabled());
        w.chkShowSel[1]->setChecked(true);
        // With the filter on, "Select all" is locked. The one remaining row keeps its key k3
        // although it is now the first in the list, which is why rows must be looked up by key.
        QVERIFY(!w.chkFlagAll[1]->isEnabled());
        QCOMPARE(keys(w.Lista[1]), QStringList{QStringLiteral("k3")});
        w.rowOf(1, 3)->setCheckState(0, Qt::Unchecked);
        // Unticking does not remove the row at once, so the user can still take the click back.
        QCOMPARE(w.Lista[1]->topLevelItemCount(), 1);  // stays until redrawn
        // Away and back: default ticks again, "Select all" enabled although the box is ticked.
        w.optSync[1]->setChecked(true);
        // The counter of selected items is shown only on the source side, so it moves from list 1
        // to list 0 with the direction.
        QVERIFY(w.labSel[0]->isVisibleTo(&w) && !w.labSel[1]->isVisibleTo(&w));
        QCOMPARE(keys(w.Lista[0]), (QStringList{QStringLiteral("k1"), QStringLiteral("k2"), QStringLiteral("k3")}));
        QCOMPARE(w.rowOf(0, 1)->checkState(0), Qt::Unchecked);
        QCOMPARE(w.rowOf(0, 2)->checkState(0), Qt::Checked);
        w.optSync[0]->setChecked(true);
        QVERIFY(w.chkShowSel[1]->isChecked() && w.chkFlagAll[1]->isEnabled());
        // The filter is still ticked and the ticks are back at their defaults, so the list shows
        // the twelve entries less number 7.
        QCOMPARE(w.Lista[1]->topLevelItemCount(), 11);
        // The case option keeps the direction and starts from the default ticks.
        w.chkCase->setChecked(true);
        // Eleven again: the filter is still on, and the match of Mario Rossi holds with the option
        // set because both sides write the name in the same case.
        QCOMPARE(w.Lista[1]->topLevelItemCount(), 11);

        // Only the width may change, never below 6300 twips.
        w.resize(100, w.height() + 200);
        // With 15 twips to the pixel, 6300 twips make 420 pixels, so the requested 100 is raised
        // to that.
        QCOMPARE(w.width(), 420);
        w.close();
        // Closing gives back what loading had claimed: WaitOwner goes from 7 to 0 and DialogClosed
        // is set, which is what a waiting launcher depends on.
        QVERIFY(DialogClosed);
        QCOMPARE(WaitOwner, quint8(0));
    }

    // A file of two cards gives two contacts; what of a card found no
    // field is counted beside the files passed over, and told in the tip.
    void cardsOfAFileAndWhatWasNotTaken()
    {
        // The second card carries four plain numbers. Three of them find a field and the fourth,
        // "4", does not, which gives the count of one value not taken.
        DesktopFolders::write(folders->contacts + QStringLiteral("/all.vcf"),
                              "BEGIN:VCARD\r\nVERSION:3.0\r\nN:Alfa;Anna;;;\r\nTEL;TYPE=CELL:+391111\r\nEND:VCARD\r\n"
                              "BEGIN:VCARD\r\nVERSION:3.0\r\nN:Zeta;Zoe;;;\r\nTEL:1\r\nTEL:2\r\nTEL:+393331234567\r\nTEL:4\r\nEND:VCARD\r\n");
        DesktopFolders::write(folders->contacts + QStringLiteral("/broken.vcf"), "garbage");
        AddressBook = {FreeAddressBookEntry()};
        frmOlSyncRubInd w;
        w.setAttribute(Qt::WA_DeleteOnClose, false);
        w.Form_Load();
        w.Timer1_Timer();
        QCOMPARE(w.labTot[0]->text(), QStringLiteral("2"));
        // Rows are numbered by contact and not by file, so the two cards of one file get k1 and
        // k2.
        QCOMPARE(keys(w.Lista[0]), (QStringList{QStringLiteral("k1"), QStringLiteral("k2")}));
        QCOMPARE(w.rowOf(0, 1)->text(0), QStringLiteral("Alfa"));
        QCOMPARE(w.rowOf(0, 2)->text(0), QStringLiteral("Zeta"));
        // A broken file and a value without a field are counted apart: the first is a whole file
        // passed over, the second belongs to a contact that was still read.
        QVERIFY2(w.labFolder->text().endsWith(QStringLiteral("   1 unreadable files skipped (left unchanged)   1 values not taken (see the tip)")),
                 qPrintable(w.labFolder->text()));
        // The expected line is put together with the same CardFields helpers, so a change in their
        // wording does not break this test; what it checks is the file name, the contact and the
        // number.
        QVERIFY(w.labFolder->toolTip().contains(
            QStringLiteral("all.vcf: ") + CardFields::notTakenNumber(QStringLiteral("Zoe Zeta"), QStringLiteral("4"), CardFields::fieldCaptionsFor(CardFields::NumberKind::Voice))));
        QVERIFY(w.labFolder->toolTip().contains(QStringLiteral("broken.vcf: ")));
        screenshot(&w, QStringLiteral("frmOlSyncRubInd-not-taken"));
        w.close();
    }

    void addressBookRunsFromTheWindow()
    {
        writeContact(QStringLiteral("1"), QStringLiteral("Mario"), QStringLiteral("Rossi"));
        writeContact(QStringLiteral("2"), QStringLiteral("Luca"), QStringLiteral("Verdi"));
        AddressBook = {FreeAddressBookEntry(), contact(1, QStringLiteral("Mario"), QStringLiteral("Rossi"))};
        {
            // Made with new and left to delete itself on close, unlike the stack windows. The
            // guarded pointer turns null when that has happened.
            auto *w = new frmOlSyncRubInd;
            QPointer<frmOlSyncRubInd> alive = w;
            w->Form_Load();
            w->optSync[1]->setChecked(true);
            w->Timer1_Timer();
            // The refresh before this has enabled the button. It matters because click() on a
            // disabled button does nothing, and the wait below would then run into its timeout.
            QVERIFY(w->pSync->isEnabled());
            w->pSync->click();
            // Deletion on close is deferred to the event loop, so the test has to keep events
            // running until the pointer is null.
            QTRY_VERIFY(!alive);
        }
        QCOMPARE(prompts->messages(), QStringList{QStringLiteral("Done")});
        // Placeholder, Rossi and the added Verdi. Rossi was matched and so not copied a second
        // time; Verdi takes position 2, the next one.
        QCOMPARE(AddressBook.size(), 3);
        QCOMPARE(AddressBook.at(2).Cognome, QStringLiteral("Verdi"));
        QCOMPARE(int(AddressBook.at(2).Pos), 2);
        // Towards a folder that cannot be made: the message, and the window stays.
        DesktopFolders::write(folders->root.path() + QStringLiteral("/file"), "x");
        // The parent of this path is an ordinary file, so no directory can be made below it,
        // whatever rights the test runs with.
        OutlookFolders::setFolder(OutlookFolderKind::Contacts, folders->root.path() + QStringLiteral("/file/sub"));
        frmOlSyncRubInd w;
        w.setAttribute(Qt::WA_DeleteOnClose, false);
        w.Form_Load();
        w.Timer1_Timer();
        w.pSync_Click();
        QVERIFY(w.isVisible());
        QCOMPARE(prompts->shown.last().icon, Prompts::Icon::Critical);
        // After a failed run the timer must still be going, or the counters and the button would
        // stay frozen in a window that remains open.
        QVERIFY(w.Timer1->isActive());
    }

    // Towards the desktop on an IrMC model: a birthday that is no date,
    // which no desktop contact holds, is named after "Done", with the
    // warning icon; a birthday of any year goes as held.
    void aBirthdayThatIsNoDateIsNamedAfterTheRun()
    {
        // The model is set before the window is created, so the run goes through the fields of
        // this model.
        PhoneModel = S55;
        Modulo1::InitGroupNames();
        AddressBookEntry soon = contact(1, QStringLiteral("Mario"), QStringLiteral("Rossi"));
        soon.Compleanno = QStringLiteral("soon");
        AddressBookEntry old = contact(2, QStringLiteral("Anna"), QStringLiteral("Verdi"));
        old.Compleanno = QStringLiteral("1890-03-03");
        AddressBook = {FreeAddressBookEntry(), soon, old};
        auto *w = new frmOlSyncRubInd;
        QPointer<frmOlSyncRubInd> alive = w;
        w->Form_Load();
        w->show();
        // The run is started by a real mouse click here, so the window has to be on screen before
        // the event is sent.
        QVERIFY(QTest::qWaitForWindowExposed(w));
        w->optSync[0]->setChecked(true);
        w->Timer1_Timer();
        QVERIFY(w->pSync->isEnabled());
        QTest::mouseClick(w->pSync, Qt::LeftButton);
        QTRY_VERIFY(!alive);
        // The whole text is compared, including the count: one of the two contacts lost a field.
        // The other birthday, from 1890, is a valid date and must not be named.
        QCOMPARE(prompts->messages(), QStringList{u"Done\r\n\r\nThe contacts were written, but this file has no place for these "
                                                  "fields of 1 of them, which were left out:\r\nRossi Mario: Birthday: soon"_qs});
        QCOMPARE(prompts->shown.last().icon, Prompts::Icon::Warning);
        QStringList cards;
        for (const QFileInfo &file : QDir(folders->contacts).entryInfoList({QStringLiteral("*.vcf")}, QDir::Files))
            cards << QString::fromUtf8(DesktopFolders::read(file.filePath()));
        // Both contacts are written, also the one whose birthday was left out. Only one BDAY line
        // may exist over all cards, since the rejected text must not slip into a file.
        QCOMPARE(cards.size(), 2);
        QCOMPARE(cards.join(QString()).count(QStringLiteral("BDAY")), 1);
        QVERIFY(cards.join(QString()).contains(QStringLiteral("BDAY:1890-03-03\r\n")));
    }

    // Form_Load reads the files in one call, so its progress can only be seen from inside. A timer
    // samples the label while the loading lets events through; were it to stop doing so, nothing
    // would be collected and the test would fail.
    void percentageWhileReading()
    {
        // 200 files make the shares easy to reckon: 50 read is 25%, 200 read is 100%. The padded
        // names run from c000 to c199.
        for (int i = 0; i < 200; ++i)
            writeContact(QStringLiteral("c%1").arg(i, 3, 10, QChar(u'0')), QStringLiteral("N"), QString::number(i));
        frmOlSyncRubInd w;
        w.setAttribute(Qt::WA_DeleteOnClose, false);
        QStringList seen;
        QTimer sample;
        // Interval 0 fires each time the event loop is idle, so that short-lived values of the bar
        // are not missed. The timer is declared after the window and the list it refers to, and is
        // therefore destroyed before them.
        sample.setInterval(0);
        connect(&sample, &QTimer::timeout, [&] {
            if (w.labX->isVisible() && (w.PBar->value() == 50 || w.PBar->value() == 200)) {
                // The label is refreshed by the window's own timer, which may not be due at this
                // very value. Calling the handler brings label and bar into step before the text
                // is noted.
                w.Timer1_Timer();
                seen << w.labX->text();
            }
        });
        sample.start();
        w.Form_Load();
        QVERIFY(seen.contains(QStringLiteral("25%")));
        QVERIFY(seen.contains(QStringLiteral("100%")));
        QVERIFY(!w.labX->isVisible() && !w.PBar->isVisible());
    }

    void phonebookWindow()
    {
        // Written with a blank, the number is to match 3331234 in slot 9. The names differ, Test
        // against Nove, so the match rests on the number.
        writeContact(QStringLiteral("1"), QStringLiteral("Test"), QString(), QStringLiteral("333 1234"));
        PbCapacity[MemoryPhone] = 20;
        // Only slots 7 and 9 of 20 are filled. The rows must carry these slot numbers as keys, k7
        // and k9, and not 1 and 2.
        Phonebooks[MemoryPhone][7] = {QStringLiteral("007"), QStringLiteral("Sette"), QStringLiteral("0612"), false, 0};
        Phonebooks[MemoryPhone][9] = {QStringLiteral("009"), QStringLiteral("Nove"), QStringLiteral("3331234"), false, 0};
        PbUsed[MemoryPhone] = 2;
        // Tells the window which phonebook to work on, so it is set before the window is made.
        // When the window is opened through the main window, the command passes the memory
        // instead.
        SyncPhonebookIndex = MemoryPhone;
        frmOlSyncRub w;
        w.setAttribute(Qt::WA_DeleteOnClose, false);
        w.Form_Load();
        QCOMPARE(WaitOwner, quint8(8));
        QCOMPARE(w.windowTitle(), QStringLiteral("Sync phonebook with Outlook 2000"));
        QCOMPARE(headerTexts(w.Lista[1]), (QStringList{QStringLiteral("Name"), QStringLiteral("Number")}));
        QCOMPARE(keys(w.Lista[1]), (QStringList{QStringLiteral("k7"), QStringLiteral("k9")}));
        // The desktop side has one row per number, with the kind of number added to the name and
        // the blanks taken out of the number.
        QCOMPARE(w.Lista[0]->topLevelItem(0)->text(0), QStringLiteral("Test (Mob.)"));
        QCOMPARE(w.Lista[0]->topLevelItem(0)->text(1), QStringLiteral("3331234"));
        QCOMPARE(w.rowOf(1, 7)->checkState(0), Qt::Checked);
        QCOMPARE(w.rowOf(1, 9)->checkState(0), Qt::Unchecked);
        w.Timer1_Timer();
        QCOMPARE(w.labTot[1]->text(), QStringLiteral("2"));
        QCOMPARE(w.labSel[1]->text(), QStringLiteral("1"));
        // Towards the phonebook: the entry is there already.
        w.optSync[1]->setChecked(true);
        // The only desktop number is in slot 9 already, so nothing is ticked by default and the
        // button stays disabled.
        w.Timer1_Timer();
        QVERIFY(!w.pSync->isEnabled());
        w.optSync[0]->setChecked(true);
        w.Timer1_Timer();
        QVERIFY(w.pSync->isEnabled());
        w.pSync_Click();
        QVERIFY(!w.isVisible());
        // The contact that was there and a new one for slot 7.
        QCOMPARE(QDir(folders->contacts).entryList({QStringLiteral("*.vcf")}).size(), 2);
    }

    // Berlin on the phone, Brescia in the desktop folder: two lines, so
    // each side offers its own to the other, and Brescia goes onto the
    // phone as the user asks from the window.
    void phonebookWindowSelectsByLine_data()
    {
        // The two numbers end in the same digits, 301234567, but one is a Berlin line with country
        // code and the other an Italian one without. They must stay apart whether or not a home
        // prefix is known, hence the two rows.
        QTest::addColumn<QString>("homePrefix");
        QTest::newRow("home in Italy") << "+39";
        QTest::newRow("no home country") << "";
    }

    void phonebookWindowSelectsByLine()
    {
        QFETCH(QString, homePrefix);
        HomePrefix = homePrefix;
        writeContact(QStringLiteral("b"), QStringLiteral("Brescia"), QString(), QStringLiteral("030 1234567"));
        PbLoaded[MemoryPhone] = true;
        PbCapacity[MemoryPhone] = 10;
        Phonebooks[MemoryPhone][1] = {QStringLiteral("001"), QStringLiteral("Berlin"), QStringLiteral("+49301234567"), false, 0};
        PbUsed[MemoryPhone] = 1;
        frmMain *main = Forms::instance<frmMain>();
        // Sends the click to the top-level window at the mapped position instead of to the control
        // itself. It then takes the normal route, and a control that is covered or disabled does
        // not react.
        const auto click = [](QWidget *target, QPoint at) {
            QWidget *top = target->window();
            QTest::mouseClick(top->windowHandle(), Qt::LeftButton, {}, target->mapTo(top, at));
        };
        // A failed check inside the callback leaves only the callback. The flag is set on its last
        // line, so the check after it notices when the steps were not completed.
        bool ran = false;
        whileOpen<frmOlSyncRub>([main] { main->runCommand(Shell::command(Command::SyncRub, MemoryPhone)); },
                                [&](frmOlSyncRub *w) {
                                    // Towards the desktop: Berlin is not there.
                                    QCOMPARE(w->rowOf(1, 1)->checkState(0), Qt::Checked);
                                    screenshot(w, QStringLiteral("frmOlSyncRub-two-lines"));
                                    // Aims near the left edge, where the radio button has its
                                    // mark, at half its height.
                                    click(w->optSync[1], QPoint(6, w->optSync[1]->height() / 2));
                                    QVERIFY(w->optSync[1]->isChecked());
                                    // Towards the phone: Brescia is not there.
                                    QCOMPARE(w->rowOf(0, 1)->text(1), QStringLiteral("0301234567"));
                                    QCOMPARE(w->rowOf(0, 1)->checkState(0), Qt::Checked);
                                    // The button is enabled by the window's timer, so here the
                                    // test waits for it as a user would.
                                    QTRY_VERIFY(w->pSync->isEnabled());
                                    click(w->pSync, w->pSync->rect().center());
                                    ran = true;
                                });
        QVERIFY(ran);
        // Berlin keeps slot 1 untouched and Brescia lands in slot 2, the next free one.
        QCOMPARE(Phonebooks[MemoryPhone][1].Numero, QStringLiteral("+49301234567"));
        QCOMPARE(Phonebooks[MemoryPhone][2].Nome, QStringLiteral("Brescia (Mob.)"));
        QCOMPARE(Phonebooks[MemoryPhone][2].Numero, QStringLiteral("0301234567"));
    }

    void calendarWindow()
    {
        writeAppointment(QStringLiteral("a"), QStringLiteral("Dentista"), QDateTime(QDate(2024, 3, 10), QTime(9, 0)), true);
        writeAppointment(QStringLiteral("b"), QStringLiteral("Cena"), QDateTime(QDate(2024, 3, 13), QTime(20, 0)), false);
        // The text differs from the desktop subject in its capital and in a trailing blank, and
        // must still count as the same appointment.
        OrganiserItems = {OrganiserItem{}, reminder(1, QStringLiteral("dentista "), QStringLiteral("20240310T090000"), true),
                          reminder(2, QStringLiteral("Corso"), QStringLiteral("20240312T235959"), false, QStringLiteral("W1 MO"))};
        // The helper made the end equal to the start; the desktop appointment lasts until 10:00,
        // so the end is set to agree.
        OrganiserItems[1].Fine = Modulo1::IsoToDateRec(QStringLiteral("20240310T100000"));
        frmOlSyncCal w;
        w.setAttribute(Qt::WA_DeleteOnClose, false);
        w.Form_Load();
        QCOMPARE(WaitOwner, quint8(9));
        // The two date columns say which date each holds.
        QCOMPARE(headerTexts(w.Lista[0]), (QStringList{QStringLiteral("Text"), QStringLiteral("Start"), QStringLiteral("End"),
                                                       QStringLiteral("Type"), QStringLiteral("Active")}));
        QCOMPARE(w.Lista[0]->topLevelItem(0)->text(1), QStringLiteral("10/03/2024 09.00"));
        QCOMPARE(w.Lista[0]->topLevelItem(0)->text(4), QStringLiteral("Yes"));
        QCOMPARE(w.Lista[0]->topLevelItem(1)->text(4), QStringLiteral("No"));
        QCOMPARE(w.Lista[0]->topLevelItem(1)->text(3), QStringLiteral("Single"));
        // Phone to desktop: the dentist is there already.
        QCOMPARE(w.rowOf(1, 1)->checkState(0), Qt::Unchecked);
        QCOMPARE(w.rowOf(1, 2)->checkState(0), Qt::Checked);
        QVERIFY(!w.pkDataFrom->isEnabled() && !w.chkTo->isEnabled());
        // A date range: from after every entry unticks all.
        w.optApp[1]->setChecked(true);
        // Choosing a range frees the From date, while the To date stays locked until its own box
        // is ticked.
        QVERIFY(w.pkDataFrom->isEnabled() && w.chkTo->isEnabled() && !w.pkDataTo->isEnabled());
        // From later than To moves To.
        w.pkDataFrom->setDate(QDate::currentDate().addDays(3));
        // The phone items are from 2024, so a range starting three days from today holds none of
        // them.
        w.Timer1_Timer();
        QCOMPARE(w.labSel[1]->text(), QStringLiteral("0"));
        QVERIFY(!w.pSync->isEnabled());
        QCOMPARE(w.pkDataTo->date(), QDate::currentDate().addDays(3));
        w.chkTo->setChecked(true);
        w.pkDataTo->setDate(QDate(2024, 3, 12));
        // The correction works both ways: whichever date is edited wins, and the other follows so
        // that From is never later than To.
        QCOMPARE(w.pkDataFrom->date(), QDate(2024, 3, 12));
        w.pkDataFrom->setDate(QDate(2024, 3, 10));
        w.Timer1_Timer();
        // The range is now 10 to 12 March. The dentist falls in it but is on the desktop already;
        // the course starts on the 12th at 23:59:59 and still counts, so the last day is included
        // up to its final second.
        QCOMPARE(w.labSel[1]->text(), QStringLiteral("1"));
        // Desktop to phone: the dinner only.
        w.optSync[1]->setChecked(true);
        // Back to all dates, since the dinner on the 13th lies outside the range set above and
        // would not be ticked.
        w.optApp[0]->setChecked(true);
        QCOMPARE(w.rowOf(0, 1)->checkState(0), Qt::Unchecked);
        QCOMPARE(w.rowOf(0, 2)->checkState(0), Qt::Checked);
        w.Timer1_Timer();
        QCOMPARE(w.labSel[0]->text(), QStringLiteral("1"));
        w.pSync_Click();
        QVERIFY(!w.isVisible());
        // The placeholder, the two items of before and the dinner, which is appended as number 3.
        QCOMPARE(OrganiserItems.size(), 4);
        QCOMPARE(OrganiserItems.at(3).Testo, QStringLiteral("Cena"));
        QCOMPARE(int(OrganiserItems.at(3).Pos), 3);
    }

    void changingTheFolder()
    {
        AddressBook = {FreeAddressBookEntry(), contact(1, QStringLiteral("Anna"), QStringLiteral("Bianchi"))};
        frmOlSyncRubInd w;
        w.setAttribute(Qt::WA_DeleteOnClose, false);
        w.Form_Load();
        // The first folder is empty, so the row that appears later can only come from the newly
        // chosen one.
        QCOMPARE(w.Lista[0]->topLevelItemCount(), 0);
        const QString other = folders->root.path() + QStringLiteral("/khard");
        QDir().mkpath(other);
        OutlookContact c;
        c.FirstName = QStringLiteral("Anna");
        c.LastName = QStringLiteral("Bianchi");
        DesktopFolders::write(other + QStringLiteral("/x.vcf"), ContactCards::cardOf(c, QStringLiteral("x")).toUtf8());
        // Cancelled: nothing changes.
        w.pFolder->click();
        // No path has been queued in the prompts yet, which acts as a cancelled folder dialog.
        QCOMPARE(OutlookFolders::folderOf(OutlookFolderKind::Contacts), folders->contacts);
        prompts->paths << other;
        w.pFolder->click();
        QCOMPARE(prompts->shown.last().kind, QStringLiteral("folder"));
        QCOMPARE(OutlookFolders::folderOf(OutlookFolderKind::Contacts), other);
        QCOMPARE(keys(w.Lista[0]), QStringList{QStringLiteral("k1")});
        // Changing the folder also repeats the matching: Anna Bianchi was missing on the desktop
        // before and is now found there, so her tick goes.
        QCOMPARE(w.rowOf(1, 1)->checkState(0), Qt::Unchecked);
        QVERIFY(w.labFolder->text().contains(QStringLiteral("/khard")));
    }

    void emptyCalendarWindow()
    {
        // The folder itself is removed, not just emptied, so loading must cope with a directory
        // that does not exist.
        QDir(folders->calendar).removeRecursively();
        OrganiserItems = {OrganiserItem{}};
        frmOlSyncCal w;
        w.setAttribute(Qt::WA_DeleteOnClose, false);
        w.Form_Load();
        w.Timer1_Timer();
        for (QLabel *l : {w.labTot[0], w.labTot[1], w.labSel[0], w.labSel[1]})
            QCOMPARE(l->text(), QStringLiteral("0"));
        QVERIFY(!w.pSync->isEnabled());
        QCOMPARE(w.Lista[0]->topLevelItemCount(), 0);
    }

    void launchersWaitForTheWindow()
    {
        AddressBook = {FreeAddressBookEntry(), contact(1, QStringLiteral("Anna"), QStringLiteral("Bianchi"))};
        AddressBookLoaded = true;
        frmMain *main = Forms::instance<frmMain>();
        bool mainDisabled = false;
        // The command returns only after the window is closed, so the checks on the open window
        // have to run inside it. whileOpen takes the launch as its first step and the work on the
        // open window as its second.
        whileOpen<frmOlSyncRubInd>([main] { QVERIFY(main->runCommand(Shell::command(Command::SyncRubInd))); },
                                   [&](frmOlSyncRubInd *w) {
                                       // Noted here and checked after the window has gone: the
                                       // main window must be blocked while the sync window is open
                                       // and usable again afterwards.
                                       mainDisabled = !main->isEnabled();
                                       QCOMPARE(WaitOwner, quint8(7));
                                       w->pAnnulla->click();
                                   });
        QVERIFY(mainDisabled);
        QVERIFY(DialogClosed);
        QCOMPARE(WaitOwner, quint8(0));
        QVERIFY(main->isEnabled());
        // Either outcome is fine, a destroyed form or a hidden one. isLoaded is asked first so
        // that instance is not called for a form that is gone.
        QVERIFY(!Forms::isLoaded<frmOlSyncRubInd>() || !Forms::instance<frmOlSyncRubInd>()->isVisible());

        PbLoaded[MemoryPhone] = true;
        PbCapacity[MemoryPhone] = 10;
        whileOpen<frmOlSyncRub>([main] { main->runCommand(Shell::command(Command::SyncRub, MemoryPhone)); },
                                [&](frmOlSyncRub *w) {
                                    // The memory given with the command must reach both the
                                    // synchronisation object and the global index checked below.
                                    QCOMPARE(w->sync.memory(), int(MemoryPhone));
                                    w->close();
                                });
        QCOMPARE(int(SyncPhonebookIndex), int(MemoryPhone));

        OrganiserLoaded = true;
        OrganiserItems = {OrganiserItem{}, reminder(1, QStringLiteral("Uno"), QStringLiteral("20240310T090000"), true)};
        whileOpen<frmOlSyncCal>([main] { main->runCommand(Shell::command(Command::SyncCal)); },
                                [&](frmOlSyncCal *w) {
                                    // Refreshes the counters and the button at once; without it
                                    // the click below could meet a button that is still disabled.
                                    w->Timer1_Timer();
                                    QCOMPARE(w->labTot[1]->text(), QStringLiteral("1"));
                                    w->pSync->click();
                                });
        // One file for the one phone item, which shows that the run also works from a window
        // opened by the main window.
        QCOMPARE(QDir(folders->calendar).entryList({QStringLiteral("*.ics")}).size(), 1);
        QVERIFY(main->isEnabled());

    }

    void screenshots_data()
    {
        QTest::addColumn<int>("language");
        QTest::newRow("en") << int(StringTable::English);
        QTest::newRow("fr") << int(StringTable::French);
    }
    void screenshots()
    {
        QFETCH(int, language);
        // Set before any window is created, so that the captions come out in the language under
        // test.
        LangBase = StringTable::BaseOf(language);
        const QString suffix = language == StringTable::French ? QStringLiteral("fr") : QStringLiteral("en");
        writeContact(QStringLiteral("1"), QStringLiteral("Mario"), QStringLiteral("Rossi"), QStringLiteral("+39 333 1234567"));
        writeContact(QStringLiteral("2"), QStringLiteral("Giulia"), QStringLiteral("Neri"), QStringLiteral("06 5551234"));
        // Makes the text about unreadable files part of the picture, which lengthens the folder
        // label.
        DesktopFolders::write(folders->contacts + QStringLiteral("/3.vcf"), "garbage");
        AddressBook = {FreeAddressBookEntry(), contact(1, QStringLiteral("Anna"), QStringLiteral("Bianchi")),
                       contact(2, QStringLiteral("Mario"), QStringLiteral("Rossi")), contact(3, QStringLiteral("Luca"), QStringLiteral("Verdi"))};
        writeAppointment(QStringLiteral("a"), QStringLiteral("Dentista"), QDateTime(QDate(2024, 3, 10), QTime(9, 0)), true);
        writeAppointment(QStringLiteral("b"), QStringLiteral("Cena con Anna"), QDateTime(QDate(2024, 3, 13), QTime(20, 0)), false);
        OrganiserItems = {OrganiserItem{}, reminder(1, QStringLiteral("Corso di nuoto"), QStringLiteral("20240311T183000"), true, QStringLiteral("W1 MO")),
                          reminder(2, QStringLiteral("Riunione"), QStringLiteral("20240312T100000"), false)};
        frmOlSyncRubInd rubInd;
        rubInd.setAttribute(Qt::WA_DeleteOnClose, false);
        rubInd.Form_Load();
        screenshot(&rubInd, QStringLiteral("sync_addressbook_") + suffix);
        // Every caption fits its control.
        for (QWidget *w : rubInd.findChildren<QWidget *>()) {
            // Compares the width each visible button has with the width its caption needs. A
            // translation that is too long fails the test and is named in the message, even when
            // no pictures are being written.
            if (auto *b = qobject_cast<QAbstractButton *>(w); b && b->isVisible())
                QVERIFY2(b->width() >= b->sizeHint().width(), qPrintable(b->text()));
        }
        frmOlSyncCal cal;
        cal.setAttribute(Qt::WA_DeleteOnClose, false);
        cal.Form_Load();
        screenshot(&cal, QStringLiteral("sync_calendar_") + suffix);
        for (QWidget *w : cal.findChildren<QWidget *>()) {
            if (auto *b = qobject_cast<QAbstractButton *>(w); b && b->isVisible())
                QVERIFY2(b->width() >= b->sizeHint().width(), qPrintable(b->text()));
        }
        // The phonebook window is shown for the SIM memory here, the other tests using the phone
        // memory. It gets a picture only, without the check of the button widths.
        PbCapacity[MemorySim] = 10;
        Phonebooks[MemorySim][1] = {QStringLiteral("001"), QStringLiteral("Casa"), QStringLiteral("065551234"), false, 0};
        Phonebooks[MemorySim][2] = {QStringLiteral("002"), QStringLiteral("Ufficio"), QStringLiteral("0612345"), false, 0};
        PbUsed[MemorySim] = 2;
        SyncPhonebookIndex = MemorySim;
        frmOlSyncRub rub;
        rub.setAttribute(Qt::WA_DeleteOnClose, false);
        rub.Form_Load();
        screenshot(&rub, QStringLiteral("sync_phonebook_") + suffix);
    }
};

// Supplies main with an application object and runs the private slots. As the class with Q_OBJECT
// is defined in a source file, the generated moc code has to be included after it.
QTEST_MAIN(TstOutlookWindows)
#include "tst_outlook_windows.moc"
