// Self-registration: the library writes (and removes) the record by which
// hosts find it under its ProgID, as a control library registers itself.

#include "brunvex_api.h"

#include <QFileInfo>
#include <QSettings>

#include <dlfcn.h>

namespace {

// The library file this code was loaded from.
QString ownPath()
{
    // Looking up the address of this very function makes dladdr name the library that holds it,
    // wherever the host loaded it from.
    Dl_info info{};
    if (dladdr(reinterpret_cast<void *>(&ownPath), &info) == 0 || !info.dli_fname)
        return QString();
    const QFileInfo file(QString::fromLocal8Bit(info.dli_fname));
    // Links are resolved so that one library reached by two paths compares equal when it
    // unregisters. The canonical path is empty if the file no longer exists, and the absolute one
    // is used then.
    const QString canonical = file.canonicalFilePath();
    return canonical.isEmpty() ? file.absoluteFilePath() : canonical;
}


} // namespace

extern "C" Q_DECL_EXPORT int DllRegisterServer()
{
    const QString path = ownPath();
    if (path.isEmpty())
        return Brunvex::Result::RegistrationFailed;
    // User scope puts the record in the current user's own settings.
    QSettings settings(QSettings::IniFormat, QSettings::UserScope, QString::fromLatin1(Brunvex::RegistryOrganisation),
                       QString::fromLatin1(Brunvex::RegistryName));
    settings.beginGroup(QString::fromLatin1(Brunvex::ProgID));
    settings.setValue(QString::fromLatin1(Brunvex::KeyCLSID), QString::fromLatin1(Brunvex::CLSID));
    settings.setValue(QString::fromLatin1(Brunvex::KeyServer), path);
    settings.setValue(QString::fromLatin1(Brunvex::KeyTypeLib), QString::fromLatin1(Brunvex::LIBID));
    settings.setValue(QString::fromLatin1(Brunvex::KeyVersion), QString::fromLatin1(Brunvex::TypeLibVersion));
    settings.setValue(QString::fromLatin1(Brunvex::KeyToolbox), path + QStringLiteral(",:/brunvex/toolbox.bmp"));
    settings.endGroup();
    // The values are written out here, so that the status read next tells of a failed write.
    settings.sync();
    return settings.status() == QSettings::NoError ? Brunvex::Result::Ok : Brunvex::Result::RegistrationFailed;
}

extern "C" Q_DECL_EXPORT int DllUnregisterServer()
{
    QSettings settings(QSettings::IniFormat, QSettings::UserScope, QString::fromLatin1(Brunvex::RegistryOrganisation),
                       QString::fromLatin1(Brunvex::RegistryName));
    const QString group = QString::fromLatin1(Brunvex::ProgID);
    // Without a record this is empty and removal goes ahead, so unregistering twice gives Ok both
    // times.
    const QString registered = settings.value(group + u'/' + QString::fromLatin1(Brunvex::KeyServer)).toString();
    // Another copy of the library that registered itself keeps its record.
    if (!registered.isEmpty() && registered != ownPath())
        return Brunvex::Result::False;
    // Removing the group's name drops all the keys below it.
    settings.remove(group);
    settings.sync();
    return settings.status() == QSettings::NoError ? Brunvex::Result::Ok : Brunvex::Result::RegistrationFailed;
}
