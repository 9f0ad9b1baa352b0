// The picture window offscreen, against the simulated phone: on an S45 the
// logo page (the slot list and required sizes, the slot read and tinted,
// the slots read or not on selection, a picture dropped from the computer's
// list, a bitmap sent, a file that is no bitmap refused before anything is
// sent, a delete, the untinted save); on an S65 the picture page (the
// animated logo on the stand-by skin, the wallpaper, the legend, the
// screensaver view pausing the logo); the PC browser's list and preview;
// opening from the main window and giving it back on close. Screenshots of
// both, in English and German, go to MARENTIX_SHOT_DIR (or the test's
// program folder).

#include "link/at_engine.h"
#include "link/at_watchdog.h"
#include "link/ui/frm_wait.h"
#include "link/wait_window.h"
#include "user_clicks.h"
#include "media_bench.h"
#include "picture_files.h"
#include "phonebook_shots.h"

#include "core/model_tables.h"
#include "core/string_table.h"
#include "link/link_state.h"
#include "media/logo_slots.h"
#include "media/phone_pictures.h"
#include "media/ui/ani_gif.h"
#include "media/ui/frm_logo.h"
#include "media/ui/pc_browser.h"
#include "phonesim/obex_front_end.h"
#include "phonesim/picture_commands.h"
#include "platform/app_paths.h"
#include "platform/control_library.h"
#include "platform/user_prompts.h"
#include "shell/main_window_rules.h"
#include "shell/ui/forms.h"
#include "shell/ui/frm_main.h"
#include "main_window_events.h"
#include "test_support.h"
#include "window_texts.h"

#include <QBuffer>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QUrl>
#include <QComboBox>
#include <QDir>
#include <QImage>
#include <QLabel>
#include <QListWidget>
#include <QStatusBar>
#include <QTabBar>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>
#include <QPointer>
#include <QProgressBar>
#include <QTreeWidget>
#include <QFile>
#include <QTest>

#include <memory>

using LinkFixture::Kind;
using MediaBench::Bench;
using MediaBench::fileBytes;
using MediaBench::writeFile;

namespace {

// A 16 x 12 animation of four frames: a bar moving down.
QByteArray movingBar()
{
    QList<QList<bool>> frames;
    for (int k = 0; k < 4; ++k) {
        QList<bool> pixels;
        for (int y = 0; y < 12; ++y) {
            for (int x = 0; x < 16; ++x)
                pixels << (y / 3 == k || x == 0 || x == 15);
        }
        frames << pixels;
    }
    return PictureFiles::twoColourGif(16, 12, frames, {25, 25, 25, 25}, 0x2050A0);
}

QImage gradient(int w, int h)
{
    QImage image(w, h, QImage::Format_RGB32);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x)
            image.setPixel(x, y, qRgb(80 + x * 150 / w, 140 + y * 100 / h, 220));
    }
    return image;
}

// Scripted answers that also look at the window when a message is shown.
class SamplingPrompts : public Prompts::ScriptedPrompts
{
public:
    Prompts::Answer messageBox(const QString &text, Prompts::Buttons buttons, Prompts::Icon icon,
                               const QString &title) override
    {
        if (onMessage)
            onMessage();
        return ScriptedPrompts::messageBox(text, buttons, icon, title);
    }
    std::function<void()> onMessage;
};

} // namespace

class TestLogoWindow : public QObject
{
    Q_OBJECT

    std::unique_ptr<Prompts::ScriptedPrompts> prompts;
    std::unique_ptr<QTemporaryDir> files;

    frmLogo *open(quint8 model, int language = StringTable::English)
    {
        PhoneModel = model;
        LangBase = StringTable::BaseOf(language);
        Modulo1::InitTables();
        Connected = true;
        LinkIdle = true;
        auto *logo = Forms::instance<frmLogo>();
        logo->Form_Load();
        return logo;
    }

    void close(frmLogo *logo)
    {
        logo->close();
        QTest::qWait(1);
        delete Forms::slot<frmLogo>().data();
    }

    QString folderWith(const QMap<QString, QByteArray> &content)
    {
        for (auto it = content.begin(); it != content.end(); ++it)
            writeFile(files->filePath(it.key()), it.value());
        return files->path();
    }

