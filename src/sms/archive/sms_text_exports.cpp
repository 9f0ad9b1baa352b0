/*
 * Saves messages one after another, letting the user decide after each failure whether to go on,
 * and keeps separate counts of attempts and successes.
 */
#include "sms/archive/sms_text_exports.h"

#include "core/model_tables.h"
#include "core/string_table.h"
#include "files/sms_text_export.h"
#include "platform/user_prompts.h"
#include "sms/sms_table.h"

namespace {

constexpr int ErrorKey = 26;        // "Error"
constexpr int GoOnKey = 996;        // "Save the other messages?"

} // namespace

namespace SmsTextExports {

Counts ExportToFolder(const QString &folder, int origin, const QList<int> &indexes,
                      const std::function<void(int done)> &afterEach)
{
    Counts counts;
    for (const int index : indexes) {
        // Counted before the attempt: if the second of three messages fails and the user answers
        // No, done is 2 and saved is 1.
        ++counts.done;
        QString fileName;
        QString into = folder;
        if (Modulo1::ExportSmsText(index, origin, fileName, into)) {
            ++counts.saved;
        } else {
            const QString question = Txt(ErrorKey) + QStringLiteral("\r\n\"") + Modulo1::SmsDisplayText(index, origin)
                                     + QStringLiteral("\"\r\n\r\n") + Txt(GoOnKey);
            if (Prompts::MsgBox(question, Prompts::Buttons::YesNo, Prompts::Icon::Critical,
                                Modulo1::AppNameOf(PhoneModel)) == Prompts::No)
                break;
        }
        // Reached after a success or a Yes; a No has already left the loop, without a call for
        // that message.
        if (afterEach)
            afterEach(counts.done);
    }
    return counts;
}

} // namespace SmsTextExports
