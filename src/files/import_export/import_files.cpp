/*
 * Reads a text file within the import's line limit and builds the messages for what an import
 * refuses or passes over. Each text comes from the string table by number, and its placeholders
 * are filled here.
 */
#include "files/import_export/import_files.h"

#include "core/string_table.h"

#include <QFileInfo>

namespace ImportFiles {

namespace {

QString withFile(QString text, const QString &path)
{
    return text.replace(QStringLiteral("$F"), QFileInfo(path).fileName());
}

} // namespace

TextFile read(const QString &path, qint64 maxSize, FileIo::Lines lines)
{
    return FileIo::readText(path, maxSize, MaxImportLineLength, lines);
}

QString badBase64(const QString &path, int line)
{
    return withFile(Txt(942), path).replace(QStringLiteral("$L"), QString::number(line));
}

QString noEndLine(const QString &path)
{
    return withFile(Txt(943), path);
}

QString tooManyColumns(const QString &path, int maxColumns)
{
    return withFile(Txt(945), path).replace(QStringLiteral("$N"), QString::number(maxColumns));
}

QString noSuchFileOrFolder(const QString &path)
{
    // Shows the path as given, not just the file name that withFile puts in.
    return QString(Txt(764)).replace(QStringLiteral("$F"), path);
}

QString rowWithoutNumber(const QString &name, int line)
{
    // Both values go into one arg call, so a "%2" inside the name stays as it is.
    return Txt(288).arg(name, QString::number(line));
}

QString unclosedQuote(const QString &path, int line)
{
    return Txt(292).arg(QFileInfo(path).fileName(), QString::number(line));
}

QString phonebookPhotosNotTaken(int photos)
{
    return Txt(115).arg(photos);
}

} // namespace ImportFiles
