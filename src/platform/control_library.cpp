/*
 * Makes the explorer control from a library loaded at run time and ties its events to the host.
 * CreateBrunvexor() looks up the registration record, has the library register itself if the
 * record is missing or stale, compares the identities and then asks the class factory for the
 * control. BindEvents() is a separate step on the finished control. Failures in loading and
 * creation come back as a null or false result, with a reason in the optional `error`.
 */
#include "platform/control_library.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QJsonObject>
#include <QLibrary>
#include <QMetaMethod>
#include <QObject>
#include <QPluginLoader>
#include <QSettings>

namespace ControlLibrary {

namespace {

QString defaultServerOverride;


void setError(QString *error, const QString &text)
{
    // Callers may pass no `error`, so reasons are written through this check.
    if (error)
        *error = text;
}

bool runEntryPoint(const QString &path, const char *name, QString *error)
{
    // QLibrary's destructor does not unload the library, so it stays in the process after this
    // function returns.
    QLibrary library(path);
    if (!library.load()) {
        setError(error, library.errorString());
        return false;
    }
    const auto entry = reinterpret_cast<Brunvex::RegisterServerFn>(library.resolve(name));
    if (!entry) {
        setError(error, QStringLiteral("%1 has no %2").arg(path, QString::fromLatin1(name)));
        return false;
    }
    const int result = entry();
    if (result != Brunvex::Result::Ok) {
        // The cast to quint32 prints a negative result as its eight hex digits: -1 appears as
        // 0xffffffff.
        setError(error, QStringLiteral("%1 of %2 failed (0x%3)")
                            .arg(QString::fromLatin1(name), path)
                            .arg(quint32(result), 8, 16, QLatin1Char('0')));
        return false;
    }
    return true;
}

} // namespace

Registration Registered(const QString &progId)
{
    QSettings settings(QSettings::IniFormat, QSettings::UserScope, QString::fromLatin1(Brunvex::RegistryOrganisation),
                       QString::fromLatin1(Brunvex::RegistryName));
    // The ProgID is the group name. Without such a group the values read as empty strings, which
    // CreateBrunvexor() takes as not registered.
    settings.beginGroup(progId);
    Registration r;
    r.clsid = settings.value(QString::fromLatin1(Brunvex::KeyCLSID)).toString();
    r.server = settings.value(QString::fromLatin1(Brunvex::KeyServer)).toString();
    r.typeLib = settings.value(QString::fromLatin1(Brunvex::KeyTypeLib)).toString();
    r.version = settings.value(QString::fromLatin1(Brunvex::KeyVersion)).toString();
    return r;
}

bool RegisterServer(const QString &path, QString *error)
{
    return runEntryPoint(path, "DllRegisterServer", error);
}

bool UnregisterServer(const QString &path, QString *error)
{
    return runEntryPoint(path, "DllUnregisterServer", error);
}

QString DefaultServerPath()
{
    if (!defaultServerOverride.isEmpty())
        return defaultServerOverride;
    return QCoreApplication::applicationDirPath() + QStringLiteral("/libbrunvex.so");
}

void setDefaultServerPathForTests(const QString &path)
{
    defaultServerOverride = path;
}

Brunvex::IBrunvexor *CreateBrunvexor(QWidget *parent, QString *error)
{
    const QString progId = QString::fromLatin1(Brunvex::ProgID);
    Registration record = Registered(progId);
    // A record can outlast its library, so the file itself is looked for as well.
    if (record.server.isEmpty() || !QFileInfo::exists(record.server)) {
        if (!RegisterServer(DefaultServerPath(), error))
            return nullptr;
        // The first copy predates the registration. If the record is still empty now, the identity
        // check below turns it down.
        record = Registered(progId);
    }
    QPluginLoader loader(record.server);
    // metaData() can be read without creating the plugin's root object, so the identity is
    // compared before instance() is called. The ProgID and CLSID in the library must match the
    // record, and the record must match the CLSID this program was built with.
    const QJsonObject meta = loader.metaData().value(QStringLiteral("MetaData")).toObject();
    if (meta.value(QStringLiteral("ProgID")).toString() != progId
        || meta.value(QStringLiteral("CLSID")).toString() != record.clsid
        || record.clsid != QString::fromLatin1(Brunvex::CLSID)) {
        setError(error, QStringLiteral("%1 is not the registered class %2 %3").arg(record.server, progId, record.clsid));
        return nullptr;
    }
    // The cast gives null both when the library did not load and when its root object is not a
    // class factory.
    auto *factory = qobject_cast<Brunvex::IBrunvexFactory *>(loader.instance());
    if (!factory) {
        setError(error, loader.errorString());
        return nullptr;
    }
    Brunvex::IBrunvexor *control = factory->CreateInstance(parent);
    if (!control)
        setError(error, QStringLiteral("the class factory of %1 made no control").arg(record.server));
    return control;
}

int BindEvents(QObject *control, QObject *host, const QString &instanceName)
{
    if (!control || !host)
        return 0;
    const QMetaObject *source = control->metaObject();
    const QMetaObject *target = host->metaObject();
    int bound = 0;
    for (const Brunvex::EventInfo &event : Brunvex::Events) {
        // Qt finds methods by exact normalized text, so spaces or const references in a signature
        // must be brought to the same form on both sides.
        const int signal = source->indexOfSignal(QMetaObject::normalizedSignature(event.signature).constData());
        // With the instance name "BV", the event FileAction is looked up as BV_FileAction with the
        // same parameter list.
        const QByteArray handler = QMetaObject::normalizedSignature((instanceName + u'_').toLatin1() + event.signature);
        const int method = target->indexOfMethod(handler.constData());
        // An event lacking its signal or its handler is passed over without an error; it shows
        // just in the returned count.
        if (signal < 0 || method < 0)
            continue;
        // A direct connection lets the handler fill reference parameters before the control's emit
        // returns. Connections are not made unique, so binding the same pair twice would run the
        // handlers twice.
        if (QObject::connect(control, source->method(signal), host, target->method(method), Qt::DirectConnection))
            ++bound;
    }
    return bound;
}

} // namespace ControlLibrary
