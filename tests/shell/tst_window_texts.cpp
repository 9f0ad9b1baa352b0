// Every window and page as a user meets it, in the four languages: no
// label, button, column header, list cell, tree caption or title is cut by
// its control, no two access keys clash in one menu or window, where the
// English caption has an access key every translation has one too, and
// nothing is in another language (Qt's own buttons and dialogs and the
// date pickers' names included), also after the language is changed while
// the program runs.
#include "addressbook/address_book.h"
#include "core/app_settings.h"
#include "core/model_tables.h"
#include "core/string_table.h"
#include "link/link_state.h"
#include "organiser/organiser_items.h"
#include "sms/composer/ems_markers.h"
#include "phonebook/phonebook_store.h"
#include "platform/app_paths.h"
#include "platform/ui/widget_prompts.h"
#include "platform/user_prompts.h"
#include "shell/main_window_rules.h"
#include "shell/menu_table.h"
#include "shell/ui/forms.h"
#include "shell/ui/frm_main.h"
#include "shell/view_code.h"
#include "sms/archive/archive_tables.h"
#include "sms/archive/long_sms_grouping.h"
#include "sms/sms_table.h"
#include "test_support.h"
#include "main_window_events.h"
#include "window_fixture.h"
#include "window_shots.h"
#include "window_texts.h"
#include "foreign_texts.h"

#include "addressbook/ui/frm_gruppi.h"
#include "addressbook/ui/frm_ri.h"
#include "addressbook/ui/frm_riz.h"
#include "calls/ui/frm_blocco.h"
#include "calls/ui/frm_cambio_codice.h"
#include "calls/ui/frm_sel_rete.h"
#include "calls/ui/frm_trasf.h"
#include "files/import_export/ui/frm_ie.h"
#include "files/import_export/ui/frm_imp_rub.h"
#include "files/import_export/outlook_express_csv.h"
#include "files/import_export/ui/frm_imp_rub_ind.h"
#include "files/import_export/ui/frm_pre_imp_rub_ind.h"
#include "files/ui/frm_print.h"
#include "media/ui/frm_logo.h"
#include "media/ui/frm_midi.h"
#include "obex/ui/frm_flex.h"
#include "organiser/ui/frm_cal.h"
#include "organiser/ui/frm_days.h"
#include "phonebook/ui/frm_invia_rub.h"
#include "phonebook/ui/frm_pick_num.h"
#include "phonebook/ui/frm_sel_num.h"
#include "phonebook/ui/msg_box_rub.h"
#include "search/ui/frm_search.h"
#include "sms/composer/ui/frm_ld_conferma.h"
#include "sms/composer/ui/frm_list_d.h"
#include "sms/composer/ui/frm_sms.h"
#include "startup/ui/frm_about.h"
#include "startup/ui/frm_config.h"
#include "startup/ui/frm_lang.h"
#include "organiser/repeat_rules.h"
#include "files/file_commands.h"

#include <QDir>
#include <algorithm>
#include <functional>
#include <QSet>
#include <QPointer>
#include <QScreen>
#include <QTabWidget>
#include <QTimer>
#include <QHeaderView>
#include <QMenuBar>
#include <QTest>
#include <QTreeWidget>

using WindowFixture::kLanguages;
using WindowFixture::languageName;
using WindowFixture::noFaults;
using WindowFixture::withPlace;

