/*
 * Shows the phone's FlexMemory in an explorer control and carries out on the phone what the user
 * asks for there. The control raises the BV_ events: folder events are met with a listing handed
 * back to it, action events with a ModuloMMC operation whose outcome goes back through callBack.
 * Form_Load has to follow the constructor, as it fills the window and starts the title timer.
 * Error boxes go through showFailure, which also tells of a Cancel, and after a Cancel the space
 * figures are not asked for again.
 */
#include "obex/ui/frm_flex.h"

#include "core/file_services.h"
#include "core/model_tables.h"
#include "core/string_table.h"
#include "core/ui/desktop_windows.h"
#include "link/link_state.h"
#include "link/ui/frm_wait.h"
#include "link/wait_window.h"
#include "obex/file_operations.h"
#include "obex/file_transfer.h"
#include "obex/flex_texts.h"
#include "obex/obex_exchange.h"
#include "obex/obex_packets.h"
#include "obex/obex_session.h"
#include "obex/obex_state.h"
#include "platform/app_paths.h"
#include "platform/control_library.h"
#include "platform/user_prompts.h"
#include "shell/main_layout.h"
#include "shell/main_window_rules.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFile>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QStatusBar>

namespace {

constexpr int InitialWidth = 640;
constexpr int InitialHeight = 440;
constexpr int Margin = 7;

Prompts::Answer ask(const QString &text)
{
    return Prompts::MsgBox(text, Prompts::Buttons::OkCancel, Prompts::Icon::Question, Modulo1::AppName());
}

QString boolText(bool value)
{
    return value ? QStringLiteral("True") : QStringLiteral("False");
}

// The remote path of a file in a folder as the control names it: the
// folder ends with "/" for file actions; joined with "/" otherwise.
QString joined(const QString &folder, const QString &name)
{
    return folder.endsWith(u'/') ? folder + name : folder + u'/' + name;
}

} // namespace

frmFlex::frmFlex(QWidget *parent) : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("frmFlex"));
    // Qt deletes the window once it has closed, so it must be created with new, and a pointer kept
    // elsewhere dangles after that.
    setAttribute(Qt::WA_DeleteOnClose);
    // Runs before SB exists, which resizeEvent uses. Qt holds the event of a hidden window back
    // until it is shown, so this order works.
    resize(InitialWidth, InitialHeight);
    // BV stays null when the control cannot be created; controlError then holds the reason that
    // Form_Load shows.
    BV = ControlLibrary::CreateBrunvexor(this, &controlError);
    if (BV) {
        BV->widget()->setObjectName(QStringLiteral("BV"));
        BV->setMode(Brunvex::modeTreeList);
        BV->setFileTypes(QString());
        // No connect call names the BV_ handlers. The prefix passed here is the one their names
        // begin with, so keep both in step.
        ControlLibrary::BindEvents(BV->object(), this, QStringLiteral("BV"));
    }
    SB = new QStatusBar(this);
    SB->setObjectName(QStringLiteral("SB"));
    SB->setSizeGripEnabled(false);
    SBPanel1 = new QLabel(SB);
    SB->addWidget(SBPanel1, 1);
    Timer1.setInterval(500);
    connect(&Timer1, &QTimer::timeout, this, &frmFlex::Timer1_Timer);
    // The same number as WaitOwner gets in Form_Load; the two must stay equal.
    WaitOwnerWindows::Register(11, this);
}

frmFlex::~frmFlex()
{
    // Gives the cursor back if the window goes while it is still busy; otherwise busy does
    // nothing.
    busy(false);
}

void frmFlex::Form_Load()
{
    WaitOwner = 11;
    InitLang();
    if (!BV) {
        // Without its explorer control the window has nothing to show: say why.
        QString text = Txt(925);
        text.replace(QStringLiteral("$E"), controlError);
        Prompts::MsgBox(text, Prompts::Buttons::Ok, Prompts::Icon::Critical, Modulo1::AppName());
    }
    // Disabled before processEvents runs below, so that a click or key cannot start an action
    // while the window is first painted.
    setEnabled(false);
    Modulo1::CenterForm(this);
    show();
    // Lets the window appear before the calls to the phone, which hold up the event loop.
    QCoreApplication::processEvents();
    busy(true);
    UpdateInfoFS();
    if (BV) {
        QString tips = Txt(914);
        QString cols = Txt(917);
        BV->InitLang(tips, cols);
        BV->setTempPath(TempFolder);
        BV->setCachePath(AppPaths::programFile(QStringLiteral("cache")));
        BV->setCache(true);
        QString root = QStringLiteral("/");
        // While this is set, a BV_FolderLoad raised by ChangeDir leaves enabling the window and
        // restoring the cursor to the lines below.
        loading_ = true;
        BV->ChangeDir(root);
        loading_ = false;
    }
    setEnabled(true);
    busy(false);
    Timer1.start();
}

