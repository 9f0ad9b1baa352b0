/*
 * Builds the settings dialog in code and moves values between the stored settings and its
 * controls. The constructor creates the three tab pages, fills them through the build methods and
 * ends with Form_Load, which sets the texts before the values. While the dialog is open, edits
 * live only in the controls, and m_ports mirrors the rows of the port list. OK checks the archive
 * folder, gathers the link choice and the options, and closes only if Startup::ApplyConfig accepts
 * them. Connection state and the choice of IrDA decide which link lists can be used.
 */
#include "startup/ui/frm_config.h"

#include "core/app_settings.h"
#include "core/desktop_services.h"
#include "core/model_tables.h"
#include "core/string_table.h"
#include "core/ui/desktop_windows.h"
#include "link/at_link.h"
#include "link/com_port_scan.h"
#include "link/link_state.h"
#include "shell/ui/named_widget.h"
#include "startup/serial_link_port.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFocusEvent>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// The order must match the addTab calls in the constructor, which stores these keys as tab data by
// position. The length 3 is repeated in that loop and in TabKey's range check.
const char *const kTabKeys[3] = {"tGen", "tRub", "tSMS"};

// The box starts without text; InitLang supplies it, so a new option needs a line there as well.
QCheckBox *newCheck(QWidget *parent, const char *name)
{
    return named(new QCheckBox(parent), name);
}

// Options are kept as integers and any nonzero value ticks the box. Since checkedValue gives back
// only 0 or 1, a stored 2 would be read back as 1.
void setChecked(QCheckBox *box, int value)
{
    box->setChecked(value != 0);
}

int checkedValue(const QCheckBox *box)
{
    return box->isChecked() ? 1 : 0;
}

} // namespace

// The dialog keeps a reference to `link`, so the caller's object must outlive it. Form_Load comes
// last because it writes to controls from all three tabs, which are null pointers until the build
// methods have run.
frmConfig::frmConfig(Startup::LinkPortControl &link, QWidget *owner)
    : QDialog(owner)
    , m_link(link)
{
    setObjectName(QStringLiteral("frmConfig"));
    setModal(true);

    tabSettings = named(new QTabWidget(this), "tabSettings");
    // The pages are created without a parent; addTab hands them to the tab widget, which then owns
    // them. They must exist before the build methods, which use them as parents.
    fraGeneral = named(new QWidget, "fraGeneral");
    fraRubrica = named(new QWidget, "fraRubrica");
    fraSMS = named(new QWidget, "fraSMS");
    tabSettings->addTab(fraGeneral, QString());
    tabSettings->addTab(fraRubrica, QString());
    tabSettings->addTab(fraSMS, QString());
    for (int i = 0; i < 3; ++i)
        tabSettings->tabBar()->setTabData(i, TabKey(i));

    buildGeneralTab();
    buildPhonebookTab();
    buildSmsTab();

    cmdOK = named(new QPushButton(this), "cmdOK");
    // Enter in a text field triggers OK through this default button.
    cmdOK->setDefault(true);
    cmdCancel = named(new QPushButton(this), "cmdCancel");
    for (QPushButton *button : {cmdOK, cmdCancel})
        button->setMinimumWidth(90);
    connect(cmdOK, &QPushButton::clicked, this, &frmConfig::cmdOK_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &frmConfig::cmdCancel_Click);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(cmdOK);
    buttons->addWidget(cmdCancel);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(12, 12, 12, 12);
    layout->setSpacing(10);
    layout->addWidget(tabSettings);
    layout->addLayout(buttons);

    Form_Load();
}

// exec blocks until the dialog closes, so the local object lives just long enough. The result is
// dropped: a caller can't tell OK from Cancel here.
void frmConfig::ShowModal(Startup::LinkPortControl &link, QWidget *owner)
{
    frmConfig dialog(link, owner);
    dialog.exec();
}

void frmConfig::ShowModal(SerialPort &link, QWidget *owner)
{
    // The adapter is a local that the dialog refers to. This works because the call below returns
    // only after the dialog is gone; a non-blocking show would leave a dangling reference.
    Startup::SerialLinkPort port(link);
    ShowModal(port, owner);
}

void frmConfig::ShowModal(QWidget *owner)
{
    ShowModal(Link::MSComm1(), owner);
}

// An index outside 0 to 2 gives a null string: TabKey(1) is "tRub", TabKey(3) is empty.
QString frmConfig::TabKey(int index)
{
    return index >= 0 && index < 3 ? QString::fromLatin1(kTabKeys[index]) : QString();
}

