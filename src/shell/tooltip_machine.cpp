/*
 * Steps a tooltip box from hover to hidden. A hover picks the button and arms the timer; the first
 * tick reports ShowBox, the second only moves on to waiting, and the third reports HideBox and
 * stops the timer, unless a hover in between starts the round again.
 */
#include "shell/tooltip_machine.h"

#include <cmath>

void ToolTipMachine::hover(double x, const QList<Button> &buttons)
{
    int found = -1;
    const double px = std::floor(x);
    for (int i = 1; i <= buttons.size(); ++i) {
        const Button &b = buttons.at(i - 1);
        // The left test uses the floored position, the right one the raw value: with left 100 and
        // width 50, 100.5 misses, 101 and 139.9 hit, 140 misses.
        if (i != pending_ && !b.toolTip.isEmpty() && px > b.left && b.left + b.width - 10 > x)
            found = i;
    }
    if (found == -1) {
        countdown_ = 0;
        return;
    }
    const Button &b = buttons.at(found - 1);
    caption_ = b.toolTip;
    caption_.remove(u'&');
    pending_ = found;
    boxLeft_ = b.left + 100;
    boxTop_ = b.height + 100;
    state_ = State::WaitShow;
    timerEnabled_ = true;
}

ToolTipMachine::TickResult ToolTipMachine::tick()
{
    switch (state_) {
    case State::WaitShow:
        if (pending_ > 0) {
            boxVisible_ = true;
            countdown_ = 1;
            state_ = State::Show;
            return TickResult::ShowBox;
        }
        return TickResult::Nothing;
    case State::Show:
        countdown_ = 1;
        pending_ = 0;
        state_ = State::WaitHide;
        return TickResult::Nothing;
    case State::WaitHide:
        countdown_ -= 1;
        if (countdown_ <= 0) {
            timerEnabled_ = false;
            pending_ = 0;
            boxVisible_ = false;
            state_ = State::Hide;
            return TickResult::HideBox;
        }
        return TickResult::Nothing;
    default:
        return TickResult::Nothing;
    }
}

void ToolTipMachine::hideNow()
{
    boxVisible_ = false;
    // A button still in pending_ stays there until the next tick, so further moves over it cannot
    // arm the box again before then.
    state_ = State::WaitHide;
}

QString ToolTipMachine::stateText() const
{
    switch (state_) {
    case State::WaitShow: return QStringLiteral("WAITSHOW");
    case State::Show: return QStringLiteral("SHOW");
    case State::WaitHide: return QStringLiteral("WAITHIDE");
    case State::Hide: return QStringLiteral("HIDE");
    case State::None: break;
    }
    return QString();
}
