#pragma once
// The program's link to a simulated phone in the same thread: over a
// pseudo-terminal (the serial port) or over TCP (the IrDA bridge socket),
// with every link global back at its start state and a 20 ms watchdog
// tick instead of one second.

#include "phonesim/phone.h"
#include "phonesim/pty_endpoint.h"
#include "phonesim/tcp_endpoint.h"

#include <QElapsedTimer>
#include <QList>
#include <QObject>
#include <QRandomGenerator>
#include <QString>
#include <QStringList>

#include <functional>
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

// What the program writes to its link (serial port or socket), each write
// with the moment it was made on the program's own clock: a wait the
// program keeps between two commands is measured here, where it waits, not
// where the phone, sharing a busy machine, happens to read it.
class ProgramWrites
{
public:
    ProgramWrites();

    // The position of the first write from `from` on that starts with
    // `start`; -1 when there is none.
    int indexOf(const QByteArray &start, int from = 0) const;
    // The moment of the write at `index`, in ms since this record began.
    qint64 at(int index) const { return writes.at(index).second; }
    // The milliseconds between the first write starting with `first` and
    // the first one after it starting with `then`; -1 when either is missing.
    qint64 gap(const QByteArray &first, const QByteArray &then) const;

    QList<std::pair<QByteArray, qint64>> writes;

private:
    QElapsedTimer clock;
    QObject context;
};

// Every command line a simulated phone receives, with the time-out it
// was sent with and the wait window's text at that moment.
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

// The phone's output cut at random byte boundaries while one lives
// (Phone::setRandomCuts), from a seed: MARENTIX_PHONE_CUTS when set, else a
// new one each run. A test that fails while one lives prints its seed.
class RandomCuts
{
public:
    explicit RandomCuts(PhoneSim::Phone &phone);
    ~RandomCuts();
    RandomCuts(const RandomCuts &) = delete;
    RandomCuts &operator=(const RandomCuts &) = delete;

    quint32 seed() const { return seed_; }

private:
    PhoneSim::Phone &phone_;
    quint32 seed_;
};

// A late answer tied to the program's time-out, not to the machine's
// speed: the phone holds what it says from now on (Phone::holdAnswers)
// until the program's wait for the command it is taking has run out (the
// engine then owes its answer, AtEngine::LateReplies), and then says it
// `afterMs` later on its own clock. `released`, when given, is called then.
// The watch ends, the answer going out as the phone was told, when the
// phone is told to go on (resumeAnswers) before.
void answerAfterTimeout(PhoneSim::Phone &phone, int afterMs, const std::function<void()> &released = nullptr);

// answerAfterTimeout for every line the phone takes for which `late`
// holds (a command line, as Phone::lineReceived gives it), from now on
// while the phone lives.
void answerAfterTimeouts(PhoneSim::Phone &phone, const std::function<bool(const QByteArray &)> &late, int afterMs);

// From now on, whenever the program's watchdog runs out (a command's or a
// line probe's limit has passed, to the watchdog's own count), what the
// phone holds (Phone::holdAnswers) goes out `afterMs` later on its own
// clock: a test that holds the answer of each line the phone takes makes a
// phone that answers every line past its limit, however late a busy
// machine lets the watchdog tick. Until the phone is destroyed or the
// connection is dropped (QObject::disconnect(&Watchdog::TimerOUT(),
// nullptr, &phone, nullptr)).
void releaseHeldAnswersAfterEachTimeout(PhoneSim::Phone &phone, int afterMs);

} // namespace LinkFixture
