// The search window in the main window, offscreen: Find enabled only with
// a text and a store; the "Update" boxes (the disk archive's also without a
// phone); the options buttons and the "Options" hint flashing six ticks;
// the option menus' enabling and the items a model lacks; the stores the
// main window's search command ticks by page; a run (rows of every store,
// the final count, the disk archive read again); the result list over the
// search's own result (its heap blocks follow the search's, and its
// columns fit texts far down a long list); the jump from a result to its
// page and line, for each store, by a user's click, double click and arrow
// key. Last, screenshots of the window with hits from every store in
// English and German (saved into MARENTIX_SHOT_DIR, or the test's program
// folder), checked for texts cut short.

#include "addressbook/caller_groups.h"
#include "core/app_settings.h"
#include "core/model_tables.h"
#include "core/string_table.h"
#include "link/link_state.h"
#include "main_window_events.h"
#include "phonebook/ui/phonebook_list.h"
#include "platform/app_paths.h"
#include "platform/user_prompts.h"
#include "search/ui/frm_search.h"
#include "heap_allocations.h"
#include "search_fixture.h"
#include "shell/ui/forms.h"
#include "shell/ui/frm_main.h"
#include "shell/view_code.h"
#include "startup/ui/frm_lang.h"
#include "test_support.h"
#include "window_shots.h"

#include <QAction>
#include <QCheckBox>
#include <QDir>
#include <QFrame>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTextEdit>
#include <QToolButton>
#include <QTreeView>
#include <QTreeWidget>
#include <QSignalSpy>
#include <QTimer>
#include <QRadioButton>
#include <QTest>

using namespace SearchFixture;

namespace {

constexpr quint8 C35 = 2;   // no address book
constexpr quint8 S45 = 5;   // address book without IrMC, reminders
constexpr quint8 S55 = 11;  // IrMC address book, organiser

// One of every store, each with a "mar" in it.
void fillStores()
{
    entry(MemorySim, 3, QStringLiteral("Mario"), QStringLiteral("0612345"));
    entry(MemoryPhone, 7, QStringLiteral("Marta"), QStringLiteral("+393471234567"), 1);
    PbLoaded = {true, true, true, true, false};
    contact(4, QStringLiteral("Marini"), QStringLiteral("Paola"), QStringLiteral("3480000001"));
    phoneSms(12, 1, QStringLiteral("+390611"), QStringLiteral("Meet at the market"));
    phoneSms(14, 3, QStringLiteral("+390622"), QStringLiteral("Mars is red"));
    phoneSms(16, 2, QStringLiteral("+390633"), QStringLiteral("Marmalade"));
    archivedSms(QStringLiteral("\\in\\Anna (1).smi"), 0, QStringLiteral("+390644"), QStringLiteral("Old mart"));
    organiserItem(5, QStringLiteral("Call Marco"), QStringLiteral("PHONE CALL"));
    call(CallsReceived, 1, QStringLiteral("Anna"), QString());
    call(CallsReceived, 2, QStringLiteral("Mario"), QStringLiteral("0612345"));
}

} // namespace

class tst_search_window : public QObject
{
    Q_OBJECT

private:
    frmMain *w = nullptr;

    frmMain *load(quint8 model, int language = StringTable::English)
    {
        PhoneModel = model;
        LangBase = StringTable::BaseOf(language);
        Modulo1::InitTables();
        Modulo1::InitGroupNames();
        w = Forms::instance<frmMain>();
        w->Form_Load();
        w->resize(940, 620);
        w->InitLang();
        return w;
    }

    frmSearch *open(int stores = 0)
    {
        w->ShowSearch(stores);
        frmSearch *s = Forms::slot<frmSearch>().data();
        return s;
    }

    // A run with every store ticked and the text "mar", by a click on Find;
    // the rows' keys.
    QStringList runAll(frmSearch *s)
    {
        s->txtFind->setText(QStringLiteral("mar"));
        for (QCheckBox *b : s->chkFind)
            b->setChecked(true);
        QTest::mouseClick(s->pOK, Qt::LeftButton);
        return keysOf(s);
    }

    static QAbstractItemModel *rows(frmSearch *s) { return s->ListRes->model(); }
    static QStringList keysOf(frmSearch *s)
    {
        QStringList keys;
        for (int i = 0; i < rows(s)->rowCount(); ++i)
            keys << rows(s)->index(i, 0).data(frmSearch::KeyRole).toString();
        return keys;
    }

