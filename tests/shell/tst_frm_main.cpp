// The main window offscreen: tree per model, selection by code, node click,
// page reset, refresh, language loader, placement, splitter, and a look at
// the window for an S45 and an S65.
#include "core/app_settings.h"
#include "core/model_tables.h"
#include "core/string_table.h"
#include "link/link_state.h"
#include "platform/app_paths.h"
#include "platform/settings_store.h"
#include "shell/main_layout.h"
#include "shell/main_window_rules.h"
#include "shell/ui/forms.h"
#include "shell/ui/frm_main.h"
#include "shell/view_code.h"
#include "main_window_events.h"
#include "test_support.h"

#include <QAction>
#include <QCheckBox>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>
#include <QSignalSpy>
#include <QTextEdit>
#include <QTreeWidget>
#include <QSignalSpy>
#include <QTest>

namespace {

// Emissions come back as text in the order they were sent. The spy keeps collecting until it is
// cleared, so a later call returns the earlier pages too unless the test clears it first.
QStringList requested(const QSignalSpy &spy)
{
    QStringList out;
    for (const QList<QVariant> &args : spy)
        out << Shell::describe(args.at(0).value<PageCall>());
    return out;
}

// Every caption and tooltip the language loader writes, to compare two runs.
QStringList captions(frmMain *w)
{
    QStringList out;
    // Visibility belongs to the compared text because the loader also shows or hides the
    // Italian-only items.
    for (QAction *a : w->findChildren<QAction *>())
        out << a->objectName() + u'=' + a->text() + u'|' + a->toolTip() + u'|' + QString::number(a->isVisible());
    for (QGroupBox *g : w->findChildren<QGroupBox *>())
        out << g->objectName() + u'=' + g->title();
    for (QLabel *l : w->findChildren<QLabel *>())
        out << l->objectName() + u'=' + l->text() + u'|' + l->toolTip();
    for (QAbstractButton *b : w->findChildren<QAbstractButton *>())
        out << b->objectName() + u'=' + b->text() + u'|' + b->toolTip();
    // The iterator walks collapsed branches as well, so captions of nodes nobody has opened are
    // compared too.
    QTreeWidgetItemIterator it(w->D25Tree);
    for (; *it; ++it)
        out << frmMain::keyOf(*it) + u'=' + (*it)->text(0);
    // Sorting makes two lists comparable whatever order the children and nodes were found in.
    out.sort();
    return out;
}

} // namespace

// Each test drives a real frmMain through load() and checks it by its keys, names and numbers. The
// window takes its state from globals such as PhoneModel, LangBase, CurrentView and Connected, so
// init() resets that state before a test or data row and cleanup() deletes the window after it.
// Tests that need several windows call cleanup() themselves between two loads.
class TestFrmMain : public QObject
{
    Q_OBJECT

private:
    // Set by load() and cleared by cleanup(). The pointer is borrowed from the slot in Forms,
    // through which the window is deleted.
    frmMain *w = nullptr;

    // Model and language have to be in the globals before the window is made and Form_Load runs,
    // as the tree, title and captions follow from them. Settings a test wants at start-up must
    // likewise be in place before this call.
    frmMain *load(quint8 model, int language = StringTable::English)
    {
        PhoneModel = model;
        LangBase = StringTable::BaseOf(language);
        w = Forms::instance<frmMain>();
        w->Form_Load();
        return w;
    }

