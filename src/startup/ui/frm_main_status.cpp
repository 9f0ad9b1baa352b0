// The phone's status in the main window: the status timer (Timer1) with the
// look of the link it keeps and its battery and signal polls, the LED tick
// (TimerLed), and the identity, power and network pages with the signal
// graph.
#include "shell/ui/frm_main.h"

#include "calls/operator_tables.h"
#include "calls/signal_level.h"
#include "core/local_clock.h"
#include "core/string_table.h"
#include "link/at_engine.h"
#include "link/at_link.h"
#include "link/at_watchdog.h"
#include "link/link_state.h"
#include "link/menu_language.h"
#include "link/phone_identity.h"
#include "link/status_queries.h"
#include "phonebook/phone_charset.h"
#include "platform/serial_port.h"
#include "platform/tcp_link.h"
#include "shell/main_layout.h"
#include "shell/ui/drawn_icons.h"
#include "shell/ui/page_list.h"
#include "shell/view_code.h"
#include "startup/status_rows.h"
#include "startup/status_timer.h"
#include "startup/ui/status_pictures.h"

#include <QAction>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QRegularExpression>
#include <QThread>
#include <QTimer>
#include <QTreeWidget>

namespace {

constexpr int StatusTickMs = 1000;
constexpr int LedTickMs = 100;
constexpr int LedPixels = 12;

void setText(QLineEdit *field, const QString &text)
{
    if (field->text() != text)
        field->setText(text);
}

void setRowPicture(QTreeWidgetItem *item, int picture)
{
    item->setData(0, StatusPictures::PictureRole, picture);
    // A row without a picture keeps its label in line with the others.
    static const QIcon none = [] {
        QPixmap blank(16, 16);
        blank.fill(Qt::transparent);
        return QIcon(blank);
    }();
    item->setIcon(0, picture > 0 ? StatusPictures::listImage(picture) : none);
}

// A value of several lines (the second information reply) on one line;
// the whole of it in the row's tooltip.
void setRowValue(QTreeWidgetItem *item, const QString &value)
{
    static const QRegularExpression lineBreaks(QStringLiteral("[\\r\\n]+"));
    if (!value.contains(lineBreaks)) {
        item->setText(1, value);
        return;
    }
    item->setText(1, value.split(lineBreaks, Qt::SkipEmptyParts).join(QStringLiteral("  ")));
    item->setToolTip(1, value);
}

void addStatusRows(QTreeWidget *list, const QList<StatusRows::Row> &rows)
{
    for (const StatusRows::Row &row : rows) {
        auto *item = new QTreeWidgetItem(list, {row.label});
        setRowValue(item, row.value);
        setRowPicture(item, row.picture);
    }
}

// A battery or signal picture of the status bar: painted again only when
// the reading moves to another picture of the strip (or the screen's pixel
// ratio changed), not at every poll that finds the phone as it was.
void showStripPicture(QLabel *label, int index)
{
    static const char *const shownIndex = "stripIndex";
    const QPixmap shown = label->pixmap();
    if (!shown.isNull() && label->property(shownIndex).toInt() == index
        && shown.devicePixelRatio() == label->devicePixelRatioF())
        return;
    label->setPixmap(StatusPictures::strip(index, label->devicePixelRatioF()));
    label->setProperty(shownIndex, index);
}

} // namespace

