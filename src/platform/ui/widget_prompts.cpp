#include "platform/ui/widget_prompts.h"

#include "core/ui/desktop_windows.h"
#include "platform/system_clock.h"
#include "platform/ui/sound_player.h"

#include <QApplication>
#include <QDesktopServices>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QInputDialog>
#include <QMainWindow>
#include <QMessageBox>
#include <QThreadPool>

namespace PlatformUi {

namespace {

// The window a dialog opens over: the active one, else the program's main
// window when it is on the screen.
QWidget *dialogParent()
{
    if (QWidget *active = QApplication::activeWindow())
        return active;
    for (QWidget *top : QApplication::topLevelWidgets())
        if (top->isVisible() && qobject_cast<QMainWindow *>(top))
            return top;
    return nullptr;
}

QMessageBox::StandardButtons standardButtons(Prompts::Buttons buttons)
{
    switch (buttons) {
    case Prompts::Buttons::Ok: return QMessageBox::Ok;
    case Prompts::Buttons::OkCancel: return QMessageBox::Ok | QMessageBox::Cancel;
    case Prompts::Buttons::AbortRetryIgnore: return QMessageBox::Abort | QMessageBox::Retry | QMessageBox::Ignore;
    case Prompts::Buttons::YesNoCancel: return QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
    case Prompts::Buttons::YesNo: return QMessageBox::Yes | QMessageBox::No;
    case Prompts::Buttons::RetryCancel: return QMessageBox::Retry | QMessageBox::Cancel;
    }
    return QMessageBox::Ok;
}

QMessageBox::StandardButton standardButton(Prompts::Answer answer)
{
    switch (answer) {
    case Prompts::Ok: return QMessageBox::Ok;
    case Prompts::Cancel: return QMessageBox::Cancel;
    case Prompts::Abort: return QMessageBox::Abort;
    case Prompts::Retry: return QMessageBox::Retry;
    case Prompts::Ignore: return QMessageBox::Ignore;
    case Prompts::Yes: return QMessageBox::Yes;
    case Prompts::No: return QMessageBox::No;
    }
    return QMessageBox::Ok;
}

Prompts::Answer answerOf(int button, Prompts::Buttons buttons)
{
    switch (button) {
    case QMessageBox::Ok: return Prompts::Ok;
    case QMessageBox::Cancel: return Prompts::Cancel;
    case QMessageBox::Abort: return Prompts::Abort;
    case QMessageBox::Retry: return Prompts::Retry;
    case QMessageBox::Ignore: return Prompts::Ignore;
    case QMessageBox::Yes: return Prompts::Yes;
    case QMessageBox::No: return Prompts::No;
    default: break;
    }
    // Closed without a button: the box's escape answer.
    switch (buttons) {
    case Prompts::Buttons::Ok: return Prompts::Ok;
    case Prompts::Buttons::YesNo: return Prompts::No;
    case Prompts::Buttons::AbortRetryIgnore: return Prompts::Abort;
    default: return Prompts::Cancel;
    }
}

QMessageBox::Icon iconOf(Prompts::Icon icon)
{
    switch (icon) {
    case Prompts::Icon::None: return QMessageBox::NoIcon;
    case Prompts::Icon::Critical: return QMessageBox::Critical;
    case Prompts::Icon::Question: return QMessageBox::Question;
    case Prompts::Icon::Warning: return QMessageBox::Warning;
    case Prompts::Icon::Information: return QMessageBox::Information;
    }
    return QMessageBox::NoIcon;
}

// A file chooser in which, with `folderToo`, a folder selected and
// confirmed is chosen too, where a file chooser would open it (a double
// click still does).
class FileOrFolderDialog : public QFileDialog
{
public:
    using QFileDialog::QFileDialog;
    bool folderToo = false;

