/*
 * Turns the phonebook table and the address book into coloured text runs for printing. gather
 * collects the rows of one list entry; compose sorts its own copy of them and sets the title,
 * count and column heading in front. Both rely on one mark: a row with an empty Pos is a free
 * location, which gather may pass on and compose leaves out.
 */
#include "files/phonebook_printout.h"

#include "addressbook/address_book.h"
#include "core/model_tables.h"
#include "core/string_table.h"
#include "files/print_sort.h"

namespace PhonebookPrintout {

namespace {

constexpr int LocationWidth = 4;
constexpr int NameWidth = 32;

void addUsedVipEntries(QList<PhonebookEntry> &rows, int memory)
{
    for (int location = 1; location <= Modulo1::PbLastLocation(memory); ++location) {
        const PhonebookEntry &e = Phonebooks[memory][location];
        if (!e.Pos.isEmpty() && e.VIP)
            rows.append(e);
    }
}

// One row per number of a VIP contact, or one with the name alone.
void addVipContact(QList<PhonebookEntry> &rows, int index)
{
    const AddressBookEntry &c = AddressBook.at(index);
    const QString name = Modulo1::AddressBookDisplayName(qint16(index));
    // A contact without a name is dropped at position 0 only; at a higher position it still gets
    // its rows.
    if (c.Pos < 0 || !c.VIP || (name.isEmpty() && c.Pos == 0))
        return;
    // Position 7 becomes "007". The text is never empty, so compose does not take a contact's row
    // for a free location.
    const QString location = QStringLiteral("%1").arg(c.Pos, 3, 10, QLatin1Char('0'));
    const struct {
        const QString &number;
        QString name;
    } numbers[] = {
        {c.NumCasa, name},
        {c.NumLavoro, name + QStringLiteral(" (") + Txt(146) + u')'},
        {c.NumCell, name + QStringLiteral(" (") + Txt(147) + u')'},
        {c.NumFax, name + QStringLiteral(" (") + Txt(137) + u')'},
    };
    bool any = false;
    for (const auto &n : numbers) {
        if (n.number.isEmpty())
            continue;
        // The VIP flag stays false, so a contact's rows print black even with redVip; in the VIP
        // list only the memories' entries turn red.
        rows.append(PhonebookEntry{location, n.name, n.number, false, 0});
        any = true;
    }
    if (!any)
        rows.append(PhonebookEntry{location, name, QString(), false, 0});
}

} // namespace

QList<PhonebookEntry> gather(int entry)
{
    QList<PhonebookEntry> rows;
    // Entries 0 to 3 serve directly as memory indices. An entry that matches no branch, such as 5,
    // gives an empty list.
    if (entry >= EntrySim && entry <= EntryOwnNumbers) {
        for (int location = 1; location <= Modulo1::PbLastLocation(entry); ++location)
            rows.append(Phonebooks[entry][location]);
    } else if (entry == EntryVip) {
        addUsedVipEntries(rows, MemorySim);
        addUsedVipEntries(rows, MemoryPhone);
        for (int i = 0; i < AddressBook.size(); ++i)
            addVipContact(rows, i);
    } else if (entry == EntryAll) {
        // Free locations must be left out here, because compose prints the size of this list as
        // the count.
        for (int memory = 0; memory < PbMemoryCount; ++memory)
            for (int location = 1; location <= Modulo1::PbLastLocation(memory); ++location)
                if (!Phonebooks[memory][location].Pos.isEmpty())
                    rows.append(Phonebooks[memory][location]);
    }
    return rows;
}

void QSort(QList<PhonebookEntry> &rows, int first, int last, int mode)
{
    if (mode == ByName)
        PrintSort::quickSort(rows, first, last, [](const PhonebookEntry &e) -> const QString & { return e.Nome; });
    else
        PrintSort::quickSort(rows, first, last, [](const PhonebookEntry &e) -> const QString & { return e.Numero; });
}

// With a one-digit Pos and a name that fits its column, the number starts at column 43: 4 + 6 + 32
// characters come before it.
QString memoryRow(const PhonebookEntry &row)
{
    return row.Pos.rightJustified(LocationWidth, u' ') + QString(6, u' ') + PrintRuns::padded(row.Nome, NameWidth)
           + row.Numero;
}

QString allRow(const PhonebookEntry &row)
{
    return u' ' + PrintRuns::padded(row.Nome, NameWidth) + row.Numero;
}

QList<PrintRun> compose(int entry, QList<PhonebookEntry> rows, int sort, bool redVip, const QString &appName)
{
    using namespace PrintRuns;
    const bool all = entry == EntryAll;
    // The sort counts from 1, hence 1 to size. "All" is sorted even with ByLocation, and QSort
    // then goes by number, as for every mode except ByName.
    if (!rows.isEmpty() && (all || sort != ByLocation))
        QSort(rows, 1, int(rows.size()), sort);

    const QString crlf = QStringLiteral("\r\n");
    QList<PrintRun> runs;
    if (all) {
        runs.append({appName + Txt(23) + crlf, LightBlue, TitleFont, 10, true});
        runs.append({Txt(21) + QString::number(rows.size()) + crlf + crlf, Blue, TitleFont, 9, false});
        runs.append({Txt(24) + crlf, Green, ListFont, 8, true});
    } else {
        runs.append({appName + Txt(20) + PbMemoryNames.value(entry) + crlf, LightBlue, TitleFont, 10, true});
        // The VIP list belongs to no single memory, so its rows are counted. A memory's rows
        // include free locations, so its count comes from the table, as in "12/100".
        const QString count = entry == EntryVip
            ? QString::number(rows.size())
            : QString::number(PbUsed[entry]) + u'/' + QString::number(PbCapacity[entry]);
        runs.append({Txt(21) + count + crlf + crlf, Blue, TitleFont, 9, false});
        runs.append({Txt(22) + crlf, Green, ListFont, 8, true});
    }
    for (const PhonebookEntry &row : std::as_const(rows)) {
        if (row.Pos.isEmpty())
            continue;
        const int colour = redVip && row.VIP ? LightRed : Black;
        runs.append({(all ? allRow(row) : memoryRow(row)) + crlf, colour, ListFont, 8, false});
    }
    return runs;
}

} // namespace PhonebookPrintout
