// The logo page of the picture window, for the phones without a file
// system: one numbered bitmap slot at a time.

#include "media/ui/frm_logo.h"

#include "core/desktop_services.h"
#include "core/model_tables.h"
#include "core/string_table.h"
#include "files/file_io.h"
#include "link/link_state.h"
#include "media/binary_files.h"
#include "media/binary_slots.h"
#include "media/logo_models.h"
#include "media/logo_slots.h"
#include "media/ui/pc_browser.h"
#include "platform/app_paths.h"
#include "platform/sound.h"
#include "platform/user_prompts.h"
#include "shell/main_layout.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QFont>
#include <QFrame>
#include <QImageReader>
#include <QLabel>
#include <QListWidget>
#include <QMimeData>
#include <QPainter>
#include <QProgressBar>
#include <QScopeGuard>
#include <QSignalBlocker>
#include <QTabBar>
#include <QToolButton>

#include <algorithm>

// The format is recognised from the file's content, not from its extension. A file that is missing
// or can't be decoded gives a null image, which the callers test with isNull().
QImage frmLogo::decodePicture(const QString &file)
{
    QImageReader reader(file);
    reader.setDecideFormatFromContent(true);
    return reader.read();
}

QString frmLogo::statusOfSlot(int key) const
{
    // The slot's own name in place of the first "Logo".
    QString text = Txt(key);
    // The search is case-sensitive and finds the first match only; 4 is the length of the word.
    // With "Start" chosen in the list, a text "Logo loaded" would become "Start loaded". Without
    // the word or a chosen slot the text stays as it is.
    const qsizetype at = text.indexOf(QStringLiteral("Logo"));
    if (at >= 0 && cmbLogo->currentIndex() >= 0)
        text.replace(at, 4, cmbLogo->currentText());
    return text;
}

// Brings the whole page in line with the connection and the chosen slot. With rebuild the slot
// list, the required size and the drop area are set up again for the phone model; without it only
// the visible controls and the picture are renewed, so a selection handler can call it without
// refilling its own list.
void frmLogo::ShowLogo(bool rebuild)
{
    if (Modulo1::HasFlexMemory()) {
        ShowLogoX55(true);
        return;
    }
    if (rebuild) {
        {
            // Filling the list chooses nothing.
            const QSignalBlocker quiet(cmbLogo);
            cmbLogo->clear();
            cmbLogo->addItems(LogoModels::slotNames(PhoneModel));
            cmbLogo->setCurrentIndex(-1);
        }
        picDrop->resize(picDrop->width(), Shell::toPixels(LogoModels::dropHeight(PhoneModel)));
        labDimR->setText(LogoModels::requiredSize(PhoneModel, 0));
        labDimRTag_ = labDimR->text();
        // The blocker is gone by now, so this selection is signalled like a user's. The flag keeps
        // cmbLogo_Click from calling ShowLogo again from inside this call.
        ownSelection_ = true;
        cmbLogo->setCurrentIndex(LogoSlot < cmbLogo->count() ? LogoSlot : -1);
        ownSelection_ = false;
        // The legend hangs below the drop area, so it can be placed only after that area has its
        // new height.
        picLegenda[0]->move(picLegenda[0]->x(), picDrop->y() + picDrop->height() + Shell::toPixels(200));
    }
    // Everything starts hidden and is shown again below as far as the connection allows. An early
    // return therefore leaves the slot controls hidden.
    for (QList<QLabel *> *set : {&ImgLogo, &ImgSfondo, &ImgSSaver}) {
        for (QLabel *element : *set)
            element->hide();
    }
    ImgSkin->hide();
    for (QWidget *w : {static_cast<QWidget *>(cmbLogo), static_cast<QWidget *>(pInviaLogo),
                       static_cast<QWidget *>(pSalvaLogo), static_cast<QWidget *>(pCancLogo),
                       static_cast<QWidget *>(pAggLogo)})
        w->hide();
    // Without a phone the page goes on only if a picture was already loaded. It then shows that
    // picture and the slot list, but not the buttons that need the phone.
    if (!Connected) {
        if (!LogoLoaded)
            return;
    } else {
        tabBrowser->show();
        if (tabBrowser->count() > 1)
            tabBrowser->removeTab(1);
        Dir1_Change();
        boxBrLogo[0]->show();
        boxBrLogo[0]->raise();
        // The phone is read only when no picture counts as loaded and the link is free. Otherwise
        // LogoReadOk keeps the result of the last reading, and the picture comes from the local
        // file again.
        if (!LogoLoaded && LinkIdle)
            LogoReadOk = Modulo1::ReadLogoFromPhone();
        for (QWidget *w : {static_cast<QWidget *>(cmbLogo), static_cast<QWidget *>(pInviaLogo),
                           static_cast<QWidget *>(pSalvaLogo), static_cast<QWidget *>(pCancLogo),
                           static_cast<QWidget *>(pAggLogo)})
            w->show();
    }
    // The size of a dropped picture is shown while that picture is: the
    // slot's own picture, or its absence, takes the drop area now.
    labDim->hide();
    labL[2]->hide();
    // A failed reading and a local file that can't be decoded both end as a null image, and so in
    // the same branch for the empty slot.
    const QImage picture = LogoReadOk ? decodePicture(LogoSlots::localFile()) : QImage();
    if (LogoReadOk && !picture.isNull()) {
        showSlotPicture(picture);
        SBarPanel1->setText(statusOfSlot(118));
    } else {
        logoPicture_ = QImage();
        PicLogo->clear();
        const QString text = statusOfSlot(219);
        // The C55 leaves an empty slot blank.
        if (!Modulo1::LeavesEmptyLogoSlotBlank())
            showTextInDropArea(text);
        SBarPanel1->setText(text);
    }
    // A third of the free space goes to the left and the top, not half. A picture 101 wide in an
    // area 161 wide stands at (161 - 101) / 3 = 20.
    PicLogo->move((picDrop->width() - PicLogo->width()) / 3, (picDrop->height() - PicLogo->height()) / 3);
    PicLogo->show();
    cmbLogo->show();
}

