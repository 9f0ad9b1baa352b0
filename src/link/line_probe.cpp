/*
 * Builds and recognises the probes' command lines, works out how long a probe is waited for, and
 * keeps the account of the values they carry. question writes a value into a command and valueOf
 * gets it back from a reply line. The free functions hold no state; Values keeps a list of
 * reservations for each port, in the order reserve appended them, and settle relies on that order.
 */
#include "link/line_probe.h"

#include <algorithm>

namespace LineProbe {

QString question(Way way, int value)
{
    switch (way) {
    case Way::S7:
        return QStringLiteral("ATS7=%1S7?").arg(value);
    case Way::S10:
        return QStringLiteral("ATS10=%1S10?").arg(value);
    case Way::Plain:
        break;
    }
    return QStringLiteral("AT");
}

std::optional<Way> nextWay(Way way)
{
    switch (way) {
    case Way::S7:
        return Way::S10;
    case Way::S10:
        return Way::Plain;
    case Way::Plain:
        break;
    }
    return std::nullopt;
}

QString nameOf(Way way)
{
    switch (way) {
    case Way::S7:
        return QStringLiteral("S7");
    case Way::S10:
        return QStringLiteral("S10");
    case Way::Plain:
        break;
    }
    return QStringLiteral("a plain AT");
}

int valueOf(QStringView line)
{
    // The length test also keeps toInt far from overflow. "099" passes here but falls below
    // FirstValue, so it gives -1 like "255".
    if (line.size() != 3 || !std::all_of(line.cbegin(), line.cend(), [](QChar c) { return c >= u'0' && c <= u'9'; }))
        return -1;
    const int value = line.toInt();
    return value >= FirstValue && value <= LastValue ? value : -1;
}

qint64 deadlineMs(qint64 writeMs, qint64 lineFreeMs, qint64 probesUntilMs, qint64 lateMs, int tickMs)
{
    // With a tick of 1000 ms, a write at 10000 and the line free at 12000, the own limit ends at
    // 18000; lateMs of 9000 moves it to 19000.
    return std::max({std::max(writeMs, lineFreeMs) + qint64(OwnSeconds) * tickMs, probesUntilMs, writeMs + lateMs});
}

int Values::take(const QString &port, const QList<int> &owed, qint64 nowMs, int tickMs)
{
    if (owed.size() >= MostOwed)
        return -1;
    lapse(port, nowMs, tickMs);
    for (int i = 0; i < ValueCount; ++i) {
        // The turn wraps: with next_ at 154, i = 0 tries 254 and i = 1 tries 100.
        const int value = FirstValue + (next_ + i) % ValueCount;
        if (!owed.contains(value) && !reserved(port, value, nowMs, tickMs)) {
            next_ = (next_ + i + 1) % ValueCount;
            return value;
        }
    }
    return -1;
}

void Values::reserve(const QString &port, int value, qint64 sentMs)
{
    QList<Reservation> &list = byPort_[port];
    // A value already listed keeps its first write time and its place.
    if (std::none_of(list.cbegin(), list.cend(), [value](const Reservation &r) { return r.value == value; }))
        list.append({value, sentMs});
}

bool Values::reserved(const QString &port, int value, qint64 nowMs, int tickMs) const
{
    return anyReservedWhere(port, nowMs, tickMs, [value](const Reservation &r) { return r.value == value; });
}

bool Values::anyReserved(const QString &port, qint64 nowMs, int tickMs) const
{
    return anyReservedWhere(port, nowMs, tickMs, [](const Reservation &) { return true; });
}

bool Values::anyReservedWhere(const QString &port, qint64 nowMs, int tickMs,
                              const std::function<bool(const Reservation &)> &which) const
{
    const qint64 lapseMs = qint64(ReservationSeconds) * tickMs;
    // value() returns an empty list for an unknown port and adds no entry. Lapsed reservations may
    // still be listed, so their age is tested here.
    const QList<Reservation> list = byPort_.value(port);
    return std::any_of(list.cbegin(), list.cend(), [&](const Reservation &r) { return nowMs - r.sentMs < lapseMs && which(r); });
}

bool Values::settle(const QString &port, int value)
{
    QList<Reservation> &list = byPort_[port];
    const auto it = std::find_if(list.cbegin(), list.cend(), [value](const Reservation &r) { return r.value == value; });
    if (it == list.cend())
        return false;
    // With 120, 121 and 122 listed, settling 121 leaves only 122.
    list.erase(list.cbegin(), it + 1);
    return true;
}

void Values::settleAll(const QString &port)
{
    byPort_.remove(port);
}

void Values::reset()
{
    byPort_.clear();
    next_ = 0;
}

void Values::lapse(const QString &port, qint64 nowMs, int tickMs)
{
    const qint64 lapseMs = qint64(ReservationSeconds) * tickMs;
    QList<Reservation> &list = byPort_[port];
    list.removeIf([=](const Reservation &r) { return nowMs - r.sentMs >= lapseMs; });
}

} // namespace LineProbe
