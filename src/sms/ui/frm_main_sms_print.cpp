// The main window's SMS printout: the detail views of the selected messages,
// one after another, printed on the printer the user chooses.
#include "shell/ui/frm_main.h"

#include "platform/ui/printer_chooser.h"
#include "shell/list_rules.h"

#include <QCoreApplication>
#include <QProgressBar>
#include <QTextEdit>
#include <QTreeWidget>

namespace {

// Events are let through after every this many rows.
constexpr int RowsBetweenEvents = 20;

} // namespace

void frmMain::StampaSMS()
{
    const std::unique_ptr<QPrinter> printer = PrinterChooser::choose(this, txtSMS->textCursor().hasSelection());
    if (printer) {
        setEnabled(false);
        const int rows = List1->topLevelItemCount();
        PBarMain->setRange(0, qMax(rows, 1));
        PBarMain->setValue(0);
        PBarMain->show();
        txtSMS->hide();
        txtSMS->clear();
        for (int n = 1; n <= rows; ++n) {
            const QTreeWidgetItem *row = List1->topLevelItem(n - 1);
            const std::optional<int> index = Shell::numericValueOf(row->text(0));
            if (row->isSelected() && index) {
                PBarMain->setValue(n);
                ShowSMSTxt(*index, true);
                OutRTF(QStringLiteral("\r\n\r\n\r\n"), 0, QStringLiteral("Arial"), 10, false, false);
            }
            if (n % RowsBetweenEvents == 0)
                QCoreApplication::processEvents();
        }
        txtSMS->document()->print(printer.get());
    }
    PBarMain->hide();
    if (const std::optional<int> index = Shell::numericValueOf(columnText(currentRow(), 1)))
        ShowSMSTxt(*index, false);
    setEnabled(true);
}
