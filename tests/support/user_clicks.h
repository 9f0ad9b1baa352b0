#pragma once
// Clicks and keys as a user gives them, through the window system: a click
// of the mouse goes to the window at the place of the widget under the
// pointer, a key to the window that has the keyboard. A modal window that
// keeps the user from a window keeps them from it too (a click sent to the
// widget itself would pass it). And the wait window's Cancel, given each
// way a user gives it. Header only: for the tests that link the windows.

#include "link/ui/frm_wait.h"
#include "link/wait_window.h"

#include <QAbstractButton>
#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QGuiApplication>
#include <QKeySequence>
#include <QPushButton>
#include <QSet>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <functional>

namespace TestSupport {

// A click of `button` on `widget` (at `at` in it, its centre when null),
// sent to its window at the widget's place.
inline void clickThroughWindow(QWidget *widget, Qt::MouseButton button = Qt::LeftButton,
                               Qt::KeyboardModifiers modifiers = {}, QPoint at = {})
{
    QWidget *window = widget->window();
    const QPoint inWidget = at.isNull() ? widget->rect().center() : at;
    QTest::mouseClick(window->windowHandle(), button, modifiers, widget->mapTo(window, inWidget));
}

// A key pressed and let go, sent to the window that has the keyboard
// (none: the key goes nowhere).
inline void keyToFocusWindow(Qt::Key key, Qt::KeyboardModifiers modifiers = {})
{
    if (QWindow *focus = QGuiApplication::focusWindow())
        QTest::keyClick(focus, key, modifiers);
}

// The key that presses `button` with Alt: the letter after "&" in its text.
inline QKeyCombination altKeyOf(const QAbstractButton *button)
{
    return QKeySequence::mnemonic(button->text())[0];
}

// The ways a user gives Cancel in the wait window.
enum class CancelBy { Mouse, Escape, AltKey, Space };

inline const char *nameOf(CancelBy by)
{
    switch (by) {
    case CancelBy::Mouse: return "mouse";
    case CancelBy::Escape: return "Esc";
    case CancelBy::AltKey: return "Alt key";
    case CancelBy::Space: return "Space";
    }
    return "";
}

// Cancel given in `wait` the way `by` says: the mouse on the button, or a
// key to the window that has the keyboard (the button reacts to its Alt
// key a moment later, as it shows itself pressed first).
inline void giveCancel(frmWait *wait, CancelBy by = CancelBy::Mouse)
{
    switch (by) {
    case CancelBy::Mouse:
        clickThroughWindow(wait->pAnnulla);
        return;
    case CancelBy::Escape:
        keyToFocusWindow(Qt::Key_Escape);
        return;
    case CancelBy::AltKey: {
        const QKeyCombination alt = altKeyOf(wait->pAnnulla);
        keyToFocusWindow(alt.key(), alt.keyboardModifiers());
        return;
    }
    case CancelBy::Space:
        keyToFocusWindow(Qt::Key_Space);
        return;
    }
}

// Cancel given the way `by` says as soon as the wait window offers it (a
// window shown without Cancel offers it once a command takes its time);
// `before` runs right before. It never waits in the event loop itself.
inline void giveCancelWhenOffered(QObject *context, CancelBy by = CancelBy::Mouse,
                                  const std::function<void()> &before = {})
{
    auto *poll = new QTimer(context);
    QObject::connect(poll, &QTimer::timeout, context, [poll, by, before] {
        frmWait *wait = CurrentWaitWindow();
        if (!WaitWindow::CancelOffered() || !wait || !wait->isVisible() || !wait->pAnnulla->isVisible())
            return;
        poll->stop();
        poll->deleteLater();
        if (before)
            before();
        giveCancel(wait, by);
    });
    poll->start(5);
}

// Cancel given once more with the mouse `ms` after now, as a user who
// clicks twice (or again, impatient) does: only when the wait window is
// still shown then, which `clicked` says.
inline void giveCancelAgainAfter(QObject *context, int ms, bool &clicked)
{
    QTimer::singleShot(ms, context, [&clicked] {
        frmWait *wait = CurrentWaitWindow();
        if (!wait || !wait->isVisible())
            return;
        clicked = true;
        giveCancel(wait);
    });
}

// The windows a modal window keeps the user from, as Qt tells each window
// (QEvent::WindowBlocked and WindowUnblocked), from its making on: make it
// before the windows it is to judge show.
class ModalBlocks : public QObject
{
public:
    ModalBlocks() { QCoreApplication::instance()->installEventFilter(this); }
    // Whether a modal window keeps the user from the window of `widget`.
    bool blocked(const QWidget *widget) const
    {
        const QWindow *window = widget->window()->windowHandle();
        return window && blockedWindows.contains(window);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (auto *window = qobject_cast<QWindow *>(watched)) {
            if (event->type() == QEvent::WindowBlocked && !blockedWindows.contains(window)) {
                blockedWindows.insert(window);
                connect(window, &QObject::destroyed, this, [this, window] { blockedWindows.remove(window); });
            } else if (event->type() == QEvent::WindowUnblocked) {
                blockedWindows.remove(window);
            }
        }
        return QObject::eventFilter(watched, event);
    }

private:
    QSet<const QObject *> blockedWindows;
};

// Notes, on `clock`, when the window it watches is hidden (the moment the
// user sees a cancelled operation end).
class WindowGone : public QObject
{
public:
    explicit WindowGone(const QElapsedTimer &clock) : clock(clock) {}
    void watch(QWidget *window) { window->installEventFilter(this); }
    qint64 goneMs = -1;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Hide && goneMs < 0)
            goneMs = clock.elapsed();
        return QObject::eventFilter(watched, event);
    }

private:
    const QElapsedTimer &clock;
};

} // namespace TestSupport
