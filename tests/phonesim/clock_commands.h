#pragma once
// The clock of the simulated phone: "AT+CCLK?" answers
// +CCLK: "yy/MM/dd,hh:mm:ss"; "AT+CCLK="yy/MM/dd,hh:mm:ss"" (a time zone
// such as "+04" after the seconds is accepted and not kept) sets it, and a
// date or time that does not exist (31/02) is refused. The clock runs from
// the model file's "clock" value (in the same form) or, without one, from
// the computer's time.

#include "phonesim/command_sets.h"

#include <QDateTime>
#include <QObject>

namespace PhoneSim {

class Phone;

class SimClock : public QObject
{
    Q_OBJECT
public:
    explicit SimClock(Phone &phone);
    // The phone's date and time now.
    QDateTime now() const;
    void set(const QDateTime &phoneTime);

private:
    qint64 offsetMs = 0; // the phone's clock minus the computer's
};

// The clock of `phone`, set up from its model file on first use.
SimClock &clockOf(Phone &phone);

} // namespace PhoneSim
