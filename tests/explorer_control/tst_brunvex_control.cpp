// The explorer control as its host sees it: properties and their rules,
// the property bag, the layout of both modes, the captions, the button
// states, and the folder side: listings into entries, tree nodes and keys,
// reloading (the whole subtree goes), the rows of a folder with their order,
// filter, size and date texts, opening folders by path, from the tree and
// from the list, and Reset. The host answers from a local folder.

#include "brunvex_test.h"

#include <QAbstractItemModel>
#include <QAction>
#include <QFrame>
#include <QHeaderView>
#include <QTreeView>
#include <QTreeWidget>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

namespace {

// The captions are separated by bars and matched by position. The fifth field is empty and sits
// between the four folder captions and the five file captions; without it each file caption would
// move one place forward.
const QString kTips = QStringLiteral("Refresh|Reload changed files|New folder|Delete folder||Open file with registered "
                                     "application|Rename file|Delete file|Copy file from Flexmemory to computer|Copy "
                                     "file from computer to Flexmemory");
// One caption for each visible column of the report. The captions test passes a single caption
// instead and expects the columns left without one to be hidden.
const QString kCols = QStringLiteral("File|Size|Date");

// A row line reads key, name, size, date with bars between them. Taking field 0 keeps the row
// order, so an index into the result is also an index into the rows.
QStringList keysOf(const QStringList &rowLines)
{
    QStringList keys;
    for (const QString &line : rowLines)
        keys << line.section(u'|', 0, 0);
    return keys;
}

// Takes field 1 of each row line: a line ending in "|A.JPG|4 KB|15/03/2005 15.10" gives "A.JPG".
// The order and any duplicates stay, which the tests on sorting and repeated loads rely on.
QStringList namesOf(const QStringList &rowLines)
{
    QStringList names;
    for (const QString &line : rowLines)
        names << line.section(u'|', 1, 1);
    return names;
}

} // namespace

// Tests build their own hosts, so entries, tree nodes and the event log start afresh for each. The
// folder behind phone_ is shared by all tests, so a test that adds a file there has to take it
// away again.
class tst_brunvex_control : public QObject
{
    Q_OBJECT

    QTemporaryDir phone_;

    // A host over the standard phone, captions set, in `mode`.
    std::unique_ptr<FolderHost> host(Brunvex::VisMode mode = Brunvex::modeTreeList)
    {
        // The host comes back even when its control could not be created. BV is null then, so a
        // test has to check it before the first use; the error member holds the text to print.
        auto h = std::make_unique<FolderHost>(phone_.path());
        if (!h->BV)
            return h;
        QString tips = kTips, cols = kCols;
        h->BV->InitLang(tips, cols);
        h->BV->setMode(mode);
        // Host and control get the same size by hand. The mouse tests click at the centre of item
        // rectangles, which has to lie inside a viewport large enough to show the item.
        h->resize(800, 500);
        h->BV->widget()->resize(800, 500);
        return h;
    }

private slots:
    // Qt Test runs this before the other tests and runs none of them if it fails. The folder has
    // to be filled and the library chosen here, before the first host is built.
    void initTestCase()
    {
        QVERIFY(phone_.isValid());
        BrunvexTest::makePhone(phone_.path());
        BrunvexTest::useBuiltLibrary();
    }

    // Both setters can be called but have no effect: the values still come from the last
    // ChangeDir. For "/a" the path is "/a" and the folder is its last part, "a".
    void currentPathAndFolderIgnoreWrites()
    {
        auto h = host();
        QVERIFY2(h->BV, qPrintable(h->error));
        QString path = QStringLiteral("/a");
        h->BV->ChangeDir(path);
        h->BV->setCurrentPath(QStringLiteral("/elsewhere"));
        h->BV->setCurrentFolder(QStringLiteral("elsewhere"));
        QCOMPARE(h->BV->CurrentPath(), QStringLiteral("/a"));
        QCOMPARE(h->BV->CurrentFolder(), QStringLiteral("a"));
    }

