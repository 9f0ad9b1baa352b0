#include "startup/ui/frm_i.h"

#include "addressbook/caller_groups.h"
#include "core/app_settings.h"
#include "core/debug_log.h"
#include "core/model_tables.h"
#include "core/string_table.h"
#include "core/ui/desktop_windows.h"
#include "link/link_state.h"
#include "link/wait_window.h"
#include "obex/crc16.h"
#include "organiser/organiser_items.h"
#include "platform/user_prompts.h"
#include "shell/ui/forms.h"
#include "sms/sms_table.h"
#include "startup/language_choice.h"
#include "startup/program_version.h"
#include "startup/single_instance.h"
#include "startup/status_timer.h"
#include "startup/ui/frm_lang.h"
#include "startup/ui/main_window_loader.h"
#include "startup/ui/startup_pictures.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QThread>
#include <QTimer>
#include <QVBoxLayout>

namespace {

constexpr int kSplashMilliseconds = 2000;
const QColor kLightGrey(0xe0, 0xe0, 0xe0);

frmI::MainWindowLoader &mainWindowLoader()
{
    static frmI::MainWindowLoader loader = Startup::LoadMainWindow;
    return loader;
}

frmI::LanguageAsker &languageAsker()
{
    static frmI::LanguageAsker asker = [](QWidget *owner) { frmLang::ShowModal(owner); };
    return asker;
}

QLabel *splashLabel(QWidget *parent, const char *name, const QColor &colour, Qt::Alignment alignment)
{
    auto *label = new QLabel(parent);
    label->setObjectName(QString::fromLatin1(name));
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, colour);
    label->setPalette(palette);
    label->setAlignment(alignment);
    return label;
}

} // namespace

frmI::frmI()
    : QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("frmI"));
    setAutoFillBackground(true);
    QPalette black = palette();
    black.setColor(QPalette::Window, Qt::black);
    setPalette(black);
    setFocusPolicy(Qt::StrongFocus);

    lblTitle = splashLabel(this, "lblTitle", Qt::white, Qt::AlignCenter);
    QFont titleFont = lblTitle->font();
    titleFont.setFamilies({QStringLiteral("Arial Black"), QStringLiteral("DejaVu Sans")});
    titleFont.setWeight(QFont::Black);
    titleFont.setPointSize(20);
    lblTitle->setFont(titleFont);

    lblVersion = splashLabel(this, "lblVersion", kLightGrey, Qt::AlignRight | Qt::AlignVCenter);
    labRS = splashLabel(this, "labRS", QColor(0xff, 0x00, 0x00), Qt::AlignLeft | Qt::AlignVCenter);
    QFont bold = labRS->font();
    bold.setBold(true);
    labRS->setFont(bold);
    lblDescription = splashLabel(this, "lblDescription", kLightGrey, Qt::AlignCenter);
    labEmail = splashLabel(this, "labEmail", QColor(0xff, 0xff, 0x00), Qt::AlignCenter);
    labEmail->setText(QStringLiteral("info@marentix.example"));

    Logoz = splashLabel(this, "Logoz", Qt::white, Qt::AlignCenter);
    Logoz->setPixmap(StartupPictures::ProductLogo(QSize(300, 139), devicePixelRatioF()));

    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(kSplashMilliseconds);
    connect(Timer1, &QTimer::timeout, this, &frmI::Timer1_Timer);

    layOut();
}

void frmI::SetMainWindowLoader(MainWindowLoader loader)
{
    mainWindowLoader() = loader ? std::move(loader) : MainWindowLoader(Startup::LoadMainWindow);
}

void frmI::SetLanguageAsker(LanguageAsker asker)
{
    languageAsker() = asker ? std::move(asker) : LanguageAsker([](QWidget *owner) { frmLang::ShowModal(owner); });
}

bool frmI::Start()
{
    const bool started = Forms::instance<frmI>()->Form_Load();
    // The first event the program's own event loop handles tells the status
    // timer which loop level is the program's own (any deeper one is a wait).
    QTimer::singleShot(0, [] { StatusTimer::setMainLoopLevel(QThread::currentThread()->loopLevel()); });
    return started;
}

