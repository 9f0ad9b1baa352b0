/*
 * Decides whether Debian's python3 can serve a test by running it once for each module and
 * importing that module. pythonWith checks the interpreter first, then asks missingOf about each
 * module, which remembers its answer in a static table for later calls. An empty message means
 * success throughout.
 */
#include "debian_python.h"

#include <QFileInfo>
#include <QHash>
#include <QProcess>

namespace TestSupport {

namespace {

// The Debian package of a module that is not part of Python itself;
// empty for the others.
QString packageOf(const QString &module)
{
    // Keyed by import name, so "ldif" leads to python3-ldap; a module not listed, such as "csv",
    // yields an empty string and the message names no package.
    static const QHash<QString, QString> packages{
        {QStringLiteral("vobject"), QStringLiteral("python3-vobject")},
        {QStringLiteral("icalendar"), QStringLiteral("python3-icalendar")},
        {QStringLiteral("gammu"), QStringLiteral("python3-gammu")},
        {QStringLiteral("ldap"), QStringLiteral("python3-ldap")},
        {QStringLiteral("ldif"), QStringLiteral("python3-ldap")},
        {QStringLiteral("mido"), QStringLiteral("python3-mido")},
    };
    return packages.value(module);
}

// Why DebianPython cannot import `module`; empty when it can.
QString missingOf(const QString &module)
{
    static QHash<QString, QString> tried;
    // Looked up with an iterator because a stored empty string is a real answer: the import
    // worked.
    if (const auto it = tried.constFind(module); it != tried.cend())
        return *it;
    QProcess probe;
    probe.start(QString::fromLatin1(DebianPython), {QStringLiteral("-c"), QStringLiteral("import ") + module});
    // A failed start, a run over 20 seconds, a crash and an import error all count as missing.
    const bool imported = probe.waitForFinished(20000) && probe.exitStatus() == QProcess::NormalExit && probe.exitCode() == 0;
    QString missing;
    if (!imported) {
        missing = QStringLiteral("%1 cannot import %2").arg(QString::fromLatin1(DebianPython), module);
        if (const QString package = packageOf(module); !package.isEmpty())
            missing += QStringLiteral(": Debian's %1 is not installed").arg(package);
    }
    tried.insert(module, missing);
    return missing;
}

} // namespace

Python pythonWith(const QStringList &modules)
{
    if (!QFileInfo(QString::fromLatin1(DebianPython)).isExecutable())
        return {QString(), QStringLiteral("Debian's python3 (%1) is not installed").arg(QString::fromLatin1(DebianPython))};
    // Stops at the first module missing, so the message names one only.
    for (const QString &module : modules) {
        if (const QString missing = missingOf(module); !missing.isEmpty())
            return {QString(), missing};
    }
    return {QString::fromLatin1(DebianPython), QString()};
}

} // namespace TestSupport
