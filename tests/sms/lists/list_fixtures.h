#pragma once
// What the distribution-list window tests share: lists and members as the
// file keeps them, the list file written and read back, and a print dialog
// that prints into a PDF file.

#include "platform/app_paths.h"
#include "platform/ui/print_chooser.h"
#include "platform/vb.h"
#include "sms/archive/distribution_list_file.h"

#include <QFile>
#include <QPrinter>
#include <QProcess>
#include <QtTest>

namespace ListFixtures {

inline DistributionMember member(const QString &name, const QString &number, qint16 tipo = 0)
{
    return {0, vb::FixedWidth(name, 16), vb::FixedWidth(number, 30), tipo};
}

inline DistributionList list(const QString &name, const QList<DistributionMember> &members = {})
{
    return {vb::FixedWidth(name, 30), members};
}

inline QString listFile()
{
    return AppPaths::programFile(QStringLiteral("distrib.lst"));
}

// Writes `lists` as the list file; DistributionLists is left empty, as a
// window that loads them finds it.
inline void writeLists(const QList<DistributionList> &lists)
{
    DistributionLists = lists;
    QVERIFY(Modulo1::SaveDistributionLists());
    DistributionLists.clear();
}

inline QByteArray listFileBytes()
{
    QFile file(listFile());
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// One 49-octet record of the list file.
inline QByteArray record(quint8 first, const QByteArray &name, const QByteArray &number, qint16 tipo)
{
    return char(first) + name.leftJustified(16, ' ', true) + number.leftJustified(30, ' ', true)
           + char(quint16(tipo) & 0xFF) + char(quint16(tipo) >> 8);
}
inline QByteArray headerRecord(quint8 count, const QByteArray &name)
{
    return char(count) + name.leftJustified(16, ' ', true) + QByteArray(32, '\0');
}

// The print dialog answered with a PDF file, or cancelled.
class PdfChooser : public PrintChooser::Chooser
{
public:
    explicit PdfChooser(const QString &file) : path(file) { PrintChooser::install(this); }
    ~PdfChooser() override { PrintChooser::install(nullptr); }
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
    int asked = 0;
    bool cancel = false;
};

// The text of a PDF file as pdftotext reads it, its layout kept; empty when
// the program is missing or fails.
inline QString pdfText(const QString &pdf)
{
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    if (!p.waitForFinished(30000) || p.exitCode() != 0)
        return QString();
    return QString::fromUtf8(p.readAllStandardOutput());
}

} // namespace ListFixtures
