/*
 * Builds OrganiserItem records in memory and puts them into the program's global organiser table.
 * The builders turn their date texts into OrgDateTime values through at() and leave the fields
 * they do not set at their defaults. A test makes its items first and then passes them to fill(),
 * which replaces the whole table and marks it as loaded. The first item passed lands at index 1,
 * because index 0 is a blank placeholder.
 */
#pragma once
// Small builders of organiser items for the page, editor and printout
// tests: a reminder, an appointment, a task and a note with the fields
// those tests look at, dates given as text ("15/03/2004 14.30").

#include "organiser/organiser_items.h"

#include <QDateTime>

namespace OrganiserFixture {

// A date-time from "dd/MM/yyyy HH.mm" (seconds 00).
inline OrgDateTime at(const QString &moment)
{
    // The format is fixed, with a dot between hours and minutes. A text in another form gives an
    // invalid date and time, which are passed on without a check.
    const QDateTime t = QDateTime::fromString(moment, QStringLiteral("dd/MM/yyyy HH.mm"));
    return OrgDates::fromDateTime(t.date(), t.time());
}

inline OrganiserItem reminder(int slot, const QString &text, const QString &start, const QString &category = QStringLiteral("MISCELLANEOUS"),
                              bool alarm = true, const QString &rule = QString())
{
    OrganiserItem item;
    item.Pos = qint16(slot);
    item.Tipo = OrgKind::Event;
    item.Testo = text;
    item.Categoria = category;
    item.Inizio = at(start);
    item.Fine = item.Inizio;
    item.Ricorrenza = rule;
    item.DescRicorrenza = rule.isEmpty() ? QStringLiteral("Single") : rule;
    item.Allarme = alarm ? item.Inizio : item.Inizio;
    // Only the stamp is blanked for an item without alarm; the other fields of Allarme still hold
    // the start.
    if (!alarm)
        item.Allarme.Stamp = QString(OrgDateTime::StampWidth, u' ');
    return item;
}

inline OrganiserItem appointment(int pos, const QString &text, const QString &start, const QString &end,
                                 const QString &category = QStringLiteral("Meeting"))
{
    OrganiserItem item;
    item.Pos = qint16(pos);
    item.Tipo = OrgKind::Event;
    item.Sommario = text;
    item.Testo = text;
    item.Categoria = category;
    item.Inizio = at(start);
    item.Fine = at(end);
    item.Allarme = OrgDates::noDate();
    item.DescRicorrenza = QStringLiteral("Single");
    return item;
}

inline OrganiserItem task(int pos, const QString &text, const QString &due = QString(),
                          const QString &category = QStringLiteral("Memo"))
{
    OrganiserItem item;
    item.Pos = qint16(pos);
    item.Tipo = OrgKind::Todo;
    item.Sommario = text;
    item.Testo = text;
    item.Categoria = category;
    item.Stato = QStringLiteral("ACCEPTED");
    item.Priorita = 3;
    // The start is the same for all tasks, so a test can expect 1 January 2004 where the start
    // stands in for a missing due date.
    item.Inizio = at(QStringLiteral("01/01/2004 08.00"));
    item.Scadenza = due.isEmpty() ? OrgDates::noDate() : at(due);
    item.Allarme = OrgDates::noDate();
    return item;
}

inline OrganiserItem note(int pos, const QString &text, const QString &modified, bool confidential = false)
{
    OrganiserItem item;
    item.Pos = qint16(pos);
    item.Tipo = OrgKind::Note;
    item.Sommario = text;
    item.Testo = text;
    item.Classe = confidential ? QStringLiteral("CONFIDENTIAL") : QStringLiteral("PUBLIC");
    item.Creato = at(modified);
    item.Modificato = at(modified);
    return item;
}

// The table: its placeholder, then these items.
inline void fill(const QList<OrganiserItem> &items)
{
    // The table is one longer than the list: 49 items make a size of 50.
    OrganiserItems = {OrganiserItem{}};
    OrganiserItems.append(items);
    OrganiserLoaded = true;
}

} // namespace OrganiserFixture
