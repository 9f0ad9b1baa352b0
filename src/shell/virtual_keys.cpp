/*
 * Turns Qt's keys, modifiers and mouse buttons into the numbers the handlers compare. Keys go
 * through one table searched from the top, while modifiers and held buttons are gathered bit by
 * bit, so a combination keeps each of its members.
 */
#include "shell/virtual_keys.h"

namespace VirtualKeys {

namespace {

struct KeyRow {
    int qtKey;
    int code;
};

constexpr KeyRow Keys[] = {
    {Qt::Key_Return, Enter},   {Qt::Key_Enter, Enter},       {Qt::Key_PageUp, PageUp},
    {Qt::Key_PageDown, PageDown}, {Qt::Key_End, End},         {Qt::Key_Home, Home},
    {Qt::Key_Left, Left},      {Qt::Key_Up, Up},             {Qt::Key_Right, Right},
    {Qt::Key_Down, Down},      {Qt::Key_Insert, Insert},     {Qt::Key_Delete, Delete},
    {Qt::Key_A, A},            {Qt::Key_Menu, Apps},
};

} // namespace

int fromQtKey(int qtKey)
{
    for (const KeyRow &row : Keys)
        if (row.qtKey == qtKey)
            return row.code;
    // No row carries the code 0, so it cannot be mistaken for a key of the table.
    return 0;
}

int shiftBitsOf(Qt::KeyboardModifiers modifiers)
{
    // Shift with Ctrl gives 1 | 2 = 3; other modifiers, such as Meta, add nothing.
    int bits = 0;
    if (modifiers & Qt::ShiftModifier)
        bits |= ShiftMask;
    if (modifiers & Qt::ControlModifier)
        bits |= CtrlMask;
    if (modifiers & Qt::AltModifier)
        bits |= AltMask;
    return bits;
}

int buttonCode(Qt::MouseButton button)
{
    switch (button) {
    case Qt::LeftButton: return 1;
    case Qt::RightButton: return 2;
    case Qt::MiddleButton: return 4;
    default: return 0;
    }
}

int buttonsCode(Qt::MouseButtons buttons)
{
    // Left and middle held together give 1 | 4 = 5.
    int code = 0;
    if (buttons & Qt::LeftButton)
        code |= 1;
    if (buttons & Qt::RightButton)
        code |= 2;
    if (buttons & Qt::MiddleButton)
        code |= 4;
    return code;
}

} // namespace VirtualKeys