namespace {

// The items each menu of the main window (its bar, their menus and the
// context menus) has shown on some page, by the menu's name.
using ShownItems = QMap<QString, QSet<QAction *>>;

void noteShownItems(frmMain *w, ShownItems &shown)
{
    for (QAction *a : w->menuBar()->actions())
        if (a->isVisible() && !a->text().isEmpty())
            shown[QStringLiteral("menu bar")] << a;
    for (const MenuItemDef &item : Shell::menuTable()) {
        QMenu *menu = (item.flags & MenuItemDef::Submenu) ? w->menu(Shell::menuObjectName(item)) : nullptr;
        if (!menu || (!(item.flags & MenuItemDef::Popup) && !menu->menuAction()->isVisible()))
            continue;
        for (QAction *a : menu->actions())
            if (a->isVisible() && !a->isSeparator() && !a->text().isEmpty())
                shown[menu->objectName()] << a;
    }
}

// Items that a user meets in one menu, on one page or another, and that
// answer the same access key.
QStringList menuClashesOf(const ShownItems &shown)
{
    QStringList faults;
    for (auto it = shown.cbegin(); it != shown.cend(); ++it) {
        QStringList captions;
        for (QAction *a : it.value())
            captions << a->text();
        captions.sort();
        faults << TestSupport::clashesAmong(captions, QStringLiteral("menu ") + it.key());
    }
    return faults;
}

// The language in use, as the string table reads it.
int languageInUse()
{
    return (LangBase - 1) / 1000;
}

// Texts a window shows in another language that are not a fault of it:
// the column titles of the file being imported (an Italian Outlook
// Express export), and the network picker, which keeps its Italian
// captions in every language (the string table holds no row for most of
// them yet).
QStringList foreignTextsOf(QWidget *window)
{
    QStringList faults = TestSupport::foreignTextsOf(window, languageInUse());
    QStringList allowed;
    if (window->objectName() == u"frmPreImpRubInd")
        allowed = ImportExport::outlookExpressAddressTitles();
    else if (window->objectName() == u"frmSelRete")
        allowed = {QStringLiteral("Rete"), QStringLiteral("&Annulla")};
    for (const QString &text : allowed)
        faults.removeAll(QStringLiteral("\"%1\" of language %2").arg(text).arg(StringTable::Italian));
    return faults;
}

QString rectText(const QRect &r)
{
    return QStringLiteral("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}

// What is wrong with a window as it first shows: texts cut, access keys
// clashing (on each page of its tabs), and a place off the screen or, for
// a window that opens over another (`centred`), away from its middle.
// The captions it shows on each page are added to `texts` when one is
// given.
QStringList inspect(QWidget *window, QWidget *main, bool centred, bool qtDialog = false, QStringList *texts = nullptr)
{
    QStringList faults;
    const QString name = window->objectName().isEmpty() ? QString::fromLatin1(window->metaObject()->className())
                                                        : window->objectName();
    QList<QTabWidget *> tabs = window->findChildren<QTabWidget *>();
    if (tabs.isEmpty())
        tabs << nullptr;
    for (QTabWidget *tab : tabs) {
        for (int page = 0; page < (tab ? tab->count() : 1); ++page) {
            if (tab)
                tab->setCurrentIndex(page);
            QTest::qWait(5);
            faults << withPlace(foreignTextsOf(window), name);
            if (texts)
                *texts << TestSupport::shownCaptionsOf(window);
            // Qt's own dialogs are laid out by Qt.
            if (qtDialog)
                continue;
            faults << withPlace(TestSupport::cutTextsOf(window), name);
            faults << withPlace(TestSupport::accessKeyClashesOf(window), name);
        }
    }
    const QRect free = window->screen()->availableGeometry();
    const QRect placed = window->frameGeometry();
    // Centred over the window it opens over: the main window, or the
    // dialog that opened it when that is on the screen.
    QWidget *over = window->parentWidget() ? window->parentWidget()->window() : main;
    if (over && !over->isVisible())
        over = nullptr;
    if (!free.contains(placed))
        faults << QStringLiteral("%1: placed off the screen (%2 on %3)").arg(name, rectText(placed), rectText(free));
    else if (centred && main && over && placed.width() < main->width() && placed.height() < main->height()
             && (qAbs(placed.center().x() - over->frameGeometry().center().x()) > 2
                 || qAbs(placed.center().y() - over->frameGeometry().center().y()) > 2))
        faults << QStringLiteral("%1: not centred over the window it opens over (%2 over %3)")
                      .arg(name, rectText(placed), rectText(over->frameGeometry()));
    return faults;
}

// Runs `open` (which may show a modal window and wait for it) and looks at
// the first new window it shows; then presses Escape, which must close it.
// Returns the faults found; the window's class name in `seen`.
// The captions the window showed are put in `texts` when one is given.
QStringList openAndInspect(const std::function<void()> &open, QWidget *main, QString *seen, bool escapeCloses,
                           const QString &shot = QString(), bool centred = true, bool qtDialog = false,
                           QStringList *texts = nullptr)
{
    QSet<QWidget *> before;
    for (QWidget *top : QApplication::topLevelWidgets())
        if (top->isVisible())
            before << top;
    QStringList faults;
    bool done = false;
    QTimer poll;
    poll.setInterval(20);
    QPointer<QWidget> window;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (done)
            return;
        if (!window) {
            for (QWidget *top : QApplication::topLevelWidgets())
                if (top->isVisible() && top->isWindow() && !before.contains(top) && !qobject_cast<QMenu *>(top)
                    && !top->inherits("QComboBoxPrivateContainer") && !top->inherits("QTipLabel"))
                    window = top;
            if (!window)
                return;
            *seen = QString::fromLatin1(window->metaObject()->className());
        }
        // A window that fills itself after it shows (the synchronisation
        // windows) is looked at once it takes input again; this tick may
        // run inside its own busy moment.
        if (!window->isEnabled())
            return;
        done = true;
        QTest::qWait(30);
        if (!window)
            return;
        faults << inspect(window, main, centred, qtDialog, texts);
        for (QTabWidget *tab : window->findChildren<QTabWidget *>())
            tab->setCurrentIndex(0);
        QTest::qWait(10);
        if (!shot.isEmpty() && TestSupport::saveWindowShot(window, shot).isEmpty())
            faults << QStringLiteral("no picture saved");
        if (escapeCloses && window) {
            QWidget *focus = window->focusWidget() ? window->focusWidget() : window.data();
            QTest::keyClick(focus, Qt::Key_Escape);
            QTest::qWait(30);
            if (window && window->isVisible())
                faults << QStringLiteral("%1: Escape leaves it open").arg(*seen);
        }
        if (window && window->isVisible())
            window->close();
    });
    poll.start();
    open();
    static_cast<void>(QTest::qWaitFor([&] { return done; }, 3000));
    poll.stop();
    if (!done)
        faults << QStringLiteral("no window was shown");
    return faults;
}

} // namespace

