#pragma once
// The control's own tooltip for its toolbar: a pointer resting on a button
// puts its tip up on the next 500 ms tick, the tip stays for one more tick
// and goes away on the tick after. Kept apart from the widgets so that its
// steps can be driven one by one.

#include <QList>
#include <QString>

class TooltipMachine
{
public:
    enum class State { None, WaitShow, Show, WaitHide, Hide };
    enum class Tick { Nothing, ShowBox, HideBox };

    struct Button {
        int left = 0;   // twips from the toolbar's left edge
        int width = 0;
        QString tip;
    };

    // The pointer moved over the toolbar, `x` twips from its left edge.
    // Picks the last button with a tip, other than the one whose tip was
    // last put up, for which left < whole part of x < left + width - 10;
    // gives its 1-based number (then the box shows that tip on the next
    // tick), or 0 when none (nothing changes).
    int pointerMoved(double x, const QList<Button> &buttons);
    // One tick of the 500 ms timer; says what to do with the box.
    Tick tick();

    State state() const { return state_; }
    bool timerEnabled() const { return timerEnabled_; }
    int countdown() const { return countdown_; }
    // The button whose tip was last put up; 0 when none.
    int shownButton() const { return shownButton_; }

private:
    State state_ = State::None;
    bool timerEnabled_ = false;
    int countdown_ = 0;
    int shownButton_ = 0;
};
