// The main window's menu and context-menu commands, and how the list, the
// toolbar, the tree and the detail labels reach their handlers.
#include "shell/ui/frm_main.h"

#include "addressbook/ui/frm_gruppi.h"
#include "core/app_settings.h"
#include "core/desktop_services.h"
#include "core/model_tables.h"
#include "core/string_table.h"
#include "link/at_engine.h"
#include "link/link_state.h"
#include "organiser/ui/frm_cal.h"
#include "phonebook/phonebook_reader.h"
#include "platform/user_prompts.h"
#include "search/ui/frm_search.h"
#include "shell/detail_labels.h"
#include "shell/list_rules.h"
#include "shell/menu_bindings.h"
#include "shell/ui/forms.h"
#include "shell/user_commands.h"
#include "shell/view_code.h"
#include "shell/virtual_keys.h"
#include "sms/new_sms_indication.h"
#include "sms/sms_reader.h"
#include "sms/sms_table.h"
#include "startup/ui/frm_about.h"
#include "startup/ui/frm_config.h"
#include "startup/ui/frm_lang.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QScopedValueRollback>
#include <QTimer>
#include <QToolBar>
#include <QTreeWidget>

// --- Running commands ------------------------------------------------------

bool frmMain::runCommand(const CommandCall &call)
{
    // The depth is raised for as long as this call runs and put back on every way out. A handler
    // that itself calls runCommand therefore counts as nested: a command run from another one sees
    // 2 where the outer one saw 1.
    const QScopedValueRollback nested(commandDepth_, commandDepth_ + 1);
    // The signal goes out before the switch, so its receivers hear of each call, including one
    // that ends in the default case and does nothing.
    emit commandRequested(call);
    // Each subsystem adds the call of its own commands here when it joins
    // the program; a command that is not part of it yet does nothing.
    switch (call.command) {
    // Phone status: status timer, identity, power and network pages

    // Phonebook pages and commands
    case Command::AddRubrica:
        AddRubrica();
        return true;
    case Command::EditRubrica:
        EditRubrica();
        return true;
    case Command::DelRubrica:
        DelRubrica();
        return true;
    case Command::TogliZeriRub:
        TogliZeriRub(call.flag);
        return true;
    case Command::GeneraMenuCambioGruppo:
        GeneraMenuCambioGruppo();
        return true;
    case Command::SpostaRub:
        SpostaRub();
        return true;
    case Command::SpostaRubInRubInd:
        SpostaRubInRubInd();
        return true;
    case Command::SpostaRubInd:
        SpostaRubInd(call.number);
        return true;
    case Command::ShowDettagliRI:
        ShowDettagliRI();
        return true;
    case Command::SelectNum:
        SelectNum(call.number, call.text);
        return true;
    case Command::InviaRubrica:
        InviaRubrica();
        return true;

    // SMS on the phone: pages, detail view, commands
    case Command::DelSMS:
        DelSMS();
        return true;
    case Command::ShowSMSTxt:
        ShowSMSTxt(call.number, false);
        return true;
    case Command::ReadSmscAddress:
        // Here the handler's own answer is returned, where most cases return true whatever came of
        // the work. A caller may rely on the result only for the commands that pass one on.
        return Modulo1::ReadSmscAddressOfRead();
    case Command::ReadSmsMemory:
        Modulo1::ReadSmsMemory();
        // The read hands back nothing, so the loaded flag it leaves behind serves as the result.
        return SmsTableLoaded;
    case Command::SalvaSMS:
        SalvaSMS(call.number);
        return true;

    // SMS composer and distribution lists
    case Command::InviaSMS:
        InviaSMS(call.flag, call.flag2, call.number, call.text);
        return true;
    case Command::RispondiSMS:
        RispondiSMS();
        return true;
    case Command::InviaSMSdaTel:
        return InviaSMSdaTel();
    case Command::StampaSMS:
        StampaSMS();
        return true;
    case Command::ShowListD:
        ShowListD();
        return true;

    // SMS archive pages and commands
    case Command::EditSMS:
        EditSMS();
        return true;
    case Command::SetCmdSMS:
        SetCmdSMS();
        return true;
    case Command::SpostaSMS:
        // The number is narrowed to 16 bits, so it has to lie between -32768 and 32767 to arrive
        // unchanged.
        SpostaSMS(qint16(call.number));
        return true;
    case Command::SalvaSMSFileTxt:
        SalvaSMSFileTxt(call.number);
        return true;
    case Command::SalvaSMSFileCsv:
        SalvaSMSFileCsv();
        return true;
    case Command::ImportaSMSFileApp:
        ImportaSMSFileApp(call.text);
        return true;

    // OBEX: phone file system and FlexMemory

    // Address book pages and commands
    case Command::AddRubricaIndirizzi:
        AddRubricaIndirizzi();
        return true;
    case Command::EditRubricaIndirizzi:
        EditRubricaIndirizzi(call.number, call.flag);
        return true;
    case Command::DelRubricaIndirizzi:
        DelRubricaIndirizzi();
        return true;
    case Command::CambiaGruppoRubInd:
        CambiaGruppoRubInd(call.number);
        return true;
    case Command::ShowGruppi:
        frmGruppi::ShowModal();
        return true;

    // Organiser pages and commands
    case Command::AddProm:
        AddProm();
        return true;
    case Command::EditProm:
        EditProm();
        return true;
    case Command::DelProm:
        DelProm();
        return true;
    case Command::AttivaProm:
        AttivaProm();
        return true;
    case Command::InviaProm:
        InviaProm();
        return true;
    case Command::StampaProm:
        StampaProm();
        return true;
    case Command::ApriProm:
        ApriProm();
        return true;
    case Command::SalvaProm:
        SalvaProm();
        return true;

    // Calls, clock, networks, locks and call divert
    case Command::AddListToRub:
        AddListToRub(call.number);
        return true;
    case Command::Chiama:
        Chiama();
        return true;
    case Command::ChiamaNumero:
        ChiamaNumero(call.text);
        return true;
    case Command::DelChiamate:
        DelChiamate();
        return true;
    case Command::ShowSelRete:
        ShowSelRete(call.number);
        return true;
    case Command::ShowCredito:
        ShowCredito();
        return true;
    case Command::EditTrasf:
        EditTrasf(call.flag);
        return true;
    case Command::DelTrasf:
        DelTrasf();
        return true;
    case Command::CambiaBlocco:
        CambiaBlocco();
        return true;

    // Melodies, logos and pictures
    case Command::SalvaMidi:
        SalvaMidi();
        return true;

    // Own files, printing, import and export
    case Command::SalvaRubrica:
        SalvaRubrica();
        return true;
    case Command::ApriRubrica:
        ApriRubrica();
        return true;
    case Command::StampaRubrica:
        StampaRubrica();
        return true;
    case Command::ShowIE:
        ShowIE();
        return true;

    // Desktop contact and calendar synchronisation
    case Command::SyncRubInd:
        SyncRubInd();
        return true;
    case Command::SyncRub:
        SyncRub(call.number);
        return true;
    case Command::SyncCal:
        SyncCal();
        return true;

    // Search
    case Command::ShowSearch:
        ShowSearch(call.number);
        return true;

    case Command::ReadCallList:
        Modulo1::ReadCallList(call.number);
        return true;
    case Command::SetNewSmsIndication:
        return Modulo1::SetNewSmsIndication(call.flag);
    default:
        // False stands both for a command without a case here and for a handler that reported
        // failure; the caller cannot tell the two apart.
        return false;
    }
}

