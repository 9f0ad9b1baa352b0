// The phonebook pages in the main window, offscreen: the memory pages, the
// VIP and group pages and the merged page (columns, rows, pictures, order,
// counts, meter, toolbar, menus and context menu per page and model), the
// reading of the memories when a page needs them (against the simulated
// phone), the unavailable row, the row selected again, and the list
// services (IndexDi, memoria, IndentaItem, the group captions and the
// change-group submenu). Screenshots of the pages go to MARENTIX_SHOT_DIR
// (or the test's program folder).

#include "addressbook/address_book.h"
#include "core/app_settings.h"
#include "core/model_tables.h"
#include "core/string_table.h"
#include "link/link_state.h"
#include "link_fixture.h"
#include "phonebook/phonebook_hooks.h"
#include "phonebook/phonebook_store.h"
#include "phonebook/ui/phonebook_list.h"
#include "phonebook_shots.h"
#include "phonebook_test_data.h"
#include "phonesim/phonebook_commands.h"
#include "platform/app_paths.h"
#include "platform/settings_store.h"
#include "platform/vb.h"
#include "shell/installed_services.h"
#include "shell/selected_entry.h"
#include "shell/ui/forms.h"
#include "shell/ui/frm_main.h"
#include "shell/view_code.h"
#include "test_support.h"

#include <QAction>
#include <QDir>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QProgressBar>
#include <QTreeWidget>
#include <QTest>

namespace {

// Drives the main window's phonebook pages and reads back what the widgets show. A test calls load
// first, because w is null until then, then fills the tables or puts a simulated phone on the
// link, and asks for a page with ShowRubrica or ShowRubricaCompleta. The PbLoaded flags, Connected
// and LinkIdle decide whether a page shows the tables, reads the phone or has only the unavailable
// row. These are globals, so init sets them back before a test and cleanup removes the window and
// the link.
constexpr quint8 S45 = 5;
constexpr quint8 C45 = 7;
constexpr quint8 C55 = 10;
constexpr quint8 S55 = 11;
constexpr quint8 S65 = 22;
constexpr quint8 CX65 = 20;

} // namespace

using namespace PhonebookTestData;

// The helpers count list columns and rows from 1, as IndexDi does, while calls made straight on
// the tree widget count from 0: column(3) and text(2) are the same column.
class tst_phonebook_pages : public QObject
{
    Q_OBJECT

private:
    // Comes from Forms and is deleted through its slot in cleanup. This pointer is only a copy,
    // cleared there so that it never outlives the window.
    frmMain *w = nullptr;
    // The number of automatic copies asked for since init, counted by the hook that init installs.
    int autoSaves = 0;

    // The model and the language are set before InitTables and Form_Load, so both run with the
    // values of the test. Anything a test wants in the link flags must be set after this call,
    // since loading the window leaves them as before a connect.
    frmMain *load(quint8 model, int language = StringTable::English)
    {
        PhoneModel = model;
        LangBase = StringTable::BaseOf(language);
        Modulo1::InitTables();
        w = Forms::instance<frmMain>();
        w->Form_Load();
        // One fixed size keeps the pictures of different models and languages comparable.
        w->resize(940, 620);
        return w;
    }

    QStringList column(int c) const
    {
        QStringList out;
        for (int i = 0; i < w->List1->topLevelItemCount(); ++i)
            out << w->List1->topLevelItem(i)->text(c - 1);
        return out;
    }

    // The keys come from the header item's data and not from its captions, so they check which
    // columns there are, and their order, in any language.
    QStringList columnKeys() const
    {
        QStringList out;
        for (int c = 0; c < w->List1->columnCount(); ++c)
            out << w->List1->headerItem()->data(c, frmMain::ColumnKeyRole).toString();
        return out;
    }

    QList<int> selectedRows() const
    {
        QList<int> out;
        for (int i = 0; i < w->List1->topLevelItemCount(); ++i)
            if (w->List1->topLevelItem(i)->isSelected())
                out << i + 1;
        return out;
    }

