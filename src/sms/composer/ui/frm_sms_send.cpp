// The composer's Send button: the checks, the independent parts of a long
// text, the change of a message stored on the phone, the plain send with
// its archive copy; and the alternative send mode through the outside SMS
// program.
#include "sms/composer/ui/frm_sms.h"

#include "core/app_settings.h"
#include "core/desktop_services.h"
#include "core/model_tables.h"
#include "core/string_table.h"
#include "link/link_state.h"
#include "link/lost_answers.h"
#include "link/operation_stops.h"
#include "link/selection_refusals.h"
#include "link/wait_window.h"
#include "phonebook/phone_numbers.h"
#include "platform/outside_sms_link.h"
#include "platform/sound.h"
#include "platform/user_prompts.h"
#include "platform/vb.h"
#include "shell/ui/forms.h"
#include "shell/ui/frm_main.h"
#include "sms/archive_additions.h"
#include "sms/composer/independent_parts.h"
#include "sms/composer/ui/message_text_box.h"
#include "sms/composer/validity_period.h"
#include "sms/sms_deletion.h"
#include "sms/sms_phone_link.h"
#include "sms/sms_sending.h"
#include "sms/sms_storing.h"
#include "sms/sms_table.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace {

// The longest text of the alternative send mode.
constexpr int OutsideProgramMaxChars = 140;

// 879: parts sent %1 of %2, whether the next one went is not known; the
// user is asked to check before sending again (the phone cannot show what
// it sent).
constexpr int PartsSendUnknownText = 879;

// 504: the wait text of part %1 of a long message of independent parts.
constexpr int LongPartWaitText = 504;

// 1382: the stored message a change was to replace is still on the phone.
constexpr int ReplacedMessageKeptText = 1382;

// 1718: the selected character is not in the SMS alphabet, the phone cannot
// send it.
constexpr int NotInAlphabetText = 1718;

void beep()
{
    Sound::current().beep();
}

} // namespace

// --- Shared by Send and Save ------------------------------------------------------

bool frmSMS::checkBeforeKeeping(Keeping &k)
{
    QString &prepared = k.prepared;
    QString &validity = k.validity;
    const QString smsc = txtSMSC->text();
    if (Modulo1::IsValidPhoneNumber(smsc))
        SmscNumber = smsc;
    if (optLD[0]->isChecked() && !Modulo1::IsValidPhoneNumber(txtNum->text())) {
        beep();
        txtNum->setFocus();
        txtNum->selectAll();
        return false;
    }
    prepared = TestoSMS(messageText());
    const int refused = TestoValido(prepared);
    if (refused != 0) {
        // The letter is shown selected, and the user reads why.
        beep();
        selectPreparedCharacter(refused);
        const QString letter = prepared.mid(refused - 1, prepared.at(refused - 1).isHighSurrogate() ? 2 : 1);
        Prompts::MsgBox(Txt(NotInAlphabetText).arg(letter), Prompts::Buttons::Ok, Prompts::Icon::Warning, boxTitle());
        selectPreparedCharacter(refused);
        return false;
    }
    // A period the phone cannot take is refused like a bad number: the
    // message would carry it into its PDU.
    validity = CalcolaValidita();
    if (!SmsComposer::IsSendableValidity(validity)) {
        beep();
        txtTempo->setFocus();
        txtTempo->selectAll();
        return false;
    }
    k.statusReport = chkRicevuta->isChecked();
    k.dcs = optTipo[0]->isChecked() ? QStringLiteral("00") : QStringLiteral("F0");
    return true;
}

QString frmSMS::boxTitle()
{
    return Modulo1::AppNameOf(PhoneModel);
}

QString frmSMS::selectedNodeKey()
{
    frmMain *main = Forms::slot<frmMain>().data();
    return main ? main->selectedKey() : QString();
}

void frmSMS::showAgain()
{
    show();
    raise();
    activateWindow();
}

// --- Send ----------------------------------------------------------------------------

