#include "obex/obex_state.h"

namespace ObexState {

void resetForTests()
{
    ObexConnessoFB = false;
    ObexMoreData = false;
    FrameSequence = 0;
    FramedATMode = false;
}

} // namespace ObexState
