#pragma once
// The settings dialog's view of the link's serial port (the main window's).

#include "startup/config_apply.h"

class SerialPort;

namespace Startup {

class SerialLinkPort : public LinkPortControl
{
public:
    explicit SerialLinkPort(SerialPort &port)
        : m_port(port)
    {
    }

    int commPort() const override;
    // Refuses a number outside COM1 to COM24, and any change while the
    // port is open, as the port's own error texts say.
    bool setCommPort(int port, QString *errorText) override;
    bool portOpen() const override;
    void closePort() override;
    QString settings() const override;
    void setSettings(const QString &settings) override;
    void setDTREnable(bool on) override;
    void setRTSEnable(bool on) override;

private:
    SerialPort &m_port;
};

} // namespace Startup
