/*
 * Carries a few start-up settings between a small KEY=VALUE text file and the program's state.
 * Reading splits the decoded text into lines and applies them from top to bottom, each accepted
 * value going to the settings store and, for most keys, to a global as well. Writing builds the
 * whole text from PhoneModel, IrDAMode and the store. Both directions depend on PhoneModel,
 * because the store keeps its values per model, so the order of the lines matters.
 */
#include "core/config_ini.h"

#include "core/app_settings.h"
#include "core/debug_log.h"
#include "core/file_services.h"
#include "core/model_tables.h"
#include "platform/app_paths.h"
#include "platform/own_text.h"
#include "platform/settings_store.h"
#include "platform/vb.h"

#include <QRegularExpression>

#include <optional>

namespace {

// The value as a whole number when it is numeric and within [low, high].
std::optional<int> numberIn(const QString &value, int low, int high)
{
    // The range is tested before rounding, so with 0 to 3 a value of 3.2 is refused, while 2.5
    // passes and becomes 2 (a half goes to the even neighbour). Whole-number bounds thus also hold
    // for the result.
    if (!vb::IsNumeric(value))
        return std::nullopt;
    const double number = vb::Val(value);
    if (number < low || number > high)
        return std::nullopt;
    return int(vb::RoundHalfEven(number));
}

void applyLine(const QString &line)
{
    // "SMS_ARCHIVE=" still gives two fields, the second empty, so an empty value reaches its key's
    // branch.
    const QStringList fields = line.split(u'=');
    if (fields.size() < 2)
        return; // no "=": not a setting
    const QString &key = fields.at(0);
    const QString &value = fields.at(1);
    if (key == u"TEL") {
        if (const auto model = numberIn(value, 0, ModelCount - 1)) {
            // Saved before PhoneModel changes, so the entry lands under the old model; the lines
            // after this one are stored under the new one.
            Modulo1::SaveAppSetting(SettingsKeys::General, QStringLiteral("Cell"), value);
            PhoneModel = quint8(*model);
        }
    } else if (key == u"PORT") {
        if (vb::IsNumeric(value)) {
            // A number outside 1 to 16 ends here and leaves both the stored port and IrDAMode as
            // they were.
            if (numberIn(value, 1, 16)) {
                Modulo1::SaveAppSetting(SettingsKeys::Config, QStringLiteral("Porta"), value);
                IrDAMode = 0;
            }
        } else if (value == u"IRDA") {
            IrDAMode = 1;
            Modulo1::SaveAppSetting(SettingsKeys::Config, QStringLiteral("IrDA"), QStringLiteral("1"));
        }
    } else if (key == u"SPEED") {
        if (const auto speed = numberIn(value, 0, 3)) {
            AppSettings.Speed = quint8(*speed);
            Modulo1::SaveAppSetting(SettingsKeys::General, QStringLiteral("Speed"), value);
        }
    } else if (key == u"SMS_ARCHIVE") {
        // An empty value is resolved first, so the store receives the actual default folder, not
        // an empty text.
        AppSettings.SMSArcDir = value.isEmpty() ? Modulo1::DefaultSmsArchiveFolder() : value;
        Modulo1::SaveAppSetting(SettingsKeys::Sms, QStringLiteral("SMSArcDir"), AppSettings.SMSArcDir);
    }
}

} // namespace

namespace ConfigIni {

QString FilePath() { return AppPaths::programFile(QStringLiteral("config.ini")); }

QByteArray Contents()
{
    const QString crlf = QStringLiteral("\r\n");
    // Infrared mode takes precedence over a stored port number.
    const QString port = IrDAMode ? QStringLiteral("IRDA") : Modulo1::GetAppSetting(SettingsKeys::Config, QStringLiteral("Porta"), QStringLiteral("1"));
    QString text;
    text += QStringLiteral("# ") + Modulo1::AppName() + QStringLiteral(" local configuration file  -  PLEASE DON'T EDIT") + crlf + crlf;
    // TEL comes before the other keys so that, on reading, they are stored under the model it
    // names.
    text += QStringLiteral("TEL=") + QString::number(PhoneModel) + crlf + crlf;
    text += QStringLiteral("# 1: COM1, 2: COM2, ... 8: COM8 , IRDA: infrared") + crlf;
    text += QStringLiteral("PORT=") + port + crlf + crlf;
    text += QStringLiteral("# 0: 19200 bps, 1: 38400 bps, 2: 57600 bps, 3: 115200 bps") + crlf;
    text += QStringLiteral("SPEED=") + Modulo1::GetAppSetting(SettingsKeys::General, QStringLiteral("Speed"), QStringLiteral("0")) + crlf + crlf;
    text += QStringLiteral("# Local SMS storage directory (ex: C:\\Marenta D25\\sms)") + crlf;
    text += QStringLiteral("SMS_ARCHIVE=") + Modulo1::GetAppSetting(SettingsKeys::Sms, QStringLiteral("SMSArcDir"), Modulo1::DefaultSmsArchiveFolder()) + crlf;
    // Byte for byte Windows-1252 as always, unless a folder's name holds a
    // character it lacks: then UTF-8 behind a byte-order mark, which the
    // reader below takes back exactly.
    return OwnText::encode(text);
}

} // namespace ConfigIni

namespace Modulo1 {

bool ReadConfigIni()
{
    // A few lines of keys: a larger file is none of ours.
    constexpr qint64 LargestFile = 1024 * 1024;
    const FileContent content = ReadFileWhole(ConfigIni::FilePath(), LargestFile);
    // Returns before any setting is touched.
    if (!content.ok())
        return false;
    const QString text = OwnText::decode(content.bytes);
    static const QRegularExpression lineBreak(QStringLiteral("\r\n|\r|\n"));
    for (const QString &line : text.split(lineBreak)) {
        // Only a "#" in the first column counts; " #TEL=3" goes on to applyLine, where its key
        // matches nothing.
        if (line.isEmpty() || line.startsWith(u'#'))
            continue;
        applyLine(line);
    }
    // True means the file was read, even if every line was ignored.
    return true;
}

// A failure is only logged; the caller is not told.
void WriteConfigIni()
{
    // Written whole or not at all: a failed write leaves the old file.
    if (!WriteFileWhole(ConfigIni::FilePath(), ConfigIni::Contents()))
        Debug::LogDebug(QStringLiteral("config.ini not written: "), ConfigIni::FilePath());
}

} // namespace Modulo1
