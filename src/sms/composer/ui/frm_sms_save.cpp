// The composer's Save button: the message kept without being sent, stored
// in the phone as an unsent message, put into the disk archive, or put in
// the place of the stored message the composer was opened to change.
#include "sms/composer/ui/frm_sms.h"

#include "core/app_settings.h"
#include "core/file_services.h"
#include "shell/ui/forms.h"
#include "shell/ui/frm_main.h"
#include "core/string_table.h"
#include "link/link_state.h"
#include "link/lost_answers.h"
#include "link/selection_refusals.h"
#include "platform/user_prompts.h"
#include "platform/vb.h"
#include "sms/archive/archive_deletion.h"
#include "sms/archive/archive_tables.h"
#include "sms/archive_additions.h"
#include "sms/sms_storing.h"
#include "sms/sms_table.h"

#include <QCheckBox>
#include <QTreeWidget>
#include <QLabel>
#include <QLineEdit>

void frmSMS::pSalva_Click()
{
    Keeping k;
    if (!checkBeforeKeeping(k))
        return;
    const QString savedText = k.prepared + SmsSignature;
    QString &validity = k.validity;
    const bool statusReport = k.statusReport;
    const QString &dcs = k.dcs;

    switch (Mode) {
    case ComposerMode::NewPhone:
        storeInPhone(savedText, validity, statusReport, dcs, true);
        return;
    case ComposerMode::NewArchive:
    case ComposerMode::Reply:
        saveInDiskArchive(savedText, validity, statusReport, dcs);
        return;
    case ComposerMode::EditPhone: {
        const QString key = selectedNodeKey();
        if (key != u"SMS_OUT" && key != u"SMS_NOOUT")
            return;
        const int slot = int(vb::ValInt(Tag));
        // The old message goes first (all its parts); the new one is stored
        // whatever the deletion answered, back into the memory it came from
        // when that has room.
        Modulo1::DeleteSmsOnPhone(slot, false);
        storeInPhone(savedText, validity, statusReport, dcs, slot <= SimSmsCapacity);
        return;
    }
    case ComposerMode::EditArchive:
        changeArchivedMessage(savedText, validity, statusReport, dcs);
        return;
    }
}

void frmSMS::changeArchivedMessage(const QString &savedText, QString &validity, bool statusReport, const QString &dcs)
{
    // The new message is written first, into the default folder for
    // outgoing messages; only once it is there does the old one go, so a
    // failed write loses nothing and a second try replaces the same entry.
    const int old = int(vb::ValInt(Tag));
    QString folder;
    if (!Modulo1::ArchiveComposedSms(savedText, txtNum->text(), validity, statusReport, dcs, 1, 2, folder)) {
        hide();
        Prompts::MsgBox(Txt(396), Prompts::Buttons::Ok, Prompts::Icon::Critical, boxTitle());
        showAgain();
        return;
    }
    int added = LastResult.toInt();
    if (Modulo1::MarkDiskSmsDeleted(old)) {
        // The entries removed before the new one move it down.
        int removedBefore = 0;
        for (int i = 1; i < added; ++i) {
            const SmsArchiveEntry *entry = DiskArchive.element(i);
            if (entry && entry->Indice == -1)
                ++removedBefore;
        }
        Modulo1::DeleteArchivedSmsFiles();
        added -= removedBefore;
    }
    LastResult = added;
    Prompts::MsgBox(Txt(395), Prompts::Buttons::Ok, Prompts::Icon::Information, boxTitle());
    hide();
    // The old message's folder shown again, the new entry shown when it is
    // listed there.
    if (Forms::isLoaded<frmMain>()) {
        frmMain *main = Forms::instance<frmMain>();
        QString folder = Modulo1::FolderOfPath(labPath->text());
        main->ShowSMSArchive(folder);
        if (added >= 0) {
            const QString rowText = QStringLiteral("%1").arg(added, int(Tag.size()), 10, QLatin1Char('0'));
            if (QTreeWidgetItem *row = main->List1->findItems(rowText, Qt::MatchExactly, 0).value(0)) {
                main->List1->scrollToItem(row);
                main->ShowSMSTxt(added, false);
            }
        }
    }
    close();
}

void frmSMS::storeInPhone(const QString &savedText, QString &validity, bool statusReport, const QString &dcs,
                          bool toSim)
{
    if (Modulo1::StoreComposedSms(savedText, txtNum->text(), validity, statusReport, dcs, 2, toSim)) {
        hide();
        Prompts::MsgBox(Txt(391) + LastResult.toString(), Prompts::Buttons::Ok, Prompts::Icon::Information,
                        boxTitle());
        close();
        return;
    }
    hide();
    // A store whose outcome is unknown was told as such: it is not called an error.
    // A memory the phone refused to select is named.
    const QString question = LostAnswers::AnyUnknown()
        ? Txt(393)
        : SelectionRefusals::WithText(Txt(392)) + QStringLiteral("\r\n") + Txt(393);
    switch (Prompts::MsgBox(question, Prompts::Buttons::YesNoCancel, Prompts::Icon::Critical, boxTitle())) {
    case Prompts::Yes:
        saveInDiskArchive(savedText, validity, statusReport, dcs);
        return;
    case Prompts::No:
        showAgain();
        return;
    default:
        close();
        return;
    }
}

void frmSMS::saveInDiskArchive(const QString &savedText, QString &validity, bool statusReport, const QString &dcs)
{
    QString folder = selectedNodeKey();
    if (Modulo1::ArchiveComposedSms(savedText, txtNum->text(), validity, statusReport, dcs, 1, 2, folder)) {
        Prompts::MsgBox(Txt(395), Prompts::Buttons::Ok, Prompts::Icon::Information, boxTitle());
        hide();
        close();
        return;
    }
    hide();
    Prompts::MsgBox(Txt(396), Prompts::Buttons::Ok, Prompts::Icon::Critical, boxTitle());
    showAgain();
}
