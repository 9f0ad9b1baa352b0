#pragma once
// Every subsystem's hooks, clearers and initial reads installed into the
// floors below it, in one call the program makes at start (tests make it
// when they start from a fresh program state).

namespace Shell {
void InstallServices();
} // namespace Shell