void frmMain::setUpStatus()
{
    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(StatusTickMs);
    connect(Timer1, &QTimer::timeout, this, &frmMain::Timer1_Timer);

    // The LED tick runs while the LED can change: from the moment anything
    // goes out to the phone until a tick finds the link idle again (an
    // idle program is not woken ten times a second for nothing).
    TimerLed = new QTimer(this);
    TimerLed->setObjectName(QStringLiteral("TimerLed"));
    TimerLed->setInterval(LedTickMs);
    connect(TimerLed, &QTimer::timeout, this, &frmMain::TimerLed_Timer);
    const auto linkBusy = [this] {
        if (!TimerLed->isActive())
            TimerLed->start();
    };
    connect(&Link::MSComm1(), &SerialPort::OutputSent, this, linkBusy);
    connect(&Link::Sock(), &TcpLink::DataSent, this, linkBusy);

    // Green while the link is idle, red while a command is in flight; both
    // hidden until the status timer finds the phone connected.
    const QColor colours[2] = {QColor(0x16, 0xa3, 0x4a), QColor(0xdc, 0x26, 0x26)};
    for (int i = 0; i < 2; ++i) {
        LedLibero[i]->setPixmap(DrawnIcons::led(colours[i]).pixmap(QSize(LedPixels, LedPixels), devicePixelRatio()));
        LedLibero[i]->hide();
    }
    for (QLabel *picture : {IcoBatt, IcoSegn}) {
        picture->setFixedSize(StatusPictures::StripWidth, StatusPictures::StripHeight);
        picture->hide();
    }

    // The reply watchdog starts the status timer whenever a reply times out.
    LinkHooks::EnableStatusTimer = [window = QPointer<frmMain>(this)] {
        if (window && !window->Timer1->isActive())
            window->Timer1->start();
    };
    // A link closed under the program shows at once, not at the next tick.
    LinkHooks::ShowLinkState = [window = QPointer<frmMain>(this)] {
        if (window)
            QMetaObject::invokeMethod(window, [window] {
                if (window)
                    window->showLinkLook();
            }, Qt::QueuedConnection);
    };
}

// --- The status timer ---------------------------------------------------------

namespace {

StatusTimer::TickInput tickInput(const frmMain &w, bool connectChainRunning)
{
    StatusTimer::TickInput in;
    in.portOpen = w.PortaAperta();
    in.connected = Connected;
    in.handshakeBusy = HandshakeBusy;
    in.pollAllowed = PollAllowed;
    in.linkIdle = LinkIdle && !AtEngine::Busy();
    in.obexMode = ObexMode;
    in.quietTick = !connectChainRunning && !StatusTimer::InNestedWait(QThread::currentThread()->loopLevel());
    in.irda = IrDAMode != 0;
    in.commPort = Link::MSComm1().CommPort();
    in.currentView = CurrentView;
    in.batteryPollTicks = w.BatteryPollTicks;
    in.signalPollTicks = w.SignalPollTicks;
    const QAction *button = w.toolbarButton(ToolbarKey::pConnetti);
    in.button = {button->property("buttonImage").toInt(), button->isEnabled(), button->toolTip()};
    return in;
}

} // namespace

