/*
 * Holds the tip's state: a picked button arms the timer, and three ticks then show the box, keep
 * it and hide it, unless a new pick starts over.
 */
#include "tooltip_machine.h"

#include <cmath>

int TooltipMachine::pointerMoved(double x, const QList<Button> &buttons)
{
    const int whole = int(std::floor(x));
    int picked = 0;
    for (int i = 0; i < buttons.size(); ++i) {
        const Button &b = buttons.at(i);
        const int number = i + 1;
        // With left 0 and width 100, 0.5 misses (whole part 0), 1 hits and 90 misses.
        if (!b.tip.isEmpty() && number != shownButton_ && b.left < whole && x < b.left + b.width - 10)
            picked = number;
    }
    if (picked == 0)
        return 0;
    shownButton_ = picked;
    state_ = State::WaitShow;
    timerEnabled_ = true;
    return picked;
}

TooltipMachine::Tick TooltipMachine::tick()
{
    if (!timerEnabled_)
        return Tick::Nothing;
    switch (state_) {
    case State::WaitShow:
        state_ = State::Show;
        countdown_ = 1;
        return Tick::ShowBox;
    case State::Show:
        state_ = State::WaitHide;
        countdown_ = 1;
        // Forgotten while the box is still up, so the same button can be picked again.
        shownButton_ = 0;
        return Tick::Nothing;
    case State::WaitHide:
        --countdown_;
        if (countdown_ <= 0) {
            timerEnabled_ = false;
            shownButton_ = 0;
            state_ = State::Hide;
            return Tick::HideBox;
        }
        return Tick::Nothing;
    case State::None:
    case State::Hide:
        break;
    }
    return Tick::Nothing;
}
