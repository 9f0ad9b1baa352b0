// The GIF splitter and player, and the sums of the picture window: frames,
// delays and the timer of animated files; files that are no animation (a
// GIF87a, a PNG under a bitmap's name, a file cut short) refused without
// harm; the stepping, pausing and reloading of a player; the logo fitted on
// each model's stand-by screen; the preview window's size.

#include "picture_files.h"

#include "media/gif_frames.h"
#include "media/logo_models.h"
#include "media/ui/ani_gif.h"
#include "media/ui/frm_logo.h"

#include <QImage>
#include <QLabel>
#include <QTemporaryDir>
#include <QTimer>
#include <QWidget>
#include <QTest>

using LogoModels::Box;

// Each player test writes a GIF into a temporary directory, loads it from there into the shared
// list of labels, and reads back the labels, the timer and the player's position. The tests call
// NextFrame themselves and do not wait for the timer to fire. Labels and timer are put back before
// each test function and each data row, so no test may count on what another left. The splitter
// and the sums of the window are also checked directly, without a player.
class TestPicturePlayer : public QObject
{
    Q_OBJECT

    QTemporaryDir files;
    QWidget host;
    // Bare pointers: dropping the list deletes no label, so init deletes them before it fills the
    // list anew. The label made there is a child of host and goes with it at the end.
    QList<QLabel *> images;
    QTimer timer;

    QString file(const QString &name, const QByteArray &bytes)
    {
        const QString path = files.filePath(name);
        QFile out(path);
        // Rows reuse a name, as CustomLogo.bmp in notAnimations, so a shorter file must not keep
        // the tail of a longer one before it. The file is closed on return, which puts all bytes
        // on disk before the player reads them.
        if (out.open(QIODevice::WriteOnly | QIODevice::Truncate))
            out.write(bytes);
        return path;
    }

    QList<int> visibleFrames() const
    {
        QList<int> shown;
        for (qsizetype k = 0; k < images.size(); ++k) {
            // The host is never shown, so isVisible would be false for each of its labels;
            // isHidden tells the label's own state.
            if (!images.at(k)->isHidden())
                shown << int(k);
        }
        return shown;
    }

private slots:
    void init()
    {
        qDeleteAll(images);
        images = {new QLabel(&host)};
        timer.stop();
        // An interval that no GIF here asks for, so a load that sets the first frame's delay can
        // be told from one that leaves the timer alone.
        timer.setInterval(1);
    }

    void splitsFramesWithTheirDelays()
    {
        // Delays are given in hundredths of a second, as a GIF stores them: 10 becomes 100 ms, and
        // 0 stays 0.
        const QByteArray gif = PictureFiles::animatedGif({10, 20, 0});
        const auto layout = GifFrames::split(gif);
        QVERIFY(layout);
        const QList<GifFrames::Frame> &frames = layout->frames;
        QCOMPARE(frames.size(), 3);
        QCOMPARE(frames.at(0).delayMs, 100);
        QCOMPARE(frames.at(1).delayMs, 200);
        QCOMPARE(frames.at(2).delayMs, 0);
        // Frame 1 is the start of the file up to the next marker's 00 21.
        const qsizetype m1 = gif.indexOf(QByteArray::fromHex("0021F9"));
        const qsizetype m2 = gif.indexOf(QByteArray::fromHex("0021F9"), m1 + 3);
        // The marker is 00 21 F9 and the cut lies behind its 21. With m2 at 60, the first file
        // would be bytes 0 to 61, and the next frame's own part begins at the F9.
        QCOMPARE(GifFrames::frameFile(gif, *layout, 0), gif.left(m2 + 2));
        // A later frame borrows the head of the file, up to and including the first marker's 00
        // 21; its own bytes follow from the F9, so the two parts join to one whole marker.
        QCOMPARE(GifFrames::frameFile(gif, *layout, 1).left(m1 + 2), gif.left(m1 + 2));
        QCOMPARE(GifFrames::frameFile(gif, *layout, 1).mid(m1 + 2), gif.mid(m2 + 2, frames.at(1).end - frames.at(1).start));
        QVERIFY(GifFrames::frameFile(gif, *layout, 2).endsWith(';'));
        // An index past the last frame gives an empty file and no failure.
        QVERIFY(GifFrames::frameFile(gif, *layout, 3).isEmpty());
        for (qsizetype k = 0; k < frames.size(); ++k)
            QVERIFY(!QImage::fromData(GifFrames::decodable(GifFrames::frameFile(gif, *layout, k)), "GIF").isNull());
        QVERIFY(!layout->moreFrames);
        // Asked for two at most, the splitter says there are more.
        const auto two = GifFrames::split(gif, 2);
        QCOMPARE(two->frames.size(), 2);
        QVERIFY(two->moreFrames);
        // A limit equal to the number of frames is no overflow: moreFrames is set only when a
        // frame was left out.
        QCOMPARE(GifFrames::split(gif, 3)->moreFrames, false);
    }

