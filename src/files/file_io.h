#pragma once
// Reading and writing the program's own files in one place.
//
// Every file is written whole through QSaveFile (Modulo1::WriteFileWhole,
// core/file_services.h): the new content replaces the old file only once
// it is complete, so a failed or interrupted save (a full disk, a folder
// that cannot be written) leaves the old file as it was. Text files are read whole and cut into lines at CR LF, LF or CR, so
// a file saved on Linux, on Windows or on an old Mac reads the same.

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace FileIo {

// The largest file a reader accepts: far beyond any phonebook, address
// book or organiser the program keeps; a larger file is not one of ours.
constexpr qint64 MaxReadSize = 16 * 1024 * 1024;

// The whole content of a file; none when it is missing, unreadable, a
// folder, or larger than MaxReadSize.
std::optional<QByteArray> readWhole(const QString &path);

// The lines of a text, cut at CR LF, LF or CR, without their ends. A last
// line ended by a line break gives no empty line after it; an empty text
// gives no line at all.
QList<QByteArray> splitLines(const QByteArray &bytes);

// The lines of one of the program's own text files: Windows-1252, except
// that a file that is valid UTF-8 as a whole (saved again by a Linux tool)
// is read as UTF-8. None when the file cannot be read (see readWhole).
std::optional<QStringList> readTextLines(const QString &path);
// One CR LF-ended line of Windows-1252 text.
QByteArray encodeLine(const QString &text);

} // namespace FileIo
