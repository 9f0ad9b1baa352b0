/*
 * Binds Escape to one button of a window through a shortcut that the window owns as its parent.
 */
#include "core/ui/escape_key.h"

#include <QAbstractButton>
#include <QKeySequence>
#include <QShortcut>
#include <QWidget>

namespace WindowKeys {

void cancelOnEscape(QWidget *window, QAbstractButton *cancel)
{
    auto *escape = new QShortcut(QKeySequence(Qt::Key_Escape), window);
    escape->setContext(Qt::WindowShortcut);
    // With the button as context object, the connection ends when the button is destroyed, so the
    // pointer the lambda holds is not used afterwards.
    QObject::connect(escape, &QShortcut::activated, cancel, [cancel] {
        if (cancel->isVisible() && cancel->isEnabled())
            cancel->click();
    });
}

} // namespace WindowKeys
