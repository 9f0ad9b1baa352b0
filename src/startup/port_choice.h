#pragma once
// The link choices of the settings dialog as plain values: the port list
// with its "IrDA" and "-- NOT AVAILABLE --" items, the port an item names,
// the four speeds and the three cable wirings (which of RTS and DTR is on).

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace Startup {

// The port list as the dialog shows it, and the item selected (-1: none).
struct PortList {
    QStringList items;
    int selected = -1;
};

// Port 0 stands for the IrDA link.
constexpr int IrDAPort = 0;
// Fill the list without selecting anything.
constexpr int NoPortSelection = -1;

// The item of a COM port: "COM7".
QString PortItem(int port);
// The number an item names: the numeric value of its text from the fourth
// character on ("COM12" 12, "COM7  -- NOT AVAILABLE -- " 7, "IrDA" 0).
int PortOfItem(const QString &item);

// What an item leads to, for the user to tell the ports apart: the device
// path of a COM port ("/dev/ttyUSB0"), text 957 when no device maps to it;
// for "IrDA" the bridge's address and the device it relays to (texts 955
// and 956).
QString PortItemDevice(const QString &item);

// Rebuilds the list: one "COMn" item per present port in the order given
// (numbers outside 1 to 24 are no ports and are left out), then "IrDA" when
// `offerIrDA`. `port` -1 selects nothing; 0 selects "IrDA" when offered;
// 1 to 24 selects its item, or adds "COMn  " + the not-available text and
// selects that when the port is not present any more.
PortList BuildPortList(const QList<qint16> &presentPorts, bool offerIrDA, int port);

// The port the user chose: the selected item's number (0 for "IrDA"). With
// no item selected the first COM item is taken (and selected). With no COM
// item and nothing selected there is no choice: the link stays as it is.
std::optional<int> ChosenPort(PortList &list);

// Speeds, index 0 to 3 = the stored speed setting.
QStringList SpeedItems();
// The serial settings text of a speed: "57600,N,8,1"; index out of range: 0.
QString SerialSettingsOfSpeed(int speedIndex);

// Cable wirings: 0 "RTS:0  DTR:1", 1 "RTS:1  DTR:0", 2 "RTS:1  DTR:1".
QStringList CableItems();
struct CableLines {
    int rts = 0;
    int dtr = 1;
};
// The wiring shown for stored lines: 2 when both are on, 1 for RTS alone,
// 0 whenever RTS is off (also RTS 0 with DTR 0).
int CableIndexOf(int rts, int dtr);
// The lines of a wiring; index out of range: the wiring of index 0.
CableLines CableLinesOf(int cableIndex);

} // namespace Startup
