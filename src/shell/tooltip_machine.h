#pragma once
// The toolbar's own tooltip: a small box under the button the pointer is
// over, shown and hidden by a 500 ms tick through four states. The window
// feeds it the pointer's moves and the ticks and shows or hides its box as
// told; the machine itself knows no widgets.
//
// Positions are in the toolbar's units (twips): a button counts from just
// after its left edge to 10 units before its right edge.

#include <QList>
#include <QString>

class ToolTipMachine
{
public:
    enum class State { None, WaitShow, Show, WaitHide, Hide };
    enum class TickResult { Nothing, ShowBox, HideBox };

    // A toolbar button as the hover test reads it; separators have no tooltip.
    struct Button {
        int left = 0;
        int width = 0;
        int height = 0;
        QString toolTip;
    };

    static constexpr int TickMs = 500;

    // The pointer moved to `x` over the toolbar; buttons[i] is button i + 1.
    // A button other than the one pending or shown, with a tooltip, under
    // the pointer (the last such wins) becomes pending: its text without
    // "&" is the caption, the box goes under it and the timer starts.
    // Elsewhere a box waiting to hide goes at the next tick.
    void hover(double x, const QList<Button> &buttons);
    // The timer's tick.
    TickResult tick();
    // A click on the toolbar or a move over the list or the tree: the box
    // goes at once and the state waits to hide; the timer is left alone.
    void hideNow();

    State state() const { return state_; }
    // The state as the window keeps it: "WAITSHOW", "SHOW", "WAITHIDE", "HIDE", "".
    QString stateText() const;
    QString caption() const { return caption_; }
    // The button whose tooltip is pending or shown; 0 for none.
    int pendingButton() const { return pending_; }
    int countdown() const { return countdown_; }
    bool timerEnabled() const { return timerEnabled_; }
    bool boxVisible() const { return boxVisible_; }
    // Where the box goes: under the button, 100 units in and down.
    int boxLeft() const { return boxLeft_; }
    int boxTop() const { return boxTop_; }

private:
    State state_ = State::None;
    QString caption_;
    int pending_ = 0;
    int countdown_ = 0;
    bool timerEnabled_ = false;
    bool boxVisible_ = false;
    int boxLeft_ = 0;
    int boxTop_ = 0;
};