    // Each frame shows what the decoder makes of its file, whatever the
    // screen says, wherever the image lies.
    void framesAreWhatTheDecoderMakes_data()
    {
        using PictureFiles::framedGif;
        QTest::addColumn<QByteArray>("gif");
        QTest::addColumn<QList<QSize>>("sizes");
        // Without a screen size the picture reaches from the origin to the image's far edge: 10 +
        // 300 by 20 + 200 is 310 x 220.
        QTest::newRow("a screen of 0 x 0: each image's offset and extent")
            << framedGif({0, 0}, {{10, 20, 300, 200}, {0, 0, 40, 30}}) << QList<QSize>{{310, 220}, {40, 30}};
        QTest::newRow("a screen clips larger images")
            << framedGif({16, 12}, {{0, 0, 3000, 2000}, {5, 5, 1, 1}}) << QList<QSize>{{16, 12}, {16, 12}};
        // Each side is settled by itself: the width comes from the image, 7 + 30 = 37, the height
        // from the screen, 12 and not 40.
        QTest::newRow("a screen without width") << framedGif({0, 12}, {{7, 0, 30, 40}}) << QList<QSize>{{37, 12}};
        // Three images give two frames here, as the first lies before the first marker. That part
        // is in front of each frame's file, so the decoder finds the 50 x 60 image first each
        // time.
        QTest::newRow("an image in the header: every frame decodes it")
            << framedGif({0, 0}, {{0, 0, 50, 60}, {0, 0, 5, 6}, {0, 0, 7, 8}}, true) << QList<QSize>{{50, 60}, {50, 60}};
        QTest::newRow("comments that look like an enormous image")
            << framedGif({0, 0}, {{0, 0, 50, 60}, {1, 2, 5, 6}}, false, true) << QList<QSize>{{50, 60}, {6, 8}};
    }
    void framesAreWhatTheDecoderMakes()
    {
        QFETCH(QByteArray, gif);
        QFETCH(QList<QSize>, sizes);
        AniGif player;
        QVERIFY(player.LoadGif(file("framed.gif", gif), images, &timer, false));
        QCOMPARE(images.size(), sizes.size());
        for (qsizetype k = 0; k < sizes.size(); ++k)
            QCOMPARE(images.at(k)->pixmap().size(), sizes.at(k));
        QVERIFY(!player.refusedAsTooLarge());
    }

