#include "sms/sms_copy_table.h"

#include "core/desktop_services.h"
#include "core/model_tables.h"
#include "core/string_table.h"
#include "link/link_state.h"
#include "link/lost_answers.h"
#include "link/selection_refusals.h"
#include "link/wait_window.h"
#include "platform/main_window_display.h"
#include "platform/sound.h"
#include "platform/user_prompts.h"
#include "sms/archive/archive_copies.h"
#include "sms/archive/archive_loading.h"
#include "sms/archive/archive_tables.h"
#include "sms/archive/long_sms_grouping.h"
#include "sms/archive/old_archive.h"
#include "sms/ems.h"
#include "sms/sms_reader.h"
#include "sms/sms_table.h"

namespace {

constexpr int SaveMessageKey = 268;      // "Save message: "
constexpr int ConfirmTitleKey = 270;     // "Confirm writing"
constexpr int NotSavedKey = 272;         // "Message not saved."
constexpr int SaveCountKey = 432;        // "Save "
constexpr int MessagesKey = 238;         // " messages"
constexpr int ToSimKey = 269;            // "to SIM?"
constexpr int InDiskArchiveKey = 211;    // "in disk archive?"
constexpr int InArchiveKey = 274;        // "in archive?"
constexpr int WaitTextKey = 363;         // "Communication with phone..."

struct Route
{
    SmsOrigin source;
    SmsOrigin target;
    int questionEnd;
    // Several messages: the wait window shows over the whole loop; each
    // message is asked for again (the main window disabled for its copy).
    bool waitWindow;
    bool askEach;
};

Route routeOf(SmsCopies::Transfer transfer)
{
    switch (transfer) {
    case SmsCopies::Transfer::DiskToPhone: return {OriginDiskArchive, OriginSmsTable, ToSimKey, true, false};
    case SmsCopies::Transfer::FlexToPhone: return {OriginFlexArchive, OriginSmsTable, ToSimKey, false, true};
    case SmsCopies::Transfer::PhoneToDisk: return {OriginSmsTable, OriginDiskArchive, InDiskArchiveKey, false, false};
    case SmsCopies::Transfer::DiskToFlex: return {OriginDiskArchive, OriginFlexArchive, InArchiveKey, true, false};
    case SmsCopies::Transfer::PhoneToFlex: return {OriginSmsTable, OriginFlexArchive, InArchiveKey, true, false};
    case SmsCopies::Transfer::FlexToDisk: return {OriginFlexArchive, OriginDiskArchive, InDiskArchiveKey, false, false};
    case SmsCopies::Transfer::None: break;
    }
    return {OriginSmsTable, OriginSmsTable, 0, false, false};
}

void prepare(SmsCopies::Transfer transfer)
{
    switch (transfer) {
    case SmsCopies::Transfer::FlexToPhone:
        if (!SmsTableLoaded)
            Modulo1::ReadSmsMemory();
        break;
    case SmsCopies::Transfer::PhoneToDisk:
        if (!DiskArchiveLoaded) {
            Modulo1::LoadOldArchive();
            Modulo1::LoadDiskArchive();
        }
        break;
    case SmsCopies::Transfer::PhoneToFlex:
        if (!FlexArchiveLoaded)
            Modulo1::LoadFlexArchive();
        break;
    case SmsCopies::Transfer::FlexToDisk:
        if (!DiskArchiveLoaded)
            Modulo1::LoadDiskArchive();
        break;
    default:
        break;
    }
}

bool copy(SmsCopies::Transfer transfer, int index)
{
    // What came of an earlier copy says nothing about this one.
    LostAnswers::Begin();
    QString defaultFolder;
    bool phoneOnly = false;   // the SIM takes the copy when it has room for every part
    switch (transfer) {
    case SmsCopies::Transfer::DiskToPhone: return Modulo1::CopySmsDiskToPhone(index, phoneOnly);
    case SmsCopies::Transfer::FlexToPhone: return Modulo1::CopySmsFlexToPhone(index, phoneOnly);
    case SmsCopies::Transfer::PhoneToDisk: return Modulo1::CopySmsPhoneToDisk(index, defaultFolder);
    case SmsCopies::Transfer::DiskToFlex: return Modulo1::CopySmsDiskToFlex(index, defaultFolder);
    case SmsCopies::Transfer::PhoneToFlex: return Modulo1::CopySmsPhoneToFlex(index, defaultFolder);
    case SmsCopies::Transfer::FlexToDisk: return Modulo1::CopySmsFlexToDisk(index, defaultFolder);
    case SmsCopies::Transfer::None: break;
    }
    return false;
}

bool confirmed(const QString &question)
{
    return Prompts::MsgBox(question, Prompts::Buttons::YesNo, Prompts::Icon::Question, Txt(ConfirmTitleKey))
           == Prompts::Yes;
}

bool askOne(const Route &route, int index)
{
    return confirmed(Txt(SaveMessageKey) + QStringLiteral("\r\n\r\n") + Modulo1::SmsDisplayText(index, route.source)
               + QStringLiteral("\r\n\r\n") + Txt(route.questionEnd));
}

// A copy that did not go; one into the phone's memories whose outcome is
// unknown was told as such already.
void reportFailure()
{
    if (LostAnswers::AnyUnknown())
        return;
    Prompts::MsgBox(SelectionRefusals::WithText(Txt(NotSavedKey)), Prompts::Buttons::Ok, Prompts::Icon::Critical,
                    Modulo1::AppNameOf(PhoneModel));
}

// The long messages of the target store grouped again. The phone's
// memories take each part into the first object of its reference, so they
// are joined again in place; an archive is grouped only from nothing (a
// second pass would give every long message a second object).
void regroup(SmsOrigin target)
{
    if (target == OriginSmsTable)
        Modulo1::JoinLongSmsParts(target);
    else
        Modulo1::RebuildSmsLists();
}

} // namespace