    // The stored form loses its outer blanks and ends with a comma unless it is empty: " gif,jpg "
    // becomes "gif,jpg" and then "gif,jpg,". A comma already there is not doubled, and blanks
    // after an inner comma stay.
    void fileTypes_data()
    {
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("stored");
        QTest::newRow("two with blanks") << " gif,jpg " << "gif,jpg,";
        QTest::newRow("empty") << "" << "";
        QTest::newRow("blanks only") << "   " << "";
        QTest::newRow("ends with comma") << "gif,jpg," << "gif,jpg,";
        QTest::newRow("inner blanks stay") << "gif, jpg" << "gif, jpg,";
    }
    // Runs once for each data row. The spy is set up before the write, and exactly one signal is
    // expected even in the row that writes an empty list over the empty list a new control starts
    // with.
    void fileTypes()
    {
        QFETCH(QString, value);
        QFETCH(QString, stored);
        auto h = host();
        QVERIFY(h->BV);
        QSignalSpy changed(h->BV->object(), SIGNAL(PropertyChanged(QString)));
        h->BV->setFileTypes(value);
        QCOMPARE(h->BV->FileTypes(), stored);
        QCOMPARE(changed.count(), 1);
    }

    // The separator is added only where it is missing, so writing back a value that was read does
    // not lengthen it. An empty path becomes "/", not an empty string.
    void pathPropertiesEndWithTheSeparator()
    {
        auto h = host();
        QVERIFY(h->BV);
        h->BV->setCachePath(QStringLiteral("/x/cache"));
        QCOMPARE(h->BV->CachePath(), QStringLiteral("/x/cache/"));
        h->BV->setCachePath(QStringLiteral("/x/cache/"));
        QCOMPARE(h->BV->CachePath(), QStringLiteral("/x/cache/"));
        h->BV->setCachePath(QString());
        QCOMPARE(h->BV->CachePath(), QStringLiteral("/"));
        h->BV->setTempPath(QStringLiteral("/x/tmp"));
        QCOMPARE(h->BV->TempPath(), QStringLiteral("/x/tmp/"));
        h->BV->setTempPath(QString());
        QCOMPARE(h->BV->TempPath(), QStringLiteral("/"));
        h->BV->setCache(true);
        QVERIFY(h->BV->Cache());
    }

    // Covers three states in turn: a new control, one that read an empty bag, and one that read a
    // full bag. The order matters, because each step starts from what the step before it left.
    void thePropertyBag()
    {
        FolderHost fresh(phone_.path());
        QVERIFY(fresh.BV);
        QCOMPARE(fresh.BV->Mode(), Brunvex::modeListOnly);
        QVERIFY(!fresh.BV->Cache());
        QCOMPARE(fresh.BV->FileTypes(), QString());

        // Reading an empty bag is not without effect: a missing Mode reads as modeTreeList, while
        // a new control starts in modeListOnly. Cache stays false either way.
        fresh.BV->ReadProperties({});
        QCOMPARE(fresh.BV->Mode(), Brunvex::modeTreeList);
        QVERIFY(!fresh.BV->Cache());

        fresh.BV->ReadProperties({{"FileTypes", " gif"}, {"Cache", true}, {"Mode", 0}});
        QCOMPARE(fresh.BV->FileTypes(), QStringLiteral(" gif,")); // read back as saved: no trimming
        QVERIFY(fresh.BV->Cache());
        QCOMPARE(fresh.BV->Mode(), Brunvex::modeListOnly);

        // A second, untouched host is needed, since the first has already taken values from a bag.
        // All three properties are written even at their starting values, with the mode as the
        // number 0.
        FolderHost other(phone_.path());
        QVariantMap bag;
        other.BV->WriteProperties(bag);
        QCOMPARE(bag, (QVariantMap{{"FileTypes", QString()}, {"Cache", false}, {"Mode", 0}}));
    }

