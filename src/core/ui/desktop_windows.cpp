#include "core/ui/desktop_windows.h"

#include <QAbstractSpinBox>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScreen>
#include <QTextEdit>
#include <QWidget>

namespace Modulo1 {

namespace {

void setTopMost(QWidget *form, bool onTop)
{
    if (!form)
        return;
    const QRect geometry = form->geometry();
    const bool visible = form->isVisible();
    form->setWindowFlag(Qt::WindowStaysOnTopHint, onTop); // hides the window
    form->setGeometry(geometry);
    if (visible) {
        form->show();
        form->raise();
        form->activateWindow();
    }
}

} // namespace

void CenterForm(QWidget *form, QWidget *parent)
{
    if (!form)
        return;
    // A window not shown yet takes the size its layout gives it only when
    // it is shown: take that size now, so that it is centred as it will be.
    if (!form->isVisible() && !form->testAttribute(Qt::WA_Resized) && form->layout())
        form->adjustSize();
    const QSize size = form->frameGeometry().size();
    QScreen *screen = parent ? parent->window()->screen() : form->screen();
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    QRect area;
    if (parent)
        area = parent->window()->frameGeometry();
    else if (screen)
        area = screen->geometry();
    else
        return;
    const double left = area.left() + (area.width() - size.width()) / 2.0;
    const double top = area.top() + (area.height() - size.height()) / 2.0;
    QPoint place(qRound(left), qRound(top));
    // Kept on the screen's free area (clear of panels), its top left corner
    // first when the window is larger than the screen.
    if (screen) {
        const QRect free = screen->availableGeometry();
        place.setX(qMax(free.left(), qMin(place.x(), free.right() + 1 - size.width())));
        place.setY(qMax(free.top(), qMin(place.y(), free.bottom() + 1 - size.height())));
    }
    form->move(place);
}

void SetTopMost(QWidget *form) { setTopMost(form, true); }

void ClearTopMost(QWidget *form) { setTopMost(form, false); }

void SelectAllText(QWidget *textBox)
{
    if (auto *line = qobject_cast<QLineEdit *>(textBox))
        line->selectAll();
    else if (auto *text = qobject_cast<QTextEdit *>(textBox))
        text->selectAll();
    else if (auto *plain = qobject_cast<QPlainTextEdit *>(textBox))
        plain->selectAll();
    else if (auto *spin = qobject_cast<QAbstractSpinBox *>(textBox))
        spin->selectAll();
}

bool HasFont() { return QFontDatabase::families().contains(QStringLiteral("Wingdings 2"), Qt::CaseSensitive); }

} // namespace Modulo1