class TestWindowTexts : public QObject
{
    Q_OBJECT

    std::unique_ptr<WindowFixture::Session> session;

    frmMain *loadMain(quint8 model, int language)
    {
        return TestSupport::showMainWindow(model, language);
    }

private slots:
    void init() { session = std::make_unique<WindowFixture::Session>(); }
    void cleanup() { session.reset(); }

    // Where English gives a caption an access key, every language does,
    // so that no menu item or control is left without one.
    void everyTranslationKeepsTheAccessKey()
    {
        QStringList missing;
        for (int key = 1; key <= 3000; ++key) {
            const QString english = StringTable::Text(key, StringTable::English);
            if (TestSupport::accessKeyOf(english).isEmpty())
                continue;
            for (int language : kLanguages) {
                const QString text = StringTable::Text(key, StringTable::Language(language));
                if (!text.isEmpty() && TestSupport::accessKeyOf(text).isEmpty())
                    missing << QStringLiteral("%1 %2 \"%3\"").arg(languageName(language)).arg(key).arg(text);
            }
        }
        QVERIFY2(noFaults(missing), "captions without their access key, listed above");
    }

    void mainWindow_data()
    {
        QTest::addColumn<int>("model");
        QTest::addColumn<int>("language");
        for (int model : {5, 22})
            for (int language : kLanguages)
                QTest::newRow(qPrintable(QStringLiteral("%1 %2").arg(model == 5 ? "S45" : "S65", languageName(language))))
                    << model << language;
    }

