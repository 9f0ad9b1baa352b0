#pragma once
// What the SMS archive installs at start into the tables of the floors below
// it: the duplicate test and the copy of a newly indicated message for the
// automatic archiving, and the clearers of the archives' loaded flags.

namespace SmsArchiveServices {
void install();
} // namespace SmsArchiveServices
