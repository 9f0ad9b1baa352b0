// The main window's rules that need no window: layout in twips, splitter
// clamps, title, command line, line settings, automatic copies, scratch folder.
#include "core/model_tables.h"
#include "platform/app_paths.h"
#include "shell/main_layout.h"
#include "shell/main_window_rules.h"
#include "shell/view_code.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTest>

namespace {

// Builds a complete layout input from a view and an outer size in twips, so that a test names just
// the values it is about. The client area is made 120 narrower and 600 lower than the outer size:
// the default 12000 x 9000 gives 11880 x 8400, the numbers behind the rectangles expected below.
Shell::LayoutInput window(quint8 view, int W = 12000, int H = 9000)
{
    Shell::LayoutInput in;
    in.view = view;
    in.outerWidth = W;
    in.outerHeight = H;
    in.clientWidth = W - 120;
    in.clientHeight = H - 600;
    in.toolbarHeight = 420;
    in.bottomStripHeight = 330;
    in.treeWidth = 2700;
    in.signalBoxHeight = 1500;
    in.detailPaneHeight = 2400;
    in.networkListTop = 240;
    return in;
}

} // namespace

// Feeds plain values to the window's free functions and compares what they return, so no widget is
// ever created. The layout tests share the input made by window(); the scratch folder test is the
// exception that works on real files and on the global TempFolder.
class TestMainWindowRules : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test runs this before every test function and again before every data row, so model
    // tables or a folder set up by one case cannot leak into the next.
    void init()
    {
        ModelTables::resetForTests();
        Shell::resetTempFolderForTests();
    }

    // The limit is exclusive and holds for either side alone: 9000 x 3000 is refused, 3001 x 3001
    // is laid out. The outer size is what counts, since 3001 outside leaves a client area of only
    // 2881 x 2401. A minimised window is refused even at 12000 x 9000.
    void guardLaysNothingOutAtOrBelow3000Twips_data()
    {
        QTest::addColumn<int>("W");
        QTest::addColumn<int>("H");
        QTest::addColumn<bool>("minimized");
        QTest::addColumn<bool>("laidOut");
        QTest::newRow("3000 wide") << 3000 << 9000 << false << false;
        QTest::newRow("3000 high") << 9000 << 3000 << false << false;
        QTest::newRow("800 x 600 defaults") << 800 << 600 << false << false;
        QTest::newRow("3001 both") << 3001 << 3001 << false << true;
        QTest::newRow("minimised") << 12000 << 9000 << true << false;
    }
    void guardLaysNothingOutAtOrBelow3000Twips()
    {
        QFETCH(int, W);
        QFETCH(int, H);
        QFETCH(bool, minimized);
        QFETCH(bool, laidOut);
        Shell::LayoutInput in = window(ViewInfo, W, H);
        in.minimized = minimized;
        const Shell::LayoutResult r = Shell::layoutMainWindow(in);
        QCOMPARE(r.laidOut, laidOut);
        // For this view a missing list rectangle goes with a refused layout, so a caller has to
        // test laidOut or the optional before it reads a position.
        QCOMPARE(r.list.has_value(), laidOut);
    }

    void commonStepsPlaceStripTreeAndSplitter()
    {
        const Shell::LayoutInput in = window(ViewInfo);
        const Shell::LayoutResult r = Shell::layoutMainWindow(in);
        // With a client height of 8400 the strip starts at 8070. The tree starts at 470, which is
        // the toolbar's 420 plus 50, and is 8400 - 330 - 470 - 80 = 7520 high.
        QCOMPARE(r.bottomStrip.top(), in.clientHeight - 330);
        QCOMPARE(r.tree, QRect(0, 470, 2700, in.clientHeight - 330 - 470 - 80));
        QCOMPARE(r.splitter, QRect(2700, 470, 50, r.tree.height()));
        // The list ends 20 twips beyond the client area's right edge.
        QCOMPARE(r.list->x() + r.list->width(), in.clientWidth + 20);
        // The box hangs from the tree's bottom edge: 470 + 7520 - 1500 - 100 puts its top at 6390.
        QCOMPARE(*r.signalBox, QRect(2850, 470 + r.tree.height() - 1500 - 100, r.list->width() - 200, 1500));
    }

    void pagesLayTheirPanels()
    {
        const Shell::LayoutInput base = window(ViewSMS);
        const int SW = base.clientWidth, SL = 2700, CL = 2750;
        // The tree's place does not depend on the view, so the one measured here (top 470, height
        // 7520) serves as the yardstick for the other pages too.
        const QRect tree = Shell::layoutMainWindow(base).tree;
        const int TT = tree.y(), TH = tree.height();

        Shell::LayoutResult r = Shell::layoutMainWindow(base);
        // The list takes a third of the outer height, 9000 / 3 = 3000, and not of the client
        // height of 8400.
        QCOMPARE(*r.list, QRect(CL, TT, SW - SL - 30, 9000 / 3));
        // The message box ends 20 twips below the tree's bottom edge.
        QCOMPARE(r.smsText->y() + r.smsText->height(), TT + TH + 20);
        QVERIFY(!r.signalBox);

        r = Shell::layoutMainWindow(window(ViewDettagliRI));
        // The pane keeps its given height of 2400 and stands on the tree's bottom line, with its
        // top at 470 + 7520 - 2400 = 5590. The list gets what is left less a gap of 100, that is
        // 5020.
        QCOMPARE(*r.detailPane, QRect(CL, TT + TH - 2400, SW - SL - 50, 2400));
        QCOMPARE(r.list->height(), TH - 2400 - 100);

        r = Shell::layoutMainWindow(window(ViewRubricaIndirizzi));
        QCOMPARE(*r.list, QRect(CL, TT, SW - SL - 30, TH));
        QVERIFY(!r.signalBox && !r.detailPane);

        r = Shell::layoutMainWindow(window(ViewSelRete));
        // Worked out: the list is 7520 / 2.5 = 3008 high, the panel below it 7520 - 3008 - 40 =
        // 4472, and the lists inside the panel 4472 - 480 = 3992.
        QCOMPARE(r.list->height(), int(TH / 2.5));
        QCOMPARE(*r.networkPanel, QRect(CL, TT + r.list->height() + 40, SW - SL - 60, TH - r.list->height() - 40));
        QCOMPARE(*r.networkListHeight, r.networkPanel->height() - 480);
        r = Shell::layoutMainWindow(window(ViewSelRete, 12000, 5700));
        QVERIFY(!r.networkListHeight);  // 5700 or less: the lists keep their heights

        QCOMPARE(*Shell::layoutMainWindow(window(ViewMidi)).midiPanel, QRect(CL, TT, SW - SL - 60, TH));
        QCOMPARE(*Shell::layoutMainWindow(window(ViewCalendario)).calendarPanel, QRect(CL, TT, SW - SL - 30, TH));
        QCOMPARE(*Shell::layoutMainWindow(window(ViewOrg)).calendarPanel, QRect(CL, TT, SW - SL - 30, TH));
        QCOMPARE(*Shell::layoutMainWindow(window(ViewDataOra)).clockPanel, QRect(CL, TT, SW - SL - 60, TH));
        // This view is laid out and still gets none of these panels, so an empty list rectangle
        // alone does not mean that the layout was refused.
        r = Shell::layoutMainWindow(window(ViewBrunvexor));
        QVERIFY(r.laidOut && !r.list && !r.midiPanel && !r.calendarPanel);
    }

    // For a width of 10000 the result stays within 200 to 9800, both ends included. The rows one
    // twip inside each end show that a permitted drop is passed through unchanged.
    void splitterDropIsClamped_data()
    {
        QTest::addColumn<int>("left");
        QTest::addColumn<int>("width");
        QTest::newRow("far left") << -500 << 200;
        QTest::newRow("at 200") << 200 << 200;
        QTest::newRow("just inside") << 201 << 201;
        QTest::newRow("middle") << 4000 << 4000;
        QTest::newRow("just inside the right") << 9799 << 9799;
        QTest::newRow("at SW - 200") << 9800 << 9800;
        QTest::newRow("beyond") << 20000 << 9800;
    }
    void splitterDropIsClamped()
    {
        QFETCH(int, left);
        QFETCH(int, width);
        QCOMPARE(Shell::treeWidthAfterDrop(left, 10000), width);
    }

    void twipsConvertAtFifteenPerPixel()
    {
        QCOMPARE(Shell::toTwips(200), 3000);
        QCOMPARE(Shell::toPixels(3000), 200);
        // 50 / 15 is 3.33 and gives 3; -50 gives -3, where rounding down would give -4. Position
        // and size of a rectangle are converted number by number.
        QCOMPARE(Shell::toPixels(50), 3);
        QCOMPARE(Shell::toPixels(-50), -3);
        QCOMPARE(Shell::toPixels(QRect(15, 30, 150, 300)), QRect(1, 2, 10, 20));
    }

    // Index 23 still has a title of its own and 24 does not. Both 24 and 255 must end in the fixed
    // fallback title instead of reading past the model table.
    void windowTitle_data()
    {
        QTest::addColumn<int>("model");
        QTest::addColumn<QString>("title");
        QTest::newRow("S45") << 5 << "Marenta S45   v1.6";
        QTest::newRow("SL65") << 23 << "Marenta SL65   v1.6";
        QTest::newRow("not supported") << 255 << "Marenta D25 vX.Y";
        QTest::newRow("out of the table") << 24 << "Marenta D25 vX.Y";
    }
    void windowTitle()
    {
        QFETCH(int, model);
        QFETCH(QString, title);
        QCOMPARE(Shell::mainWindowTitle(quint8(model)), title);
    }

    // The arguments must be exactly one word that equals "-c" once the blanks around it are
    // removed. Case counts, and a second word spoils the match.
    void commandLine_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<bool>("connects");
        QTest::newRow("-c") << QStringList{"-c"} << true;
        QTest::newRow("blanks around") << QStringList{"  -c  "} << true;
        QTest::newRow("upper case") << QStringList{"-C"} << false;
        QTest::newRow("with a tail") << QStringList{"-cx"} << false;
        QTest::newRow("more words") << QStringList{"-c", "x"} << false;
        QTest::newRow("none") << QStringList{} << false;
    }
    void commandLine()
    {
        QFETCH(QStringList, args);
        QFETCH(bool, connects);
        QCOMPARE(Shell::commandLineAsksConnect(args), connects);
    }

    void lineSettings()
    {
        QCOMPARE(Shell::lineSettingsForSpeed(0).value(), QStringLiteral("19200,N,8,1"));
        QCOMPARE(Shell::lineSettingsForSpeed(1).value(), QStringLiteral("38400,N,8,1"));
        QCOMPARE(Shell::lineSettingsForSpeed(2).value(), QStringLiteral("57600,N,8,1"));
        QCOMPARE(Shell::lineSettingsForSpeed(3).value(), QStringLiteral("115200,N,8,1"));
        // Only the indexes 0 to 3 have settings. Anything outside, negative values included,
        // yields an empty result that the caller has to check before using it.
        QVERIFY(!Shell::lineSettingsForSpeed(4));
        QVERIFY(!Shell::lineSettingsForSpeed(-1));
    }

    // A copy is written when the option is on and its table was loaded; the address book also
    // needs a model that has one. Without the loaded condition, a run that read nothing would
    // replace a good earlier copy with an empty table.
    void automaticCopiesOnlyOfTablesLoadedInThisRun_data()
    {
        QTest::addColumn<bool>("autoSave");
        QTest::addColumn<bool>("hasAddressBook");
        QTest::addColumn<bool>("pbLoaded");
        QTest::addColumn<bool>("abLoaded");
        QTest::addColumn<bool>("writePb");
        QTest::addColumn<bool>("writeAb");
        QTest::newRow("option off") << false << true << true << true << false << false;
        QTest::newRow("nothing loaded keeps both copies") << true << true << false << false << false << false;
        QTest::newRow("phonebooks only") << true << true << true << false << true << false;
        QTest::newRow("both loaded") << true << true << true << true << true << true;
        QTest::newRow("model without address book") << true << false << true << true << true << false;
    }
    void automaticCopiesOnlyOfTablesLoadedInThisRun()
    {
        QFETCH(bool, autoSave);
        QFETCH(bool, hasAddressBook);
        QFETCH(bool, pbLoaded);
        QFETCH(bool, abLoaded);
        QFETCH(bool, writePb);
        QFETCH(bool, writeAb);
        const Shell::AutoCopies copies = Shell::autoCopiesAtExit(autoSave, hasAddressBook, pbLoaded, abLoaded);
        QCOMPARE(copies.phonebooks, writePb);
        QCOMPARE(copies.addressBook, writeAb);
    }

    void scratchFolderIsPrivateAndOnlyItsFilesAreEmptied()
    {
        QVERIFY(Shell::PrepareTempFolder());
        // File names are appended to TempFolder directly, as below, so the closing slash is part
        // of its contract. The next comparison cleans both paths because of it.
        QVERIFY(TempFolder.endsWith(u'/'));
        const QString scratch = AppPaths::scratchFolder();
        QCOMPARE(QDir::cleanPath(TempFolder), QDir::cleanPath(scratch));
        QVERIFY(!TempFolder.startsWith(QDir::tempPath() + QStringLiteral("/Kalo")));
        QFileInfo info(scratch);
        // The mask picks the read and write bits of group and others; none of them may be set.
        QCOMPARE(info.permissions() & (QFile::ReadGroup | QFile::WriteGroup | QFile::ReadOther | QFile::WriteOther),
                 QFile::Permissions());

        // Two files and a sub-folder with a file of its own.
        for (const char *name : {"a.bin", ".hidden", "keep/inner.bin"}) {
            // For names without a sub-folder this is the scratch folder itself, which already
            // exists; for the third name it creates "keep".
            QDir().mkpath(QFileInfo(TempFolder + QString::fromLatin1(name)).path());
            QFile f(TempFolder + QString::fromLatin1(name));
            QVERIFY(f.open(QIODevice::WriteOnly));
        }
        // A file outside, reached through a link inside: the link goes, the file stays.
        const QString outside = QDir(AppPaths::programFolder()).filePath("outside.txt");
        { QFile f(outside); QVERIFY(f.open(QIODevice::WriteOnly)); }
        QVERIFY(QFile::link(outside, TempFolder + "link.txt"));

        Shell::resetTempFolderForTests();
        QVERIFY(Shell::PrepareTempFolder());
        // Hidden entries have to be asked for, or a surviving ".hidden" would go unnoticed. Only
        // "keep" may remain: files and links at the top level go, sub-folders stay with their
        // contents.
        QCOMPARE(QDir(TempFolder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot),
                 QStringList{"keep"});
        QVERIFY(QFile::exists(TempFolder + "keep/inner.bin"));
        QVERIFY(QFile::exists(outside));
        // An empty folder: nothing to delete, no failure.
        QVERIFY(Shell::PrepareTempFolder());
    }
};

QTEST_GUILESS_MAIN(TestMainWindowRules)
#include "tst_main_window_rules.moc"