void frmMain::runMenuBinding(const QString &name, int index)
{
    // The binding is looked up afresh on each click by name and index; a pair without an entry
    // ends here with nothing done.
    const MenuBinding *binding = Shell::menuBindingOf(name, index);
    if (!binding)
        return;
    // The order matters: the loaded area is marked to be read again first, then the tree moves,
    // then the steps run. A page shown by a later step thus finds the area already marked.
    if (binding->cleared)
        Shell::readLoadedAreaAgain(*binding->cleared);
    // This tests the first character, so the pointer must not be null; an empty string leaves the
    // tree where it is.
    if (*binding->select)
        Espandi(QString::fromLatin1(binding->select));
    // A step that met a silent phone ends the commands of the item (each
    // would wait out its time-out, and one more silence closes the link);
    // its pages still show what the program holds.
    const int interruptions = AtEngine::Interruptions();
    // A command is skipped only when the count has moved since the item began and the phone is
    // silent now. If the count was 3 and the first step leaves it at 4 with a silent phone, the
    // later commands are passed over while the page steps still run. The silence is asked about
    // again at each step, so commands resume if the phone answers in between.
    for (const MenuStep &step : binding->steps) {
        if (const auto *page = std::get_if<PageCall>(&step))
            runPage(*page);
        else if (AtEngine::Interruptions() == interruptions || !AtEngine::PhoneSilent())
            runCommand(std::get<CommandCall>(step));
    }
}

