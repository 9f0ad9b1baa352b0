#pragma once
// What a piece of work costs, for tests that hold a reader linear in its
// input: the processor time of the calling thread, which other programs
// busy on every core do not add to, the least of a few runs.

#include <QtGlobal>

#include <algorithm>
#include <limits>
#include <utility>

#include <time.h>

namespace WorkCost {

// The processor time this thread has used so far, in nanoseconds.
inline qint64 threadNs()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return qint64(now.tv_sec) * 1000000000 + now.tv_nsec;
}

// The least processor time of `rounds` runs of `work`, in nanoseconds (at
// least 1).
template <typename Work>
qint64 cheapest(int rounds, Work &&work)
{
    qint64 least = std::numeric_limits<qint64>::max();
    for (int round = 0; round < rounds; ++round) {
        const qint64 start = threadNs();
        work();
        least = std::min(least, threadNs() - start);
    }
    return std::max<qint64>(least, 1);
}

// The least processor time of each of two pieces of work, run in turns
// `rounds` times, in nanoseconds (at least 1 each): a load that comes and
// goes on the machine weighs on both alike.
template <typename First, typename Second>
std::pair<qint64, qint64> cheapestInTurns(int rounds, First &&first, Second &&second)
{
    std::pair<qint64, qint64> least{std::numeric_limits<qint64>::max(), std::numeric_limits<qint64>::max()};
    for (int round = 0; round < rounds; ++round) {
        least.first = std::min(least.first, cheapest(1, first));
        least.second = std::min(least.second, cheapest(1, second));
    }
    return least;
}

} // namespace WorkCost