    // The number is the button's own, as the program uses it, and not its place among the visible
    // ones.
    bool enabled(int button) const { return w->toolbarButton(button)->isEnabled(); }
    bool shown(int button) const { return w->toolbarButton(button)->isVisible(); }
    // The default index is for items known by name alone; those that share a name, such as
    // popRMove, are told apart by an index from 0.
    bool menuOn(const char *name, int index = -1) const { return w->menuItem(QString::fromLatin1(name), index)->isEnabled(); }
    bool menuShown(const char *name, int index = -1) const
    {
        return w->menuItem(QString::fromLatin1(name), index)->isVisible();
    }

    // Fills locations 1 to used without gaps. The numbers in the names are padded, "Contact 001"
    // to "Contact 250", so sorting by name gives the order of the locations.
    void fillSim(int used, int capacity)
    {
        PbCapacity[MemorySim] = qint16(capacity);
        for (int l = 1; l <= used; ++l)
            put(MemorySim, l, QStringLiteral("Contact %1").arg(l, 3, 10, QLatin1Char('0')),
                QStringLiteral("+3934700%1").arg(l, 5, 10, QLatin1Char('0')));
        // Without this flag a page would treat the memory as never read and would not show the
        // entries.
        PbLoaded[MemorySim] = true;
    }

    // QVERIFY returns from this helper only: a failure is recorded, but the calling test goes on
    // to its next page.
    void shoot(const QString &name)
    {
        w->show();
        // A window has to be exposed before a picture of it means anything; the short wait after
        // it lets pending paint events run.
        QVERIFY(QTest::qWaitForWindowExposed(w));
        QTest::qWait(50);
        QVERIFY(PhonebookShots::save(w, name));
    }

private slots:
    void init()
    {
        TestSupport::resetProgramState();
        PhonebookStore::resetForTests();
        PhonebookHooks::resetForTests();
        Shell::InstallServices();
        resetCurrentViewForTests();
        resetSelectedEntryIndexForTests();
        autoSaves = 0;
        // Takes the place of the real saving and is set after the hooks are reset, which would
        // remove it. Only a save to Kalo.rub with selector 0 counts as an automatic copy; any
        // other save is accepted without being counted.
        PhonebookHooks::SavePhonebookFile = [this](const QString &path, quint8 selector) {
            if (QFileInfo(path).fileName() == QLatin1String("Kalo.rub") && selector == 0)
                ++autoSaves;
            // Reports a successful save, so the page goes on as if the file had been written.
            return true;
        };
        // The starting point is a program with no phone and a free link. Tests that read the phone
        // change both after load.
        Connected = false;
        LinkIdle = true;
    }

    void cleanup()
    {
        // Deleting a null pointer does nothing, so this also holds for a test that ended before it
        // loaded the window.
        delete Forms::slot<frmMain>().data();
        w = nullptr;
        // The hook set in init captures this object, so it must not stay behind for code that runs
        // after the tests.
        PhonebookHooks::resetForTests();
        LinkFixture::resetLinkLayer();
    }

    // --- Memory pages ---------------------------------------------------------

