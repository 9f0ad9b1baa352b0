// The main window's file commands on the phonebooks and the address book:
// save to a file, open a file into memory, and print (the print window).
// The filter the user leaves selected in the chooser decides the format.
#include "shell/ui/frm_main.h"

#include "addressbook/address_book.h"
#include "addressbook/caller_groups.h"
#include "addressbook/phone_address_book_files.h"
#include "addressbook/ui/frm_gruppi.h"
#include "core/model_tables.h"
#include "core/string_table.h"
#include "files/address_book_csv.h"
#include "files/address_book_ri.h"
#include "files/code_page_losses.h"
#include "files/file_commands.h"
#include "files/file_io.h"
#include "files/phonebook_file.h"
#include "files/phonebook_text_files.h"
#include "files/ui/frm_print.h"
#include "link/link_state.h"
#include "platform/user_prompts.h"

#include <QAction>

namespace {

void inform(const QString &text, bool ok)
{
    Prompts::MsgBox(text, Prompts::Buttons::Ok, ok ? Prompts::Icon::Information : Prompts::Icon::Critical,
                    Modulo1::AppName());
}

// The outcome of a save in a code page: written, and which entries lost
// characters to it; or not written, and why when the save said so.
void informSaved(bool ok, const QString &path, const QString &changes = QString())
{
    if (!ok) {
        // The reason outlives the save that set it, so the callers that use this function run
        // FileIo::ClearRefusal first. Without that, an earlier failure's reason could be shown for
        // this file.
        const QString reason = FileIo::LastRefusal();
        inform(Txt(256) + path + (reason.isEmpty() ? QString() : QStringLiteral("\n") + reason), false);
        return;
    }
    // Asked only after a successful save. The record is the one the caller emptied with
    // CodePageLosses::Clear just before saving.
    QString losses = CodePageLosses::Notice();
    // The caller's own text goes first, then the losses after an empty line. When only one of the
    // two exists it stands alone, without the separator.
    if (!changes.isEmpty())
        losses = losses.isEmpty() ? changes : changes + QStringLiteral("\r\n\r\n") + losses;
    if (losses.isEmpty()) {
        inform(Txt(255) + path, true);
        return;
    }
    // The file was written, but the icon is a warning because its content differs from what is in
    // memory.
    Prompts::MsgBox(Txt(255) + path + QStringLiteral("\r\n\r\n") + losses, Prompts::Buttons::Ok,
                    Prompts::Icon::Warning, Modulo1::AppName());
}

// Callers take an empty path in the result as a cancelled chooser. The filter is given as a string
// table number, and filterIndex in the result tells which of its formats was left selected.
Prompts::FileChoice choose(bool save, const QString &title, const QString &start, int filterKey,
                           const QString &suffix)
{
    return Prompts::current().chooseFile({save, title, start, Prompts::qtFilter(Txt(filterKey)), suffix});
}

} // namespace

// Shows up to two choosers in a row, as the selected node's rule allows. The address book's node
// gives only the second, a node with saveSelector 2 only the first, and a node with saveSelector 0
// both on a model with an address book. Cancelling the first does not prevent the second.
void frmMain::SalvaRubrica()
{
    const FileCommands::NodeRule rule = FileCommands::ruleOf(selectedKey());
    // 1. The phonebooks, unless the address book's node is selected.
    if (!rule.addressBook) {
        const Prompts::FileChoice file =
            choose(true, FileCommands::phonebookTitle(true, rule), FileCommands::proposedFile(QStringLiteral("*.rub")), 254, QStringLiteral("rub"));
        if (!file.path.isEmpty()) {
            // The selected filter decides the format, not the extension in the path; whatever is
            // neither text nor CSV is written as a phonebook file.
            switch (file.filterIndex) {
            case FileCommands::SaveText: {
                const bool ok = Modulo1::SavePhonebookText(file.path);
                inform(Txt(ok ? 257 : 258) + file.path, ok);
                break;
            }
            case FileCommands::SaveCsv:
                // Both records must be emptied before the save, because informSaved reads them
                // after it.
                CodePageLosses::Clear();
                FileIo::ClearRefusal();
                informSaved(Modulo1::SavePhonebookCsv(file.path), file.path);
                break;
            default: {
                // The selector limits the file to the node's phonebooks; 0 stands for all of them.
                const bool ok = Modulo1::SavePhonebookFile(file.path, quint8(rule.saveSelector));
                inform(Txt(ok ? 255 : 256) + file.path, ok);
                break;
            }
            }
        }
    }
    // 2. The address book, from its own node or one that saves every phonebook.
    if (!Modulo1::HasAddressBook() || (!rule.addressBook && rule.saveSelector != 0))
        return;
    const Prompts::FileChoice file =
        choose(true, FileCommands::addressBookTitle(true), FileCommands::proposedFile(QStringLiteral("*.ri")), 218, QStringLiteral("ri"));
    if (file.path.isEmpty())
        return;
    switch (file.filterIndex) {
    case FileCommands::AddressBookCsv: {
        CodePageLosses::Clear();
        FileIo::ClearRefusal();
        const bool saved = Modulo1::SaveAddressBookCsv(file.path);
        QStringList notices;
        // Empty notices are left out, so that joining them makes no stray blank lines.
        for (const QString &notice : {Modulo1::AddressBookCsvSeparatorsNotice(), Modulo1::AddressBookCsvFieldsNotWritten()})
            if (!notice.isEmpty())
                notices << notice;
        informSaved(saved, file.path, notices.join(QStringLiteral("\r\n\r\n")));
        break;
    }
    case FileCommands::AddressBookPhoneFiles: {
        QString index;
        const quint8 result = SalvaRubIndFile(file.path, &index);
        // A cancel ends without a message, being neither a success nor a failure.
        if (result == PhoneAddressBookFiles::Cancelled)
            break;
        const bool ok = result == PhoneAddressBookFiles::Done;
        inform(Txt(ok ? 255 : 256) + QStringLiteral("\n") + file.path + QStringLiteral("\n") + index, ok);
        break;
    }
    default: {
        const bool ok = Modulo1::SaveAddressBookRi(file.path);
        inform(Txt(ok ? 255 : 256) + file.path, ok);
        break;
    }
    }
}

