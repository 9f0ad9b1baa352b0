#pragma once
// A printout of formatted runs (printing/print_run.h) in a
// rich-text box, and the box printed through the print dialog.

#include "printing/print_run.h"

#include <QColor>
#include <QList>

class QPrinter;
class QTextCursor;
class QTextDocument;
class QTextEdit;
class QWidget;

namespace PrintRuns {

// The colour of an index of the classic 16-colour palette.
QColor colourOf(int index);

// Empties the box and appends the runs, each with its colour, font, size
// and weight, the caret left at the end with nothing selected.
void fill(QTextEdit *box, const QList<PrintRun> &runs);
// Appends the runs at the cursor, each with its colour, font, size and weight.
void append(QTextCursor &cursor, const QList<PrintRun> &runs);
// Prints a document as one job on a printer already chosen, laid out on
// its pages without page numbers.
void printDocument(const QTextDocument *document, QPrinter &printer);

// Prints the box after the print dialog (its selection only, when there is
// one and the user asks for it); nothing when the dialog is cancelled.
// True when it printed.
bool print(QTextEdit *box, QWidget *parent);

} // namespace PrintRuns