    void simPageRowsCountAndMeter()
    {
        load(S45);
        fillSim(37, 250);
        // Location 40 leaves a gap after 37, so the count must come from the used locations, 37 +
        // 1 = 38, and not from the highest one.
        put(MemorySim, 40, QStringLiteral("anna"), QStringLiteral("+3933"), 1);
        PbUsed[MemorySim] = 99; // out of date: the page counts again
        w->Espandi("RUB_SIM");
        w->ShowRubrica(0);

        QCOMPARE(CurrentView, quint8(ViewRubrica));
        QCOMPARE(columnKeys(), (QStringList{"kNome", "kNum", "kPos", "kM"}));
        // The fourth column, kM, carries data for the program and stays hidden from the user.
        QVERIFY(w->List1->isColumnHidden(3));
        QCOMPARE(w->List1->headerItem()->text(0), QStringLiteral("Name"));
        QCOMPARE(w->List1->headerItem()->text(2), QStringLiteral("Pos."));
        QCOMPARE(w->List1->topLevelItemCount(), 38);
        // By name, whatever the case: "anna" first.
        QCOMPARE(column(1).first(), QStringLiteral("anna"));
        // "anna" is first by name but keeps its own location, 40: sorting moves whole rows.
        QCOMPARE(column(3).first(), QStringLiteral("040"));
        QCOMPARE(column(1).at(1), QStringLiteral("Contact 001"));
        QCOMPARE(PbUsed[MemorySim], 38);
        // The panel shows used and capacity; the meter below has the same two numbers as its value
        // and maximum.
        QCOMPARE(w->sbarPanel(5)->text(), QStringLiteral("38/250"));
        QCOMPARE(w->PBarMain->maximum(), 250);
        QCOMPARE(w->PBarMain->value(), 38);
        // isHidden is asked instead of isVisible, because a widget counts as not visible while its
        // window is not shown.
        QVERIFY(!w->PBarMain->isHidden());

        // Toolbar and menus of a page with rows.
        for (int b : {4, 5, 6, 9, 10, 11, 13, 15, 45})
            QVERIFY2(shown(b) && enabled(b), qPrintable(QString::number(b)));
        // Button 7 belongs to the merged page, where it is shown but disabled.
        QVERIFY(!shown(7));
        QCOMPARE(w->toolbarButton(5)->toolTip(), QStringLiteral("Open phonebook file (SIM)"));
        QCOMPARE(w->toolbarButton(6)->toolTip(), QStringLiteral("Save phonebook to file (SIM)"));
        for (const char *m : {"mnuRubNuovo", "mnuRubEdit", "mnuRubCanc", "mnuRubStampa", "mnuRubVis", "mnuRubSalvaF",
                              "mnuRubIE", "mnuRubSync"})
            QVERIFY2(menuOn(m), m);
        QVERIFY(menuOn("mnuRubNorm", 0)); // item 1 is shown, and so enabled, in Italian only
        QVERIFY(!menuOn("mnuRubInvia")); // not connected
        // Copy and move: to the phone memory (an S45 has one), to the address book.
        QVERIFY(menuShown("popRMove", 0));
        QCOMPARE(w->menuItem("popRMove", 0)->text(), QStringLiteral("Copy/move to Phone"));
        QVERIFY(menuShown("popRMove", 1));
        QVERIFY(!menuShown("popRMove", 2) && !menuShown("popRMove", 3));
        QVERIFY(menuShown("popRS2"));
        QVERIFY(!menuShown("popRCambiaGrp") && !menuShown("popRS3"));
        // No location asked for: the first row.
        QCOMPARE(selectedRows(), QList<int>{1});
    }

    void emptyMemory()
    {
        load(S45);
        PbCapacity[MemoryPhone] = 100;
        // Read and empty differs from never read: with the flag set the list has no rows at all,
        // and the "Unavailable" row does not appear.
        PbLoaded[MemoryPhone] = true;
        w->ShowRubrica(2);
        QCOMPARE(w->List1->topLevelItemCount(), 0);
        QCOMPARE(w->sbarPanel(5)->text(), QStringLiteral("0/100"));
        QCOMPARE(w->PBarMain->value(), 0);
        QVERIFY(!menuOn("mnuRubEdit") && !menuOn("mnuRubCanc") && !menuOn("mnuRubStampa"));
        QVERIFY(!enabled(6) && !enabled(10) && !enabled(11));
        // A new entry can still be made in an empty memory, while editing, deleting and printing
        // need a row.
        QVERIFY(enabled(9) && menuOn("mnuRubNuovo"));
        // The first copy target is the other memory, so on the phone's page the caption changes
        // from Phone to SIM.
        QCOMPARE(w->menuItem("popRMove", 0)->text(), QStringLiteral("Copy/move to SIM"));
        QVERIFY(menuShown("popRMove", 0));
    }

    void fixedDiallingAndOwnNumbersPages()
    {
        load(C45); // no phone memory, no address book
        PbCapacity[MemoryOwnNumbers] = 3;
        put(MemoryOwnNumbers, 1, QStringLiteral("Me"), QStringLiteral("+39347"));
        PbLoaded[MemoryOwnNumbers] = true;
        w->ShowRubrica(3);
        QCOMPARE(column(1), QStringList{"Me"});
        QCOMPARE(w->sbarPanel(5)->text(), QStringLiteral("1/3"));
        // The buttons for opening and saving a file are not offered for own numbers, and the
        // tooltip loses the name of the memory.
        QVERIFY(!shown(5) && !shown(6));
        QCOMPARE(w->toolbarButton(5)->toolTip(), QStringLiteral("Open phonebook file"));
        for (int i = 0; i <= 3; ++i)
            QVERIFY(!menuShown("popRMove", i));
        QVERIFY(!menuShown("popRS2"));
    }

