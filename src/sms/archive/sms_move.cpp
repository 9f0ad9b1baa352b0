#include "sms/archive/sms_move.h"

#include "core/desktop_services.h"
#include "core/model_tables.h"
#include "core/string_table.h"
#include "link/lost_answers.h"
#include "link/operation_stops.h"
#include "link/selection_refusals.h"
#include "link/wait_window.h"
#include "platform/sound.h"
#include "platform/user_prompts.h"
#include "sms/archive/archive_copies.h"
#include "sms/archive/archive_loading.h"
#include "sms/archive/archive_read_back.h"
#include "sms/archive/archive_tables.h"
#include "sms/archive/old_archive.h"
#include "sms/ems.h"
#include "sms/sms_deletion.h"
#include "sms/sms_storing.h"
#include "sms/sms_table.h"

namespace SmsMove {

namespace {

const QString CrLf2 = QStringLiteral("\r\n\r\n");
// "%1 of the %2 messages were not moved." and "In the archive and still on
// the phone: %1"
constexpr int MessagesNotMovedText = 1026;
constexpr int MessageOfNotMovedText = 1712;
constexpr int InBothText = 1025;
// "Your Cancel came too late: every message was moved already." and "...
// the message was moved already."
constexpr int AllMovedDespiteCancelText = 1384;
constexpr int MovedDespiteCancelText = 1711;

void error(const QString &text)
{
    Prompts::MsgBox(text, Prompts::Buttons::Ok, Prompts::Icon::Critical, Modulo1::AppName());
}

QString slotSuffix(int slot)
{
    return QStringLiteral(" (") + QString::number(slot) + u')';
}

// The copy into the archive's default folder, read back from the archive.
bool copied(int slot, Target target)
{
    const bool disk = target == Target::DiskArchive;
    const int origin = disk ? OriginDiskArchive : OriginFlexArchive;
    const SmsArchiveList &list = *ArchiveListOf(origin);
    const int before = list.UBound();
    QString defaultFolder;
    const bool written = disk ? Modulo1::CopySmsPhoneToDisk(slot, defaultFolder)
                              : Modulo1::CopySmsPhoneToFlex(slot, defaultFolder);
    return written && list.UBound() > before && Modulo1::ArchiveFileHolds(origin, before + 1);
}

void markEmpty(int slot, Target target)
{
    SmsRecord *r = Modulo1::SmsRecordAt(OriginSmsTable, slot);
    if (!r)
        return;
    r->Lunghezza = 0;
    r->setData(QString());
    if (target == Target::DiskArchive) {
        r->RifConc = -1;
        r->Parte = 0;
        r->Parti = 0;
    }
}

} // namespace

void LoadTarget(Target target)
{
    if (target == Target::DiskArchive) {
        if (!DiskArchiveLoaded) {
            Modulo1::LoadOldArchive();
            Modulo1::LoadDiskArchive();
        }
    } else if (!FlexArchiveLoaded) {
        Modulo1::LoadFlexArchive();
    }
}

Outcome Move(const QList<int> &phoneSlots, Target target)
{
    if (phoneSlots.isEmpty())
        return Outcome::Declined;
    const bool phone = target == Target::PhoneArchive;
    const QString where = Txt(phone ? 274 : 211);

    if (phoneSlots.size() == 1) {
        const int slot = phoneSlots.first();
        const QString question = Txt(433) + CrLf2 + Modulo1::SmsDisplayText(slot, OriginSmsTable) + CrLf2 + where;
        if (Prompts::MsgBox(question, Prompts::Buttons::YesNo, Prompts::Icon::Question, Txt(434)) != Prompts::Yes)
            return Outcome::Declined;
        // The phone-side archive's window (Cancel offered once a step takes
        // its time) stays up for the delete too; into the disk archive the
        // delete has a window of its own.
        if (phone)
            Modulo1::ShowWait(Modulo1::DefaultWaitMessage, false);
        if (!copied(slot, target)) {
            if (phone)
                Modulo1::HideWait();
            error(Txt(435));
            return Outcome::Stopped;
        }
        // The copy made, the message is in both places until the phone
        // deletes it: each way it ends is told in one message. A Cancel
        // pressed while it was copied leaves it there.
        LostAnswers::HeldTelling lostAnswers;
        const QStringList notMoved{Txt(435)};
        const QStringList inBoth{Txt(InBothText).arg(slot)};
        const bool cancelled = phone && WaitWindow::CancelPressed();
        QList<int> keptParts;
        const Modulo1::SmsDeleted deleted =
            cancelled ? Modulo1::SmsDeleted::None : Modulo1::DeleteStoredSms(slot, !phone, &keptParts);
        if (phone)
            Modulo1::HideWait();
        // The counts follow the table: a long message frees several slots.
        if (deleted == Modulo1::SmsDeleted::Whole)
            markEmpty(slot, target);
        Modulo1::CountSmsByStatus();
        if (SmsDeletion::TellDeletionOfOne(deleted, keptParts, notMoved, inBoth, lostAnswers, MovedDespiteCancelText))
            Modulo1::PlaySoundFile(Sound::OkWav);
        return deleted == Modulo1::SmsDeleted::None ? Outcome::Stopped : Outcome::Done;
    }

    const QString question = Txt(436) + QString::number(phoneSlots.size()) + Txt(238) + u' ' + where;
    if (Prompts::MsgBox(question, Prompts::Buttons::YesNo, Prompts::Icon::Question, Txt(434)) != Prompts::Yes)
        return Outcome::Declined;
    Modulo1::ShowWait(Modulo1::DefaultWaitMessage, false);
    // A deletion whose answer was lost (Cancel pressed while it was on its
    // way included) is read back: a late OK counts. What could not be read
    // back is told in the one message at the end.
    LostAnswers::HeldTelling lostAnswers;
    const int count = int(phoneSlots.size());
    int moved = 0;
    int unknown = 0;
    QStringList inBoth; // copied, and still on the phone
    QList<int> inPart;  // copied, and deleted on the phone only in part: the parts it keeps
    OperationStop::Why stop = OperationStop::Why::None;
    QString refusedSelection; // the memory the phone would not select, named
    for (int k = 0; k < count; ++k) {
        const int slot = phoneSlots.at(k);
        // After Cancel (or once the link stopped answering) the messages
        // still to come are neither copied nor deleted.
        if (WaitWindow::CancelPressed()) {
            stop = OperationStop::Why::Cancelled;
            break;
        }
        if (phone)
            Modulo1::SetWaitMessage(Txt(363));
        if (!copied(slot, target)) {
            // Stopped by Cancel while it was copied: told with the stop.
            if (WaitWindow::CancelPressed()) {
                stop = OperationStop::Why::Cancelled;
                break;
            }
            error(Txt(435) + slotSuffix(slot));
            continue;
        }
        // Copied while the user pressed Cancel: it stays on the phone too.
        if (WaitWindow::CancelPressed()) {
            inBoth << QString::number(slot);
            stop = OperationStop::Why::Cancelled;
            break;
        }
        // The wait window is up already: the other parts of a long message
        // are deleted under it, not under one of their own that would close it.
        QList<int> keptParts;
        const Modulo1::SmsDeleted deleted = Modulo1::DeleteStoredSms(slot, false, &keptParts);
        if (deleted == Modulo1::SmsDeleted::Whole) {
            markEmpty(slot, target);
            ++moved;
            continue;
        }
        if (deleted == Modulo1::SmsDeleted::Unknown)
            ++unknown;
        else if (deleted == Modulo1::SmsDeleted::InPart)
            inPart << keptParts;
        else
            inBoth << QString::number(slot);
        // A memory the phone would not select: nothing more is copied or
        // asked of it (the next delete would meet the same refusal, or act
        // on the memory the phone has selected instead).
        if (SelectionRefusals::Any()) {
            refusedSelection = SelectionRefusals::Text();
            break;
        }
        stop = WaitWindow::CancelPressed() ? OperationStop::Why::Cancelled : OperationStop::OfLastCommand();
        if (stop != OperationStop::Why::None)
            break;
        if (deleted == Modulo1::SmsDeleted::InPart)
            error(SmsDeletion::DeletedInPart(keptParts));
        else if (deleted == Modulo1::SmsDeleted::None)
            error(Txt(112) + slotSuffix(slot));
    }
    Modulo1::CountSmsByStatus();
    Modulo1::HideWait();
    // The success sound only when every message moved, and the user did
    // not press Cancel meanwhile.
    if (moved == count && WaitWindow::CancelPressed()) {
        LostAnswers::TellDoneDespiteCancel(AllMovedDespiteCancelText);
    } else if (moved == count) {
        Modulo1::PlaySoundFile(Sound::OkWav);
    } else if (stop != OperationStop::Why::None || !refusedSelection.isEmpty()) {
        // One message for the stop: how many were not moved, those now in
        // both places or deleted from the phone in part, those of unknown
        // outcome, and the memory the phone would not select.
        QStringList told;
        if (const int notMoved = count - moved - unknown; notMoved > 0)
            told << StringTable::CountOfTotal(MessagesNotMovedText, MessageOfNotMovedText, notMoved, count);
        if (!inBoth.isEmpty())
            told << Txt(InBothText).arg(inBoth.join(QStringLiteral(", ")));
        if (!inPart.isEmpty())
            told << SmsDeletion::DeletedInPart(inPart);
        if (!refusedSelection.isEmpty())
            told << refusedSelection;
        lostAnswers.tellNotDone(told, stop);
    }
    return Outcome::Done;
}

} // namespace SmsMove
