// The main window's procedures of the address book: the phone's own
// address-book database pair, and the group-names editor that the address
// book's read opens.
#include "shell/ui/frm_main.h"

#include "addressbook/phone_address_book_files.h"
#include "addressbook/slot_transfer.h"
#include "addressbook/ui/frm_gruppi.h"
#include "core/string_table.h"
#include "platform/user_prompts.h"

namespace {

QString indexFileTitle(int key)
{
    return Txt(key) + QStringLiteral(" (") + Txt(131) + u')';
}

} // namespace

void frmMain::setUpAddressBook()
{
    AddressBookHooks::ShowGroupNames = [] { frmGruppi::ShowModal(); };
}

quint8 frmMain::ApriRubIndFile(const QString &dataFile)
{
    const QString index = Prompts::current().openFileName(
        indexFileTitle(260), PhoneAddressBookFiles::proposedIndexFile(dataFile), Prompts::qtFilter(Txt(215)));
    if (index.isEmpty())
        return PhoneAddressBookFiles::Cancelled;
    return PhoneAddressBookFiles::load(dataFile, index) ? PhoneAddressBookFiles::Done : PhoneAddressBookFiles::Failed;
}

quint8 frmMain::SalvaRubIndFile(const QString &dataFile)
{
    const QString index = Prompts::current().saveFileName(
        indexFileTitle(253), PhoneAddressBookFiles::proposedIndexFile(dataFile), Prompts::qtFilter(Txt(215)));
    if (index.isEmpty())
        return PhoneAddressBookFiles::Cancelled;
    return PhoneAddressBookFiles::save(dataFile, index) ? PhoneAddressBookFiles::Done : PhoneAddressBookFiles::Failed;
}
