#pragma once
// A page reads what it lacks on its own account only until the user
// cancels a wait: once a Cancel was given since the user last asked for a
// page (chose its node, or refreshed it), the pages shown again (after the
// operation that was cancelled, or by a redisplay) read nothing, and show
// what they lack as unavailable until the user asks again. A cancelled
// operation reads nothing afterwards.

namespace PageReads {

// The user asked for a page: its reads may go out again.
void UserAsked();
// A Cancel was given since the user last asked for a page.
bool CancelledSinceAsked();
// How many times the user asked for a page: a question a page asks, once
// answered No, is not asked again until the user asks for a page anew.
int Asks();

} // namespace PageReads