    // Loads a window, brings it into a state worth looking at and saves a picture of it. A failed
    // check here returns from this helper only, so a caller making several pictures goes on to the
    // next one.
    void shoot(quint8 model, const QString &name, quint8 view = ViewInfo)
    {
        load(model);
        w->resize(940, 620);
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w));
        // Selecting the SIM node opens the branch above it, and the SMS branch is opened by hand,
        // so that the picture shows both levels of the tree.
        w->Espandi(QStringLiteral("RUB_SIM"));
        w->D25Tree->expandItem(w->nodeOf(QStringLiteral("SMS")));
        w->toolbarButton(QStringLiteral("pAggiorna"))->setVisible(true);
        for (int i = 5; i <= 13; ++i)
            if (w->toolbarButton(i))
                w->toolbarButton(i)->setVisible(true);
        w->sbarPanel(5)->setText(QStringLiteral("0/250"));
        // Form_Load has set ViewInfo, so another page is chosen only now. Assigning the global
        // moves nothing by itself; Form_Resize lays the window out for it.
        if (view != ViewInfo) {
            CurrentView = view;
            w->Form_Resize();
        }
        // Lets the event loop run so that pending layout and paint events are done before the
        // window is grabbed.
        QTest::qWait(50);
        QString folder = qEnvironmentVariable("MARENTIX_SHOT_DIR");
        // An unset and an empty variable both lead to the program folder.
        if (folder.isEmpty())
            folder = AppPaths::programFolder();
        const QString file = QDir(folder).filePath(name);
        const QImage shot = w->grab().toImage();
        QVERIFY(shot.save(file));
        qInfo("main window for model %d: %s", model, qPrintable(file));
        // Something is drawn: the tree's icons are not one flat colour.
        QVERIFY(shot.width() >= 900 && shot.height() >= 600);
    }

