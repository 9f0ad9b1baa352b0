// The main window's phonebook commands: add, edit and delete entries on the
// phonebook pages (the address book's own commands take over on its node),
// and the normalisation of every number.
#include "shell/ui/frm_main.h"

#include "addressbook/address_book_numbers.h"
#include "core/desktop_services.h"
#include "core/model_tables.h"
#include "core/string_table.h"
#include "link/at_engine.h"
#include "link/link_state.h"
#include "link/lost_answers.h"
#include "link/operation_chain.h"
#include "link/selection_refusals.h"
#include "link/ui/frm_wait.h"
#include "link/wait_window.h"
#include "phonebook/automatic_copy.h"
#include "phonebook/entry_editor_rules.h"
#include "phonebook/number_normalisation.h"
#include "phonebook/phonebook_command_rules.h"
#include "phonebook/phone_selection.h"
#include "phonebook/phonebook_delete.h"
#include "phonebook/phonebook_reader.h"
#include "phonebook/phonebook_store.h"
#include "phonebook/ui/frm_input_voce_rub.h"
#include "phonebook/ui/phonebook_list.h"
#include "platform/sound.h"
#include "platform/user_prompts.h"
#include "shell/list_rules.h"
#include "shell/selected_entry.h"
#include "shell/ui/forms.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QSet>

#include <optional>
#include <QTreeWidget>

namespace {

// "The entry was not deleted: the phone keeps it." and "%1 of the %2
// entries were not deleted: the phone keeps them."
constexpr int EntryNotDeletedText = 824;
constexpr int EntriesNotDeletedText = 773;
// "%1 entry of %2 was not deleted: the phone keeps it."
constexpr int EntryOfNotDeletedText = 1716;
// "The phonebook was not read completely: ... Read it again before adding
// or copying entries."
constexpr int PhonebookNotReadText = 977;

struct RowToDelete {
    QString name;
    PhonebookList::RowEntry entry;
};

// Presets the editor's VIP box or group option for an entry of group
// `group` (VIP when `vip`).
void presetGroup(frmInputVoceRub *editor, int group, bool vip)
{
    if (Modulo1::PhonebookHasGroups()) {
        if (group >= 0 && group < int(editor->optGruppo.size()))
            editor->optGruppo[size_t(group)]->setChecked(true);
    } else if (vip) {
        editor->chkRossa->setChecked(true);
    }
}

// Deletes the entries `rows` names, each at its own memory and location,
// and tells in one message what did not go. Several go one after the other
// under one wait window that names each; one goes under the wait window of
// its own delete. The phone is asked once for all: a link lost half-way
// makes the later deletions fail rather than remove entries from the tables
// alone. A deletion whose answer was lost (Cancel pressed while it was on
// its way included) is read back at its place, and the one message says
// what could not be; the memories are read again only where the phone held
// other entries than the table.
void deleteEntries(const QList<RowToDelete> &rows)
{
    const int n = int(rows.size());
    const bool several = n > 1;
    const bool send = Connected;
    if (send && several)
        Modulo1::ShowWait(Modulo1::DefaultWaitMessage, false);
    int failed = 0;
    int unknown = 0; // whether they went is not known (told)
    QStringList heldOther; // rows whose places hold other entries now: left
    QSet<int> readAgain;   // the memories of those
    LostAnswers::NotDone lastFailure;
    LostAnswers::HeldTelling lostAnswers;
    // The automatic copy waits for the end: a write of it would read the
    // memories it lacks, each under a wait window of its own that would
    // take this Cancel.
    AutomaticCopy::HeldBack copyHeld;
    QString refusedSelection; // the memory the phone would not select, named
    // The looks and deletions follow each other with no wait for the user:
    // selected for the first, a memory is selected again only after a
    // command went unanswered.
    std::optional<PhoneSelection::Run> run(std::in_place);
    for (qsizetype k = 0; k < rows.size(); ++k) {
        const RowToDelete &row = rows.at(k);
        // After Cancel the entries still to come are not asked for: they
        // stay, and the user reads that they cancelled it.
        if (send && WaitWindow::CancelPressed()) {
            failed += int(rows.size() - k);
            lastFailure.why = OperationStop::Why::Cancelled;
            break;
        }
        if (send && several) {
            // Shown at once, and kept by the window should it be shown
            // again (with Cancel, once the deletions take long).
            const QString text = PhonebookCommands::deletingText(row.name);
            Modulo1::SetWaitMessage(text);
            if (frmWait *wait = CurrentWaitWindow())
                wait->setMessage(text);
        }
        const Modulo1::ShownDelete done =
            Modulo1::DeleteShownPhonebookEntry(row.entry.memory, row.entry.location, send && !several, send);
        if (done == Modulo1::ShownDelete::Deleted)
            continue;
        if (done == Modulo1::ShownDelete::HoldsOther) {
            heldOther << row.name;
            readAgain << row.entry.memory;
            continue;
        }
        const LostAnswers::NotDone now = LostAnswers::NotDoneNow();
        ++(now.unknown ? unknown : failed);
        // The first stop's reason is kept (later refusals of commands not
        // sent carry none).
        if (lastFailure.why == OperationStop::Why::None)
            lastFailure = now;
        // A memory the phone would not select: the entries still to come
        // stay (their deletions would meet the same refusal).
        if (SelectionRefusals::Any()) {
            refusedSelection = SelectionRefusals::Text();
            failed += int(rows.size() - k - 1);
            break;
        }
        // A phone that went silent is asked nothing more (each look would
        // wait out its time-out, and one more silence closes the link): the
        // entries still to come stay.
        if (send && AtEngine::PhoneSilent()) {
            failed += int(rows.size() - k - 1);
            break;
        }
    }
    run.reset();
    // Cancel pressed during the last deletion: told as the user's.
    const bool cancelled = send && WaitWindow::CancelPressed();
    if (cancelled)
        lastFailure.why = OperationStop::Why::Cancelled;
    copyHeld.end(lastFailure.why != OperationStop::Why::None);
    if (send && several)
        Modulo1::HideWait();

    // The memories where the phone held other entries than the table: read
    // again, to show what it holds.
    OperationStop::Chain reads;
    for (int m = 0; m < PbMemoryCount; ++m)
        if (readAgain.contains(m) && !reads.run([m] { return Modulo1::ReadPhonebookMemory(m); }))
            break;
    // Only a complete deletion sounds as a success; the entries the phone
    // kept are counted (one is named as kept), those left in places that
    // hold other entries now are named, in one message with the deletions
    // of unknown outcome (held above). Deleted all the same after the
    // user's Cancel, they read so.
    QStringList told;
    if (failed > 0)
        told << (several ? StringTable::CountOfTotal(EntriesNotDeletedText, EntryOfNotDeletedText, failed, n)
                         : Txt(EntryNotDeletedText));
    if (!heldOther.isEmpty())
        told << Modulo1::HeldOtherText(heldOther);
    if (!refusedSelection.isEmpty())
        told << QStringLiteral("\n") + refusedSelection;
    if (failed > 0 || unknown > 0 || !heldOther.isEmpty())
        lostAnswers.tellNotDone(told, lastFailure.why);
    else if (cancelled)
        LostAnswers::TellDeletedDespiteCancel(several);
    else
        Modulo1::PlaySoundFile(Sound::OkWav);
}

} // namespace

