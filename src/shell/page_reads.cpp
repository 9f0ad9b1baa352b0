/*
 * Keeps the cancel count from the user's last request for a page; a different count now means a
 * Cancel came in between.
 */
#include "shell/page_reads.h"

#include "link/wait_window.h"
#include "shell/user_commands.h"

namespace PageReads {

namespace {

int cancelsWhenAsked = 0;
int asks = 0;

} // namespace

void UserAsked()
{
    cancelsWhenAsked = UserCommands::Running() ? UserCommands::CancelsAtStart() : WaitWindow::Cancels();
    ++asks;
}

bool CancelledSinceAsked()
{
    return WaitWindow::Cancels() != cancelsWhenAsked;
}

int Asks()
{
    return asks;
}

} // namespace PageReads
