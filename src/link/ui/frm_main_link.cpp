// The main window's link control: the connect command, the three link
// primitives, the saved port at start, and the connect chain of two one-shot
// timers (echo step, handshake).
#include "shell/ui/frm_main.h"

#include "calls/caller_id.h"
#include "calls/lock_services.h"
#include "core/app_settings.h"
#include "core/debug_log.h"
#include "core/desktop_services.h"
#include "core/model_tables.h"
#include "core/string_table.h"
#include "link/at_engine.h"
#include "link/at_link.h"
#include "link/at_watchdog.h"
#include "link/bridge_process.h"
#include "link/connect_handshake.h"
#include "link/initial_reads.h"
#include "link/link_state.h"
#include "link/operation_stops.h"
#include "link/phone_identity.h"
#include "link/status_queries.h"
#include "link/wait_window.h"
#include "media/melody_slots.h"
#include "phonebook/phonebook_reader.h"
#include "phonebook/phonebook_store.h"
#include "platform/serial_port.h"
#include "platform/sound.h"
#include "platform/user_prompts.h"
#include "platform/vb.h"
#include "shell/main_window_rules.h"
#include "shell/ui/drawn_icons.h"
#include "shell/view_code.h"
#include "sms/new_sms_indication.h"

#include <QAction>
#include <QCoreApplication>
#include <QLabel>
#include <QPointer>
#include <QScopeGuard>
#include <QTimer>
#include <QTreeWidget>

namespace {

// The menus the connect chain disables while the link opens.
const char *const LinkMenus[] = {"mnuTel", "mnuRub", "mnuSMS", "mnuCal", "mnuList", "mnuOpzioni", "mnuHelp"};

// The connect button's picture while connected (its click disconnects).
constexpr int ConnectedPicture = 1;

QTimer *oneShot(QObject *parent, const char *name)
{
    auto *timer = new QTimer(parent);
    timer->setObjectName(QString::fromLatin1(name));
    timer->setSingleShot(true);
    return timer;
}

// The bridge program is ready once it listens on its port.
bool bridgeListening()
{
    return GestioneProcesso::IsListeningLocally(Link::bridgePort());
}

} // namespace

void frmMain::setUpLink()
{
    TimerEcho = oneShot(this, "TimerEcho");
    TimerGetT = oneShot(this, "TimerGetT");
    TimerGetT->setTimerType(Qt::PreciseTimer); // the guard before "+++" is never cut short
    connect(TimerEcho, &QTimer::timeout, this, &frmMain::TimerEcho_Timer);
    connect(TimerGetT, &QTimer::timeout, this, &frmMain::TimerGetT_Timer);

    StatusQueries::ShowCreditMenu = [window = QPointer<frmMain>(this)](bool visible) {
        if (!window)
            return;
        window->menuItem(QStringLiteral("mnuTCredito"))->setVisible(visible);
        window->menuItem(QStringLiteral("mnuTS3"))->setVisible(visible);
    };
}

bool frmMain::PortaAperta() const
{
    return Link::PortaAperta();
}

void frmMain::PortaApri()
{
    Link::PortaApri();
}

void frmMain::PortaChiudi()
{
    Link::PortaChiudi();
}

void frmMain::Inizializza()
{
    const QString port = Modulo1::GetAppSetting(SettingsKeys::Config, QStringLiteral("Porta"));
    if (!port.isEmpty())
        Link::MSComm1().setCommPort(int(vb::ValInt(port)));
    // No network refresh running, no manual network choice waiting for one.
    NetworkRefreshing = false;
    PendingOperator.clear();
}

