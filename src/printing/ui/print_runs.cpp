#include "printing/ui/print_runs.h"

#include "printing/ui/print_chooser.h"

#include <QColor>
#include <QFont>
#include <QPrinter>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextDocument>
#include <QAbstractTextDocumentLayout>
#include <QTextEdit>

#include <memory>

namespace PrintRuns {

namespace {

// A font by name; where the named one is missing the system's closest of
// its kind stands in (a fixed-width one for the columns).
QFont fontOf(const QString &family, int points)
{
    QFont font(family, points);
    if (family.contains(QLatin1String("Courier")))
        font.setStyleHint(QFont::Monospace);
    else if (family == u"Arial")
        font.setStyleHint(QFont::SansSerif);
    return font;
}

} // namespace

QColor colourOf(int index)
{
    static const QColor palette[16] = {
        {0, 0, 0},       {0, 0, 128},   {0, 128, 0},   {0, 128, 128}, {128, 0, 0},     {128, 0, 128},
        {128, 128, 0},   {192, 192, 192}, {128, 128, 128}, {0, 0, 255}, {0, 255, 0},   {0, 255, 255},
        {255, 0, 0},     {255, 0, 255}, {255, 255, 0}, {255, 255, 255}};
    return palette[qBound(0, index, 15)];
}

void fill(QTextEdit *box, const QList<PrintRun> &runs)
{
    box->clear();
    QTextCursor cursor(box->document());
    cursor.movePosition(QTextCursor::End);
    append(cursor, runs);
    box->setTextCursor(cursor);
}

void append(QTextCursor &cursor, const QList<PrintRun> &runs)
{
    for (const PrintRun &run : runs) {
        QTextCharFormat format;
        format.setForeground(colourOf(run.colour));
        format.setFont(fontOf(run.font, run.points));
        format.setFontWeight(run.bold ? QFont::Bold : QFont::Normal);
        format.setFontItalic(false);
        // The runs carry CR LF line ends; the box breaks its lines at LF.
        QString text = run.text;
        text.remove(u'\r');
        cursor.insertText(text, format);
    }
}

bool print(QTextEdit *box, QWidget *parent)
{
    QPrinter printer(QPrinter::HighResolution);
    if (!PrintChooser::current().choose(printer, box->textCursor().hasSelection(), parent))
        return false;
    printDocument(box->document(), printer);
    return true;
}

void printDocument(const QTextDocument *source, QPrinter &printer)
{
    // Printed as the box lays it out on the page, without the page numbers
    // a document of no page size would be given.
    std::unique_ptr<QTextDocument> document(source->clone());
    document->documentLayout()->setPaintDevice(&printer);
    document->setPageSize(printer.pageLayout().paintRectPixels(printer.resolution()).size());
    document->print(&printer);
}

} // namespace PrintRuns
