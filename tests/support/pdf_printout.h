#pragma once
// Printouts in window tests: a print dialog answered with a PDF file (or
// cancelled, as a user may), and the PDF read back by pdftotext
// (poppler-utils).

#include "printing/ui/print_chooser.h"

#include <QPrinter>
#include <QProcess>
#include <QString>

namespace TestSupport {

class PdfChooser : public PrintChooser::Chooser
{
public:
    explicit PdfChooser(const QString &file) : path(file) { PrintChooser::install(this); }
    ~PdfChooser() override { PrintChooser::install(nullptr); }
    PdfChooser(const PdfChooser &) = delete;
    PdfChooser &operator=(const PdfChooser &) = delete;

    bool choose(QPrinter &printer, bool, QWidget *) override
    {
        ++asked;
        if (cancel)
            return false;
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(path);
        return true;
    }

    QString path;
    bool cancel = false;
    int asked = 0;
};

// The text pdftotext reads from a PDF, its layout kept; empty when the
// program is missing or fails.
inline QString pdfText(const QString &pdf)
{
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    if (!p.waitForFinished(30000) || p.exitCode() != 0)
        return QString();
    return QString::fromUtf8(p.readAllStandardOutput());
}

} // namespace TestSupport
