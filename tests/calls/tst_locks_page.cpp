// The locks page of the main window and the code dialogs against the
// simulated phone: the rows and their states, the keypad toggled at once,
// the other locks through frmBlocco with a code, the refusals of an empty
// code and of a confirmation that differs, and no code in the debug log.
// Screenshots of the page and the dialogs in English and German.

#include "calls_bench.h"
#include "modal_dialogs.h"
#include "phonebook_shots.h"

#include "calls/lock_services.h"
#include "calls/ui/frm_blocco.h"
#include "calls/ui/frm_cambio_codice.h"
#include "core/model_tables.h"
#include "core/string_table.h"
#include "link/link_state.h"
#include "link/lock_facilities.h"
#include "phonesim/lock_state.h"
#include "platform/user_prompts.h"
#include "shell/installed_services.h"
#include "shell/ui/forms.h"
#include "shell/ui/frm_main.h"
#include "shell/view_code.h"
#include "test_support.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QTreeWidget>
#include <QTest>

#include <functional>

using CallsBench::Bench;
using LinkFixture::Kind;
namespace LockState = PhoneSim::LockState;

namespace {

// Used to reset the link layer before each test and to time the late answer of the keypad lock.
constexpr int TickMs = 50;

// Reads one column from top to bottom, so the list index equals the lock's row number and whole
// columns can be compared at once.
QStringList rowTexts(const QTreeWidget *list, int column)
{
    QStringList out;
    for (int i = 0; i < list->topLevelItemCount(); ++i)
        out << list->topLevelItem(i)->text(column);
    return out;
}

} // namespace

// Each test calls load() for the form, then opens a Bench and sets Connected, because ShowBlocchi
// reads the locks from the phone only when connected. The form and the prompts last for one test
// or data row.
class TestLocksPage : public QObject
{
    Q_OBJECT

    frmMain *w = nullptr;
    // Collects the messages the program would show, so tests can count them and compare their
    // text.
    std::unique_ptr<Prompts::ScriptedPrompts> prompts;

    // Sets model, language and tables before the form is made and loaded. Form_Load is called by
    // hand, so most tests run without showing the window.
    frmMain *load(int language = StringTable::English)
    {
        PhoneModel = 5;
        LangBase = StringTable::BaseOf(language);
        Modulo1::InitTables();
        w = Forms::instance<frmMain>();
        w->Form_Load();
        w->resize(900, 600);
        LinkIdle = true;
        return w;
    }

    // Making an item current in code does not count as a click, so the click handler is called as
    // well to bring the toolbar up to date.
    void select(int row)
    {
        w->List1->setCurrentItem(w->List1->topLevelItem(row));
        w->List1_Click();
    }

private slots:
    void init()
    {
        TestSupport::resetProgramState();
        LinkFixture::resetLinkLayer(TickMs);
        LockServices::resetForTests();
        LockFacilitiesState::resetForTests();
        Shell::InstallServices();
        resetCurrentViewForTests();
        prompts = std::make_unique<Prompts::ScriptedPrompts>();
        Connected = false;
        LinkIdle = true;
    }

    void cleanup()
    {
        // The form is deleted through its slot, as w only borrows it. The prompts are dropped
        // after it, so they are still in place while the form goes.
        delete Forms::slot<frmMain>().data();
        w = nullptr;
        prompts.reset();
        LinkFixture::resetLinkLayer();
    }

    void pageShowsTheStates()
    {
        load();
        Bench bench(Kind::Serial);
        QVERIFY(bench.link.open());
        LockState::setLocked(bench.link.phone, "SC", 0, true);
        // Masks 1 and 2 give voice and data, which the third column shows as "Voice Data ". Every
        // class name brings its own trailing blank.
        LockState::setLocked(bench.link.phone, "AO", 1, true);
        LockState::setLocked(bench.link.phone, "AO", 2, true);
        LockState::setLocked(bench.link.phone, "AI", 4, true); // fax only: shown "No"
        Connected = true;
        w->ShowBlocchi();
        QCOMPARE(CurrentView, quint8(ViewBlocchi));
        QCOMPARE(bench.lines().size(), 9);
        QCOMPARE(rowTexts(w->List1, 0).first(), Txt(348));
        QCOMPARE(rowTexts(w->List1, 1), (QStringList{"No", "No", "Yes", "No", "Yes", "No", "No", "No", "No"}));
        QCOMPARE(rowTexts(w->List1, 2).at(4), QStringLiteral("Voice Data "));
        // A bar for fax alone shows neither a "Yes" nor a class name, although LockStates has an
        // index for fax.
        QCOMPARE(rowTexts(w->List1, 2).at(7), QString());
        // Shown again while read: no new query.
        w->ShowBlocchi();
        QCOMPARE(bench.lines().size(), 9);
        select(2);
        // The button follows the selected row: row 2 is the PIN lock, set above, so it shows as
        // pressed.
        QVERIFY(w->toolbarButton(42)->isEnabled());
        QVERIFY(w->toolbarButton(42)->isChecked());
    }

