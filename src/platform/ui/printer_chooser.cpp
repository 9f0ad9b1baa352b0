/*
 * Gets a printer from the installed chooser function or, when none is set, from a modal print
 * dialog that writes the user's choices into a new printer.
 */
#include "platform/ui/printer_chooser.h"

#include <QPrintDialog>

namespace PrinterChooser {

namespace {

// Being a function-local static, the chooser exists from the first call on.
Chooser &installed()
{
    static Chooser chooser;
    return chooser;
}

} // namespace

std::unique_ptr<QPrinter> choose(QWidget *parent, bool selectionOffered)
{
    if (installed())
        return installed()(parent, selectionOffered);
    auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    QPrintDialog dialog(printer.get(), parent);
    dialog.setOption(QAbstractPrintDialog::PrintPageRange, false);
    dialog.setOption(QAbstractPrintDialog::PrintSelection, selectionOffered);
    if (dialog.exec() != QDialog::Accepted)
        return nullptr;
    return printer;
}

void install(Chooser chooser)
{
    installed() = std::move(chooser);
}

} // namespace PrinterChooser
