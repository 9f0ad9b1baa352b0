/*
 * Carries a task between its stored form and the editor's controls. fillingOf turns the item into
 * values to show, alarmValid judges the edited values and apply writes them into the item. apply
 * does not run the check itself, so the caller asks alarmValid first. The current time comes in as
 * a parameter, which keeps these functions free of the clock.
 */
#include "organiser/task_editor_rules.h"

#include "organiser/item_categories.h"
#include "organiser/reminder_commands.h"
#include "platform/vb.h"

namespace TaskEditor {

namespace {

bool dataSet(const OrgDateTime &d)
{
    return OrgDates::isSetForObject(d);
}

} // namespace

QString categoryName(int option)
{
    return ItemCategories::name(option, ItemCategories::TaskOptions);
}

int categoryOption(const QString &categoria)
{
    return ItemCategories::option(categoria, ItemCategories::TaskOptions);
}

Filling fillingOf(const OrganiserItem &item)
{
    using ReminderCommands::dateOf;
    using ReminderCommands::timeOf;
    Filling f;
    f.due = dataSet(item.Scadenza);
    // A task with no due date still gives the pickers a starting value, its start point.
    const OrgDateTime &duePoint = f.due ? item.Scadenza : item.Inizio;
    f.dueDate = dateOf(duePoint.Data);
    f.dueTime = timeOf(vb::Left(duePoint.Ora, 5));
    f.alarm = dataSet(item.Allarme);
    f.alarmFromDue = !f.alarm;
    if (f.alarm) {
        f.alarmDate = dateOf(item.Allarme.Data);
        f.alarmTime = timeOf(item.Allarme.Ora);
    }
    f.text = item.Testo.isEmpty() ? item.Sommario : item.Testo;
    f.category = categoryOption(item.Categoria);
    f.priority = QString::number(item.Priorita);
    f.done = item.Stato == u"COMPLETED";
    return f;
}

bool alarmValid(const Values &v)
{
    if (!v.alarm)
        return true;
    // An alarm at the very due time passes; one second later fails.
    return QDateTime(v.alarmDate, v.alarmTime) <= QDateTime(v.dueDate, v.dueTime);
}

void apply(const Values &v, OrganiserItem &item, const QDateTime &now)
{
    item.Categoria = categoryName(v.category);
    item.Scadenza = v.due ? OrgDates::fromDateTime(v.dueDate, ItemCategories::withoutSeconds(v.dueTime)) : OrgDates::noDate();
    item.Allarme = v.alarm ? OrgDates::fromDateTime(v.alarmDate, ItemCategories::withoutSeconds(v.alarmTime)) : OrgDates::noDate();
    item.Inizio = OrgDates::fromDateTime(now.date(), now.time());
    // This must come before Stato is overwritten, as it compares with the old status: a task that
    // was already completed keeps its first completion time.
    if (v.done && item.Stato != u"COMPLETED")
        item.Completato = OrgDates::fromDateTime(now.date(), now.time());
    item.Stato = v.done ? QStringLiteral("COMPLETED") : QStringLiteral("ACCEPTED");
    if (vb::IsNumeric(v.priority)) {
        const long long priority = vb::ValInt(v.priority);
        // The range is tested before narrowing, since 40000 cast to qint16 would become -25536. A
        // number outside it leaves the old priority.
        if (priority >= -32768 && priority <= 32767)
            item.Priorita = qint16(priority);
    }
    item.Tipo = OrgKind::Todo;
    item.Sommario = v.text;
    item.Testo = v.text;
}

} // namespace TaskEditor
