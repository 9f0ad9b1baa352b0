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

void frmMain::SyncRubInd()
{
    if (!AddressBookLoaded)
        Modulo1::ReadAddressBook();
    SyncWindow::showAndWait(Forms::instance<frmOlSyncRubInd>());
    ShowRubricaIndirizzi(false, 99);
}

void frmMain::SyncRub(int memory)
{
    const int m = memory == MemoryPhone ? MemoryPhone : MemorySim;
    if (!PbLoaded[size_t(m)])
        Modulo1::ReadPhonebookMemory(m);
    SyncPhonebookIndex = qint16(m);
    SyncWindow::showAndWait(Forms::instance<frmOlSyncRub>());
    ShowRubrica(m);
}

void frmMain::SyncCal()
{
    if (!OrganiserLoaded)
        Modulo1::ReadReminders();
    SyncWindow::showAndWait(Forms::instance<frmOlSyncCal>());
    ShowCalendario();
}
