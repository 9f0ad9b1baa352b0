/*
 * Stores signal readings in a fixed array, oldest first, and computes their graph as a list of
 * texts and lines without painting anything. ReadingOf turns a signal text into a number that Add
 * can store, and DrawingFor reads what is held at that moment.
 */
#include "startup/signal_meter.h"

#include "platform/vb.h"

#include <limits>

void SignalMeter::Add(qint16 value)
{
    // While there is room the new reading goes behind the last one. Once full, all move down one
    // slot so that index 0 stays the oldest.
    if (sampleCount_ != Capacity) {
        samples_.at(size_t(sampleCount_)) = value;
        ++sampleCount_;
        return;
    }
    for (int i = 0; i < Capacity - 1; ++i)
        samples_.at(size_t(i)) = samples_.at(size_t(i) + 1);
    // The count stays at 150 from here on, so this is slot 149.
    samples_.at(size_t(sampleCount_) - 1) = value;
}

void SignalMeter::Reset()
{
    sampleCount_ = 0;
}

SignalMeter::Drawing SignalMeter::DrawingFor(int width) const
{
    Drawing d;
    // The 50 pixels hold the labels and the axis: a width of 350 leaves 300, or 2 pixels per
    // reading.
    const double step = double(width - 50) / Capacity;
    d.texts.append({QPointF(0, 0), QStringLiteral("dBm")});
    d.lines.append({QLineF(49, 5, 49, 75), GridColor});
    for (int k = 1; k <= 7; ++k) {
        // Labels stand at every other line: k = 1, 3, 5, 7 give -50, -70, -90, -110. Line k = 1 is
        // at y = 10, where a reading of -50 falls too.
        if (k % 2 == 1)
            d.texts.append({QPointF(28, 10 * k - 5), QString::number((k + 4) * -10)});
        d.lines.append({QLineF(47, 10 * k, width - 2, 10 * k), GridColor});
    }
    // A reading r lies at y = -r - 40; reading j at x = 50 + j * step.
    for (int i = 1; i < Capacity && i < sampleCount_; ++i) {
        // Each segment joins two neighbours, so a single reading draws no trace.
        const QPointF from(50 + (i - 1) * step, -Sample(i - 1) - 40);
        const QPointF to(50 + i * step, -Sample(i) - 40);
        d.lines.append({QLineF(from, to), TraceColor});
        ++d.traceSegments;
    }
    return d;
}

std::optional<qint16> SignalMeter::ReadingOf(const QString &signal)
{
    // Mid counts from 1, so 3 skips two characters.
    const QString text = signal.startsWith(u'-') ? signal : vb::Mid(signal, 3);
    if (!text.startsWith(u'-'))
        return std::nullopt;
    // Checked in the wide type first, because narrowing to qint16 would turn an outsize number
    // into a false reading.
    const long long value = vb::ValInt(text);
    if (value < std::numeric_limits<qint16>::min() || value > std::numeric_limits<qint16>::max())
        return std::nullopt;
    return qint16(value);
}
