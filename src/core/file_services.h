#pragma once
// Small file, path and text services every subsystem calls.

#include <QByteArray>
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
// Writes `content` as the whole file at `path`, replacing it in one step: a
// temporary file beside it is written and then renamed, so a crash or a
// full disk never leaves a cut file (the old one stays as it was). The
// folder must exist. True when the file holds exactly `content`.
bool WriteFileWhole(const QString &path, const QByteArray &content);

// counter = counter + 1 by the Variant rules: an empty counter becomes 1,
// numbers grow (an integer that would overflow moves to a wider type, a
// boolean True counts as -1), a numeric text becomes its value + 1 as a
// number; anything else is left unchanged.
void IncrementVariant(QVariant &counter);

} // namespace Modulo1
