#pragma once
// How the imports read the files of other programs: the whole file at
// once, as UTF-8 when it is valid UTF-8 and as Windows-1252 otherwise, cut
// into lines at CR LF, LF or CR. A file that is not what an address book
// can be (larger than MaxImportFileSize, a line longer than
// MaxImportLineLength) is refused with a reason the user can read, before
// anything of it is listed.

#include <QString>
#include <QStringList>

namespace ImportFiles {

constexpr qint64 MaxImportFileSize = 16 * 1024 * 1024;
constexpr qsizetype MaxImportLineLength = 64 * 1024;
// One vCard file of the folder: a business card with a photo stays far below.
constexpr qint64 MaxVCardFileSize = 1024 * 1024;

struct TextFile {
    bool ok = false;
    QString text;       // the whole file, decoded
    QStringList lines;  // the same cut into lines
    QString problem;    // why it was refused, for the user (empty when ok)
};

// Reads `path` for an import; `maxSize` bounds the file, MaxImportLineLength
// every line.
TextFile read(const QString &path, qint64 maxSize = MaxImportFileSize);

// The reasons, in the language in use, with the file's name.
QString cannotRead(const QString &path);
QString tooLarge(const QString &path, qint64 maxSize);
QString lineTooLong(const QString &path, int line);
QString badBase64(const QString &path, int line);
QString noEndLine(const QString &path);
QString tooManyColumns(const QString &path, int maxColumns);

} // namespace ImportFiles