namespace SmsCopies {

SmsCopies::Transfer TransferFor(int target, const QString &tag, const QString &key)
{
    const bool diskKey = key.startsWith(QLatin1String("SMS_ARC"));
    const bool flexKey = key.startsWith(QLatin1String("SMS_MMC"));
    switch (target) {
    case 0:
        if (tag == u"SMS_ARC")
            return SmsCopies::Transfer::DiskToPhone;
        if (tag == u"SMS_MMC")
            return SmsCopies::Transfer::FlexToPhone;
        if (diskKey)
            return SmsCopies::Transfer::DiskToPhone;
        if (flexKey)
            return SmsCopies::Transfer::FlexToPhone;
        return SmsCopies::Transfer::PhoneToDisk;
    case 1:
        if (diskKey || tag == u"SMS_ARC")
            return SmsCopies::Transfer::DiskToFlex;
        // A folder of the phone-side archive: its messages are there already
        // (its row numbers are no slots of the phone's memories).
        if (flexKey || tag.startsWith(QLatin1String("SMS_MMC")))
            return SmsCopies::Transfer::None;
        return SmsCopies::Transfer::PhoneToFlex;
    case 2:
        return tag.startsWith(QLatin1String("SMS_MMC")) ? SmsCopies::Transfer::FlexToDisk : SmsCopies::Transfer::None;
    default:
        return SmsCopies::Transfer::None;
    }
}

void Run(SmsCopies::Transfer transfer, const std::function<QList<int>()> &selection)
{
    if (transfer == SmsCopies::Transfer::None)
        return;
    const Route route = routeOf(transfer);
    prepare(transfer);
    const QList<int> indexes = selection ? selection() : QList<int>();
    if (indexes.isEmpty())
        return;

    if (indexes.size() == 1) {
        if (!askOne(route, indexes.first()))
            return;
        if (copy(transfer, indexes.first())) {
            regroup(route.target);
            Modulo1::PlaySoundFile(Sound::OkWav);
        } else {
            reportFailure();
        }
        return;
    }

    if (!confirmed(Txt(SaveCountKey) + u' ' + QString::number(indexes.size()) + Txt(MessagesKey) + u' '
             + Txt(route.questionEnd)))
        return;
    if (route.waitWindow) {
        WaitOwner = 0;
        Modulo1::ShowWait(Modulo1::DefaultWaitMessage, false);
    }
    int copied = 0;
    bool anyFailed = false;
    for (const int index : indexes) {
        if (route.askEach) {
            if (!askOne(route, index))
                continue;
            MainWindowDisplay::current().setEnabled(false);
        } else if (route.waitWindow && route.target == OriginFlexArchive) {
            Modulo1::SetWaitMessage(Txt(WaitTextKey));
        }
        if (copy(transfer, index)) {
            ++copied;
        } else {
            anyFailed = true;
            reportFailure();
        }
        if (route.askEach)
            MainWindowDisplay::current().setEnabled(true);
    }
    regroup(route.target);
    // The success sound when every message the user let go was copied (a
    // message declined is no failure), and at least one was.
    if (!anyFailed && copied > 0)
        Modulo1::PlaySoundFile(Sound::OkWav);
    if (route.waitWindow)
        Modulo1::HideWait();
}

} // namespace SmsCopies