void frmMain::Connetti()
{
    ConnectHandshake::DeleteWorkingCopies();
    HideButtons();
    SerialPort &serial = Link::MSComm1();
    if (!serial.PortOpen())
        serial.setHandshaking(AppSettings.Handshake);

    if (PortaAperta()) {
        PortaChiudi();
    } else {
        QCoreApplication::processEvents();
        if (IrDAMode) {
            // Its result is not tested: a bridge that does not start shows as
            // a connection that is refused.
            GestioneProcesso::AvviaProcesso(GestioneProcesso::BridgeProgramPath(), QString(), bridgeListening);
        }
        PortaApri();
        QCoreApplication::processEvents();
        if (!PortaAperta())
            Prompts::MsgBox(Txt(100), Prompts::Buttons::Ok, Prompts::Icon::Critical, Modulo1::AppName());
    }

    if (!PortaAperta()) {
        Watchdog::Disarm();
        if (QTreeWidgetItem *selected = nodeOf(selectedKey()))
            D25Tree_NodeClick(selected);
        showLinkLook();
        return;
    }

    // The link is open: the window waits for the phone.
    for (const char *name : LinkMenus)
        menuItem(QString::fromLatin1(name))->setEnabled(false);
    toolbarButton(ToolbarKey::pConnetti)->setEnabled(false);
    D25Tree->setEnabled(false);
    if (QTreeWidgetItem *first = D25Tree->topLevelItem(0))
        Espandi(keyOf(first));
    CurrentView = ViewInfo;
    Form_Resize();
    List1->clear();

    ConnectHandshake::ClearReadFlags();
    Modulo1::ResetMelodySlots();
    // The first state column of the nine lock facilities: a new phone's
    // locks are unknown until read.
    for (auto &row : LockStates)
        row[0] = 0;

    TimerEcho->start(ConnectHandshake::EchoDelayMs);
    Timer1->stop();

    Watchdog::Arm(ConnectHandshake::FirstAnswerSeconds);
}

void frmMain::TimerEcho_Timer()
{
    TimerEcho->stop();
    if (!PortaAperta()) {
        // The link went away (a bridge that refused the connection): the
        // window is usable again at once, and the status timer keeps it so.
        showLinkLook();
        Timer1->start();
        return;
    }
    TimeoutHits = 0;
    Link::Write(QByteArrayLiteral("ATE0\r"));
    AtEngine::ExpectLateReply();
    LinkIdle = true;
    toolbarButton(ToolbarKey::pConnetti)->setEnabled(true);
    setConnectButton(ConnectedPicture, 89);
    for (const char *name : LinkMenus)
        menuItem(QString::fromLatin1(name))->setEnabled(true);
    TimerGetT->start(ConnectHandshake::StepIntervalMs());
    Timer1->start();
}

void frmMain::TimerGetT_Timer()
{
    TimerGetT->stop();
    HideButtons();
    sbarPanel(1)->setText(Txt(62));
    HandshakeBusy = true;
    handshakeRunning_ = true;
    // The attempt shows its progress in the wait window, with Cancel; the
    // window stays disabled behind it.
    Modulo1::ShowWait(Txt(62), true);
    Watchdog::SetConnecting(true);
    // However the handshake ends, the wait window goes, the window is
    // usable again afterwards, the status timer no longer sees a
    // handshake, and the window shows the link as the status timer will.
    const auto done = qScopeGuard([this] {
        Watchdog::SetConnecting(false);
        Modulo1::HideWait();
        HandshakeBusy = false;
        handshakeRunning_ = false;
        setEnabled(true);
        showLinkLook();
    });
    toolbarButton(ToolbarKey::pConnetti)->setEnabled(false);
    setEnabled(false);
    setConnectButton(ConnectedPicture, 0);

    bool silentWhileIdentified = false;
    AtEngine::LineCheck check = AtEngine::LineCheck::Stopped;
    // The phone answered a line of the wake-up: whatever fails after it,
    // the cable reaches the phone.
    const ConnectHandshake::WakeUpResult wakeUp = ConnectHandshake::WakePhone();
    const bool answered = wakeUp.answered;
    if (wakeUp.awake) {
        // The phone answers: probes it answered late were no strikes
        // against the link it now gives.
        TimeoutHits = 0;
        // The line in step, and the phone checked to answer the line probe
        // (or probed another way it answers); without it, no command goes
        // out on a guess.
        check = AtEngine::CheckLineProbe();
    }
    if (check == AtEngine::LineCheck::InStep) {
        ConnectHandshake::LearnCharacterSet();
        ConnectHandshake::SetResultFormat();
        HandshakeBusy = false;
        toolbarButton(ToolbarKey::pConnetti)->setEnabled(true);
        setEnabled(true);
        if (PortaAperta() && !WaitWindow::CancelPressed()) {
            SignalHistory.Reset();
            ConnectHandshake::PrepareConnection();
            const OperationStop::Why stopped = Modulo1::IdentifyPhone();
            if (stopped == OperationStop::Why::None) {
                handshakeIdentified();
                return;
            }
            // The phone fell silent during the identification (or the link
            // went): nothing more was asked; the connect failed, and says
            // why.
            silentWhileIdentified = stopped != OperationStop::Why::Cancelled;
        }
    }

    if (WaitWindow::CancelPressed()) {
        // The user gave up the attempt: the link closes, and the window
        // shows it as not connected.
        Debug::LogDebug(QStringLiteral("connect cancelled"));
        PortaChiudi();
        setConnectButton(0, 88);
        toolbarButton(ToolbarKey::pConnetti)->setEnabled(true);
        Modulo1::HideWait();
        Prompts::MsgBox(Txt(924), Prompts::Buttons::Ok, Prompts::Icon::Information, Modulo1::AppName());
        return;
    }
    // No answer, the line check not answered, or the link closed during the
    // probes (the watchdog, which closes it at a strike, leaves the telling
    // to this step): the link stays open if it is. The connect failed, and
    // says so once, as it failed; a phone that answered is never told to
    // replug its cable.
    Connected = false;
    setEnabled(true);
    setConnectButton(0, 88);
    if (IrDAMode)
        toolbarButton(ToolbarKey::pConnetti)->setEnabled(true);
    Prompts::MsgBox(ConnectHandshake::FailureText(answered, check == AtEngine::LineCheck::Refused, silentWhileIdentified),
                    Prompts::Buttons::Ok, Prompts::Icon::Critical, Modulo1::AppName());
}