    void simPageOnAModelWithoutPhoneMemory()
    {
        load(CX65);
        fillSim(2, 250);
        w->ShowRubrica(0);
        // The targets are independent of each other: the first is hidden for want of a phone
        // memory, while the second stays.
        QVERIFY(!menuShown("popRMove", 0));
        QVERIFY(menuShown("popRMove", 1)); // to the address book
    }

    void offlineNeverRead()
    {
        load(S45);
        w->ShowRubrica(0);
        QCOMPARE(w->List1->topLevelItemCount(), 1);
        // No phone is connected and the loaded flag is unset, so one row says so in place of
        // entries. That row is no entry: the count stays empty and editing is off.
        QCOMPARE(column(1), QStringList{"Unavailable"});
        QVERIFY(w->sbarPanel(5)->text().isEmpty());
        QVERIFY(!menuOn("mnuRubNuovo") && !menuOn("mnuRubEdit"));
        QVERIFY(shown(9) && !enabled(9));
        // Opening a file stays possible, since it needs no phone.
        QVERIFY(shown(5) && enabled(5));
        QVERIFY(w->PBarMain->isHidden());
    }

    void rowSelectedAgain()
    {
        load(S45);
        fillSim(20, 250);
        // This holds a location and not a row number. ShowRubrica looks for the row whose position
        // is "012" and selects it.
        SelectedEntryIndex = 12;
        w->ShowRubrica(0);
        const QList<int> rows = selectedRows();
        QCOMPARE(rows.size(), 1);
        QCOMPARE(w->List1->topLevelItem(rows.first() - 1)->text(2), QStringLiteral("012"));
        QCOMPARE(w->IndexDi(12), rows.first());
        // 0 means that no row has the location, which is free for this use because rows count from
        // 1.
        QCOMPARE(w->IndexDi(99), 0);

        // No row shows the location any more: the row at the same place.
        w->List1->clearSelection();
        w->List1->topLevelItem(4)->setSelected(true);
        w->List1->setCurrentItem(w->List1->topLevelItem(4));
        // Row 5 is selected before the page is shown again. Location 99 matches no row, so the
        // selection falls back on the row number it had, 5, and not on the first row.
        SelectedEntryIndex = 99;
        w->ShowRubrica(0);
        QCOMPARE(selectedRows(), QList<int>{5});
    }

    void memoria()
    {
        load(S45);
        PbCapacity[MemorySim] = 250;
        put(MemorySim, 5, QStringLiteral("Twin"), QStringLiteral("1"));
        put(MemorySim, 9, QStringLiteral("Twin"), QStringLiteral("2"));
        // The search is by the whole name and returns a location. Of two equal names the lower
        // location wins, 5 before 9.
        QCOMPARE(w->memoria(0, QStringLiteral("Twin")), 5);
        // Upper and lower case must match here, unlike in the sorting of the list. 0 stands for
        // not found, and also for a memory number outside the table, as the 7 below shows.
        QCOMPARE(w->memoria(0, QStringLiteral("twin")), 0);
        QCOMPARE(w->memoria(0, QStringLiteral("Nobody")), 0);
        QCOMPARE(w->memoria(7, QStringLiteral("Twin")), 0);
    }

    // --- VIP and group pages ------------------------------------------------------

