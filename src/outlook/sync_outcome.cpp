/*
 * Words the messages that close a synchronisation run from numbered texts and shows them through
 * Prompts::MsgBox, titled for PhoneModel. No state is kept between calls; only showFailures tells
 * its caller whether a box was shown.
 */
#include "outlook/sync_outcome.h"

#include "core/model_tables.h"
#include "core/string_table.h"
#include "platform/user_prompts.h"

#include <QDir>

namespace SyncMessages {

namespace {
// Failures of a run towards the desktop folders (new texts of this window family).
constexpr int ItemsNotWritten = 950;
constexpr int FolderNotOpened = 951;
} // namespace

void showNoRoom(int headKey, int excess, int tailKey)
{
    // No separator goes between number and tail, so any space there must come from the tail text.
    Prompts::MsgBox(Txt(headKey) + QStringLiteral("\r\n") + QString::number(excess) + Txt(tailKey),
                    Prompts::Buttons::Ok, Prompts::Icon::Information, Modulo1::AppNameOf(PhoneModel));
}

void showDone(const QString &notWritten)
{
    if (notWritten.isEmpty())
        Prompts::MsgBox(Txt(658), Prompts::Buttons::Ok, Prompts::Icon::Information, Modulo1::AppNameOf(PhoneModel));
    else
        Prompts::MsgBox(Txt(658) + QStringLiteral("\r\n\r\n") + notWritten, Prompts::Buttons::Ok, Prompts::Icon::Warning,
                        Modulo1::AppNameOf(PhoneModel));
}

bool showFailures(const SyncOutcome &outcome)
{
    const QString folder = QDir::toNativeSeparators(outcome.folder);
    QString text;
    // An unopened folder outranks the failed count. Other kinds, NoRoom included, report only when
    // failed is above 0; otherwise notWritten alone shows nothing.
    if (outcome.kind == SyncOutcome::FolderUnavailable)
        text = Txt(FolderNotOpened).arg(folder);
    else if (outcome.failed > 0)
        text = Txt(ItemsNotWritten).arg(outcome.failed).arg(folder);
    else
        return false;
    // Appended after the arg() calls, so a "%1" inside it stays literal.
    if (!outcome.notWritten.isEmpty())
        text += QStringLiteral("\r\n\r\n") + outcome.notWritten;
    Prompts::MsgBox(text, Prompts::Buttons::Ok, Prompts::Icon::Critical, Modulo1::AppNameOf(PhoneModel));
    return true;
}

int tickCount(const QList<bool> &ticks)
{
    int count = 0;
    // Ticks {true, true, false, true} give 2; an empty list gives 0.
    for (qsizetype i = 1; i < ticks.size(); ++i)
        count += ticks.at(i) ? 1 : 0;
    return count;
}

} // namespace SyncMessages