void frmConfig::buildGeneralTab()
{
    Frame2 = named(new QGroupBox(fraGeneral), "Frame2");
    labCom = named(new QLabel(Frame2), "labCom");
    cboPort = named(new QComboBox(Frame2), "cboPort");
    cboPort->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    cboPort->setMinimumWidth(150);
    pRefreshPort = named(new QToolButton(Frame2), "pRefreshPort");
    pRefreshPort->setIcon(style()->standardIcon(QStyle::SP_BrowserReload));
    pRefreshPort->setAutoRaise(true);
    labPortDevice = named(new QLabel(Frame2), "labPortDevice");
    labPortDevice->setForegroundRole(QPalette::PlaceholderText);
    labPortDevice->setTextInteractionFlags(Qt::TextSelectableByMouse);
    Label1 = named(new QLabel(Frame2), "Label1");
    cboBaud = named(new QComboBox(Frame2), "cboBaud");
    Label6 = named(new QLabel(QStringLiteral("bps"), Frame2), "Label6");
    Label5 = named(new QLabel(Frame2), "Label5");
    cboCavo = named(new QComboBox(Frame2), "cboCavo");
    // A buddy takes the focus when the label's mnemonic is pressed, if its text has one.
    labCom->setBuddy(cboPort);
    Label1->setBuddy(cboBaud);
    Label5->setBuddy(cboCavo);
    // Two signals on purpose: activated fires only for a choice by the user, while
    // currentIndexChanged also fires when SetCOMPort refills the list. The device label therefore
    // follows both, and index -1 empties it.
    connect(cboPort, &QComboBox::activated, this, &frmConfig::cboPort_Click);
    connect(cboPort, &QComboBox::currentIndexChanged, this, [this](int index) {
        labPortDevice->setText(index >= 0 ? Startup::PortItemDevice(cboPort->itemText(index)) : QString());
    });
    connect(pRefreshPort, &QToolButton::clicked, this, &frmConfig::pRefreshPort_Click);

    auto *link = new QGridLayout(Frame2);
    link->setHorizontalSpacing(8);
    link->addWidget(labCom, 0, 0);
    link->addWidget(cboPort, 0, 1);
    link->addWidget(pRefreshPort, 0, 2, Qt::AlignLeft);
    link->addWidget(labPortDevice, 0, 3);
    link->addWidget(Label1, 1, 0);
    link->addWidget(cboBaud, 1, 1);
    link->addWidget(Label6, 1, 2);
    link->addWidget(Label5, 2, 0);
    link->addWidget(cboCavo, 2, 1);
    link->setColumnStretch(3, 1);

    Frame3 = named(new QGroupBox(fraGeneral), "Frame3");
    chkNoSS = newCheck(Frame3, "chkNoSS");
    chkAutoConn = newCheck(Frame3, "chkAutoConn");
    chkApriOPs = newCheck(Frame3, "chkApriOPs");
    auto *startup = new QVBoxLayout(Frame3);
    startup->addWidget(chkNoSS);
    startup->addWidget(chkAutoConn);
    startup->addWidget(chkApriOPs);

    Frame1 = named(new QGroupBox(fraGeneral), "Frame1");
    chkWin = newCheck(Frame1, "chkWin");
    auto *onExit = new QVBoxLayout(Frame1);
    onExit->addWidget(chkWin);

    chkSound = newCheck(fraGeneral, "chkSound");

    auto *page = new QVBoxLayout(fraGeneral);
    page->addWidget(Frame2);
    page->addWidget(Frame3);
    page->addWidget(Frame1);
    page->addWidget(chkSound);
    page->addStretch(1);
}