    void vipPageWithContacts()
    {
        load(S45);
        PbCapacity[MemorySim] = 250;
        PbCapacity[MemoryPhone] = 100;
        put(MemorySim, 3, QStringLiteral("Sim vip"), QStringLiteral("111"), 1);
        put(MemorySim, 4, QStringLiteral("Sim plain"), QStringLiteral("112"));
        put(MemoryPhone, 12, QStringLiteral("Phone vip"), QStringLiteral("113"), 1);
        PbLoaded[MemorySim] = PbLoaded[MemoryPhone] = true;
        // Of the four contacts only "Bianchi Aldo" may appear: the first has no name, "Neri Carlo"
        // is no VIP, and the place -1 marks a deleted one.
        installAddressBook({contact(0, 0, QString(), QString(), true), contact(1, 7, QStringLiteral("Bianchi Aldo"), QStringLiteral("0612"), true),
                            contact(2, 8, QStringLiteral("Neri Carlo"), QStringLiteral("0613")),
                            contact(3, -1, QStringLiteral("Deleted Dora"), QStringLiteral("0614"), true)});
        w->Espandi("RUB_ROS");
        // 4 is the VIP page; the numbers below it are the four memories.
        w->ShowRubrica(4);
        QCOMPARE(columnKeys(), (QStringList{"kNome", "kNum", "kMem", "kPos", "kM"}));
        // Contacts and memory entries are sorted together by name and not in blocks by where they
        // come from.
        QCOMPARE(column(1), (QStringList{"Bianchi Aldo", "Phone vip", "Sim vip"}));
        QCOMPARE(column(3), (QStringList{"MMC", "Phone", "SIM"}));
        QCOMPARE(column(2).first(), QStringLiteral("0612"));
        QCOMPARE(column(4), (QStringList{"007", "012", "003"}));
        // The fifth column is kM again. For a contact it holds the key, "1", which differs from
        // its place on the phone, 7.
        QCOMPARE(column(5).first(), QStringLiteral("1"));
        // A page drawn from several memories has no capacity of its own, so the panel shows the
        // bare count and the meter stays at 0.
        QCOMPARE(w->sbarPanel(5)->text(), QStringLiteral("3"));
        QCOMPARE(w->PBarMain->value(), 0);
        QVERIFY(!shown(5) && !shown(6));
        QVERIFY(!menuShown("popRMove", 0) && !menuShown("popRS2"));
        // The row of a location on this page is found by the position column.
        QCOMPARE(w->IndexDi(12), 2);
    }

    void groupPageOnAC55()
    {
        load(C55);
        PbCapacity[MemorySim] = 250;
        PbCapacity[MemoryPhone] = 100;
        put(MemorySim, 2, QStringLiteral("Five in SIM"), QStringLiteral("1"), 5);
        put(MemorySim, 3, QStringLiteral("Three"), QStringLiteral("2"), 3);
        put(MemoryPhone, 5, QStringLiteral("Five in phone"), QStringLiteral("3"), 5);
        // Has the same group and the same location as the phone's entry, and must still stay out
        // of the page.
        put(MemoryFixedDialling, 5, QStringLiteral("Five fixed"), QStringLiteral("4"), 5);
        for (int m = 0; m < 4; ++m)
            PbLoaded[m] = true;
        // 36 is the code of group 5, 31 + 5.
        w->ShowRubrica(36);
        // The order shows that case is ignored: by character codes the capital "S" of "SIM" would
        // come before the "p" of "phone".
        QCOMPARE(column(1), (QStringList{"Five in phone", "Five in SIM"}));
        QCOMPARE(column(3), (QStringList{"Phone", "SIM"}));
        QCOMPARE(w->sbarPanel(5)->text(), QStringLiteral("2"));
        // Not the memory column's "005" of another memory: the position column.
        QCOMPARE(w->IndexDi(2), 2);
        QCOMPARE(w->IndexDi(5), 1);
    }

