// Window services and the window-side prompts, offscreen.
#include "core/ui/desktop_windows.h"
#include "platform/ui/sound_player.h"
#include "platform/ui/widget_prompts.h"

#include <QApplication>
#include <QDateEdit>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QTemporaryDir>
#include <QDialog>
#include <QGuiApplication>
#include <QVBoxLayout>
#include <QElapsedTimer>
#include <QFontDatabase>
#include <QPushButton>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QScreen>
#include <QTest>
#include <QTextEdit>
#include <QTimer>

namespace {

// Presses a button of the next modal message box once it is shown.
void pressInNextBox(QMessageBox::StandardButton button)
{
    // The timer is armed before the box exists and fires inside the box's own event loop. If no
    // message box is modal yet it arms itself again, so it keeps polling until one appears; a test
    // that never opens a box would leave it polling. The button is captured by value because this
    // function has returned by then.
    QTimer::singleShot(0, [button] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (!box) {
            pressInNextBox(button);
            return;
        }
        // NoButton stands for closing the box without pressing anything, which reject() imitates.
        if (button == QMessageBox::NoButton)
            box->reject();
        else
            box->button(button)->click();
    });
}

} // namespace

// Checks real widgets: where windows are placed, their flags and selections, and the answers from
// modal dialogs. The dialog calls block until the dialog closes, so those tests arm a timer first
// and let it act as the user from within the dialog's event loop. The last test installs the
// window-side services globally and takes them out again.
class tst_DesktopWindows : public QObject
{
    Q_OBJECT

private slots:
    void centerOverParent()
    {
        QWidget parent;
        parent.setGeometry(100, 80, 600, 400);
        QWidget form;
        form.resize(200, 100);
        Modulo1::CenterForm(&form, &parent);
        // Without frame margins the parent spans x 100 to 699 and y 80 to 479, so its centre is
        // (399, 279); the 200 by 100 form must land at (300, 230) to share it.
        const QRect p = parent.frameGeometry();
        const QRect f = form.frameGeometry();
        QCOMPARE(f.center().x(), p.center().x());
        QCOMPARE(f.center().y(), p.center().y());
    }

    void centerOnScreen()
    {
        QWidget form;
        form.resize(300, 200);
        Modulo1::CenterForm(&form);
        const QRect screen = form.screen()->geometry();
        // One pixel of slack allows for rounding when an odd difference is halved.
        QVERIFY(qAbs(form.frameGeometry().center().x() - screen.center().x()) <= 1);
        QVERIFY(qAbs(form.frameGeometry().center().y() - screen.center().y()) <= 1);
    }

    // A parent near an edge of the screen, or a window larger than the
    // screen: the window stays inside the screen's free area.
    void centreStaysOnTheScreen_data()
    {
        QTest::addColumn<QRect>("parent");
        QTest::addColumn<QSize>("form");
        QTest::newRow("parent off the left edge") << QRect(-150, 10, 100, 100) << QSize(400, 300);
        // The rectangle at (0, 0) is only a marker: the screen size is not written into the table,
        // so the test body moves this parent to the real corner. Other rows must not start at (0,
        // 0).
        QTest::newRow("parent at the bottom right") << QRect(0, 0, 100, 100) << QSize(400, 300);
        QTest::newRow("larger than the screen") << QRect(100, 100, 300, 200) << QSize(5000, 4000);
    }
    void centreStaysOnTheScreen()
    {
        QFETCH(QRect, parent);
        QFETCH(QSize, form);
        const QRect free = QGuiApplication::primaryScreen()->availableGeometry();
        // Puts the parent's corner 60 pixels past the free area both ways, so plain centring would
        // push the 400 by 300 window over the edge.
        if (parent.topLeft() == QPoint(0, 0))
            parent.moveBottomRight(free.bottomRight() + QPoint(60, 60));
        QWidget owner;
        owner.setGeometry(parent);
        QWidget window;
        window.resize(form);
        Modulo1::CenterForm(&window, &owner);
        const QRect placed = window.frameGeometry();
        QVERIFY2(placed.left() >= free.left() && placed.top() >= free.top(), qPrintable(QString::number(placed.x())));
        // A window that fits must lie wholly inside the free area. One wider than the screen
        // cannot, so it is pinned to the top left, where its title and first fields stay
        // reachable.
        if (form.width() <= free.width())
            QVERIFY(placed.right() <= free.right() && placed.bottom() <= free.bottom());
        else
            QCOMPARE(placed.topLeft(), free.topLeft());
    }

