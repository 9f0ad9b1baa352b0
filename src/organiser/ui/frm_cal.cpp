/*
 * Keeps a month view in a small window at the main window's corner and offers its selected day to
 * code that creates items. The static functions reach the window through its Forms slot, so they
 * can be called whether or not it exists. Days come in through setDateOf and go out through
 * dayForNewItem; a double click asks the main window for a new item unless an editor is already
 * open.
 */
#include "organiser/ui/frm_cal.h"

#include "core/app_settings.h"
#include "core/string_table.h"
#include "core/ui/desktop_windows.h"
#include "organiser/ui/organiser_editor.h"
#include "platform/vb.h"
#include "shell/main_layout.h"
#include "shell/ui/drawn_icons.h"
#include "shell/ui/forms.h"
#include "shell/ui/frm_main.h"

#include <QCalendarWidget>
#include <QVBoxLayout>

namespace {

// The window's margins around the month view: 80 twips across, 300 down
// (a title's worth).
constexpr int MarginWidth = 80 / Shell::TwipsPerPixel;
constexpr int MarginHeight = 300 / Shell::TwipsPerPixel;

} // namespace

// Without a parent given, the main window's slot supplies one; if that is empty too, Form_Resize
// sets the size but not the place.
frmCal::frmCal(QWidget *parent)
    : QWidget(parent ? parent : Forms::slot<frmMain>().data(), Qt::Tool | Qt::WindowStaysOnTopHint)
{
    setObjectName(QStringLiteral("frmCal"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowIcon(DrawnIcons::treeImage(7));
    Calendario = new QCalendarWidget(this);
    Calendario->setObjectName(QStringLiteral("Calendario"));
    Calendario->setGridVisible(true);
    Calendario->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(MarginWidth / 2, MarginHeight / 2, MarginWidth / 2, MarginHeight / 2);
    layout->addWidget(Calendario);
    connect(Calendario, &QCalendarWidget::activated, this, &frmCal::Calendario_DateDblClick);
    Form_Load();
}

frmCal *frmCal::existing()
{
    return Forms::slot<frmCal>().data();
}

void frmCal::Unload()
{
    if (frmCal *cal = existing())
        cal->close();
}

bool frmCal::shown()
{
    frmCal *cal = existing();
    return cal && cal->isVisible();
}

QDate frmCal::dayForNewItem()
{
    if (AppSettings.ShowCal == 1 && shown())
        return existing()->Calendario->selectedDate();
    return QDate::currentDate();
}

void frmCal::Form_Load()
{
    InitLang();
    Form_Resize();
}

void frmCal::InitLang()
{
    setWindowTitle(Txt(46));
}

void frmCal::Form_Resize()
{
    const QSize view = Calendario->sizeHint();
    resize(view.width() + MarginWidth, view.height() + MarginHeight);
    QWidget *main = parentWidget();
    if (!main)
        return;
    // The bottom-right corner on the main window's.
    const QRect corner = main->window()->frameGeometry();
    const QSize outer = frameGeometry().size();
    // Both rectangles include the window frames. A main window at x 100 and 800 wide with a
    // calendar 220 wide gives 100 + 800 - 220 = 680, so both right edges fall at 900.
    move(corner.x() + corner.width() - outer.width(), corner.y() + corner.height() - outer.height());
    Modulo1::KeepOnScreen(this);
}

void frmCal::showEvent(QShowEvent *event)
{
    // Placed again at each show, because the main window may have moved or changed size since.
    Form_Resize();
    QWidget::showEvent(event);
}

void frmCal::setDateOf(const QString &stamp)
{
    // Positions count from 1: 20240315 gives 2024, 3 and 15, while 20240230 names no valid date
    // and changes nothing.
    const QDate date(int(vb::ValInt(vb::Mid(stamp, 1, 4))), int(vb::ValInt(vb::Mid(stamp, 5, 2))),
                     int(vb::ValInt(vb::Mid(stamp, 7, 2))));
    if (!date.isValid())
        return;
    Calendario->setSelectedDate(date);
    Calendario->setCurrentPage(date.year(), date.month());
}

void frmCal::Calendario_DateDblClick(const QDate &)
{
    // A reminder or organiser editor already open keeps its item: it comes
    // to the front instead of being given a new one.
    if (OrganiserEditor *editor = OrganiserEditor::openEditor()) {
        editor->raise();
        editor->activateWindow();
        return;
    }
    // The clicked day is not passed on; it stays the month view's selected date, where
    // dayForNewItem looks for it.
    if (frmMain *main = Forms::slot<frmMain>().data())
        main->AddProm();
}