    // The tree with every branch open, then every page its nodes lead to,
    // reached by clicks; the menu bar and every context menu.
    void mainWindow()
    {
        QFETCH(int, model);
        QFETCH(int, language);
        frmMain *w = loadMain(quint8(model), language);
        QStringList faults;

        ShownItems shownItems;
        noteShownItems(w, shownItems);

        // Every menu item whose English caption has an access key has one.
        for (const MenuItemDef &item : Shell::menuTable()) {
            QAction *action = w->menuItem(QString::fromLatin1(item.name), item.index);
            if (item.textKey > 0 && action && !action->text().isEmpty()
                && !TestSupport::accessKeyOf(StringTable::Text(item.textKey, StringTable::English)).isEmpty()
                && TestSupport::accessKeyOf(action->text()).isEmpty())
                faults << QStringLiteral("menus: %1 \"%2\" has no access key").arg(Shell::menuObjectName(item), action->text());
        }

        w->D25Tree->expandAll();
        QTest::qWait(20);
        faults << withPlace(TestSupport::cutTextsOf(w), QStringLiteral("tree open"));

        QStringList keys;
        for (QTreeWidgetItemIterator it(w->D25Tree); *it; ++it)
            keys << frmMain::keyOf(*it);
        for (const QString &key : keys) {
            // Leaving the list later keeps its column widths for the next visit.
            WindowFixture::visitPage(w, key);
            const QString place = QStringLiteral("page of ") + key;
            faults << withPlace(TestSupport::cutTextsOf(w), place);
            faults << withPlace(TestSupport::accessKeyClashesOf(w), place);
            faults << withPlace(foreignTextsOf(w), place);
            noteShownItems(w, shownItems);
        }
        faults << menuClashesOf(shownItems);
        QVERIFY2(noFaults(faults), "texts cut or access keys clashing, listed above");
    }
    void windows_data()
    {
        QTest::addColumn<int>("model");
        QTest::addColumn<int>("language");
        QTest::addColumn<QString>("window");
        const QStringList windows{"settings",  "language",  "about",   "search",    "add entry", "print",
                                  "import/export", "groups", "composer", "lists",     "reminder",  "melodies",
                                  "send phonebook", "pick number", "replace question", "list send", "code",
                                  "locks", "diverts", "networks", "contact", "contact (groups)", "logo",
                                  "files", "calendar", "import phonebook", "import contacts", "column mapping", "settings (organiser)",
                                  "appointment", "task", "note", "weekdays", "number list", "sync phonebook",
                                  "sync contacts", "sync calendar", "file chooser"};
        for (int language : kLanguages)
            for (const QString &window : windows)
                QTest::newRow(qPrintable(QStringLiteral("%1 %2").arg(window, languageName(language))))
                    << (QStringList{"files", "contact", "contact (groups)", "settings (organiser)", "appointment", "task", "note",
                                    "sync contacts", "send phonebook"}
                                .contains(window)
                            ? 22
                            : 5)
                    << language << window;
    }

    // Every window, opened as the program opens it, looked at and closed
    // with Escape.
    void windows()
    {
        QFETCH(int, model);
        QFETCH(int, language);
        QFETCH(QString, window);
        frmMain *w = loadMain(quint8(model), language);
        const auto menu = [w](const char *name, int index = -1) { return [=] { w->menuItem(QString::fromLatin1(name), index)->trigger(); }; };
        const auto page = [w](const char *key) { TestSupport::clickNode(w, QString::fromLatin1(key)); };
        std::function<void()> open;
        if (window.startsWith("settings")) open = menu("mnuOConf");
        else if (window == "language") open = menu("mnuOLingua");
        else if (window == "about") open = menu("mnuHInfo");
        else if (window == "search") open = menu("mnuTSearch");
        else if (window == "add entry") { page("RUB_SIM"); open = menu("mnuRubNuovo"); }
        else if (window == "print") { page("RUB_SIM"); open = menu("mnuRubStampa"); }
        else if (window == "import/export") { page("RUB_SIM"); open = menu("mnuRubIE"); }
        else if (window == "groups") open = [] { frmGruppi::ShowModal(); };
        else if (window == "composer") open = [w] { w->InviaSMS(false, true, -1, QString()); };
        else if (window == "lists") open = menu("mnuSMSLD");
        else if (window == "reminder") {
            OrganiserLoaded = true;
            page("CAL");
            open = menu("mnuCNuovo");
        }
        else if (window == "melodies") open = [w] { frmMidi::ShowModal(w); };
        else if (window == "send phonebook") open = [w] { (new frmInviaRub(w))->show(); };
        else if (window == "pick number") open = [w] { (new frmPickNum(w))->show(); };
        else if (window == "replace question") open = [w] { MsgBoxRub::Ask(QStringLiteral("Anna-Lena Bergmann"), w); };
        else if (window == "list send") open = [w] { (new frmLDConferma(w))->show(); };
        else if (window == "code") open = [w] { (new frmCambioCodice(1, w))->show(); };
        else if (window == "locks") open = [w] {
            auto *locks = new frmBlocco(w);
            locks->Setup(1, 0);
            locks->ShowModal();
        };
        else if (window == "diverts") open = [w] {
            auto *divert = new frmTrasf(w);
            divert->Setup(2, 0, {QStringLiteral("+393471234567"), true, QStringLiteral("20")});
            divert->ShowModal();
        };
        else if (window == "networks") open = [w] { frmSelRete dialog(w); dialog.exec(); };
        else if (window == "contact") open = [] { frmRI::NewContact(1); };
        else if (window == "contact (groups)") open = [] { frmRIz::NewContact(1, 0); };
        else if (window == "logo") open = [] { Forms::instance<frmLogo>()->show(); };
        else if (window == "files") open = [] { Forms::instance<frmFlex>()->show(); };
        else if (window == "calendar") open = [] { Forms::instance<frmCal>()->show(); };
        else if (window == "import phonebook") open = [] { frmImpRub::ShowModal(Forms::instance<frmIE>()); };
        else if (window == "import contacts") open = [] {
            auto *import = new frmImpRubInd(Forms::instance<frmIE>());
            import->InitLang();
            import->InitList();
            import->fitColumns();
            import->show();
        };
        else if (window == "appointment" || window == "task" || window == "note") {
            OrganiserLoaded = true;
            page(window == "appointment" ? "ORG_APP" : window == "task" ? "ORG_ATT" : "ORG_NOT");
            open = menu("mnuCNuovo");
        }
        else if (window == "weekdays") open = [w] { frmDays::Open(w); };
        else if (window == "number list") open = [w] { (new frmSelNum(w))->show(); };
        else if (window == "sync phonebook") open = [w] { w->SyncRub(0); };
        else if (window == "sync contacts") open = [w] { w->SyncRubInd(); };
        else if (window == "sync calendar") {
            OrganiserLoaded = true;
            open = [w] { w->SyncCal(); };
        }
        else if (window == "column mapping") open = [] {
            (new frmPreImpRubInd(new frmImpRubInd(Forms::instance<frmIE>()),
                                 ImportExport::outlookExpressAddressTitles()))->show();
        };
        else if (window == "file chooser") open = [] {
            PlatformUi::WidgetPrompts().chooseFile({false, Txt(260), FileCommands::proposedFile(QStringLiteral("*.rub")),
                                                    Prompts::qtFilter(Txt(261)), QStringLiteral("rub")});
        };
        QVERIFY(open);
        QString seen;
        // The calendar is a window of its own beside the reminder list, not
        // a dialog: Escape is its own to use.
        const bool dialog = window != "calendar";
        // The picture and file windows take the main window's place, centred
        // on the screen; the calendar has its place beside the reminder list.
        const bool centred = window != "calendar" && window != "logo" && window != "files" && window != "file chooser";
        const QStringList faults = openAndInspect(open, w, &seen, dialog, QString(), centred, window == "file chooser");
        qInfo("%s: %s", qPrintable(window), qPrintable(seen));
        QVERIFY2(noFaults(faults), "faults listed above");
    }
    void messageBoxes_data()
    {
        QTest::addColumn<int>("language");
        for (int language : kLanguages)
            QTest::newRow(qPrintable(languageName(language))) << language;
    }