void frmConfig::buildPhonebookTab()
{
    Frame4 = named(new QGroupBox(fraRubrica), "Frame4");
    chkApriRub = newCheck(Frame4, "chkApriRub");
    chkSalvaRub = newCheck(Frame4, "chkSalvaRub");
    chkRicRub = newCheck(Frame4, "chkRicRub");
    labPrefix = named(new QLabel(Frame4), "labPrefix");
    txtPrefix = named(new QLineEdit(Frame4), "txtPrefix");
    // The limit also holds for text set from code, so InitControls shows only the first four
    // characters of a longer stored prefix. The width below is measured on five characters plus 24
    // pixels for the frame and margins.
    txtPrefix->setMaxLength(4);
    txtPrefix->setMaximumWidth(txtPrefix->fontMetrics().horizontalAdvance(QStringLiteral("+0000")) + 24);
    labPrefix->setBuddy(txtPrefix);
    auto *prefix = new QHBoxLayout;
    prefix->addWidget(labPrefix);
    prefix->addWidget(txtPrefix);
    prefix->addStretch(1);
    auto *phonebook = new QVBoxLayout(Frame4);
    phonebook->addWidget(chkApriRub);
    phonebook->addWidget(chkSalvaRub);
    phonebook->addWidget(chkRicRub);
    phonebook->addLayout(prefix);

    frameCal = named(new QGroupBox(fraRubrica), "frameCal");
    chkRicCal = newCheck(frameCal, "chkRicCal");
    chkShowCal = newCheck(frameCal, "chkShowCal");
    auto *calendar = new QVBoxLayout(frameCal);
    calendar->addWidget(chkRicCal);
    calendar->addWidget(chkShowCal);

    auto *page = new QVBoxLayout(fraRubrica);
    page->addWidget(Frame4);
    page->addWidget(frameCal);
    page->addStretch(1);
}

void frmConfig::buildSmsTab()
{
    Frame6 = named(new QGroupBox(fraSMS), "Frame6");
    Label7 = named(new QLabel(Frame6), "Label7");
    txtDir = named(new QLineEdit(Frame6), "txtDir");
    txtDir->setMinimumWidth(320);
    // Without this the dialog's eventFilter never sees the folder box lose the focus.
    txtDir->installEventFilter(this);
    pBrowse = named(new QToolButton(Frame6), "pBrowse");
    pBrowse->setIcon(style()->standardIcon(QStyle::SP_DirOpenIcon));
    pBrowse->setAutoRaise(true);
    Label7->setBuddy(txtDir);
    connect(pBrowse, &QToolButton::clicked, this, &frmConfig::pBrowse_Click);
    chkApriArc = newCheck(Frame6, "chkApriArc");
    chkRicSMS = newCheck(Frame6, "chkRicSMS");
    chkNotSMS = newCheck(Frame6, "chkNotSMS");
    chkSaveSMS = newCheck(Frame6, "chkSaveSMS");
    chkSaveSMSin = newCheck(Frame6, "chkSaveSMSin");
    chkArchiveTextSMS = newCheck(Frame6, "chkArchiveTextSMS");
    auto *folder = new QHBoxLayout;
    folder->addWidget(txtDir, 1);
    folder->addWidget(pBrowse);
    auto *automatic = new QVBoxLayout(Frame6);
    automatic->addWidget(Label7);
    automatic->addLayout(folder);
    for (QCheckBox *box : {chkApriArc, chkRicSMS, chkNotSMS, chkSaveSMS, chkSaveSMSin, chkArchiveTextSMS})
        automatic->addWidget(box);

    Frame7 = named(new QGroupBox(fraSMS), "Frame7");
    Label4 = named(new QLabel(Frame7), "Label4");
    txtTempo = named(new QLineEdit(Frame7), "txtTempo");
    txtTempo->setMaximumWidth(txtTempo->fontMetrics().horizontalAdvance(QStringLiteral("00000")) + 24);
    cmbTempo = named(new QComboBox(Frame7), "cmbTempo");
    Label4->setBuddy(txtTempo);
    Label2 = named(new QLabel(Frame7), "Label2");
    // Both radio buttons share Frame7 as parent, which makes them exclusive without a button
    // group. Giving one another parent would let both be checked.
    optTipo[0] = named(new QRadioButton(Frame7), "optTipo_0");
    optTipo[1] = named(new QRadioButton(Frame7), "optTipo_1");
    Label3 = named(new QLabel(Frame7), "Label3");
    chkRicevuta = newCheck(Frame7, "chkRicevuta");
    Label3->setBuddy(chkRicevuta);

    auto *validity = new QHBoxLayout;
    validity->addWidget(txtTempo);
    validity->addWidget(cmbTempo);
    validity->addStretch(1);
    auto *type = new QHBoxLayout;
    type->addWidget(optTipo[0]);
    type->addWidget(optTipo[1]);
    type->addStretch(1);
    auto *defaults = new QFormLayout(Frame7);
    defaults->setFieldGrowthPolicy(QFormLayout::ExpandingFieldsGrow);
    defaults->setLabelAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    defaults->addRow(Label4, validity);
    defaults->addRow(Label2, type);
    defaults->addRow(Label3, chkRicevuta);

    auto *page = new QVBoxLayout(fraSMS);
    page->addWidget(Frame6);
    page->addWidget(Frame7);
    page->addStretch(1);
}

