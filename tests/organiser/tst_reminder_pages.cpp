// The reminder page and its commands in the main window, offscreen, end to
// end against the simulated phone (an S45 with 50 slots, over a
// pseudo-terminal): the page's rows, buttons, menus and count, with and
// without the phone; sorting by the date header; reading the slots when the
// page needs them; a new and an edited reminder in the reminder editor
// (its filling, its length check, its handlers, the weekly rule the phone
// receives); deleting with and without the phone, and a delete the phone
// refuses; writing the table back, with a refusal and with the link cut
// in the middle of three reminders; the alarm switch; the calendar window
// (following the selection, a new reminder on its day, ignored while an
// editor is open); and the weekday picker's rules.

#include "core/app_settings.h"
#include "core/model_tables.h"
#include "core/string_table.h"
#include "link/link_state.h"
#include "link/ui/frm_wait.h"
#include "link_fixture.h"
#include "organiser/organiser_items.h"
#include "organiser/repeat_rules.h"
#include "organiser/ui/frm_cal.h"
#include "organiser/ui/frm_days.h"
#include "organiser/ui/frm_prom.h"
#include "organiser_items_fixture.h"
#include "phonesim/organiser_commands.h"
#include "platform/app_paths.h"
#include "platform/sound.h"
#include "sound_recorder.h"
#include "platform/user_prompts.h"
#include "shell/installed_services.h"
#include "shell/ui/forms.h"
#include "shell/ui/frm_main.h"
#include "shell/view_code.h"
#include "shell/virtual_keys.h"
#include "test_support.h"
#include "link/wait_window.h"
#include "link/at_watchdog.h"
#include "link/at_engine.h"
#include "user_clicks.h"
#include "main_window_events.h"
#include "organiser/reminder_slots.h"
#include "window_on_phone.h"

#include <QAction>
#include <QCalendarWidget>
#include <QCheckBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QRadioButton>
#include <QTimeEdit>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QTest>

#include <functional>

using namespace OrganiserFixture;

namespace {

constexpr quint8 S35 = 1;
constexpr quint8 S45 = 5;
constexpr quint8 C45 = 7;
constexpr quint8 C55 = 10;

QByteArray slotObject(const QString &text, const QString &start = QStringLiteral("20050615T093000"))
{
    return (u"BEGIN:VCALENDAR\r\nVERSION:1.0\r\nBEGIN:VEVENT\r\nCATEGORIES:MEETING\r\nDALARM:"_qs + start + u"\r\nDTSTART:"_qs + start
            + u"\r\nDESCRIPTION:"_qs + text + u"\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n"_qs)
        .toLatin1();
}

} // namespace

class tst_reminder_pages : public QObject, private TestSupport::MainWindowOnPhone
{
    Q_OBJECT

private:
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

    PhoneSim::SimReminderSlots &simSlots() { return PhoneSim::reminderSlotsOf(link->phone); }

    // The simulated S45 on the link, connected.
    void connectPhone()
    {
        link = std::make_unique<LinkFixture::PhoneOnLink>(LinkFixture::Kind::Serial);
        QVERIFY(link->open());
        simSlots().objects.clear();
        Connected = true;
        LinkIdle = true;
    }

    QStringList sent(const char *prefix = "AT^SBNW") const
    {
        QStringList out;
        for (const QByteArray &line : link->phone.receivedLines())
            if (line.startsWith(prefix))
                out << QString::fromLatin1(line);
        return out;
    }

    QStringList column(int c) const
    {
        QStringList out;
        for (int i = 0; i < w->ListProm->topLevelItemCount(); ++i)
            out << w->ListProm->topLevelItem(i)->text(c - 1);
        return out;
    }

    void selectRows(const QList<int> &rows)
    {
        w->ListProm->clearSelection();
        for (int r : rows)
            w->ListProm->topLevelItem(r - 1)->setSelected(true);
        w->ListProm->setCurrentItem(w->ListProm->topLevelItem(rows.first() - 1), 0, QItemSelectionModel::NoUpdate);
    }

    // The S45 connected, the watchdog at its real second (the phone will
    // answer late), and the table holding `count` reminders "R1"... in
    // slots 1...; the phone holds them too when `onPhone`.
    void latePhoneWithReminders(int count, bool onPhone)
    {
        Watchdog::setTickMsForTests(1000);
        load(S45);
        connectPhone();
        QList<OrganiserItem> items;
        for (int slot = 1; slot <= count; ++slot) {
            if (onPhone)
                simSlots().objects.insert(slot, slotObject(QStringLiteral("R%1").arg(slot)));
            items << reminder(qint16(slot), QStringLiteral("R%1").arg(slot),
                              QStringLiteral("01/01/2005 %1.00").arg(slot + 9, 2, 10, QLatin1Char('0')));
        }
        fill(items);
    }

    // Each line the phone takes that `isStep` calls a step of an operation
    // is counted in `steps`; at the first step the phone takes once the wait
    // window offers Cancel, the user clicks it (through the window system)
    // while that step's answer is on its way, and `stepsAtCancel` keeps the
    // count then.
    void cancelAtStep(QObject &watching, const std::function<bool(const QByteArray &)> &isStep, int &steps, int &stepsAtCancel)
    {
        connect(&link->phone, &PhoneSim::Phone::lineReceived, &watching, [&steps, &stepsAtCancel, isStep](const QByteArray &line) {
            if (!isStep(line))
                return;
            ++steps;
            frmWait *wait = CurrentWaitWindow();
            if (stepsAtCancel >= 0 || !WaitWindow::CancelOffered() || !wait || !wait->isVisible())
                return;
            stepsAtCancel = steps;
            TestSupport::giveCancel(wait);
        });
    }

