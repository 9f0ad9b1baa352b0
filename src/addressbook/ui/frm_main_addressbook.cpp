// The main window's procedures of the address book: the phone's own
// address-book database pair, the group-names editor that the address
// book's read opens, and the contact forms that the page's Edit and Add open.
#include "shell/ui/frm_main.h"

#include "addressbook/phone_address_book_files.h"
#include "addressbook/contact_form_hooks.h"
#include "addressbook/slot_transfer.h"
#include "addressbook/ui/frm_gruppi.h"
#include "addressbook/ui/frm_ri.h"
#include "addressbook/ui/frm_riz.h"
#include "core/model_tables.h"
#include "core/string_table.h"
#include "files/file_commands.h"
#include "platform/user_prompts.h"

#include <QPointer>

void frmMain::setUpAddressBook()
{
    AddressBookHooks::ShowGroupNames = [] { frmGruppi::ShowModal(); };
    AddressBookHooks::GroupNamesChanged = [main = QPointer<frmMain>(this)] {
        if (main)
            main->AggiornaGruppi();
    };
    // The page's Edit and Add open the contact form of the model: the
    // extended one where the address book is an IrMC store.
    ContactFormHooks::Open = [](const ContactFormRequest &request) {
        const int position = request.tag - ContactFormHooks::NewContactTag(0);
        const bool isNew = position >= 0;
        if (request.extended) {
            if (isNew)
                frmRIz::NewContact(position, request.group);
            else
                frmRIz::EditContact(request.tag);
        } else if (isNew) {
            frmRI::NewContact(position);
        } else {
            frmRI::EditContact(request.tag);
        }
    };
}

quint8 frmMain::ApriRubIndFile(const QString &dataFile)
{
    const QString index = Prompts::current().openFileName(
        FileCommands::addressBookTitle(false), PhoneAddressBookFiles::proposedIndexFile(dataFile), Prompts::qtFilter(Txt(215)));
    if (index.isEmpty())
        return PhoneAddressBookFiles::Cancelled;
    return PhoneAddressBookFiles::load(dataFile, index) ? PhoneAddressBookFiles::Done : PhoneAddressBookFiles::Failed;
}

quint8 frmMain::SalvaRubIndFile(const QString &dataFile, QString *indexFile)
{
    // A new index file may be named (the chooser asks before replacing one).
    const QString index = Prompts::current().saveFileName(
        FileCommands::addressBookTitle(true), PhoneAddressBookFiles::proposedIndexFile(dataFile), Prompts::qtFilter(Txt(215)));
    if (indexFile)
        *indexFile = index;
    if (index.isEmpty())
        return PhoneAddressBookFiles::Cancelled;
    // The file keeps one Windows-1252 byte a character: before anything is
    // written, the user reads which contacts would lose which characters,
    // and may keep the old files.
    const QList<PhoneAddressBookFiles::Loss> losses = PhoneAddressBookFiles::losses();
    if (!losses.isEmpty()
        && Prompts::MsgBox(PhoneAddressBookFiles::lossesQuestion(losses), Prompts::Buttons::YesNo, Prompts::Icon::Warning,
                           Modulo1::AppName())
               != Prompts::Yes)
        return PhoneAddressBookFiles::Cancelled;
    return PhoneAddressBookFiles::save(dataFile, index) ? PhoneAddressBookFiles::Done : PhoneAddressBookFiles::Failed;
}
