/*
 * Takes the code for one lock and sends the lock or unlock with it. The constructor leaves the
 * controls null, so Setup must run once before ShowModal: it stores the row and mode, then creates
 * the boxes and buttons that the handlers and done use. OK checks the code's form before anything
 * is sent and closes the dialog only on success or when an answer was lost; after a refusal it
 * stays open for another try. OK and Cancel both end in done, which resets the shared dialog state
 * and wipes the code.
 */
#include "calls/ui/frm_blocco.h"

#include "calls/lock_services.h"
#include "calls/ui/calls_keys.h"
#include "calls/ui/frm_cambio_codice.h"
#include "calls/ui/lock_code_box.h"
#include "core/string_table.h"
#include "core/ui/desktop_windows.h"
#include "link/link_state.h"
#include "link/lost_answers.h"
#include "platform/user_prompts.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
constexpr int EnableBlock = 329;
constexpr int DisableBlock = 330;
constexpr int CannotSetBlock = 25;
constexpr int EnterCorrectCode = 27;
constexpr int Warning = 28;
} // namespace

frmBlocco::frmBlocco(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmBlocco"));
    // With this attribute exec deletes the dialog when it ends, so it has to be created with new,
    // and nothing may touch it once ShowModal has returned.
    setAttribute(Qt::WA_DeleteOnClose);
}

void frmBlocco::Setup(int row, int mode)
{
    row_ = row;
    mode_ = mode;
    // The row has to be stored before this call, because build passes it to the code box; the
    // captions and the class boxes below need the controls it creates.
    build();
    InitLang();
    setWindowTitle(Txt(mode == 1 ? EnableBlock : DisableBlock) + Modulo1::LockName(row));
    // The classes are offered for the barrings only (they do not reach the
    // command: the phone applies a lock to every class).
    for (QCheckBox *box : chkClass)
        box->setEnabled(row >= 4);
}

void frmBlocco::build()
{
    lab1 = new QLabel(this);
    txtCodice = LockCodeBox::create(row_, this);
    txtCodice->setObjectName(QStringLiteral("txtCodice"));
    chkMask = LockCodeBox::createMask(txtCodice, this);
    chkMask->setObjectName(QStringLiteral("chkMask"));
    auto *codeRow = new QHBoxLayout;
    codeRow->addWidget(lab1);
    codeRow->addWidget(txtCodice, 1);
    codeRow->addWidget(chkMask);

    auto *classes = new QHBoxLayout;
    for (int i = 0; i < 4; ++i) {
        chkClass[i] = new QCheckBox(this);
        chkClass[i]->setObjectName(QStringLiteral("chkClass%1").arg(i));
        classes->addWidget(chkClass[i]);
    }
    classes->addStretch();

    pOK = new QPushButton(this);
    pOK->setObjectName(QStringLiteral("pOK"));
    pOK->setDefault(true);
    pAnnulla = new QPushButton(this);
    pAnnulla->setObjectName(QStringLiteral("pAnnulla"));
    pCambia = new QPushButton(this);
    pCambia->setObjectName(QStringLiteral("pCambia"));
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(pCambia);
    buttons->addStretch();
    buttons->addWidget(pOK);
    buttons->addWidget(pAnnulla);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(codeRow);
    layout->addLayout(classes);
    layout->addLayout(buttons);

    connect(pOK, &QPushButton::clicked, this, &frmBlocco::pOK_Click);
    connect(pAnnulla, &QPushButton::clicked, this, &frmBlocco::pAnnulla_Click);
    connect(pCambia, &QPushButton::clicked, this, &frmBlocco::pCambia_Click);
}

void frmBlocco::InitLang()
{
    lab1->setText(Txt(522));
    for (int i = 0; i < 4; ++i)
        chkClass[i]->setText(Txt(525 + i));
    pOK->setText(QStringLiteral("&OK"));
    pAnnulla->setText(Txt(523));
    pCambia->setText(Txt(524));
}

void frmBlocco::ShowModal()
{
    // Without a parent there is no window to centre on, and Qt places the dialog.
    if (QWidget *main = parentWidget())
        Modulo1::CenterForm(this, main);
    DialogClosed = false;
    txtCodice->setFocus();
    exec();
}

void frmBlocco::pOK_Click()
{
    const QString code = txtCodice->text();
    if (!Modulo1::IsValidLockCode(row_, code)) {
        Prompts::MsgBox(Txt(EnterCorrectCode), Prompts::Buttons::Ok, Prompts::Icon::Information, Txt(Warning));
        txtCodice->setFocus();
        return;
    }
    if (Modulo1::SetLock(row_, mode_, code)) {
        accept();
        return;
    }
    // An answer lost is told already: whether the lock changed is not known.
    if (LostAnswers::AnyUnknown()) {
        reject();
        return;
    }
    // The phone's refusal leaves the typed code in the box, so the user can correct it and press
    // OK again.
    Prompts::MsgBox(Txt(CannotSetBlock) + Modulo1::LockName(row_), Prompts::Buttons::Ok, Prompts::Icon::Critical, Txt(CallsUi::ErrorKey));
    activateWindow();
    txtCodice->setFocus();
}

void frmBlocco::pAnnulla_Click() { reject(); }

void frmBlocco::pCambia_Click()
{
    // This dialog may live on the stack, as it does not delete itself on closing. A code changed
    // there is not copied into txtCodice: the user types the new one before pressing OK.
    frmCambioCodice change(row_, this);
    Modulo1::CenterForm(&change, parentWidget() ? parentWidget() : this);
    change.exec();
}

void frmBlocco::done(int result)
{
    // Escape and the window's close button also arrive here through reject. The flag makes the
    // reset happen once, however often done is called, and it is never cleared, so a dialog serves
    // for one showing.
    if (!closed_) {
        closed_ = true;
        DialogClosed = true;
        WaitOwner = 0;
        // The code goes with the dialog.
        txtCodice->clear();
    }
    QDialog::done(result);
}