    // The result row with `key`, brought into sight and clicked, or double
    // clicked, as a user does.
    void clickResult(frmSearch *s, const QString &key, bool twice = true)
    {
        const int row = int(keysOf(s).indexOf(key));
        QVERIFY2(row >= 0, qPrintable(u"no row "_qs + key));
        const QModelIndex index = rows(s)->index(row, 1);
        s->ListRes->scrollTo(index);
        const QPoint at = s->ListRes->visualRect(index).center();
        QTest::mouseClick(s->ListRes->viewport(), Qt::LeftButton, {}, at);
        if (twice) {
            // A double click as the system delivers it: the first click,
            // then the second press as a double click, and its release.
            QTest::mouseDClick(s->ListRes->viewport(), Qt::LeftButton, {}, at);
            QTest::mouseRelease(s->ListRes->viewport(), Qt::LeftButton, {}, at);
        }
        QCOMPARE(s->ListRes->currentIndex().row(), row);
    }

    QString selectedColumn(QTreeWidget *list, int column) const
    {
        const QList<QTreeWidgetItem *> selected = list->selectedItems();
        return selected.size() == 1 ? selected.first()->text(column) : QString();
    }

private slots:
    void init()
    {
        TestSupport::resetProgramState();
        PhonebookStore::resetForTests();
        Modulo1::ResetSmsTableState();
        Modulo1::ResetArchiveTables();
        resetCurrentViewForTests();
        HomePrefix = QStringLiteral("+39");
        AppSettings.SMSArcDir = QDir(AppPaths::programFolder()).filePath(QStringLiteral("sms"));
        load(S45);
    }

    void cleanup()
    {
        delete Forms::slot<frmSearch>().data();
        delete Forms::slot<frmMain>().data();
        Connected = false;
    }

    void findNeedsTextAndStore()
    {
        frmSearch *s = open();
        QVERIFY(s && s->isVisible());
        QVERIFY(!s->pOK->isEnabled());
        s->txtFind->setText(QStringLiteral("x"));
        QVERIFY(!s->pOK->isEnabled());
        s->chkFind[3]->setChecked(true);
        QVERIFY(s->pOK->isEnabled());
        s->txtFind->clear();
        QVERIFY(!s->pOK->isEnabled());
        s->txtFind->setText(QStringLiteral("y"));
        s->chkFind[4]->setChecked(true);
        s->chkFind[3]->setChecked(false);
        QVERIFY(s->pOK->isEnabled());
        s->chkFind[4]->setChecked(false);
        QVERIFY(!s->pOK->isEnabled());
    }

    // A language chosen while the search window is open: the window takes
    // it at once, as the main window does, and keeps what the user typed.
    void followsALiveLanguageSwitch()
    {
        frmSearch *s = open();
        QVERIFY(s && s->isVisible());
        QCOMPARE(s->windowTitle(), QStringLiteral("Search"));
        s->txtFind->setText(QStringLiteral("mar"));
        TestSupport::whenModal<frmLang>(this, [](frmLang *dialog) {
            QTest::mouseClick(dialog->optLang[2], Qt::LeftButton, {}, QPoint(8, dialog->optLang[2]->height() / 2));
            QTest::mouseClick(dialog->Command1, Qt::LeftButton);
        });
        w->menuItem(QStringLiteral("mnuOLingua"))->trigger();
        QCOMPARE(LangBase, StringTable::BaseOf(StringTable::French));
        QCOMPARE(s->windowTitle(), QStringLiteral("Rechercher"));
        QCOMPARE(s->chkFind[0]->text(), QStringLiteral("&R\u00e9pertoire"));
        QCOMPARE(s->pAnnulla->text(), Txt(523));
        QCOMPARE(s->txtFind->text(), QStringLiteral("mar"));
    }

    void updateBoxes()
    {
        frmSearch *s = open();
        s->chkFind[1]->setChecked(true);
        QVERIFY(!s->chkAgg[1]->isEnabled());   // no phone
        s->chkFind[2]->setChecked(true);
        QVERIFY(s->chkAgg[2]->isEnabled());    // the disk archive needs none
        Connected = true;
        s->chkFind[0]->setChecked(true);
        QVERIFY(s->chkAgg[0]->isEnabled());
        s->chkAgg[0]->setChecked(true);
        s->chkFind[0]->setChecked(false);
        QVERIFY(!s->chkAgg[0]->isEnabled());
        QVERIFY(s->chkAgg[0]->isChecked());    // its tick stays as it was
    }

