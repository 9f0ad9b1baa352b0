#pragma once
// Window services of Modulo1: centring a window, bringing it to the front,
// selecting a field's text, and the font test of the organiser printouts.

class QScreen;
class QWidget;

namespace Modulo1 {

// Centres `form` over `parent` (a window), or over its screen when parent
// is null, and keeps it inside the screen's free area. A window not shown
// yet is centred once more as it shows, at the size it then has.
void CenterForm(QWidget *form, QWidget *parent = nullptr);

// The width a window needs for a title bar that shows its whole title: the
// title in bold beside the window's icon and its three buttons.
int TitleBarWidth(const QWidget *form);

// Moves `form` as little as needed to lie inside the free area of `screen`
// (its own screen when null); its top left corner first when it is larger.
void KeepOnScreen(QWidget *form, QScreen *screen = nullptr);

// Keeps `form` above other windows / ends that; both keep its place and
// size and bring it to the front, so SetTopMost then ClearTopMost raises a
// window without leaving it on top.
void SetTopMost(QWidget *form);
void ClearTopMost(QWidget *form);

// Selects the whole text of a line edit, text box, spin box or date field.
void SelectAllText(QWidget *textBox);

// True when a font named exactly "Wingdings 2" is installed.
bool HasFont();

} // namespace Modulo1
