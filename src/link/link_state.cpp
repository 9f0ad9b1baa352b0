/*
 * Puts the link globals back to their initial values one by one, so a variable added to the header
 * needs its line here; IrDAMode, a setting, stays untouched.
 */
#include "link/link_state.h"

namespace LinkState {

void resetForTests()
{
    RxBuffer.clear();
    TimeoutCount = 0;
    Connected = false;
    LinkIdle = false;
    PollAllowed = false;
    AbortRequested = false;
    Dialling = false;
    CallActive = false;
    ObexMode = false;
    ObexRawMode = false;
    ObexRxBuffer.clear();
    ObexRxCount = 0;
    HandshakeBusy = false;
    CallBoxShown = false;
    LastResult = QVariant();
    TimeoutHits = 0;
    WaitOwner = 0;
    WaitCancellable = false;
    DialogClosed = false;
}

} // namespace LinkState