    void accept() override
    {
        const QStringList files = selectedFiles();
        if (folderToo && !files.isEmpty() && QFileInfo(files.constFirst()).isDir()) {
            QDialog::accept();
            return;
        }
        QFileDialog::accept();
    }
};

} // namespace

Prompts::Answer WidgetPrompts::messageBox(const QString &text, Prompts::Buttons buttons, Prompts::Icon icon,
                                          const QString &title)
{
    return detailedMessageBox(text, QString(), buttons, icon, title);
}

Prompts::Answer WidgetPrompts::detailedMessageBox(const QString &text, const QString &details, Prompts::Buttons buttons,
                                                  Prompts::Icon icon, const QString &title)
{
    QMessageBox box(iconOf(icon), title.isEmpty() ? QApplication::applicationName() : title, text,
                    standardButtons(buttons), dialogParent());
    // Qt's own "Show Details..." button opens them, as plain text. (This
    // lays the box out again: before the strut below.)
    if (!details.isEmpty())
        box.setDetailedText(details);
    // The box takes the width of its text as it shows; a short text would
    // leave too little room for its title ("Mar... S45"): a strut in its
    // layout asks for the title's width.
    if (auto *grid = qobject_cast<QGridLayout *>(box.layout())) {
        const QMargins margins = grid->contentsMargins();
        grid->addItem(new QSpacerItem(Modulo1::TitleBarWidth(&box) - margins.left() - margins.right(), 0,
                                      QSizePolicy::Fixed, QSizePolicy::Minimum),
                      grid->rowCount(), 0, 1, qMax(1, grid->columnCount()));
    }
    box.setDefaultButton(standardButton(Prompts::firstButton(buttons)));
    return answerOf(box.exec(), buttons);
}

QString WidgetPrompts::browseForFolder(const QString &title, const QString &startFolder)
{
    return QFileDialog::getExistingDirectory(dialogParent(), title, startFolder, QFileDialog::ShowDirsOnly);
}

QString WidgetPrompts::openFileName(const QString &title, const QString &folder, const QString &filter)
{
    return QFileDialog::getOpenFileName(dialogParent(), title, folder, filter);
}

QString WidgetPrompts::saveFileName(const QString &title, const QString &fileName, const QString &filter)
{
    return QFileDialog::getSaveFileName(dialogParent(), title, fileName, filter);
}

QString WidgetPrompts::inputBox(const QString &prompt, const QString &title, const QString &defaultText, bool *ok)
{
    bool accepted = false;
    const QString text = QInputDialog::getText(dialogParent(), title, prompt, QLineEdit::Normal, defaultText, &accepted);
    if (ok)
        *ok = accepted;
    return accepted ? text : QString();
}

Prompts::FileChoice WidgetPrompts::chooseFile(const Prompts::FileRequest &request)
{
    FileOrFolderDialog dialog(dialogParent(), request.title);
    // Only the program's own chooser takes a folder for a file.
    dialog.folderToo = request.folderToo;
    if (request.folderToo)
        dialog.setOption(QFileDialog::DontUseNativeDialog, true);
    dialog.setAcceptMode(request.save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog.setFileMode(request.save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    dialog.setOption(QFileDialog::DontConfirmOverwrite, !request.save);
    const QStringList filters = request.filter.split(QStringLiteral(";;"));
    dialog.setNameFilters(filters);
    dialog.setDefaultSuffix(request.defaultSuffix);
    const QFileInfo start(request.start);
    if (start.isDir()) {
        dialog.setDirectory(request.start);
    } else {
        dialog.setDirectory(start.absolutePath());
        // A proposal of a pattern ("*.rub") names no file.
        if (!start.fileName().contains(u'*'))
            dialog.selectFile(start.fileName());
    }
    Prompts::FileChoice choice;
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return choice;
    choice.path = dialog.selectedFiles().constFirst();
    choice.filterIndex = int(filters.indexOf(dialog.selectedNameFilter())) + 1;
    if (choice.filterIndex < 1)
        choice.filterIndex = 1;
    return choice;
}

bool DesktopLauncher::openUrl(const QUrl &url) { return QDesktopServices::openUrl(url); }

void install()
{
    // Painting large areas (the wait window's pictures, a list) spreads the
    // work over Qt's pool of threads. An idle pool thread ends after 30 s
    // and is started again at the next such paint, so that a program at
    // rest woke for threads coming and going; once started, they now stay,
    // asleep, until they have work.
    QThreadPool::globalInstance()->setExpiryTimeout(-1);
    static WidgetPrompts prompts;
    static DesktopLauncher launcher;
    static SoundPlayer sound;
    static SystemClock::TimedatectlSetter clock;
    Prompts::install(&prompts);
    DesktopServices::install(&launcher);
    Sound::install(&sound);
    SystemClock::install(&clock);
}

} // namespace PlatformUi
