/*
 * Builds the date values of the organiser and looks up, numbers, counts and removes elements of
 * the shared table. Deleting takes two steps: an element is first marked with Pos -1, and
 * CompactOrganiser later drops it, which shifts the indexes of the elements behind it. Until then
 * a marked element still counts in CountOrganiserItems and in the table's size. Functions that
 * shrink the table put the placeholder back when nothing is left.
 */
#include "organiser/organiser_items.h"

#include "core/model_tables.h"
#include "organiser/legacy_reminders.h"

#include <QDate>
#include <QTime>

namespace OrgDates {

OrgDateTime unassigned()
{
    OrgDateTime d;
    d.Data = QString(OrgDateTime::DataWidth, QChar(0));
    d.Ora = QString(OrgDateTime::OraWidth, QChar(0));
    d.Stamp = QString(OrgDateTime::StampWidth, QChar(0));
    return d;
}

bool isSetForObject(const OrgDateTime &d)
{
    return !d.Data.isEmpty() && d.Data.at(0) != QChar(0);
}

OrgDateTime noDate()
{
    OrgDateTime d;
    // The leading NUL makes isSetForObject answer false; the Stamp is blank here, where
    // unassigned() has NULs.
    d.set(QString(QChar(0)), QString(QChar(0)), u"");
    return d;
}

OrgDateTime fromDateTime(const QDate &date, const QTime &time)
{
    // Goes through the ISO text form: 5 March 2024, 09:30:00 is passed on as "20240305T093000".
    return Modulo1::IsoToDateRec(date.toString(u"yyyyMMdd") + u'T' + time.toString(u"HHmmss"));
}

} // namespace OrgDates

namespace Modulo1 {

void ResetOrganiserItems()
{
    OrganiserItems = {OrganiserItem{}};
}

void ClearReminders()
{
    ResetOrganiserItems();
    for (LegacyReminder &r : LegacyReminders) {
        // LegacyReminder::isEmpty looks at Testo alone, so a NUL there empties the record although
        // its dates and repeat fields keep their old values.
        r.Testo = QString(LegacyReminder::TestoWidth, QChar(0));
        r.Categoria = QString(LegacyReminder::CategoriaWidth, u' ');
    }
}

qint16 NextReminderIndex(qint16 start)
{
    const int max = MaxReminders();
    // The placeholder is not counted: with a maximum of 50 the table is full at 51 elements.
    if (OrganiserItems.size() - 1 >= max)
        return 0;
    int candidate = start + 1;
    if (candidate >= max)
        return qint16(candidate);
    // With start 0 and slots 1 and 2 taken, 3 is returned. Each pass scans the whole table, as
    // items need not be in slot order.
    for (;;) {
        bool used = false;
        for (const OrganiserItem &item : std::as_const(OrganiserItems)) {
            if (item.Pos == candidate) {
                used = true;
                break;
            }
        }
        if (!used)
            return qint16(candidate);
        ++candidate;
    }
}

qint16 FindOrganiserById(qint16 slot)
{
    // The scan includes the placeholder, so slot 0 normally finds element 0 rather than giving -1.
    for (int i = 0; i < OrganiserItems.size(); ++i) {
        if (OrganiserItems.at(i).Pos == slot)
            return qint16(i);
    }
    return -1;
}

qint16 CountOrganiserItems(const QString &kind)
{
    // Keeps "ALL" and the empty kind of converted reminders apart from a real count: they give -1,
    // a kind without items gives 0.
    if (kind != OrgKind::Event && kind != OrgKind::Todo && kind != OrgKind::Note)
        return -1;
    qint16 count = 0;
    for (const OrganiserItem &item : std::as_const(OrganiserItems)) {
        if (item.Tipo == kind)
            ++count;
    }
    return count;
}

bool CompactOrganiser()
{
    OrganiserItems.removeIf([](const OrganiserItem &item) { return item.Pos == -1; });
    if (OrganiserItems.isEmpty())
        OrganiserItems.append(OrganiserItem{});
    return true;
}

} // namespace Modulo1

namespace OrganiserTable {

int append()
{
    OrganiserItems.append(OrganiserItem{});
    return int(OrganiserItems.size() - 1);
}

void removeLast()
{
    if (OrganiserItems.size() > 1)
        OrganiserItems.removeLast();
    else
        OrganiserItems = {OrganiserItem{}};
}

int lastIndexOfPos(int slot)
{
    // Scanning from the end finds the newest of several elements sharing a Pos, where
    // FindOrganiserById finds the oldest.
    for (int i = int(OrganiserItems.size()) - 1; i >= 0; --i) {
        if (OrganiserItems.at(i).Pos == slot)
            return i;
    }
    return -1;
}

void resetForTests()
{
    OrganiserItems = {OrganiserItem{}};
    OrganiserLoaded = false;
}

} // namespace OrganiserTable