void frmSMS::pInvia_Click()
{
    Keeping k;
    if (!checkBeforeKeeping(k))
        return;
    const QString &prepared = k.prepared;
    QString &validity = k.validity;
    const bool statusReport = k.statusReport;
    const QString &dcs = k.dcs;
    // Only a message opened for changing names a slot of the table; a reply
    // or a new message (whatever their Tag reads) names none.
    const int slot = Mode == ComposerMode::EditPhone ? int(vb::ValInt(Tag)) : 0;
    // Only the change of a stored message acts on the memory selected: a
    // refusal stops that one (the send alone needs no memory).
    SelectionRefusals::Begin();
    const bool selected = SmsLink::Select(slot > SimSmsCapacity ? 1 : 0);

    const bool singleNumber = optLD[0]->isChecked();
    const QString sentText = prepared + SmsSignature;
    if (!singleNumber) {
        // A list gets the whole text, never the independent parts (which
        // would go to the hidden number field).
        cmbListe->setFocus();
        if (cmbListe->currentIndex() < 0) {
            beep();
            return;
        }
        quint8 list = quint8(cmbListe->currentIndex() + 1);
        InviaLD(list, statusReport, dcs);
        return;
    }
    if (SmsComposer::SendsIndependentParts(messageText(), messageOptions())) {
        InviaLongSMS(statusReport, dcs);
        return;
    }
    const QString key = selectedNodeKey();
    if (slot != 0 && (key == u"SMS_OUT" || key == u"SMS_NOOUT")) {
        sendChangedStoredMessage(slot, selected, sentText, validity, statusReport, dcs);
        return;
    }
    sendPlain(sentText, validity, statusReport, dcs);
}

void frmSMS::sendPlain(const QString &sentText, QString &validity, bool statusReport, const QString &dcs)
{
    if (!Modulo1::SendSmsPdu(sentText, txtNum->text(), validity, statusReport, dcs, QString())) {
        Modulo1::TellNotSent(390, boxTitle());
        showAgain();
        return;
    }
    // The message is sent: the composer closes either way. A copy for the
    // disk archive that could not be written is told, and then no success
    // sound plays.
    bool archived = true;
    if (chkSaveArc->isChecked()) {
        QString folderKey;
        archived = Modulo1::ArchiveComposedSms(sentText, txtNum->text(), validity, statusReport, dcs, 1, 3, folderKey);
    }
    if (archived)
        Modulo1::PlaySoundFile(Sound::OkWav);
    else
        Prompts::MsgBox(Txt(396), Prompts::Buttons::Ok, Prompts::Icon::Critical, boxTitle());
    close();
}

void frmSMS::sendChangedStoredMessage(int slot, bool selected, const QString &sentText, QString &validity,
                                      bool statusReport, const QString &dcs)
{
    // The old message goes first, all its parts. While it is not gone,
    // nothing is stored or sent: the user reads why in one message, and the
    // composer keeps the text. Its memory not selected, nothing of it is
    // asked.
    {
        LostAnswers::HeldTelling lostAnswers;
        QList<int> keptParts;
        const Modulo1::SmsDeleted deleted =
            selected ? Modulo1::DeleteStoredSms(slot, true, &keptParts) : Modulo1::SmsDeleted::None;
        if (deleted != Modulo1::SmsDeleted::Whole) {
            SmsDeletion::TellDeletionOfOne(deleted, keptParts, {Txt(390)}, {Txt(ReplacedMessageKeptText)}, lostAnswers,
                                           LostAnswers::DeletedDespiteCancelText);
            showAgain();
            return;
        }
        // Deleted all the same after the user's Cancel: nothing more goes.
        if (WaitWindow::CancelPressed()) {
            Prompts::MsgBox(Txt(LostAnswers::DeletedDespiteCancelText) + u'\n' + Txt(390), Prompts::Buttons::Ok,
                            Prompts::Icon::Information, boxTitle());
            showAgain();
            return;
        }
    }
    bool toSim = true;
    if (!Modulo1::StoreComposedSms(sentText, txtNum->text(), validity, statusReport, dcs, 2, toSim)) {
        Prompts::MsgBox(SelectionRefusals::WithText(Txt(26)), Prompts::Buttons::Ok, Prompts::Icon::Information,
                        boxTitle());
        return;
    }
    const int stored = LastResult.toInt();
    if (Modulo1::SendSmsFromMemory(stored)) {
        if (stored >= 1 && stored <= SmsTableSlots)
            SmsTable[size_t(stored)].Stato = 3;
        Prompts::MsgBox(Txt(389), Prompts::Buttons::Ok, Prompts::Icon::Information, boxTitle());
        close();
        return;
    }
    Modulo1::TellNotSent(390, boxTitle());
}

