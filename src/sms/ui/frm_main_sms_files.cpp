// The main window's SMS files: the selected messages saved as text files or
// as one CSV file, and another program's SMS export read into the disk
// archive.
#include "shell/ui/frm_main.h"

#include "core/desktop_services.h"
#include "core/file_services.h"
#include "core/model_tables.h"
#include "core/string_table.h"
#include "files/code_page_losses.h"
#include "files/file_io.h"
#include "files/sms_text_export.h"
#include "platform/app_paths.h"
#include "platform/user_prompts.h"
#include "shell/list_rules.h"
#include "shell/page_dispatch.h"
#include "sms/archive/archive_paths.h"
#include "sms/archive/sms_csv_export.h"
#include "sms/archive/sms_text_exports.h"
#include "sms/archive/sms_text_import.h"
#include "sms/sms_detail_view.h"
#include "sms/ui/sms_list.h"

#include <QApplication>
#include <QLabel>
#include <QTreeWidget>

namespace {

constexpr int ErrorKey = 26;             // "Error"
constexpr int TextFilterKey = 120;       // "Text files (*.txt)|*.txt; *.txt|All files (*.*)|*.*"
constexpr int SaveTextTitleKey = 121;    // "Save as text file"
constexpr int CsvFilterKey = 125;        // "CSV file (*.csv)|*.csv"
constexpr int PleaseWaitKey = 452;       // "Please wait..."
constexpr int SaveSmsTitleKey = 815;     // "Save SMS"
constexpr int FileCreatedKey = 818;      // "File [%f] created."
constexpr int SavedCountKey = 819;       // "Saved SMS: %1 of %2."
constexpr int ImportTitleKey = 844;      // "Import SMS from file (%a)..."
constexpr int ImportedCountKey = 845;    // "Imported SMS: %1 of %2."
constexpr int CancelledKey = 924;        // "Cancelled: the operation was stopped before its end."
constexpr int PanelEvery = 50;           // the folder export's count shown after every 50 messages

void tell(const QString &text, Prompts::Icon icon)
{
    Prompts::MsgBox(text, Prompts::Buttons::Ok, icon, Modulo1::AppNameOf(PhoneModel));
}

// "File [...] created." and what the file could not hold, then the file
// opened with its program.
void announceCreated(const QString &path, const QString &losses = QString())
{
    QString created = Txt(FileCreatedKey);
    created.replace(QStringLiteral("%f"), path);
    if (losses.isEmpty())
        tell(created, Prompts::Icon::Information);
    else
        tell(created + QStringLiteral("\r\n\r\n") + losses, Prompts::Icon::Warning);
    Modulo1::OpenLocalFile(path);
}

// The main window busy during an export: disabled, the hourglass, panel 5
// saying so; everything back as it was when it ends.
class BusyWindow
{
public:
    explicit BusyWindow(QWidget *window, QLabel *panel) : window_(window), panel_(panel), before_(panel->text())
    {
        window_->setEnabled(false);
        QApplication::setOverrideCursor(Qt::WaitCursor);
        panel_->setText(Txt(PleaseWaitKey));
    }
    ~BusyWindow()
    {
        panel_->setText(before_);
        QApplication::restoreOverrideCursor();
        window_->setEnabled(true);
    }
    BusyWindow(const BusyWindow &) = delete;
    BusyWindow &operator=(const BusyWindow &) = delete;

private:
    QWidget *window_;
    QLabel *panel_;
    QString before_;
};

} // namespace

