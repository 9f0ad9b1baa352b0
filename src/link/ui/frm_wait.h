#pragma once
// The wait window frmWait: the operation's message, "Please wait...", the
// connected phone's picture over a running animation (150 ms a frame, ten
// frames), the activity LED, and Cancel when the operation can stop. With
// Cancel it takes the keyboard when it shows: Cancel has the focus, its
// Alt key presses it, and Esc and Space press it from the window's first
// moment, in whichever of the program's windows the window system still
// gives them to. Shown while a modal window is up
// (the operation started from a dialog), it is application-modal itself,
// the one window the user can reach, else modeless.
// Pictures are drawn in code. The module side (link/wait_window.h) drives
// it through the display installed by InstallWaitWindow().
//
// Windows that the wait window disables register themselves under their
// wait-owner code (0 the main window, 1 the SMS composer, ...).

#include "platform/wait_display.h"

#include <QPixmap>
#include <QPointer>
#include <QTimer>
#include <QWidget>

class QFrame;
class QLabel;
class QPushButton;

// The ten frames of the animation, drawn in code.
class WaitAnimation : public QWidget
{
    Q_OBJECT
public:
    explicit WaitAnimation(QWidget *parent = nullptr);
    void setFrame(int frame);
    int frame() const { return current; }
    QSize sizeHint() const override { return QSize(150, 96); }

protected:
    void paintEvent(QPaintEvent *) override;

private:
    static QPixmap drawFrame(int frame, QSize size, qreal ratio);
    int current = 0;
};

// The picture of one phone model, drawn in code: a handset with the model's
// name on its screen. Nothing is drawn for a model outside the table.
class PhonePicture : public QWidget
{
    Q_OBJECT
public:
    explicit PhonePicture(QWidget *parent = nullptr);
    void setModel(int model);
    int model() const { return phoneModel; }
    QSize sizeHint() const override { return QSize(40, 88); }

protected:
    void paintEvent(QPaintEvent *) override;

private:
    static QPixmap drawPhone(int model, QSize size, qreal ratio);
    int phoneModel = 255;
};

class frmWait : public QWidget
{
    Q_OBJECT
public:
    explicit frmWait(QWidget *parent = nullptr);

    // The load handler: texts, size, the Cancel button by WaitCancellable,
    // the current model's picture, centred over the main window.
    void Form_Load();
    void setMessage(const QString &text);
    void setLedColour(WaitDisplay::Rgb colour);
    WaitDisplay::Rgb ledColour() const { return led; }

    QLabel *labCosa = nullptr;
    QLabel *Label1 = nullptr;
    QPushButton *pAnnulla = nullptr;
    WaitAnimation *picAnim = nullptr;
    PhonePicture *ImgCell = nullptr;
    QFrame *picLeds = nullptr;
    QTimer Timer1;

    void pAnnulla_Click();
    void Timer1_Timer();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // The window's size for its message: wider for a long one, up to a
    // line read at a glance, then as tall as the wrapped lines need.
    void fitToMessage();

    bool placed = false;
    quint8 frameCounter = 0;
    WaitDisplay::Rgb led = 0;
};

namespace WaitOwnerWindows {
// Registers the window that a wait-owner code names (nullptr: none); the
// registry holds it weakly, a closed window simply drops out.
void Register(int ownerCode, QWidget *window);
QWidget *Window(int ownerCode);
} // namespace WaitOwnerWindows

// Installs the window-based display of the wait window; the program calls
// it once at start.
void InstallWaitWindow();
// The wait window now shown, or nullptr.
frmWait *CurrentWaitWindow();
