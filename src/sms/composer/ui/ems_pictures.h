#pragma once
// The pictures of the composer's EMS pickers, drawn in code: the 25 named
// pictures and the 15 predefined EMS animations, each 49 x 19 pixels in
// black on white (one bit per pixel), as a phone's display shows them.

#include <QImage>

namespace EmsPictures {

inline constexpr int Width = 49;
inline constexpr int Height = 19;

// Picture n (1 to 25, "%Headache" to "%Turtle") and animation n (1 to 15,
// EMS animations 0 to 14); a blank image outside the range.
QImage picture(int n);
QImage animation(int n);

} // namespace EmsPictures
