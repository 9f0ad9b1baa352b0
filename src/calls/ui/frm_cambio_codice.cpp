/*
 * Replaces the code of one lock, asking for the current code once and the new one twice. The
 * constructor builds everything for the given row, so the dialog can be run at once with exec. OK
 * first checks the three texts on the PC, then has the phone change the code, and closes only when
 * that succeeded; either failure shows its own message and puts the focus back on the current
 * code.
 */
#include "calls/ui/frm_cambio_codice.h"

#include "calls/lock_services.h"
#include "calls/ui/calls_keys.h"
#include "calls/ui/lock_code_box.h"
#include "core/model_tables.h"
#include "core/string_table.h"
#include "link/link_state.h"
#include "platform/user_prompts.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
constexpr int CheckInputCodes = 31;
constexpr int InvalidCode = 30;
constexpr int CodeChanged = 29;
} // namespace

frmCambioCodice::frmCambioCodice(int row, QWidget *parent) : QDialog(parent), row_(row)
{
    setObjectName(QStringLiteral("frmCambioCodice"));
    auto *grid = new QGridLayout;
    // The index fixes the meaning of a row, and pOK_Click relies on it: 0 is the current code, 1
    // the new one, 2 its confirmation. InitLang labels them in that order with texts 530, 531 and
    // 532.
    for (int i = 0; i < 3; ++i) {
        lab[i] = new QLabel(this);
        txtCod[i] = LockCodeBox::create(row, this);
        txtCod[i]->setObjectName(QStringLiteral("txtCod%1").arg(i));
        chkMask[i] = LockCodeBox::createMask(txtCod[i], this);
        chkMask[i]->setObjectName(QStringLiteral("chkMask%1").arg(i));
        grid->addWidget(lab[i], i, 0);
        grid->addWidget(txtCod[i], i, 1);
        grid->addWidget(chkMask[i], i, 2);
    }
    pOK = new QPushButton(this);
    pOK->setObjectName(QStringLiteral("pOK"));
    pOK->setDefault(true);
    pAnnulla = new QPushButton(this);
    pAnnulla->setObjectName(QStringLiteral("pAnnulla"));
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(pOK);
    buttons->addWidget(pAnnulla);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addLayout(buttons);
    connect(pOK, &QPushButton::clicked, this, &frmCambioCodice::pOK_Click);
    connect(pAnnulla, &QPushButton::clicked, this, &frmCambioCodice::pAnnulla_Click);
    InitLang();
}

void frmCambioCodice::InitLang()
{
    setWindowTitle(Txt(529));
    for (int i = 0; i < 3; ++i)
        lab[i]->setText(Txt(530 + i));
    pOK->setText(QStringLiteral("&OK"));
    pAnnulla->setText(Txt(523));
}

void frmCambioCodice::pOK_Click()
{
    const QString current = txtCod[0]->text();
    const QString fresh = txtCod[1]->text();
    // All three texts must have the form this lock accepts, and the last two must match: 5678
    // confirmed as 5679 fails here, before anything reaches the phone. A new code equal to the
    // current one passes.
    const bool valid = Modulo1::IsValidLockCode(row_, current) && Modulo1::IsValidLockCode(row_, fresh)
                       && Modulo1::IsValidLockCode(row_, txtCod[2]->text()) && fresh == txtCod[2]->text();
    if (!valid) {
        Prompts::MsgBox(Txt(CheckInputCodes), Prompts::Buttons::Ok, Prompts::Icon::Critical, Txt(CallsUi::ErrorKey));
        txtCod[0]->setFocus();
        return;
    }
    // When the change fails the boxes keep their texts, so one wrong digit can be corrected
    // without typing all three again.
    if (!Modulo1::ChangePassword(row_, current, fresh)) {
        Prompts::MsgBox(Txt(InvalidCode), Prompts::Buttons::Ok, Prompts::Icon::Critical, Txt(CallsUi::ErrorKey));
        txtCod[0]->setFocus();
        return;
    }
    Prompts::MsgBox(Txt(CodeChanged), Prompts::Buttons::Ok, Prompts::Icon::Information, Modulo1::AppNameOf(PhoneModel));
    for (QLineEdit *box : txtCod)
        box->clear();
    accept();
}

void frmCambioCodice::pAnnulla_Click() { reject(); }
