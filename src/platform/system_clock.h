#pragma once
// Setting the computer's clock, which the clock page does when the user
// copies the phone's clock to the computer. Setting the clock is a
// privileged act: the program hands it to the system's time service
// (systemd's timedated, through "timedatectl set-time"), which asks the
// user for authorisation where its policy wants it and refuses otherwise.
// Nothing is reported either way: a refused setting leaves the clock as it
// was. The program installs that setter at start; until then, and in tests,
// a setter that sets nothing is in use.

#include <QDateTime>

namespace SystemClock {

class Setter
{
public:
    virtual ~Setter() = default;
    // Asks for the computer's clock to be set to `localTime` (local time).
    virtual void setLocalTime(const QDateTime &localTime) = 0;
};

// Sets the clock through "timedatectl set-time <yyyy-MM-dd hh:mm:ss>",
// started on its own without a shell; the program does not wait for it.
class TimedatectlSetter : public Setter
{
public:
    void setLocalTime(const QDateTime &localTime) override;
};

// The setter in use; until one is installed, one that sets nothing.
Setter &current();
// Installs `setter` (not owned); nullptr returns to the one that sets nothing.
void install(Setter *setter);

} // namespace SystemClock
