/*
 * Derives the text limit from whether the model's reminders have an end time; a text exactly at
 * the limit still fits.
 */
#include "organiser/reminder_editor_rules.h"

#include "core/model_tables.h"
#include "core/string_table.h"

namespace ReminderEditor {

int textLimit(int model)
{
    return Modulo1::RemindersHaveEndTime(model) ? 32 : 16;
}

bool textFits(const QString &text, int model)
{
    return text.size() <= textLimit(model);
}

QString invalidInputText()
{
    return Txt(14) + QStringLiteral("\r\n") + Txt(15) + QStringLiteral("\r\n") + Txt(16) + QStringLiteral("\r\n")
        + Txt(17);
}

} // namespace ReminderEditor
