// The clock page of the main window: the computer's date and time beside
// the phone's, typing a new date and time for the phone, and copying either
// clock to the other.
#include "shell/ui/frm_main.h"

#include "calls/phone_clock.h"
#include "calls/ui/calls_keys.h"
#include "core/desktop_services.h"
#include "core/string_table.h"
#include "link/link_state.h"
#include "platform/sound.h"
#include "platform/system_clock.h"
#include "platform/user_prompts.h"
#include "shell/view_code.h"
#include "startup/status_timer.h"

#include <QAction>
#include <QDateTime>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>

namespace {

const QString NoSeconds = QStringLiteral("00");
constexpr int ComputerClockNotSetKey = 932;

void showError(int key)
{
    Prompts::MsgBox(Txt(key), Prompts::Buttons::Ok, Prompts::Icon::Critical, Txt(CallsUi::ErrorKey));
}

} // namespace

void frmMain::ShowDataOra()
{
    List1->setVisible(false);
    CurrentView = ViewDataOra;
    Form_Resize();
    HideButtons();
    QAction *refresh = toolbarButton(ToolbarKey::pAggiorna);
    refresh->setEnabled(false);
    refresh->setVisible(true);
    Espandi(QStringLiteral("ORA"));
    frameOra->setVisible(true);
    frameOra->setEnabled(false);
    // The computer's row is the status timer's, written on every tick; the
    // first showing does not wait for the next one.
    const std::array<QString, 5> now = StatusTimer::ClockFields(QDateTime::currentDateTime());
    QLineEdit *const computer[] = {txtGGpc, txtMMpc, txtAApc, txtHpc, txtMpc};
    for (size_t i = 0; i < now.size(); ++i)
        computer[i]->setText(now[i]);

    if (Connected) {
        // Read on every showing; the flag only decides what shows while
        // the phone is away.
        if (LinkIdle)
            Modulo1::ReadPhoneClock();
        frameOra->setEnabled(true);
    }
    if (!Connected && !ClockLoaded)
        return;
    const PhoneClock::Fields f = PhoneClock::FieldsOf(PhoneDate, PhoneTime);
    txtGGcell->setText(f.day);
    txtMMcell->setText(f.month);
    txtAAcell->setText(f.year);
    txtHcell->setText(f.hour);
    txtMcell->setText(f.minute);
    // Filling the boxes enabled it; it waits for the user's first edit.
    pImpostaOra->setEnabled(false);
    refresh->setEnabled(true);
    txtGGcell->setFocus();
}

bool frmMain::ControllaNum(const QString &value, int min, int max) const
{
    return PhoneClock::ControllaNum(value, min, max);
}

void frmMain::pImpostaOra_Click()
{
    const bool valid = LinkIdle && ControllaNum(txtGGcell->text(), 1, 31) && ControllaNum(txtMMcell->text(), 1, 12)
        && ControllaNum(txtAAcell->text(), 0, 99) && ControllaNum(txtHcell->text(), 0, 23)
        && ControllaNum(txtMcell->text(), 0, 59);
    if (!valid) {
        showError(80);
        return;
    }
    if (Modulo1::SetPhoneClock(txtGGcell->text(), txtMMcell->text(), txtAAcell->text(), txtHcell->text(),
                               txtMcell->text(), NoSeconds))
        Modulo1::PlaySoundFile(Sound::OkWav);
    else
        showError(79);
    ShowDataOra();
}

void frmMain::pSincrOra_Click(int index)
{
    if (index == 0) {
        if (!LinkIdle)
            return;
        if (!Modulo1::SetPhoneClock(txtGGpc->text(), txtMMpc->text(), txtAApc->text(), txtHpc->text(), txtMpc->text(),
                                    NoSeconds)) {
            showError(79);
            return;
        }
        Modulo1::PlaySoundFile(Sound::OkWav);
        ShowDataOra();
        return;
    }
    // The phone's fields to the computer's clock, seconds 0; fields that
    // make no date or time leave the clock alone. The system's answer is
    // waited for; a refusal is told with its reason.
    const std::optional<QDateTime> time = PhoneClock::ComputerTimeOf(
        txtGGcell->text(), txtMMcell->text(), txtAAcell->text(), txtHcell->text(), txtMcell->text());
    if (!time)
        return;
    QPushButton *button = pSincrOra[1];
    button->setEnabled(false);
    const SystemClock::Outcome outcome = SystemClock::current().setLocalTime(*time);
    button->setEnabled(true);
    if (outcome.kind != SystemClock::Outcome::Set)
        Prompts::MsgBox(Txt(ComputerClockNotSetKey) + QStringLiteral("\r\n") + PhoneClock::ComputerClockFailure(outcome),
                        Prompts::Buttons::Ok, Prompts::Icon::Critical, Txt(CallsUi::ErrorKey));
}

void frmMain::txtCell_Change(QLineEdit *box)
{
    pImpostaOra->setEnabled(true);
    if (box->text().size() != 2)
        return;
    QWidget *next = nullptr;
    if (box == txtGGcell)
        next = txtMMcell;
    else if (box == txtMMcell)
        next = txtAAcell;
    else if (box == txtAAcell)
        next = txtHcell;
    else if (box == txtHcell)
        next = txtMcell;
    else if (box == txtMcell)
        next = pImpostaOra;
    if (next)
        next->setFocus();
}

void frmMain::txtCell_GotFocus(QLineEdit *box)
{
    // Only the box that still has it: the focus may have moved on meanwhile.
    if (box->hasFocus())
        box->selectAll();
}
