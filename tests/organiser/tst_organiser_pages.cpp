// The organiser pages of the x55 and x65 phones in the main window,
// offscreen: the summary and the lists of appointments, tasks and notes
// (rows, sorting, buttons, menus, counts, with and without the phone);
// the new-item command (position, capacity, the editor of the kind); the
// send command with its confirmation; the task, note and appointment
// editors filled, checked, stored without the phone, and written through
// the IrMC store's writer (recorded here: the OBEX side installs the real
// one) with the menu-language switch sent to the simulated phone around
// appointments and tasks, and a failed write that puts the table back;
// and deleting from an organiser list.

#include "core/app_settings.h"
#include "core/model_tables.h"
#include "core/string_table.h"
#include "link/link_state.h"
#include "link/phone_identity.h"
#include "link/ui/frm_wait.h"
#include "link_fixture.h"
#include "obex_fixture.h"
#include "organiser/irmc_organiser_store.h"
#include "organiser/organiser_items.h"
#include "organiser/repeat_rules.h"
#include "organiser/ui/frm_appu.h"
#include "organiser/ui/frm_atti.h"
#include "organiser/ui/frm_cal.h"
#include "organiser/ui/frm_note.h"
#include "organiser_items_fixture.h"
#include "platform/app_paths.h"
#include "platform/sound.h"
#include "sound_recorder.h"
#include "platform/user_prompts.h"
#include "shell/installed_services.h"
#include "shell/ui/forms.h"
#include "shell/ui/frm_main.h"
#include "shell/view_code.h"
#include "main_window_events.h"
#include "test_support.h"
#include "codecs/hex_codec.h"
#include "link/wait_window.h"
#include "window_on_phone.h"

#include <QAction>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTimeEdit>
#include <QTimer>
#include <QTreeWidget>
#include <QCalendarWidget>
#include <QToolButton>
#include <QTest>

#include <functional>

using namespace OrganiserFixture;

namespace {

// Values for PhoneModel, passed in through load(). The note editor's limit is one thing that
// differs between them: noteEditorLimitAndCounter expects 150 characters for S55 and 160 for S65.
constexpr quint8 S55 = 11;
constexpr quint8 S65 = 22;

// The IrMC store's writer and deleter as the OBEX side would be asked:
// each call recorded with the item's luid at that moment; a write answers
// with a new luid, or fails as told.
struct StoreLog
{
    // The luid is copied out of the table before a successful write replaces it, so a test can
    // compare the old value with the new. The name is the entry's folder and file name joined by a
    // slash; an item without a luid gives a name such as telecom/cal/luid/.vcs.
    struct Call {
        int index;
        QString luid;
        QString name;
        // For a write this is the hook's last argument. For a delete it is set to true by the
        // recorder itself, so it tells a test nothing there.
        bool finish;
        // The empty default lets the delete recorder leave the object out of its initialiser.
        QByteArray object = {};
    };
    QList<Call> writes;
    QList<Call> deletes;
    // Table indices, not positions: fill() puts its first item at index 1, as index 0 of
    // OrganiserItems is taken even in an empty table.
    QList<int> failIndex; // these indices fail every write
    // Counts successful writes from 100: the first item written gets luid 100, the next 101. A
    // refused write uses up no number, so expected luids do not shift when a failure is added to a
    // test.
    int nextLuid = 100;

    // Both hooks capture this, so the log must stay at the same address while they are installed.
    // It does, as a member of the test class: init() assigns a fresh value into it instead of
    // replacing the object, and cleanup() resets the hooks.
    void install()
    {
        OrganiserHooks::WriteEntry = [this](int index, const OrganiserIrMC::Entry &entry, const QByteArray &object, bool,
                                            bool finish) {
            // Recorded before the failure is decided, so refused attempts are counted too; the
            // send test relies on this to see the second try.
            writes << Call{index, OrganiserItems.at(index).Luid, entry.luidFolder + u'/' + entry.name, finish, object};
            if (failIndex.contains(index))
                return false;
            // Stands for the phone's answer: the new luid goes straight into the table, where the
            // code that asked for the write and the tests find it.
            OrganiserItems[index].Luid = QString::number(nextLuid++);
            return true;
        };
        // The delete succeeds without touching the table. Taking the item out is left to the
        // window's delete command, which deleteFromAnOrganiserList checks by the table's size.
        OrganiserHooks::DeleteEntry = [this](int index, const OrganiserIrMC::Entry &entry, bool) {
            deletes << Call{index, OrganiserItems.at(index).Luid, entry.luidFolder + u'/' + entry.name, true};
            return true;
        };
    }
};

} // namespace

// Qt Test runs each private slot as a test, with init() before it and cleanup() after it; a slot
// ending in _data supplies rows instead. QObject has to stay the first base class, as moc demands
// with multiple inheritance. Helpers belong in the plain private section, or they would be run as
// tests.
class tst_organiser_pages : public QObject, private TestSupport::MainWindowOnPhone
{
    Q_OBJECT

private:
    StoreLog store;

    // The model and the language base are set before the tables are built and the form loads, so
    // both steps already find them. English is the default because the tests compare English
    // captions and messages.
    frmMain *load(quint8 model, int language = StringTable::English)
    {
        PhoneModel = model;
        LangBase = StringTable::BaseOf(language);
        Modulo1::InitTables();
        w = Forms::instance<frmMain>();
        w->Form_Load();
        w->resize(900, 600);
        return w;
    }

    // Needed where a test reads back the AT commands the phone received. Tests that look at
    // buttons or at the recorded writes just set Connected, since the hooks in StoreLog need no
    // link.
    void connectPhone()
    {
        link = std::make_unique<LinkFixture::PhoneOnLink>(LinkFixture::Kind::Serial);
        QVERIFY(link->open());
        Connected = true;
        LinkIdle = true;
    }

    // Keeps the order of arrival, so a test can check that one command came before another. It
    // reads through link, so connectPhone() must have run; clear the received lines first to leave
    // out those sent earlier.
    QStringList sent(const char *prefix) const
    {
        QStringList out;
        for (const QByteArray &line : link->phone.receivedLines())
            if (line.startsWith(prefix))
                out << QString::fromLatin1(line);
        return out;
    }

