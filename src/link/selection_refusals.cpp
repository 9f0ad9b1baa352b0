#include "link/selection_refusals.h"

#include "core/debug_log.h"
#include "core/model_tables.h"
#include "core/string_table.h"
#include "link/at_engine.h"
#include "platform/user_prompts.h"

namespace SelectionRefusals {

namespace {

// "The phone refused to select %1: nothing was read, written or deleted there."
constexpr int RefusedSelectionText = 1034;

// The first selection refused in the operation under way; empty for none.
QString refused;
bool any = false;

} // namespace

void Begin()
{
    refused.clear();
    any = false;
}

void Note(const QString &what)
{
    Debug::LogDebug(QStringLiteral("selection refused by the phone:"), what);
    if (any)
        return;
    any = true;
    refused = what;
}

bool NoteIfRefused(const QString &what)
{
    if (!AtResults::isRefusal(Modulo1::LastAtReply().outcome))
        return false;
    Note(what);
    return true;
}

bool Any()
{
    return any;
}

QString Text()
{
    return any ? Txt(RefusedSelectionText).arg(refused) : QString();
}

QString WithText(const QString &text)
{
    return any ? text + QStringLiteral("\n\n") + Text() : text;
}

void Tell()
{
    if (any)
        Prompts::MsgBox(Text(), Prompts::Buttons::Ok, Prompts::Icon::Critical, Modulo1::AppName());
}

} // namespace SelectionRefusals
