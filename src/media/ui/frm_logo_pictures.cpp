// The picture page of the picture window, for the phones with a file
// system: the phone's logo, wallpaper and screensaver drawn on a picture of
// its stand-by screen, with a legend of their phone paths.

#include "media/ui/frm_logo.h"

#include "core/file_services.h"
#include "core/model_tables.h"
#include "core/string_table.h"
#include "link/link_state.h"
#include "link/operation_stops.h"
#include "link/wait_window.h"
#include "media/gif_frames.h"
#include "media/logo_models.h"
#include "media/logo_slots.h"
#include "media/phone_pictures.h"
#include "media/ui/ani_gif.h"
#include "media/ui/decode_budget.h"
#include "media/ui/pc_browser.h"
#include "obex/file_operations.h"
#include "obex/obex_session.h"
#include "obex/obex_state.h"
#include "platform/app_paths.h"
#include "platform/user_prompts.h"
#include "shell/main_layout.h"

#include <QApplication>
#include <QComboBox>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QFrame>
#include <QLabel>
#include <QPainter>
#include <QSignalBlocker>
#include <QTabBar>
#include <QTimer>
#include <QToolButton>

namespace {

// "The picture $F is too large to be shown."
constexpr int PictureTooLargeText = 928;

// One row ties a picture kind to its controls: its path label in labL, the first of its two
// neighbouring buttons in imgButton, its place in GifPlayers and TimerGif, and the field of the
// record that holds its phone path.
struct KindRow {
    PhonePictures::Kind kind;
    int pathLabel;
    int buttons;
    int player;
    QString PhonePictureFilesRecord::*entry;
};

// The order of the rows is part of the contract: showPhonePicture takes a row by kind number and
// imgButton_Click by button number / 2, so row 1 must stay the wallpaper with buttons 2 and 3.
const std::array<KindRow, 3> &kindRows()
{
    static const std::array<KindRow, 3> rows{{
        {PhonePictures::Kind::Logo, 4, 0, 0, &PhonePictureFilesRecord::logo},
        {PhonePictures::Kind::Wallpaper, 6, 2, 1, &PhonePictureFilesRecord::wallpaper},
        {PhonePictures::Kind::Screensaver, 8, 4, 2, &PhonePictureFilesRecord::screensaver},
    }};
    return rows;
}

// A stand-by skin: the phone's screen furniture on a transparent middle.
QPixmap drawSkin(int width, int height)
{
    QPixmap skin(width, height);
    // A new pixmap has undefined pixels, so it is cleared before anything is drawn. The middle
    // stays transparent and lets the wallpaper label below show through.
    skin.fill(Qt::transparent);
    QPainter p(&skin);
    p.setPen(Qt::black);
    // Signal bars, top left.
    for (int i = 0; i < 4; ++i)
        p.fillRect(3 + i * 3, 8 - 2 * i, 2, 2 + 2 * i, Qt::black);
    // Battery, top right.
    p.drawRect(width - 16, 2, 11, 6);
    p.fillRect(width - 5, 4, 2, 3, Qt::black);
    p.fillRect(width - 14, 4, 8, 3, Qt::black);
    // Date and time above the soft-key bar.
    QFont font(QStringLiteral("Sans"));
    font.setPixelSize(9);
    p.setFont(font);
    // The bar takes the bottom 12 rows. At height 80 it starts at 68, and the date and time occupy
    // rows 56 to 66, one row clear of it.
    const int bar = height - 12;
    p.drawText(QRect(2, bar - 12, width - 4, 11), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("14.12.06"));
    p.drawText(QRect(2, bar - 12, width - 4, 11), Qt::AlignRight | Qt::AlignVCenter, QStringLiteral("10:25"));
    p.fillRect(0, bar, width, 12, QColor(40, 40, 40));
    p.setPen(Qt::white);
    p.drawText(QRect(3, bar, width / 2, 12), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("Menu"));
    p.drawText(QRect(width / 2, bar, width / 2 - 3, 12), Qt::AlignRight | Qt::AlignVCenter, QStringLiteral("Options"));
    return skin;
}

QPixmap drawBlank(int width, int height)
{
    QPixmap blank(width, height);
    blank.fill(Qt::white);
    return blank;
}

QPixmap drawPlaceholderLogo()
{
    QPixmap logo(101, 44);
    logo.fill(Qt::transparent);
    QPainter p(&logo);
    p.setPen(QPen(QColor(90, 90, 90), 1, Qt::DashLine));
    // The half-pixel offsets centre the one-pixel pen on whole pixels.
    p.drawRoundedRect(QRectF(4.5, 6.5, 92, 31), 6, 6);
    QFont font(QStringLiteral("Sans"));
    font.setPixelSize(12);
    font.setBold(true);
    p.setFont(font);
    p.drawText(QRect(4, 6, 93, 32), Qt::AlignCenter, QStringLiteral("LOGO"));
    return logo;
}

// Replaces `target` with a copy of `source`; a failed copy leaves the target
// as it was.
bool copyOver(const QString &source, const QString &target)
{
    // Far beyond any picture of the phones.
    constexpr qint64 LargestPicture = 16 * 1024 * 1024;
    // The source is read completely before the target is opened for writing, so a failed read
    // never touches the target.
    const Modulo1::FileContent content = Modulo1::ReadFileWhole(source, LargestPicture);
    return content.ok() && Modulo1::WriteFileWhole(target, content.bytes);
}

} // namespace