    // Takes columns counted from 1, while Qt counts from 0: column(1) reads text(0). The texts
    // come in displayed order, so a comparison also checks the sorting.
    QStringList column(int c) const
    {
        QStringList out;
        for (int i = 0; i < w->ListProm->topLevelItemCount(); ++i)
            out << w->ListProm->topLevelItem(i)->text(c - 1);
        return out;
    }

    void showPage(const char *node, const QString &kind)
    {
        w->Espandi(QString::fromLatin1(node));
        w->ShowOrg(kind);
    }

    bool enabled(int button) const { return w->toolbarButton(button)->isEnabled(); }
    bool menuOn(const char *name) const { return w->menuItem(QString::fromLatin1(name))->isEnabled(); }

    // Runs `command`, which opens an editor of class Editor and waits for
    // it; `act` works on it; it is cancelled afterwards if still open.
    template <class Editor>
    bool withEditor(const std::function<void()> &command, const std::function<void(Editor *)> &act, bool *stillOpen = nullptr)
    {
        bool opened = false;
        // Queued before the command runs, because the command does not return while the editor is
        // open. The editor's own event loop then fires the timer, and the lambda works on the
        // editor from inside that wait.
        QTimer::singleShot(0, this, [&] {
            // Null when no editor is open and also when the open one is of another class; in both
            // cases the action is skipped and withEditor() returns false.
            Editor *e = qobject_cast<Editor *>(OrganiserEditor::openEditor());
            // This has to come before any use of the captured locals: if the command opens no
            // editor, the timer can still be pending when withEditor() has returned.
            if (!e)
                return;
            opened = true;
            act(e);
            // An accepted OK has already closed the editor, so finding one here means that it
            // refused or that the action never confirmed. It must be rejected, or the command
            // would go on waiting and the test would hang. The caller's flag is only ever set to
            // true, so it has to start as false.
            if (OrganiserEditor *still = OrganiserEditor::openEditor()) {
                if (stillOpen)
                    *stillOpen = true;
                still->reject();
            }
        });
        command();
        return opened;
    }

private slots:
    void init()
    {
        // The table, the hooks and the weekday flags are global and would carry over from one test
        // to the next. The hooks are reset before store.install() further down; the other way
        // round, the recorder would be removed again.
        OrganiserTable::resetForTests();
        OrganiserHooks::resetForTests();
        startTest();
        // Sound is switched on so that tests can count the success sound, one per completed
        // command and none after a failure. The calendar is off unless a test turns it on.
        AppSettings.Sound = 1;
        AppSettings.ShowCal = 0;
        WeekdayFlags.fill(false);
        // The success sound is a file of the program folder.
        QFile(AppPaths::programFile(QStringLiteral("ok.wav"))).open(QIODevice::WriteOnly);
        // Drops the calls and failing indices of the previous test and starts the luids at 100
        // again, which the expected values depend on.
        store = StoreLog{};
        store.install();
        Connected = false;
        LinkIdle = true;
    }

    void cleanup()
    {
        // The editors are kept in the Forms slots between uses, so they are removed here to give
        // the next test newly built ones. Deleting a null pointer does nothing, so a test that
        // opened no editor needs no check.
        delete Forms::slot<frmAppu>().data();
        delete Forms::slot<frmAtti>().data();
        delete Forms::slot<frmNote>().data();
        delete Forms::slot<frmCal>().data();
        endTest();
        OrganiserHooks::resetForTests();
    }

    // --- The pages -----------------------------------------------------------------------

    void summaryWithoutPhoneOrItems()
    {
        load(S65);
        w->ShowOrgInfo();
        QCOMPARE(CurrentView, ViewOrgInfo);
        QCOMPARE(w->List1->topLevelItemCount(), 1);
        // With nothing read yet the summary shows one placeholder row instead of three zero
        // counts, which would wrongly say that the organiser is empty.
        QCOMPARE(w->List1->topLevelItem(0)->text(0), QStringLiteral("Unavailable"));
        QVERIFY(w->toolbarButton(4)->isVisible());
        QVERIFY(!enabled(4));
    }

    void summaryCountsAndReadsOnce()
    {
        load(S65);
        connectPhone();
        int reads = 0;
        // Plays the part of the phone: fills the table with one appointment and two tasks and
        // returns their number. The counter shows that opening the summary triggers the read.
        OrganiserHooks::ReadOrganiser = [&reads] {
            ++reads;
            fill({appointment(1, u"a"_qs, u"01/06/2005 10.00"_qs, u"01/06/2005 11.00"_qs), task(2, u"t"_qs), task(3, u"u"_qs)});
            return 3;
        };
        w->ShowOrgInfo();
        QCOMPARE(reads, 1);
        QStringList rows;
        for (int i = 0; i < w->List1->topLevelItemCount(); ++i)
            rows << w->List1->topLevelItem(i)->text(0) + u'=' + w->List1->topLevelItem(i)->text(1);
        QCOMPARE(rows, (QStringList{"Appointments=1", "Tasks=2", "Notes=0"}));
        QVERIFY(enabled(4));
        QCOMPARE(w->sbarPanel(5)->text(), QString());
        w->ShowOrg(OrgKind::Todo);
        // The list page uses the table that the summary has already loaded, so the count stays at
        // 1.
        QCOMPARE(reads, 1);
    }

