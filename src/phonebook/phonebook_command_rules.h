#pragma once
// What the phonebook commands (add, edit, delete) work on, by the key of
// the tree node selected, and the texts of the delete questions.
//
// Node keys: "RUB_SIM" the SIM (memory 0), "RUB_SIMSP" the fixed-dialling
// SIM (1), "RUB_TEL" the phone (2), "RUB_PER" the own numbers (3);
// "RUB_ROS" the VIP page (group 1) and "RUB_GRP1" to "RUB_GRP8" the
// caller-group pages: there a new entry goes to the SIM with the page's
// group, and an existing row's entry is found in the memory the row shows;
// "RUB_MMC" the address book, whose own commands take over. On any other
// node a new entry goes to the SIM without a group, and there is no row to
// edit or delete.

#include <QString>
#include <QStringList>

namespace PhonebookCommands {

struct NodeTarget {
    bool phonebookPage = false; // a page whose rows are phonebook entries
    bool addressBook = false;   // "RUB_MMC"
    int memory = 0;             // the memory a new entry goes to
    int group = 0;              // the caller group of the page (0 none)
};

NodeTarget nodeTarget(const QString &nodeKey);

// The view of the page shown again after a command: the group's page for a
// group above 0, else the memory's.
int pageViewAfter(const NodeTarget &target);

// "Delete [name] from phonebook?"
QString deleteOneQuestion(const QString &name);
// "Delete n numbers from phonebook?"
QString deleteSeveralQuestion(int count);
// The wait window's text while one row is deleted: "Deleting [name]".
QString deletingText(const QString &name);
// The rows' names as a message names them: "[Anna], [Bruno]".
QString bracketed(const QStringList &names);

} // namespace PhonebookCommands
