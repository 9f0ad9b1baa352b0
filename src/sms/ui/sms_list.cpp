/*
 * Builds the rows of the SMS list page and turns the user's selection back into message indexes.
 * The columns have to be set on the list before rows are added, because a bold row is styled
 * across the columns the list has by then. The first column carries the message number as text,
 * and selectedRows() parses that text again, so it is the link between a row and its record.
 * offerPhonebookRead() stands apart: it remembers a refusal for the life of the program.
 */
#include "sms/ui/sms_list.h"

#include "core/model_tables.h"
#include "core/string_table.h"
#include "link/at_link.h"
#include "link/operation_chain.h"
#include "phonebook/phonebook_reader.h"
#include "phonebook/phonebook_store.h"
#include "platform/user_prompts.h"
#include "shell/page_reads.h"
#include "shell/list_rules.h"
#include "sms/sms_table.h"

#include <QFont>
#include <QTreeWidget>

#include <optional>
#include <utility>

namespace SmsList {

namespace {

constexpr int DateColumn = 3;   // 0-based: the fourth column

} // namespace

QList<PageList::Column> columns(int folder, const std::array<qint16, 5> &savedWidths)
{
    int party = 231;
    int date = 232;
    if (folder == SmsListPage::Received) {
        party = 229;
        date = 230;
    } else if (folder == SmsListPage::Sent || folder == SmsListPage::Unsent) {
        party = 233;
        date = 234;
    }
    // The order has to match the texts that addRow() passes. The fifth column, of width 0, takes
    // the sort stamp.
    QList<PageList::Column> list = {
        {"", 227, 600}, {"", 228, 2500}, {"", party, 1200}, {"D", date, 1200}, {"T", 0, 0},
    };
    // Slot 0 of the saved widths is not used: a savedWidths[2] of 3000 replaces the 2500 of
    // list[1]. The loop stops at 4, so the stamp column stays at width 0.
    for (int c = 1; c <= 4; ++c)
        if (savedWidths[size_t(c)] > 0)
            list[c - 1].widthTwips = savedWidths[size_t(c)];
    return list;
}

QTreeWidgetItem *addRow(QTreeWidget *list, const SmsListPage::Row &row)
{
    auto *item = new PageList::TextOrderedItem(
        QStringList{row.number, row.preview, row.party, row.date, row.sortStamp});
    item->setIcon(0, PageList::picture(row.picture));
    item->setIcon(DateColumn, PageList::picture(row.memoryPicture));
    item->setToolTip(DateColumn, Txt(row.memoryText));
    if (row.bold) {
        QFont bold = list->font();
        bold.setBold(true);
        for (int c = 0; c < list->columnCount(); ++c)
            item->setFont(c, bold);
    }
    list->addTopLevelItem(item);
    return item;
}

QString messageIdentity(int slot)
{
    const SmsRecord *r = Modulo1::SmsRecordAt(OriginSmsTable, slot);
    if (!r || !r->inUse())
        return {};
    // The slot goes in first, giving "5|%2|%3" for slot 5. The two texts then go in together, so a
    // percent sign in one is not taken for a place marker.
    return QStringLiteral("%1|%2|%3").arg(slot).arg(r->Data, r->Numero);
}

QTreeWidgetItem *addUnavailableRow(QTreeWidget *list)
{
    auto *item = new PageList::TextOrderedItem(QStringList{QString(), Txt(81)});
    item->setIcon(0, PageList::picture(SmsListPage::UnavailablePicture));
    list->addTopLevelItem(item);
    return item;
}

void offerPhonebookRead()
{
    // The user's No holds until the user asks for a page again, on the
    // same opening of the link: the page shown again after an operation (a
    // move, a delete) does not ask again.
    static std::optional<std::pair<quint32, int>> declined;
    // An empty optional equals no pair, so the question can be asked until the first No. After a
    // No at opening 2 and ask 5, it stays unasked while both numbers stand.
    if (declined == std::pair(Link::Openings(), PageReads::Asks()))
        return;
    const QString question = Txt(235) + QStringLiteral("\r\n") + Txt(236) + QStringLiteral("\r\n\r\n") + Txt(237);
    if (Prompts::MsgBox(question, Prompts::Buttons::YesNo, Prompts::Icon::Question, Modulo1::AppName()) != Prompts::Yes) {
        declined = std::pair(Link::Openings(), PageReads::Asks());
        return;
    }
    // A read cancelled or cut short, or one that met silence, ends the
    // reading of the others (each told its stop).
    OperationStop::Chain reads;
    Modulo1::ReadPhonebookMemories(reads);
}

QList<SelectedRow> selectedRows(const QTreeWidget *list)
{
    QList<SelectedRow> rows;
    for (int i = 0; i < list->topLevelItemCount(); ++i) {
        QTreeWidgetItem *row = list->topLevelItem(i);
        if (!row->isSelected())
            continue;
        const std::optional<int> index = Shell::numericValueOf(row->text(0));
        // The row pointers still belong to the list, so they must not be used once it is cleared
        // or refilled.
        if (index && *index >= 1)
            rows.append({row, *index});
    }
    return rows;
}

QList<int> selectedIndexes(const QTreeWidget *list)
{
    QList<int> indexes;
    for (const SelectedRow &selected : selectedRows(list))
        indexes << selected.index;
    return indexes;
}

} // namespace SmsList