void frmMain::Timer1_Timer()
{
    const bool chainRunning = TimerEcho->isActive() || TimerGetT->isActive() || handshakeRunning_;
    const StatusTimer::TickPlan plan = StatusTimer::PlanTick(tickInput(*this, chainRunning));
    applyLinkLook(plan);
    BatteryPollTicks = plan.batteryPollTicks;
    SignalPollTicks = plan.signalPollTicks;

    // Each poll waits for its reply with the program's events running: the
    // window may go, the link may close, before the next step.
    const QPointer<frmMain> self(this);
    // A phone known to be silent, or to refuse the line check, is not asked
    // in the background: the user was told once, and its Refresh asks it
    // again; a poll would only add strikes and boxes of its own, or line
    // checks it refuses.
    const auto stillConnected = [&self] {
        return self && Connected && self->PortaAperta() && LinkIdle && !AtEngine::PhoneSilent()
            && !AtEngine::ProbeRefused();
    };

    // A menu language or character set that an operation switched and could
    // not put back (the phone was silent, the link lost, the user cancelled)
    // goes back once the link is quiet.
    if (plan.pollingAllowed && MenuLanguage::RestorePending() && stillConnected()) {
        MenuLanguage::RestoreIfPending();
        if (!self)
            return;
    }
    if (plan.pollingAllowed && PhoneCharset::RestorePending() && stillConnected()) {
        PhoneCharset::RestoreInBackground();
        if (!self)
            return;
    }

    // The polls step aside for any command the user gives meanwhile; one
    // that did brings nothing to show.
    const auto steppedAside = [] { return Modulo1::LastAtReply().outcome == AtOutcome::Refused; };
    if (plan.batteryDue && stillConnected()) {
        BatteryPollTicks = 0;
        QString reply;
        {
            const AtEngine::StatusPoll poll;
            reply = Modulo1::SendAT(QStringLiteral("AT+CBC"), 6, true);
        }
        if (!self)
            return;
        const auto look = steppedAside() ? std::nullopt : StatusTimer::TakeBatteryReply(reply);
        if (look) {
            if (look->picture)
                showStripPicture(IcoBatt, *look->picture);
            IcoBatt->setToolTip(look->tooltip);
            IcoBatt->setVisible(Connected && !IcoBatt->pixmap().isNull());
        }
    }

    QString signal;
    if (plan.signalDue && stillConnected()) {
        SignalPollTicks = 0;
        {
            const AtEngine::StatusPoll poll;
            signal = Modulo1::ReadSignal();
        }
        if (!self)
            return;
    }
    if (plan.signalDue && !signal.isNull() && !steppedAside()) {
        const StatusTimer::StatusPicture look = StatusTimer::SignalPicture(signal);
        if (look.picture)
            showStripPicture(IcoSegn, *look.picture);
        IcoSegn->setToolTip(look.tooltip);
        IcoSegn->setVisible(Connected);
        if (CurrentView == ViewRete && List1->topLevelItemCount() >= StatusRows::SignalRow) {
            QTreeWidgetItem *row = List1->topLevelItem(StatusRows::SignalRow - 1);
            setRowValue(row, signal);
            setRowPicture(row, StatusRows::SignalRowPicture(signal));
        }
        if (const auto reading = SignalMeter::ReadingOf(signal))
            SignalHistory.Add(*reading);
        if (CurrentView == ViewRete)
            SignalBox->update();
    }
    // A poll's LED shows green as soon as the poll is over: the LED tick it
    // started does not wake the idle program once more to find the link idle.
    if ((plan.batteryDue || plan.signalDue) && TimerLed->isActive())
        TimerLed_Timer();

    // The PC's own date and time on the clock page (the local clock, which
    // does not read the time zone again every second).
    const std::array<QString, 5> clock = StatusTimer::ClockFields(LocalClock::Now());
    setText(txtGGpc, clock[0]);
    setText(txtMMpc, clock[1]);
    setText(txtAApc, clock[2]);
    setText(txtHpc, clock[3]);
    setText(txtMpc, clock[4]);
}

void frmMain::showLinkLook()
{
    const bool chainRunning = TimerEcho->isActive() || TimerGetT->isActive() || handshakeRunning_;
    applyLinkLook(StatusTimer::PlanTick(tickInput(*this, chainRunning)));
}

void frmMain::applyLinkLook(const StatusTimer::TickPlan &plan)
{
    if (plan.clearConnected)
        Connected = false;
    if (plan.stopWatchdog)
        Watchdog::DisarmUnlessWaiting();
    if (plan.setLinkIdle)
        LinkIdle = true;

    if (plan.statusText && sbarPanel(1)->text() != *plan.statusText)
        sbarPanel(1)->setText(*plan.statusText);
    QAction *button = toolbarButton(ToolbarKey::pConnetti);
    if (button->property("buttonImage").toInt() != plan.button.picture)
        setConnectButton(plan.button.picture, 0);
    if (button->toolTip() != plan.button.tooltip)
        button->setToolTip(plan.button.tooltip);
    if (button->isEnabled() != plan.button.enabled)
        button->setEnabled(plan.button.enabled);

    ledsShown_ = plan.ledsShown;
    if (plan.ledsShown) {
        TimerLed_Timer();
    } else {
        for (QWidget *picture : {static_cast<QWidget *>(LedLibero[0]), static_cast<QWidget *>(LedLibero[1]),
                                 static_cast<QWidget *>(IcoSegn), static_cast<QWidget *>(IcoBatt)})
            if (picture->isVisible())
                picture->hide();
    }

    for (const StatusTimer::MenuState &m : plan.menus)
        if (QAction *item = menuItem(QString::fromLatin1(m.name), m.index); item && item->isEnabled() != m.enabled)
            item->setEnabled(m.enabled);
    if (!D25Tree->isEnabled())
        D25Tree->setEnabled(true);
    if (plan.panelsDisabled) {
        for (QWidget *panel : {static_cast<QWidget *>(frameMidi), static_cast<QWidget *>(frameOra)})
            if (panel->isEnabled())
                panel->setEnabled(false);
    }

    if (CurrentView == ViewSelRete && plan.currentView != ViewSelRete) {
        // The network selection goes as when its button is released.
        toolbarButton(ToolbarKey::pSelRete)->setChecked(false);
        ShowSelRete(0);
    }
    CurrentView = plan.currentView;
    if (plan.relayout)
        Form_Resize();
}