    void taskPage()
    {
        load(S65);
        OrganiserItem done = task(4, u"Done"_qs, u"01/01/2004 08.00"_qs);
        done.Stato = QStringLiteral("COMPLETED");
        // Positions are out of order and an appointment is mixed in, so the checks cover both the
        // sorting and the filter by kind.
        fill({task(7, u"Someday"_qs), task(123, u"Later"_qs, u"10/06/2030 08.00"_qs, u"Birthday"_qs), done,
              appointment(1, u"Not a task"_qs, u"01/06/2005 10.00"_qs, u"01/06/2005 11.00"_qs)});
        showPage("ORG_ATT", OrgKind::Todo);
        QCOMPARE(CurrentView, ViewOrg);
        QCOMPARE(w->selectedKey(), QStringLiteral("ORG_ATT"));
        // Latest due first; without a due date above all.
        QCOMPARE(column(1), (QStringList{"07", "123", "04"}));
        // Position 7 has no due date and shows a dash at the top; 2030 comes before 2004. In the
        // first column positions are padded to two digits, so 7 reads 07 while 123 stays as it is.
        QCOMPARE(column(3), (QStringList{"-", "10/06/2030 08.00", "01/01/2004 08.00"}));
        QCOMPARE(column(4), (QStringList{"Memo", "Birthday", "Memo"}));
        // Qt's index 3 is the same column that column(4) reads.
        QCOMPARE(w->ListProm->topLevelItem(1)->toolTip(3), QStringLiteral("Birthday"));
        QCOMPARE(w->sbarPanel(5)->text(), QStringLiteral("Tasks: 3"));
        QVERIFY(w->ListProm->topLevelItem(0)->isSelected());
        // Compare emptyNotesPageAndTheConnectedSendButton: there 32, 33, 35 and 37 are off, so
        // they depend on the list having rows, while 4, 31 and 34 stay on without any.
        for (int b : {4, 31, 32, 33, 34, 35, 37})
            QVERIFY2(enabled(b), qPrintable(QString::number(b)));
        QVERIFY(!enabled(36)); // not connected
        QVERIFY(menuOn("mnuCNuovo"));
        QVERIFY(menuOn("mnuCEdit"));
        QVERIFY(menuOn("mnuCDel"));
        for (const char *m : {"mnuCAtt", "mnuCSalva", "mnuCInvia", "mnuCStampa"})
            QVERIFY2(!menuOn(m), m);
        QCOMPARE(w->toolbarButton(34)->toolTip(), QStringLiteral("Open alarms file (Tasks)"));
    }

    // A note the S65 keeps without a date of its last change, read from the
    // simulated phone by a click on the notes node: its Date cell is empty.
    void noteWithoutADateFromThePhone()
    {
        ObexFixture::reset(S65);
        ObexFixture::ModelPhoneOnLink phone(LinkFixture::Kind::Serial, QStringLiteral("s65"));
        // In this test the rows do not come from fill(): the services are installed over a
        // simulated phone with its own store, so the whole way from the click to the list is run.
        ObexFixture::installServices();
        ObexFixture::scaleWaits(0.02, phone.obex);
        load(S65);
        QVERIFY(phone.open());
        Connected = true;
        LinkIdle = true;
        w->show();
        // The click goes to a real position in the tree, so the window has to be on screen first.
        QVERIFY(QTest::qWaitForWindowExposed(w));
        TestSupport::clickNode(w, QStringLiteral("ORG_NOT"));
        // Reading runs through the event loop, so the condition is polled until the table is
        // loaded instead of being checked once.
        QTRY_VERIFY(OrganiserLoaded);
        QCOMPARE(column(2), QStringList{QStringLiteral("Comprare il latte")});
        QCOMPARE(column(3), QStringList{QString()});
    }

    void emptyNotesPageAndTheConnectedSendButton()
    {
        load(S65);
        // The table is loaded but holds no note. That gives an empty list with a count of 0, not
        // the Unavailable row of a table that was never read.
        fill({task(1, u"t"_qs)});
        showPage("ORG_NOT", OrgKind::Note);
        QCOMPARE(w->ListProm->topLevelItemCount(), 0);
        QCOMPARE(w->sbarPanel(5)->text(), QStringLiteral("Notes: 0"));
        for (int b : {32, 33, 35, 36, 37})
            QVERIFY2(!enabled(b), qPrintable(QString::number(b)));
        for (int b : {4, 31, 34})
            QVERIFY2(enabled(b), qPrintable(QString::number(b)));
        // Changing the flag does not touch the buttons by itself; the page has to be shown again
        // for the send button to follow it. The tasks page is used because it has a row to send.
        Connected = true;
        showPage("ORG_ATT", OrgKind::Todo);
        QVERIFY(enabled(36));
    }

    void listPageWithoutPhoneOrItems()
    {
        load(S65);
        showPage("ORG_APP", OrgKind::Event);
        QCOMPARE(column(2), QStringList{QStringLiteral("Unavailable")});
        // Opening a file needs neither phone nor items, so button 34 stays on where the new-item
        // button 31 is off.
        QVERIFY(enabled(34));
        QVERIFY(!enabled(4));
        QVERIFY(!enabled(31));
    }

    // --- New items -----------------------------------------------------------------------

    void newTaskTakesTheFirstFreePosition()
    {
        load(S65);
        // Positions 1, 2 and 4 are taken, so the new task must get 3 and not 5.
        fill({task(1, u"a"_qs), task(2, u"b"_qs), task(4, u"d"_qs)});
        showPage("ORG_ATT", OrgKind::Todo);
        QString tag, caption;
        QDate due;
        const bool opened = withEditor<frmAtti>([this] { w->AddProm(); }, [&](frmAtti *e) {
            tag = e->Tag;
            caption = e->windowTitle();
            due = e->pkData->date();
            e->txtTesto->setText(QStringLiteral("New task"));
            e->pOK_Click();
        });
        QVERIFY(opened);
        // A new item's tag is 10000 plus its position, here 10000 + 3. When an existing item is
        // edited the tag is its table index, as in taskEditorFilledAndAlarmChecked, where the task
        // at position 3 has the tag 1.
        QCOMPARE(tag, QStringLiteral("10003"));
        QCOMPARE(caption, QStringLiteral("New task"));
        QCOMPARE(due, QDate::currentDate());
        // Stored without the phone: its object built, no luid, the sound.
        const OrganiserItem &added = OrganiserItems.last();
        QCOMPARE(added.Pos, qint16(3));
        QCOMPARE(added.Tipo, OrgKind::Todo);
        QVERIFY(added.Luid.isEmpty());
        QVERIFY(!added.ObjHex.isEmpty());
        QVERIFY(store.writes.isEmpty());
        QCOMPARE(sounds->played.size(), 1);
        QVERIFY(column(2).contains(QStringLiteral("New task")));
        // The list is rebuilt after the store, and the first row is selected again so that the row
        // commands have something to work on.
        QVERIFY(w->ListProm->topLevelItem(0)->isSelected());
        QVERIFY(w->isEnabled());
    }

