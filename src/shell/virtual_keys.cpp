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
    return 0;
}

int shiftBitsOf(Qt::KeyboardModifiers modifiers)
{
    int bits = 0;
    if (modifiers & Qt::ShiftModifier)
        bits |= ShiftMask;
    if (modifiers & Qt::ControlModifier)
        bits |= CtrlMask;
    if (modifiers & Qt::AltModifier)
        bits |= AltMask;
    return bits;
}

} // namespace VirtualKeys
