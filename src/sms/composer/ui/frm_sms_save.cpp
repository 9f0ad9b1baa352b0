// The composer's Save button: the message kept without being sent, stored
// in the phone as an unsent message, put into the disk archive, or put in
// the place of the stored message the composer was opened to change.
#include "sms/composer/ui/frm_sms.h"

#include "core/app_settings.h"
#include "core/debug_log.h"
#include "core/string_table.h"
#include "link/link_state.h"
#include "platform/user_prompts.h"
#include "platform/vb.h"
#include "sms/archive_additions.h"
#include "sms/sms_storing.h"
#include "sms/sms_table.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>

void frmSMS::pSalva_Click()
{
    QString prepared;
    QString validity;
    if (!checkBeforeKeeping(prepared, validity))
        return;
    const bool statusReport = chkRicevuta->isChecked();
    const QString dcs = dataCoding();
    const QString savedText = prepared + SmsSignature;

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
        // Replacing an archived message needs the archive's own deletion of
        // the old entry, which comes with the SMS archive; until then
        // nothing is written, so no second copy appears.
        Debug::LogDebug(QStringLiteral("Composer: changing an archived message needs the SMS archive"));
        return;
    }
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
    switch (Prompts::MsgBox(Txt(392) + QStringLiteral("\r\n") + Txt(393), Prompts::Buttons::YesNoCancel,
                            Prompts::Icon::Critical, boxTitle())) {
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
