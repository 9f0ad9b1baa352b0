#pragma once
// The signal texts of the status reads ("-83 dBm", "< -113 dBm",
// "> -51 dBm", or text 342 "Unknown") as the network page and the status
// bar show them: a level of 0 to 5 bars, and the reading kept in the
// signal history.

#include <QString>

#include <optional>

namespace Modulo1 {

// The bars of a signal text: "0" and "<..." give 0, ">..." gives 5; a value
// v in dBm gives 4 above -80, 3 above -94, 2 above -104, 1 above -111 and
// 0 at -111 or below. A text that holds no number ("Unknown", an empty
// text) gives 0: an unknown signal is no good signal.
quint8 SignalLevelOf(const QString &signal);

} // namespace Modulo1

namespace SignalLevel {

// The whole dBm value a signal text adds to the signal history: the text
// without the "< " or "> " of the extreme readings, when it then begins
// with "-" ("-67 dBm" gives -67, "< -113 dBm" -113); nothing otherwise.
std::optional<int> HistoryValueOf(const QString &signal);

} // namespace SignalLevel
