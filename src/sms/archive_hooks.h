#pragma once
// What the SMS engine needs of the SMS archive's files (sms/archive), each
// behind one hook that the archive installs at start. Until a hook is
// installed, the step that needs it is left out (and says so in the debug
// log and in its result), never faked:
//
//  - IsSmsArchived: an entry of the disk archive holds exactly this PDU
//    (the archive is loaded first when it is not). Without it, messages
//    read from the phone are not copied into the disk archive.
//  - SaveSmsFile / SaveSmsFlexFile: write an archive entry (and, for a
//    part of a long message, its whole message) as a file of the disk
//    archive or of the archive on the phone; the folder key may come back
//    changed. Without them, no file is written and the addition reports
//    false.
//  - LoadOldArchive: converts the old single-file archive when there is one.

#include "sms/archive/archive_tables.h"

#include <QString>

#include <functional>

namespace SmsArchiveHooks {

inline std::function<bool(const QString &pdu)> IsSmsArchived;
inline std::function<bool(SmsArchiveEntry &entry, const QString &fileName, QString &folderKey, int index)> SaveSmsFile;
inline std::function<bool(SmsArchiveEntry &entry, const QString &fileName, QString &folderKey, int index)> SaveSmsFlexFile;
inline std::function<void()> LoadOldArchive;

// Tests: no hook installed.
inline void resetForTests()
{
    IsSmsArchived = nullptr;
    SaveSmsFile = nullptr;
    SaveSmsFlexFile = nullptr;
    LoadOldArchive = nullptr;
}

} // namespace SmsArchiveHooks
