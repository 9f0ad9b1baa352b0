#pragma once
// Small file, path and text services every subsystem calls.

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringView>
#include <QVariant>

namespace Modulo1 {

// Archive keys and file names written with "\" (as the archive and the
// phone's folders are keyed): the text after the last "\", every "/" first
// taken as "\" ("a/b\c.txt" gives "c.txt"; a path without one, itself).
QString FileNameOfPath(QStringView path);
// The text before the last "\" ("/" is not a separator here); empty when
// there is none.
QString FolderOfPath(QStringView path);

// How many characters of an SMS part's text the lists show: the text's
// length n plus its CR count c, but no more than limit + c (the decoder adds
// an LF after every CR that the message length does not count). A count of
// 0 to 255.
int PreviewLength(QStringView text, int limit);

// True only for an existing path that is not a folder (callers use it to
// test that a file exists); any error gives False.
bool IsNotFolder(const QString &path);
// True only for an existing folder; any error gives False.
bool IsFolder(const QString &path);
// Deletes a file that exists and is not hidden; True when it was deleted,
// False when there was none or the deletion failed. Folders are left alone.
bool DeleteFileIfExists(const QString &path);
// Who may read a file the program writes: whoever the folder lets (the
// usual), or its owner alone (files that hold the contacts' data).
enum class FileAccess { Usual, OwnerOnly };

// The one way the program writes a whole file. `content` goes into a
// temporary file beside `path`, is flushed to it and checked, and only then
// does the temporary file replace the old one in one step. So a crash, a
// full disk or any failed write never leaves a cut or empty file: the old
// one stays byte for byte, and no temporary file is left behind. The folder
// must exist. True only when the file now holds exactly `content`; on a
// failure `error`, when given, receives the system's reason.
bool WriteFileWhole(const QString &path, const QByteArray &content, FileAccess access = FileAccess::Usual,
                    QString *error = nullptr);

// Files that belong together (a data file and its index): every one written
// whole beside its old one first, and none replaces its old one unless all
// of them were written completely. (Replacing is one step per file: should
// the second replacement fail, the first file is new already.)
struct WholeFile {
    QString path;
    QByteArray content;
};
bool WriteFilesWhole(const QList<WholeFile> &files, FileAccess access = FileAccess::Usual, QString *error = nullptr);

// Why a file could not be read whole.
enum class ReadProblem {
    None,
    Missing,     // no file of that name (or a folder)
    Unreadable,  // it cannot be opened or read
    TooLarge,    // it is longer than the reader takes
};
struct FileContent {
    QByteArray bytes;
    ReadProblem problem = ReadProblem::None;
    bool ok() const { return problem == ReadProblem::None; }
};

// The one way the program reads a whole file: at most `maxSize` octets. A
// longer file is refused without being read into memory (and so is a file
// that grows past the limit while it is read), whatever it holds.
FileContent ReadFileWhole(const QString &path, qint64 maxSize);

// When the file (or folder) at `path` was last modified, in UTC; invalid
// when it cannot be asked. QFileInfo gives the same moment in local time,
// at the cost of reading the zone rules again for every file: a reader of
// thousands of files that wants the local time of each converts it itself
// (LocalStampOf).
QDateTime FileModifiedUtc(const QString &path);

// For tests on systems where they cannot fill or lock a real file system
// (a test that does not run as root): below `folder`, every whole-file
// write fails as on a full disk (DiskFull: the temporary file takes no
// octet, yet could still be put in place) or as on a file the system will
// not replace (TargetBusy: the new content is written, then the
// replacement inside QSaveFile::commit() fails). The writer meets either
// fault where the system would put it and must notice it itself. An empty
// folder ends it; the program itself never injects a fault.
enum class WriteFault { DiskFull, TargetBusy };
void InjectWriteFault(const QString &folder, WriteFault fault);

// counter = counter + 1 by the Variant rules: an empty counter becomes 1,
// numbers grow (an integer that would overflow moves to a wider type, a
// boolean True counts as -1), a numeric text becomes its value + 1 as a
// number; anything else is left unchanged.
void IncrementVariant(QVariant &counter);

} // namespace Modulo1