// --- Wiring ------------------------------------------------------------------

namespace {

// `handler`, run as one command of the user's.
auto asUserCommand(std::function<void()> handler)
{
    // The closure owns the handler, so it lives as long as the connection does. The scope object
    // is built before the handler and destroyed after it returns, which makes everything the
    // handler does, nested commands included, part of one user command.
    return [handler = std::move(handler)] {
        const UserCommands::Scope command;
        handler();
    };
}

} // namespace

void frmMain::onUserCommand(QAction *item, std::function<void()> handler)
{
    // The closure takes no arguments, so the checked state that triggered carries is dropped; a
    // handler that needs it must ask the item itself. Passing this as context ends the connection
    // when the window is destroyed.
    connect(item, &QAction::triggered, this, asUserCommand(std::move(handler)));
}

void frmMain::onUserCommand(QAbstractButton *button, std::function<void()> handler)
{
    connect(button, &QAbstractButton::clicked, this, asUserCommand(std::move(handler)));
}

void frmMain::onUserCommand(QHeaderView *header, std::function<void(int)> handler)
{
    // Qt counts the sections from 0 and hands over the logical index, which stays with a column
    // even when the user has moved it.
    connect(header, &QHeaderView::sectionClicked, this, [handler = std::move(handler)](int logical) {
        const UserCommands::Scope command;
        handler(logical);
    });
}