    void optionsHintFlashes()
    {
        frmSearch *s = open();
        QVERIFY(!s->pOpt[0]->isVisibleTo(s));
        s->chkFind[0]->setChecked(true);
        QVERIFY(s->pOpt[0]->isVisibleTo(s));
        QVERIFY(s->boxFlash->isVisibleTo(s));
        QCOMPARE(s->flashingStore(), 0);
        QVERIFY(s->TimerFlash->isActive());
        QCOMPARE(s->TimerFlash->interval(), 300);
        // Beside the button: right of it and above it.
        const QRect button(s->pOpt[0]->mapTo(s, QPoint(0, 0)), s->pOpt[0]->size());
        QVERIFY(s->boxFlash->geometry().left() > button.right());
        QVERIFY(s->boxFlash->geometry().bottom() < button.top());

        QList<QColor> seen;
        for (int tick = 0; tick < 5; ++tick) {
            s->TimerFlash_Timer();
            QVERIFY(s->boxFlash->isVisibleTo(s));
            seen << s->flashColour();
            QCOMPARE(s->buttonColour(0), s->flashColour());
        }
        const QColor red = frmSearch::FlashRed, yellow = frmSearch::FlashYellow;
        QCOMPARE(seen, (QList<QColor>{yellow, red, yellow, red, yellow}));
        s->TimerFlash_Timer();  // the sixth ends it, the button left red
        QVERIFY(!s->boxFlash->isVisibleTo(s));
        QVERIFY(!s->TimerFlash->isActive());
        QCOMPARE(s->buttonColour(0), red);
    }

    void hintMovesToTheStoreTickedLast()
    {
        frmSearch *s = open();
        s->chkFind[0]->setChecked(true);
        s->TimerFlash_Timer();
        QCOMPARE(s->buttonColour(0), frmSearch::FlashYellow);
        s->chkFind[1]->setChecked(true);
        QCOMPARE(s->flashingStore(), 1);
        QCOMPARE(s->flashTicks(), 0);
        QCOMPARE(s->buttonColour(0), frmSearch::FlashRed);
        // Unticking ends a running hint at its next tick.
        s->chkFind[1]->setChecked(false);
        QVERIFY(!s->boxFlash->isVisibleTo(s));
        s->TimerFlash_Timer();
        QVERIFY(!s->TimerFlash->isActive());
        // The organiser and the call lists have no options.
        s->chkFind[3]->setChecked(true);
        s->chkFind[4]->setChecked(true);
        QVERIFY(!s->pOpt[3]->isVisibleTo(s));
        QVERIFY(!s->pOpt[4]->isVisibleTo(s));
        QVERIFY(!s->boxFlash->isVisibleTo(s));
    }

    void optionMenus()
    {
        frmSearch *s = open();
        const Search::Options defaults;
        const Search::Options shown = s->options();
        QCOMPARE(shown.memories, defaults.memories);
        QCOMPARE(shown.addressBook, defaults.addressBook);
        QCOMPARE(shown.phoneSms, defaults.phoneSms);

        // "Enable search" off greys every field and number item; on again
        // brings them back with their ticks.
        s->mnuOpt0RubInd[Search::Item::AbCompany]->trigger();
        s->mnuOpt0RubInd[Search::Item::AbEnabled]->trigger();
        for (int i = 1; i < Search::Item::AbItems; ++i)
            QVERIFY2(!s->mnuOpt0RubInd[size_t(i)]->isEnabled(), qPrintable(QString::number(i)));
        s->mnuOpt0RubInd[Search::Item::AbEnabled]->trigger();
        for (int i = 2; i < Search::Item::AbItems; ++i)  // a hidden item is never enabled
            QCOMPARE(s->mnuOpt0RubInd[size_t(i)]->isEnabled(), i != 10 && s->mnuOpt0RubInd[size_t(i)]->isVisible());
        QVERIFY(s->options().addressBook[Search::Item::AbCompany]);

        // Neither folder: "From/To" and "Text" greyed, in that menu only.
        s->mnuOpt1SMS[Search::Item::SmsIncoming]->trigger();
        QVERIFY(s->mnuOpt1SMS[Search::Item::SmsText]->isEnabled());
        s->mnuOpt1SMS[Search::Item::SmsOutgoing]->trigger();
        QVERIFY(!s->mnuOpt1SMS[Search::Item::SmsParty]->isEnabled());
        QVERIFY(!s->mnuOpt1SMS[Search::Item::SmsText]->isEnabled());
        QVERIFY(s->mnuOpt2SMSArc[Search::Item::SmsText]->isEnabled());
        QVERIFY(!s->options().phoneSms[Search::Item::SmsIncoming]);
        s->mnuOpt0Rub[MemoryPhone]->trigger();
        QVERIFY(!s->options().memories[MemoryPhone]);
    }

