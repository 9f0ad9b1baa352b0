/*
 * Carries an appointment between its stored form and the editor: fillingOf reads the item for
 * display, check judges the values on OK, and apply writes them back. Category names and repeat
 * rules are left to ItemCategories and RepeatRules. No state is kept here and apply does not call
 * check, so a caller has to run check first and stop on a Failure.
 */
#include "organiser/appointment_editor_rules.h"

#include "organiser/item_categories.h"
#include "organiser/reminder_commands.h"
#include "platform/vb.h"

#include <QDateTime>

namespace AppointmentEditor {

QString categoryName(int option)
{
    return ItemCategories::name(option, ItemCategories::AppointmentOptions);
}

int categoryOption(const QString &categoria)
{
    return ItemCategories::option(categoria, ItemCategories::AppointmentOptions);
}

Filling fillingOf(const OrganiserItem &item)
{
    using ReminderCommands::dateOf;
    using ReminderCommands::timeOf;
    Filling f;
    f.startDate = dateOf(item.Inizio.Data);
    // The cut to five characters turns "09:30:15" into "09:30" before it is parsed.
    f.startTime = timeOf(vb::Left(item.Inizio.Ora, 5));
    f.endDate = dateOf(item.Fine.Data);
    f.endTime = timeOf(item.Fine.Ora);
    f.alarmDate = dateOf(item.Allarme.Data);
    f.alarmTime = timeOf(item.Allarme.Ora);
    f.alarm = item.Allarme.isSet();
    // apply stores one text in both fields, but an item that came with a summary alone still has
    // something to show.
    f.text = item.Testo.isEmpty() ? item.Sommario : item.Testo;
    f.location = vb::RTrim(item.Luogo);
    f.category = categoryOption(item.Categoria);
    return f;
}

std::optional<Failure> check(const Values &v)
{
    const QDateTime start(v.startDate, v.startTime);
    // The comparison is strict, so an end equal to the start passes; so does an alarm at the start
    // itself.
    if (QDateTime(v.endDate, v.endTime) < start)
        return Failure{856, Focus::EndDate};
    if (v.alarm && QDateTime(v.alarmDate, v.alarmTime) > start)
        return Failure{857, Focus::AlarmDate};
    if (v.end == RepeatRules::Occurrences && !RepeatRules::validOccurrences(v.count))
        return Failure{858, Focus::Count};
    if (v.end == RepeatRules::Until && !RepeatRules::validUntil(v.until, v.endDate))
        return Failure{859, Focus::Until};
    return std::nullopt;
}

QString ruleOf(const Values &v)
{
    return RepeatRules::appointmentRule(v.repeat, v.days, v.startDate, v.end, v.count, v.until);
}

// Fields not assigned here, such as Luid and ObjHex, keep their old values;
// OrganiserIrMC::PrepareObject rebuilds ObjHex from the item.
void apply(const Values &v, OrganiserItem &item)
{
    const QString rule = ruleOf(v);
    item.Allarme = v.alarm ? OrgDates::fromDateTime(v.alarmDate, ItemCategories::withoutSeconds(v.alarmTime)) : OrgDates::noDate();
    item.Inizio = OrgDates::fromDateTime(v.startDate, ItemCategories::withoutSeconds(v.startTime));
    item.Fine = OrgDates::fromDateTime(v.endDate, ItemCategories::withoutSeconds(v.endTime));
    item.Categoria = categoryName(v.category);
    item.Luogo = v.location;
    item.Tipo = OrgKind::Event;
    item.Ricorrenza = rule;
    item.Sommario = v.text;
    item.Testo = v.text;
    item.DescRicorrenza = RepeatRules::label(rule);
}

} // namespace AppointmentEditor