// Run this once, after the menus, toolbar, list, tree and labels have been built. Connections to
// lambdas cannot be recognised as duplicates, so a second run would make each click start its
// command twice.
void frmMain::connectCommands()
{
    // The items of fixed steps.
    for (const MenuBinding &b : Shell::menuBindings()) {
        const QString name = QString::fromLatin1(b.name);
        const int index = b.index;
        // A binding whose menu item does not exist is passed over. The closure keeps copies of the
        // name and index, because the loop's variables are gone by the time of a click.
        if (QAction *item = menuItem(name, index))
            onUserCommand(item, [this, name, index] { runMenuBinding(name, index); });
    }
    // The items with a rule of their own.
    const struct {
        // These rows use -1 as the index and handlers without arguments. Items that come as
        // numbered elements are bound further down, since their handlers need to know which
        // element was chosen.
        const char *name;
        int index;
        void (frmMain::*handler)();
    } own[] = {
        {"mnuTConn", -1, &frmMain::mnuTConn_Click},
        {"mnuTDisc", -1, &frmMain::mnuTDisc_Click},       {"mnuTSearch", -1, &frmMain::mnuTSearch_Click},
        {"mnuTSpegni", -1, &frmMain::mnuTSpegni_Click},   {"mnuTEsci", -1, &frmMain::mnuTEsci_Click},
        {"mnuRubRic", -1, &frmMain::mnuRubRic_Click},     {"mnuRubSRI", -1, &frmMain::mnuRubSRI_Click},
        {"mnuSMSSalvaA", -1, &frmMain::mnuSMSSalvaA_Click}, {"mnuSMSSalvaS", -1, &frmMain::mnuSMSSalvaS_Click},
        {"mnuSMSNotifica", -1, &frmMain::mnuSMSNotifica_Click}, {"mnuOConf", -1, &frmMain::mnuOConf_Click},
        {"mnuOLingua", -1, &frmMain::mnuOLingua_Click},   {"mnuHInfo", -1, &frmMain::mnuHInfo_Click},
        {"popREdit", -1, &frmMain::popREdit_Click},       {"popRDel", -1, &frmMain::popRDel_Click},
        {"popSSA", -1, &frmMain::popSSA_Click},           {"popSSS", -1, &frmMain::popSSS_Click},
        {"popLAdd", -1, &frmMain::popLAdd_Click},         {"popRINSMS", -1, &frmMain::popRINSMS_Click},
        {"popRINCall", -1, &frmMain::popRINCall_Click},
    };
    // The member pointer is copied into the closure; a reference to the row would dangle, as the
    // table is local to this function.
    for (const auto &item : own)
        onUserCommand(menuItem(QString::fromLatin1(item.name), item.index), [this, handler = item.handler] {
            (this->*handler)();
        });
    // Both pairs have elements 0 and 1, and the element is captured by value so that each item
    // keeps its own number.
    for (int i = 0; i <= 1; ++i) {
        onUserCommand(menuItem(QStringLiteral("mnuRubNorm"), i), [this, i] { mnuRubNorm_Click(i); });
        onUserCommand(menuItem(QStringLiteral("popSSFile"), i), [this, i] { popSSFile_Click(i); });
    }
    // Element 0 of the group items is there from the start; the group menu
    // builder binds the others as it adds them.
    onUserCommand(menuItem(QStringLiteral("popRGrp"), 0), [this] { popRGrp_Click(0); });

    // Toolbar, tooltip and drag timers.
    connect(Toolbar1, &QToolBar::actionTriggered, this, [this](QAction *button) {
        // The toolbar is connected by hand because the signal comes from the bar and carries the
        // button, so the scope that onUserCommand would add is opened here. The two timers below
        // get none: their ticks are not actions of the user.
        const UserCommands::Scope command;
        Toolbar1_ButtonClick(button);
    });
    connect(TIPTimer, &QTimer::timeout, this, &frmMain::TIPTimer_Timer);
    connect(TimerDrag, &QTimer::timeout, this, &frmMain::TimerDrag_Timer);
    // Without mouse tracking Qt reports moves only while a button is held, and the handler for
    // hovering would hear nothing.
    Toolbar1->setMouseTracking(true);
    Toolbar1->installEventFilter(this);
    // The buttons are numbered from 1 up to and including the count. Each one is a widget that
    // receives its own mouse events, so a filter on the bar alone would miss moves over them;
    // actions without a widget are skipped.
    for (int i = 1; i <= Shell::ToolbarButtonCount; ++i)
        if (QWidget *w = Toolbar1->widgetForAction(toolbarButton(i))) {
            w->setMouseTracking(true);
            w->installEventFilter(this);
        }

    // The list, its header and the tree.
    List1->installEventFilter(this);
    // A scroll area gets its mouse events on the viewport but its keys and focus changes on the
    // widget itself, so the list needs the filter on both. commandEventFilter tells them apart by
    // the watched object.
    List1->viewport()->installEventFilter(this);
    List1->viewport()->setMouseTracking(true);
    // The header reports sectionClicked only for clickable sections, so the column click below
    // depends on this.
    List1->header()->setSectionsClickable(true);
    // List1_ColumnClick counts columns from 1, the header from 0: a click on logical section 0
    // arrives as column 1.
    onUserCommand(List1->header(), [this](int logical) { List1_ColumnClick(logical + 1); });
    D25Tree->viewport()->installEventFilter(this);
    D25Tree->viewport()->setMouseTracking(true);

    // The detail labels.
    for (QLabel *label : labRI)
        label->installEventFilter(this);
}

