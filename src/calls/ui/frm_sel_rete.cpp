/*
 * Lets the user pick an operator from the OperatorNames table and stores it in one of the SIM's
 * preferred positions. The constructor builds the controls and fills the list, so the dialog is
 * ready for exec() as soon as it exists. The position to overwrite is not passed in: it is read
 * from the selection in the main window's ListaRetiPref when the choice is confirmed. A confirmed
 * choice goes to the phone first, then to the main window's row and the PreferredOperators table.
 */
#include "calls/ui/frm_sel_rete.h"

#include "calls/network_selection.h"
#include "calls/operator_tables.h"
#include "calls/ui/calls_keys.h"
#include "calls/ui/list_helpers.h"
#include "core/model_tables.h"
#include "core/string_table.h"
#include "platform/user_prompts.h"
#include "platform/vb.h"
#include "shell/main_layout.h"
#include "shell/ui/column_fit.h"
#include "shell/ui/drawn_icons.h"
#include "shell/ui/frm_main.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

frmSelRete::frmSelRete(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmSelRete"));
    setWindowTitle(QStringLiteral("Lista reti"));
    setModal(true);
    ListaReti = new QTreeWidget(this);
    ListaReti->setObjectName(QStringLiteral("ListaReti"));
    ListaReti->setRootIsDecorated(false);
    ListaReti->setUniformRowHeights(true);
    ListaReti->setAllColumnsShowFocus(true);
    ListaReti->setSelectionMode(QAbstractItemView::SingleSelection);
    ListaReti->header()->setSectionsClickable(true);
    ListaReti->header()->setStretchLastSection(true);
    pOK = new QPushButton(QStringLiteral("&Seleziona"), this);
    pOK->setObjectName(QStringLiteral("pOK"));
    pOK->setDefault(true);
    pAnnulla = new QPushButton(QStringLiteral("&Annulla"), this);
    pAnnulla->setObjectName(QStringLiteral("pAnnulla"));

    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(pOK);
    buttons->addWidget(pAnnulla);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(ListaReti, 1);
    layout->addLayout(buttons);
    resize(320, 420);
    ColumnFit::install(ListaReti);

    // Qt numbers header sections from 0, while ListaReti_ColumnClick expects positions from 1.
    connect(ListaReti->header(), &QHeaderView::sectionClicked, this, [this](int logical) { ListaReti_ColumnClick(logical + 1); });
    connect(ListaReti, &QTreeWidget::itemDoubleClicked, this, [this] { pOK_Click(); });
    connect(pOK, &QPushButton::clicked, this, &frmSelRete::pOK_Click);
    connect(pAnnulla, &QPushButton::clicked, this, &frmSelRete::pAnnulla_Click);
    Form_Load();
}

void frmSelRete::Form_Load()
{
    ListaReti->clear();
    ListaReti->setColumnCount(2);
    ListaReti->setHeaderLabels({QStringLiteral("Rete"), QStringLiteral("Codice")});
    ColumnFit::setGivenWidth(ListaReti, 0, Shell::toPixels(1500));
    // The result is not checked: after a failed read the list shows whatever OperatorNames holds,
    // possibly nothing.
    if (!OperatorNamesLoaded)
        Modulo1::ReadOperatorNames();
    for (int i = 0; i < OperatorNames.size(); ++i) {
        auto *row = new QTreeWidgetItem(ListaReti, {OperatorNames.at(i).Nome, OperatorNames.at(i).Codice});
        // The key carries the index in OperatorNames, k0 for the first entry, and stays with its
        // row when the list is sorted.
        row->setData(0, frmMain::RowKeyRole, QStringLiteral("k%1").arg(i));
    }
    ColumnFit::fit(ListaReti);
}

void frmSelRete::ListaReti_ColumnClick(int position)
{
    order_ = order_ == Qt::AscendingOrder ? Qt::DescendingOrder : Qt::AscendingOrder;
    ListaReti->header()->setSortIndicatorShown(true);
    ListaReti->header()->setSortIndicator(position - 1, order_);
    // Cells compare as text, so the codes are ordered as strings and not as numbers.
    ListaReti->sortItems(position - 1, order_);
    // Sorting can move the current row out of view, so it is scrolled back.
    if (QTreeWidgetItem *row = ListaReti->currentItem())
        ListaReti->scrollToItem(row);
}

void frmSelRete::pOK_Click()
{
    // The parent has to be the frmMain that owns ListaRetiPref. With another parent, or with no
    // row selected in either list, the click does nothing and the dialog stays open.
    frmMain *main = qobject_cast<frmMain *>(parentWidget());
    if (!main)
        return;
    QTreeWidgetItem *chosen = CallsUi::selectedRow(ListaReti);
    QTreeWidgetItem *position = CallsUi::selectedRow(main->ListaRetiPref);
    if (!chosen || !position)
        return;
    // The first column of the preferred list holds the position, counted from 1. Row "3" is
    // written as position 3 and kept in PreferredOperators[2].
    const int index = int(vb::ValInt(position->text(0)));
    const QString name = chosen->text(0);
    const QString code = chosen->text(1);
    if (!NetworkSelection::WritePreferredOperator(index, code)) {
        Prompts::MsgBox(Txt(CallsUi::ErrorKey), Prompts::Buttons::Ok, Prompts::Icon::Critical, Modulo1::AppName());
        return;
    }
    // Row and table change only after a successful write, so a failure leaves both as they were.
    position->setText(1, name);
    position->setText(2, code);
    position->setIcon(0, DrawnIcons::listImage(CallsUi::UsedPositionImage));
    PreferredOperators[size_t(index - 1)] = OperatorEntry::of(code, name);
    accept();
}

void frmSelRete::pAnnulla_Click()
{
    reject();
}
