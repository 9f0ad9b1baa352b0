/*
 * Makes list names, members, status texts, imported numbers and print runs for the distribution
 * lists. Names and numbers pass through vb::FixedWidth both when a member is made and when it is
 * printed, so the columns line up. The import goes through the text line by line: a line is
 * skipped, ends the import as failed, or gives one number, and the order of the tests decides
 * which.
 */
#include "sms/composer/distribution_list_editing.h"

#include "core/string_table.h"
#include "platform/vb.h"

#include <QRegularExpression>

namespace DistributionEditing {

namespace {

// Separators further into a line than this end the import.
constexpr int LastSeparatorPosition = 255;

// A first field that reads as a number (a location), blanks around it allowed.
bool isNumber(const QString &field)
{
    // Anything that reads as a floating-point number passes, "1.5" as well as "12"; an empty field
    // does not.
    bool ok = false;
    vb::Trim(field).toDouble(&ok);
    return ok;
}

} // namespace

QString ListName(const QString &typed)
{
    return vb::FixedWidth(typed, ListNameChars);
}

QString TrimmedName(const DistributionList &list)
{
    return vb::Trim(list.Nome);
}

DistributionMember NewMember(const QString &name, const QString &number, bool vip)
{
    DistributionMember member;
    member.Flag = 0;
    member.Nome = vb::FixedWidth(name, MemberNameChars);
    member.Numero = vb::FixedWidth(number, NumberChars);
    // Printout tests only for non-zero, so any other non-zero value would print as VIP too.
    member.Tipo = vip ? -1 : 0;
    return member;
}

bool IsFull(const DistributionList &list)
{
    // At or above the maximum, so a list that is already too long counts as full as well.
    return list.Membri.size() >= Modulo1::MaxDistributionMembers;
}

QString ListsPanelText(int lists)
{
    return Txt(5) + QString::number(lists);
}

QString ListPanelText(const DistributionList &list)
{
    return Txt(8) + QStringLiteral(" [") + TrimmedName(list) + QStringLiteral("]: ")
           + QString::number(list.Membri.size()) + Txt(9);
}

CsvImport ReadImportFile(const QString &text)
{
    static const QRegularExpression lineEnd(QStringLiteral("\r\n|\r|\n"));
    CsvImport result;
    const QStringList lines = text.split(lineEnd);
    for (qsizetype k = 0; k < lines.size(); ++k) {
        const QString &line = lines.at(k);
        QChar separator;
        // The comma wins when a line has both: in "1;Shop, town;123" the first field is "1;Shop",
        // which is no number, and the line is skipped.
        if (line.contains(u','))
            separator = u',';
        else if (line.contains(u';'))
            separator = u';';
        else
            continue;
        // Tested before the positions, so a line with two adjacent separators is skipped and
        // cannot end the import.
        if (line.contains(QString(2, separator)))
            continue;
        // Positions counted from 1, as the file's columns.
        const qsizetype first = line.indexOf(separator);
        // Comes before the number test, so even a title line ends the import when its first
        // separator is too far in. Index 254 is column 255, the last one accepted.
        if (first + 1 > LastSeparatorPosition) {
            result.failed = true;
            return result;
        }
        if (!isNumber(line.left(first)))
            continue;
        const qsizetype second = line.indexOf(separator, first + 1);
        if (second < 0 || second + 1 > LastSeparatorPosition) {
            result.failed = true;
            return result;
        }
        ImportedNumber imported;
        // Skipped lines are counted too, so this is the line's place in the text.
        imported.line = int(k) + 1;
        // For "12,Shop,'123" the separators are at 2 and 7: the name is the 4 characters from 3,
        // the number is what follows 7, and the apostrophe is then removed.
        imported.name = line.mid(first + 1, second - first - 1);
        imported.number = line.mid(second + 1);
        // The phonebook file writes an apostrophe before the number, so a
        // spreadsheet keeps it as text; a number without one keeps its
        // first digit or "+".
        if (imported.number.startsWith(u'\''))
            imported.number.remove(0, 1);
        result.numbers.append(imported);
    }
    return result;
}

QList<PrintRun> Printout(const DistributionList &list, const QString &appName)
{
    using namespace PrintRuns;
    const QString crlf = QStringLiteral("\r\n");
    QList<PrintRun> runs;
    runs.append({appName + QStringLiteral(" - ") + Txt(547) + crlf, LightBlue, TitleFont, 10, true});
    runs.append({TrimmedName(list) + crlf + crlf, 1, TitleFont, 9, false});
    runs.append({Txt(22) + crlf, Green, ListFont, 8, true});
    for (qsizetype m = 0; m < list.Membri.size(); ++m) {
        const DistributionMember &member = list.Membri.at(m);
        // The widths add up to 4 + 6 + 16 + 16 + 30 = 72 characters before the line end.
        const QString line = QString::number(m + 1).rightJustified(4, u' ') + QString(6, u' ')
                             + vb::FixedWidth(member.Nome, MemberNameChars) + QString(16, u' ')
                             + vb::FixedWidth(member.Numero, NumberChars) + crlf;
        runs.append({line, member.Tipo != 0 ? LightRed : Black, ListFont, 8, false});
    }
    return runs;
}

} // namespace DistributionEditing