    // The expected positions are given in twips, 1440 to the inch, and turned into pixels with the
    // control's own resolution, so the test holds on screens of different density.
    void layoutOfBothModes()
    {
        auto h = host(Brunvex::modeTreeList);
        QVERIFY(h->BV);
        h->show();
        QWidget *control = h->BV->widget();
        const int dpi = control->logicalDpiX();
        // At 96 dpi, 2925 twips are exactly 195 pixels, and 2995 twips are 199.67, rounded to 200.
        const auto px = [dpi](int twips) { return int(std::lround(twips * dpi / 1440.0)); };
        control->resize(px(8000), px(5000));
        auto *tree = control->findChild<QWidget *>("TreeFolder");
        auto *picTB = control->findChild<QFrame *>("PicTB");
        auto *list = control->findChild<QWidget *>("ListFile");
        QVERIFY(tree && picTB && list);
        QVERIFY(!tree->isHidden());
        QCOMPARE(tree->geometry(), QRect(0, 0, px(2925), control->height()));
        QCOMPARE(picTB->x(), px(2995));
        // One pixel of slack is needed because each length is rounded by itself. At 96 dpi the
        // control is 533 pixels wide and the toolbar starts at 200, which leaves 333, while 5005
        // twips round to 334.
        QVERIFY(qAbs(picTB->width() - px(5005)) <= 1);
        QCOMPARE(list->x(), picTB->x());
        // The list starts 30 twips under the toolbar, which is 2 pixels at 96 dpi. Position,
        // height and gap may each be rounded, hence the slack again.
        QVERIFY(qAbs(list->y() - (picTB->y() + picTB->height() + px(30))) <= 1);
        QCOMPARE(list->width(), picTB->width());
        QVERIFY(qAbs(list->geometry().bottom() - tree->geometry().bottom()) <= 1);

        // Switching the mode lays the control out again at once, with no resize: the tree is
        // hidden and the list takes the whole area.
        h->BV->setMode(Brunvex::modeListOnly);
        QVERIFY(tree->isHidden());
        QCOMPARE(list->geometry(), control->rect());
        QCOMPARE(picTB->x(), px(2995)); // the toolbar stays where it was, behind the list
    }

    void captions()
    {
        auto h = host();
        QVERIFY(h->BV);
        QAbstractItemModel *rows = h->rows();
        QCOMPARE(rows->headerData(0, Qt::Horizontal).toString(), QStringLiteral("File"));
        QCOMPARE(rows->headerData(1, Qt::Horizontal).toString(), QStringLiteral("Size"));
        QCOMPARE(rows->headerData(2, Qt::Horizontal).toString(), QStringLiteral("Date"));
        auto *report = static_cast<QTreeView *>(h->reportView());
        QVERIFY(!report->isColumnHidden(1) && !report->isColumnHidden(2));
        // Column 3 has no caption in either call of InitLang and is expected to stay hidden both
        // times.
        QVERIFY(report->isColumnHidden(3));
        const int dpi = h->BV->widget()->logicalDpiX();
        QCOMPARE(report->columnWidth(0), int(std::lround(3000 * dpi / 1440.0)));

        // A second InitLang replaces the captions on a control already in use. With one caption
        // only column 0 stays visible, so Size and Date, shown a moment ago, have to be hidden
        // again.
        QString tips, cols = QStringLiteral("Datei");
        h->BV->InitLang(tips, cols);
        QCOMPARE(rows->headerData(0, Qt::Horizontal).toString(), QStringLiteral("Datei"));
        QVERIFY(report->isColumnHidden(1) && report->isColumnHidden(2) && report->isColumnHidden(3));
    }

    // The buttons depend on the mode, on the selected tree node and on the selected row. The test
    // goes through these in order, each step starting from the button states the last one left.
    void checkButtons()
    {
        auto h = host(Brunvex::modeListOnly);
        QVERIFY(h->BV);
        const QStringList keys{"pRefresh", "pReadFolder", "pNewFolder", "pDelFolder", "pOpenFile",
                               "pRenameFile", "pDelFile", "pReadFile", "pWriteFile"};
        QString root = QStringLiteral("/");
        h->BV->ChangeDir(root);
        h->BV->CheckButtons();
        for (const QString &key : keys) // list only: nothing changes
            QVERIFY2(h->button(key)->isEnabled(), qPrintable(key));

        h->BV->setMode(Brunvex::modeTreeList);
        // The earlier ChangeDir may have left a node selected. With no selection at all
        // CheckButtons has to switch off the folder buttons as well as the file buttons.
        h->tree()->clearSelection();
        h->BV->CheckButtons();
        for (const QString &key : keys)
            QCOMPARE(h->button(key)->isEnabled(), key == u"pWriteFile"); // never changed

        // CheckButtons is not called by the test from here on: opening a folder and selecting a
        // row have to bring the buttons up to date by themselves.
        h->BV->ChangeDir(root); // shows the root: its node selected, no row yet
        for (const char *key : {"pRefresh", "pReadFolder", "pNewFolder", "pDelFolder"})
            QVERIFY(h->button(key)->isEnabled());
        for (const char *key : {"pOpenFile", "pRenameFile", "pDelFile", "pReadFile"})
            QVERIFY(!h->button(key)->isEnabled());
        QVERIFY(h->selectRow(keysOf(h->rowLines()).first()));
        for (const char *key : {"pOpenFile", "pRenameFile", "pDelFile", "pReadFile"})
            QVERIFY(h->button(key)->isEnabled());
    }

