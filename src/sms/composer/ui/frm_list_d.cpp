/*
 * Edits the distribution lists: the user creates, renames, deletes and prints them, and fills them
 * from the phone book, the address book or a CSV file. Each change goes at once into the shared
 * DistributionLists and into the widgets, while the file is written only when the dialog finishes.
 * Row n of Liste stands for DistributionLists[n], so both have to change together. ListNum is
 * sorted by the view, so its rows carry their member's place with them. List and member numbers
 * passed between methods count from 1, with 0 for no list.
 */
#include "sms/composer/ui/frm_list_d.h"

#include "shell/ui/column_fit.h"
#include "core/model_tables.h"
#include "core/string_table.h"
#include "core/ui/desktop_windows.h"
#include "files/file_io.h"
#include "phonebook/same_line.h"
#include "platform/app_paths.h"
#include "platform/user_prompts.h"
#include "platform/vb.h"
#include "printing/ui/print_runs.h"
#include "shell/ui/drawn_icons.h"
#include "shell/ui/forms.h"
#include "shell/ui/frm_main.h"
#include "sms/archive/distribution_list_file.h"
#include "sms/composer/distribution_list_editing.h"
#include "sms/composer/number_sources.h"
#include "sms/composer/ui/frm_sms.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHash>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPointer>
#include <QStatusBar>
#include <QStyle>
#include <QTextEdit>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// The pictures of the member and source rows.
constexpr int OrdinaryImage = 1;
constexpr int VipImage = 2;
// Where a row keeps what it stands for: a member row its member's place
// (0-based), a source row its picture.
constexpr int RowData = Qt::UserRole;

// The two columns of both list views: about seventeen characters each
// (1450 twips in the system font of old).
constexpr int ColumnChars = 17;

// Any value other than VipImage gets the ordinary picture.
QIcon rowImage(int image)
{
    return DrawnIcons::listImage(image == VipImage ? 16 : 17);
}

// Rows sorted by name as the list view sorts them: without regard to case.
class NameRow : public QTreeWidgetItem
{
public:
    using QTreeWidgetItem::QTreeWidgetItem;
    // Compares the column the view is sorted by, or column 0 for a row that is in no view.
    // Ignoring case puts "anna" before "Bruno"; a plain comparison would put the capital B first.
    // Numbers are compared as text too, so "10" comes before "9".
    bool operator<(const QTreeWidgetItem &other) const override
    {
        const int column = treeWidget() ? treeWidget()->sortColumn() : 0;
        return QString::compare(text(column), other.text(column), Qt::CaseInsensitive) < 0;
    }
};

QToolButton *listButton(QWidget *parent, const char *name, int image)
{
    auto *button = new QToolButton(parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setIcon(DrawnIcons::toolbarImage(image));
    button->setIconSize(QSize(16, 16));
    button->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    button->setMinimumSize(55, 40);
    return button;
}

QToolButton *arrowButton(QWidget *parent, const char *name, QStyle::StandardPixmap arrow, const char *tip)
{
    auto *button = new QToolButton(parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setIcon(parent->style()->standardIcon(arrow));
    button->setFixedSize(27, 26);
    // The same in every language.
    button->setToolTip(QString::fromLatin1(tip));
    return button;
}

} // namespace

frmListD::frmListD(QWidget *owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("frmListD"));
    buildControls();
    Form_Load();
}

void frmListD::Open(QWidget *owner)
{
    QWidget *over = owner ? owner : static_cast<QWidget *>(Forms::slot<frmMain>().data());
    // The parent owns the dialog and may destroy it while exec() runs. The QPointer is then null
    // and the delete below does nothing, where a plain pointer would be deleted twice.
    QPointer<frmListD> editor = new frmListD(over);
    Forms::slot<frmListD>() = editor;
    editor->exec();
    delete editor.data();
}

