// The main window's organiser file commands (open a file into the
// organiser table, save the table to one) and the organiser's printouts:
// the reminder list as the page shows it, or the items of the organiser
// page's kind.
#include "shell/ui/frm_main.h"

#include "core/model_tables.h"
#include "core/ui/desktop_windows.h"
#include "files/file_io.h"
#include "link/link_state.h"
#include "organiser/organiser_file.h"
#include "organiser/organiser_file_commands.h"
#include "organiser/organiser_item_commands.h"
#include "organiser/organiser_printout.h"
#include "organiser/ui/organiser_list.h"
#include "platform/user_prompts.h"
#include "printing/ui/print_runs.h"

#include <QAction>
#include <QFileInfo>
#include <QTextEdit>
#include <QTreeWidget>

void frmMain::ApriProm()
{
    // 1 to 3. The kind by the tree node; the chooser (Cancel ends quietly).
    const OrganiserFileCommands::Dialog d = OrganiserFileCommands::openDialog(selectedKey(), PhoneModel);
    const QString path =
        Prompts::current().openFileName(d.title, QFileInfo(d.initialPath).absolutePath(), d.filter);
    if (path.isEmpty())
        return;
    // 4 to 6. Loaded: the page with what it holds; else the error.
    FileIo::ClearRefusal();
    if (!Modulo1::LoadOrganiserFile(path, d.kind)) {
        Prompts::MsgBox(OrganiserFileCommands::openFailedText(path), Prompts::Buttons::Ok, Prompts::Icon::Critical,
                        Modulo1::AppName());
        return;
    }
    if (Modulo1::HasOrganiser())
        ShowOrg(d.kind);
    else
        ShowCalendario();
    menuItem(QStringLiteral("mnuCSalva"))->setEnabled(true);
    if (Connected) {
        toolbarButton(QStringLiteral("pInviaProm"))->setEnabled(true);
        toolbarButton(QStringLiteral("pSalvaProm"))->setEnabled(true);
    }
}

void frmMain::SalvaProm()
{
    const OrganiserFileCommands::Dialog d = OrganiserFileCommands::saveDialog(selectedKey(), PhoneModel);
    QString path = Prompts::current().saveFileName(d.title, d.initialPath, d.filter);
    if (path.isEmpty())
        return;
    // A name typed without an extension gets the organiser file's.
    if (QFileInfo(path).suffix().isEmpty())
        path += u'.' + d.defaultSuffix;
    if (!Modulo1::SaveOrganiserFile(path, d.kind))
        Prompts::MsgBox(OrganiserFileCommands::saveFailedText(path), Prompts::Buttons::Ok, Prompts::Icon::Critical,
                        Modulo1::AppName());
}

void frmMain::StampaProm()
{
    if (Modulo1::HasOrganiser()) {
        StampaOrgX55();
        return;
    }
    // The rows as the page shows them, in its order.
    QList<OrganiserPrintout::ReminderLine> lines;
    for (int i = 0; i < ListProm->topLevelItemCount(); ++i) {
        const QTreeWidgetItem *row = ListProm->topLevelItem(i);
        lines << OrganiserPrintout::ReminderLine{row->text(0), row->text(1), row->text(2), row->text(3),
                                                 OrganiserList::indexOf(row)};
    }
    PrintRuns::fill(txtSMS, OrganiserPrintout::reminderList(lines, Modulo1::AppName(), Modulo1::HasFont()));
    PrintRuns::print(txtSMS, this);
}

void frmMain::StampaOrgX55()
{
    const QString kind = OrganiserCommands::kindOfNode(selectedKey());
    if (kind.isEmpty())
        return;
    const QTreeWidgetItem *node = nodeOf(selectedKey());
    PrintRuns::fill(txtSMS, OrganiserPrintout::organiserItems(kind, Modulo1::AppName(), node ? node->text(0) : QString()));
    PrintRuns::print(txtSMS, this);
}
