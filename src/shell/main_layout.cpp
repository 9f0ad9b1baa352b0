/*
 * Computes where the main window's parts go, purely from the sizes passed in. layoutMainWindow
 * first asks layoutAllowed, then places the strip, tree and splitter by the same sums for every
 * page, and last lets the view choose the rectangles right of the splitter. Results stay in twips;
 * toPixels converts a finished rectangle.
 */
#include "shell/main_layout.h"

#include "shell/view_code.h"

namespace Shell {

QRect toPixels(const QRect &twips)
{
    // Each value is rounded to the nearest pixel by itself (7 twips give 0, 8 give 1), so a right
    // edge can differ by a pixel from the rounded sum of left and width.
    return QRect(toPixels(twips.x()), toPixels(twips.y()), toPixels(twips.width()), toPixels(twips.height()));
}

bool layoutAllowed(int outerWidth, int outerHeight, bool minimized)
{
    return !minimized && outerWidth > 3000 && outerHeight > 3000;
}

int treeWidthAfterDrop(int splitterLeft, int clientWidth)
{
    if (splitterLeft > 200 && splitterLeft < clientWidth - 200)
        return splitterLeft;
    if (splitterLeft <= 200)
        return 200;
    return clientWidth - 200;
}

LayoutResult layoutMainWindow(const LayoutInput &in)
{
    LayoutResult out;
    if (!layoutAllowed(in.outerWidth, in.outerHeight, in.minimized))
        return out;
    out.laidOut = true;

    // Common steps: the strip on the bottom edge, the tree between toolbar
    // and strip, the splitter on the tree's right edge.
    const int stripTop = in.clientHeight - in.bottomStripHeight;
    out.bottomStrip = QRect(0, stripTop, in.clientWidth, in.bottomStripHeight);
    // With a client height of 9000, a strip of 300 and a toolbar of 600, TT is 650 and TH is 7970:
    // the tree ends at 8620, 80 above the strip.
    const int TT = in.toolbarHeight + 50;
    const int TH = stripTop - TT - 80;
    const int SL = in.treeWidth;
    const int SW = in.clientWidth;
    const int CL = SL + 50;
    out.tree = QRect(0, TT, in.treeWidth, TH);
    out.splitter = QRect(SL, TT, 50, TH);

    const QRect fullList(CL, TT, SW - SL - 30, TH);
    switch (in.view) {
    case ViewInfo: case ViewSMSInfo: case ViewRubrica: case ViewListFolder: case ViewList:
    case ViewBlocchi: case ViewTrasfFolder: case ViewTrasferimenti: case ViewRete: case ViewOrgInfo: {
        out.list = fullList;
        out.signalBox = QRect(fullList.x() + 100, fullList.y() + fullList.height() - in.signalBoxHeight - 100,
                              fullList.width() - 200, in.signalBoxHeight);
        break;
    }
    case ViewRubricaIndirizzi:
        out.list = fullList;
        break;
    case ViewDettagliRI:
        out.list = QRect(CL, TT, SW - SL - 30, TH - in.detailPaneHeight - 100);
        out.detailPane = QRect(CL, TT + TH - in.detailPaneHeight, SW - SL - 50, in.detailPaneHeight);
        break;
    case ViewSelRete: {
        // A TH of 7970 gives a list 3188 high; the panel starts 40 below it and ends level with
        // the tree.
        const QRect list(CL, TT, SW - SL - 30, static_cast<int>(TH / 2.5));
        out.list = list;
        const QRect panel(CL, list.y() + list.height() + 40, SW - SL - 60, TH - list.height() - 40);
        out.networkPanel = panel;
        // At 5700 or less the height stays unset, so the two network lists keep the one they have.
        if (in.outerHeight > 5700)
            out.networkListHeight = panel.height() - 2 * in.networkListTop;
        break;
    }
    case ViewSMS: {
        // The list takes a third of the outer height, not of TH, and the text box gets what
        // remains.
        const QRect list(CL, TT, SW - SL - 30, in.outerHeight / 3);
        out.list = list;
        out.smsText = QRect(CL, list.y() + list.height() + 50, list.width(), TH - list.height() - 30);
        break;
    }
    case ViewMidi:
        out.midiPanel = QRect(CL, TT, SW - SL - 60, TH);
        break;
    case ViewCalendario: case ViewOrg:
        out.calendarPanel = QRect(CL, TT, SW - SL - 30, TH);
        break;
    case ViewDataOra:
        out.clockPanel = QRect(CL, TT, SW - SL - 60, TH);
        break;
    default:
        break;
    }
    return out;
}

} // namespace Shell