void frmMain::AddRubrica()
{
    // 1. Memory and group from the node.
    const PhonebookCommands::NodeTarget target = PhonebookCommands::nodeTarget(selectedKey());
    if (target.addressBook) {
        runCommand(Shell::command(Command::AddRubricaIndirizzi));
        return;
    }
    const int m = target.memory;
    const QString title = Modulo1::AppNameOf(PhoneModel);

    // A memory of the connected phone whose read stopped short: which of
    // its locations are free is not known, which is what the user reads.
    if (Connected && (!PbLoaded[m] || PbIncomplete[m])) {
        Prompts::MsgBox(Txt(PhonebookNotReadText), Prompts::Buttons::Ok, Prompts::Icon::Warning, title);
        return;
    }
    // 2, 3. A free location, from 1 up; none: the memory is full (also when
    // the count of used locations is out of date).
    const int location = PbUsed[m] == PbCapacity[m] ? 0 : Modulo1::NextPhonebookSlot(m, 0);
    if (location == 0) {
        Prompts::MsgBox(Txt(101), Prompts::Buttons::Ok, Prompts::Icon::Critical, title);
        return;
    }

    // 4 to 6. The editor, on that location.
    SyncPhonebookIndex = qint16(m);
    frmInputVoceRub *editor = Forms::instance<frmInputVoceRub>();
    editor->txtMem->setText(QString::number(location));
    SelectedEntryIndex = qint16(location);
    presetGroup(editor, target.group, target.group == 1);
    editor->setWindowTitle(Txt(102));
    editor->ShowModal();

    // 7.
    ShowRubrica(PhonebookCommands::pageViewAfter(target));
}

