/*
 * Passes the settings dialog's requests on to a SerialPort that it holds by reference, so that
 * port must outlive this object. It keeps no state of its own: reads and writes go straight to the
 * port, and only a change of port number is checked first.
 */
#include "startup/serial_link_port.h"

#include "platform/com_ports.h"
#include "platform/serial_port.h"

namespace Startup {

int SerialLinkPort::commPort() const
{
    return m_port.CommPort();
}

bool SerialLinkPort::setCommPort(int port, QString *errorText)
{
    // The range is tested before the open state, so a bad number on an open port reports the
    // number. The port is changed only when neither test fails.
    QString error;
    if (port < ComPorts::FirstPort || port > ComPorts::LastPort)
        error = QStringLiteral("Invalid port number");
    else if (m_port.PortOpen())
        error = QStringLiteral("Port already open");
    if (!error.isEmpty()) {
        // A caller may pass null to do without the text; on success *errorText is left as it was.
        if (errorText)
            *errorText = error;
        return false;
    }
    m_port.setCommPort(port);
    return true;
}

bool SerialLinkPort::portOpen() const
{
    return m_port.PortOpen();
}

void SerialLinkPort::closePort()
{
    m_port.setPortOpen(false);
}

QString SerialLinkPort::settings() const
{
    return m_port.Settings();
}

void SerialLinkPort::setSettings(const QString &settings)
{
    m_port.setSettings(settings);
}

void SerialLinkPort::setDTREnable(bool on)
{
    m_port.setDTREnable(on);
}

void SerialLinkPort::setRTSEnable(bool on)
{
    m_port.setRTSEnable(on);
}

} // namespace Startup
