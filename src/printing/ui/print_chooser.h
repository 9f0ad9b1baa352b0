#pragma once
// The print dialog, as the windows that print ask for it: the user picks
// the printer (and whether to print only the selection, when offered);
// the caller then prints to the QPrinter it was handed. Until another
// chooser is installed, the system's print dialog asks; tests install one
// that prints to a PDF file.

class QPrinter;
class QWidget;

namespace PrintChooser {

class Chooser
{
public:
    virtual ~Chooser() = default;
    // Sets up `printer` for the user's choice; false when cancelled. No
    // page range is offered; the selection is, when `selection` is set.
    virtual bool choose(QPrinter &printer, bool selection, QWidget *parent) = 0;
};

Chooser &current();
// Installs `chooser` (not owned); nullptr returns to the print dialog.
void install(Chooser *chooser);

} // namespace PrintChooser
