// The main window's commands offscreen: the list's clicks, double clicks,
// keys, header clicks and loss of focus, the mouse release and the SMS
// drag, the menus with their shortcuts, power off against the simulated
// phone, the language switch, the toolbar and its own tooltip, the detail
// labels and the windows that open over the main window.
#include "addressbook/contact_form_hooks.h"
#include "core/app_settings.h"
#include "core/desktop_services.h"
#include "core/model_tables.h"
#include "core/string_table.h"
#include "link/at_link.h"
#include "link/link_state.h"
#include "outlook/ui/sync_window.h"
#include "link_fixture.h"
#include "phonebook/phonebook_store.h"
#include "phonebook/ui/phonebook_list.h"
#include "platform/app_paths.h"
#include "platform/serial_port.h"
#include "platform/settings_store.h"
#include "platform/user_prompts.h"
#include "sms/archive/archive_tables.h"
#include "sms/sms_table.h"
#include "shell/installed_services.h"
#include "shell/main_window_rules.h"
#include "shell/selected_entry.h"
#include "shell/sms_drag.h"
#include "shell/ui/forms.h"
#include "shell/ui/frm_main.h"
#include "shell/view_code.h"
#include "sms/composer/ui/frm_sms.h"
#include "startup/ui/frm_lang.h"
#include "test_support.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QDrag>
#include <QMimeData>
#include <QFrame>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QRadioButton>
#include <QPushButton>
#include <QSignalSpy>
#include <QTimer>
#include <QToolBar>
#include <QTreeWidget>
#include <QSignalSpy>
#include <QTest>

namespace {

// Records what the desktop was asked to open.
class RecordingLauncher : public DesktopServices::Launcher
{
public:
    // Registers itself for as long as it lives, so a test declares it before the click whose link
    // it wants to see. The destructor hands back null; otherwise DesktopServices would keep a
    // pointer to an object that has left the stack.
    RecordingLauncher() { DesktopServices::install(this); }
    ~RecordingLauncher() override { DesktopServices::install(nullptr); }
    // Answers true so that the caller takes the opening as done. What is kept is the text QUrl
    // gives back, so expected values must be written in that form rather than as the label shows
    // them.
    bool openUrl(const QUrl &url) override
    {
        opened << url.toString();
        return true;
    }
    QStringList opened;
};

// The rows of the SMS list: number, message, sender, date and its hidden
// sortable copy.
QList<QStringList> smsRows(int count)
{
    // Row 2, for example, reads "2", "Text 2", "+39333002", "02/03/04", "20040302". The day is i %
    // 10 to keep it one digit, so row 12 has the same date as row 2 and row 10 has day 00; a test
    // that sorts by date should stay below ten rows.
    QList<QStringList> rows;
    for (int i = 1; i <= count; ++i)
        rows << QStringList{QString::number(i), QStringLiteral("Text %1").arg(i), QStringLiteral("+3933300%1").arg(i),
                            QStringLiteral("0%1/03/04").arg(i % 10), QStringLiteral("2004030%1").arg(i % 10)};
    return rows;
}

} // namespace

// Most tests follow one path: load() builds the window for a phone model, Espandi() selects a tree
// node, fill() puts rows in the list in place of a page, an event or handler is run, and `calls`
// is compared with the exact list of pages and commands asked for. The window is a single instance
// held by Forms, and much of the state is global (CurrentView, Connected, AppSettings, the
// phonebook arrays), so init() resets it before each test and cleanup() deletes the window after
// it.
class TestFrmMainCommands : public QObject
{
    Q_OBJECT

private:
    // The composer that the new-message and reply commands open: closed as
    // soon as it shows, without its phonebook question.
    static void closeWindowsWhenOpened(const CommandCall &c)
    {
        // This runs while the command is still being signalled, before its window is up. A zero
        // timer waits for the next turn of the event loop, which for a modal window is the
        // window's own loop; looking for the window right here would find nothing to close.
        if (c.command == Command::SpostaRubInd || c.command == Command::SelectNum) {
            // The copy-or-move question, the number picker: cancelled.
            QTimer::singleShot(0, [] {
                if (QWidget *question = QApplication::activeModalWidget())
                    question->close();
            });
            return;
        }
        // One zero timer may fire before the synchronisation window is up, so a repeating timer
        // looks every 10 ms until it finds one that is still open.
        if (c.command == Command::SyncRubInd || c.command == Command::SyncRub || c.command == Command::SyncCal) {
            // The synchronisation windows have tests of their own: closed at once.
            auto *poll = new QTimer;
            QObject::connect(poll, &QTimer::timeout, poll, [poll] {
                for (QWidget *window : QApplication::topLevelWidgets())
                    if (auto *sync = qobject_cast<SyncWindow *>(window); sync && !sync->isClosed()) {
                        sync->reject();
                        // deleteLater() rather than delete, because this code is running inside
                        // the timer's own timeout signal.
                        poll->deleteLater();
                    }
            });
            poll->start(10);
            return;
        }
        // Commands that open no window end here, so the phonebook flag below is changed for the
        // two composer commands alone.
        if (c.command != Command::InviaSMS && c.command != Command::RispondiSMS)
            return;
        // Set at once and not inside the timer: by the time the timer runs the composer is already
        // open, and the question this flag suppresses would have been asked.
        PbLoaded[0] = true;
        // isLoaded() is asked first because instance() makes the form when there is none; without
        // the check a command that opened no composer would get one built just to be closed.
        QTimer::singleShot(0, [] {
            if (Forms::isLoaded<frmSMS>())
                Forms::instance<frmSMS>()->close();
        });
    }

    // Set by load() and null again after cleanup(). Forms holds the window, so a test must not
    // delete it through this pointer.
    frmMain *w = nullptr;
    QStringList calls;  // pages and commands in the order they were asked for

    // Builds and shows the window for one phone model and returns it once it is active. Model and
    // language are set before the form is made and loaded, since captions, nodes and menus depend
    // on them. To change either, set it here and not after the call.
    frmMain *load(quint8 model, int language = StringTable::English)
    {
        PhoneModel = model;
        LangBase = StringTable::BaseOf(language);
        w = Forms::instance<frmMain>();
        // The contact forms are modal and have tests of their own: here the
        // page's Edit and Add only hand over.
        ContactFormHooks::Open = [](const ContactFormRequest &) {};
        w->Form_Load();
        w->resize(900, 640);
        w->show();
        QApplication::setActiveWindow(w);
        // QVERIFY leaves its function with a bare return, which does not compile in a function
        // that returns a pointer, hence the lambda. A failure is still recorded, but only the
        // lambda ends: load() carries on.
        [&] { QVERIFY(QTest::qWaitForWindowActive(w)); }();
        // Connected after the form is loaded and shown, so whatever it asks for while starting up
        // stays out of `calls`. The connections end with the window, which lets each test connect
        // again without recording a call twice.
        connect(w, &frmMain::pageRequested, this, [this](const PageCall &c) { calls << Shell::describe(c); });
        connect(w, &frmMain::commandRequested, this, [this](const CommandCall &c) {
            calls << Shell::describe(c);
            closeWindowsWhenOpened(c);
        });
        return w;
    }

    // Fills the list as a page would: rows of column texts, the first
    // column's key from `keys`, and "D" as the key of the date column.
    void fill(quint8 view, const QList<QStringList> &rows, const QStringList &keys = {}, int dateColumn = 0)
    {
        // The view is set first, so that anything the list does while it is emptied, filled and
        // resized already sees the page under test. The tree node is left alone: tests that depend
        // on it call Espandi() themselves.
        CurrentView = view;
        w->List1->clear();
        // The first row sets the number of columns, so all rows should be equally long. An empty
        // list gets four columns, enough for the header to exist when a test clicks on the bare
        // list.
        const int columns = rows.isEmpty() ? 4 : int(rows.first().size());
        w->List1->setColumnCount(columns);
        // dateColumn counts from 1. With its default 0 the test c + 1 == dateColumn cannot hold
        // and no column gets the "D" key; with 4 it is the column at index 3. The others get an
        // empty key, which also wipes a "D" left by an earlier fill.
        for (int c = 0; c < columns; ++c)
            w->List1->headerItem()->setData(c, frmMain::ColumnKeyRole, c + 1 == dateColumn ? QStringLiteral("D") : QString());
        for (int i = 0; i < rows.size(); ++i) {
            auto *item = new QTreeWidgetItem(w->List1, rows.at(i));
            // value(i) gives an empty string past the end of the list, so callers may leave out
            // `keys` or pass fewer keys than rows.
            item->setData(0, frmMain::RowKeyRole, keys.value(i));
        }
        // Lets the window lay the list out for the new view before any mouse position is worked
        // out. Clearing the record comes last, so what filling and resizing asked for does not
        // show up in the test's comparison.
        w->Form_Resize();
        calls.clear();
    }

    QPoint rowCentre(int row) const
    {
        // Rows count from 1 in these helpers, as in the calls being compared, and from 0 in the
        // widget. The scroll has to come before the rectangle is read: visualItemRect() is in
        // viewport coordinates, which change when the list scrolls. The row must exist.
        QTreeWidgetItem *item = w->List1->topLevelItem(row - 1);
        w->List1->scrollToItem(item);
        return w->List1->visualItemRect(item).center();
    }

    void click(int row, Qt::KeyboardModifiers mods = {}, Qt::MouseButton button = Qt::LeftButton)
    {
        // Sent to the viewport, which is where an item view takes its mouse events. mouseClick()
        // is a press and a release, so one call runs what the window does on each of them.
        QTest::mouseClick(w->List1->viewport(), button, mods, rowCentre(row));
    }

