#pragma once
// The COM ports the settings dialog offers: the numbers 1 to 24 whose serial
// device is present on this system (see platform/com_ports.h for how a
// number maps to a device).
//
// The scan looks the devices up; it opens none of them, so no device of
// another program sees its modem lines move and no port is left open.

#include <QList>

namespace Modulo1 {

// The COM numbers found by the last scan, ascending; empty when none was found.
inline QList<qint16> ComPorts;

// Fills ComPorts: every COM number whose device exists, from one new listing
// of the system's devices. Called at start-up and by the settings dialog's
// refresh.
void ListComPorts();

} // namespace Modulo1