    // Both "/" and an empty path name the root, and LoadFolder writes the empty form back into the
    // caller's variable. A node key is the parent's key, a star and the name, so "ROOT*" and "a"
    // give "ROOT**a".
    void loadingTheRootShowsIt()
    {
        for (const QString &given : {QStringLiteral("/"), QString()}) {
            // Each spelling gets a new host, so the second pass does not find the root already
            // loaded by the first.
            auto h = host();
            QVERIFY(h->BV);
            QString path = given;
            QVariant v = h->listing("/");
            QVERIFY(h->BV->LoadFolder(path, v));
            QCOMPARE(path, QString());
            QCOMPARE(namesOf(h->rowLines()), (QStringList{"A.JPG", "top.mid", "x.jpeg"}));
            QCOMPARE(h->nodeKeys(), (QStringList{"ROOT*", "ROOT**a", "ROOT**Data"}));
            QVERIFY(h->nodeByKey("ROOT*")->isExpanded());
            QVERIFY(h->nodeByKey("ROOT*")->isSelected());
        }
    }

    // Only the tree changes: the subfolder b gets its node under a, and a is opened. The rows
    // still belong to the root, the folder shown before.
    void loadingAnotherFolderShowsNothing()
    {
        auto h = host();
        QString root = QStringLiteral("/");
        h->BV->ChangeDir(root);
        const QStringList before = h->rowLines();
        QString path = QStringLiteral("/a");
        QVariant v = h->listing(path);
        QVERIFY(h->BV->LoadFolder(path, v));
        QCOMPARE(h->rowLines(), before);
        QVERIFY(h->nodeByKey("ROOT**a*b"));
        QCOMPARE(h->nodeByKey("ROOT**a*b")->parent(), h->nodeByKey("ROOT**a"));
        QVERIFY(h->nodeByKey("ROOT**a")->isExpanded());
        QVERIFY(h->log.isEmpty() || !h->log.last().startsWith(u"FolderExpand")); // expanded by the control itself
    }

    // LoadFolder adds to what is known and does not replace it; ReloadFolder is the call that
    // replaces. Files are not compared with those already there, so README and x.jpg each appear
    // twice, while b is added once.
    void aSecondLoadAddsFilesAgainButNoFolder()
    {
        auto h = host();
        QString path = QStringLiteral("/a");
        h->BV->ChangeDir(path);
        QCOMPARE(namesOf(h->rowLines()), (QStringList{"README", "x.jpg"}));
        QVariant v = h->listing(path);
        QVERIFY(h->BV->LoadFolder(path, v));
        // ChangeDir does not ask for a loaded folder again, so the two copies come from the first
        // visit and the direct LoadFolder.
        h->BV->ChangeDir(path);
        QCOMPARE(namesOf(h->rowLines()), (QStringList{"README", "README", "x.jpg", "x.jpg"}));
        QCOMPARE(h->nodeKeys(h->nodeByKey("ROOT**a")), (QStringList{"ROOT**a", "ROOT**a*b"}));
        // The list mode shows folders as rows too, which proves that b is single among the entries
        // and not only among the tree nodes.
        h->BV->setMode(Brunvex::modeListOnly);
        h->BV->ChangeDir(path);
        QCOMPARE(namesOf(h->rowLines()), (QStringList{"..", "b", "README", "README", "x.jpg", "x.jpg"}));
    }