    QList<int> selectedRows() const
    {
        // Gives the rows from top to bottom, counted from 1, whatever order they were selected in.
        // Comparisons with a fixed list such as {1, 3, 4} rely on that.
        QList<int> out;
        for (int i = 0; i < w->List1->topLevelItemCount(); ++i)
            if (w->List1->topLevelItem(i)->isSelected())
                out << i + 1;
        return out;
    }

    // The context menu now open, closed again; empty for none.
    QString openPopup() const
    {
        // Works because the menus open without blocking: the click or key that opened one has
        // already returned. Closing it matters as much as the name, since an open popup would take
        // the next mouse events. Some tests call this for that effect alone and ignore the result.
        for (const char *name : {"popRub", "popSMS", "popListe", "popRIN", "popProm", "popSMA"}) {
            QMenu *m = w->menu(QString::fromLatin1(name));
            if (m->isVisible()) {
                m->close();
                return QString::fromLatin1(name);
            }
        }
        return QString();
    }

    QString stored(const QString &section, const QString &key) const
    {
        // Settings are kept under a name that depends on the phone model, so this is meaningful
        // only after load() has set PhoneModel. A missing key gives an empty string, and the tests
        // use that to show that nothing was stored.
        return SettingsStore::GetSetting(Modulo1::AppNameOf(PhoneModel), section, key);
    }

private slots:
    // Done once for the whole run, since a registration lasts as long as the process. It lets both
    // argument types be carried by queued signals and variants.
    void initTestCase()
    {
        qRegisterMetaType<PageCall>();
        qRegisterMetaType<CommandCall>();
    }

    void init()
    {
        // The new program folder comes first because the settings and the archive path below refer
        // to it. The resets then clear state that lives outside the window and would otherwise
        // pass from one test to the next.
        TestSupport::freshProgramFolder();
        SettingsStore::resetForTests();
        AppSettingsState::resetForTests();
        ModelTables::resetForTests();
        LinkFixture::resetLinkLayer();
        Connected = false;
        StringTable::resetForTests();
        PhonebookStore::resetForTests();
        Shell::InstallServices();
        Shell::resetTempFolderForTests();
        resetCurrentViewForTests();
        resetSelectedEntryIndexForTests();
        // Loading follows the resets, so it starts from an empty store. The archive folder is set
        // after it, so that loading cannot replace the path that keeps each test inside its own
        // program folder.
        Modulo1::LoadSettings();
        AppSettings.SMSArcDir = QDir(AppPaths::programFolder()).filePath("sms");
        // Made before any window is loaded; rows of the menu table below select the node with the
        // key "\in".
        QDir().mkpath(AppSettings.SMSArcDir + "/in");
        calls.clear();
    }

    void cleanup()
    {
        // Deleting through the slot also covers a test that failed before it had set `w`: the slot
        // is then empty and deleting null does nothing. The link is reset after the window has
        // gone, so no live window sees it change.
        delete Forms::slot<frmMain>().data();
        w = nullptr;
        Link::resetForTests();
    }

    // --- Status lines and selection ---------------------------------------

    void smsStatusLineFollowsTheSelection()
    {
        load(5);
        w->Espandi("SMS_IN");
        // Twelve rows let the two forms of the status text be told apart: one selected row shows
        // the total alone, "12 messages", while several show selected and total. Rows 2, 5 and 7
        // therefore give "3/12 messages", and all of them "12/12 messages".
        fill(ViewSMS, smsRows(12));
        click(2);
        QCOMPARE(w->sbarPanel(5)->text(), QStringLiteral("12 messages"));
        // A plain click asks for the commands both before and after the text is shown. The full
        // list is compared, so a change in that order or a call asked for once more fails here.
        QCOMPARE(calls, (QStringList{"SetCmdSMS", "ShowSMSTxt(2)", "SetCmdSMS"}));
        click(5, Qt::ControlModifier);
        click(7, Qt::ControlModifier);
        QCOMPARE(w->sbarPanel(5)->text(), QStringLiteral("3/12 messages"));
        // Ctrl+A selects every row and counts them; it opens nothing.
        calls.clear();
        QTest::keyClick(w->List1, Qt::Key_A, Qt::ControlModifier);
        QCOMPARE(w->sbarPanel(5)->text(), QStringLiteral("12/12 messages"));
        QCOMPARE(selectedRows().size(), 12);
        // Each key release (A, then Ctrl) matches the SMS commands; nothing else runs.
        QVERIFY(!calls.isEmpty());
        // How many times the commands are matched depends on the number of key releases, which is
        // not the point of this check. They are taken out, and the rest must be empty: Ctrl+A
        // shows no text and opens no editor.
        calls.removeAll(QStringLiteral("SetCmdSMS"));
        QCOMPARE(calls, QStringList());
        QCOMPARE(openPopup(), QString());

        // A single row: "1 messages".
        fill(ViewSMS, smsRows(1));
        // All rows are selected here as well, yet the text is not "1/1 messages": a selection of
        // one row takes the short form, even when it is the whole list.
        QTest::keyClick(w->List1, Qt::Key_A, Qt::ControlModifier);
        QCOMPARE(w->sbarPanel(5)->text(), QStringLiteral("1 messages"));
    }

    void phonebookStatusLine()
    {
        load(5);
        // Index 0 is the SIM and index 2 the phone memory. The figures differ from each other and
        // from the five rows in the list, so the status text shows which source it used: 57/250,
        // 12/100 or the row count 5.
        PbUsed[0] = 57;
        PbCapacity[0] = 250;
        PbUsed[2] = 12;
        PbCapacity[2] = 100;
        // "Anna" is in the SIM and in the phone memory.
        Phonebooks[0][1].Pos = "001";
        Phonebooks[0][1].Nome = "Anna";
        Phonebooks[2][4].Pos = "004";
        Phonebooks[2][4].Nome = "Anna";
        w->Espandi("RUB_SIM");
        const QList<QStringList> rows{{"Anna", "+39333", "SM", "1"}, {"Bruno", "+39334", "SM", "2"},
                                      {"Carla", "+39335", "SM", "3"}, {"Dario", "+39336", "SM", "4"},
                                      {"Elena", "+39337", "SM", "5"}};
        fill(ViewRubrica, rows);
        click(2);
        QCOMPARE(w->sbarPanel(5)->text(), QStringLiteral("57/250 - Selected: Bruno"));
        // Row 2 is still selected from the click above, so adding three rows gives 4. With more
        // than one row selected, the count takes the place of the name.
        for (int r : {3, 4, 5})
            click(r, Qt::ControlModifier);
        QCOMPARE(w->sbarPanel(5)->text(), QStringLiteral("57/250 - Selection: 4"));

        // The VIP page shows the row count.
        w->Espandi("RUB_ROS");
        // The rows are still those filled in above: Espandi() changes the selected node, not the
        // list. The text before "Selected" follows the node, and here it is 5, the number of rows.
        click(3);
        QCOMPARE(w->sbarPanel(5)->text(), QStringLiteral("5 - Selected: Carla"));
        // The phone-memory page.
        w->Espandi("RUB_TEL");
        click(1);
        QCOMPARE(w->sbarPanel(5)->text(), QStringLiteral("12/100 - Selected: Anna"));

        // A key release takes the memory from the first row's name, the
        // first memory holding it: the SIM here, on the phone-memory page.
        QTest::keyClick(w->List1, Qt::Key_Down);
        QCOMPARE(w->sbarPanel(5)->text(), QStringLiteral("57/250 - Selected: Bruno"));
    }

    void clickEnablesTheButtonsOfTheSelection()
    {
        // Each block fills another page and clicks it with the buttons in a known state. Clicking
        // a second row with the opposite values shows that the state is set on each click and not
        // left from the one before.
        load(11);
        // The pages show their buttons, disabled until a row is clicked.
        for (int i : {10, 11, 13, 15, 39, 40, 42}) {
            // setVisible() and setEnabled(false) put every button in the same starting state, so a
            // button found enabled later was enabled by a click.
            w->toolbarButton(i)->setVisible(true);
            w->toolbarButton(i)->setEnabled(false);
        }
        // Address book: the four buttons, and the remembered entry.
        fill(ViewDettagliRI, {{"Anna", "+39333", "1", "0"}, {"Bruno", "", "2", "1"}, {"Carla", "0612", "3", "2"}});
        // Bruno's number column is empty: the button stays disabled, yet his entry is remembered.
        // Row 3 has a number and enables all four.
        click(2);
        QVERIFY(!w->toolbarButton(10)->isEnabled());
        // The cast is needed because QCOMPARE wants both sides to be of the same type. The same
        // goes for the other qint16 and quint8 casts here.
        QCOMPARE(SelectedEntryIndex, qint16(2));
        click(3);
        for (int i : {10, 11, 13, 15})
            QVERIFY2(w->toolbarButton(i)->isEnabled(), qPrintable(QString::number(i)));
        QCOMPARE(SelectedEntryIndex, qint16(3));
        // The phonebook leaves the remembered entry alone.
        fill(ViewRubrica, {{"Anna", "+39333", "SM", "1"}});
        click(1);
        QCOMPARE(SelectedEntryIndex, qint16(3));

        // Diverts: pressed when active, erase only with a number.
        fill(ViewTrasferimenti, {{"Voice", "Yes", "+39333", "20"}, {"Fax", "No", "", ""}});
        // Button 39 follows the second column: "Yes" leaves it pressed and "No" releases it.
        // Button 40 follows the number in the third: "+39333" enables it and the empty one in row
        // 2 disables it again.
        click(1);
        QVERIFY(w->toolbarButton(39)->isEnabled() && w->toolbarButton(39)->isChecked());
        QVERIFY(w->toolbarButton(40)->isEnabled());
        click(2);
        QVERIFY(w->toolbarButton(39)->isEnabled() && !w->toolbarButton(39)->isChecked());
        QVERIFY(!w->toolbarButton(40)->isEnabled());
        // Locks: pressed when active.
        fill(ViewBlocchi, {{"SIM lock", "Yes", ""}, {"Phone lock", "No", ""}});
        click(1);
        QVERIFY(w->toolbarButton(42)->isEnabled() && w->toolbarButton(42)->isChecked());
        click(2);
        QVERIFY(!w->toolbarButton(42)->isChecked());

        // The SMS list matches its commands even when empty.
        fill(ViewSMS, {});
        // A fixed point on the blank viewport, as rowCentre() needs a row to aim at.
        QTest::mouseClick(w->List1->viewport(), Qt::LeftButton, {}, QPoint(20, 20));
        QCOMPARE(calls, (QStringList{"SetCmdSMS"}));
    }