    // A message box with a short text, as the program shows it, is at least
    // as wide as its title: the model's title, and the longer titles some
    // commands give their boxes.
    void messageBoxes()
    {
        QFETCH(int, language);
        frmMain *w = loadMain(5, language);
        PlatformUi::WidgetPrompts boxes;
        const QStringList titles{Modulo1::AppName(), Modulo1::AppNameOf(23), Txt(130), Txt(178),
                                 Txt(398) + QStringLiteral(" - ") + Txt(26)};
        QStringList faults;
        for (const QString &title : titles) {
            QString seen;
            faults << openAndInspect(
                [&] { boxes.messageBox(Txt(26), Prompts::Buttons::Ok, Prompts::Icon::Information, title); }, w, &seen,
                true);
            QCOMPARE(seen, QStringLiteral("QMessageBox"));
        }
        // Qt's buttons in the language: the questions and the copy box.
        for (const Prompts::Buttons buttons : {Prompts::Buttons::YesNo, Prompts::Buttons::YesNoCancel,
                                               Prompts::Buttons::OkCancel, Prompts::Buttons::RetryCancel}) {
            QString seen;
            faults << openAndInspect(
                [&] { boxes.messageBox(Txt(388), buttons, Prompts::Icon::Question, Modulo1::AppName()); }, w, &seen,
                true);
        }
        QVERIFY2(noFaults(faults), "faults listed above");
    }

    void languageChangedWhileRunning_data()
    {
        QTest::addColumn<int>("model");
        QTest::addColumn<QString>("node");
        QTest::newRow("S65 appointments") << 22 << QStringLiteral("ORG_APP");
        QTest::newRow("S45 reminders, the calendar window open") << 5 << QStringLiteral("CAL");
    }

