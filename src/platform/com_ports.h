#pragma once
// COM port numbers on a system that names its serial devices by path.
//
// The program and its settings speak of COM 1 to COM 24. Each number maps
// to a device path stored under the family application "Marenta Tavix",
// section "Ports", key "COMn" ("/dev/ttyUSB0", a pseudo-terminal in tests).
// Numbers without a stored mapping are given to the system's serial devices
// in a stable order (by device name) after the stored ones: the first such
// device is the lowest free number. Key "IRDA" of the same section names the
// serial device the IrDA bridge relays to.

#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

namespace ComPorts {

constexpr int FirstPort = 1;
constexpr int LastPort = 24;

// The device path of COM n; empty when n is outside 1..24 or nothing maps to
// it. A number whose device is missing from the last listing lists the
// system's devices anew (one plugged in since).
QString devicePath(int port);
// The COM number of a device path; 0 when none maps to it.
int portOf(const QString &devicePath);
// The numbers that map to a device, ascending (what the port scan offers).
QList<int> availablePorts();
// Each of those numbers with its device path.
QMap<int, QString> portDevices();

// Stores a mapping (an empty path deletes it).
void setDevicePath(int port, const QString &devicePath);

// The serial device the IrDA bridge relays to; empty when none is chosen.
QString irdaDevice();
void setIrdaDevice(const QString &devicePath);

// The system's serial devices, sorted by name, as last listed (listed at
// the first call); tests may replace the list.
QStringList systemDevices();
// Lists the system's serial devices anew (the port scan: at start, and when
// the user asks the settings dialog for it).
void rescanSystemDevices();
// How many times the system's devices were listed since the program started.
int SystemListings();
void setSystemDevicesForTests(const QStringList &devices);
void resetForTests();

} // namespace ComPorts