    // --- Double click -----------------------------------------------------------

    void doubleClick_data()
    {
        // `node` is the tree node selected before the list is filled, and `keys` are the hidden
        // row keys, which only some pages use. `row` counts from 1, and `expected` holds the calls
        // as Shell::describe() writes them. An empty list there means that the double click must
        // ask for nothing.
        QTest::addColumn<int>("view");
        QTest::addColumn<QString>("node");
        QTest::addColumn<QList<QStringList>>("rows");
        QTest::addColumn<QStringList>("keys");
        QTest::addColumn<int>("row");
        QTest::addColumn<QStringList>("expected");
        const QList<QStringList> summary{{"Service center", "+39"}, {"Received messages", "3"}, {"Sent messages", "1"},
                                         {"Unsent messages", "0"}, {"Archive", "9"}};
        // The first row of the summary is the service centre, so the argument is the row less 2:
        // row 2 gives ShowSMS(0) and row 5 gives ShowSMS(3).
        QTest::newRow("summary: received") << int(ViewSMSInfo) << "SMS" << summary << QStringList() << 2
                                           << QStringList{"ShowSMS(0)"};
        // The SMS page hands the archive over to the archive's page.
        QTest::newRow("summary: archive") << int(ViewSMSInfo) << "SMS" << summary << QStringList() << 5
                                          << QStringList{"ShowSMS(3)", "ShowSMSArchive(\"SMS\")"};
        QTest::newRow("summary: service centre does nothing") << int(ViewSMSInfo) << "SMS" << summary << QStringList()
                                                              << 1 << QStringList();
        const QList<QStringList> folder{{"Received"}, {"Missed"}, {"Dialled"}};
        // No leading row to skip here, so the argument is the row less 1: row 1 gives ShowList(0).
        // The divert folder further down counts the same way, row 3 giving ShowTrasferimenti(2).
        QTest::newRow("call-list folder") << int(ViewListFolder) << "LIST" << folder << QStringList() << 1
                                          << QStringList{"ShowList(0)"};
        // The text in the first column decides: a caller already shown by name has nothing to add.
        // Both rows have a number, so the number is not what makes the difference.
        QTest::newRow("call list: not in phonebook") << int(ViewList) << "LIST_MC"
                                                     << QList<QStringList>{{"Anna", "+39333"}, {"Not in phonebook", "+39444"}}
                                                     << QStringList() << 2 << QStringList{"AddListToRub(0)"};
        QTest::newRow("call list: a name does nothing") << int(ViewList) << "LIST_MC"
                                                        << QList<QStringList>{{"Anna", "+39333"}} << QStringList() << 1
                                                        << QStringList();
        // The page to open comes from the row's hidden key, not from its caption or position. Row
        // 2 has the key "VTODO", and that text is passed on as it stands.
        QTest::newRow("organiser summary") << int(ViewOrgInfo) << "ORG"
                                           << QList<QStringList>{{"Appointments", "2"}, {"Tasks", "1"}, {"Notes", "0"}}
                                           << QStringList{"VEVENT", "VTODO", "VNOTE"} << 2
                                           << QStringList{"ShowOrg(\"VTODO\")"};
        // The editor depends on both the node and the row. The same three rows open it under
        // SMS_IN and not under SMS_MMC, and a row with an empty sender does not open it even under
        // SMS_IN.
        QTest::newRow("SMS folder") << int(ViewSMS) << "SMS_IN" << smsRows(3) << QStringList() << 2
                                    << QStringList{"EditSMS"};
        QTest::newRow("phone-side archive: no editor") << int(ViewSMS) << "SMS_MMC" << smsRows(3) << QStringList() << 2
                                                       << QStringList();
        QTest::newRow("SMS without sender: no editor") << int(ViewSMS) << "SMS_IN"
                                                       << QList<QStringList>{{"1", "Hi", "", "", ""}} << QStringList() << 1
                                                       << QStringList();
        QTest::newRow("divert folder") << int(ViewTrasfFolder) << "TRASF"
                                       << QList<QStringList>{{"All"}, {"Busy"}, {"No reply"}, {"Not reachable"}}
                                       << QStringList() << 3 << QStringList{"ShowTrasferimenti(2)"};
        QTest::newRow("diverts") << int(ViewTrasferimenti) << "TRASF0" << QList<QStringList>{{"Voice", "Yes", "+39", "20"}}
                                 << QStringList() << 1 << QStringList{"EditTrasf(False)"};
        QTest::newRow("phonebook") << int(ViewRubrica) << "RUB_SIM" << QList<QStringList>{{"Anna", "+39333", "SM", "1"}}
                                   << QStringList() << 1 << QStringList{"EditRubrica"};
        // The 7 handed to the editor is read from the fourth column. The next case has no name and
        // an empty fourth column, as a row that holds a further number of the contact above, and
        // so must do nothing.
        QTest::newRow("address book") << int(ViewRubricaIndirizzi) << "RUB_MMC"
                                      << QList<QStringList>{{"Anna", "+39333", "1", "7"}} << QStringList() << 1
                                      << QStringList{"EditRubricaIndirizzi(7, True)"};
        QTest::newRow("address book: further number row") << int(ViewRubricaIndirizzi) << "RUB_MMC"
                                                          << QList<QStringList>{{"", "0612", "", ""}} << QStringList() << 1
                                                          << QStringList();
    }
    void doubleClick()
    {
        QFETCH(int, view);
        QFETCH(QString, node);
        QFETCH(QList<QStringList>, rows);
        QFETCH(QStringList, keys);
        QFETCH(int, row);
        QFETCH(QStringList, expected);
        // One model serves the whole table, so it has to offer every node named there. The check
        // of selectedKey() below makes a missing node fail at that point instead of as a puzzling
        // list of calls.
        load(22);
        w->Espandi(node);
        QCOMPARE(w->selectedKey(), node);
        fill(quint8(view), rows, keys);
        QTreeWidgetItem *item = w->List1->topLevelItem(row - 1);
        // Making a row current may itself set the window off, so the record is cleared after it
        // and holds the double click alone. The handler is called directly;
        // doubleClickOnAnEmptyList() goes through real mouse events.
        w->List1->setCurrentItem(item);
        calls.clear();
        w->List1_DblClick();
        QCOMPARE(calls, expected);
    }

    void doubleClickOnAnEmptyList()
    {
        // Through the list's own double click.
        load(5);
        fill(ViewBlocchi, {});
        // mouseDClick() also sends an ordinary press and release. The exact comparison shows that
        // these add no call on this page or on the phonebook page below.
        QTest::mouseDClick(w->List1->viewport(), Qt::LeftButton, {}, QPoint(30, 30));
        QCOMPARE(calls, QStringList{"CambiaBlocco"});
        fill(ViewRubrica, {});
        QTest::mouseDClick(w->List1->viewport(), Qt::LeftButton, {}, QPoint(30, 30));
        QCOMPARE(calls, QStringList());
    }

    // --- Keys ---------------------------------------------------------------------

