#pragma once
// Writing one archived message as its archive file: on disk below the
// archive root, or into the phone's SMS archive folder over OBEX. Both
// write the whole message in one step: a long message as one file holding
// every part the archive has (found through its EMS object), a message of
// one part in the single form (sms/archive/archive_file_format.h).

#include "sms/archive/archive_tables.h"

#include <QList>
#include <QString>

namespace Modulo1 {

// Writes a DiskArchive entry (or a temporary entry, see the old archive's
// conversion) as a file below the archive root and stores its relative path
// in entry.File.
// - folderKey: a disk folder key ("\in", "\Work\2004"); "SMS_ARC" or empty
//   mean "\in" for a received message (Stato 0 or 1) and "\out" for any
//   other, and come back as that key. The default folders are made when
//   missing.
// - fileName: empty lets the writer name the file: the contact's name for
//   the message's number (the number itself when none), each of
//   ? * / < > | : \ in it replaced by "#", then " (n)" with the first n from
//   1 that names no file yet, then ".smi" or ".smo". A given name is used as
//   it stands (put behind the folder key when it does not begin with it) and
//   replaces a file of that name.
// - index: the entry's position in DiskArchive, for the text copy; -1 for
//   none.
// Stato 2 becomes 3; a sent message without a 14-character stamp gets the
// present time. A part of a long message is written with its whole message,
// found through the object of origin 1 that holds entry.Indice.
// False, and no file written, when the long message's object is missing,
// the PDU does not fit a record, the path would lead outside the archive
// root, or the file cannot be written.
bool SaveSmsFile(SmsArchiveEntry &entry, const QString &fileName, QString &folderKey, int index);

// Writes one message that is in no list (the old archive's conversion) as a
// file of the default folder, named and stamped as SaveSmsFile does for
// `entry`, its first part: the single form for a message of one part
// (`partCount` 0), else the long form of `parts` in the order given, the
// first of them standing for `entry`. The host path of the file written, or
// empty when nothing was written.
QString SaveSmsPartsFile(SmsArchiveEntry &entry, QList<const SmsRecord *> parts, int partCount);

// Writes a FlexArchive entry into the phone's SMS archive folder.
// folderKey: a folder below it with "\" between levels ("Inbox"); "SMS_MMC"
// or empty mean "Inbox" for a received message and "Sent" for any other,
// and come back as that key. The name is the contact's name (characters the
// phone cannot show dropped, ? * / < > | : \ replaced by "#"), then a
// five-digit number in brackets that no file of FlexArchive in that folder
// has yet, then ".smi" or ".smo"; fileName plays no part. Stato 2 becomes
// 3, and a sent message always gets the present time. True only when the
// phone took the whole file; false, and nothing sent, when the long
// message's object (origin 2) is missing or the OBEX transfer is not
// installed.
bool SaveSmsFlexFile(SmsArchiveEntry &entry, const QString &fileName, QString &folderKey, int index);

// The content of the archive file of an entry of the store `origin` (1 disk,
// 2 phone), as hex: the single form for a message of one part, the long
// message's image (EMS.GetSMX) for a part of a long one. Empty when that
// object is missing or the PDU does not fit a record.
QString ArchiveImageOf(const SmsArchiveEntry &entry, int origin);

} // namespace Modulo1
