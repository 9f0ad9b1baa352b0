#pragma once
// Screenshots of the phonebook windows, for a look at them: saved into
// MARENTIX_SHOT_DIR, or the test's program folder.

#include "platform/app_paths.h"

#include <QDir>
#include <QWidget>
#include <QtTest>

namespace PhonebookShots {

// Saves `window` as `name`; false when it could not be written.
inline bool save(QWidget *window, const QString &name)
{
    QString folder = qEnvironmentVariable("MARENTIX_SHOT_DIR");
    if (folder.isEmpty())
        folder = AppPaths::programFolder();
    const QString file = QDir(folder).filePath(name);
    if (!window->grab().save(file))
        return false;
    qInfo("%s", qPrintable(file));
    return true;
}

} // namespace PhonebookShots
