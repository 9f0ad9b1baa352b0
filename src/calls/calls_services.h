#pragma once
// What the calls and settings subsystem installs at start into the tables
// of the floors below it: the clearer of the clock's read flag.

namespace CallsServices {
void install();
} // namespace CallsServices
