// The main window's SMS commands that open the composer (a new message, a
// reply), the sending of a stored message from the phone's storage, and
// the distribution-list editor.
#include "shell/ui/frm_main.h"

#include "core/model_tables.h"
#include "core/string_table.h"
#include "link/link_state.h"
#include "phonebook/name_lookups.h"
#include "platform/user_prompts.h"
#include "platform/vb.h"
#include "shell/detail_labels.h"
#include "sms/composer/ui/frm_list_d.h"
#include "sms/composer/ui/frm_sms.h"
#include "sms/ems.h"
#include "sms/sms_detail_view.h"
#include "sms/sms_sending.h"
#include "sms/sms_table.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTreeWidget>

#include <optional>

namespace {

// Picked number handed over by the number picker.
constexpr int HandedOverNumber = -2;

bool isPhoneSmsFolder(const QString &key)
{
    return key == u"SMS_IN" || key == u"SMS_OUT" || key == u"SMS_NOOUT";
}

} // namespace

void frmMain::InviaSMS(bool fromRow, bool archiveAllowed, int labelIndex, const QString &number)
{
    const bool archiveContext =
        (SmsDetail::OriginOfTag(selectedTag()) == OriginDiskArchive && archiveAllowed) || !Connected;

    // The recipient; a later source overwrites an earlier one.
    std::optional<QString> recipient;
    const QString rowNumber = columnText(currentRow(), 2);
    if (fromRow)
        recipient = rowNumber;
    if (labelIndex >= 0 && labelIndex < int(labRI.size()))
        recipient = Shell::detailLabelNumber(labRI[size_t(labelIndex)]->text());
    if (labelIndex == HandedOverNumber)
        recipient = !number.isEmpty() ? number : !rowNumber.isEmpty() ? rowNumber : QStringLiteral("???");

    frmSMS::Open([&](frmSMS &composer) {
        if (archiveContext) {
            composer.setOpening(ComposerMode::NewArchive);
            composer.setWindowTitle(Txt(247));
        } else {
            composer.setOpening(ComposerMode::NewPhone);
            composer.setWindowTitle(Txt(248));
            composer.pInvia->setEnabled(true);
        }
        if (recipient)
            composer.txtNum->setText(*recipient);
    });
    AggiornaVis();
}

void frmMain::RispondiSMS()
{
    // The reply commands are offered for a selected message only.
    QTreeWidgetItem *row = currentRow();
    if (!row)
        return;
    const int origin = SmsDetail::OriginOfTag(selectedTag());
    const int index = int(vb::ValInt(columnText(row, 1)));
    const SmsRecord *record = Modulo1::SmsRecordAt(origin, index);
    if (!record)
        return;
    const QString sender = record->Numero;
    const QString text = Modulo1::SmsDisplayText(index, origin);

    frmSMS::Open(
        [&](frmSMS &composer) {
            composer.setOpening(ComposerMode::Reply);
            composer.txtNum->setText(sender);
            composer.presetText(text);
            composer.optLD[0]->setEnabled(false);
            composer.optLD[1]->setEnabled(false);
            composer.setWindowTitle(Txt(249));
        },
        true);
}

void frmMain::ShowListD()
{
    frmListD::Open(this);
}

bool frmMain::InviaSMSdaTel()
{
    // Only a message of the phone's own folders is in its storage: the row
    // numbers of the archive folders are not table slots.
    if (!isPhoneSmsFolder(selectedKey()))
        return false;
    QTreeWidgetItem *row = currentRow();
    if (!row)
        return false;
    const int slot = int(vb::ValInt(columnText(row, 1)));
    const SmsRecord *record = Modulo1::SmsRecordAt(OriginSmsTable, slot);
    if (!record)
        return false;
    const QString breaks = QStringLiteral("\r\n\r\n");
    const QString question = Txt(275) + breaks + Modulo1::SmsDisplayText(slot, OriginSmsTable) + breaks + Txt(276)
                             + Modulo1::FindNameByNumber(record->Numero, 0) + QStringLiteral(" ?");
    if (Prompts::MsgBox(question, Prompts::Buttons::YesNo, Prompts::Icon::Question, Txt(277)) != Prompts::Yes)
        return false;
    const QString title = Modulo1::AppNameOf(PhoneModel);
    if (Modulo1::SendSmsFromMemory(slot)) {
        Prompts::MsgBox(Txt(279), Prompts::Buttons::Ok, Prompts::Icon::Information, title);
        Aggiorna();
        return true;
    }
    // An answer lost: the phone may have sent it (the table is marked to
    // be read again), and the user reads that the outcome is unknown.
    Modulo1::TellNotSent(280, title);
    return false;
}