// Each skin has a blank of the same size: 6 with 3, 7 with 8, 9 with 10. Pictures are drawn anew
// at each call, and an unknown number gives a null pixmap.
QPixmap frmLogo::stockPicture(int index)
{
    switch (index) {
    case 3: return drawBlank(101, 80);
    case 5: return drawPlaceholderLogo();
    case 6: return drawSkin(101, 80);
    case 7: return drawSkin(132, 176);
    case 8: return drawBlank(132, 176);
    case 9: return drawSkin(130, 130);
    case 10: return drawBlank(130, 130);
    default: return {};
    }
}

// With `refresh` the controls are set up first, which may also read the phone's paths; without it
// only the pictures are redrawn from what is known. The order matters: showPhonePicture loads
// pictures and starts the players, showChosenView then pauses and hides those of the other view,
// and layoutPictures needs the natural sizes noted while loading.
void frmLogo::ShowLogoX55(bool refresh)
{
    if (!Modulo1::HasFlexMemory())
        return;
    // The view selector has two entries; a slot of the older page's list
    // beyond them is brought back to the stand-by view.
    if (LogoSlot > 1)
        LogoSlot = 0;
    if (refresh && !showPicturePageControls())
        return;

    // All six are hidden first because showPhonePicture only ever shows buttons, and does so just
    // for a kind that has a phone path.
    for (QToolButton *b : imgButton)
        b->hide();
    const LogoModels::Screen screen = LogoModels::screenOf(PhoneModel);
    for (int kind = 0; kind < int(kindRows().size()); ++kind)
        showPhonePicture(kind, screen);
    showChosenView();
    layoutPictures();
}

