/*
 * Shows the caller groups as rows for renaming and, on IrMC models, helps to match group names
 * found in the contacts to those rows. The constructor builds the widgets and runs Form_Load,
 * which fills the rows from CallerGroups; SetGruppiCombo then reads AddressBook to list the
 * unmatched names and mark the rows in use. A row's state lives in the tooltip of its arrow, which
 * Form_Load reads back to find free rows. pOK_Click copies the names into CallerGroups and
 * recomputes the contacts' groups, then either saves and closes or refreshes the lists and stays
 * open.
 */
#include "addressbook/ui/frm_gruppi.h"

#include "addressbook/address_book.h"
#include "addressbook/caller_groups.h"
#include "core/model_tables.h"
#include "core/string_table.h"
#include "core/ui/desktop_windows.h"
#include "phonebook/caller_group_names.h"
#include "platform/user_prompts.h"
#include "shell/ui/drawn_icons.h"
#include "shell/ui/forms.h"
#include "shell/ui/frm_main.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Arrow colours: red for a row not found in use, blue for one given a reported name, black for one
// in use or on models where the arrow has no status.
const QColor Red(255, 0, 0);
const QColor Blue(0, 0, 255);
const QColor Black(0, 0, 0);

} // namespace

QString frmGruppi::emptyStatus()
{
    return u'(' + Txt(448) + u')';
}

