#pragma once
// A serial port of the link for the settings dialog's tests: it records
// what is done to it, in order, and can refuse port numbers.

#include "startup/config_apply.h"

#include <QSet>
#include <QStringList>

class RecordingLinkPort : public Startup::LinkPortControl
{
public:
    int port = 1;
    bool open = false;
    QString settingsText = QStringLiteral("19200,N,8,1");
    bool dtr = false;
    bool rts = false;
    QSet<int> refused;            // port numbers the port refuses
    QString refusal = QStringLiteral("Invalid port number");
    QStringList calls;            // "port 3", "close", "settings 57600,N,8,1", "dtr 1", "rts 0"

    int commPort() const override { return port; }
    bool setCommPort(int number, QString *errorText) override
    {
        calls << QStringLiteral("port %1").arg(number);
        if (refused.contains(number)) {
            if (errorText)
                *errorText = refusal;
            return false;
        }
        port = number;
        return true;
    }
    bool portOpen() const override { return open; }
    void closePort() override
    {
        calls << QStringLiteral("close");
        open = false;
    }
    QString settings() const override { return settingsText; }
    void setSettings(const QString &text) override
    {
        calls << QStringLiteral("settings ") + text;
        settingsText = text;
    }
    void setDTREnable(bool on) override
    {
        calls << QStringLiteral("dtr %1").arg(on ? 1 : 0);
        dtr = on;
    }
    void setRTSEnable(bool on) override
    {
        calls << QStringLiteral("rts %1").arg(on ? 1 : 0);
        rts = on;
    }
};
