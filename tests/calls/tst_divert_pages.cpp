// The call-divert pages of the main window and the divert editor against
// the simulated phone: the folder reads once, the page of a reason with its
// columns, the toolbar's switch, the erase, and the editor's refusals and
// writes. Screenshots of a page and the editor in English and German.

#include "calls_bench.h"
#include "modal_dialogs.h"
#include "phonebook_shots.h"

#include "calls/call_diverts.h"
#include "calls/ui/frm_trasf.h"
#include "core/model_tables.h"
#include "core/string_table.h"
#include "link/link_state.h"
#include "link/operation_stops.h"
#include "link/ui/frm_wait.h"
#include "main_window_events.h"
#include "phonebook/phonebook_hooks.h"
#include "phonebook/phonebook_store.h"
#include "phonesim/divert_state.h"
#include "platform/user_prompts.h"
#include "platform/wait_display.h"
#include "shell/installed_services.h"
#include "shell/ui/forms.h"
#include "shell/ui/frm_main.h"
#include "shell/view_code.h"
#include "test_support.h"
#include "user_clicks.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QTimer>
#include <QTreeWidget>
#include <QTest>

#include <functional>

using CallsBench::Bench;
using LinkFixture::Kind;
namespace DivertState = PhoneSim::DivertState;

namespace {

constexpr int TickMs = 50;

QStringList rowTexts(const QTreeWidget *list, int row)
{
    QStringList out;
    for (int c = 0; c < list->columnCount(); ++c)
        out << list->topLevelItem(row)->text(c);
    return out;
}

// The SIM phonebook in memory: two entries named Anna (the first found by
// name is location 1), Bruno, and Carla with a number of four digits.
void fillSimPhonebook()
{
    PbCapacity[0] = 4;
    Phonebooks[0][1] = {"001", "Anna", "0301111", false, 0};
    Phonebooks[0][2] = {"002", "Bruno", "0302222", false, 0};
    Phonebooks[0][3] = {"003", "Anna", "0303333", false, 0};
    Phonebooks[0][4] = {"004", "Carla", "5555", false, 0};
    PbUsed[0] = 4;
    PbLoaded[0] = true;
}

} // namespace

class TestDivertPages : public QObject
{
    Q_OBJECT

    frmMain *w = nullptr;
    std::unique_ptr<Prompts::ScriptedPrompts> prompts;

