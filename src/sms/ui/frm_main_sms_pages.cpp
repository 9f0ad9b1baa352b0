// The main window's SMS pages: the list of a folder of the phone's
// messages (ShowSMS), which hands the two archives over to their own
// pages, and the summary of every folder and store (ShowSMSInfo).
#include "shell/ui/column_fit.h"
#include "shell/ui/frm_main.h"

#include "core/app_settings.h"
#include "core/model_tables.h"
#include "core/string_table.h"
#include "link/link_state.h"
#include "link/operation_stops.h"
#include "phonebook/phonebook_reader.h"
#include "phonebook/phonebook_store.h"
#include "platform/user_prompts.h"
#include "shell/ui/page_list.h"
#include "shell/view_code.h"
#include "sms/archive/archive_loading.h"
#include "sms/archive/archive_tables.h"
#include "sms/archive/old_archive.h"
#include "sms/sms_list_rows.h"
#include "sms/sms_reader.h"
#include "sms/sms_summary_rows.h"
#include "sms/sms_table.h"
#include "sms/ui/sms_list.h"

#include <QAction>
#include <QLabel>
#include <QTextEdit>
#include <QTreeWidget>

#include <algorithm>

namespace {

bool startsWith7(const QString &text, const char *prefix)
{
    return text.left(7) == QLatin1String(prefix);
}

const char *nodeOfFolder(int code)
{
    switch (code) {
    case SmsListPage::Received: return "SMS_IN";
    case SmsListPage::Sent: return "SMS_OUT";
    default: return "SMS_NOOUT";
    }
}

} // namespace

void frmMain::beginSmsListPage(quint8 folderCode, int columnsOf)
{
    // 1. The page protocol.
    CurrentView = ViewSMS;
    SmsPageFolder = folderCode;
    Form_Resize();
    HideButtons();

    // 2. Toolbar: refresh and the message commands, all off for now.
    for (int i : {ToolbarKey::pAggiorna, ToolbarKey::pNuovoSMS, ToolbarKey::pSalvaSMS, ToolbarKey::pSpostaSMS,
                  ToolbarKey::pEditSMS, ToolbarKey::pEliminaSMS, ToolbarKey::pStampaSMS}) {
        toolbarButton(i)->setEnabled(false);
        toolbarButton(i)->setVisible(true);
    }
    toolbarButton(ToolbarKey::pInviaSMS2)->setEnabled(false);

    // 3, 4. The list and its columns; the selection stays marked while
    // the focus is elsewhere (the message under the list is the selected one).
    List1->setVisible(true);
    PageList::showSelectionWithoutFocus(List1, true);
    PageList::setColumns(List1, SmsList::columns(columnsOf, AppSettings.smsColW));

    // 6. The message box under the list (placed by the layout), empty.
    txtSMS->clear();
    txtSMS->setVisible(true);
}

bool frmMain::smsFolderListedHere(quint8 code)
{
    // What the page shows: the archives have pages of their own (the page
    // dispatch runs them once they are part of the program).
    const QString key = selectedKey();
    const QString tag = selectedTag();
    if (Connected) {
        if (startsWith7(key, "SMS_ARC") || startsWith7(tag, "SMS_ARC")) {
            runPage(Shell::pageCall(Page::ShowSMSArchive, 0, key));
            return false;
        }
        if (startsWith7(key, "SMS_MMC") || startsWith7(tag, "SMS_MMC")) {
            runPage(Shell::pageCall(Page::ShowSMSArchiveMobile, 0, key));
            return false;
        }
        // What the table lacks is unavailable until the user refreshes the
        // page: with a silent phone, and after a read that brought nothing
        // (never a folder of no messages).
        const auto unavailable = [this] {
            SmsList::addUnavailableRow(List1);
            sbarPanel(5)->setText(Txt(81));
            toolbarButton(ToolbarKey::pAggiorna)->setEnabled(true);
            return false;
        };
        if (!SmsTableLoaded && !pageReachesPhone() && code <= SmsListPage::Unsent)
            return unavailable();
        // A read that stopped (Cancel, silence, the link lost, the line
        // check refused) was told: the phonebook is not offered on top.
        bool readStopped = false;
        if (!SmsTableLoaded && pageMayRead()) {
            Modulo1::ReadSmsMemory();
            readStopped = !SmsTableLoaded && OperationStop::Stopped();
        }
        const bool nothingArrived
            = std::none_of(SmsTable.cbegin() + 1, SmsTable.cend(), [](const SmsRecord &r) { return r.inUse(); });
        if (readStopped && code <= SmsListPage::Unsent && nothingArrived)
            return unavailable();
        if (!PbLoaded[MemorySim] && !readStopped && pageMayRead())
            SmsList::offerPhonebookRead();
    } else if (!SmsTableLoaded) {
        if (code <= SmsListPage::Unsent) {
            SmsList::addUnavailableRow(List1);
            sbarPanel(5)->setText(Txt(81));
            return false;
        }
        runPage(Shell::pageCall(Page::ShowSMSArchive, 0, key));
        return false;
    }
    if (code == SmsListPage::DiskArchive) {
        runPage(Shell::pageCall(Page::ShowSMSArchive, 0, key));
        return false;
    }
    if (code == SmsListPage::PhoneArchive) {
        runPage(Shell::pageCall(Page::ShowSMSArchiveMobile, 0, key));
        return false;
    }
    return true;
}