    // The frames together may take the bound decoded, not a byte more:
    // frames of 2048 x 2048 take 16 MB each.
    void framesTogetherWithinTheBound_data()
    {
        QTest::addColumn<int>("frames");
        QTest::addColumn<bool>("loaded");
        // 2048 x 2048 pixels of 4 bytes are 16,777,216 bytes; four of them are 67,108,864, exactly
        // the bound, which is still accepted.
        QTest::newRow("four frames: 64 MB") << 4 << true;
        QTest::newRow("five frames: 80 MB") << 5 << false;
    }
    void framesTogetherWithinTheBound()
    {
        QFETCH(int, frames);
        QFETCH(bool, loaded);
        // The images are single pixels and the screen alone makes the decoded frames large, so the
        // file stays small while the bound is tested.
        const QByteArray gif = PictureFiles::framedGif({2048, 2048}, QList<QRect>(frames, QRect(0, 0, 1, 1)));
        // A size that no frame has, to show whether element 0 was touched.
        const QPixmap before(3, 3);
        images.first()->setPixmap(before);
        AniGif player;
        QCOMPARE(player.LoadGif(file("large.gif", gif), images, &timer, false), loaded);
        QCOMPARE(player.refusedAsTooLarge(), !loaded);
        // Refused, nothing of it stays: element 0 as it was.
        QCOMPARE(images.size(), loaded ? frames : 1);
        QCOMPARE(images.first()->pixmap().size(), loaded ? QSize(2048, 2048) : QSize(3, 3));
    }