void frmListD::buildControls()
{
    pNuova = listButton(this, "pNuova", 5);
    pElimina = listButton(this, "pElimina", 6);
    pRinomina = listButton(this, "pRinomina", 8);
    pStampa = listButton(this, "pStampa", 7);
    pImporta = listButton(this, "pImporta", 3);
    Liste = new QListWidget(this);
    Liste->setObjectName(QStringLiteral("Liste"));
    Liste->setMinimumSize(249, 69);
    Liste->setMaximumHeight(90);
    ListNum = new QTreeWidget(this);
    ListNum->setObjectName(QStringLiteral("ListNum"));
    ListNum->setMinimumSize(260, 149);
    pAdd = arrowButton(this, "pAdd", QStyle::SP_ArrowLeft, "Aggiungi numero");
    pDel = arrowButton(this, "pDel", QStyle::SP_ArrowRight, "Rimuovi numero");
    ListRubrica = new QTreeWidget(this);
    ListRubrica->setObjectName(QStringLiteral("ListRubrica"));
    ListRubrica->setMinimumSize(260, 267);
    SBarLD = new QStatusBar(this);
    SBarLD->setObjectName(QStringLiteral("SBarLD"));
    SBarLD->setSizeGripEnabled(false);
    for (size_t k = 0; k < panels.size(); ++k) {
        panels[k] = new QLabel(SBarLD);
        panels[k]->setObjectName(QStringLiteral("panel%1").arg(k + 1));
        // The first panel keeps the width of its text; the others share the remaining space.
        SBarLD->addWidget(panels[k], k == 0 ? 0 : 1);
    }
    // Never shown: it only holds the text that pStampa_Click() prints.
    Rtf = new QTextEdit(this);
    Rtf->setObjectName(QStringLiteral("Rtf"));
    Rtf->hide();

    auto *buttons = new QHBoxLayout;
    buttons->setSpacing(1);
    for (QToolButton *b : {pNuova, pElimina, pRinomina, pStampa, pImporta})
        buttons->addWidget(b);
    buttons->addStretch();
    auto *arrows = new QVBoxLayout;
    arrows->addStretch(2);
    arrows->addWidget(pAdd);
    arrows->addWidget(pDel);
    arrows->addStretch(3);
    auto *grid = new QGridLayout;
    grid->addLayout(buttons, 0, 0);
    grid->addWidget(Liste, 1, 0);
    grid->addWidget(ListNum, 2, 0);
    grid->addLayout(arrows, 2, 1);
    grid->addWidget(ListRubrica, 0, 2, 3, 1);
    grid->setRowStretch(2, 1);
    grid->setColumnStretch(0, 1);
    grid->setColumnStretch(2, 1);
    auto *window = new QVBoxLayout(this);
    window->setContentsMargins(7, 0, 7, 0);
    window->addLayout(grid, 1);
    window->addWidget(SBarLD);

    // This signal comes for the mouse, the keyboard and changes made by code alike. Methods that
    // alter Liste themselves therefore block its signals and call Liste_Click() when the widgets
    // and the data agree again.
    connect(Liste, &QListWidget::currentRowChanged, this, [this] { Liste_Click(); });
    Liste->installEventFilter(this);
    ListNum->installEventFilter(this);
    ListRubrica->installEventFilter(this);
    connect(ListRubrica, &QTreeWidget::itemDoubleClicked, this, [this] { Aggiungi(); });
    connect(pAdd, &QToolButton::clicked, this, &frmListD::Aggiungi);
    connect(pDel, &QToolButton::clicked, this, &frmListD::pDel_Click);
    connect(pNuova, &QToolButton::clicked, this, &frmListD::pNuova_Click);
    connect(pRinomina, &QToolButton::clicked, this, &frmListD::pRinomina_Click);
    connect(pElimina, &QToolButton::clicked, this, &frmListD::pElimina_Click);
    connect(pImporta, &QToolButton::clicked, this, &frmListD::pImporta_Click);
    connect(pStampa, &QToolButton::clicked, this, &frmListD::pStampa_Click);
}

void frmListD::setUpListView(QTreeWidget *view)
{
    view->clear();
    view->setColumnCount(2);
    view->setHeaderLabels({Txt(6), Txt(7)});
    view->header()->show();
    const int width = view->fontMetrics().horizontalAdvance(QString(ColumnChars, u'n'));
    // The first column also holds the row's picture, so it gets the icon's width on top of the
    // text's.
    ColumnFit::setGivenWidth(view, 0, width + view->iconSize().width());
    ColumnFit::setGivenWidth(view, 1, width);
    view->setRootIsDecorated(false);
    view->setSelectionMode(QAbstractItemView::ExtendedSelection);
    view->setSortingEnabled(true);
    ColumnFit::install(view);
    // Comes after sorting is switched on, because that step sorts by whatever column and direction
    // the header has at that moment.
    view->sortByColumn(0, Qt::AscendingOrder);
}

