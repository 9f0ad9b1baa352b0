#include "phonesim/command_sets.h"

namespace PhoneSim {

void addAllCommands(CommandTable &table)
{
    addBasicCommands(table);
    addPhonebookCommands(table);
    addIdentityCommands(table);
    addSmsCommands(table);
}

} // namespace PhoneSim
