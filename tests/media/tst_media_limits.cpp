// Hostile media under a memory limit, as a user with a small machine (or a
// file made to hurt) would meet them: each case runs in a child of this
// test program whose address space is capped (as "ulimit -v" caps it), and
// must end normally with a clear message. A GIF whose frames share a large
// header, a GIF whose frames are pictures of an enormous screen, one
// whose frames are enormous pictures on a screen of 0 x 0, and GIFs whose
// blocks a reckoning reads otherwise than the decoder (an extension that
// ends at once, a frame marker inside the screen) are refused by the
// picture page of an S65 with text 928; a melody file of
// 3 GB (sparse: it takes no room on disk) is refused by the melody
// manager before a byte of it is read, and so is a logo file of that size
// by the logo page of an S45; the phone's slots are not touched.

#include "media_bench.h"
#include "picture_files.h"

#include "core/model_tables.h"
#include "core/string_table.h"
#include "files/file_io.h"
#include "link/link_state.h"
#include "link/phone_identity.h"
#include "media/binary_slots.h"
#include "media/gif_frames.h"
#include "media/logo_slots.h"
#include "media/phone_pictures.h"
#include "media/ring_tones.h"
#include "media/ui/frm_logo.h"
#include "media/ui/frm_midi.h"
#include "media/ui/pc_browser.h"
#include "platform/control_library.h"
#include "platform/user_prompts.h"
#include "shell/installed_services.h"
#include "shell/ui/forms.h"
#include "shell/ui/frm_main.h"
#include "shell/view_code.h"
#include "memory_limited.h"
#include "test_support.h"

#include <QFileInfo>
#include <QLabel>
#include <QComboBox>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>
#include <QToolButton>
#include <QTest>

using LinkFixture::Kind;
using MediaBench::Bench;
using MediaBench::writeFile;

namespace {

constexpr qint64 HugeBytes = qint64(3) * 1024 * 1024 * 1024;

// A GIF of `frames` frames behind a header of about `headerBytes` bytes (a
// comment before the first frame is part of the header): split the plain
// way, every frame would carry a copy of the header.
QByteArray sharedHeaderGif(int headerBytes, int frames)
{
    QByteArray gif("GIF89a");
    gif += QByteArray::fromHex("10000C000000 00"); // 16 x 12, no colour table
    gif += QByteArray::fromHex("21FE");
    for (int left = headerBytes; left > 0; left -= 255) {
        gif += char(255);
        gif += QByteArray(255, 'x');
    }
    // The comment's end (00) and each frame's graphic control extension
    // (21 F9 ...) make the frame markers.
    gif += '\0';
    for (int k = 0; k < frames; ++k)
        gif += QByteArray::fromHex("21F904000A000000");
    gif += ';';
    return gif;
}

// Two frames of one pixel each on a screen of `side` x `side`: decoded,
// each frame is a picture of the whole screen.
QByteArray enormousScreenGif(int side)
{
    QByteArray gif = PictureFiles::animatedGif({10, 10});
    gif[6] = char(side & 0xFF);
    gif[7] = char(side >> 8);
    gif[8] = char(side & 0xFF);
    gif[9] = char(side >> 8);
    return gif;
}

// Frames whose extension before the image is one a walker through the
// blocks ends at its first sub-block, of size 0 ("21 F9 00" or "21 FF 00"),
// while a decoder skips the run of sub-blocks after it and decodes the
// image behind: `frames` images of 5600 x 5600 on a screen of 0 x 0, from a
// few dozen bytes each.
QByteArray emptyExtensionGif(quint8 label, int frames)
{
    using PictureFiles::le16;
    QByteArray gif = "GIF89a" + le16(0) + le16(0) + QByteArray::fromHex("800000" "FFFFFF000000");
    for (int k = 0; k < frames; ++k) {
        if (label != 0xF9)
            gif += QByteArray::fromHex("21F904000A000000"); // the frame's marker
        gif += '\x21' + QByteArray(1, char(label)) + '\0';
        gif += QByteArray::fromHex("03616263" "00"); // a run of sub-blocks
        gif += '\x2C' + le16(0) + le16(0) + le16(5600) + le16(5600) + '\0' + QByteArray::fromHex("0202440100");
    }
    return gif + ';';
}

// The first frame marker (00 21 F9) inside the screen descriptor: the
// file's screen is 8448 x 249, but each later frame's file carries the
// bytes of its own marker there: a screen of 8448 x 3321 for each.
QByteArray markerInTheScreenGif(int frames)
{
    using PictureFiles::le16;
    const QByteArray image = '\x2C' + le16(0) + le16(0) + le16(1) + le16(1) + '\0' + QByteArray::fromHex("0202440100");
    QByteArray gif = "GIF89a" + QByteArray::fromHex("0021F900" "000000") + image;
    for (int k = 1; k < frames; ++k)
        gif += QByteArray::fromHex("21F90C000A00") + image;
    return gif + ';';
}

} // namespace