    void organiserFullOpensNoEditor()
    {
        load(S65);
        QList<OrganiserItem> items;
        // Fills every position from 1 to 499; with no free one left, the command has to stop
        // before it opens an editor.
        for (int p = 1; p < 500; ++p)
            items << note(p, u"n"_qs, u"01/06/2005 10.00"_qs);
        fill(items);
        showPage("ORG_NOT", OrgKind::Note);
        const bool opened = withEditor<frmNote>([this] { w->AddProm(); }, [](frmNote *) {});
        QVERIFY(!opened);
        QCOMPARE(prompts->messages(), QStringList{QStringLiteral("Organiser full!")});
        QCOMPARE(prompts->shown.last().icon, Prompts::Icon::Critical);
        QVERIFY(w->isEnabled());
    }

    void newAppointmentOnTheCalendarsDay()
    {
        load(S65);
        AppSettings.ShowCal = 1;
        fill({});
        showPage("ORG_APP", OrgKind::Event);
        frmCal *cal = Forms::instance<frmCal>();
        cal->show();
        // The day chosen in the calendar must appear as both start and end. It lies far from
        // today, so a date taken from the clock would not pass.
        cal->Calendario->setSelectedDate(QDate(2005, 9, 20));
        QDate start, end;
        withEditor<frmAppu>([this] { w->AddProm(); }, [&](frmAppu *e) {
            start = e->pkData->date();
            end = e->pkData2->date();
            QCOMPARE(e->windowTitle(), QStringLiteral("New appointment"));
        });
        QCOMPARE(start, QDate(2005, 9, 20));
        QCOMPARE(end, QDate(2005, 9, 20));
        // Cancelled: nothing stored.
        QCOMPARE(OrganiserItems.size(), 1);
    }

    // --- Sending a kind ------------------------------------------------------------------

    void sendTheTasksAsNewEntries()
    {
        load(S65);
        OrganiserItem a = task(1, u"t1"_qs);
        // One task already has a luid. Sending adds it as a new entry, so the luid has to be gone
        // when the writer is asked; otherwise the name would be 12.vcs and point to an existing
        // entry.
        a.Luid = QStringLiteral("12");
        fill({a, appointment(2, u"a1"_qs, u"01/06/2005 10.00"_qs, u"01/06/2005 11.00"_qs), task(3, u"t2"_qs),
              appointment(4, u"a2"_qs, u"01/06/2005 10.00"_qs, u"01/06/2005 11.00"_qs),
              appointment(5, u"a3"_qs, u"01/06/2005 10.00"_qs, u"01/06/2005 11.00"_qs)});
        Connected = true;
        showPage("ORG_ATT", OrgKind::Todo);
        prompts->answers = {Prompts::Ok};
        w->InviaProm(); // hands over on the organiser models
        QCOMPARE(prompts->shown.first().text,
                 QStringLiteral("Add all items to the phone's organiser?\r\n(NB: no duplicate checking!)"));
        QCOMPARE(prompts->shown.first().buttons, Prompts::Buttons::OkCancel);
        QCOMPARE(store.writes.size(), 2);
        // The two tasks sit at indices 1 and 3 with appointments between and after them, so this
        // shows that the other kind is passed over.
        QCOMPARE(store.writes.at(0).index, 1);
        QCOMPARE(store.writes.at(1).index, 3);
        for (const StoreLog::Call &c : store.writes) {
            QVERIFY(c.luid.isEmpty());
            QCOMPARE(c.name, QStringLiteral("telecom/cal/luid/.vcs"));
            // Within a batch the writes are not marked as finishing, unlike the single write from
            // an editor, where taskWrittenWithTheLanguageSwitched expects true.
            QVERIFY(!c.finish);
        }
        QCOMPARE(OrganiserItems.at(1).Luid, QStringLiteral("100"));
        QCOMPARE(sounds->played.size(), 1);
        QCOMPARE(prompts->shown.size(), 1);
    }

    void sendCancelledOrFromTheSummary()
    {
        load(S65);
        fill({task(1, u"t"_qs)});
        Connected = true;
        showPage("ORG_ATT", OrgKind::Todo);
        prompts->answers = {Prompts::Cancel};
        w->InviaOrgX55();
        QVERIFY(store.writes.isEmpty());
        QVERIFY(!WaitWindow::IsShown());
        // The summary node stands for no single kind. The question is still asked, which makes two
        // prompts in all, but even after OK nothing is written.
        w->Espandi(QStringLiteral("ORG"));
        prompts->answers = {Prompts::Ok};
        w->InviaOrgX55();
        QCOMPARE(prompts->shown.size(), 2);
        QVERIFY(store.writes.isEmpty());
        QCOMPARE(sounds->played.size(), 0);
    }

    void sendWithAnItemThePhoneRefuses()
    {
        load(S65);
        fill({note(1, u"n1"_qs, u"01/06/2005 10.00"_qs), note(2, u"n2"_qs, u"01/06/2005 10.00"_qs),
              note(3, u"n3"_qs, u"01/06/2005 10.00"_qs)});
        // The middle note is refused, so the recorded order shows both the retry and the
        // continuation: index 1 once, 2 twice, then 3.
        store.failIndex = {2};
        Connected = true;
        showPage("ORG_NOT", OrgKind::Note);
        prompts->answers = {Prompts::Ok};
        w->InviaOrgX55();
        // Tried twice, reported, and the others still written.
        QList<int> indices;
        for (const StoreLog::Call &c : store.writes)
            indices << c.index;
        QCOMPARE(indices, (QList<int>{1, 2, 2, 3}));
        QCOMPARE(store.writes.first().name, QStringLiteral("telecom/nt/luid/.vnt"));
        QCOMPARE(prompts->messages().last(), QStringLiteral("Error"));
        QCOMPARE(prompts->shown.last().icon, Prompts::Icon::Critical);
        // No success sound after a failure.
        QCOMPARE(sounds->played.size(), 0);
    }

