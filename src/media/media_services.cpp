/*
 * Hands LoadedFlagHooks a callback that sets LogoLoaded to false when it runs.
 */
#include "media/media_services.h"

#include "core/loaded_flags.h"
#include "media/logo_slots.h"

namespace MediaServices {

void install()
{
    LoadedFlagHooks::setClearer(LoadedFlag::LogoLoaded, [] { LogoLoaded = false; });
}

} // namespace MediaServices
