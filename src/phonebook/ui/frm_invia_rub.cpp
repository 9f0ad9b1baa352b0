/*
 * Builds a small dialog in which the user picks target memories and one of three transfer options,
 * then runs the transfer. The constructor creates and wires the widgets and ends in Form_Load,
 * which claims the wait window and selects the first option. From then on an option change
 * recomputes which boxes are available, and the ticks decide whether OK is enabled. OK turns the
 * ticks into one mask, hands it to the overwrite or the add routine, and closes the dialog;
 * closing releases the wait window's owner.
 */
#include "phonebook/ui/frm_invia_rub.h"

#include "core/model_tables.h"
#include "core/string_table.h"
#include "core/ui/desktop_windows.h"
#include "link/at_engine.h"
#include "link/link_state.h"
#include "link/ui/frm_wait.h"
#include "phonebook/phonebook_store.h"
#include "phonebook/phonebook_transfer.h"
#include "platform/user_prompts.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

constexpr int SendingDialogOwner = 6;
// Index i here belongs to Check1[i]. The tags must not share bits: checkedMask adds them up, while
// updateBoxes tests them with &.
constexpr std::array<int, 5> BoxTags = {MaskSim, MaskFixedDialling, MaskPhone, MaskOwnNumbers, MaskAddressBook};

} // namespace

frmInviaRub::frmInviaRub(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmInviaRub"));
    // The dialog deletes itself on closing, so it has to be created with new and its pointer not
    // used afterwards.
    setAttribute(Qt::WA_DeleteOnClose);
    auto *layout = new QVBoxLayout(this);
    auto *row = new QHBoxLayout;
    Frame1 = new QGroupBox(this);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    auto *boxes = new QVBoxLayout(Frame1);
    for (int i = 0; i < int(Check1.size()); ++i) {
        Check1[i] = new QCheckBox(Frame1);
        Check1[i]->setObjectName(QStringLiteral("Check1(%1)").arg(i));
        Check1[i]->setProperty("Tag", BoxTags[i]);
        boxes->addWidget(Check1[i]);
        connect(Check1[i], &QCheckBox::toggled, this, [this] { Check1_Click(); });
    }
    // The special SIM and the own numbers are never sent.
    Check1[1]->setEnabled(false);
    Check1[3]->setEnabled(false);
    Check1[1]->hide();
    Check1[3]->hide();
    Frame2 = new QGroupBox(this);
    Frame2->setObjectName(QStringLiteral("Frame2"));
    auto *options = new QVBoxLayout(Frame2);
    for (int i = 0; i < int(optX.size()); ++i) {
        optX[i] = new QRadioButton(Frame2);
        optX[i]->setObjectName(QStringLiteral("optX(%1)").arg(i));
        options->addWidget(optX[i]);
        connect(optX[i], &QRadioButton::toggled, this, [this] { updateBoxes(); });
    }
    row->addWidget(Frame1);
    row->addWidget(Frame2);
    layout->addLayout(row);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    pOk = new QPushButton(QStringLiteral("&OK"), this);
    pOk->setObjectName(QStringLiteral("pOk"));
    pOk->setDefault(true);
    pAnnulla = new QPushButton(this);
    pAnnulla->setObjectName(QStringLiteral("pAnnulla"));
    buttons->addWidget(pOk);
    buttons->addWidget(pAnnulla);
    layout->addLayout(buttons);
    connect(pOk, &QPushButton::clicked, this, [this] { pOK_Click(); });
    connect(pAnnulla, &QPushButton::clicked, this, [this] { pAnnulla_Click(); });
    // Has to come last: selecting an option here fires toggled, which runs updateBoxes and
    // Check1_Click, and these use the boxes, the options and pOk.
    Form_Load();
}

void frmInviaRub::Form_Load()
{
    WaitOwner = SendingDialogOwner;
    WaitOwnerWindows::Register(SendingDialogOwner, this);
    Check1[4]->setVisible(Modulo1::HasAddressBook());
    InitLang();
    optX[0]->setChecked(true);
    // setChecked signals only on a change, so this call covers an option that was already
    // selected.
    updateBoxes();
    if (QWidget *main = parentWidget())
        Modulo1::CenterForm(this, main);
}

void frmInviaRub::InitLang()
{
    setWindowTitle(Txt(603));
    Frame1->setTitle(Txt(35));
    Check1[0]->setText(Txt(36));
    Check1[1]->setText(Txt(37));
    Check1[2]->setText(Txt(38));
    Check1[3]->setText(Txt(40));
    Check1[4]->setText(Txt(131));
    Frame2->setTitle(Txt(552));
    optX[0]->setText(Txt(484));
    optX[1]->setText(Txt(485));
    optX[2]->setText(Txt(486));
    pAnnulla->setText(Txt(523));
}

void frmInviaRub::updateBoxes()
{
    // Both adding options share one mask; only overwriting has its own.
    const int offered = optX[0]->isChecked() ? PhonebookTransfer::overwritableMask() : PhonebookTransfer::addableMask();
    for (int i : {0, 2, 4}) {
        const bool available = (offered & BoxTags[i]) != 0;
        // The tick is lost for good: going back to the former option enables the box again but
        // leaves it empty.
        if (!available)
            Check1[i]->setChecked(false);
        Check1[i]->setEnabled(available);
    }
    // Enabling or disabling a box emits no toggled, yet checkedMask depends on it, so OK is
    // refreshed here.
    Check1_Click();
}

int frmInviaRub::checkedMask() const
{
    int mask = 0;
    for (int i = 0; i < int(Check1.size()); ++i)
        if (Check1[i]->isChecked() && Check1[i]->isEnabled())
            mask += Check1[i]->property("Tag").toInt();
    return mask;
}

void frmInviaRub::Check1_Click()
{
    pOk->setEnabled(checkedMask() != 0);
}

void frmInviaRub::pOK_Click()
{
    const QString title = AppNames.value(PhoneModel);
    if (!Connected || !LinkIdle || AtEngine::Busy()) {
        Prompts::MsgBox(Txt(266), Prompts::Buttons::Ok, Prompts::Icon::Critical, title);
        close();
        return;
    }
    // Read before the transfer starts: isEnabled() is false for a box whose dialog is disabled, as
    // it is under the wait window, and the mask would then be 0.
    const int mask = checkedMask();
    if (optX[0]->isChecked()) {
        // The overwrite ends with its message on every model: what was put,
        // or what was not.
        if (Modulo1::SendPhonebookToPhone(quint8(mask)))
            Prompts::MsgBox(PhonebookTransfer::overwrittenText(quint8(mask)), Prompts::Buttons::Ok,
                            Prompts::Icon::Information, title);
        else
            Prompts::MsgBox(PhonebookTransfer::failureText(), Prompts::Buttons::Ok, Prompts::Icon::Critical, title);
    } else {
        Modulo1::TransferPhonebook(quint16(mask), optX[2]->isChecked());
    }
    close();
}

void frmInviaRub::pAnnulla_Click()
{
    close();
}

// Closing by button, Escape or window frame passes through here, so the shared state is reset in
// one place, before QDialog::done emits finished.
void frmInviaRub::done(int result)
{
    WaitOwner = 0;
    DialogClosed = true;
    QDialog::done(result);
}
