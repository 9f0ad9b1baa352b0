/*
 * Shows one contact's name and five number rows in a modal window and hands the clicked number to
 * onChoice. The constructor builds the labels, SelectNum fills them for one contact and blocks in
 * exec, and the event filter turns a left-button release on a number label into labNum_Click. The
 * action stored by SelectNum goes to the receiver together with the number.
 */
#include "phonebook/ui/frm_pick_num.h"

#include "core/string_table.h"
#include "core/ui/desktop_windows.h"
#include "phonebook/number_picker_entries.h"

#include <QEvent>
#include <QGridLayout>
#include <QLabel>
#include <QMouseEvent>

namespace {

// Doubles as the mark of an empty row: labNum_Click compares the label's text with it.
const QString NoNumber = QStringLiteral("---");

} // namespace

frmPickNum::frmPickNum(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmPickNum"));
    setAttribute(Qt::WA_DeleteOnClose);
    auto *grid = new QGridLayout(this);
    grid->setHorizontalSpacing(10);
    labContatto = new QLabel(this);
    labContatto->setObjectName(QStringLiteral("labContatto"));
    QFont bold = labContatto->font();
    bold.setBold(true);
    labContatto->setFont(bold);
    grid->addWidget(labContatto, 0, 0, 1, 2);
    for (int i = 0; i < 5; ++i) {
        labRID[i] = new QLabel(this);
        labRID[i]->setObjectName(QStringLiteral("labRID(%1)").arg(i));
        labNum[i] = new QLabel(this);
        labNum[i]->setObjectName(QStringLiteral("labNum(%1)").arg(i));
        labNum[i]->installEventFilter(this);
        grid->addWidget(labRID[i], i + 1, 0);
        grid->addWidget(labNum[i], i + 1, 1);
    }
    grid->setColumnStretch(1, 1);
    setMinimumWidth(300);
    InitLang();
}

void frmPickNum::InitLang()
{
    labRID[0]->setText(Txt(134) + u':');
    labRID[1]->setText(Txt(135) + u':');
    labRID[2]->setText(Txt(136) + u':');
    labRID[3]->setText(Txt(137) + u':');
    labRID[4]->setText(Txt(137) + QStringLiteral(" (2):"));
}

void frmPickNum::SelectNum(int index, const QString &action)
{
    QString tip;
    // An '&' marks the shortcut letter in menu text; it is stripped because a window title would
    // show it as a character.
    if (action == u"SMS")
        tip = Txt(780).remove(u'&');
    else if (action == u"CALL")
        tip = Txt(792).remove(u'&');
    else
        return;
    setWindowTitle(tip + QStringLiteral("..."));
    action_ = action;
    const NumberPicker::ContactRows rows = NumberPicker::contactRows(index);
    labContatto->setText(rows.name);
    for (int i = 0; i < 5; ++i) {
        const QString number = rows.numbers.value(i);
        QLabel *label = labNum[i];
        QFont font = label->font();
        // Both branches set the same five properties, so filling the labels again leaves no link
        // look on a row without a number.
        if (number.isEmpty()) {
            label->setText(NoNumber);
            label->setStyleSheet(QString());
            font.setUnderline(false);
            label->unsetCursor();
            label->setToolTip(QString());
        } else {
            label->setText(number);
            label->setStyleSheet(QStringLiteral("color: rgb(0, 0, 192);"));
            font.setUnderline(true);
            label->setCursor(Qt::PointingHandCursor);
            label->setToolTip(tip);
        }
        label->setFont(font);
    }
    if (QWidget *owner = parentWidget())
        Modulo1::CenterForm(this, owner);
    // With WA_DeleteOnClose set, exec deletes the dialog before it returns, so no member may be
    // touched after this call.
    exec();
}

void frmPickNum::labNum_Click(int row)
{
    if (row < 0 || row >= int(labNum.size()) || labNum[row]->text() == NoNumber)
        return;
    const QString number = labNum[row]->text();
    // The composer or the call's wait window is not covered by the picker.
    hide();
    // Hiding has told the modal loop to end, but exec cannot return before this handler does, so
    // the picker still exists here and for the close below.
    if (onChoice)
        onChoice(action_, number);
    close();
}

bool frmPickNum::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseButtonRelease
        && static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton) {
        for (int i = 0; i < int(labNum.size()); ++i)
            if (watched == labNum[i]) {
                labNum_Click(i);
                return true;
            }
    }
    return QDialog::eventFilter(watched, event);
}
