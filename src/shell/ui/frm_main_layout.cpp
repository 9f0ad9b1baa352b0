// The main window's layout for the page on show, and the splitter drag.
#include "shell/ui/frm_main.h"

#include "shell/main_layout.h"
#include "shell/view_code.h"

#include <QGroupBox>
#include <QLabel>
#include <QProgressBar>
#include <QResizeEvent>
#include <QStatusBar>
#include <QTextEdit>
#include <QToolBar>
#include <QTreeWidget>

void frmMain::resizeEvent(QResizeEvent *event)
{
    QMainWindow::resizeEvent(event);
    Form_Resize();
}

void frmMain::Form_Resize()
{
    Shell::LayoutInput in;
    in.view = CurrentView;
    in.minimized = isMinimized();
    in.outerWidth = Shell::toTwips(frameGeometry().width());
    in.outerHeight = Shell::toTwips(frameGeometry().height());
    // The toolbar and the status strip sit outside the client area here, so
    // the client area starts below the one and ends above the other.
    in.clientWidth = Shell::toTwips(content_->width());
    in.clientHeight = Shell::toTwips(content_->height());
    in.treeWidth = Shell::toTwips(D25Tree->width());
    in.signalBoxHeight = Shell::toTwips(SignalBox->height());
    in.detailPaneHeight = Shell::toTwips(frameRI->height());
    in.networkListTop = Shell::toTwips(ListaRetiDisp->y());
    const Shell::LayoutResult r = Shell::layoutMainWindow(in);
    if (!r.laidOut)
        return;

    // The tree keeps its left edge; a small margin keeps it off the window frame.
    D25Tree->setGeometry(D25Tree->x() > 0 ? D25Tree->x() : 4, Shell::toPixels(r.tree.y()), D25Tree->width(),
                         Shell::toPixels(r.tree.height()));
    Splitter->setGeometry(D25Tree->x() + D25Tree->width(), Shell::toPixels(r.splitter.y()), Shell::toPixels(r.splitter.width()),
                          Shell::toPixels(r.splitter.height()));
    const int shift = D25Tree->x();
    auto place = [shift](QWidget *w, const QRect &twips) {
        w->setGeometry(Shell::toPixels(twips).translated(shift, 0).adjusted(0, 0, -shift - 4, 0));
    };
    if (r.list)
        place(List1, *r.list);
    if (r.signalBox)
        place(SignalBox, *r.signalBox);
    if (r.smsText) {
        place(txtSMS, *r.smsText);
        txtSMS->setVisible(true);
    }
    if (r.networkPanel)
        place(frameReti, *r.networkPanel);
    if (r.networkListHeight) {
        const int h = Shell::toPixels(*r.networkListHeight);
        const int w = (frameReti->width() - 3 * 8) / 2;
        ListaRetiDisp->setGeometry(8, ListaRetiDisp->y(), w, h);
        ListaRetiPref->setGeometry(16 + w, ListaRetiDisp->y(), w, h);
    }
    if (r.detailPane) {
        place(frameRI, *r.detailPane);
        frameRI->setVisible(true);
    }
    if (r.midiPanel) {
        place(frameMidi, *r.midiPanel);
        frameMidi->setVisible(true);
    }
    if (r.calendarPanel) {
        place(frameCal, *r.calendarPanel);
        ListProm->setGeometry(frameCal->contentsRect().adjusted(6, 18, -6, -6));
        frameCal->setVisible(true);
    }
    if (r.clockPanel) {
        place(frameOra, *r.clockPanel);
        frameOra->setVisible(true);
    }
    placeStatusBarItems();
}

// The progress bar lies over the right part of the last status-bar panel,
// clear of the panel's text (a page's count, the selection line that a
// click on a row writes later), which it never covers while it fits.
void frmMain::placeStatusBarItems()
{
    QLabel *last = sbarPanel(5);
    constexpr int BarTwips = 3000;
    const int right = last->x() + last->width() - Shell::toPixels(110);
    const int text = last->text().isEmpty() ? 0 : last->fontMetrics().horizontalAdvance(last->text()) + 20;
    const int left = qMax(last->x() + qMax(Shell::toPixels(40), text), right - Shell::toPixels(BarTwips));
    PBarMain->setGeometry(left, last->y() + (last->height() - qMax(8, last->height() - 4)) / 2, qMax(0, right - left),
                          qMax(8, last->height() - 4));
}

void frmMain::Splitter_MouseDown(int button, int shift, int x, int y)
{
    if (button == 1) {
        QPalette pal = Splitter->palette();
        pal.setColor(QPalette::Window, SplitterDragColor);
        Splitter->setPalette(pal);
        SplitterDragX = x;
        return;
    }
    if (SplitterDragX != NoDrag)
        Splitter_MouseUp(button, shift, x, y);
    SplitterDragX = NoDrag;
}

void frmMain::Splitter_MouseMove(int, int, int x, int)
{
    if (SplitterDragX == NoDrag || x == SplitterDragX)
        return;
    Splitter->move(Splitter->x() + Shell::toPixels(x), Shell::toPixels(SplitterTop));
    SplitterDragX = x;
}

void frmMain::Splitter_MouseUp(int, int, int x, int)
{
    if (SplitterDragX == NoDrag)
        return;
    if (x != SplitterDragX)
        Splitter->move(Splitter->x() + Shell::toPixels(x), Shell::toPixels(SplitterTop));
    SplitterDragX = NoDrag;
    Splitter->setPalette(palette());
    // The tree takes the splitter's place, kept off both edges.
    const int leftTwips = Shell::toTwips(Splitter->x() - D25Tree->x());
    const int width = Shell::treeWidthAfterDrop(leftTwips, Shell::toTwips(content_->width()));
    D25Tree->resize(Shell::toPixels(width), D25Tree->height());
    treeWidthByUser_ = true;
    Form_Resize();
}
