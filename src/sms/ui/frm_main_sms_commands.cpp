// The main window's SMS commands of this subsystem: deleting the selected
// messages (DelSMS), and showing a message that has just arrived.
#include "shell/ui/frm_main.h"

#include "core/ui/desktop_windows.h"
#include "link/indications.h"
#include "sms/archive/long_sms_grouping.h"
#include "sms/sms_deletion.h"
#include "sms/ui/sms_list.h"

#include <QCoreApplication>
#include <QPointer>
#include <QTreeWidget>

void frmMain::DelSMS()
{
    const int folder = SmsDeletion::FolderOf(selectedKey(), selectedTag());
    if (currentRowIndex() > 0) {
        const QList<int> indexes = SmsList::selectedIndexes(List1);
        if (SmsDeletion::Delete(indexes, SmsDeletion::OriginOfFolder(folder)) == SmsDeletion::Outcome::Declined)
            return;
    }
    quint8 code = quint8(folder);
    ShowSMS(code);
}

void frmMain::setUpSms()
{
    const QPointer<frmMain> window(this);
    IndicationHooks::ShowNewSms = [window](int slot, Indications::Link) {
        if (window)
            window->showNewSms(slot);
    };
}

void frmMain::showNewSms(int slot)
{
    // On either link the received folder is selected first: shown from an
    // archive folder, the page would hand over to the archive and the
    // view would take the slot for an archive entry.
    Modulo1::RebuildSmsLists();
    Espandi(QStringLiteral("SMS_IN"));
    quint8 received = 0;
    ShowSMS(received);
    ShowSMSTxt(slot, false);
    if (!isMaximized())
        showNormal();
    Modulo1::SetTopMost(this);
    Modulo1::ClearTopMost(this);
    show();
    QCoreApplication::processEvents();
}
