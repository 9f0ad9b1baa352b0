/*
 * Builds a row of controls per CSV column and turns the user's choices into the list of fields the
 * columns feed. The constructor makes the rows from the titles and the layout; Form_Load then sets
 * the texts and fills the boxes with what ImportExport::preselectFields proposes. From there the
 * toggled and currentIndexChanged signals keep a row's box, field and hint in step, until
 * pOK_Click reads the rows and passes the result to the import window through setVett. The control
 * lists share one index, the column's position in the file, so entry i of any of them belongs to
 * column i.
 */
#include "files/import_export/ui/frm_pre_imp_rub_ind.h"

#include "core/debug_log.h"
#include "core/string_table.h"
#include "files/import_export/ui/frm_imp_rub_ind.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

frmPreImpRubInd::frmPreImpRubInd(frmImpRubInd *import, const QStringList &titles,
                                 const ImportExport::ContactCsvLayout &layout)
    : QDialog(import), import_(import), layout_(layout)
{
    setObjectName(QStringLiteral("frmPreImpRubInd"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowModality(Qt::ApplicationModal);

    // One grid holds every row, so the title, the arrow and the field of a
    // column stand on one line; the two frames are drawn behind their columns.
    auto *rows = new QWidget;
    auto *grid = new QGridLayout(rows);
    grid->setHorizontalSpacing(6);
    grid->setVerticalSpacing(4);
    // The frames are created before the row controls because later siblings are stacked above
    // earlier ones; made afterwards, they would cover the boxes and take their clicks.
    frameFile = new QGroupBox(rows);
    frameFile->setObjectName(QStringLiteral("frameFile"));
    frameRI = new QGroupBox(rows);
    frameRI->setObjectName(QStringLiteral("frameRI"));
    const int n = int(titles.size());
    // Row 0 leaves room for the frame captions, rows 1 to n hold the columns and row n + 1 is the
    // bottom margin: with 3 titles the frames span rows 0 to 4 and the columns stand on 1 to 3.
    // Grid column 3, between the frames, is left to the arrows.
    grid->addWidget(frameFile, 0, 0, n + 2, 3);
    grid->addWidget(frameRI, 0, 4, n + 2, 5);
    grid->setRowMinimumHeight(0, frameFile->fontMetrics().height() + 12);
    grid->setRowMinimumHeight(n + 1, 4);
    grid->setColumnMinimumWidth(0, 4);
    grid->setColumnMinimumWidth(2, 4);
    grid->setColumnMinimumWidth(4, 4);
    grid->setColumnMinimumWidth(8, 4);
    QFont bold = font();
    bold.setBold(true);
    for (int i = 0; i < n; ++i) {
        auto *title = new QLabel(titles[i], rows);
        title->setObjectName(QStringLiteral("labCampo(%1)").arg(i));
        title->setMinimumWidth(160);
        auto *arrow = new QLabel(QStringLiteral("--->"), rows);
        arrow->setObjectName(QStringLiteral("labF(%1)").arg(i));
        arrow->setFont(bold);
        auto *check = new QCheckBox(rows);
        check->setObjectName(QStringLiteral("chkCampo(%1)").arg(i));
        auto *field = new QComboBox(rows);
        field->setObjectName(QStringLiteral("cmbCampo(%1)").arg(i));
        field->setMinimumContentsLength(14);
        grid->addWidget(title, i + 1, 1);
        grid->addWidget(arrow, i + 1, 3);
        grid->addWidget(check, i + 1, 5);
        grid->addWidget(field, i + 1, 6);
        // A number column typed by another column (Google's "Phone 1 -
        // Type"): its numbers go by that type; the field takes the untyped.
        QLabel *byType = nullptr;
        const int typeColumn = layout_.columns.value(i).typeColumn;
        // InitLang reads labCampo at this index without a check, so a type column outside the
        // titles must get no label here.
        if (typeColumn >= 0 && typeColumn < n) {
            byType = new QLabel(rows);
            byType->setObjectName(QStringLiteral("labTipo(%1)").arg(i));
            grid->addWidget(byType, i + 1, 7);
        }
        // Appended also when null: the list has to keep one entry per row, or the later indexes
        // would point at another column.
        labTipo << byType;
        // A phone column of no kind: where its numbers go beside "Tel.".
        QLabel *free = nullptr;
        if (ImportExport::isPhoneOfNoKind(layout_.columns.value(i))) {
            free = new QLabel(rows);
            free->setObjectName(QStringLiteral("labLibero(%1)").arg(i));
            grid->addWidget(free, i + 1, 7);
        }
        labLibero << free;
        labCampo << title;
        labF << arrow;
        chkCampo << check;
        cmbCampo << field;
        // The index is captured by value, since the loop variable is gone when the signal arrives.
        connect(check, &QCheckBox::toggled, this, [this, i] { chkCampo_Click(i); });
        connect(field, &QComboBox::currentIndexChanged, this, [this, i] { showFreeFieldHint(i); });
    }
    auto *scroll = new QScrollArea(this);
    // The scroll area takes ownership of the rows widget, which was made without a parent.
    scroll->setWidget(rows);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    pOK = new QPushButton(QStringLiteral("&OK"), this);
    pOK->setObjectName(QStringLiteral("pOK"));
    pOK->setDefault(true);
    auto *window = new QVBoxLayout(this);
    window->addWidget(scroll, 1);
    window->addWidget(pOK, 0, Qt::AlignHCenter);
    connect(pOK, &QPushButton::clicked, this, &frmPreImpRubInd::pOK_Click);
    // Called only once the control lists are complete, as it walks them by index, and before the
    // sizes below are measured, as the texts decide them.
    Form_Load();
    // Room for the rows as their texts made them.
    scroll->setMinimumWidth(rows->sizeHint().width() + scroll->verticalScrollBar()->sizeHint().width() + 8);
    // Rows needing 300 pixels give a minimum height of 304; rows needing 900 give 520, and the
    // rest is reached by scrolling.
    scroll->setMinimumHeight(qMin(rows->sizeHint().height() + 4, 520));
}

void frmPreImpRubInd::Form_Load()
{
    InitLang();
    InitCmb();
}

void frmPreImpRubInd::InitLang()
{
    setWindowTitle(Txt(178));
    frameFile->setTitle(Txt(163));
    frameRI->setTitle(Txt(131));
    // The label quotes the title of the column holding the type: for a typeColumn of 4 it takes
    // the text of labCampo[4].
    for (int i = 0; i < labTipo.size(); ++i)
        if (labTipo[i])
            labTipo[i]->setText(Txt(291).arg(labCampo[layout_.columns[i].typeColumn]->text()));
    // "or the first free number field"
    constexpr int FreeFieldText = 1833;
    for (QLabel *free : std::as_const(labLibero))
        if (free)
            free->setText(Txt(FreeFieldText));
}

void frmPreImpRubInd::InitCmb()
{
    const QStringList captions = ImportExport::offeredFieldCaptions();
    QStringList titles;
    for (const QLabel *title : std::as_const(labCampo))
        titles << title->text();
    // The result must hold an entry for each title, -1 where no field fits, as the loop reads it
    // by the row's index.
    const QList<int> chosen = ImportExport::preselectFields(titles, captions, layout_);
    for (int i = 0; i < cmbCampo.size(); ++i) {
        cmbCampo[i]->clear();
        // A caption's position is its field number, here and in pOK_Click, so the captions must go
        // in unsorted and unfiltered: a chosen value of 2 selects the third caption.
        cmbCampo[i]->addItems(captions);
        cmbCampo[i]->setCurrentIndex(chosen[i]);
        // Setting the box runs its rule, also when the value does not change.
        chkCampo[i]->setChecked(chosen[i] >= 0);
        chkCampo_Click(i);
    }
}

// Unticking a row drops its field, and ticking it again does not bring the field back: a row on
// field 2 goes to -1, and is then enabled but still at -1 until the user picks one.
void frmPreImpRubInd::chkCampo_Click(int index)
{
    const bool ticked = chkCampo[index]->isChecked();
    if (!ticked)
        cmbCampo[index]->setCurrentIndex(-1);
    cmbCampo[index]->setEnabled(ticked);
    showFreeFieldHint(index);
}

void frmPreImpRubInd::showFreeFieldHint(int index)
{
    // Field 2, "Tel.": a number of no kind goes there, else to the first free number field.
    constexpr int HomeField = 2;
    // value() gives null for a row without a hint, which is then passed over. The tick is tested
    // as well as the index, because InitCmb changes the index before it sets the box.
    if (QLabel *free = labLibero.value(index))
        free->setVisible(chkCampo[index]->isChecked() && cmbCampo[index]->currentIndex() == HomeField);
}

void frmPreImpRubInd::pOK_Click()
{
    QList<bool> ticked;
    QList<int> chosen;
    for (int i = 0; i < chkCampo.size(); ++i) {
        ticked << chkCampo[i]->isChecked();
        chosen << cmbCampo[i]->currentIndex();
        Debug::LogDebug(labCampo[i]->text(), cmbCampo[i]->currentText(), cmbCampo[i]->currentIndex());
    }
    // Both lists run in column order, one entry per row. The map is handed over before accept(),
    // so the import window already has it when this dialog ends.
    import_->setVett(ImportExport::columnFieldsOf(ticked, chosen));
    accept();
}