// Opens either the address book or the phonebooks, never both as saving can. The load only sets
// `loaded`; messages, page and menus are handled once at the end for all formats.
void frmMain::ApriRubrica()
{
    const QString key = selectedKey();
    const FileCommands::NodeRule rule = FileCommands::ruleOf(key);
    bool loaded = false;
    // Cleared before any loader runs, since the failure message below reads the reason whatever
    // the format was.
    FileIo::ClearRefusal();
    if (rule.addressBook) {
        const Prompts::FileChoice file =
            choose(false, FileCommands::addressBookTitle(false), FileCommands::proposedFile(QStringLiteral("*.ri")), 218, QStringLiteral("ri"));
        if (file.path.isEmpty())
            return;
        switch (file.filterIndex) {
        case FileCommands::AddressBookCsv:
            loaded = Modulo1::LoadAddressBookCsv(file.path);
            break;
        case FileCommands::AddressBookPhoneFiles: {
            const quint8 result = ApriRubIndFile(file.path);
            // Leaves at once, so the page stays as it was and no message appears.
            if (result == PhoneAddressBookFiles::Cancelled)
                return;
            loaded = result == PhoneAddressBookFiles::Done;
            if (loaded) {
                AddressBookFromFile = true;
                AddressBookLoaded = true;
            }
            break;
        }
        default:
            loaded = Modulo1::LoadAddressBookRi(file.path);
            break;
        }
        // Comes before the page is shown, and only when the contacts just loaded leave caller
        // groups unknown on an IrMC model.
        if (loaded && Modulo1::UsesIrMC() && !Modulo1::AllGroupsKnown())
            frmGruppi::ShowModal();
    } else {
        const Prompts::FileChoice file =
            choose(false, FileCommands::phonebookTitle(false, rule), FileCommands::proposedFile(QStringLiteral("*.rub")), 261, QStringLiteral("rub"));
        if (file.path.isEmpty())
            return;
        // Unlike saving, this goes by the file's path and not by the filter, so a CSV file picked
        // under another filter is still read as CSV. An unknown format leaves `loaded` false and
        // ends in the failure message.
        switch (FileCommands::openFormatOf(file.path)) {
        case FileCommands::OpenFormat::Rub:
            loaded = Modulo1::LoadPhonebookFile(file.path, quint8(rule.openSelector));
            break;
        case FileCommands::OpenFormat::Csv:
            loaded = Modulo1::LoadPhonebookCsv(file.path);
            break;
        case FileCommands::OpenFormat::Unknown:
            break;
        }
    }
    // A failed load returns here, before the tree, the page or any command is touched.
    if (!loaded) {
        const QString reason = FileIo::LastRefusal();
        inform(Txt(264) + (reason.isEmpty() ? QString() : QStringLiteral("\n") + reason), false);
        return;
    }

    // 3. The node and its page, then the commands that need a book in memory.
    const FileCommands::PageAfterOpen page = FileCommands::pageAfterOpen(key);
    // `key` was read before the chooser opened, so the page follows the node selected when the
    // command began, even if expanding a node moves the selection.
    Espandi(FileCommands::nodeAfterOpen(page));
    switch (page) {
    case FileCommands::PageAfterOpen::Sim: ShowRubrica(0); break;
    case FileCommands::PageAfterOpen::Phone: ShowRubrica(2); break;
    case FileCommands::PageAfterOpen::AddressBook: ShowRubricaIndirizzi(false, UnknownGroup); break;
    case FileCommands::PageAfterOpen::AllPhonebooks: ShowRubricaCompleta(); break;
    }
    Form_Resize();
    inform(Txt(262) + QStringLiteral("\n") + Txt(263), true);
    // A name that menuItem does not find gives null and is skipped.
    for (const char *name : {"mnuRubVis", "mnuRubSalvaF", "mnuRubIE", "mnuRubSync"})
        if (QAction *item = menuItem(QLatin1String(name)))
            item->setEnabled(true);
    for (int i = 0; i <= 1; ++i)
        if (QAction *item = menuItem(QStringLiteral("mnuRubNorm"), i))
            item->setEnabled(true);
    // Sending needs a link as well as a book in memory; without a link the button is left as it
    // is.
    if (Connected)
        if (QAction *send = toolbarButton(QStringLiteral("pInviaRub")))
            send->setEnabled(true);
}

void frmMain::StampaRubrica()
{
    // ShowModal returns only when the print window has closed, so the line after it re-enables the
    // main window however the user left.
    setEnabled(false);
    frmPrint::ShowModal(this, FileCommands::ruleOf(selectedKey()).printIndex);
    setEnabled(true);
}
