#pragma once
// What the picture window needs to know of each phone model: the bitmap
// slots of the older models (their names, the picture size each requires,
// the height of the drop area, the colour the display tints white with),
// and the stand-by screen of the models with a file system (screen size,
// the box the operator logo is fitted into, the stock pictures).

#include <QString>
#include <QStringList>

#include <optional>

namespace LogoModels {

// A colour of the display.
struct Tint {
    int red = 255;
    int green = 255;
    int blue = 255;
    bool operator==(const Tint &) const = default;
};

// The slot list of the older models: "Logo", then the model's others.
QStringList slotNames(int model);
// The required size of a slot ("101x46", "???x???"); empty where the model
// sets none.
QString requiredSize(int model, int slot);
// The drop area's height in twips.
int dropHeight(int model);
// The display's tint; none for the models with a colour display.
std::optional<Tint> tint(int model);
// A slot read as soon as it is chosen in the list (not the test picture
// and not the image slot of the S45 and ME45).
bool readsOnSelection(int slot);

// The stand-by screen of a model with a file system, in screen pixels.
struct Screen {
    int width = 101;
    int height = 80;
    int logoWidth = 101;
    int logoHeight = 44;
    int logoTop = 10;
    int skinPicture = 6;    // of the window's stock pictures
    int blankPicture = 3;
};
Screen screenOf(int model);

// A rectangle in screen pixels, not rounded.
struct Box {
    double left = 0;
    double top = 0;
    double width = 0;
    double height = 0;
    bool scaled = false;    // the picture is scaled to the box
    bool operator==(const Box &) const = default;
};
// Where a logo of w x h pixels goes on the skin at (skinLeft, skinTop): the
// picture fitted into the logo box keeping its proportions (only when it is
// wider than the skin, or then higher than the box), centred on the skin
// horizontally and in the box vertically.
Box logoBox(const Screen &screen, double skinLeft, double skinTop, int w, int h);
// Where a wallpaper or screensaver of w x h pixels goes: unscaled, centred
// on the skin.
Box screenBox(const Screen &screen, double skinLeft, double skinTop, int w, int h);

} // namespace LogoModels