void frmLogo::showTextInDropArea(const QString &text)
{
    // Within the drop area's borders, in as many lines as it takes, in a
    // smaller type where the area is too low for them.
    const QRect area = picDrop->contentsRect().adjusted(2, 1, -2, -1);
    // An earlier call may have left a smaller type, so each text starts again from the default
    // font.
    PicLogo->setFont(QFont());
    PicLogo->setWordWrap(true);
    PicLogo->setText(text);
    // The type shrinks in steps of half a point until the wrapped text fits or 6 points are
    // reached; from 9 points that is six steps at most. A font sized in pixels reports -1 points
    // and is left as it is.
    while (PicLogo->heightForWidth(area.width()) > area.height() && PicLogo->font().pointSizeF() > 6) {
        QFont smaller = PicLogo->font();
        smaller.setPointSizeF(smaller.pointSizeF() - 0.5);
        PicLogo->setFont(smaller);
    }
    // Even at the smallest type a long text may be too high, so the label is capped at the area
    // and the rest is cut off.
    PicLogo->resize(area.width(), qMin(area.height(), PicLogo->heightForWidth(area.width())));
}

void frmLogo::showSlotPicture(const QImage &picture)
{
    // The untinted picture is kept here for saving and for tinting again. ColoraLogo comes last
    // because it replaces the label's pixmap.
    logoPicture_ = picture;
    PicLogo->setText(QString());
    PicLogo->setPixmap(QPixmap::fromImage(picture));
    PicLogo->resize(picture.size());
    ColoraLogo();
}

// Tints a copy for display only; logoPicture_ keeps its own colours. A model without a tint, or a
// page without a picture, leaves the label as it was.
void frmLogo::ColoraLogo()
{
    const std::optional<LogoModels::Tint> tint = LogoModels::tint(PhoneModel);
    if (!tint || logoPicture_.isNull())
        return;
    // White is the colour of the display's light.
    QImage tinted = logoPicture_.convertToFormat(QImage::Format_RGB32);
    const QRgb colour = qRgb(tint->red, tint->green, tint->blue);
    for (int y = 0; y < tinted.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(tinted.scanLine(y));
        for (int x = 0; x < tinted.width(); ++x) {
            // The mask drops the top byte, which holds no colour. Only pure white changes:
            // 0xFFFFFE would stay.
            if ((line[x] & 0xFFFFFF) == 0xFFFFFF)
                line[x] = colour;
        }
    }
    PicLogo->setPixmap(QPixmap::fromImage(tinted));
}