    void menuItemsByModel_data()
    {
        QTest::addColumn<int>("model");
        QTest::addColumn<bool>("addressBook");
        QTest::addColumn<bool>("second");
        QTest::newRow("C35: no address book") << int(C35) << false << false;
        QTest::newRow("S45: no second e-mail or fax") << int(S45) << true << false;
        QTest::newRow("S55: IrMC") << int(S55) << true << true;
    }
    void menuItemsByModel()
    {
        QFETCH(int, model);
        QFETCH(bool, addressBook);
        QFETCH(bool, second);
        delete Forms::slot<frmMain>().data();
        load(quint8(model));
        frmSearch *s = open();
        QCOMPARE(s->mnuOpt0Rub[4]->isVisible(), addressBook);
        QCOMPARE(s->mnuOpt0Rub[5]->isVisible(), addressBook);
        QCOMPARE(s->mnuOpt0RubInd[Search::Item::AbEmail2]->isVisible(), second);
        QCOMPARE(s->mnuOpt0RubInd[Search::Item::AbFax2]->isVisible(), second);
        QCOMPARE(s->mnuOpt0RubInd[Search::Item::AbFax2]->text(), QStringLiteral("Fax (2)"));
    }

    void commandTicksThePageStores_data()
    {
        QTest::addColumn<int>("view");
        QTest::addColumn<QList<bool>>("ticked");
        QTest::addColumn<int>("flashing");
        QTest::newRow("phonebook") << int(ViewRubrica) << QList<bool>{true, false, false, false, false} << 0;
        QTest::newRow("address book") << int(ViewDettagliRI) << QList<bool>{true, false, false, false, false} << 0;
        QTest::newRow("SMS page") << int(ViewSMS) << QList<bool>{false, true, true, false, false} << 2;
        QTest::newRow("reminders") << int(ViewCalendario) << QList<bool>{false, false, false, true, false} << -1;
        QTest::newRow("call lists") << int(ViewList) << QList<bool>{false, false, false, false, true} << -1;
        QTest::newRow("clock") << int(ViewDataOra) << QList<bool>{false, false, false, false, false} << -1;
    }
    void commandTicksThePageStores()
    {
        QFETCH(int, view);
        QFETCH(QList<bool>, ticked);
        QFETCH(int, flashing);
        CurrentView = quint8(view);
        w->mnuTSearch_Click();
        frmSearch *s = Forms::slot<frmSearch>().data();
        QVERIFY(s && s->isVisible());
        for (int i = 0; i < Search::StoreCount; ++i)
            QCOMPARE(s->chkFind[size_t(i)]->isChecked(), ticked.at(i));
        QCOMPARE(s->boxFlash->isVisibleTo(s), flashing >= 0);
        if (flashing >= 0)
            QCOMPARE(s->flashingStore(), flashing);
        // The window stands centred over the main window.
        const QPoint offCentre = s->frameGeometry().center() - w->frameGeometry().center();
        QVERIFY2(qAbs(offCentre.x()) <= 1 && qAbs(offCentre.y()) <= 1,
                 qPrintable(QStringLiteral("%1, %2").arg(offCentre.x()).arg(offCentre.y())));
    }

