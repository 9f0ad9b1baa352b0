#pragma once
// The state of the phone link that the whole program reads: which link is
// in use, whether the phone answers, whether a command is in flight,
// whether the user cancelled, whether a call is being dialled, and whether
// the link is in OBEX mode. All of it lives on the user-interface thread.
//
// IrDAMode (the link runs over the IrDA bridge socket) belongs to the
// settings (core/app_settings.h) and is read from config.ini at start-up;
// it is included here because every reader of the link state needs it.

#include "core/app_settings.h"

#include <QByteArray>
#include <QString>
#include <QVariant>

// All text received from the phone since the current command was sent,
// without the unsolicited indications (they go to their handlers).
inline QString RxBuffer;
// Seconds of silence left before the current reply times out.
inline qint16 TimeoutCount = 0;
// The phone has answered on the open link.
inline bool Connected = false;
// No AT exchange is in progress.
inline bool LinkIdle = false;
// The status timer may poll battery and signal.
inline bool PollAllowed = false;
// The user pressed Cancel in the wait window; the next command clears it
// (not while a call is being dialled).
inline bool AbortRequested = false;
// A voice call is being placed / the placed call is listed by the phone.
inline bool Dialling = false;
inline bool CallActive = false;
// The phone is switched into OBEX; ObexRawMode: received bytes go to
// ObexRxBuffer (its first ObexRxCount bytes are valid) instead of RxBuffer.
// (ObexRxCount is a full int: an OBEX packet may be longer than 32767 bytes.)
inline bool ObexMode = false;
inline bool ObexRawMode = false;
inline QByteArray ObexRxBuffer;
inline int ObexRxCount = 0;
// The connect handshake is probing the phone.
inline bool HandshakeBusy = false;
// The incoming-call announcement is open.
inline bool CallBoxShown = false;
// The general result slot; while dialling it receives the call progress.
inline QVariant LastResult;
// Watchdog expiries since the link was last opened (the echo step resets it).
inline qint16 TimeoutHits = 0;

// The window that the wait window disables (see link/wait_window.h), and
// whether the wait window offers Cancel.
inline quint8 WaitOwner = 0;
inline bool WaitCancellable = false;
// The end-of-dialog flag on which the openers of dialog windows wait.
inline bool DialogClosed = false;

namespace LinkState {
// Tests: every value above back to its state when the program starts.
void resetForTests();
} // namespace LinkState