void frmFlex::InitLang()
{
    setWindowTitle(Modulo1::AppName() + QStringLiteral(" - Flexmemory"));
}

void frmFlex::Timer1_Timer()
{
    // The window says whose files it shows, and where in them.
    if (BV)
        setWindowTitle(Modulo1::AppName() + QStringLiteral(" - Flexmemory: ") + BV->CurrentPath());
}

void frmFlex::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    const int barHeight = SB->sizeHint().height();
    SB->setGeometry(0, height() - barHeight, width(), barHeight);
    // The status bar is placed even without the control; a minimized window leaves the control's
    // geometry alone.
    if (!BV || isMinimized())
        return;
    // Below 7000 x 4000 twips the control keeps its size in that direction;
    // above, it fills the window inside a margin, above the status bar.
    QWidget *control = BV->widget();
    // Starts from the present geometry, so a direction at or below its limit keeps its size. Above
    // the limit a 640 pixel wide window gives the control 640 - 2 * 7 = 626.
    QRect area = control->geometry();
    area.moveTopLeft(QPoint(Margin, Margin));
    if (width() * Shell::TwipsPerPixel > MinWidthTwips)
        area.setWidth(width() - 2 * Margin);
    if (height() * Shell::TwipsPerPixel > MinHeightTwips)
        area.setHeight(height() - barHeight - 2 * Margin);
    if (area != control->geometry())
        control->setGeometry(area);
}

void frmFlex::closeEvent(QCloseEvent *event)
{
    Timer1.stop();
    giveBackMainWindow();
    QWidget::closeEvent(event);
}

