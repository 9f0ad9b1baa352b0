#pragma once
// The state of the OBEX client that the exchange and the framing read and
// write. All of it lives on the user-interface thread. ObexMode,
// ObexRawMode and the receive buffer belong to the link
// (link/link_state.h).

#include <QtGlobal>

#include <array>

// A session with the folder-browsing target is open. It also chooses how
// an exchange knows that the response is complete (obex_exchange.h).
inline bool ObexConnessoFB = false;
// A session with the IrMC synchronisation target (IRMC-SYNC) is open.
inline bool ObexConnessoIrMC = false;
// The longest packet the phone takes in each session, as its answer to the
// session's CONNECT gave it (obex_session.h); 0 while none was given.
inline int ObexMaxPacketFB = 0;
inline int ObexMaxPacketIrMC = 0;
// The IrMC stores, in the order of InLuidFolder.
enum class LuidStore { Phonebook = 0, Calendar = 1, Notes = 2 };
// One flag per store: the phone's current folder is that store's luid
// folder (obex/folder_navigation.h). Any connect, disconnect or change of
// mode clears all three.
inline std::array<bool, 3> InLuidFolder{};
// The phone's current folder is its root, as far as the program knows: set
// by a CONNECT and by a SETPATH to the root, cleared by any other SETPATH.
// A path with "/" that is sent relative to the current folder is sent
// from the root only (obex/file_transfer.h).
inline bool ObexAtRoot = false;
// The last response of a get or of a folder listing was Continue (0x90):
// more of the object follows.
inline bool ObexMoreData = false;

// The sequence number of the last data block of the serial framing
// (serial_framing.h): 0 after a CONNECT, then 1 to 254, then 0 again.
inline quint8 FrameSequence = 0;
// AT commands travel in frames. Nothing in the program sets it.
inline bool FramedATMode = false;

namespace ObexState {
// The longest request the phone takes now: the smaller figure of the
// sessions open (a request carries no Connection Id, so either session may
// take it), the 255 bytes every OBEX peer takes when none is open.
int PacketLimit();
// Tests: every value above back to its state when the program starts.
void resetForTests();
} // namespace ObexState