void frmLogo::cmbLogo_Click()
{
    // The slot is noted even before the window is ready, since LogoSlot is what ShowLogo selects
    // when it rebuilds the list.
    if (cmbLogo->currentIndex() >= 0)
        LogoSlot = quint8(cmbLogo->currentIndex());
    if (!LogoWindowReady || cmbLogo->currentIndex() < 0)
        return;
    if (Modulo1::HasFlexMemory()) {
        ShowLogoX55(false);
        return;
    }
    // Slot 0 takes the text kept by the last rebuild. For the others an empty size means there is
    // none to show, and the label keeps its previous text.
    if (LogoSlot == 0) {
        labDimR->setText(labDimRTag_);
    } else {
        const QString size = LogoModels::requiredSize(PhoneModel, LogoSlot);
        if (!size.isEmpty())
            labDimR->setText(size);
    }
    // This must come before ShowLogo, which reads the phone only while the flag is clear. A slot
    // that is not read on selection just loses its loaded state here.
    LogoLoaded = false;
    if (LogoModels::readsOnSelection(LogoSlot) && !ownSelection_)
        ShowLogo(false);
}

void frmLogo::pAggLogo_Click()
{
    // With the flag cleared, ShowLogo reads the phone again even if a picture is already shown.
    LogoLoaded = false;
    ShowLogo(true);
}

// Checks the file chosen in the browser, sends it to the phone and shows the result. The checks
// all come before the send, so a rejected file leaves the slot as it was.
void frmLogo::InviaLogo()
{
    if (Modulo1::HasFlexMemory()) {
        InviaLogoX55();
        return;
    }
    const QString title = Modulo1::AppName();
    const QString chosen = Browser->selectedFile();
    // A slot takes at most 255 blocks: a larger file is refused before a
    // byte of it is read.
    if (!chosen.isEmpty() && Modulo1::FileLargerThan(chosen, BinarySlots::MaxObjectBytes)) {
        Prompts::MsgBox(FileIo::tooLarge(chosen, BinarySlots::MaxObjectBytes), Prompts::Buttons::Ok, Prompts::Icon::Critical, title);
        SBarPanel1->setText(Txt(219));
        return;
    }
    QByteArray bytes;
    // Only a sound bitmap goes into the slot, which the send empties first.
    if (chosen.isEmpty() || !Modulo1::ReadBinaryFile(chosen, bytes, BinarySlots::MaxObjectBytes) || !LogoSlots::bitmapFault(bytes).isEmpty()
        || decodePicture(chosen).isNull()) {
        Prompts::MsgBox(Txt(286), Prompts::Buttons::Ok, Prompts::Icon::Critical, title);
        SBarPanel1->setText(Txt(219));
        return;
    }
    setEnabled(false);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // The guard undoes the locked window and the wait cursor however the function ends, which is
    // after the closing message has been answered.
    const auto done = qScopeGuard([this] {
        PBarMain->setVisible(true);
        PBarMain->setValue(PBarMain->minimum());
        PBarMain->setTextVisible(false);
        QApplication::restoreOverrideCursor();
        setEnabled(true);
    });
    BinarySlots::UploadProgress progress;
    // "0%" to "100%" on the bar while the blocks go.
    progress.showText = [this](const QString &text) {
        PBarMain->setFormat(text);
        PBarMain->setAlignment(Qt::AlignCenter);
        PBarMain->setTextVisible(true);
    };
    progress.start = [this](int blocks) {
        PBarMain->setRange(0, blocks);
        PBarMain->setValue(0);
        PBarMain->setVisible(true);
    };
    progress.step = [this](int block) { PBarMain->setValue(block); };
    const bool sent = Modulo1::SendLogoToPhone(chosen, progress);
    // The local copy becomes the picture sent only once the phone has it.
    if (sent && QFileInfo(chosen) != QFileInfo(LogoSlots::localFile()))
        Modulo1::WriteBinaryFile(LogoSlots::localFile(), bytes);
    if (sent) {
        logoPicture_ = decodePicture(LogoSlots::localFile());
        PicLogo->setText(QString());
        PicLogo->setPixmap(QPixmap::fromImage(logoPicture_));
        PicLogo->resize(logoPicture_.size());
        if (LogoSlot != 3)
            ColoraLogo();
        Prompts::MsgBox(Txt(285), Prompts::Buttons::Ok, Prompts::Icon::Information, title);
        SBarPanel1->setText(Txt(118));
    } else {
        Prompts::MsgBox(Txt(286), Prompts::Buttons::Ok, Prompts::Icon::Critical, title);
        SBarPanel1->setText(Txt(219));
    }
    SBarPanel1->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
}