    void aFolderWithoutNodeCannotTakeSubfolders()
    {
        auto h = host();
        QString path = QStringLiteral("/nowhere");
        // A listing line holds the kind, F or D, then name, size and time. A folder has no size,
        // and the last file has no time.
        QVariant v = BrunvexTest::listingOf({"F|one.txt|1|20050315T1510", "D|sub||20050315T1510", "F|two.txt|1|"});
        QVERIFY(!h->BV->LoadFolder(path, v));
        QVERIFY(!h->nodeByKey("ROOT**nowhere*sub"));
    }

    // Plain character order would put "Data" before "a", because capitals come first; the expected
    // order ignores case. Below the root the first row is ".." with the fixed key "D0".
    void listModeRowsAndOrder()
    {
        auto h = host(Brunvex::modeListOnly);
        QString path = QStringLiteral("/");
        h->BV->ChangeDir(path);
        // Folders first, by name whatever the case, then files; no ".." at the root.
        QCOMPARE(namesOf(h->rowLines()), (QStringList{"a", "Data", "A.JPG", "top.mid", "x.jpeg"}));
        path = QStringLiteral("/a");
        h->BV->ChangeDir(path);
        const QStringList rows = h->rowLines();
        QCOMPARE(namesOf(rows), (QStringList{"..", "b", "README", "x.jpg"}));
        QCOMPARE(keysOf(rows).first(), QStringLiteral("D0"));
        QVERIFY(keysOf(rows).at(1).startsWith(u'D'));
        QVERIFY(keysOf(rows).at(2).startsWith(u'F'));
    }

    // The same folder gives "..", b and two files in list mode. Here the tree shows the folders,
    // so only rows with an F key remain.
    void treeModeShowsOnlyFiles()
    {
        auto h = host(Brunvex::modeTreeList);
        QString path = QStringLiteral("/a");
        h->BV->ChangeDir(path);
        QCOMPARE(namesOf(h->rowLines()), (QStringList{"README", "x.jpg"}));
        for (const QString &key : keysOf(h->rowLines()))
            QVERIFY(key.startsWith(u'F'));
    }

    // A time such as 20050315T1510 is shown as "15/03/2005 15.10", with a dot between hours and
    // minutes. The key is cut off before comparing, so the test does not depend on how keys are
    // numbered.
    void sizeAndDateTexts()
    {
        auto h = host();
        QString path = QStringLiteral("/");
        h->BV->ChangeDir(path);
        QStringList texts;
        for (const QString &line : h->rowLines())
            texts << line.section(u'|', 1);
        QCOMPARE(texts, (QStringList{"A.JPG|4 KB|15/03/2005 15.10", "top.mid|2 KB|15/03/2005 15.10",
                                     "x.jpeg|10 KB|15/03/2005 15.10"}));
        path = QStringLiteral("/a");
        h->BV->ChangeDir(path);
        QCOMPARE(h->rowLines().at(0).section(u'|', 1, 2), QStringLiteral("README|1 KB"));
        QCOMPARE(h->rowLines().at(1).section(u'|', 1, 2), QStringLiteral("x.jpg|2 KB"));
    }

    // The type is compared whole and without regard to case: jpg lets A.JPG through but not
    // x.jpeg. A name without an extension, such as README, passes any filter.
    void theFileFilter()
    {
        auto h = host();
        h->BV->setFileTypes(QStringLiteral("gif,jpg,png,bmp"));
        QString path = QStringLiteral("/");
        h->BV->ChangeDir(path);
        QCOMPARE(namesOf(h->rowLines()), (QStringList{"A.JPG"}));
        path = QStringLiteral("/a");
        h->BV->ChangeDir(path);
        QCOMPARE(namesOf(h->rowLines()), (QStringList{"README", "x.jpg"}));
    }

