#include "sms/archive/sms_move.h"

#include "core/desktop_services.h"
#include "core/model_tables.h"
#include "core/string_table.h"
#include "link/lost_answers.h"
#include "link/wait_window.h"
#include "platform/sound.h"
#include "platform/user_prompts.h"
#include "sms/archive/archive_copies.h"
#include "sms/archive/archive_loading.h"
#include "sms/archive/archive_read_back.h"
#include "sms/archive/archive_tables.h"
#include "sms/archive/old_archive.h"
#include "sms/ems.h"
#include "sms/sms_storing.h"
#include "sms/sms_table.h"

namespace SmsMove {

namespace {

const QString CrLf2 = QStringLiteral("\r\n\r\n");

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
        if (phone)
            Modulo1::ShowWait(Modulo1::DefaultWaitMessage, false);
        if (!copied(slot, target)) {
            if (phone)
                Modulo1::HideWait();
            error(Txt(435));
            return Outcome::Stopped;
        }
        if (!Modulo1::DeleteSmsOnPhone(slot, true)) {
            if (!LostAnswers::AnyUnknown())
                error(Txt(112));
            if (phone)
                Modulo1::HideWait();
            return Outcome::Stopped;
        }
        Modulo1::PlaySoundFile(Sound::OkWav);
        markEmpty(slot, target);
        // The counts follow the table: a long message frees several phoneSlots.
        Modulo1::CountSmsByStatus();
        if (phone)
            Modulo1::HideWait();
        return Outcome::Done;
    }

    const QString question = Txt(436) + QString::number(phoneSlots.size()) + Txt(238) + u' ' + where;
    if (Prompts::MsgBox(question, Prompts::Buttons::YesNo, Prompts::Icon::Question, Txt(434)) != Prompts::Yes)
        return Outcome::Declined;
    Modulo1::ShowWait(Modulo1::DefaultWaitMessage, false);
    int moved = 0;
    for (int slot : phoneSlots) {
        if (phone)
            Modulo1::SetWaitMessage(Txt(363));
        if (!copied(slot, target)) {
            error(Txt(435) + slotSuffix(slot));
            continue;
        }
        // The wait window is up already: the other parts of a long message
        // are deleted under it, not under one of their own that would close it.
        if (!Modulo1::DeleteSmsOnPhone(slot, false)) {
            if (!LostAnswers::AnyUnknown())
                error(Txt(112) + slotSuffix(slot));
            continue;
        }
        markEmpty(slot, target);
        ++moved;
    }
    Modulo1::CountSmsByStatus();
    // The success sound only when every message moved.
    if (moved == phoneSlots.size())
        Modulo1::PlaySoundFile(Sound::OkWav);
    Modulo1::HideWait();
    return Outcome::Done;
}

} // namespace SmsMove
