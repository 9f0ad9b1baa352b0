/*
 * Paints the signal graph from a history that it only reads. Draw schedules a repaint, and
 * paintEvent then asks the history for texts and lines fitted to the current inner width. Nothing
 * is cached between paints, so a resize or a new reading shows at the next one.
 */
#include "startup/ui/signal_graph_box.h"

#include "startup/signal_meter.h"

#include <QPainter>

// The history is held by reference and must outlive the box.
SignalGraphBox::SignalGraphBox(const SignalMeter &history, QWidget *parent) : QFrame(parent), history_(history)
{
    setObjectName(QStringLiteral("SignalBox"));
    setFrameShape(QFrame::NoFrame);
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor::fromRgb(SignalMeter::BackColor));
    pal.setColor(QPalette::WindowText, QColor::fromRgb(SignalMeter::ForeColor));
    setPalette(pal);
    // A small font, as the graph's labels sit in 20 pixels left of the axis.
    QFont small = font();
    small.setPixelSize(9);
    setFont(small);
    resize(300, SignalMeter::DesignHeight);
    hide();
}

void SignalGraphBox::Draw()
{
    update();
}

QSize SignalGraphBox::sizeHint() const
{
    return QSize(300, SignalMeter::DesignHeight);
}

void SignalGraphBox::paintEvent(QPaintEvent *event)
{
    QFrame::paintEvent(event);
    const QRect inner = contentsRect();
    const SignalMeter::Drawing drawing = history_.DrawingFor(inner.width());
    QPainter p(this);
    p.translate(inner.topLeft());
    p.setClipRect(QRect(QPoint(0, 0), inner.size()));
    p.setPen(palette().color(QPalette::WindowText));
    const QFontMetrics metrics(font());
    // drawText places the baseline, while the drawing gives top left corners; adding the ascent
    // converts one to the other.
    for (const SignalMeter::Text &t : drawing.texts)
        p.drawText(t.topLeft + QPointF(0, metrics.ascent()), t.text);
    for (qsizetype i = 0; i < drawing.lines.size(); ++i) {
        // The trace segments come last in the list: with 10 lines and 4 segments, indexes 6 to 9
        // are drawn smooth and thicker.
        const bool trace = i >= drawing.lines.size() - drawing.traceSegments;
        if (trace)
            p.setRenderHint(QPainter::Antialiasing, true);
        p.setPen(QPen(QColor::fromRgb(drawing.lines.at(i).rgb), trace ? 1.5 : 1.0));
        p.drawLine(drawing.lines.at(i).line);
    }
}
