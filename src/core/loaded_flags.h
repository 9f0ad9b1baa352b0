#pragma once
// The already-read flags that the refresh command and the connect command
// clear. Each flag belongs to the subsystem that reads its data; they are
// named here so that those tables can be written, checked and run in one
// place, and each owner installs the clearer of its own flags at start.

#include <QString>

#include <functional>

enum class LoadedFlag {
    BatteryRead,        // PhoneInfo.BatteryRead
    NetworkRead,        // PhoneInfo.NetworkRead
    PbLoaded0,          // PbLoaded(0) SIM
    PbLoaded1,          // PbLoaded(1) fixed dialling
    PbLoaded2,          // PbLoaded(2) phone memory
    PbLoaded3,          // PbLoaded(3) own numbers
    PbLoaded4,          // PbLoaded(4) VIP book
    CallListLoaded0,    // received calls
    CallListLoaded1,    // missed calls
    CallListLoaded2,    // dialled calls
    AddressBookLoaded,
    SmscLoaded,
    SmsTableLoaded,
    DiskArchiveLoaded,
    FlexArchiveLoaded,
    OrganiserLoaded,
    DivertsLoaded,
    LocksLoaded,
    ClockLoaded,
    LogoLoaded,
};

namespace Shell {

// The flag's name as the program writes it ("PbLoaded(4)").
QString loadedFlagName(LoadedFlag flag);

// Marks the area as not read through the clearer its owner installed. A
// flag without one has nothing to clear: its data cannot have been read.
void clearLoadedFlag(LoadedFlag flag);
// The user asks for the area to be read again (Refresh, a menu's "Get"):
// it is marked not read, through the owner's read-again where it installed
// one (what the area holds stays shown until the new read replaces it),
// else through its clearer.
void readLoadedAreaAgain(LoadedFlag flag);

} // namespace Shell

namespace LoadedFlagHooks {
// The owner of a flag installs what marks its data as not read.
void setClearer(LoadedFlag flag, std::function<void()> clear);
// The owner of a flag whose data stays shown while it is read again
// installs what marks it so.
void setReadAgain(LoadedFlag flag, std::function<void()> readAgain);
// Tests: every clearer and read-again removed.
void resetForTests();
} // namespace LoadedFlagHooks
