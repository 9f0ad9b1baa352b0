#include "platform/settings_store.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>

#include <memory>

namespace SettingsStore {

namespace {

const QString Organisation = QStringLiteral("Marentix");

// Section and key as one QSettings key: lower case, and without the
// separators QSettings would read as deeper groups.
QString settingsKey(const QString &section, const QString &key)
{
    auto clean = [](QString name) {
        name = name.toLower();
        name.replace(u'/', u'_');
        name.replace(u'\\', u'_');
        return name;
    };
    // QSettings writes a group called "general" (in any case) as
    // "[%General]" and reads that back as "General": the section is kept
    // under that one spelling, so it is found again after a restart.
    QString group = clean(section);
    if (group == u"general")
        group = QStringLiteral("General");
    return key.isEmpty() ? group : group + u'/' + clean(key);
}

std::unique_ptr<QSettings> open(const QString &appName)
{
    return std::make_unique<QSettings>(QSettings::IniFormat, QSettings::UserScope, Organisation, appName);
}

} // namespace

QString GetSetting(const QString &appName, const QString &section, const QString &key, const QString &defaultValue)
{
    if (appName.isEmpty() || section.isEmpty() || key.isEmpty())
        return defaultValue;
    const QVariant value = open(appName)->value(settingsKey(section, key));
    if (!value.isValid())
        return defaultValue;
    // A hand-edited value with unquoted commas reads back as a list.
    if (value.typeId() == QMetaType::QStringList)
        return value.toStringList().join(u',');
    return value.toString();
}

bool HasSetting(const QString &appName, const QString &section, const QString &key)
{
    return !appName.isEmpty() && !section.isEmpty() && !key.isEmpty()
           && open(appName)->contains(settingsKey(section, key));
}

void SaveSetting(const QString &appName, const QString &section, const QString &key, const QString &value)
{
    if (appName.isEmpty() || section.isEmpty() || key.isEmpty())
        return;
    open(appName)->setValue(settingsKey(section, key), value);
}

void DeleteSetting(const QString &appName, const QString &section, const QString &key)
{
    if (appName.isEmpty() || section.isEmpty())
        return;
    open(appName)->remove(settingsKey(section, key));
}

QString FileOf(const QString &appName) { return open(appName)->fileName(); }

void resetForTests()
{
    const QString folder = QFileInfo(FileOf(QStringLiteral("probe"))).absolutePath();
    if (QFileInfo(folder).fileName() == Organisation)
        QDir(folder).removeRecursively();
}

} // namespace SettingsStore
