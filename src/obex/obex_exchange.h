#pragma once
// One OBEX exchange over the phone link: a request is written and the
// program waits for the phone's response (ModuloMMC.SendAndWait).
//
// The request goes out exactly as given (a plain packet or serial frames)
// over whichever link is open, with the receive path in binary mode
// (ObexRawMode: every byte goes to ObexRxBuffer). The wait lets the
// program's events run and ends
//   - while a folder-browsing session is open (ObexConnessoFB), when the
//     bytes received make up the packet length the response carries in its
//     bytes 1 and 2, or when the raw time-out TOutRaw (5000 ms after the
//     write) fires;
//   - otherwise, 7.0 s after the call at the latest; after the first byte,
//     also when the link has been silent for the idle limit, or when
//     TOutRaw has fired;
//   - in both cases also when the link closes under it.
// The idle limit is the caller's time-out turned into ticks of 10 ms
// (IdleTickLimit); the silence is measured by the clock from the last
// chunk received, in whole ticks.
//
// Both directions are written to the debug log as hexadecimal text. After
// an exchange whose request began with 0x16 (serial frames) the
// acknowledgement frame 16 02 14 01 FE is written, and nothing awaited.
// The reply is what arrived; callers judge success from its first byte
// (the response code), never from the result text. ObexRawMode stays set:
// the next AT command clears it.
//
// One exchange at a time: a call made while an exchange or an AT command
// is in flight (from a timer or a handler running inside the wait) is
// refused and logged, never interleaved.
//
// No OBEX request is longer than the phone takes (ObexState::PacketLimit:
// the figure its CONNECT response gave for the session): a longer one is
// not written at all, and is logged and noted for the operation
// (TooLarge), so that the window can say why nothing happened.
//
// Cancel in the wait window (AbortRequested) ends the wait within a tick
// of 50 ms, as cancelled. Inside an operation (ObexExchange::Operation
// below) it stops the whole operation: every later exchange of it is
// refused at once, nothing more is written.
//
// Late answers: an exchange that ended before its response was whole (the
// raw time-out, the 7 s cap, Cancel, silence after part of it) may still
// be answered. Before the next request is written the exchange lets that
// answer arrive and drops it: until it is whole (its packet length
// reached), or the line has been quiet for LateQuietMs, or LateMaxMs have
// passed. So a late answer is never taken for the answer of the next
// request. And as the sessions of the phone are no longer known then, the
// session flags are cleared: the next operation opens its session anew.
// When the link closes under an exchange, OBEX mode counts as left too.

#include "link/operation_stops.h"
#include "link/wait_window.h"

#include <QByteArray>
#include <QString>

namespace ModuloMMC {

// Writes `request` and waits for the response (above); `reply` receives
// the bytes received (emptied first). `timeoutMs` is the silence that ends
// a response on the idle rule; `label` names the exchange in the log.
// Result: "" normally, "ERRORE" when the user cancelled during the wait
// (the wait is not shortened) or the call was refused, "TIMEOUT" when the
// AT watchdog's count reads -1 at the end.
QString SendAndWait(const QByteArray &request, QByteArray &reply, int timeoutMs, const QString &label);

// Appends `text` and CR LF to the debug log as one entry.
void LogLine(const QString &text);

// The idle limit in ticks of 10 ms for a time-out in milliseconds: the
// time-out divided by 10, or by 30 on the models that use IrMC, rounded
// to the nearest integer (a half to even).
int IdleTickLimit(int timeoutMs);

} // namespace ModuloMMC

