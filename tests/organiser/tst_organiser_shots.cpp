// Screenshots of the organiser's windows, for a look at them: the reminder
// page with its calendar window and the reminder editor on a C55, the
// appointment list and the appointment, task and note editors on an S65,
// in English and in German. Saved into MARENTIX_SHOT_DIR, or the test's
// program folder. Each window is checked for texts cut short: every
// label, option and check box is at least as wide as its text wants.

#include "core/app_settings.h"
#include "core/model_tables.h"
#include "core/string_table.h"
#include "link/link_state.h"
#include "organiser/organiser_items.h"
#include "organiser/repeat_rules.h"
#include "organiser/ui/frm_appu.h"
#include "organiser/ui/frm_atti.h"
#include "organiser/ui/frm_cal.h"
#include "organiser/ui/frm_days.h"
#include "organiser/ui/frm_note.h"
#include "organiser/ui/frm_prom.h"
#include "organiser_items_fixture.h"
#include "platform/app_paths.h"
#include "shell/installed_services.h"
#include "shell/ui/forms.h"
#include "shell/ui/frm_main.h"
#include "shell/view_code.h"
#include "test_support.h"

#include <QAbstractButton>
#include <QCalendarWidget>
#include <QDateEdit>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTimeEdit>
#include <QTreeWidget>
#include <QCheckBox>
#include <QTest>

using namespace OrganiserFixture;

namespace {

// Both numbers are values of PhoneModel. Under 10 the tests open the reminder page and its editor,
// under 22 the pages and editors for appointments, tasks and notes.
constexpr quint8 C55 = 10;
constexpr quint8 S65 = 22;

// Renders the widget itself through grab(), so nothing that lies over it on the screen gets into
// the picture. The suffix of `name` picks the image format. The folder is not created here, so a
// missing one makes the save fail and gives false.
bool save(QWidget *window, const QString &name)
{
    // An unset variable and one set to an empty text both read as empty, so either leads to the
    // program folder.
    QString folder = qEnvironmentVariable("MARENTIX_SHOT_DIR");
    if (folder.isEmpty())
        folder = AppPaths::programFolder();
    const QString file = QDir(folder).filePath(name);
    if (!window->grab().save(file))
        return false;
    qInfo("%s", qPrintable(file));
    return true;
}

// The labels, options and check boxes of `window` whose text does not fit.
QStringList cutTexts(QWidget *window)
{
    // Call this only once the window is shown: isVisible() is false for the children of a hidden
    // window, and the list would come back empty whatever the widths. A label 100 pixels wide
    // whose sizeHint() asks for 120 is reported by its text.
    QStringList out;
    for (QLabel *l : window->findChildren<QLabel *>())
        if (l->isVisible() && !l->text().isEmpty() && l->width() < l->sizeHint().width())
            out << l->text();
    // QDateEdit and QTimeEdit derive from QDateTimeEdit, so one search finds both. Their text is
    // only the current value, so they are reported by object name instead.
    for (QDateTimeEdit *d : window->findChildren<QDateTimeEdit *>())
        if (d->isVisible() && d->width() < d->sizeHint().width())
            out << d->objectName();
    // Push buttons, options and check boxes all derive from QAbstractButton. Buttons without a
    // text are passed over, as there is nothing to cut.
    for (QAbstractButton *b : window->findChildren<QAbstractButton *>())
        if (b->isVisible() && !b->text().isEmpty() && b->width() < b->sizeHint().width())
            out << b->text();
    return out;
}

// Shared by the _data functions of all tests here. The language number goes to load(), and the
// suffix ends each file name, so that the German picture does not overwrite the English one.
void addLanguages()
{
    QTest::addColumn<int>("language");
    QTest::addColumn<QString>("suffix");
    QTest::newRow("English") << int(StringTable::English) << "en";
    QTest::newRow("German") << int(StringTable::German) << "de";
}

} // namespace

class tst_organiser_shots : public QObject
{
    Q_OBJECT

private:
    // Set by load() and cleared by cleanup(). The window is held by Forms, so this pointer must
    // not be used to delete it.
    frmMain *w = nullptr;