    void groupCaptionsAndChangeGroupMenu()
    {
        load(C55);
        // The caller-group nodes come with the address book's groups; made
        // here as the tree would hold them.
        for (int g = 1; g <= 8; ++g) {
            // The tree takes ownership of the node, so it goes with the window. The caption "old"
            // makes a node that was not updated show up.
            auto *node = new QTreeWidgetItem(w->D25Tree, QStringList{QStringLiteral("old")});
            node->setData(0, Qt::UserRole, QStringLiteral("RUB_GRP%1").arg(g));
        }
        // The made nodes are of use only if nodeOf finds a key in the user role. If it does not,
        // the whole test is skipped, the part about the menu included.
        if (!w->nodeOf(QStringLiteral("RUB_GRP5")))
            QSKIP("the tree keeps node keys elsewhere");
        w->AggiornaGruppi();
        // Group 0 has no node here, so the first node is group 1. The menu below does have an
        // entry for group 0, which makes nine.
        QCOMPARE(w->nodeOf(QStringLiteral("RUB_GRP1"))->text(0), QStringLiteral("VIP"));
        QCOMPARE(w->nodeOf(QStringLiteral("RUB_GRP8"))->text(0), QStringLiteral("Group C"));

        w->GeneraMenuCambioGruppo();
        QStringList captions;
        for (int g = 0; g < 9; ++g) {
            QAction *item = w->menuItem(QStringLiteral("popRGrp"), g);
            QVERIFY(item);
            captions << item->text();
        }
        QCOMPARE(captions, (QStringList{"Normal", "VIP", "Leisure", "Office", "Family", "Friends", "Group A", "Group B", "Group C"}));
        // Built again: still nine items, with the names of now.
        PhonebookHooks::CallerGroupName = [](int g) { return QStringLiteral("G%1").arg(g); };
        w->GeneraMenuCambioGruppo();
        // Nine actions and not eighteen: building the submenu again replaces the old items instead
        // of adding to them. It also has to ask for the names anew.
        QCOMPARE(w->menu(QStringLiteral("popRCambiaGrp"))->actions().size(), 9);
        QCOMPARE(w->menuItem(QStringLiteral("popRGrp"), 4)->text(), QStringLiteral("G4"));
    }

    // --- Merged page ---------------------------------------------------------------

    void mergedPage()
    {
        load(S65);
        PbCapacity[MemorySim] = 250;
        PbCapacity[MemoryOwnNumbers] = 3;
        for (int l = 1; l <= 100; ++l)
            put(MemorySim, l, QStringLiteral("Sim %1").arg(l), QString::number(l));
        put(MemoryOwnNumbers, 1, QStringLiteral("me"), QStringLiteral("+39"));
        PbLoaded[MemorySim] = PbLoaded[MemoryOwnNumbers] = true;
        QList<ContactNumbers> contacts;
        // The index and the place are the same here, from 0 to 51; only the second contact is a
        // VIP, and the groups run through 0 to 8 in turn.
        for (int i = 0; i < 52; ++i)
            contacts << contact(i, i, QStringLiteral("Contact %1").arg(i), QStringLiteral("06%1").arg(i), i == 1, i % 9);
        contacts << contact(52, -1, QStringLiteral("Deleted"), QStringLiteral("0699"));
        installAddressBook(contacts);
        w->ShowRubricaCompleta();

        // The merged page has its own view code, ViewInfo, and not the ViewRubrica of the other
        // pages.
        QCOMPARE(CurrentView, quint8(ViewInfo));
        QCOMPARE(columnKeys(), (QStringList{"kNome", "kNum", "kMem", "kPosMem"}));
        // 100 SIM entries, 1 own number and 52 contacts make 153. The deleted contact is not
        // counted.
        QCOMPARE(w->List1->topLevelItemCount(), 153);
        QCOMPARE(w->sbarPanel(5)->text(), QStringLiteral("153 numbers"));
        QCOMPARE(w->selectedKey(), QStringLiteral("RUB"));
        QVERIFY(w->PBarMain->isHidden());
        // By name across memories and the address book.
        QCOMPARE(column(1).first(), QStringLiteral("Contact 0"));
        // Names sort as text and not by the number in them, so "Sim 99" comes after "Sim 100".
        QCOMPARE(column(1).last(), QStringLiteral("Sim 99"));
        QVERIFY(!column(1).contains(QStringLiteral("Deleted")));
        const int contact0 = 1;
        QCOMPARE(w->List1->topLevelItem(contact0 - 1)->text(2), QStringLiteral("MMC"));
        // Place 0 is shown as "000", so a contact there is not taken for one without a place.
        QCOMPARE(w->List1->topLevelItem(contact0 - 1)->text(3), QStringLiteral("000"));
        QCOMPARE(selectedRows(), QList<int>{1});
        for (int b : {4, 5, 6, 13, 15, 45})
            QVERIFY2(shown(b) && enabled(b), qPrintable(QString::number(b)));
        QVERIFY(shown(7) && !enabled(7));
        // Rows here come from several sources, so there is no memory to add to; new, edit and
        // delete are off in the toolbar and the menus alike.
        QVERIFY(!shown(9) && !shown(10) && !shown(11));
        QVERIFY(!menuOn("mnuRubNuovo") && !menuOn("mnuRubEdit") && !menuOn("mnuRubCanc"));
        QVERIFY(menuOn("mnuRubStampa") && menuOn("mnuRubVis") && menuOn("mnuRubNorm", 0));
        QCOMPARE(w->toolbarButton(5)->toolTip(), QStringLiteral("Open phonebook file"));
        QCOMPARE(w->toolbarButton(6)->toolTip(), QStringLiteral("Save phonebook as file"));
    }

