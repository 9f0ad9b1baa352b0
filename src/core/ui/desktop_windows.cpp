#include "core/ui/desktop_windows.h"

#include <QAbstractSpinBox>
#include <QFontDatabase>
#include <QGuiApplication>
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
    const QSize size = form->frameGeometry().size();
    QRect area;
    if (parent) {
        area = parent->window()->frameGeometry();
    } else {
        QScreen *screen = form->screen() ? form->screen() : QGuiApplication::primaryScreen();
        if (!screen)
            return;
        area = screen->geometry();
    }
    const double left = area.left() + (area.width() - size.width()) / 2.0;
    const double top = area.top() + (area.height() - size.height()) / 2.0;
    form->move(qRound(left), qRound(top));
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
