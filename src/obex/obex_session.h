#pragma once
// OBEX mode and the OBEX sessions (ModuloMMC).
//
// The phone link carries AT commands by default. EntraModoObex switches the
// phone to OBEX with the maker's command AT^SQWE; ObexConnect opens a
// session with one of the two targets (folder browsing: the phone's file
// system; IRMC-SYNC: its phonebook, calendar and notes stores);
// ObexDisconnect ends both sessions (one DISCONNECT ends both);
// EsciModoObex brings the phone back to AT commands with the "+++" escape
// and two AT commands. Any AT command sent while ObexMode is set leaves OBEX
// mode first (the AT engine calls EsciModoObex through
// LinkHooks::LeaveObexMode), and so does closing the link.
//
// The state (link/link_state.h, obex/obex_state.h): ObexMode, the session
// flags ObexConnessoFB and ObexConnessoIrMC, the three InLuidFolder flags.
// PollAllowed is cleared while the phone is in OBEX mode, so the status
// timer sends nothing in between.
//
// A folder-browsing CONNECT clears the IrMC flag, an IrMC CONNECT keeps
// the folder-browsing one: a feature that needs both opens folder browsing
// first.

#include <QByteArray>

namespace ObexSession {

// Waits of the mode switch, in milliseconds.
constexpr int AfterSqwe0Ms = 1000;
constexpr int AfterSqwe3Ms = 500;
constexpr int BeforeEscapeMs = 1200;
// After "+++" on the CX65, M65, S65 and SL65, which take longer to come back.
constexpr int AfterEscapeSerialMs = 1000;
constexpr int AfterEscapeIrDAMs = 2000;
constexpr int BeforeUsbProbeMs = 300;

// Time-outs of the exchanges (milliseconds of silence, obex/obex_exchange.h).
constexpr int ConnectTimeoutMs = 1000;
constexpr int DisconnectTimeoutMs = 500;
constexpr int UsbProbeTimeoutMs = 1000;

// The two frames of the probe of ProvaUsbX65, as sent.
constexpr char UsbProbeFrame1[] = "17 01 00 02 04 10 80 11";
// Its bytes 6 to 15 are the text "AT^SQWE=0" and CR.
constexpr char UsbProbeFrame2[] = "17 01 00 0A 20 3C 41 54 5E 53 51 57 45 3D 30 0D 95 EC";

// Clears both session flags, their packet figures and the three luid flags.
void ClearSessions();

// The longest packet a phone takes, from its Success response to a CONNECT
// (bytes 5 and 6): at least the 255 bytes every OBEX peer takes, at most
// what the program offered; 255 when the response is too short to say.
int MaxPacketOf(const QByteArray &connectResponse);

} // namespace ObexSession

namespace ModuloMMC {

// Into OBEX mode: every session and luid flag and PollAllowed cleared,
// "AT^SQWE=0", 1000 ms, "AT^SQWE=3", 500 ms, ObexMode set; true then. A
// switch whose answer is not OK is not taken (false), and nothing of OBEX
// follows it:
//   - "AT^SQWE=0" unanswered (the phone silent, the link lost, Cancel):
//     nothing more is sent; the phone is at AT commands still;
//   - "AT^SQWE=3" refused: the phone is at AT commands (PollAllowed back);
//   - "AT^SQWE=3" unanswered: the phone may yet switch on it, late. What
//     the program knew of its mode is forgotten: ObexMode is set (no
//     session), so that the next AT command first brings the phone back
//     with the escape, which works from either mode; and the operation's
//     last exchange counts as unanswered (ObexExchange::Unanswered), so
//     that it is not sent now to a silent phone.
bool EntraModoObex();

// Back to AT commands: a DISCONNECT when a session is open, ObexMode
// cleared, 1200 ms of silence, "+++" (its OK awaited below the CX65), the
// flags cleared, on the CX65, M65, S65 and SL65 a further 1000 ms (serial)
// or 2000 ms (IrDA), "AT", "ATE0", PollAllowed set.
void EsciModoObex();

// Leaves OBEX mode at the end of an operation, unless the user cancelled
// it or the phone stopped answering: then the phone is left in OBEX mode
// (ObexMode stays set) and the next AT command leaves it, so that Cancel
// does not wait for the escape, and a silent phone is not sent AT commands
// it will not answer either (their time-outs would take the link down).
void LeaveObexModeIfAnswering();

// Opens a session with `target` (ObexCodes::ConnectFolderBrowsing 0 or
// ObexCodes::ConnectIrMC 192), entering OBEX mode first when needed (a
// switch not taken sends no CONNECT: false). True
// when the phone answered Success; the session's flag is then set, and the
// longest packet the phone takes in it kept (ObexMaxPacketFB,
// ObexMaxPacketIrMC): no request of the session is longer.
bool ObexConnect(quint8 target);

// DISCONNECT, sent only when `force` or ObexMode is set. True, and every
// session and luid flag cleared, when forced or answered Success; else
// false with the flags as they were.
bool ObexDisconnect(bool force);

// After a Database Locked response: the mode left and entered again, both
// sessions opened and closed, the mode left and entered once more and the
// folder-browsing session opened (and the IrMC one when `reopenIrMC`).
// Nothing of it is examined: the caller repeats its request.
void RipristinaObex(bool reopenIrMC);

// The connect handshake's probe for a phone of the x65 family that sits in
// its binary USB protocol: on the serial link only, "AT^SQWE=1" without
// waiting, 300 ms, the first probe frame; when the phone answers it with
// exactly eight bytes ending in 43 11, the second frame (which carries
// "AT^SQWE=0") and true. False otherwise, and on the IrDA link at once.
bool ProvaUsbX65();

} // namespace ModuloMMC