    void mergedPageOffline()
    {
        load(S45);
        w->ShowRubricaCompleta();
        QCOMPARE(column(1), QStringList{"Unavailable"});
        QVERIFY(enabled(5));
        QVERIFY(!enabled(4) && !enabled(6));
        QVERIFY(w->sbarPanel(5)->text().isEmpty());
        // With nothing to show, the tree's selection is not moved to the merged page's node.
        QVERIFY(w->selectedKey() != QLatin1String("RUB"));
        // No copy is written, so a display without data cannot replace an earlier copy with an
        // empty one.
        QCOMPARE(autoSaves, 0);
    }

    void indentaItem()
    {
        load(S45);
        fillSim(3, 250);
        w->ShowRubrica(0);
        w->List1->clearSelection();
        // False reports that no row was selected and nothing was indented.
        QVERIFY(!w->IndentaItem(w->List1, 1));
        w->List1->topLevelItem(1)->setSelected(true);
        QVERIFY(w->IndentaItem(w->List1, 0));
        QVERIFY(w->IndentaItem(w->List1, 0));
        // Each call adds one step, so two calls give 2, and only the selected row changes.
        QCOMPARE(w->List1->topLevelItem(1)->data(0, PhonebookList::IndentRole).toInt(), 2);
        QCOMPARE(w->List1->topLevelItem(0)->data(0, PhonebookList::IndentRole).toInt(), 0);
        QCOMPARE(w->List1->topLevelItem(2)->data(0, PhonebookList::IndentRole).toInt(), 0);
    }

    // --- Reading the phone ---------------------------------------------------------

    void pageReadsTheFourMemories()
    {
        load(S45);
        // Lives on the stack, so the simulated phone is gone before cleanup deletes the window and
        // resets the link layer.
        LinkFixture::PhoneOnLink link{LinkFixture::Kind::Serial};
        QVERIFY(link.open());
        auto &books = PhoneSim::phonebooksOf(link.phone);
        PhoneSim::SimPhonebookEntry e;
        e.number = QStringLiteral("+393471234567");
        e.type = 145;
        // The closing "!" is the VIP mark kept in the name on the phone. Reading takes it off, so
        // the page shows "Anna".
        e.name = QStringLiteral("Anna!");
        books.memory("SM").entries.insert(12, e);
        // Set after load, which would otherwise leave the flags as before a connect. Both must be
        // true for a page to read.
        Connected = true;
        LinkIdle = true;
        AppSettings.AutoSaveRub = 1;
        w->ShowRubrica(0);
        QStringList selected;
        for (const QByteArray &line : link.phone.receivedLines())
            if (line.startsWith("AT+CPBS="))
                selected << QString::fromLatin1(line);
        // Showing the SIM page alone reads the four memories, in this order. The VIP page also
        // needs the phone's, so one reading serves the later pages.
        QCOMPARE(selected, (QStringList{"AT+CPBS=SM", "AT+CPBS=FD", "AT+CPBS=ME", "AT+CPBS=ON"}));
        // One copy is written for the whole reading and not one for each memory.
        QCOMPARE(autoSaves, 1);
        QCOMPARE(column(1), QStringList{"Anna"});
        QCOMPARE(w->List1->topLevelItem(0)->icon(0).isNull(), false);
        QCOMPARE(w->sbarPanel(5)->text(), QStringLiteral("1/250"));
        QVERIFY(menuOn("mnuRubInvia"));

        // Shown again: nothing is read, no copy written.
        link.phone.clearReceived();
        w->ShowRubrica(2);
        // The VIP page draws on memories read for the first page, so it too sends nothing to the
        // phone.
        w->ShowRubrica(4);
        QVERIFY(link.phone.receivedLines().isEmpty());
        QCOMPARE(autoSaves, 1);

        // The merged page writes the copy on every display while connected
        // (the address book read already).
        AddressBookLoaded = true;
        w->ShowRubricaCompleta();
        QVERIFY(link.phone.receivedLines().isEmpty());
        // Grows from 1 to 2 although nothing was read, because here the display itself writes the
        // copy.
        QCOMPARE(autoSaves, 2);
    }

