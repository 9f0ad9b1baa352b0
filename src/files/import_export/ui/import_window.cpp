/*
 * Builds the frame, list and buttons common to the import windows and runs the start and end of an
 * import around the walk a derived class does in pImporta_Click. That walk is meant to stand
 * between beginImport, which gives the number of ticked rows, and endImport, which takes that
 * number back for the summary. The counters are recomputed from the list at every timer tick, so
 * no running count has to be kept when a box changes.
 */
#include "files/import_export/ui/import_window.h"

#include "files/import_export/phonebook_import.h"
#include "files/import_export/ui/frm_ie.h"
#include "platform/user_prompts.h"
#include "shell/ui/column_fit.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QTreeWidget>
#include <QVBoxLayout>

ImportWindow::ImportWindow(frmIE *ie, const QString &name) : QDialog(ie), ie_(ie)
{
    setObjectName(name);
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowModality(Qt::ApplicationModal);

    Frame1 = new QGroupBox(this);
    info_ = new QFormLayout(Frame1);
    Label1 = new QLabel(this);
    Lista = new QTreeWidget(this);
    Lista->setObjectName(QStringLiteral("Lista"));
    Lista->setRootIsDecorated(false);
    Lista->setMinimumHeight(220);
    ColumnFit::install(Lista);
    PBar = new QProgressBar(this);
    PBar->setObjectName(QStringLiteral("PBar"));
    PBar->hide();
    pImporta = new QPushButton(this);
    pImporta->setObjectName(QStringLiteral("pImporta"));
    pAnnulla = new QPushButton(this);
    pAnnulla->setObjectName(QStringLiteral("pAnnulla"));
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(PBar, 1);
    buttons->addStretch(1);
    buttons->addWidget(pImporta);
    buttons->addWidget(pAnnulla);
    auto *window = new QVBoxLayout(this);
    window->addWidget(Frame1);
    window->addWidget(Label1);
    window->addWidget(Lista, 1);
    window->addLayout(buttons);

    // The timer is set up but not started here: labTot and labSel are still null, and the tick
    // writes to them. A derived class has to create them before it starts the timer or calls
    // beginImport.
    TimerSel = new QTimer(this);
    TimerSel->setInterval(200);
    connect(TimerSel, &QTimer::timeout, this, &ImportWindow::TimerSel_Timer);
    connect(pImporta, &QPushButton::clicked, this, [this] { pImporta_Click(); });
    connect(pAnnulla, &QPushButton::clicked, this, &ImportWindow::pAnnulla_Click);
}

// The rows of the frame stand in the order of these calls.
void ImportWindow::addInfo(QLabel *&caption, QLabel *&value, const char *name)
{
    caption = new QLabel(Frame1);
    value = new QLabel(Frame1);
    value->setObjectName(QLatin1String(name));
    info_->addRow(caption, value);
}

namespace {

// The rows of `list`, or its ticked ones.
QList<const QTreeWidgetItem *> rowsOf(const QTreeWidget *list, bool tickedOnly)
{
    QList<const QTreeWidgetItem *> rows;
    for (int i = 0; i < list->topLevelItemCount(); ++i)
        if (!tickedOnly || list->topLevelItem(i)->checkState(0) == Qt::Checked)
            rows.append(list->topLevelItem(i));
    return rows;
}

} // namespace

void ImportWindow::TimerSel_Timer()
{
    labTot->setText(countOf(rowsOf(Lista, false)));
    labSel->setText(countOf(rowsOf(Lista, true)));
}

QString ImportWindow::countOf(const QList<const QTreeWidgetItem *> &rows) const
{
    return QString::number(rows.size());
}

void ImportWindow::widenTo(int wanted)
{
    const QRect screen = this->screen() ? this->screen()->availableGeometry() : QRect();
    // At most nine tenths of the screen's free width: on 1920 pixels a wish for 2000 gives 1728.
    // Without a known screen the wish is taken as it is.
    const int room = screen.isValid() ? screen.width() * 9 / 10 : wanted;
    if (wanted > width())
        resize(qMin(wanted, room), height());
}

void ImportWindow::pAnnulla_Click()
{
    reject();
}

int ImportWindow::beginImport()
{
    // Stopped first, then counted once more, so the labels show the list as it is at the start and
    // not as it was up to 200 ms earlier.
    TimerSel->stop();
    TimerSel_Timer();
    const int selected = int(rowsOf(Lista, true).size());
    // A range of 0 to 0 would turn the bar into a busy indicator, so the maximum is at least 1.
    PBar->setRange(0, qMax(selected, 1));
    PBar->setValue(0);
    PBar->show();
    return selected;
}

void ImportWindow::endImport(bool full, int imported, int selected, const QString &note, int passedOver)
{
    // Counted in rows, not through countOf: 10 rows with `selected` at 7 leave 3 unticked.
    const int unticked = int(rowsOf(Lista, false).size()) - selected;
    QString summary = ImportExport::importSummary(full, imported, selected, unticked, passedOver);
    if (imported > 0 && !note.isEmpty())
        summary += QStringLiteral("\n\n") + note;
    Prompts::MsgBox(summary, Prompts::Buttons::Ok,
                    Prompts::Icon::Information, windowTitle());
    PBar->hide();
    // Copied to a local because accept() ends a window that deletes itself on closing; no member
    // is to be read after it.
    frmIE *ie = ie_;
    accept();
    ie->close();
}
