#pragma once
// Deleting the SMS selected in a list of the SMS pages, from the store the
// folder shows: the phone's memories (each message deleted in the phone
// with all the parts of a long message), the disk archive or the archive on
// the phone's file system. The user is asked first; a deletion the phone
// refuses is reported for that message and the others still go; Cancel, a
// lost link or a silent phone stops a deletion of several messages, and the
// user reads how many of them were not deleted, and why; the success sound
// follows only when every message went.
//
// Deleting in the phone needs the phone: while it is not connected nothing
// is asked or deleted, and the user is told the message was not deleted.
// In the two archives the chosen messages are marked and one pass deletes
// their files; on the phone's file system a refusal is reported once.

#include "sms/sms_storing.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace LostAnswers {
class HeldTelling;
}

namespace SmsDeletion {

// "Deleted only in part, the phone keeps the rest: %1" (the slots).
constexpr int DeletedInPartText = 1381;
// That sentence for the slots where the phone keeps the parts it did not
// delete.
QString DeletedInPart(const QList<int> &keptSlots);

// The folder code of a tree node: "SMS_IN" 0, "SMS_OUT" 1, "SMS_NOOUT" 2,
// "SMS_ARC" 3, "SMS_MMC" 255, any other key 0; then the Tag, which
// overrides the key: "SMS_ARC" 3, "SMS_MMC" 255 (every folder below the
// archive roots).
int FolderOf(const QString &key, const QString &tag);
// The store of a folder code: 3 the disk archive (1), 255 the phone-side
// archive (2), any other the SMS table (0).
int OriginOfFolder(int folder);

// The questions: one message, with its whole text, and several.
QString OneQuestion(int index, int origin);
QString ManyQuestion(int count, int origin);

enum class Outcome {
    Declined,   // nothing asked, or No: nothing deleted, the list stays as it is
    Done,       // asked and answered Yes: the folder is shown again, whatever became of it
};

// Asks and deletes the messages at `indexes` of the store `origin`, in
// that order (one question for all).
Outcome Delete(const QList<int> &indexes, int origin);

// After one message was asked deleted (Modulo1::DeleteStoredSms, which
// named `keptParts`) while `lost` held the telling of lost answers: true
// when it went whole and nothing needs telling (the caller's success
// follows). Otherwise the user reads one message: that the Cancel came too
// late when the phone had deleted it all the same (text `tooLateText`:
// deleted, or moved); else `notDone`, then `kept` when the phone keeps it
// whole, or the slots of the parts it keeps when it deleted only some, the
// memory it refused to select, what could not be read back, and why
// (Cancel, a lost link, silence).
bool TellDeletionOfOne(Modulo1::SmsDeleted deleted, const QList<int> &keptParts, const QStringList &notDone,
                       const QStringList &kept, LostAnswers::HeldTelling &lost, int tooLateText);

} // namespace SmsDeletion
