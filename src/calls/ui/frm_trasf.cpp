/*
 * Edits one call divert, identified by a reason and a class slot, and writes it to the phone.
 * Setup must run before ShowModal: it offers to load the phonebooks, fills the name list and
 * copies the page's row into the controls. The number field and the name list then follow each
 * other, a typed number looking up a name and a picked name supplying its number. Confirming
 * checks the number and sends the divert, and the dialog closes only if the write succeeds. Every
 * way of closing ends in done(), which releases the shared WaitOwner and raises DialogClosed.
 */
#include "calls/ui/frm_trasf.h"

#include "calls/call_diverts.h"
#include "calls/ui/calls_keys.h"
#include "core/model_tables.h"
#include "core/string_table.h"
#include "core/ui/desktop_windows.h"
#include "link/link_state.h"
#include "link/operation_chain.h"
#include "phonebook/name_lookups.h"
#include "phonebook/phone_numbers.h"
#include "phonebook/phonebook_reader.h"
#include "phonebook/phonebook_store.h"
#include "platform/user_prompts.h"
#include "shell/feature_command.h"
#include "shell/ui/frm_main.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <cmath>

namespace {
constexpr int InvalidNumber = 386;
// Base of consecutive texts, indexed by reason; FirstClassText is the same for slots. Reason 2
// with slot 1 takes texts 58 and 454 for the window title.
constexpr int FirstReasonText = 56;
constexpr int FirstClassText = 453;
constexpr int EditorWaitOwner = 5;
} // namespace

