#pragma once
// What the SMS subsystem installs at start into the tables of the floors
// below it: how a new-message indication finds its slot in the SMS table
// and whether a part of a longer message waits for others; the clearers of
// the service centre's and the table's read flags.

namespace SmsServices {
void install();
} // namespace SmsServices
