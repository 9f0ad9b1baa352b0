#pragma once
// Copies of one message between the three SMS stores: the phone's memories
// (SmsTable, origin 0), the disk archive (DiskArchive, 1) and the archive on
// the phone's file system (FlexArchive, 2). A long message always travels
// whole: whichever part is named, every part its source holds is copied,
// in part order. The routines load what is missing and assemble the
// message; the target store's writer stores it.

#include <QString>
#include <QtGlobal>

#include <optional>

namespace Modulo1 {

// A message as it travels: for a message of one part its bare PDU; for a
// part of a long message the stored-record images of every part the source
// holds, in part order, each with the status octet of the named record
// ("01" for Stato 0 and 1, "07" for any other). With the named record's
// type, status and stamp.
struct SmsCopy
{
    QString records;
    quint8 Tipo = 0;
    quint8 Stato = 0;
    QString Data;
};

// The message at `index` of the store `origin`; std::nullopt when there is
// no message there, or it is a part of a long message whose object is not
// in EmsObjects (nothing is then copied: a part alone would be stored as a
// message of its own).
std::optional<SmsCopy> CopyOfSms(int origin, int index);

// The six copies. Each loads first what it names and is not loaded yet,
// assembles the message (CopyOfSms) and hands it to the target's writer,
// whose result is the result; a message that cannot be assembled is not
// copied (False). The source is left as it is.
// folderKey: the archive folder that receives the copy, as the tree keys it
// ("\in", "\Work"; "Inbox" on the phone); empty, "SMS_ARC" or "SMS_MMC"
// mean the default folder by status. phoneOnly: keep the copy out of the
// SIM (else the SIM takes it when it has room for every part).

// SmsTable slot -> disk archive (the disk archive loaded first).
bool CopySmsPhoneToDisk(int slot, QString &folderKey);
// SmsTable slot -> phone-side archive (that archive loaded first).
bool CopySmsPhoneToFlex(int slot, QString &folderKey);
// DiskArchive entry -> the phone's memories (the disk archive, then the
// phone's memories loaded first); no wait window of its own.
bool CopySmsDiskToPhone(int index, bool &phoneOnly);
// FlexArchive entry -> the phone's memories (the phone-side archive, then
// the phone's memories loaded first).
bool CopySmsFlexToPhone(int index, bool &phoneOnly);
// FlexArchive entry -> disk archive, keeping the entry's stamp (the disk
// archive loaded first).
bool CopySmsFlexToDisk(int index, QString &folderKey);
// DiskArchive entry -> phone-side archive (the disk archive, then the
// phone-side archive loaded first).
bool CopySmsDiskToFlex(int index, QString &folderKey);

} // namespace Modulo1
