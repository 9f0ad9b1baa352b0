/*
 * Fills a table with the phone's command sets, in an order that later sets rely on.
 */
#include "phonesim/command_sets.h"

namespace PhoneSim {

void addAllCommands(CommandTable &table)
{
    addBasicCommands(table);
    addPhonebookCommands(table);
    addPin2Commands(table);
    addIdentityCommands(table);
    addOrganiserCommands(table);
    addAddressBookCommands(table);
    addSmsCommands(table);
    addObexCommands(table);
    addMediaCommands(table);
    addPictureCommands(table);
    // Must follow the basic set, whose D handler it keeps for data calls.
    addCallCommands(table);
    addNetworkCommands(table);
    addClockCommands(table);
    addGprsCommands(table);
    addLockCommands(table);
    addDivertCommands(table);
}

} // namespace PhoneSim
