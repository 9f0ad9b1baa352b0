#pragma once
// The signal texts of the status reads ("-83 dBm", "< -113 dBm",
// "> -51 dBm", or text 342 "Unknown") as the network page and the status
// bar show them: a level of 0 to 5 bars. (The reading the signal history
// keeps is SignalMeter::ReadingOf, startup/signal_meter.h.)

#include <QString>

namespace Modulo1 {

// The bars of a signal text: "0" and "<..." give 0, ">..." gives 5; a value
// v in dBm gives 4 above -80, 3 above -94, 2 above -104, 1 above -111 and
// 0 at -111 or below. A text that holds no number ("Unknown", an empty
// text) gives 0: an unknown signal is no good signal.
quint8 SignalLevelOf(const QString &signal);

} // namespace Modulo1
