#pragma once
// The print dialog as windows ask for it: the printer the user chose, set up
// to print, or nothing when the dialog was cancelled. Tests install their
// own chooser (a PDF file, no dialog).

#include <QPrinter>

#include <functional>
#include <memory>

class QWidget;

namespace PrinterChooser {

// `selectionOffered`: the dialog offers to print only the selection.
using Chooser = std::function<std::unique_ptr<QPrinter>(QWidget *parent, bool selectionOffered)>;

std::unique_ptr<QPrinter> choose(QWidget *parent, bool selectionOffered);
// Installs `chooser`; an empty one returns to the print dialog.
void install(Chooser chooser);

} // namespace PrinterChooser