// InitLang must run before InitControls: it fills cmbTempo, in which InitControls then selects a
// row. Sizing waits until the texts are set and the calendar frame is shown or hidden, and
// centring needs the final size.
void frmConfig::Form_Load()
{
    InitLang();
    // The calendar frame appears only when HasOrganiser is false. Its hidden boxes are still
    // filled and read back, so OK passes their stored values on.
    frameCal->setVisible(!Modulo1::HasOrganiser());
    InitControls();
    tabSettings->setCurrentIndex(0);
    adjustSize();
    Modulo1::CenterForm(this, parentWidget());
}

// Not a pure relabelling: it empties and refills cmbTempo, which loses the selected unit. A later
// call would have to be followed by InitControls or by selecting the row again.
void frmConfig::InitLang()
{
    setWindowTitle(Txt(533));
    tabSettings->setTabText(0, Txt(534));
    // A tab caption shows "&&" as one ampersand.
    tabSettings->setTabText(1, Modulo1::SettingsLackCalendar() ? Txt(806) : Txt(805));
    tabSettings->setTabText(2, Txt(808));
    cmdOK->setText(QStringLiteral("&OK"));
    cmdCancel->setText(Txt(523));

    Frame2->setTitle(QStringLiteral("Hardware"));
    labCom->setText(Txt(542));
    pRefreshPort->setToolTip(Txt(671));
    Label1->setText(Txt(429));
    Label5->setText(Txt(430));

    Frame3->setTitle(Txt(535));
    chkNoSS->setText(Txt(538));
    chkAutoConn->setText(Txt(804));
    chkApriOPs->setText(Txt(537));
    Frame1->setTitle(Txt(539));
    chkWin->setText(Txt(541));
    chkSound->setText(Txt(216));

    Frame4->setTitle(Txt(806));
    chkApriRub->setText(Txt(536));
    chkSalvaRub->setText(Txt(540));
    chkRicRub->setText(Txt(807));
    labPrefix->setText(Txt(488));
    frameCal->setTitle(Txt(46));
    chkRicCal->setText(Txt(831));
    chkShowCal->setText(Txt(428));

    Frame6->setTitle(Txt(809));
    Label7->setText(Txt(503));
    chkApriArc->setText(Txt(810));
    chkRicSMS->setText(Txt(832));
    chkNotSMS->setText(Txt(812));
    chkSaveSMS->setText(Txt(813));
    chkSaveSMSin->setText(Txt(820));
    chkArchiveTextSMS->setText(Txt(839));
    Frame7->setTitle(Txt(811));
    Label4->setText(Txt(573));
    Label2->setText(Txt(576));
    optTipo[0]->setText(Txt(577));
    optTipo[1]->setText(Txt(578));
    Label3->setText(Txt(579));

    // The units in this order, although their texts are numbered otherwise.
    cmbTempo->clear();
    // smsValT holds the row in this list, 0 to 3, so reordering the entries would change the
    // meaning of values already stored. Row 1, for example, shows text 588.
    cmbTempo->addItems({Txt(586), Txt(588), Txt(587), Txt(589)});
}

