#pragma once
// What the link layer installs at start into the tables of the floors
// below it: the clearers of the identification's own read flags.

namespace LinkServices {
void install();
} // namespace LinkServices
