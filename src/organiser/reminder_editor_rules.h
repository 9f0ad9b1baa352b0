#pragma once
// The reminder editor's rules (frmProm): how long a reminder's text may
// be on a model, and the message of a text that is too long.

#include <QString>

namespace ReminderEditor {

// The characters a reminder's text takes: 32 on the models whose
// reminders have an end time, else 16.
int textLimit(int model);
// OK takes the text when it is no longer than the model's limit (a number
// put in by the number picker may be longer than what can be typed).
bool textFits(const QString &text, int model);
// The refusal: texts 14 to 17 on four lines ("Error in input data!",
// "Check:", "- date and time", "- text (max 16ch)").
QString invalidInputText();

} // namespace ReminderEditor