void frmMain::handshakeIdentified()
{
    if (PhoneModel == ModelNotSupported) {
        PortaChiudi();
        Prompts::MsgBox(ConnectHandshake::NotSupportedText(PhoneInfo.Manufacturer, PhoneInfo.Model),
                        Prompts::Buttons::Ok, Prompts::Icon::Information, FamilyAppName);
        PhoneModel = ConnectHandshake::ModelAfterUnsupportedPhone();
        return;
    }
    // The success sound once the phone is known to be one the program
    // serves: not for a phone it closes the link to, nor after Cancel.
    Modulo1::PlaySoundFile(Sound::OkWav);

    InitLang();
    ShowInfo();
    if (QTreeWidgetItem *first = D25Tree->topLevelItem(0)) {
        Espandi(keyOf(first));
        first->setText(0, ConnectHandshake::PhoneNodeText(PhoneInfo.Manufacturer, PhoneInfo.Model));
    }
    setWindowTitle(Shell::mainWindowTitle(PhoneModel) + QStringLiteral(" BETA"));

    // The address book and the caller groups, by model. (The tree built by
    // InitLang holds "RUB_MMC" exactly on the address-book models.)
    const bool addressBook = Modulo1::HasAddressBook();
    menuItem(QStringLiteral("mnuRubVRI"))->setVisible(addressBook);
    menuItem(QStringLiteral("mnuRubSRI"))->setVisible(addressBook);
    if (!addressBook)
        delete nodeOf(QStringLiteral("RUB_MMC"));
    const bool groups = Modulo1::HasCallerGroups();
    menuItem(QStringLiteral("mnuRubGrp"))->setVisible(groups);
    menuItem(QStringLiteral("mnuRubS6"))->setVisible(groups);

    RunInitialReads();
    // New-message indications by the user's option; the check mark of the
    // menu item follows only when the phone accepts.
    const bool notify = AppSettings.AutoNotSMS != 0;
    if (Modulo1::SetNewSmsIndication(notify))
        menuItem(QStringLiteral("mnuSMSNotifica"))->setChecked(notify);
    Modulo1::SetCallerId(true);
    BatteryPollTicks = ConnectHandshake::BatteryPollTicksAfterConnect;
    SignalPollTicks = ConnectHandshake::SignalPollTicksAfterConnect;
}

void frmMain::RunInitialReads()
{
    // Each subsystem that keeps a copy of phone data registered its read,
    // in order (phonebooks, address book, organiser, SMS).
    InitialReads::RunAll();
}

void frmMain::setConnectButton(int image, int tooltipKey)
{
    QAction *button = toolbarButton(ToolbarKey::pConnetti);
    if (image > 0) {
        button->setIcon(DrawnIcons::toolbarImage(image));
        button->setProperty("buttonImage", image);
    }
    if (tooltipKey > 0)
        button->setToolTip(Txt(tooltipKey));
}