    frmMain *load(int language = StringTable::English)
    {
        PhoneModel = 5;
        LangBase = StringTable::BaseOf(language);
        Modulo1::InitTables();
        w = Forms::instance<frmMain>();
        w->Form_Load();
        w->resize(900, 600);
        LinkIdle = true;
        // The SIM phonebook is in memory: the editor asks nothing.
        PbLoaded[0] = true;
        return w;
    }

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
        CallDivertServices::resetForTests();
        Shell::InstallServices();
        resetCurrentViewForTests();
        prompts = std::make_unique<Prompts::ScriptedPrompts>();
        Connected = false;
        LinkIdle = true;
    }

    void cleanup()
    {
        delete Forms::slot<frmMain>().data();
        w = nullptr;
        prompts.reset();
        PhonebookStore::resetForTests();
        PhonebookHooks::resetForTests();
        LinkFixture::resetLinkLayer();
    }

    void folderAndReasonPage()
    {
        load();
        Bench bench(Kind::Serial);
        QVERIFY(bench.link.open());
        DivertState::setEntry(bench.link.phone, 2, 1, {true, "+491711234567", 145, 20});
        Connected = true;
        w->ShowTrasfFolder();
        QCOMPARE(CurrentView, quint8(ViewTrasfFolder));
        QCOMPARE(w->List1->topLevelItemCount(), 4);
        QCOMPARE(w->List1->topLevelItem(2)->text(0), Txt(58));
        QCOMPARE(bench.lines(), (QStringList{"AT+CCFC=0,2", "AT+CCFC=1,2", "AT+CCFC=2,2", "AT+CCFC=3,2"}));
        w->ShowTrasfFolder();
        w->ShowTrasferimenti(2);
        QCOMPARE(bench.lines().size(), 4); // read once
        QCOMPARE(w->List1->columnCount(), 4);
        QCOMPARE(rowTexts(w->List1, 0), (QStringList{"Voice", "Yes", "+491711234567", "20 sec."}));
        QCOMPARE(rowTexts(w->List1, 1), (QStringList{"Fax", "No", "", "0 sec."}));
        w->ShowTrasferimenti(1);
        QCOMPARE(w->List1->columnCount(), 3);
    }

    void switchOffAndErase()
    {
        load();
        Bench bench(Kind::Socket);
        QVERIFY(bench.link.open());
        DivertState::setEntry(bench.link.phone, 1, 1, {true, "111", 129, 0});
        DivertState::setEntry(bench.link.phone, 1, 2, {true, "222", 129, 0});
        Connected = true;
        w->ShowTrasferimenti(1);
        bench.clear();
        select(0);
        QVERIFY(w->toolbarButton(39)->isChecked());
        w->EditTrasf(true);
        QCOMPARE(bench.lines(), (QStringList{"AT+CCFC=1,0", "AT+CCFC=1,3,222,129,2"}));
        QCOMPARE(rowTexts(w->List1, 0).at(1), QStringLiteral("No"));
        QCOMPARE(rowTexts(w->List1, 2).at(1), QStringLiteral("Yes"));
        QVERIFY(prompts->shown.isEmpty());
        bench.clear();
        select(2);
        w->DelTrasf();
        QCOMPARE(bench.lines(), (QStringList{"AT+CCFC=1,4", "AT+CCFC=1,3,111,129,1"}));
        QCOMPARE(rowTexts(w->List1, 2).at(2), QString());
        // A refused erase says so.
        bench.clear();
        bench.link.phone.script("AT+CCFC=1,4", "\r\nERROR\r\n");
        select(0);
        w->DelTrasf();
        QCOMPARE(prompts->shown.size(), 1);
        QCOMPARE(prompts->shown.first().text, Txt(463));
    }

    void editorRegisters()
    {
        load();
        Bench bench(Kind::Serial);
        QVERIFY(bench.link.open());
        DivertState::setEntry(bench.link.phone, 2, 1, {true, "+39347", 145, 20});
        Connected = true;
        w->ShowTrasferimenti(2);
        bench.clear();
        select(0);
        QString caption;
        int preselected = -2;
        CallsBench::whenShown<frmTrasf>([&](frmTrasf *e) {
            caption = e->windowTitle();
            preselected = e->cmbAttesa->currentIndex();
            e->txtNum->setText(QStringLiteral("12;3"));
            e->pOK->click(); // refused: nothing sent
            e->txtNum->setText(QStringLiteral("+3934700"));
            e->cmbAttesa->setCurrentIndex(2);
            e->pOK->click();
        });
        w->EditTrasf(false);
        QCOMPARE(caption, QStringLiteral("If no answer - Voice"));
        QCOMPARE(preselected, 3); // 20 s
        QCOMPARE(prompts->shown.size(), 1);
        QCOMPARE(prompts->shown.first().text, Txt(386));
        QCOMPARE(bench.lines(), QStringList{"AT+CCFC=2,3,+3934700,145,1,,,15"});
        QCOMPARE(rowTexts(w->List1, 0), (QStringList{"Voice", "Yes", "+3934700", "15 sec."}));
        QCOMPARE(DivertState::entry(bench.link.phone, 2, 1).time, 15);
    }

    void editorCancelledWhileItsWriteIsOnItsWay()
    {
        // The phone answers late; the user clicks Cancel in the wait window
        // while the new divert is on its way. The phone took it (it had the
        // command), but the program could not see its answer: it says that
        // the user cancelled and that whether the change was made is not
        // known, sends nothing more of the write, and shows what the phone
        // holds once read again.
        constexpr int LateMs = 220; // the Cancel is offered after 75 ms, the wait ends after 300 ms
        load();
        InstallWaitWindow();
        const auto silentAgain = qScopeGuard([] { WaitDisplay::install(nullptr); });
        Bench bench(Kind::Serial);
        QVERIFY(bench.link.open());
        Connected = true;
        w->ShowTrasferimenti(0);
        QCOMPARE(rowTexts(w->List1, 0).at(1), QStringLiteral("No"));
        bench.clear();
        select(0);
        QObject watching;
        bool cancelGiven = false;
        bool editorStaysOpen = false;
        QList<Prompts::ScriptedPrompts::Shown> told;
        CallsBench::whenShown<frmTrasf>([&](frmTrasf *e) {
            TestSupport::clickThroughWindow(e->txtNum);
            QTest::keyClick(e->txtNum, Qt::Key_A, Qt::ControlModifier);
            QTest::keyClicks(e->txtNum, QStringLiteral("+3934700"));
            TestSupport::clickThroughWindow(e->chkAttivo, Qt::LeftButton, {}, QPoint(8, e->chkAttivo->height() / 2));
            QVERIFY(e->chkAttivo->isChecked());
            bench.link.phone.setReplyDelay(LateMs);
            TestSupport::giveCancelWhenOffered(&watching, TestSupport::CancelBy::Mouse, [&] { cancelGiven = true; });
            TestSupport::clickThroughWindow(e->pOK);
            bench.link.phone.setReplyDelay(0);
            told = prompts->shown;
            editorStaysOpen = e->isVisible();
            TestSupport::clickThroughWindow(e->pAnnulla);
        });
        w->EditTrasf(false);
        QVERIFY(cancelGiven);
        QCOMPARE(told.size(), 1);
        const QString unknown = OperationStop::WithReason(Txt(963) + u' ' + Txt(964), OperationStop::Why::Cancelled);
        QCOMPARE(told.first().text, unknown);
        QVERIFY(!told.first().text.contains(Txt(463)));
        QVERIFY(editorStaysOpen);
        // One write went out, and nothing of it after the Cancel.
        QCOMPARE(bench.lines().filter(QStringLiteral("AT+CCFC=0,3,")), QStringList{"AT+CCFC=0,3,+3934700,145,1"});
        QCOMPARE(bench.lines().filter(QRegularExpression(QStringLiteral("^AT\\+CCFC=\\d,[04]"))), QStringList());
        // The phone holds the divert. The page shown again reads nothing
        // of the cancelled operation: the list is unavailable until the
        // user asks for it again, which reads what the phone holds.
        const DivertState::Entry held = DivertState::entry(bench.link.phone, 0, 1);
        QVERIFY(held.active);
        QCOMPARE(held.number, QByteArray("+3934700"));
        QVERIFY(!DivertsLoaded);
        QCOMPARE(bench.lines().filter(QStringLiteral("AT+CCFC=0,2")), QStringList());
        QCOMPARE(rowTexts(w->List1, 0).value(0), Txt(81));
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w));
        TestSupport::clickNode(w, QStringLiteral("TRASF0"));
        QVERIFY(DivertsLoaded);
        QCOMPARE(rowTexts(w->List1, 0).mid(1, 2), (QStringList{"Yes", "+3934700"}));
        QCOMPARE(prompts->shown.size(), 1);
    }

    void editorOffersThePhonebooks()
    {
        load();
        PbLoaded[0] = false;
        Bench bench(Kind::Serial);
        QVERIFY(bench.link.open());
        Connected = true;
        w->ShowTrasferimenti(0);
        bench.clear();
        select(1);
        prompts->answers = {Prompts::Yes};
        CallsBench::whenShown<frmTrasf>([](frmTrasf *e) { e->pAnnulla->click(); });
        w->EditTrasf(false);
        QCOMPARE(prompts->shown.size(), 1);
        QCOMPARE(prompts->shown.first().text, Txt(387) + QStringLiteral("\n") + Txt(388));
        QVERIFY(!bench.lines().filter(QStringLiteral("AT+CPBS")).isEmpty());
        QVERIFY(bench.lines().filter(QStringLiteral("AT+CCFC")).isEmpty()); // cancelled: nothing written
    }

    void editorOnAnAddressBookName()
    {
        // The number belongs only to an address-book contact: the page
        // names it, and the editor finds no phonebook number for the name.
        load();
        fillSimPhonebook();
        PhonebookHooks::AddressBookNumbers = [] {
            ContactNumbers rossi;
            rossi.Pos = 1;
            rossi.DisplayName = QStringLiteral("Rossi Mario");
            rossi.NumCasa = QStringLiteral("0612345");
            return QList<ContactNumbers>{rossi};
        };
        Bench bench(Kind::Serial);
        QVERIFY(bench.link.open());
        DivertState::setEntry(bench.link.phone, 0, 1, {true, "0612345", 129, 0});
        Connected = true;
        w->ShowTrasferimenti(0);
        QCOMPARE(rowTexts(w->List1, 0).at(2), QStringLiteral("Rossi Mario"));
        bench.clear();
        select(0);
        QString shownNumber;
        bool ticked = false;
        int refusals = -1;
        CallsBench::whenShown<frmTrasf>([&](frmTrasf *e) {
            shownNumber = e->txtNum->text();
            ticked = e->chkAttivo->isChecked();
            e->pOK->click(); // "Unknown" is no number
            refusals = prompts->shown.size();
            e->txtNum->setText(QStringLiteral("0612345"));
            e->pOK->click();
        });
        w->EditTrasf(false);
        QCOMPARE(shownNumber, Txt(332));
        QVERIFY(ticked);
        QCOMPARE(refusals, 1);
        QCOMPARE(prompts->shown.first().text, Txt(386));
        QCOMPARE(bench.lines(), QStringList{"AT+CCFC=0,3,0612345,129,1"});
    }

    void editorMatchesNamesAndNumbers()
    {
        load();
        fillSimPhonebook();
        Bench bench(Kind::Socket);
        QVERIFY(bench.link.open());
        Connected = true;
        w->ShowTrasferimenti(1);
        bench.clear();
        select(1); // fax: inactive, no number
        QString shownNumber;
        bool ticked = true;
        QStringList names;
        QList<int> selections;
        QStringList picked;
        CallsBench::whenShown<frmTrasf>([&](frmTrasf *e) {
            shownNumber = e->txtNum->text();
            ticked = e->chkAttivo->isChecked();
            for (int i = 0; i < e->cmbRub->count(); ++i)
                names << e->cmbRub->itemText(i);
            // Typing: a name is looked up from the fourth character on; a
            // known number selects the last entry of that name.
            for (const char *typed : {"030", "0302", "0302222", "0303333", "030", "", "555", "5555"}) {
                e->txtNum->setText(QString::fromLatin1(typed));
                selections << e->cmbRub->currentIndex();
            }
            // Picking a name fills in the number of the first entry of it.
            for (int index : {2, 1}) {
                e->cmbRub->setCurrentIndex(index);
                emit e->cmbRub->activated(index);
                picked << e->txtNum->text();
            }
            selections << e->cmbRub->currentIndex();
            // With the box clear the number must still be valid.
            e->txtNum->setText(QStringLiteral("03A"));
            e->pOK->click();
            e->pAnnulla->click();
        });
        w->EditTrasf(false);
        QCOMPARE(shownNumber, Txt(332));
        QVERIFY(!ticked);
        QCOMPARE(names, (QStringList{"Anna", "Anna", "Bruno", "Carla"}));
        QCOMPARE(selections, (QList<int>{-1, -1, 2, 1, 1, -1, -1, 3, 1}));
        QCOMPARE(picked, (QStringList{"0302222", "0301111"}));
        QCOMPARE(prompts->shown.size(), 1);
        QCOMPARE(prompts->shown.first().text, Txt(386));
        QVERIFY(bench.lines().isEmpty());
    }

    void editorWithoutTimeAndFromTheToolbar()
    {
        // The no-answer page's inactive row, opened with the toolbar's
        // switch: the box is ticked, no time is chosen, and the divert is
        // registered without one.
        load();
        Bench bench(Kind::Serial);
        QVERIFY(bench.link.open());
        Connected = true;
        w->ShowTrasferimenti(2);
        bench.clear();
        select(2);
        w->toolbarButton(39)->setChecked(true);
        bool ticked = false;
        int preselected = -2;
        CallsBench::whenShown<frmTrasf>([&](frmTrasf *e) {
            ticked = e->chkAttivo->isChecked();
            preselected = e->cmbAttesa->currentIndex();
            e->txtNum->setText(QStringLiteral("+4930123"));
            e->pOK->click();
        });
        w->EditTrasf(true);
        QVERIFY(ticked);
        QCOMPARE(preselected, -1);
        QCOMPARE(bench.lines(), QStringList{"AT+CCFC=2,3,+4930123,145,2"});
        QCOMPARE(rowTexts(w->List1, 2), (QStringList{"Data", "Yes", "+4930123", "0 sec."}));
        // The phone rings for its own default time meanwhile.
        QCOMPARE(DivertState::entry(bench.link.phone, 2, 2).time, 20);
    }

    void editorBoxClearedDuringTheWrite()
    {
        // The editor stays usable while it writes: a box cleared meanwhile
        // switches the divert off again once the register was accepted.
        load();
        Bench bench(Kind::Serial);
        QVERIFY(bench.link.open());
        Connected = true;
        w->ShowTrasferimenti(3);
        bench.clear();
        select(0);
        QMetaObject::Connection clearing;
        CallsBench::whenShown<frmTrasf>([&](frmTrasf *e) {
            e->txtNum->setText(QStringLiteral("0301111"));
            e->chkAttivo->setChecked(true);
            clearing = connect(&bench.link.phone, &PhoneSim::Phone::lineReceived, e, [e, &clearing] {
                QObject::disconnect(clearing);
                e->chkAttivo->setChecked(false);
            });
            e->pOK->click();
        });
        w->EditTrasf(false);
        QCOMPARE(bench.lines(), (QStringList{"AT+CCFC=3,3,0301111,129,1", "AT+CCFC=3,0"}));
        QVERIFY(!DivertState::entry(bench.link.phone, 3, 1).active);
        QCOMPARE(rowTexts(w->List1, 0).at(1), QStringLiteral("No"));
        QVERIFY(prompts->shown.isEmpty());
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
        CallDiverts[2].Stato = {1, 0, 1};
        CallDiverts[2].Numero = {QStringLiteral("+491711234567"), QString(), QStringLiteral("0612345")};
        CallDiverts[2].Attesa = {20, 0, 15};
        DivertsLoaded = true;
        w->ShowTrasferimenti(2);
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w));
        QTest::qWait(50);
        QVERIFY(PhonebookShots::save(w, QStringLiteral("divert-page-%1.png").arg(suffix)));
        auto *editor = new frmTrasf(w);
        editor->Setup(2, 0, {QStringLiteral("+491711234567"), true, QStringLiteral("20 sec.")});
        editor->show();
        QVERIFY(QTest::qWaitForWindowExposed(editor));
        QVERIFY(PhonebookShots::save(editor, QStringLiteral("divert-editor-%1.png").arg(suffix)));
        editor->close();
    }
};

QTEST_MAIN(TestDivertPages)
#include "tst_divert_pages.moc"