    void runShowsEveryStoreAndCounts()
    {
        fillStores();
        Prompts::ScriptedPrompts prompts;
        frmSearch *s = open();
        QVERIFY(!s->ListRes->isVisible());
        const QStringList keys = runAll(s);
        QCOMPARE(keys, (QStringList{"rub_0_1", "rub_2_2", "rin_3", "sms_1", "sms_2", "sms_3", "sma_1", "cal_1",
                                    "lst_0_1"}));
        QVERIFY(s->ListRes->isVisible());
        QVERIFY(s->pOK->isEnabled());
        QCOMPARE(rows(s)->columnCount(), 3);
        QCOMPARE(rows(s)->headerData(0, Qt::Horizontal).toString(), QStringLiteral("#"));
        QCOMPARE(rows(s)->headerData(1, Qt::Horizontal).toString(), QString());
        QCOMPARE(rows(s)->headerData(2, Qt::Horizontal).toString(), QStringLiteral("Type"));
        QVERIFY(!s->ListRes->isHeaderHidden());
        QCOMPARE(prompts.shown.size(), 1);
        QCOMPARE(prompts.shown.first().text, QStringLiteral("Search done.\nObjects found: 9"));
        QCOMPARE(prompts.shown.first().title, Modulo1::AppName());
        QCOMPARE(prompts.shown.first().icon, Prompts::Icon::Information);
        const auto cell = [s](int row, int column) { return rows(s)->index(row, column).data().toString(); };
        QCOMPARE(cell(0, 0), QStringLiteral("003"));
        QCOMPARE(cell(0, 1), QStringLiteral("Mario   0612345"));
        QCOMPARE(cell(0, 2), QStringLiteral("SIM"));
        QCOMPARE(cell(3, 1), QStringLiteral("Meet at the market"));
        QCOMPARE(cell(3, 2), QStringLiteral("Incoming SMS"));
        QCOMPARE(cell(8, 0), QStringLiteral("02"));
        QCOMPARE(cell(8, 2), QStringLiteral("Calls received"));
        for (int row = 0; row < rows(s)->rowCount(); ++row)
            QVERIFY(!rows(s)->index(row, 0).data(Qt::DecorationRole).value<QIcon>().isNull());
        // The rows are in the order found; the list does not sort them.
        QVERIFY(!s->ListRes->isSortingEnabled());

        // A second run starts from an empty list; nothing found reports 0.
        s->txtFind->setText(QStringLiteral("zzz"));
        QTest::mouseClick(s->pOK, Qt::LeftButton);
        QCOMPARE(rows(s)->rowCount(), 0);
        QCOMPARE(prompts.shown.last().text, QStringLiteral("Search done.\nObjects found: 0"));
    }

    void archiveUpdateReadsTheDiskAgain()
    {
        // The table holds a message the disk no longer has.
        archivedSms(QStringLiteral("\\in\\Gone (1).smi"), 0, QStringLiteral("+390644"), QStringLiteral("mar"));
        Prompts::ScriptedPrompts prompts;
        frmSearch *s = open();
        s->txtFind->setText(QStringLiteral("mar"));
        s->chkFind[2]->setChecked(true);
        QTest::mouseClick(s->pOK, Qt::LeftButton);
        QCOMPARE(rows(s)->rowCount(), 1);
        s->chkAgg[2]->setChecked(true);
        QTest::mouseClick(s->pOK, Qt::LeftButton);
        QCOMPARE(rows(s)->rowCount(), 0);
        QVERIFY(DiskArchiveLoaded);
        QVERIFY(QDir(AppSettings.SMSArcDir).exists(QStringLiteral("in")));
    }

