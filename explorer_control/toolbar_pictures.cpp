/*
 * Builds toolbar icons by painting a small coloured mark over one of the style's standard
 * pictures. Picture maps a button number to a base picture and a mark, composed renders the base
 * at three sizes, and drawMark paints the mark on each rendering. Nothing is cached here, so each
 * call asks the current style again; that style comes from QApplication, which has to exist first.
 */
#include "toolbar_pictures.h"

#include <QApplication>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QStyle>

namespace ToolbarPictures {

namespace {

enum class Mark { None, Cross, Plus, Down, Up, Pencil };

void drawMark(QPainter &p, Mark mark, int size)
{
    const qreal s = size;
    // The mark fills the lower right corner: at size 16 the box starts at 7.2 and is 8.8 wide,
    // ending at the picture's edge.
    const QRectF box(s * 0.45, s * 0.45, s * 0.55, s * 0.55);
    p.setRenderHint(QPainter::Antialiasing);
    QPen pen;
    // An eighth of the size, so 2, 3 and 4 for 16, 24 and 32; the floor of 1.5 counts only below
    // size 12.
    pen.setWidthF(qMax(1.5, s / 8.0));
    pen.setCapStyle(Qt::RoundCap);
    switch (mark) {
    case Mark::None:
        return;
    case Mark::Cross:
        pen.setColor(QColor(192, 57, 43));
        p.setPen(pen);
        p.drawLine(box.topLeft() + QPointF(2, 2), box.bottomRight() - QPointF(2, 2));
        p.drawLine(box.topRight() + QPointF(-2, 2), box.bottomLeft() + QPointF(2, -2));
        return;
    case Mark::Plus:
        pen.setColor(QColor(39, 174, 96));
        p.setPen(pen);
        p.drawLine(QPointF(box.center().x(), box.top() + 1), QPointF(box.center().x(), box.bottom() - 1));
        p.drawLine(QPointF(box.left() + 1, box.center().y()), QPointF(box.right() - 1, box.center().y()));
        return;
    case Mark::Down:
    case Mark::Up: {
        const bool down = mark == Mark::Down;
        p.setPen(Qt::NoPen);
        p.setBrush(down ? QColor(41, 128, 185) : QColor(211, 84, 0));
        QPainterPath arrow;
        const qreal cx = box.center().x();
        const qreal tip = down ? box.bottom() : box.top();
        // The head takes 55 percent of the box's height and the shaft the rest. At size 16 a down
        // arrow has its tail at 7.2, its base at 11.16 and its tip at 16; an up arrow mirrors
        // this.
        const qreal base = down ? box.top() + box.height() * 0.45 : box.bottom() - box.height() * 0.45;
        const qreal tail = down ? box.top() : box.bottom();
        arrow.moveTo(cx, tip);
        arrow.lineTo(box.left(), base);
        arrow.lineTo(cx - box.width() * 0.18, base);
        arrow.lineTo(cx - box.width() * 0.18, tail);
        arrow.lineTo(cx + box.width() * 0.18, tail);
        arrow.lineTo(cx + box.width() * 0.18, base);
        arrow.lineTo(box.right(), base);
        arrow.closeSubpath();
        p.drawPath(arrow);
        return;
    }
    case Mark::Pencil:
        pen.setColor(QColor(52, 73, 94));
        p.setPen(pen);
        p.drawLine(box.bottomLeft() + QPointF(2, -2), box.topRight() + QPointF(-2, 2));
        return;
    }
}

QIcon composed(QStyle::StandardPixmap base, Mark mark)
{
    const QIcon baseIcon = QApplication::style()->standardIcon(base);
    // An unmarked picture keeps whatever sizes and modes the style's icon has.
    if (mark == Mark::None)
        return baseIcon;
    QIcon icon;
    for (const int size : {16, 24, 32}) {
        QPixmap pixmap = baseIcon.pixmap(size, size);
        if (pixmap.isNull())
            continue;
        QPainter painter(&pixmap);
        drawMark(painter, mark, size);
        // Painting must be finished before the pixmap is handed to the icon.
        painter.end();
        icon.addPixmap(pixmap);
    }
    return icon;
}

} // namespace

QIcon Picture(int number)
{
    switch (number) {
    case 1: return composed(QStyle::SP_BrowserReload, Mark::None);    // pRefresh
    case 2: return composed(QStyle::SP_DirIcon, Mark::Down);          // pReadFolder
    case 3: return composed(QStyle::SP_DirIcon, Mark::Plus);          // pNewFolder
    case 4: return composed(QStyle::SP_DirIcon, Mark::Cross);         // pDelFolder
    case 6: return composed(QStyle::SP_DialogOpenButton, Mark::None); // pOpenFile
    case 7: return composed(QStyle::SP_FileIcon, Mark::Pencil);       // pRenameFile
    case 8: return composed(QStyle::SP_FileIcon, Mark::Cross);        // pDelFile
    case 9: return composed(QStyle::SP_FileIcon, Mark::Down);         // pReadFile
    case 10: return composed(QStyle::SP_FileIcon, Mark::Up);          // pWriteFile
    default: return QIcon();
    }
}

} // namespace ToolbarPictures