    void notConnectedAndNeverRead()
    {
        load();
        w->ShowBlocchi();
        // Without a connection and with nothing read there are no rows to show, yet the three
        // columns are set up.
        QCOMPARE(w->List1->topLevelItemCount(), 0);
        QCOMPARE(w->List1->columnCount(), 3);
        QVERIFY(!w->toolbarButton(4)->isEnabled());
    }

    void keypadToggledAtOnce()
    {
        load();
        Bench bench(Kind::Socket);
        QVERIFY(bench.link.open());
        Connected = true;
        w->ShowBlocchi();
        // Drops the nine queries of the first reading, so that lines() holds only what the change
        // itself sends.
        bench.clear();
        select(0);
        w->CambiaBlocco();
        // The new mode is the opposite of the state shown: the keypad lock was off, so 1 is sent.
        // This row takes no code, hence no dialog and no third field.
        QCOMPARE(bench.lines(), QStringList{"AT+CLCK=\"CS\",1"});
        QCOMPARE(w->List1->topLevelItem(0)->text(1), QStringLiteral("Yes"));
        QVERIFY(prompts->shown.isEmpty());
        QVERIFY(w->toolbarButton(42)->isChecked());
    }

    // The phone answers the keypad lock past its time-out, and every other
    // line at once: one message, that whether the lock changed is not known
    // (never "Unable to ..."), and the page reads the states again and
    // shows the phone's.
    void keypadAnsweredLate()
    {
        load();
        Bench bench(Kind::Serial);
        QVERIFY(bench.link.open());
        Connected = true;
        w->ShowBlocchi();
        select(0);
        PhoneSim::Phone &phone = bench.link.phone;
        // The keypad lock answered two ticks after the program has given up
        // on it, every other line at once.
        LinkFixture::answerAfterTimeouts(phone, [](const QByteArray &line) { return line == "AT+CLCK=\"CS\",1"; }, 2 * TickMs);
        w->CambiaBlocco();
        QCOMPARE(prompts->shown.size(), 1);
        QVERIFY2(prompts->shown.first().text.startsWith(Txt(963)), qPrintable(prompts->shown.first().text));
        QVERIFY(LockState::isLocked(phone, "CS"));
        // The lost answer cleared the flag. It is set again here because the second reading has
        // succeeded within the same call.
        QVERIFY(LocksLoaded);
        QCOMPARE(w->List1->topLevelItem(0)->text(1), QStringLiteral("Yes"));
    }

    void pinDisabledWithItsCode()
    {
        load();
        Bench bench(Kind::Serial);
        QVERIFY(bench.link.open());
        LockState::setLocked(bench.link.phone, "SC", 0, true);
        Connected = true;
        w->ShowBlocchi();
        bench.clear();
        select(2);
        QString caption;
        QList<bool> classBoxes;
        // Must be set up before CambiaBlocco, which returns only once the dialog is closed. The
        // values are captured and compared afterwards, since a failing check inside the lambda
        // leaves only the lambda.
        CallsBench::whenShown<frmBlocco>([&](frmBlocco *d) {
            caption = d->windowTitle();
            for (QCheckBox *box : d->chkClass)
                classBoxes << box->isEnabled();
            // An empty code is refused without a word to the phone.
            d->pOK->click();
            // Real key presses are needed here: they pass through the field's input filter, while
            // setText would bypass a validator.
            QTest::keyClicks(d->txtCodice, QStringLiteral("12a,34"));
            QCOMPARE(d->txtCodice->text(), QStringLiteral("1234")); // only digits go in
            QCOMPARE(d->txtCodice->echoMode(), QLineEdit::Password);
            d->pOK->click();
        });
        w->CambiaBlocco();
        QCOMPARE(caption, QStringLiteral("Disable block PIN SIM"));
        QCOMPARE(classBoxes, (QList<bool>{false, false, false, false}));
        // The one message belongs to the empty code. The accepted command closes the dialog
        // without a further message.
        QCOMPARE(prompts->shown.size(), 1);
        QCOMPARE(prompts->shown.first().text, Txt(27));
        QCOMPARE(bench.lines(), QStringList{"AT+CLCK=\"SC\",0,1234"});
        QCOMPARE(w->List1->topLevelItem(2)->text(1), QStringLiteral("No"));
        // The main window must accept input again once the dialog has closed.
        QVERIFY(w->isEnabled());
        QVERIFY(!LockState::isLocked(bench.link.phone, "SC"));
        QVERIFY(!CallsBench::debugLog().contains("1234"));
    }

