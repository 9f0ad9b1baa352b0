#pragma once
// What the SMS subsystem installs at start into the tables of the floors
// below it: how a new-message indication finds its slot in the SMS table,
// whether a part of a longer message waits for others, and the reads it
// starts (one slot again, or both memories); the read of both memories
// after connecting when the user's option asks for it; the clearers of the
// service centre's and the table's read flags.

namespace SmsServices {
void install();
} // namespace SmsServices
