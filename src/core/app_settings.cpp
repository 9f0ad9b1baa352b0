/*
 * Loads the program's options from the settings store into the shared AppSettings record and the
 * globals beside it, and reads or writes single settings under the program's name. LoadSettings
 * resets the record, runs ReadConfigIni and then reads the options in a fixed order. The first
 * unusable number ends that reading; a list of options then takes fixed values and ReadConfigIni
 * runs once more.
 */
#include "core/app_settings.h"

#include "core/config_ini.h"
#include "core/model_tables.h"
#include "platform/app_paths.h"
#include "platform/settings_store.h"
#include "platform/vb.h"

#include <limits>

namespace {

// Reads the options one after another, as the record declares them; the
// first value that is not a number, or does not fit its field, stops it.
class OptionReader
{
public:
    explicit OptionReader(QString appName) : app(std::move(appName)) {}

    template <typename Field>
    bool number(const QString &section, const QString &key, long long defaultValue, Field &field)
    {
        // The default is passed as text, so a missing key goes through the same checks as a stored
        // value.
        const QString text = SettingsStore::GetSetting(app, section, key, QString::number(defaultValue));
        if (!vb::IsNumeric(text))
            return false;
        const double value = vb::Val(text);
        const long long rounded = vb::RoundHalfEven(value);
        // Tested before the cast, which would otherwise change the value silently: a 16-bit field
        // refuses 40000. On every false return the field keeps what it held.
        if (rounded < std::numeric_limits<Field>::min() || rounded > std::numeric_limits<Field>::max())
            return false;
        field = Field(rounded);
        return true;
    }

    QString text(const QString &section, const QString &key, const QString &defaultValue) const
    {
        return SettingsStore::GetSetting(app, section, key, defaultValue);
    }

private:
    QString app;
};

QString signatureOf(const QString &title) { return QStringLiteral("   -<< Inviato con ") + title + QStringLiteral(" >>-"); }

// Steps 4 to 10 of the loading; false at the first value that cannot be read.
bool readOptions(OptionReader &r)
{
    using namespace SettingsKeys;
    AppSettingsRecord &s = AppSettings;
    // Read ahead of the numbers and never part of a failure, so it holds its stored value or "+39"
    // even when a later option stops the loading.
    HomePrefix = r.text(Rub, QStringLiteral("Pref"), QStringLiteral("+39"));

    // The && chain stops at the first false, so the order here decides which fields are filled.
    // With a bad Speed, Language has been read, but X, Y, W and H keep the values they had before
    // this call.
    bool ok = r.number(General, QStringLiteral("Language"), 99, s.Language)
              && r.number(General, QStringLiteral("Speed"), 0, s.Speed)
              && r.number(General, QStringLiteral("DTR"), 1, s.DTR)
              && r.number(General, QStringLiteral("RTS"), 0, s.RTS)
              && r.number(General, QStringLiteral("Handshake"), 0, s.Handshake)
              && r.number(General, QStringLiteral("SplashScreen"), 0, s.SplashScreen)
              && r.number(General, QStringLiteral("AutoConnect"), 0, s.AutoConnect)
              && r.number(General, QStringLiteral("AutoLoadOPsList"), 0, s.AutoLoadOPsList)
              && r.number(General, QStringLiteral("SaveWindow"), 0, s.SaveWindow)
              && r.number(General, QStringLiteral("ShowCal"), 0, s.ShowCal)
              && r.number(General, QStringLiteral("AutoGetCal"), 0, s.AutoGetCal)
              && r.number(General, QStringLiteral("X"), 0, s.X)
              && r.number(General, QStringLiteral("Y"), 0, s.Y)
              && r.number(General, QStringLiteral("W"), 800, s.W)
              && r.number(General, QStringLiteral("H"), 600, s.H)
              && r.number(Rub, QStringLiteral("AutoSaveRub"), 0, s.AutoSaveRub)
              && r.number(Rub, QStringLiteral("AutoLoadRub"), 0, s.AutoLoadRub)
              && r.number(Rub, QStringLiteral("AutoGetRub"), 0, s.AutoGetRub);
    if (!ok)
        return false;

    // The record was reset at the start of LoadSettings, so a folder found here was set after that
    // and takes precedence over the stored one.
    if (s.SMSArcDir.isEmpty()) {
        s.SMSArcDir = r.text(Sms, QStringLiteral("SMSArcDir"), Modulo1::DefaultSmsArchiveFolder());
        // Covers a read that gives an empty text in spite of the default passed to it.
        if (s.SMSArcDir.isEmpty())
            s.SMSArcDir = Modulo1::DefaultSmsArchiveFolder();
    }

    ok = r.number(Sms, QStringLiteral("AutoLoadArc"), 0, s.AutoLoadArc)
         && r.number(Sms, QStringLiteral("AutoGetSMS"), 0, s.AutoGetSMS)
         && r.number(Sms, QStringLiteral("AutoNotSMS"), 0, s.AutoNotSMS)
         && r.number(Sms, QStringLiteral("AutoSaveSentSMS"), 0, s.AutoSaveSentSMS)
         && r.number(Sms, QStringLiteral("AutoSaveInSMS"), 0, s.AutoSaveInSMS)
         && r.number(Sms, QStringLiteral("smsTextArchive"), 0, s.smsTextArchive);
    if (!ok)
        return false;
    // A text cannot fail, so it stands between the two chains of numbers; it is reached only when
    // all the numbers before it were good.
    s.smsVal = r.text(Sms, QStringLiteral("smsVal"), QString());
    ok = r.number(Sms, QStringLiteral("smsValT"), -1, s.smsValT)
         && r.number(Sms, QStringLiteral("smsType"), 0, s.smsType)
         && r.number(Sms, QStringLiteral("smsNot"), 0, s.smsNot)
         && r.number(Sms, QStringLiteral("smsOrdC"), 0, s.smsOrdC)
         && r.number(Sms, QStringLiteral("smsOrd"), 0, s.smsOrd);
    // The index runs from 1 and is used for both key and element: smsColW1 goes to element 1 and
    // element 0 is not touched. The arrays therefore need at least 5 elements here and 4 in the
    // next loop. Testing ok first stops both loops after a failure.
    for (int i = 1; ok && i <= 4; ++i)
        ok = r.number(Sms, QStringLiteral("smsColW%1").arg(i), 0, s.smsColW[i]);
    for (int i = 1; ok && i <= 3; ++i)
        ok = r.number(RubColumns, QStringLiteral("riColW%1").arg(i), 0, s.riColW[i]);
    // Sound comes last, so a bad value in it alone still sends the whole loading down the failure
    // path, although everything before it was read.
    return ok && r.number(General, QStringLiteral("Sound"), 1, s.Sound);
}

// After a value that could not be read: the options of the failure list
// take their safe values; Language, the placement, HomePrefix, the two SMS
// archiving options and the column widths keep what was read.
void applyFailureDefaults()
{
    // The values below match the defaults that readOptions passes for the same keys. A default
    // changed in one place has to be changed in the other, or a failed load will differ from a
    // load with no stored settings.
    AppSettingsRecord &s = AppSettings;
    // A global outside the record, which the reset in LoadSettings does not reach and readOptions
    // does not read.
    IrDAMode = 0;
    s.Speed = 0;
    s.DTR = 1;
    s.RTS = 0;
    s.Handshake = 0;
    s.SplashScreen = 0;
    s.AutoConnect = 0;
    s.AutoLoadOPsList = 0;
    s.SaveWindow = 0;
    s.AutoGetCal = 0;
    s.ShowCal = 0;
    s.AutoSaveRub = 0;
    s.AutoLoadRub = 0;
    s.AutoGetRub = 0;
    // Replaces the folder even if it was set before the options were read; the second
    // ReadConfigIni runs after this.
    s.SMSArcDir = Modulo1::DefaultSmsArchiveFolder();
    s.AutoLoadArc = 0;
    s.AutoGetSMS = 0;
    s.AutoNotSMS = 0;
    s.smsTextArchive = 0;
    s.smsVal.clear();
    s.smsValT = -1;
    s.smsType = 0;
    s.smsNot = 0;
    s.smsOrdC = 0;
    s.smsOrd = 0;
    s.Sound = 1;
}

} // namespace

