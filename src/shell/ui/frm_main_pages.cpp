// The page services of the main window: the page reset, the start of the
// label-and-value pages, the refresh and the redisplay, and running a page
// procedure.
#include "shell/ui/frm_main.h"

#include "addressbook/address_book_page.h"
#include "core/model_tables.h"
#include "link/at_engine.h"
#include "link/link_state.h"
#include "media/melody_slots.h"
#include "organiser/ui/frm_cal.h"
#include "shell/page_reads.h"
#include "shell/ui/page_list.h"
#include "shell/user_commands.h"
#include "shell/view_code.h"

#include <QAction>
#include <QGroupBox>
#include <QLabel>
#include <QProgressBar>
#include <QScopedValueRollback>
#include <QTextEdit>
#include <QTreeWidget>

void frmMain::runPage(const PageCall &call)
{
    // A page that a command of the user's shows itself is one they asked
    // for; one that a feature command or another page shows is not.
    if (UserCommands::Running() && commandDepth_ == 0 && pageDepth_ == 0)
        PageReads::UserAsked();
    const QScopedValueRollback nested(pageDepth_, pageDepth_ + 1);
    emit pageRequested(call);
    // Each subsystem adds the call of its own page here when it joins the
    // program; a page that is not part of it yet shows nothing.
    switch (call.page) {
    // Phone status: status timer, identity, power and network pages
    case Page::ShowInfo:
        ShowInfo();
        break;
    case Page::ShowAlim:
        ShowAlim();
        break;
    case Page::ShowRete:
        ShowRete();
        break;

    // Phonebook pages and commands
    case Page::ShowRubrica:
        ShowRubrica(call.number);
        break;
    case Page::ShowRubricaCompleta:
        ShowRubricaCompleta();
        break;

    // SMS on the phone: pages, detail view, commands
    case Page::ShowSMSInfo:
        ShowSMSInfo();
        break;
    case Page::ShowSMS: {
        quint8 code = quint8(call.number);
        ShowSMS(code);
        break;
    }

    // SMS composer and distribution lists

    // SMS archive pages and commands
    case Page::ShowSMSArchive: {
        QString key = call.text;
        ShowSMSArchive(key);
        break;
    }
    case Page::ShowSMSArchiveMobile: {
        QString key = call.text;
        ShowSMSArchiveMobile(key);
        break;
    }

    // OBEX: phone file system and FlexMemory

    // Address book pages and commands
    case Page::ShowRubricaIndirizzi:
        ShowRubricaIndirizzi(call.flag, call.number);
        break;

    // Organiser pages and commands
    case Page::ShowCalendario:
        ShowCalendario();
        break;
    case Page::ShowOrgInfo:
        ShowOrgInfo();
        break;
    case Page::ShowOrg:
        ShowOrg(call.text);
        break;

    // Calls, clock, networks, locks and call divert
    case Page::ShowListFolder:
        ShowListFolder();
        break;
    case Page::ShowList:
        ShowList(call.number);
        break;
    case Page::ShowDataOra:
        ShowDataOra();
        break;
    case Page::AggiornaRete:
        AggiornaRete();
        break;
    case Page::ShowTrasfFolder:
        ShowTrasfFolder();
        break;
    case Page::ShowTrasferimenti:
        ShowTrasferimenti(call.number);
        break;
    case Page::ShowBlocchi:
        ShowBlocchi();
        break;

    // Melodies, logos and pictures
    case Page::ShowMidi:
        ShowMidi();
        break;

    // Own files, printing, import and export

    // Desktop contact and calendar synchronisation

    // Search

    case Page::ShowLogo:
        ShowLogo();
        break;
    case Page::ShowBrunvexor:
        ShowBrunvexor();
        break;
    default:
        break;
    }
}

QAction *frmMain::beginLabelValuePage(quint8 view, double valueDivisor)
{
    CurrentView = view;
    Form_Resize();
    HideButtons();
    QAction *refresh = toolbarButton(ToolbarKey::pAggiorna);
    refresh->setEnabled(false);
    refresh->setVisible(true);
    PageList::prepareKeyValueList(List1, valueDivisor);
    return refresh;
}