    // Opening a path loads each missing level from the root down, since a folder needs its
    // parent's node first. Levels already loaded are not asked for again, so the way back to /a
    // logs nothing.
    void changeDirAsksForEveryFolderOnTheWay()
    {
        auto h = host();
        QString path = QStringLiteral("/a/b/c");
        h->BV->ChangeDir(path);
        QCOMPARE(h->log, (QStringList{"FolderLoad /", "FolderLoad /a", "FolderLoad /a/b", "FolderLoad /a/b/c"}));
        QCOMPARE(h->BV->CurrentPath(), QStringLiteral("/a/b/c"));
        QCOMPARE(h->BV->CurrentFolder(), QStringLiteral("c"));
        QCOMPARE(namesOf(h->rowLines()), (QStringList{"deep.txt"}));
        QVERIFY(h->nodeByKey("ROOT**a*b*c")->isSelected());
        h->log.clear();
        path = QStringLiteral("/a/");
        h->BV->ChangeDir(path);
        // ChangeDir writes the cleaned path back: the closing separator of "/a/" is gone from the
        // caller's variable. The root is the exception and stays "/".
        QCOMPARE(path, QStringLiteral("/a"));
        QCOMPARE(h->log, QStringList{});
        QCOMPARE(namesOf(h->rowLines()), (QStringList{"README", "x.jpg"}));
        path = QStringLiteral("/");
        h->BV->ChangeDir(path);
        QCOMPARE(h->BV->CurrentPath(), QStringLiteral("/"));
        QCOMPARE(h->BV->CurrentFolder(), QStringLiteral("/"));
        QVERIFY(h->nodeByKey("ROOT*")->isSelected());
    }

    // Even the missing last part is asked for before the control gives up. It then shows the root
    // from the entries it already has, so no second request for "/" appears in the log.
    void changeDirToAnUnknownFolderShowsTheRoot()
    {
        auto h = host();
        QString path = QStringLiteral("/a/missing");
        h->BV->ChangeDir(path);
        QCOMPARE(h->log, (QStringList{"FolderLoad /", "FolderLoad /a", "FolderLoad /a/missing"}));
        QCOMPARE(h->BV->CurrentPath(), QStringLiteral("/"));
        QCOMPARE(namesOf(h->rowLines()), (QStringList{"A.JPG", "top.mid", "x.jpeg"}));
    }

    void reloadingAFolderReplacesItsWholeSubtree()
    {
        auto h = host();
        QString path = QStringLiteral("/a/b/c");
        h->BV->ChangeDir(path);
        const QString phoneFile = h->localPathOf("/a/b/c/new.txt");
        // The file is made after /a/b/c was listed, so the control cannot know of it. It shows up
        // later only if that folder is really asked for again.
        BrunvexTest::makeFile(phoneFile, 5);
        h->log.clear();
        QVariant v = h->listing("/a");
        // The folder on show, /a/b/c, lies inside the subtree that is dropped, so the view has to
        // move; it lands on the reloaded folder itself.
        QVERIFY(h->BV->ReloadFolder(QStringLiteral("/a"), v));
        QCOMPARE(namesOf(h->rowLines()), (QStringList{"README", "x.jpg"}));
        QVERIFY(h->nodeByKey("ROOT**a*b"));
        QVERIFY(!h->nodeByKey("ROOT**a*b*c")); // the old subtree's nodes went with it
        QVERIFY(h->nodeByKey("ROOT**a")->isSelected());

        // The deeper folders are asked for again, not shown from their old listing.
        path = QStringLiteral("/a/b/c");
        // The root and /a are still loaded, so only the two levels below /a are requested, and
        // new.txt now appears.
        h->BV->ChangeDir(path);
        QCOMPARE(h->log, (QStringList{"FolderLoad /a/b", "FolderLoad /a/b/c"}));
        QCOMPARE(namesOf(h->rowLines()), (QStringList{"deep.txt", "new.txt"}));
        QFile::remove(phoneFile);
    }

    // A folder that was never loaded makes ReloadFolder return false. Nothing may be dropped
    // before that is known, or the root would lose its rows or be requested a second time.
    void reloadingAnUnknownFolderChangesNothing()
    {
        auto h = host();
        QString path = QStringLiteral("/");
        h->BV->ChangeDir(path);
        QVariant v = h->listing("/");
        QVERIFY(!h->BV->ReloadFolder(QStringLiteral("/never"), v));
        path = QStringLiteral("/");
        h->BV->ChangeDir(path);
        QCOMPARE(namesOf(h->rowLines()), (QStringList{"A.JPG", "top.mid", "x.jpeg"}));
        QCOMPARE(h->log, (QStringList{"FolderLoad /"})); // the root kept its entries
    }

