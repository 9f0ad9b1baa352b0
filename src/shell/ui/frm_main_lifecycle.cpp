// Loading and unloading the main window.
#include "shell/ui/frm_main.h"

#include "addressbook/address_book.h"
#include "calls/operator_cache_file.h"
#include "core/app_settings.h"
#include "core/config_ini.h"
#include "core/model_tables.h"
#include "core/ui/desktop_windows.h"
#include "files/startup_copies.h"
#include "link/at_link.h"
#include "link/com_port_scan.h"
#include "link/link_state.h"
#include "phonebook/phonebook_store.h"
#include "platform/serial_port.h"
#include "shell/main_layout.h"
#include "shell/main_window_rules.h"
#include "shell/view_code.h"
#include "sms/archive/archive_loading.h"
#include "sms/archive/old_archive.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QScreen>
#include <QTimer>
#include <QTreeWidget>

namespace {

// The size a window opens at when its stored size is too small to use, in pixels.
constexpr int UsableWidth = 800;
constexpr int UsableHeight = 600;

// The window manager's frame around the client area (none offscreen).
QMargins frameBorder(const QWidget *w)
{
    const QRect outer = w->frameGeometry();
    const QRect inner = w->geometry();
    return QMargins(inner.left() - outer.left(), inner.top() - outer.top(), outer.right() - inner.right(),
                    outer.bottom() - inner.bottom());
}

} // namespace

void frmMain::Form_Load()
{
    if (loaded_)
        return;
    loaded_ = true;

    // 1. Model and name tables.
    Modulo1::InitTables();
    // 2. The window stays hidden while it is set up.
    // 3. Captions and tree for the model of the last run.
    InitLang();
    // 4. Link flags.
    Connected = false;
    LinkIdle = false;
    Dialling = false;
    CallBoxShown = false;
    PollAllowed = true;
    // 5. The saved COM port.
    Inizializza();
    // 6. Page reset.
    HideButtons();
    // 7. Menus for the model.
    setMenusForModel();
    // 8, 9. Page code and splitter.
    CurrentView = ViewInfo;
    SplitterTop = qint16(Shell::toTwips(D25Tree->y()));
    SplitterDragColor = palette().color(QPalette::Dark);
    SplitterDragX = NoDrag;
    Splitter->setPalette(palette());
    // 10. Placement.
    restorePlacement();
    // 11. Title.
    setWindowTitle(Shell::mainWindowTitle(PhoneModel));
    // 12. The COM ports present.
    Modulo1::ListComPorts();
    // 13. The serial line settings (the handshaking is applied on connecting).
    SerialPort &serial = Link::MSComm1();
    serial.setDTREnable(AppSettings.DTR == 1);
    serial.setRTSEnable(AppSettings.RTS == 1);
    if (const std::optional<QString> settings = Shell::lineSettingsForSpeed(AppSettings.Speed))
        serial.setSettings(*settings);
    // 14. Show, let pending events run once, lay out.
    show();
    QCoreApplication::processEvents();
    // The window manager's frame is known only now: the stored placement is
    // that of the outer frame.
    if (AppSettings.SaveWindow != 0)
        restorePlacement();
    Form_Resize();
    // 15. The automatic loads ("Kalo.rub", "SL45.ri", "reti.op"), then the
    // SMS archive.
    if (AppSettings.AutoLoadRub == 1 && StartupCopies::loadAtStart())
        menuItem(QStringLiteral("mnuRubVis"))->setEnabled(true);
    if (AppSettings.AutoLoadOPsList != 0)
        Modulo1::LoadOperatorFile(Modulo1::OperatorCachePath());
    if (AppSettings.AutoLoadArc == 1) {
        Modulo1::LoadOldArchive();
        Modulo1::LoadDiskArchive();
    }
    // 16. The automatic connection.
    if (Shell::commandLineAsksConnect(QCoreApplication::arguments().mid(1)) || AppSettings.AutoConnect != 0)
        Connetti();
    // 17. The private scratch folder, emptied of files.
    Shell::PrepareTempFolder();
}