    void keys_data()
    {
        // `selected` lists rows counted from 1, and its first entry also becomes the current row.
        // `popup` is the name of the menu that must be open afterwards, empty for none.
        QTest::addColumn<int>("view");
        QTest::addColumn<QList<QStringList>>("rows");
        QTest::addColumn<QList<int>>("selected");
        QTest::addColumn<int>("key");
        QTest::addColumn<QStringList>("expected");
        QTest::addColumn<QString>("popup");
        const QList<QStringList> pb{{"Anna", "+39333", "SM", "1"}, {"Bruno", "+39334", "SM", "2"}};
        const QList<QStringList> ab{{"Anna", "+39333", "1", "0"}, {"", "0612", "", ""}};
        // In the SMS cases the matching of the commands comes first, then what the key itself asks
        // for. Delete works on several rows, whereas Enter in the next two cases needs exactly
        // one.
        QTest::newRow("SMS: Delete deletes the selection") << int(ViewSMS) << smsRows(4) << QList<int>{1, 3}
                                                           << int(Qt::Key_Delete) << QStringList{"SetCmdSMS", "DelSMS"} << "";
        QTest::newRow("SMS: Enter with two rows opens nothing") << int(ViewSMS) << smsRows(4) << QList<int>{1, 3}
                                                                << int(Qt::Key_Return) << QStringList{"SetCmdSMS"} << "";
        QTest::newRow("SMS: Enter on one row edits") << int(ViewSMS) << smsRows(4) << QList<int>{3}
                                                     << int(Qt::Key_Return) << QStringList{"SetCmdSMS", "EditSMS"} << "";
        // The list moves its current row before the window acts on the key, so starting from row 2
        // the text asked for is that of row 3.
        QTest::newRow("SMS: Down shows the next text") << int(ViewSMS) << smsRows(4) << QList<int>{2}
                                                       << int(Qt::Key_Down) << QStringList{"SetCmdSMS", "ShowSMSTxt(3)"} << "";
        QTest::newRow("SMS: menu key") << int(ViewSMS) << smsRows(4) << QList<int>{2} << int(Qt::Key_Menu)
                                       << QStringList{"SetCmdSMS"} << "popSMS";
        QTest::newRow("phonebook: Insert adds") << int(ViewRubrica) << pb << QList<int>{1} << int(Qt::Key_Insert)
                                                << QStringList{"AddRubrica"} << "";
        QTest::newRow("phonebook: Delete deletes") << int(ViewRubrica) << pb << QList<int>{1, 2} << int(Qt::Key_Delete)
                                                   << QStringList{"DelRubrica"} << "";
        // Differs on purpose from the double click, which opens the editor on this same page. On
        // the diverts page below, Enter and double click ask for the same call.
        QTest::newRow("phonebook: Enter does nothing") << int(ViewRubrica) << pb << QList<int>{1} << int(Qt::Key_Return)
                                                       << QStringList() << "";
        QTest::newRow("phonebook: menu key") << int(ViewRubrica) << pb << QList<int>{1} << int(Qt::Key_Menu)
                                             << QStringList() << "popRub";
        // The details are asked for before the command. In the case of the nameless second row
        // they are still asked for, but the command after them is held back.
        QTest::newRow("address book: Insert adds") << int(ViewRubricaIndirizzi) << ab << QList<int>{1}
                                                   << int(Qt::Key_Insert)
                                                   << QStringList{"ShowDettagliRI", "AddRubricaIndirizzi"} << "";
        QTest::newRow("address book: Enter does nothing") << int(ViewDettagliRI) << ab << QList<int>{1}
                                                          << int(Qt::Key_Return) << QStringList{"ShowDettagliRI"} << "";
        QTest::newRow("address book: further number row stops") << int(ViewDettagliRI) << ab << QList<int>{2}
                                                                << int(Qt::Key_Delete) << QStringList{"ShowDettagliRI"}
                                                                << "";
        // There is no row to select here, so the command must not depend on a current item.
        QTest::newRow("locks: Enter toggles, also on an empty list") << int(ViewBlocchi) << QList<QStringList>()
                                                                     << QList<int>() << int(Qt::Key_Return)
                                                                     << QStringList{"CambiaBlocco"} << "";
        QTest::newRow("call-list folder: Enter") << int(ViewListFolder)
                                                 << QList<QStringList>{{"Received"}, {"Missed"}, {"Dialled"}}
                                                 << QList<int>{3} << int(Qt::Key_Return) << QStringList{"ShowList(2)"} << "";
        QTest::newRow("call list: menu key with a number") << int(ViewList) << QList<QStringList>{{"Anna", "+39333"}}
                                                           << QList<int>{1} << int(Qt::Key_Menu) << QStringList()
                                                           << "popListe";
        QTest::newRow("diverts: Enter") << int(ViewTrasferimenti) << QList<QStringList>{{"Voice", "No", "", ""}}
                                        << QList<int>{1} << int(Qt::Key_Return) << QStringList{"EditTrasf(False)"} << "";
        QTest::newRow("clock: nothing") << int(ViewDataOra) << QList<QStringList>{{"x"}} << QList<int>{1}
                                        << int(Qt::Key_Return) << QStringList() << "";
    }
    void keys()
    {
        QFETCH(int, view);
        QFETCH(QList<QStringList>, rows);
        QFETCH(QList<int>, selected);
        QFETCH(int, key);
        QFETCH(QStringList, expected);
        QFETCH(QString, popup);
        load(5);
        // The node stays the same for the whole table while the view changes, so the results show
        // that keys go by CurrentView. For the SMS cases it is also a node where the editor may
        // open.
        w->Espandi("SMS_IN");
        fill(quint8(view), rows);
        // The current row must be set first: making an item current replaces the selection, so
        // doing it later would drop the rows already added. For {1, 3} row 1 is made current and
        // row 3 is then added to it.
        for (int i = 0; i < selected.size(); ++i) {
            QTreeWidgetItem *item = w->List1->topLevelItem(selected.at(i) - 1);
            if (i == 0)
                w->List1->setCurrentItem(item);
            item->setSelected(true);
        }
        // The key needs the list to have the focus. The record is cleared after that, because a
        // change of focus can set off work of its own.
        w->List1->setFocus();
        calls.clear();
        QTest::keyClick(w->List1, Qt::Key(key));
        QCOMPARE(calls, expected);
        // Asked for in every case, also when no menu is expected, and it closes the menu that did
        // open before the window is deleted.
        QCOMPARE(openPopup(), popup);
    }

    // --- Column headers and widths ------------------------------------------------

    void columnClickSortsAndStoresTheSmsOrder()
    {
        load(5);
        // The date is column 4 counted from 1, and its sortable copy sits in the next column,
        // which is then hidden. Sorting starts on column 0 downwards, so message 3 is on top, and
        // the first date click must turn the list round.
        fill(ViewSMS, smsRows(3), {}, 4);
        w->List1->setColumnHidden(4, true);
        w->setListSorting(true, Shell::ListSort{0, 1});
        QCOMPARE(w->List1->topLevelItem(0)->text(0), QStringLiteral("3"));
        QHeaderView *header = w->List1->header();
        // The date column sorts by the hidden copy, ascending then descending.
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                          QPoint(header->sectionViewportPosition(3) + 5, header->height() / 2));
        QCOMPARE(w->listSort(), (Shell::ListSort{4, 0}));
        QCOMPARE(stored("SMS", "smsOrdC"), QStringLiteral("4"));
        QCOMPARE(stored("SMS", "smsOrd"), QStringLiteral("0"));
        QCOMPARE(w->List1->topLevelItem(0)->text(0), QStringLiteral("1"));
        // The handler counts columns from 1, so 4 is the date header clicked above. A second click
        // on the same column turns the direction from 0 to 1 and puts message 3 on top again.
        w->List1_ColumnClick(4);
        QCOMPARE(w->listSort(), (Shell::ListSort{4, 1}));
        QCOMPARE(AppSettings.smsOrdC, quint8(4));
        QCOMPARE(AppSettings.smsOrd, quint8(1));
        QCOMPARE(stored("SMS", "smsOrd"), QStringLiteral("1"));
        QCOMPARE(w->List1->topLevelItem(0)->text(0), QStringLiteral("3"));