bool frmLogo::showPicturePageControls()
{
    labL[0]->hide();
    PicLogo->hide();
    {
        const QSignalBlocker quiet(cmbLogo);
        cmbLogo->clear();
        cmbLogo->addItems({QStringLiteral("Stand-by"), QStringLiteral("Screensaver")});
        // Refilling the list is silent and leaves no entry selected, so the selection made after
        // this block is a real change, even for entry 0, and is signalled once.
        cmbLogo->setCurrentIndex(-1);
    }
    cmbLogo->setCurrentIndex(LogoSlot);
    cmbLogo->show();
    picLegenda[0]->hide();
    picLegenda[1]->hide();
    tabBrowser->hide();
    boxBrLogo[0]->hide();
    boxBrLogo[1]->hide();
    cmbImg->hide();
    pInviaLogo->hide();
    // Without a connection, pictures already read can still be looked at, but the tabs, the path
    // legend and the send controls stay hidden.
    if (!Connected)
        return LogoLoaded;
    tabBrowser->show();
    // Turns the tab index into a page number: the first tab gives k = 1, hiding page 1 and showing
    // page 0; the second gives k = 2 and the reverse. The tab strip must have a current tab, as k
    // = 0 would index past the array.
    const int k = tabBrowser->currentIndex() + 1;
    boxBrLogo[size_t(2 - k)]->hide();
    boxBrLogo[size_t(k - 1)]->show();
    boxBrLogo[size_t(k - 1)]->raise();
    if (k == 1)
        Dir1_Change();
    picLegenda[1]->show();
    // Each refresh while connected sets the chooser back to the logo, so InviaLogoX55 takes the
    // chosen kind before it refreshes.
    cmbImg->setCurrentIndex(0);
    cmbImg->show();
    cmbImg->raise();
    pInviaLogo->show();
    pInviaLogo->raise();
    // The raises above would put controls over the loading cover, so it goes back on top until the
    // window is ready.
    if (!LogoWindowReady)
        FrameHide->raise();
    // With the link busy nothing is read, and the page is drawn from the paths known so far.
    if (!LogoLoaded && LinkIdle)
        Modulo1::ReadFlexPictures();
    return true;
}

// Returns the list itself, not a copy, since showPhonePicture removes labels from it. The first
// label must always exist: callers use first() without a check.
QList<QLabel *> &frmLogo::picturesOfPlayer(int player)
{
    return player == 0 ? ImgLogo : player == 1 ? ImgSfondo : ImgSSaver;
}

// Ends in one of three ways: no phone path gives the stock picture, a local copy the player
// accepts is animated, and anything else is tried as a still picture.
void frmLogo::showPhonePicture(int kind, const LogoModels::Screen &screen)
{
    const KindRow &row = kindRows()[size_t(kind)];
    QList<QLabel *> &images = picturesOfPlayer(row.player);
    QLabel *pathLabel = labL[size_t(row.pathLabel)];
    const QString path = PhonePictureFiles.*row.entry;
    if (path.isEmpty()) {
        pathLabel->setText(Txt(874));
        // Drops the extra frames of an earlier animation and keeps the first label, which carries
        // the stock picture.
        while (images.size() > 1)
            delete images.takeLast();
        const QPixmap none = stockPicture(row.kind == PhonePictures::Kind::Logo ? 5 : screen.blankPicture);
        images.first()->setScaledContents(false);
        images.first()->setPixmap(none);
        // Layout stretches and resizes the label, so the picture's natural size is kept in this
        // property for layoutPictures to read.
        images.first()->setProperty("ownSize", QSize(none.size()));
        return;
    }
    pathLabel->setText(path);
    pathLabel->setToolTip(path);
    imgButton[size_t(row.buttons)]->show();
    imgButton[size_t(row.buttons + 1)]->show();
    AniGif *player = GifPlayers[size_t(row.player)];
    const QString local = PhonePictures::localFile(row.kind);
    if (player && player->LoadGif(local, images, TimerGif[size_t(row.player)], false)) {
        images.first()->setProperty("ownSize", QSize(images.first()->pixmap().size()));
        player->Play();
        return;
    }
    // A file the player refused for its size is not decoded a second time as a still picture.
    bool tooLarge = player && player->refusedAsTooLarge();
    if (!tooLarge) {
        // The still picture within the same bounds as an animation.
        DecodeBudget budget(GifFrames::MaxDecodedBytes, GifFrames::MaxFileBytes);
        const QImage still = budget.decodeFile(local);
        if (!still.isNull()) {
            images.first()->setPixmap(QPixmap::fromImage(still));
            images.first()->setProperty("ownSize", QSize(still.size()));
        }
        tooLarge = budget.exceeded();
    }
    if (tooLarge) {
        // Shown neither as an animation nor as a still picture; told once
        // for each copy of the phone's file.
        const QFileInfo copy(local);
        // Path, size and modification time together identify the copy, so a new copy under the
        // same phone path can be reported again.
        const QString told =
            path + u'|' + QString::number(copy.size()) + u'|' + copy.lastModified().toString(Qt::ISODateWithMs);
        if (toldTooLarge_[size_t(row.player)] != told) {
            // Noted before the message opens, so a redraw while it is on screen does not raise it
            // again.
            toldTooLarge_[size_t(row.player)] = told;
            Prompts::MsgBox(Txt(PictureTooLargeText).replace(QStringLiteral("$F"), path), Prompts::Buttons::Ok,
                            Prompts::Icon::Warning, Modulo1::AppName());
        }
    }
}

