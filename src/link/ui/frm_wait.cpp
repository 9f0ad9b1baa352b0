#include "link/ui/frm_wait.h"

#include "core/model_tables.h"
#include "core/string_table.h"
#include "core/ui/desktop_windows.h"
#include "link/link_state.h"
#include "link/wait_window.h"

#include <QApplication>
#include <QEvent>
#include <QFontMetrics>
#include <QFrame>
#include <QGuiApplication>
#include <QHash>
#include <QHBoxLayout>
#include <QLabel>
#include <QList>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QShortcut>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace {

constexpr int FrameCount = 10;
constexpr int FrameMs = 150;
// The longest line of a message, in average characters, before it wraps.
constexpr int LongestLine = 48;

QColor colourOf(WaitDisplay::Rgb rgb)
{
    return QColor::fromRgb(rgb);
}

} // namespace

WaitAnimation::WaitAnimation(QWidget *parent) : QWidget(parent)
{
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setFixedSize(sizeHint());
}

void WaitAnimation::setFrame(int frame)
{
    current = frame % FrameCount;
    update();
}

void WaitAnimation::paintEvent(QPaintEvent *)
{
    // Each frame is drawn once for the program's run; a tick only puts its
    // picture up.
    // (Allocated once and never freed: a pixmap must not outlive the
    // application object.)
    static QList<QPixmap> &frames = *new QList<QPixmap>;
    const qreal ratio = devicePixelRatioF();
    if (frames.isEmpty() || frames.first().devicePixelRatio() != ratio
        || frames.first().deviceIndependentSize() != QSizeF(size())) {
        frames.clear();
        for (int i = 0; i < FrameCount; ++i)
            frames.append(drawFrame(i, size(), ratio));
    }
    QPainter(this).drawPixmap(0, 0, frames.at(current));
}

QPixmap WaitAnimation::drawFrame(int frame, QSize size, qreal ratio)
{
    QPixmap picture(size * ratio);
    picture.setDevicePixelRatio(ratio);
    picture.fill(Qt::transparent);
    // Radio waves leaving the phone towards the computer: one bright arc
    // moves outwards frame by frame.
    QPainter p(&picture);
    p.setRenderHint(QPainter::Antialiasing);
    const qreal width = size.width();
    const qreal height = size.height();
    const QPointF origin(46, height / 2.0);
    for (int i = 0; i < FrameCount; ++i) {
        const bool lit = i == frame;
        QPen pen(lit ? QColor(30, 110, 220) : QColor(200, 210, 225), lit ? 3.0 : 1.5);
        p.setPen(pen);
        const qreal r = 10 + i * 9;
        p.drawArc(QRectF(origin.x() - r, origin.y() - r, 2 * r, 2 * r), -40 * 16, 80 * 16);
    }
    // The computer at the far end.
    p.setPen(QPen(QColor(90, 90, 90), 1.5));
    p.setBrush(QColor(235, 235, 240));
    p.drawRect(QRectF(width - 30, height / 2.0 - 14, 24, 18));
    p.drawLine(QPointF(width - 18, height / 2.0 + 4), QPointF(width - 18, height / 2.0 + 10));
    p.drawLine(QPointF(width - 26, height / 2.0 + 10), QPointF(width - 10, height / 2.0 + 10));
    return picture;
}

PhonePicture::PhonePicture(QWidget *parent) : QWidget(parent)
{
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setFixedSize(sizeHint());
}

void PhonePicture::setModel(int model)
{
    phoneModel = model;
    setVisible(model >= 0 && model < ModelCount);
    update();
}

void PhonePicture::paintEvent(QPaintEvent *)
{
    if (phoneModel < 0 || phoneModel >= ModelCount)
        return;
    // The animation under it repaints it with every frame: each model's
    // picture is drawn once for the program's run.
    static QHash<int, QPixmap> &pictures = *new QHash<int, QPixmap>;
    const qreal ratio = devicePixelRatioF();
    QPixmap &picture = pictures[phoneModel];
    if (picture.isNull() || picture.devicePixelRatio() != ratio || picture.deviceIndependentSize() != QSizeF(size()))
        picture = drawPhone(phoneModel, size(), ratio);
    QPainter(this).drawPixmap(0, 0, picture);
}

