/*
 * Start and exit decisions of the main window, plus the upkeep of its scratch folder. Most
 * functions here only turn arguments into a result; PrepareTempFolder and resetTempFolderForTests
 * work on the shared TempFolder, which keeps its value once set.
 */
#include "shell/main_window_rules.h"

#include "core/model_tables.h"
#include "platform/app_paths.h"

#include <QDir>
#include <QFile>

namespace Shell {

QString mainWindowTitle(quint8 model)
{
    const QString appName = Modulo1::AppNameOf(model);
    if (appName.isEmpty())
        return QStringLiteral("Marenta D25 vX.Y");
    const QStringList version = QStringLiteral(MARENTIX_VERSION).split(u'.');
    // Only the first two parts are shown, so "1.6.2" gives "v1.6"; a missing part counts as "0".
    const QString major = version.value(0, QStringLiteral("0"));
    const QString minor = version.value(1, QStringLiteral("0"));
    return appName + QStringLiteral("   v") + major + u'.' + minor;
}

bool commandLineAsksConnect(const QStringList &arguments)
{
    return arguments.join(u' ').trimmed() == u"-c";
}

std::optional<QString> lineSettingsForSpeed(int speed)
{
    switch (speed) {
    case 0: return QStringLiteral("19200,N,8,1");
    case 1: return QStringLiteral("38400,N,8,1");
    case 2: return QStringLiteral("57600,N,8,1");
    case 3: return QStringLiteral("115200,N,8,1");
    default: return std::nullopt;
    }
}

AutoCopies autoCopiesAtExit(bool autoSaveRub, bool hasAddressBook, bool anyPhonebookLoaded, bool addressBookLoaded)
{
    AutoCopies copies;
    // With the option off, both copies stay false whatever is loaded.
    if (!autoSaveRub)
        return copies;
    copies.phonebooks = anyPhonebookLoaded;
    copies.addressBook = hasAddressBook && addressBookLoaded;
    return copies;
}

bool PrepareTempFolder()
{
    if (TempFolder.isEmpty()) {
        const QString scratch = AppPaths::scratchFolder();
        if (scratch.isEmpty())
            return false;
        TempFolder = scratch + u'/';
    }
    QDir folder(TempFolder);
    // A folder just created has nothing to delete, so the result of creating it is the answer.
    if (!folder.exists())
        return QDir().mkpath(TempFolder);
    // Hidden and system files must be asked for by name, or the listing leaves them out.
    const QStringList files = folder.entryList(QDir::Files | QDir::Hidden | QDir::System);
    for (const QString &name : files)
        QFile::remove(folder.filePath(name));
    return true;
}

void resetTempFolderForTests()
{
    TempFolder.clear();
}

} // namespace Shell
