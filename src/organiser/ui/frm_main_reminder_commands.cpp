// The main window's reminder commands: a new reminder and editing one in
// the reminder editor, deleting the selected reminders, writing the whole
// table back to the phone's slots, and switching a reminder's alarm. On
// the organiser models the same menu items, buttons and keys hand over to
// the organiser's commands.
#include "shell/ui/frm_main.h"

#include "core/app_settings.h"
#include "core/desktop_services.h"
#include "core/model_tables.h"
#include "core/string_table.h"
#include "link/link_state.h"
#include "link/lost_answers.h"
#include "link/operation_stops.h"
#include "link/wait_window.h"
#include "obex/obex_session.h"
#include "organiser/organiser_item_commands.h"
#include "organiser/organiser_items.h"
#include "organiser/reminder_commands.h"
#include "organiser/reminder_slots.h"
#include "organiser/ui/frm_cal.h"
#include "organiser/ui/frm_prom.h"
#include "organiser/ui/organiser_list.h"
#include "platform/sound.h"
#include "platform/user_prompts.h"
#include "shell/view_code.h"

#include <QCalendarWidget>
#include <QCheckBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QRadioButton>
#include <QTimeEdit>
#include <QTreeWidget>

namespace {

// "%1 of the %2 entries were not deleted: the phone keeps them." and "%1
// entry of %2 was not deleted: the phone keeps it."
constexpr int EntriesNotDeletedText = 773;
constexpr int EntryOfNotDeletedText = 1716;

} // namespace

void frmMain::AddProm()
{
    // 1. The organiser list: a new item of the page's kind.
    if (CurrentView == ViewOrg && Modulo1::HasOrganiser()) {
        AddOrg(OrganiserCommands::newItemKind(selectedKey()));
        return;
    }
    // 2, 3. Nothing read, or no slot left.
    if (!OrganiserLoaded)
        return;
    if (ReminderCommands::tableFull()) {
        Prompts::MsgBox(Txt(306), Prompts::Buttons::Ok, Prompts::Icon::Critical, Modulo1::AppName());
        return;
    }
    // 4, 5. The editor on the next free slot, the chosen day, now.
    frmProm *editor = freshEditor<frmProm>();
    editor->Tag = QString::number(Modulo1::NextReminderIndex(0));
    const QDate day = frmCal::dayForNewItem();
    editor->pkData->setDate(day);
    editor->pkData2->setDate(day);
    const QTime now = QTime::currentTime();
    editor->pkOra->setTime(now);
    editor->pkOra2->setTime(now);
    editor->setWindowTitle(Txt(307));
    // 6. Until it closes; then the list again.
    editor->ShowModal();
    ShowCalendario();
}

void frmMain::EditProm()
{
    // 1. The organiser models edit in the editor of the page's kind.
    if (Modulo1::HasOrganiser()) {
        const QString key = selectedKey();
        if (key == u"ORG_APP")
            EditApp();
        else if (key == u"ORG_ATT")
            EditAtt();
        else if (key == u"ORG_NOT")
            EditNot();
        return;
    }
    // 2. Nothing read, or no reminder row selected.
    QTreeWidgetItem *row = OrganiserList::selectedRow(ListProm);
    const int index = OrganiserList::indexOf(row);
    if (!OrganiserLoaded || index < 0) {
        Sound::current().beep();
        return;
    }
    // 3. The editor on the row's slot, filled from its reminder. The slot
    // comes first: the weekly option looks up the days stored in it.
    frmProm *editor = freshEditor<frmProm>();
    editor->Tag = QString::number(OrganiserList::slotOf(row));
    const ReminderCommands::EditorValues v = ReminderCommands::editorValuesOf(OrganiserItems.at(index));
    if (v.startDate)
        editor->pkData->setDate(*v.startDate);
    if (v.startTime)
        editor->pkOra->setTime(*v.startTime);
    if (v.endDate)
        editor->pkData2->setDate(*v.endDate);
    if (v.endTime)
        editor->pkOra2->setTime(*v.endTime);
    editor->txtTesto->setText(v.text);
    editor->optCat[size_t(v.category)]->setChecked(true);
    editor->optRic[size_t(v.repeat)]->setChecked(true);
    editor->chkAttivo->setChecked(v.alarm);
    editor->setWindowTitle(Txt(308));
    // 4. Until it closes; then the list again.
    editor->ShowModal();
    ShowCalendario();
}

