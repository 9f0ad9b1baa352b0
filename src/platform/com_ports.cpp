/*
 * Answers which serial device a COM number means, and the reverse, from a map that portMap()
 * builds anew for each question. The map joins the mappings in the settings, read afresh each
 * time, with the cached listing of system devices. A changed setting therefore counts at the next
 * call, while a newly plugged device shows after rescanSystemDevices(), which devicePath() also
 * calls by itself in one case.
 */
#include "platform/com_ports.h"

#include "platform/settings_store.h"

#include <QFileInfo>
#include <QMap>
#include <QSerialPortInfo>

#include <algorithm>
#include <optional>

namespace ComPorts {

namespace {

const QString Family = QStringLiteral("Marenta Tavix");
const QString Section = QStringLiteral("Ports");

// While set, this list stands in for the system's devices, also when they are listed anew.
std::optional<QStringList> testDevices;
// The system's devices as last listed: a listing walks the whole of the
// system's terminal devices, so it is done once and kept until asked anew.
std::optional<QStringList> listedDevices;
int listings = 0;

// Device names in natural order: ttyS2 before ttyS10.
bool naturalLess(const QString &a, const QString &b)
{
    // Splits off the trailing digits as a number: ttyS10 becomes ("ttyS", 10) and ttyS2 becomes
    // ("ttyS", 2), compared by prefix first. A name without digits gets 0.
    auto split = [](const QString &name) {
        qsizetype digits = name.size();
        while (digits > 0 && name.at(digits - 1).isDigit())
            --digits;
        return std::make_pair(name.left(digits), name.mid(digits).toLongLong());
    };
    return split(a) < split(b);
}

// Stable, so names that compare equal, such as ttyS1 and ttyS01, keep the order in which they were
// listed.
void sortDevices(QStringList &devices) { std::stable_sort(devices.begin(), devices.end(), naturalLess); }

QString keyOf(int port) { return QStringLiteral("COM%1").arg(port); }

// Number -> device: the stored mappings, then the unmapped system devices
// on the free numbers in order.
QMap<int, QString> portMap()
{
    // With COM1 stored as /dev/ttyUSB0 and the system listing ttyS0, ttyS1 and ttyUSB0, the result
    // is COM1 ttyUSB0, COM2 ttyS0, COM3 ttyS1. A stored mapping is kept even when its device is
    // not present.
    QMap<int, QString> map;
    QStringList taken;
    for (int port = FirstPort; port <= LastPort; ++port) {
        const QString path = SettingsStore::GetSetting(Family, Section, keyOf(port));
        if (!path.isEmpty()) {
            map.insert(port, path);
            taken << path;
        }
    }
    int next = FirstPort;
    for (const QString &device : systemDevices()) {
        // A device that has a stored number does not get a second one.
        if (taken.contains(device))
            continue;
        // `next` still points at the number given last; that number is now in the map, so this
        // loop steps past it.
        while (next <= LastPort && map.contains(next))
            ++next;
        // Devices left over after COM 24 get no number.
        if (next > LastPort)
            break;
        map.insert(next, device);
    }
    return map;
}

} // namespace

QString devicePath(int port)
{
    if (port < FirstPort || port > LastPort)
        return {};
    // Must be read before portMap(), which makes the listing when there is none. A listing made
    // just now need not be repeated.
    const bool listedBefore = listedDevices.has_value();
    const QString path = portMap().value(port);
    // A number with a stored mapping is left out, since its path comes from the settings and a new
    // listing would not change it.
    if (listedBefore && (path.isEmpty() || !QFileInfo::exists(path))
        && SettingsStore::GetSetting(Family, Section, keyOf(port)).isEmpty()) {
        // Perhaps a device plugged in since the ports were listed.
        rescanSystemDevices();
        return portMap().value(port);
    }
    return path;
}

int portOf(const QString &path)
{
    // The map runs in ascending order, so a path stored under two numbers gives the lower one.
    const QMap<int, QString> map = portMap();
    for (auto it = map.cbegin(); it != map.cend(); ++it)
        if (it.value() == path)
            return it.key();
    return 0;
}

QList<int> availablePorts() { return portMap().keys(); }

QMap<int, QString> portDevices() { return portMap(); }

void setDevicePath(int port, const QString &path)
{
    if (port < FirstPort || port > LastPort)
        return;
    // Deleting the mapping frees the number, which portMap() may then give to a system device.
    if (path.isEmpty())
        SettingsStore::DeleteSetting(Family, Section, keyOf(port));
    else
        SettingsStore::SaveSetting(Family, Section, keyOf(port), path);
}

QString irdaDevice() { return SettingsStore::GetSetting(Family, Section, QStringLiteral("IRDA")); }

void setIrdaDevice(const QString &path)
{
    if (path.isEmpty())
        SettingsStore::DeleteSetting(Family, Section, QStringLiteral("IRDA"));
    else
        SettingsStore::SaveSetting(Family, Section, QStringLiteral("IRDA"), path);
}

QStringList systemDevices()
{
    if (!listedDevices)
        rescanSystemDevices();
    return *listedDevices;
}

void rescanSystemDevices()
{
    ++listings;
    if (testDevices) {
        listedDevices = *testDevices;
        return;
    }
    QStringList devices;
    for (const QSerialPortInfo &info : QSerialPortInfo::availablePorts())
        devices << info.systemLocation();
    sortDevices(devices);
    listedDevices = devices;
}

int SystemListings() { return listings; }

void setSystemDevicesForTests(const QStringList &devices)
{
    QStringList sorted = devices;
    sortDevices(sorted);
    testDevices = sorted;
    // Dropping the cached listing makes the next systemDevices() call take up the new list.
    listedDevices.reset();
}

void resetForTests()
{
    // The count of listings is kept; a test should compare it with an earlier reading.
    testDevices.reset();
    listedDevices.reset();
}

} // namespace ComPorts
