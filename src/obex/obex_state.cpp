/*
 * Works out the request size limit from the open sessions and puts the shared OBEX state back to
 * its start values.
 */
#include "obex/obex_state.h"

#include "obex/obex_packets.h"

#include <algorithm>

namespace ObexState {

int PacketLimit()
{
    int limit = ObexCodes::OfferedMaxPacket;
    bool open = false;
    for (const auto &[connected, max] : {std::pair{ObexConnessoFB, ObexMaxPacketFB}, std::pair{ObexConnessoIrMC, ObexMaxPacketIrMC}}) {
        // An open session whose figure is still 0 is passed over; figures of 1024 and 600 give
        // 600.
        if (connected && max > 0) {
            limit = std::min(limit, max);
            open = true;
        }
    }
    return open ? limit : ObexCodes::MinimumMaxPacket;
}

void resetForTests()
{
    ObexConnessoFB = false;
    ObexConnessoIrMC = false;
    ObexMaxPacketFB = 0;
    ObexMaxPacketIrMC = 0;
    InLuidFolder = {};
    ObexAtRoot = false;
    ObexMoreData = false;
    FrameSequence = 0;
    FramedATMode = false;
}

} // namespace ObexState