    void jumpsToEachStore()
    {
        fillStores();
        // Two contacts' lines before Marini's in the page.
        contact(1, QStringLiteral("Abate"), QStringLiteral("Ugo"), QStringLiteral("3480000002"));
        entry(MemoryPhone, 2, QStringLiteral("Aldo"), QStringLiteral("0600"));
        phoneSms(7, 1, QStringLiteral("+390699"), QStringLiteral("other"));
        Prompts::ScriptedPrompts prompts;
        frmSearch *s = open();
        runAll(s);

        clickResult(s, QStringLiteral("rub_2_2"), false);
        QCOMPARE(int(CurrentView), int(ViewRubrica));
        QCOMPARE(selectedColumn(w->List1, 2), QStringLiteral("007"));
        QCOMPARE(w->List1->currentItem()->text(0), QStringLiteral("Marta"));

        clickResult(s, QStringLiteral("rin_3"));
        QVERIFY(CurrentView == ViewRubricaIndirizzi || CurrentView == ViewDettagliRI);
        QCOMPARE(w->List1->selectedItems().size(), 1);
        QCOMPARE(selectedColumn(w->List1, 2).toInt(), 4);
        QCOMPARE(selectedColumn(w->List1, 0), QStringLiteral("Marini Paola"));
        QCOMPARE(w->labRI[0]->text(), QStringLiteral("Marini Paola"));
        QCOMPARE(w->labRI[3]->text(), QStringLiteral("3480000001"));

        // SMS: the folder follows the status.
        const struct { const char *key; quint8 folder; const char *slot; const char *text; } sms[] = {
            {"sms_1", 0, "012", "Meet at the market"}, {"sms_2", 1, "014", "Mars is red"}, {"sms_3", 2, "016", "Marmalade"}};
        for (const auto &m : sms) {
            clickResult(s, QString::fromLatin1(m.key));
            QCOMPARE(int(CurrentView), int(ViewSMS));
            QCOMPARE(int(w->SmsPageFolder), int(m.folder));
            QCOMPARE(selectedColumn(w->List1, 0), QString::fromLatin1(m.slot));
            QVERIFY2(w->txtSMS->toPlainText().contains(QString::fromLatin1(m.text)), qPrintable(w->txtSMS->toPlainText()));
        }

        clickResult(s, QStringLiteral("cal_1"));
        QCOMPARE(int(CurrentView), int(ViewCalendario));
        QCOMPARE(selectedColumn(w->ListProm, 0), QStringLiteral("05"));

        // Call lists: the line with the hit's whole number, not the first
        // line (whose empty number is part of every text).
        clickResult(s, QStringLiteral("lst_0_1"));
        QCOMPARE(int(CurrentView), int(ViewList));
        QCOMPARE(selectedColumn(w->List1, 1), QStringLiteral("0612345"));
    }

    // Two contacts of one name, the second kept by the program though the
    // phone does not hold it (its row shows no slot): each hit selects its
    // own contact's row.
    void jumpsToEachOfTwoNamesakes()
    {
        const int onPhone = contact(2, QStringLiteral("Marini"), QStringLiteral("Paola"), QStringLiteral("3480000001"));
        const int kept = contact(9, QStringLiteral("Marini"), QStringLiteral("Paola"), QStringLiteral("3480000009"));
        AddressBook[kept].NotOnPhone = true;
        Prompts::ScriptedPrompts prompts;
        frmSearch *s = open();
        QCOMPARE(runAll(s), (QStringList{"rin_1", "rin_2"}));
        // The kept one's result shows no slot of the phone's.
        QCOMPARE(rows(s)->index(0, 0).data().toString(), QStringLiteral("002"));
        QCOMPARE(rows(s)->index(1, 0).data().toString(), QStringLiteral("not on the phone"));
        for (const auto &[key, index] : {std::pair{"rin_2", kept}, std::pair{"rin_1", onPhone}}) {
            clickResult(s, QString::fromLatin1(key));
            QVERIFY(CurrentView == ViewRubricaIndirizzi || CurrentView == ViewDettagliRI);
            const QList<QTreeWidgetItem *> selected = w->List1->selectedItems();
            QCOMPARE(selected.size(), 1);
            QCOMPARE(selected.first()->data(0, PhonebookList::ContactRole).toInt(), index);
            QCOMPARE(selected.first()->text(0), QStringLiteral("Marini Paola"));
            QCOMPARE(w->labRI[3]->text(), AddressBook.at(index).NumCell);
        }
    }

