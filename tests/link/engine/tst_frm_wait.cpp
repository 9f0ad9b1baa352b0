// The wait window itself, offscreen: texts (a progress replacing the message
// included), Cancel, the phone picture, the animation, the LED, the owner
// window and the pointer.

#include "core/model_tables.h"
#include "core/string_table.h"
#include "link/link_state.h"
#include "link/ui/frm_wait.h"
#include "link/wait_window.h"

#include <QApplication>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QTest>

class tst_frm_wait : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void showsTheMessageAndDisablesTheOwner();
    void cancelButton();
    void animationRestartsWithEveryShowWait();
    void ledFollowsTheModuleSide();
    void noPictureForAnUnsupportedModel();
    void composerGetsNoFocusBack();
    void progressReplacesTheMessage();

private:
    QWidget *mainWindow = nullptr;
    QWidget *composer = nullptr;
};

void tst_frm_wait::initTestCase()
{
    InstallWaitWindow();
}

void tst_frm_wait::init()
{
    LinkState::resetForTests();
    WaitWindow::resetForTests();
    ModelTables::resetForTests();
    LangBase = StringTable::BaseOf(StringTable::English);
    PhoneModel = 5;
    mainWindow = new QWidget;
    mainWindow->resize(400, 300);
    mainWindow->show();
    composer = new QWidget;
    composer->show();
    WaitOwnerWindows::Register(0, mainWindow);
    WaitOwnerWindows::Register(1, composer);
}

void tst_frm_wait::cleanup()
{
    Modulo1::HideWait();
    delete mainWindow;
    delete composer;
}

void tst_frm_wait::showsTheMessageAndDisablesTheOwner()
{
    Modulo1::ShowWait(QStringLiteral("kaboom"), false);
    frmWait *w = CurrentWaitWindow();
    QVERIFY(w);
    QVERIFY(w->isVisible());
    QCOMPARE(w->labCosa->text(), QStringLiteral("Communication with phone..."));
    QCOMPARE(w->Label1->text(), QStringLiteral("Please wait..."));
    QVERIFY(!w->pAnnulla->isVisible());
    QVERIFY(!mainWindow->isEnabled());
    QVERIFY(QApplication::overrideCursor());
    QCOMPARE(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
    QVERIFY(w->ImgCell->isVisible());
    QCOMPARE(w->ImgCell->model(), 5);

    Modulo1::HideWait();
    QVERIFY(!CurrentWaitWindow());
    QVERIFY(mainWindow->isEnabled());
    QVERIFY(!QApplication::overrideCursor());
}

void tst_frm_wait::cancelButton()
{
    Modulo1::ShowWait(QStringLiteral("Reading SIM phonebook..."), true);
    frmWait *w = CurrentWaitWindow();
    QVERIFY(w);
    QVERIFY(w->pAnnulla->isVisible());
    QCOMPARE(w->pAnnulla->text(), Txt(523));
    // Below "Please wait...", centred.
    QVERIFY(w->pAnnulla->y() > w->Label1->y());
    QVERIFY(qAbs(w->pAnnulla->geometry().center().x() - w->rect().center().x()) <= 2);
    QTest::mouseClick(w->pAnnulla, Qt::LeftButton);
    QVERIFY(AbortRequested);
    QCOMPARE(CurrentWaitWindow(), w);
    QVERIFY(w->isVisible());
}

void tst_frm_wait::animationRestartsWithEveryShowWait()
{
    Modulo1::ShowWait(QStringLiteral("one"), false);
    frmWait *first = CurrentWaitWindow();
    QCOMPARE(first->picAnim->frame(), 0);
    first->Timer1_Timer();
    QCOMPARE(first->picAnim->frame(), 1); // frames run 1, 2, ... 9, 0
    for (int i = 0; i < 9; ++i)
        first->Timer1_Timer();
    QCOMPARE(first->picAnim->frame(), 0);
    QCOMPARE(first->Timer1.interval(), 150);
    QVERIFY(first->Timer1.isActive());

    QPointer<frmWait> old = first;
    Modulo1::ShowWait(QStringLiteral("two"), false);
    frmWait *second = CurrentWaitWindow();
    QVERIFY(second != first);
    QCOMPARE(second->picAnim->frame(), 0);
    QCOMPARE(second->labCosa->text(), QStringLiteral("two"));
    QTRY_VERIFY(old.isNull()); // one wait window
}

void tst_frm_wait::ledFollowsTheModuleSide()
{
    Modulo1::ShowWait(QStringLiteral("kaboom"), false);
    frmWait *w = CurrentWaitWindow();
    QCOMPARE(w->ledColour(), WaitWindow::LedRed);
    WaitWindow::FlashLED();
    QCOMPARE(w->ledColour(), WaitWindow::LedDarkBlue);
    QCOMPARE(w->picLeds->palette().color(QPalette::Window), QColor(0, 0, 153));
    WaitWindow::FlashLED();
    // The second flash within the same instant shows a moment later.
    QTRY_COMPARE(w->picLeds->palette().color(QPalette::Window), QColor(255, 107, 9));
}

void tst_frm_wait::noPictureForAnUnsupportedModel()
{
    PhoneModel = ModelNotSupported;
    Modulo1::ShowWait(QStringLiteral("kaboom"), false);
    frmWait *w = CurrentWaitWindow();
    QVERIFY(!w->ImgCell->isVisible());
    QVERIFY(w->picAnim->isVisible());
    const QImage shot = w->grab().toImage();
    QVERIFY(!shot.isNull());
}

void tst_frm_wait::composerGetsNoFocusBack()
{
    WaitOwner = 1;
    Modulo1::ShowWait(QStringLiteral("Sending..."), false);
    QVERIFY(!composer->isEnabled());
    QVERIFY(mainWindow->isEnabled());
    Modulo1::HideWait();
    QVERIFY(composer->isEnabled());
    WaitOwner = 4; // a window that names none: nothing is disabled
    Modulo1::ShowWait(QStringLiteral("Printing..."), false);
    QVERIFY(mainWindow->isEnabled());
    QVERIFY(composer->isEnabled());
}

void tst_frm_wait::progressReplacesTheMessage()
{
    Modulo1::ShowWait(Txt(369), false);
    Modulo1::SetWaitMessage(Txt(369) + QStringLiteral(" [150/150]"));
    frmWait *w = CurrentWaitWindow();
    QVERIFY(w);
    QCOMPARE(w->labCosa->text(), QStringLiteral("Getting Messages [150/150]"));
    QCOMPARE(WaitWindow::Message(), QStringLiteral("Getting Messages [150/150]"));
    // The progress wraps, and the window grows to show all of it.
    const QRect needed = w->labCosa->fontMetrics().boundingRect(w->labCosa->contentsRect(), Qt::AlignCenter | Qt::TextWordWrap, w->labCosa->text());
    QVERIFY(w->labCosa->contentsRect().contains(needed));
    // Without a wait window shown it is nothing.
    Modulo1::HideWait();
    Modulo1::SetWaitMessage(QStringLiteral("late"));
    QVERIFY(!CurrentWaitWindow());
    QVERIFY(!WaitWindow::IsShown());
}

QTEST_MAIN(tst_frm_wait)
#include "tst_frm_wait.moc"
