#include "link/com_port_scan.h"

#include "platform/com_ports.h"

#include <QFileInfo>

namespace Modulo1 {

void ListComPorts()
{
    ComPorts.clear();
    for (int port : ::ComPorts::availablePorts())
        if (QFileInfo::exists(::ComPorts::devicePath(port)))
            ComPorts.append(qint16(port));
}

} // namespace Modulo1
