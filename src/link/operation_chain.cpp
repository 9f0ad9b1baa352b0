/*
 * Finds what stopped a chain by comparing counters taken before and after an operation.
 */
#include "link/operation_chain.h"

#include "link/at_engine.h"
#include "link/at_link.h"
#include "link/link_state.h"
#include "link/wait_window.h"

namespace OperationStop {

Chain::Marks Chain::marksNow()
{
    return {WaitWindow::Cancels(), AtEngine::Interruptions()};
}

void Chain::judge(const Marks &before)
{
    const Marks now = marksNow();
    // Checked first, so Cancel stays the reason even when the link is down too.
    if (now.cancels != before.cancels) {
        why_ = Why::Cancelled;
        return;
    }
    if (!Link::PortaAperta() || !Connected) {
        why_ = Why::LinkLost;
        return;
    }
    if (now.interruptions != before.interruptions) {
        const Why last = OfLastCommand();
        // An earlier wait was interrupted though the last command was answered: still a stop.
        why_ = last == Why::None ? Why::NoAnswer : last;
    }
}

} // namespace OperationStop