void frmSMS::InviaLongSMS(bool statusReport, const QString &dcs)
{
    QString validity = CalcolaValidita();
    const QString number = txtNum->text();
    const QStringList parts = SmsComposer::IndependentParts(TestoSMS(messageText()), SmsComposer::PlainPartChars);
    const bool archive = chkSaveArc->isChecked() || AppSettings.AutoSaveSentSMS == 1;
    int sent = 0;
    // A part's copy for the disk archive that could not be written is told
    // with the outcome of the send.
    bool archiveFailed = false;
    const auto tellArchiveFailed = [&] {
        if (archiveFailed)
            Prompts::MsgBox(Txt(396), Prompts::Buttons::Ok, Prompts::Icon::Critical, boxTitle());
    };
    for (int i = 0; i < parts.size(); ++i) {
        const QString wait = Txt(LongPartWaitText).arg(i + 1);
        if (Modulo1::SendSmsPdu(parts.at(i), number, validity, statusReport, dcs, wait)) {
            // The copy holds what went out: the part, without the line a
            // message of its own would carry.
            if (archive) {
                QString folderKey;
                if (!Modulo1::ArchiveComposedSms(parts.at(i), number, validity, statusReport, dcs, 1, 3, folderKey))
                    archiveFailed = true;
            }
            ++sent;
            continue;
        }
        const OperationStop::Why lost = Modulo1::LastSendLost();
        if (lost != OperationStop::Why::None) {
            Prompts::MsgBox(OperationStop::WithReason(Txt(PartsSendUnknownText).arg(sent).arg(parts.size()), lost),
                            Prompts::Buttons::Ok, Prompts::Icon::Warning, boxTitle());
            tellArchiveFailed();
            showAgain();
            return;
        }
        Prompts::MsgBox(Txt(26), Prompts::Buttons::Ok, Prompts::Icon::Critical, boxTitle());
        showAgain();
        // After Cancel, silence or a lost link no further part goes out:
        // the user stopped it, or the phone can no longer be told.
        if (SmsLink::Stops(SmsLink::LastEnding()) || !Connected)
            break;
    }
    if (sent == parts.size()) {
        Prompts::MsgBox(Txt(389), Prompts::Buttons::Ok, Prompts::Icon::Information, boxTitle());
        tellArchiveFailed();
        close();
        return;
    }
    Prompts::MsgBox(Txt(814) + QString::number(sent), Prompts::Buttons::Ok, Prompts::Icon::Critical, boxTitle());
    tellArchiveFailed();
}

// --- The alternative send mode -----------------------------------------------------------

bool frmSMS::alternativeSendMode() const
{
    return !pInviaW->isHidden();
}

void frmSMS::Form_KeyDown(int keyCode, int shift)
{
    constexpr int ShiftBit = 1;
    constexpr int CtrlBit = 2;
    if (keyCode != 123 || !(shift & ShiftBit) || !(shift & CtrlBit))
        return;
    if (!alternativeSendMode()) {
        pInviaW->show();
        labChMax->setText(QString::number(OutsideProgramMaxChars));
        chkLong->setChecked(false);
        chkLong->setEnabled(false);
        const QString text = messageText();
        if (text.size() > OutsideProgramMaxChars)
            setMessageText(text.left(OutsideProgramMaxChars));
        // The counters against the new maximum.
        txtMess_Change();
        if (!outside_)
            outside_ = std::make_unique<OutsideSmsLink>();
        if (!outside_->open())
            return;
        outside_->poke(QStringLiteral("txtNum"), txtNum->text());
        outside_->poke(QStringLiteral("txtMsg"), messageText());
        return;
    }
    pInviaW->hide();
    labChMax->setText(QString::number(SmsComposer::ShortMaxChars));
    chkLong->setEnabled(true);
    txtMess_Change();
}

void frmSMS::pokeOutsideProgram(const QString &item, const QString &text)
{
    if (outside_)
        outside_->poke(item, text);
}

void frmSMS::pInviaW_Click()
{
    if (outside_)
        outside_->execute(QStringLiteral("SENDA"));
}