    // The language changed while the program runs, from German to French
    // with the language dialog: the page shown is drawn again in French,
    // its rows too (an appointment's repeat that read "Einmalig"), a
    // window left open beside it (the calendar), and Qt's own buttons and
    // the dates follow.
    void languageChangedWhileRunning()
    {
        QFETCH(int, model);
        QFETCH(QString, node);
        frmMain *w = loadMain(quint8(model), StringTable::German);
        AppSettings.ShowCal = 1;
        OrganiserItem appointment;
        appointment.Pos = 3;
        appointment.Tipo = OrgKind::Event;
        appointment.Testo = QStringLiteral("Zahnarzt");
        appointment.Ricorrenza.clear();
        appointment.DescRicorrenza = RepeatRules::label(appointment.Ricorrenza);
        appointment.Inizio.Data = QStringLiteral("15/12/2026");
        appointment.Inizio.Ora = QStringLiteral("09.30.00");
        appointment.Inizio.Stamp = QStringLiteral("20261215093000");
        appointment.Allarme = appointment.Inizio;
        OrganiserItems.append(appointment);
        OrganiserLoaded = true;
        TestSupport::clickNode(w, node);
        const auto row = [w] {
            return w->ListProm->findItems(QStringLiteral("Zahnarzt"), Qt::MatchExactly, 1).value(0);
        };
        QVERIFY(row());
        QCOMPARE(row()->text(3), QStringLiteral("Einmalig"));
        QPointer<frmCal> calendar;
        if (node == u"CAL") {
            TestSupport::clickRow(w->ListProm, row());
            calendar = frmCal::existing();
            QVERIFY(calendar && calendar->isVisible());
        }

        TestSupport::whenModal<frmLang>(this, [](frmLang *dialog) {
            QTest::mouseClick(dialog->optLang[2], Qt::LeftButton, {}, QPoint(8, dialog->optLang[2]->height() / 2));
            QTest::mouseClick(dialog->Command1, Qt::LeftButton);
        });
        w->menuItem(QStringLiteral("mnuOLingua"))->trigger();
        QCOMPARE(LangBase, StringTable::BaseOf(StringTable::French));

        QVERIFY(row());
        QCOMPARE(row()->text(3), QStringLiteral("Unique"));
        QStringList faults = withPlace(foreignTextsOf(w), QStringLiteral("main window"));
        if (node == u"CAL") {
            QVERIFY(calendar && calendar->isVisible());
            faults << withPlace(foreignTextsOf(calendar), QStringLiteral("calendar window"));
        }
        QString seen;
        PlatformUi::WidgetPrompts boxes;
        faults << openAndInspect(
            [&] { boxes.messageBox(Txt(388), Prompts::Buttons::YesNoCancel, Prompts::Icon::Question, Modulo1::AppName()); },
            w, &seen, true);
        faults << openAndInspect([w] { w->menuItem(QStringLiteral("mnuCNuovo"))->trigger(); }, w, &seen, true);
        QVERIFY2(noFaults(faults), "faults listed above");
    }

    void textsFollowTheLanguage_data()
    {
        QTest::addColumn<int>("model");
        QTest::addColumn<QString>("window");
        QTest::newRow("composer") << 5 << QStringLiteral("composer");
        QTest::newRow("settings") << 5 << QStringLiteral("settings");
        QTest::newRow("send phonebook") << 5 << QStringLiteral("send phonebook");
        QTest::newRow("melody page") << 5 << QStringLiteral("melody page");
        QTest::newRow("melodies") << 22 << QStringLiteral("melodies");
    }

