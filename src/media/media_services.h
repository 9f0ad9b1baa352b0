#pragma once
// What the logos, pictures and melodies install at start.

namespace MediaServices {

// The clearer of LogoLoaded, for the refresh command.
void install();

} // namespace MediaServices
