#pragma once
// The pictures of the phone's status, drawn in code: the twelve pictures of
// the status strip (battery at 0, 20, 40, 60, 80 and 100 %, then the signal
// at 0 to 5 bars; 29 x 16 each, the battery drawn 27 wide) and the main
// list's pictures that the identity, power and network pages use, by their
// numbers in the list's images:
//   1 identity row, 18 to 21 power source (battery, external with battery,
//   external without battery, error; 21 is also the empty battery), 21 to
//   26 battery level 0 to 100 %, 27 data not available, 45 SIM card,
//   49 to 54 registration state 0 to 5, 55 to 60 signal level 0 to 5,
//   74 bit error rate, 75 area and cell.

#include <QIcon>
#include <QPixmap>

namespace StatusPictures {

constexpr int StripWidth = 29;
constexpr int StripHeight = 16;

// Picture `index` (1 to 12) of the status strip; null outside.
QPixmap strip(int index, qreal devicePixelRatio = 1.0);
// Picture `index` of the main list used by the status pages; null for any other.
QIcon listImage(int index);
// A status row keeps its picture's number under this role of its first column.
constexpr int PictureRole = Qt::UserRole + 1;

} // namespace StatusPictures
