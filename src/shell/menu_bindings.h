#pragma once
// The menu and context-menu items whose command is a fixed sequence: an
// optional already-read flag cleared, an optional tree node selected, then
// page procedures and feature commands in order. The items with a rule of
// their own (a condition, a question, a count) have handlers of their own
// in the main window.

#include "core/loaded_flags.h"
#include "shell/feature_command.h"
#include "shell/page_dispatch.h"

#include <QList>
#include <optional>
#include <variant>

using MenuStep = std::variant<PageCall, CommandCall>;

struct MenuBinding {
    const char *name;        // the item's control name
    int index;               // element of a control array, -1 for a single item
    std::optional<LoadedFlag> cleared;  // cleared first
    const char *select;      // node selected (Espandi) before the steps; "" for none
    QList<MenuStep> steps;
};

namespace Shell {

const QList<MenuBinding> &menuBindings();
// The binding of an item; null when the item has none in the table.
const MenuBinding *menuBindingOf(const QString &name, int index = -1);

QString describe(const MenuStep &step);

} // namespace Shell
