/*
 * Gives a test a clean start and finds its fixture files. The program folder is emptied on disk,
 * then the stores, tables and hooks held in memory are reset and the services installed again, so
 * a test does not build on what an earlier one in the same process left there. Source and build
 * paths come from the environment, else from values compiled in.
 */
#include "test_support.h"

#include "addressbook/address_book.h"
#include "addressbook/caller_groups.h"
#include "addressbook/contact_form_hooks.h"
#include "addressbook/slot_transfer.h"
#include "core/app_settings.h"
#include "core/interface_language.h"
#include "core/loaded_flags.h"
#include "core/model_tables.h"
#include "core/string_table.h"
#include "link/initial_reads.h"
#include "link/link_state.h"
#include "organiser/irmc_organiser_store.h"
#include "organiser/organiser_items.h"
#include "phonebook/phonebook_store.h"
#include "platform/app_paths.h"
#include "platform/settings_store.h"
#include "shell/installed_services.h"

#include <QDir>

namespace TestSupport {

QString freshProgramFolder()
{
    // Without a folder of its own the program folder is the test program's
    // own (the build tree), which must never be emptied.
    if (qEnvironmentVariableIsEmpty("MARENTIX_HOME"))
        qFatal("MARENTIX_HOME is not set: run the test through ctest, or give it a program folder of its own");
    AppPaths::resetForTests();
    const QString folder = AppPaths::programFolder();
    QDir dir(folder);
    // Qt leaves hidden and system entries out unless asked. Without NoDotAndDotDot the loop below
    // would also meet ".." and remove the parent folder.
    const auto entries = dir.entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QFileInfo &entry : entries) {
        // isDir() follows links, so a link to a folder is removed as a file and the folder it
        // leads to keeps its contents.
        if (entry.isDir() && !entry.isSymLink())
            QDir(entry.absoluteFilePath()).removeRecursively();
        else
            QFile::remove(entry.absoluteFilePath());
    }
    return folder;
}

void resetProgramState()
{
    freshProgramFolder();
    SettingsStore::resetForTests();
    AppSettingsState::resetForTests();
    ModelTables::resetForTests();
    LinkState::resetForTests();
    StringTable::resetForTests();
    InterfaceLanguage::Apply(StringTable::English);
    LoadedFlagHooks::resetForTests();
    InitialReads::resetForTests();
    OrganiserTable::resetForTests();
    PhonebookStore::resetForTests();
    OrganiserHooks::resetForTests();
    AddressBookTable::resetForTests();
    CallerGroupTable::resetForTests();
    AddressBookHooks::resetForTests();
    ContactFormHooks::resetForTests();
    // Comes after the hooks are reset, so that none of those resets can undo what is installed
    // here.
    Shell::InstallServices();
}

QString sourceFile(const QString &relative)
{
    return qEnvironmentVariable("MARENTIX_SOURCE_DIR", QStringLiteral(MARENTIX_SOURCE_DIR_BUILT)) + u'/' + relative;
}

QString buildFile(const QString &relative)
{
    return qEnvironmentVariable("MARENTIX_BINARY_DIR", QStringLiteral(MARENTIX_BINARY_DIR_BUILT)) + u'/' + relative;
}

} // namespace TestSupport
