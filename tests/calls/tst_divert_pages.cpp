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
#include "phonebook/phonebook_store.h"
#include "phonesim/divert_state.h"
#include "platform/user_prompts.h"
#include "shell/installed_services.h"
#include "shell/ui/forms.h"
#include "shell/ui/frm_main.h"
#include "shell/view_code.h"
#include "test_support.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QTreeWidget>
#include <QtTest>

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
        PbLoaded.fill(false);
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
