#pragma once
// Everything the phone sends arrives here: MSComm1_OnComm for the serial
// port, Sock_DataArrival for the IrDA bridge socket.
//
// Text mode: the chunk goes through the link's line splitter; the reply
// text is appended to RxBuffer, the first data after opening sets
// Connected (and stops the connect watchdog), every chunk reloads the
// silence count from the watchdog's Tag, and unsolicited lines go to the
// indication queue (link/indications.h) instead of the reply. While a call
// is dialled on the serial link, the call progress in RxBuffer is put into
// LastResult (texts 800, 802, 803). Nothing here ever sends a command.
//
// Binary mode (ObexRawMode, OBEX transfers): bytes are appended to
// ObexRxBuffer / ObexRxCount, and the idle-tick timer TimerRaw restarts
// its count; the OBEX layer decides when a reply is complete from that
// count, or from the frame itself when the buffer starts with 0x16.
//
// The serial path flashes the wait window's LED dark blue and orange for
// every chunk, the socket path toggles it red and green.

#include "link/at_lines.h"

class QTimer;

namespace ReceivePath {

void MSComm1_OnComm();
void Sock_DataArrival(qint64 bytesTotal);
void Sock_Connect();
// The link was closed or went away: Connected is cleared at once, the
// window is told (LinkHooks::ShowLinkState), and a waiting command looks
// at it.
void LinkClosed();

// The one line splitter of the link.
AtLineSplitter &Splitter();

// TimerRaw: ticks every 10 ms while enabled; TimerRawTag counts the ticks
// since the last binary chunk (the OBEX layer sets it to 0 after writing).
QTimer &TimerRaw();
inline int TimerRawTag = 0;
void TimerRaw_Timer();
// TOutRaw: armed by the OBEX layer (5000 ms) before each binary exchange;
// its tick disables it and logs "......... timeout RAW".
QTimer &TOutRaw();
void TOutRaw_Timer();

// Tests: the splitter emptied, both timers stopped, the Tag 0.
void resetForTests();

} // namespace ReceivePath