void frmConfig::InitControls()
{
    cboCavo->clear();
    cboCavo->addItems(Startup::CableItems());
    cboBaud->setToolTip(QStringLiteral("D25, S35i, C35i, M35i, SL45, C45: 19200 bps"));
    cboBaud->clear();
    cboBaud->addItems(Startup::SpeedItems());
    // A stored index at or past the end of the list selects nothing instead of another speed.
    cboBaud->setCurrentIndex(AppSettings.Speed < cboBaud->count() ? AppSettings.Speed : -1);
    // In IrDA mode the list starts on the infrared entry, otherwise on the link's own port.
    // enableLinkLists comes afterwards because it reads the entry now selected.
    SetCOMPort(IrDAMode ? Startup::IrDAPort : m_link.commPort());
    enableLinkLists();
    // The cable isn't stored as a row of its own here; the row is worked out from the RTS and DTR
    // settings.
    cboCavo->setCurrentIndex(Startup::CableIndexOf(AppSettings.RTS, AppSettings.DTR));

    const Startup::ConfigOptions options = Startup::CurrentOptions();
    txtDir->setText(options.SMSArcDir);
    // A ticked box means no splash: frmI::Form_Load goes straight to the main window when
    // SplashScreen is 1.
    setChecked(chkNoSS, options.SplashScreen);
    setChecked(chkAutoConn, options.AutoConnect);
    setChecked(chkApriOPs, options.AutoLoadOPsList);
    setChecked(chkWin, options.SaveWindow);
    setChecked(chkSound, options.Sound);
    setChecked(chkApriRub, options.AutoLoadRub);
    setChecked(chkSalvaRub, options.AutoSaveRub);
    setChecked(chkRicRub, options.AutoGetRub);
    setChecked(chkRicCal, options.AutoGetCal);
    setChecked(chkShowCal, options.ShowCal);
    setChecked(chkApriArc, options.AutoLoadArc);
    setChecked(chkRicSMS, options.AutoGetSMS);
    setChecked(chkNotSMS, options.AutoNotSMS);
    setChecked(chkSaveSMS, options.AutoSaveSentSMS);
    setChecked(chkSaveSMSin, options.AutoSaveInSMS);
    setChecked(chkArchiveTextSMS, options.smsTextArchive);
    txtPrefix->setText(options.Pref);
    txtTempo->setText(options.smsVal);
    // With four units, 3 selects the last one, while 4 or -1 selects none. OptionsFromControls
    // then reads -1 back unless the user picks a unit.
    cmbTempo->setCurrentIndex(options.smsValT >= 0 && options.smsValT < cmbTempo->count() ? options.smsValT : -1);
    // Every value other than 1 falls back to the first button, so one of the two is always
    // checked.
    optTipo[options.smsType == 1 ? 1 : 0]->setChecked(true);
    setChecked(chkRicevuta, options.smsNot);
}

// Has to be called after each change of the port list or its selection. IrDA is recognised by the
// entry's text, so that caption must stay exactly "IrDA"; with nothing selected the text is empty
// and counts as a serial port.
void frmConfig::enableLinkLists()
{
    // While connected the link cannot change; IrDA has no speed or cable.
    const bool connected = Connected;
    const bool irda = cboPort->currentText() == QLatin1String("IrDA");
    cboPort->setEnabled(!connected);
    cboBaud->setEnabled(!connected && !irda);
    cboCavo->setEnabled(!connected && !irda);
}

// Combo rows and m_ports.items must stay in step, because GetCOMPort hands the row number back as
// an index into m_ports. Fill the combo only through here.
void frmConfig::SetCOMPort(int port)
{
    m_ports = Startup::BuildPortList(Modulo1::ComPorts, Startup::IrDAOffered(), port);
    cboPort->clear();
    cboPort->addItems(m_ports.items);
    // Each item names the device it leads to, and the one chosen shows it
    // beside the list.
    for (int i = 0; i < cboPort->count(); ++i)
        cboPort->setItemData(i, Startup::PortItemDevice(m_ports.items.at(i)), Qt::ToolTipRole);
    // Adding items to an empty combo box selects the first one by itself, so the wanted row is set
    // explicitly at the end.
    cboPort->setCurrentIndex(m_ports.selected);
}

// Copies the combo's row into m_ports, lets ChosenPort turn it into a port, then sets the combo
// from m_ports again so that both agree on the selection.
std::optional<int> frmConfig::GetCOMPort()
{
    m_ports.selected = cboPort->currentIndex();
    const std::optional<int> port = Startup::ChosenPort(m_ports);
    cboPort->setCurrentIndex(m_ports.selected);
    return port;
}

void frmConfig::cboPort_Click()
{
    enableLinkLists();
}

void frmConfig::pRefreshPort_Click()
{
    // The scan looks the devices up and opens none, so the link is untouched.
    Modulo1::ListComPorts();
    // The port selected before the scan isn't carried over; the list is rebuilt with no port asked
    // for. The lists are then enabled anew, since the entry now selected may differ in kind.
    SetCOMPort(Startup::NoPortSelection);
    enableLinkLists();
}

void frmConfig::pBrowse_Click()
{
    // The chooser's title is the folder's caption in the window's language, without its colon.
    QString title = Txt(503);
    // Strips any mix of colons and spaces from the end: "Folder : " becomes "Folder". Colons
    // inside the text stay, and an empty title ends the loop at once.
    while (title.endsWith(u':') || title.endsWith(u' '))
        title.chop(1);
    const QString folder = Modulo1::BrowseForFolder(title);
    // An empty result leaves the folder already entered as it is.
    if (!folder.isEmpty())
        txtDir->setText(folder);
}