    // --- The task editor -----------------------------------------------------------------

    void taskEditorFilledAndAlarmChecked()
    {
        load(S65);
        OrganiserItem t = task(3, u"Report"_qs, u"10/06/2005 18.45"_qs, u"Call"_qs);
        t.Allarme = at(u"10/06/2005 18.00"_qs);
        t.Priorita = 4;
        t.Stato = QStringLiteral("COMPLETED");
        fill({t});
        showPage("ORG_ATT", OrgKind::Todo);
        bool stillOpen = false;
        withEditor<frmAtti>([this] { w->EditProm(); }, [&](frmAtti *e) {
            QCOMPARE(e->windowTitle(), QStringLiteral("Edit task"));
            // The table index, not the task's position, which is 3.
            QCOMPARE(e->Tag, QStringLiteral("1"));
            QVERIFY(e->chkDataOra->isChecked());
            QCOMPARE(e->pkData->date(), QDate(2005, 6, 10));
            QCOMPARE(e->pkOra->time(), QTime(18, 45));
            QVERIFY(e->chkActive->isChecked());
            QCOMPARE(e->pkOraA->time(), QTime(18, 0));
            QVERIFY(e->optCat[2]->isChecked());
            QVERIFY(!e->pickNum->isHidden());
            QCOMPARE(e->txtPri->text(), QStringLiteral("4"));
            QVERIFY(e->chkEse->isChecked());
            // Unticking the due box keeps the alarm's tick, its pickers off.
            e->chkDataOra->setChecked(false);
            QVERIFY(e->chkActive->isChecked());
            QVERIFY(!e->pkDataA->isEnabled());
            e->chkDataOra->setChecked(true);
            // The due time moves the alarm time with it.
            e->pkOra->setTime(QTime(19, 0));
            // The alarm was at 18.00 and the due time at 18.45; after the change both read 19.00,
            // so the earlier gap of 45 minutes is not kept.
            QCOMPARE(e->pkOraA->time(), QTime(19, 0));
            // An alarm a minute after the due point is refused.
            e->pkOraA->setTime(QTime(19, 1));
            e->pOK_Click();
        }, &stillOpen);
        QVERIFY(stillOpen);
        QCOMPARE(prompts->messages(), QStringList{QStringLiteral("Invalid alarm date!")});
        QCOMPARE(prompts->shown.last().icon, Prompts::Icon::Warning);
        // The refused OK has left the table alone: the due stamp still reads 18.45, although the
        // editor was showing 19.00.
        QCOMPARE(OrganiserItems.at(1).Scadenza.Stamp, QStringLiteral("20050610184500"));
    }

    void taskWrittenWithTheLanguageSwitched()
    {
        load(S65);
        connectPhone();
        // A value other than 1, so that the switch to 1 and the return to the phone's own language
        // can be told apart in the commands sent.
        PhoneInfo.MenuLanguage = 7;
        OrganiserItem t = task(3, u"Report"_qs);
        t.Luid = QStringLiteral("55");
        fill({t});
        showPage("ORG_ATT", OrgKind::Todo);
        // Drops what the phone received while connecting and showing the page, leaving just the
        // commands of the write.
        link->phone.clearReceived();
        withEditor<frmAtti>([this] { w->EditProm(); }, [&](frmAtti *e) {
            e->txtTesto->setText(QStringLiteral("Report v2"));
            e->pOK_Click();
        });
        QCOMPARE(sent("AT^SLNG"), (QStringList{"AT^SLNG= 1", "AT^SLNG= 7"}));
        QCOMPARE(store.writes.size(), 1);
        QCOMPARE(store.writes.first().luid, QStringLiteral("55"));
        // An existing luid goes into the name, so the write addresses that entry. The writer
        // answers with a new luid, and the table must then hold 100 in place of 55.
        QCOMPARE(store.writes.first().name, QStringLiteral("telecom/cal/luid/55.vcs"));
        QVERIFY(store.writes.first().finish);
        QCOMPARE(OrganiserItems.at(1).Testo, QStringLiteral("Report v2"));
        QCOMPARE(OrganiserItems.at(1).Luid, QStringLiteral("100"));
        // Polling must be allowed again once the write is over.
        QVERIFY(PollAllowed);
        QCOMPARE(sounds->played.size(), 1);
    }

    void taskWriteFailsAndTheTableIsPutBack()
    {
        load(S65);
        connectPhone();
        OrganiserItem t = task(3, u"Report"_qs);
        t.Luid = QStringLiteral("55");
        // A recognisable object: storing an edited task builds a new one, so finding 4142
        // afterwards proves that the object was put back along with the text and the luid.
        t.ObjHex = QStringLiteral("4142");
        fill({t});
        // Index 1 is the task edited first; index 2 is where the new task of the second half is
        // appended.
        store.failIndex = {1, 2};
        showPage("ORG_ATT", OrgKind::Todo);
        bool stillOpen = false;
        withEditor<frmAtti>([this] { w->EditProm(); }, [&](frmAtti *e) {
            e->txtTesto->setText(QStringLiteral("Changed"));
            e->pOK_Click();
        }, &stillOpen);
        QVERIFY(stillOpen);
        QCOMPARE(prompts->messages(), QStringList{QStringLiteral("Error")});
        QCOMPARE(OrganiserItems.at(1).Testo, QStringLiteral("Report"));
        QCOMPARE(OrganiserItems.at(1).Luid, QStringLiteral("55"));
        QCOMPARE(OrganiserItems.at(1).ObjHex, QStringLiteral("4142"));
        QCOMPARE(sounds->played.size(), 0);
        // A new one that fails leaves the table as long as before.
        withEditor<frmAtti>([this] { w->AddProm(); }, [&](frmAtti *e) {
            e->txtTesto->setText(QStringLiteral("New"));
            e->pOK_Click();
        });
        // Index 0 and the old task: the entry added for the new one has been taken out again.
        QCOMPARE(OrganiserItems.size(), 2);
        QCOMPARE(sent("AT^SLNG").size(), 4); // switched and restored both times
    }

