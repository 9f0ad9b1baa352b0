// The SMS detail view in the box under the SMS lists (ShowSMSTxt), and the
// rich-text output it is written with (OutRTF, SetColor), which printouts
// use too.
#include "shell/ui/frm_main.h"

#include "sms/ems.h"
#include "sms/sms_detail_view.h"
#include "sms/sms_list_rows.h"

#include <QAction>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <QTreeWidget>

#include <array>
#include <optional>

namespace {

// The sixteen-colour palette of the rich-text runs.
std::optional<QColor> paletteColour(int code)
{
    static const std::array<QColor, 16> palette = {
        QColor(0, 0, 0),       QColor(0, 0, 128),     QColor(0, 128, 0),   QColor(0, 128, 128),
        QColor(128, 0, 0),     QColor(128, 0, 128),   QColor(128, 128, 0), QColor(192, 192, 192),
        QColor(128, 128, 128), QColor(0, 0, 255),     QColor(0, 255, 0),   QColor(0, 255, 255),
        QColor(255, 0, 0),     QColor(255, 0, 255),   QColor(255, 255, 0), QColor(255, 255, 255),
    };
    if (code < 0 || code >= int(palette.size()))
        return std::nullopt;
    return palette[size_t(code)];
}

// Line breaks of the texts (CR LF, or a CR alone) as the box's own.
QString withParagraphs(QString text)
{
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return text;
}

QTextCursor cursorAtEnd(QTextEdit *box)
{
    QTextCursor cursor(box->document());
    cursor.movePosition(QTextCursor::End);
    return cursor;
}

// The font names of the runs are those of the other platform's fonts;
// where a font of that name is missing, one of its kind stands in.
QFont::StyleHint styleOf(const QString &fontName)
{
    return fontName.startsWith(QLatin1String("Courier"), Qt::CaseInsensitive) ? QFont::Monospace : QFont::SansSerif;
}

} // namespace

void frmMain::OutRTF(const QString &text, quint8 colour, const QString &fontName, qint16 fontSize, bool bold,
                     bool italic)
{
    QTextCursor cursor = cursorAtEnd(txtSMS);
    // A run starts from the format of the text before it.
    QTextCharFormat format = cursor.charFormat();
    if (const std::optional<QColor> c = paletteColour(colour))
        format.setForeground(*c);
    format.setFontFamilies({fontName});
    format.setFontStyleHint(styleOf(fontName));
    format.setFontPointSize(fontSize);
    format.setFontWeight(bold ? QFont::Bold : QFont::Normal);
    format.setFontItalic(italic);
    cursor.insertText(withParagraphs(text), format);
    txtSMS->setTextCursor(cursor);
}

void frmMain::SetColor(qint16 colour, qint16 count)
{
    QTextCursor cursor = cursorAtEnd(txtSMS);
    if (const std::optional<QColor> c = paletteColour(colour)) {
        const int end = cursor.position();
        cursor.setPosition(qMax(0, end - qMax<int>(0, count)));
        cursor.setPosition(end, QTextCursor::KeepAnchor);
        QTextCharFormat format;
        format.setForeground(*c);
        cursor.mergeCharFormat(format);
        cursor.clearSelection();
    }
    txtSMS->setTextCursor(cursor);
}

void frmMain::ShowSMSTxt(int index, bool append)
{
    // Index 0, or an index where no message lies, stands for no message:
    // nothing changes.
    const int origin = SmsDetail::OriginOfTag(selectedTag());
    const SmsDetail::View view = SmsDetail::Build(index, origin);
    if (view.runs.isEmpty())
        return;
    txtSMS->setVisible(false);
    if (!append)
        txtSMS->clear();
    for (const SmsDetail::Run &run : view.runs)
        OutRTF(run.text, run.colour, run.font, run.size, run.bold, false);
    if (view.replyEnabled)
        toolbarButton(ToolbarKey::pRispondiSMS)->setEnabled(true);

    if (!append)
        txtSMS->moveCursor(QTextCursor::Start);
    const QList<QTreeWidgetItem *> rows =
        List1->findItems(SmsListPage::IndexText(index, origin), Qt::MatchExactly, 0);
    QTreeWidgetItem *row = rows.value(0);
    if (origin != OriginSmsTable) {
        if (!append)
            txtSMS->setVisible(true);
        if (row)
            row->setSelected(true);
        return;
    }
    if (append)
        return;
    txtSMS->setVisible(true);
    // The row that was current gives its selection to the message's row;
    // rows selected besides stay selected.
    if (QTreeWidgetItem *current = currentRow())
        current->setSelected(false);
    if (row) {
        List1->setCurrentItem(row, 0, QItemSelectionModel::NoUpdate);
        row->setSelected(true);
        List1->scrollToItem(row);
    }
}

int frmMain::SMS_Icon(int index, qint16 origin)
{
    return SmsListPage::SmsIcon(index, origin);
}
