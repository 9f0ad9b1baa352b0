#pragma once
// What the distribution-list editor makes of the lists, without its window:
// names and members as they are kept (fixed widths), the status texts, the
// import of numbers from a phonebook CSV file and the printout of a list.

#include "printing/print_run.h"
#include "sms/archive/distribution_list_file.h"

#include <QList>
#include <QString>

namespace DistributionEditing {

inline constexpr int ListNameChars = 30;
inline constexpr int MemberNameChars = 16;
inline constexpr int NumberChars = 30;

// A typed list name as the list keeps it: cut or padded to 30 characters.
QString ListName(const QString &typed);
// The list's name without leading and trailing blanks.
QString TrimmedName(const DistributionList &list);
// A member as the editor adds it: name cut or padded to 16 characters,
// number to 30, the VIP mark, Flag 0.
DistributionMember NewMember(const QString &name, const QString &number, bool vip);
// True when the list can take no further member (255, the count octet's most).
bool IsFull(const DistributionList &list);

// Status panel 1: "Availables lists: " and the number of lists.
QString ListsPanelText(int lists);
// Status panel 2: "List [name]: n numbers".
QString ListPanelText(const DistributionList &list);

// The members a phonebook CSV file gives, in file order: one per line of a
// location number, the name and the number, separated by commas (or, in a
// line without a comma, semicolons). The number is the rest of the line
// after the second separator, without the apostrophe that the phonebook
// file writes before it; title lines, lines whose first field is no number
// and lines with an empty field are passed over. The reading stops, failed,
// at a line whose first separator lies beyond character 255, and at a line
// with a number first but no second separator or a second separator beyond
// character 255; the numbers before it are kept.
struct ImportedNumber
{
    QString name;
    QString number;
    int line = 0;   // 1-based
};
struct CsvImport
{
    QList<ImportedNumber> numbers;
    bool failed = false;
};
CsvImport ReadImportFile(const QString &text);

// The printout of a list: the application's title and "Distribution lists",
// the list's name, the column heading, and one line per member (its place
// right-aligned in 4 characters, 6 blanks, the name as stored, 16 blanks,
// the number as stored), VIP members in light red.
QList<PrintRun> Printout(const DistributionList &list, const QString &appName);

} // namespace DistributionEditing
