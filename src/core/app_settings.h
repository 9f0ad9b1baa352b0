#pragma once
// The user's options: one record, loaded once at start from the settings
// store under the current model's application name (AppNames entry of
// PhoneModel), after config.ini has named the model, port, speed and SMS
// archive folder.
//
// Store locations: every field below is stored under the section and key
// named in its comment, as text. "Rub" and "RUB" are one section (the store
// ignores case).

#include <QString>

#include <array>

struct AppSettingsRecord {
    quint8 Language = 0;        // General/Language: 0 Italian, 1 English, 2 French, 3 German, 99 never chosen
    quint8 SaveWindow = 0;      // General/SaveWindow: 1 = restore the main window's placement
    quint8 SplashScreen = 0;    // General/SplashScreen: 1 = skip the splash window
    quint8 AutoConnect = 0;     // General/AutoConnect
    quint8 AutoSaveRub = 0;     // Rub/AutoSaveRub: save "Kalo.rub" and "SL45.ri" at exit
    quint8 AutoLoadRub = 0;     // Rub/AutoLoadRub: load them at start
    quint8 AutoGetRub = 0;      // Rub/AutoGetRub: read the phonebooks after connecting
    quint8 AutoLoadArc = 0;     // SMS/AutoLoadArc: load the SMS disk archive at start
    quint8 AutoGetSMS = 0;      // SMS/AutoGetSMS
    quint8 AutoNotSMS = 0;      // SMS/AutoNotSMS: new-SMS indications on after connecting
    quint8 AutoSaveSentSMS = 0; // SMS/AutoSaveSentSMS
    quint8 AutoSaveInSMS = 0;   // SMS/AutoSaveInSMS
    quint8 smsTextArchive = 0;  // SMS/smsTextArchive
    quint8 AutoGetCal = 0;      // General/AutoGetCal
    quint8 ShowCal = 0;         // General/ShowCal
    QString smsVal;             // SMS/smsVal: validity choice of the composer
    qint16 smsValT = 0;         // SMS/smsValT: validity setting of the composer (default -1)
    quint8 smsType = 0;         // SMS/smsType
    quint8 smsNot = 0;          // SMS/smsNot
    quint8 smsOrdC = 0;         // SMS/smsOrdC: sort column of the SMS list
    quint8 smsOrd = 0;          // SMS/smsOrd: sort order of the SMS list
    std::array<qint16, 5> smsColW{}; // SMS/smsColW1..smsColW4 (index 0 unused)
    std::array<qint16, 4> riColW{};  // RUB/riColW1..riColW3 (index 0 unused)
    qint16 X = 0;               // General/X: main window placement
    qint16 Y = 0;               // General/Y
    qint16 W = 0;               // General/W (default 800)
    qint16 H = 0;               // General/H (default 600)
    quint8 AutoLoadOPsList = 0; // General/AutoLoadOPsList
    quint8 Handshake = 0;       // General/Handshake: 0 none, 1 Xon/Xoff, 2 RTS, 3 RTS and Xon/Xoff
    quint8 RTS = 0;             // General/RTS
    quint8 DTR = 0;             // General/DTR (default 1)
    quint8 Speed = 0;           // General/Speed: 0 19200, 1 38400, 2 57600, 3 115200 bit/s
    QString SMSArcDir;          // SMS/SMSArcDir (default program folder + "sms")
    quint8 Sound = 0;           // General/Sound (default 1): play the sound cues
};

inline AppSettingsRecord AppSettings;

// The home international prefix (Rub/Pref, default "+39").
inline QString HomePrefix;
// Appended to SMS texts by the composer: "   -<< Inviato con " + title + " >>-".
inline QString SmsSignature;
// 1 when the link goes through the IrDA bridge (config.ini "PORT=IRDA").
inline quint8 IrDAMode = 0;

namespace SettingsKeys {
inline const QString General = QStringLiteral("General");
inline const QString Rub = QStringLiteral("Rub");
inline const QString RubColumns = QStringLiteral("RUB");
inline const QString Sms = QStringLiteral("SMS");
inline const QString Config = QStringLiteral("Config");
} // namespace SettingsKeys

namespace Modulo1 {

// Fills AppNames, reads config.ini, then every option under the current
// model's application name. A stored value that is not a number where one
// is expected, or out of its field's range, ends the reading: the options
// then take their safe defaults and config.ini is read again.
void LoadSettings();

// The default SMS archive folder: "sms" in the program folder.
QString DefaultSmsArchiveFolder();

// A value of the current model's application (AppNames entry of PhoneModel).
QString GetAppSetting(const QString &section, const QString &key, const QString &defaultValue = QString());
void SaveAppSetting(const QString &section, const QString &key, const QString &value);

} // namespace Modulo1

namespace AppSettingsState {
// Tests: the record, HomePrefix, SmsSignature and IrDAMode back to their
// initial (all zero, empty) state.
void resetForTests();
} // namespace AppSettingsState