void frmI::layOut()
{
    // The centred rows span the whole width, so their text is centred in
    // the window; the version ends left of the middle with "Freeware" after it.
    auto *version = new QHBoxLayout;
    version->setSpacing(12);
    version->addWidget(lblVersion, 1);
    version->addWidget(labRS, 1);

    auto *logo = new QHBoxLayout;
    logo->setContentsMargins(0, 0, 4, 0); // a touch left of the centre
    logo->addWidget(Logoz);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 18, 0, 16);
    layout->setSpacing(6);
    layout->addWidget(lblTitle);
    layout->addLayout(version);
    layout->addWidget(lblDescription);
    layout->addWidget(labEmail);
    layout->addSpacing(8);
    layout->addLayout(logo);
    setMinimumWidth(420);
}

bool frmI::Form_Load()
{
    // Whether another instance runs is settled first, so that a second
    // start never deletes the logs of the program that is running.
    const bool anotherInstance = Startup::AnotherInstanceRunning();
    if (!anotherInstance)
        Debug::DeleteOldLogs();
    ModuloCRC::InitCrcTable();

    Modulo1::LoadSettings();
    Modulo1::ClearReminders();
    Modulo1::ClearSmsTable();
    Modulo1::ResetOrganiserItems();

    if (Startup::LanguageMustBeAsked())
        languageAsker()(this);
    Startup::ApplyStoredLanguage();
    // The caller groups read their default names in the language now set.
    Modulo1::InitGroupNames();

    if (anotherInstance) {
        Prompts::MsgBox(Txt(1), Prompts::Buttons::Ok, Prompts::Icon::Information, Modulo1::AppName());
        m_unloaded = true;
        return false;
    }

    lblTitle->setText(Modulo1::AppName());
    lblVersion->setText(Startup::VersionLine());
    lblDescription->setText(Startup::DescriptionLine());

    if (AppSettings.SplashScreen == 1) {
        m_main = mainWindowLoader()();
        Form_Unload();
        return true;
    }

    labRS->setText(QStringLiteral("Freeware"));
    adjustSize();
    setFixedSize(size());
    Modulo1::CenterForm(this, nullptr);
    Modulo1::SetTopMost(this);
    show();
    Timer1->start();
    QCoreApplication::processEvents();

    m_main = mainWindowLoader()();

    // The splash may have closed while the main window loaded (its timer or
    // a click): then the splash is left alone and the main window, which
    // was not there yet when it closed, is handed the focus now.
    if (m_unloaded) {
        handOverToMainWindow();
        return true;
    }
    setEnabled(true);
    if (m_main)
        m_main->setEnabled(false);
    raise();
    repaint();
    activateWindow();
    setFocus(Qt::OtherFocusReason);
    QCoreApplication::processEvents();
    return true;
}

void frmI::Form_Click()
{
    Form_Unload();
}

void frmI::Timer1_Timer()
{
    Timer1->stop();
    Form_Unload();
}

void frmI::Form_Unload()
{
    if (m_unloaded)
        return;
    m_unloaded = true;
    Timer1->stop();
    hide();
    handOverToMainWindow();
}

void frmI::handOverToMainWindow()
{
    if (!m_main)
        return;
    // The connect chain starts as the main window shows: a wait it began
    // (the handshake, the first reads) keeps the window disabled until its
    // end, which enables it.
    const bool waitHoldsIt = WaitWindow::IsShown() && WaitOwner == 0;
    if (!waitHoldsIt)
        m_main->setEnabled(true);
    m_main->show();
    m_main->raise();
    m_main->activateWindow();
    m_main->setFocus(Qt::OtherFocusReason);
}

void frmI::mouseReleaseEvent(QMouseEvent *event)
{
    // Clicks on the labels and the logo arrive here too.
    QWidget::mouseReleaseEvent(event);
    Form_Click();
}

void frmI::keyReleaseEvent(QKeyEvent *event)
{
    QWidget::keyReleaseEvent(event);
    Form_Unload();
}

void frmI::closeEvent(QCloseEvent *event)
{
    Form_Unload();
    event->accept();
}
