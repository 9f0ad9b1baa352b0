/*
 * Asks a modal question with three buttons and turns whichever way the user leaves it into a
 * number. The buttons and reject() pass through answer(), which stores the number in the shared
 * LastResult and then ends the dialog, while closeEvent() stores the cancel value itself. Ask()
 * reads LastResult once exec() has returned, so the number must be written before the dialog's
 * event loop ends.
 */
#include "phonebook/ui/msg_box_rub.h"

#include "core/model_tables.h"
#include "core/string_table.h"
#include "link/link_state.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

MsgBoxRub::MsgBoxRub(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("MsgBoxRub"));
    auto *layout = new QVBoxLayout(this);
    auto *message = new QHBoxLayout;
    Image1 = new QLabel(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    const int side = style()->pixelMetric(QStyle::PM_MessageBoxIconSize, nullptr, this);
    Image1->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxQuestion, nullptr, this).pixmap(side, side));
    Image1->setAlignment(Qt::AlignTop);
    labMsg = new QLabel(this);
    labMsg->setObjectName(QStringLiteral("labMsg"));
    labMsg->setWordWrap(true);
    labMsg->setMinimumWidth(280);
    message->addWidget(Image1);
    message->addWidget(labMsg, 1);
    layout->addLayout(message);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    pCopia = new QPushButton(this);
    pCopia->setObjectName(QStringLiteral("pCopia"));
    pSposta = new QPushButton(this);
    pSposta->setObjectName(QStringLiteral("pSposta"));
    pAnnulla = new QPushButton(this);
    pAnnulla->setObjectName(QStringLiteral("pAnnulla"));
    buttons->addWidget(pCopia);
    buttons->addWidget(pSposta);
    buttons->addWidget(pAnnulla);
    buttons->addStretch();
    layout->addLayout(buttons);
    // Enter answers 0 unless another of the buttons has the focus.
    pCopia->setDefault(true);
    setTabOrder(pCopia, pSposta);
    setTabOrder(pSposta, pAnnulla);
    connect(pCopia, &QPushButton::clicked, this, [this] { answer(0); });
    connect(pSposta, &QPushButton::clicked, this, [this] { answer(1); });
    connect(pAnnulla, &QPushButton::clicked, this, [this] { answer(2); });
    // Building the dialog overwrites the previous answer with cancel, so leaving it without a
    // choice cannot repeat an old one.
    LastResult = 2;
    InitLang();
}

void MsgBoxRub::InitLang()
{
    setWindowTitle(AppNames.value(PhoneModel));
    pCopia->setText(Txt(596));
    pSposta->setText(Txt(597));
    pAnnulla->setText(Txt(523));
}

int MsgBoxRub::Ask(const QString &question, QWidget *owner)
{
    MsgBoxRub box(owner);
    box.labMsg->setText(question);
    box.exec();
    return LastResult.toInt();
}

void MsgBoxRub::answer(int value)
{
    LastResult = value;
    // QDialog takes 0 as Rejected and 1 as Accepted, so its accepted and rejected signals do not
    // match the meaning here; go by LastResult.
    QDialog::done(value);
}

void MsgBoxRub::closeEvent(QCloseEvent *event)
{
    LastResult = 2;
    QDialog::closeEvent(event);
}

// Escape arrives here. The base version would end the dialog with Rejected, which is 0, the number
// for copy.
void MsgBoxRub::reject()
{
    answer(2);
}