void frmFlex::keyPressEvent(QKeyEvent *event)
{
    // Only Escape without modifiers closes the window; with Shift or Ctrl it goes on to QWidget.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}

void frmFlex::giveBackMainWindow()
{
    WaitOwner = 0;
    // The main window takes itself back when this window closes
    // (frmMain::openOverMainWindow); nothing else is shown here.
}

void frmFlex::busy(bool on)
{
    // Qt stacks override cursors, and each one set needs its own restore. This test keeps at most
    // one of them from this window, so busy(true) twice is undone by a single busy(false), and an
    // extra busy(false) cannot take off a cursor set elsewhere.
    if (on == busyShown_)
        return;
    busyShown_ = on;
    if (on)
        QApplication::setOverrideCursor(Qt::WaitCursor);
    else
        QApplication::restoreOverrideCursor();
}

void frmFlex::UpdateInfoFS()
{
    setEnabled(false);
    qint64 total = -1, free = -1;
    // When the phone gives no figures the panel keeps its earlier text.
    if (ModuloMMC::SpazioFS(total, free))
        SBPanel1->setText(FlexTexts::SpacePanel(total, free));
    // Enables the window whatever its state was before the call.
    setEnabled(true);
}

QString frmFlex::SelectDiskFile(bool open, const QString &suggestedName)
{
    const QString folder = AppPaths::programFolder();
    if (open)
        return Prompts::current().openFileName(Txt(905), folder, FlexTexts::ChooserFilter(Txt(906)));
    // The suggestion is a name from the phone, so it is first turned into a local one. Without a
    // name the chooser gets the folder alone. Callers take an empty result as nothing chosen.
    const QString name = suggestedName.isEmpty() ? QString() : FlexTexts::LocalNameOf(suggestedName);
    return Prompts::current().saveFileName(Txt(907), name.isEmpty() ? folder : folder + u'/' + name,
                                           FlexTexts::SaveFilter(Txt(906), name));
}

QVariant frmFlex::callBack(const QString &action, const QString &id, bool managed, const QVariant &result)
{
    // Recorded before the test for the control, so the last answer and the count are kept even
    // when there is none.
    lastAnswer = Answer{action, id, managed, result};
    ++answers;
    if (!BV)
        return result;
    // ActionCallBack gets variables of its own, not the caller's constants, and may write to them.
    // What it leaves in `r` is returned; BV_FileAction reads a false there as an open that failed.
    QString a = action, i = id;
    bool m = managed;
    QVariant r = result;
    BV->ActionCallBack(a, i, m, r);
    return r;
}

void frmFlex::showError(const QString &name)
{
    // Without a name the general text is shown, even after an upload that was too long. TooLarge
    // is asked at this moment, so call this before another phone operation begins.
    showFailure(!name.isEmpty() && ObexExchange::TooLarge() ? tooLongText(name) : Txt(26));
}

QString frmFlex::tooLongText(const QString &names)
{
    return Txt(978).replace(QStringLiteral("$F"), names);
}

void frmFlex::showFailure(const QString &text)
{
    // After a Cancel the cancel text goes on a line above the failure text and does not replace
    // it.
    const QString shown = ObexExchange::Cancelled() ? Txt(924) + u'\n' + text : text;
    Prompts::MsgBox(shown, Prompts::Buttons::Ok, Prompts::Icon::Critical, Modulo1::AppName());
}

void frmFlex::updateUnlessCancelled()
{
    // After Cancel nothing more is asked of the phone.
    if (!ObexExchange::Cancelled())
        UpdateInfoFS();
}

// --- folders ------------------------------------------------------------

void frmFlex::listCurrent(bool reload, bool enableAfter)
{
    busy(true);
    setEnabled(false);
    FolderListing listing;
    QString path = BV->CurrentPath();
    const int count = ModuloMMC::ListFolder(path, listing);
    QVariant rows = listing.toVariant();
    // A negative count is a failure and leaves the control's rows alone. A count of 0 is handed
    // over only on a reload, where rows shown earlier may have to go; a first load of an empty
    // folder passes nothing on and shows no error.
    if (reload && count >= 0)
        BV->ReloadFolder(path, rows);
    else if (!reload && count >= 1)
        BV->LoadFolder(path, rows);
    // Done before the error box, so the window is usable again and the wait cursor gone while the
    // message stands. With enableAfter false, Form_Load does both later.
    if (enableAfter) {
        setEnabled(true);
        busy(false);
    }
    if (count < 0)
        showFailure(Txt(922));
}

void frmFlex::BV_FolderClickLoad()
{
    listCurrent(false, true);
}

void frmFlex::BV_FolderLoad()
{
    // During Form_Load the window stays disabled until its ChangeDir is done.
    listCurrent(false, !loading_);
}

void frmFlex::BV_FolderReload()
{
    listCurrent(true, true);
    updateUnlessCancelled();
}

void frmFlex::BV_FolderAction(QString &Action, QString &ID, QString &Path)
{
    ModuloMMC::LogLine(QStringLiteral("*** BV_FileAction(\"%1\", %2, %3)").arg(Action, ID, Path));
    // The parameters are references to strings of the event's sender. The copies keep their values
    // steady while dialogs run and callBack calls into the control.
    const QString action = Action, id = ID, path = Path;
    if (action == QLatin1String(Brunvex::DIR_NEW)) {
        bool ok = false;
        const QString name = Prompts::current().inputBox(Txt(910) + path, Txt(911), QString(), &ok);
        if (ok && !name.isEmpty()) {
            setEnabled(false);
            const QString folder = path + u'/' + name;
            // A new folder is reported to the control only when it was made; a delete is reported
            // in both cases, with its result.
            if (ModuloMMC::CreaCartella(folder))
                callBack(action, id, true, folder);
            else
                showError(name);
            setEnabled(true);
        }
    } else if (action == QLatin1String(Brunvex::DIR_DEL)) {
        if (ask(Txt(912) + path) == Prompts::Ok) {
            setEnabled(false);
            // A folder is passed with a "/" at its end, a file in BV_FileAction without one.
            const bool ok = ModuloMMC::DeleteFile(path + u'/');
            if (!ok)
                showError();
            callBack(action, id, true, ok);
            setEnabled(true);
        }
    } else if (action == QLatin1String(Brunvex::DIR_DEL_DENY)) {
        QString text = Txt(913);
        text.replace(QStringLiteral("$D"), path);
        Prompts::MsgBox(text, Prompts::Buttons::Ok, Prompts::Icon::Information, Modulo1::AppName());
    }
    // Also clears a wait cursor left on by an earlier step; it has no effect when none is shown.
    busy(false);
    updateUnlessCancelled();
}

// --- files --------------------------------------------------------------

bool frmFlex::fillCache(const QString &remotePath, const QString &cacheFile, bool cached)
{
    // A usable copy is taken without asking the phone. Without one, an empty cache path leaves
    // nowhere to download to and counts as a failure.
    if (cached)
        return true;
    if (cacheFile.isEmpty())
        return false;
    Modulo1::ShowWait(Modulo1::DefaultWaitMessage, true);
    const bool ok = ModuloMMC::DownloadToDisk(remotePath, cacheFile, true);
    Modulo1::HideWait();
    return ok;
}

void frmFlex::BV_FileAction(QString &Action, QString &ID, QString &FolderName, QString &FileName, QString &CacheFile,
                            bool &CacheOk)
{
    ModuloMMC::LogLine(QStringLiteral("*** BV_FileAction(\"%1\", %2, %3, %4, %5, %6)")
                           .arg(Action, ID, FolderName, FileName, CacheFile, boolText(CacheOk)));
    const QString action = Action, id = ID, folder = FolderName, name = FileName, cacheFile = CacheFile;
    // The control's word alone is not enough: the copy must hold at least one byte. A missing file
    // has size 0 in QFileInfo, so it is downloaded again, and so is a file that is really empty.
    const bool cached = CacheOk && QFileInfo(cacheFile).size() >= 1;
    const QString remote = joined(folder, name);

    if (action == QLatin1String(Brunvex::FILE_OPEN) || action == QLatin1String(Brunvex::FILE_READ)) {
        setEnabled(false);
        const bool ok = fillCache(remote, cacheFile, cached);
        setEnabled(true);
        if (!ok)
            showFailure(Txt(923));
        // Open and read share the download but differ in the managed flag, true for a read only. A
        // failed download is reported to the control too.
        const QVariant answered = callBack(action, id, action == QLatin1String(Brunvex::FILE_READ), ok);
        // The control could not write the copy it opens: nothing opened.
        if (ok && action == QLatin1String(Brunvex::FILE_OPEN) && answered == QVariant(false))
            showFailure(FlexTexts::OpenCopyFailed(name, TempFolder));
    } else if (action == QLatin1String(Brunvex::FILE_READTO)) {
        // The target is asked for first, so backing out of the chooser costs no download and sends
        // no answer to the control.
        const QString target = SelectDiskFile(false, name);
        if (!target.isEmpty()) {
            setEnabled(false);
            bool ok = fillCache(remote, cacheFile, cached);
            // Only a complete download replaces the chosen file, and only
            // once the copy is whole: the program's checked writer leaves
            // the file as it was when anything fails.
            if (ok) {
                QFile cache(cacheFile);
                ok = cache.open(QIODevice::ReadOnly);
                const QByteArray content = ok ? cache.readAll() : QByteArray();
                // readAll returns what it got even when reading broke off; the error test keeps
                // such a partial copy from reaching the target.
                ok = ok && cache.error() == QFileDevice::NoError && Modulo1::WriteFileWhole(target, content);
            }
            setEnabled(true);
            if (!ok)
                showError();
            callBack(action, id, true, ok);
        }
    } else if (action == QLatin1String(Brunvex::FILE_WRITE)) {
        fileWrite(id, folder);
    } else if (action == QLatin1String(Brunvex::FILE_DEL)) {
        QString text = Txt(909);
        text.replace(QStringLiteral("$F"), remote);
        if (ask(text) == Prompts::Ok) {
            setEnabled(false);
            const bool ok = ModuloMMC::DeleteFile(remote);
            if (!ok)
                showError();
            callBack(action, id, true, ok);
            setEnabled(true);
        }
    } else if (action == QLatin1String(Brunvex::FILE_RENAME)) {
        bool ok = false;
        const QString newName = Prompts::current().inputBox(Txt(916) + name, Txt(915), name, &ok);
        // An empty or unchanged name ends here, with nothing sent to the phone and no answer to
        // the control.
        if (ok && !newName.isEmpty() && newName != name) {
            setEnabled(false);
            bool renamed = false;
            {
                // The inner braces end this object's life right after the rename, before any
                // message box opens.
                const ObexExchange::Operation operation;
                // The session may have been closed by the last download.
                const bool session = ObexConnessoFB || ModuloMMC::ObexConnect(ObexCodes::ConnectFolderBrowsing);
                // Without a session MoveRename is not called, and the rename counts as refused.
                renamed = session && ModuloMMC::MoveRename(remote, joined(folder, newName));
            }
            if (!renamed)
                showError(newName);
            // A refused rename leaves the entry as the phone has it.
            callBack(action, id, true, renamed ? newName : QString());
            setEnabled(true);
        }
    }
    updateUnlessCancelled();
}

void frmFlex::fileWrite(const QString &id, const QString &folder)
{
    const QString local = SelectDiskFile(true, QString());
    if (local.isEmpty())
        return;
    const qint64 length = QFileInfo(local).size();
    const QString sizeText = FlexTexts::UploadSizeText(length);
    qint64 total = -1, free = -1;
    const bool figures = ModuloMMC::SpazioFS(total, free);
    // The figures must be known before they are compared: `free` starts at -1, and against that
    // even an empty file would look too large. A file exactly as long as the free space passes.
    // Without figures the user is still asked below, and the upload itself decides.
    if (figures && length > free) {
        QString text = Txt(918);
        text.replace(QStringLiteral("$F"), local);
        Prompts::MsgBox(text + sizeText, Prompts::Buttons::Ok, Prompts::Icon::Warning, Modulo1::AppName());
        return;
    }
    QString text = Txt(908);
    text.replace(QStringLiteral("$S"), sizeText).replace(QStringLiteral("$F"), local).replace(QStringLiteral("$D"), folder);
    // Refusing here, like too little space or no file chosen, returns without an answer to the
    // control.
    if (ask(text) != Prompts::Ok)
        return;
    Modulo1::ShowWait(Modulo1::DefaultWaitMessage, true);
    const bool ok = ModuloMMC::UploadFromDisk(local, folder + u'/' + QFileInfo(local).fileName());
    Modulo1::HideWait();
    setEnabled(true);
    if (!ok)
        showError(QFileInfo(local).fileName());
    callBack(QString::fromLatin1(Brunvex::FILE_WRITE), id, true, ok);
}

void frmFlex::BV_FilePut(QString &TreeNodeKey, QString &FlexPath, QStringList &Files)
{
    ModuloMMC::LogLine(QStringLiteral("*** BV_FilePut(\"%1\", [%2 file])").arg(FlexPath).arg(Files.size()));
    const QString key = TreeNodeKey, path = FlexPath;
    const QStringList files = Files;
    setEnabled(false);
    Modulo1::ShowWait(Modulo1::DefaultWaitMessage, true);
    int uploaded = 0;
    QStringList tooLong; // names the phone cannot take: nothing of them was sent
    for (const QString &file : files) {
        // Cancel is tested before the name length, as it ends the whole batch. A file that failed
        // for another reason is passed over and shows only in the final count.
        if (ModuloMMC::UploadFromDisk(file, path + u'/' + QFileInfo(file).fileName()))
            ++uploaded;
        else if (ObexExchange::Cancelled())
            break; // the files after it are not sent either
        else if (ObexExchange::TooLarge())
            tooLong << QFileInfo(file).fileName();
    }
    Modulo1::HideWait();
    setEnabled(true);
    // The control gets the count as text: two of three files give "2/3".
    callBack(QString::fromLatin1(Brunvex::FILE_PUT), key, true, QStringLiteral("%1/%2").arg(uploaded).arg(files.size()));
    if (!tooLong.isEmpty()) {
        // The other failures, if any, are told after the names.
        const bool others = uploaded + tooLong.size() < files.size();
        showFailure(tooLongText(tooLong.join(QStringLiteral(", "))) + (others ? u'\n' + Txt(26) : QString()));
    } else if (uploaded < files.size()) {
        // A cancelled batch without long names comes here too, since its count falls short;
        // showFailure then adds the cancel text.
        showError();
    }
    updateUnlessCancelled();
}
