#include "test_support.h"

#include "link/app_settings.h"
#include "link/link_state.h"
#include "link/model_tables.h"
#include "link/string_table.h"
#include "platform/app_paths.h"
#include "platform/settings_store.h"

#include <QDir>

namespace TestSupport {

QString freshProgramFolder()
{
    AppPaths::resetForTests();
    const QString folder = AppPaths::programFolder();
    QDir dir(folder);
    const auto entries = dir.entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QFileInfo &entry : entries) {
        if (entry.isDir() && !entry.isSymLink())
            QDir(entry.absoluteFilePath()).removeRecursively();
        else
            QFile::remove(entry.absoluteFilePath());
    }
    return folder;
}

void resetProgramState()
{
    freshProgramFolder();
    SettingsStore::resetForTests();
    AppSettingsState::resetForTests();
    ModelTables::resetForTests();
    LinkState::resetForTests();
    StringTable::resetForTests();
}

QString sourceFile(const QString &relative)
{
    return qEnvironmentVariable("MARENTIX_SOURCE_DIR") + u'/' + relative;
}

QString buildFile(const QString &relative)
{
    return qEnvironmentVariable("MARENTIX_BINARY_DIR") + u'/' + relative;
}

} // namespace TestSupport
