#pragma once
// The signal history of the network page: the last 150 signal readings in
// dBm and the graph drawn from them (axis, grid, labels and the trace).
//
// The main window keeps one SignalMeter (frmMain::SignalHistory): the
// connect handshake empties it, the status timer's signal poll adds to it,
// and the network page draws it into its picture box. The drawing is
// computed here as a list of texts and lines in the box's own pixels, so
// that its geometry is known without a window; the box paints that list.

#include <QLineF>
#include <QList>
#include <QPointF>
#include <QString>

#include <array>
#include <optional>

class SignalMeter
{
public:
    static constexpr qint16 Capacity = 150;

    // Appends a reading; once 150 are held the oldest is dropped.
    void Add(qint16 value);
    // Empties the history (the slots keep their old values, never read again).
    void Reset();

    qint16 SampleCount() const { return sampleCount_; }
    // Reading i (0 the oldest) of the SampleCount() held.
    qint16 Sample(int i) const { return samples_.at(size_t(i)); }

    // What Draw paints into a box of inner width `width` pixels, in this
    // order: the "dBm" caption, the axis, the seven grid lines with the
    // four labels, then the trace. Colours as 0xRRGGBB.
    struct Text {
        QPointF topLeft;
        QString text;
    };
    struct Line {
        QLineF line;
        quint32 rgb = 0;
    };
    struct Drawing {
        QList<Text> texts;      // in the box's text colour and font
        QList<Line> lines;      // axis and grid first, trace last
        int traceSegments = 0;  // the last lines of `lines`
    };
    Drawing DrawingFor(int width) const;

    // The reading a signal text records in the history: a text that does
    // not begin with "-" loses its first two characters ("< -113 dBm"
    // becomes "-113 dBm"); what then begins with "-" records its leading
    // number. Text 342 "Unknown" and any other text records nothing.
    static std::optional<qint16> ReadingOf(const QString &signal);

    // The box's design colours.
    static constexpr quint32 BackColor = 0xE0E0E0;
    static constexpr quint32 ForeColor = 0x808080;
    static constexpr quint32 GridColor = 0xC0C0C0;
    static constexpr quint32 TraceColor = 0x0000FF;
    // The box's design height in pixels (the grid takes 75 of them).
    static constexpr int DesignHeight = 85;

private:
    std::array<qint16, Capacity> samples_{};
    qint16 sampleCount_ = 0;
};
