#pragma once
// Screenshots of the phonebook windows, for a look at them: saved into
// MARENTIX_SHOT_DIR, or the test's program folder.

#include "core/string_table.h"
#include "platform/app_paths.h"

#include <QDir>
#include <QWidget>
#include <QTest>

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

// The looks asked for, as test rows (model, language, file-name suffix):
// an S45 and a C55, in English and in German.
inline void addRows()
{
    QTest::addColumn<int>("model");
    QTest::addColumn<int>("language");
    QTest::addColumn<QString>("suffix");
    QTest::newRow("S45 English") << 5 << int(StringTable::English) << "s45-en";
    QTest::newRow("S45 German") << 5 << int(StringTable::German) << "s45-de";
    QTest::newRow("C55 English") << 10 << int(StringTable::English) << "c55-en";
    QTest::newRow("C55 German") << 10 << int(StringTable::German) << "c55-de";
}

} // namespace PhonebookShots
