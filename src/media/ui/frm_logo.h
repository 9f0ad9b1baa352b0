#pragma once
// The picture window: where the user sees and changes the phone's operator
// logo and pictures, in place of the main window (which is hidden and
// disabled while it is open, WaitOwner 10).
//
// Two faces, by model. The older phones (no file system): the logo page,
// one numbered bitmap slot at a time, drawn at its pixel size in the drop
// area and tinted like the phone's display; pictures are dropped on it
// from the PC list or the desktop, sent, deleted and saved. The phones
// with a file system: the picture page, the phone's logo, wallpaper and
// screensaver drawn on a picture of its stand-by screen, with a legend of
// their phone paths. Beside either face a tab strip: the PC's pictures
// ("Computer") and, on the phones with a file system, the phone's picture
// folder ("Flexmemory") in the explorer control.
//
// The window is laid out once, in twips (15 to the pixel), and cannot be
// resized.

#include "brunvex_api.h"

#include <QDialog>
#include <QList>
#include <QPixmap>
#include <QString>

#include <array>
#include <initializer_list>

class AniGif;
class PcBrowser;
class QComboBox;
class QFrame;
class QLabel;
class QListWidget;
class QListWidgetItem;
class QProgressBar;
class QPushButton;
class QStatusBar;
class QTabBar;
class QTimer;
class QToolButton;
namespace LogoModels {
struct Screen;
}

class frmLogo : public QDialog
{
    Q_OBJECT

public:
    explicit frmLogo(QWidget *parent = nullptr);
    ~frmLogo() override;

    // The load: captions, placement by model, the first fill of the page.
    void Form_Load();
    void InitLang();

    // Older-model logo page.
    void ShowLogo(bool rebuild);
    void cmbLogo_Click();
    void pAggLogo_Click();
    void InviaLogo();
    void DelLogo();
    void SalvaLogo();
    void SetLogo1(const QPixmap &picture);
    void SetLogo2(const QStringList &files);
    void SetLogo3(const QString &name);
    void ColoraLogo();

    // Newer-model picture page.
    void ShowLogoX55(bool refresh);
    void pRefresh_Click();
    void SalvaImmagine(const QString &localName, const QString &phonePath);
    void imgButton_Click(int index);
    void InviaLogoX55();
    // The window's stock pictures (placeholder logo, stand-by skins, blank
    // screens), by their number in its picture list.
    static QPixmap stockPicture(int index);
    void TimerGif_Timer(int index);

    // Tabs and the PC browser.
    void tabBrowser_Click();
    void InitExplorer();
    void Dir1_Change();
    void ListLogo_ItemClick();
    void ListLogo_DblClick();
    static void ShowLogoPreview(const QString &path, const QString &name);
    // The preview window's caption and size for a picture of w x h pixels
    // (twips, 15 to the pixel).
    struct PreviewGeometry {
        QString caption;
        int width = 0;
        int height = 0;
        double imageLeft = 0;
        double imageTop = 0;
    };
    static PreviewGeometry previewGeometry(const QString &caption, int w, int h);

    // The picture of a file, decided by its content, not its name; a null
    // picture for a file that cannot be decoded.
    static QImage decodePicture(const QString &file);

    bool LogoWindowReady = false;
    std::array<AniGif *, 3> GifPlayers{};

    // Controls, by the names the program uses for them.
    QFrame *FrameHide = nullptr;
    std::array<QLabel *, 9> labL{};
    QFrame *picDrop = nullptr;
    QLabel *PicLogo = nullptr;
    QList<QLabel *> ImgSfondo;
    QList<QLabel *> ImgSSaver;
    QList<QLabel *> ImgLogo;
    QLabel *ImgSkin = nullptr;
    QToolButton *pAggLogo = nullptr;
    QToolButton *pSalvaLogo = nullptr;
    QToolButton *pCancLogo = nullptr;
    QToolButton *pInviaLogo = nullptr;
    QToolButton *pRefresh = nullptr;
    QComboBox *cmbLogo = nullptr;
    std::array<QFrame *, 2> picLegenda{};
    QLabel *labDimR = nullptr;
    QLabel *labDim = nullptr;
    std::array<QToolButton *, 6> imgButton{};
    QTabBar *tabBrowser = nullptr;
    std::array<QFrame *, 2> boxBrLogo{};
    std::array<QLabel *, 2> picPreview{};
    PcBrowser *Browser = nullptr;
    QListWidget *ListLogo = nullptr;
    Brunvex::IBrunvexor *BV = nullptr;
    QLabel *imgTest = nullptr;
    QComboBox *cmbImg = nullptr;
    QStatusBar *SBar = nullptr;
    QLabel *SBarPanel1 = nullptr;
    QProgressBar *PBarMain = nullptr;
    std::array<QTimer *, 3> TimerGif{};

public slots:
    // The explorer control's events on the phone tab.
    void BV_FolderClickLoad();
    void BV_FolderLoad();
    void BV_FileClick(QString &FolderName, QString &FileName, QString &CacheFile);
    void BV_FileAction(QString &Action, QString &ID, QString &FolderName, QString &FileName, QString &CacheFile,
                       bool &CacheOk);

protected:
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // The controls, in the order they stack: the instruction and the drop
    // area with the pictures in it; the slot commands and the slot list;
    // the size legend of the logo page and the path legend of the picture
    // page; the tab strip with the computer's and the phone's pages and the
    // chooser of the kind of picture sent; the status bar, the progress bar, the animation timers and the cover
    // shown while the window loads.
    void buildControls();
    void buildLogoArea();
    void buildLogoCommands();
    void buildLegends();
    void buildBrowserPages();
    void buildComputerPage();
    void buildPhonePage();
    void buildStatusStrip();
    // The size captions and their values, placed for the language's captions.
    void fitSizeLegend();
    void placeByModel();
    void restoreMainWindow();
    void dropOnLogo(QDropEvent *event);
    // Shows a dropped picture file, when its name ends in one of `kinds`
    // (upper case), as SetLogo1 shows a picture; one that cannot be decoded
    // is named in the status bar.
    void showDroppedFile(const QString &file, const QString &name, std::initializer_list<QStringView> kinds);
    void showSlotPicture(const QImage &picture);
    void showTextInDropArea(const QString &text);
    QString statusOfSlot(int key) const;
    // The picture page's steps: its controls for the phone's state (false
    // when there is nothing to show: disconnected, nothing read), one
    // picture kind's path, buttons and picture (0 logo, 1 wallpaper,
    // 2 screensaver), the view chosen (stand-by or screensaver), the
    // pictures placed on the stand-by screen.
    bool showPicturePageControls();
    void showPhonePicture(int kind, const LogoModels::Screen &screen);
    void showChosenView();
    void layoutPictures();
    // The labels of a picture kind's player (0 logo, 1 wallpaper, 2
    // screensaver): its first frame, and the others of an animation.
    QList<QLabel *> &picturesOfPlayer(int player);

    QImage logoPicture_;          // as loaded, untinted
    // Per player, the local copy (with its size and time) already refused
    // as too large: the user is told once, not at every drawing.
    std::array<QString, 3> toldTooLarge_;
    bool ownSelection_ = false;   // ShowLogo sets the slot list itself
    QString labDimRTag_;
};
