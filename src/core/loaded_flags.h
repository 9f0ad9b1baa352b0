#pragma once
// The already-read flags that the refresh command clears. Each flag belongs
// to the subsystem that reads its data; the refresh names them here so that
// its table can be written, checked and run in one place.

#include <QString>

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

// Marks the area as not read. A flag whose owner is not part of the program
// yet has nothing to clear.
void clearLoadedFlag(LoadedFlag flag);

} // namespace Shell
