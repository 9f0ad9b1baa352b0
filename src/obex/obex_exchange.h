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
};
struct Outcome
{
    End end = End::None;
    qint64 elapsedMs = 0; // from the call to the end of the wait
    int received = 0;     // bytes in the reply
};
const Outcome &Last();

// An exchange is in flight.
bool Busy();

// SendAndWait with the request written to the log as `logged` (the same
// bytes with any secret masked).
QString SendAndWaitLogged(const QByteArray &request, const QByteArray &logged, QByteArray &reply, int timeoutMs,
                          const QString &label);

void resetForTests();

} // namespace ObexExchange
