// The main window's launchers of the synchronisation windows.
#include "shell/ui/frm_main.h"

#include "addressbook/address_book.h"
#include "addressbook/slot_transfer.h"
#include "organiser/organiser_items.h"
#include "organiser/reminder_slots.h"
#include "outlook/ui/frm_ol_sync_cal.h"
#include "outlook/ui/frm_ol_sync_rub.h"
#include "outlook/ui/frm_ol_sync_rub_ind.h"
#include "phonebook/entry_editor_rules.h"
#include "phonebook/phonebook_reader.h"
#include "phonebook/phonebook_store.h"
#include "shell/ui/forms.h"

namespace {

// The window's instance for a new launch: never one that closed and waits
// for its deletion.
template <class W>
W *freshWindow()
{
    // Closing only schedules the deletion (WA_DeleteOnClose), and load() can postpone it further,
    // so a closed window may still occupy its slot here.
    if (Forms::isLoaded<W>() && Forms::instance<W>()->isClosed())
        Forms::slot<W>().clear();
    return Forms::instance<W>();
}

} // namespace

void frmMain::SyncRubInd()
{
    // The window fills its lower list straight from AddressBook, so the book has to be read
    // beforehand.
    if (!AddressBookLoaded)
        Modulo1::ReadAddressBook();
    // Returns only once the window has closed, so the list drawn afterwards shows the result of
    // the run.
    SyncWindow::showAndWait(freshWindow<frmOlSyncRubInd>());
    ShowRubricaIndirizzi(false, 99);
}

void frmMain::SyncRub(int memory)
{
    // Anything other than MemoryPhone counts as MemorySim.
    const int m = memory == MemoryPhone ? MemoryPhone : MemorySim;
    if (!PbLoaded[size_t(m)])
        Modulo1::ReadPhonebookMemory(m);
    // Must be set before the window is shown: its Form_Load() picks the memory by it.
    SyncPhonebookIndex = qint16(m);
    SyncWindow::showAndWait(freshWindow<frmOlSyncRub>());
    ShowRubrica(m);
}

void frmMain::SyncCal()
{
    if (!OrganiserLoaded)
        Modulo1::ReadReminders();
    SyncWindow::showAndWait(freshWindow<frmOlSyncCal>());
    ShowCalendario();
}