// --- Opening and closing ------------------------------------------------------------

void frmListD::Form_Load()
{
    InitLang();
    if (QWidget *owner = parentWidget())
        Modulo1::CenterForm(this, owner->window());
    Modulo1::LoadDistributionLists();
    Modulo1::ReportDistributionFileDamage();
    {
        // Without the block, choosing row 0 would run Liste_Click() before ListNum has its
        // columns. The call at the end of this method does that work instead.
        const QSignalBlocker quiet(Liste);
        for (const DistributionList &list : DistributionLists)
            Liste->addItem(vb::RTrim(list.Nome));
        if (Liste->count() > 0)
            Liste->setCurrentRow(0);
    }
    setListsPanel();
    setUpListView(ListNum);
    setUpListView(ListRubrica);
    fillSources();
    // Everything that needs a list starts disabled, and Liste_Click() enables the list buttons
    // again if a list is selected. With no lists it returns early and only pNuova stays usable.
    // pAdd and pDel wait until their list view gets the focus.
    enableListButtons(false);
    pAdd->setEnabled(false);
    pDel->setEnabled(false);
    Liste_Click();
}

void frmListD::InitLang()
{
    setWindowTitle(Txt(547));
    pNuova->setText(Txt(548));
    pNuova->setToolTip(Txt(548));
    pElimina->setText(Txt(549));
    pElimina->setToolTip(Txt(549));
    pRinomina->setText(Txt(550));
    pRinomina->setToolTip(Txt(550));
    pStampa->setText(Txt(828));
    pStampa->setToolTip(Txt(823));
    pImporta->setText(Txt(829));
    pImporta->setToolTip(Txt(830));
    // Each caption whole, in every language.
    for (QToolButton *b : {pNuova, pElimina, pRinomina, pStampa, pImporta})
        b->setMinimumWidth(b->sizeHint().width());
}

void frmListD::fillSources()
{
    const QSignalBlocker quiet(ListRubrica);
    // With sorting on, the view would look for the right place at every insertion. Switching it
    // back on below sorts all the rows once.
    ListRubrica->setSortingEnabled(false);
    QList<SmsComposer::NumberSource> sources = SmsComposer::PhonebookNumbers();
    sources += SmsComposer::AddressBookNumbers();
    for (const SmsComposer::NumberSource &source : sources) {
        auto *row = new NameRow(ListRubrica, {source.name, source.number});
        const int image = source.vip ? VipImage : OrdinaryImage;
        row->setIcon(0, rowImage(image));
        // Aggiungi() reads this value back to tell whether the new member is a VIP.
        row->setData(0, RowData, image);
    }
    ListRubrica->setSortingEnabled(true);
    ListRubrica->clearSelection();
}

// Accepting, rejecting and closing a QDialog all pass through done(), so the lists are saved
// however the window is left. Saving comes first, while the dialog is still open behind a possible
// error message.
void frmListD::done(int result)
{
    Form_Unload();
    QDialog::done(result);
}

void frmListD::Form_Unload()
{
    if (unloaded_)
        return;
    // Set before the loop, since a message box handles events while it waits and done() could be
    // entered again. A second pass would save and ask once more.
    unloaded_ = true;
    // The lists are written whole; when they cannot be, the user may try
    // again (or leave them unsaved, knowing it).
    while (!Modulo1::SaveDistributionLists()) {
        if (Prompts::MsgBox(Txt(995), Prompts::Buttons::RetryCancel, Prompts::Icon::Critical, Modulo1::AppName())
            != Prompts::Retry)
            break;
    }
    // The composer's lists, when it is open: a closed one reads them when it
    // next loads.
    if (!Forms::isLoaded<frmSMS>())
        return;
    // Reached even if the user gave up saving: the edits are still in DistributionLists. The
    // selected row is handed over by position, and with no row selected (-1) the composer's choice
    // is left as SetCmbListe() set it.
    frmSMS *composer = Forms::instance<frmSMS>();
    composer->SetCmbListe();
    const int row = Liste->currentRow();
    if (row >= 0 && row < composer->cmbListe->count())
        composer->cmbListe->setCurrentIndex(row);
}

// --- The lists -----------------------------------------------------------------------

