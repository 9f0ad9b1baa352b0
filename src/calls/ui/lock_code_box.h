#pragma once
// A code entry of the lock dialogs: a fixed-pitch box that shows "*" for
// each character while its "mask" box is ticked, takes digits only, and is
// as long as the phone's longest code for the lock (no limit when the phone
// reported none).

class QCheckBox;
class QLineEdit;
class QWidget;

namespace LockCodeBox {
// A masked code box for the lock of `row`.
QLineEdit *create(int row, QWidget *parent);
// The mask box that goes with `box`: ticked, and masking it while ticked.
QCheckBox *createMask(QLineEdit *box, QWidget *parent);
} // namespace LockCodeBox
