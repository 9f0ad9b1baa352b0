/*
 * Turns the organiser table into rows for the reminder list, the lists by kind and the summary.
 * The row builders read the table in its own order and leave it unchanged; each row carries a
 * sortKey for ordering and the index of its element, which leads back to the item after sorting.
 * Those indexes stop matching once elements are removed, so rows must be built anew after
 * CompactOrganiser or a load. The current time is passed in, so all rows of a list are judged at
 * the same moment.
 */
#include "organiser/organiser_page_rows.h"

#include "core/string_table.h"
#include "organiser/item_categories.h"
#include "organiser/organiser_items.h"
#include "organiser/repeat_rules.h"
#include "platform/vb.h"

namespace OrganiserPages {

namespace {

// The text an item shows: its description, else its summary.
QString shownText(const OrganiserItem &item)
{
    return item.Testo.isEmpty() ? item.Sommario : item.Testo;
}

bool isKnownKind(const QString &tipo)
{
    return tipo == OrgKind::Event || tipo == OrgKind::Todo || tipo == OrgKind::Note;
}

} // namespace

QString positionText(int pos)
{
    // At least two digits: 7 gives "07", 123 stays "123".
    return vb::FormatNumber(pos, u"00");
}

QString dateText(const OrgDateTime &d)
{
    // A date the item does not have (a note never changed on the phone)
    // shows nothing.
    if (!OrgDates::isSetForObject(d))
        return QString();
    return d.Data + u' ' + vb::Left(d.Ora, 5);
}

// --- The reminder list -----------------------------------------------------

int reminderPicture(const OrganiserItem &item)
{
    // Trimmed and upper-cased so that "Meeting" matches in any case and with the padding blanks of
    // the fixed-width old records.
    const QString category = vb::Trim(item.Categoria).toUpper();
    // Stays 31 for an empty category or one not named below.
    int picture = 31;
    if (category == u"MEETING")
        picture = 30;
    else if (category == u"PHONE CALL")
        picture = 32;
    else if (category == u"ANNIVERSARY")
        picture = 33;
    // The pictures without an alarm lie four above those with one: a meeting goes from 30 to 34.
    // This test looks at the Stamp, not at Data as dateText does.
    if (!item.Allarme.isSet())
        picture += 4;
    return picture;
}

QList<ListRow> reminderRows()
{
    QList<ListRow> rows;
    for (int i = 0; i < OrganiserItems.size(); ++i) {
        const OrganiserItem &item = OrganiserItems.at(i);
        // Drops the placeholder, whose fields are both empty. An item with a repeat label but no
        // text still gets a row.
        if (item.Testo.isEmpty() && item.DescRicorrenza.isEmpty())
            continue;
        ListRow row;
        row.position = positionText(item.Pos);
        row.text = item.Testo;
        row.date = dateText(item.Inizio);
        row.type = RepeatRules::shownLabel(item.Ricorrenza, item.DescRicorrenza);
        row.sortKey = item.Inizio.Stamp;
        // The table index, not the row number: skipped elements make the two differ.
        row.index = i;
        row.picture = reminderPicture(item);
        rows << row;
    }
    return rows;
}

QString reminderStatusText(int rows)
{
    return QString::number(rows) + Txt(305);
}

// --- The organiser lists -----------------------------------------------------

bool hasDueDate(const OrganiserItem &item)
{
    // The first character decides, as in OrgDates::isSetForObject: NUL means no due date, while a
    // blank counts as one.
    return !item.Scadenza.Data.isEmpty() && item.Scadenza.Data.at(0).unicode() > 0;
}

int itemPicture(const OrganiserItem &item, const QDateTime &now)
{
    if (item.Tipo == OrgKind::Event) {
        // An appointment that is not due shows 109 whether it repeats or not; only a due one is
        // split into 107 (once) and 108 (repeating).
        if (!Modulo1::IsOrgItemDue(item, now))
            return 109;
        return item.Ricorrenza.isEmpty() ? 107 : 108;
    }
    if (item.Tipo == OrgKind::Todo) {
        // Completion is tested before the due date, so a finished task whose date has passed shows
        // 111 and not 112.
        if (item.Stato == u"COMPLETED")
            return 111;
        if (hasDueDate(item) && Modulo1::IsStampPast(item.Scadenza.Stamp, now))
            return 112;
        return 110;
    }
    if (item.Tipo == OrgKind::Note)
        return item.Classe == u"CONFIDENTIAL" ? 114 : 113;
    // Reached in the "ALL" list by converted old reminders, whose kind is empty.
    return 0;
}

QList<ListRow> itemRows(const QString &kind, const QDateTime &now)
{
    const bool event = kind == OrgKind::Event;
    const bool note = kind == OrgKind::Note;
    const bool all = kind == OrgKind::All;
    QList<ListRow> rows;
    for (int i = 0; i < OrganiserItems.size(); ++i) {
        const OrganiserItem &item = OrganiserItems.at(i);
        const QString text = shownText(item);
        if (item.Tipo != kind && !all)
            continue;
        // Drops the placeholder from the "ALL" list but keeps converted old reminders, which have
        // no kind yet do have text. Items of a known kind stay even without text.
        if (all && !isKnownKind(item.Tipo) && text.isEmpty())
            continue;
        ListRow row;
        row.position = positionText(item.Pos);
        row.picture = itemPicture(item, now);
        row.index = i;
        if (note) {
            row.text = QString(text).replace(u'\n', u' ');
            row.date = dateText(item.Modificato);
            row.type = item.Classe == u"CONFIDENTIAL" ? Txt(866) : QString();
            row.sortKey = item.Modificato.Stamp;
        } else if (event) {
            row.text = text;
            row.date = dateText(item.Inizio);
            row.type = RepeatRules::shownLabel(item.Ricorrenza, item.DescRicorrenza);
            row.sortKey = item.Inizio.Stamp;
        } else {
            // Serves tasks and also the whole "ALL" list, where appointments and notes are
            // likewise dated by Scadenza and show "-" when they have none.
            row.text = text;
            // A task without a due date sorts above every date.
            row.date = hasDueDate(item) ? dateText(item.Scadenza) : QStringLiteral("-");
            row.sortKey = hasDueDate(item) ? item.Scadenza.Stamp : QStringLiteral("9");
        }
        if (!note) {
            // find gives null for a category it does not know; the row then keeps its default tip
            // and picture.
            if (const ItemCategories::Category *c = ItemCategories::find(item.Categoria)) {
                row.typeTip = Txt(c->textKey);
                row.typePicture = c->picture;
                // An appointment keeps the repeat label already in type, so its category appears
                // only as picture and tip.
                if (!event)
                    row.type = row.typeTip;
            }
        }
        rows << row;
    }
    return rows;
}

QString kindName(const QString &kind)
{
    if (kind == OrgKind::Event)
        return Txt(841);
    if (kind == OrgKind::Note)
        return Txt(843);
    // Tasks are the fallback, so "ALL" or an unknown kind also gets the task name; nodeOfKind
    // falls back to "ORG_ATT" in the same way.
    return Txt(842);
}

QString itemStatusText(const QString &kind, int rows)
{
    return kindName(kind) + QStringLiteral(": ") + QString::number(rows);
}

QString nodeOfKind(const QString &kind)
{
    if (kind == OrgKind::Event)
        return QStringLiteral("ORG_APP");
    if (kind == OrgKind::Note)
        return QStringLiteral("ORG_NOT");
    return QStringLiteral("ORG_ATT");
}

// --- The organiser summary ----------------------------------------------------

QList<SummaryRow> summaryRows()
{
    QList<SummaryRow> rows;
    const struct {
        // A reference suffices because it binds to the OrgKind constants, which outlive this local
        // array; the row takes its own copy.
        const QString &kind;
        int label;
        int picture;
    } kinds[] = {{OrgKind::Event, 841, 104}, {OrgKind::Todo, 842, 105}, {OrgKind::Note, 843, 106}};
    // The order of the array is the order of the rows. The counts go by kind alone, so items
    // marked -1 are included until the table is compacted.
    for (const auto &k : kinds)
        rows << SummaryRow{k.kind, Txt(k.label), k.picture, QString::number(Modulo1::CountOrganiserItems(k.kind))};
    return rows;
}

} // namespace OrganiserPages