void frmMain::TimerLed_Timer()
{
    if (!Connected || !ledsShown_) {
        TimerLed->stop();
        return;
    }
    const int front = LinkIdle ? 0 : 1;
    if (!LedLibero[front]->isVisible())
        LedLibero[front]->show();
    if (LedLibero[1 - front]->isVisible())
        LedLibero[1 - front]->hide();
    // Red keeps the tick going until the link is idle; green has nothing
    // more to show until the next command goes out.
    if (LinkIdle)
        TimerLed->stop();
    else if (!TimerLed->isActive())
        TimerLed->start();
}

// --- The status pages -----------------------------------------------------------

void frmMain::ShowInfo()
{
    CurrentView = ViewInfo;
    Form_Resize();
    HideButtons();
    PageList::prepareKeyValueList(List1, 1.7);
    // Without a phone, or with a silent one until the user refreshes the
    // page, what was not read is unavailable.
    if (pageReachesPhone()) {
        if (!PhoneInfo.Identified && LinkIdle)
            Modulo1::IdentifyPhone();
    } else if (!PhoneInfo.Identified) {
        addStatusRows(List1, {StatusRows::Unavailable()});
        return;
    }
    addStatusRows(List1, StatusRows::Identity());
    sbarPanel(5)->clear();
}

void frmMain::ShowAlim()
{
    QAction *refresh = beginLabelValuePage(ViewInfo, 2.0);
    if (pageReachesPhone()) {
        if (!PhoneInfo.BatteryRead && LinkIdle)
            Modulo1::ReadBattery();
    } else if (!PhoneInfo.BatteryRead) {
        addStatusRows(List1, {StatusRows::Unavailable()});
        refresh->setEnabled(Connected);
        return;
    }
    addStatusRows(List1, StatusRows::Power());
    Espandi(QStringLiteral("ALIM"));
    refresh->setEnabled(true);
    sbarPanel(5)->clear();
    IcoBatt->setToolTip(PhoneInfo.BatteryLevelText);
}

void frmMain::ShowRete()
{
    CurrentView = ViewRete;
    Form_Resize();
    HideButtons();
    QAction *refresh = toolbarButton(ToolbarKey::pAggiorna);
    QAction *choose = toolbarButton(ToolbarKey::pSelRete);
    for (QAction *b : {refresh, choose}) {
        b->setEnabled(false);
        b->setVisible(true);
    }
    if (pageReachesPhone()) {
        if (!PhoneInfo.NetworkRead && LinkIdle)
            Modulo1::ReadNetworkStatus(false);
        if (!OperatorNamesLoaded && pageMayRead())
            Modulo1::ReadOperatorNames();
    } else if (!PhoneInfo.NetworkRead) {
        PageList::prepareKeyValueList(List1, 0);
        addStatusRows(List1, {StatusRows::Unavailable()});
        refresh->setEnabled(Connected);
        return;
    }
    PageList::prepareKeyValueList(List1, 2.0);
    addStatusRows(List1, StatusRows::Network());

    // The graph over the lower part of the list, 100 twips in from its left
    // and bottom edges.
    SignalBox->update();
    SignalBox->move(List1->x() + Shell::toPixels(100),
                    List1->y() + List1->height() - SignalBox->height() - Shell::toPixels(100));
    SignalBox->raise();
    SignalBox->setVisible(true);

    Espandi(QStringLiteral("RETE"));
    refresh->setEnabled(true);
    choose->setEnabled(true);
    sbarPanel(5)->clear();
    IcoSegn->setToolTip(PhoneInfo.Signal);
}
