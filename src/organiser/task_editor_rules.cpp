#include "organiser/task_editor_rules.h"

#include "organiser/reminder_commands.h"
#include "platform/vb.h"

namespace TaskEditor {

namespace {

const char *const Categories[] = {"Memo", "Speech memo", "Call", "Meeting"};

bool dataSet(const OrgDateTime &d)
{
    return OrgDates::isSetForObject(d);
}

QTime withoutSeconds(const QTime &t)
{
    return QTime(t.hour(), t.minute(), 0);
}

} // namespace

QString categoryName(int option)
{
    return QString::fromLatin1(Categories[qBound(0, option, 3)]);
}

int categoryOption(const QString &categoria)
{
    const QString name = vb::Trim(categoria);
    for (int option = 0; option < 4; ++option)
        if (name == QLatin1String(Categories[option]))
            return option;
    return 0;
}

Filling fillingOf(const OrganiserItem &item)
{
    using ReminderCommands::dateOf;
    using ReminderCommands::timeOf;
    Filling f;
    f.due = dataSet(item.Scadenza);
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
    return QDateTime(v.alarmDate, v.alarmTime) <= QDateTime(v.dueDate, v.dueTime);
}

void apply(const Values &v, OrganiserItem &item, const QDateTime &now)
{
    item.Categoria = categoryName(v.category);
    item.Scadenza = v.due ? OrgDates::fromDateTime(v.dueDate, withoutSeconds(v.dueTime)) : OrgDates::noDate();
    item.Allarme = v.alarm ? OrgDates::fromDateTime(v.alarmDate, withoutSeconds(v.alarmTime)) : OrgDates::noDate();
    item.Inizio = OrgDates::fromDateTime(now.date(), now.time());
    if (v.done && item.Stato != u"COMPLETED")
        item.Completato = OrgDates::fromDateTime(now.date(), now.time());
    item.Stato = v.done ? QStringLiteral("COMPLETED") : QStringLiteral("ACCEPTED");
    if (vb::IsNumeric(v.priority)) {
        const long long priority = vb::ValInt(v.priority);
        if (priority >= -32768 && priority <= 32767)
            item.Priorita = qint16(priority);
    }
    item.Tipo = OrgKind::Todo;
    item.Sommario = v.text;
    item.Testo = v.text;
}

} // namespace TaskEditor