// A result of true swallows the event, and false lets the watched widget handle it as usual. Most
// branches only listen and return false; true is kept for list events that were already delivered
// by hand or that belong to a drag.
bool frmMain::commandEventFilter(QObject *watched, QEvent *event)
{
    const QEvent::Type type = event->type();
    QWidget *listArea = List1->viewport();

    if (watched == listArea) {
        // Sending the event on to the list below brings it through this filter a second time. The
        // flag lets that inner pass go straight to the list; without it the filter would call
        // itself without end.
        if (forwardingListEvent_)
            return false;
        // The cast comes before the type is known, so the pointer may be used only inside the
        // mouse cases.
        auto *me = static_cast<QMouseEvent *>(event);
        switch (type) {
        case QEvent::MouseButtonPress:
            // The press is only noted: it gives later moves the point to measure from and clears
            // what an earlier drag may have left set.
            listPressPos_ = me->position().toPoint();
            listDragStarted_ = false;
            return false;
        case QEvent::MouseButtonRelease:
            // The end of a drag belongs to the drop, not to the list.
            if (listDragStarted_) {
                listDragStarted_ = false;
                return true;
            }
            [[fallthrough]];
        case QEvent::MouseButtonDblClick: {
            // The list takes the click first, so the handlers see the
            // selection it leaves.
            forwardingListEvent_ = true;
            QCoreApplication::sendEvent(listArea, event);
            forwardingListEvent_ = false;
            // The scope opens after the list has taken the event, so it covers the handlers alone.
            const UserCommands::Scope command;
            const QPoint p = me->position().toPoint();
            if (type == QEvent::MouseButtonDblClick) {
                List1_DblClick();
            } else {
                const int button = VirtualKeys::buttonCode(me->button());
                // Code 1 runs List1_Click before List1_MouseUp; the other buttons reach
                // List1_MouseUp only. Qt normally follows a double click with one more release, so
                // these handlers run again after List1_DblClick.
                if (button == 1)
                    List1_Click();
                List1_MouseUp(button, VirtualKeys::shiftBitsOf(me->modifiers()), p.x(), p.y());
            }
            // The list has already received this event through sendEvent; returning false would
            // deliver it twice.
            return true;
        }
        case QEvent::MouseMove: {
            const QPoint p = me->position().toPoint();
            int buttons = VirtualKeys::buttonsCode(me->buttons());
            // A drag starts once the pointer has moved a little from the press.
            if (buttons == 1 && (listDragStarted_ || (p - listPressPos_).manhattanLength() < QApplication::startDragDistance()))
                buttons = 0;
            const bool dragging = buttons == 1;
            // The drag takes the row where it began, under the press.
            const QPoint at = dragging ? listPressPos_ : p;
            List1_MouseMove(buttons, VirtualKeys::shiftBitsOf(me->modifiers()), at.x(), at.y());
            // List1_MouseMove decides whether a drag begins, and a running TimerDrag is the sign
            // that it did. Otherwise the flag stays clear and the next move, still far enough from
            // the press, tries again.
            if (dragging && TimerDrag->isActive()) {
                listDragStarted_ = true;
                return true;
            }
            return false;
        }
        default:
            return false;
        }
    }
    if (watched == List1) {
        if (type == QEvent::KeyRelease) {
            auto *ke = static_cast<QKeyEvent *>(event);
            // A held key makes Qt send repeated releases; only the real one counts as a command.
            if (!ke->isAutoRepeat()) {
                const UserCommands::Scope command;
                List1_KeyUp(VirtualKeys::fromQtKey(ke->key()), VirtualKeys::shiftBitsOf(ke->modifiers()));
            }
        } else if (type == QEvent::FocusOut) {
            // A context menu opening over the list does not take it away.
            if (static_cast<QFocusEvent *>(event)->reason() != Qt::PopupFocusReason)
                List1_LostFocus();
        }
        return false;
    }
    if (watched == D25Tree->viewport()) {
        if (type == QEvent::MouseMove)
            D25Tree_MouseMove();
        return false;
    }
    if (type == QEvent::MouseMove && (watched == Toolbar1 || static_cast<QObject *>(Toolbar1) == watched->parent())) {
        auto *me = static_cast<QMouseEvent *>(event);
        // The position is relative to the widget under the pointer, so it is converted to the
        // bar's coordinates: a button starting at x 40 with the pointer 5 inside it gives 45.
        const QPoint p = static_cast<QWidget *>(watched)->mapTo(Toolbar1, me->position().toPoint());
        Toolbar1_MouseMove(VirtualKeys::buttonsCode(me->buttons()), VirtualKeys::shiftBitsOf(me->modifiers()), p.x(), p.y());
        return false;
    }
    if (watched == overChild_ && overChild_) {
        // The window open over the main window was closed (a hide the
        // window manager makes, such as minimising, is not a close).
        if (type == QEvent::Hide && !event->spontaneous())
            giveControlBack(overChild_);
        return false;
    }
    // The type is tested first, so the cast is reached only for a mouse event.
    if (type == QEvent::MouseButtonRelease && static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton) {
        for (int i = 0; i < int(labRI.size()); ++i)
            if (watched == labRI[i]) {
                const UserCommands::Scope command;
                // The label's place in labRI is the number its handler gets. popRINCall_Click uses
                // the same numbering when it turns the menu's tag into a label.
                labRI_Click(i);
                return false;
            }
    }
    return false;
}

// --- Phone menu ----------------------------------------------------------------

void frmMain::mnuTConn_Click()
{
    Connetti();
}

void frmMain::mnuTDisc_Click()
{
    if (PortaAperta())
        PortaChiudi();
}

void frmMain::mnuTSearch_Click()
{
    // The current view is turned into the number that tells ShowSearch which boxes to start with.
    runCommand(Shell::command(Command::ShowSearch, Shell::searchBoxesFor(CurrentView)));
}