namespace ObexExchange {

// Idle tick, raw time-out and the cap of the idle rule.
constexpr int TickMs = 10;
constexpr int RawTimeoutMs = 5000;
constexpr int IdleRuleCapMs = 7000;
// How often a wait looks at Cancel.
constexpr int CancelTickMs = 50;
// The wait for a late answer before the next request.
constexpr int LateQuietMs = 1000;
constexpr int LateMaxMs = 3000;
// An operation that has run this long shows Cancel in the wait window (as
// every wait does).
constexpr int OfferCancelAfterMs = WaitWindow::OfferCancelAfterMs;

// How the last exchange ended.
enum class End {
    None,       // no exchange yet
    Refused,    // another exchange or an AT command was in flight
    NotOpen,    // the link was not open: nothing was written
    Length,     // the bytes received made up the response's packet length
    Idle,       // the link was silent for the idle limit
    RawTimeout, // TOutRaw fired
    Cap,        // 7.0 s passed on the idle rule
    Closed,     // the link closed during the wait
    Cancelled,  // the user pressed Cancel (or had pressed it in this operation): nothing more was sent
    TooLarge,   // the request is longer than the phone takes: nothing was written
};
struct Outcome
{
    End end = End::None;
    qint64 elapsedMs = 0; // from the call to the end of the wait
    int received = 0;     // bytes in the reply
    bool written = false; // the request went out
};
const Outcome &Last();
// Why the last exchange's response was lost once its request had gone out
// (OperationStop's terms: the wait ran out, the link closed, the user
// cancelled); None when the phone answered, or nothing was written.
OperationStop::Why AnswerLost();

// An exchange is in flight.
bool Busy();

// The last exchange ended without a response to go on with: nothing
// written, the link closed, or cancelled.
bool Stopped();
// The phone said nothing at all to the last exchange (or it was stopped).
bool Unanswered();
// Why the last exchange brought no response to go on with, as the user is
// told (OperationStop): the operation cancelled, the link lost, or the
// phone silent past the time-out; None when the phone answered (a refusal
// is judged by the caller) or the request was not sent for another reason.
OperationStop::Why WhyStopped();

// One OBEX operation of the program (a listing, a download, an address-book
// read ...), from its first exchange to its last, the mode changes
// included. Scopes nest; the outermost one counts. While it lasts:
//   - Cancel pressed at any time (during an exchange, a pause or an AT
//     command of the mode change) cancels the operation: Cancelled() turns
//     true and stays so until the next operation begins;
//   - once it has run OfferCancelAfterMs, the wait window offers Cancel:
//     the one shown is shown again with Cancel, or the window's own text
//     is shown with Cancel (and hidden again at the end).
// AbortRequested is cleared when it begins.
class Operation
{
public:
    Operation();
    ~Operation();
    Operation(const Operation &) = delete;
    Operation &operator=(const Operation &) = delete;
};
// The user cancelled the current operation (or the last one, once it ended).
bool Cancelled();
// An AT command of the operation was cancelled: the operation is. An AT
// command whose answer the operation needs (the switch to OBEX mode) that
// went unanswered (the phone silent, the link lost) counts as the
// operation's last exchange, unanswered: Unanswered() and WhyStopped()
// tell it.
void NoteAtCommand(bool answerNeeded = false);

// `request` may be sent: it is not an OBEX request, or no longer than the
// phone takes now. Otherwise the request is logged with `label` and noted
// (TooLarge), and false.
bool Fits(const QByteArray &request, const QString &label);
// A request of `label` that cannot even be built (a header or tag too
// short for its value) is noted as too long.
void NoteTooLarge(const QString &label);
// A request of the current operation (or of the last one, once it ended;
// of the last exchange outside operations) was too long to send.
bool TooLarge();

// SendAndWait with the request written to the log as `logged` (the same
// bytes with any secret masked).
QString SendAndWaitLogged(const QByteArray &request, const QByteArray &logged, QByteArray &reply, int timeoutMs,
                          const QString &label);

// Tests: the raw time-out, the idle limit, the 7 s cap, the wait for a late
// answer and the offer of Cancel take `scale` times their length.
void setWaitScaleForTests(double scale);
// Tests: no exchange in flight, no late answer owed, not cancelled, the
// waits at their length.
void resetForTests();

} // namespace ObexExchange