    // The event tells the host whether the folder was new: the first click on a gives
    // FolderClickLoad, a click on the loaded folder gives FolderClick. The log is cleared first so
    // that only the clicks count.
    void openingFromTheTree()
    {
        auto h = host();
        h->show();
        // The clicks use item rectangles, which are only dependable once the window is on screen
        // and laid out.
        QVERIFY(QTest::qWaitForWindowExposed(h.get()));
        QString path = QStringLiteral("/");
        h->BV->ChangeDir(path);
        h->log.clear();

        QTreeWidget *tree = h->tree();
        QTreeWidgetItem *a = h->nodeByKey("ROOT**a");
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualItemRect(a).center());
        QCOMPARE(h->log, (QStringList{"FolderClickLoad /a"}));
        QCOMPARE(h->BV->CurrentFolder(), QStringLiteral("a"));
        QCOMPARE(namesOf(h->rowLines()), (QStringList{"README", "x.jpg"}));

        QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualItemRect(a).center());
        QCOMPARE(h->log.last(), QStringLiteral("FolderClick /a"));

        QTreeWidgetItem *root = h->nodeByKey("ROOT*");
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualItemRect(root).center());
        QCOMPARE(h->log.last(), QStringLiteral("FolderClick ")); // the root opened from the tree is ""
        QCOMPARE(h->BV->CurrentPath(), QString());
        QVERIFY(h->selectRow(keysOf(h->rowLines()).at(0)));
        QCOMPARE(h->BV->CurrentFileName(), QStringLiteral("A.JPG"));
        // The file path has one separator whether the current path is "", as after a click on the
        // root, or "/", as after ChangeDir. Both cases are checked.
        QCOMPARE(h->BV->CurrentFile(), QStringLiteral("/A.JPG"));
        path = QStringLiteral("/");
        h->BV->ChangeDir(path);
        QVERIFY(h->selectRow(keysOf(h->rowLines()).at(0)));
        QCOMPARE(h->BV->CurrentFile(), QStringLiteral("/A.JPG"));

        // The keyboard moves and opens too.
        h->log.clear();
        tree->setFocus();
        // The selection goes from the root to the next visible node, a. That folder is loaded by
        // now, so the event is FolderClick, and it comes just once.
        QTest::keyClick(tree, Qt::Key_Down);
        QCOMPARE(h->log, (QStringList{"FolderClick /a"}));
    }

    void aStarInANameIsNoSeparator()
    {
        // A folder named "a*b" beside the folder a/b: each keeps its own key
        // and node, and opening either shows its own files.
        QTemporaryDir phone;
        QVERIFY(phone.isValid());
        BrunvexTest::makeFile(phone.filePath(QStringLiteral("a/b/in-b.txt")), 10);
        BrunvexTest::makeFile(phone.filePath(QStringLiteral("a*b/in-star.txt")), 20);
        // This name looks like the escaped form of the one above. A star is written as %2A and a
        // percent sign as %25, so "a*b" gives "a%2Ab" and "a%2Ab" gives "a%252Ab"; without the
        // second rule both folders would share a key.
        BrunvexTest::makeFile(phone.filePath(QStringLiteral("a%2Ab/in-percent.txt")), 30);
        // The helper host() always serves phone_, so its set-up is repeated here for the separate
        // folder.
        FolderHost h(phone.path());
        QVERIFY(h.BV);
        QString tips = kTips, cols = kCols;
        h.BV->InitLang(tips, cols);
        h.BV->setMode(Brunvex::modeTreeList);
        h.resize(800, 500);
        h.BV->widget()->resize(800, 500);
        h.show();
        QVERIFY(QTest::qWaitForWindowExposed(&h));
        QString path = QStringLiteral("/a/b");
        h.BV->ChangeDir(path);
        QCOMPARE(namesOf(h.rowLines()), QStringList{"in-b.txt"});
        QTreeWidget *tree = h.tree();
        // Nodes are found by their visible text, not by key, so the clicks test the folders
        // themselves whatever the keys look like. The last pair stands for a/b, reached through
        // its parent a.
        for (const auto &[folder, file] : {std::pair{"a*b", "in-star.txt"}, std::pair{"a%2Ab", "in-percent.txt"},
                                           std::pair{"a", "in-b.txt"}}) {
            QTreeWidgetItem *node = nullptr;
            QTreeWidgetItem *root = h.nodeByKey(QStringLiteral("ROOT*"));
            for (int i = 0; i < root->childCount(); ++i)
                if (root->child(i)->text(0) == QLatin1String(folder))
                    node = root->child(i);
            QVERIFY2(node, folder);
            if (QLatin1String(folder) == u"a")
                node = node->child(0); // b
            QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualItemRect(node).center());
            QCOMPARE(namesOf(h.rowLines()), QStringList{QString::fromLatin1(file)});
        }
        QVERIFY(h.nodeByKey(QStringLiteral("ROOT**a%2Ab")));
        QVERIFY(h.nodeByKey(QStringLiteral("ROOT**a%252Ab")));
        QVERIFY(h.nodeByKey(QStringLiteral("ROOT**a*b")));
    }

    // Opening a branch only reports it and does not change the current folder. The event carries
    // the bare name "b", unlike the click events, which carry the path.
    void expandingANodeByHand()
    {
        auto h = host();
        QString path = QStringLiteral("/a/b");
        h->BV->ChangeDir(path);
        QTreeWidgetItem *b = h->nodeByKey("ROOT**a*b");
        // The node is already open after ChangeDir, and opening an open node does nothing. It is
        // closed first, and the log is cleared afterwards.
        b->setExpanded(false);
        h->log.clear();
        b->setExpanded(true); // as the tree does for a click on the branch
        QCOMPARE(h->log, (QStringList{"FolderExpand b"}));
        QCOMPARE(h->BV->CurrentPath(), QStringLiteral("/a/b"));
    }

    void openingFromTheList()
    {
        auto h = host(Brunvex::modeListOnly);
        h->show();
        QVERIFY(QTest::qWaitForWindowExposed(h.get()));
        QString path = QStringLiteral("/");
        h->BV->ChangeDir(path);
        h->log.clear();
        QAbstractItemView *view = h->listView();
        QVERIFY(view->isVisible());
        // The single click comes first because an item view accepts a double click only on the
        // item that was pressed last.
        const auto doubleClick = [&](int row) {
            const QRect rect = view->visualRect(view->model()->index(row, 0));
            QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, rect.center());
            QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, rect.center());
        };
        doubleClick(0); // "a"
        QVERIFY(h->log.contains(QStringLiteral("FolderClickLoad /a")));
        QCOMPARE(h->BV->CurrentPath(), QStringLiteral("/a"));
        QCOMPARE(namesOf(h->rowLines()).first(), QStringLiteral(".."));
        h->log.clear();
        doubleClick(0); // ".." up to the root
        // Going up through ".." reports the root as "/", while a click on the root's tree node
        // reports it as an empty path.
        QVERIFY(h->log.contains(QStringLiteral("FolderClick /")));
        QCOMPARE(h->BV->CurrentPath(), QStringLiteral("/"));
        QCOMPARE(h->BV->CurrentFolder(), QStringLiteral("/"));
    }

    // Reset drops the entries but leaves the nodes and the root's loaded mark. The root is
    // therefore not requested again, its dropped entries do not come back, and the list ends
    // without rows.
    void resetForgetsTheEntriesButKeepsTheTree()
    {
        auto h = host();
        QString path = QStringLiteral("/a");
        h->BV->ChangeDir(path);
        h->BV->Reset();
        QVERIFY(h->nodeByKey("ROOT**a*b"));
        h->log.clear();
        path = QStringLiteral("/a");
        h->BV->ChangeDir(path);
        // The root keeps its loaded mark; /a is not known any more.
        QCOMPARE(h->log, (QStringList{"FolderLoad /a"}));
        QCOMPARE(h->rowLines(), QStringList{});
    }
};

// Supplies main with an application object for the widgets. The moc file has to be included below
// because the class with Q_OBJECT is declared in this source file and not in a header.
QTEST_MAIN(tst_brunvex_control)
#include "tst_brunvex_control.moc"