    // Puts the model and language in place before the tables and the form are set up, so that both
    // start from the values of the current row. The fixed size matters to the check as well: it
    // decides how much room the labels get, so another size can give another result.
    frmMain *load(quint8 model, int language)
    {
        PhoneModel = model;
        LangBase = StringTable::BaseOf(language);
        Modulo1::InitTables();
        w = Forms::instance<frmMain>();
        w->Form_Load();
        w->resize(940, 620);
        w->InitLang();
        return w;
    }

    // Takes the picture before it looks for cut texts, so a window that fails the check still
    // leaves its picture to look at. A failing QVERIFY returns from this helper only: the test is
    // marked as failed, but its next lines still run.
    void shoot(QWidget *window, const QString &name)
    {
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window));
        // Exposed means that the window system shows the window; the short wait lets events still
        // in the queue, such as layout and paint events, run before the grab.
        QTest::qWait(30);
        QVERIFY(save(window, name));
        const QStringList cut = cutTexts(window);
        QVERIFY2(cut.isEmpty(), qPrintable(name + u": "_qs + cut.join(u" | "_qs)));
    }

private slots:
    // Runs before each data row, not just once per test. The reset comes first, because the
    // assignments below set single values on top of what it leaves.
    void init()
    {
        TestSupport::resetProgramState();
        OrganiserTable::resetForTests();
        Shell::InstallServices();
        resetCurrentViewForTests();
        AppSettings.ShowCal = 1;
        WeekdayFlags.fill(false);
        Connected = false;
        LinkIdle = true;
    }

    // Runs after a failed row too, so no window is carried over into the next one. The weekday
    // window goes before the reminder editor it was opened for, and the main window goes last.
    // Deleting a null pointer does nothing, so a slot without a window needs no check.
    void cleanup()
    {
        frmDays::CloseIfOpen();
        // The element type is spelled out because the pointers are of different form classes, from
        // which no common type would be deduced.
        for (QWidget *editor : std::initializer_list<QWidget *>{Forms::slot<frmProm>().data(), Forms::slot<frmAppu>().data(),
                                                                Forms::slot<frmAtti>().data(), Forms::slot<frmNote>().data(),
                                                                Forms::slot<frmCal>().data()})
            delete editor;
        delete Forms::slot<frmMain>().data();
        w = nullptr;
    }

    void reminderPageAndCalendar_data() { addLanguages(); }
    void reminderPageAndCalendar()
    {
        QFETCH(int, language);
        QFETCH(QString, suffix);
        load(C55, language);
        // A repeating item needs its description worked out from its rule. That is done after
        // load(), when the language of the row is already set.
        OrganiserItem weekly = reminder(3, u"Gym"_qs, u"06/06/2005 18.30"_qs, u"MEETING"_qs, true, u"W1 MO TH"_qs);
        weekly.DescRicorrenza = RepeatRules::label(weekly.Ricorrenza);
        fill({reminder(1, u"Dentist"_qs, u"31/12/2004 14.30"_qs), reminder(2, u"Call Bob"_qs, u"02/01/2005 09.05"_qs, u"PHONE CALL"_qs, false),
              weekly, reminder(12, u"Anna"_qs, u"20/03/2005 00.00"_qs, u"ANNIVERSARY"_qs)});
        w->show();
        w->Espandi(QStringLiteral("CAL"));
        w->ShowCalendario();
        // Selecting a row in code sends no mouse events, so the two handlers a real click would
        // reach are called by hand afterwards.
        w->ListProm->topLevelItem(2)->setSelected(true);
        w->ListProm->setCurrentItem(w->ListProm->topLevelItem(2));
        w->ListProm_MouseUp(1, 0, 0, 0);
        w->ListProm_Click();
        // Stands before the pictures because the calendar window is handed to shoot() below
        // without a further check.
        QVERIFY(frmCal::shown());
        shoot(w, u"organiser-reminders-c55-"_qs + suffix + u".png"_qs);
        shoot(frmCal::existing(), u"organiser-calendar-c55-"_qs + suffix + u".png"_qs);
    }

    void reminderEditor_data() { addLanguages(); }
    void reminderEditor()
    {
        QFETCH(int, language);
        QFETCH(QString, suffix);
        load(C55, language);
        // No table is filled here: the fields are set directly, so the picture shows the editor as
        // these lines leave it, not an item read into it.
        frmProm *e = freshEditor<frmProm>();
        e->Tag = QStringLiteral("3");
        e->pkData->setDate(QDate(2005, 6, 6));
        e->pkOra->setTime(QTime(18, 30));
        e->txtTesto->setText(QStringLiteral("Gym"));
        e->optCat[3]->setChecked(true);
        e->optRic[RepeatRules::Weekly]->setChecked(true);
        e->setWindowTitle(Txt(308));
        shoot(e, u"organiser-reminder-editor-c55-"_qs + suffix + u".png"_qs);
        // The flags are set before the window is opened, so that it finds entries 0 and 3 of the
        // seven already chosen.
        WeekdayFlags = {true, false, false, true, false, false, false};
        frmDays *days = frmDays::Open(e);
        shoot(days, u"organiser-weekdays-c55-"_qs + suffix + u".png"_qs);
    }

    void appointmentPage_data() { addLanguages(); }
    void appointmentPage()
    {
        QFETCH(int, language);
        QFETCH(QString, suffix);
        load(S65, language);
        // The three items differ in what the list has to show: a single appointment in 2030 with
        // an alarm at its start, a monthly one that began in 2004, and a single one of 2004
        // without an alarm set here.
        OrganiserItem a = appointment(1, u"Dentist"_qs, u"15/03/2030 14.30"_qs, u"15/03/2030 15.00"_qs, u"Meeting"_qs);
        a.Allarme = a.Inizio;
        OrganiserItem b = appointment(2, u"Rent"_qs, u"01/01/2004 09.00"_qs, u"01/01/2004 09.00"_qs, u"Memo"_qs);
        // In vCalendar's rule grammar this is every month, on day 1, with no end (#0), which
        // agrees with the start on 01/01/2004.
        b.Ricorrenza = QStringLiteral("MD1 1 #0");
        b.DescRicorrenza = RepeatRules::label(b.Ricorrenza);
        b.Allarme = b.Inizio;
        fill({a, b, appointment(3, u"Party"_qs, u"20/06/2004 20.00"_qs, u"20/06/2004 23.00"_qs, u"Birthday"_qs)});
        w->show();
        w->Espandi(QStringLiteral("ORG_APP"));
        w->ShowOrg(OrgKind::Event);
        shoot(w, u"organiser-appointments-s65-"_qs + suffix + u".png"_qs);
    }

    void organiserEditors_data() { addLanguages(); }
    void organiserEditors()
    {
        QFETCH(int, language);
        QFETCH(QString, suffix);
        load(S65, language);
        // The editors are filled by hand below, so the table holds no items of its own.
        fill({});

        frmAppu *a = freshEditor<frmAppu>();
        a->Tag = QStringLiteral("10001");
        a->setWindowTitle(Txt(860));
        a->pkData->setDate(QDate(2004, 3, 15));
        a->pkData2->setDate(QDate(2004, 3, 15));
        a->txtTesto->setText(QStringLiteral("Dentist"));
        a->txtLuogo->setText(QStringLiteral("Via Roma 1"));
        // Given as a rule text, from which the editor sets its own repeat fields: weekly, on
        // Monday and Thursday, with a count of 5.
        a->SetRic(QStringLiteral("W1 MO TH #5"));
        a->chkActive->setChecked(true);
        shoot(a, u"organiser-appointment-editor-s65-"_qs + suffix + u".png"_qs);

        frmAtti *t = freshEditor<frmAtti>();
        t->Tag = QStringLiteral("10002");
        t->setWindowTitle(Txt(861));
        t->txtTesto->setText(QStringLiteral("Call Bob"));
        t->optCat[2]->setChecked(true);
        t->chkDataOra->setChecked(true);
        shoot(t, u"organiser-task-editor-s65-"_qs + suffix + u".png"_qs);

        frmNote *n = freshEditor<frmNote>();
        n->Tag = QStringLiteral("10003");
        n->setWindowTitle(Txt(869));
        // The two dates of a note are labels here, not date fields, so they take finished texts.
        n->labDataC->setText(QStringLiteral("01/06/2005 10.00"));
        n->labDataM->setText(QStringLiteral("02/06/2005 11.30"));
        n->txtTesto->setPlainText(QStringLiteral("Buy milk\nand bread"));
        shoot(n, u"organiser-note-editor-s65-"_qs + suffix + u".png"_qs);
    }
};

// Widgets need a QApplication, which this macro creates; the guiless variant would not do here.
QTEST_MAIN(tst_organiser_shots)
#include "tst_organiser_shots.moc"