int frmListD::selectedList() const
{
    const int row = Liste->currentRow();
    // Gives the list's number counted from 1, so 0 can mean that none is selected: row 2 gives 3,
    // and the -1 of an empty selection gives 0. Callers subtract 1 again to index
    // DistributionLists.
    return row >= 0 && row < DistributionLists.size() ? row + 1 : 0;
}

void frmListD::setListsPanel()
{
    panels[0]->setText(DistributionEditing::ListsPanelText(int(DistributionLists.size())));
}

// Reads the list as stored, so it has to be called after the members have changed. With no list
// selected the panel is emptied.
void frmListD::setListPanel()
{
    const int list = selectedList();
    panels[1]->setText(list ? DistributionEditing::ListPanelText(DistributionLists.at(list - 1)) : QString());
}

// pNuova is left out because creating a list needs no selected one.
void frmListD::enableListButtons(bool on)
{
    for (QToolButton *b : {pElimina, pRinomina, pStampa, pImporta})
        b->setEnabled(on);
}

// Selects a row and shows its members exactly once. Left to the signal, nothing would be refreshed
// when the row is already the current one, as no change is reported then.
void frmListD::showList(int row)
{
    {
        const QSignalBlocker quiet(Liste);
        Liste->setCurrentRow(row);
    }
    Liste_Click();
}

void frmListD::Liste_Click()
{
    ListNum->clear();
    if (Liste->count() == 0)
        return;
    const int list = selectedList();
    if (list == 0)
        return;
    const DistributionList &shown = DistributionLists.at(list - 1);
    // Rows go in by member order and are sorted afterwards, so a row's position says nothing about
    // its member. With Rossi at place 0 and Bianchi at place 1, the view shows Bianchi first, and
    // that row still carries 1.
    ListNum->setSortingEnabled(false);
    for (qsizetype m = 0; m < shown.Membri.size(); ++m) {
        const DistributionMember &member = shown.Membri.at(m);
        addMemberRow(vb::RTrim(member.Nome), vb::RTrim(member.Numero), member.Tipo != 0, int(m));
    }
    ListNum->setSortingEnabled(true);
    enableListButtons(true);
    setListPanel();
}

void frmListD::Liste_KeyPress()
{
    // This can enable printing with no list selected; pStampa_Click() checks for that itself and
    // returns.
    pStampa->setEnabled(true);
}

void frmListD::pNuova_Click()
{
    bool ok = false;
    const QString answer = Prompts::current().inputBox(Txt(11), Txt(12), QString(), &ok);
    // A cancelled prompt is treated like an empty name: nothing is created.
    const QString name = DistributionEditing::ListName(ok ? answer : QString());
    if (vb::Trim(name).isEmpty())
        return;
    // Added at the end here and in Liste, which keeps the row numbers equal to the list places.
    // The data comes first, because showList() looks the new row up in it.
    DistributionLists.append({name, {}});
    {
        const QSignalBlocker quiet(Liste);
        Liste->addItem(vb::RTrim(name));
    }
    showList(Liste->count() - 1);
    setListsPanel();
}

void frmListD::pRinomina_Click()
{
    const int list = selectedList();
    if (list == 0)
        return;
    bool ok = false;
    const QString answer =
        Prompts::current().inputBox(Txt(11), Txt(12), DistributionEditing::TrimmedName(DistributionLists.at(list - 1)), &ok);
    const QString name = DistributionEditing::ListName(ok ? answer : QString());
    if (vb::Trim(name).isEmpty())
        return;
    // Liste is not sorted, so a renamed list keeps its row and still matches its place in
    // DistributionLists.
    Liste->item(list - 1)->setText(vb::RTrim(name));
    DistributionLists[list - 1].Nome = name;
}

void frmListD::pElimina_Click()
{
    const int list = selectedList();
    if (list == 0)
        return;
    const QString question =
        Txt(599) + QStringLiteral(" [") + DistributionEditing::TrimmedName(DistributionLists.at(list - 1)) + QStringLiteral("] ?");
    if (Prompts::MsgBox(question, Prompts::Buttons::YesNo, Prompts::Icon::Question, Modulo1::AppName()) != Prompts::Yes)
        return;
    DistributionLists.removeAt(list - 1);
    {
        // Taking out the current item moves the selection and would run Liste_Click() in the
        // middle of the change. takeItem() also hands over ownership, hence the delete.
        const QSignalBlocker quiet(Liste);
        delete Liste->takeItem(list - 1);
        Liste->setCurrentRow(-1);
    }
    // Cleared here because Liste_Click() does not run when the last list has gone. If others
    // remain, the first one is shown next.
    ListNum->clear();
    setListsPanel();
    panels[1]->clear();
    if (Liste->count() > 0)
        showList(0);
    else
        enableListButtons(false);
}

