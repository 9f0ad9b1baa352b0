#pragma once
// Whether a piece of work costs time linear in its input: the same work on
// an input `times` as large, measured in turns with the smaller one (the
// least processor time of a few rounds of each, work_cost.h), may cost at
// most times^1.5 as much. That bound lies halfway between linear (times)
// and quadratic (times^2) on a logarithmic scale: 181 for 32 times the
// input, 22.6 for 8, 8 for 4. A reader that goes over its input again for
// each piece of it fails it; a linear one passes with room for a machine
// busy with other work, whose shared caches slow the larger input more
// (eight times the lines have cost 18 times as much with every core busy,
// 32 times the zones 50 times). The smaller input should take tens of
// milliseconds, so that the clock's grain and a moment's preemption weigh
// little. A measure found over the bound is taken again a little later, a
// few times, before the work is found slower than linear.
//
//     const LinearTime::Costs costs = LinearTime::measure(8, [&] { read(few); }, [&] { read(many); });
//     QVERIFY2(costs.linear(), qPrintable(costs.figures()));

#include "work_cost.h"

#include <QString>
#include <QTest>

#include <cmath>

namespace LinearTime {

// The most work linear in its input may cost on an input `times` as large.
inline double bound(double times)
{
    return std::pow(times, 1.5);
}

struct Costs
{
    qint64 small = 1;  // nanoseconds of processor time
    qint64 large = 1;
    double times = 1;  // the larger input over the smaller

    double ratio() const { return double(large) / double(small); }
    bool linear() const { return ratio() < bound(times); }
    QString figures() const
    {
        return QStringLiteral("%1 ms, and %2 ms for %3 times the input: %4 times as much, at most %5")
            .arg(small / 1e6, 0, 'f', 2)
            .arg(large / 1e6, 0, 'f', 2)
            .arg(times)
            .arg(ratio(), 0, 'f', 1)
            .arg(bound(times), 0, 'f', 1);
    }
};

// The costs of `small` and `large`, the same work on an input `times` as
// large: the least of `rounds` runs each, in turns, so that a load that
// comes and goes weighs on both alike; up to `attempts` measures, a short
// pause apart, while they are over the bound (the best one is kept).
template <typename Small, typename Large>
Costs measure(double times, Small &&small, Large &&large, int rounds = 3, int attempts = 3)
{
    Costs best;
    best.times = times;
    for (int attempt = 0; attempt < attempts; ++attempt) {
        if (attempt > 0)
            QTest::qSleep(200);
        const auto [smallNs, largeNs] = WorkCost::cheapestInTurns(rounds, small, large);
        Costs costs{smallNs, largeNs, times};
        if (attempt == 0 || costs.ratio() < best.ratio())
            best = costs;
        if (best.linear())
            break;
    }
    return best;
}

} // namespace LinearTime