// Entry 0 is the stand-by view (logo, wallpaper and skin), entry 1 the screensaver. Players of the
// view not shown are paused, because showPhonePicture starts every animation it loads.
void frmLogo::showChosenView()
{
    if (LogoSlot == 1) {
        if (GifPlayers[0])
            GifPlayers[0]->Pause();
        if (GifPlayers[1])
            GifPlayers[1]->Pause();
    } else if (GifPlayers[2]) {
        GifPlayers[2]->Pause();
    }

    const bool standBy = LogoSlot == 0;
    for (QLabel *element : ImgLogo)
        element->setVisible(standBy);
    for (QLabel *element : ImgSfondo)
        element->setVisible(standBy);
    ImgSkin->setVisible(standBy);
    for (QLabel *element : ImgSSaver)
        element->setVisible(LogoSlot == 1);
    // Only the shown frame of an animation is visible.
    for (int player = 0; player < 3; ++player) {
        const QList<QLabel *> &set = picturesOfPlayer(player);
        // Starts at 1: the calls above made every frame label of the view visible, and only the
        // first may remain so.
        for (qsizetype k = 1; k < set.size(); ++k)
            set.at(k)->hide();
    }
}

void frmLogo::layoutPictures()
{
    const LogoModels::Screen screen = LogoModels::screenOf(PhoneModel);
    ImgSkin->setPixmap(stockPicture(screen.skinPicture));
    ImgSkin->resize(screen.width, screen.height);
    ImgSkin->move(5, 2);
    // The extra 12 pixels leave room for the skin's offset and a margin: a 101 x 80 screen gives a
    // drop area of 113 x 92.
    picDrop->resize(screen.width + 12, screen.height + 12);
    picLegenda[1]->move(picLegenda[1]->x(), picDrop->y() + picDrop->height() + Shell::toPixels(100));

    const double skinLeft = ImgSkin->x();
    const double skinTop = ImgSkin->y();
    // The noted size comes first; the pixmap's size, then the label's, serve only when none was
    // noted.
    auto ownSize = [](QLabel *element) {
        const QSize size = element->property("ownSize").toSize();
        if (size.isValid())
            return size;
        return element->pixmap().isNull() ? element->size() : element->pixmap().size();
    };
    // All frames of an animation get the same box, so the picture does not jump or change size as
    // it plays.
    auto place = [](QList<QLabel *> &set, const LogoModels::Box &box) {
        for (QLabel *element : set) {
            element->setScaledContents(box.scaled);
            element->setGeometry(qRound(box.left), qRound(box.top), qRound(box.width), qRound(box.height));
        }
    };
    for (QList<QLabel *> *set : {&ImgSfondo, &ImgSSaver}) {
        const QSize size = ownSize(set->first());
        place(*set, LogoModels::screenBox(screen, skinLeft, skinTop, size.width(), size.height()));
    }
    const QSize logo = ownSize(ImgLogo.first());
    place(ImgLogo, LogoModels::logoBox(screen, skinLeft, skinTop, logo.width(), logo.height()));

    // Stacking from the bottom: screensaver, wallpaper, skin, logo. The skin must lie above the
    // wallpaper to show its bars and text, and the logo above the skin.
    for (QLabel *element : ImgSfondo)
        element->lower();
    for (QLabel *element : ImgSSaver)
        element->lower();
    ImgSkin->raise();
    for (QLabel *element : ImgLogo)
        element->raise();

    pRefresh->setGeometry(cmbLogo->x() + cmbLogo->width() + Shell::toPixels(100), cmbLogo->y(), pRefresh->width(),
                          cmbLogo->height());
    pRefresh->show();
}

