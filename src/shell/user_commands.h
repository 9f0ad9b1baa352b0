#pragma once
// The user's commands as the main window receives them: a menu or
// context-menu item (by the mouse or its key), a toolbar button, a node of
// the tree (a click, or the keyboard), a click, a double-click or a key on
// the list or on a detail label, a drop on the tree, a button of a panel,
// and a command another window gives the main window (a search result).
// Each one runs inside one Scope, made where it enters, for as long as its
// handler runs; a command given inside another (in a box or a modal window
// it opened) is part of that one.
//
// A Cancel covers the command it was pressed in: when the command ends,
// its Cancel is spent (WaitWindow::SpendCancel), so nothing the user does
// afterwards is told that they cancelled it. A Cancel left by an operation
// that ran outside any command (the connect chain's reads) is spent when
// the next command begins.

namespace UserCommands {

class Scope
{
public:
    Scope();
    ~Scope();
    Scope(const Scope &) = delete;
    Scope &operator=(const Scope &) = delete;

private:
    bool outermost_;
};

// A command of the user's is running.
bool Running();
// WaitWindow::Cancels() when the running command began: a Cancel given
// since then was given in it.
int CancelsAtStart();

} // namespace UserCommands
