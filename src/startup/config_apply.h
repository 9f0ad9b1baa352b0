#pragma once
// What the settings dialog stores and applies when the user confirms it.
//
// The options are a plain value taken from the dialog's controls; the link
// choice (port, speed, cable wiring) is applied to the link's serial port
// through LinkPortControl, which the main window's port implements and
// tests replace. Everything is stored under the current model's title, as
// text, and config.ini is rewritten last, from what was stored.

#include <QList>
#include <QString>

#include <optional>

namespace Startup {

// The serial port that carries the link, as the settings dialog drives it.
class LinkPortControl
{
public:
    virtual ~LinkPortControl() = default;
    virtual int commPort() const = 0;
    // False, with the port's own error description, when the port number is refused.
    virtual bool setCommPort(int port, QString *errorText) = 0;
    virtual bool portOpen() const = 0;
    virtual void closePort() = 0;
    virtual QString settings() const = 0;
    virtual void setSettings(const QString &settings) = 0;
    virtual void setDTREnable(bool on) = 0;
    virtual void setRTSEnable(bool on) = 0;
};

// The option settings of the dialog's three tabs. Check boxes are 0 or 1.
struct ConfigOptions {
    // General
    int SplashScreen = 0;
    int AutoConnect = 0;
    int AutoLoadOPsList = 0;
    int SaveWindow = 0;
    int Sound = 1;
    int AutoGetCal = 0;
    int ShowCal = 0;
    // Phonebook
    int AutoLoadRub = 0;
    int AutoSaveRub = 0;
    int AutoGetRub = 0;
    QString Pref;
    // SMS
    QString SMSArcDir;
    int AutoLoadArc = 0;
    int AutoGetSMS = 0;
    int AutoNotSMS = 0;
    int AutoSaveSentSMS = 0;
    int AutoSaveInSMS = 0;
    int smsTextArchive = 0;
    QString smsVal;
    int smsValT = -1;
    int smsType = 0;
    int smsNot = 0;

    bool operator==(const ConfigOptions &) const = default;
};

// The options as the program runs with them now (settings and HomePrefix).
ConfigOptions CurrentOptions();
// Takes the options over into the program's settings and stores each under
// its section and key.
void StoreOptions(const ConfigOptions &options);

// The link part of the dialog when the user confirms it.
struct LinkChoice {
    // The chosen port, 0 for IrDA; none when the list offered no choice
    // (the link then keeps its port and mode).
    std::optional<int> port;
    int speedIndex = 0;
    int cableIndex = 0;
};

// Whether the IrDA link (the bridge over TCP) is offered: always here.
bool IrDAOffered();

// The whole confirmation, in this order: the serial settings text (only
// while not connected), the port (a port the serial port refuses is
// reported in a message box and nothing at all is stored or changed: the
// dialog stays open), then the stores of port, IrDA mode, speed, cable
// lines and options, the cable lines applied at once, and config.ini last.
// The IrDA mode changes only when the whole apply succeeds. Returns false
// when the port was refused.
bool ApplyConfig(LinkPortControl &link, const LinkChoice &choice, const ConfigOptions &options);

} // namespace Startup