// --- Members -----------------------------------------------------------------------------

void frmListD::addMemberRow(const QString &name, const QString &number, bool vip, int member)
{
    // Constructing the row with ListNum as parent inserts it, and with sorting on it may land
    // anywhere. The lines below therefore use the pointer, not a row index.
    auto *row = new NameRow(ListNum, {name, number});
    row->setIcon(0, rowImage(vip ? VipImage : OrdinaryImage));
    row->setData(0, RowData, member);
}

// Adds one member to the data and to ListNum, so the list passed in has to be the one on show.
// Both refusals come before any change, which keeps the view and the data in step when it returns
// false.
bool frmListD::AddToList(int list, const QString &name, const QString &number, bool vip)
{
    if (list < 1 || list > DistributionLists.size())
        return false;
    DistributionList &target = DistributionLists[list - 1];
    // The list file counts a list's members in one octet.
    if (DistributionEditing::IsFull(target))
        return false;
    // The size before the append is the new member's place: with three members stored, the new row
    // carries 3.
    addMemberRow(name, number, vip, int(target.Membri.size()));
    target.Membri.append(DistributionEditing::NewMember(name, number, vip));
    return true;
}

void frmListD::Aggiungi()
{
    const int list = selectedList();
    if (list == 0)
        return;
    // The lines the members ring, each with how many members ring it
    // (members added in this run included): a number the list holds on
    // the same line is refused once per such member.
    QHash<QString, int> members;
    for (int m = 0; m < ListNum->topLevelItemCount(); ++m)
        ++members[Modulo1::LineKey(ListNum->topLevelItem(m)->text(1))];
    // Numbers that give an empty key are not compared, so they are never refused as duplicates.
    members.remove(QString());
    // Goes from the bottom row up, so of the selected rows the lowest becomes a member first. If
    // two of them share a line, the lower is added and the upper refused.
    for (int r = ListRubrica->topLevelItemCount() - 1; r >= 0; --r) {
        QTreeWidgetItem *source = ListRubrica->topLevelItem(r);
        if (!source->isSelected())
            continue;
        const QString number = source->text(1);
        const QString line = Modulo1::LineKey(number);
        if (const int held = members.value(line); held > 0) {
            // A line held by two members brings the message twice, then the next selected row is
            // tried.
            for (int m = 0; m < held; ++m)
                Prompts::MsgBox(source->text(0) + Txt(10), Prompts::Buttons::Ok, Prompts::Icon::Information, Modulo1::AppName());
            continue;
        }
        const bool vip = source->data(0, RowData).toInt() != OrdinaryImage;
        // Counted right away, so a later row of this same run with the same line is refused.
        if (!line.isEmpty())
            ++members[line];
        // The list is known to exist here, so a refusal means it is full. The run stops, and the
        // members added so far stay.
        if (!AddToList(list, source->text(0), number, vip)) {
            Prompts::MsgBox(Txt(993).arg(DistributionEditing::TrimmedName(DistributionLists.at(list - 1)), source->text(0)),
                            Prompts::Buttons::Ok, Prompts::Icon::Information, Modulo1::AppName());
            break;
        }
    }
    setListPanel();
}

// Removes the member from the data only; the caller has to delete its row from ListNum first, or
// that row would keep a place now belonging to another member.
void frmListD::TogliDaLista(int list, int member)
{
    if (list < 1 || list > DistributionLists.size())
        return;
    QList<DistributionMember> &members = DistributionLists[list - 1].Membri;
    if (member < 1 || member > members.size())
        return;
    members.removeAt(member - 1);
    // The rows after it stand for the members one place further up.
    for (int r = 0; r < ListNum->topLevelItemCount(); ++r) {
        QTreeWidgetItem *row = ListNum->topLevelItem(r);
        const int place = row->data(0, RowData).toInt();
        // Removing member 2 of 4 takes out place 1, and the remaining rows' places 0, 2 and 3
        // become 0, 1 and 2.
        if (place > member - 1)
            row->setData(0, RowData, place - 1);
    }
    setListPanel();
}

