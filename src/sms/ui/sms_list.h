#pragma once
// The main list as the SMS list page fills it: the five columns of a
// folder (the number, the message, the other party, the date or validity
// with the memory's picture and name, and the hidden stamp the date column
// sorts by), with the user's saved widths, and one row per message.

#include "shell/ui/page_list.h"
#include "sms/sms_list_rows.h"

#include <QList>
#include <array>

class QTreeWidget;
class QTreeWidgetItem;

namespace SmsList {

// The columns of a folder code (0 to 4): the headers of columns 3 and 4 by
// folder, the default widths, then each saved width above 0 in its place
// (savedWidths[1] to [4], in twips).
QList<PageList::Column> columns(int folder, const std::array<qint16, 5> &savedWidths);

// Adds one row: its texts, its picture, the memory's picture and name on
// the date column, bold throughout for a message not read yet.
QTreeWidgetItem *addRow(QTreeWidget *list, const SmsListPage::Row &row);
// What tells a message of the phone's table apart from the one that may
// take its slot later: the slot, the stamp and the other party.
QString messageIdentity(int slot);

// The single row of a folder that cannot be shown: no number, the picture
// of data not available, text 81 ("Unavailable") as its message.
QTreeWidgetItem *addUnavailableRow(QTreeWidget *list);

// Asks whether to read the phonebooks now, so that the list can name
// senders and recipients (texts 235 to 237), and reads the four memories
// on Yes.
void offerPhonebookRead();
// The selected rows of the list, top to bottom, each with the index of its
// message in its store (the number of its first column); a row without a
// number (the unavailable row) stands for no message and is left out.
struct SelectedRow
{
    QTreeWidgetItem *row = nullptr;
    int index = 0;
};
QList<SelectedRow> selectedRows(const QTreeWidget *list);
QList<int> selectedIndexes(const QTreeWidget *list);

} // namespace SmsList