    // A dialog not shown yet gets its size from its layout when shown; it
    // is centred at that size, not at the size it had before.
    void centredAtTheSizeItIsShownWith()
    {
        QWidget owner;
        owner.setGeometry(100, 100, 800, 600);
        QDialog dialog;
        auto *layout = new QVBoxLayout(&dialog);
        auto *field = new QLineEdit(&dialog);
        // Makes the layout ask for at least 420 by 260, a size the dialog takes on only when it is
        // shown.
        field->setMinimumSize(420, 260);
        layout->addWidget(field);
        // Called before show() on purpose: a position worked out only from the size at this moment
        // would be off centre once the layout has grown the dialog.
        Modulo1::CenterForm(&dialog, &owner);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        QVERIFY(qAbs(dialog.frameGeometry().center().x() - owner.frameGeometry().center().x()) <= 1);
        QVERIFY(qAbs(dialog.frameGeometry().center().y() - owner.frameGeometry().center().y()) <= 1);
    }

    // An opener that places the window itself after centring it keeps
    // that place when the window shows.
    void aPlaceGivenAfterCentringIsKept()
    {
        QWidget owner;
        owner.setGeometry(100, 100, 800, 600);
        QDialog dialog;
        dialog.resize(200, 100);
        Modulo1::CenterForm(&dialog, &owner);
        // Centring would give about (400, 350), far enough from (130, 140) that a second centring
        // at show time could not go unnoticed.
        dialog.move(130, 140);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        QCOMPARE(dialog.pos(), QPoint(130, 140));
    }

    void topMostKeepsPlaceAndSize()
    {
        QWidget form;
        form.setGeometry(50, 60, 320, 240);
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        const QRect before = form.geometry();
        Modulo1::SetTopMost(&form);
        // Changing window flags in Qt hides the widget, so a window that was visible has to be
        // shown again; that is why visibility is checked after each switch.
        QVERIFY(form.windowFlags() & Qt::WindowStaysOnTopHint);
        QVERIFY(form.isVisible());
        QCOMPARE(form.geometry().size(), before.size());
        Modulo1::ClearTopMost(&form);
        QVERIFY(!(form.windowFlags() & Qt::WindowStaysOnTopHint));
        QVERIFY(form.isVisible());
        QCOMPARE(form.geometry().size(), before.size());
        Modulo1::SetTopMost(nullptr); // no window: nothing happens
    }

    void topMostOfAHiddenWindowStaysHidden()
    {
        QWidget form;
        Modulo1::SetTopMost(&form);
        // The counterpart of the test above: showing the window again is right only if it was
        // visible before.
        QVERIFY(!form.isVisible());
    }

    void selectAllText()
    {
        QLineEdit line(QStringLiteral("12:30"));
        // Starts with the cursor in the middle, so a selection that ran from the cursor to the end
        // would give ":30" and fail.
        line.setCursorPosition(2);
        Modulo1::SelectAllText(&line);
        QCOMPARE(line.selectedText(), QStringLiteral("12:30"));
        QTextEdit text;
        text.setPlainText(QStringLiteral("Meeting\nRoom 4"));
        Modulo1::SelectAllText(&text);
        // QTextCursor reports a paragraph break as U+2029 instead of a newline.
        QCOMPARE(text.textCursor().selectedText(), QStringLiteral("Meeting\u2029Room 4"));
        QDateEdit date(QDate(2005, 12, 31));
        Modulo1::SelectAllText(&date); // a date field: no crash
        Modulo1::SelectAllText(nullptr);
    }

