// The address-book page in the main window, offscreen: columns, rows and
// further-number rows with their labels, pictures and indent, counts,
// buttons and menus, the group pages, the unavailable row, the read from
// the simulated phone with the automatic copy "SL45.ri" (written only
// after a complete read), the detail-pane button; the edit and add
// hand-overs; deleting contacts (one, three with the progress, the whole
// book of an S55; a refusal told, and no success sound for it) and moving
// them into a caller group (the phone refusing one) end to end against the
// simulated phone. Screenshots go to
// MARENTIX_SHOT_DIR (or the test's program folder).

#include "addressbook/address_book.h"
#include "addressbook/address_book_numbers.h"
#include "addressbook/address_book_page.h"
#include "addressbook/caller_groups.h"
#include "addressbook/contact_form_hooks.h"
#include "addressbook/contact_selection.h"
#include "addressbook/vcard_codec.h"
#include "codecs/hex_codec.h"
#include "core/app_settings.h"
#include "core/model_tables.h"
#include "core/string_table.h"
#include "link/at_link.h"
#include "link/link_state.h"
#include "link/ui/frm_wait.h"
#include "link/wait_window.h"
#include "obex/obex_exchange.h"
#include "obex/obex_packets.h"
#include "obex/obex_session.h"
#include "obex/obex_state.h"
#include "obex_fixture.h"
#include "phonebook/caller_group_names.h"
#include "phonebook/ui/phonebook_list.h"
#include "phonesim/addressbook_commands.h"
#include "phonesim/phone_file_system.h"
#include "platform/app_paths.h"
#include "platform/sound.h"
#include "sound_recorder.h"
#include "platform/user_prompts.h"
#include "shell/installed_services.h"
#include "shell/main_layout.h"
#include "shell/selected_entry.h"
#include "shell/ui/drawn_icons.h"
#include "shell/ui/forms.h"
#include "shell/ui/frm_main.h"
#include "shell/view_code.h"
#include "main_window_events.h"
#include "put_phonebook_dialog.h"
#include "test_support.h"
#include "window_on_phone.h"
#include "window_shots.h"

#include <QAction>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QProgressBar>
#include <QToolBar>
#include <QTreeWidget>
#include <QTest>

namespace {

// The model number of the slot model: its address book is read and written with one command per
// numbered slot, and its contacts carry no group but can be VIP. Compared with and assigned to
// PhoneModel, hence the small unsigned type.
constexpr quint8 S45 = 5;
// The model number of the phone whose address book goes over OBEX: contacts are files named by
// their Luid, and each belongs to a caller group with a page of its own.
constexpr quint8 S55 = 11;

// A contact with a position and a name and nothing else, to which a test adds the fields it needs.
// Position -1 marks a free element of the table: the page does not list it even when it still
// carries a name, and compaction drops it.
AddressBookEntry person(qint16 pos, const QString &cognome, const QString &nome = {})
{
    AddressBookEntry e;
    e.Pos = pos;
    e.Cognome = cognome;
    e.Nome = nome;
    return e;
}

// The paints of the wait window's message while a test runs: when, by the
// program's clock, and with which text.
class WaitMessagePaints : public QObject
{
public:
    // The filter sits on the application, not on the wait window, because that window does not
    // exist yet when a test starts watching: the read creates it. The clock starts here too, so
    // create this object right before the action to be timed.
    WaitMessagePaints() { qApp->installEventFilter(this); clock.start(); }
    ~WaitMessagePaints() override { qApp->removeEventFilter(this); }
    // The current wait window is asked for at every paint, since it may come and go during the
    // test, and tested for null before its label is used. Returning false lets the paint go on, so
    // that watching changes nothing.
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint && CurrentWaitWindow() && watched == CurrentWaitWindow()->labCosa) {
            at << clock.elapsed();
            texts << CurrentWaitWindow()->labCosa->text();
        }
        return false;
    }
    QElapsedTimer clock;
    // Filled together with texts, one entry for each paint: the time in milliseconds since the
    // object was made, and the message shown at that moment under the same index.
    QList<qint64> at;
    QStringList texts;
};

// A vCard as the simulated phone holds it in a slot. The name is the raw value of the N line, so
// "Rossi;Anna" gives last name Rossi and first name Anna. The extra text must be whole lines each
// closed by CRLF, because the END line follows it directly. Characters outside Latin-1 would be
// lost in the conversion.
QByteArray card(const QString &name, const QString &extra = QString())
{
    return (QStringLiteral("BEGIN:VCARD\r\nVERSION:1.0\r\nN:") + name + QStringLiteral("\r\n") + extra
            + QStringLiteral("END:VCARD\r\n"))
        .toLatin1();
}

} // namespace

// Tests of one pattern: load() builds the main window for a model, fromFile() or a simulated phone
// supplies the contacts, a command of the window is run, and the test then looks at the list, the
// recorded questions and sounds, the global table AddressBook and what reached the phone. Rows are
// counted from 1 in the helpers, while the list widget and the contacts' indexes in AddressBook
// count from 0.
class tst_addressbook_page : public QObject
{
    Q_OBJECT

private:
    // Not owned here: the window belongs to the program's form registry, and cleanup() deletes it
    // through that registry. It is null in tests that load no window.
    frmMain *w = nullptr;
    // Stands in for the message boxes. A test puts its answers in before running the command, and
    // afterwards reads which questions and messages were shown, with their titles and icons.
    std::unique_ptr<Prompts::ScriptedPrompts> prompts;
    std::unique_ptr<TestSupport::SoundRecorder> sounds;

    // Builds the main window for a model and a language. Both globals are set first, so that the
    // tables, the group names and the window are made with them. Call it before setting Connected
    // and LinkIdle, because loading leaves the link flags as they are without a phone.
    frmMain *load(quint8 model, int language = StringTable::English)
    {
        PhoneModel = model;
        LangBase = StringTable::BaseOf(language);
        Modulo1::InitTables();
        Modulo1::InitGroupNames();
        w = Forms::instance<frmMain>();
        w->Form_Load();
        w->resize(940, 620);
        // With this button unchecked the page opens as ViewRubricaIndirizzi. Checked, the same
        // call gives ViewDettagliRI with the pane under the list, so a test that wants the pane
        // checks it again after load().
        w->toolbarButton(48)->setChecked(false); // the detail pane off
        return w;
    }

    // The texts of one column from top to bottom. The column counts from 1 as the page's own
    // columns do: 1 is the name, 2 the number, 3 the position and 4, hidden, the contact's index
    // in AddressBook.
    QStringList column(int c) const
    {
        QStringList out;
        for (int i = 0; i < w->List1->topLevelItemCount(); ++i)
            out << w->List1->topLevelItem(i)->text(c - 1);
        return out;
    }

    // A number stored with each row under the given role, read from the first column. A row
    // without such data gives 0, which cannot be told from a stored 0.
    QList<int> rowData(int role) const
    {
        QList<int> out;
        for (int i = 0; i < w->List1->topLevelItemCount(); ++i)
            out << w->List1->topLevelItem(i)->data(0, role).toInt();
        return out;
    }

    // The selected rows counted from 1, in list order whatever the order in which they were
    // selected, so a test can compare them with a plain list.
    QList<int> selectedRows() const
    {
        QList<int> out;
        for (int i = 0; i < w->List1->topLevelItemCount(); ++i)
            if (w->List1->topLevelItem(i)->isSelected())
                out << i + 1;
        return out;
    }

    // Selects exactly the given rows, counted from 1; each must exist in the list, as its item is
    // used without a check.
    void selectRows(const QList<int> &rows)
    {
        w->List1->clearSelection();
        for (int r : rows)
            w->List1->topLevelItem(r - 1)->setSelected(true);
        // The first given row also becomes the current one, or row 1 for an empty list. NoUpdate
        // is needed: a plain change of the current item would replace the selection just made by
        // that single row.
        w->List1->setCurrentItem(w->List1->topLevelItem(rows.value(0, 1) - 1), 0, QItemSelectionModel::NoUpdate);
    }

    bool enabled(int button) const { return w->toolbarButton(button)->isEnabled(); }
    // Whether a menu entry can be used. The index picks one of several entries sharing a name,
    // such as "popRMove" 0 to 3; -1 stands for an entry that has its name to itself.
    bool menuOn(const char *name, int index = -1) const { return w->menuItem(QString::fromLatin1(name), index)->isEnabled(); }
    bool menuShown(const char *name, int index = -1) const
    {
        return w->menuItem(QString::fromLatin1(name), index)->isVisible();
    }

    // The positions of all elements in table order, free ones included as -1, so a test sees both
    // which contacts are left and whether the table was compacted.
    QList<int> positions() const
    {
        QList<int> out;
        for (const AddressBookEntry &e : std::as_const(AddressBook))
            out << e.Pos;
        return out;
    }

    // Saves a picture of the window. The checks in here leave only this helper when they fail: the
    // test is marked as failed, but the code after the call still runs.
    void shoot(const QString &name)
    {
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w));
        // A short turn of the event loop, so that layout and repaints still pending after the
        // window was shown are done before the picture is taken.
        QTest::qWait(50);
        QString folder = qEnvironmentVariable("MARENTIX_SHOT_DIR");
        if (folder.isEmpty())
            folder = AppPaths::programFolder();
        const QString file = QDir(folder).filePath(name);
        QVERIFY(w->grab().save(file));
        qInfo("%s", qPrintable(file));
    }

    // A table of contacts as a file gives it, shown without a phone.
    void fromFile(const QList<AddressBookEntry> &entries)
    {
        // The table alone is not enough: without a phone the page shows "Unavailable" unless the
        // flag says that the contacts came from a file.
        AddressBook = entries;
        AddressBookFromFile = true;
    }

    // The simulated S55 on the link with its OBEX side quick, the main
    // window loaded, the phone connected.
    std::unique_ptr<ObexFixture::ModelPhoneOnLink> connectS55(bool withWindow = true)
    {
        // The order matters. The state is reset for the model before the link is made, the window
        // is loaded before the phone is connected, and the two link flags come last, because
        // load() puts them back to unconnected. A test that passes false and loads the window
        // itself has to set the flags again.
        ObexFixture::reset(S55);
        AppSettings.Sound = 1;
        auto link = std::make_unique<ObexFixture::ModelPhoneOnLink>(LinkFixture::Kind::Serial, QStringLiteral("s55"));
        ObexFixture::installServices();
        // Cuts the waits of the OBEX exchange to a fiftieth, so 1000 ms become 20 ms, and does the
        // same for the phone's side so that the two stay in step.
        ObexFixture::scaleWaits(0.02, link->obex);
        if (withWindow)
            load(S55);
        // Set here as well, since without a window load() has not run and nothing else in this
        // function would choose the model for the program.
        PhoneModel = S55;
        // Null tells the caller that the link did not open. The tests check the returned pointer
        // before using it, as everything after depends on the phone.
        if (!link->open())
            return nullptr;
        Connected = true;
        LinkIdle = true;
        return link;
    }