void frmMain::HideButtons()
{
    // 1. Toolbar: every button from 4 on is hidden; pages show their own.
    for (int i = ToolbarKey::pAggiorna; i <= Shell::ToolbarButtonCount; ++i)
        if (QAction *b = toolbarButton(i))
            b->setVisible(false);
    // 2. Panels and the message box.
    for (QWidget *panel : {static_cast<QWidget *>(frameReti), static_cast<QWidget *>(frameMidi),
                           static_cast<QWidget *>(frameCal), static_cast<QWidget *>(frameOra),
                           static_cast<QWidget *>(frameRI), static_cast<QWidget *>(txtSMS)})
        panel->setVisible(false);
    // 3. The reminder menu exists on the reminder-calendar models only.
    menuItem(QStringLiteral("mnuCal"))->setVisible(Modulo1::HasReminderCalendar());
    // 4. Phonebook commands.
    for (const char *name : {"mnuRubInvia", "mnuRubNuovo", "mnuRubEdit", "mnuRubCanc", "mnuRubStampa",
                             "mnuRubSalvaF", "mnuRubIE", "mnuRubSync"})
        menuItem(QString::fromLatin1(name))->setEnabled(false);
    menuItem(QStringLiteral("mnuRubNorm"), 0)->setEnabled(false);
    menuItem(QStringLiteral("mnuRubNorm"), 1)->setEnabled(false);
    // 5. SMS commands.
    for (const char *name : {"mnuSMSNew", "mnuSMSSalvaA", "mnuSMSSpostaA", "mnuSMSSalvaATel", "mnuSMSSpostaATel",
                             "mnuSMSSalvaS", "mnuSMSEdit", "mnuSMSDel", "mnuSMSRis", "mnuSMSInv", "mnuSMSSta"})
        menuItem(QString::fromLatin1(name))->setEnabled(false);
    // 6. The phone-side archive commands exist with a phone file system only.
    menuItem(QStringLiteral("mnuSMSSalvaATel"))->setVisible(Modulo1::HasFlexMemory());
    menuItem(QStringLiteral("mnuSMSSpostaATel"))->setVisible(Modulo1::HasFlexMemory());
    // 7. SMS context menu: only the placeholder shows; the rest hidden but enabled.
    menuItem(QStringLiteral("popSdummy"))->setVisible(true);
    static const char *const smsPopup[] = {"popSSend", "popSReply", "popSEdit", "popSDel", "popSSS",
                                           "popSSA", "popSPrinta", "popSSpA", "popSSAT", "popSSpAT"};
    for (const char *name : smsPopup)
        menuItem(QString::fromLatin1(name))->setVisible(false);
    for (const char *name : smsPopup)
        menuItem(QString::fromLatin1(name))->setEnabled(true);
    // 8. Reminder commands.
    for (const char *name : {"mnuCRic", "mnuCInvia", "mnuCVisProm", "mnuCNuovo", "mnuCAtt", "mnuCEdit", "mnuCDel",
                             "mnuCStampa", "mnuCSalva"})
        menuItem(QString::fromLatin1(name))->setEnabled(false);
    // 9. Call-list commands.
    for (const char *name : {"mnuLRic", "mnuLVis", "mnuLSta"})
        menuItem(QString::fromLatin1(name))->setEnabled(false);
    // 10. Progress bar and signal box.
    PBarMain->setVisible(false);
    SignalBox->setVisible(false);
    // 11. The month-view window lives only while the reminder list is on show.
    if (CurrentView != ViewCalendario)
        frmCal::Unload();
}

void frmMain::Aggiorna()
{
    QLabel *panel5 = sbarPanel(5);
    panel5->setText(RefreshingText);
    const QList<QTreeWidgetItem *> selected = D25Tree->selectedItems();
    if (!selected.isEmpty()) {
        const QScopedValueRollback userRefresh(refreshing_, true);
        refreshInterruptions_ = AtEngine::Interruptions();
        QTreeWidgetItem *node = selected.first();
        const RefreshPlan plan = Shell::refreshPlan(keyOf(node), tagOf(node), Modulo1::HasAddressBook());
        for (LoadedFlag flag : plan.cleared)
            Shell::readLoadedAreaAgain(flag);
        if (plan.resetMelodySlots)
            Modulo1::ResetMelodySlots();
        for (const PageCall &page : plan.pages)
            runPage(page);
    }
    if (panel5->text() == RefreshingText)
        panel5->setText(QString());
}

bool frmMain::pageReachesPhone() const
{
    if (!Connected)
        return false;
    // The user cancelled a wait since they asked for the page: nothing
    // more is read on its account (PageReads).
    if (PageReads::CancelledSinceAsked())
        return false;
    if (!AtEngine::PhoneSilent() && !AtEngine::ProbeRefused())
        return true;
    // Silent, or refusing the line check (nothing would be sent): read
    // again on the user's Refresh, until a read of it stopped.
    return refreshing_ && AtEngine::Interruptions() == refreshInterruptions_;
}

bool frmMain::pageMayRead() const
{
    return LinkIdle && pageReachesPhone();
}

void frmMain::AggiornaVis()
{
    const QList<QTreeWidgetItem *> selected = D25Tree->selectedItems();
    if (selected.isEmpty())
        return;
    for (const PageCall &page : Shell::redisplayPages(keyOf(selected.first()), tagOf(selected.first())))
        runPage(page);
}

void frmMain::AggiornaVisRubriche()
{
    const QString key = selectedKey();
    if (key == u"RUB_MMC" || key.startsWith(u"RUBMMC_GRP"))
        ShowRubricaIndirizzi(false, AddressBookPage::groupOfNode(key));
    else
        AggiornaVis();
}