void frmListD::pDel_Click()
{
    const int list = selectedList();
    // Going upwards keeps the indexes of the rows still to be visited valid. Each removal also
    // renumbers the places, so they are read afresh for every row. If rows 0, 1, 2 carry places 2,
    // 0, 1 and rows 0 and 2 are selected, row 2 removes member 2, row 0 then carries 1 instead of
    // 2, and it removes member 2 again, which is the right one.
    for (int r = ListNum->topLevelItemCount() - 1; r >= 0; --r) {
        QTreeWidgetItem *row = ListNum->topLevelItem(r);
        if (!row->isSelected())
            continue;
        const int member = row->data(0, RowData).toInt() + 1;
        delete ListNum->takeTopLevelItem(r);
        TogliDaLista(list, member);
    }
}

// --- Import and print ------------------------------------------------------------------------

void frmListD::pImporta_Click()
{
    const QString path = Prompts::current().openFileName(Txt(830), AppPaths::programFolder(),
                                                         Prompts::qtFilter(QStringLiteral("File CSV (*.csv)|*.csv")));
    if (path.isEmpty())
        return;
    if (!ImportaRubrica(path))
        Prompts::MsgBox(QStringLiteral("Errore nell'importazione dei numeri."), Prompts::Buttons::Ok,
                        Prompts::Icon::Critical, QString());
    // Updated after a failure as well, since some numbers may have been added before it.
    setListPanel();
}

// Returns false when no list is selected, the file can't be read or its reading failed. The
// numbers obtained before such a failure are still added, as the flag is looked at only at the
// end.
bool frmListD::ImportaRubrica(const QString &path)
{
    const int list = selectedList();
    if (list == 0)
        return false;
    const FileIo::TextFile file = FileIo::readText(path);
    if (!file.ok)
        return false;
    const DistributionEditing::CsvImport imported = DistributionEditing::ReadImportFile(file.text);
    for (const DistributionEditing::ImportedNumber &number : imported.numbers) {
        if (!AddToList(list, number.name, number.number, false)) {
            Prompts::MsgBox(Txt(994).arg(DistributionEditing::TrimmedName(DistributionLists.at(list - 1))).arg(number.line),
                            Prompts::Buttons::Ok, Prompts::Icon::Information, Modulo1::AppName());
            // A full list counts as success because the user has just been told; false would make
            // pImporta_Click() show a second error.
            return true;
        }
    }
    return !imported.failed;
}

void frmListD::pStampa_Click()
{
    const int list = selectedList();
    if (list == 0)
        return;
    const DistributionList &printed = DistributionLists.at(list - 1);
    const QString question = Txt(598) + QStringLiteral(" [") + DistributionEditing::TrimmedName(printed) + QStringLiteral("] ?");
    if (Prompts::MsgBox(question, Prompts::Buttons::YesNo, Prompts::Icon::Question, Modulo1::AppName()) != Prompts::Yes)
        return;
    // The text is made from the stored list, not from the rows of ListNum, and goes through the
    // hidden Rtf to the printer.
    PrintRuns::fill(Rtf, DistributionEditing::Printout(printed, Modulo1::AppName()));
    PrintRuns::print(Rtf, this);
}

// --- Keys and focus --------------------------------------------------------------------------

void frmListD::ListNum_GotFocus()
{
    // Nothing disables pDel again once it is on; with no row selected, pDel_Click() simply finds
    // nothing to remove.
    if (ListNum->topLevelItemCount() > 0)
        pDel->setEnabled(true);
}

void frmListD::ListRubrica_GotFocus()
{
    // Adding needs a list to add to, so the focus alone is not enough.
    if (Liste->count() > 0)
        pAdd->setEnabled(true);
}

bool frmListD::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::FocusIn) {
        if (watched == ListNum)
            ListNum_GotFocus();
        else if (watched == ListRubrica)
            ListRubrica_GotFocus();
    } else if (watched == Liste && event->type() == QEvent::KeyPress) {
        // Arrow and function keys give no text, and Enter or Escape give control characters, so
        // only keys that type something visible pass the test below.
        const QString typed = static_cast<QKeyEvent *>(event)->text();
        if (!typed.isEmpty() && typed.at(0).isPrint())
            Liste_KeyPress();
    }
    // The filter only watches: the event goes on to the base class, and the list views still
    // handle their focus and keys as usual.
    return QDialog::eventFilter(watched, event);
}
