#pragma once
// The main window for the tests that drive it as a user does, and the
// user's ways into it: a click on a node of the navigation tree, on a row
// of a list and on a toolbar button, and a modal window that a command
// opens, answered once it shows. Header only: for the tests that link the
// windows.

#include "addressbook/caller_groups.h"
#include "addressbook/contact_form_hooks.h"
#include "core/app_settings.h"
#include "core/model_tables.h"
#include "core/string_table.h"
#include "platform/app_paths.h"
#include "shell/ui/forms.h"
#include "shell/ui/frm_main.h"
#include "shell/view_code.h"
#include "startup/language_choice.h"
#include "test_support.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QMenu>
#include <QMenuBar>
#include <QTimer>
#include <QToolBar>
#include <QTreeWidget>
#include <QTest>

#include <functional>

namespace TestSupport {

// Program state as a new run finds it (resetProgramState), settings at
// their defaults, no page shown yet, and the SMS archive an empty folder
// with its "in" and "out" folders.
inline void freshMainWindowState()
{
    resetProgramState();
    resetCurrentViewForTests();
    Modulo1::LoadSettings();
    AppSettings.SMSArcDir = QDir(AppPaths::programFolder()).filePath("sms");
    QDir().mkpath(AppSettings.SMSArcDir + "/in");
    QDir().mkpath(AppSettings.SMSArcDir + "/out");
}

// The main window of `model` in `language` (English unless told), loaded,
// shown and active, its model tables and caller groups made. The contact
// forms only hand over: they have tests of their own.
inline frmMain *showMainWindow(quint8 model, int language = StringTable::English)
{
    PhoneModel = model;
    // The language as the start-up sets it: the texts, Qt's own and the locale.
    AppSettings.Language = quint8(language);
    Startup::ApplyStoredLanguage();
    Modulo1::InitTables();
    Modulo1::InitGroupNames();
    frmMain *w = Forms::instance<frmMain>();
    ContactFormHooks::Open = [](const ContactFormRequest &) {};
    w->Form_Load();
    w->resize(940, 620);
    w->show();
    QApplication::setActiveWindow(w);
    if (!QTest::qWaitForWindowActive(w))
        qWarning("the main window did not become active");
    return w;
}

// A click on the tree node of `key`, scrolled into view first.
inline void clickNode(frmMain *w, const QString &key)
{
    QTreeWidgetItem *node = w->nodeOf(key);
    QVERIFY2(node, qPrintable(key));
    w->D25Tree->scrollToItem(node);
    QTest::mouseClick(w->D25Tree->viewport(), Qt::LeftButton, {}, w->D25Tree->visualItemRect(node).center());
}

// A click on `row` of `list`, scrolled into view first.
inline void clickRow(QTreeWidget *list, QTreeWidgetItem *row, Qt::MouseButton button = Qt::LeftButton,
                     Qt::KeyboardModifiers modifiers = {})
{
    QVERIFY(row);
    list->scrollToItem(row);
    QTest::mouseClick(list->viewport(), button, modifiers, list->visualItemRect(row).center());
}

// A double-click on `row` of `list`, scrolled into view first.
inline void doubleClickRow(QTreeWidget *list, QTreeWidgetItem *row)
{
    QVERIFY(row);
    list->scrollToItem(row);
    const QPoint at = list->visualItemRect(row).center();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, at);
}

// Where a check box or option button takes a click: its box, at the left.
inline QPoint indicatorOf(const QWidget *button)
{
    return QPoint(8, button->height() / 2);
}

// `text` typed into `box` a key at a time, each key bringing its character
// (as a keyboard of the text's script does: QTest::keyClicks knows Latin-1
// only), so that the box's validator judges every key on its own.
inline void typeText(QWidget *box, const QString &text)
{
    for (const QChar c : text)
        QTest::sendKeyEvent(QTest::Click, box, Qt::Key_unknown, QString(c), Qt::NoModifier);
}

// A click on the toolbar button of `key`, which must be shown and enabled.
inline void clickToolbar(frmMain *w, const QString &key)
{
    QAction *button = w->toolbarButton(key);
    QVERIFY2(button && button->isVisible() && button->isEnabled(), qPrintable(key));
    QTest::mouseClick(w->Toolbar1->widgetForAction(button), Qt::LeftButton);
}

// The menu item at the end of `path` chosen with the mouse, as a user
// does: the title of its menu clicked in the menu bar, each submenu on the
// way opened by a click on its item, then a click on the item. Menus and
// submenus are named as the window names them ("mnuRub", "mnuRubVis"), the
// item too, with its element for an item of an array ("mnuSMSVM(0)"). The
// item's command runs inside the last click.
inline void chooseMenuItem(frmMain *w, const QStringList &path)
{
    QMenu *open = w->menu(path.first());
    QVERIFY2(open, qPrintable(path.first()));
    QMenuBar *bar = w->menuBar();
    const QRect title = bar->actionGeometry(open->menuAction());
    QVERIFY2(title.isValid(), qPrintable(path.first()));
    QTest::mouseClick(w->windowHandle(), Qt::LeftButton, {}, bar->mapTo(w, title.center()));
    QTRY_VERIFY2(open->isVisible(), qPrintable(path.first()));
    for (qsizetype i = 1; i < path.size(); ++i) {
        QMenu *submenu = w->menu(path.at(i));
        QAction *item = submenu ? submenu->menuAction() : w->menuItem(path.at(i));
        QVERIFY2(item && item->isVisible() && item->isEnabled(), qPrintable(path.at(i)));
        const QRect at = open->actionGeometry(item);
        QVERIFY2(at.isValid(), qPrintable(path.at(i)));
        QTest::mouseClick(open->windowHandle(), Qt::LeftButton, {}, at.center());
        if (!submenu)
            return;
        QTRY_VERIFY2(submenu->isVisible(), qPrintable(path.at(i)));
        open = submenu;
    }
}

// Runs `act` on the modal window of class T once it shows. It never waits
// in the event loop itself, so the command that opens the window may talk
// to the phone first.
template <class T>
void whenModal(QObject *context, std::function<void(T *)> act)
{
    auto *poll = new QTimer(context);
    QObject::connect(poll, &QTimer::timeout, poll, [poll, act] {
        if (T *window = qobject_cast<T *>(QApplication::activeModalWidget())) {
            poll->stop();
            poll->deleteLater();
            act(window);
        }
    });
    poll->start(10);
}

// Runs `act` on the first visible top-level window of class T once it
// shows (a window that is not modal, or shown before it turns modal).
template <class T>
void whenShown(QObject *context, std::function<void(T *)> act)
{
    auto *poll = new QTimer(context);
    QObject::connect(poll, &QTimer::timeout, poll, [poll, act] {
        for (QWidget *top : QApplication::topLevelWidgets())
            if (T *window = qobject_cast<T *>(top); window && window->isVisible()) {
                poll->stop();
                poll->deleteLater();
                act(window);
                return;
            }
    });
    poll->start(10);
}

} // namespace TestSupport
