#pragma once
// An import as a user runs it, for the tests that drive the main window:
// the import/export window opened by the main window's command, the
// format chosen ("Business cards (vCard)" for a folder), the path typed in, the destination and
// "Import all numbers" clicked, Go; in the import window that comes up the
// test sees the list, then Import is clicked. Header only: for the tests
// that link the windows.

#include "addressbook/address_book.h"
#include "files/import_export/ui/frm_ie.h"
#include "link/link_state.h"
#include "main_window_events.h"
#include "phonebook/phonebook_hooks.h"
#include "phonebook/phonebook_store.h"
#include "platform/user_prompts.h"
#include "shell/feature_command.h"
#include "shell/installed_services.h"
#include "shell/ui/forms.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>

#include <functional>
#include <memory>

namespace TestSupport {

// The import/export window's destinations: a phonebook memory 0 to 3, the
// address book 4.
constexpr int ImportToSim = 0;
constexpr int ImportToAddressBook = 4;

// What an import test starts from once the program's state is reset: empty
// phonebooks and address book, the program's services, phonebook files
// saved nowhere, no phone; the prompts, answered by the test, are returned.
inline std::unique_ptr<Prompts::ScriptedPrompts> emptyStoresForImport()
{
    PhonebookStore::resetForTests();
    PhonebookHooks::resetForTests();
    AddressBookTable::resetForTests();
    Shell::InstallServices();
    PhonebookHooks::SavePhonebookFile = [](const QString &, quint8) { return true; };
    Connected = false;
    LinkIdle = true;
    return std::make_unique<Prompts::ScriptedPrompts>();
}

// Closes the windows an import test opened and puts the phonebook hooks back.
inline void closeImportWindows()
{
    delete Forms::slot<frmIE>().data();
    delete Forms::slot<frmMain>().data();
    PhonebookHooks::resetForTests();
}

// The import formats, in the order the import/export window lists them.
enum ImportFormat { ImportCsv = 0, ImportVCard = 1, ImportLdif = 2 };

// Imports `path` (a file, or a vCard folder) in `format` into
// `destination` through the windows; `onList` sees the import window
// (frmImpRub, frmImpRubInd) once its list is filled. True when the import
// window came up and imported.
template <class ImportWindow>
bool importFile(QObject *context, frmMain *w, const QString &path, int format, int destination,
                const std::function<void(ImportWindow *)> &onList)
{
    bool imported = false;
    whenModal<frmIE>(context, [&](frmIE *ie) {
        ie->TABIE->setCurrentIndex(0);
        ie->cmbImpRub->setCurrentIndex(format);
        ie->txtFile[0]->clear();
        QTest::keyClicks(ie->txtFile[0], path);
        QRadioButton *to = ie->opt1[size_t(destination)];
        QTest::mouseClick(to, Qt::LeftButton, {}, indicatorOf(to));
        QTest::mouseClick(ie->optImpRubAll, Qt::LeftButton, {}, indicatorOf(ie->optImpRubAll));
        whenModal<ImportWindow>(context, [&](ImportWindow *window) {
            onList(window);
            QTest::mouseClick(window->pImporta, Qt::LeftButton);
            imported = true;
        });
        QTRY_VERIFY(ie->pGo[0]->isEnabled());
        QTest::mouseClick(ie->pGo[0], Qt::LeftButton);
        if (!imported)
            ie->pChiudi_Click();
    });
    return w->runCommand(Shell::command(Command::ShowIE)) && imported;
}

// Imports the vCard folder `folder` (importFile).
template <class ImportWindow>
bool importVCardFolder(QObject *context, frmMain *w, const QString &folder, int destination,
                       const std::function<void(ImportWindow *)> &onList)
{
    return importFile<ImportWindow>(context, w, folder, ImportVCard, destination, onList);
}

} // namespace TestSupport