    void notAnimations_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("GIF87a") << PictureFiles::stillGif87();
        QTest::newRow("PNG") << QByteArray::fromHex("89504E470D0A1A0A0000000D4948445200000001");
        QTest::newRow("bitmap") << PictureFiles::bitmap(4, 4);
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("cut in the extension") << PictureFiles::animatedGif({10, 20}).left(23);
        QTest::newRow("GIF alone") << QByteArray("GIF");
        for (const auto &[name, bytes] : PictureFiles::gifsCutInTheirLastExtension())
            QTest::newRow(name) << bytes;
    }
    void notAnimations()
    {
        QFETCH(QByteArray, bytes);
        QVERIFY(!GifFrames::split(bytes));
        const QPixmap before(3, 3);
        images.first()->setPixmap(before);
        AniGif player;
        // Started beforehand, so that the check after the load proves that a refusal stops a
        // running timer.
        timer.start();
        QVERIFY(!player.LoadGif(file("CustomLogo.bmp", bytes), images, &timer, true));
        QVERIFY(!timer.isActive());
        QCOMPARE(images.size(), 1);
        QCOMPARE(images.first()->pixmap().size(), QSize(3, 3));
    }

    // Image data cut short: the frames decoded until then stay.
    void undecodableFrameEndsTheLoad()
    {
        QByteArray gif = PictureFiles::animatedGif({10, 20, 30});
        const qsizetype m3 = gif.lastIndexOf(QByteArray::fromHex("0021F9"));
        gif.truncate(m3 + 10); // the third frame's extension, no image
        AniGif player;
        const bool loaded = player.LoadGif(file("cut.gif", gif), images, &timer, false);
        // The load reports failure although frames were kept, so a false result does not mean that
        // the list is back to element 0 alone, as it is after a file that is no animation.
        QVERIFY(!loaded);
        QVERIFY(images.size() >= 2);
    }

    void playerLoadsAndSteps()
    {
        AniGif player;
        QVERIFY(player.LoadGif(file("three.gif", PictureFiles::animatedGif({10, 20, 0})), images, &timer, false));
        QCOMPARE(images.size(), 3);
        QCOMPARE(AniGif::delayOf(images.at(0)), 100);
        QCOMPARE(AniGif::delayOf(images.at(1)), 200);
        QCOMPARE(AniGif::delayOf(images.at(2)), 0);
        // TotalFrames is the index of the last frame and not their number: 2 for three frames, 0
        // for a single one.
        QCOMPARE(player.TotalFrames(), 2);
        // The load already sets the first frame's delay, so Play only has to start the timer.
        QCOMPARE(timer.interval(), 100);
        QVERIFY(!timer.isActive());
        QVERIFY(images.at(1)->isHidden() && images.at(2)->isHidden());

        player.Play();
        QVERIFY(timer.isActive());
        player.NextFrame();
        QCOMPARE(player.FrameCount(), 1);
        QCOMPARE(timer.interval(), 200);
        player.NextFrame();
        // A frame without a delay holds the animation.
        QCOMPARE(timer.interval(), 0);
        // A QTimer with interval 0 fires on each pass of the event loop, so the timer has to be
        // stopped as well as set to 0, or the last frame would be gone at once.
        QVERIFY(!timer.isActive());
        player.Pause();
        QVERIFY(!timer.isActive());
    }

    void oneMarkerIsOneFrame()
    {
        AniGif player;
        QVERIFY(player.LoadGif(file("one.gif", PictureFiles::animatedGif({50})), images, &timer, true));
        QCOMPARE(player.TotalFrames(), 0);
        QCOMPARE(images.size(), 1);
    }

    void fiveFramesWrapAndReloadKeepsThePlace()
    {
        AniGif player;
        QVERIFY(player.LoadGif(file("five.gif", PictureFiles::animatedGif({5, 5, 5, 5, 5})), images, &timer, true));
        // Begins with element 0 as the only label not hidden, so that each step below must hide
        // the old frame and show the new one.
        for (QLabel *element : images)
            element->setVisible(element == images.first());
        QList<int> shown;
        for (int i = 0; i < 5; ++i) {
            player.NextFrame();
            shown << player.FrameCount();
            QCOMPARE(visibleFrames(), QList<int>{player.FrameCount()});
        }
        QCOMPARE(shown, (QList<int>{1, 2, 3, 4, 0}));

        // The position outlives a reload: 3 is kept and the next step gives 4. With two frames
        // loaded after that, 4 lies past the last index, 1, and the next step starts again at 0.
        player.setFrameCount(3);
        QVERIFY(player.LoadGif(file("six.gif", PictureFiles::animatedGif({5, 5, 5, 5, 5, 5})), images, &timer, false));
        QCOMPARE(player.FrameCount(), 3);
        player.NextFrame();
        QCOMPARE(player.FrameCount(), 4);
        QVERIFY(player.LoadGif(file("two.gif", PictureFiles::animatedGif({5, 5})), images, &timer, false));
        player.NextFrame();
        QCOMPARE(player.FrameCount(), 0);

        // A missing file leaves element 0 alone.
        QVERIFY(!player.LoadGif(files.filePath("missing.gif"), images, &timer, false));
        // The list held two labels from the load before, so the failed load has removed the second
        // one.
        QCOMPARE(images.size(), 1);
    }

    // Before a load the player has been given neither labels nor a timer, so each of these calls
    // must cope without them.
    void playerWithoutFramesDoesNothing()
    {
        AniGif player;
        player.Rewind();
        player.Pause();
        player.Play();
        player.NextFrame();
        QCOMPARE(player.FrameCount(), 0);
    }

    // --- the sums of the picture page --------------------------------------

    void logoOnTheSkin_data()
    {
        QTest::addColumn<int>("model");
        QTest::addColumn<QSize>("logo");
        QTest::addColumn<Box>("box");
        // The height decides: 100 shrinks to 44, a factor of 0.44, which makes the width 88.
        // Centred in 101, that leaves (101 - 88) / 2 = 6.5 on the left.
        QTest::newRow("200x100 below 19") << 11 << QSize(200, 100) << Box{6.5, 10, 88, 44, true};
        QTest::newRow("101x44 below 19") << 12 << QSize(101, 44) << Box{0, 10, 101, 44, false};
        // Smaller than the area of 132 x 124, so centred at its own size: (132 - 50) / 2 = 41 and
        // (124 - 60) / 2 = 32.
        QTest::newRow("50x60 on 20") << 20 << QSize(50, 60) << Box{41, 32, 50, 60, false};
        // One pixel too narrow, so it is stretched to 132 and the height follows the ratio 131 /
        // 20 = 6.55. The top given here is not compared; the test works it out from the height.
        QTest::newRow("131x20 on 19") << 19 << QSize(131, 20) << Box{-1, 2 + 0.0, 132, 132 / 6.55, true};
    }
    void logoOnTheSkin()
    {
        QFETCH(int, model);
        QFETCH(QSize, logo);
        QFETCH(Box, box);
        const LogoModels::Screen screen = LogoModels::screenOf(model);
        Box got = LogoModels::logoBox(screen, 0, 0, logo.width(), logo.height());
        QCOMPARE(got.left, box.left);
        QCOMPARE(got.width, box.width);
        QCOMPARE(got.scaled, box.scaled);
        if (model != 19) {
            QCOMPARE(got.top, box.top);
            QCOMPARE(got.height, box.height);
        } else {
            // 132 / 6.55 is about 20.15, no round number, hence the tolerance; the top is then
            // about 51.9.
            QVERIFY(qFuzzyCompare(got.height, box.height));
            QVERIFY(qFuzzyCompare(got.top, (124 - box.height) / 2));
        }
    }

    void wallpaperIsCentredUnscaled()
    {
        const Box box = LogoModels::screenBox(LogoModels::screenOf(22), 5, 2, 176, 220);
        // The box begins 22 left of and above the given point, here at -17 and -20, and keeps the
        // picture's own size.
        QCOMPARE(box, (Box{5 - 22, 2 - 22, 176, 220, false}));
    }

    void slotTables()
    {
        QCOMPARE(LogoModels::slotNames(0), QStringList{"Logo"});
        QCOMPARE(LogoModels::requiredSize(0, 0), QStringLiteral("97x26"));
        QCOMPARE(LogoModels::slotNames(5), (QStringList{"Logo", "Test", "Screensaver", "Image"}));
        QCOMPARE(LogoModels::requiredSize(6, 3), QStringLiteral("???x???"));
        QCOMPARE(LogoModels::requiredSize(9, 2), QStringLiteral("101x49"));
        QCOMPARE(LogoModels::requiredSize(15, 1), QString());
        QCOMPARE(LogoModels::tint(4), (LogoModels::Tint{250, 167, 60}));
        QCOMPARE(LogoModels::tint(8), (LogoModels::Tint{85, 85, 255}));
        QVERIFY(!LogoModels::tint(15));
        QVERIFY(!LogoModels::readsOnSelection(1) && !LogoModels::readsOnSelection(3));
        QVERIFY(LogoModels::readsOnSelection(2));
    }

    void previewWindow_data()
    {
        QTest::addColumn<QSize>("picture");
        QTest::addColumn<QSize>("window");
        QTest::addColumn<double>("left");
        QTest::addColumn<double>("top");
        QTest::newRow("101x80") << QSize(101, 80) << QSize(2100, 2100) << 207.5 << 235.0;
        // Sizes count 15 units to a pixel, plus 170 across and 430 down for the border. 120 x 90
        // needs 1970 x 1780, so the least size of 2100 holds both ways; the rest is halved, (2100
        // - 170 - 1800) / 2 = 65 and (2100 - 430 - 1350) / 2 = 160.
        QTest::newRow("120x90") << QSize(120, 90) << QSize(2100, 2100) << 65.0 << 160.0;
        // Above the least size the window fits the picture exactly, 3000 + 170 by 2250 + 430, and
        // nothing is left to centre.
        QTest::newRow("200x150") << QSize(200, 150) << QSize(3170, 2680) << 0.0 << 0.0;
    }
    void previewWindow()
    {
        QFETCH(QSize, picture);
        QFETCH(QSize, window);
        QFETCH(double, left);
        QFETCH(double, top);
        const frmLogo::PreviewGeometry g
            = frmLogo::previewGeometry(QStringLiteral("C:\\Pics\\logo1.gif"), picture.width(), picture.height());
        QCOMPARE(QSize(g.width, g.height), window);
        QCOMPARE(g.imageLeft, left);
        QCOMPARE(g.imageTop, top);
        QCOMPARE(g.caption, QStringLiteral("C:\\Pics\\logo1.gif (%1x%2)").arg(picture.width()).arg(picture.height()));
    }
};

// Labels and pixmaps need the GUI application object that this macro creates.
QTEST_MAIN(TestPicturePlayer)
#include "tst_picture_player.moc"
