/*
 * Counts the rows of an import list into two labels and builds the row of controls that goes under
 * such a list.
 */
#include "files/import_export/ui/import_list.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTreeWidget>

namespace ImportList {

void showCounts(const QTreeWidget *list, QLabel *total, QLabel *ticked)
{
    // Only top-level rows are looked at, and a partially checked one does not count as ticked.
    int count = 0;
    for (int i = 0; i < list->topLevelItemCount(); ++i)
        if (list->topLevelItem(i)->checkState(0) == Qt::Checked)
            ++count;
    total->setText(QString::number(list->topLevelItemCount()));
    ticked->setText(QString::number(count));
}

QBoxLayout *buttonRow(QWidget *window, QProgressBar *&bar, QPushButton *&import, QPushButton *&cancel)
{
    bar = new QProgressBar(window);
    bar->setObjectName(QStringLiteral("PBar"));
    bar->hide();
    import = new QPushButton(window);
    import->setObjectName(QStringLiteral("pImporta"));
    cancel = new QPushButton(window);
    cancel->setObjectName(QStringLiteral("pAnnulla"));
    auto *row = new QHBoxLayout;
    row->addWidget(bar, 1);
    row->addStretch(1);
    row->addWidget(import);
    row->addWidget(cancel);
    // The layout has no parent yet: the caller must add it to the layout of `window`, which
    // already owns the three controls.
    return row;
}

} // namespace ImportList
