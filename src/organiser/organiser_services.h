#pragma once
// What the organiser installs at start into the floors below it: its read
// after connecting (when the user's option asks for it) and the clearer of
// OrganiserLoaded for the refresh and connect commands.

namespace OrganiserServices {

void install();

// The read after connecting: on the models with IrMC organiser stores, the
// OBEX side's organiser read (OrganiserHooks::ReadOrganiser, left out
// until the OBEX side installs it); on the reminder models, every reminder
// slot (Modulo1::ReadReminders).
void ReadAfterConnecting();

} // namespace OrganiserServices
