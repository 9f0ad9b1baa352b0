#pragma once
// A loop of operations, each with a wait window of its own (the read of
// each phonebook memory, of each store to search, of each call list): the
// next one's wait window offers a fresh Cancel, so the loop itself keeps
// what stopped the one before. Every such loop in the program runs its
// operations through one Chain: once one of them stopped (Cancel pressed in
// its wait window, the link lost, the phone silent or refusing the line
// check), none after it goes out. Each operation tells its own stop; the
// chain tells nothing.
//
//     OperationStop::Chain reads;
//     for (int m = 0; m < PbMemoryCount; ++m)
//         if (!reads.run([m] { return Modulo1::ReadPhonebookMemory(m); }))
//             break;
//
// An operation that answers whether it went through to its end (true also
// when it had nothing to do) stops the chain only when it did not; one that
// answers nothing stops it whenever a wait of it ended unanswered, the user
// cancelled it, or the link went.

#include "link/operation_stops.h"

#include <type_traits>
#include <utility>

namespace OperationStop {

class Chain
{
public:
    // Runs `operation` unless an operation before it stopped the chain;
    // false when the chain is stopped now (by it or before).
    template <typename Operation>
    bool run(Operation &&operation)
    {
        if (stopped())
            return false;
        const Marks before = marksNow();
        bool whole = false;
        if constexpr (std::is_void_v<std::invoke_result_t<Operation>>)
            std::forward<Operation>(operation)();
        else
            whole = bool(std::forward<Operation>(operation)());
        if (!whole)
            judge(before);
        return !stopped();
    }
    bool stopped() const { return why_ != Why::None; }
    // What stopped it; None while it goes on.
    Why why() const { return why_; }

private:
    struct Marks {
        int cancels;
        int interruptions;
    };
    static Marks marksNow();
    void judge(const Marks &before);
    Why why_ = Why::None;
};

} // namespace OperationStop