    void archiveJumpNeedsTheArchivePage()
    {
        // The received folder shows slot 1; an archive hit with index 1 must
        // not select it when the archive page does not come up.
        phoneSms(1, 1, QStringLiteral("+390611"), QStringLiteral("phone message"));
        archivedSms(QStringLiteral("\\in\\Anna (1).smi"), 0, QStringLiteral("+390644"), QStringLiteral("mar"));
        Prompts::ScriptedPrompts prompts;
        frmSearch *s = open();
        runAll(s);
        quint8 folder = 0;
        w->ShowSMS(folder);
        w->List1->clearSelection();
        QList<PageCall> pages;
        connect(w, &frmMain::pageRequested, this, [&pages](const PageCall &c) { pages << c; });
        clickResult(s, QStringLiteral("sma_1"));
        QVERIFY(!pages.isEmpty());
        QCOMPARE(pages.first(), Shell::pageCall(Page::ShowSMSArchive, 0, QStringLiteral("SMS_ARC")));
        if (w->selectedKey() == QLatin1String("SMS_ARC") && CurrentView == ViewSMS) {
            // The archive page is part of the program: its line of the
            // entry is selected and the message shown.
            QCOMPARE(selectedColumn(w->List1, 0).toInt(), 1);
            QVERIFY(w->txtSMS->toPlainText().contains(QStringLiteral("mar")));
        } else {
            QVERIFY(w->List1->selectedItems().isEmpty());
        }
    }

    void arrowKeysFollowTheResults()
    {
        fillStores();
        Prompts::ScriptedPrompts prompts;
        frmSearch *s = open();
        runAll(s);
        clickResult(s, QStringLiteral("rub_0_1"), false);
        QCOMPARE(selectedColumn(w->List1, 2), QStringLiteral("003"));
        QTest::keyClick(s->ListRes, Qt::Key_Down);
        QCOMPARE(s->ListRes->currentIndex().row(), 1);
        QCOMPARE(selectedColumn(w->List1, 2), QStringLiteral("007"));
        QCOMPARE(w->List1->currentItem()->text(0), QStringLiteral("Marta"));
    }

    void emptyListClickDoesNothing()
    {
        Prompts::ScriptedPrompts prompts;
        frmSearch *s = open();
        s->txtFind->setText(QStringLiteral("zzz"));
        s->chkFind[4]->setChecked(true);
        QTest::mouseClick(s->pOK, Qt::LeftButton);
        QVERIFY(s->ListRes->isVisible());
        QCOMPARE(rows(s)->rowCount(), 0);
        const quint8 before = CurrentView;
        QSignalSpy pages(w, &frmMain::pageRequested);
        QTest::mouseClick(s->ListRes->viewport(), Qt::LeftButton, {}, s->ListRes->viewport()->rect().center());
        QTest::mouseDClick(s->ListRes->viewport(), Qt::LeftButton, {}, s->ListRes->viewport()->rect().center());
        QTest::keyClick(s->ListRes, Qt::Key_Down);
        QCOMPARE(pages.size(), 0);
        QCOMPARE(CurrentView, before);
    }

    // The list shows the search's own result: a Find takes no heap block
    // per hit, neither for finding it (its key and number are made when
    // asked for) nor for showing it, however many rows (no item per row, no
    // copy of a hit, no text made per row but for the rows painted). From
    // 2 000 to 20 000 archived messages, one in ten a hit.
    void findTakesHeapBlocksForTheHitsAlone()
    {
        if (!HeapAllocations::counted())
            QSKIP("the heap is kept by the sanitizers in this build");
        Prompts::ScriptedPrompts prompts;
        frmSearch *s = open();
        s->txtFind->setText(QStringLiteral("mar"));
        s->chkFind[2]->setChecked(true);
        const auto findIn = [s](int messages, qint64 &blocks) {
            Modulo1::ResetArchiveTables();
            for (int i = 1; i <= messages; ++i)
                archivedSms(QStringLiteral("\\in\\m (%1).smi").arg(i), 1, QStringLiteral("+39347%1").arg(i % 97),
                            i % 10 == 0 ? QStringLiteral("see you at the MARINA, %1").arg(i) : QStringLiteral("nothing %1").arg(i));
            QCoreApplication::processEvents();
            const qint64 before = HeapAllocations::count();
            QTest::mouseClick(s->pOK, Qt::LeftButton);
            // What the list does for the new rows at the next turns of the
            // event loop (its layout, the columns fitted, the paint).
            for (int turn = 0; turn < 5; ++turn)
                QCoreApplication::processEvents();
            blocks = HeapAllocations::count() - before;
            return rows(s)->rowCount();
        };
        qint64 small = 0, large = 0;
        QCOMPARE(findIn(200, small), 20); // the list's first rows, drawn once
        QCOMPARE(findIn(2000, small), 200);
        QCOMPARE(findIn(20000, large), 2000);
        QCOMPARE(rows(s)->index(1999, 1).data().toString(), QStringLiteral("see you at the MARINA, 20000"));
        const double perHit = double(large - small) / 1800.0;
        qInfo("heap blocks of a Find: %lld for 200 hits, %lld for 2 000; %.2f for each further hit",
              static_cast<long long>(small), static_cast<long long>(large), perHit);
        QVERIFY2(perHit < 0.5, qPrintable(QStringLiteral("%1 heap blocks for each further hit").arg(perHit)));
    }