void frmMain::DelProm()
{
    // 1, 2. The selected rows, in the list's order, and the question.
    QList<QTreeWidgetItem *> rows;
    for (int i = 0; i < ListProm->topLevelItemCount(); ++i)
        if (ListProm->topLevelItem(i)->isSelected())
            rows << ListProm->topLevelItem(i);
    if (rows.isEmpty())
        return;
    const QString question = Txt(309) + QString::number(rows.size()) + Txt(310);
    if (Prompts::MsgBox(question, Prompts::Buttons::YesNo, Prompts::Icon::Question, Modulo1::AppName()) != Prompts::Yes)
        return;

    // 3 to 6. Each on the phone first while it is connected (tried twice),
    // else only in the table.
    const bool send = Connected;
    if (send)
        Modulo1::ShowWait(Txt(363), false);
    // Each row names its element by its index; positions repeat across the
    // kinds (a note and an appointment may both be number 3).
    const QString kind = OrganiserCommands::kindOfNode(selectedKey());
    struct RowItem {
        int index;
        int slot;
    };
    QList<RowItem> items;
    for (QTreeWidgetItem *row : std::as_const(rows))
        items.append({OrganiserList::indexOf(row), OrganiserList::slotOf(row)});
    int failed = 0;
    int unknown = 0; // whether they went is not known (told below)
    bool cancelled = false;
    // A delete whose answer was lost (Cancel pressed while it was on its
    // way included) is read back at its slot; what could not be is told in
    // the one message below.
    LostAnswers::HeldTelling lostAnswers;
    for (qsizetype k = 0; k < items.size(); ++k) {
        // After Cancel the elements still to come are not asked for: they
        // stay, and the user reads that they cancelled it.
        if (send && WaitWindow::CancelPressed()) {
            failed += int(items.size() - k);
            cancelled = true;
            break;
        }
        const RowItem &item = items.at(k);
        if (ReminderCommands::deleteItem(item.index, item.slot, kind, send))
            continue;
        if (LostAnswers::AnyUnknown())
            ++unknown;
        else
            ++failed;
    }
    cancelled = cancelled || (send && WaitWindow::CancelPressed());
    if (Modulo1::UsesIrMC() && ObexMode)
        ModuloMMC::EsciModoObex();
    if (send)
        Modulo1::HideWait();

    // 7, 8. The deleted ones go; a delete that failed is told, and only a
    // complete delete sounds as a success.
    Modulo1::CompactOrganiser();
    if (failed + unknown == 0) {
        Modulo1::PlaySoundFile(Sound::OkWav);
    } else {
        // One message: the count, and the deletes of unknown outcome.
        QStringList told;
        if (failed > 0 && cancelled)
            told << StringTable::CountOfTotal(EntriesNotDeletedText, EntryOfNotDeletedText, failed, int(rows.size()));
        else if (failed > 0)
            told << Txt(26) + QStringLiteral(": %1/%2").arg(failed).arg(rows.size());
        lostAnswers.tellNotDone(told, cancelled ? OperationStop::Why::Cancelled : lostAnswers.why());
    }

    // 9. The page again, from what the table holds now.
    const QString key = selectedKey();
    if (key == u"ORG_APP")
        ShowOrg(OrgKind::Event);
    else if (key == u"ORG_ATT")
        ShowOrg(OrgKind::Todo);
    else if (key == u"ORG_NOT")
        ShowOrg(OrgKind::Note);
    else
        ShowCalendario();
}

void frmMain::InviaProm()
{
    if (Modulo1::HasOrganiser()) {
        InviaOrgX55();
        return;
    }
    const int failed = ReminderCommands::writeBack();
    if (failed < 0 || LostAnswers::AnyUnknown())
        return;
    // Stopped by the user's Cancel: told as theirs, never as the phone's
    // error. The reminders before it are on the phone.
    if (WaitWindow::CancelPressed()) {
        OperationStop::TellCancelled();
        return;
    }
    // A reminder the phone refused for characters it does not take: which
    // one and why; otherwise why the write stopped.
    const QString why = ReminderSlots::LastRefusal();
    Prompts::MsgBox(why.isEmpty() ? OperationStop::WithReason(Txt(323), OperationStop::OfLastCommand())
                                  : ReminderSlots::notWritten(OrganiserItems.at(failed).Testo, why),
                    Prompts::Buttons::Ok, Prompts::Icon::Critical, Modulo1::AppName());
}

void frmMain::AttivaProm()
{
    const int index = OrganiserList::indexOf(OrganiserList::selectedRow(ListProm));
    if (index < 0)
        return;
    ReminderCommands::toggleAlarm(index);
    ShowCalendario();
}
