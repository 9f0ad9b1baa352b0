#pragma once
// What a piece of work costs, for tests that hold a reader linear in its
// input: the processor time of the calling thread, which other programs
// busy on every core do not add to, the least of a few runs.

#include <QtGlobal>

#include <algorithm>
#include <limits>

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

} // namespace WorkCost
