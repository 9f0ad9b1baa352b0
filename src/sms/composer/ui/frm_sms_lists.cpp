// The composer's distribution-list mode: the switch between one number and
// a list, the list combo, the list editor, and the send to every member of
// a list.
#include "sms/composer/ui/frm_sms.h"

#include "core/string_table.h"
#include "link/link_state.h"
#include "phonebook/phone_numbers.h"
#include "platform/user_prompts.h"
#include "platform/vb.h"
#include "sms/archive/distribution_list_file.h"
#include "sms/composer/ui/frm_ld_conferma.h"
#include "sms/composer/ui/frm_list_d.h"
#include "sms/sms_sending.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

namespace {

const QString crlf = QStringLiteral("\r\n");

// "Messages sent: n of m".
QString sentReport(int sent, int members)
{
    return Txt(403) + QString::number(sent) + Txt(404) + QString::number(members);
}

} // namespace

void frmSMS::optLD_Click(int index)
{
    QPalette pal = txtNum->palette();
    if (index == 0) {
        txtNum->setEnabled(true);
        txtNum->setVisible(true);
        pal.setColor(QPalette::Base, Qt::white);
        txtNum->setPalette(pal);
        txtNum->clear();
        pEditList->hide();
        pSalva->setEnabled(true);
        cmbListe->setEnabled(false);
        cmbListe->hide();
        cmbRub->show();
        cmbRub->raise();
        cmbRub->setEnabled(true);
        return;
    }
    txtNum->setEnabled(false);
    txtNum->setVisible(false);
    pal.setColor(QPalette::Base, pal.color(QPalette::Button));
    txtNum->setPalette(pal);
    pEditList->show();
    pSalva->setEnabled(false);
    cmbRub->setEnabled(false);
    cmbRub->hide();
    cmbListe->show();
    cmbListe->raise();
    cmbListe->setEnabled(true);
}

void frmSMS::SetCmbListe()
{
    cmbListe->clear();
    const bool read = Modulo1::LoadDistributionLists();
    Modulo1::ReportDistributionFileDamage();
    // A damaged file still offers the lists read before the damage.
    if (!read && !Modulo1::DistributionListsDamaged)
        return;
    for (const DistributionList &list : DistributionLists)
        cmbListe->addItem(vb::RTrim(list.Nome));
    if (cmbListe->count() > 0)
        cmbListe->setCurrentIndex(0);
}

void frmSMS::pEditList_Click()
{
    frmListD::Open(this);
}

void frmSMS::InviaLD(quint8 &listIndex, bool statusReport, const QString &dcs)
{
    if (listIndex < 1 || listIndex > DistributionLists.size())
        return;
    // The list as it stands now: nothing here changes it.
    const DistributionList list = DistributionLists.at(listIndex - 1);
    const QString listName = vb::RTrim(list.Nome);
    const QString reportTitle = Txt(398) + QStringLiteral(" [") + listName + u']';
    const int members = int(list.Membri.size());
    if (members == 0) {
        Prompts::MsgBox(sentReport(0, 0), Prompts::Buttons::Ok, Prompts::Icon::Information, reportTitle);
        return;
    }

    {
        frmLDConferma confirm(this);
        confirm.setWindowTitle(Txt(398));
        confirm.labTit->setText(Txt(397) + QStringLiteral("\n[") + listName + QStringLiteral("] ?"));
        confirm.Lista->clear();
        for (const DistributionMember &member : list.Membri)
            confirm.Lista->addItem(vb::RTrim(member.Nome));
        LastResult = 2;
        confirm.exec();
    }
    if (LastResult.toInt() == 2)
        return;

    const QString sentText = TestoSMS(messageText()) + SmsSignature;
    int sent = 0;
    for (int i = 1; i <= members;) {
        const DistributionMember &member = list.Membri.at(i - 1);
        const QString memberName = vb::RTrim(member.Nome);
        const QString number = vb::Trim(member.Numero);
        const QString place = QStringLiteral(" #") + QString::number(i) + QStringLiteral(" [") + memberName + u']';
        QString validity = CalcolaValidita();
        // A number the phone cannot be given fails as a refused send would,
        // without a command to the phone.
        const bool tried = Modulo1::IsValidPhoneNumber(number);
        if (tried && Modulo1::SendSmsPdu(sentText, number, validity, statusReport, dcs, Txt(371) + place)) {
            ++sent;
            ++i;
            continue;
        }
        // An answer lost: the phone may have sent it, and a retry may send
        // it twice; the user is told so before choosing.
        const OperationStop::Why lost = tried ? Modulo1::LastSendLost() : OperationStop::Why::None;
        const QString what = lost == OperationStop::Why::None
                                 ? Txt(399) + place
                                 : place.trimmed() + crlf + Modulo1::SendUnknownMessage(lost);
        const QString question = what + crlf + Txt(400) + crlf + Txt(401) + crlf + Txt(402);
        const Prompts::Answer answer =
            Prompts::MsgBox(question, Prompts::Buttons::YesNoCancel,
                            lost == OperationStop::Why::None ? Prompts::Icon::Critical : Prompts::Icon::Warning,
                            Txt(398) + QStringLiteral(" - ") + Txt(26));
        if (answer == Prompts::Yes)
            continue;
        if (answer == Prompts::No) {
            showAgain();
            ++i;
            continue;
        }
        Prompts::MsgBox(sentReport(sent, members), Prompts::Buttons::Ok, Prompts::Icon::Information,
                        reportTitle + u' ' + Txt(405));
        return;
    }
    Prompts::MsgBox(sentReport(sent, members), Prompts::Buttons::Ok, Prompts::Icon::Information, reportTitle);
    close();
}