// A refused question or a failed deletion leaves the page untouched; the sound is played only
// after a deletion that worked.
void frmLogo::DelLogo()
{
    if (!Connected || !LinkIdle)
        return;
    if (Prompts::MsgBox(Txt(220), Prompts::Buttons::YesNo, Prompts::Icon::Question, Modulo1::AppName())
        != Prompts::Yes)
        return;
    if (!LogoSlots::DeleteSlot())
        return;
    ShowLogo(true);
    Modulo1::PlaySoundFile(Sound::OkWav);
}

void frmLogo::SalvaLogo()
{
    const QString target = Prompts::SaveFileName(Txt(293), AppPaths::programFile(QStringLiteral("*.bmp")),
                                                  Prompts::qtFilter(Txt(294)), QStringLiteral("bmp"));
    if (target.isEmpty() || logoPicture_.isNull())
        return;
    // The picture as loaded, without the display's tint.
    logoPicture_.save(target, "BMP");
}

// Shows a picture in the drop area without sending it. The size turns red when its text differs
// from the required one, so 101x64 against a required "101x80" is red. A null picture changes
// nothing.
void frmLogo::SetLogo1(const QPixmap &picture)
{
    if (picture.isNull())
        return;
    logoPicture_ = picture.toImage();
    PicLogo->setText(QString());
    PicLogo->setPixmap(picture);
    PicLogo->resize(picture.size());
    labDim->setText(QStringLiteral("%1x%2").arg(picture.width()).arg(picture.height()));
    QPalette palette = labDim->palette();
    palette.setColor(QPalette::WindowText, labDim->text() != labDimR->text() ? QColor(255, 0, 0) : Qt::black);
    labDim->setPalette(palette);
    labDim->show();
    labL[2]->show();
}

void frmLogo::SetLogo2(const QStringList &files)
{
    // A desktop drop may also bring a PNG picture (the window's own list
    // shows none).
    if (!files.isEmpty())
        showDroppedFile(files.first(), QFileInfo(files.first()).fileName(), {u".BMP", u".GIF", u".PNG"});
}

void frmLogo::SetLogo3(const QString &name)
{
    showDroppedFile(QDir(Browser->path()).filePath(name), name, {u".BMP", u".GIF"});
}

void frmLogo::showDroppedFile(const QString &file, const QString &name, std::initializer_list<QStringView> kinds)
{
    // The last four characters include the dot, so "a.bmp" gives ".BMP", while "a.jpeg" gives
    // "JPEG" and matches no kind. Other kinds are ignored silently; a file of the right kind that
    // can't be decoded is named on the status panel.
    const QString kind = name.right(4).toUpper();
    if (std::find(kinds.begin(), kinds.end(), QStringView(kind)) == kinds.end())
        return;
    const QImage picture = decodePicture(file);
    if (picture.isNull()) {
        SBarPanel1->setText(Txt(26) + QStringLiteral(": ") + name);
        return;
    }
    SetLogo1(QPixmap::fromImage(picture));
}

void frmLogo::dropOnLogo(QDropEvent *event)
{
    const QMimeData *data = event->mimeData();
    if (PcBrowser::isOwnDrag(data)) {
        // A drag from the window's own list is resolved through the list's current item, not
        // through the dragged data.
        if (QListWidgetItem *item = ListLogo->currentItem())
            SetLogo3(item->text());
    } else if (data->hasUrls()) {
        QStringList files;
        for (const QUrl &url : data->urls()) {
            if (url.isLocalFile())
                files.append(url.toLocalFile());
        }
        SetLogo2(files);
    }
    event->acceptProposedAction();
}

bool frmLogo::eventFilter(QObject *watched, QEvent *event)
{
    // The picture label lies on the drop area and would catch the drags over it, so both are
    // watched. With flex memory the events go on to the dialog's own handling.
    if ((watched == picDrop || watched == PicLogo) && !Modulo1::HasFlexMemory()) {
        switch (event->type()) {
        case QEvent::DragEnter:
        case QEvent::DragMove:
            // QDragEnterEvent derives from QDragMoveEvent, so the one cast serves both events.
            static_cast<QDragMoveEvent *>(event)->acceptProposedAction();
            return true;
        case QEvent::Drop:
            dropOnLogo(static_cast<QDropEvent *>(event));
            return true;
        default:
            break;
        }
    }
    return QDialog::eventFilter(watched, event);
}