    void fontTestIsExact()
    {
        // Which fonts exist depends on the machine; the answer must match an
        // exact, case-sensitive lookup.
        QCOMPARE(Modulo1::HasFont(), QFontDatabase::families().contains(QStringLiteral("Wingdings 2")));
    }

    // Each row gives the button set, the button to press and the expected answer, as ints that the
    // test casts back. The two "closed" rows fix what dismissing the box means: No where there is
    // no Cancel, otherwise Cancel.
    void messageBoxAnswers_data()
    {
        QTest::addColumn<int>("buttons");
        QTest::addColumn<int>("press");
        QTest::addColumn<int>("answer");
        using B = Prompts::Buttons;
        QTest::newRow("ok") << int(B::Ok) << int(QMessageBox::Ok) << int(Prompts::Ok);
        QTest::newRow("cancel") << int(B::OkCancel) << int(QMessageBox::Cancel) << int(Prompts::Cancel);
        QTest::newRow("yes") << int(B::YesNo) << int(QMessageBox::Yes) << int(Prompts::Yes);
        QTest::newRow("no") << int(B::YesNoCancel) << int(QMessageBox::No) << int(Prompts::No);
        QTest::newRow("retry") << int(B::RetryCancel) << int(QMessageBox::Retry) << int(Prompts::Retry);
        QTest::newRow("ignore") << int(B::AbortRetryIgnore) << int(QMessageBox::Ignore) << int(Prompts::Ignore);
        QTest::newRow("closed yes/no") << int(B::YesNo) << int(QMessageBox::NoButton) << int(Prompts::No);
        QTest::newRow("closed ok/cancel") << int(B::OkCancel) << int(QMessageBox::NoButton) << int(Prompts::Cancel);
    }
    void messageBoxAnswers()
    {
        QFETCH(int, buttons);
        QFETCH(int, press);
        QFETCH(int, answer);
        PlatformUi::WidgetPrompts prompts;
        // Has to come before messageBox(), which does not return until a button is pressed.
        pressInNextBox(QMessageBox::StandardButton(press));
        const Prompts::Answer got = prompts.messageBox(QStringLiteral("Delete?"), Prompts::Buttons(buttons),
                                                       Prompts::Icon::Question, QStringLiteral("Marenta S45"));
        QCOMPARE(int(got), answer);
    }

    void inputBoxCancelled()
    {
        PlatformUi::WidgetPrompts prompts;
        // Fires while inputBox() is blocking and cancels the dialog from inside its event loop.
        QTimer::singleShot(50, [] {
            if (auto *dialog = qobject_cast<QInputDialog *>(QApplication::activeModalWidget()))
                dialog->reject();
        });
        // Starts as true so that the check below proves the cancel really cleared it. The returned
        // text must be empty too, not the suggested "Family".
        bool ok = true;
        QCOMPARE(prompts.inputBox(QStringLiteral("Name"), QStringLiteral("Group"), QStringLiteral("Family"), &ok), QString());
        QVERIFY(!ok);
    }

