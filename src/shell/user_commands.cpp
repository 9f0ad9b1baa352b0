/*
 * Counts the Scopes alive in depth; the outermost one spends a leftover Cancel, notes the count in
 * cancelsAtStart and spends again as it ends.
 */
#include "shell/user_commands.h"

#include "link/wait_window.h"

namespace UserCommands {

namespace {

int depth = 0;
int cancelsAtStart = 0;

} // namespace

Scope::Scope() : outermost_(depth == 0)
{
    ++depth;
    if (!outermost_)
        return;
    WaitWindow::SpendCancel();
    cancelsAtStart = WaitWindow::Cancels();
}

Scope::~Scope()
{
    --depth;
    if (outermost_)
        WaitWindow::SpendCancel();
}

bool Running()
{
    return depth > 0;
}

int CancelsAtStart()
{
    return cancelsAtStart;
}

} // namespace UserCommands