void frmMain::mnuTSpegni_Click()
{
    // The reply is not examined: the link is closed whether the phone
    // answered or not.
    Modulo1::SendAT(QStringLiteral("AT^SMSO"), 6, true);
    // The port is asked about after the send, because a phone that stays silent may already have
    // led to the link being closed.
    if (PortaAperta())
        PortaChiudi();
}

void frmMain::mnuTEsci_Click()
{
    // Qt sends a close event for this, so the window's close handling still runs and may refuse.
    close();
}

// --- Phonebook menu -----------------------------------------------------------

void frmMain::mnuRubRic_Click()
{
    // The flags depend on the node selected now and are all handled before the page is run, so the
    // page meets areas already marked for reading.
    for (LoadedFlag flag : Shell::phonebookReadAgainFlags(selectedKey()))
        Shell::readLoadedAreaAgain(flag);
    runPage(Shell::pageCall(Page::ShowRubricaCompleta));
}

void frmMain::mnuRubSRI_Click()
{
    if (Modulo1::HasAddressBook())
        runCommand(Shell::command(Command::SyncRubInd));
}

void frmMain::mnuRubNorm_Click(int index)
{
    const QString title = Modulo1::AppNameOf(PhoneModel);
    // Element 0 takes its question from the string table and puts HomePrefix in place of $P;
    // element 1 asks with a fixed text.
    const QString question = index == 0
        ? Txt(833).replace(QStringLiteral("$P"), HomePrefix)
        : QStringLiteral("Sar\u00e0 tolto lo 0 dal prefisso dei cellulari (03xxyyyyyyy => 3xxyyyyyyy).\r\n"
                         "Si desidera procedere?");
    // Shell::command takes the number, then the text, then the flags. The flag tells TogliZeriRub
    // which element was chosen: false for 0, true for 1.
    if (Prompts::MsgBox(question, Prompts::Buttons::YesNo, Prompts::Icon::Question, title) == Prompts::Yes)
        runCommand(Shell::command(Command::TogliZeriRub, 0, QString(), index == 1));
    Prompts::MsgBox(Txt(834), Prompts::Buttons::Ok, Prompts::Icon::Information, title);
}

// --- SMS menu and context menu ---------------------------------------------------

void frmMain::mnuSMSSalvaA_Click()
{
    // SalvaSMS gets 2 when the selected tree node is tagged SMS_MMC and 0 for any other node.
    runCommand(Shell::command(Command::SalvaSMS, selectedTag() == QLatin1String("SMS_MMC") ? 2 : 0));
}

void frmMain::mnuSMSSalvaS_Click()
{
    if (Connected)
        runCommand(Shell::command(Command::SalvaSMS, 0));
}

void frmMain::mnuSMSNotifica_Click()
{
    // The check mark follows the phone's answer, not the click.
    QAction *item = menuItem(QStringLiteral("mnuSMSNotifica"));
    // Qt flips a checkable item before it reports the click, so the old state is the opposite of
    // what the item shows now. Clicking an item that was off gives wasOn false: the mark is taken
    // away again, the phone is asked to switch on, and only a true result sets the mark.
    // setChecked does not raise triggered, so this handler is not entered again.
    const bool wasOn = !item->isChecked();
    item->setChecked(wasOn);
    if (runCommand(Shell::command(Command::SetNewSmsIndication, 0, QString(), !wasOn)))
        item->setChecked(!wasOn);
}

void frmMain::popSSA_Click()
{
    mnuSMSSalvaA_Click();
}

void frmMain::popSSS_Click()
{
    mnuSMSSalvaS_Click();
}

void frmMain::popSSFile_Click(int index)
{
    // Only top-level rows are counted. The text export gets the count, which may be 0, while the
    // CSV export is called without it.
    int count = 0;
    for (int i = 0; i < List1->topLevelItemCount(); ++i)
        if (List1->topLevelItem(i)->isSelected())
            ++count;
    if (index == 0)
        runCommand(Shell::command(Command::SalvaSMSFileTxt, count));
    else
        runCommand(Shell::command(Command::SalvaSMSFileCsv));
}

// --- Options and help ---------------------------------------------------------

void frmMain::mnuOConf_Click()
{
    frmConfig::ShowModal(this);
}