class tst_media_limits : public QObject
{
    Q_OBJECT

    std::unique_ptr<Prompts::ScriptedPrompts> prompts;
    std::unique_ptr<QTemporaryDir> files;

    frmLogo *openPictureWindow(quint8 model)
    {
        PhoneModel = model;
        LangBase = StringTable::BaseOf(StringTable::English);
        Modulo1::InitTables();
        auto *logo = Forms::instance<frmLogo>();
        logo->Form_Load();
        return logo;
    }

    // The S45's logo page with `file` chosen in its computer browser.
    void chooseInLogoBrowser(frmLogo *logo, const QString &file)
    {
        QVERIFY(logo->Browser->setPath(QFileInfo(file).path()));
        logo->show();
        QListWidget *list = logo->ListLogo;
        QList<QListWidgetItem *> items = list->findItems(QFileInfo(file).fileName(), Qt::MatchExactly);
        QCOMPARE(items.size(), 1);
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(items.first()).center());
        QCOMPARE(logo->Browser->selectedFile(), file);
    }

private slots:
    void initTestCase()
    {
        ControlLibrary::setDefaultServerPathForTests(TestSupport::buildFile(QStringLiteral("src/libbrunvex.so")));
    }

    void init()
    {
        TestSupport::resetProgramState();
        LinkFixture::resetLinkLayer(20);
        Identity::resetForTests();
        RingTones::resetForTests();
        Shell::InstallServices();
        prompts = std::make_unique<Prompts::ScriptedPrompts>();
        files = std::make_unique<QTemporaryDir>();
        LogoSlot = 0;
        LogoLoaded = false;
        PhonePictureFiles = {};
        Connected = false;
        LinkIdle = true;
    }

    void cleanup()
    {
        delete Forms::slot<frmLogo>().data();
        delete Forms::slot<frmMain>().data();
        prompts.reset();
        LinkFixture::resetLinkLayer();
    }

    // Each case in a child under the memory limit: it must end normally.
    void underAMemoryLimit_data()
    {
        QTest::addColumn<QString>("function");
        QTest::newRow("GIF frames sharing a large header") << "limitedSharedHeaderGif";
        QTest::newRow("GIF of an enormous screen") << "limitedEnormousScreenGif";
        QTest::newRow("GIF of enormous frames on a screen of 0 x 0") << "limitedEnormousFramesGif";
        QTest::newRow("GIF whose control extensions end at once (21 F9 00)") << "limitedEmptyControlExtensionGif";
        QTest::newRow("GIF whose application extensions end at once (21 FF 00)")
            << "limitedEmptyApplicationExtensionGif";
        QTest::newRow("GIF with its first frame marker in the screen") << "limitedMarkerInTheScreenGif";
        QTest::newRow("3 GB melody file") << "limitedHugeMelody";
        QTest::newRow("3 GB logo file") << "limitedHugeLogo";
    }
    void underAMemoryLimit()
    {
        if (TestSupport::inMemoryLimitedChild())
            QSKIP("runs the cases, not in them");
        QFETCH(QString, function);
        const QString test = QStringLiteral("tst_media_limits");
        const TestSupport::LimitedRun run = TestSupport::runUnderMemoryLimit(test, function);
        QVERIFY2(TestSupport::passedUnderMemoryLimit(run, test, function), qPrintable(run.output));
    }

    // --- The cases, run only in a child -------------------------------------------

    void limitedSharedHeaderGif() { refusedPicture(sharedHeaderGif(600 * 1024, 8000)); }
    void limitedEnormousScreenGif() { refusedPicture(enormousScreenGif(30000)); }
    // A decoder does not clip a frame to a screen of 0 x 0: each of these
    // frames would decode to 5600 x 5600 pixels, from some 22 bytes each.
    void limitedEnormousFramesGif()
    {
        refusedPicture(PictureFiles::framedGif({0, 0}, QList<QRect>(GifFrames::MaxFrames, QRect(0, 0, 5600, 5600))));
    }

    // Each a few hundred bytes that a reckoning of the blocks took for
    // frames of a few pixels, and that decode to over 100 MB a frame.
    void limitedEmptyControlExtensionGif() { refusedPicture(emptyExtensionGif(0xF9, 4)); }
    void limitedEmptyApplicationExtensionGif() { refusedPicture(emptyExtensionGif(0xFF, 4)); }
    void limitedMarkerInTheScreenGif() { refusedPicture(markerInTheScreenGif(4)); }

    void limitedHugeMelody()
    {
        if (!TestSupport::inMemoryLimitedChild())
            QSKIP("runs under a memory limit only");
        PhoneModel = 5;
        MelodieCustom = Identity::MelodySlotsOf(5, PhoneModel);
        Modulo1::ResetMelodySlots();
        LangBase = StringTable::BaseOf(StringTable::English);
        Modulo1::InitTables();
        auto *w = Forms::instance<frmMain>();
        w->Form_Load();
        Bench bench(Kind::Serial);
        QVERIFY(bench.link.open());
        Connected = true;
        const QByteArray before = bench.media().melodies.value(3);
        const QString huge = TestSupport::sparseFile(files->filePath(QStringLiteral("huge.mid")), "MThd", HugeBytes);
        QVERIFY(!huge.isEmpty());

        frmMidi manager(w);
        manager.show();
        QVERIFY(manager.Browser->setPath(files->path()));
        QCOMPARE(manager.ListMidi->count(), 1);
        QListWidgetItem *item = manager.ListMidi->item(0);
        QTest::mouseClick(manager.ListMidi->viewport(), Qt::LeftButton, {}, manager.ListMidi->visualItemRect(item).center());
        QVERIFY(manager.pSend->isEnabled());
        QTest::mouseClick(manager.pSend, Qt::LeftButton);

        QCOMPARE(prompts->messages(), QStringList{FileIo::tooLarge(huge, BinarySlots::MaxObjectBytes)});
        QCOMPARE(prompts->shown.last().icon, Prompts::Icon::Critical);
        QVERIFY(bench.lines().isEmpty());
        QCOMPARE(bench.media().melodies.value(3), before);
        QVERIFY(manager.isEnabled());
    }

    void limitedHugeLogo()
    {
        if (!TestSupport::inMemoryLimitedChild())
            QSKIP("runs under a memory limit only");
        Bench bench(Kind::Serial);
        QVERIFY(bench.link.open());
        Connected = true;
        LogoLoaded = true;
        const QString huge = TestSupport::sparseFile(files->filePath(QStringLiteral("huge.bmp")), "MThd", HugeBytes);
        QVERIFY(!huge.isEmpty());
        frmLogo *logo = openPictureWindow(5);
        chooseInLogoBrowser(logo, huge);
        bench.sent.clear();
        QTest::mouseClick(logo->pInviaLogo, Qt::LeftButton);

        QCOMPARE(prompts->messages(), QStringList{FileIo::tooLarge(huge, BinarySlots::MaxObjectBytes)});
        QVERIFY(bench.lines().isEmpty());
        QVERIFY(logo->isEnabled());
    }

private:
    // The S65's picture page with `gif` as its logo: refused with text 928,
    // element 0 alone left, nothing decoded.
    void refusedPicture(const QByteArray &gif)
    {
        if (!TestSupport::inMemoryLimitedChild())
            QSKIP("runs under a memory limit only");
        writeFile(PhonePictures::localFile(PhonePictures::Kind::Logo), gif);
        PhonePictureFiles.logo = QStringLiteral("/Data/Pictures/hostile.gif");
        LogoLoaded = true;
        frmLogo *logo = openPictureWindow(22);
        QCOMPARE(prompts->messages(),
                 QStringList{Txt(928).replace(QStringLiteral("$F"), PhonePictureFiles.logo)});
        QCOMPARE(logo->ImgLogo.size(), 1);
        QVERIFY(!logo->TimerGif[0]->isActive());
        // Switching the view draws the page again: the user was told once.
        logo->cmbLogo->setCurrentIndex(1);
        logo->cmbLogo->setCurrentIndex(0);
        QCOMPARE(prompts->messages().size(), 1);
    }
};

QTEST_MAIN(tst_media_limits)
#include "tst_media_limits.moc"
