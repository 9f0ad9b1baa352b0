// The wait window itself, offscreen: texts (a progress replacing the message
// included, and the longest texts of each language held whole), Cancel, the
// phone picture, the animation, the LED, the owner window and the pointer.
// Cancel is given as a user gives it, through the window system, also while
// the operation runs inside a modal window. Screenshots of the longest
// texts go to MARENTIX_SHOT_DIR (or the test's program folder).

#include "core/model_tables.h"
#include "core/string_table.h"
#include "link/link_state.h"
#include "link/ui/frm_wait.h"
#include "link/wait_window.h"
#include "user_clicks.h"
#include "window_shots.h"

#include <QApplication>
#include <QDialog>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTimer>

class tst_frm_wait : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void showsTheMessageAndDisablesTheOwner();
    void cancelButton();
    void cancelTakenFromEveryWindow_data();
    void cancelTakenFromEveryWindow();
    void escapeWithoutCancelDoesNothing();
    void animationRestartsWithEveryShowWait();
    void ledFollowsTheModuleSide();
    void noPictureForAnUnsupportedModel();
    void composerGetsNoFocusBack();
    void progressReplacesTheMessage();
    void longestTextsHeldWhole_data();
    void longestTextsHeldWhole();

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
    TestSupport::clickThroughWindow(w->pAnnulla);
    QVERIFY(AbortRequested);
    QCOMPARE(CurrentWaitWindow(), w);
    QVERIFY(w->isVisible());
}

void tst_frm_wait::cancelTakenFromEveryWindow_data()
{
    // 0 the main window; 1 a dialog run modally (exec); 2 an
    // application-modal window; 3 a window-modal editor
    QTest::addColumn<int>("over");
    QTest::addColumn<int>("owner");
    QTest::addColumn<int>("by");
    const QList<TestSupport::CancelBy> ways{TestSupport::CancelBy::Mouse, TestSupport::CancelBy::Escape,
                                            TestSupport::CancelBy::AltKey, TestSupport::CancelBy::Space};
    for (const TestSupport::CancelBy by : ways) {
        QTest::addRow("main window, %s", TestSupport::nameOf(by)) << 0 << 0 << int(by);
        // The phonebook sending dialog, the wait window's owner.
        QTest::addRow("modal dialog, its own wait, %s", TestSupport::nameOf(by)) << 1 << 6 << int(by);
        // An import window, which names no owner.
        QTest::addRow("application-modal window, %s", TestSupport::nameOf(by)) << 2 << 7 << int(by);
        QTest::addRow("window-modal editor, %s", TestSupport::nameOf(by)) << 3 << 0 << int(by);
    }
}

// The operation runs inside the modal loop of the window it was started
// from (as a dialog's OK runs it): the wait window is the window the user
// reaches, has the keyboard, and takes Cancel each way a user gives it.
void tst_frm_wait::cancelTakenFromEveryWindow()
{
    QFETCH(int, over);
    QFETCH(int, owner);
    QFETCH(int, by);
    QDialog dialog(mainWindow);
    if (over == 2)
        dialog.setWindowModality(Qt::ApplicationModal);
    else if (over == 3)
        dialog.setWindowModality(Qt::WindowModal);
    WaitOwnerWindows::Register(6, &dialog);
    WaitOwner = owner;

    TestSupport::ModalBlocks blocks;
    bool reachable = false;
    bool hasKeyboard = false;
    bool cancelled = false;
    bool ownerDisabled = false;
    bool stays = false;
    const auto operation = [&] {
        Modulo1::ShowWait(QStringLiteral("Putting Phonebook"), true);
        frmWait *w = CurrentWaitWindow();
        if (!w)
            return;
        ownerDisabled = !WaitOwnerWindows::Window(owner) || !WaitOwnerWindows::Window(owner)->isEnabled();
        reachable = !blocks.blocked(w);
        // The user sees it come and presses a key.
        hasKeyboard = QTest::qWaitForWindowActive(w) && QGuiApplication::focusWindow() == w->windowHandle() && w->pAnnulla->hasFocus();
        TestSupport::giveCancel(w, TestSupport::CancelBy(by));
        // The Alt key shows the button pressed for a moment first.
        cancelled = QTest::qWaitFor([] { return WaitWindow::CancelPressed(); }, 1000);
        stays = CurrentWaitWindow() == w && w->isVisible();
        Modulo1::HideWait();
    };
    if (over == 0) {
        operation();
    } else {
        QTimer::singleShot(0, &dialog, [&] {
            operation();
            dialog.accept();
        });
        if (over >= 2)
            dialog.show();
        dialog.exec();
    }
    QVERIFY(ownerDisabled);
    QVERIFY2(cancelled, "Cancel did not reach the wait window");
    QVERIFY(AbortRequested);
    QVERIFY(reachable);
    QVERIFY(hasKeyboard);
    // Cancel only asks: the window stays until the operation ends.
    QVERIFY(stays);
    QVERIFY(!CurrentWaitWindow());
    QVERIFY(mainWindow->isEnabled());
    QVERIFY(dialog.isEnabled());
    WaitOwner = 0;
}