void frmLogo::pRefresh_Click()
{
    // Clearing the flag is what makes the refresh read the phone again. When disconnected, it also
    // makes showPicturePageControls return false, so no pictures are redrawn.
    LogoLoaded = false;
    ShowLogoX55(true);
}

void frmLogo::SalvaImmagine(const QString &localName, const QString &phonePath)
{
    // Cuts after the last separator of either sort: "/Data/Pictures/a.gif" has it at 14, so the
    // name starts at 15. With no separator, -1 + 1 = 0 keeps the whole text.
    const QString name = phonePath.mid(qMax(phonePath.lastIndexOf(u'/'), phonePath.lastIndexOf(u'\\')) + 1);
    // A name typed without an extension gets the picture's own (the saved
    // file holds the phone file's bytes).
    const QString target = Prompts::SaveFileName(Txt(117), AppPaths::programFile(name), Prompts::qtFilter(Txt(294)),
                                                 QFileInfo(name).suffix());
    if (target.isEmpty())
        return;
    // Byte for byte: the saved file has the phone file's own format.
    const QString source = AppPaths::programFile(localName);
    // Saving onto the local copy itself needs no copying.
    if (QFileInfo(source) == QFileInfo(target))
        return;
    copyOver(source, target);
}

// Even buttons save and odd ones delete; the half of the number is the kind. Button 3 gives row 1
// and an odd remainder: delete the wallpaper.
void frmLogo::imgButton_Click(int index)
{
    if (index < 0 || index > 5)
        return;
    const KindRow &row = kindRows()[size_t(index / 2)];
    if (index % 2 == 0) {
        SalvaImmagine(PhonePictures::localName(row.kind), PhonePictureFiles.*row.entry);
        // Lists the computer's folder again, since the file may have been saved into it.
        Dir1_Change();
        return;
    }
    const int title = row.kind == PhonePictures::Kind::Logo ? 871 : row.kind == PhonePictures::Kind::Wallpaper ? 872 : 873;
    if (Prompts::MsgBox(Txt(106) + u' ' + Txt(title) + QStringLiteral(" ?"), Prompts::Buttons::OkCancel,
                        Prompts::Icon::Question, Modulo1::AppName())
        != Prompts::Ok)
        return;
    // An empty path removes the picture from the phone's setting; the page is redrawn only if that
    // succeeded.
    if (Modulo1::SetPhonePicture(PhonePictures::typeOf(row.kind), QString()))
        ShowLogoX55(true);
}