void frmMain::mnuOLingua_Click()
{
    // Comparing the language base before and after the dialog spares the whole rebuild when the
    // user cancels or picks the same language again.
    const int before = LangBase;
    frmLang::ShowModal(this);
    QCoreApplication::processEvents();
    Modulo1::Delay(1);
    if (LangBase == before)
        return;
    // The key is taken before tables and labels are rebuilt, so the same node can be opened again
    // afterwards whatever its caption has become.
    const QString key = selectedKey();
    Modulo1::InitTables();
    InitLang();
    // The windows that stay open beside the main window follow too.
    if (frmCal *calendar = frmCal::existing())
        calendar->InitLang();
    // The slot is only looked into: a search window that does not exist yet is not created just to
    // change its language.
    if (frmSearch *search = Forms::slot<frmSearch>().data())
        search->InitLang();
    Espandi(key);
    // An empty selection gives a null pointer here, and the click is skipped. Otherwise the node's
    // click handler runs again so that its page is shown anew.
    if (QTreeWidgetItem *node = D25Tree->selectedItems().value(0))
        D25Tree_NodeClick(node);
}

void frmMain::mnuHInfo_Click()
{
    frmAbout::ShowModal(this);
}

// --- Phonebook and address-book context menus ---------------------------------

void frmMain::popREdit_Click()
{
    if (CurrentView == ViewRubrica) {
        runCommand(Shell::command(Command::EditRubrica));
        return;
    }
    // Outside ViewRubrica the fourth column must hold the contact as a whole number; any other
    // text yields no value and the command is not run.
    if (const std::optional<int> contact = Shell::wholeNumberOf(columnText(currentRow(), 4)))
        runCommand(Shell::command(Command::EditRubricaIndirizzi, *contact, QString(), true));
}

void frmMain::popRDel_Click()
{
    // Any view other than ViewRubrica is treated as the address book here, just as in
    // popREdit_Click.
    runCommand(Shell::command(CurrentView == ViewRubrica ? Command::DelRubrica : Command::DelRubricaIndirizzi));
}

void frmMain::popRGrp_Click(int index)
{
    runCommand(Shell::command(Command::CambiaGruppoRubInd, index));
}

void frmMain::popLAdd_Click()
{
    // The row is recognised by its displayed text, so the list must have been filled in the
    // language Txt uses now. The row is tested first, which also rules out an empty list.
    if (currentRow() && columnText(currentRow(), 1) == Txt(283))
        runCommand(Shell::command(Command::AddListToRub, 0));
}

// --- The contact-number menu -------------------------------------------------------

void frmMain::popRINSMS_Click()
{
    // A contact's row: the picker of the contact the row stands for (its
    // index, never the position column).
    if (Shell::isAddressBookRow(columnText(currentRow(), 3))) {
        // An address-book row without a contact index, given as a negative number, does nothing.
        // It still returns below, so it can never fall through to a tag left from a detail label.
        if (const int contact = currentRowContact(); contact >= 0)
            runCommand(Shell::command(Command::SelectNum, contact, QStringLiteral("SMS")));
        return;
    }
    // The tag carries the number of the detail label the menu was opened from. When it is not
    // numeric there is no label to write to, and the item does nothing.
    const QString tag = menu(QStringLiteral("popRIN"))->property("Tag").toString();
    if (const std::optional<int> label = Shell::numericValueOf(tag))
        runCommand(Shell::command(Command::InviaSMS, *label, QString(), false, false));
}

void frmMain::popRINCall_Click()
{
    if (Shell::isAddressBookRow(columnText(currentRow(), 3))) {
        if (const int contact = currentRowContact(); contact >= 0)
            runCommand(Shell::command(Command::SelectNum, contact, QStringLiteral("CALL")));
        return;
    }
    // Opened from a detail label: that label's number is dialled, as the
    // SMS item writes to it. From the list: the current row's number.
    const QString tag = menu(QStringLiteral("popRIN"))->property("Tag").toString();
    bool isLabel = false;
    const int label = tag.toInt(&isLabel);
    // The range test keeps a tag that does not match a label from indexing outside labRI. A tag of
    // "2" dials the number shown in labRI[2], provided there are at least three labels; an empty
    // tag fails the conversion and goes on to Chiama.
    if (isLabel && label >= 0 && label < int(labRI.size())) {
        // ChiamaNumero takes its number as text, extracted from what the label displays at this
        // moment.
        runCommand(Shell::command(Command::ChiamaNumero, 0, Shell::detailLabelNumber(labRI[label]->text())));
        return;
    }
    runCommand(Shell::command(Command::Chiama));
}
