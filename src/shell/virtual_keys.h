#pragma once
// The key codes the main window's key handlers compare: the desktop's
// virtual-key codes (Enter 13, Insert 45, Delete 46, the context-menu key
// 93, A 65, Page Up 33 to Down 40) and the modifier bits (1 Shift, 2 Ctrl,
// 4 Alt), made from Qt's keys in one table; likewise the mouse-button codes
// the mouse handlers compare (1 left, 2 right, 4 middle).

#include <Qt>

namespace VirtualKeys {

enum Code : int {
    Enter = 13,
    PageUp = 33,
    PageDown = 34,
    End = 35,
    Home = 36,
    Left = 37,
    Up = 38,
    Right = 39,
    Down = 40,
    Insert = 45,
    Delete = 46,
    A = 65,
    Apps = 93,   // the context-menu key
};

enum ShiftBit : int { ShiftMask = 1, CtrlMask = 2, AltMask = 4 };

// The virtual-key code of a Qt key; 0 for a key the handlers never test.
int fromQtKey(int qtKey);
// The modifier bits of Qt's modifiers.
int shiftBitsOf(Qt::KeyboardModifiers modifiers);

// The code of the button a press or release concerns; 0 for any other button.
int buttonCode(Qt::MouseButton button);
// The codes of the buttons held during a move, added up.
int buttonsCode(Qt::MouseButtons buttons);

} // namespace VirtualKeys