    // --- The note editor -----------------------------------------------------------------

    void noteEditorLimitAndCounter_data()
    {
        QTest::addColumn<int>("model");
        QTest::addColumn<int>("limit");
        QTest::newRow("S55") << int(S55) << 150;
        QTest::newRow("S65") << int(S65) << 160;
    }
    void noteEditorLimitAndCounter()
    {
        QFETCH(int, model);
        QFETCH(int, limit);
        load(quint8(model));
        fill({});
        showPage("ORG_NOT", OrgKind::Note);
        QString counter, created;
        int length = 0;
        withEditor<frmNote>([this] { w->AddProm(); }, [&](frmNote *e) {
            created = e->labDataC->text();
            e->txtTesto->setFocus();
            // Types five characters more than allowed, for example 155 on the S55, of which 150
            // must remain. Real key presses are used so that the editor's own handling of typing
            // is what stops the text.
            QTest::keyClicks(e->txtTesto, QString(limit + 5, u'x'));
            length = int(e->txtTesto->toPlainText().size());
            counter = e->labChUsati->text();
        });
        QCOMPARE(length, limit);
        // One arg() call replaces both markers, giving 150/150 or 160/160.
        QCOMPARE(counter, QStringLiteral("%1/%1").arg(limit));
        QCOMPARE(created, QDateTime::currentDateTime().toString(QStringLiteral("dd/MM/yyyy HH.mm")));
    }

