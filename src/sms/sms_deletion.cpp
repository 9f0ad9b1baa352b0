#include "sms/sms_deletion.h"

#include "core/debug_log.h"
#include "core/desktop_services.h"
#include "core/model_tables.h"
#include "core/string_table.h"
#include "link/link_state.h"
#include "link/lost_answers.h"
#include "link/operation_stops.h"
#include "link/selection_refusals.h"
#include "link/wait_window.h"
#include "platform/sound.h"
#include "platform/user_prompts.h"
#include "sms/archive/archive_deletion.h"
#include "sms/ems.h"
#include "sms/sms_detail_view.h"
#include "sms/sms_storing.h"
#include "sms/sms_table.h"

namespace SmsDeletion {

namespace {

const QString CrLf2 = QStringLiteral("\r\n\r\n");
// How much of a message not deleted names it in the box.
constexpr int KeptTextChars = 60;
// "%1 of the %2 messages were not deleted: the phone keeps them." and its
// singular.
constexpr int MessagesNotDeletedText = 900;
constexpr int MessageOfNotDeletedText = 1715;

QString questionEnd(int origin)
{
    switch (origin) {
    case OriginDiskArchive: return Txt(213);
    case OriginFlexArchive: return Txt(110);
    default: return Txt(111);
    }
}

// A deletion of one of several messages that the phone did not make whole,
// told at once: with the memory it refused to select when that stopped it.
void notDeleted(Modulo1::SmsDeleted deleted, const QList<int> &keptParts)
{
    const QString text = deleted == Modulo1::SmsDeleted::InPart ? DeletedInPart(keptParts) : Txt(112);
    Prompts::MsgBox(SelectionRefusals::WithText(text), Prompts::Buttons::Ok, Prompts::Icon::Critical, Modulo1::AppName());
}

// The phone's memories: one message with its own wait window for the other
// parts of a long message; several under one wait window, each failure
// reported and the others still deleted. A deletion whose answer was lost
// (Cancel pressed while it was on its way included) is read back at its
// place, and a late answer counts; what could not be read back is told in
// the one message at the end.
void deleteOnPhone(const QList<int> &phoneSlots)
{
    if (phoneSlots.size() == 1) {
        const int slot = phoneSlots.first();
        LostAnswers::HeldTelling lostAnswers;
        // The deleted message's object left EmsObjects empty: the list's
        // compaction (Modulo1.CompactSmsObjects) comes with the archive's
        // grouping and changes nothing that is shown.
        QList<int> keptParts;
        const Modulo1::SmsDeleted done = Modulo1::DeleteStoredSms(slot, true, &keptParts);
        if (TellDeletionOfOne(done, keptParts, {}, {Txt(112)}, lostAnswers, LostAnswers::DeletedDespiteCancelText))
            Modulo1::PlaySoundFile(Sound::OkWav);
        return;
    }
    Modulo1::ShowWait(Modulo1::DefaultWaitMessage, true);
    LostAnswers::HeldTelling lostAnswers;
    const int count = int(phoneSlots.size());
    int deleted = 0;
    int kept = 0; // not deleted: refused, or left by a stop
    QList<int> inPart; // the parts kept of those deleted only in part
    OperationStop::Why stop = OperationStop::Why::None;
    QString refusedSelection; // the memory the phone would not select, named
    for (int k = 0; k < count; ++k) {
        // After Cancel the messages still to come are not asked for.
        if (WaitWindow::CancelPressed()) {
            kept += count - k;
            stop = OperationStop::Why::Cancelled;
            break;
        }
        // The wait window is already up: the parts of a long message are
        // deleted under it rather than under one of their own, which would
        // close it for the messages still to come.
        const int slot = phoneSlots.at(k);
        QList<int> keptParts;
        const Modulo1::SmsDeleted done = Modulo1::DeleteStoredSms(slot, false, &keptParts);
        if (done == Modulo1::SmsDeleted::Whole) {
            ++deleted;
            continue;
        }
        // One whose outcome is unknown is told at the end; the others are
        // kept, whole or in part.
        if (done == Modulo1::SmsDeleted::None)
            ++kept;
        else if (done == Modulo1::SmsDeleted::InPart)
            inPart << keptParts;
        // A memory the phone would not select: nothing more is asked of
        // it (the next delete would meet the same refusal, or act on the
        // memory the phone has selected instead).
        if (SelectionRefusals::Any()) {
            refusedSelection = SelectionRefusals::Text();
            kept += count - k - 1;
            break;
        }
        // Cancel (its deletion read back or not), a lost link or silence:
        // the messages still to come stay, and the user reads at the end
        // how many, and why.
        stop = WaitWindow::CancelPressed() ? OperationStop::Why::Cancelled : OperationStop::OfLastCommand();
        if (stop != OperationStop::Why::None) {
            kept += count - k - 1;
            break;
        }
        if (done != Modulo1::SmsDeleted::Unknown)
            notDeleted(done, keptParts);
    }
    Modulo1::HideWait();
    // The success sound only when every message went; a stop is told in
    // one message: how many were not deleted, those deleted in part, what
    // could not be read back, and why.
    QStringList told;
    if (kept > 0)
        told << StringTable::CountOfTotal(MessagesNotDeletedText, MessageOfNotDeletedText, kept, count);
    if (!inPart.isEmpty() && (stop != OperationStop::Why::None || !refusedSelection.isEmpty()))
        told << DeletedInPart(inPart);
    if (deleted == count && WaitWindow::CancelPressed())
        LostAnswers::TellDeletedDespiteCancel(true);
    else if (deleted == count)
        Modulo1::PlaySoundFile(Sound::OkWav);
    else if (!refusedSelection.isEmpty())
        lostAnswers.tellNotDone(told << QStringLiteral("\n") + refusedSelection, OperationStop::Why::None);
    else if (stop != OperationStop::Why::None)
        lostAnswers.tellNotDone(told, stop);
}

// The disk archive: every message marked (a long message with all its
// parts), then one pass deletes their files.
void deleteInDiskArchive(const QList<int> &indexes)
{
    for (int index : indexes)
        Modulo1::MarkDiskSmsDeleted(index);
    QList<int> kept;
    if (Modulo1::DeleteArchivedSmsFiles(&kept)) {
        Modulo1::PlaySoundFile(Sound::OkWav);
        return;
    }
    // A file the system would not delete: its message stays listed, and
    // the user reads which.
    QString text = Txt(112);
    for (int index : kept)
        text += CrLf2 + Modulo1::SmsDisplayText(index, OriginDiskArchive).left(KeptTextChars);
    Prompts::MsgBox(text, Prompts::Buttons::Ok, Prompts::Icon::Critical, Modulo1::AppName());
}

// The phone-side archive: the same over OBEX; several messages under a wait
// window ("Deleting SMS"). A file the phone keeps is reported.
void deleteInPhoneArchive(const QList<int> &indexes)
{
    const bool several = indexes.size() > 1;
    if (several)
        Modulo1::ShowWait(Txt(449) + QStringLiteral(" SMS"), false);
    for (int index : indexes)
        Modulo1::MarkFlexSmsDeleted(index);
    if (Modulo1::DeleteFlexSmsFiles())
        Modulo1::PlaySoundFile(Sound::OkWav);
    else
        Prompts::MsgBox(Txt(26), Prompts::Buttons::Ok, Prompts::Icon::Critical, Modulo1::AppName());
    if (several)
        Modulo1::HideWait();
}

// The folder codes of the two archives' nodes, by store.
struct ArchiveFolder
{
    int origin;
    int folder;
};
constexpr ArchiveFolder ArchiveFolders[] = {{OriginDiskArchive, 3}, {OriginFlexArchive, 255}};

} // namespace

QString DeletedInPart(const QList<int> &keptSlots)
{
    QStringList named;
    for (int slot : keptSlots)
        named << QString::number(slot);
    return Txt(DeletedInPartText).arg(named.join(QStringLiteral(", ")));
}

bool TellDeletionOfOne(Modulo1::SmsDeleted deleted, const QList<int> &keptParts, const QStringList &notDone,
                       const QStringList &kept, LostAnswers::HeldTelling &lost, int tooLateText)
{
    const bool cancelled = WaitWindow::CancelPressed();
    if (deleted == Modulo1::SmsDeleted::Whole) {
        if (cancelled)
            LostAnswers::TellDoneDespiteCancel(tooLateText);
        return !cancelled;
    }
    QStringList told = notDone;
    if (deleted == Modulo1::SmsDeleted::None)
        told << kept;
    else if (deleted == Modulo1::SmsDeleted::InPart)
        told << DeletedInPart(keptParts);
    if (SelectionRefusals::Any())
        told << QStringLiteral("\n") + SelectionRefusals::Text();
    lost.tellNotDone(told, cancelled ? OperationStop::Why::Cancelled : OperationStop::OfLastCommand());
    return false;
}

int FolderOf(const QString &key, const QString &tag)
{
    // The Tag decides (every folder below the archive roots carries the
    // root's); a root's own key says the same.
    for (const QString &node : {tag, key})
        for (const ArchiveFolder &archive : ArchiveFolders)
            if (SmsDetail::OriginOfTag(node) == archive.origin)
                return archive.folder;
    if (key == u"SMS_OUT")
        return 1;
    if (key == u"SMS_NOOUT")
        return 2;
    return 0;
}

int OriginOfFolder(int folder)
{
    for (const ArchiveFolder &archive : ArchiveFolders)
        if (folder == archive.folder)
            return archive.origin;
    return OriginSmsTable;
}

QString OneQuestion(int index, int origin)
{
    return Txt(109) + CrLf2 + Modulo1::SmsDisplayText(index, origin) + CrLf2 + questionEnd(origin);
}

QString ManyQuestion(int count, int origin)
{
    return Txt(106) + u' ' + QString::number(count) + Txt(238) + u' ' + questionEnd(origin);
}

Outcome Delete(const QList<int> &indexes, int origin)
{
    QList<int> chosen = indexes;
    if (origin != OriginSmsTable) {
        // Only rows that stand for an archived message.
        chosen.clear();
        for (int index : indexes)
            if (Modulo1::SmsRecordAt(origin, index))
                chosen << index;
    } else if (!indexes.isEmpty() && !Connected) {
        notDeleted(Modulo1::SmsDeleted::None, {});
        return Outcome::Declined;
    }
    if (chosen.isEmpty())
        return Outcome::Declined;
    const QString question = chosen.size() == 1 ? OneQuestion(chosen.first(), origin)
                                                : ManyQuestion(int(chosen.size()), origin);
    if (Prompts::MsgBox(question, Prompts::Buttons::YesNo, Prompts::Icon::Question, Txt(108)) != Prompts::Yes)
        return Outcome::Declined;
    if (origin == OriginDiskArchive)
        deleteInDiskArchive(chosen);
    else if (origin == OriginFlexArchive)
        deleteInPhoneArchive(chosen);
    else
        deleteOnPhone(chosen);
    return Outcome::Done;
}

} // namespace SmsDeletion
