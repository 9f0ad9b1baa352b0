#pragma once
// Rules of the main list that need no window: the selection count, the
// status lines of the SMS and phonebook pages, the column-header sort,
// which phonebook memory a node stands for, the stores the search window
// presets, and reading numbers out of list columns.

#include "core/loaded_flags.h"

#include <QList>
#include <QString>
#include <optional>

namespace Shell {

// The selection count runs when the list has a current row (1-based index
// of at least 1) or when select-all (Ctrl+A) was asked.
bool selectionCountRuns(int currentIndex, bool selectAll);
// Counts the selected rows; select-all first marks every row selected.
int countSelection(QList<bool> &selected, bool selectAll);

// The SMS status line: one selected row gives the row count and the
// " messages" text, more or none "n/rows" and the text ("3/12 messages").
QString smsStatusLine(int selectedCount, int rowCount, const QString &messagesText);

// The first part of the phonebook status line: "used/capacity" of the
// memory, or the row count alone on the VIP page (node "RUB_ROS") or when
// no memory holds the first row's name.
QString phonebookStatusPrefix(bool vipPage, std::optional<int> used, std::optional<int> capacity, int rowCount);
// The whole line: the prefix, then " - Selected: " and the current row's
// name for one row, or " - Selection: " and the count otherwise.
QString phonebookStatusLine(const QString &prefix, int selectedCount, const QString &currentName,
                            const QString &selectedText, const QString &selectionText);

// The phonebook memory of a tree node for the left click's status line:
// "RUB_SIM" 0, "RUB_SIMSP" 1, "RUB_TEL" 2, "RUB_PER" 3, any other key 0.
int phonebookMemoryOfNode(const QString &nodeKey);

// The list's sort: key is the zero-based column, order 0 ascending, 1 descending.
struct ListSort {
    int key = 0;
    int order = 0;
    friend bool operator==(const ListSort &, const ListSort &) = default;
};
// A click on the header of the column at 1-based `position` with key
// `columnKey`. The "D" (date) column sorts by the hidden sortable copy that
// follows it. On a model with an address book the second column never
// sorts (none is returned). A click on the column already sorted flips the
// order; any other sorts ascending by it.
std::optional<ListSort> sortAfterColumnClick(ListSort current, int position, const QString &columnKey,
                                             bool hasAddressBook);

// The search window's store boxes ticked for a page, bit i for box i:
// 0 phonebooks, 1 SMS, 2 SMS disk archive, 3 organiser, 4 call lists.
int searchBoxesFor(quint8 view);

// The already-read flags that "read the phonebooks again" clears for the
// selected node: the address book on "RUB_MMC", the five phonebook flags
// on any other.
QList<LoadedFlag> phonebookReadAgainFlags(const QString &nodeKey);

// The merged phonebook page marks its address-book rows "MMC" (models with
// a memory card) or "Flex" in the memory column; their fourth column holds
// the contact's index.
bool isAddressBookRow(const QString &memoryColumn);

// A column's text as a whole number, as the commands take a contact index:
// none when the text is not a number (the step is then skipped).
std::optional<int> wholeNumberOf(const QString &text);
// The numeric value of a column cut to a whole number (0 when nothing
// numeric leads), as the number picker takes it; none when it does not fit
// a 16-bit number.
std::optional<int> numericValueOf(const QString &text);

} // namespace Shell