namespace Modulo1 {

QString DefaultSmsArchiveFolder() { return AppPaths::programFile(QStringLiteral("sms")); }

QString GetAppSetting(const QString &section, const QString &key, const QString &defaultValue)
{
    return SettingsStore::GetSetting(AppName(), section, key, defaultValue);
}

void SaveAppSetting(const QString &section, const QString &key, const QString &value)
{
    // Writes to the store only. AppSettings keeps its old value until the caller changes it or
    // LoadSettings runs again.
    SettingsStore::SaveSetting(AppName(), section, key, value);
}

void LoadSettings()
{
    // Without the reset, a second load would find SMSArcDir already filled by the first, and
    // readOptions would skip the stored folder.
    AppSettings = AppSettingsRecord();
    // Kept ahead of the AppName() calls below, whose result selects the stored options and goes
    // into the signature.
    FillAppNames();
    ReadConfigIni();
    OptionReader reader(AppName());
    if (readOptions(reader)) {
        SmsSignature = signatureOf(AppName());
        return;
    }
    applyFailureDefaults();
    SmsSignature = signatureOf(AppName());
    // Repeated because the failure values have just overwritten fields such as SMSArcDir; whatever
    // this call sets wins over them.
    ReadConfigIni();
}

} // namespace Modulo1

namespace AppSettingsState {

void resetForTests()
{
    // Resets values in memory only and leaves the settings store alone. HomePrefix ends up empty,
    // not "+39", until LoadSettings runs.
    AppSettings = AppSettingsRecord();
    HomePrefix.clear();
    SmsSignature.clear();
    IrDAMode = 0;
}

} // namespace AppSettingsState
