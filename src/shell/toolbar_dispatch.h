#pragma once
// What a click on a toolbar button runs, chosen by the button's key and
// the page on show: the window's own connect and refresh, a page, or a
// feature command. Keys are compared exactly.

#include "shell/feature_command.h"
#include "shell/page_dispatch.h"

#include <QStringList>
#include <variant>

// What the click reads besides the key.
struct ToolbarContext {
    quint8 view = 0;          // CurrentView
    QString nodeKey;          // the selected tree node's key; empty for none
    QStringList row;          // the current list row's columns, first column first; empty for none
    int contactIndex = -1;    // the address-book contact the current row stands for (its index); -1 for none
    bool connected = false;
    bool pressed = false;     // a check button's state after the click
    QString notInPhonebook;   // text 283 in the language in use
};

// The window's own commands on the toolbar.
enum class ToolbarWindowCommand {
    Connect,   // connect or disconnect, then lay out again
    Refresh,   // refresh the page from the phone
};

// Nothing (no entry, or its condition does not hold), a window command, a
// page or a feature command.
using ToolbarAction = std::variant<std::monostate, ToolbarWindowCommand, PageCall, CommandCall>;

namespace Shell {

ToolbarAction toolbarAction(const QString &key, const ToolbarContext &context);

} // namespace Shell
