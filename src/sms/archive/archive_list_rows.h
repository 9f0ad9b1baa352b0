#pragma once
// The rows of the two archive pages of the main list, made from the
// archive tables without a window: the disk archive (DiskArchive) and the
// archive in the phone's file system (FlexArchive).
//
// An entry is listed when it is a message on its own or the first part of a
// long message (the other parts have no row of their own), its stamp is not
// blank, its length is not negative, and it lies in the folder shown: the
// archive's root node lists every entry, a folder node only the entries
// whose file lies directly in that folder.

#include "sms/sms_list_rows.h"

#include <QList>
#include <QString>

namespace ArchiveListPage {

// The key of each archive's root node.
inline const QString DiskRootKey = QStringLiteral("SMS_ARC");
inline const QString PhoneRootKey = QStringLiteral("SMS_MMC");

// The picture on the date column of every row of the phone-side archive,
// and its tooltip (not translated).
constexpr int PhoneArchivePicture = 126;
inline const QString PhoneArchiveTip = QStringLiteral("Flexmemory");

// The folder key a page is asked for: "SMS" stands for the root of the
// archive of `origin` (1 disk, 2 phone), any other key for itself.
QString FolderKeyOf(const QString &key, int origin);

// Whether entry `index` of the archive of `origin` gets a row under the
// folder `folderKey` (a root key or a folder key).
bool Listed(int index, int origin, const QString &folderKey);

// The rows of a folder, entries 1 to the upper bound in order. The row's
// number is the entry's position with at least four digits ("0007"); its
// picture SmsIcon(index, origin); on the phone side the date column
// carries PhoneArchivePicture.
QList<SmsListPage::Row> Rows(int origin, const QString &folderKey);

} // namespace ArchiveListPage
