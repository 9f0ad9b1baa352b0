#pragma once
// Reading and writing the program's own files, and the text files of other
// programs, in one place.
//
// Every file is written whole through Modulo1::WriteFileWhole
// (core/file_services.h): the new content replaces the old file only once
// it is written completely, so a failed or interrupted save (a full disk, a
// folder that cannot be written) leaves the old file byte for byte.
//
// Every file is read through Modulo1::ReadFileWhole, never more than a
// limit that suits its kind, and a text file is read here: refused when it
// is no text at all (a binary file, UTF-16 text, a file of another program
// renamed), decoded as UTF-8 when the whole file is valid UTF-8 (saved
// again by a Linux tool) and as Windows-1252 otherwise, and cut into lines
// at CR LF, LF or CR, so a file saved on Linux, on Windows or on an old Mac
// reads the same.
//
// A loader validates a whole file before it changes anything in memory;
// when it refuses one, it leaves the reason here (LastRefusal) for the
// command that opened the file to show.

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace FileIo {

// The largest file a reader accepts unless its kind sets a lower limit:
// far beyond any phonebook, address book or organiser the program keeps.
constexpr qint64 MaxReadSize = 16 * 1024 * 1024;

struct TextFile {
    bool ok = false;
    QString text;       // the whole file, decoded
    QStringList lines;  // the same cut into lines, without their ends (Lines::Kept)
    QString problem;    // why it was refused, for the user (empty when ok)
};

// Whether a reader wants the text cut into lines as well (a reader that
// reads records of its own, a CSV reader, keeps no copy of a file of
// millions of lines).
enum class Lines { Kept, NotKept };

// Reads a text file whole. Refused, with the reason in the language in
// use: a file that is missing or cannot be read, one larger than `maxSize`
// octets, one with a line longer than `maxLineLength` characters (0: no
// limit), and one that holds no text (see isText).
TextFile readText(const QString &path, qint64 maxSize = MaxReadSize, qsizetype maxLineLength = 0, Lines lines = Lines::Kept);

// The octets of a file whole, for the loaders of the program's record
// formats; none when it is missing, unreadable or larger than `maxSize`
// (then `problem`, when given, receives the reason for the user).
std::optional<QByteArray> readBytes(const QString &path, qint64 maxSize, QString *problem = nullptr);

// Whether octets can be a text file: no NUL and no other control character
// than tab, line feed, vertical tab, form feed, carriage return and the
// end-of-file mark Ctrl-Z. (UTF-16 text holds a NUL in every character of
// the Latin alphabet.)
bool isText(const QByteArray &bytes);
// Text octets decoded: UTF-8 when they are valid UTF-8 as a whole (a
// byte-order mark left out), else Windows-1252.
QString decode(const QByteArray &bytes);

// The lines of a text, cut at CR LF, LF or CR, without their ends. A last
// line ended by a line break gives no empty line after it; an empty text
// gives no line at all.
QList<QByteArray> splitLines(const QByteArray &bytes);
QStringList splitLines(const QString &text);

// One CR LF-ended line of Windows-1252 text.
QByteArray encodeLine(const QString &text);

// The reasons, in the language in use, with the file's name.
QString cannotRead(const QString &path);
QString tooLarge(const QString &path, qint64 maxSize);
QString lineTooLong(const QString &path, int line, qsizetype maxLength);
QString notOfItsKind(const QString &path);

// Why the last load of one of the program's own files was refused, for the
// command that opened it; empty when it was not. Every loader clears it
// when it starts and sets it when it refuses (the reason is logged too). A
// save that refuses to write (the address-book CSV) leaves its reason here
// too.
QString LastRefusal();
void ClearRefusal();
void Refuse(const QString &reason);

} // namespace FileIo