// Only a completely empty text fails; spaces pass, and whether the folder exists isn't checked. A
// failure also moves the focus, so this is more than a query.
bool frmConfig::txtDir_Validate()
{
    if (!txtDir->text().isEmpty())
        return true;
    txtDir->setFocus(Qt::OtherFocusReason);
    return false;
}

bool frmConfig::eventFilter(QObject *watched, QEvent *event)
{
    // An empty archive folder keeps the focus in its box.
    if (watched == txtDir && event->type() == QEvent::FocusOut) {
        // Switching to another window or opening a popup, such as the box's context menu, is
        // allowed with an empty folder. The isVisible test keeps a closing dialog from pulling the
        // focus back.
        const Qt::FocusReason reason = static_cast<QFocusEvent *>(event)->reason();
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason && isVisible()
            && txtDir->text().isEmpty()) {
            // Queued because the focus change is still under way here: a direct setFocus would
            // compete with the widget about to receive it. The tab is selected first, since the
            // user may have left by clicking another tab. With `this` as context, the call is
            // dropped if the dialog is destroyed before it runs.
            QMetaObject::invokeMethod(
                this, [this] { tabSettings->setCurrentWidget(fraSMS); txtDir_Validate(); }, Qt::QueuedConnection);
        }
    }
    // The event is passed on in every case, so the line edit still handles its own loss of focus.
    return QDialog::eventFilter(watched, event);
}

// The mirror of the option part of InitControls: an option added to one needs its line in the
// other. The struct starts from its defaults, not from the current settings, so a forgotten field
// would carry the default to ApplyConfig.
Startup::ConfigOptions frmConfig::OptionsFromControls() const
{
    Startup::ConfigOptions options;
    options.SplashScreen = checkedValue(chkNoSS);
    options.AutoConnect = checkedValue(chkAutoConn);
    options.AutoLoadOPsList = checkedValue(chkApriOPs);
    options.SaveWindow = checkedValue(chkWin);
    options.Sound = checkedValue(chkSound);
    options.AutoGetCal = checkedValue(chkRicCal);
    options.ShowCal = checkedValue(chkShowCal);
    options.AutoLoadRub = checkedValue(chkApriRub);
    options.AutoSaveRub = checkedValue(chkSalvaRub);
    options.AutoGetRub = checkedValue(chkRicRub);
    options.Pref = txtPrefix->text();
    options.SMSArcDir = txtDir->text();
    options.AutoLoadArc = checkedValue(chkApriArc);
    options.AutoGetSMS = checkedValue(chkRicSMS);
    options.AutoNotSMS = checkedValue(chkNotSMS);
    options.AutoSaveSentSMS = checkedValue(chkSaveSMS);
    options.AutoSaveInSMS = checkedValue(chkSaveSMSin);
    options.smsTextArchive = checkedValue(chkArchiveTextSMS);
    // Passed on as typed; the box has no validator, so the text need not be a number.
    options.smsVal = txtTempo->text();
    options.smsValT = cmbTempo->currentIndex();
    options.smsType = optTipo[0]->isChecked() ? 0 : 1;
    options.smsNot = checkedValue(chkRicevuta);
    return options;
}

// Nothing is applied until the folder check passes, and the dialog stays open with its entries
// kept if ApplyConfig returns false.
void frmConfig::cmdOK_Click()
{
    if (!txtDir_Validate()) {
        tabSettings->setCurrentWidget(fraSMS);
        // Called again for its focus effect: during the first call the box may have been on a
        // hidden tab, and now its page is in front.
        txtDir_Validate();
        return;
    }
    Startup::LinkChoice choice;
    // The link lists are read even when disabled, so while connected the choice still carries the
    // rows shown. The port may be empty, and a speed or cable index of -1 means no row is
    // selected.
    choice.port = GetCOMPort();
    choice.speedIndex = cboBaud->currentIndex();
    choice.cableIndex = cboCavo->currentIndex();
    if (!Startup::ApplyConfig(m_link, choice, OptionsFromControls()))
        return;
    accept();
}

// There is nothing to undo, as edits never leave the controls before OK. A port scan made with the
// refresh button does remain in effect.
void frmConfig::cmdCancel_Click()
{
    reject();
}
