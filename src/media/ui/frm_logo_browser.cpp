// The "Computer" tab of the picture window: the pictures of a folder of
// the computer, a preview of the selected one, and a window that shows a
// picture at its own size.

#include "media/ui/frm_logo.h"

#include "core/ui/desktop_windows.h"
#include "media/ui/pc_browser.h"
#include "shell/main_layout.h"
#include "core/debug_log.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPainter>

namespace {

// The drag pointer of the picture list: an arrow with a small picture.
QPixmap pictureDragCursor()
{
    QPixmap cursor(32, 32);
    cursor.fill(Qt::transparent);
    QPainter p(&cursor);
    p.setRenderHint(QPainter::Antialiasing);
    const QPolygonF arrow({QPointF(1, 1), QPointF(1, 17), QPointF(5, 13), QPointF(8, 20), QPointF(11, 19),
                           QPointF(8, 12), QPointF(13, 12)});
    p.setPen(QPen(Qt::black, 1));
    p.setBrush(Qt::white);
    p.drawPolygon(arrow);
    p.setBrush(QColor(255, 255, 220));
    p.drawRect(QRectF(14.5, 16.5, 15, 12));
    p.setBrush(QColor(70, 130, 200));
    p.setPen(Qt::NoPen);
    p.drawPolygon(QPolygonF({QPointF(16, 27), QPointF(21, 20), QPointF(24, 24), QPointF(26, 22), QPointF(29, 27)}));
    p.setBrush(QColor(240, 180, 0));
    p.drawEllipse(QPointF(26, 19.5), 1.5, 1.5);
    return cursor;
}

// The window that shows a picture at its own size; a click or Escape
// closes it.
class frmImgPreview : public QDialog
{
public:
    frmImgPreview()
    {
        setObjectName(QStringLiteral("frmImgPreview"));
        setWindowFlag(Qt::WindowContextHelpButtonHint, false);
        Image1 = new QLabel(this);
        Image1->setFrameShape(QFrame::Box);
        Image1->setLineWidth(1);
        Image1->resize(2, 2);
    }
    QLabel *Image1;

protected:
    void mousePressEvent(QMouseEvent *) override { close(); }
    void keyPressEvent(QKeyEvent *event) override
    {
        if (event->key() == Qt::Key_Escape)
            close();
    }
};

} // namespace

void frmLogo::Dir1_Change()
{
    if (!Browser)
        return;
    Browser->setDragCursor(pictureDragCursor());
    // An empty folder keeps the preview shown before.
    if (Browser->fillFiles() > 0) {
        const QImage picture = decodePicture(Browser->selectedFile());
        if (!picture.isNull())
            picPreview[0]->setPixmap(QPixmap::fromImage(picture));
    }
}

void frmLogo::ListLogo_ItemClick()
{
    Browser->setDropHighlight(nullptr);
    const QImage picture = decodePicture(Browser->selectedFile());
    if (!picture.isNull())
        picPreview[0]->setPixmap(QPixmap::fromImage(picture));
}

void frmLogo::ListLogo_DblClick()
{
    const QString file = Browser->selectedFile();
    if (!file.isEmpty())
        ShowLogoPreview(QDir::toNativeSeparators(file), QString());
}

frmLogo::PreviewGeometry frmLogo::previewGeometry(const QString &caption, int w, int h)
{
    PreviewGeometry g;
    const int imageW = Shell::toTwips(w + 2);
    const int imageH = Shell::toTwips(h + 2);
    g.caption = caption + QStringLiteral(" (%1x%2)").arg(w).arg(h);
    g.width = imageW > 2000 ? imageW + 140 : 2100;
    g.height = imageH > 2000 ? imageH + 400 : 2100;
    g.imageLeft = (g.width - imageW) / 2.0 - 70;
    g.imageTop = (g.height - imageH) / 2.0 - 200;
    return g;
}

void frmLogo::ShowLogoPreview(const QString &path, const QString &name)
{
    frmImgPreview preview;
    const QImage picture = decodePicture(QDir::fromNativeSeparators(path));
    if (!picture.isNull()) {
        preview.Image1->setPixmap(QPixmap::fromImage(picture));
        preview.Image1->resize(picture.width() + 2, picture.height() + 2);
    }
    const int w = preview.Image1->width() - 2;
    const int h = preview.Image1->height() - 2;
    const PreviewGeometry g = previewGeometry(name.isEmpty() ? path : name, w, h);
    preview.setWindowTitle(g.caption);
    Debug::LogDebug(QString(), Shell::toTwips(w + 2), Shell::toTwips(h + 2));
    // The window's client area in twips holds the caption and frame too:
    // the picture sits in the middle of what is left.
    preview.resize(Shell::toPixels(g.width) - 10, Shell::toPixels(g.height) - 30);
    preview.Image1->move(qRound(g.imageLeft / Shell::TwipsPerPixel), qRound(g.imageTop / Shell::TwipsPerPixel));
    Modulo1::CenterForm(&preview);
    QApplication::processEvents();
    preview.exec();
    QApplication::processEvents();
}
