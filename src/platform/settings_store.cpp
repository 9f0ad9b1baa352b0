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

// The key as the file spells it: a file written by hand or by another
// tool may say "[Ports]" and "COM1=", which the registry this store
// stands in for would find as "ports" and "com1". Our own spelling when
// the file has no such key.
QString storedKey(QSettings &settings, const QString &wanted)
{
    if (settings.contains(wanted))
        return wanted;
    const QStringList keys = settings.allKeys();
    for (const QString &k : keys) {
        if (k.compare(wanted, Qt::CaseInsensitive) == 0)
            return k;
    }
    return wanted;
}

} // namespace

QString GetSetting(const QString &appName, const QString &section, const QString &key, const QString &defaultValue)
{
    if (appName.isEmpty() || section.isEmpty() || key.isEmpty())
        return defaultValue;
    const auto settings = open(appName);
    const QVariant value = settings->value(storedKey(*settings, settingsKey(section, key)));
    if (!value.isValid())
        return defaultValue;
    // A hand-edited value with unquoted commas reads back as a list.
    if (value.typeId() == QMetaType::QStringList)
        return value.toStringList().join(u',');
    return value.toString();
}

bool HasSetting(const QString &appName, const QString &section, const QString &key)
{
    if (appName.isEmpty() || section.isEmpty() || key.isEmpty())
        return false;
    const auto settings = open(appName);
    return settings->contains(storedKey(*settings, settingsKey(section, key)));
}

void SaveSetting(const QString &appName, const QString &section, const QString &key, const QString &value)
{
    if (appName.isEmpty() || section.isEmpty() || key.isEmpty())
        return;
    const auto settings = open(appName);
    settings->setValue(storedKey(*settings, settingsKey(section, key)), value);
}

void DeleteSetting(const QString &appName, const QString &section, const QString &key)
{
    if (appName.isEmpty() || section.isEmpty())
        return;
    const auto settings = open(appName);
    const QString wanted = settingsKey(section, key);
    if (!key.isEmpty()) {
        settings->remove(storedKey(*settings, wanted));
        return;
    }
    // A whole section, in every spelling the file has of it.
    const QStringList groups = settings->childGroups();
    for (const QString &group : groups) {
        if (group.compare(wanted, Qt::CaseInsensitive) == 0)
            settings->remove(group);
    }
}

QString FileOf(const QString &appName) { return open(appName)->fileName(); }

void resetForTests()
{
    const QString folder = QFileInfo(FileOf(QStringLiteral("probe"))).absolutePath();
    if (QFileInfo(folder).fileName() == Organisation)
        QDir(folder).removeRecursively();
}

} // namespace SettingsStore
