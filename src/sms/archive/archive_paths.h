#pragma once
// Paths and file names of the SMS archive.
//
// The disk archive is keyed by paths relative to its root folder
// (AppSettings.SMSArcDir), written with "\" between levels and beginning
// with "\": "\in\Office (1).smi", "\Work\2004", and "\\x.smi" for a file
// lying in the root itself. The phone-side archive is keyed by full paths
// on the phone with "/" ("SMS/Inbox/Office (04711).smi"). On this system a
// key becomes a host path in one place, ArchiveHostPath, which also keeps
// every key inside the archive root: a key with a "." or ".." level (from a
// contact name, a file or a hostile listing) has no host path.

#include <QString>
#include <QStringView>

namespace Modulo1 {

// The host path of a key below `root`, with the key's "\" and "/" as levels;
// empty when a level is "." or "..", holds a NUL, or `root` is empty. The
// empty key and "\" give the root itself.
QString ArchiveHostPath(const QString &root, QStringView key);
// The same below AppSettings.SMSArcDir.
QString ArchiveHostPath(QStringView key);

// The characters a name may not hold on the systems the archive is shared
// with: ? * / < > | : and \ ("\" and "/" are also the keys' level
// separators). The one list behind every name rule below and the disk
// writers' folder keys.
bool IsReservedInName(QChar c);

// Checks a file or folder name the user typed or a contact's name made
// into one: each reserved character, control character (NUL included),
// the double quote and the apostrophe makes the result False, or, with
// `fix`, is replaced by "#" in `name` (and the result is True).
bool SafeFileName(QString &name, bool fix);

// Whether `folder` is the folder that holds `path`: the separator is "/"
// when `path` holds one, else "\" (the other one is taken as it in both
// texts); the path's folder is everything before its last separator found
// from the second character on (empty when there is none).
bool JoinPath(QStringView path, QStringView folder);

// A free file name below the archive root for a relative path: the path
// itself when no such file exists; otherwise the number in brackets just
// before the four-character extension counted up ("\in\Office (1).smi" ->
// "\in\Office (2).smi"), or " (1)" put before it when the name has no
// bracket near its end ("\in\x.smi" -> "\in\x (1).smi"): the first number
// from 1 whose name is free.
QString UniqueFileName(const QString &relativePath);

// The first name base + " (" + n + ")" + extension, n = 1, 2, 3 ..., that
// names no file below the archive root.
//
// Both follow one rule for a numbered series, and remember how far each
// series is known to be taken, so the n-th file of one contact costs a look
// at one or two names, not at n. The memory follows the folders: a file
// that leaves one (deleted or moved, by this program or another) makes its
// number the next one's again, and a file that appears is passed over when
// its name is tried; so the names are always those of the rule.
QString FirstFreeNumberedName(const QString &base, const QString &extension);
// Every series is tried from 1 again (after a load, a deletion, and in tests).
void ForgetNumberedNames();

// Whether a file or folder name found on disk can be one level of an archive
// key: not empty, not "." or "..", and holding no "\" or "/" (the keys'
// separators) and no control character.
bool IsArchiveLevelName(QStringView name);

// A contact's name (or a number) made fit to be one level of a disk
// archive key: each of ? * / < > | : \ and every control character becomes
// "#", so the name can never point into another folder.
QString DiskNamePart(const QString &name);
// The same for a file name in the phone's archive folder: characters whose
// code page value is below 21 or 127 and above are dropped, then each of
// ? * / < > | : \ becomes "#".
QString PhoneNamePart(const QString &name);

} // namespace Modulo1