    // The vCard exchange form's chooser: a folder typed (or selected) and
    // confirmed is the choice, as a ".vcf" file is; a plain file chooser
    // opens the folder instead; Cancel chooses nothing.
    void fileOrFolderChooser_data()
    {
        QTest::addColumn<bool>("folderToo");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("chosen"); // relative to the folder; "-" for none
        QTest::newRow("a folder") << true << "cards" << "cards";
        QTest::newRow("a file") << true << "book.vcf" << "book.vcf";
        // Empty text tells the test body to press Cancel instead of typing.
        QTest::newRow("cancelled") << true << "" << "-";
        QTest::newRow("a file chooser opens the folder") << false << "cards" << "-";
    }
    void fileOrFolderChooser()
    {
        QFETCH(bool, folderToo);
        QFETCH(QString, typed);
        QFETCH(QString, chosen);
        QTemporaryDir dir;
        QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("cards")));
        QFile book(dir.filePath(QStringLiteral("book.vcf")));
        QVERIFY(book.open(QIODevice::WriteOnly));
        book.close();
        PlatformUi::WidgetPrompts prompts;
        QString openedFolder;
        // Runs once chooseFile() below has started its event loop. The captures by reference hold
        // because that call blocks while the locals are still alive.
        QTimer::singleShot(0, [&] {
            // Keeps processing events until the dialog is modal, as the timer may fire before it
            // is up.
            QTRY_VERIFY(qobject_cast<QFileDialog *>(QApplication::activeModalWidget()));
            auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
            // These object names belong to the children of Qt's own file dialog; a native system
            // dialog would not have them, and the check below would fail.
            auto *buttons = dialog->findChild<QDialogButtonBox *>(QStringLiteral("buttonBox"));
            auto *name = dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
            QVERIFY(buttons && name);
            if (typed.isEmpty()) {
                QTest::mouseClick(buttons->button(QDialogButtonBox::Cancel), Qt::LeftButton);
                return;
            }
            QTest::keyClicks(name, typed);
            if (folderToo && typed == u"cards") {
                // For a look: the chooser with a folder about to be chosen.
                const QString shots = qEnvironmentVariable("MARENTIX_SHOT_DIR", QDir::tempPath());
                // The picture is a by-product and its result is not checked; it goes to the
                // temporary folder unless the environment variable names another.
                dialog->grab().save(QDir(shots).filePath(QStringLiteral("file-or-folder-chooser-en.png")));
            }
            QTest::mouseClick(buttons->button(QDialogButtonBox::Open), Qt::LeftButton);
            // Still visible after Open means the dialog entered the folder instead of accepting
            // it. The folder is noted and the dialog rejected, since chooseFile() would otherwise
            // never return.
            if (dialog->isVisible()) {
                openedFolder = dialog->directory().absolutePath();
                dialog->reject();
            }
        });
        Prompts::FileRequest request;
        request.title = QStringLiteral("Import phonebook");
        request.start = dir.path();
        request.filter = QStringLiteral("Business cards (vCard) (*.vcf)");
        request.folderToo = folderToo;
        const Prompts::FileChoice choice = prompts.chooseFile(request);
        // "-" stands for an empty path, the result of both a cancel and the rejected plain
        // chooser; other rows are resolved against the temporary folder.
        QCOMPARE(choice.path, chosen == u"-" ? QString() : QDir(dir.path()).filePath(chosen));
        if (!folderToo)
            QCOMPARE(openedFolder, QDir(dir.path()).filePath(QStringLiteral("cards")));
    }

    void installMakesThemCurrent()
    {
        PlatformUi::install();
        // The casts check the concrete type behind each interface, so installing some other
        // implementation would fail here.
        QVERIFY(dynamic_cast<PlatformUi::WidgetPrompts *>(&Prompts::current()));
        QVERIFY(dynamic_cast<PlatformUi::DesktopLauncher *>(&DesktopServices::current()));
        QVERIFY(dynamic_cast<PlatformUi::SoundPlayer *>(&Sound::current()));
        // Without an audio device playing falls back to the beep: no error, no wait.
        QElapsedTimer t;
        t.start();
        Sound::current().play(QStringLiteral("/nonexistent/ok.wav"));
        QVERIFY(t.elapsed() < 2000);
        // Takes the three services out again, since they are global and would otherwise outlive
        // this test.
        Prompts::install(nullptr);
        DesktopServices::install(nullptr);
        Sound::install(nullptr);
    }
};

// The widgets need a full QApplication, unlike the services tests, which manage without a GUI.
QTEST_MAIN(tst_DesktopWindows)
#include "tst_desktop_windows.moc"