    void existingNoteChangesOnlyItsLastChange()
    {
        load(S65);
        // The text is empty and the summary is not, so the editor has to fall back on the summary.
        // On saving, the same words are written to both fields.
        OrganiserItem n = note(2, QString(), u"01/06/2004 10.00"_qs, true);
        n.Sommario = QStringLiteral("From the summary");
        n.Creato = OrgDates::unassigned();
        fill({n});
        showPage("ORG_NOT", OrgKind::Note);
        QString created, text;
        bool confidential = false;
        withEditor<frmNote>([this] { w->EditProm(); }, [&](frmNote *e) {
            QCOMPARE(e->windowTitle(), QStringLiteral("Edit note"));
            created = e->labDataC->text();
            text = e->txtTesto->toPlainText();
            confidential = e->chkRis->isChecked();
            e->chkRis->setChecked(false);
            e->pOK_Click();
        });
        QCOMPARE(created, QStringLiteral("?"));
        QCOMPARE(text, QStringLiteral("From the summary"));
        QVERIFY(confidential);
        const OrganiserItem &stored = OrganiserItems.at(1);
        QCOMPARE(stored.Testo, QStringLiteral("From the summary"));
        QCOMPARE(stored.Sommario, stored.Testo);
        QCOMPARE(stored.Classe, QStringLiteral("PUBLIC"));
        // The creation stays unset; the last change is now.
        QCOMPARE(stored.Creato.Data.at(0), QChar(0));
        QCOMPARE(stored.Modificato.Data, QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy")));
        // Its object has no creation line built of nothing.
        QVERIFY(!Modulo1::HexToText(stored.ObjHex).contains(QStringLiteral("DCREATED")));
    }

    void noteWrittenWithoutTheLanguageSwitch()
    {
        load(S65);
        connectPhone();
        fill({note(2, u"Old"_qs, u"01/06/2004 10.00"_qs)});
        showPage("ORG_NOT", OrgKind::Note);
        link->phone.clearReceived();
        withEditor<frmNote>([this] { w->EditProm(); }, [&](frmNote *e) {
            e->txtTesto->setPlainText(QStringLiteral("New\ntext"));
            e->pOK_Click();
        });
        // Notes are written without the AT^SLNG pair that surrounds appointments and tasks.
        QVERIFY(sent("AT^SLNG").isEmpty());
        QCOMPARE(store.writes.size(), 1);
        QVERIFY(store.writes.first().name.startsWith(QStringLiteral("telecom/nt/luid/")));
        // The text box works with a bare line feed; the stored text uses carriage return and line
        // feed.
        QCOMPARE(OrganiserItems.at(1).Testo, QStringLiteral("New\r\ntext"));
    }

    // --- The appointment editor ----------------------------------------------------------

    void appointmentEditorFilledFromAnItem()
    {
        load(S65);
        OrganiserItem a = appointment(5, u"Gym"_qs, u"15/03/2004 14.30"_qs, u"15/03/2004 15.45"_qs, u"Birthday"_qs);
        a.Luogo = QStringLiteral("Club of the long names   "); // longer than can be typed
        // A weekly rule for Monday and Thursday, ending after five occurrences. The checks below
        // follow each part: the Weekly choice, the Occurrences choice with 5, and the weekday
        // flags.
        a.Ricorrenza = QStringLiteral("W1 MO TH #5");
        a.DescRicorrenza = QStringLiteral("Weekly");
        fill({a});
        showPage("ORG_APP", OrgKind::Event);
        withEditor<frmAppu>([this] { w->EditProm(); }, [&](frmAppu *e) {
            QCOMPARE(e->windowTitle(), QStringLiteral("Edit appointment"));
            QCOMPARE(e->pkData->date(), QDate(2004, 3, 15));
            QCOMPARE(e->pkOra->time(), QTime(14, 30));
            QCOMPARE(e->pkOra2->time(), QTime(15, 45));
            // No alarm: unticked, its pickers at the start.
            QVERIFY(!e->chkActive->isChecked());
            QVERIFY(!e->pkDataA->isEnabled());
            QCOMPARE(e->pkDataA->date(), QDate(2004, 3, 15));
            QCOMPARE(e->pkOraA->time(), QTime(14, 30));
            QCOMPARE(e->txtLuogo->text(), QStringLiteral("Club of the long names"));
            QVERIFY(e->optCat[4]->isChecked());
            QVERIFY(e->optRic[RepeatRules::Weekly]->isChecked());
            QVERIFY(e->optRip[RepeatRules::Occurrences]->isChecked());
            QCOMPARE(e->txtRipN->text(), QStringLiteral("5"));
            QVERIFY(e->txtRipN->isEnabled());
            QVERIFY(!e->boxRic->isHidden());
            QVERIFY(!e->pPop->isHidden());
            // The flags start with Monday at index 0, so Monday and Thursday are indices 0 and 3.
            QCOMPARE(WeekdayFlags, (WeekdaySet{true, false, false, true, false, false, false}));
            // Moving the start moves the end and the alarm, and the days.
            e->pkData->setDate(QDate(2004, 3, 19));
            QCOMPARE(e->pkData2->date(), QDate(2004, 3, 19));
            QCOMPARE(e->pkDataA->date(), QDate(2004, 3, 19));
            // 19 March 2004 is a Friday, index 4. Moving the start replaces the days of the old
            // rule with the day of the new date instead of adding to them.
            QCOMPARE(WeekdayFlags, (WeekdaySet{false, false, false, false, true, false, false}));
        });
    }

    void appointmentChecksInOrder()
    {
        load(S65);
        fill({});
        showPage("ORG_APP", OrgKind::Event);
        QStringList refusals;
        withEditor<frmAppu>([this] { w->AddProm(); }, [&](frmAppu *e) {
            e->pkData->setDate(QDate(2005, 6, 1));
            e->pkOra->setTime(QTime(10, 0));
            e->pkData2->setDate(QDate(2005, 6, 1));
            // Several fields are wrong at once: the end is a minute before the start, the alarm a
            // minute after it, and the occurrence number is no number. They are then corrected one
            // at a time, so each OK reveals the next check and the order is fixed.
            e->pkOra2->setTime(QTime(9, 59));
            e->chkActive->setChecked(true);
            e->pkOraA->setTime(QTime(10, 1));
            e->optRip[RepeatRules::Occurrences]->setChecked(true);
            e->txtRipN->setText(QStringLiteral("abc"));
            e->pOK_Click(); // 856
            e->pkOra2->setTime(QTime(11, 0));
            e->pOK_Click(); // 857
            e->pkOraA->setTime(QTime(9, 0));
            e->pOK_Click(); // 858, also for "Single"
            e->txtRipN->setText(QStringLiteral("99"));
            e->optRip[RepeatRules::Until]->setChecked(true);
            // One day before the start on 1 June, so it is refused with the same message as a
            // wrong end. The start day itself is accepted further down.
            e->pkDataRipFine->setDate(QDate(2005, 5, 31));
            e->pOK_Click(); // 859
            // Copied here because the messages of the four refusals are to be compared apart from
            // whatever the accepted OK might add.
            refusals = prompts->messages();
            QVERIFY(OrganiserEditor::openEditor());
            e->pkDataRipFine->setDate(QDate(2005, 6, 1));
            e->txtTesto->setText(QStringLiteral("Meeting"));
            e->pOK_Click();
        });
        QCOMPARE(refusals, (QStringList{"Invalid end date!", "Invalid alarm date!", "Invalid occurrences number!", "Invalid end date!"}));
        const OrganiserItem &added = OrganiserItems.last();
        QCOMPARE(added.Tipo, OrgKind::Event);
        // The repeat fields are checked even for a single appointment, but none of them is stored
        // as a rule.
        QCOMPARE(added.Ricorrenza, QString()); // single: no rule
        QCOMPARE(added.Allarme.Stamp, QStringLiteral("20050601090000"));
        // The last two digits of the stamp are the seconds, which must be zero whatever the picker
        // started with.
        QCOMPARE(added.Inizio.Stamp.right(2), QStringLiteral("00"));
        QVERIFY(added.Luid.isEmpty());
        QVERIFY(!added.ObjHex.isEmpty());
    }

    void appointmentWrittenWithItsRule()
    {
        load(S65);
        connectPhone();
        PhoneInfo.MenuLanguage = 3;
        fill({});
        showPage("ORG_APP", OrgKind::Event);
        link->phone.clearReceived();
        withEditor<frmAppu>([this] { w->AddProm(); }, [&](frmAppu *e) {
            e->txtTesto->setText(QStringLiteral("Rent"));
            e->pkData->setDate(QDate(2004, 3, 15));
            e->pkData2->setDate(QDate(2004, 3, 15));
            // Monthly from 15 March 2004 until 31 December 2004 gives MD1 15 20041231T000000Z:
            // every month, on day 15, until that date.
            e->optRic[RepeatRules::Monthly]->setChecked(true);
            e->optRip[RepeatRules::Until]->setChecked(true);
            e->pkDataRipFine->setDate(QDate(2004, 12, 31));
            e->pOK_Click();
        });
        QCOMPARE(sent("AT^SLNG"), (QStringList{"AT^SLNG= 1", "AT^SLNG= 3"}));
        QCOMPARE(store.writes.size(), 1);
        QCOMPARE(store.writes.first().name, QStringLiteral("telecom/cal/luid/.vcs"));
        QVERIFY(store.writes.first().object.contains("RRULE:MD1 15 20041231T000000Z\r\n"));
        // The object is built before the phone has given a luid, so its luid line is empty; the
        // table receives 100 when the write returns.
        QVERIFY(store.writes.first().object.startsWith("BEGIN:VCALENDAR\r\nVERSION:1.0\r\nBEGIN:VEVENT\r\nX-IRMC-LUID:\r\n"));
        const OrganiserItem &added = OrganiserItems.last();
        QCOMPARE(added.Ricorrenza, QStringLiteral("MD1 15 20041231T000000Z"));
        QCOMPARE(added.DescRicorrenza, QStringLiteral("Monthly"));
        QCOMPARE(added.Luid, QStringLiteral("100"));
        QVERIFY(Modulo1::HexToText(added.ObjHex).contains(QStringLiteral("RRULE:MD1 15 20041231T000000Z\r\n")));
        // For appointments the fourth column shows the description of the repetition; on the tasks
        // page it shows the category.
        QCOMPARE(column(4), QStringList{QStringLiteral("Monthly")});
    }

    // --- The organiser file ------------------------------------------------------------

    void fileSavedAndOpenedByKind()
    {
        load(S65);
        fill({appointment(1, u"Dentist"_qs, u"15/03/2004 14.30"_qs, u"15/03/2004 15.00"_qs), task(2, u"Report"_qs)});
        OrganiserIrMC::PrepareObject(1); // their objects, as read from a phone
        OrganiserIrMC::PrepareObject(2);
        showPage("ORG_APP", OrgKind::Event);
        const QString path = QDir(TestSupport::freshProgramFolder()).filePath(QStringLiteral("mine"));
        // The path the simulated file dialog answers with. It has no extension on purpose.
        prompts->paths = {path};
        w->SalvaProm();
        QCOMPARE(prompts->shown.last().kind, QStringLiteral("save"));
        QCOMPARE(prompts->shown.last().title, QStringLiteral("Save alarms to file (Appointments)"));
        // Named without an extension: the organiser file's is added; only
        // the appointments go in.
        QFile file(path + u".cal"_qs);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QList<QByteArray> lines = file.readAll().split('\n');
        QVERIFY(lines.first().startsWith("001"));
        // One appointment makes one line, and splitting at its closing line feed yields a second,
        // empty part. The task would have added another line.
        QCOMPARE(lines.size(), 2);

        // Opened again into an emptied table, not connected: the page
        // lists it; Save is offered, the send button keeps its state.
        fill({task(2, u"Report"_qs)});
        // The table is marked as not loaded, so the page can show the appointment only if opening
        // the file makes the list available without a phone.
        OrganiserLoaded = false;
        prompts->paths = {path + u".cal"_qs};
        w->ApriProm();
        QCOMPARE(prompts->shown.last().title, QStringLiteral("Open alarms file (Appointments)"));
        QCOMPARE(CurrentView, ViewOrg);
        QCOMPARE(column(2), QStringList{QStringLiteral("Dentist")});
        QVERIFY(menuOn("mnuCSalva"));
        QVERIFY(!enabled(36));
        // The tasks stay in the table.
        QCOMPARE(Modulo1::CountOrganiserItems(OrgKind::Todo), qint16(1));
    }

    void fileThatCannotBeOpened()
    {
        load(S65);
        fill({});
        showPage("ORG_NOT", OrgKind::Note);
        const QString path = QDir(TestSupport::freshProgramFolder()).filePath(QStringLiteral("missing.cal"));
        prompts->paths = {path};
        w->ApriProm();
        QCOMPARE(prompts->messages(),
                 QStringList{u"Error while importing alarms from file: "_qs + path + u"\nThe file missing.cal cannot be read."_qs});
        QCOMPARE(prompts->shown.last().icon, Prompts::Icon::Critical);
        // Cancelled: nothing, no message.
        w->ApriProm();
        QCOMPARE(prompts->messages().size(), 1);
    }

    // --- Deleting ---------------------------------------------------------------------------

    void deleteFromAnOrganiserList()
    {
        load(S65);
        connectPhone();
        OrganiserItem n = note(4, u"Note four"_qs, u"01/06/2005 10.00"_qs);
        n.Luid = QStringLiteral("31");
        OrganiserItem t = task(2, u"Task two"_qs);
        t.Luid = QStringLiteral("31");
        // The task and the note share luid 31, so the luid alone cannot tell them apart; the kind
        // has to choose the folder and the extension.
        fill({t, n});
        showPage("ORG_NOT", OrgKind::Note);
        w->ListProm->topLevelItem(0)->setSelected(true);
        prompts->answers = {Prompts::Yes};
        w->DelProm();
        QCOMPARE(store.deletes.size(), 1);
        // The note's own store, never the calendar (same luid there).
        QCOMPARE(store.deletes.first().name, QStringLiteral("telecom/nt/luid/31.vnt"));
        QCOMPARE(CurrentView, ViewOrg);
        QCOMPARE(w->ListProm->topLevelItemCount(), 0);
        // Index 0 and the task, which must survive the delete.
        QCOMPARE(OrganiserItems.size(), 2);
        QCOMPARE(OrganiserItems.at(1).Tipo, OrgKind::Todo);
    }

    // A row names its element by its index and position; when the table
    // changed under the page (read again in another order) and that index
    // now holds an appointment at the same position, deleting the row from
    // the notes' page deletes nothing, and says so.
    void deleteRefusesAnotherKindAtTheRowsIndex()
    {
        load(S65);
        connectPhone();
        OrganiserItem n = note(3, u"Note three"_qs, u"01/06/2005 10.00"_qs);
        n.Luid = QStringLiteral("31");
        fill({n});
        showPage("ORG_NOT", OrgKind::Note);
        QCOMPARE(w->ListProm->topLevelItemCount(), 1);
        OrganiserItem a = appointment(3, u"Dentist"_qs, u"02/06/2005 10.00"_qs, u"02/06/2005 11.00"_qs);
        a.Luid = QStringLiteral("31");
        // The list on screen is deliberately not refreshed. Its row still points to index 1 and
        // position 3, where the appointment now is, while the note has moved to index 2. Index,
        // position and luid all agree, so the kind is what must stop the delete.
        fill({a, n});
        w->ListProm->topLevelItem(0)->setSelected(true);
        prompts->answers = {Prompts::Yes};
        w->DelProm();
        QVERIFY(store.deletes.isEmpty());
        QCOMPARE(OrganiserItems.size(), 3);
        QCOMPARE(OrganiserItems.at(1).Tipo, OrgKind::Event);
        QCOMPARE(OrganiserItems.at(1).Pos, qint16(3));
        QCOMPARE(OrganiserItems.at(2).Tipo, OrgKind::Note);
        QCOMPARE(prompts->shown.last().icon, Prompts::Icon::Critical);
        QVERIFY(prompts->shown.last().text.endsWith(QStringLiteral(": 1/1")));
        QCOMPARE(sounds->played.size(), 0);
    }
};

// The macro creates the application object, calls the test class and returns its result. The moc
// include after it is needed because the class with Q_OBJECT is declared in a source file and not
// in a header.
QTEST_MAIN(tst_organiser_pages)
#include "tst_organiser_pages.moc"