    // The window opened in each of the four languages: a caption it shows
    // in all four alike is a text left in one language, unless the string
    // table itself writes it alike in all four ("EMS"). A text the code
    // writes in itself, in whatever language, is found this way even when
    // no row of the table holds it.
    void textsFollowTheLanguage()
    {
        QFETCH(int, model);
        QFETCH(QString, window);
        QSet<QString> alike;
        bool first = true;
        for (int language : kLanguages) {
            session.reset();
            session = std::make_unique<WindowFixture::Session>();
            frmMain *w = loadMain(quint8(model), language);
            QStringList texts;
            if (window == u"melody page") {
                TestSupport::clickNode(w, QStringLiteral("MEL"));
                QTest::qWait(30);
                texts = TestSupport::shownCaptionsOf(w->frameMidi);
            } else {
                std::function<void()> open;
                if (window == u"composer")
                    open = [w] { w->InviaSMS(false, true, -1, QString()); };
                else if (window == u"settings")
                    open = [w] { w->menuItem(QStringLiteral("mnuOConf"))->trigger(); };
                else if (window == u"melodies")
                    open = [w] { frmMidi::ShowModal(w); };
                else
                    open = [w] { (new frmInviaRub(w))->show(); };
                QString seen;
                openAndInspect(open, w, &seen, true, QString(), true, false, &texts);
                QVERIFY2(!texts.isEmpty(), qPrintable(window));
            }
            QSet<QString> compared;
            for (const QString &text : std::as_const(texts))
                compared << TestSupport::comparedText(text);
            alike = first ? compared : alike.intersect(compared);
            first = false;
        }
        // The table's texts that are the same in every language.
        QSet<QString> sameInTable;
        for (int key : StringTable::Keys()) {
            const QString italian = TestSupport::comparedText(StringTable::Text(key, StringTable::Italian));
            bool same = true;
            for (int language : kLanguages)
                same = same
                    && TestSupport::comparedText(StringTable::Text(key, StringTable::Language(language))) == italian;
            if (same)
                sameInTable << italian;
        }
        // What is alike by design: the line appended to messages, the
        // names of the phone's EMS sounds, the settings' fixed captions
        // (the link's hardware, its speeds, the port's device), the
        // melody window's "Browser" frame, and "OK".
        QSet<QString> fixed{TestSupport::comparedText(SmsSignature), QStringLiteral("ok"), QStringLiteral("hardware"),
                            QStringLiteral("bps"), QStringLiteral("browser")};
        for (int n = 1; n <= EmsMarkers::SoundCount; ++n)
            fixed << TestSupport::comparedText(EmsMarkers::SoundName(n));
        // Words, not numbers or marks.
        const QRegularExpression words(QStringLiteral("\\p{L}.*\\p{L}"));
        QStringList faults;
        for (const QString &text : std::as_const(alike))
            if (text.contains(words) && !sameInTable.contains(text) && !fixed.contains(text) && !text.endsWith(u" bps")
                && !text.startsWith(u'/'))
                faults << QStringLiteral("%1: \"%2\" in every language").arg(window, text);
        faults.sort();
        QVERIFY2(noFaults(faults), "texts that do not follow the language, listed above");
    }

    // Pictures to look at: the main window, the settings dialog, the
    // composer, the import/export window and a question in German and
    // Italian.
    void look_data()
    {
        QTest::addColumn<int>("language");
        QTest::addColumn<QString>("suffix");
        QTest::newRow("German") << int(StringTable::German) << QStringLiteral("de");
        QTest::newRow("Italian") << int(StringTable::Italian) << QStringLiteral("it");
    }
    void look()
    {
        QFETCH(int, language);
        QFETCH(QString, suffix);
        frmMain *w = loadMain(5, language);
        w->D25Tree->expandAll();
        TestSupport::clickNode(w, QStringLiteral("RUB"));
        QTest::qWait(30);
        QVERIFY(!TestSupport::saveWindowShot(w, QStringLiteral("marentix-main-%1.png").arg(suffix)).isEmpty());
        QString seen;
        QVERIFY(noFaults(openAndInspect([w] { w->menuItem(QStringLiteral("mnuOConf"))->trigger(); }, w, &seen, true,
                                        QStringLiteral("marentix-settings-%1.png").arg(suffix))));
        QVERIFY(noFaults(openAndInspect([w] { w->InviaSMS(false, true, -1, QString()); }, w, &seen, true,
                                        QStringLiteral("marentix-composer-%1.png").arg(suffix))));
        QVERIFY(noFaults(openAndInspect([w] { w->menuItem(QStringLiteral("mnuRubIE"))->trigger(); }, w, &seen, true,
                                        QStringLiteral("marentix-import-export-%1.png").arg(suffix))));
        // A question, with Qt's own buttons in the language.
        PlatformUi::WidgetPrompts boxes;
        QVERIFY(noFaults(openAndInspect(
            [&] { boxes.messageBox(Txt(388), Prompts::Buttons::YesNoCancel, Prompts::Icon::Question, Modulo1::AppName()); },
            w, &seen, true, QStringLiteral("marentix-question-%1.png").arg(suffix))));
    }
};

QTEST_MAIN(TestWindowTexts)
#include "tst_window_texts.moc"
