#include "phonesim/command_sets.h"

namespace PhoneSim {

void addAllCommands(CommandTable &table)
{
    addBasicCommands(table);
}

} // namespace PhoneSim
