/*
 * Registers the callback that marks the clock as unread, for LoadedFlagHooks to use.
 */
#include "calls/calls_services.h"

#include "calls/phone_clock.h"
#include "core/loaded_flags.h"

namespace CallsServices {

void install()
{
    LoadedFlagHooks::setClearer(LoadedFlag::ClockLoaded, [] { ClockLoaded = false; });
}

} // namespace CallsServices