    void shoot(QWidget *window, const QString &name)
    {
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window));
        QTest::qWait(50);
        QVERIFY(PhonebookShots::save(window, name));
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
        prompts = std::make_unique<Prompts::ScriptedPrompts>();
        files = std::make_unique<QTemporaryDir>();
        LogoSlot = 0;
        LogoLoaded = false;
        LogoReadOk = false;
        PhonePictureFiles = {};
        for (auto kind : {PhonePictures::Kind::Logo, PhonePictures::Kind::Wallpaper,
                          PhonePictures::Kind::Screensaver})
            QFile::remove(PhonePictures::localFile(kind));
    }

    void cleanup()
    {
        delete Forms::slot<frmLogo>().data();
        prompts.reset();
    }

    void s45LogoPage_data()
    {
        QTest::addColumn<int>("language");
        QTest::addColumn<QString>("suffix");
        QTest::newRow("English") << int(StringTable::English) << "en";
        QTest::newRow("German") << int(StringTable::German) << "de";
    }
    void s45LogoPage()
    {
        QFETCH(int, language);
        QFETCH(QString, suffix);
        Bench bench(Kind::Serial);
        QVERIFY(bench.link.open());
        frmLogo *w = open(5, language);

        QCOMPARE(bench.lines(), QStringList{"AT^SBNR=bmp,0"});
        QCOMPARE(w->windowTitle(), AppNames.at(5) + QStringLiteral("  -  ") + Txt(518));
        QCOMPARE(w->cmbLogo->count(), 4);
        QCOMPARE(w->cmbLogo->itemText(3), QStringLiteral("Image"));
        QCOMPARE(w->labDimR->text(), QStringLiteral("101x46"));
        QCOMPARE(w->tabBrowser->count(), 1);
        QVERIFY(w->LogoWindowReady);
        QVERIFY(LogoLoaded);
        QCOMPARE(w->SBarPanel1->text(), Txt(118));
        QCOMPARE(w->PicLogo->pixmap().size(), QSize(101, 46));
        // White shows in the display's amber.
        QCOMPARE(w->PicLogo->pixmap().toImage().pixel(1, 1), qRgb(250, 167, 60));
        QCOMPARE(w->PicLogo->pixmap().toImage().pixel(0, 0), qRgb(0, 0, 0));
        w->Browser->setPath(folderWith({{"operator.bmp", PictureFiles::bitmap(101, 46)},
                                        {"moving.gif", movingBar()}}));
        shoot(w, QStringLiteral("logo_s45_%1.png").arg(suffix));

        // The screensaver slot is read as soon as it is chosen; the test
        // picture and the image are not.
        bench.sent.clear();
        w->cmbLogo->setCurrentIndex(1);
        QVERIFY(bench.lines().isEmpty());
        QCOMPARE(w->labDimR->text(), QStringLiteral("101x80"));
        w->cmbLogo->setCurrentIndex(3);
        QVERIFY(bench.lines().isEmpty());
        QCOMPARE(w->labDimR->text(), QStringLiteral("???x???"));
        w->cmbLogo->setCurrentIndex(2);
        QCOMPARE(bench.lines(), QStringList{"AT^SBNR=bmp,2"});
        QVERIFY(w->SBarPanel1->text().contains(QStringLiteral("Screensaver")));
        QVERIFY(!w->SBarPanel1->text().contains(QStringLiteral("Logo")));
        close(w);
    }

    // A picture dropped on the drop area from the window's own list or from
    // the desktop: the list's bitmaps and GIFs are shown, the desktop's PNG
    // pictures too (the first file of a drop counts); any other kind is
    // passed over, and a file that does not decode is named in the status
    // bar by its name.
    void droppedPicturesByWhereTheyComeFrom_data()
    {
        QTest::addColumn<bool>("fromDesktop");
        QTest::addColumn<QStringList>("dropped");
        QTest::addColumn<QString>("shownSize");
        QTest::addColumn<QString>("status");
        QTest::newRow("list bitmap") << false << QStringList{"c.bmp"} << "32x57" << "";
        QTest::newRow("list gif") << false << QStringList{"a.gif"} << "1x1" << "";
        QTest::newRow("list jpeg passed over") << false << QStringList{"b.jpg"} << "" << "";
        QTest::newRow("list broken bitmap") << false << QStringList{"e.bmp"} << "" << "e.bmp";
        QTest::newRow("desktop png") << true << QStringList{"d.png", "c.bmp"} << "20x10" << "";
        QTest::newRow("desktop gif") << true << QStringList{"a.gif"} << "1x1" << "";
        QTest::newRow("desktop jpeg passed over") << true << QStringList{"b.jpg", "c.bmp"} << "" << "";
        QTest::newRow("desktop broken bitmap") << true << QStringList{"e.bmp"} << "" << "e.bmp";
    }

    void droppedPicturesByWhereTheyComeFrom()
    {
        QFETCH(bool, fromDesktop);
        QFETCH(QStringList, dropped);
        QFETCH(QString, shownSize);
        QFETCH(QString, status);
        QByteArray png;
        {
            QImage picture(20, 10, QImage::Format_RGB32);
            picture.fill(Qt::white);
            QBuffer buffer(&png);
            QVERIFY(buffer.open(QIODevice::WriteOnly));
            QVERIFY(picture.save(&buffer, "PNG"));
        }
        const QString folder = folderWith({{"c.bmp", PictureFiles::bitmapOfSize(290)},
                                           {"a.gif", PictureFiles::animatedGif({10})},
                                           {"b.jpg", QByteArray("not really")},
                                           {"d.png", png},
                                           {"e.bmp", QByteArray::fromHex("89504E470D0A1A0A")}});
        frmLogo *w = open(1); // S35: the logo page
        w->Browser->setPath(folder);
        w->labDim->setText(QStringLiteral("none"));
        w->SBarPanel1->clear();

        std::unique_ptr<QMimeData> data;
        if (fromDesktop) {
            data = std::make_unique<QMimeData>();
            QList<QUrl> urls;
            for (const QString &name : dropped)
                urls << QUrl::fromLocalFile(QDir(folder).filePath(name));
            data->setUrls(urls);
        } else {
            const QList<QListWidgetItem *> items = w->ListLogo->findItems(dropped.first(), Qt::MatchExactly);
            QCOMPARE(items.size(), 1);
            w->ListLogo->setCurrentItem(items.first());
            data.reset(PcBrowser::dragData(QDir(folder).filePath(dropped.first())));
        }
        const QPoint at = w->picDrop->rect().center();
        QDragEnterEvent enter(at, Qt::CopyAction, data.get(), Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(w->picDrop, &enter);
        QVERIFY(enter.isAccepted());
        QDropEvent drop(QPointF(at), Qt::CopyAction, data.get(), Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(w->picDrop, &drop);

        QCOMPARE(w->labDim->text(), shownSize.isEmpty() ? QStringLiteral("none") : shownSize);
        if (status.isEmpty())
            QVERIFY(w->SBarPanel1->text().isEmpty());
        else
            QCOMPARE(w->SBarPanel1->text(), Txt(26) + QStringLiteral(": ") + status);
    }

    void dropSendDeleteAndSave()
    {
        Bench bench(Kind::Serial);
        QVERIFY(bench.link.open());
        const QByteArray small = PictureFiles::bitmapOfSize(290);
        const QString folder = folderWith({{"c.bmp", small},
                                           {"a.gif", PictureFiles::animatedGif({10})},
                                           {"b.jpg", QByteArray("not really")},
                                           {"d.png", QByteArray::fromHex("89504E47")},
                                           {"e.bmp", QByteArray::fromHex("89504E470D0A1A0A")}});
        frmLogo *w = open(1); // S35
        w->Browser->setPath(folder);
        QStringList listed;
        for (int i = 0; i < w->ListLogo->count(); ++i)
            listed << w->ListLogo->item(i)->text();
        QCOMPARE(listed, (QStringList{"c.bmp", "e.bmp", "a.gif", "b.jpg"}));
        QCOMPARE(w->ListLogo->currentItem()->text(), QStringLiteral("c.bmp"));
        QVERIFY(!w->picPreview[0]->pixmap().isNull());

        // A dropped picture shows its size, red when the slot wants another.
        QVERIFY(!w->labDim->isVisible());
        w->SetLogo3(QStringLiteral("c.bmp"));
        QVERIFY(w->labDim->isVisible() && w->labL[2]->isVisible());
        QCOMPARE(w->labDim->text(), QStringLiteral("32x57"));
        QCOMPARE(w->labDim->palette().color(QPalette::WindowText), QColor(255, 0, 0));
        w->SetLogo3(QStringLiteral("b.jpg"));
        QCOMPARE(w->labDim->text(), QStringLiteral("32x57"));
        // A hostile file under a bitmap's name is refused with a message.
        w->SetLogo3(QStringLiteral("e.bmp"));
        QCOMPARE(w->labDim->text(), QStringLiteral("32x57"));
        QVERIFY(w->SBarPanel1->text().contains(QStringLiteral("e.bmp")));

        // Sending the selected bitmap.
        bench.sent.clear();
        w->InviaLogo();
        QCOMPARE(prompts->messages(), QStringList{Txt(285)});
        QCOMPARE(PhoneSim::phonePicturesOf(bench.link.phone).bitmaps.value(0), small);
        QCOMPARE(fileBytes(LogoSlots::localFile()), small);
        QCOMPARE(bench.lines().first(), QStringLiteral("AT^SBNW=bmp,0,0"));

        // A file that is no bitmap: refused, nothing sent, the copy kept.
        w->ListLogo->setCurrentRow(2); // a.gif
        bench.sent.clear();
        prompts->shown.clear();
        w->InviaLogo();
        QCOMPARE(prompts->messages(), QStringList{Txt(286)});
        QVERIFY(bench.lines().isEmpty());
        QCOMPARE(fileBytes(LogoSlots::localFile()), small);

        // Saving writes the picture untinted.
        const QString saved = files->filePath(QStringLiteral("saved.bmp"));
        LogoReadOk = true;
        LogoLoaded = false;
        w->ShowLogo(true);
        prompts->paths << saved;
        w->SalvaLogo();
        const QImage back(saved);
        QCOMPARE(back.size(), QSize(32, 57));
        QCOMPARE(back.pixel(0, 0) & 0xFFFFFF, QImage(LogoSlots::localFile()).pixel(0, 0) & 0xFFFFFF);

        // Deleting after the question.
        bench.sent.clear();
        prompts->answers << Prompts::No;
        w->DelLogo();
        QVERIFY(bench.lines().isEmpty());
        prompts->answers << Prompts::Yes;
        w->DelLogo();
        QCOMPARE(bench.lines(), (QStringList{"AT^SBNW=bmp,0,0", "AT^SBNR=bmp,0"}));
        QVERIFY(!PhoneSim::phonePicturesOf(bench.link.phone).bitmaps.contains(0));
        QCOMPARE(w->SBarPanel1->text(), Txt(219));
        close(w);
    }

    void s65PicturePage_data() { s45LogoPage_data(); }
    void s65PicturePage()
    {
        QFETCH(int, language);
        QFETCH(QString, suffix);
        Bench bench(Kind::Serial, QStringLiteral("s65"));
        QVERIFY(bench.link.open());
        writeFile(PhonePictures::localFile(PhonePictures::Kind::Logo), movingBar());
        QVERIFY(gradient(176, 220).save(PhonePictures::localFile(PhonePictures::Kind::Wallpaper), "BMP"));
        QVERIFY(gradient(60, 60).save(PhonePictures::localFile(PhonePictures::Kind::Screensaver), "PNG"));
        PhonePictureFiles.logo = QStringLiteral("/Data/Pictures/bar.gif");
        PhonePictureFiles.wallpaper = QStringLiteral("/Data/Pictures/Wallpaper.bmp");
        PhonePictureFiles.screensaver = QStringLiteral("/Data/Pictures/calm.png");
        LogoLoaded = true; // read before: nothing is asked

        frmLogo *w = open(22, language);
        QVERIFY(bench.lines().isEmpty());
        QCOMPARE(w->windowTitle(), AppNames.at(22) + QStringLiteral("  -  ") + Txt(881));
        QCOMPARE(w->cmbLogo->count(), 2);
        QCOMPARE(w->tabBrowser->count(), 2);
        QCOMPARE(w->labL[4]->text(), PhonePictureFiles.logo);
        QCOMPARE(w->labL[6]->text(), PhonePictureFiles.wallpaper);
        QCOMPARE(w->ImgLogo.size(), 4);
        QVERIFY(w->TimerGif[0]->isActive());
        QCOMPARE(w->TimerGif[0]->interval(), 250);
        QVERIFY(!w->ImgSkin->isHidden());
        // The wallpaper, larger than the screen, unscaled and centred.
        QCOMPARE(w->ImgSfondo.first()->geometry(), QRect(5 - 22, 2 - 22, 176, 220));
        // The logo keeps its size, centred on the skin, in the logo box.
        QCOMPARE(w->ImgLogo.first()->geometry(), QRect(5 + 58, 2 + 56, 16, 12));
        w->Browser->setPath(folderWith({{"sunset.bmp", PictureFiles::bitmap(132, 176)},
                                        {"moving.gif", movingBar()}}));
        shoot(w, QStringLiteral("pictures_s65_%1.png").arg(suffix));

        w->cmbLogo->setCurrentIndex(1);
        QVERIFY(w->ImgSkin->isHidden());
        QVERIFY(!w->ImgSSaver.first()->isHidden());
        QVERIFY(w->ImgLogo.first()->isHidden());
        QVERIFY(!w->TimerGif[0]->isActive());
        shoot(w, QStringLiteral("pictures_s65_screensaver_%1.png").arg(suffix));
        w->cmbLogo->setCurrentIndex(0);
        QVERIFY(w->TimerGif[0]->isActive());

        // No screensaver on the phone: "None", its buttons hidden, a blank.
        PhonePictureFiles.screensaver.clear();
        w->ShowLogoX55(false);
        QCOMPARE(w->labL[8]->text(), Txt(874));
        QVERIFY(w->imgButton[4]->isHidden() && w->imgButton[5]->isHidden());
        QVERIFY(!w->imgButton[2]->isHidden());
        QCOMPARE(w->ImgSSaver.first()->pixmap().size(), QSize(132, 176));
        close(w);
    }

    void s65ReadsAndClears()
    {
        Bench bench(Kind::Serial, QStringLiteral("s65"));
        QVERIFY(bench.link.open());
        frmLogo *w = open(22);
        QCOMPARE(bench.lines().mid(0, 3), (QStringList{"AT^SSET=2,1,102", "AT^SSET=2,1,103", "AT^SSET=2,1,101"}));
        QCOMPARE(w->labL[6]->text(), QStringLiteral("/Data/Pictures/Wallpaper.bmp"));
        // The phone's wallpaper file, fetched, is what the page shows.
        QVERIFY(!fileBytes(PhonePictures::localFile(PhonePictures::Kind::Wallpaper)).isEmpty());
        QVERIFY(!w->ImgSfondo.first()->pixmap().isNull());
        bench.sent.clear();
        prompts->answers << Prompts::Cancel;
        QTest::mouseClick(w->imgButton[3], Qt::LeftButton);
        QVERIFY(bench.lines().isEmpty());
        QCOMPARE(prompts->messages(), QStringList{Txt(106) + u' ' + Txt(872) + QStringLiteral(" ?")});
        prompts->answers << Prompts::Ok;
        QTest::mouseClick(w->imgButton[3], Qt::LeftButton);
        QCOMPARE(bench.lines(), QStringList{"AT^SSET=0,1,103"});
        QCOMPARE(w->labL[6]->text(), Txt(874));

        // The phone tab: the explorer opens the phone's picture folder; a
        // file action the window does not take is shown and answered.
        QVERIFY(w->BV);
        w->tabBrowser->setCurrentIndex(1);
        w->tabBrowser_Click();
        // Opened files go to the program's own scratch folder, never to the
        // shared temporary folder where another user's file of the name
        // could stand.
        QVERIFY(!TempFolder.isEmpty());
        QCOMPARE(w->BV->TempPath(), TempFolder);
        QVERIFY(QDir(w->BV->TempPath()) != QDir(QDir::tempPath()));
        QVERIFY(w->boxBrLogo[0]->isHidden());
        QVERIFY(!w->boxBrLogo[1]->isHidden());
        QVERIFY(w->isEnabled());
        prompts->shown.clear();
        QString action = QStringLiteral("FILE_DEL");
        QString id = QStringLiteral("k1");
        QString folder = QStringLiteral("/Data/Pictures/");
        QString name = QStringLiteral("Logo.bmp");
        QString cache;
        bool cacheOk = false;
        w->BV_FileAction(action, id, folder, name, cache, cacheOk);
        QCOMPARE(prompts->messages(), QStringList{"FILE_DEL"});
        // A cached picture is previewed; one that is no picture says so.
        QString cached = files->filePath(QStringLiteral("cached.gif"));
        writeFile(cached, PictureFiles::animatedGif({10}));
        w->BV_FileClick(folder, name, cached);
        QVERIFY(!w->imgTest->pixmap().isNull());
        QString broken = files->filePath(QStringLiteral("broken.jpg"));
        writeFile(broken, "not a picture");
        w->BV_FileClick(folder, name, broken);
        QCOMPARE(w->picPreview[1]->text(), QStringLiteral("\n No preview"));
        close(w);
    }

    // A computer's picture goes into the phone's picture folder under the
    // program's name for the kind, then becomes the kind's picture; when
    // the phone refuses it, the picture it had is set again.
    void s65SetFromTheComputer()
    {
        Bench bench(Kind::Serial, QStringLiteral("s65"));
        QVERIFY(bench.link.open());
        frmLogo *w = open(22);
        const QByteArray sun = PictureFiles::bitmap(40, 30);
        w->Browser->setPath(folderWith({{"sun.bmp", sun}}));
        w->cmbImg->setCurrentIndex(1);
        w->tabBrowser->setCurrentIndex(0);
        w->InviaLogoX55();
        const QString target = QStringLiteral("/Data/Pictures/") + AppNames.at(22) + QStringLiteral(" wallpaper.bmp");
        PhoneSim::PhoneFileSystem &phoneFiles = PhoneSim::ObexFrontEnd::of(bench.link.phone).files();
        const auto *put = phoneFiles.find({"Data", "Pictures", AppNames.at(22) + QStringLiteral(" wallpaper.bmp")});
        QVERIFY(put);
        QCOMPARE(put->data, sun);
        QCOMPARE(QString::fromLatin1(PhoneSim::phonePicturesOf(bench.link.phone).pictures.value(103)), target);
        QCOMPARE(PhonePictureFiles.wallpaper, target);
        QCOMPARE(fileBytes(PhonePictures::localFile(PhonePictures::Kind::Wallpaper)), sun);
        QVERIFY(prompts->messages().isEmpty());

        // Refused: the earlier wallpaper is put back, and the user told.
        PhonePictureFiles.wallpaper = QStringLiteral("/Data/Pictures/Wallpaper.bmp");
        PhoneSim::phonePicturesOf(bench.link.phone).pictures.insert(103, "/Data/Pictures/Wallpaper.bmp");
        PhoneSim::phonePicturesOf(bench.link.phone).refusedPath = target.toLatin1();
        prompts->shown.clear();
        w->cmbImg->setCurrentIndex(1); // each redraw chooses the logo again
        w->InviaLogoX55();
        QCOMPARE(prompts->messages(), QStringList{Txt(26)});
        QCOMPARE(PhoneSim::phonePicturesOf(bench.link.phone).pictures.value(103), QByteArray("/Data/Pictures/Wallpaper.bmp"));
        QCOMPARE(PhonePictureFiles.wallpaper, QStringLiteral("/Data/Pictures/Wallpaper.bmp"));
        close(w);
    }

    // Cancel clicked while the phone's answer to setting the new wallpaper
    // is on its way (the phone answers 400 ms late, the watchdog at its real
    // second): the user reads that they cancelled it, not "Error".
    void s65SetCancelled()
    {
        Watchdog::setTickMsForTests(1000);
        InstallWaitWindow();
        Bench bench(Kind::Serial, QStringLiteral("s65"));
        QVERIFY(bench.link.open());
        frmLogo *w = open(22);
        PhonePictureFiles.wallpaper = QStringLiteral("/Data/Pictures/Wallpaper.bmp");
        PhoneSim::phonePicturesOf(bench.link.phone).pictures.insert(103, "/Data/Pictures/Wallpaper.bmp");
        LogoLoaded = true; // as after a read of the phone's pictures
        w->Browser->setPath(folderWith({{"sun.bmp", PictureFiles::bitmap(40, 30)}}));
        w->cmbImg->setCurrentIndex(1);
        w->tabBrowser->setCurrentIndex(0);
        prompts->shown.clear();
        bool cancelled = false;
        QObject watching;
        connect(&bench.link.phone, &PhoneSim::Phone::lineReceived, &watching, [&](const QByteArray &line) {
            frmWait *wait = CurrentWaitWindow();
            if (cancelled || !line.startsWith("AT^SSET=") || !line.contains(" wallpaper.bmp") || !WaitWindow::CancelOffered()
                || !wait || !wait->isVisible())
                return;
            cancelled = true;
            TestSupport::giveCancel(wait);
        });
        bench.link.phone.setReplyDelay(400);
        w->InviaLogoX55();
        bench.link.phone.setReplyDelay(0);
        QVERIFY2(cancelled, "Cancel did not reach the wait window");
        QCOMPARE(prompts->messages(), QStringList{QStringLiteral("You cancelled it.")});
        QCOMPARE(prompts->shown.last().icon, Prompts::Icon::Warning);
        // The phone took the set all the same (its OK came after the
        // Cancel): the program no longer claims the old wallpaper, and the
        // next showing of the pictures asks the phone and shows the new one.
        const QString taken = PhoneSim::phonePicturesOf(bench.link.phone).pictures.value(103);
        QVERIFY2(taken.endsWith(QStringLiteral(" wallpaper.bmp")), qPrintable(taken));
        QVERIFY(!LogoLoaded);
        QTRY_VERIFY(!AtEngine::InFlight());
        w->ShowLogoX55(true);
        QTRY_VERIFY(LogoLoaded);
        QVERIFY2(w->labL[6]->text().endsWith(QStringLiteral(" wallpaper.bmp")), qPrintable(w->labL[6]->text()));
        close(w);
    }

    // The picture window opened from the main window's tree, closed with its
    // close box and opened again: the logo read the first time shows again
    // from the local copy, as read; the read-again button asks the phone.
    void openedAgainShowsTheLogoReadBefore()
    {
        Bench bench(Kind::Serial);
        QVERIFY(bench.link.open());
        frmMain *main = TestSupport::showMainWindow(5);
        Connected = true;
        LinkIdle = true;
        const auto openFromTheTree = [main] { TestSupport::clickNode(main, QStringLiteral("LOGO")); };
        const auto shown = [](frmLogo *w) {
            return w->SBarPanel1->text() == Txt(118) && w->PicLogo->pixmap().size() == QSize(101, 46);
        };

        openFromTheTree();
        QTRY_VERIFY(Forms::isLoaded<frmLogo>());
        QPointer<frmLogo> first = Forms::slot<frmLogo>().data();
        QCOMPARE(bench.lines(), QStringList{"AT^SBNR=bmp,0"});
        QVERIFY(shown(first));
        first->close();
        QTRY_VERIFY(!first);
        QTRY_VERIFY(main->isVisible());

        openFromTheTree();
        QTRY_VERIFY(Forms::isLoaded<frmLogo>());
        frmLogo *second = Forms::slot<frmLogo>().data();
        QVERIFY(shown(second));
        QCOMPARE(bench.lines(), QStringList{"AT^SBNR=bmp,0"});
        QTest::mouseClick(second->pAggLogo, Qt::LeftButton);
        QCOMPARE(bench.lines(), (QStringList{"AT^SBNR=bmp,0", "AT^SBNR=bmp,0"}));
        QVERIFY(shown(second));
        second->close();
        QTest::qWait(1);
        delete Forms::slot<frmLogo>().data();
        delete main;
    }

    // An empty slot: its text stands inside the drop area, on as many lines
    // as it takes, in every language and in the lowest area (the D25's).
    void emptySlotTextInsideTheDropArea_data()
    {
        QTest::addColumn<QString>("modelName");
        QTest::addColumn<int>("model");
        QTest::addColumn<int>("language");
        QTest::addColumn<QString>("suffix");
        QTest::newRow("S45 English") << "s45" << 5 << int(StringTable::English) << "s45_en";
        QTest::newRow("S45 German") << "s45" << 5 << int(StringTable::German) << "s45_de";
        QTest::newRow("S45 Italian") << "s45" << 5 << int(StringTable::Italian) << "s45_it";
        QTest::newRow("D25 German") << "d25" << 0 << int(StringTable::German) << "d25_de";
    }

    void emptySlotTextInsideTheDropArea()
    {
        QFETCH(QString, modelName);
        QFETCH(int, model);
        QFETCH(int, language);
        QFETCH(QString, suffix);
        Bench bench(Kind::Serial, modelName);
        PhoneSim::phonePicturesOf(bench.link.phone).bitmaps.clear();
        QVERIFY(bench.link.open());
        frmLogo *w = open(quint8(model), language);
        QCOMPARE(w->SBarPanel1->text(), Txt(219));
        QCOMPARE(w->PicLogo->text(), Txt(219));
        const QRect area = w->picDrop->contentsRect();
        const QRect text = w->PicLogo->geometry();
        QVERIFY2(area.contains(text), qPrintable(QStringLiteral("%1x%2 at %3,%4 in %5x%6")
                                                     .arg(text.width()).arg(text.height()).arg(text.x()).arg(text.y())
                                                     .arg(area.width()).arg(area.height())));
        QVERIFY(w->PicLogo->heightForWidth(w->PicLogo->width()) <= w->PicLogo->height());
        // No picture shown, so no picture size beside the text that says so.
        QVERIFY(!w->labDim->isVisible());
        QVERIFY(!w->labL[2]->isVisible());
        shoot(w, QStringLiteral("logo_empty_%1.png").arg(suffix));
        // No caption of the window is cut, the size legend's among them.
        const QStringList cut = TestSupport::cutTextsOf(w);
        QVERIFY2(cut.isEmpty(), qPrintable(cut.join(u'\n')));
        close(w);
    }

    // A send: the bar counts the blocks from "0%" to "100%" in the window
    // while they go to the phone.
    void sendCountsOnTheBar()
    {
        Bench bench(Kind::Serial);
        QVERIFY(bench.link.open());
        const QByteArray logo = PictureFiles::bitmapOfSize(290); // three blocks
        frmLogo *w = open(1);
        w->Browser->setPath(folderWith({{"c.bmp", logo}}));
        QListWidgetItem *item = w->ListLogo->item(0);
        QTest::mouseClick(w->ListLogo->viewport(), Qt::LeftButton, {}, w->ListLogo->visualItemRect(item).center());
        QStringList seen;
        const auto look = [&seen, w] {
            const QString text = w->PBarMain->isTextVisible() && w->PBarMain->isVisible() ? w->PBarMain->text() : QString();
            if (seen.isEmpty() || seen.last() != text)
                seen << text;
        };
        QObject::connect(&bench.link.phone, &PhoneSim::Phone::lineReceived, w, look);
        SamplingPrompts answers;
        answers.onMessage = [&look, w] {
            look();
            QVERIFY(PhonebookShots::save(w, QStringLiteral("logo_sent_en.png")));
        };
        QTest::mouseClick(w->pInviaLogo, Qt::LeftButton);
        QCOMPARE(answers.messages(), QStringList{Txt(285)});
        QCOMPARE(seen, (QStringList{"0%", "33%", "66%", "100%"}));
        QCOMPARE(PhoneSim::phonePicturesOf(bench.link.phone).bitmaps.value(0), logo);
        QVERIFY(!w->PBarMain->isTextVisible());
        close(w);
    }

    // The save choosers give a name typed without an extension the
    // picture's: ".bmp" for a slot's logo, the phone file's own for the
    // pictures of a phone with a file system.
    void savedNamesGetTheirExtension()
    {
        {
            Bench bench(Kind::Serial);
            QVERIFY(bench.link.open());
            frmLogo *w = open(5);
            prompts->paths << files->filePath(QStringLiteral("operator"));
            QTest::mouseClick(w->pSalvaLogo, Qt::LeftButton);
            QCOMPARE(QImage(files->filePath(QStringLiteral("operator.bmp"))).size(), QSize(101, 46));
            QVERIFY(!QFile::exists(files->filePath(QStringLiteral("operator"))));
            close(w);
        }
        writeFile(PhonePictures::localFile(PhonePictures::Kind::Logo), movingBar());
        PhonePictureFiles.logo = QStringLiteral("/Data/Pictures/bar.gif");
        LogoLoaded = true;
        Connected = false;
        frmLogo *w = open(22);
        Connected = false;
        prompts->shown.clear();
        prompts->paths << files->filePath(QStringLiteral("copy"));
        QTest::mouseClick(w->imgButton[0], Qt::LeftButton);
        QCOMPARE(prompts->shown.last().text, AppPaths::programFile(QStringLiteral("bar.gif")));
        QCOMPARE(fileBytes(files->filePath(QStringLiteral("copy.gif"))), movingBar());
        close(w);
    }

    void opensOverTheMainWindow()
    {
        Bench bench(Kind::Serial);
        QVERIFY(bench.link.open());
        PhoneModel = 5;
        Modulo1::InitTables();
        frmMain *main = Forms::instance<frmMain>();
        main->Form_Load();
        main->show();
        Connected = false;
        main->ShowLogo();
        QVERIFY(!Forms::isLoaded<frmLogo>());
        QVERIFY(main->isEnabled());

        Connected = true;
        LinkIdle = true;
        main->ShowLogo();
        QVERIFY(Forms::isLoaded<frmLogo>());
        QCOMPARE(WaitOwner, quint8(10));
        QVERIFY(!main->isVisible());
        QVERIFY(!main->isEnabled());
        Forms::slot<frmLogo>()->close();
        QTRY_VERIFY(main->isVisible());
        QVERIFY(main->isEnabled());
        QCOMPARE(WaitOwner, quint8(0));
        QVERIFY(DialogClosed);
        delete main;
    }
};

QTEST_MAIN(TestLogoWindow)
#include "tst_logo_window.moc"
