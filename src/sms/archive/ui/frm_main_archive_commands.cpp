// The main window's SMS commands of the archive: the edit and reply states
// of the selected message, moving phone messages into an archive, opening
// a stored message in the composer, and the message pane's number tooltip.
#include "shell/ui/frm_main.h"

#include "core/app_settings.h"
#include "core/string_table.h"
#include "link/link_state.h"
#include "platform/vb.h"
#include "shell/list_rules.h"
#include "sms/archive/archive_tables.h"
#include "sms/archive/sms_command_states.h"
#include "sms/archive/sms_move.h"
#include "sms/composer/ui/frm_sms.h"
#include "sms/ems.h"
#include "sms/sms_detail_view.h"
#include "sms/sms_list_rows.h"
#include "sms/sms_table.h"
#include "sms/ui/sms_list.h"

#include <QAction>
#include <QCheckBox>
#include <QFont>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTextCursor>
#include <QTextEdit>
#include <QTreeWidget>

void frmMain::SetCmdSMS()
{
    // 1. A selected row loses its bold mark (the message's status stays),
    // and keeps it off when the list shows the message again.
    QTreeWidgetItem *row = currentRow();
    if (row && row->font(0).bold()) {
        for (int c = 0; c < List1->columnCount(); ++c) {
            QFont font = row->font(c);
            font.setBold(false);
            row->setFont(c, font);
        }
        if (SmsPageFolder < SmsListPage::ArchivePageFolder)
            if (const std::optional<int> slot = Shell::numericValueOf(row->text(0)))
                SmsSeen.insert(SmsList::messageIdentity(*slot));
    }
    // 2 to 5. The archives switch edit and reply by the selected message.
    const std::optional<SmsCommandStates::EditReply> states =
        SmsCommandStates::ForSelection(selectedTag(), columnText(row, 1));
    if (!states)
        return;
    toolbarButton(ToolbarKey::pEditSMS)->setEnabled(states->edit);
    menuItem(QStringLiteral("mnuSMSEdit"))->setEnabled(states->edit);
    menuItem(QStringLiteral("popSEdit"))->setEnabled(states->edit);
    toolbarButton(ToolbarKey::pRispondiSMS)->setEnabled(states->reply);
    menuItem(QStringLiteral("mnuSMSRis"))->setEnabled(states->reply);
    menuItem(QStringLiteral("popSReply"))->setEnabled(states->reply);
}

void frmMain::SpostaSMS(qint16 target)
{
    const SmsMove::Target where = target == 0 ? SmsMove::Target::DiskArchive : SmsMove::Target::PhoneArchive;
    SmsMove::LoadTarget(where);
    if (currentRowIndex() <= 0)
        return;
    QList<int> phoneSlots;
    for (int i = 0; i < List1->topLevelItemCount(); ++i) {
        const QTreeWidgetItem *item = List1->topLevelItem(i);
        if (!item->isSelected())
            continue;
        // A row without a number (the unavailable row) stands for no message.
        if (const std::optional<int> slot = Shell::numericValueOf(item->text(0)); slot && *slot >= 1)
            phoneSlots << *slot;
    }
    if (SmsMove::Move(phoneSlots, where) != SmsMove::Outcome::Done)
        return;
    // The page shown again from memory.
    QString key = selectedKey();
    if (SmsPageFolder < SmsListPage::ArchivePageFolder) {
        quint8 code = SmsPageFolder;
        ShowSMS(code);
    } else if (SmsPageFolder < 20) {
        ShowSMSArchive(key);
    } else {
        ShowSMSArchiveMobile(key);
    }
}

void frmMain::EditSMS()
{
    QTreeWidgetItem *row = currentRow();
    const QString key = selectedKey();
    const QString tag = selectedTag();
    const bool archive =
        SmsDetail::OriginOfTag(tag) == OriginDiskArchive || SmsDetail::OriginOfTag(key) == OriginDiskArchive;
    const bool phone = key == u"SMS_OUT" || key == u"SMS_NOOUT";
    // Received messages, the phone-side archive and the other pages are not
    // changed here.
    if (!row || (!archive && !phone))
        return;
    const QString rowText = row->text(0);
    const int index = int(vb::ValInt(rowText));
    const int origin = archive ? OriginDiskArchive : OriginSmsTable;
    const SmsRecord *record = Modulo1::SmsRecordAt(origin, index);
    if (!record || (archive && record->Stato == 1))
        return;
    const QString number = record->Numero;
    QString text = Modulo1::SmsDisplayText(index, origin);
    // The line the composer appended when the message was kept is appended
    // again when it is kept anew: it is no part of the text to change.
    if (!SmsSignature.isEmpty() && text.endsWith(SmsSignature))
        text.chop(SmsSignature.size());
    text.replace(u'\n', QStringLiteral("\r\n"));
    const QString file = archive ? DiskArchive.element(index)->File : QString();

    frmSMS::Open(
        [&](frmSMS &composer) {
            composer.txtNum->setText(number);
            composer.presetText(text);
            composer.setOpening(archive ? ComposerMode::EditArchive : ComposerMode::EditPhone, rowText);
            if (archive)
                composer.labPath->setText(file);
            else
                composer.pInvia->setEnabled(true);
            composer.setWindowTitle(Txt(300));
        },
        true);
    AggiornaVis();
}

void frmMain::txtSMS_MouseDown()
{
    txtSMS->setToolTip(QString());
}

void frmMain::txtSMS_MouseUp()
{
    const QString tip = SmsCommandStates::NumberTooltip(txtSMS->textCursor().selectedText());
    if (!tip.isEmpty())
        txtSMS->setToolTip(tip);
}