    void pageDoesNotReadInsideAnotherExchange()
    {
        load(S45);
        LinkFixture::PhoneOnLink link{LinkFixture::Kind::Serial};
        QVERIFY(link.open());
        Connected = true;
        // The link is open but busy. Starting a reading now would mix its commands with those of
        // the exchange under way.
        LinkIdle = false;
        w->ShowRubrica(0);
        QVERIFY(link.phone.receivedLines().isEmpty());
        // The memory pages and the merged page differ here: a busy link leaves a memory page
        // empty, while the merged page shows "Unavailable".
        QCOMPARE(w->List1->topLevelItemCount(), 0); // no unavailable row either
        w->ShowRubricaCompleta();
        QVERIFY(link.phone.receivedLines().isEmpty());
        QCOMPARE(column(1), QStringList{"Unavailable"});
    }

    // --- A look at them -------------------------------------------------------------

    void screenshots_data() { PhonebookShots::addRows(); }

    void screenshots()
    {
        // QFETCH finds its values by name and type, so the three must match the columns that
        // PhonebookShots::addRows makes.
        QFETCH(int, model);
        QFETCH(int, language);
        QFETCH(QString, suffix);
        load(quint8(model), language);
        fillSim(250, 250);
        // Every seventh entry in a group: any of the nine where the phone
        // has phonebook groups, else only the VIP one.
        for (int l = 1; l <= 250; l += 7) {
            // Entry 1 gives 0, entry 8 gives 1, entry 57 gives 8, and entry 64 starts again at 0,
            // since 9 % 9 is 0.
            const int g = (l / 7) % 9;
            PhonebookEntry &e = Phonebooks[MemorySim][l];
            // The condition is the whole "or": with phonebook groups g is kept whatever it is, and
            // without them only 1 is kept and the rest become 0.
            e.Gruppo = quint8(Modulo1::PhonebookHasGroups() || g == 1 ? g : 0);
            // The VIP mark must agree with group 1, because the entry is changed here directly and
            // not through put.
            e.VIP = e.Gruppo == 1;
        }
        PbCapacity[MemoryPhone] = 100;
        // Every fourth entry is a VIP, so 7 of the 30 also appear on the VIP page.
        for (int l = 1; l <= 30; ++l)
            put(MemoryPhone, l, QStringLiteral("Telefono %1").arg(l), QStringLiteral("0612%1").arg(l), l % 4 == 0 ? 1 : 0);
        PbLoaded[MemoryPhone] = true;
        if (Modulo1::HasAddressBook())
            installAddressBook({contact(0, 0, QStringLiteral("Rossi Mario"), QStringLiteral("+390612345678"), true),
                                contact(1, 1, QStringLiteral("Bianchi Luisa"), QStringLiteral("+393351234567"))});
        w->Espandi("RUB_SIM");
        // 0 asks for no location, so the picture shows the first row selected.
        SelectedEntryIndex = 0;
        w->ShowRubrica(0);
        shoot(QStringLiteral("phonebook-sim-%1.png").arg(suffix));
        w->ShowRubricaCompleta();
        shoot(QStringLiteral("phonebook-merged-%1.png").arg(suffix));
        // The VIP node's key depends on the model: it is one of the group nodes where the phone
        // has phonebook groups, and a node of its own elsewhere. The page number, 4, is the same
        // for both.
        w->Espandi(Modulo1::PhonebookHasGroups() ? "RUB_GRP1" : "RUB_ROS");
        w->ShowRubrica(4);
        shoot(QStringLiteral("phonebook-vip-%1.png").arg(suffix));
    }
};

// A full QApplication is needed here, as the tests build the real main window.
QTEST_MAIN(tst_phonebook_pages)
#include "tst_phonebook_pages.moc"