    void wrongCodeKeepsTheDialog()
    {
        load();
        Bench bench(Kind::Serial);
        QVERIFY(bench.link.open());
        Connected = true;
        w->ShowBlocchi();
        bench.clear();
        select(4); // bar all outgoing: the classes are offered
        bool classesOffered = false;
        CallsBench::whenShown<frmBlocco>([&](frmBlocco *d) {
            classesOffered = d->chkClass[0]->isEnabled();
            d->chkClass[2]->setChecked(true); // the classes do not reach the command
            d->txtCodice->setText(QStringLiteral("9999"));
            d->pOK->click(); // refused: the dialog stays
            QVERIFY(d->isVisible());
            d->txtCodice->setText(QStringLiteral("0000"));
            d->pOK->click();
        });
        w->CambiaBlocco();
        QVERIFY(classesOffered);
        // Neither command carries a class, although a class box was ticked, and no query follows
        // the accepted one.
        QCOMPARE(bench.lines(), (QStringList{"AT+CLCK=\"AO\",1,9999", "AT+CLCK=\"AO\",1,0000"}));
        QCOMPARE(prompts->shown.size(), 1);
        QCOMPARE(prompts->shown.first().text, Txt(25) + Txt(352));
        QCOMPARE(w->List1->topLevelItem(4)->text(1), QStringLiteral("Yes"));
        // SetLock changes class index 0 only and the table is not read again, so just "Voice "
        // appears.
        QCOMPARE(w->List1->topLevelItem(4)->text(2), QStringLiteral("Voice "));
        const QByteArray log = CallsBench::debugLog();
        QVERIFY(!log.contains("9999") && !log.contains("0000"));
    }

    void codeChanged()
    {
        load();
        Bench bench(Kind::Serial);
        QVERIFY(bench.link.open());
        Connected = true;
        w->ShowBlocchi();
        bench.clear();
        select(2);
        CallsBench::whenShown<frmBlocco>([&](frmBlocco *d) {
            // The handler for the second dialog is set up inside the first one's, before the click
            // that opens it. That click returns only when the code dialog has closed, and then the
            // first dialog is cancelled.
            CallsBench::whenShown<frmCambioCodice>([&](frmCambioCodice *c) {
                c->txtCod[0]->setText(QStringLiteral("1234"));
                c->txtCod[1]->setText(QStringLiteral("5678"));
                c->txtCod[2]->setText(QStringLiteral("5679"));
                c->pOK->click(); // differs from its confirmation
                c->txtCod[2]->setText(QStringLiteral("5678"));
                c->pOK->click();
            });
            d->pCambia->click();
            d->pAnnulla->click();
        });
        w->CambiaBlocco();
        // The pair 5678 and 5679 was stopped in the dialog, so only the matching pair went out,
        // and cancelling sent no lock command.
        QCOMPARE(bench.lines(), QStringList{"AT+CPWD=\"SC\",1234,5678"});
        QCOMPARE(prompts->shown.size(), 2);
        QCOMPARE(prompts->shown.at(0).text, Txt(31));
        QCOMPARE(prompts->shown.at(1).text, Txt(29));
        QCOMPARE(LockState::code(bench.link.phone, "pin"), QByteArray("5678"));
        QVERIFY(!CallsBench::debugLog().contains("5678"));
        QVERIFY(!CallsBench::debugLog().contains("1234"));
    }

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
        load(language);
        Modulo1::ParseLockFacilities(QStringLiteral("+CPWD: (\"SC\",8),(\"AO\",4)"));
        // The states are filled in by hand and marked as read, so the page has rows to show
        // without a phone. {1, 0, 1} is voice and data, in the order voice, fax, data.
        LockStates[2][0] = 1;
        LockStates[4] = {1, 0, 1};
        LockStates[7] = {1, 1, 1};
        LocksLoaded = true;
        w->ShowBlocchi();
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w));
        // Exposed does not mean fully drawn, so the event loop gets a little more time before the
        // picture is taken.
        QTest::qWait(50);
        QVERIFY(PhonebookShots::save(w, QStringLiteral("locks-page-%1.png").arg(suffix)));
        // Both dialogs live on the stack with w as parent. They are destroyed when the function
        // ends, before cleanup() deletes w, so the parent does not delete them a second time.
        frmBlocco dialog(w);
        dialog.Setup(4, 1);
        dialog.txtCodice->setText(QStringLiteral("12"));
        // show() returns at once, so the picture can be taken here without a handler like those in
        // the tests above.
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        QVERIFY(PhonebookShots::save(&dialog, QStringLiteral("lock-code-%1.png").arg(suffix)));
        frmCambioCodice change(2, w);
        change.show();
        QVERIFY(QTest::qWaitForWindowExposed(&change));
        QVERIFY(PhonebookShots::save(&change, QStringLiteral("lock-change-code-%1.png").arg(suffix)));
    }
};

QTEST_MAIN(TestLocksPage)
#include "tst_locks_page.moc"
