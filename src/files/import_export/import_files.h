#pragma once
// How the imports read the files of other programs: as every text file
// (files/file_io.h), whole, as UTF-8 when it is valid UTF-8 and as
// Windows-1252 otherwise, cut into lines at CR LF, LF or CR. A file that is
// not what an address book can be (no text, larger than MaxImportFileSize,
// a line longer than MaxImportLineLength) is refused with a reason the user
// can read, before anything of it is listed. A vCard file is read card by
// card instead, with bounds of its own (files/import_export/card_files.h).

#include "files/file_io.h"

#include <QString>
#include <QStringList>

namespace ImportFiles {

constexpr qint64 MaxImportFileSize = 16 * 1024 * 1024;
constexpr qsizetype MaxImportLineLength = 64 * 1024;

using TextFile = FileIo::TextFile;

// Reads `path` for an import; `maxSize` bounds the file, MaxImportLineLength
// every line; `lines` whether its lines are kept apart too.
TextFile read(const QString &path, qint64 maxSize = MaxImportFileSize, FileIo::Lines lines = FileIo::Lines::Kept);

// The reasons, in the language in use, with the file's name, beside those
// of every text file (FileIo).
QString badBase64(const QString &path, int line);
QString noEndLine(const QString &path);
QString tooManyColumns(const QString &path, int maxColumns);
QString noSuchFileOrFolder(const QString &path);
// A CSV row that names someone but holds no number: not listed.
QString rowWithoutNumber(const QString &name, int line);
// A CSV value opened by a double quote that is never closed: the rest of
// the file, from `line` on, was read as that one value.
QString unclosedQuote(const QString &path, int line);
// The photos of the cards a phonebook import passed over: no entry keeps one.
QString phonebookPhotosNotTaken(int photos);

} // namespace ImportFiles
