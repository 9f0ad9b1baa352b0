/*
 * Builds a question dialog, a text above a list with OK and Cancel under it, and leaves the user's
 * answer in the shared LastResult. The text and the rows start empty, so whoever opens the dialog
 * has to fill labTit and Lista first. OK stores its result and accepts; each way of cancelling
 * stores the other value and ends in the base class.
 */
#include "sms/composer/ui/frm_ld_conferma.h"

#include "core/string_table.h"
#include "link/link_state.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

constexpr int Confirmed = 1;
constexpr int Cancelled = 2;

} // namespace

frmLDConferma::frmLDConferma(QWidget *owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("frmLDConferma"));
    labTit = new QLabel(this);
    labTit->setObjectName(QStringLiteral("labTit"));
    labTit->setWordWrap(true);
    Lista = new QListWidget(this);
    Lista->setObjectName(QStringLiteral("Lista"));
    Lista->setSelectionMode(QAbstractItemView::NoSelection);
    Lista->setFocusPolicy(Qt::NoFocus);
    // "&OK" is the same in every language; Cancel is text 523.
    pOK = new QPushButton(QStringLiteral("&OK"), this);
    pOK->setObjectName(QStringLiteral("pOK"));
    pOK->setDefault(true);
    pAnnulla = new QPushButton(Txt(523), this);
    pAnnulla->setObjectName(QStringLiteral("pAnnulla"));
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(pOK);
    buttons->addWidget(pAnnulla);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(labTit);
    layout->addWidget(Lista, 1);
    layout->addLayout(buttons);
    resize(300, 280);
    connect(pOK, &QPushButton::clicked, this, &frmLDConferma::pOK_Click);
    connect(pAnnulla, &QPushButton::clicked, this, &frmLDConferma::pAnnulla_Click);
}

void frmLDConferma::pOK_Click()
{
    // Stored before accept() ends the dialog, so the value is already there when exec() returns.
    LastResult = Confirmed;
    accept();
}

void frmLDConferma::pAnnulla_Click()
{
    reject();
}

// QDialog turns Escape into reject(), so setting the result here covers the key as well as
// pAnnulla_Click().
void frmLDConferma::reject()
{
    LastResult = Cancelled;
    QDialog::reject();
}

void frmLDConferma::closeEvent(QCloseEvent *event)
{
    LastResult = Cancelled;
    QDialog::closeEvent(event);
}