// Esc in a wait window that offers no Cancel neither cancels nor closes it.
void tst_frm_wait::escapeWithoutCancelDoesNothing()
{
    Modulo1::ShowWait(QStringLiteral("kaboom"), false);
    frmWait *w = CurrentWaitWindow();
    QVERIFY(w);
    QTest::keyClick(w->windowHandle(), Qt::Key_Escape);
    QTest::qWait(50);
    QVERIFY(!WaitWindow::CancelPressed());
    QVERIFY(!AbortRequested);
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
    // The old window goes from the screen at once.
    QVERIFY(old.isNull() || !old->isVisible());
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

namespace {

// The longest text of the string table in `language`: no message the
// window is given is longer.
QString longestText(StringTable::Language language)
{
    QString longest;
    for (int key : StringTable::Keys()) {
        const QString text = StringTable::Text(key, language);
        if (text.size() > longest.size())
            longest = text;
    }
    return longest;
}

// The rectangle of `child` in `window`'s coordinates.
QRect placeIn(const QWidget *window, const QWidget *child)
{
    return QRect(child->mapTo(window, QPoint(0, 0)), child->size());
}

} // namespace

void tst_frm_wait::longestTextsHeldWhole_data()
{
    QTest::addColumn<int>("language");
    QTest::addColumn<int>("key"); // 0: the longest text of the language
    QTest::addColumn<bool>("cancellable");
    QTest::addColumn<QString>("shot");
    const struct {
        StringTable::Language language;
        const char *suffix;
    } languages[] = {{StringTable::Italian, "it"}, {StringTable::English, "en"}, {StringTable::French, "fr"}, {StringTable::German, "de"}};
    for (const auto &l : languages) {
        // "The phone is still busy with the earlier command ...", which
        // comes in place of the window's message, with Cancel.
        QTest::addRow("busy phone, %s", l.suffix) << int(l.language) << 1610 << true << QStringLiteral("wait-busy-%1.png").arg(QLatin1String(l.suffix));
        QTest::addRow("longest, %s", l.suffix) << int(l.language) << 0 << true << QStringLiteral("wait-longest-%1.png").arg(QLatin1String(l.suffix));
        QTest::addRow("longest without Cancel, %s", l.suffix) << int(l.language) << 0 << false << QString();
    }
}

// Every text fits: the message wraps and the window grows to hold all of
// its lines, above the animation with the phone's picture, "Please
// wait..." and Cancel, none of them over another, and the window keeps to
// a width a line is read at. So it does when the message changes while
// the window shows.
void tst_frm_wait::longestTextsHeldWhole()
{
    QFETCH(int, language);
    QFETCH(int, key);
    QFETCH(bool, cancellable);
    QFETCH(QString, shot);
    LangBase = StringTable::BaseOf(language);
    const QString text = key > 0 ? Txt(key) : longestText(StringTable::Language(language));
    QVERIFY(!text.isEmpty());

    Modulo1::ShowWait(Txt(418), cancellable);
    frmWait *w = CurrentWaitWindow();
    QVERIFY(w);
    QVERIFY(QTest::qWaitForWindowExposed(w));
    const QPoint centre = w->frameGeometry().center();
    Modulo1::SetWaitMessage(text);
    QTRY_COMPARE(w->labCosa->text(), text);
    QTest::qWait(20);

    // The message whole, each of its lines.
    const QRect room = w->labCosa->contentsRect();
    const QRect needed = w->labCosa->fontMetrics().boundingRect(room, Qt::AlignCenter | Qt::TextWordWrap, text);
    QVERIFY2(room.contains(needed), qPrintable(QStringLiteral("%1x%2 for %3x%4").arg(room.width()).arg(room.height())
                                                   .arg(needed.width()).arg(needed.height())));
    QVERIFY(w->labCosa->height() >= w->labCosa->heightForWidth(w->labCosa->width()));
    // "Please wait..." and Cancel whole too.
    const QFontMetrics metrics = w->Label1->fontMetrics();
    QVERIFY(w->Label1->contentsRect().width() >= metrics.horizontalAdvance(w->Label1->text()));
    QVERIFY(w->Label1->contentsRect().height() >= metrics.height());
    QCOMPARE(w->pAnnulla->isVisible(), cancellable);
    // One under another, none over another, all in the window.
    QList<const QWidget *> parts{w->labCosa, w->picAnim, w->Label1};
    if (cancellable)
        parts << w->pAnnulla;
    for (qsizetype i = 0; i < parts.size(); ++i) {
        const QRect r = placeIn(w, parts.at(i));
        QVERIFY2(w->rect().contains(r), parts.at(i)->metaObject()->className());
        if (i > 0)
            QVERIFY2(r.top() >= placeIn(w, parts.at(i - 1)).bottom(), parts.at(i)->metaObject()->className());
    }
    // The phone's picture stays on the animation, clear of "Please wait...".
    QVERIFY(placeIn(w, w->picAnim).contains(placeIn(w, w->ImgCell)));
    QVERIFY(!placeIn(w, w->ImgCell).intersects(placeIn(w, w->Label1)));
    // Wider for a long message, to a line read at a glance; grown about
    // where it was.
    QVERIFY(w->width() > w->picAnim->width() + 40);
    QVERIFY(w->width() <= 60 * w->labCosa->fontMetrics().averageCharWidth());
    QVERIFY((w->frameGeometry().center() - centre).manhattanLength() <= 2);

    if (!shot.isEmpty())
        QVERIFY(!TestSupport::saveWindowShot(w, shot).isEmpty());
}

QTEST_MAIN(tst_frm_wait)
#include "tst_frm_wait.moc"