int frmMain::fillSmsFolderRows(quint8 code)
{
    Espandi(QString::fromLatin1(nodeOfFolder(code)));
    List1->setUpdatesEnabled(false);
    for (SmsListPage::Row row : SmsListPage::Rows(code)) {
        row.bold = row.bold && !SmsSeen.contains(SmsList::messageIdentity(row.slot));
        SmsList::addRow(List1, row);
    }
    // 5. In the order the user chose.
    sortSmsRowsAsChosen();
    List1->setUpdatesEnabled(true);
    return List1->topLevelItemCount();
}

void frmMain::enableSmsRowMenus(quint8 code)
{
    auto enable = [this](const char *name, bool on = true) { menuItem(QString::fromLatin1(name))->setEnabled(on); };
    auto show = [this](const char *name, bool on = true) { menuItem(QString::fromLatin1(name))->setVisible(on); };
    for (const char *name : {"mnuSMSSalvaA", "mnuSMSSpostaA", "mnuSMSSalvaATel", "mnuSMSSpostaATel", "mnuSMSSta"})
        enable(name);
    enable("mnuSMSDel", Connected);
    if (code == SmsListPage::Received) {
        enable("mnuSMSRis");
        show("popSReply");
        enable("popSReply", Connected);
    } else {
        enable("mnuSMSEdit");
        show("popSEdit");
        if (code == SmsListPage::Unsent) {
            enable("mnuSMSInv", Connected);
            show("popSSend");
            enable("popSSend", Connected);
        }
    }
    show("popSDel");
    enable("popSDel", Connected);
    for (const char *name : {"popSSA", "popSPrinta", "popSSpA"})
        show(name);
    show("popSSAT", Modulo1::HasFlexMemory());
    show("popSSpAT", Modulo1::HasFlexMemory());
    show("popSdummy", false);
}

void frmMain::ShowSMS(quint8 &code)
{
    // 1 to 4, 6.
    if (code == SmsListPage::PhoneArchiveOrDisk && !Modulo1::HasFlexMemory())
        code = SmsListPage::DiskArchive;
    beginSmsListPage(code, code);
    if (code == SmsListPage::PhoneArchiveOrDisk)
        code = SmsListPage::PhoneArchive;
    if (code == SmsListPage::Unsent)
        toolbarButton(ToolbarKey::pInviaSMS2)->setVisible(true);

    // 7, 8.
    if (!smsFolderListedHere(code))
        return;

    // 9. The messages of the folder.
    const int rows = fillSmsFolderRows(code);

    // 10. The folder's commands. Deleting needs the phone.
    menuItem(QStringLiteral("mnuSMSNew"))->setEnabled(true);
    toolbarButton(ToolbarKey::pNuovoSMS)->setEnabled(true);
    if (code == SmsListPage::Received) {
        toolbarButton(ToolbarKey::pRispondiSMS)->setEnabled(false);
        toolbarButton(ToolbarKey::pRispondiSMS)->setVisible(true);
    }
    if (rows >= 1) {
        enableSmsRowMenus(code);

        // 11. The first message of the sorted list, shown under it.
        showFirstArchiveRow();
        for (int i : {ToolbarKey::pSalvaSMS, ToolbarKey::pSpostaSMS, ToolbarKey::pSalvaSMSinTel,
                      ToolbarKey::pInviaSMS2, ToolbarKey::pStampaSMS})
            toolbarButton(i)->setEnabled(true);
        toolbarButton(ToolbarKey::pEditSMS)->setEnabled(code != SmsListPage::Received);
        toolbarButton(ToolbarKey::pEliminaSMS)->setEnabled(Connected);
    }

    // 12. The count.
    endArchivePage(rows);
}

void frmMain::ShowSMSInfo()
{
    // 1 to 4. The page protocol, the refresh button off while reading, the
    // list of label and value rows.
    QAction *refresh = beginLabelValuePage(ViewSMSInfo, 2.0);
    Espandi(QStringLiteral("SMS"));

    // 5, 6. What is missing is read first, never inside another exchange.
    // A read that meets silence ends the page's reads (pageMayRead), and is
    // told once.
    if (Connected) {
        if (!SmscLoaded && pageMayRead())
            Modulo1::ReadSmscAddressOfRead();
        if (!SmsTableLoaded && pageMayRead())
            Modulo1::ReadSmsMemory();
        // The phone-side archive over OBEX, never inside another exchange.
        if (Modulo1::HasFlexMemory() && !FlexArchiveLoaded && pageMayRead())
            Modulo1::LoadFlexArchive();
    }
    // The disk archive, an old single-file archive converted first.
    if (!DiskArchiveLoaded) {
        Modulo1::LoadOldArchive();
        Modulo1::LoadDiskArchive();
    }

    // 7, 8. The rows.
    Modulo1::CountSmsByStatus();
    for (const SmsSummary::Row &row : SmsSummary::Rows()) {
        auto *item = new QTreeWidgetItem(List1, {Txt(row.textKey), row.value});
        item->setIcon(0, PageList::picture(row.picture));
    }

    // 9 to 12.
    for (int i = 0; i <= 3; ++i)
        menuItem(QStringLiteral("mnuSMSVM"), i)->setEnabled(true);
    Espandi(QStringLiteral("SMS"));
    refresh->setEnabled(true);
    sbarPanel(5)->clear();
}

void frmMain::sortSmsRowsAsChosen()
{
    const int sortColumn = AppSettings.smsOrdC < List1->columnCount() ? AppSettings.smsOrdC : 0;
    setListSorting(true, Shell::ListSort{sortColumn, AppSettings.smsOrd == 1 ? 1 : 0});
    // The default width leaves no room for the picture in front of the
    // number; a long message gives way to the other columns.
    ColumnFit::fit(List1);
}
