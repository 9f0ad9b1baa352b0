// The toolbar's click dispatch and its own tooltip box.
#include "shell/ui/frm_main.h"

#include "core/string_table.h"
#include "link/link_state.h"
#include "shell/main_layout.h"
#include "shell/toolbar_dispatch.h"
#include "shell/toolbar_table.h"
#include "shell/view_code.h"

#include <QAction>
#include <QFrame>
#include <QLabel>
#include <QTimer>
#include <QToolBar>
#include <QTreeWidget>

void frmMain::buildCommandControls()
{
    // TimerDrag is created stopped, and nothing in this method starts it. TIPTimer is stopped too,
    // until Toolbar1_MouseMove finds that the tooltip machine wants ticks.
    TimerDrag = new QTimer(this);
    TimerDrag->setObjectName(QStringLiteral("TimerDrag"));
    TimerDrag->setInterval(100);

    TIPTimer = new QTimer(this);
    TIPTimer->setObjectName(QStringLiteral("TIPTimer"));
    TIPTimer->setInterval(ToolTipMachine::TickMs);

    TIPBox = new QFrame(this);
    TIPBox->setObjectName(QStringLiteral("TIPBox"));
    TIPBox->setFrameShape(QFrame::Box);
    TIPBox->setAutoFillBackground(true);
    TIPBox->setBackgroundRole(QPalette::ToolTipBase);
    // The box is a child of the window and lies over other controls, so mouse events have to pass
    // through it. Otherwise it would take the moves and clicks meant for what is under it.
    TIPBox->setAttribute(Qt::WA_TransparentForMouseEvents);
    TIPLabel = new QLabel(QStringLiteral("Tooltip"), TIPBox);
    TIPLabel->setObjectName(QStringLiteral("TIPLabel"));
    TIPLabel->setForegroundRole(QPalette::ToolTipText);
    TIPLabel->move(2, 1);
    TIPBox->hide();

    // A default-style button that a list shows pressed (the divert and lock
    // buttons) must be able to look pressed; its click does not latch.
    for (int i : {ToolbarKey::pEditTrasf, ToolbarKey::pBlocca})
        toolbarButton(i)->setCheckable(true);
}

void frmMain::Toolbar1_ButtonClick(QAction *button)
{
    tip_.hideNow();
    TIPBox->hide();
    // Button numbers start at 1. An action without the property yields 0, which the range check
    // below turns away before the table is read at index - 1.
    const int index = button->property("buttonIndex").toInt();
    if (index < 1 || index > Shell::ToolbarButtonCount)
        return;
    // QAction flips a checkable action before it reports the click. Flipping it back keeps the
    // look the list gave it, and runToolbarAction then receives the state from before the click.
    if (Shell::toolbarTable().at(index - 1).style == ToolbarButtonDef::Button && button->isCheckable())
        button->setChecked(!button->isChecked());
    runToolbarAction(button->objectName(), button->isChecked());
}

void frmMain::runToolbarAction(const QString &key, bool pressed)
{
    ToolbarContext context;
    context.view = CurrentView;
    context.nodeKey = selectedKey();
    // Columns are counted from 1 here, so column 1 lands at context.row[0]. With no current row
    // the list stays empty.
    if (QTreeWidgetItem *row = currentRow())
        for (int c = 1; c <= List1->columnCount(); ++c)
            context.row << columnText(row, c);
    context.contactIndex = currentRowContact();
    context.connected = Connected;
    context.pressed = pressed;
    context.notInPhonebook = Txt(283);

    // The table only decides and this method carries out. An action that is none of the three
    // kinds handled below does nothing.
    const ToolbarAction action = Shell::toolbarAction(key, context);
    if (const auto *own = std::get_if<ToolbarWindowCommand>(&action)) {
        if (*own == ToolbarWindowCommand::Refresh) {
            Aggiorna();
        } else if (*own == ToolbarWindowCommand::Connect) {
            Connetti();
            Form_Resize();
        }
    } else if (const auto *page = std::get_if<PageCall>(&action)) {
        runPage(*page);
    } else if (const auto *command = std::get_if<CommandCall>(&action)) {
        runCommand(*command);
    }
}

void frmMain::Toolbar1_MouseMove(int, int, int x, int)
{
    // Hidden buttons and separators get a default entry instead of being left out, so that button
    // i stays at position i - 1.
    QList<ToolTipMachine::Button> buttons;
    for (int i = 1; i <= Shell::ToolbarButtonCount; ++i) {
        QAction *action = toolbarButton(i);
        QWidget *w = Toolbar1->widgetForAction(action);
        ToolTipMachine::Button b;
        if (w && w->isVisible() && !action->isSeparator()) {
            b.left = Shell::toTwips(w->x());
            b.width = Shell::toTwips(w->width());
            b.height = Shell::toTwips(w->height());
            b.toolTip = action->toolTip();
        }
        buttons << b;
    }
    // The box is filled and placed only when the pointer reaches a different button. It is not
    // shown here: that waits for TIPTimer_Timer.
    const int pendingBefore = tip_.pendingButton();
    tip_.hover(double(Shell::toTwips(x)), buttons);
    if (tip_.pendingButton() != pendingBefore && tip_.pendingButton() > 0) {
        TIPLabel->setText(tip_.caption());
        TIPLabel->adjustSize();
        const QPoint origin = Toolbar1->geometry().topLeft();
        TIPBox->setGeometry(origin.x() + Shell::toPixels(tip_.boxLeft()), origin.y() + Shell::toPixels(tip_.boxTop()),
                            TIPLabel->width() + Shell::toPixels(60), TIPLabel->height() + Shell::toPixels(50));
    }
    // Starting a running QTimer begins its interval again, so a pointer that keeps moving would
    // put off the tick without end.
    if (tip_.timerEnabled() && !TIPTimer->isActive())
        TIPTimer->start();
}

void frmMain::TIPTimer_Timer()
{
    switch (tip_.tick()) {
    case ToolTipMachine::TickResult::ShowBox:
        TIPBox->show();
        TIPBox->raise();
        break;
    case ToolTipMachine::TickResult::HideBox:
        TIPBox->hide();
        break;
    case ToolTipMachine::TickResult::Nothing:
        break;
    }
    // The machine decides when ticks are no longer needed, and the Qt timer follows it after each
    // tick.
    if (!tip_.timerEnabled())
        TIPTimer->stop();
}

void frmMain::D25Tree_MouseMove()
{
    // TIPTimer may still be running here. Its next tick stops it if the machine needs no more.
    tip_.hideNow();
    TIPBox->hide();
}
