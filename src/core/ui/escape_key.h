#pragma once
// Escape in a window that is no dialog of its own (the composer, the search
// window) does what its Cancel button does, as it does in every dialog.

class QAbstractButton;
class QWidget;

namespace WindowKeys {

// From now on Escape anywhere in `window` clicks `cancel` (when it is shown
// and enabled).
void cancelOnEscape(QWidget *window, QAbstractButton *cancel);

} // namespace WindowKeys
