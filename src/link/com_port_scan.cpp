/*
 * Refreshes the device listing, then keeps the numbers whose device file exists; QMap iterates by
 * key, which makes the result ascending.
 */
#include "link/com_port_scan.h"

#include "platform/com_ports.h"

#include <QFileInfo>

namespace Modulo1 {

void ListComPorts()
{
    ComPorts.clear();
    ::ComPorts::rescanSystemDevices();
    const QMap<int, QString> devices = ::ComPorts::portDevices();
    for (auto it = devices.cbegin(); it != devices.cend(); ++it)
        if (QFileInfo::exists(it.value()))
            ComPorts.append(qint16(it.key()));
}

} // namespace Modulo1
