// The main window's copy of the selected SMS into another store.
#include "shell/ui/frm_main.h"

#include "sms/sms_copy_table.h"
#include "sms/ui/sms_list.h"

#include <QTreeWidget>

void frmMain::SalvaSMS(int target)
{
    const SmsCopies::Transfer transfer = SmsCopies::TransferFor(target, selectedTag(), selectedKey());
    SmsCopies::Run(transfer, [this] { return SmsList::selectedIndexes(List1); });
}
