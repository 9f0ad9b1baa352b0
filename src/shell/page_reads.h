#pragma once
// A page reads what it lacks on its own account only until the user
// cancels a wait: once a Cancel was given since the user last asked for a
// page, the pages shown again (after the operation that was cancelled, or
// by a redisplay) read nothing, and show what they lack as unavailable
// until the user asks again. A cancelled operation reads nothing
// afterwards.
//
// The user asks for a page when a command of theirs (shell/user_commands.h)
// shows it itself: a tree node, a menu item, a toolbar button (Refresh
// among them), a key or a click on the list, a search result. A page a
// feature command shows again after its work (a delete, a move, a send) is
// not asked for. The page then reads what it lacks unless a Cancel was
// given in that same command (a "Get messages" whose read was cancelled
// shows its page without reading again).

namespace PageReads {

// The user's command shows a page itself: its reads may go out again,
// unless a Cancel was given since the command began.
void UserAsked();
// A Cancel was given since the user last asked for a page.
bool CancelledSinceAsked();
// How many times the user asked for a page: a question a page asks, once
// answered No, is not asked again until the user asks for a page anew.
int Asks();

} // namespace PageReads
