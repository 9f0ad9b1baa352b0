#pragma once
// Screenshots of windows for a look at them, in the languages they are
// looked at in: the window grabbed into MARENTIX_SHOT_DIR (or the test's
// program folder), and the texts of its labels and buttons that do not
// fit their controls. Header only: for the tests that link the windows.

#include "core/string_table.h"
#include "platform/app_paths.h"

#include <QAbstractButton>
#include <QDir>
#include <QGuiApplication>
#include <QPixmap>
#include <QScreen>
#include <QLabel>
#include <QStringList>
#include <QTest>

namespace TestSupport {

// The rows "English" and "German" of a screenshot test's data, with the
// columns "language" (a StringTable::Language) and "suffix" ("en", "de").
inline void addShotLanguages()
{
    QTest::addColumn<int>("language");
    QTest::addColumn<QString>("suffix");
    QTest::newRow("English") << int(StringTable::English) << QStringLiteral("en");
    QTest::newRow("German") << int(StringTable::German) << QStringLiteral("de");
}

// Saves `picture` as `name` (a PNG file name); the path, empty on failure.
inline QString saveShot(const QPixmap &picture, const QString &name)
{
    QString folder = qEnvironmentVariable("MARENTIX_SHOT_DIR");
    if (folder.isEmpty())
        folder = AppPaths::programFolder();
    const QString file = QDir(folder).filePath(name);
    if (picture.isNull() || !picture.save(file))
        return {};
    qInfo("%s", qPrintable(file));
    return file;
}

// Saves `window` as `name` (a PNG file name); the path, empty on failure.
inline QString saveWindowShot(QWidget *window, const QString &name)
{
    return saveShot(window->grab(), name);
}

// Saves what the screen shows of `windows` (with a margin), the windows
// one over another as the user sees them, as `name`; the path, empty on
// failure.
inline QString saveScreenShot(const QList<const QWidget *> &windows, const QString &name)
{
    QRect area;
    for (const QWidget *window : windows)
        area = area.united(window->frameGeometry());
    return saveShot(QGuiApplication::primaryScreen()->grabWindow(0).copy(area.adjusted(-20, -20, 20, 20)), name);
}

// The visible labels and buttons of `window` narrower than their texts want.
inline QStringList cutTexts(QWidget *window)
{
    QStringList out;
    for (QLabel *l : window->findChildren<QLabel *>())
        if (l->isVisible() && !l->text().isEmpty() && l->width() < l->sizeHint().width())
            out << l->text();
    for (QAbstractButton *b : window->findChildren<QAbstractButton *>())
        if (b->isVisible() && !b->text().isEmpty() && b->width() < b->sizeHint().width())
            out << b->text();
    return out;
}

} // namespace TestSupport
