#pragma once
// What the SMS archive installs at start: for the automatic archiving of a
// newly indicated message and of messages read from the phone, the
// duplicate test and the copy into the disk archive; for the SMS engine's
// archive additions, the file writers and the old archive's conversion;
// the clearers of the archives' loaded flags.

namespace SmsArchiveServices {
void install();
} // namespace SmsArchiveServices