    // A click on a day box's square, where the box takes it.
    static void clickDay(QCheckBox *box) { QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(6, box->height() / 2)); }

    bool enabled(int button) const { return w->toolbarButton(button)->isEnabled(); }
    bool menuOn(const char *name) const { return w->menuItem(QString::fromLatin1(name))->isEnabled(); }

    // Runs `command`, which opens the reminder editor and waits for it;
    // `act` works on the open editor, which is cancelled afterwards if it
    // is still open. True when the editor was open.
    bool withEditor(const std::function<void()> &command, const std::function<void(frmProm *)> &act, bool *stillOpen = nullptr)
    {
        bool opened = false;
        QTimer::singleShot(0, this, [&] {
            frmProm *e = OrganiserEditor::openEditor() ? qobject_cast<frmProm *>(OrganiserEditor::openEditor()) : nullptr;
            if (!e)
                return;
            opened = true;
            act(e);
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
        OrganiserTable::resetForTests();
        startTest();
        AppSettings.Sound = 1;
        AppSettings.ShowCal = 0;
        WeekdayFlags.fill(false);
        // The success sound is a file of the program folder.
        QFile(AppPaths::programFile(QStringLiteral("ok.wav"))).open(QIODevice::WriteOnly);
        Connected = false;
        LinkIdle = true;
    }

    void cleanup()
    {
        frmDays::CloseIfOpen();
        delete Forms::slot<frmProm>().data();
        delete Forms::slot<frmCal>().data();
        endTest();
    }

    // --- The page ----------------------------------------------------------------------

    void pageWithoutPhoneOrReminders()
    {
        load(S45);
        w->ShowCalendario();
        QCOMPARE(CurrentView, ViewCalendario);
        QCOMPARE(w->ListProm->topLevelItemCount(), 1);
        QCOMPARE(column(1), QStringList{QString()});
        QCOMPARE(column(2), QStringList{QStringLiteral("Unavailable")});
        QVERIFY(enabled(34));
        for (int b : {4, 31, 32, 33, 35, 36, 37})
            QVERIFY2(!enabled(b), qPrintable(QString::number(b)));
        QVERIFY(!menuOn("mnuCNuovo"));
        QCOMPARE(w->sbarPanel(5)->text(), QString());
    }

    void pageListsTheTable()
    {
        load(S45);
        OrganiserItem labelOnly = reminder(9, QString(), u"01/01/2005 07.00"_qs);
        labelOnly.DescRicorrenza = QStringLiteral("Daily");
        OrganiserItem nothing = reminder(11, QString(), u"01/01/2005 07.00"_qs);
        nothing.DescRicorrenza.clear();
        fill({reminder(12, u"Call Bob"_qs, u"02/01/2005 09.05"_qs, u"PHONE CALL"_qs, false),
              reminder(5, u"Dentist"_qs, u"31/12/2004 14.30"_qs), labelOnly, nothing});
        w->ShowCalendario();

        QCOMPARE(w->ListProm->columnCount(), 6);
        QVERIFY(w->ListProm->isColumnHidden(4));
        QVERIFY(w->ListProm->isColumnHidden(5));
        QCOMPARE(w->ListProm->headerItem()->text(0), QStringLiteral("n°"));
        // Sorted by the first column, the slot.
        QCOMPARE(column(1), (QStringList{"05", "09", "12"}));
        QCOMPARE(column(3), (QStringList{"31/12/2004 14.30", "01/01/2005 07.00", "02/01/2005 09.05"}));
        QCOMPARE(column(6), (QStringList{"2", "3", "1"}));
        QCOMPARE(w->sbarPanel(5)->text(), QStringLiteral("3 alarms"));
        QVERIFY(w->ListProm->topLevelItem(0)->isSelected());
        for (int b : {4, 31, 32, 33, 34, 35, 37})
            QVERIFY2(enabled(b), qPrintable(QString::number(b)));
        // Not connected: no writing to the phone, no printing from the menu.
        QVERIFY(!enabled(36));
        QVERIFY(!menuOn("mnuCInvia"));
        QVERIFY(!menuOn("mnuCStampa"));
        QVERIFY(menuOn("mnuCSalva"));
        QVERIFY(menuOn("mnuCNuovo"));
        // The alarm items name what they would do for the selected row.
        QCOMPARE(w->menuItem(u"mnuCAtt"_qs)->text(), QStringLiteral("&Disable alarm"));
        selectRows({3});
        w->ListProm_KeyUp(VirtualKeys::fromQtKey(Qt::Key_Down), 0);
        QCOMPARE(w->menuItem(u"mnuCAtt"_qs)->text(), QStringLiteral("En&able alarm"));
        QCOMPARE(w->menuItem(u"popPAtt"_qs)->text(), QStringLiteral("En&able"));
    }

    void sortingByTheDateHeader()
    {
        load(S45);
        fill({reminder(1, u"B"_qs, u"02/01/2005 09.05"_qs), reminder(2, u"C"_qs, u"31/12/2004 14.30"_qs),
              reminder(3, u"A"_qs, u"15/06/2005 08.00"_qs)});
        w->ShowCalendario();
        w->ListProm_ColumnClick(3); // the date, by its hidden stamp
        QCOMPARE(column(2), (QStringList{"C", "B", "A"}));
        w->ListProm_ColumnClick(3);
        QCOMPARE(column(2), (QStringList{"A", "B", "C"}));
        w->ListProm_ColumnClick(2);
        QCOMPARE(column(2), (QStringList{"A", "B", "C"}));
        w->ListProm_ColumnClick(2);
        QCOMPARE(column(2), (QStringList{"C", "B", "A"}));
        // Shown again: by the slot, in the direction last chosen.
        w->ShowCalendario();
        QCOMPARE(column(1), (QStringList{"03", "02", "01"}));
    }

    void pageReadsThePhoneOnce()
    {
        load(S45);
        connectPhone();
        simSlots().objects.insert(2, slotObject(u"Dentist"_qs));
        simSlots().objects.insert(5, slotObject(u"Gym"_qs, u"20050701T180000"_qs));
        w->ShowCalendario();
        QCOMPARE(sent("AT^SBNR").size(), 51);
        QCOMPARE(column(2), (QStringList{"Dentist", "Gym"}));
        QVERIFY(enabled(36));
        QVERIFY(menuOn("mnuCInvia"));
        link->phone.clearReceived();
        w->ShowCalendario();
        QVERIFY(sent("AT^SBNR").isEmpty());
        // The refresh reads again.
        w->Aggiorna();
        QCOMPARE(sent("AT^SBNR").size(), 51);
    }

    // --- New and edited reminders ---------------------------------------------------

    void newReminderRefusedWhenTheTableIsFull()
    {
        load(S45);
        QList<OrganiserItem> items;
        for (int slot = 1; slot <= 50; ++slot)
            items << reminder(slot, u"x"_qs, u"01/01/2005 10.00"_qs);
        fill(items);
        w->ShowCalendario();
        const bool opened = withEditor([this] { w->AddProm(); }, [](frmProm *) {});
        QVERIFY(!opened);
        QCOMPARE(prompts->messages(), QStringList{QStringLiteral("Alarm list is full!")});
        QCOMPARE(prompts->shown.last().icon, Prompts::Icon::Critical);
        QCOMPARE(OrganiserItems.size(), 51);
    }

    void newReminderStoredWithoutThePhone()
    {
        load(S45);
        fill({reminder(1, u"One"_qs, u"01/01/2005 10.00"_qs), reminder(2, u"Two"_qs, u"01/01/2005 11.00"_qs)});
        w->ShowCalendario();
        QString caption, tag;
        QDate start;
        bool alarm = false;
        const bool opened = withEditor([this] { w->AddProm(); }, [&](frmProm *e) {
            caption = e->windowTitle();
            tag = e->Tag;
            start = e->pkData->date();
            alarm = e->chkAttivo->isChecked();
            e->txtTesto->setText(QStringLiteral("New one"));
            e->pkData->setDate(QDate(2005, 8, 1));
            e->pkOra->setTime(QTime(9, 15, 42));
            e->pOK_Click();
        });
        QVERIFY(opened);
        QCOMPARE(caption, QStringLiteral("New alarm"));
        QCOMPARE(tag, QStringLiteral("3"));
        QCOMPARE(start, QDate::currentDate());
        QVERIFY(alarm); // ticked by default
        QCOMPARE(sounds->played.size(), 1);
        QCOMPARE(column(2), (QStringList{"One", "Two", "New one"}));
        const OrganiserItem &added = OrganiserItems.last();
        QCOMPARE(added.Pos, qint16(3));
        QCOMPARE(added.Inizio.Stamp, QStringLiteral("20050801091500"));
        QVERIFY(added.Allarme.isSet());
        QVERIFY(w->isEnabled());
    }

    void newWeeklyReminderWrittenToItsSlot()
    {
        load(S45);
        connectPhone();
        w->ShowCalendario(); // reads an empty phone
        link->phone.clearReceived();
        withEditor([this] { w->AddProm(); }, [&](frmProm *e) {
            e->txtTesto->setText(QStringLiteral("Gym"));
            e->pkData->setDate(QDate(2005, 6, 6)); // a Monday: its day chosen
            e->optRic[RepeatRules::Weekly]->setChecked(true);
            // Weekly clears the days; the picker's OK stores Monday and Thursday.
            frmDays *days = frmDays::Open(e);
            days->chkDay[0]->setChecked(true);
            days->chkDay[3]->setChecked(true);
            days->pOK_Click();
            e->pOK_Click();
        });
        QVERIFY(simSlots().objects.contains(1));
        const QString object = QString::fromLatin1(simSlots().objects.value(1));
        QVERIFY2(object.contains(QStringLiteral("RRULE:W1 MO TH\r\n")), qPrintable(object));
        QVERIFY(object.contains(QStringLiteral("DESCRIPTION:Gym\r\n")));
        QCOMPARE(sent().first(), QStringLiteral("AT^SBNW=\"vcs\",1,1,2"));
        // Read back into the table: the page shows the phone's reminder.
        QCOMPARE(sent("AT^SBNR"), QStringList{QStringLiteral("AT^SBNR=vcs,1")});
        QCOMPARE(column(2), QStringList{QStringLiteral("Gym")});
        QCOMPARE(column(4), QStringList{QStringLiteral("Weekly")});
    }

    void editorFilledFromTheReminder()
    {
        load(S45);
        OrganiserItem item = reminder(7, u"Dentist   "_qs, u"15/03/2004 14.30"_qs, u"PHONE CALL"_qs, false, u"W1 TU FR"_qs);
        item.Inizio.Ora = QStringLiteral("14.30:45");
        item.Fine = OrgDates::unassigned();
        fill({item});
        w->ShowCalendario();
        bool checked = false;
        withEditor([this] { w->EditProm(); }, [&](frmProm *e) {
            QCOMPARE(e->windowTitle(), QStringLiteral("Modify alarm"));
            QCOMPARE(e->Tag, QStringLiteral("7"));
            QCOMPARE(e->pkData->date(), QDate(2004, 3, 15));
            QCOMPARE(e->pkOra->time(), QTime(14, 30));
            QCOMPARE(e->pkData2->date(), QDate(2004, 3, 15));
            QCOMPARE(e->pkOra2->time(), QTime(14, 30, 45));
            QCOMPARE(e->txtTesto->text(), QStringLiteral("Dentist"));
            QVERIFY(e->optCat[2]->isChecked());
            QVERIFY(e->optRic[RepeatRules::Weekly]->isChecked());
            QVERIFY(!e->chkAttivo->isChecked());
            // The weekly option found the days stored in the slot.
            QCOMPARE(WeekdayFlags, (WeekdaySet{false, true, false, false, true, false, false}));
            QVERIFY(!e->pPop->isHidden());
            // Selecting the call category from the opener opened no picker.
            checked = true;
        });
        QVERIFY(checked);
        // Cancelled: nothing changed.
        QCOMPARE(OrganiserItems.at(1).Testo, QStringLiteral("Dentist   "));
    }

    void editWithNothingReadBeeps()
    {
        load(S45);
        w->ShowCalendario();
        const bool opened = withEditor([this] { w->EditProm(); }, [](frmProm *) {});
        QVERIFY(!opened);
        QCOMPARE(sounds->beeps, 1);
    }

    void textTooLongForTheModel_data()
    {
        QTest::addColumn<int>("model");
        QTest::addColumn<int>("length");
        QTest::addColumn<bool>("refused");
        QTest::newRow("S35, 17") << int(S35) << 17 << true;
        QTest::newRow("C45, 20 (index above 4, 16 characters)") << int(C45) << 20 << true;
        QTest::newRow("S45, 32") << int(S45) << 32 << false;
    }
    void textTooLongForTheModel()
    {
        QFETCH(int, model);
        QFETCH(int, length);
        QFETCH(bool, refused);
        load(quint8(model));
        fill({});
        w->ShowCalendario();
        int typed = 0;
        bool stillOpen = false;
        withEditor([this] { w->AddProm(); }, [&](frmProm *e) {
            e->txtTesto->setFocus();
            QTest::keyClicks(e->txtTesto, QString(40, u'a'));
            typed = int(e->txtTesto->text().size());
            e->Sel(QString(length, u'3')); // as the number picker puts it
            e->pOK_Click();
        }, &stillOpen);
        QCOMPARE(typed, model == S45 ? 32 : 16);
        QCOMPARE(stillOpen, refused);
        if (refused) {
            QCOMPARE(prompts->messages(),
                     QStringList{QStringLiteral("Error in input data!\r\nCheck:\r\n- date and time\r\n- text (max 16ch)")});
            QCOMPARE(OrganiserItems.size(), 1);
        } else {
            QCOMPARE(OrganiserItems.last().Testo, QString(length, u'3'));
        }
    }

    void editorStartMovesEndAndDays()
    {
        load(S45);
        fill({});
        w->ShowCalendario();
        withEditor([this] { w->AddProm(); }, [&](frmProm *e) {
            e->pkData->setDate(QDate(2005, 6, 1));
            e->pkData2->setDate(QDate(2005, 6, 10));
            e->optRic[RepeatRules::Weekly]->setChecked(true);
            WeekdayFlags = {true, true, true, false, false, false, false};
            // Later than the end: the end follows; the days become its weekday.
            e->pkData->setDate(QDate(2005, 6, 17)); // a Friday
            QCOMPARE(e->pkData2->date(), QDate(2005, 6, 17));
            QCOMPARE(WeekdayFlags, (WeekdaySet{false, false, false, false, true, false, false}));
            // An end moved before the start is left as it is.
            e->pkData2->setDate(QDate(2005, 6, 2));
            QCOMPARE(e->pkData->date(), QDate(2005, 6, 17));
            e->pkOra2->setTime(QTime(8, 0));
            e->pkOra->setTime(QTime(9, 0));
            QCOMPARE(e->pkOra2->time(), QTime(9, 0));
        });

        // A model without end times: the end pickers are off and follow the start.
        delete Forms::slot<frmMain>().data();
        load(C55);
        fill({});
        w->ShowCalendario();
        withEditor([this] { w->AddProm(); }, [&](frmProm *e) {
            QVERIFY(!e->pkData2->isEnabled());
            e->pkData->setDate(QDate(2005, 6, 1));
            e->pkData->setDate(QDate(2005, 5, 1));
            QCOMPARE(e->pkData2->date(), QDate(2005, 5, 1));
            QVERIFY(e->optRic[RepeatRules::Monthly]->isEnabled());
        });
    }

    // --- Delete -------------------------------------------------------------------------

    void deleteWithoutThePhone()
    {
        load(S45);
        fill({reminder(1, u"One"_qs, u"01/01/2005 10.00"_qs), reminder(2, u"Two"_qs, u"01/01/2005 11.00"_qs),
              reminder(3, u"Three"_qs, u"01/01/2005 12.00"_qs)});
        w->ShowCalendario();
        selectRows({1, 3});
        prompts->answers = {Prompts::Yes};
        w->DelProm();
        QCOMPARE(prompts->shown.first().text, QStringLiteral("Delete 2 alarm(s) from phone?"));
        QCOMPARE(prompts->shown.first().buttons, Prompts::Buttons::YesNo);
        QCOMPARE(column(2), QStringList{QStringLiteral("Two")});
        QCOMPARE(sounds->played.size(), 1);
        // Asked and answered No: nothing.
        selectRows({1});
        prompts->answers = {Prompts::No};
        w->DelProm();
        QCOMPARE(column(2), QStringList{QStringLiteral("Two")});
    }

    void deleteThePhoneRefuses()
    {
        load(S45);
        connectPhone();
        simSlots().objects.insert(2, slotObject(u"Two"_qs));
        simSlots().objects.insert(5, slotObject(u"Five"_qs));
        simSlots().objects.insert(9, slotObject(u"Nine"_qs));
        w->ShowCalendario();
        link->phone.clearReceived();
        // Slot 5 cannot be emptied: both tries are refused.
        link->phone.script("AT^SBNW=\"vcs\",5,0", "\r\nERROR\r\n", 2);
        selectRows({1, 2, 3});
        prompts->answers = {Prompts::Yes};
        w->DelProm();
        QCOMPARE(sent(), (QStringList{"AT^SBNW=\"vcs\",2,0", "AT^SBNW=\"vcs\",5,0", "AT^SBNW=\"vcs\",5,0", "AT^SBNW=\"vcs\",9,0"}));
        // Told, no success sound; the page and the phone agree.
        QCOMPARE(prompts->shown.size(), 2);
        QCOMPARE(prompts->shown.last().icon, Prompts::Icon::Critical);
        QVERIFY(prompts->shown.last().text.startsWith(QStringLiteral("Error")));
        QVERIFY(prompts->shown.last().text.contains(QStringLiteral("1/3")));
        QCOMPARE(sounds->played.size(), 0);
        QCOMPARE(simSlots().objects.keys(), QList<int>{5});
        QCOMPARE(column(1), QStringList{QStringLiteral("05")});
    }

    // Cancel, clicked in the wait window through the window system while
    // a delete of eight is on its way (the phone answers each 400 ms late
    // on its own clock, the watchdog at its real second): the delete in
    // flight settles, no delete goes after the Cancel, the phone keeps the
    // reminders not reached, and the one message counts them and says
    // that the user cancelled: never an error of the phone.
    void deleteSeveralCancelledWhileOneIsOnItsWay()
    {
        constexpr int Slots = 8;
        constexpr int LateMs = 400;
        latePhoneWithReminders(Slots, true);
        w->ShowCalendario();
        QCOMPARE(w->ListProm->topLevelItemCount(), Slots);
        QList<int> all;
        for (int r = 1; r <= Slots; ++r)
            all << r;
        selectRows(all);
        link->phone.clearReceived();

        QObject watching;
        int deletes = 0;
        int deletesAtCancel = -1;
        cancelAtStep(watching, [](const QByteArray &line) { return line.startsWith("AT^SBNW="); }, deletes, deletesAtCancel);
        // What the phone takes after the Cancel, until the message.
        QByteArrayList afterCancel;
        connect(&link->phone, &PhoneSim::Phone::lineReceived, &watching, [&](const QByteArray &line) {
            if (deletesAtCancel >= 0 && prompts->shown.size() < 2 && !AtEngine::IsLineProbe(QString::fromLatin1(line))
                && !line.startsWith("AT^SBNW="))
                afterCancel << line;
        });
        link->phone.setReplyDelay(LateMs);
        prompts->answers = {Prompts::Yes};
        TestSupport::clickToolbar(w, QStringLiteral("pEliminaProm"));
        link->phone.setReplyDelay(0);

        QVERIFY2(deletesAtCancel > 0, "Cancel did not reach the wait window");
        QVERIFY2(deletesAtCancel < Slots, "the deletes ended before the Cancel");
        // Nothing more deleted after the Cancel.
        QCOMPARE(deletes, deletesAtCancel);
        // The phone keeps the reminders not reached; the one on its way went.
        QList<int> kept;
        for (int slot = deletesAtCancel + 1; slot <= Slots; ++slot)
            kept << slot;
        QCOMPARE(simSlots().objects.keys(), kept);
        // Only the slot whose delete was on its way is read back (the
        // organiser is not read again), and the user reads one message.
        QCOMPARE(afterCancel, QByteArrayList{QByteArray("AT^SBNR=vcs,") + QByteArray::number(deletesAtCancel)});
        QCOMPARE(prompts->shown.size(), 2);
        // Told as the user's Cancel, with how many were not deleted; no
        // success sound.
        const QString told = prompts->shown.last().text;
        QVERIFY2(told.startsWith(StringTable::CountOfTotal(773, 1716, Slots - deletesAtCancel, Slots).section(u':', 0, 0)),
                 qPrintable(told));
        QVERIFY2(told.endsWith(QStringLiteral("You cancelled it.")), qPrintable(told));
        for (const auto &shown : std::as_const(prompts->shown))
            QVERIFY2(!shown.text.startsWith(QStringLiteral("Error")), qPrintable(shown.text));
        QCOMPARE(sounds->played.size(), 0);
        // The rows not reached stay on the page.
        for (int slot = deletesAtCancel + 1; slot <= Slots; ++slot)
            QVERIFY(column(2).contains(QStringLiteral("R%1").arg(slot)));
    }

    // --- Writing back -------------------------------------------------------------------

    void writeBackExactlyTheTablesSlots()
    {
        load(S45);
        connectPhone();
        simSlots().objects.insert(7, slotObject(u"Old seven"_qs));
        OrganiserItem cleared = reminder(7, QString(), u"01/01/2005 10.00"_qs);
        cleared.DescRicorrenza = QStringLiteral("Single");
        fill({reminder(2, u"Two"_qs, u"01/01/2005 10.00"_qs), reminder(5, u"Five"_qs, u"02/01/2005 10.00"_qs), cleared,
              reminder(9, u"Nine"_qs, u"03/01/2005 10.00"_qs)});
        w->ShowCalendario();
        w->InviaProm();
        // Each object takes two parts of 126 characters.
        QCOMPARE(sent(), (QStringList{"AT^SBNW=\"vcs\",2,1,2", "AT^SBNW=\"vcs\",2,2,2", "AT^SBNW=\"vcs\",5,1,2",
                                      "AT^SBNW=\"vcs\",5,2,2", "AT^SBNW=\"vcs\",7,0", "AT^SBNW=\"vcs\",9,1,2",
                                      "AT^SBNW=\"vcs\",9,2,2"}));
        QCOMPARE(simSlots().objects.keys(), (QList<int>{2, 5, 9}));
        QVERIFY(simSlots().objects.value(5).contains("DESCRIPTION:Five\r\n"));
        QVERIFY(prompts->shown.isEmpty());
    }

    void writeBackRefusedInTheMiddle()
    {
        load(S45);
        connectPhone();
        simSlots().objects.insert(5, slotObject(u"Phone's five"_qs));
        fill({reminder(2, u"Two"_qs, u"01/01/2005 10.00"_qs), reminder(5, u"Five"_qs, u"02/01/2005 10.00"_qs),
              reminder(9, u"Nine"_qs, u"03/01/2005 10.00"_qs)});
        w->ShowCalendario();
        link->phone.script("AT^SBNW=\"vcs\",5,1,2", "\r\nERROR\r\n");
        w->InviaProm();
        // The first went, the refused one stops the rest; it is reported.
        QCOMPARE(sent(), (QStringList{"AT^SBNW=\"vcs\",2,1,2", "AT^SBNW=\"vcs\",2,2,2", "AT^SBNW=\"vcs\",5,1,2"}));
        QCOMPARE(prompts->messages(), QStringList{QStringLiteral("Error while putting alarm to phone.")});
        QCOMPARE(prompts->shown.last().icon, Prompts::Icon::Critical);
        QVERIFY(simSlots().objects.value(2).contains("DESCRIPTION:Two\r\n"));
        QVERIFY(simSlots().objects.value(5).contains("Phone's five"));
        QVERIFY(!simSlots().objects.contains(9));
        QVERIFY(!WaitWindow::IsShown());
        // Read again, the page shows what the phone holds.
        w->Aggiorna();
        QCOMPARE(column(2), (QStringList{"Two", "Phone's five"}));
    }

    void writeBackWithTheLinkCut()
    {
        load(S45);
        connectPhone();
        fill({reminder(2, u"Two"_qs, u"01/01/2005 10.00"_qs), reminder(5, u"Five"_qs, u"02/01/2005 10.00"_qs),
              reminder(9, u"Nine"_qs, u"03/01/2005 10.00"_qs)});
        w->ShowCalendario();
        connect(&link->phone, &PhoneSim::Phone::lineReceived, this, [this](const QByteArray &line) {
            if (line == "AT^SBNW=\"vcs\",5,1,2")
                link->phone.cutLine();
        });
        w->InviaProm();
        QCOMPARE(prompts->messages(),
                 QStringList{QStringLiteral("Error while putting alarm to phone.\n\nThe link to the phone was lost.")});
        QVERIFY(!WaitWindow::IsShown());
        // The phone holds what was written before the cut, nothing after it.
        QCOMPARE(simSlots().objects.keys(), QList<int>{2});
        QVERIFY(!sent().contains(QStringLiteral("AT^SBNW=\"vcs\",9,1,2")));
        // Nothing of the table is lost: the page still lists all three.
        w->ShowCalendario();
        QCOMPARE(column(2), (QStringList{"Two", "Five", "Nine"}));
    }

    // Cancel clicked while a reminder's first part waits for its answer:
    // the write-back stops there (nothing more goes to the phone) and the
    // user reads that they cancelled it, never an error of the phone.
    void writeBackCancelled()
    {
        constexpr int Slots = 8;
        constexpr int LateMs = 400;
        latePhoneWithReminders(Slots, false);
        w->ShowCalendario();
        link->phone.clearReceived();
        QObject watching;
        int firstParts = 0;
        int firstPartsAtCancel = -1;
        cancelAtStep(watching, [](const QByteArray &line) { return line.startsWith("AT^SBNW=") && line.endsWith(",1,2"); },
                     firstParts, firstPartsAtCancel);
        link->phone.setReplyDelay(LateMs);
        w->InviaProm();
        link->phone.setReplyDelay(0);

        QVERIFY2(firstPartsAtCancel > 0, "Cancel did not reach the wait window");
        QVERIFY2(firstPartsAtCancel < Slots, "the write-back ended before the Cancel");
        // Nothing more after the reminder whose answer was on its way.
        QCOMPARE(firstParts, firstPartsAtCancel);
        QCOMPARE(prompts->messages(), QStringList{QStringLiteral("You cancelled it.")});
        QCOMPARE(prompts->shown.last().icon, Prompts::Icon::Warning);
        QVERIFY(!WaitWindow::IsShown());
        // The phone holds the reminders written before the Cancel.
        QList<int> written;
        for (int slot = 1; slot < firstPartsAtCancel; ++slot)
            written << slot;
        QCOMPARE(simSlots().objects.keys(), written);
    }

    void writeBackAfterAnOldFileWasOpened()
    {
        load(S45);
        connectPhone();
        // An old reminder file fills the table from element 0 and leaves an
        // empty element of no slot at its end.
        OrganiserItems = {reminder(1, u"First"_qs, u"01/01/2005 10.00"_qs), reminder(2, u"Second"_qs, u"02/01/2005 10.00"_qs),
                          OrganiserItem{}};
        OrganiserLoaded = true;
        w->ShowCalendario();
        QCOMPARE(column(2), (QStringList{"First", "Second"}));
        w->InviaProm();
        QCOMPARE(sent(), (QStringList{"AT^SBNW=\"vcs\",1,1,2", "AT^SBNW=\"vcs\",1,2,2", "AT^SBNW=\"vcs\",2,1,2",
                                      "AT^SBNW=\"vcs\",2,2,2"}));
        QCOMPARE(simSlots().objects.keys(), (QList<int>{1, 2}));
    }

    void insertAndDeleteKeys()
    {
        load(S45);
        fill({reminder(1, u"One"_qs, u"01/01/2005 10.00"_qs)});
        w->ShowCalendario();
        prompts->answers = {Prompts::No};
        w->ListProm_KeyUp(VirtualKeys::Delete, 0);
        QCOMPARE(prompts->shown.size(), 1);
        QCOMPARE(prompts->shown.first().buttons, Prompts::Buttons::YesNo);
        const bool opened = withEditor([this] { w->ListProm_KeyUp(VirtualKeys::Insert, 0); }, [](frmProm *) {});
        QVERIFY(opened);
    }

    // --- The alarm switch ---------------------------------------------------------------

    void alarmSwitchedOnAndOff()
    {
        load(S45);
        connectPhone();
        OrganiserItem item = reminder(4, u"Four"_qs, u"01/06/2005 10.00"_qs, u"MEETING"_qs, false);
        item.Allarme.Data = QStringLiteral("31/05/2005");
        fill({item});
        w->ShowCalendario();
        w->AttivaProm();
        QCOMPARE(OrganiserItems.at(1).Allarme.Data, QStringLiteral("01/06/2005"));
        QCOMPARE(OrganiserItems.at(1).Allarme.Stamp, QStringLiteral("20050601100000"));
        QVERIFY(simSlots().objects.value(4).contains("DALARM:20050601T100000"));
        QCOMPARE(w->menuItem(u"mnuCAtt"_qs)->text(), QStringLiteral("&Disable alarm"));
        w->AttivaProm();
        QCOMPARE(OrganiserItems.at(1).Allarme.Stamp, QString(14, u' '));
        QCOMPARE(OrganiserItems.at(1).Allarme.Data, QStringLiteral("01/06/2005"));
        QVERIFY(!simSlots().objects.value(4).contains("DALARM"));
    }

    // --- Reminders the phone refuses for their characters --------------------------------

    // A phone that takes no UTF-8, and a reminder typed in Greek: the
    // editor's OK (clicked), the write-back of the table (its toolbar
    // button) and the alarm switch (its menu command) each tell which
    // reminder the phone refused and which characters; the phone and the
    // page keep the reminder they had.
    void reminderRefusedForItsCharacters()
    {
        load(S45);
        connectPhone();
        simSlots().refuseUtf8Objects = true;
        simSlots().objects.insert(4, slotObject(u"Old"_qs));
        fill({reminder(4, u"Old"_qs, u"15/06/2005 09.30"_qs)});
        w->show();
        w->ShowCalendario();
        const QString greek = u"\u039d\u03af\u03ba\u03bf\u03c2 5\u20ac"_qs;
        const QString why = Txt(ReminderSlots::Utf8ReasonText).arg(u"\u039d \u03af \u03ba \u03bf \u03c2"_qs);
        const QString told = ReminderSlots::notWritten(greek, why);
        QVERIFY(told.startsWith(u"The reminder \"\u039d\u03af\u03ba\u03bf\u03c2 5\u20ac\" was not written: the phone refused it"_qs));

        const bool opened = withEditor([this] { TestSupport::doubleClickRow(w->ListProm, w->ListProm->topLevelItem(0)); },
                                       [&](frmProm *e) {
                                           e->txtTesto->clear();
                                           TestSupport::typeText(e->txtTesto, greek);
                                           QTest::mouseClick(e->pOK, Qt::LeftButton);
                                       });
        QVERIFY(opened);
        QCOMPARE(prompts->messages(), QStringList{told});
        QCOMPARE(prompts->shown.last().icon, Prompts::Icon::Critical);
        QVERIFY(sounds->played.isEmpty());
        QCOMPARE(simSlots().objects.value(4), slotObject(u"Old"_qs));
        QCOMPARE(column(2), QStringList{QStringLiteral("Old")});

        // The table holds the Greek text (an old file, a synchronisation):
        // the write-back tells the same.
        OrganiserItems[1].Testo = greek;
        w->ShowCalendario();
        prompts->shown.clear();
        TestSupport::clickToolbar(w, u"pInviaProm"_qs);
        QCOMPARE(prompts->messages(), QStringList{told});
        QCOMPARE(simSlots().objects.value(4), slotObject(u"Old"_qs));

        // The alarm switch: told, and the alarm stays as the phone has it.
        prompts->shown.clear();
        const QString alarmBefore = OrganiserItems.at(1).Allarme.Stamp;
        TestSupport::clickRow(w->ListProm, w->ListProm->topLevelItem(0));
        w->menuItem(u"mnuCAtt"_qs)->trigger();
        QCOMPARE(prompts->messages(), QStringList{told});
        QCOMPARE(OrganiserItems.at(1).Allarme.Stamp, alarmBefore);
        QCOMPARE(simSlots().objects.value(4), slotObject(u"Old"_qs));
    }

    // --- The calendar window ------------------------------------------------------------

    void calendarFollowsTheSelection()
    {
        load(S45);
        AppSettings.ShowCal = 1;
        fill({reminder(1, u"A"_qs, u"31/12/2004 14.30"_qs), reminder(2, u"B"_qs, u"02/01/2005 09.05"_qs)});
        w->show();
        w->setGeometry(QRect(w->screen()->availableGeometry().topLeft() + QPoint(10, 10), QSize(700, 500)));
        w->ShowCalendario();
        QVERIFY(!frmCal::shown());
        selectRows({2});
        w->ListProm_KeyUp(VirtualKeys::fromQtKey(Qt::Key_Down), 0);
        QVERIFY(frmCal::shown());
        QCOMPARE(frmCal::existing()->Calendario->selectedDate(), QDate(2005, 1, 2));
        selectRows({1});
        w->ListProm_Click();
        QCOMPARE(frmCal::existing()->Calendario->selectedDate(), QDate(2004, 12, 31));
        // Its bottom-right corner on the main window's.
        const QRect main = w->frameGeometry();
        const QRect cal = frmCal::existing()->frameGeometry();
        QCOMPARE(cal.right(), main.right());
        QCOMPARE(cal.bottom(), main.bottom());
        // A main window reaching past the screen's edge: the calendar stays
        // on the screen.
        w->move(w->screen()->availableGeometry().right() - 300, w->y());
        frmCal::Unload();
        selectRows({1});
        w->ListProm_KeyUp(VirtualKeys::fromQtKey(Qt::Key_Down), 0);
        QVERIFY(frmCal::shown());
        QVERIFY(w->screen()->availableGeometry().contains(frmCal::existing()->frameGeometry()));
        QCOMPARE(frmCal::existing()->frameGeometry().right(), w->screen()->availableGeometry().right());
        // The reminder page again keeps it; another page closes it.
        w->ShowCalendario();
        QVERIFY(frmCal::shown()); // the same page keeps it
        w->ShowOrgInfo();
        QVERIFY(!frmCal::shown());
    }

    void calendarOffTouchesNothing()
    {
        load(S45);
        fill({reminder(1, u"A"_qs, u"31/12/2004 14.30"_qs)});
        w->ShowCalendario();
        w->ListProm_Click();
        w->ListProm_KeyUp(VirtualKeys::fromQtKey(Qt::Key_Down), 0);
        QVERIFY(!frmCal::existing());
    }

    void calendarDayStartsANewReminder()
    {
        load(S45);
        AppSettings.ShowCal = 1;
        fill({reminder(1, u"A"_qs, u"31/12/2004 14.30"_qs)});
        w->show();
        w->ShowCalendario();
        frmCal *cal = Forms::instance<frmCal>();
        cal->show();
        cal->Calendario->setSelectedDate(QDate(2005, 3, 8));
        QDate start, end;
        QString tag;
        int editorsWhileOpen = 0;
        withEditor([cal] { cal->Calendario_DateDblClick(QDate(2005, 3, 8)); }, [&](frmProm *e) {
            start = e->pkData->date();
            end = e->pkData2->date();
            tag = e->Tag;
            // Another double click while the editor is open: the editor keeps
            // its slot and no second one opens.
            cal->Calendario->setSelectedDate(QDate(2005, 4, 1));
            cal->Calendario_DateDblClick(QDate(2005, 4, 1));
            editorsWhileOpen = OrganiserEditor::openEditor() == e ? 1 : 0;
            QCOMPARE(e->Tag, tag);
            QCOMPARE(e->pkData->date(), QDate(2005, 3, 8));
        });
        QCOMPARE(start, QDate(2005, 3, 8));
        QCOMPARE(end, QDate(2005, 3, 8));
        QCOMPARE(tag, QStringLiteral("2"));
        QCOMPARE(editorsWhileOpen, 1);
    }

    // --- The weekday picker -------------------------------------------------------------

    void weekdayPickerOneDayOnTheOldModels()
    {
        load(S35);
        fill({});
        w->ShowCalendario();
        withEditor([this] { w->AddProm(); }, [&](frmProm *e) {
            WeekdayFlags = {true, false, false, false, false, false, false};
            frmDays *days = frmDays::Open(e);
            QVERIFY(days->chkDay[0]->isChecked());
            QCOMPARE(days->chkDay[0]->text(), QStringLiteral("Monday"));
            QCOMPARE(days->windowTitle(), QStringLiteral("Weekly"));
            // A mouse press on another day leaves that day alone.
            clickDay(days->chkDay[2]);
            QVERIFY(!days->chkDay[0]->isChecked());
            QVERIFY(days->chkDay[2]->isChecked());
            // The keyboard is exempt.
            days->chkDay[4]->setFocus();
            QTest::keyClick(days->chkDay[4], Qt::Key_Space);
            QVERIFY(days->chkDay[2]->isChecked());
            QVERIFY(days->chkDay[4]->isChecked());
            // Pressing the only ticked day unticks it.
            days->chkDay[4]->setChecked(false);
            clickDay(days->chkDay[2]);
            QVERIFY(!days->chkDay[2]->isChecked());
            days->pOK_Click();
            QCOMPARE(WeekdayFlags, WeekdaySet{});
            // Closed by its close box: the flags stay as they are.
            WeekdayFlags = {false, true, false, false, false, false, false};
            days = frmDays::Open(e);
            days->chkDay[6]->setChecked(true);
            days->close();
            QCOMPARE(WeekdayFlags, (WeekdaySet{false, true, false, false, false, false, false}));
        });
    }

    void weekdayPickerManyDaysAndTheEditorsOk()
    {
        load(S45);
        fill({});
        w->ShowCalendario();
        withEditor([this] { w->AddProm(); }, [&](frmProm *e) {
            e->txtTesto->setText(QStringLiteral("x"));
            e->optRic[RepeatRules::Weekly]->setChecked(true);
            QPointer<frmDays> days = frmDays::Open(e);
            clickDay(days->chkDay[0]);
            clickDay(days->chkDay[3]);
            QVERIFY(days->chkDay[0]->isChecked());
            QVERIFY(days->chkDay[3]->isChecked());
            // Not confirmed: the editor's OK closes the picker and uses the old days.
            e->pOK_Click();
            QVERIFY(!days || !days->isVisible());
        });
        // No day confirmed: "W1" alone, which the slot is sent as "D7".
        QCOMPARE(OrganiserItems.last().Ricorrenza, QStringLiteral("D7"));
    }
};

QTEST_MAIN(tst_reminder_pages)
#include "tst_reminder_pages.moc"