frmTrasf::frmTrasf(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmTrasf"));
    setAttribute(Qt::WA_DeleteOnClose);
    labNum = new QLabel(this);
    txtNum = new QLineEdit(this);
    txtNum->setObjectName(QStringLiteral("txtNum"));
    cmbRub = new QComboBox(this);
    cmbRub->setObjectName(QStringLiteral("cmbRub"));
    chkAttivo = new QCheckBox(this);
    chkAttivo->setObjectName(QStringLiteral("chkAttivo"));
    boxAttesa = new QWidget(this);
    labAttesa = new QLabel(boxAttesa);
    cmbAttesa = new QComboBox(boxAttesa);
    cmbAttesa->setObjectName(QStringLiteral("cmbAttesa"));
    // Item i stands for (i + 1) * 5 seconds. Setup and pOK_Click both compute with this rule, so a
    // change to the steps must reach them too.
    for (int seconds = 5; seconds <= 30; seconds += 5)
        cmbAttesa->addItem(QString::number(seconds));
    labSecondi = new QLabel(boxAttesa);
    auto *time = new QHBoxLayout(boxAttesa);
    time->setContentsMargins(0, 0, 0, 0);
    time->addWidget(labAttesa);
    time->addWidget(cmbAttesa);
    time->addWidget(labSecondi);
    time->addStretch();
    pOK = new QPushButton(QStringLiteral("OK"), this);
    pOK->setObjectName(QStringLiteral("pOK"));
    pOK->setDefault(true);
    pAnnulla = new QPushButton(this);
    pAnnulla->setObjectName(QStringLiteral("pAnnulla"));

    auto *number = new QHBoxLayout;
    number->addWidget(labNum);
    number->addWidget(txtNum, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(pOK);
    buttons->addWidget(pAnnulla);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(number);
    layout->addWidget(cmbRub);
    layout->addWidget(chkAttivo);
    layout->addWidget(boxAttesa);
    layout->addLayout(buttons);

    connect(txtNum, &QLineEdit::textChanged, this, &frmTrasf::txtNum_Change);
    // QComboBox emits activated only for a choice made by the user, so selections set from code do
    // not start cmbRub_Click.
    connect(cmbRub, &QComboBox::activated, this, &frmTrasf::cmbRub_Click);
    connect(pOK, &QPushButton::clicked, this, &frmTrasf::pOK_Click);
    connect(pAnnulla, &QPushButton::clicked, this, &frmTrasf::pAnnulla_Click);
    InitLang();
}

void frmTrasf::InitLang()
{
    labNum->setText(Txt(590));
    labAttesa->setText(Txt(591));
    labSecondi->setText(Txt(592));
    chkAttivo->setText(Txt(593));
    pAnnulla->setText(Txt(523));
}

// Collects the names of the used locations in the loaded memories. Locations count from 1, and an
// empty Pos marks one to skip.
void frmTrasf::SetCmbRubrica()
{
    cmbRub->clear();
    QStringList names;
    for (int memory = 0; memory <= 3; ++memory) {
        if (!PbLoaded[memory])
            continue;
        for (int location = 1; location <= Modulo1::PbLastLocation(memory); ++location)
            if (!Phonebooks[memory][location].Pos.isEmpty())
                names << Phonebooks[memory][location].Nome;
    }
    // A sorted list, duplicates kept.
    std::stable_sort(names.begin(), names.end(), [](const QString &a, const QString &b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
    cmbRub->addItems(names);
    // Adding items to an empty combo box selects the first one; this clears it so that no name
    // looks chosen.
    cmbRub->setCurrentIndex(-1);
}

void frmTrasf::offerPhonebooks()
{
    // Memory 0 alone decides whether to ask; the state of the other three is not looked at.
    if (PbLoaded[0])
        return;
    const QString question = Txt(387) + QStringLiteral("\n") + Txt(388);
    if (Prompts::MsgBox(question, Prompts::Buttons::YesNo, Prompts::Icon::Question, Modulo1::AppNameOf(PhoneModel)) != Prompts::Yes)
        return;
    if (Connected) {
        OperationStop::Chain reads;
        Modulo1::ReadPhonebookMemories(reads);
        return;
    }
    // Not connected: a saved phonebook file, opened by the main window's
    // command, which then shows its own page; the divert node comes back.
    auto *main = qobject_cast<frmMain *>(parentWidget());
    if (!main)
        return;
    const QString node = frmMain::keyOf(main->D25Tree->currentItem());
    main->runCommand(Shell::command(Command::ApriRubrica));
    main->Espandi(node);
}

// The order matters: the phonebooks are offered before the name list is built, so that names just
// loaded are in it, and the list is built before the number is set, because that change runs
// txtNum_Change, which searches the list.
void frmTrasf::Setup(int reason, int slot, const Row &row)
{
    WaitOwner = EditorWaitOwner; // the wait window disables no window meanwhile
    offerPhonebooks();
    SetCmbRubrica();
    Motivo = quint8(reason);
    Classe = quint8(slot);
    setWindowTitle(Txt(FirstReasonText + reason) + QStringLiteral(" - ") + Txt(FirstClassText + slot));
    // The page may show a name instead of a number, in which case the number is looked up from it.
    txtNum->setText(Modulo1::IsValidPhoneNumber(row.number) ? row.number : Modulo1::FindNumberByName(row.number));
    chkAttivo->setChecked(row.active);
    boxAttesa->setVisible(reason == 2);
    cmbAttesa->setCurrentIndex(-1);
    if (reason == 2) {
        // Takes the first word of the time and rounds it to the nearest step of 5. A time of 12
        // gives lround(2.4) - 1 = 1, the item "10". An empty text counts as 0 and gives -1, and 33
        // gives 6, past the last item; both leave the box unselected.
        const int seconds = row.time.section(u' ', 0, 0).toInt();
        const long position = std::lround(seconds / 5.0) - 1;
        if (position >= 0 && position < cmbAttesa->count())
            cmbAttesa->setCurrentIndex(int(position));
    }
}

void frmTrasf::ShowModal()
{
    if (QWidget *main = parentWidget())
        Modulo1::CenterForm(this, main);
    DialogClosed = false;
    txtNum->setFocus();
    // With WA_DeleteOnClose set, exec() deletes the dialog before it returns. The object must
    // therefore be created with new, and nothing may touch its members after this call.
    exec();
}

void frmTrasf::txtNum_Change()
{
    const QString text = txtNum->text();
    const QString name = text.size() >= 4 ? Modulo1::FindNameByNumber(text, 0) : QString();
    // Both are empty when the field is empty, and they are also equal when the lookup hands the
    // number back. In either case there is no name to show.
    if (text == name) {
        cmbRub->setCurrentIndex(-1);
        return;
    }
    int found = -1;
    for (int i = 0; i < cmbRub->count(); ++i)
        if (cmbRub->itemText(i) == name)
            found = i; // the last equal entry
    if (found >= 0) {
        const QSignalBlocker quiet(cmbRub);
        cmbRub->setCurrentIndex(found);
    }
}

void frmTrasf::cmbRub_Click()
{
    // Setting the text runs txtNum_Change, which selects the name again from the number. Among
    // equal names the selection can so move to the last one.
    if (cmbRub->currentIndex() >= 0)
        txtNum->setText(Modulo1::FindNumberByName(cmbRub->currentText()));
}

void frmTrasf::pOK_Click()
{
    const QString number = txtNum->text();
    // The number must pass both checks even when the box is unticked, since it is sent with
    // DivertDisable as well.
    if (!Modulo1::IsValidPhoneNumber(number) || !Modulo1::IsDivertNumber(number)) {
        Prompts::MsgBox(Txt(InvalidNumber), Prompts::Buttons::Ok, Prompts::Icon::Critical, Modulo1::AppNameOf(PhoneModel));
        txtNum->setFocus();
        return;
    }
    const bool active = chkAttivo->isChecked();
    const int mode = active ? Modulo1::DivertRegister : Modulo1::DivertDisable;
    // Reverses the item rule: index 3 gives 20 seconds. Other reasons, or no selection, send 0.
    const int time = Motivo == 2 && cmbAttesa->currentIndex() >= 0 ? (cmbAttesa->currentIndex() + 1) * 5 : 0;
    // After a failed write the dialog stays open with its entries, so the user can try again or
    // cancel.
    if (!Modulo1::SetCallDivert(Motivo, mode, Classe, number, time)) {
        Modulo1::TellDivertNotSet();
        return;
    }
    // The box cleared while the write ran: switch the divert off again.
    if (mode == Modulo1::DivertRegister && !chkAttivo->isChecked())
        Modulo1::SetCallDivert(Motivo, Modulo1::DivertDisable, Classe, QString(), time);
    accept();
}

void frmTrasf::pAnnulla_Click() { reject(); }

// QDialog routes accept, reject, Escape and the window's close button through here, so the shared
// state is released in one place. closed_ limits that to the first call, so that a repeated one
// cannot clear a WaitOwner set by others in the meantime.
void frmTrasf::done(int result)
{
    if (!closed_) {
        closed_ = true;
        DialogClosed = true;
        WaitOwner = 0;
    }
    QDialog::done(result);
}
