#pragma once
// What the main window's file commands (save, open, print) do for the
// node selected in the navigation tree, and the texts of their file
// choosers and messages. The commands themselves are the main window's
// (files/ui/frm_main_files.cpp).

#include <QString>

namespace FileCommands {

// The phonebook file selectors of the node's save and open, and the entry
// the print window preselects.
struct NodeRule {
    bool addressBook = false; // "RUB_MMC": the address book, not the phonebooks
    int saveSelector = 0;     // 1 SIM, 3 phone, 0 all phonebooks
    int openSelector = 255;   // 1 SIM, 3 phone, 255 all phonebooks
    int printIndex = 6;       // 0 to 4 a memory or the VIP list, 5 the address book, 6 all
    QString titleStore;       // " (SIM)" or " (Phone)" after the phonebook choosers' titles
};
NodeRule ruleOf(const QString &nodeKey);

// The node the open command selects after a successful open, and the page
// it shows there.
enum class PageAfterOpen { Sim, Phone, AddressBook, AllPhonebooks };
PageAfterOpen pageAfterOpen(const QString &nodeKey);
QString nodeAfterOpen(PageAfterOpen page);

// The phonebook file formats the save's filter (text 254) chooses.
enum SaveFormat { SaveRub = 1, SaveText = 2, SaveCsv = 3 };
// The address-book formats of the filter of text 218.
enum AddressBookFormat { AddressBookRi = 1, AddressBookCsv = 2, AddressBookPhoneFiles = 3 };

// The phonebook open decides by the name's last four characters.
enum class OpenFormat { Rub, Csv, Unknown };
OpenFormat openFormatOf(const QString &path);

// The start proposed by the phonebook and address-book choosers: the
// program folder and "*.rub" or "*.ri".
QString proposedFile(const QString &pattern);

// The titles of the choosers: text 253 (save) or 260 (open), with the
// store after it.
QString phonebookTitle(bool save, const NodeRule &rule);
QString addressBookTitle(bool save);

} // namespace FileCommands
