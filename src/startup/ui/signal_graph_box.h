#pragma once
// The network page's picture box with the signal graph (frmMain.SignalBox):
// it paints the main window's signal history in its own pixels, so it
// repaints itself whenever it is uncovered; Draw asks for a repaint after
// the history changed.

#include <QFrame>

class SignalMeter;

class SignalGraphBox : public QFrame
{
public:
    SignalGraphBox(const SignalMeter &history, QWidget *parent);

    // SignalMeter.Draw: the box shows the history as it is now.
    void Draw();

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    const SignalMeter &history_;
};