QPixmap PhonePicture::drawPhone(int model, QSize size, qreal ratio)
{
    QPixmap picture(size * ratio);
    picture.setDevicePixelRatio(ratio);
    picture.fill(Qt::transparent);
    QPainter p(&picture);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF body = QRectF(QPointF(0, 0), QSizeF(size)).adjusted(2, 2, -2, -2);
    QPainterPath shape;
    shape.addRoundedRect(body, 9, 9);
    p.fillPath(shape, QColor(70, 78, 92));
    p.setPen(QPen(QColor(30, 34, 40), 1.2));
    p.drawPath(shape);
    const QRectF screen(body.left() + 5, body.top() + 10, body.width() - 10, 26);
    p.fillRect(screen, QColor(180, 210, 160));
    p.setPen(QColor(20, 40, 20));
    QFont font = p.font();
    font.setPixelSize(9);
    font.setBold(true);
    p.setFont(font);
    p.drawText(screen, Qt::AlignCenter, PhoneModelList.value(model));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(200, 200, 205));
    for (int row = 0; row < 4; ++row) {
        for (int col = 0; col < 3; ++col)
            p.drawEllipse(QPointF(body.left() + 9 + col * 9, screen.bottom() + 10 + row * 9), 2.6, 2.6);
    }
    return picture;
}

frmWait::frmWait(QWidget *parent) : QWidget(parent, Qt::Tool | Qt::WindowStaysOnTopHint)
{
    setAttribute(Qt::WA_DeleteOnClose, false);
    labCosa = new QLabel(this);
    labCosa->setAlignment(Qt::AlignCenter);
    labCosa->setWordWrap(true);
    Label1 = new QLabel(this);
    Label1->setAlignment(Qt::AlignCenter);
    pAnnulla = new QPushButton(this);
    picAnim = new WaitAnimation(this);
    ImgCell = new PhonePicture(picAnim);
    ImgCell->move(6, (picAnim->height() - ImgCell->height()) / 2);
    picLeds = new QFrame(picAnim);
    picLeds->setFixedSize(8, 8);
    picLeds->setAutoFillBackground(true);
    picLeds->move(ImgCell->x() + ImgCell->width() - 14, ImgCell->y() + 4);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(labCosa);
    layout->addWidget(picAnim, 0, Qt::AlignHCenter);
    layout->addWidget(Label1);
    layout->addWidget(pAnnulla, 0, Qt::AlignHCenter);

    Timer1.setInterval(FrameMs);
    connect(&Timer1, &QTimer::timeout, this, &frmWait::Timer1_Timer);
    connect(pAnnulla, &QPushButton::clicked, this, &frmWait::pAnnulla_Click);
    installEventFilter(this);
    pAnnulla->installEventFilter(this);
    // While Cancel shows, Esc and Space press it from the window's first
    // moment, whichever of the program's windows the window system still
    // gives the keyboard to (it moves the keyboard to a new window only
    // once it has shown it): the one the wait disables, the modal window it
    // runs over, or the wait window this one replaced. A window the wait
    // leaves to the user keeps the keys it takes itself (a blank typed into
    // a text box).
    for (const Qt::Key key : {Qt::Key_Escape, Qt::Key_Space}) {
        auto *shortcut = new QShortcut(QKeySequence(key), pAnnulla);
        shortcut->setContext(Qt::ApplicationShortcut);
        connect(shortcut, &QShortcut::activated, pAnnulla, [this] {
            if (pAnnulla->isVisible() && pAnnulla->isEnabled())
                pAnnulla->click();
        });
    }
    setLedColour(WaitWindow::LedRed);
}

void frmWait::Form_Load()
{
    Label1->setText(Txt(452));
    pAnnulla->setText(Txt(523));
    pAnnulla->setVisible(WaitCancellable);
    frameCounter = 0;
    picAnim->setFrame(0);
    ImgCell->setModel(PhoneModel);
    ImgCell->raise();
    picLeds->raise();
    setWindowTitle(Modulo1::AppName());
    fitToMessage();
    Modulo1::CenterForm(this, WaitOwnerWindows::Window(0));
    placed = true;
    Timer1.start();
}

void frmWait::setMessage(const QString &text)
{
    labCosa->setText(text);
    fitToMessage();
}

void frmWait::fitToMessage()
{
    // As wide as the message's longest line, between the animation's
    // width and a line a person reads at a glance; a longer message wraps,
    // and the window is as tall as its lines and everything under them
    // need at that width, in every language.
    const QFontMetrics metrics = labCosa->fontMetrics();
    const QMargins margins = layout()->contentsMargins();
    const int air = margins.left() + margins.right() + 2 * labCosa->margin() + 2 * labCosa->frameWidth();
    const int least = std::max({picAnim->width() + 40, Label1->sizeHint().width() + air, pAnnulla->sizeHint().width() + air});
    const int most = std::max(least, metrics.averageCharWidth() * LongestLine + air);
    const int unwrapped = metrics.boundingRect(QRect(0, 0, QWIDGETSIZE_MAX, QWIDGETSIZE_MAX), Qt::AlignCenter, labCosa->text()).width();
    const int width = std::clamp(unwrapped + air + metrics.averageCharWidth(), least, most);
    const int height = layout()->totalHeightForWidth(width);
    const QSize wanted(width, height > 0 ? height : layout()->totalSizeHint().height());
    if (wanted == size() && minimumSize() == wanted)
        return;
    // Once placed, it grows (or shrinks) about its centre, where the user
    // sees it.
    const QPoint centre = geometry().center();
    setFixedSize(wanted);
    if (placed)
        move(pos() + centre - geometry().center());
}