void frmMain::EditRubrica()
{
    // 1. The row.
    QTreeWidgetItem *row = currentRow();
    if (!row)
        return;
    const int rowIndex = currentRowIndex();

    // 2. Memory and group from the node; contacts go to the address book.
    const QString key = selectedKey();
    const PhonebookCommands::NodeTarget target = PhonebookCommands::nodeTarget(key);
    if (target.addressBook) {
        if (const std::optional<int> contact = Shell::wholeNumberOf(columnText(row, 4)))
            runCommand(Shell::command(Command::EditRubricaIndirizzi, *contact, QString(), true));
        return;
    }
    if (!target.phonebookPage)
        return;
    const PhonebookList::RowEntry entry = PhonebookList::entryOf(row);
    if (entry.isContact()) {
        // A contact listed on the VIP or a group page: its own editor,
        // then this page again.
        runCommand(Shell::command(Command::EditRubricaIndirizzi, entry.contactIndex, QString(), false));
        ShowRubrica(PhonebookCommands::pageViewAfter(target));
        return;
    }

    // 3, 4. The row's own memory and location.
    if (!entry.isEntry() || !PbLoaded[entry.memory] || entry.location > PbMaxLocations)
        return;
    const int m = entry.memory;
    const int p = entry.location;
    const PhonebookEntry current = Phonebooks[m][p];
    if (current.Pos.isEmpty())
        return;

    // 5 to 7. The editor on the entry.
    SyncPhonebookIndex = qint16(m);
    frmInputVoceRub *editor = Forms::instance<frmInputVoceRub>();
    editor->txtNome->setText(current.Nome);
    editor->txtNumero->setText(current.Numero);
    editor->txtMem->setText(QString::number(p));
    SelectedEntryIndex = qint16(p);
    presetGroup(editor, current.Gruppo, current.VIP || target.group == 1);
    editor->setWindowTitle(Txt(114));
    editor->ShowModal();

    // 8, 9. The page again, and the row where it was while the entry
    // belongs to the page.
    ShowRubrica(PhonebookCommands::pageViewAfter(target));
    if (Phonebooks[m][p].Gruppo == target.group && rowIndex >= 1 && rowIndex <= List1->topLevelItemCount()) {
        List1->clearSelection();
        QTreeWidgetItem *again = List1->topLevelItem(rowIndex - 1);
        List1->setCurrentItem(again);
        again->setSelected(true);
    }
}

void frmMain::DelRubrica()
{
    // 1. Memory and group from the node.
    const PhonebookCommands::NodeTarget target = PhonebookCommands::nodeTarget(selectedKey());
    if (target.addressBook) {
        runCommand(Shell::command(Command::DelRubricaIndirizzi));
        return;
    }
    // 2. Nothing selected, or no phonebook rows on show.
    if (!target.phonebookPage || !currentRow())
        return;

    // 3. The selected entries, in list order, each by its own memory and
    // location. Address-book contacts listed on the VIP and group pages are
    // the address book's to delete.
    QList<RowToDelete> rows;
    for (int i = 0; i < List1->topLevelItemCount(); ++i) {
        QTreeWidgetItem *item = List1->topLevelItem(i);
        const PhonebookList::RowEntry entry = PhonebookList::entryOf(item);
        if (item->isSelected() && entry.isEntry())
            rows.append({item->text(0), entry});
    }
    const int n = int(rows.size());
    // 4, 5. One entry, or several one after the other; No deletes nothing.
    const QString question = n == 1 ? PhonebookCommands::deleteOneQuestion(rows.first().name)
                                    : PhonebookCommands::deleteSeveralQuestion(n);
    if (n >= 1 && Prompts::MsgBox(question, Prompts::Buttons::YesNo, Prompts::Icon::Question, Txt(108)) == Prompts::Yes)
        deleteEntries(rows);

    // 6, 7. The page again, as the phone now holds it.
    ShowRubrica(PhonebookCommands::pageViewAfter(target));
}

void frmMain::TogliZeriRub(bool noPrefix)
{
    // 1, 2. The phonebook memories, then the address book's five numbers
    // per contact.
    Modulo1::NormalizePhonebookNumbers(noPrefix);
    Modulo1::NormalizeAddressBookNumbers(noPrefix);
    // 3, 4.
    Modulo1::PlaySoundFile(Sound::OkWav);
    ShowRubricaCompleta();
}
