/*
 * Registers the clearers that set PhoneInfo's battery and network flags back to false; install
 * itself clears neither.
 */
#include "link/link_services.h"

#include "core/loaded_flags.h"
#include "link/phone_identity.h"

namespace LinkServices {

void install()
{
    LoadedFlagHooks::setClearer(LoadedFlag::BatteryRead, [] { PhoneInfo.BatteryRead = false; });
    LoadedFlagHooks::setClearer(LoadedFlag::NetworkRead, [] { PhoneInfo.NetworkRead = false; });
}

} // namespace LinkServices
