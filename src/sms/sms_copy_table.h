#pragma once
// The main window's copy of the selected SMS into another store: from the
// phone's memories, the disk archive or the archive on the phone's file
// system into one of the others. The command's target and the selected
// folder choose one of six transfers; each message is copied whole (every
// part of a long message) by the archive's copy routines, after a Yes/No
// question; nothing of the source is changed.

#include <QList>
#include <QString>

#include <functional>

namespace SmsCopies {

enum class Transfer {
    None,
    DiskToPhone,   // disk archive -> the phone's memories
    FlexToPhone,   // phone-side archive -> the phone's memories
    PhoneToDisk,   // the phone's memories -> disk archive
    DiskToFlex,    // disk archive -> phone-side archive
    PhoneToFlex,   // the phone's memories -> phone-side archive
    FlexToDisk,    // phone-side archive -> disk archive
};

// The transfer of a target, from the selected tree node's Tag and key:
//   0 the counterpart: an archive folder ("SMS_ARC" or "SMS_MMC" as Tag,
//     else as the key's start) into the phone, a phone folder into the
//     disk archive;
//   1 into the phone-side archive, from a disk-archive folder (key
//     "SMS_ARC...") or a phone folder; from a folder of the phone-side
//     archive itself nothing (its messages are there already);
//   2 into the disk archive, from a phone-side archive folder (Tag
//     "SMS_MMC...") only.
// None for any other target or folder.
Transfer TransferFor(int target, const QString &tag, const QString &key);

// Runs a transfer: loads what it needs first, then asks `selection` for the
// selected messages (their indexes in the source store, in list order).
// None selected: nothing. One: the question with the message's text, the
// copy, "\ok.wav" or "Message not saved.". Several: the count question,
// then each one copied in turn (a failure is reported and the next one
// goes on), "\ok.wav" at the end when none failed and at least one was
// copied (a message declined is no failure). A copy into the phone whose
// outcome is unknown is told as such, not as "Message not saved.". The
// wait window shows while several go to the phone from the disk archive or
// into the phone-side archive; from the phone-side archive into the phone
// each message is asked for again and the main window is disabled around
// its copy. Afterwards the long messages of the target store are grouped
// again.
void Run(Transfer transfer, const std::function<QList<int>()> &selection);

} // namespace SmsCopies