void frmWait::setLedColour(WaitDisplay::Rgb colour)
{
    led = colour;
    QPalette palette = picLeds->palette();
    palette.setColor(QPalette::Window, colourOf(colour));
    picLeds->setPalette(palette);
    picLeds->update();
}

void frmWait::pAnnulla_Click()
{
    WaitWindow::pAnnulla_Click();
}

void frmWait::Timer1_Timer()
{
    frameCounter = quint8((frameCounter + 1) % FrameCount);
    picAnim->setFrame(frameCounter);
    // The phone's picture and the LED are children of the animation, raised
    // over it when the window loads: they stay in front of every frame.
}

bool frmWait::eventFilter(QObject *watched, QEvent *event)
{
    // The hourglass over the window, the normal pointer over Cancel.
    if (event->type() == QEvent::Enter && QGuiApplication::overrideCursor()) {
        QGuiApplication::changeOverrideCursor(watched == pAnnulla ? Qt::ArrowCursor : Qt::WaitCursor);
    } else if (event->type() == QEvent::Leave && watched == pAnnulla && QGuiApplication::overrideCursor()) {
        QGuiApplication::changeOverrideCursor(Qt::WaitCursor);
    }
    return QWidget::eventFilter(watched, event);
}

namespace WaitOwnerWindows {

namespace {
QHash<int, QPointer<QWidget>> &windows()
{
    static QHash<int, QPointer<QWidget>> table;
    return table;
}
} // namespace

void Register(int ownerCode, QWidget *window)
{
    windows().insert(ownerCode, window);
}

QWidget *Window(int ownerCode)
{
    return windows().value(ownerCode);
}

} // namespace WaitOwnerWindows

namespace {

QPointer<frmWait> shownWindow;

class WaitWindowDisplay : public WaitDisplay::Display
{
public:
    void show(const QString &message, bool, int) override
    {
        // A second ShowWait replaces the window by a fresh one (the old one
        // goes from the screen at once: its deletion may wait for the end
        // of the operation's pumps).
        if (shownWindow) {
            shownWindow->hide();
            shownWindow->deleteLater();
        }
        shownWindow = new frmWait;
        // An operation started from a modal window (a dialog whose OK runs
        // it, as the send dialog's) runs inside that window's modal loop,
        // which keeps every click and key from the other windows: the wait
        // window takes its place as the one window the user can reach, so
        // that Cancel is taken. Over no modal window it stays modeless.
        if (QApplication::activeModalWidget())
            shownWindow->setWindowModality(Qt::ApplicationModal);
        shownWindow->Form_Load();
        shownWindow->setMessage(message);
        shownWindow->show();
        // With Cancel the keyboard goes to it: Esc, Cancel's Alt key, Space
        // on Cancel. (Without, it leaves the keyboard where the window
        // system puts it.)
        if (!shownWindow->pAnnulla->isHidden()) {
            shownWindow->activateWindow();
            shownWindow->pAnnulla->setFocus(Qt::ActiveWindowFocusReason);
        }
    }
    void hide() override
    {
        if (!shownWindow)
            return;
        shownWindow->hide();
        shownWindow->deleteLater();
        shownWindow = nullptr;
    }
    void setMessage(const QString &message) override
    {
        if (shownWindow)
            shownWindow->setMessage(message);
    }
    void setLedColour(WaitDisplay::Rgb colour) override
    {
        if (shownWindow)
            shownWindow->setLedColour(colour);
    }
    void setOwnerEnabled(int ownerCode, bool enabled, bool focus) override
    {
        QWidget *window = WaitOwnerWindows::Window(ownerCode);
        if (!window)
            return;
        window->setEnabled(enabled);
        if (enabled && focus) {
            window->activateWindow();
            window->setFocus();
        }
    }
    void setBusyPointer(bool busy) override
    {
        if (busy) {
            if (QGuiApplication::overrideCursor())
                QGuiApplication::changeOverrideCursor(Qt::WaitCursor);
            else
                QGuiApplication::setOverrideCursor(Qt::WaitCursor);
        } else {
            while (QGuiApplication::overrideCursor())
                QGuiApplication::restoreOverrideCursor();
        }
    }
    void repaintNow() override
    {
        if (shownWindow)
            shownWindow->repaint();
    }
};

} // namespace

void InstallWaitWindow()
{
    static WaitWindowDisplay display;
    WaitDisplay::install(&display);
}

frmWait *CurrentWaitWindow()
{
    return shownWindow;
}
