#pragma once
// The EMS elements the composer puts into a message as plain-text markers:
// a double quote, the marker's name and a double quote. No EMS information
// element is built; the phone's own software reads the markers.
//
//  - 25 named pictures, "%Headache" to "%Turtle";
//  - the 15 predefined EMS animations 0 to 14, "%A00" to "%A14";
//  - the 10 predefined EMS sounds 0 to 9, "%S00" to "%S09".
//
// Each picker selects its element by a scroll value from 1; value n is
// element n of its table.

#include <QString>

namespace EmsMarkers {

inline constexpr int PictureCount = 25;
inline constexpr int AnimationCount = 15;
inline constexpr int SoundCount = 10;

// The name of picture n (1 to 25), "%Headache" ...; empty outside the range.
QString PictureName(int n);
// The markers of picture n, animation n (1 to 15: "%A00" to "%A14") and
// sound n (1 to 10: "%S00" to "%S09"), quotes included; empty outside the range.
QString PictureMarker(int n);
QString AnimationMarker(int n);
QString SoundMarker(int n);
// The name shown for sound n (1 to 10), the same in every language:
// "Chimes hi" ... "Chord low"; empty outside the range.
QString SoundName(int n);

} // namespace EmsMarkers
