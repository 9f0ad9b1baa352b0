#pragma once
// The pictures of the control's ten toolbar buttons (the separator has
// none), drawn here from the style's standard pictures with a small mark
// of our own for each action.

#include <QIcon>

namespace ToolbarPictures {

// The picture of toolbar button `number` (1 to 10); null for the separator (5).
QIcon Picture(int number);

} // namespace ToolbarPictures
