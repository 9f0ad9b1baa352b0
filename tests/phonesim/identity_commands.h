#pragma once
// The maker's identity and status commands of the simulated phone, as the
// connect handshake asks them: AT^SCID (SIM card id), AT+CPWD=? (the lock
// facilities with their longest passwords), AT^SBNR=? (the object types and
// their index ranges), AT^SLNG (the menu language). Their values come from
// the model file's [identity] section:
//
//     scid = 89390100001234567890
//     lockcodes = ("P2",8),("SC",8),("PS",8)
//     objects = ("bmp",(0-3)),("mid",(0-4))
//     language = 1
//
// A model without "scid", "lockcodes" or "objects" answers that command
// with ERROR, as the older phones do. Canned replies of the model file
// still come first.

#include "phonesim/command_table.h"

namespace PhoneSim {

void addIdentityCommands(CommandTable &table);

} // namespace PhoneSim