void frmMain::setMenusForModel()
{
    for (const char *name : {"mnuRubRic", "mnuRubInvia", "mnuRubVis", "mnuRubNuovo", "mnuRubEdit", "mnuRubCanc",
                             "mnuRubStampa", "mnuRubSalvaF", "mnuRubIE", "mnuRubSync"})
        menuItem(QString::fromLatin1(name))->setEnabled(false);
    menuItem(QStringLiteral("mnuRubNorm"), 0)->setEnabled(false);
    menuItem(QStringLiteral("mnuRubNorm"), 1)->setEnabled(false);
    if (Modulo1::UsesIrMC()) {
        menuItem(QStringLiteral("mnuRubVRI"))->setVisible(true);
        menuItem(QStringLiteral("mnuRubSRI"))->setVisible(true);
    }
    menuItem(QStringLiteral("mnuRubSTel"))->setVisible(Modulo1::HasPhonePhonebook());
    for (const char *name : {"mnuSMSRic", "mnuSMSVInfo", "mnuSMSNew", "mnuSMSSalvaA", "mnuSMSSpostaA",
                             "mnuSMSSalvaATel", "mnuSMSSpostaATel", "mnuSMSSalvaS", "mnuSMSEdit", "mnuSMSDel",
                             "mnuSMSRis", "mnuSMSInv", "mnuSMSSta", "mnuSMSNotifica"})
        menuItem(QString::fromLatin1(name))->setEnabled(false);
    for (int i = 0; i <= 3; ++i)
        menuItem(QStringLiteral("mnuSMSVM"), i)->setEnabled(false);
    menuItem(QStringLiteral("mnuSMSSalvaATel"))->setVisible(Modulo1::HasFlexMemory());
    menuItem(QStringLiteral("mnuSMSSpostaATel"))->setVisible(Modulo1::HasFlexMemory());
    for (const char *name : {"mnuCRic", "mnuCInvia", "mnuCVisProm", "mnuCNuovo", "mnuCAtt", "mnuCEdit", "mnuCDel",
                             "mnuCStampa", "mnuCSalva", "mnuLRic", "mnuLVis", "mnuLSta"})
        menuItem(QString::fromLatin1(name))->setEnabled(false);
}

void frmMain::restorePlacement()
{
    if (AppSettings.SaveWindow != 0 && !Shell::layoutAllowed(AppSettings.W, AppSettings.H, false)) {
        // A stored size too small to lay anything out (such as the stored
        // default of 800 x 600 twips before the first exit): the window
        // opens at a usable size instead, centred on the screen. The stored
        // values stay as they are until the exit saves the real placement.
        QSize size(UsableWidth, UsableHeight);
        if (const QScreen *s = screen())
            size = size.boundedTo(s->availableGeometry().size());
        resize(size);
        Modulo1::CenterForm(this);
    } else if (AppSettings.SaveWindow != 0) {
        // As stored, in twips.
        const QRect frame(Shell::toPixels(AppSettings.X), Shell::toPixels(AppSettings.Y), Shell::toPixels(AppSettings.W),
                          Shell::toPixels(AppSettings.H));
        const QMargins border = frameBorder(this);
        move(frame.topLeft());
        resize(qMax(1, frame.width() - border.left() - border.right()),
               qMax(1, frame.height() - border.top() - border.bottom()));
    } else {
        Modulo1::CenterForm(this);
    }
}

void frmMain::savePlacement()
{
    // Stored under the model's application name; a model without one has
    // nowhere to store it. The normal placement is kept, so a window closed
    // while maximised opens at its normal size.
    if (Modulo1::AppNameOf(PhoneModel).isEmpty())
        return;
    const QRect normal = isMaximized() || isMinimized() ? normalGeometry() : geometry();
    const QRect frame = normal.marginsAdded(frameBorder(this));
    // The store keeps 16-bit numbers: a placement beyond their range is kept
    // at its edge instead of wrapping to a negative size.
    auto twips = [](int pixels) { return QString::number(qBound(-32768, Shell::toTwips(pixels), 32767)); };
    Modulo1::SaveAppSetting(SettingsKeys::General, QStringLiteral("X"), twips(frame.x()));
    Modulo1::SaveAppSetting(SettingsKeys::General, QStringLiteral("Y"), twips(frame.y()));
    Modulo1::SaveAppSetting(SettingsKeys::General, QStringLiteral("W"), twips(frame.width()));
    Modulo1::SaveAppSetting(SettingsKeys::General, QStringLiteral("H"), twips(frame.height()));
    Modulo1::SaveAppSetting(SettingsKeys::General, QStringLiteral("Language"),
                            QString::number(AppSettings.Language));
}

void frmMain::Form_Unload()
{
    // 1. The open link.
    if (PortaAperta())
        PortaChiudi();
    // 2, 3. Placement and language.
    savePlacement();
    // 4. config.ini.
    Modulo1::WriteConfigIni();
    // 5. The automatic copies.
    const bool anyPhonebook = std::any_of(PbLoaded.begin(), PbLoaded.begin() + PbMemoryCount, [](bool b) { return b; });
    const Shell::AutoCopies copies = Shell::autoCopiesAtExit(AppSettings.AutoSaveRub == 1, Modulo1::HasAddressBook(),
                                                             anyPhonebook, AddressBookLoaded);
    StartupCopies::saveAtExit(copies.phonebooks, copies.addressBook);
    // 6. The program ends.
    QCoreApplication::quit();
}

void frmMain::closeEvent(QCloseEvent *event)
{
    Form_Unload();
    event->accept();
}

void frmMain::Sleep_Timer()
{
    Sleep->stop();
}
