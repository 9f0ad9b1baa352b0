/*
 * Answers questions about a phone model from fixed tables and works out where pictures go on its
 * screen. slotNames(), requiredSize(), dropHeight() and tint() share the row that rowOf() picks
 * for the model number. logoBox() and screenBox() are plain arithmetic on a Screen, such as the
 * one screenOf() returns, and keep no state.
 */
#include "media/logo_models.h"

#include "core/model_tables.h"

namespace LogoModels {

namespace {

// One row of the older models' table.
struct SlotRow {
    QStringList names;
    QStringList sizes;
    int dropHeight;
    std::optional<Tint> tint;
};

// The rows are built once and live until the program ends, so the returned reference stays valid.
// A number without a case, negative ones included, gets the last row.
const SlotRow &rowOf(int model)
{
    static const Tint Green{0, 255, 0};
    static const Tint Amber{250, 167, 60};
    static const SlotRow d25{{"Logo"}, {"97x26"}, 530, Tint{}};
    static const SlotRow s35{{"Logo", "Test"}, {"101x43", "101x80"}, 720, Green};
    static const SlotRow c35{{"Logo", "Test"}, {"101x21", "101x30"}, 520, Green};
    static const SlotRow sl45{{"Logo", "Test"}, {"101x46", "101x80"}, 860, Amber};
    static const SlotRow s45{{"Logo", "Test", "Screensaver", "Image"}, {"101x46", "101x80", "101x80", "???x???"}, 860,
                             Amber};
    static const SlotRow c45{{"Logo", "Screensaver", "Image"}, {"101x29", "101x40", "101x49"}, 860, Amber};
    static const SlotRow m50{{"Logo", "Screensaver", "Image"}, {"101x29", "101x40", "101x49"}, 860,
                             Tint{85, 85, 255}};
    static const SlotRow c62{{"Logo", "Screensaver", "Image"}, {"128x80"}, 1000, std::nullopt};
    switch (model) {
    case 0: return d25;
    case 1: return s35;
    case 2:
    case 3: return c35;
    case 4: return sl45;
    case 5:
    case 6: return s45;
    case 8: return m50;
    case 7:
    case 9:
    case 10: return c45;
    default: return c62;
    }
}

} // namespace

QStringList slotNames(int model)
{
    return rowOf(model).names;
}

QString requiredSize(int model, int slot)
{
    // value() gives an empty string past the end of the list: slot 1 of the default row has a name
    // but no size.
    return rowOf(model).sizes.value(slot);
}

int dropHeight(int model)
{
    return rowOf(model).dropHeight;
}

std::optional<Tint> tint(int model)
{
    // Checked before the table, so a row's tint cannot reach a model with a colour display.
    if (Modulo1::HasColourDisplay(model))
        return std::nullopt;
    return rowOf(model).tint;
}

bool readsOnSelection(int slot)
{
    return slot != 1 && slot != 3;
}

Screen screenOf(int model)
{
    if (model == 19 || model == 23)
        return {130, 130, 132, 124, 0, 9, 10};
    if (model >= 20 && model <= 22)
        return {132, 176, 132, 124, 0, 7, 8};
    return {};
}

Box logoBox(const Screen &screen, double skinLeft, double skinTop, int w, int h)
{
    Box box{0, 0, double(w), double(h), false};
    // An empty picture skips the division by h and stays unscaled.
    if (w > 0 && h > 0) {
        const double ratio = double(w) / double(h);
        if (w > screen.width) {
            box.width = screen.logoWidth;
            box.height = screen.logoWidth / ratio;
            box.scaled = true;
        }
        // Tests the height left by the width step: 202x100 on the default screen becomes 101x50,
        // then 88.88x44.
        if (box.height > screen.logoHeight) {
            box.height = screen.logoHeight;
            box.width = screen.logoHeight * ratio;
            box.scaled = true;
        }
    }
    box.left = skinLeft + (screen.width - box.width) / 2;
    box.top = skinTop + screen.logoTop + (screen.logoHeight - box.height) / 2;
    return box;
}

Box screenBox(const Screen &screen, double skinLeft, double skinTop, int w, int h)
{
    return {skinLeft + (screen.width - w) / 2.0, skinTop + (screen.height - h) / 2.0, double(w), double(h), false};
}

} // namespace LogoModels
