/*
 * Draws the small status pictures with QPainter instead of loading them from image files. Both
 * public functions choose a drawing by number and pass it to render, which prepares a transparent
 * pixmap at the wanted pixel density and runs the drawing on it. The drawings work in design
 * units, 29 x 16 for the strip and 16 x 16 for the list, and share the battery, bars, mast and
 * cross helpers. Nothing is kept between calls except the constant colours.
 */
#include "startup/ui/status_pictures.h"

#include <QPainter>
#include <QPainterPath>

#include <functional>

namespace StatusPictures {

namespace {

const QColor ink(0x37, 0x41, 0x51);
const QColor grey(0x9c, 0xa3, 0xaf);
const QColor lightGrey(0xe5, 0xe7, 0xeb);
const QColor green(0x16, 0xa3, 0x4a);
const QColor amber(0xf5, 0x9e, 0x0b);
const QColor red(0xdc, 0x26, 0x26);
const QColor blue(0x25, 0x63, 0xeb);
const QColor gold(0xd4, 0xa0, 0x17);

// The round caps also shape single points: the dots of list picture 1 are drawn with drawPoint and
// come out round.
QPen pen(const QColor &c, qreal w = 1.0)
{
    return QPen(c, w, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
}

using Drawing = std::function<void(QPainter &)>;

// A picture drawn in a `w` x `h` design rectangle, at the screen's density.
QPixmap render(int w, int h, qreal dpr, const Drawing &draw)
{
    // The pixmap is sized in device pixels: 29 x 16 at a ratio of 1.5 gives 44 x 24, as 43.5
    // rounds up. The ratio must be set before the painter is opened, so that the painter scales
    // design units to those pixels.
    QPixmap pm(QSize(qRound(w * dpr), qRound(h * dpr)));
    pm.setDevicePixelRatio(dpr);
    // A new QPixmap of a given size has undefined contents, so without this fill the background
    // would not be reliably transparent.
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    draw(p);
    return pm;
}

// Nought or one fifth is red, two fifths amber, three or more green, so a battery at 40 % is amber
// and one at 60 % green. The bars repeat the same limits in their own code.
QColor levelColour(int fifths)
{
    return fifths <= 1 ? red : fifths == 2 ? amber : green;
}

// A battery lying on its side in `r`, filled `fifths` of five.
void battery(QPainter &p, const QRectF &r, int fifths)
{
    // The terminal at the right end takes its width from the height of `r`: in the strip's 27 x 10
    // rectangle it is 2.2 wide and leaves 24.8 for the body.
    const qreal nub = r.height() * 0.22;
    const QRectF body(r.left(), r.top(), r.width() - nub, r.height());
    p.setPen(Qt::NoPen);
    p.setBrush(ink);
    // The terminal starts half a unit inside the body, which is painted over it afterwards, so no
    // gap shows between them.
    p.drawRoundedRect(QRectF(body.right() - 0.5, r.center().y() - r.height() * 0.22, nub + 0.5, r.height() * 0.44), 1, 1);
    p.setPen(pen(ink, 1.2));
    p.setBrush(Qt::white);
    // The inset is half the pen's width of 1.2, which keeps the outline within the body's
    // rectangle.
    p.drawRoundedRect(body.adjusted(0.6, 0.6, -0.6, -0.6), 2, 2);
    // The outline reaches 1.2 inwards, so 2.2 leaves a white rim of one unit around the cells. In
    // the strip the inner width is 20.4, giving cells of 4.08, each painted 3.28 wide.
    const QRectF inner = body.adjusted(2.2, 2.2, -2.2, -2.2);
    const qreal cell = inner.width() / 5;
    p.setPen(Qt::NoPen);
    p.setBrush(levelColour(fifths));
    for (int i = 0; i < fifths; ++i)
        p.drawRect(QRectF(inner.left() + i * cell + 0.4, inner.top(), cell - 0.8, inner.height()));
}

// Five bars rising to the right in `r`, `level` of them filled.
void bars(QPainter &p, const QRectF &r, int level)
{
    const qreal w = r.width() / 5;
    p.setPen(Qt::NoPen);
    for (int i = 0; i < 5; ++i) {
        // The bars stand on the bottom edge and grow by a fifth of the height: 2.4, 4.8 and so on
        // up to 12 in a rectangle 12 high.
        const qreal h = r.height() * (i + 1) / 5;
        // The colour follows the whole level, not the single bar: level 2 gives two amber bars and
        // three light grey ones, level 0 five grey ones.
        p.setBrush(i < level ? (level <= 1 ? red : level == 2 ? amber : green) : lightGrey);
        p.drawRoundedRect(QRectF(r.left() + i * w + 0.5, r.bottom() - h, w - 1.2, h), 0.8, 0.8);
    }
}

// Uses fixed coordinates, with the body starting at 2.5 from the left; the caller shifts the
// painter to centre the picture.
void plug(QPainter &p)
{
    p.setPen(pen(ink, 1.3));
    p.setBrush(grey);
    p.drawRoundedRect(QRectF(2.5, 6, 5, 5), 1, 1);
    p.drawLine(QPointF(3.8, 6), QPointF(3.8, 3.5));
    p.drawLine(QPointF(6.2, 6), QPointF(6.2, 3.5));
    // The cable is an open curve, and drawPath would fill its bow with the grey brush if it were
    // still set.
    p.setBrush(Qt::NoBrush);
    QPainterPath cable(QPointF(5, 11));
    cable.cubicTo(QPointF(5, 15), QPointF(9, 15), QPointF(9, 12.5));
    p.drawPath(cable);
}

// `size` is half the side: 1.8 gives strokes spanning 3.6 units each way, centred on `at`, before
// the pen's width is added.
void cross(QPainter &p, const QColor &c, const QPointF &at, qreal size)
{
    p.setPen(pen(c, 1.8));
    p.drawLine(at + QPointF(-size, -size), at + QPointF(size, size));
    p.drawLine(at + QPointF(-size, size), at + QPointF(size, -size));
}

// A mast with waves, in the colour of the registration state.
void mast(QPainter &p, const QColor &c)
{
    p.setPen(pen(c, 1.5));
    p.drawLine(QPointF(8, 5.5), QPointF(5, 15));
    p.drawLine(QPointF(8, 5.5), QPointF(11, 15));
    p.drawLine(QPointF(6.3, 11), QPointF(9.7, 11));
    p.setBrush(c);
    p.drawEllipse(QPointF(8, 4.5), 1.4, 1.4);
    p.setBrush(Qt::NoBrush);
    p.setPen(pen(c, 1.1));
    // Qt counts arc angles in sixteenths of a degree, anticlockwise from three o'clock, so this
    // wave runs from 30 to 150 degrees, over the top of the mast.
    p.drawArc(QRectF(3.5, 0.5, 9, 8), 30 * 16, 120 * 16);
}

// Gives the drawing for a list number, or an empty function for a number without a picture. The
// lambdas capture `index` by value because they run after this function has returned.
Drawing listDrawing(int index)
{
    // The number less 21 is the count of filled fifths: 23 gives two, in amber. Picture 21 has no
    // filled cell and gets the red cross as well.
    if (index >= 21 && index <= 26)
        return [index](QPainter &p) {
            battery(p, QRectF(1, 4, 14.5, 8), index - 21);
            if (index == 21)
                cross(p, red, QPointF(6.5, 8), 1.8);
        };
    if (index >= 55 && index <= 60)
        return [index](QPainter &p) { bars(p, QRectF(1, 2, 14, 12), index - 55); };
    switch (index) {
    case 1: // the phone's identity
        return [](QPainter &p) {
            p.setPen(pen(ink, 1.2));
            p.setBrush(lightGrey);
            p.drawRoundedRect(QRectF(4, 1, 8, 14), 1.8, 1.8);
            p.setBrush(QColor(0xdb, 0xea, 0xfe));
            p.drawRect(QRectF(5.5, 3, 5, 4.5));
            p.setPen(pen(ink, 1.0));
            for (int row = 0; row < 2; ++row)
                for (int col = 0; col < 3; ++col)
                    p.drawPoint(QPointF(5.8 + col * 2.2, 10 + row * 2.2));
        };
    // The four filled cells here and in picture 19 are fixed; they do not follow the actual
    // charge.
    case 18: // from battery
        return [](QPainter &p) { battery(p, QRectF(1, 4, 14.5, 8), 4); };
    case 19: // external, battery present: the battery with a charging bolt
        return [](QPainter &p) {
            battery(p, QRectF(1, 4, 14.5, 8), 4);
            QPainterPath bolt;
            bolt.moveTo(8.6, 1.5);
            bolt.lineTo(4.8, 8.6);
            bolt.lineTo(7.6, 8.6);
            bolt.lineTo(6.6, 14.5);
            bolt.lineTo(10.6, 6.8);
            bolt.lineTo(7.8, 6.8);
            bolt.closeSubpath();
            p.setPen(pen(ink, 0.9));
            p.setBrush(amber);
            p.drawPath(bolt);
        };
    case 20: // external, no battery
        return [](QPainter &p) {
            p.translate(2, 0);
            plug(p);
        };
    case 27: // data not available
        return [](QPainter &p) {
            p.setPen(pen(grey, 1.6));
            p.setBrush(Qt::NoBrush);
            p.drawEllipse(QPointF(8, 8), 5.8, 5.8);
            p.drawLine(QPointF(3.9, 12.1), QPointF(12.1, 3.9));
        };
    case 45: // SIM card
        return [](QPainter &p) {
            QPainterPath card;
            card.moveTo(3, 1.5);
            card.lineTo(10, 1.5);
            card.lineTo(13, 4.5);
            card.lineTo(13, 14.5);
            card.lineTo(3, 14.5);
            card.closeSubpath();
            p.setPen(pen(ink, 1.1));
            p.setBrush(QColor(0xf3, 0xf4, 0xf6));
            p.drawPath(card);
            p.setBrush(gold);
            p.setPen(pen(gold.darker(140), 0.8));
            p.drawRoundedRect(QRectF(5, 6.5, 6, 5.5), 1, 1);
        };
    case 49: // not registered
        return [](QPainter &p) { mast(p, grey); cross(p, grey, QPointF(12.5, 4), 1.8); };
    case 50: // registered
        return [](QPainter &p) { mast(p, green); };
    case 51: // searching
        return [](QPainter &p) {
            mast(p, amber);
            p.setPen(Qt::NoPen);
            p.setBrush(amber);
            for (int i = 0; i < 3; ++i)
                p.drawEllipse(QPointF(1.8, 6 + i * 3), 0.9, 0.9);
        };
    case 52: // refused by the network
        return [](QPainter &p) { mast(p, red); cross(p, red, QPointF(12.5, 4), 1.8); };
    case 53: // unknown
        return [](QPainter &p) {
            mast(p, grey);
            QFont f = p.font();
            f.setPixelSize(8);
            f.setBold(true);
            p.setFont(f);
            p.setPen(ink);
            p.drawText(QRectF(9.5, -1, 7, 9), Qt::AlignCenter, QStringLiteral("?"));
        };
    case 54: // roaming
        return [](QPainter &p) {
            mast(p, blue);
            QFont f = p.font();
            f.setPixelSize(7);
            f.setBold(true);
            p.setFont(f);
            p.setPen(blue);
            p.drawText(QRectF(10, -0.5, 6.5, 8), Qt::AlignCenter, QStringLiteral("R"));
        };
    case 74: // bit error rate
        return [](QPainter &p) {
            p.setPen(pen(ink, 1.1));
            p.drawLine(QPointF(1.5, 14.5), QPointF(14.5, 14.5));
            p.drawLine(QPointF(1.5, 14.5), QPointF(1.5, 1.5));
            p.setPen(pen(blue, 1.4));
            QPainterPath wave(QPointF(2.5, 9));
            wave.cubicTo(QPointF(5, 2), QPointF(7, 2), QPointF(8.5, 8));
            wave.cubicTo(QPointF(10, 14), QPointF(12, 13), QPointF(14.5, 6));
            p.drawPath(wave);
        };
    case 75: // area and cell
        return [](QPainter &p) {
            QPainterPath pin;
            pin.moveTo(8, 15);
            pin.cubicTo(QPointF(3, 9), QPointF(2.5, 6.5), QPointF(3.5, 4.5));
            // Starts at 200 degrees, low on the left, and sweeps 220 degrees clockwise over the
            // top to 20 degrees below the right side, where the last curve leads back to the tip.
            pin.arcTo(QRectF(3, 1, 10, 9), 200, -220);
            pin.cubicTo(QPointF(13.5, 6.5), QPointF(13, 9), QPointF(8, 15));
            p.setPen(pen(red.darker(130), 1.0));
            p.setBrush(red);
            p.drawPath(pin);
            p.setBrush(Qt::white);
            p.setPen(Qt::NoPen);
            p.drawEllipse(QPointF(8, 5.7), 1.8, 1.8);
        };
    default:
        return nullptr;
    }
}

} // namespace

// Numbers 1 to 6 become 0 to 5 filled fifths and 7 to 12 become 0 to 5 bars: 4 is a battery of
// three fifths, 9 a signal of two bars.
QPixmap strip(int index, qreal devicePixelRatio)
{
    if (index < 1 || index > 12)
        return QPixmap();
    return render(StripWidth, StripHeight, devicePixelRatio, [index](QPainter &p) {
        if (index <= 6)
            battery(p, QRectF(1, 3, 27, 10), index - 1);
        else
            bars(p, QRectF(4, 1.5, 21, 13), index - 7);
    });
}

QIcon listImage(int index)
{
    const Drawing draw = listDrawing(index);
    if (!draw)
        return QIcon();
    QIcon icon;
    // The same drawing is run twice, for 16 and 32 pixels, so that the icon has a sharp picture on
    // normal and on double-density screens.
    for (const qreal dpr : {1.0, 2.0})
        icon.addPixmap(render(16, 16, dpr, draw));
    return icon;
}

} // namespace StatusPictures