private slots:
    // Runs before each test function, and for a test with data before each of its rows, so that no
    // selection, answer, sound or link flag is carried over from the one before. Every test
    // therefore starts unconnected and with an idle link.
    void init()
    {
        TestSupport::startWindowsOnThePhone();
        resetSelectedEntryIndexForTests();
        AppSettings.Sound = 1;
        Sound::InstallSoundFiles();
        prompts = std::make_unique<Prompts::ScriptedPrompts>();
        sounds = std::make_unique<TestSupport::SoundRecorder>();
        Connected = false;
        LinkIdle = true;
    }

    // Runs after each test, when the test's own objects, a simulated phone among them, are already
    // gone. The window is deleted before the prompts and the sound recorder that it could still
    // use. Deleting is harmless in tests that made no window, because the registry's pointer is
    // then null.
    void cleanup()
    {
        delete Forms::slot<frmMain>().data();
        w = nullptr;
        prompts.reset();
        sounds.reset();
        LinkFixture::resetLinkLayer();
    }

    // --- The page's rows --------------------------------------------------------------

    void rowsOfEveryContact()
    {
        // The table has five elements and the page lists three. Expected values below follow the
        // sorted list, while the hidden fourth column keeps each contact's index in the unsorted
        // table, which is how a command finds the contact behind a row.
        load(S45);
        AddressBookEntry anna = person(5, QStringLiteral("Rossi"), QStringLiteral("Anna"));
        anna.NumCasa = QStringLiteral("+3902");
        anna.NumLavoro = QStringLiteral("+3906");
        anna.NumCell = QStringLiteral("+39347");
        anna.NumFax = QStringLiteral("+3903");
        anna.VIP = true;
        AddressBookEntry noName = person(7, QString());
        noName.NumCell = QStringLiteral("+39348");
        // Position 0 with neither a name nor a company: such an element is not listed on this page
        // even though it has a number, and neither it nor its number is counted.
        AddressBookEntry hiddenAtZero = person(0, QString());
        hiddenAtZero.NumCasa = QStringLiteral("+390");
        // Without a last and first name the company serves as the display name, so this contact is
        // listed and sorted as "Acme".
        AddressBookEntry acme = person(123, QString());
        acme.Ditta = QStringLiteral("Acme");
        acme.NumFax2 = QStringLiteral("+3904"); // kept even on a slot model's page
        fromFile({hiddenAtZero, anna, person(-1, QStringLiteral("Deleted")), noName, acme});

        w->ShowRubricaIndirizzi(false, AddressBookPage::AllGroups);

        QCOMPARE(CurrentView, quint8(ViewRubricaIndirizzi));
        QVERIFY(!w->frameRI->isVisible());
        QStringList keys;
        for (int c = 0; c < w->List1->columnCount(); ++c)
            keys << w->List1->headerItem()->data(c, frmMain::ColumnKeyRole).toString();
        QCOMPARE(keys, (QStringList{"kNome", "kNum", "kPos", "kArr"}));
        QVERIFY(w->List1->isColumnHidden(3));
        QCOMPARE(w->List1->headerItem()->text(2), QStringLiteral("Pos."));
        // Sorted by the first column; each contact's rows follow its own.
        QCOMPARE(column(1), (QStringList{"", " (Mob.)", "Acme", "Acme (Fax.2)", "Rossi Anna", "Rossi Anna (Fax)",
                                         "Rossi Anna (Mob.)", "Rossi Anna (Off.)"}));
        // A contact's own row shows the home number and stays empty when there is none, even if
        // other numbers exist. So Rossi has "+3902" on the own row and three further rows, while
        // the nameless contact has an empty own row and its mobile number below it.
        QCOMPARE(column(2), (QStringList{"", "+39348", "", "+3904", "+3902", "+3903", "+39347", "+3906"}));
        QCOMPARE(column(3), (QStringList{"007", "007", "123", "123", "005", "005", "005", "005"}));
        // Indexes in the table as passed to fromFile(): 0 is the contact at position 0, 1 Rossi, 2
        // the free element, 3 the nameless contact and 4 Acme. All rows of a contact carry the
        // same index.
        QCOMPARE(column(4), (QStringList{"3", "3", "4", "4", "1", "1", "1", "1"}));
        // Own rows show 80, or 81 for the VIP contact. Further rows show a picture for the kind of
        // number: 28 mobile, 41 for both fax numbers, 76 office.
        QCOMPARE(rowData(AddressBookPage::ImageRole), (QList<int>{80, 28, 80, 41, 81, 41, 28, 76}));
        QCOMPARE(rowData(PhonebookList::IndentRole), (QList<int>{0, 2, 0, 2, 0, 2, 2, 2}));
        // 3 contacts (the empty one at position 0 and the free element are
        // not listed), 6 numbers.
        QCOMPARE(w->sbarPanel(5)->text(), QStringLiteral("3/500 - 6 numbers"));
        QCOMPARE(w->PBarMain->maximum(), 500);
        QCOMPARE(w->PBarMain->value(), 3);
        QVERIFY(!w->PBarMain->isHidden());
        QCOMPARE(selectedRows(), QList<int>{1});
        QCOMPARE(w->selectedKey(), QStringLiteral("RUB_MMC"));

        for (int b : {4, 5, 6, 9, 10, 11, 13, 15, 45, 48})
            QVERIFY2(w->toolbarButton(b)->isVisible() && enabled(b), qPrintable(QString::number(b)));
        QCOMPARE(w->toolbarButton(5)->toolTip(), QStringLiteral("Open phonebook file (Address book)"));
        QCOMPARE(w->toolbarButton(6)->toolTip(), QStringLiteral("Save phonebook to file (Address book)"));
        for (const char *m : {"mnuRubNuovo", "mnuRubEdit", "mnuRubCanc", "mnuRubStampa", "mnuRubVis", "mnuRubSalvaF",
                              "mnuRubIE", "mnuRubSync"})
            QVERIFY2(menuOn(m), m);
        QVERIFY(!menuOn("mnuRubInvia")); // no phone
        QVERIFY(menuShown("popRMove", 2) && menuShown("popRS2"));
        QVERIFY(menuShown("popRMove", 3)); // the S45 has a phone phonebook
        QVERIFY(!menuShown("popRMove", 0) && !menuShown("popRMove", 1));
        QVERIFY(!menuShown("popRCambiaGrp") && !menuShown("popRS3")); // no groups on a slot model
    }

    void storedColumnWidths()
    {
        load(S45);
        // The stored widths count columns from 1, so the entry at index 0 belongs to no column:
        // 3000 goes to the name and the 0 after it to the number. They are in the program's own
        // unit and become pixels through Shell::toPixels.
        AppSettings.riColW = {0, 3000, 0, 900};
        fromFile({person(1, QStringLiteral("Rossi"))});
        w->ShowRubricaIndirizzi(false, AddressBookPage::AllGroups);
        QCOMPARE(w->List1->columnWidth(0), Shell::toPixels(3000));
        QCOMPARE(w->List1->columnWidth(1), Shell::toPixels(1800)); // 0: the default
        QVERIFY(w->List1->isColumnHidden(3));
    }

    void unavailableWithoutPhoneOrTable()
    {
        load(S45);
        // Clears the tree's selection first, so that the empty key checked below shows that the
        // unavailable page selected no node itself.
        w->D25Tree->clearSelection();
        w->ShowRubricaIndirizzi(false, AddressBookPage::AllGroups);
        QCOMPARE(column(1), QStringList{"Unavailable"});
        QVERIFY(w->selectedKey().isEmpty());
        // With neither phone nor table there is nothing to refresh, to save or to show in detail,
        // but opening a file stays possible, as that is a way to get contacts without a phone.
        QVERIFY(!enabled(4) && !enabled(9) && !enabled(48));
        QVERIFY(enabled(5));
        QVERIFY(w->sbarPanel(5)->text().isEmpty() || !w->sbarPanel(5)->text().contains(u'/'));
    }

    void onlyThePlaceholder()
    {
        load(S45);
        w->toolbarButton(48)->setChecked(true); // the detail pane on
        // Both flags together tell an empty address book from one that was not read: the page
        // shows no rows and the count "0/500", not the "Unavailable" row, and the phone is not
        // asked again.
        AddressBookLoaded = true;
        Connected = true; // loaded: nothing is read
        w->ShowRubricaIndirizzi(false, AddressBookPage::AllGroups);
        QCOMPARE(CurrentView, quint8(ViewDettagliRI));
        QCOMPARE(w->List1->topLevelItemCount(), 0);
        QCOMPARE(w->sbarPanel(5)->text(), QStringLiteral("0/500 - 0 numbers"));
        for (QLabel *label : w->labRI)
            QCOMPARE(label->text(), QStringLiteral("-"));
        // Editing, deleting and the details button need a contact, so they are off, while
        // refreshing and sending to the phone stay available with an empty book.
        QVERIFY(!enabled(10) && !enabled(11) && !enabled(48));
        QVERIFY(enabled(4) && enabled(9));
        QVERIFY(menuOn("mnuRubInvia"));
        QVERIFY(!menuOn("mnuRubEdit"));
    }

    // On a slot model a VIP contact read from the phone shows the picture of
    // the VIP group (81, with its star) on the address-book page, as the
    // merged and the VIP phonebook pages show it; any other contact the
    // picture of a contact without group (80).
    void vipPictureOnEveryPage()
    {
        load(S45);
        LinkFixture::PhoneOnLink link{LinkFixture::Kind::Serial};
        PhoneSim::SimContactSlots &book = PhoneSim::contactSlotsOf(link.phone);
        book.lastSlot = 500;
        book.cards = {{1, card(QStringLiteral("Rossi;Anna"), QStringLiteral("CATEGORIES:VIP\r\nTEL;CELL:+39347\r\n"))},
                      {2, card(QStringLiteral("Verdi"), QStringLiteral("TEL;HOME:+3902\r\n"))}};
        QVERIFY(link.open());
        Connected = true;
        LinkIdle = true;
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w));
        // The picture of the row with exactly this name, drawn at 16 by 16 so that two icons can
        // be compared by their pixels. A name not listed gives a null image, which the last check
        // of the test uses to show that Verdi is missing from that page.
        const auto pictureOf = [this](const QString &name) {
            for (int i = 0; i < w->List1->topLevelItemCount(); ++i)
                if (w->List1->topLevelItem(i)->text(0) == name)
                    return w->List1->topLevelItem(i)->icon(0).pixmap(16, 16).toImage();
            return QImage();
        };
        const QImage vip = DrawnIcons::listImage(81).pixmap(16, 16).toImage();
        const QImage plain = DrawnIcons::listImage(80).pixmap(16, 16).toImage();
        // Ties the expected picture to caller group 1 on this model, so the comparison covers the
        // group table as well as the fixed picture number.
        QCOMPARE(DrawnIcons::listImage(Modulo1::CallerGroupListImage(1)).pixmap(16, 16).toImage(), vip);

        TestSupport::clickNode(w, QStringLiteral("RUB_MMC"));
        QTRY_VERIFY(AddressBookLoaded);
        QCOMPARE(pictureOf(QStringLiteral("Rossi Anna")), vip);
        QCOMPARE(pictureOf(QStringLiteral("Verdi")), plain);
        TestSupport::clickNode(w, QStringLiteral("RUB"));
        QTRY_COMPARE(w->selectedKey(), QStringLiteral("RUB"));
        QCOMPARE(pictureOf(QStringLiteral("Rossi Anna")), vip);
        QCOMPARE(pictureOf(QStringLiteral("Verdi")), plain);
        TestSupport::clickNode(w, QStringLiteral("RUB_ROS"));
        QTRY_COMPARE(w->selectedKey(), QStringLiteral("RUB_ROS"));
        QCOMPARE(pictureOf(QStringLiteral("Rossi Anna")), vip);
        QVERIFY(pictureOf(QStringLiteral("Verdi")).isNull());
    }

    void contactPaneRows_data()
    {
        QTest::addColumn<int>("language");
        QTest::addColumn<QString>("suffix");
        // The language selects the texts of the window; the suffix only goes into the name of the
        // screenshot, so that one run does not overwrite the picture of another.
        QTest::newRow("English") << int(StringTable::English) << "en";
        QTest::newRow("Italian") << int(StringTable::Italian) << "it";
        QTest::newRow("German") << int(StringTable::German) << "de";
    }

    // The pane under the list, as the user opens it: contacts read from the
    // simulated S55, the details button pressed, a row clicked. A row with
    // a value shows its picture, an empty one "-" without it; nothing is cut
    // in the window's own size.
    void contactPaneRows()
    {
        QFETCH(int, language);
        QFETCH(QString, suffix);
        // No window yet: this test loads it in the language of the data row. The contacts are put
        // into the phone's folder before the page is opened, because the first opening is what
        // reads them.
        const auto phone = connectS55(false);
        QVERIFY(phone);
        load(S55, language);
        w->resize(820, 580);
        // Loading the window leaves the link flags as before a connect.
        Connected = true;
        LinkIdle = true;
        PhoneSim::PhoneFileSystem &fs = phone->obex.files();
        PhoneSim::PhoneFileSystem::Node *folder =
            fs.find({QStringLiteral("telecom"), QStringLiteral("pb"), QStringLiteral("luid")});
        fs.addFile(folder, QStringLiteral("301.vcf"),
                   "BEGIN:VCARD\r\nVERSION:2.1\r\nX-IRMC-LUID:301\r\nN:Castiglioni;Maria Antonietta\r\n"
                   "ORG:Officine Lombarde\r\nADR:;;Via Giuseppe Garibaldi 123;Milano;;20121;Italia\r\n"
                   "TEL;HOME:+390212345678\r\nTEL;WORK:+390298765432\r\nTEL;CELL:+393471234567\r\n"
                   "TEL;FAX:+390211112222\r\nEMAIL;INTERNET:maria.castiglioni@example.org\r\n"
                   "EMAIL;HOME;INTERNET:m.castiglioni@example.com\r\nURL:http://www.officine-lombarde.example.org/\r\n"
                   "END:VCARD\r\n");
        fs.addFile(folder, QStringLiteral("302.vcf"),
                   "BEGIN:VCARD\r\nVERSION:2.1\r\nX-IRMC-LUID:302\r\nN:Neri;Gianni\r\nTEL;CELL:+393298765432\r\n"
                   "END:VCARD\r\n");
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w));
        TestSupport::clickNode(w, QStringLiteral("RUB_MMC"));
        QTRY_VERIFY(AddressBookLoaded);
        TestSupport::clickToolbar(w, QStringLiteral("pDetRI"));
        QCOMPARE(CurrentView, quint8(ViewDettagliRI));
        QVERIFY(w->frameRI->isVisible());

        const auto contactRow = [this](const QString &name) {
            return w->List1->findItems(name, Qt::MatchExactly, 0).value(0);
        };
        TestSupport::clickRow(w->List1, contactRow(QStringLiteral("Castiglioni Maria Antonietta")));
        // The expected values in the order of the pane's nine rows: name, home, office, mobile,
        // fax, company, address, mail and web. The address joins the parts of the ADR line that
        // are filled and skips the empty ones, so no double spaces appear; the two mail addresses
        // share one row with a dash between them.
        const QStringList full = {QStringLiteral("Castiglioni Maria Antonietta"), QStringLiteral("+390212345678"),
                                  QStringLiteral("+390298765432"), QStringLiteral("+393471234567"),
                                  QStringLiteral("+390211112222"), QStringLiteral("Officine Lombarde"),
                                  QStringLiteral("Via Giuseppe Garibaldi 123 Milano 20121 Italia"),
                                  QStringLiteral("maria.castiglioni@example.org  -  m.castiglioni@example.com"),
                                  QStringLiteral("http://www.officine-lombarde.example.org/")};
        for (int i = 0; i < 9; ++i) {
            QCOMPARE(w->labRI[size_t(i)]->text(), full.at(i));
            QVERIFY2(w->IcoRI[size_t(i)]->isVisible(), qPrintable(QString::number(i)));
        }
        // The first row shows the whole name, last name first: its caption
        // says "Name", not "First name".
        QCOMPARE(w->labRIDet[0]->text(), Txt(6) + u':');
        // Nothing is cut: not a caption, not a value, not the pane's title.
        QCOMPARE(TestSupport::cutTexts(w->frameRI), QStringList());
        for (QLabel *label : w->labRI)
            QVERIFY2(label->geometry().right() <= w->frameRI->contentsRect().right(), qPrintable(label->text()));
        // The rows' pictures differ from one another.
        QList<QImage> pictures;
        // Each picture is compared with those already collected, so by the end every pair of rows
        // has been checked.
        for (QLabel *icon : w->IcoRI) {
            const QImage picture = icon->pixmap().toImage();
            QVERIFY(!picture.isNull() && !pictures.contains(picture));
            pictures << picture;
        }
        shoot(QStringLiteral("contact-pane-s55-%1.png").arg(suffix));

        // A contact with only a mobile number: the other rows empty, without pictures.
        TestSupport::clickRow(w->List1, contactRow(QStringLiteral("Neri Gianni")));
        for (int i = 0; i < 9; ++i) {
            // Row 0 is the name and row 3 the mobile number, the two values this contact has. The
            // pane still holds the full contact clicked before, so the check also shows that its
            // values and pictures are taken away.
            const bool shown = i == 0 || i == 3;
            QCOMPARE(w->labRI[size_t(i)]->text() != QStringLiteral("-"), shown);
            QCOMPARE(w->IcoRI[size_t(i)]->isVisible(), shown);
        }
        // Row 7 is the mail row. Without an address it must offer nothing to click: no tooltip and
        // the ordinary arrow, whatever the contact shown before had there.
        QVERIFY(w->labRI[7]->toolTip().isEmpty());
        QCOMPARE(w->labRI[7]->cursor().shape(), Qt::ArrowCursor);
    }

    void groupPagesOfAnIrMCModel()
    {
        load(S55);
        AddressBookEntry unknown = person(0, QStringLiteral("Nobody"));
        unknown.Gruppo = UnknownGroup;
        AddressBookEntry five = person(1, QStringLiteral("Five"));
        five.Gruppo = 5;
        five.NumCell = QStringLiteral("+39347");
        AddressBookEntry fiveToo = person(2, QStringLiteral("Also"));
        fiveToo.Gruppo = 5;
        // Four contacts in three situations: one whose group is unknown, two in group 5 and one
        // left in group 0 by default. The steps below depend on their order, since showing every
        // contact changes the first one in the table.
        fromFile({unknown, five, fiveToo, person(3, QStringLiteral("Zero"))});

        w->ShowRubricaIndirizzi(false, 5);
        QCOMPARE(w->selectedKey(), QStringLiteral("RUBMMC_GRP5"));
        QCOMPARE(column(1), (QStringList{"Also", "Five", "Five (Mob.)"}));
        // On a group page the count is that of the group: two of the four contacts, and the single
        // number among them, against the capacity of the whole phone.
        QCOMPARE(w->sbarPanel(5)->text(), QStringLiteral("2/500 - 1 numbers"));
        QCOMPARE(rowData(AddressBookPage::ImageRole).first(), int(CallerGroups[5].ImgLista));
        QVERIFY(menuShown("popRCambiaGrp") && menuShown("popRS3"));

        // The unknown group: not on group 3's page, nor on group 0's yet.
        w->ShowRubricaIndirizzi(false, 3);
        QCOMPARE(w->List1->topLevelItemCount(), 0);
        w->ShowRubricaIndirizzi(false, 0);
        QCOMPARE(column(1), QStringList{"Zero"});
        // Listed with every contact, with group 0's picture, and from then on in group 0.
        w->ShowRubricaIndirizzi(false, AddressBookPage::AllGroups);
        QCOMPARE(column(1).first(), QStringLiteral("Also"));
        QCOMPARE(AddressBook.at(0).Gruppo, quint8(0));
        const int nobody = int(column(1).indexOf(QStringLiteral("Nobody")));
        QCOMPARE(w->List1->topLevelItem(nobody)->data(0, AddressBookPage::ImageRole).toInt(),
                 int(CallerGroups[0].ImgLista));
        w->ShowRubricaIndirizzi(false, 0);
        QCOMPARE(column(1), (QStringList{"Nobody", "Zero"}));
    }

    void detailPaneButtonKeepsTheList()
    {
        load(S45);
        fromFile({person(1, QStringLiteral("Bianchi")), person(2, QStringLiteral("Rossi"))});
        w->ShowRubricaIndirizzi(false, AddressBookPage::AllGroups);
        selectRows({2});
        // The item itself is kept and compared by address afterwards. A list built anew would have
        // the same texts but other items, and would also lose the user's selection.
        QTreeWidgetItem *before = w->List1->topLevelItem(1);
        w->toolbarButton(48)->setChecked(true);
        // The first argument asks to keep the list as it stands: only the pane and the view code
        // follow the details button.
        w->ShowRubricaIndirizzi(true, AddressBookPage::AllGroups);
        QCOMPARE(CurrentView, quint8(ViewDettagliRI));
        QVERIFY(!w->frameRI->isHidden());
        QCOMPARE(w->List1->topLevelItem(1), before); // not rebuilt
        QCOMPARE(selectedRows(), QList<int>{2});
        w->toolbarButton(48)->setChecked(false);
        w->ShowRubricaIndirizzi(true, AddressBookPage::AllGroups);
        QCOMPARE(CurrentView, quint8(ViewRubricaIndirizzi));
        QVERIFY(w->frameRI->isHidden());
    }

    void rowSelectedAgain()
    {
        load(S45);
        fromFile({person(1, QStringLiteral("A")), person(2, QStringLiteral("B")), person(3, QStringLiteral("C"))});
        // A row counted from 1, remembered across pages, so 3 selects C. A value past the end
        // selects nothing at all; it is not brought back to the last row.
        SelectedEntryIndex = 3;
        w->ShowRubricaIndirizzi(false, AddressBookPage::AllGroups);
        QCOMPARE(selectedRows(), QList<int>{3});
        SelectedEntryIndex = 9; // beyond the last row: none
        w->ShowRubricaIndirizzi(false, AddressBookPage::AllGroups);
        QVERIFY(selectedRows().isEmpty());
    }

    // --- Reading, and the automatic copy ---------------------------------------------------

    void readFromThePhoneAndTheAutomaticCopy_data()
    {
        QTest::addColumn<int>("autoSave");
        QTest::addColumn<bool>("linkLost");
        QTest::addColumn<bool>("copyReplaced");
        // The last column of the data says whether the old copy must be gone. It is replaced only
        // if the option is on and the read was complete; a read cut short leaves the older copy,
        // which holds more than the part just read.
        QTest::newRow("option on") << 1 << false << true;
        QTest::newRow("option off") << 0 << false << false;
        QTest::newRow("read cut short") << 1 << true << false;
    }
    void readFromThePhoneAndTheAutomaticCopy()
    {
        QFETCH(int, autoSave);
        QFETCH(bool, linkLost);
        QFETCH(bool, copyReplaced);
        const QString copy = AppPaths::programFile(QStringLiteral("SL45.ri"));
        {
            // A copy with known content is laid down first, so that any later writing shows. The
            // block closes the file before the program opens the same path.
            QFile old(copy);
            QVERIFY(old.open(QIODevice::WriteOnly));
            old.write("001OLD\r\n");
        }
        load(S45);
        AppSettings.AutoSaveRub = quint8(autoSave);
        LinkFixture::PhoneOnLink link{LinkFixture::Kind::Serial};
        PhoneSim::SimContactSlots &book = PhoneSim::contactSlotsOf(link.phone);
        book.lastSlot = 500;
        book.cards = {{3, card(QStringLiteral("Rossi;Anna"), QStringLiteral("TEL;CELL:+39347\r\n"))},
                       {7, card(QStringLiteral("Verdi"))}};
        QVERIFY(link.open());
        Connected = true;
        LinkIdle = true;
        // The link is closed when the phone is asked for slot 5: the contact in slot 3 has arrived
        // by then and the one in slot 7 has not, so there is a partial table that could wrongly be
        // saved. The zero timer closes the port from the event loop, not inside the phone's own
        // signal while it is still handling the command.
        if (linkLost)
            QObject::connect(&link.phone, &PhoneSim::Phone::lineReceived, [](const QByteArray &line) {
                if (line == "AT^SBNR=\"vcf\",5")
                    QTimer::singleShot(0, [] { Link::PortaChiudi(); });
            });

        w->ShowRubricaIndirizzi(false, AddressBookPage::AllGroups);

        QFile after(copy);
        QVERIFY(after.open(QIODevice::ReadOnly));
        const QByteArray bytes = after.readAll();
        QCOMPARE(bytes != "001OLD\r\n", copyReplaced);
        if (copyReplaced) {
            // The copy starts with the slot of the first contact, here 3, and has one line for
            // each of the two contacts.
            QVERIFY(bytes.startsWith("003"));
            QCOMPARE(bytes.count("\r\n"), 2);
        }
        if (!linkLost) {
            QVERIFY(AddressBookLoaded);
            QCOMPARE(column(1), (QStringList{"Rossi Anna", "Rossi Anna (Mob.)", "Verdi"}));
            QCOMPARE(w->sbarPanel(5)->text(), QStringLiteral("2/500 - 1 numbers"));
            QVERIFY(menuOn("mnuRubInvia"));
        } else {
            // After the cut the book does not count as loaded, so showing the page again with a
            // phone can read it anew.
            QVERIFY(!AddressBookLoaded);
        }
    }

    void readShowsItsProgressAtAPersonsPace()
    {
        // 501 slots, each read with its own command and each changing the
        // wait window's progress: the window paints its message at most
        // every RefreshMs on the program's clock (plus its first showing),
        // and while the phone takes its time over the last slot the window
        // shows that slot's progress, not an earlier one. The program's
        // second is 200 ms here: the last slot's answer, 700 ms late, comes
        // from a slow phone, within the 6 s a read has to begin its answer.
        LinkFixture::resetLinkLayer(200);
        load(S45);
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w));
        LinkFixture::PhoneOnLink link{LinkFixture::Kind::Serial};
        PhoneSim::SimContactSlots &book = PhoneSim::contactSlotsOf(link.phone);
        book.lastSlot = 500;
        book.cards = {{3, card(QStringLiteral("Rossi;Anna"))}};
        // The last slot answers OK with no card, as an empty slot does, but 700 ms late. With a
        // program second of 200 ms that is 3.5 of its seconds, less than the 6 it waits (1200 ms),
        // so the read is slow but does not fail.
        link.phone.script("AT^SBNR=\"VCF\",500", {{"\r\nOK\r\n", 700}});
        QVERIFY(link.open());
        Connected = true;
        LinkIdle = true;

        // Made right before the click, so that its clock covers the read and nothing else; the
        // number of paints is judged against this time.
        WaitMessagePaints paints;
        TestSupport::clickNode(w, QStringLiteral("RUB_MMC"));
        const qint64 elapsed = paints.clock.elapsed();

        QVERIFY(AddressBookLoaded);
        QCOMPARE(column(1), QStringList{"Rossi Anna"});
        QVERIFY(!CurrentWaitWindow());
        QVERIFY(paints.at.size() >= 2);
        // The allowance is one paint for each full refresh interval, plus 4 for the first showing
        // and for paints at the edges. One paint per slot would give about 500 and go past it. The
        // check above asks for at least 2, so a window that never repaints fails as well.
        QVERIFY2(paints.at.size() <= elapsed / WaitWindow::RefreshMs + 4,
                 qPrintable(QStringLiteral("%1 paints in %2 ms").arg(paints.at.size()).arg(elapsed)));
        QCOMPARE(paints.texts.last(), Txt(418) + QStringLiteral(" [100%]"));
    }

    void unavailableAfterASilentRead_data()
    {
        QTest::addColumn<bool>("irmc");
        QTest::newRow("S45, slots") << false;
        QTest::newRow("S55, over OBEX") << true;
    }
    // The phone falls silent before the address book is read: the page
    // shows it unavailable, as the other pages show a store not read, with
    // no count, and Refresh reads it once the phone answers again.
    void unavailableAfterASilentRead()
    {
        QFETCH(bool, irmc);
        std::unique_ptr<LinkFixture::PhoneOnLink> link;
        if (irmc) {
            // Moved into a pointer to the common base, so that the rest of the test is the same
            // for both models while the OBEX side stays alive with the link.
            auto model = connectS55();
            QVERIFY(model);
            link = std::move(model);
        } else {
            load(S45);
            link = std::make_unique<LinkFixture::PhoneOnLink>(LinkFixture::Kind::Serial);
            PhoneSim::contactSlotsOf(link->phone).lastSlot = 500;
            PhoneSim::contactSlotsOf(link->phone).cards = {{3, card(QStringLiteral("Rossi;Anna"))}};
            QVERIFY(link->open());
            Connected = true;
            LinkIdle = true;
        }
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w));
        link->phone.setSilent(true);
        TestSupport::clickNode(w, QStringLiteral("RUB_MMC"));

        QVERIFY(!AddressBookLoaded);
        QCOMPARE(column(1), QStringList{"Unavailable"});
        QVERIFY2(!w->sbarPanel(5)->text().contains(u'/'), qPrintable(w->sbarPanel(5)->text()));
        // A phone that does not answer is not taken for one that is gone: the connection stays,
        // and with it the Refresh button that the user needs to try again.
        QVERIFY(Connected);
        QVERIFY(enabled(4)); // Refresh
        // One message, and the page shows what it says: no contact arrived
        // (never that those that arrived are shown). So does the user's
        // Refresh while the phone is still silent.
        for (int refresh = 0; refresh < 2; ++refresh) {
            const QStringList shown = prompts->messages();
            QVERIFY2(shown.size() == 1 && !shown.first().contains(Txt(890)), qPrintable(shown.join(u'|')));
            if (!irmc)
                QCOMPARE(shown.first(), Txt(1422) + QStringLiteral("\n\n") + Txt(895));
            QCOMPARE(column(1), QStringList{"Unavailable"});
            prompts->shown.clear();
            if (refresh == 0)
                TestSupport::clickToolbar(w, QStringLiteral("pAggiorna"));
        }

        link->phone.setSilent(false);
        TestSupport::clickToolbar(w, QStringLiteral("pAggiorna"));
        QVERIFY(AddressBookLoaded);
        QVERIFY(!column(1).contains(QStringLiteral("Unavailable")));
        QVERIFY(!column(1).isEmpty());
    }

    // The rows of the list as "name | slot | contact index", for messages.
    QString rowsText() const
    {
        QStringList out;
        for (int i = 0; i < w->List1->topLevelItemCount(); ++i) {
            const QTreeWidgetItem *row = w->List1->topLevelItem(i);
            out << row->text(0) + QStringLiteral(" | ") + row->text(2) + QStringLiteral(" | ")
                    + row->data(0, PhonebookList::ContactRole).toString();
        }
        return out.join(u'\n');
    }

    // Each contact's rows under its own: one run of rows per contact, its
    // own row first, each row naming its contact and telling by its slot
    // whether the phone holds it; a contact the phone does not hold in
    // italics. The contacts' indexes in the order of their runs.
    QList<int> contactsInTheirRuns() const
    {
        // Walks down the rows and notes a contact when its run begins. On a broken rule it prints
        // the rows and returns an empty list, so that the caller's comparison fails with the list
        // in the log.
        QList<int> runs;
        for (int i = 0; i < w->List1->topLevelItemCount(); ++i) {
            const QTreeWidgetItem *row = w->List1->topLevelItem(i);
            const int index = row->data(0, PhonebookList::ContactRole).toInt();
            const bool own = row->data(0, AddressBookPage::OwnRowRole).toBool();
            if (runs.isEmpty() || runs.last() != index) {
                // A run may not begin with a further number's row, nor for a contact already seen.
                // With the indexes 4, 4, 1, 4 the last row fails, because contact 4 was left at
                // the third row and cannot come back.
                if (runs.contains(index) || !own) {
                    qWarning("%s", qPrintable(rowsText()));
                    return {};
                }
                runs << index;
            }
            const AddressBookEntry &c = AddressBook.at(index);
            const bool kept = c.NotOnPhone;
            // Compared by its beginning, since a further row adds a label such as " (Mob.)" to the
            // display name. The slot column and the italics must agree with the same flag on every
            // row of the contact, not just on its own row.
            if (!row->text(0).startsWith(Modulo1::AddressBookDisplayName(qint16(index)))
                || row->text(2) != (kept ? Txt(1850) : AddressBookPage::positionText(c.Pos))
                || row->font(0).italic() != kept || row->font(2).italic() != kept) {
                qWarning("row %d of\n%s", i + 1, qPrintable(rowsText()));
                return {};
            }
        }
        return runs;
    }

    // Two contacts of one name, one on the phone and one that "Add only
    // new" passed over and the program keeps, as three such pairs: each
    // contact's rows stay under its own row, whichever column the user
    // sorts by and either way; the kept ones show "not on the phone" where
    // a slot is shown, in italics, and the count is the phone's. Deleting
    // a kept one takes it from the program alone: the phone, which may by
    // now hold another contact where the table kept it, is not touched.
    void namesakesOnThePhoneAndKept()
    {
        LinkFixture::PhoneOnLink link{LinkFixture::Kind::Serial};
        PhoneSim::SimContactSlots &book = PhoneSim::contactSlotsOf(link.phone);
        book.lastSlot = 500;
        // Slots 1 to 3 hold the three contacts that get a namesake. The other five have none, and
        // show that single contacts keep their place between the pairs.
        book.cards = {{1, card(QStringLiteral("Bianchi;Marco"), QStringLiteral("TEL;HOME:0611\r\n"))},
                      {2, card(QStringLiteral("Ferrari;Giovanni"), QStringLiteral("TEL;WORK:0622\r\nTEL;CELL:3472\r\n"))},
                      {3, card(QStringLiteral("Conti;Luca"), QStringLiteral("TEL;CELL:3473\r\n"))},
                      {4, card(QStringLiteral("Rossi;Anna"), QStringLiteral("TEL;HOME:0614\r\n"))},
                      {5, card(QStringLiteral("Verdi;Giulia"), QStringLiteral("TEL;HOME:0615\r\n"))},
                      {6, card(QStringLiteral("Neri;Paolo"), QStringLiteral("TEL;HOME:0616\r\n"))},
                      {7, card(QStringLiteral("Galli;Sara"), QStringLiteral("TEL;HOME:0617\r\n"))},
                      {8, card(QStringLiteral("Zeta;Zoe"), QStringLiteral("TEL;HOME:0618\r\n"))}};
        w = TestSupport::showMainWindow(S45);
        QVERIFY(link.open());
        Connected = true;
        LinkIdle = true;
        TestSupport::showAContactToPut(w);
        // The program's address book, from a file: three namesakes of the
        // phone's contacts, with other numbers.
        AddressBookEntry ferrari = person(1, QStringLiteral("Ferrari"), QStringLiteral("Giovanni"));
        ferrari.NumCasa = QStringLiteral("0633");
        ferrari.NumLavoro = QStringLiteral("0699");
        ferrari.NumCell = QStringLiteral("3399");
        AddressBookEntry bianchi = person(2, QStringLiteral("Bianchi"), QStringLiteral("Marco"));
        bianchi.NumCell = QStringLiteral("3355");
        AddressBookEntry conti = person(3, QStringLiteral("Conti"), QStringLiteral("Luca"));
        conti.NumFax = QStringLiteral("0677");
        // Deliberately in another order than on the phone: Ferrari is at position 1 here but in
        // slot 2 there. Contacts paired by position and not by name would give different rows.
        AddressBook = {ferrari, bianchi, conti};
        // Arranged before the click, because the click opens a modal dialog and does not come back
        // to the test until that is closed.
        TestSupport::whenModal<frmInviaRub>(this, [](frmInviaRub *dialog) { TestSupport::putAddressBookAdding(dialog, [] {}); });
        TestSupport::clickToolbar(w, QStringLiteral("pInviaRub"));
        // The transfer is over when no modal window is left and its closing message has been
        // shown; either alone could be true too early. The limit is generous, as the whole book is
        // read and compared.
        QTRY_VERIFY_WITH_TIMEOUT(!QApplication::activeModalWidget() && !prompts->messages().isEmpty(), 60000);
        QVERIFY2(prompts->messages().last().endsWith(Txt(1650).arg(3)), qPrintable(prompts->messages().join(u'|')));

        TestSupport::clickNode(w, QStringLiteral("RUB_MMC"));

        // Of two contacts with one name the one on the phone comes first. Rows such as "Bianchi
        // Marco" twice in a row are two own rows: the first has its only number, the home one, on
        // the own row, while the second has no home number and shows its mobile below.
        QCOMPARE(column(1), (QStringList{"Bianchi Marco", "Bianchi Marco", "Bianchi Marco (Mob.)", "Conti Luca", "Conti Luca (Mob.)",
                                         "Conti Luca", "Conti Luca (Fax)", "Ferrari Giovanni", "Ferrari Giovanni (Mob.)",
                                         "Ferrari Giovanni (Off.)", "Ferrari Giovanni", "Ferrari Giovanni (Mob.)",
                                         "Ferrari Giovanni (Off.)", "Galli Sara", "Neri Paolo", "Rossi Anna", "Verdi Giulia",
                                         "Zeta Zoe"}));
        const QString kept = QStringLiteral("not on the phone");
        QCOMPARE(column(3), (QStringList{"001", kept, kept, "003", "003", kept, kept, "002", "002", "002", kept, kept, kept,
                                         "007", "006", "004", "005", "008"}));
        const QList<int> byName = contactsInTheirRuns();
        // Eight contacts of the phone and the three kept ones.
        QCOMPARE(byName.size(), 11);
        // The numbers counted are the phone's: two for Ferrari and one for each of the other seven
        // contacts give 9. The five numbers of the kept contacts are left out, as the contacts
        // themselves are from the 8.
        QCOMPARE(w->sbarPanel(5)->text(), QStringLiteral("8/500 - 9 numbers - 3 not on the phone"));
        QCOMPARE(w->PBarMain->value(), 8);
        TestSupport::saveWindowShot(w, QStringLiteral("addressbook-namesakes-en.png"));

        // Sorted by name the other way, then by slot: still under their own.
        QHeaderView *header = w->List1->header();
        // Clicks the header as a user would, just inside the left edge of the column and halfway
        // down, so the sorting goes through the header's own handling and not through a direct
        // call.
        const auto clickHeader = [header](int column) {
            QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                              QPoint(header->sectionViewportPosition(column) + 5, header->height() / 2));
        };
        clickHeader(0);
        // The list was already sorted upwards by this column, so the first click on it turns the
        // order round.
        QCOMPARE(header->sortIndicatorOrder(), Qt::DescendingOrder);
        // The expected order is that of the contacts reversed as whole runs. Were the rows merely
        // turned round, further numbers would stand above their own row and contactsInTheirRuns()
        // would return an empty list.
        QList<int> reversed = byName;
        std::reverse(reversed.begin(), reversed.end());
        QCOMPARE(contactsInTheirRuns(), reversed);
        QCOMPARE(w->List1->topLevelItem(0)->text(0), QStringLiteral("Zeta Zoe"));
        clickHeader(2);
        TestSupport::saveWindowShot(w, QStringLiteral("addressbook-namesakes-by-slot-en.png"));
        QStringList places;
        for (int index : contactsInTheirRuns())
            places << (AddressBook.at(index).NotOnPhone ? kept : AddressBookPage::positionText(AddressBook.at(index).Pos));
        // By slot the contacts of the phone come first in the order of their slots, and the three
        // without a slot stand together at the end.
        QCOMPARE(places, (QStringList{"001", "002", "003", "004", "005", "006", "007", "008", kept, kept, kept}));

        // The handset stores a contact where the table keeps the kept
        // Ferrari Giovanni; the user deletes that one, by its own row.
        int keptFerrari = -1;
        // Searched by flag and name, because the transfer has rebuilt the table and the index is
        // no longer that of the list set above.
        for (int i = 0; i < AddressBook.size(); ++i)
            if (AddressBook.at(i).NotOnPhone && AddressBook.at(i).Cognome == u"Ferrari")
                keptFerrari = i;
        QVERIFY(keptFerrari >= 0);
        const int itsPlace = AddressBook.at(keptFerrari).Pos;
        // The place the table holds for a kept contact is not a slot it occupies. Here another
        // contact lies in that slot of the phone, so a delete that used the place would destroy
        // it.
        book.handsetStores(itsPlace, card(QStringLiteral("Handset;New")));
        // Copied after the handset has stored its contact, so the later comparison shows that this
        // one too is still there.
        const QMap<int, QByteArray> onThePhone = book.cards;
        QTreeWidgetItem *ownRow = nullptr;
        for (int i = 0; i < w->List1->topLevelItemCount(); ++i) {
            QTreeWidgetItem *row = w->List1->topLevelItem(i);
            if (row->data(0, PhonebookList::ContactRole).toInt() == keptFerrari && row->data(0, AddressBookPage::OwnRowRole).toBool())
                ownRow = row;
        }
        // The own row has to be clicked: the delete command passes over rows of further numbers.
        // The name would not do to find it, as two contacts share it, so it was found by index and
        // role.
        TestSupport::clickRow(w->List1, ownRow);
        LinkFixture::SentLog log(link.phone);
        prompts->shown.clear();
        prompts->answers = {Prompts::Yes};
        TestSupport::clickToolbar(w, QStringLiteral("pElimina"));
        QTRY_VERIFY(!WaitWindow::IsShown());

        QCOMPARE(prompts->messages(), QStringList{"Delete [Ferrari Giovanni] from the address book?"});
        // Matches the start of both the reading and the writing command, so it checks that the
        // slot was not even read.
        QCOMPARE(log.lines().filter(QStringLiteral("^SBN")), QStringList());
        QCOMPARE(book.cards, onThePhone);
        // Exact matches, so rows with a label behind the name do not count: of the two own rows
        // with this name one is left, that of the contact on the phone.
        QCOMPARE(column(1).count(QStringLiteral("Ferrari Giovanni")), 1);
        QCOMPARE(contactsInTheirRuns().size(), 10);
        for (const AddressBookEntry &c : std::as_const(AddressBook))
            QVERIFY(!(c.NotOnPhone && c.Cognome == u"Ferrari"));
        QCOMPARE(w->sbarPanel(5)->text(), QStringLiteral("8/500 - 9 numbers - 2 not on the phone"));
    }

    void noReadWhileTheLinkIsBusy()
    {
        load(S45);
        LinkFixture::PhoneOnLink link{LinkFixture::Kind::Serial};
        QVERIFY(link.open());
        Connected = true;
        // The phone is connected but the link is in use. The page must not start a read in the
        // middle of another exchange, so it shows the table as it is.
        LinkIdle = false;
        AddressBook = {person(4, QStringLiteral("Kept"))};
        // Opening the link has sent commands of its own; they are cleared so that the empty list
        // below speaks for the page alone.
        link.phone.clearReceived();
        w->ShowRubricaIndirizzi(false, AddressBookPage::AllGroups);
        QVERIFY(link.phone.receivedLines().isEmpty());
        QCOMPARE(column(1), QStringList{"Kept"});
        LinkIdle = true;
    }

    // --- Editing and adding ----------------------------------------------------------------

    void addHandsTheNextPosition()
    {
        // The table has four elements with the free one at index 0, so a new contact gets index 4.
        load(S45);
        fromFile({person(-1, QString()), person(1, QStringLiteral("A")), person(2, QStringLiteral("B")),
                  person(3, QStringLiteral("C"))});
        QList<ContactFormRequest> forms;
        // Takes the place of the contact form: the request is recorded and the call returns at
        // once, as if the form had been closed without a change.
        ContactFormHooks::Open = [&forms](const ContactFormRequest &r) { forms << r; };
        w->AddRubricaIndirizzi();
        QCOMPARE(forms.size(), 1);
        // The tag is 10000 plus the index the new contact will have, here 10000 + 4. When an
        // existing contact is edited the tag is its plain index, so the offset is what tells the
        // form that it is adding.
        QCOMPARE(forms.first().tag, 10004);
        QCOMPARE(forms.first().caption, 102);
        QVERIFY(!forms.first().extended);
        QCOMPARE(CurrentView, quint8(ViewRubricaIndirizzi));
        QCOMPARE(selectedRows(), QList<int>{1});
    }

    void addToAFullBook_data()
    {
        QTest::addColumn<int>("model");
        QTest::addColumn<int>("elements");
        // The limit counts elements of the table. The slot model takes one more, 501 against 500,
        // and the table at exactly its limit is already full.
        QTest::newRow("S45, 501 elements") << int(S45) << 501;
        QTest::newRow("S55, 500 elements") << int(S55) << 500;
    }
    void addToAFullBook()
    {
        QFETCH(int, model);
        QFETCH(int, elements);
        load(quint8(model));
        QList<AddressBookEntry> full;
        for (int i = 0; i < elements; ++i)
            full << person(qint16(i), QStringLiteral("C%1").arg(i));
        fromFile(full);
        int opened = 0;
        ContactFormHooks::Open = [&opened](const ContactFormRequest &) { ++opened; };
        w->AddRubricaIndirizzi();
        QCOMPARE(opened, 0);
        QCOMPARE(prompts->messages(), QStringList{"Phonebook is full."});
        QCOMPARE(prompts->shown.first().icon, Prompts::Icon::Critical);
    }

    void addOnAGroupPageStartsInThatGroup()
    {
        load(S55);
        fromFile({person(0, QStringLiteral("A"))});
        QList<ContactFormRequest> forms;
        ContactFormHooks::Open = [&forms](const ContactFormRequest &r) { forms << r; };
        // The group is taken from the page selected in the tree: on the page of group 3 the form
        // starts with 3, on the page of every contact with 0.
        w->Espandi(QStringLiteral("RUBMMC_GRP3"));
        w->AddRubricaIndirizzi();
        w->Espandi(QStringLiteral("RUB_MMC"));
        w->AddRubricaIndirizzi();
        QCOMPARE(forms.size(), 2);
        QVERIFY(forms.at(0).extended);
        QCOMPARE(forms.at(0).group, 3);
        // One contact in the table, so the new one would have index 1.
        QCOMPARE(forms.at(0).tag, 10001);
        QCOMPARE(forms.at(1).group, 0);
    }

    void editHandsTheContactAndSelectsItsRowAgain()
    {
        load(S45);
        fromFile({person(1, QStringLiteral("A")), person(2, QStringLiteral("B")), person(3, QStringLiteral("C"))});
        w->ShowRubricaIndirizzi(false, AddressBookPage::AllGroups);
        selectRows({2});
        QList<ContactFormRequest> forms;
        // Plays the user's part in the form by changing the contact in the table before returning,
        // so the page built afterwards has to show the new name and still find the row.
        ContactFormHooks::Open = [&forms](const ContactFormRequest &r) {
            forms << r;
            AddressBook[r.tag].Cognome = QStringLiteral("Bb"); // the form's OK
        };
        w->EditRubricaIndirizzi(1, true);
        QCOMPARE(forms.size(), 1);
        QCOMPARE(forms.first().tag, 1);
        QCOMPARE(forms.first().caption, 114);
        QCOMPARE(column(1), (QStringList{"A", "Bb", "C"}));
        QCOMPARE(selectedRows(), QList<int>{2});

        // From the merged phonebook page: the page is not shown.
        CurrentView = ViewInfo;
        // The second argument tells whether to show the address-book page afterwards. With false
        // the view code must stay that of the page the edit was started from.
        w->EditRubricaIndirizzi(0, false);
        QCOMPARE(CurrentView, quint8(ViewInfo));
    }

    void editOnAGroupPage()
    {
        load(S55);
        AddressBookEntry a = person(0, QStringLiteral("A"));
        a.Gruppo = 2;
        a.Compleanno = QStringLiteral("1970-04-23");
        AddressBookEntry b = person(1, QStringLiteral("B"));
        b.Gruppo = 2;
        fromFile({a, b});
        w->ShowRubricaIndirizzi(false, 2);
        selectRows({2});
        QList<ContactFormRequest> forms;
        ContactFormHooks::Open = [&forms](const ContactFormRequest &r) { forms << r; };
        // The arguments and rows count differently: index 1 in the table is contact B, shown in
        // row 2.
        w->EditRubricaIndirizzi(1, true);
        QCOMPARE(selectedRows(), QList<int>{2}); // still in group 2
        QVERIFY(!forms.last().hasBirthday);
        // Without a birthday the form gets 1900, 01 and 01 together with the flag that says there
        // is none, so its fields hold a valid date all the same. The stored form "1970-04-23" is
        // handed over as its three parts.
        QCOMPARE(forms.last().birthdayYear + forms.last().birthdayMonth + forms.last().birthdayDay,
                 QStringLiteral("19000101"));

        // Moved to group 5 by the form: it has left the page, no row selected.
        ContactFormHooks::Open = [&forms](const ContactFormRequest &r) {
            forms << r;
            AddressBook[r.tag].Gruppo = 5;
        };
        selectRows({1});
        w->EditRubricaIndirizzi(0, true);
        QVERIFY(forms.last().extended && forms.last().hasBirthday);
        QCOMPARE(forms.last().birthdayYear, QStringLiteral("1970"));
        QCOMPARE(forms.last().birthdayMonth, QStringLiteral("04"));
        QCOMPARE(forms.last().birthdayDay, QStringLiteral("23"));
        QCOMPARE(w->selectedKey(), QStringLiteral("RUBMMC_GRP2"));
        QCOMPARE(column(1), QStringList{"B"});
        QVERIFY(selectedRows().isEmpty());
    }

    // --- The selection the commands act on ----------------------------------------------------

    void selectionOfContacts_data()
    {
        QTest::addColumn<QList<int>>("rowContacts"); // each row's contact (its index)
        QTest::addColumn<QList<int>>("furtherRows"); // 1-based rows of further numbers
        QTest::addColumn<QList<int>>("selected");
        QTest::addColumn<int>("listed");
        QTest::addColumn<QList<int>>("contacts");
        // Rows 1, 3 and 4 are own rows, so three contacts are listed. The selected rows 1 and 3
        // belong to the contacts 0 and 1.
        QTest::newRow("own rows") << QList<int>{0, 0, 1, 2, 2} << QList<int>{2, 5} << QList<int>{1, 3} << 3
                                  << QList<int>{0, 1};
        // A further number's row does not select its contact: the result is empty although a row
        // is selected, while both contacts still count as listed.
        QTest::newRow("further rows only") << QList<int>{0, 0, 1} << QList<int>{2} << QList<int>{2} << 2 << QList<int>{};
        QTest::newRow("mixed: own row and another's further row")
            << QList<int>{0, 0, 1, 1} << QList<int>{2, 4} << QList<int>{1, 4} << 2 << QList<int>{0};
        QTest::newRow("every row") << QList<int>{0, 3, 3, 7} << QList<int>{3} << QList<int>{1, 2, 3, 4} << 3
                                   << QList<int>{0, 3, 7};
        // Own rows come first and the further rows of contacts 1 and 2 alternate after them. The
        // result must follow the own rows and must not repeat a contact when its index comes back
        // later. The order is that of the list, 4, 1, 2, not sorted.
        QTest::newRow("two contacts of one name, rows interleaved")
            << QList<int>{4, 1, 2, 1, 2} << QList<int>{4, 5} << QList<int>{1, 2, 3, 4, 5} << 3 << QList<int>{4, 1, 2};
    }
    void selectionOfContacts()
    {
        QFETCH(QList<int>, rowContacts);
        QFETCH(QList<int>, furtherRows);
        QFETCH(QList<int>, selected);
        QFETCH(int, listed);
        QFETCH(QList<int>, contacts);
        QList<ContactSelection::ListRow> rows;
        // The data gives row numbers from 1, the loop counts from 0, hence the i + 1 in each
        // comparison.
        for (int i = 0; i < rowContacts.size(); ++i)
            rows.append({rowContacts.at(i), !furtherRows.contains(i + 1), selected.contains(i + 1),
                         QStringLiteral("row %1").arg(i + 1)});
        const ContactSelection::Selection s = ContactSelection::of(rows);
        QCOMPARE(s.listed, listed);
        QCOMPARE(s.contacts, contacts);
        // The expected text is that of the first selected contact's own row. Looking for the
        // contact's first row finds it, because in all the data above the own row stands before
        // the further ones.
        QCOMPARE(s.firstText, contacts.isEmpty() ? QString() : QStringLiteral("row %1").arg(rowContacts.indexOf(contacts.first()) + 1));
    }

    void compaction()
    {
        // Elements at position -1 go, with or without a name, and the others keep their order. If
        // nothing else is left the table does not become empty: one free element remains, and it
        // is blanked, so the old name B is gone.
        AddressBook = {person(-1, QString()), person(3, QStringLiteral("A")), person(-1, QStringLiteral("B")),
                       person(5, QStringLiteral("C"))};
        AddressBookTable::compact();
        QCOMPARE(positions(), (QList<int>{3, 5}));
        AddressBook = {person(-1, QStringLiteral("B"))};
        AddressBookTable::compact();
        QCOMPARE(positions(), QList<int>{-1});
        QVERIFY(AddressBook.first().Cognome.isEmpty());
    }

    // --- Deleting ----------------------------------------------------------------------------

    void deleteThreeContactsOnAnS45()
    {
        load(S45);
        LinkFixture::PhoneOnLink link{LinkFixture::Kind::Serial};
        PhoneSim::SimContactSlots &book = PhoneSim::contactSlotsOf(link.phone);
        book.lastSlot = 500;
        book.cards = {{1, card(QStringLiteral("Alpha"), QStringLiteral("TEL;CELL:+39347\r\n"))},
                       {2, card(QStringLiteral("Beta"))},
                       {4, card(QStringLiteral("Gamma"))},
                       {9, card(QStringLiteral("Omega"))}};
        QVERIFY(link.open());
        Connected = true;
        LinkIdle = true;
        w->ShowRubricaIndirizzi(false, AddressBookPage::AllGroups);
        QCOMPARE(column(1), (QStringList{"Alpha", "Alpha (Mob.)", "Beta", "Gamma", "Omega"}));
        LinkFixture::SentLog log(link.phone);

        // Four rows but three contacts, as row 2 is Alpha's mobile number. Omega is left out, so
        // it must survive in its slot and in the list.
        selectRows({1, 2, 3, 4});
        prompts->answers = {Prompts::Yes};
        w->DelRubricaIndirizzi();

        QCOMPARE(prompts->messages(), QStringList{"Delete 3 contacts from the address book?"});
        QCOMPARE(prompts->shown.first().title, QStringLiteral("Confirm elimination"));
        // Each slot read right before it is emptied.
        QCOMPARE(log.lines(), (QStringList{"AT^SBNR=\"vcf\",1", "AT^SBNW=\"vcf\",1,0", "AT^SBNR=\"vcf\",2",
                                           "AT^SBNW=\"vcf\",2,0", "AT^SBNR=\"vcf\",4", "AT^SBNW=\"vcf\",4,0"}));
        QStringList progress;
        // The wait window's message at the moment each command was sent. The percentage counts the
        // contact in hand, 1, 2 or 3 of 3, and rounds down; it shows twice because a contact takes
        // a read and a write.
        for (const auto &s : log.sent)
            progress << s.waitMessage;
        QCOMPARE(progress, (QStringList{"Deleting [33%]", "Deleting [33%]", "Deleting [66%]", "Deleting [66%]",
                                        "Deleting [100%]", "Deleting [100%]"}));
        QCOMPARE(book.cards.keys(), QList<int>{9});
        QCOMPARE(sounds->played, QStringList{"ok.wav"});
        QVERIFY(!WaitWindow::IsShown());
        QCOMPARE(positions(), QList<int>{9}); // compacted
        QCOMPARE(column(1), QStringList{"Omega"});
        QCOMPARE(selectedRows(), QList<int>{1});
        QCOMPARE(w->sbarPanel(5)->text(), QStringLiteral("1/500 - 0 numbers"));
    }

    void deleteRefusedTwiceStaysListed()
    {
        load(S45);
        LinkFixture::PhoneOnLink link{LinkFixture::Kind::Serial};
        PhoneSim::SimContactSlots &book = PhoneSim::contactSlotsOf(link.phone);
        book.lastSlot = 500;
        book.cards = {{1, card(QStringLiteral("Alpha"))}};
        QVERIFY(link.open());
        Connected = true;
        LinkIdle = true;
        // Set by hand because a read could not produce it: the contact at 501 lies beyond the
        // phone's last slot. Marking the book as loaded below keeps the page from reading the
        // phone and replacing this table.
        AddressBook = {person(-1, QString()), person(1, QStringLiteral("Alpha")), person(501, QStringLiteral("Beyond"))};
        // Alpha's card as read from its slot.
        AddressBook[1].VCardHex = Modulo1::TextToHex(QString::fromLatin1(card(QStringLiteral("Alpha"))));
        AddressBookLoaded = true;
        w->ShowRubricaIndirizzi(false, AddressBookPage::AllGroups);
        LinkFixture::SentLog log(link.phone);
        selectRows({1, 2});
        prompts->answers = {Prompts::Yes};
        w->DelRubricaIndirizzi();
        // Slot 501 is no slot: its read refused, tried once more, kept; the
        // user is told, and no success sounds.
        QCOMPARE(log.lines(), (QStringList{"AT^SBNR=\"vcf\",1", "AT^SBNW=\"vcf\",1,0", "AT^SBNR=\"vcf\",501",
                                           "AT^SBNR=\"vcf\",501"}));
        QCOMPARE(column(1), QStringList{"Beyond"});
        QCOMPARE(prompts->messages(), (QStringList{"Delete 2 contacts from the address book?",
                                                   "1 contact of 2 was not deleted: the phone keeps it."}));
        QVERIFY(sounds->played.isEmpty());
    }

    void deleteOneAnsweredNo()
    {
        load(S45);
        fromFile({person(1, QStringLiteral("A")), person(2, QStringLiteral("B"))});
        w->ShowRubricaIndirizzi(false, AddressBookPage::AllGroups);
        selectRows({2});
        prompts->answers = {Prompts::No};
        w->DelRubricaIndirizzi();
        QCOMPARE(prompts->messages(), QStringList{"Delete [B] from the address book?"});
        QCOMPARE(column(1), (QStringList{"A", "B"}));
        // The list is shown anew after the answer, so the selection is on the first row again and
        // not on the row that was to be deleted.
        QCOMPARE(selectedRows(), QList<int>{1});
        QVERIFY(sounds->played.isEmpty());
    }

    void deleteOneWithoutPhone()
    {
        load(S45);
        fromFile({person(1, QStringLiteral("A")), person(2, QStringLiteral("B"))});
        w->ShowRubricaIndirizzi(false, AddressBookPage::AllGroups);
        selectRows({1});
        prompts->answers = {Prompts::Yes};
        w->DelRubricaIndirizzi();
        // With no phone connected the contact is taken out of the table alone, and this counts as
        // a success with its sound.
        QCOMPARE(positions(), QList<int>{2});
        QCOMPARE(column(1), QStringList{"B"});
        QCOMPARE(sounds->played, QStringList{"ok.wav"});

        // The only contact: the table becomes the placeholder.
        selectRows({1});
        prompts->answers = {Prompts::Yes};
        w->DelRubricaIndirizzi();
        QCOMPARE(positions(), QList<int>{-1});
        QCOMPARE(w->List1->topLevelItemCount(), 0);
    }

    void deleteWithOnlyFurtherRowsOrNothingSelected()
    {
        load(S45);
        AddressBookEntry a = person(1, QStringLiteral("A"));
        a.NumCell = QStringLiteral("+39347");
        // The free element in the middle is a marker: whether it is still there afterwards shows
        // if the command went as far as compacting the table.
        fromFile({a, person(-1, QStringLiteral("Free")), person(2, QStringLiteral("B"))});
        w->ShowRubricaIndirizzi(false, AddressBookPage::AllGroups);
        w->List1->clearSelection();
        w->DelRubricaIndirizzi();
        QCOMPARE(AddressBook.size(), 3); // nothing at all: not even compacted
        // A selection without any own row leads past the question straight to compaction, whereas
        // with nothing selected the command returned before that.
        selectRows({2}); // "A (Mob.)"
        w->DelRubricaIndirizzi();
        QVERIFY(prompts->shown.isEmpty());
        QCOMPARE(positions(), (QList<int>{1, 2})); // compacted, nothing deleted
        QCOMPARE(column(1), (QStringList{"A", "A (Mob.)", "B"}));
    }

    void deleteEveryContactOfAnS55_data()
    {
        QTest::addColumn<bool>("refused");
        QTest::newRow("taken") << false;
        QTest::newRow("refused") << true;
    }
    void deleteEveryContactOfAnS55()
    {
        QFETCH(bool, refused);
        const auto phone = connectS55();
        QVERIFY(phone);
        ObexFixture::ModelPhoneOnLink &link = *phone;
        w->ShowRubricaIndirizzi(false, AddressBookPage::AllGroups);
        const QStringList listedBefore = column(1);
        const int listed = w->List1->topLevelItemCount();
        QVERIFY(listed >= 2);
        QList<int> all;
        for (int r = 1; r <= listed; ++r)
            all << r;
        // Selecting every listed contact is what makes the program delete the whole store at once
        // and not contact by contact.
        selectRows(all);
        QByteArray storeName;
        // OBEX sends names as two-byte characters with the high byte first. The characters here
        // are plain ASCII, so each becomes a zero byte followed by the letter, and the result can
        // be searched for in the raw request.
        for (QChar c : QStringLiteral("telecom/pb.vcf"))
            storeName.append('\0').append(char(c.unicode()));
        // Refuses a final put (0x82) that carries the store's name, one time. The name in the
        // condition keeps the fault from hitting any other put.
        if (refused)
            link.obex.addFault({PhoneSim::ObexFrontEnd::FaultKind::Refuse,
                                [storeName](const QByteArray &r) { return quint8(r.at(0)) == 0x82 && r.contains(storeName); },
                                1, QByteArray("\xC3", 1)});
        // The page has already read the contacts over the same link; requests up to here are
        // skipped, so the loop below sees those of the delete.
        const qsizetype before = link.obex.requests().size();
        prompts->answers = {Prompts::Yes};
        w->DelRubricaIndirizzi();

        // One name-only put of the whole store, no contact deleted on its own.
        QList<QByteArray> puts;
        for (const QByteArray &r : link.obex.requests().mid(before)) {
            QVERIFY(!r.contains("IRMC-SYNC"));
            // Both kinds of put are collected, final and not, so a name-only put split in two or
            // followed by a second attempt would fail the count of one.
            if (quint8(r.at(0)) == 0x82 || quint8(r.at(0)) == 0x02)
                puts << r;
        }
        QCOMPARE(puts.size(), 1);
        QVERIFY(puts.first().contains(storeName));
        // 0x48 is the header that introduces a body, but the same byte may occur by chance in
        // other parts of the request. So it counts against the put only together with the text of
        // a vCard.
        QVERIFY(!puts.first().contains(char(0x48)) || !puts.first().contains("BEGIN"));
        PhoneSim::PhoneFileSystem::Node *folder =
            link.obex.files().find({QStringLiteral("telecom"), QStringLiteral("pb"), QStringLiteral("luid")});
        QStringList left;
        // The folder also holds files that are no contacts, such as the change counter "cc.log",
        // so only the vCards are counted.
        for (const auto &child : folder->children)
            if (child->name.endsWith(QLatin1String(".vcf")))
                left << child->name;
        // After success and after refusal alike the program must have left OBEX, or the next AT
        // command would not be understood.
        QVERIFY(!ObexMode);
        // A refusal is told, and no success sounds for it.
        QCOMPARE(sounds->played, refused ? QStringList() : QStringList{"ok.wav"});
        QCOMPARE(prompts->messages().size(), refused ? 2 : 1);
        if (refused)
            QCOMPARE(prompts->messages().last(), QStringLiteral("The address book was not deleted: the phone keeps its contacts."));
        if (!refused) {
            QVERIFY2(left.isEmpty(), qPrintable(left.join(u' ')));
            QCOMPARE(positions(), QList<int>{-1});
            QCOMPARE(w->List1->topLevelItemCount(), 0);
        } else {
            // The phone kept its contacts: so does the table, and the page lists them.
            QCOMPARE(left.size(), listedBefore.size() - listedBefore.filter(QStringLiteral(" (")).size());
            QCOMPARE(column(1), listedBefore);
        }
    }

    void deleteRefusedOnAnS55_data()
    {
        QTest::addColumn<int>("selected"); // contacts selected, the first refused
        QTest::addColumn<QString>("told");
        QTest::newRow("one contact") << 1 << "The contact was not deleted: the phone keeps it.";
        QTest::newRow("two contacts, one refused") << 2 << "1 contact of 2 was not deleted: the phone keeps it.";
    }
    void deleteRefusedOnAnS55()
    {
        QFETCH(int, selected);
        QFETCH(QString, told);
        const auto phone = connectS55();
        QVERIFY(phone);
        ObexFixture::ModelPhoneOnLink &link = *phone;
        PhoneSim::PhoneFileSystem::Node *folder =
            link.obex.files().find({QStringLiteral("telecom"), QStringLiteral("pb"), QStringLiteral("luid")});
        // One more contact on the phone, so that two can be selected and others still remain. It
        // is added before the page is opened, because that is what reads the folder.
        link.obex.files().addFile(folder, QStringLiteral("30.vcf"), "BEGIN:VCARD\r\nVERSION:2.1\r\nN:Verdi;Gino\r\nEND:VCARD\r\n");
        w->ShowRubricaIndirizzi(false, AddressBookPage::AllGroups);
        QVERIFY(w->List1->topLevelItemCount() >= 2);
        QList<int> rows{1};
        // Looks for the first row of the second contact: rows with the same position as the first
        // row are that contact's further numbers. The result counts from 0, so 1 is added when it
        // is selected.
        int second = 1;
        while (w->List1->topLevelItem(second)->text(2) == w->List1->topLevelItem(0)->text(2))
            ++second;
        if (selected == 2)
            rows << second + 1;
        // The hidden fourth column holds the index in the table, and from there comes the Luid,
        // which is the contact's file name on the phone.
        const qint16 refusedIndex = qint16(w->List1->topLevelItem(0)->text(3).toInt());
        const QString luid = AddressBook.at(refusedIndex).Luid;
        QByteArray name;
        for (QChar c : luid + QStringLiteral(".vcf"))
            name.append('\0').append(char(c.unicode()));
        // Refused both times it is asked for.
        link.obex.addFault({PhoneSim::ObexFrontEnd::FaultKind::Refuse,
                            [name](const QByteArray &r) { return quint8(r.at(0)) == 0x82 && r.contains(name); }, 2,
                            QByteArray("\xC3", 1)});
        const QStringList listedBefore = column(1);
        // Not every listed contact (no whole-book delete): each on its own.
        selectRows(rows);
        prompts->answers = {Prompts::Yes};
        w->DelRubricaIndirizzi();

        QCOMPARE(prompts->messages().size(), 2);
        QCOMPARE(prompts->messages().last(), told);
        QCOMPARE(prompts->shown.last().icon, Prompts::Icon::Critical);
        QVERIFY(sounds->played.isEmpty());
        // The refused contact is still there, on the phone and in the list.
        QVERIFY(folder->child(luid + QStringLiteral(".vcf")));
        QCOMPARE(column(1).first(), listedBefore.first());
        QVERIFY(!ObexMode);
    }

    void phoneEmptiesTheBookOnANameOnlyPutOfTheStore()
    {
        // What the whole-book delete sends: a final put of "telecom/pb.vcf"
        // without body in the folder-browsing session.
        const auto phone = connectS55(false);
        QVERIFY(phone);
        ObexFixture::ModelPhoneOnLink &link = *phone;
        PhoneSim::PhoneFileSystem::Node *folder =
            link.obex.files().find({QStringLiteral("telecom"), QStringLiteral("pb"), QStringLiteral("luid")});
        // The folder's change counter. Emptying the store is a change like any other, so the
        // counter must have risen afterwards.
        const QByteArray counterBefore = folder->child(QStringLiteral("cc.log"))->data;
        QVERIFY(ModuloMMC::ObexConnect(ObexCodes::ConnectFolderBrowsing));
        QByteArray request;
        QVERIFY(ModuloMMC::BuildPut(ObexCodes::PutNameOnly, QByteArray(), request, QStringLiteral("telecom/pb.vcf")));
        QByteArray reply;
        ModuloMMC::SendAndWait(request, reply, 200, QStringLiteral("whole book"));
        QVERIFY(!reply.isEmpty());
        // 0xA0 is the OBEX reply for success; a request for a store that does not exist must get
        // any other reply.
        QCOMPARE(quint8(reply.at(0)), quint8(0xA0));
        for (const auto &child : folder->children)
            QVERIFY2(!child->name.endsWith(QLatin1String(".vcf")), qPrintable(child->name));
        QVERIFY(folder->child(QStringLiteral("cc.log"))->data.toInt() > counterBefore.toInt());
        // A store the phone lacks is not found.
        QVERIFY(ModuloMMC::BuildPut(ObexCodes::PutNameOnly, QByteArray(), request, QStringLiteral("telecom/xx.vcf")));
        ModuloMMC::SendAndWait(request, reply, 200, QStringLiteral("no store"));
        QVERIFY(!reply.isEmpty() && quint8(reply.at(0)) != 0xA0);
        ModuloMMC::EsciModoObex();
    }

    // --- Changing the group ----------------------------------------------------------------------

    void regroupTwoTheSecondRefused()
    {
        const auto phone = connectS55();
        QVERIFY(phone);
        ObexFixture::ModelPhoneOnLink &link = *phone;
        w->ShowRubricaIndirizzi(false, AddressBookPage::AllGroups);
        QVERIFY(w->List1->topLevelItemCount() >= 2);
        const QString first = w->List1->topLevelItem(0)->text(0);
        const qint16 firstIndex = qint16(w->List1->topLevelItem(0)->text(3).toInt());
        // The second contact's write is refused at its first body part.
        int row2 = 1;
        // Passes the further numbers of the first contact, which show the same position, to reach
        // the second contact's own row.
        while (w->List1->topLevelItem(row2)->text(2) == w->List1->topLevelItem(0)->text(2))
            ++row2;
        const qint16 secondIndex = qint16(w->List1->topLevelItem(row2)->text(3).toInt());
        // Name, group and display text are taken before the command runs, since the table may be
        // rebuilt and shown on another page afterwards.
        const quint8 secondGroup = AddressBook.at(secondIndex).Gruppo;
        const QByteArray secondName = AddressBook.at(secondIndex).Cognome.toLatin1();
        // A put that is not final (0x02) and contains the second contact's last name. This needs a
        // last name that is not empty and does not occur in the first contact's card, or the fault
        // would hit the wrong write.
        link.obex.addFault({PhoneSim::ObexFrontEnd::FaultKind::Refuse,
                            [secondName](const QByteArray &r) { return quint8(r.at(0)) == 0x02 && r.contains(secondName); },
                            1, QByteArray("\xC3", 1)});
        const QString secondShown = Modulo1::DisplayNameOf(AddressBook.at(secondIndex));
        selectRows({1, row2 + 1});
        prompts->answers = {Prompts::Yes};
        w->CambiaGruppoRubInd(4);

        // Asked, then told which contact the phone refused.
        QCOMPARE(prompts->messages(), (QStringList{QStringLiteral("Assign 2 contacts to group [%1] ?").arg(CallerGroups[4].Nome),
                                                   u"These contacts were not written to the phone:\r\n"_qs + secondShown
                                                       + u" (the phone refused it)"_qs}));
        QCOMPARE(prompts->shown.last().icon, Prompts::Icon::Critical);
        QCOMPARE(AddressBook.at(firstIndex).Gruppo, quint8(4));
        QCOMPARE(AddressBook.at(secondIndex).Gruppo, secondGroup);
        // One contact written is enough to go to the page of the new group, where it is now
        // listed; the refused one keeps its old group in the table as on the phone.
        QCOMPARE(w->selectedKey(), QStringLiteral("RUBMMC_GRP4"));
        QCOMPARE(column(1).first(), first);
        QVERIFY(!ObexMode);
        // On the phone, the first contact's card names group 4.
        const PhoneSim::PhoneFileSystem::Node *folder =
            link.obex.files().find({QStringLiteral("telecom"), QStringLiteral("pb"), QStringLiteral("luid")});
        const QString luid = AddressBook.at(firstIndex).Luid;
        const QByteArray stored = folder->child(luid + QStringLiteral(".vcf"))->data;
        QVERIFY2(stored.contains(CallerGroups[4].Nome.toLatin1()), stored.constData());

        // Every write refused: the page of every contact.
        link.obex.addFault({PhoneSim::ObexFrontEnd::FaultKind::Refuse,
                            [](const QByteArray &r) { return quint8(r.at(0)) == 0x02; }, 100, QByteArray("\xC3", 1)});
        selectRows({1});
        prompts->answers = {Prompts::Yes};
        w->CambiaGruppoRubInd(6);
        QCOMPARE(AddressBook.at(firstIndex).Gruppo, quint8(4));
        QCOMPARE(w->selectedKey(), QStringLiteral("RUB_MMC"));
    }

    void regroupWithoutPhone()
    {
        load(S55);
        fromFile({person(0, QStringLiteral("A"))});
        w->ShowRubricaIndirizzi(false, AddressBookPage::AllGroups);
        selectRows({1});
        prompts->answers = {Prompts::Yes};
        w->CambiaGruppoRubInd(3);
        QCOMPARE(prompts->messages(), QStringList{QStringLiteral("Assign [A] to group [%1] ?").arg(CallerGroups[3].Nome)});
        // Without a phone the write succeeds on the table alone.
        QCOMPARE(AddressBook.at(0).Gruppo, quint8(3));
        QCOMPARE(w->selectedKey(), QStringLiteral("RUBMMC_GRP3"));
        // No contact's own row: no question, every contact shown.
        AddressBook[0].NumCell = QStringLiteral("+39");
        w->ShowRubricaIndirizzi(false, 3);
        selectRows({2});
        w->CambiaGruppoRubInd(5);
        QCOMPARE(prompts->messages().size(), 1);
        QCOMPARE(w->selectedKey(), QStringLiteral("RUB_MMC"));
        QCOMPARE(AddressBook.at(0).Gruppo, quint8(3));
    }

    void regroupOnASlotModelDoesNothing()
    {
        load(S45);
        fromFile({person(1, QStringLiteral("A"))});
        w->ShowRubricaIndirizzi(false, AddressBookPage::AllGroups);
        selectRows({1});
        // The address of the item shows whether the list was touched: on a model without groups
        // the command must return before it asks or shows anything.
        const QTreeWidgetItem *row = w->List1->topLevelItem(0);
        w->CambiaGruppoRubInd(2);
        QVERIFY(prompts->shown.isEmpty());
        QCOMPARE(w->List1->topLevelItem(0), row); // not rebuilt
    }

    void commandsReadOnlyTheAddressBooksList()
    {
        // Another page's third column is no position: nothing is asked or deleted.
        load(S55);
        fromFile({person(0, QStringLiteral("A")), person(1, QStringLiteral("B"))});
        w->ShowRubricaIndirizzi(false, AddressBookPage::AllGroups);
        selectRows({1, 2});
        // The list still holds the two selected rows, but the view code says that another page is
        // shown. The commands must go by the code, because on another page the same columns mean
        // something else.
        CurrentView = ViewInfo;
        // Answers that agree lie ready, so if a command did ask, the contacts would really be
        // deleted or moved and the checks below would fail.
        prompts->answers = {Prompts::Yes, Prompts::Yes};
        w->DelRubricaIndirizzi();
        w->CambiaGruppoRubInd(2);
        QVERIFY(prompts->shown.isEmpty());
        QCOMPARE(positions(), (QList<int>{0, 1}));
    }

    // --- The phonebook's number normalisation ---------------------------------------------------

    void normalisingTheContactsNumbers()
    {
        // Works on the table alone, so no window is loaded. The blank number stands for an empty
        // field and must not become a bare prefix; the other four, the second fax included, get
        // the country prefix.
        PhoneModel = S45;
        HomePrefix = QStringLiteral("+39");
        AddressBookEntry e = person(1, QStringLiteral("A"));
        e.NumCasa = QStringLiteral("021234567");
        e.NumLavoro = QStringLiteral("   ");
        e.NumCell = QStringLiteral("3471234");
        e.NumFax = QStringLiteral("0612345");
        e.NumFax2 = QStringLiteral("06123456");
        AddressBook = {e};
        AddressBookLoaded = true;
        Modulo1::NormalizeAddressBookNumbers(false);
        const AddressBookEntry &n = AddressBook.first();
        QCOMPARE(n.NumLavoro, QStringLiteral("   "));
        for (const QString &number : {n.NumCasa, n.NumCell, n.NumFax, n.NumFax2})
            QVERIFY2(number.startsWith(QLatin1String("+39")), qPrintable(number));
        // With the book not marked as loaded the same call leaves the numbers alone.
        AddressBookLoaded = false;
        AddressBook[0].NumCasa = QStringLiteral("02");
        Modulo1::NormalizeAddressBookNumbers(false);
        QCOMPARE(AddressBook.first().NumCasa, QStringLiteral("02"));
    }

    // --- Looks ------------------------------------------------------------------------------------

    void screenshots_data()
    {
        QTest::addColumn<int>("language");
        QTest::addColumn<QString>("suffix");
        QTest::newRow("English") << int(StringTable::English) << "en";
        QTest::newRow("German") << int(StringTable::German) << "de";
    }
    void screenshots()
    {
        QFETCH(int, language);
        QFETCH(QString, suffix);
        load(S55, language);
        QList<AddressBookEntry> many;
        const QStringList surnames = {"Rossi", "Bianchi", "Verdi", "Esposito", "Romano", "Colombo", "Ricci", "Marino",
                                      "Greco", "Bruno"};
        const QStringList names = {"Anna", "Marco", "Giulia", "Luca", "Sofia", "Paolo", "Chiara", "Davide", "Elena",
                                   "Franco"};
        // Surnames change with every contact, first names every ten and the digit behind the name
        // every hundred, so all 500 are different. Contact 237 is "Marino Luca2" in group 3, with
        // a home and a mobile number but no office or fax number, as 237 divides by 3 but not by 7
        // or 11.
        for (int i = 0; i < 500; ++i) {
            AddressBookEntry e = person(qint16(i), surnames.at(i % 10), names.at((i / 10) % 10) + QString::number(i / 100));
            e.Gruppo = quint8(i % 9);
            e.NumCasa = QStringLiteral("+39 02 %1").arg(100000 + i);
            if (i % 3 == 0)
                e.NumCell = QStringLiteral("+39 347 %1").arg(200000 + i);
            if (i % 7 == 0)
                e.NumLavoro = QStringLiteral("+39 06 %1").arg(300000 + i);
            if (i % 11 == 0)
                e.NumFax = QStringLiteral("+39 02 %1").arg(400000 + i);
            many << e;
        }
        fromFile(many);
        QElapsedTimer timer;
        timer.start();
        w->ShowRubricaIndirizzi(false, AddressBookPage::AllGroups);
        // The time is printed for the reader and not checked, since it depends on the machine.
        qInfo("500 contacts listed in %lld ms", timer.elapsed());
        // Every contact has a name, so the one at position 0 is listed too and the count reaches
        // the full 500.
        QVERIFY(w->sbarPanel(5)->text().startsWith(QLatin1String("500/500 - ")));
        shoot(QStringLiteral("addressbook-500-%1.png").arg(suffix));
        w->toolbarButton(48)->setChecked(true);
        w->ShowRubricaIndirizzi(false, 4);
        QCOMPARE(w->selectedKey(), QStringLiteral("RUBMMC_GRP4"));
        shoot(QStringLiteral("addressbook-group4-%1.png").arg(suffix));
    }
};

// The tests show real widgets, so the main function has to create a full application object. The
// generated file included below is needed because the test class is declared in this source file
// and not in a header.
QTEST_MAIN(tst_addressbook_page)
#include "tst_addressbook_page.moc"
