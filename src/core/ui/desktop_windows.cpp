#include "core/ui/desktop_windows.h"

#include <QAbstractSpinBox>
#include <QBoxLayout>
#include <QEvent>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QGridLayout>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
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

// Room a title bar takes beside its title: the window's icon and three
// buttons.
constexpr int TitleBarExtras = 130;

// A window at least as wide as its title needs in a title bar (as far as
// its largest width allows), so that the title is not cut.
void widenToTitle(QWidget *form)
{
    if (!form->isWindow() || form->windowTitle().isEmpty())
        return;
    const int need = TitleBarWidth(form);
    const int extra = need - form->width();
    if (extra <= 0)
        return;
    QLayout *layout = form->layout();
    if (!layout || layout->sizeConstraint() != QLayout::SetFixedSize) {
        form->resize(qMin(need, form->maximumWidth()), form->height());
        return;
    }
    // A layout of fixed size sets the window's size itself: it is the
    // layout that must ask for the width.
    if (auto *box = qobject_cast<QBoxLayout *>(layout); box && (box->direction() == QBoxLayout::TopToBottom
                                                                 || box->direction() == QBoxLayout::BottomToTop)) {
        const QMargins margins = box->contentsMargins();
        box->addStrut(need - margins.left() - margins.right());
    } else if (auto *grid = qobject_cast<QGridLayout *>(layout); grid && grid->columnCount() > 0) {
        grid->setColumnMinimumWidth(0, grid->cellRect(0, 0).width() + extra);
    }
    layout->activate();
}

// Centres `form` over `parent`'s window or over the screen, kept inside the
// screen's free area (its top left corner first when it is larger).
void placeCentred(QWidget *form, QWidget *parent)
{
    widenToTitle(form);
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
    form->move(qRound(left), qRound(top));
    KeepOnScreen(form, screen);
}

// Centres its window once more when the window first shows, at the size
// it shows with, then goes. A window its opener has placed since is left
// where it was put, only kept on the screen.
class CentreOnShow : public QObject
{
public:
    CentreOnShow(QWidget *form, QWidget *parent) : QObject(form), parent_(parent), placedAt_(form->pos())
    {
        form->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Show) {
            auto *form = static_cast<QWidget *>(watched);
            if (form->pos() == placedAt_)
                placeCentred(form, parent_.data());
            else
                KeepOnScreen(form);
            deleteLater();
        }
        return false;
    }

private:
    QPointer<QWidget> parent_;
    QPoint placedAt_;
};

} // namespace

void CenterForm(QWidget *form, QWidget *parent)
{
    if (!form)
        return;
    placeCentred(form, parent);
    // A window not shown yet may still change its size before it shows (its
    // layout, texts set after this call): it is centred again as it shows.
    if (!form->isVisible())
        new CentreOnShow(form, parent);
}

int TitleBarWidth(const QWidget *form)
{
    if (!form || form->windowTitle().isEmpty())
        return 0;
    QFont bold = form->font();
    bold.setBold(true);
    return QFontMetrics(bold).horizontalAdvance(form->windowTitle()) + TitleBarExtras;
}

void KeepOnScreen(QWidget *form, QScreen *screen)
{
    if (!form)
        return;
    if (!screen)
        screen = form->screen() ? form->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect free = screen->availableGeometry();
    const QRect frame = form->frameGeometry();
    const int left = qMax(free.left(), qMin(frame.left(), free.right() + 1 - frame.width()));
    const int top = qMax(free.top(), qMin(frame.top(), free.bottom() + 1 - frame.height()));
    if (left != frame.left() || top != frame.top())
        form->move(form->pos() + QPoint(left - frame.left(), top - frame.top()));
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
