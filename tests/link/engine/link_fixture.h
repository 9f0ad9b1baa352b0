#pragma once
// The program's link to a simulated phone in the same thread: over a
// pseudo-terminal (the serial port) or over TCP (the IrDA bridge socket),
// with every link global back at its start state and a 20 ms watchdog
// tick instead of one second.

#include "phonesim/phone.h"
#include "phonesim/pty_endpoint.h"
#include "phonesim/tcp_endpoint.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <memory>

namespace LinkFixture {

enum class Kind { Serial, Socket };
inline const char *nameOf(Kind kind) { return kind == Kind::Serial ? "serial" : "socket"; }
// A test's data: a column "kind" with one row per link.
void addKindRows();

// Every link global, hook and timer back to its start state; the watchdog
// ticks every `tickMs`. PhoneModel is the S45 (5); Connected, LinkIdle
// and PollAllowed are set as after a successful connect.
void resetLinkLayer(int tickMs = 20);

// The program's link opened over the serial port to `device`, the
// pseudo-terminal of a phonesim process (tests/phonesim/client_programs.h),
// after resetLinkLayer with a 100 ms tick (600 ms of silence per command:
// the phone is another process); true when it is open.
bool openToDevice(const QString &device);

// A simulated phone (echo off, fast timing: no reply delay, the final
// result in one piece) and the program's link opened to it. A test of
// timing sets the phone's timing itself.
class PhoneOnLink
{
public:
    explicit PhoneOnLink(Kind kind);
    ~PhoneOnLink();

    // Opens the program's link (PortaApri); true when it is open.
    bool open();

    Kind kind;
    PhoneSim::Phone phone;
    std::unique_ptr<PhoneSim::PtyEndpoint> pty;
    std::unique_ptr<PhoneSim::TcpEndpoint> tcp;
};

// Every command line a simulated phone receives, with the time-out the
// engine armed for it and the wait window's text at that moment.
class SentLog
{
public:
    explicit SentLog(PhoneSim::Phone &phone);

    struct Sent {
        QString line;
        int timeout = 0;
        QString waitMessage; // empty when the wait window was not shown
    };
    QList<Sent> sent;

    QStringList lines() const;
    QList<int> timeouts() const;
};

} // namespace LinkFixture