        // Other pages sort without storing anything.
        SettingsStore::DeleteSetting(Modulo1::AppNameOf(PhoneModel), "SMS");
        fill(ViewList, {{"Bruno", "+39334"}, {"Anna", "+39333"}});
        // Starts on the other column and downwards, so both parts must change: a newly chosen
        // column begins ascending, {0, 0}, and does not inherit the old direction.
        w->setListSorting(true, Shell::ListSort{1, 1});
        w->List1_ColumnClick(1);
        QCOMPARE(w->listSort(), (Shell::ListSort{0, 0}));
        QCOMPARE(w->List1->topLevelItem(0)->text(0), QStringLiteral("Anna"));
        QCOMPARE(stored("SMS", "smsOrdC"), QString());
    }

    void secondColumnNeverSortsWithAnAddressBook_data()
    {
        QTest::addColumn<int>("model");
        QTest::newRow("S55") << 11;
        QTest::newRow("S45") << 5;
        QTest::newRow("C35") << 2;
    }
    void secondColumnNeverSortsWithAnAddressBook()
    {
        QFETCH(int, model);
        load(quint8(model));
        // Names and numbers run in opposite orders: sorted by name Anna is on top, sorted by
        // number Bruno is. The first row therefore tells which column was used.
        fill(ViewList, {{"Anna", "+39334"}, {"Bruno", "+39333"}});
        w->setListSorting(true, Shell::ListSort{0, 0});
        w->List1_ColumnClick(2);
        // The expected result is picked by the program's own test for an address book, not by a
        // column of the table. A model added to the table needs no expectation of its own.
        if (Modulo1::HasAddressBook()) {
            QCOMPARE(w->listSort(), (Shell::ListSort{0, 0}));
            QCOMPARE(w->List1->topLevelItem(0)->text(0), QStringLiteral("Anna"));
        } else {
            QCOMPARE(w->listSort(), (Shell::ListSort{1, 0}));
            QCOMPARE(w->List1->topLevelItem(0)->text(0), QStringLiteral("Bruno"));
        }
    }

    void leavingTheListStoresItsColumnWidths()
    {
        load(5);
        fill(ViewSMS, smsRows(2));
        const int widths[] = {40, 200, 120, 90};
        // Widths are set in pixels and stored multiplied by 15: 40 becomes 600 and 200 becomes
        // 3000. Both the key names and the array in AppSettings count from 1, hence the c + 1 in
        // the checks. The fifth column of these rows takes no part.
        for (int c = 0; c < 4; ++c)
            w->List1->setColumnWidth(c, widths[c]);
        // The widths are stored when the list loses the focus, so it must really have it first;
        // otherwise moving to the tree would set nothing off. Each page below repeats the same two
        // steps.
        w->List1->setFocus();
        QTRY_VERIFY(w->List1->hasFocus());
        w->D25Tree->setFocus();
        QTRY_VERIFY(w->D25Tree->hasFocus());
        for (int c = 0; c < 4; ++c) {
            QCOMPARE(stored("SMS", QStringLiteral("smsColW%1").arg(c + 1)), QString::number(widths[c] * 15));
            QCOMPARE(AppSettings.smsColW[c + 1], qint16(widths[c] * 15));
        }
        // The address book stores three under "RUB".
        fill(ViewRubricaIndirizzi, {{"Anna", "+39333", "1", "0"}});
        // Widths of 50 to 53 give 750, 765 and 780 for the three stored columns. The fourth is set
        // as well, so that its missing key shows it was left out and not merely unchanged.
        for (int c = 0; c < 4; ++c)
            w->List1->setColumnWidth(c, 50 + c);
        w->List1->setFocus();
        QTRY_VERIFY(w->List1->hasFocus());
        w->D25Tree->setFocus();
        QTRY_VERIFY(w->D25Tree->hasFocus());
        for (int c = 0; c < 3; ++c)
            QCOMPARE(stored("RUB", QStringLiteral("riColW%1").arg(c + 1)), QString::number((50 + c) * 15));
        QCOMPARE(stored("RUB", "riColW4"), QString());
        // Any other page stores nothing.
        SettingsStore::DeleteSetting(Modulo1::AppNameOf(PhoneModel), "RUB");
        fill(ViewRubrica, {{"Anna", "+39333", "SM", "1"}});
        w->List1->setFocus();
        QTRY_VERIFY(w->List1->hasFocus());
        w->D25Tree->setFocus();
        QTRY_VERIFY(w->D25Tree->hasFocus());
        QCOMPARE(stored("RUB", "riColW1"), QString());
    }

    // --- Mouse release and popups ---------------------------------------------------

    void rightClickOpensThePagesMenu()
    {
        load(11);
        // The merged phonebook page opens the number menu, even when empty.
        w->Espandi("RUB");
        fill(ViewInfo, {});
        QTest::mouseClick(w->List1->viewport(), Qt::RightButton, {}, QPoint(30, 30));
        // The Tag tells the menu's commands where the number comes from: -2 stands for the current
        // row of the merged list, while a click on a detail label stores that label's index.
        QCOMPARE(w->menu("popRIN")->property("Tag").toString(), QStringLiteral("-2"));
        QCOMPARE(openPopup(), QStringLiteral("popRIN"));
        // The identity page, also view 0, opens nothing.
        w->menu("popRIN")->setProperty("Tag", QString());
        w->Espandi("D25");
        // The view is still ViewInfo and the list still empty; just the node has changed, so the
        // node must be what decides between a menu and none.
        QTest::mouseClick(w->List1->viewport(), Qt::RightButton, {}, QPoint(30, 30));
        QCOMPARE(openPopup(), QString());

        // Address book: the group menu is rebuilt even when no menu opens.
        w->Espandi("RUB_MMC");
        fill(ViewRubricaIndirizzi, {{"Anna", "+39333", "1", "0"}, {"", "0612", "", ""}});
        click(2, {}, Qt::RightButton);
        QCOMPARE(calls, QStringList{"GeneraMenuCambioGruppo"});
        QCOMPARE(openPopup(), QString());
        click(1, {}, Qt::RightButton);
        QCOMPARE(openPopup(), QStringLiteral("popRub"));
        calls.clear();
        // A left click on the same row asks for the details and leaves the group menu alone. The
        // record was cleared just before, so the right clicks do not count.
        click(1);
        QCOMPARE(calls, QStringList{"ShowDettagliRI"});

        // A call list with a number.
        fill(ViewList, {{"Anna", "+39333"}, {"Private", ""}});
        click(2, {}, Qt::RightButton);
        QCOMPARE(openPopup(), QString());
        click(1, {}, Qt::RightButton);
        QCOMPARE(openPopup(), QStringLiteral("popListe"));

        // An SMS row without a sender: its text shows, no menu.
        w->Espandi("SMS_IN");
        // The message numbers 4 and 5 differ from the row positions 1 and 2, so ShowSMSTxt(4)
        // shows that the number in the first column is passed and not the row.
        fill(ViewSMS, {{"4", "Hi", "", "", ""}, {"5", "Ciao", "+39333", "", ""}});
        click(1, {}, Qt::RightButton);
        QCOMPARE(calls, (QStringList{"ShowSMSTxt(4)", "SetCmdSMS"}));
        QCOMPARE(openPopup(), QString());
        click(2, {}, Qt::RightButton);
        QCOMPARE(openPopup(), QStringLiteral("popSMS"));
    }

    // --- The SMS drag ------------------------------------------------------------------

    void dragPutsTheSelectionBack()
    {
        load(5);
        w->Espandi("SMS_IN");
        fill(ViewSMS, smsRows(6));
        click(1);
        click(3, Qt::ControlModifier);
        click(4, Qt::ControlModifier);
        QCOMPARE(selectedRows(), (QList<int>{1, 3, 4}));
        calls.clear();
        // Worked out before the press, because rowCentre() may scroll the list. Row 3 is part of
        // the selection; pressing it without a modifier would normally reduce the selection to
        // that row, which is why it has to be put back.
        const QPoint from = rowCentre(3);
        QTest::mousePress(w->List1->viewport(), Qt::LeftButton, {}, from);
        QTest::mouseMove(w->List1->viewport(), rowCentre(5));
        // The list's Tag holds the key of the folder the drag started from. noDragOffTheSmsList()
        // uses the same property to show that no drag began.
        QCOMPARE(w->List1->property("Tag").toString(), QStringLiteral("SMS_IN"));
        // The row where the drag began shows its text.
        QVERIFY(calls.contains("ShowSMSTxt(3)"));
        // The drag carries the source folder and the rows selected when it began.
        // (The drag object lives until the events run.)
        QDrag *drag = w->List1->findChild<QDrag *>();
        QVERIFY(drag);
        // Read before the waiting check below, which runs the event loop and with it the deletion
        // of the drag object. decodeSmsDrag() gives a result that may be empty, so it is verified
        // before its fields are used.
        const auto payload = Shell::decodeSmsDrag(drag->mimeData()->data(Shell::SmsDragMimeType));
        QVERIFY(payload);
        QCOMPARE(payload->sourceKey, QStringLiteral("SMS_IN"));
        QCOMPARE(payload->numbers, (QList<int>{1, 3, 4}));
        // Waits for the drag timer to stop, so that the release and the last check see the list
        // after the drag and not in the middle of it.
        QTRY_VERIFY(!w->TimerDrag->isActive());
        QTest::mouseRelease(w->List1->viewport(), Qt::LeftButton, {}, rowCentre(5));
        QCOMPARE(selectedRows(), (QList<int>{1, 3, 4}));
    }

    void noDragOffTheSmsList_data()
    {
        // Each case breaks one condition and keeps the others: the button, the view or the node.
        // The drag test above has all three right and does start.
        QTest::addColumn<int>("view");
        QTest::addColumn<QString>("node");
        QTest::addColumn<int>("button");
        QTest::newRow("right button") << int(ViewSMS) << "SMS_IN" << int(Qt::RightButton);
        QTest::newRow("phonebook page") << int(ViewRubrica) << "RUB_SIM" << int(Qt::LeftButton);
        QTest::newRow("phone-side archive") << int(ViewSMS) << "SMS_MMC" << int(Qt::LeftButton);
    }
    void noDragOffTheSmsList()
    {
        QFETCH(int, view);
        QFETCH(QString, node);
        QFETCH(int, button);
        load(22);
        w->Espandi(node);
        fill(quint8(view), smsRows(4));
        // A marker that a drag would overwrite with the source folder. Finding it unchanged shows
        // that none was begun, even for a moment.
        w->List1->setProperty("Tag", QStringLiteral("none"));
        QTest::mousePress(w->List1->viewport(), Qt::MouseButton(button), {}, rowCentre(1));
        QTest::mouseMove(w->List1->viewport(), rowCentre(3));
        QVERIFY(!w->TimerDrag->isActive());
        QCOMPARE(w->List1->property("Tag").toString(), QStringLiteral("none"));
        QTest::mouseRelease(w->List1->viewport(), Qt::MouseButton(button), {}, rowCentre(3));
        // The result is of no interest here: a right button release can open the SMS menu, and
        // this closes it.
        openPopup();
    }

    // --- Menus and shortcuts --------------------------------------------------------

    void searchPresetsItsBoxesByPage_data()
    {
        QTest::addColumn<int>("view");
        QTest::addColumn<QString>("expected");
        QTest::newRow("SMS list: SMS and disk archive") << int(ViewSMS) << "ShowSearch(6)";
        QTest::newRow("clock: none, still opens") << int(ViewDataOra) << "ShowSearch(0)";
    }
    void searchPresetsItsBoxesByPage()
    {
        QFETCH(int, view);
        QFETCH(QString, expected);
        load(5);
        // Set directly, without filling the list: the boxes to tick depend on the view alone, even
        // on a page that gives none.
        CurrentView = quint8(view);
        // Shortcuts reach only the active window, so each test that sends one makes sure of that
        // first.
        QApplication::setActiveWindow(w);
        QVERIFY(QTest::qWaitForWindowActive(w));
        QTest::keyClick(w, Qt::Key_F3);
        QCOMPARE(calls, QStringList{expected});
    }

    void exitShortcutClosesTheWindow()
    {
        load(5);
        QApplication::setActiveWindow(w);
        QVERIFY(QTest::qWaitForWindowActive(w));
        QTest::keyClick(w, Qt::Key_F4, Qt::ControlModifier);
        QTRY_VERIFY(!w->isVisible());
        // The exit ran: the placement is stored.
        QVERIFY(!stored("General", "W").isEmpty());
    }

    void powerOffClosesTheLink_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<bool>("answers");
        QTest::newRow("serial, phone answers") << int(LinkFixture::Kind::Serial) << true;
        QTest::newRow("serial, phone silent") << int(LinkFixture::Kind::Serial) << false;
        QTest::newRow("socket, phone answers") << int(LinkFixture::Kind::Socket) << true;
        QTest::newRow("socket, phone silent") << int(LinkFixture::Kind::Socket) << false;
    }
    void powerOffClosesTheLink()
    {
        QFETCH(int, kind);
        QFETCH(bool, answers);
        load(5);
        LinkFixture::PhoneOnLink link{LinkFixture::Kind(kind)};
        QVERIFY(link.open());
        // The link is opened by the fixture and not by the connect command, so the flags that
        // connecting would set are set by hand.
        Connected = true;
        LinkIdle = true;
        // The scripted reply has the phone's own notice and then OK. In the silent case nothing
        // comes back, and the link must still be closed within the time QTRY_VERIFY allows.
        if (answers)
            link.phone.script("AT^SMSO", "\r\n^SMSO: MS OFF\r\n\r\nOK\r\n");
        else
            link.phone.setSilent(true);
        // The item is enabled by the connect handshake.
        w->menuItem("mnuTSpegni")->setEnabled(true);
        QApplication::setActiveWindow(w);
        QVERIFY(QTest::qWaitForWindowActive(w));
        QTest::keyClick(w, Qt::Key_F12, Qt::ControlModifier);
        QTRY_VERIFY(!Link::PortaAperta());
        QVERIFY(!Connected);
        // Compared as a whole list: whether the phone answers or not, it gets the power-off
        // command once and nothing besides.
        QCOMPARE(link.phone.receivedLines(), QList<QByteArray>{"AT^SMSO"});
    }

    void disconnectShortcut()
    {
        load(5);
        LinkFixture::PhoneOnLink link{LinkFixture::Kind::Socket};
        QVERIFY(link.open());
        Connected = true;
        // A disabled action ignores its shortcut, so the item is enabled by hand as the connection
        // was made outside the window.
        w->menuItem("mnuTDisc")->setEnabled(true);
        QApplication::setActiveWindow(w);
        QVERIFY(QTest::qWaitForWindowActive(w));
        QTest::keyClick(w, Qt::Key_F5, Qt::ControlModifier);
        QTRY_VERIFY(!Link::PortaAperta());
        QVERIFY(!Connected);
        // Again with the link already closed: nothing happens.
        QTest::keyClick(w, Qt::Key_F5, Qt::ControlModifier);
        QVERIFY(!Link::PortaAperta());
        // Disconnecting just closes the port. Unlike power off, it sends the phone nothing, and
        // neither does the second try.
        QVERIFY(link.phone.receivedLines().isEmpty());
    }

    void normaliseAsksAndAlwaysReminds_data()
    {
        QTest::addColumn<int>("item");
        QTest::addColumn<int>("answer");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("item 0, Yes") << 0 << int(Prompts::Yes) << QStringList{"TogliZeriRub(False)"};
        QTest::newRow("item 0, No") << 0 << int(Prompts::No) << QStringList();
        QTest::newRow("item 1, Yes") << 1 << int(Prompts::Yes) << QStringList{"TogliZeriRub(True)"};
        QTest::newRow("item 1, No") << 1 << int(Prompts::No) << QStringList();
    }
    void normaliseAsksAndAlwaysReminds()
    {
        QFETCH(int, item);
        QFETCH(int, answer);
        QFETCH(QStringList, expected);
        load(5);
        // A prefix chosen for this test; seeing (+41) in the question shows that the text is built
        // from the setting in force.
        HomePrefix = QStringLiteral("+41");
        Prompts::ScriptedPrompts prompts;
        // One answer for two boxes: the first asks Yes or No, while the second is a notice that
        // needs no choice.
        prompts.answers << Prompts::Answer(answer);
        w->menuItem("mnuRubNorm", item)->setEnabled(true);
        w->menuItem("mnuRubNorm", item)->trigger();
        QCOMPARE(calls, expected);
        // Two boxes are expected after No as well: refusing skips the command but not the reminder
        // that follows it.
        QCOMPARE(prompts.shown.size(), 2);
        const QString question = item == 0
            ? QStringLiteral("International prefix (+41) will be added to valid numbers,\nand the 0 will be removed "
                             "from mobile numbers.\nProceed?")
            : QStringLiteral("Sar\u00e0 tolto lo 0 dal prefisso dei cellulari (03xxyyyyyyy => 3xxyyyyyyy).\r\n"
                             "Si desidera procedere?");
        QCOMPARE(prompts.shown.at(0).text, question);
        QCOMPARE(prompts.shown.at(0).buttons, Prompts::Buttons::YesNo);
        QCOMPARE(prompts.shown.at(0).icon, Prompts::Icon::Question);
        QCOMPARE(prompts.shown.at(1).text, Txt(834));
        QCOMPARE(prompts.shown.at(1).icon, Prompts::Icon::Information);
        for (const auto &shown : prompts.shown)
            QCOMPARE(shown.title, QStringLiteral("Marenta S45"));
    }

    void menuItemsRunTheirCommands_data()
    {
        // `index` picks an item from a numbered group, and -1 is used for an item that stands
        // alone. `view` and `node` set the page the command starts from, and `selectedAfter` is
        // the node that must be selected once it has run.
        QTest::addColumn<QString>("item");
        QTest::addColumn<int>("index");
        QTest::addColumn<int>("view");
        QTest::addColumn<QString>("node");
        QTest::addColumn<bool>("connected");
        QTest::addColumn<QStringList>("expected");
        QTest::addColumn<QString>("selectedAfter");
        QTest::newRow("SIM phonebook selects its node") << "mnuRubVSIM" << -1 << 0 << "D25" << false
                                                        << QStringList{"ShowRubrica(0)"} << "RUB_SIM";
        QTest::newRow("received SMS") << "mnuSMSVM" << 0 << 0 << "D25" << false << QStringList{"ShowSMS(0)"} << "SMS_IN";
        // The summary page selects its own node.
        QTest::newRow("read SMS again") << "mnuSMSRic" << -1 << 0 << "D25" << true
                                        << QStringList{"ReadSmscAddress", "ReadSmsMemory", "ShowSMSInfo"} << "SMS";
        QTest::newRow("read the address book again") << "mnuRubRic" << -1 << 15 << "RUB_MMC" << true
                                                     << QStringList{"ShowRubricaCompleta"} << "RUB_MMC";
        // Saving to the SIM needs a connected phone, from the menu bar and from the popup alike.
        // The same item with the link up, in the next case, asks for SalvaSMS(0).
        QTest::newRow("save to SIM disconnected: nothing") << "mnuSMSSalvaS" << -1 << 2 << "SMS_IN" << false
                                                           << QStringList() << "SMS_IN";
        QTest::newRow("save to SIM connected") << "mnuSMSSalvaS" << -1 << 2 << "\\in" << true
                                               << QStringList{"SalvaSMS(0)"} << "\\in";
        QTest::newRow("popup save to SIM disconnected") << "popSSS" << -1 << 2 << "\\in" << false << QStringList()
                                                        << "\\in";
        QTest::newRow("save from the phone-side archive") << "mnuSMSSalvaA" << -1 << 2 << "SMS_MMC" << true
                                                          << QStringList{"SalvaSMS(2)"} << "SMS_MMC";
        QTest::newRow("save to disk") << "popSSA" << -1 << 2 << "SMS_IN" << true << QStringList{"SalvaSMS(0)"}
                                      << "SMS_IN";
        QTest::newRow("address-book sync on an address-book model") << "mnuRubSRI" << -1 << 0 << "RUB" << false
                                                                    << QStringList{"SyncRubInd"} << "RUB";
        QTest::newRow("read call lists") << "mnuLRic" << -1 << 5 << "LIST" << true
                                         << QStringList{"ReadCallList(0)", "ReadCallList(1)", "ReadCallList(2)",
                                                        "ShowListFolder"}
                                         << "LIST";
        // One menu item with two meanings, chosen by the view: view 4 edits a phonebook row, view
        // 15 a contact. The 9 in the next case comes from the fourth column of the first row.
        QTest::newRow("edit from the phonebook menu") << "popREdit" << -1 << 4 << "RUB_SIM" << false
                                                      << QStringList{"EditRubrica"} << "RUB_SIM";
        QTest::newRow("edit a contact") << "popREdit" << -1 << 15 << "RUB_MMC" << false
                                        << QStringList{"EditRubricaIndirizzi(9, True)"} << "RUB_MMC";
        QTest::newRow("delete a contact") << "popRDel" << -1 << 15 << "RUB_MMC" << false
                                          << QStringList{"DelRubricaIndirizzi"} << "RUB_MMC";
        QTest::newRow("group of a contact") << "popRGrp" << 0 << 15 << "RUB_MMC" << false
                                            << QStringList{"CambiaGruppoRubInd(0)"} << "RUB_MMC";
        // The fourth item, index 3, passes 2, so the position in the menu is not what the command
        // receives.
        QTest::newRow("move to the phone memory") << "popRMove" << 3 << 15 << "RUB_MMC" << false
                                                  << QStringList{"SpostaRubInd(2)"} << "RUB_MMC";
        // The new-message commands show the page again after the composer.
        QTest::newRow("SMS to a row") << "popRSMS" << -1 << 4 << "RUB_SIM" << false
                                      << QStringList{"InviaSMS(True, False, -1, \"\")", "ShowRubrica(0)"} << "RUB_SIM";
        QTest::newRow("new SMS") << "mnuSMSNew" << -1 << 2 << "SMS_IN" << false
                                 << QStringList{"InviaSMS(False, True, -1, \"\")", "ShowSMS(0)"} << "SMS_IN";
        QTest::newRow("save three as text") << "popSSFile" << 0 << 2 << "SMS_IN" << false
                                            << QStringList{"SalvaSMSFileTxt(3)"} << "SMS_IN";
        QTest::newRow("save as CSV") << "popSSFile" << 1 << 2 << "SMS_IN" << false << QStringList{"SalvaSMSFileCsv"}
                                     << "SMS_IN";
        QTest::newRow("alarm switch") << "mnuCAtt" << -1 << 8 << "D25" << false << QStringList{"AttivaProm"} << "D25";
        QTest::newRow("no command") << "mnuLSta" << -1 << 8 << "D25" << false << QStringList() << "D25";
    }
    void menuItemsRunTheirCommands()
    {
        QFETCH(QString, item);
        QFETCH(int, index);
        QFETCH(int, view);
        QFETCH(QString, node);
        QFETCH(bool, connected);
        QFETCH(QStringList, expected);
        QFETCH(QString, selectedAfter);
        load(11);
        w->Espandi(node);
        // One set of rows serves every command: a name, a number and a 9 in the fourth column for
        // the contact commands. All three rows are selected, which is where the 3 of
        // SalvaSMSFileTxt(3) comes from.
        fill(quint8(view), {{"1", "Anna", "+39333", "9"}, {"2", "Bruno", "+39334", "9"}, {"3", "Carla", "", "9"}});
        // Current first, then the selection, as making a row current would reduce it to that row.
        // The record is not cleared afterwards, so the exact comparison also shows that selecting
        // rows from code asks for nothing.
        w->List1->setCurrentItem(w->List1->topLevelItem(0));
        for (int r = 0; r < 3; ++r)
            w->List1->topLevelItem(r)->setSelected(true);
        Connected = connected;
        // The copy into another store asks first; declined, it copies nothing.
        Prompts::ScriptedPrompts prompts;
        // The opening bracket belongs to the match: without it SalvaSMSFileTxt and SalvaSMSFileCsv
        // would match as well and get an answer queued for a question they do not ask.
        if (expected.value(0).startsWith(QLatin1String("SalvaSMS("))) {
            prompts.answers << Prompts::No;
            DiskArchiveLoaded = FlexArchiveLoaded = SmsTableLoaded = true;   // nothing to load first
        }
        QAction *action = w->menuItem(item, index);
        QVERIFY(action);
        // trigger() does nothing on a disabled action, and some of these items start disabled. The
        // cases that expect no call are thus held back by the command itself and not by the menu.
        action->setEnabled(true);
        action->trigger();
        QCOMPARE(calls, expected);
        QCOMPARE(w->selectedKey(), selectedAfter);
    }

    void readingThePhonebooksAgain()
    {
        load(11);
        // All flags start as loaded, so a cleared flag can only come from the command. Cleared
        // flags make the memories count as unread the next time they are wanted.
        PbLoaded.fill(true);
        w->Espandi("RUB_SIM");
        w->menuItem("mnuRubRic")->setEnabled(true);
        w->menuItem("mnuRubRic")->trigger();
        for (bool loaded : PbLoaded)
            QVERIFY(!loaded);
        QCOMPARE(calls, QStringList{"ShowRubricaCompleta"});
        // On the address-book node only the address book is read again.
        PbLoaded.fill(true);
        // Same item, same flags, another node: the flags must now stay set, so the node decides
        // how much is read again.
        w->Espandi("RUB_MMC");
        w->menuItem("mnuRubRic")->trigger();
        for (bool loaded : PbLoaded)
            QVERIFY(loaded);
    }

    void connectAndDisconnectShortcuts()
    {
        load(5);
        LinkFixture::PhoneOnLink link{LinkFixture::Kind::Serial};
        IrDAMode = 0;
        // Here the window opens the port itself, so its serial port is pointed at the fixture's
        // pseudo-terminal instead of calling link.open(). The fixture has to outlive the whole
        // sequence.
        Link::MSComm1().setDevicePath(link.pty->slavePath());
        QTest::keyClick(w, Qt::Key_F5);
        QVERIFY(w->PortaAperta());
        // The connect command toggles: F5 again closes the link.
        QTest::keyClick(w, Qt::Key_F5);
        QVERIFY(!w->PortaAperta());
        // Open again, and closed with Ctrl+F5 (enabled once connected).
        QTest::keyClick(w, Qt::Key_F5);
        QVERIFY(w->PortaAperta());
        w->menuItem("mnuTDisc")->setEnabled(true);
        QTest::keyClick(w, Qt::Key_F5, Qt::ControlModifier);
        QVERIFY(!w->PortaAperta());
    }

    void notificationMarkFollowsTheOutcome()
    {
        load(5);
        QAction *item = w->menuItem("mnuSMSNotifica");
        item->setEnabled(true);
        QVERIFY(!item->isChecked());
        item->trigger();
        // The indication command is not part of the program here: it fails,
        // and the mark stays as it was.
        QCOMPARE(calls, QStringList{"SetNewSmsIndication(True)"});
        QVERIFY(!item->isChecked());
        // The mark is set by hand, since the command cannot succeed here and so would not set it.
        // The argument is the opposite of the mark, so the second trigger must ask for False.
        item->setChecked(true);
        calls.clear();
        item->trigger();
        QCOMPARE(calls, QStringList{"SetNewSmsIndication(False)"});
        QVERIFY(item->isChecked());
    }

    void languageSwitchKeepsThePage()
    {
        load(5);
        w->Espandi("SMS_OUT");
        // Kept to compare addresses: the same pointer means the tree was left alone, another one
        // that it was rebuilt. After the rebuild it must not be followed, as its item is gone.
        QTreeWidgetItem *before = w->nodeOf("SMS_OUT");
        // Has to be armed before the menu item is triggered: the dialog is modal, so trigger()
        // returns only once the dialog is closed. The timer fires inside the dialog's own loop and
        // answers it there.
        auto answer = [](int language) {
            QTimer::singleShot(0, [language] {
                auto *dialog = qobject_cast<frmLang *>(QApplication::activeModalWidget());
                QVERIFY(dialog);
                dialog->optLang[language]->setChecked(true);
                dialog->Command1->click();
            });
        };
        // The same language: nothing is rebuilt.
        answer(StringTable::English);
        w->menuItem("mnuOLingua")->trigger();
        QCOMPARE(LangBase, StringTable::BaseOf(StringTable::English));
        QCOMPARE(w->nodeOf("SMS_OUT"), before);
        QCOMPARE(calls, QStringList());

        // Another: captions and tree in Italian, the page on show again.
        answer(StringTable::Italian);
        w->menuItem("mnuOLingua")->trigger();
        QCOMPARE(LangBase, StringTable::BaseOf(StringTable::Italian));
        // The items are new, so the page is found again by its key and not by its item. The
        // expected call, ShowSMS(1), is asked for once and belongs to SMS_OUT.
        QCOMPARE(w->selectedKey(), QStringLiteral("SMS_OUT"));
        QVERIFY(w->nodeOf("SMS_OUT") != before);
        QCOMPARE(w->nodeOf("SMS_OUT")->text(0), StringTable::Text(43, StringTable::Italian));
        QVERIFY(w->menuItem("mnuTAltro")->isVisible());
        QCOMPARE(calls, QStringList{"ShowSMS(1)"});
    }

    // --- Toolbar ---------------------------------------------------------------------

    void toolbarClicksRunTheirCommands()
    {
        load(5);
        // The save button is shared between pages, and the view decides what it saves: with this
        // one it asks for SalvaMidi.
        CurrentView = ViewMidi;
        // Made visible because the clicks go to the buttons' own widgets, which have to be on show
        // to take them.
        for (int i : {29, 42, 44})
            w->toolbarButton(i)->setVisible(true);
        QTest::mouseClick(w->Toolbar1->widgetForAction(w->toolbarButton("pSalvaLogo")), Qt::LeftButton);
        QCOMPARE(calls, QStringList{"SalvaMidi"});
        // The lock button shows the lock's state; a click does not latch it.
        fill(ViewBlocchi, {{"SIM lock", "Yes", ""}});
        click(1);
        QAction *lock = w->toolbarButton("pBlocca");
        QVERIFY(lock->isChecked());
        calls.clear();
        // Clicking a button that can be pressed flips it by itself, so the window must set it back
        // to the lock's state. It is pressed before and must be pressed after.
        QTest::mouseClick(w->Toolbar1->widgetForAction(lock), Qt::LeftButton);
        QCOMPARE(calls, QStringList{"CambiaBlocco"});
        QVERIFY(lock->isChecked());
        // The network button passes its state after the click. (The lock
        // toggle above showed the locks page again, which hides it.)
        w->toolbarButton("pSelRete")->setVisible(true);
        calls.clear();
        QTest::mouseClick(w->Toolbar1->widgetForAction(w->toolbarButton("pSelRete")), Qt::LeftButton);
        QTest::mouseClick(w->Toolbar1->widgetForAction(w->toolbarButton("pSelRete")), Qt::LeftButton);
        QCOMPARE(calls, (QStringList{"ShowSelRete(1)", "ShowSelRete(0)"}));
    }

    void toolbarTooltipComesAndGoes()
    {
        load(5);
        QWidget *connect = w->Toolbar1->widgetForAction(w->toolbarButton(2));
        QVERIFY(!w->TIPBox->isVisible());
        // Counted in the window's own ticks (a busy machine makes a tick
        // late, never early): shown at the first, gone two ticks later.
        int ticks = 0;
        int shownAtTick = -1;
        int hiddenAtTick = -1;
        // Declared after the counters and used as the receiver, so the connection is cut before
        // they go out of scope. This holds when a check ends the test early too; the window and
        // its timer live on until cleanup().
        QObject context;
        // Connected after the window's own handler, and direct connections run in the order they
        // were made. Each count therefore sees the box as that tick has left it.
        QObject::connect(w->TIPTimer, &QTimer::timeout, &context, [&] {
            ++ticks;
            if (shownAtTick < 0 && w->TIPBox->isVisible())
                shownAtTick = ticks;
            else if (shownAtTick >= 0 && hiddenAtTick < 0 && !w->TIPBox->isVisible())
                hiddenAtTick = ticks;
        });
        QElapsedTimer clock;
        clock.start();
        QTest::mouseMove(connect, QPoint(connect->width() / 3, connect->height() / 2));
        QCOMPARE(w->toolTipState().stateText(), QStringLiteral("WAITSHOW"));
        QCOMPARE(w->TIPLabel->text(), QStringLiteral("Connect"));
        QTRY_VERIFY_WITH_TIMEOUT(w->TIPBox->isVisible(), 10000);
        const qint64 shownAfter = clock.elapsed();
        // Both time checks are lower limits, because a busy machine can only lengthen the waits.
        // The exact sequence is checked through the tick numbers instead, and 10 seconds is just
        // the point where the test gives up.
        QVERIFY2(shownAfter >= 400, qPrintable(QString::number(shownAfter)));
        QCOMPARE(shownAtTick, 1);
        QVERIFY(w->TIPBox->y() >= w->Toolbar1->geometry().bottom());
        QTRY_VERIFY_WITH_TIMEOUT(!w->TIPBox->isVisible(), 10000);
        const qint64 hiddenAfter = clock.elapsed() - shownAfter;
        QVERIFY2(hiddenAfter >= 800, qPrintable(QString::number(hiddenAfter)));
        // Shown at tick 1 and hidden at tick 3. The timer must then be stopped, or it would go on
        // ticking with nothing to show.
        QCOMPARE(hiddenAtTick - shownAtTick, 2);
        QVERIFY(!w->TIPTimer->isActive());
        QCOMPARE(w->toolTipState().stateText(), QStringLiteral("HIDE"));

        // A move over the list hides a shown tooltip at once.
        QTest::mouseMove(connect, QPoint(connect->width() / 2, connect->height() / 2));
        QTRY_VERIFY_WITH_TIMEOUT(w->TIPBox->isVisible(), 10000);
        // Checked straight after the move and without waiting, so the hiding cannot be the timer's
        // work. The state is still WAITHIDE, unlike the HIDE reached when the tooltip runs its
        // full time.
        QTest::mouseMove(w->List1->viewport(), QPoint(40, 40));
        QVERIFY(!w->TIPBox->isVisible());
        QCOMPARE(w->toolTipState().stateText(), QStringLiteral("WAITHIDE"));
    }

    // --- Detail labels -------------------------------------------------------------------

    void numberLabelsOpenTheNumberMenu()
    {
        load(11);
        w->labRI[3]->setText(QStringLiteral("+393331234567"));
        // A lone "-" is how an empty field is shown, so clicking it must open nothing.
        w->labRI[1]->setText(QStringLiteral("-"));
        w->labRI_Click(1);
        QCOMPARE(openPopup(), QString());
        w->labRI_Click(3);
        // The index of the clicked label is left in the menu's Tag, where the menu's commands find
        // it later.
        QCOMPARE(w->menu("popRIN")->property("Tag").toString(), QStringLiteral("3"));
        QCOMPARE(openPopup(), QStringLiteral("popRIN"));
    }

    void numberMenuActsOnTheLabelsNumber()
    {
        load(11);
        w->Espandi("RUB_MMC");
        fill(ViewDettagliRI, {{"Anna", "+39333", "1", "0"}});
        w->List1->setCurrentItem(w->List1->topLevelItem(0));
        w->labRI[2]->setText(QStringLiteral("0612345"));
        w->labRI[4]->setText(QStringLiteral("0698  -  0699"));
        // The click chooses the number and opens the menu. Closing the menu leaves the Tag in
        // place, so the items can then be triggered one after the other on the same label.
        w->labRI_Click(2);
        openPopup();
        w->menuItem("popRINSMS")->trigger();
        w->menuItem("popRINCall")->trigger();
        // The two commands are told different things: the message gets the label's index, 2, and
        // the call gets the number itself.
        QCOMPARE(calls, (QStringList{"InviaSMS(False, False, 2, \"\")", "ChiamaNumero(\"0612345\")"}));
        calls.clear();
        // This label holds two numbers joined by a spaced dash. The call takes the first, "0698",
        // without the blanks around the dash.
        w->labRI_Click(4);
        openPopup();
        w->menuItem("popRINCall")->trigger();
        QCOMPARE(calls, QStringList{"ChiamaNumero(\"0698\")"});

        // From the merged list: the row's number.
        calls.clear();
        w->Espandi("RUB");
        fill(ViewInfo, {{"Bruno", "+39334", "SM", "3"}, {"Carla", "+39335", "Flex", "12"}});
        w->List1->setCurrentItem(w->List1->topLevelItem(0));
        // The right click stores -2 in the Tag. The message command passes that on and the page is
        // asked for again after the composer; the call command is the plain one for a row and
        // carries no number.
        QTest::mouseClick(w->List1->viewport(), Qt::RightButton, {}, rowCentre(1));
        openPopup();
        w->menuItem("popRINSMS")->trigger();
        w->menuItem("popRINCall")->trigger();
        QCOMPARE(calls, (QStringList{"InviaSMS(False, False, -2, \"\")", "ShowRubricaCompleta", "Chiama"}));
        // An address-book row of the merged page: the number picker. (The
        // new-message command showed the page again after the composer: the
        // rows are put back.)
        // The contact is the one the row carries (element 0 of the address
        // book), not the one its position column (12) would read as.
        calls.clear();
        fill(ViewInfo, {{"Bruno", "+39334", "SM", "3"}, {"Carla", "+39335", "Flex", "12"}});
        // These two roles mark the row as a contact: -1 for the memory, and 0 for its place in the
        // address book. There is no new right click, so the Tag is still the -2 from above.
        w->List1->topLevelItem(1)->setData(0, PhonebookList::MemoryRole, -1);
        w->List1->topLevelItem(1)->setData(0, PhonebookList::ContactRole, 0);
        w->List1->setCurrentItem(w->List1->topLevelItem(1));
        // Each command opens the number picker, which closeWindowsWhenOpened() cancels; the text
        // "SMS" or "CALL" tells the picker what the chosen number is for.
        w->menuItem("popRINSMS")->trigger();
        w->menuItem("popRINCall")->trigger();
        QCOMPARE(calls, (QStringList{"SelectNum(0, \"SMS\")", "SelectNum(0, \"CALL\")"}));
    }

    void mailAndWebLabelsOpenOnlyLinks_data()
    {
        // Label 7 holds the mail address and label 8 the web address; label 5 is there to show
        // that another label opens nothing. `opened` is the full list of links passed on.
        QTest::addColumn<int>("label");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("opened");
        QTest::newRow("mail") << 7 << "anna@example.org" << QStringList{"mailto:anna@example.org"};
        QTest::newRow("two mail addresses: the first") << 7 << "anna@example.org  -  a.r@example.com"
                                                       << QStringList{"mailto:anna@example.org"};
        QTest::newRow("mail field empty") << 7 << "-" << QStringList();
        // Mail keeps just the part before the question mark, whereas the web case below keeps its
        // query "?b=1".
        QTest::newRow("mail with parameters") << 7 << "anna@example.org?attach=/etc/passwd"
                                              << QStringList{"mailto:anna@example.org"};
        QTest::newRow("web host") << 8 << "www.example.org" << QStringList{"http://www.example.org"};
        QTest::newRow("web https") << 8 << "https://example.org/a?b=1" << QStringList{"https://example.org/a?b=1"};
        QTest::newRow("web field empty") << 8 << "-" << QStringList();
        QTest::newRow("a program is never started") << 8 << "/usr/bin/xterm" << QStringList();
        QTest::newRow("a local file is never opened") << 8 << "file:///etc/passwd" << QStringList();
        QTest::newRow("another scheme is never opened") << 8 << "javascript:alert(1)" << QStringList();
        QTest::newRow("company label does nothing") << 5 << "www.example.org" << QStringList();
    }
    void mailAndWebLabelsOpenOnlyLinks()
    {
        QFETCH(int, label);
        QFETCH(QString, text);
        QFETCH(QStringList, opened);
        load(11);
        // Local to the test, so the launcher is taken out again at the end, also after a failed
        // check.
        RecordingLauncher launcher;
        w->labRI[label]->setText(text);
        // A real click on the label, not a call of its handler, so the connection from label to
        // window is tested as well. No number menu may open for these labels.
        QTest::mouseClick(w->labRI[label], Qt::LeftButton);
        QCOMPARE(launcher.opened, opened);
        QCOMPARE(openPopup(), QString());
    }

    // --- Windows over the main window ---------------------------------------------------

    void launchersWhileDisconnectedOnlyClearTheTree()
    {
        load(22);
        for (const char *key : {"FLEX", "LOGO"}) {
            // init() left the program disconnected. Selecting the node must ask for nothing, since
            // the list compared at the end holds just one call for each NodeClick below.
            w->Espandi(QString::fromLatin1(key));
            QCOMPARE(w->selectedKey(), QString::fromLatin1(key));
            w->D25Tree_NodeClick(w->nodeOf(QString::fromLatin1(key)));
            // With no window opened, the selection is cleared so that the tree does not point at a
            // page that is not on show; the main window must stay visible and enabled.
            QCOMPARE(w->selectedKey(), QString());
            QVERIFY(w->isVisible() && w->isEnabled());
            QCOMPARE(CurrentView, quint8(ViewInfo));
        }
        QCOMPARE(calls, (QStringList{"ShowBrunvexor", "ShowLogo"}));
    }

    void windowOverTheMainWindowGivesItBack()
    {
        load(22);
        // Any value other than 0 will do: it shows that giving the window back also clears the
        // owner of the wait.
        WaitOwner = 11;
        auto *child = new QWidget;
        // The child has no parent and frees itself when it is closed, so the test must not touch
        // it after close().
        child->setAttribute(Qt::WA_DeleteOnClose);
        w->openOverMainWindow(child);
        QVERIFY(!w->isVisible());
        QVERIFY(!w->isEnabled());
        QVERIFY(child->isVisible());
        child->close();
        // Waits, because the return of the main window may need the event loop to run after the
        // child has closed. Enabled state, wait owner and activation are checked once it is
        // visible.
        QTRY_VERIFY(w->isVisible());
        QVERIFY(w->isEnabled());
        QCOMPARE(WaitOwner, quint8(0));
        QVERIFY(QTest::qWaitForWindowActive(w));
    }
};

// Provides main() with an application object and runs the private slots. The moc file is included
// below because the class with Q_OBJECT is defined in this source file and not in a header.
QTEST_MAIN(TestFrmMainCommands)
#include "tst_frm_main_commands.moc"
