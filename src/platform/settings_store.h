#pragma once
// The per-user application settings, addressed by application name,
// section and key, as the program has always stored its options.
//
// One INI file per application name below the user's configuration folder:
// $XDG_CONFIG_HOME/Marentix/<application name>.ini ("Marenta S45.ini",
// "Marenta Tavix.ini"); a section is a group of that file. Section and key
// names are compared without regard to case ("Rub" and "RUB" name one
// section), also in a file written by hand or by another tool ("[Ports]",
// "COM1="): the store writes new ones in lower case and keeps the file's
// own spelling of those it finds. Values are text.
// An empty application name (a model we do not serve) stores nothing and
// reads every value as its default.

#include <QString>

namespace SettingsStore {

// The stored text, or `defaultValue` when the value is not stored.
QString GetSetting(const QString &appName, const QString &section, const QString &key,
                   const QString &defaultValue = QString());
// True when the value is stored.
bool HasSetting(const QString &appName, const QString &section, const QString &key);
void SaveSetting(const QString &appName, const QString &section, const QString &key, const QString &value);
// Deletes one value, or the whole section when `key` is empty.
void DeleteSetting(const QString &appName, const QString &section, const QString &key = QString());

// The INI file of an application name.
QString FileOf(const QString &appName);

// Tests: deletes every settings file of the program.
void resetForTests();

} // namespace SettingsStore
