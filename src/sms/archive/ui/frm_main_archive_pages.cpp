// The main window's two SMS archive pages: the archive on disk
// (ShowSMSArchive) and the archive in the phone's file system
// (ShowSMSArchiveMobile), one row per message of the folder shown.
#include "shell/ui/frm_main.h"

#include "core/app_settings.h"
#include "core/model_tables.h"
#include "core/string_table.h"
#include "link/link_state.h"
#include "phonebook/phonebook_store.h"
#include "shell/ui/page_list.h"
#include "shell/view_code.h"
#include "sms/archive/archive_list_rows.h"
#include "sms/archive/archive_loading.h"
#include "sms/archive/archive_tables.h"
#include "sms/archive/old_archive.h"
#include "sms/ems.h"
#include "sms/ui/sms_list.h"

#include <QAction>
#include <QCoreApplication>
#include <QLabel>
#include <QTextEdit>
#include <QTreeWidget>

namespace {

constexpr int DateColumn = 3;   // 0-based

} // namespace

int frmMain::fillArchiveRows(int origin, const QString &folderKey)
{
    // 7. The count's place says the page is being filled.
    sbarPanel(5)->setText(Txt(452));
    QCoreApplication::processEvents();

    // 8. One row per message, in the order the user chose.
    List1->setUpdatesEnabled(false);
    for (const SmsListPage::Row &row : ArchiveListPage::Rows(origin, folderKey)) {
        QTreeWidgetItem *item = SmsList::addRow(List1, row);
        if (origin == OriginFlexArchive) {
            item->setIcon(DateColumn, PageList::picture(ArchiveListPage::PhoneArchivePicture));
            item->setToolTip(DateColumn, ArchiveListPage::PhoneArchiveTip);
        } else {
            item->setIcon(DateColumn, QIcon());
            item->setToolTip(DateColumn, QString());
        }
    }
    sortSmsRowsAsChosen();
    List1->setUpdatesEnabled(true);
    return List1->topLevelItemCount();
}

void frmMain::showFirstArchiveRow()
{
    List1->clearSelection();
    QTreeWidgetItem *first = List1->topLevelItem(0);
    List1->setCurrentItem(first);
    first->setSelected(true);
    ShowSMSTxt(first->text(0).toInt(), false);
}

void frmMain::endArchivePage(int rows)
{
    // 12. The count.
    toolbarButton(ToolbarKey::pAggiorna)->setEnabled(true);
    sbarPanel(5)->setText(QString::number(rows) + Txt(238));
    List1->viewport()->update();
    setEnabled(true);
}

void frmMain::ShowSMSArchive(QString &folderKey)
{
    beginSmsListPage(SmsListPage::ArchivePageFolder, SmsListPage::DiskArchive);

    // 5. The archive is read from disk once (an old single-file archive
    // converted first).
    if (!DiskArchiveLoaded) {
        Modulo1::LoadOldArchive();
        Modulo1::LoadDiskArchive();
    }

    // 6. The folder's node.
    folderKey = ArchiveListPage::FolderKeyOf(folderKey, OriginDiskArchive);
    Espandi(folderKey);

    const int rows = fillArchiveRows(OriginDiskArchive, folderKey);

    // 9. Toolbar, second pass; new messages go into the archive.
    toolbarButton(ToolbarKey::pSalvaSMS)->setVisible(false);
    toolbarButton(ToolbarKey::pSpostaSMS)->setVisible(false);
    toolbarButton(ToolbarKey::pNuovoSMS)->setEnabled(true);
    toolbarButton(ToolbarKey::pSalvaSMSinTel)->setEnabled(false);
    toolbarButton(ToolbarKey::pSalvaSMSinTel)->setVisible(true);
    toolbarButton(ToolbarKey::pRispondiSMS)->setEnabled(false);
    toolbarButton(ToolbarKey::pRispondiSMS)->setVisible(true);
    menuItem(QStringLiteral("mnuSMSRis"))->setEnabled(false);
    menuItem(QStringLiteral("mnuSMSNew"))->setEnabled(true);

    if (rows >= 1) {
        // 10. The menus of a list with messages.
        auto enable = [this](const char *name, bool on = true) { menuItem(QString::fromLatin1(name))->setEnabled(on); };
        auto show = [this](const char *name, bool on = true) { menuItem(QString::fromLatin1(name))->setVisible(on); };
        enable("mnuSMSSalvaATel", Connected);
        if (Connected)
            enable("mnuSMSSalvaS");
        enable("mnuSMSDel");
        enable("mnuSMSSta");
        for (const char *name : {"popSReply", "popSEdit", "popSDel", "popSSS", "popSPrinta"})
            show(name);
        enable("popSSS", Connected);
        show("popSdummy", false);
        if (Connected)
            show("popSSAT", Modulo1::HasFlexMemory());

        // 11. The first message of the sorted list, shown under it.
        showFirstArchiveRow();
        for (int i : {ToolbarKey::pSalvaSMS, ToolbarKey::pSpostaSMS, ToolbarKey::pEliminaSMS,
                      ToolbarKey::pSalvaSMSinTel, ToolbarKey::pInviaSMS2, ToolbarKey::pStampaSMS})
            toolbarButton(i)->setEnabled(true);
    }
    endArchivePage(rows);
}

void frmMain::ShowSMSArchiveMobile(QString &folderKey)
{
    beginSmsListPage(SmsListPage::PhoneArchive, SmsListPage::DiskArchive);

    // 5. The archive is read from the phone; without a phone, only what
    // was read before is shown.
    if (!Connected) {
        if (!FlexArchiveLoaded) {
            SmsList::addUnavailableRow(List1);
            return;
        }
    } else {
        if (!FlexArchiveLoaded)
            Modulo1::LoadFlexArchive();
        if (!PbLoaded[MemorySim])
            SmsList::offerPhonebookRead();
    }

    // 6. The folder's node.
    folderKey = ArchiveListPage::FolderKeyOf(folderKey, OriginFlexArchive);
    Espandi(folderKey);

    const int rows = fillArchiveRows(OriginFlexArchive, folderKey);

    // 9. No reply from the menu until a message is selected.
    menuItem(QStringLiteral("mnuSMSRis"))->setEnabled(false);

    if (rows >= 1) {
        // 10. The menus of a list with messages: copies and deletion.
        auto enable = [this](const char *name, bool on = true) { menuItem(QString::fromLatin1(name))->setEnabled(on); };
        auto show = [this](const char *name, bool on = true) { menuItem(QString::fromLatin1(name))->setVisible(on); };
        enable("mnuSMSSalvaA");
        if (Connected)
            enable("mnuSMSSalvaS");
        enable("mnuSMSDel");
        for (const char *name : {"popSSA", "popSReply", "popSEdit", "popSDel", "popSSS", "popSPrinta"})
            show(name);
        enable("popSSS", Connected);
        show("popSdummy", false);

        // 11. The first message, shown; only deleting from the toolbar.
        showFirstArchiveRow();
        toolbarButton(ToolbarKey::pEliminaSMS)->setEnabled(true);
    }
    endArchivePage(rows);
}