void frmMain::SalvaSMSFileTxt(int selectedCount)
{
    const int origin = SmsDetail::OriginOfTag(selectedTag());
    if (selectedCount == 1) {
        const QList<SmsList::SelectedRow> rows = SmsList::selectedRows(List1);
        if (rows.isEmpty())
            return;
        // The party's name or number as the suggested name, without the
        // characters a file name may not hold.
        QString name = rows.first().row->text(2);
        Modulo1::SafeFileName(name, true);
        QString path = Prompts::current().saveFileName(Txt(SaveTextTitleKey),
                                                       AppPaths::programFile(name + QStringLiteral(".txt")),
                                                       Prompts::qtFilter(Txt(TextFilterKey)));
        if (path.isEmpty())
            return;
        QString noFolder;
        if (Modulo1::ExportSmsText(rows.first().index, origin, path, noFolder))
            announceCreated(path);
        else
            tell(Txt(ErrorKey), Prompts::Icon::Critical);
        return;
    }

    const QString folder = Modulo1::BrowseForFolder(Txt(SaveTextTitleKey));
    if (folder.isEmpty())
        return;
    SmsTextExports::Counts counts;
    {
        BusyWindow busy(this, sbarPanel(5));
        counts = SmsTextExports::ExportToFolder(folder, origin, SmsList::selectedIndexes(List1), [this](int done) {
            if (done % PanelEvery == 0)
                sbarPanel(5)->setText(Txt(PleaseWaitKey) + QStringLiteral(" (") + QString::number(done) + u')');
            QCoreApplication::processEvents();
        });
    }
    tell(Txt(SavedCountKey).replace(QStringLiteral("%1"), QString::number(counts.saved))
             .replace(QStringLiteral("%2"), QString::number(counts.done)),
         Prompts::Icon::Information);
}

void frmMain::SalvaSMSFileCsv()
{
    const QString path = Prompts::current().saveFileName(
        Txt(SaveSmsTitleKey), AppPaths::programFile(QStringLiteral("sms.csv")), Prompts::qtFilter(Txt(CsvFilterKey)));
    if (path.isEmpty())
        return;
    bool complete = true;
    bool written = false;
    {
        BusyWindow busy(this, sbarPanel(5));
        const int origin = SmsDetail::OriginOfTag(selectedTag());
        QStringList lines = {SmsCsv::TitleLine()};
        QStringList parties = {QString()};
        for (int i = 0; i < List1->topLevelItemCount() && complete; ++i) {
            const QTreeWidgetItem *row = List1->topLevelItem(i);
            if (row->isSelected()) {
                const std::optional<int> index = Shell::numericValueOf(row->text(0));
                QString party;
                const std::optional<QString> line =
                    index ? SmsCsv::Line(row->text(0), origin, *index, &party) : std::nullopt;
                if (line) {
                    lines << *line;
                    parties << party;
                } else
                    complete = false;   // a row that names no message ends the export
            }
            QCoreApplication::processEvents();
        }
        // The lines made so far are written also when a row ended the export.
        CodePageLosses::Clear();
        written = Modulo1::WriteFileWhole(path, SmsCsv::FileBytes(lines, parties));
    }
    if (complete && written)
        announceCreated(path, CodePageLosses::Notice(CodePageLosses::Kind::Messages));
    else
        tell(Txt(ErrorKey), Prompts::Icon::Critical);
}

void frmMain::ImportaSMSFileApp(const QString &appName)
{
    const QString path = Prompts::current().openFileName(Txt(ImportTitleKey).replace(QStringLiteral("%a"), appName),
                                                         AppPaths::programFolder(),
                                                         Prompts::qtFilter(Txt(TextFilterKey)));
    if (path.isEmpty())
        return;
    const Modulo1::SmsTextImport import = Modulo1::ImportSmsTextExport(path);
    runPage(Shell::pageCall(Page::ShowSMSArchive, 0, QStringLiteral("SMS_ARC")));
    if (!import.read) {
        const QString refused = FileIo::LastRefusal();
        tell(refused.isEmpty() ? Txt(ErrorKey) : refused, Prompts::Icon::Critical);
        return;
    }
    const QString counts = Txt(ImportedCountKey)
                               .replace(QStringLiteral("%1"), QString::number(import.imported))
                               .replace(QStringLiteral("%2"), QString::number(import.found));
    // Stopped by the user: what was imported stays, and is told.
    tell(import.cancelled ? counts + QStringLiteral("\n") + Txt(CancelledKey) : counts, Prompts::Icon::Information);
}