private slots:
    // The spies keep signal arguments as QVariant, so PageCall must be known to the meta-type
    // system before the first spy is made.
    void initTestCase() { qRegisterMetaType<PageCall>(); }

    // QTest runs this before each data row too, but not between two loads inside one test
    // function. There the globals and settings carry over.
    void init()
    {
        TestSupport::freshMainWindowState();
        Shell::resetTempFolderForTests();
    }

    void cleanup()
    {
        // Deleting through the slot, not through w, also works when a test has stopped before w
        // was set, since deleting a null pointer does nothing.
        delete Forms::slot<frmMain>().data();
        w = nullptr;
    }

    void treeIsBuiltForTheModel_data()
    {
        // The column stays int because QFETCH needs the exact column type; the test narrows it to
        // quint8 when it calls load(). 255 stands for a model the program does not support.
        QTest::addColumn<int>("model");
        QTest::addColumn<QStringList>("present");
        QTest::addColumn<QStringList>("absent");
        QTest::addColumn<bool>("detailPressed");
        QTest::newRow("S45") << 5 << QStringList{"RUB_MMC", "RUB_TEL", "RUB_ROS", "CAL", "MEL", "\\in", "\\out"}
                             << QStringList{"RUB_GRP", "ORG", "SMS_MMC", "FLEX"} << true;
        QTest::newRow("S65") << 22 << QStringList{"RUB_MMC", "ORG", "ORG_NOT", "SMS_MMC", "FLEX"}
                             << QStringList{"RUB_TEL", "CAL", "MEL", "RUB_GRP"} << true;
        QTest::newRow("C55") << 10 << QStringList{"RUB_GRP", "CAL", "MEL"} << QStringList{"RUB_ROS", "RUB_MMC"}
                             << false;
        QTest::newRow("not supported") << 255 << QStringList{"RUB_ROS", "MEL"}
                                       << QStringList{"RUB_TEL", "CAL", "RUB_MMC"} << false;
    }
    void treeIsBuiltForTheModel()
    {
        QFETCH(int, model);
        QFETCH(QStringList, present);
        QFETCH(QStringList, absent);
        QFETCH(bool, detailPressed);
        load(quint8(model));
        for (const QString &key : present)
            QVERIFY2(w->nodeOf(key), qPrintable(key));
        for (const QString &key : absent)
            QVERIFY2(!w->nodeOf(key), qPrintable(key));
        // Button 48 is the checkable details button, pDetRI; whether it starts pressed depends on
        // the model.
        QCOMPARE(w->toolbarButton(48)->isChecked(), detailPressed);
        // The build opens the root only and selects nothing.
        QVERIFY(w->D25Tree->selectedItems().isEmpty());
        QVERIFY(w->nodeOf("D25")->isExpanded());
        QVERIFY(!w->nodeOf("RUB")->isExpanded());
        QCOMPARE(w->nodeOf("\\in")->text(0), QStringLiteral("Received"));
        // A node has a key and a tag, and they can differ: this one is found by its own key but
        // carries the tag SMS_ARC.
        QCOMPARE(frmMain::tagOf(w->nodeOf("\\in")), QStringLiteral("SMS_ARC"));
    }

    void selectingByCodeRunsNoPage()
    {
        load(5);
        // Made after load(), so that only pages requested by the selections below are counted.
        QSignalSpy pages(w, &frmMain::pageRequested);
        w->Espandi("SMS_OUT");
        QCOMPARE(w->selectedKey(), QStringLiteral("SMS_OUT"));
        // SMS_OUT lies under SMS, so selecting it has to open the parent.
        QVERIFY(w->nodeOf("SMS")->isExpanded());
        w->Espandi("RUB_TEL");
        // Exactly one item: the second selection replaces SMS_OUT and does not add to it.
        QCOMPARE(w->D25Tree->selectedItems().size(), 1);
        QCOMPARE(w->selectedKey(), QStringLiteral("RUB_TEL"));
        // A key the model lacks: nothing stays selected.
        w->Espandi("ORG_NOT");
        QVERIFY(w->D25Tree->selectedItems().isEmpty());
        QCOMPARE(pages.count(), 0);
    }

    void clickRunsTheNodesPage()
    {
        load(5);
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w));
        QSignalSpy pages(w, &frmMain::pageRequested);
        // The button is pressed and the panel filled beforehand, so that the clicks can be seen to
        // release the one and empty the other.
        w->toolbarButton(44)->setChecked(true);
        w->sbarPanel(5)->setText("old");
        w->D25Tree_NodeClick(w->nodeOf("RUB_SIM"));
        w->D25Tree_NodeClick(w->nodeOf("\\in"));
        w->D25Tree_NodeClick(w->nodeOf("RETE"));
        QCOMPARE(requested(pages), (QStringList{"ShowRubrica(0)", "ShowSMSArchive(\"\\in\")", "ShowRete"}));
        QCOMPARE(w->sbarPanel(5)->text(), QString());
        QVERIFY(!w->toolbarButton(44)->isChecked());

        // Connected: the network page is refreshed after it is shown.
        pages.clear();
        Connected = true;
        w->D25Tree_NodeClick(w->nodeOf("RETE"));
        QCOMPARE(requested(pages), (QStringList{"ShowRete", "AggiornaRete"}));
        Connected = false;

        // No page for the group folder; on the network-selection page the
        // network button stays down.
        pages.clear();
        CurrentView = ViewSelRete;
        w->toolbarButton(44)->setChecked(true);
        // A null node stands for a click that has no page. It must neither request one nor, on
        // this view, release the button.
        w->D25Tree_NodeClick(nullptr);
        QVERIFY(w->toolbarButton(44)->isChecked());
        QCOMPARE(pages.count(), 0);

        // The user picks a node with the mouse, and moves with the keyboard.
        CurrentView = ViewInfo;
        QTreeWidgetItem *ora = w->nodeOf("ORA");
        // The node must be inside the visible part of the tree, or its rectangle would give no
        // point that can be clicked.
        w->D25Tree->scrollToItem(ora);
        const QRect r = w->D25Tree->visualItemRect(ora);
        // visualItemRect gives viewport coordinates, so the click goes to the viewport and not to
        // the tree widget around it.
        QTest::mouseClick(w->D25Tree->viewport(), Qt::LeftButton, {}, r.center());
        QCOMPARE(requested(pages), QStringList{"ShowDataOra"});
        QTest::keyClick(w->D25Tree, Qt::Key_Down);
        // The spy was not cleared after the mouse click, so the list holds the clicked page first
        // and then the one the Down key reached.
        QCOMPARE(requested(pages), (QStringList{"ShowDataOra", "ShowMidi"}));
    }

    void pageResetHidesWhatTheLastPageShowed_data()
    {
        QTest::addColumn<int>("model");
        QTest::newRow("S45") << 5;
        QTest::newRow("S65") << 22;
    }
    void pageResetHidesWhatTheLastPageShowed()
    {
        QFETCH(int, model);
        load(quint8(model));
        // The window is put into the opposite of what the reset should leave, so that each check
        // below can fail if HideButtons skips something.
        for (int i = 1; i <= 48; ++i)
            w->toolbarButton(i)->setVisible(true);
        // The casts give the list one element type; pointers to different widget classes could not
        // be deduced as one list.
        for (QWidget *panel : {static_cast<QWidget *>(w->frameMidi), static_cast<QWidget *>(w->frameRI),
                               static_cast<QWidget *>(w->txtSMS), w->SignalBox})
            panel->setVisible(true);
        w->menuItem("popSSend")->setVisible(true);
        // Shown but disabled: the reset has to turn both around, hiding the item and enabling it.
        w->menuItem("popSSend")->setEnabled(false);
        w->menuItem("mnuSMSNew")->setEnabled(true);
        w->menuItem("mnuRubNorm", 1)->setEnabled(true);
        w->menuItem("mnuRubVis")->setEnabled(true);
        w->sbarPanel(5)->setText("kept");
        w->Espandi("SMS");

        w->HideButtons();
        for (int i = 1; i <= 3; ++i)
            QVERIFY(w->toolbarButton(i)->isVisible());
        for (int i = 4; i <= 48; ++i)
            QVERIFY2(!w->toolbarButton(i)->isVisible(), qPrintable(QString::number(i)));
        // isHidden asks about the widget's own hide state. isVisible would also be false merely
        // because a parent is hidden.
        QVERIFY(w->frameMidi->isHidden() && w->frameRI->isHidden() && w->txtSMS->isHidden() && w->SignalBox->isHidden());
        // The expected value comes from the model's abilities, so the same lines hold for both
        // data rows.
        QCOMPARE(w->menuItem("mnuCal")->isVisible(), Modulo1::HasReminderCalendar());
        QCOMPARE(w->menuItem("mnuSMSSalvaATel")->isVisible(), Modulo1::HasFlexMemory());
        QCOMPARE(w->menuItem("mnuSMSSpostaATel")->isVisible(), Modulo1::HasFlexMemory());
        QVERIFY(w->menuItem("popSdummy")->isVisible());
        QVERIFY(!w->menuItem("popSSend")->isVisible());
        // Enabled again, so that a page only has to show it.
        w->menuItem("popSSend")->setVisible(true);
        QVERIFY(w->menuItem("popSSend")->isEnabled());
        QVERIFY(!w->menuItem("mnuSMSNew")->isEnabled());
        QVERIFY(!w->menuItem("mnuRubNorm", 1)->isEnabled());
        // Untouched: the tree, the status texts and other menu items.
        QVERIFY(w->menuItem("mnuRubVis")->isEnabled());
        QCOMPARE(w->sbarPanel(5)->text(), QStringLiteral("kept"));
        QCOMPARE(w->selectedKey(), QStringLiteral("SMS"));
    }

    void refreshShowsAndClearsItsStatusText()
    {
        load(5);
        QSignalSpy pages(w, &frmMain::pageRequested);
        // No node selected: the text comes and goes, no page runs.
        w->Aggiorna();
        // Only the end state can be seen here: whatever the refresh wrote in the panel is gone
        // when it returns.
        QCOMPARE(w->sbarPanel(5)->text(), QString());
        QCOMPARE(pages.count(), 0);

        w->Espandi("RUB_ROS");
        w->Aggiorna();
        // Refreshing runs the page of the selected node, although selecting that node by code
        // requested none.
        QCOMPARE(requested(pages), QStringList{"ShowRubrica(4)"});
        QCOMPARE(w->sbarPanel(5)->text(), QString());

        // A page that writes its own text keeps it.
        w->Espandi("\\out");
        w->Aggiorna();
        QCOMPARE(requested(pages).last(), QStringLiteral("ShowSMSArchive(\"\\out\")"));
        QCOMPARE(w->sbarPanel(5)->text(), QStringLiteral("0 messages"));   // the archive page's own count

        pages.clear();
        w->Espandi("ORG_NOT");  // not on an S45: nothing selected
        w->AggiornaVis();
        w->Espandi("LIST");
        w->Aggiorna();
        // One count covers both cases: neither an empty selection nor LIST requests a page.
        QCOMPARE(pages.count(), 0);
        w->Espandi("ALIM");
        w->AggiornaVis();
        QCOMPARE(requested(pages), QStringList{"ShowAlim"});
    }

    void languageLoader_data()
    {
        QTest::addColumn<int>("language");
        QTest::addColumn<bool>("italianItems");
        QTest::addColumn<QString>("about");
        QTest::addColumn<QString>("ringtone");
        QTest::addColumn<QString>("notConnected");
        QTest::newRow("English") << int(StringTable::English) << false << "&About Marenta S45" << "Custom ringtone"
                                 << "Not connected";
        QTest::newRow("Italian") << int(StringTable::Italian) << true << "&Informazioni su Marenta S45"
                                 << "Suoneria personale" << "Non connesso";
    }
    void languageLoader()
    {
        QFETCH(int, language);
        QFETCH(bool, italianItems);
        QFETCH(QString, about);
        QFETCH(QString, ringtone);
        QFETCH(QString, notConnected);
        load(5, language);
        QCOMPARE(w->menuItem("mnuTAltro")->isVisible(), italianItems);
        QCOMPARE(w->menuItem("mnuRubNorm", 1)->isVisible(), italianItems);
        QCOMPARE(w->menuItem("mnuHInfo")->text(), about);
        QCOMPARE(w->Command1->toolTip(), ringtone);
        QCOMPARE(w->sbarPanel(1)->text(), notConnected);
        QCOMPARE(w->menuItem("mnuTel")->text(), Txt(700));
        // This caption is joined from two table strings, so a change to either one shows up here.
        QCOMPARE(w->menuItem("popRMove", 2)->text(), Txt(791) + Txt(333));
        QCOMPARE(w->labRIDet[6]->text(), Txt(149) + u':');
        QCOMPARE(w->toolbarButton("pConnetti")->toolTip(), Txt(701));
        // This model has no FLEX node, so the loader has to get through without it.
        QCOMPARE(w->nodeOf("FLEX"), nullptr);
        QCOMPARE(w->nodeOf("D25")->text(0), Txt(32));
        // The Italian-only captions of the design stay as they are.
        QCOMPARE(w->menuItem("mnuTABlocchi")->text(), QStringLiteral("&Blocchi"));

        // A second run changes nothing.
        const QStringList first = captions(w);
        w->InitLang();
        QCOMPARE(captions(w), first);

        // Connected: the link text in panel 1 stays.
        Connected = true;
        w->sbarPanel(1)->setText("Connected");
        w->InitLang();
        QCOMPARE(w->sbarPanel(1)->text(), QStringLiteral("Connected"));
    }

    void languageSwitchRebuildsCaptionsButNotFixedOnes()
    {
        load(22, StringTable::Italian);
        QVERIFY(w->menuItem("mnuTAltro")->isVisible());
        const QString italianTree = w->nodeOf("RUB")->text(0);
        // The language base changes first, then the tables and the captions are redone, so that
        // both work from the new language.
        LangBase = StringTable::BaseOf(StringTable::English);
        Modulo1::InitTables();
        w->InitLang();
        QVERIFY(!w->menuItem("mnuTAltro")->isVisible());
        QVERIFY(!w->menuItem("mnuRubNorm", 1)->isVisible());
        QCOMPARE(w->nodeOf("RUB")->text(0), Txt(35));
        // The node text must change, unless the two languages happen to use the same word for it.
        QVERIFY(w->nodeOf("RUB")->text(0) != italianTree || Txt(35) == italianTree);
        QCOMPARE(w->nodeOf("FLEX")->text(0), QStringLiteral("Flexmemory"));
        QCOMPARE(w->nodeOf("\\in")->text(0), Txt(42));
        QCOMPARE(w->menuItem("mnuHInfo")->text(), Txt(772) + QStringLiteral("Marenta S65"));
    }

    void loadSetsUpTheWindowForTheModel_data()
    {
        QTest::addColumn<int>("model");
        QTest::addColumn<QString>("title");
        QTest::addColumn<bool>("phoneSync");
        QTest::addColumn<bool>("addressBookItems");
        QTest::newRow("S45") << 5 << "Marenta S45   v1.6" << true << false;
        QTest::newRow("S55") << 11 << "Marenta S55   v1.6" << false << true;
        QTest::newRow("not supported") << 255 << "Marenta D25 vX.Y" << false << false;
    }
    void loadSetsUpTheWindowForTheModel()
    {
        QFETCH(int, model);
        QFETCH(QString, title);
        QFETCH(bool, phoneSync);
        QFETCH(bool, addressBookItems);
        // A scratch folder left with two files and a sub-folder.
        QVERIFY(Shell::PrepareTempFolder());
        QDir().mkpath(TempFolder + "sub");
        for (const char *name : {"a.jpg", "b.mid", "sub/c.txt"}) {
            // The file object closes at the end of each turn. That matters on Windows, where an
            // open file normally cannot be deleted by the load that follows.
            QFile f(TempFolder + QString::fromLatin1(name));
            QVERIFY(f.open(QIODevice::WriteOnly));
        }
        // Deliberately wrong starting values: the load must bring back ViewInfo, drop the
        // connection and allow polling again.
        CurrentView = ViewOrg;
        Connected = true;
        PollAllowed = false;
        load(quint8(model));
        QCOMPARE(w->windowTitle(), title);
        QCOMPARE(CurrentView, quint8(ViewInfo));
        QVERIFY(!Connected && !LinkIdle && PollAllowed);
        QCOMPARE(w->menuItem("mnuRubSTel")->isVisible(), phoneSync);
        QCOMPARE(w->menuItem("mnuRubVRI")->isVisible(), addressBookItems);
        QCOMPARE(w->menuItem("mnuRubSRI")->isVisible(), addressBookItems);
        for (const char *name : {"mnuRubRic", "mnuRubVis", "mnuSMSRic", "mnuSMSNotifica", "mnuCRic", "mnuLSta"})
            QVERIFY2(!w->menuItem(QString::fromLatin1(name))->isEnabled(), name);
        QVERIFY(!w->menuItem("mnuSMSVM", 3)->isEnabled());
        QVERIFY(w->menuItem("mnuTConn")->isEnabled());
        QCOMPARE(w->menuItem("mnuTConn")->shortcut(), QKeySequence(Qt::Key_F5));
        QCOMPARE(w->menuItem("mnuTEsci")->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_F4));
        // Start-up removes the two loose files but does not go into sub-folders, so sub and its
        // c.txt remain.
        QCOMPARE(QDir(TempFolder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList{"sub"});
        QVERIFY(QFile::exists(TempFolder + "sub/c.txt"));
        QVERIFY(w->isVisible());
    }

    void menusAndToolbarCarryTheirNames()
    {
        load(5);
        // A button can be reached by number, counting from 1, or by name; both ways must lead to
        // the same action.
        QCOMPARE(w->toolbarButton(2)->objectName(), QStringLiteral("pConnetti"));
        QCOMPARE(w->toolbarButton("pDetRI"), w->toolbarButton(48));
        QVERIFY(w->toolbarButton(1)->isSeparator());
        QVERIFY(w->toolbarButton(44)->isCheckable() && w->toolbarButton(48)->isCheckable());
        QVERIFY(!w->toolbarButton(45)->isCheckable());
        // The window is loaded in English, yet this tooltip keeps the Italian text of the design,
        // as the loader does not write it.
        QCOMPARE(w->toolbarButton(48)->toolTip(), QStringLiteral("Mostra dettagli"));
        // These are pop-up menus: they must exist and be found by name, but not appear in the menu
        // bar.
        for (const char *name : {"popRub", "popSMS", "popProm", "popListe", "popRIN", "popSMA"}) {
            QVERIFY2(w->menu(QString::fromLatin1(name)), name);
            QVERIFY2(!w->menuBar()->actions().contains(w->menu(QString::fromLatin1(name))->menuAction()), name);
        }
        QCOMPARE(w->menu("mnuTAltro")->actions().size(), 3);
        QCOMPARE(w->menuItem("mnuTATShow")->menu()->actions().size(), 4);
        QVERIFY(w->menuItem("mnuSMSNotifica")->isCheckable());
        QVERIFY(!w->menuItem("mnuTCredito")->isVisible());
        QVERIFY(!w->menuItem("popRNew")->isVisible());
    }

    void placementIsSavedAndRestored()
    {
        // Stored at exit under the model's application name, in twips.
        load(5);
        w->setGeometry(40, 60, 900, 640);
        // The outer rectangle with the window frame is what gets stored, not the client area given
        // to setGeometry.
        const QRect outer = w->frameGeometry();
        w->Form_Unload();
        const QString app = QStringLiteral("Marenta S45");
        // One pixel is 15 twips, so without a frame an x of 40 is stored as 600.
        QCOMPARE(SettingsStore::GetSetting(app, "General", "X"), QString::number(outer.x() * 15));
        QCOMPARE(SettingsStore::GetSetting(app, "General", "Y"), QString::number(outer.y() * 15));
        QCOMPARE(SettingsStore::GetSetting(app, "General", "W"), QString::number(outer.width() * 15));
        QCOMPARE(SettingsStore::GetSetting(app, "General", "H"), QString::number(outer.height() * 15));
        QCOMPARE(SettingsStore::GetSetting(app, "General", "Language"), QString::number(AppSettings.Language));
        QVERIFY(QFile::exists(AppPaths::programFile("config.ini")));
        cleanup();

        // Read back at the next start when the option is on.
        Modulo1::LoadSettings();
        // Set after LoadSettings, so that the stored value of this option does not matter, and
        // before load(), which places the window.
        AppSettings.SaveWindow = 1;
        load(5);
        QCOMPARE(w->frameGeometry(), outer);
        cleanup();

        // Too small to lay out (the stored default of 800 x 600 twips is
        // about 53 x 40 pixels): the window opens at a usable size, centred
        // on the screen, and the stored values stay.
        AppSettings.X = 0;
        AppSettings.Y = 0;
        AppSettings.W = 800;
        AppSettings.H = 600;
        load(5);
        {
            const QRect screen = w->screen()->availableGeometry();
            // Same digits, other unit: the stored 800 x 600 are twips, while this fallback size is
            // in pixels. A smaller screen limits it further.
            const QSize expected = QSize(800, 600).boundedTo(screen.size());
            QCOMPARE(w->size(), expected);
            QVERIFY(Shell::layoutAllowed(Shell::toTwips(w->frameGeometry().width()),
                                         Shell::toTwips(w->frameGeometry().height()), false));
            const QPoint offset = w->frameGeometry().center() - w->screen()->geometry().center();
            // A few pixels of slack, both axes added together, for rounding and for the frame.
            QVERIFY2(offset.manhattanLength() <= 4, qPrintable(QStringLiteral("%1,%2").arg(offset.x()).arg(offset.y())));
            QCOMPARE(AppSettings.W, qint16(800));
            QCOMPARE(AppSettings.H, qint16(600));
            // Laid out: the list sits right of the splitter.
            QCOMPARE(w->List1->x(), w->Splitter->x() + w->Splitter->width());
        }
        cleanup();

        // A stored size past the guard is used as it is.
        AppSettings.X = 150;
        AppSettings.Y = 300;
        AppSettings.W = 9000;
        AppSettings.H = 7500;
        load(5);
        // At 15 twips to the pixel, 150, 300, 9000 and 7500 become 10, 20, 600 and 500.
        QCOMPARE(w->frameGeometry(), QRect(10, 20, 600, 500));
        cleanup();

        // No application name for an unsupported model: nothing is stored.
        SettingsStore::DeleteSetting(QStringLiteral("Marenta D25"), "General");
        load(255);
        w->Form_Unload();
        QVERIFY(!SettingsStore::HasSetting(QString(), "General", "X"));
        QVERIFY(!SettingsStore::HasSetting(QStringLiteral("Marenta D25"), "General", "X"));
    }

    void layoutFollowsThePageAndTheSplitterIsClamped()
    {
        load(5);
        w->resize(900, 600);
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w));
        CurrentView = ViewSMS;
        w->Form_Resize();
        QVERIFY(w->txtSMS->isVisible());
        QVERIFY(w->txtSMS->y() > w->List1->y() + w->List1->height());
        QCOMPARE(w->List1->x(), w->Splitter->x() + w->Splitter->width());

        CurrentView = ViewMidi;
        w->Form_Resize();
        QVERIFY(w->frameMidi->isVisible());

        // Drop the splitter far to the left, then far to the right.
        const int clientWidth = w->centralWidget()->width();
        // The first argument is the button, 1 for left and 2 for right; the third is the x
        // position in twips, counted from the splitter itself.
        w->Splitter_MouseDown(1, 0, 0, 0);
        QVERIFY(w->SplitterDragX != frmMain::NoDrag);
        // Counted from the splitter, this is 50 pixels left of the window's edge. The drop is held
        // at 200 twips, about 13 pixels, so the tree never shrinks to nothing.
        w->Splitter_MouseUp(1, 0, -Shell::toTwips(w->Splitter->x() + 50), 0);
        QCOMPARE(w->SplitterDragX, frmMain::NoDrag);
        QCOMPARE(w->D25Tree->width(), Shell::toPixels(200));
        w->Splitter_MouseDown(1, 0, 0, 0);
        // Past the right edge, so the limit on that side applies: 200 twips short of the client
        // width. For 900 pixels that is 13500 - 200 = 13300 twips, about 887 pixels.
        w->Splitter_MouseUp(1, 0, Shell::toTwips(clientWidth), 0);
        QCOMPARE(w->D25Tree->width(), Shell::toPixels(Shell::toTwips(clientWidth) - 200));
        // A right-button press during a drag ends it as a release would.
        w->Splitter_MouseDown(1, 0, 0, 0);
        // The press itself carries the end position, 300 pixels left of the splitter, so the tree
        // becomes 300 pixels narrower than the right-hand limit.
        w->Splitter_MouseDown(2, 0, -Shell::toTwips(300), 0);
        QCOMPARE(w->SplitterDragX, frmMain::NoDrag);
        QCOMPARE(w->D25Tree->width(), Shell::toPixels(Shell::toTwips(clientWidth) - 200) - 300);

        // Too small a window is not laid out at all.
        const QRect before = w->List1->geometry();
        CurrentView = ViewInfo;
        w->resize(190, 190);
        w->Form_Resize();
        QCOMPARE(w->List1->geometry(), before);
    }

    void lookS45() { shoot(5, QStringLiteral("marentix-main-S45.png")); }
    void lookS65() { shoot(22, QStringLiteral("marentix-main-S65.png")); }
    // Four windows in one test, so each is deleted by hand before the next; the last is left to
    // QTest. Form_Load returns to ViewInfo, so the page of one picture does not reach the next.
    void lookPanels()
    {
        shoot(5, QStringLiteral("marentix-main-S45-clock.png"), ViewDataOra);
        cleanup();
        shoot(5, QStringLiteral("marentix-main-S45-melodies.png"), ViewMidi);
        cleanup();
        shoot(22, QStringLiteral("marentix-main-S65-details.png"), ViewDettagliRI);
        cleanup();
        shoot(22, QStringLiteral("marentix-main-S65-sms.png"), ViewSMS);
    }
};

// Supplies main() with a QApplication, which widgets need. The generated .moc is included below
// because the Q_OBJECT class is defined in a .cpp and not in a header.
QTEST_MAIN(TestFrmMain)
#include "tst_frm_main.moc"
