#pragma once
// Setting the computer's clock, which the clock page does when the user
// copies the phone's clock to the computer. Setting the clock is a
// privileged act: the program hands it to the system's time service
// (systemd's timedated, through "timedatectl set-time"), which asks the
// user for authorisation where its policy wants it and refuses otherwise
// (also while the clock is kept by network time synchronisation). The
// setter waits for the service's answer and says why a setting failed.
// The program installs that setter at start; until then, and in tests, a
// setter that sets nothing is in use.

#include <QDateTime>
#include <QString>

namespace SystemClock {

struct Outcome {
    enum Kind {
        Set,        // the clock now shows the time asked for
        Refused,    // the time service said no: `reason` holds its words, if any
        NotStarted, // the program that sets the clock could not be started
        NoAnswer,   // it gave no answer in time and was stopped
    };
    Kind kind = Set;
    QString reason;   // Refused: what the service wrote, trimmed (may be empty)
    int exitCode = 0; // Refused: the program's exit code
};

class Setter
{
public:
    virtual ~Setter() = default;
    // Sets the computer's clock to `localTime` (local time), waiting for
    // the outcome while the program goes on handling its events.
    virtual Outcome setLocalTime(const QDateTime &localTime) = 0;
};

// Sets the clock through "timedatectl set-time <yyyy-MM-dd hh:mm:ss>",
// started without a shell; waits up to `waitMs` for it to end (the time
// service may first ask the user for a password).
class TimedatectlSetter : public Setter
{
public:
    Outcome setLocalTime(const QDateTime &localTime) override;
    int waitMs = 120000;
};

// The setter in use; until one is installed, one that sets nothing.
Setter &current();
// Installs `setter` (not owned); nullptr returns to the one that sets nothing.
void install(Setter *setter);

} // namespace SystemClock
