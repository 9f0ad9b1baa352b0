#pragma once
// The main window's layout rules, in twips (15 twips are one pixel at
// 96 dots per inch), computed without widgets: where the tree, the
// splitter, the main list and the panels of each page go.

#include <QRect>
#include <optional>

namespace Shell {

constexpr int TwipsPerPixel = 15;
constexpr int toTwips(int pixels) { return pixels * TwipsPerPixel; }
constexpr int toPixels(int twips) { return (twips * 2 + (twips >= 0 ? TwipsPerPixel : -TwipsPerPixel)) / (2 * TwipsPerPixel); }
QRect toPixels(const QRect &twips);

// The window's present sizes, in twips.
struct LayoutInput {
    quint8 view = 0;              // CurrentView
    bool minimized = false;
    int outerWidth = 0;           // W
    int outerHeight = 0;          // H
    int clientWidth = 0;          // SW
    int clientHeight = 0;         // SH
    int toolbarHeight = 0;        // 0 when the toolbar sits outside the client area
    int bottomStripHeight = 0;    // picSotto; 0 when it sits outside the client area
    int treeWidth = 0;            // also the splitter's left edge
    int signalBoxHeight = 0;
    int detailPaneHeight = 0;     // frameRI
    int networkListTop = 0;       // ListaRetiDisp.Top inside frameReti
};

// Where everything goes. A rectangle left empty (std::nullopt) is not moved.
struct LayoutResult {
    bool laidOut = false;         // false: the window is too small or minimised
    QRect bottomStrip;
    QRect tree;
    QRect splitter;
    std::optional<QRect> list;          // List1
    std::optional<QRect> signalBox;     // SignalBox
    std::optional<QRect> smsText;       // txtSMS (made visible)
    std::optional<QRect> networkPanel;  // frameReti (visibility unchanged)
    std::optional<int> networkListHeight;  // ListaRetiDisp and ListaRetiPref
    std::optional<QRect> detailPane;    // frameRI (made visible)
    std::optional<QRect> midiPanel;     // frameMidi (made visible)
    std::optional<QRect> calendarPanel; // frameCal with ListProm filling it (made visible)
    std::optional<QRect> clockPanel;    // frameOra (made visible)
};

// The layout for the current page (the window's resize handler).
LayoutResult layoutMainWindow(const LayoutInput &in);

// The tree's width after the splitter was dropped with its left edge at
// `splitterLeft`: kept between 200 twips and the client width less 200.
int treeWidthAfterDrop(int splitterLeft, int clientWidth);

// The guard of the resize handler: nothing is laid out at 3000 twips or
// less either way, nor when minimised.
bool layoutAllowed(int outerWidth, int outerHeight, bool minimized);

} // namespace Shell
