#include "obex/obex_state.h"

namespace ObexState {

void resetForTests()
{
    ObexConnessoFB = false;
    ObexConnessoIrMC = false;
    InLuidFolder = {};
    ObexAtRoot = false;
    ObexMoreData = false;
    FrameSequence = 0;
    FramedATMode = false;
}

} // namespace ObexState