    // The columns fit texts that lie far down a long list: the repeat of an
    // organiser hit after 2 500 archived messages is shown whole.
    void columnsFitTextsFarDownALongList()
    {
        Prompts::ScriptedPrompts prompts;
        for (int i = 1; i <= 2500; ++i)
            archivedSms(QStringLiteral("\\in\\m (%1).smi").arg(i), 1, QStringLiteral("+39347%1").arg(i % 97),
                        QStringLiteral("%1 see you at the marina tomorrow at eight, and bring the charts for the trip")
                            .arg(i));
        organiserItem(5, QStringLiteral("Call Marco"), QStringLiteral("PHONE CALL"));
        const QString repeat = QStringLiteral("Every two weeks");
        OrganiserItems.last().DescRicorrenza = repeat;
        frmSearch *s = open();
        QVERIFY(QTest::qWaitForWindowExposed(s));
        s->txtFind->setText(QStringLiteral("mar"));
        s->chkFind[2]->setChecked(true);
        s->chkFind[3]->setChecked(true);
        QTest::mouseClick(s->pOK, Qt::LeftButton);
        QTest::qWait(50);
        const int last = rows(s)->rowCount() - 1;
        QCOMPARE(last, 2500);
        const QModelIndex type = rows(s)->index(last, 2);
        QCOMPARE(type.data().toString(), repeat);
        // Wider than every type above it, and not so wide that its column
        // gives way to the others.
        QVERIFY(s->ListRes->sizeHintForIndex(type).width() > s->ListRes->sizeHintForIndex(rows(s)->index(0, 2)).width());
        QVERIFY2(s->ListRes->columnWidth(2) >= s->ListRes->sizeHintForIndex(type).width(),
                 qPrintable(QStringLiteral("%1 < %2").arg(s->ListRes->columnWidth(2)).arg(s->ListRes->sizeHintForIndex(type).width())));
        // The number column holds the widest number, far down too.
        const QModelIndex number = rows(s)->index(2499, 0);
        QCOMPARE(number.data().toString(), QStringLiteral("2500"));
        QVERIFY(s->ListRes->columnWidth(0) >= s->ListRes->sizeHintForIndex(number).width());
    }

    void cancelUnloadsTheWindow()
    {
        frmSearch *s = open(1 << 3);
        s->txtFind->setText(QStringLiteral("x"));
        s->pAnnulla_Click();
        QTRY_VERIFY(!Forms::isLoaded<frmSearch>());
        frmSearch *again = open();
        QVERIFY(again->txtFind->text().isEmpty());
        QVERIFY(!again->chkFind[3]->isChecked());
    }

    void screenshots_data()
    {
        TestSupport::addShotLanguages();
    }
    void screenshots()
    {
        QFETCH(int, language);
        QFETCH(QString, suffix);
        delete Forms::slot<frmMain>().data();
        load(S45, language);
        fillStores();
        Prompts::ScriptedPrompts prompts;
        frmSearch *s = open();
        QVERIFY(QTest::qWaitForWindowExposed(s));
        runAll(s);
        s->chkFind[0]->setChecked(false);
        s->chkFind[0]->setChecked(true);  // the hint beside the phonebook's options
        s->ListRes->setCurrentIndex(rows(s)->index(2, 0));
        QTest::qWait(30);
        QVERIFY(!TestSupport::saveWindowShot(s, u"search_"_qs + suffix + u".png"_qs).isEmpty());
        const QStringList cut = TestSupport::cutTexts(s);
        QVERIFY2(cut.isEmpty(), qPrintable(cut.join(u" | "_qs)));
        // Each store's rows with their pictures.
        for (int row = 0; row < rows(s)->rowCount(); ++row)
            QVERIFY(!rows(s)->index(row, 0).data(Qt::DecorationRole).value<QIcon>().isNull());
    }
};

QTEST_MAIN(tst_search_window)
#include "tst_search_window.moc"
