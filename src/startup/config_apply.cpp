/*
 * Carries the confirmed settings into the running program and into the stored settings. One table
 * of check box settings drives both CurrentOptions() and StoreOptions(), so reading and writing
 * cover the same flags. ApplyConfig() deals with the port first, as that is the step that can be
 * refused, and goes on to the stores only when the port stands. It ends with StoreOptions() and
 * the rewriting of the ini file.
 */
#include "startup/config_apply.h"

#include "core/app_settings.h"
#include "core/config_ini.h"
#include "core/desktop_services.h"
#include "core/model_tables.h"
#include "link/link_state.h"
#include "platform/user_prompts.h"
#include "startup/port_choice.h"

namespace Startup {

namespace {

// A check box setting: the field of the options, the field of the program's
// settings, and where it is stored.
struct FlagSetting {
    int ConfigOptions::*option;
    quint8 AppSettingsRecord::*setting;
    // Held by reference, so the string it is bound to must outlive the table.
    const QString &section;
    const char *key;
};

// A new check box needs a field in both structures and a row here; without the row it is neither
// read into the options nor stored. The last member is the key under which the value is saved.
const FlagSetting kFlags[] = {
    {&ConfigOptions::SplashScreen, &AppSettingsRecord::SplashScreen, SettingsKeys::General, "SplashScreen"},
    {&ConfigOptions::AutoConnect, &AppSettingsRecord::AutoConnect, SettingsKeys::General, "AutoConnect"},
    {&ConfigOptions::AutoLoadOPsList, &AppSettingsRecord::AutoLoadOPsList, SettingsKeys::General, "AutoLoadOPsList"},
    {&ConfigOptions::SaveWindow, &AppSettingsRecord::SaveWindow, SettingsKeys::General, "SaveWindow"},
    {&ConfigOptions::Sound, &AppSettingsRecord::Sound, SettingsKeys::General, "Sound"},
    {&ConfigOptions::AutoGetCal, &AppSettingsRecord::AutoGetCal, SettingsKeys::General, "AutoGetCal"},
    {&ConfigOptions::ShowCal, &AppSettingsRecord::ShowCal, SettingsKeys::General, "ShowCal"},
    {&ConfigOptions::AutoSaveRub, &AppSettingsRecord::AutoSaveRub, SettingsKeys::Rub, "AutoSaveRub"},
    {&ConfigOptions::AutoLoadRub, &AppSettingsRecord::AutoLoadRub, SettingsKeys::Rub, "AutoLoadRub"},
    {&ConfigOptions::AutoGetRub, &AppSettingsRecord::AutoGetRub, SettingsKeys::Rub, "AutoGetRub"},
    {&ConfigOptions::AutoLoadArc, &AppSettingsRecord::AutoLoadArc, SettingsKeys::Sms, "AutoLoadArc"},
    {&ConfigOptions::AutoGetSMS, &AppSettingsRecord::AutoGetSMS, SettingsKeys::Sms, "AutoGetSMS"},
    {&ConfigOptions::AutoNotSMS, &AppSettingsRecord::AutoNotSMS, SettingsKeys::Sms, "AutoNotSMS"},
    {&ConfigOptions::AutoSaveSentSMS, &AppSettingsRecord::AutoSaveSentSMS, SettingsKeys::Sms, "AutoSaveSentSMS"},
    {&ConfigOptions::AutoSaveInSMS, &AppSettingsRecord::AutoSaveInSMS, SettingsKeys::Sms, "AutoSaveInSMS"},
    {&ConfigOptions::smsTextArchive, &AppSettingsRecord::smsTextArchive, SettingsKeys::Sms, "smsTextArchive"},
    {&ConfigOptions::smsType, &AppSettingsRecord::smsType, SettingsKeys::Sms, "smsType"},
    {&ConfigOptions::smsNot, &AppSettingsRecord::smsNot, SettingsKeys::Sms, "smsNot"},
};

void store(const QString &section, const char *key, const QString &value)
{
    Modulo1::SaveAppSetting(section, QString::fromLatin1(key), value);
}

QString flagText(int value)
{
    return value ? QStringLiteral("1") : QStringLiteral("0");
}

} // namespace

// The counterpart of StoreOptions(): what one takes from the settings the other puts back.
// HomePrefix is a variable of its own, outside AppSettings.
ConfigOptions CurrentOptions()
{
    ConfigOptions options;
    for (const FlagSetting &flag : kFlags)
        options.*flag.option = AppSettings.*flag.setting;
    options.Pref = HomePrefix;
    options.SMSArcDir = AppSettings.SMSArcDir;
    options.smsVal = AppSettings.smsVal;
    options.smsValT = AppSettings.smsValT;
    return options;
}

void StoreOptions(const ConfigOptions &options)
{
    // Take everything over first, then store each value as text.
    for (const FlagSetting &flag : kFlags)
        AppSettings.*flag.setting = quint8(options.*flag.option ? 1 : 0);
    HomePrefix = options.Pref;
    AppSettings.SMSArcDir = options.SMSArcDir;
    AppSettings.smsVal = options.smsVal;
    AppSettings.smsValT = qint16(options.smsValT);

    // The texts are made from the settings just assigned, not from the options, so what is stored
    // is what the program now runs with.
    for (const FlagSetting &flag : kFlags)
        store(flag.section, flag.key, flagText(AppSettings.*flag.setting));
    store(SettingsKeys::Rub, "Pref", HomePrefix);
    store(SettingsKeys::Sms, "SMSArcDir", AppSettings.SMSArcDir);
    store(SettingsKeys::Sms, "smsVal", AppSettings.smsVal);
    store(SettingsKeys::Sms, "smsValT", QString::number(AppSettings.smsValT));
}

bool IrDAOffered()
{
    // The bridge program of the IrDA link runs on every system the program
    // runs on, so this answers as the system on which it was offered.
    const QString system = Modulo1::WindowsVersionName();
    return system == QLatin1String("Windows 2000") || system == QLatin1String("Windows ME");
}

bool ApplyConfig(LinkPortControl &link, const LinkChoice &choice, const ConfigOptions &options)
{
    // Kept so that a refused port can be undone; the settings text may already have changed by
    // then.
    const int oldPort = link.commPort();
    const QString oldSettings = link.settings();
    // Without a choice the link keeps both its port and its mode.
    const bool irda = choice.port ? *choice.port == IrDAPort : IrDAMode != 0;

    // While connected the line keeps its present settings, and the new speed is only recorded
    // further down. Otherwise speed index 2 sets "57600,N,8,1".
    if (!Connected)
        link.setSettings(SerialSettingsOfSpeed(choice.speedIndex));

    // The serial port is touched only for a COM port other than the present one. Choosing IrDA
    // leaves the port number as it was. An open port is closed before its number changes, and this
    // function does not open it again.
    if (!irda && choice.port && *choice.port != oldPort) {
        if (link.portOpen())
            link.closePort();
        QString error;
        if (!link.setCommPort(*choice.port, &error)) {
            Prompts::MsgBox(error, Prompts::Buttons::Ok, Prompts::Icon::Warning, Modulo1::AppName());
            // The user has already been told of the refusal, so an error from going back to the
            // old port is dropped.
            QString ignored;
            link.setCommPort(oldPort, &ignored);
            link.setSettings(oldSettings);
            return false;
        }
    }
    IrDAMode = irda ? 1 : 0;

    // The number is read back from the link, not taken from the choice. With IrDA chosen while the
    // link is on port 3, "3" is stored and the IrDA flag beside it tells the mode.
    Modulo1::SaveAppSetting(SettingsKeys::Config, QStringLiteral("Porta"), QString::number(link.commPort()));
    Modulo1::SaveAppSetting(SettingsKeys::Config, QStringLiteral("IrDA"), flagText(IrDAMode));

    // Falls back to index 0 just as SerialSettingsOfSpeed() does, so the stored speed and the
    // applied one agree.
    const int speed = (choice.speedIndex >= 0 && choice.speedIndex < SpeedItems().size()) ? choice.speedIndex : 0;
    Modulo1::SaveAppSetting(SettingsKeys::General, QStringLiteral("Speed"), QString::number(speed));
    AppSettings.Speed = quint8(speed);

    // Cable index 1 gives RTS 1 and DTR 0. Unlike the speed, the lines are set on the port even
    // while connected.
    const CableLines lines = CableLinesOf(choice.cableIndex);
    AppSettings.RTS = quint8(lines.rts);
    AppSettings.DTR = quint8(lines.dtr);
    Modulo1::SaveAppSetting(SettingsKeys::General, QStringLiteral("DTR"), flagText(lines.dtr));
    Modulo1::SaveAppSetting(SettingsKeys::General, QStringLiteral("RTS"), flagText(lines.rts));
    link.setDTREnable(lines.dtr == 1);
    link.setRTSEnable(lines.rts == 1);

    StoreOptions(options);

    Modulo1::WriteConfigIni();
    return true;
}

} // namespace Startup
