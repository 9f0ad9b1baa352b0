/*
 * Turns elements of OrganiserItems into coloured runs of text laid out in columns by padding with
 * blanks. organiserItems walks the table itself and hands each matching element to one of three
 * append functions, which add their runs to the same list. reminderList instead takes rows already
 * read from the list and looks into the table only for the alarm. The table is read and never
 * changed here. Line breaks are part of the runs' text, so the order of the runs is the whole
 * layout.
 */
#include "organiser/organiser_printout.h"

#include "core/string_table.h"
#include "organiser/item_categories.h"
#include "organiser/repeat_rules.h"
#include "platform/vb.h"

#include <QDate>
#include <QDateTime>
#include <QStringList>

namespace OrganiserPrintout {

namespace {

const QString Crlf = QStringLiteral("\r\n");

// Bold comes before the font here, while PrintRun takes it last; a call that passes a font must
// therefore pass the weight too.
PrintRun run(const QString &text, int colour = PrintRuns::Black, bool bold = false,
             const QString &font = PrintRuns::ListFont, int points = 8)
{
    return PrintRun{text, colour, font, points, bold};
}

// The type name of an appointment or a task: its category's text; nothing
// for a category of another name.
QString typeName(const QString &categoria)
{
    // The lookup gives null for an unknown category. The callers pad the empty name all the same,
    // so the summary still starts in its column.
    const ItemCategories::Category *category = ItemCategories::find(categoria);
    return category ? Txt(category->textKey) : QString();
}

// The summary the item was given; its description when it has none.
QString summaryOf(const OrganiserItem &item)
{
    return item.Sommario.isEmpty() ? item.Testo : item.Sommario;
}

void appendEvent(QList<PrintRun> &runs, const OrganiserItem &item)
{
    runs << run(PrintRuns::padded(typeName(item.Categoria), 15), PrintRuns::Red, true);
    runs << run(summaryOf(item) + Crlf, PrintRuns::Black, true);
    if (!vb::Trim(item.Luogo).isEmpty()) {
        // The blanks are counted with the colon still in the label: a label of 6 characters ending
        // in a colon prints 5 and gets 10 blanks, 15 in all, the width asked for the other first
        // columns.
        const QString label = Txt(847);
        runs << run(QString(label).remove(u':') + QString(qMax(0, 16 - int(label.size())), u' ') + item.Luogo + Crlf);
    }
    const QString repeatLabel = RepeatRules::shownLabel(item.Ricorrenza, item.DescRicorrenza);
    runs << run(PrintRuns::padded(repeatLabel, 15));
    QString when = dateTimeText(item.Inizio);
    // An end equal to the start is left out. The 19 blanks stand for what would be printed: 3
    // characters of " - " and 16 of a date and time such as "15/03/2004 14:30".
    if (item.Fine.Stamp == item.Inizio.Stamp)
        when += QString(19, u' ');
    else
        when += QStringLiteral(" - ") + dateTimeText(item.Fine);
    runs << run(when + QStringLiteral("   ") + Crlf);
    // A single appointment gets no line for the end of the repeat, and neither does a rule for
    // which repeatText finds nothing to say.
    if (!vb::Trim(item.Ricorrenza).isEmpty()) {
        const QString end = repeatText(item.Ricorrenza);
        if (!end.isEmpty())
            runs << run(PrintRuns::padded(Txt(567), 15) + end + Crlf);
    }
    runs << run(Crlf);
}

void appendTask(QList<PrintRun> &runs, const OrganiserItem &item)
{
    runs << run(PrintRuns::padded(typeName(item.Categoria), 15), PrintRuns::Red, true);
    runs << run(summaryOf(item) + Crlf, PrintRuns::Black, true);
    runs << run(PrintRuns::padded(Txt(864) + u' ' + QString::number(item.Priorita), 15));
    runs << run(dateTimeText(item.Inizio));
    // The completion time is added only for this exact spelling of the status; any other value
    // prints the start alone.
    if (item.Stato == u"COMPLETED")
        runs << run(QStringLiteral("   ") + Txt(865) + QStringLiteral(": ") + dateTimeText(item.Completato));
    runs << run(Crlf + Crlf);
}

void appendNote(QList<PrintRun> &runs, const OrganiserItem &item)
{
    // A note that is not confidential gets an empty run here, so each note adds the same number of
    // runs.
    runs << run(item.Classe == u"CONFIDENTIAL" ? u'(' + Txt(866) + QStringLiteral(") ") : QString(), PrintRuns::LightRed,
                true);
    runs << run(item.Testo + Crlf, PrintRuns::Black, true);
    runs << run(PrintRuns::padded(Txt(867), 20));
    runs << run(dateTimeText(item.Creato) + Crlf);
    runs << run(PrintRuns::padded(Txt(868), 20));
    runs << run(dateTimeText(item.Modificato) + Crlf);
    runs << run(Crlf);
}

} // namespace

QString dateTimeText(const OrgDateTime &d)
{
    // A stored "15/03/2004" with "14.30:05" reads as a valid moment and comes out as "15/03/2004
    // 14:30", without the seconds. A time stored without seconds does not match the pattern and is
    // returned as stored.
    const QString stored = d.Data + u' ' + d.Ora;
    const QDateTime moment = QDateTime::fromString(stored, QStringLiteral("dd/MM/yyyy HH.mm:ss"));
    if (moment.isValid())
        return moment.toString(QStringLiteral("dd/MM/yyyy HH:mm"));
    return QString(stored).replace(QChar(0), u' ');
}

QString repeatText(const QString &rule)
{
    const QStringList words = rule.split(u' ');
    static const QStringList kinds = {QStringLiteral("D1"), QStringLiteral("D7"), QStringLiteral("W1"),
                                      QStringLiteral("Y1"), QStringLiteral("YD"), QStringLiteral("MD")};
    // Only the first two characters of the first word decide the kind, so whatever follows them,
    // such as an interval, does not matter. A rule that begins with a blank has an empty first
    // word and gives nothing.
    if (words.size() < 2 || !kinds.contains(vb::Left(words.first(), 2)))
        return QString();
    // The end is the last word: "D1 #5" gives the text 854 and "5", "D1 #0" gives 853. A trailing
    // blank makes the last word empty, which falls through to 853.
    const QString last = words.last();
    if (last.startsWith(u'#')) {
        if (last == u"#0")
            return Txt(853);
        return Txt(854) + u' ' + last.mid(1);
    }
    // Fifteen characters are a date and time such as "20040315T143000"; a "Z" may follow. The
    // length is tested first, so at(0) is never reached on an empty word.
    if (last.size() >= 15 && last.at(0).isDigit()) {
        // The until date as written: the editor writes the calendar date
        // marked "Z" without converting it.
        const QDate until = QDate::fromString(last.left(8), QStringLiteral("yyyyMMdd"));
        if (until.isValid())
            return Txt(855) + u' ' + until.toString(QStringLiteral("dd/MM/yyyy"));
        // Reached when the first eight characters are no calendar date; the conversion of the
        // whole word then supplies the text.
        return Txt(855) + u' ' + Modulo1::IsoToDateRec(last).Data;
    }
    return Txt(853);
}

QList<PrintRun> reminderList(const QList<ReminderLine> &rows, const QString &appName, bool wingdings)
{
    QList<PrintRun> runs;
    runs << run(appName + Txt(632) + Crlf, PrintRuns::LightBlue, true, PrintRuns::TitleFont, 10);
    runs << run(Crlf + Txt(633) + Crlf, PrintRuns::Green, true);
    // Only the mark changes font; the rest of the row stays in the list font, on which the columns
    // depend.
    const QString markFont = wingdings ? MarkFont : PrintRuns::ListFont;
    for (const ReminderLine &row : rows) {
        runs << run(QStringLiteral("    ") + row.slot + u' ');
        // Only blanks count as empty: a Stamp of other characters (NUL
        // included) marks the alarm active.
        const bool active = row.index >= 0 && row.index < OrganiserItems.size()
            && !vb::Trim(OrganiserItems.at(row.index).Allarme.Stamp).isEmpty();
        if (active)
            runs << PrintRun{wingdings ? QStringLiteral("P") : QStringLiteral("v"), PrintRuns::LightGreen, markFont, 8,
                             true};
        else
            runs << PrintRun{wingdings ? QStringLiteral("O") : QStringLiteral(" "), PrintRuns::LightRed, markFont, 8,
                             true};
        // A text of 35 characters or more gets no blanks and is not cut; it pushes the date and
        // the type to the right.
        runs << run(QStringLiteral("    ") + row.text + QString(qMax(0, 35 - int(row.text.size())), u' ') + row.date
                    + QStringLiteral("   ") + row.type + Crlf);
    }
    return runs;
}

QList<PrintRun> organiserItems(const QString &kind, const QString &appName, const QString &nodeCaption)
{
    QList<PrintRun> runs;
    runs << run(appName + QStringLiteral("  -  ") + nodeCaption + Crlf + Crlf, PrintRuns::LightBlue, true,
                PrintRuns::TitleFont, 10);
    for (int i = 1; i < OrganiserItems.size(); ++i) {
        const OrganiserItem &item = OrganiserItems.at(i);
        // The kind is compared exactly, so a kind that no element carries leaves the title alone
        // on the page.
        if (item.Tipo != kind)
            continue;
        if (kind == OrgKind::Event)
            appendEvent(runs, item);
        else if (kind == OrgKind::Todo)
            appendTask(runs, item);
        else if (kind == OrgKind::Note)
            appendNote(runs, item);
    }
    return runs;
}

} // namespace OrganiserPrintout
