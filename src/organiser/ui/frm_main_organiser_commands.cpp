// The main window's organiser commands on the x55 and x65 phones: a new
// appointment, task or note in its editor, sending every item of the
// page's kind to the phone as new entries, and the openers of the
// appointment, task and note editors for the selected row.
#include "shell/ui/frm_main.h"

#include "core/app_settings.h"
#include "core/desktop_services.h"
#include "core/model_tables.h"
#include "core/string_table.h"
#include "link/link_state.h"
#include "link/wait_window.h"
#include "obex/obex_session.h"
#include "organiser/appointment_editor_rules.h"
#include "organiser/note_editor_rules.h"
#include "organiser/organiser_item_commands.h"
#include "organiser/organiser_items.h"
#include "organiser/task_editor_rules.h"
#include "organiser/ui/frm_appu.h"
#include "organiser/ui/frm_atti.h"
#include "organiser/ui/frm_cal.h"
#include "organiser/ui/frm_note.h"
#include "organiser/ui/organiser_list.h"
#include "platform/sound.h"
#include "platform/user_prompts.h"

#include <QCalendarWidget>
#include <QCheckBox>
#include <QDateEdit>
#include <QDateTime>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTimeEdit>
#include <QTreeWidget>

namespace {

// The element of the selected row when it is an item of `kind` and the
// organiser is loaded; -1 (with the beep) otherwise.
int selectedItemOf(const QTreeWidget *list, const QString &kind)
{
    const int index = OrganiserList::indexOf(OrganiserList::selectedRow(list));
    if (!OrganiserLoaded || index < 0 || OrganiserItems.at(index).Tipo != kind) {
        Sound::current().beep();
        return -1;
    }
    return index;
}

} // namespace

void frmMain::AddOrg(const QString &kind)
{
    // 1, 2. The editor of the kind; none when the organiser is full.
    if (OrganiserCommands::full()) {
        Prompts::MsgBox(Txt(416), Prompts::Buttons::Ok, Prompts::Icon::Critical, Modulo1::AppName());
        return;
    }
    // 5. The smallest free position.
    const QString tag = QString::number(OrganiserCommands::NewItemBase + OrganiserCommands::nextPosition());
    // 6. The pickers: the chosen day, the current time (the alarm's day
    // follows the start's or the due day's).
    const QDate day = frmCal::dayForNewItem();
    const QTime now = QTime::currentTime();
    OrganiserEditor *editor = nullptr;
    if (kind == OrgKind::Event) {
        frmAppu *e = freshEditor<frmAppu>();
        e->setWindowTitle(Txt(860));
        e->pkData->setDate(day);
        e->pkData2->setDate(day);
        e->pkDataA->setDate(day);
        e->pkOra->setTime(now);
        e->pkOra2->setTime(now);
        e->pkOraA->setTime(now);
        editor = e;
    } else if (kind == OrgKind::Todo) {
        frmAtti *e = freshEditor<frmAtti>();
        e->setWindowTitle(Txt(861));
        e->pkData->setDate(day);
        e->pkDataA->setDate(day);
        e->pkOra->setTime(now);
        e->pkOraA->setTime(now);
        editor = e;
    } else {
        frmNote *e = freshEditor<frmNote>();
        e->setWindowTitle(Txt(869));
        const QString label = NoteEditor::labelOf(QDateTime::currentDateTime());
        e->labDataC->setText(label);
        e->labDataM->setText(label);
        editor = e;
    }
    editor->Tag = tag;
    // 7, 8. Until it closes, confirmed or cancelled.
    editor->ShowModal();
    // 9. The page again, its first row selected.
    ShowOrg(kind);
    if (QTreeWidgetItem *first = ListProm->topLevelItem(0)) {
        ListProm->clearSelection();
        ListProm->setCurrentItem(first);
        first->setSelected(true);
        ListProm->scrollToItem(first);
    }
}

void frmMain::InviaOrgX55()
{
    // 1, 2. Asked, and for a page of one kind only.
    if (Prompts::MsgBox(Txt(875), Prompts::Buttons::OkCancel, Prompts::Icon::Question, Modulo1::AppName())
        != Prompts::Ok)
        return;
    const QString kind = OrganiserCommands::kindOfNode(selectedKey());
    if (kind.isEmpty())
        return;
    // 3 to 6. Every item of the kind as a new entry; the link back to AT
    // commands at the end.
    Modulo1::ShowWait(Txt(322), false);
    const int failed = OrganiserCommands::sendAll(kind);
    if (Connected && ObexMode)
        ModuloMMC::EsciModoObex();
    // 7. The success sound only when every item was written.
    if (failed == 0)
        Modulo1::PlaySoundFile(Sound::OkWav);
    Modulo1::HideWait();
}

void frmMain::EditApp()
{
    const int index = selectedItemOf(ListProm, OrgKind::Event);
    if (index < 0)
        return;
    frmAppu *editor = freshEditor<frmAppu>();
    editor->Tag = QString::number(index);
    const OrganiserItem &item = OrganiserItems.at(index);
    editor->fill(AppointmentEditor::fillingOf(item));
    editor->SetRic(item.Ricorrenza);
    editor->setWindowTitle(Txt(862));
    editor->ShowModal();
    ShowOrg(OrgKind::Event);
}

void frmMain::EditAtt()
{
    const int index = selectedItemOf(ListProm, OrgKind::Todo);
    if (index < 0)
        return;
    frmAtti *editor = freshEditor<frmAtti>();
    editor->Tag = QString::number(index);
    editor->fill(TaskEditor::fillingOf(OrganiserItems.at(index)));
    editor->setWindowTitle(Txt(863));
    editor->ShowModal();
    ShowOrg(OrgKind::Todo);
}

void frmMain::EditNot()
{
    const int index = selectedItemOf(ListProm, OrgKind::Note);
    if (index < 0)
        return;
    frmNote *editor = freshEditor<frmNote>();
    editor->Tag = QString::number(index);
    const OrganiserItem &item = OrganiserItems.at(index);
    editor->labDataC->setText(NoteEditor::labelOf(item.Creato));
    editor->labDataM->setText(NoteEditor::labelOf(item.Modificato));
    editor->setNoteText(NoteEditor::boxTextOf(item.Testo.isEmpty() ? item.Sommario : item.Testo));
    editor->chkRis->setChecked(item.Classe == u"CONFIDENTIAL");
    editor->setWindowTitle(Txt(870));
    editor->ShowModal();
    ShowOrg(OrgKind::Note);
}