// Sends the picture selected on the current tab: a phone file is just set by its path, a computer
// file is uploaded first. The old setting is cleared before the new one is made, so every failure
// after that has to put `previous` back.
void frmLogo::InviaLogoX55()
{
    const QString file = BV ? BV->CurrentFile() : QString();
    const bool phoneTab = tabBrowser->tabData(tabBrowser->currentIndex()).toString() == u"FLEX";
    // With nothing chosen the index is -1, which is bounded to 0, the logo.
    const PhonePictures::Kind kind = PhonePictures::Kind(qBound(0, cmbImg->currentIndex(), 2));
    const int type = PhonePictures::typeOf(kind);
    // Held as a copy, so the old path survives the calls below that change the setting.
    const QString previous = *PhonePictureFiles.entry(type);
    QString target; // the phone path to set
    QString pcFile;
    if (phoneTab) {
        // The length test is needed because an empty name would be found in any string. "A.GIF"
        // passes, as its last four characters become ".gif".
        if (file.size() < 4 || !QStringLiteral(".gif.jpg.png.bmp").contains(file.right(4).toLower()))
            return;
        target = file;
    } else {
        // A file of the computer goes into the phone's picture folder under
        // the program's name for the kind.
        pcFile = Browser->selectedFile();
        if (pcFile.isEmpty()) {
            Prompts::MsgBox(Txt(26), Prompts::Buttons::Ok, Prompts::Icon::Critical, Modulo1::AppName());
            return;
        }
        // Indexed by the kind's number, so the order must follow logo, wallpaper, screensaver.
        static const char *const suffixes[] = {" logo", " wallpaper", " ssaver"};
        target = (Modulo1::PicturesInDataFolder() ? QStringLiteral("/Data/Pictures/") : QStringLiteral("Pictures/"))
                 + AppNames.value(PhoneModel) + QString::fromLatin1(suffixes[int(kind)]) + pcFile.right(4);
    }
    // From here to the matching HideWait and setEnabled(true) there must be no early return, or
    // the window would stay disabled behind the wait message.
    setEnabled(false);
    Modulo1::ShowWait(Txt(363), false);
    bool set = false;
    bool cancelled = false;
    // A path with a fault leaves the phone's setting untouched; `set` stays false and the failure
    // message is shown at the end.
    if (PhonePictures::pathFault(target).isEmpty()) {
        Modulo1::SetPhonePicture(type, QString());
        if (phoneTab) {
            set = Modulo1::SetPhonePicture(type, target);
            const QString cache = BV ? BV->CurrentFileCache() : QString();
            // showPhonePicture draws from the local file, so the explorer's cached copy, if it has
            // content, becomes that file.
            if (set && QFileInfo(cache).isFile() && QFileInfo(cache).size() > 0)
                copyOver(cache, PhonePictures::localFile(kind));
        } else {
            const bool up = ModuloMMC::UploadFromDisk(pcFile, target);
            // OBEX mode is left before the setting is made, whether or not the upload succeeded.
            if (ObexMode)
                ModuloMMC::EsciModoObex();
            if (up) {
                set = Modulo1::SetPhonePicture(type, target);
                // The user may have picked the local file itself, which is then already in place.
                if (set && QFileInfo(pcFile) != QFileInfo(PhonePictures::localFile(kind)))
                    copyOver(pcFile, PhonePictures::localFile(kind));
            }
            if (ObexMode)
                ModuloMMC::EsciModoObex();
        }
        // A failed set puts the picture the phone had back, also after
        // the user's Cancel.
        cancelled = !set && WaitWindow::CancelPressed();
        // A blank previous path means the phone had no picture of this kind, so the cleared
        // setting is already right.
        if (!set && !previous.trimmed().isEmpty())
            Modulo1::SetPhonePicture(type, previous);
    }
    // After the user's Cancel the phone is not asked again at once: what it
    // shows is read the next time the pictures are shown.
    if (!cancelled)
        ShowLogoX55(true);
    // The wait window goes and this window is enabled again before any closing message is shown.
    Modulo1::HideWait();
    setEnabled(true);
    if (cancelled)
        OperationStop::TellCancelled();
    else if (!set)
        Prompts::MsgBox(Txt(26), Prompts::Buttons::Ok, Prompts::Icon::Critical, Modulo1::AppName());
}

// A tick for a number outside 0 to 2, or for a player that does not exist, is ignored.
void frmLogo::TimerGif_Timer(int index)
{
    if (index < 0 || index > 2 || !GifPlayers[size_t(index)])
        return;
    GifPlayers[size_t(index)]->NextFrame();
}