frmGruppi::frmGruppi() : QDialog(Forms::slot<frmMain>().data())
{
    setObjectName(QStringLiteral("frmGruppi"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowModality(Qt::ApplicationModal);
    // Set before anything is built, since the loops run from 1 to rows_. With 4 rows the array
    // entries 5 to 8 stay null and must not be touched.
    rows_ = Modulo1::HasFourGroups() ? 4 : 8;

    frameStandard = new QGroupBox(this);
    frameCustom = new QGroupBox(this);
    auto *standard = new QGridLayout(frameStandard);
    auto *custom = new QGridLayout(frameCustom);
    QFont bold = font();
    bold.setBold(true);
    for (int i = 1; i <= rows_; ++i) {
        labGruppo[i] = new QLabel(frameStandard);
        labGruppo[i]->setObjectName(QStringLiteral("labGruppo(%1)").arg(i));
        icoGruppo[i] = new QLabel(frameStandard);
        icoGruppo[i]->setObjectName(QStringLiteral("icoGruppo(%1)").arg(i));
        icoGruppo[i]->setFixedSize(16, 16);
        labF[i] = new QLabel(QStringLiteral("--->"), frameCustom);
        labF[i]->setObjectName(QStringLiteral("labF(%1)").arg(i));
        labF[i]->setFont(bold);
        cmbGruppo[i] = new QComboBox(frameCustom);
        cmbGruppo[i]->setObjectName(QStringLiteral("cmbGruppo(%1)").arg(i));
        cmbGruppo[i]->setEditable(true);
        // Enter in an editable combo box would otherwise add the typed text to its list. The lists
        // must hold reported names alone, because Form_Load and listedNames() read them as such.
        cmbGruppo[i]->setInsertPolicy(QComboBox::NoInsert);
        cmbGruppo[i]->setMinimumContentsLength(18);
        // One row height in both frames, so that the rows stand side by side.
        const int height = cmbGruppo[i]->sizeHint().height();
        standard->addWidget(labGruppo[i], i, 0);
        standard->addWidget(icoGruppo[i], i, 1);
        standard->setRowMinimumHeight(i, height);
        custom->addWidget(labF[i], i, 0);
        custom->addWidget(cmbGruppo[i], i, 1);
    }
    standard->setColumnStretch(2, 1);
    custom->setColumnStretch(1, 1);

    labInfo = new QLabel(this);
    labInfo->setObjectName(QStringLiteral("labInfo"));
    labInfo->setWordWrap(true);
    pOK = new QPushButton(QStringLiteral("&OK"), this);
    pOK->setObjectName(QStringLiteral("pOK"));
    pOK->setDefault(true);

    auto *frames = new QHBoxLayout;
    frames->addWidget(frameStandard);
    frames->addWidget(frameCustom, 1);
    auto *window = new QVBoxLayout(this);
    window->addLayout(frames);
    window->addWidget(labInfo);
    window->addWidget(pOK, 0, Qt::AlignHCenter);
    // Ties the window to its size hint: the user cannot resize it, and it shrinks when labInfo is
    // hidden.
    window->setSizeConstraint(QLayout::SetFixedSize);

    connect(pOK, &QPushButton::clicked, this, &frmGruppi::pOK_Click);
    // Comes last because it writes to the rows, frames and labInfo. It may put up a message box
    // before the editor itself is visible.
    Form_Load();
}

void frmGruppi::ShowModal()
{
    frmGruppi *editor = Forms::instance<frmGruppi>();
    // A call while the editor is open must not start a second exec() on the same dialog.
    if (editor->isVisible())
        return;
    if (QWidget *main = editor->parentWidget())
        Modulo1::CenterForm(editor, main);
    // With WA_DeleteOnClose set, exec() deletes the dialog before it returns, so `editor` must not
    // be used after this line.
    editor->exec();
}

void frmGruppi::Form_Load()
{
    InitLang();
    // Has to run before the placing below, which relies on the arrows' status and on the filled
    // list of row 1.
    SetCotrols();
    if (!Modulo1::UsesIrMC() || Modulo1::AllGroupsKnown())
        return;

    // The reported names that match no group go, in the order of the list,
    // onto the rows that no contact marks as in use.
    int j = 1;
    // j only moves forward, so no row receives two names. With 8 rows, rows 1 and 3 in use and two
    // names listed, the first name goes to row 2 and the second to row 4. CallerGroups is not
    // changed until OK.
    for (int k = 0; k < cmbGruppo[1]->count(); ++k) {
        while (j <= rows_ && labF[j]->toolTip() == okStatus())
            ++j;
        if (j > rows_)
            break; // more names than free rows: the rest are only listed
        cmbGruppo[j]->setEditText(cmbGruppo[1]->itemText(k));
        setArrow(j, customStatus(), Blue);
        ++j;
    }
    Prompts::MsgBox(Txt(696).replace(QStringLiteral("$txt"), listedNames()), Prompts::Buttons::Ok,
                    Prompts::Icon::Warning, Modulo1::AppNameOf(PhoneModel));
}

void frmGruppi::InitLang()
{
    setWindowTitle(Txt(680));
    frameStandard->setTitle(Txt(694));
    frameCustom->setTitle(Txt(695));
    labInfo->setText(Txt(698));
}

// The tooltip is more than a hint for the user: Form_Load compares it with okStatus() to tell
// whether a row is taken.
void frmGruppi::setArrow(int row, const QString &status, const QColor &colour)
{
    labF[row]->setToolTip(status);
    QPalette p = labF[row]->palette();
    p.setColor(QPalette::WindowText, colour);
    labF[row]->setPalette(p);
}

// Every row starts as empty and red, and the branch for the model then corrects that. Without IrMC
// the arrows turn black with no status and the explanation is hidden.
void frmGruppi::SetCotrols()
{
    for (int i = 1; i <= rows_; ++i) {
        const CallerGroup &g = CallerGroups[std::size_t(i)];
        labGruppo[i]->setText(g.NomePredefinito);
        cmbGruppo[i]->setEditText(g.Nome);
        icoGruppo[i]->setPixmap(
            DrawnIcons::listImage(Modulo1::CallerGroupListImage(i)).pixmap(16, 16));
        setArrow(i, emptyStatus(), Red);
    }
    if (Modulo1::UsesIrMC()) {
        // The phone does not let the last group be renamed.
        cmbGruppo[rows_]->setEnabled(false);
        // Must follow the loop above: it carries over the names just typed into the boxes and
        // turns the arrows of used rows from empty to ok, which the loop would undo.
        SetGruppiCombo();
    } else {
        for (int i = 1; i <= rows_; ++i)
            setArrow(i, QString(), Black);
        labInfo->hide();
    }
}

// Rebuilds the lists from the contacts, both on opening and when OK finds names still unmatched,
// so names matched since then drop out.
void frmGruppi::SetGruppiCombo()
{
    if (!Modulo1::UsesIrMC())
        return;
    // Clearing an editable combo box also empties its edit field, so the names are kept here and
    // put back at the end.
    std::array<QString, 9> texts;
    for (int i = 1; i <= rows_; ++i) {
        texts[std::size_t(i)] = cmbGruppo[i]->currentText();
        cmbGruppo[i]->clear();
    }
    for (const AddressBookEntry &e : std::as_const(AddressBook)) {
        if (e.Gruppo == UnknownGroup) {
            // The rows' lists are identical, so looking in row 1 is enough to keep a name from
            // being added twice. Case counts: "Work" and "work" become two entries.
            if (cmbGruppo[1]->findText(e.NomeGruppo, Qt::MatchExactly | Qt::MatchCaseSensitive) < 0) {
                for (int i = 1; i <= rows_; ++i)
                    cmbGruppo[i]->addItem(e.NomeGruppo);
            }
        } else if (e.Gruppo >= 1 && e.Gruppo <= rows_) {
            setArrow(e.Gruppo, okStatus(), Black);
        }
    }
    // Adding to an editable list selects its first entry: the typed names stay.
    for (int i = 1; i <= rows_; ++i)
        cmbGruppo[i]->setEditText(texts[std::size_t(i)]);
}

QString frmGruppi::listedNames() const
{
    QString list;
    for (int k = 0; k < cmbGruppo[1]->count(); ++k)
        list += QStringLiteral("- ") + cmbGruppo[1]->itemText(k) + QStringLiteral("\r\n");
    return list;
}

void frmGruppi::pOK_Click()
{
    // The names go into CallerGroups first, so that the matching below runs after the user's
    // changes are in place.
    for (int i = 1; i <= rows_; ++i)
        CallerGroups[std::size_t(i)].Nome = cmbGruppo[i]->currentText();

    if (Modulo1::UsesIrMC()) {
        for (AddressBookEntry &e : AddressBook)
            e.Gruppo = quint8(Modulo1::GroupIndexByName(e.NomeGruppo));
        // Unmatched names hold the editor open only once the address book is loaded; otherwise OK
        // goes on to save.
        if (!Modulo1::AllGroupsKnown() && AddressBookLoaded) {
            // Refreshed before the message is put together, because listedNames() reads the list
            // of row 1.
            SetGruppiCombo();
            Prompts::MsgBox(Txt(697).replace(QStringLiteral("$txt"), listedNames()), Prompts::Buttons::Ok,
                            Prompts::Icon::Warning, Modulo1::AppNameOf(PhoneModel));
            return;
        }
    }
    Modulo1::SaveGroupNames();
    // The main window may be gone, in which case there is no tree to refresh.
    if (frmMain *main = Forms::slot<frmMain>().data())
        main->AggiornaGruppi();
    accept();
}
