/*
 * Paints the start-up pictures from shapes and text instead of loading image files: a logo with a
 * handset, radio waves and a title, and a flag for a language number. Both public functions start
 * from a transparent pixmap sized for the screen's pixel ratio and then draw in logical units.
 * Lengths are mostly fractions of the requested size, so the same code serves small and large
 * pictures.
 */
#include "startup/ui/startup_pictures.h"

#include <QFont>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

namespace StartupPictures {

namespace {

QPixmap blankPixmap(QSize size, qreal ratio)
{
    // The pixmap holds device pixels but is drawn on in logical ones: 30 by 20 at ratio 1.5 gives
    // 45 by 30 pixels, still addressed as 30 by 20.
    QPixmap pixmap(size * ratio);
    pixmap.setDevicePixelRatio(ratio);
    // A new pixmap has undefined contents, so it must be cleared before anything is painted on it.
    pixmap.fill(Qt::transparent);
    return pixmap;
}

// A handset in the style of the phones the program serves: rounded body,
// display, a round navigation key and three rows of keys.
void drawHandset(QPainter &p, const QRectF &r)
{
    const qreal radius = r.width() * 0.22;
    QLinearGradient body(r.topLeft(), r.topRight());
    body.setColorAt(0.0, QColor(0x5a, 0x6b, 0x7d));
    body.setColorAt(0.5, QColor(0xc8, 0xd3, 0xde));
    body.setColorAt(1.0, QColor(0x4a, 0x58, 0x68));
    // The outline scales with the body but stays at least 1 wide; it grows only once the handset
    // is wider than 40.
    p.setPen(QPen(QColor(0xe0, 0xe0, 0xe0), qMax<qreal>(1.0, r.width() / 40.0)));
    p.setBrush(body);
    p.drawRoundedRect(r, radius, radius);

    const QRectF screen(r.left() + r.width() * 0.16, r.top() + r.height() * 0.12, r.width() * 0.68,
                        r.height() * 0.32);
    QLinearGradient glass(screen.topLeft(), screen.bottomLeft());
    glass.setColorAt(0.0, QColor(0xb8, 0xe6, 0x9a));
    glass.setColorAt(1.0, QColor(0x6f, 0xb0, 0x4c));
    p.setPen(QPen(QColor(0x20, 0x2a, 0x33), qMax<qreal>(1.0, r.width() / 50.0)));
    p.setBrush(glass);
    p.drawRoundedRect(screen, r.width() * 0.05, r.width() * 0.05);

    // Signal bars on the display.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x1d, 0x3b, 0x12));
    const qreal barW = screen.width() * 0.08;
    for (int i = 0; i < 4; ++i) {
        const qreal h = screen.height() * (0.18 + 0.14 * i);
        p.drawRect(QRectF(screen.left() + screen.width() * 0.1 + i * barW * 1.5,
                          screen.bottom() - screen.height() * 0.15 - h, barW, h));
    }

    const QPointF nav(r.center().x(), r.top() + r.height() * 0.55);
    p.setBrush(QColor(0x2b, 0x36, 0x42));
    p.drawEllipse(nav, r.width() * 0.14, r.width() * 0.09);

    p.setBrush(QColor(0x2b, 0x36, 0x42));
    const qreal keyW = r.width() * 0.16;
    const qreal keyH = r.height() * 0.045;
    for (int row = 0; row < 3; ++row) {
        for (int col = 0; col < 3; ++col) {
            // Key centres lie at 27, 50 and 73 percent of the width and at 67, 76 and 85 percent
            // of the height. Keys are 16 percent wide, which leaves a gap of 7 percent between
            // columns.
            const QPointF c(r.left() + r.width() * (0.27 + 0.23 * col), r.top() + r.height() * (0.67 + 0.09 * row));
            p.drawRoundedRect(QRectF(c.x() - keyW / 2, c.y() - keyH / 2, keyW, keyH), keyH / 2, keyH / 2);
        }
    }
}

} // namespace

QPixmap ProductLogo(QSize size, qreal devicePixelRatio)
{
    QPixmap pixmap = blankPixmap(size, devicePixelRatio);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);

    const qreal w = size.width();
    const qreal h = size.height();
    // The handset's width follows from the height, and the title gets what remains. At 200 by 100
    // the handset spans 8 to 52 across. The picture must be wider than about half its height, or
    // no room is left for text.
    const QRectF handset(w * 0.04, h * 0.06, h * 0.44, h * 0.88);
    drawHandset(p, handset);

    // Radio waves from the handset's top.
    p.setBrush(Qt::NoBrush);
    for (int i = 1; i <= 3; ++i) {
        // Each wave is fainter than the one inside it, with alpha 200, 145 and 90.
        p.setPen(QPen(QColor(0xff, 0xd2, 0x3f, 255 - 55 * i), qMax<qreal>(1.0, h / 60.0), Qt::SolidLine, Qt::RoundCap));
        const qreal rr = h * 0.08 * i;
        const QPointF c(handset.right() + h * 0.02, handset.top() + h * 0.04);
        // Qt counts arc angles in sixteenths of a degree from three o'clock, so this arc opens to
        // the right, 40 degrees to either side.
        p.drawArc(QRectF(c.x() - rr, c.y() - rr, 2 * rr, 2 * rr), -40 * 16, 80 * 16);
    }

    // The area ends 2 percent of the width before the right edge: at 200 by 100 it runs from 68 to
    // 196.
    const QRectF textArea(handset.right() + w * 0.08, 0, w - handset.right() - w * 0.1, h);
    QFont name;
    name.setFamilies({QStringLiteral("Arial Black"), QStringLiteral("DejaVu Sans")});
    name.setWeight(QFont::Black);
    name.setPixelSize(qMax(6, int(h * 0.27)));
    p.setFont(name);
    QLinearGradient fill(textArea.topLeft(), textArea.bottomLeft());
    fill.setColorAt(0.3, QColor(0xff, 0xe0, 0x66));
    fill.setColorAt(0.7, QColor(0xf0, 0x8a, 0x24));
    QPainterPath path;
    const QString title = QStringLiteral("Marentix");
    const QFontMetricsF metrics(name);
    // The title shrinks to fit but is never enlarged: an advance of 160 in a width of 128 gives
    // 0.8, one of 100 stays at 1.
    const qreal scale = qMin<qreal>(1.0, textArea.width() / metrics.horizontalAdvance(title));
    p.save();
    // Moving before scaling keeps the left end of the baseline in place whatever the scale.
    p.translate(textArea.left(), h * 0.52);
    p.scale(scale, scale);
    path.addText(0, 0, name, title);
    p.setPen(Qt::NoPen);
    p.setBrush(fill);
    p.drawPath(path);
    p.restore();

    // The small logo keeps only the name; its tagline would be unreadable.
    if (h < 80) {
        p.setPen(QPen(QColor(0xf0, 0x8a, 0x24), 1.0));
        p.drawLine(QPointF(textArea.left(), h * 0.72), QPointF(textArea.left() + textArea.width() * 0.9, h * 0.72));
        return pixmap;
    }

    QFont tagline;
    tagline.setFamilies({QStringLiteral("DejaVu Sans")});
    tagline.setPixelSize(qMax(5, int(h * 0.11)));
    p.setFont(tagline);
    p.setPen(QColor(0xe0, 0xe0, 0xe0));
    p.drawText(QRectF(textArea.left(), h * 0.6, textArea.width(), h * 0.2), Qt::AlignLeft | Qt::AlignVCenter,
               QStringLiteral("phone manager"));

    p.setPen(QPen(QColor(0xf0, 0x8a, 0x24), qMax<qreal>(1.0, h / 70.0)));
    p.drawLine(QPointF(textArea.left(), h * 0.83), QPointF(textArea.left() + textArea.width() * 0.9, h * 0.83));
    return pixmap;
}

QPixmap LanguageFlag(int language, QSize size, qreal devicePixelRatio)
{
    QPixmap pixmap = blankPixmap(size, devicePixelRatio);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    // The half-unit inset lets the outline, 1 wide and centred on this rectangle, fill the
    // outermost units exactly instead of being cut off at the edge.
    const QRectF r(0.5, 0.5, size.width() - 1.0, size.height() - 1.0);
    const qreal w = r.width();
    const qreal h = r.height();
    p.setPen(Qt::NoPen);

    auto verticalTricolour = [&](QColor a, QColor b, QColor c) {
        p.fillRect(QRectF(r.left(), r.top(), w / 3, h), a);
        p.fillRect(QRectF(r.left() + w / 3, r.top(), w / 3, h), b);
        // The last stripe takes whatever the first two leave, so the three together end exactly at
        // the right edge.
        p.fillRect(QRectF(r.left() + 2 * w / 3, r.top(), w - 2 * w / 3, h), c);
    };

    switch (language) {
    case 0:
        verticalTricolour(QColor(0x00, 0x92, 0x46), Qt::white, QColor(0xce, 0x2b, 0x37));
        break;
    case 2:
        verticalTricolour(QColor(0x00, 0x23, 0x95), Qt::white, QColor(0xed, 0x29, 0x39));
        break;
    case 3:
        p.fillRect(QRectF(r.left(), r.top(), w, h / 3), Qt::black);
        p.fillRect(QRectF(r.left(), r.top() + h / 3, w, h / 3), QColor(0xdd, 0x00, 0x00));
        p.fillRect(QRectF(r.left(), r.top() + 2 * h / 3, w, h - 2 * h / 3), QColor(0xff, 0xce, 0x00));
        break;
    case 1:
    // An unknown number gets the same flag as 1, so a caller never receives an empty picture.
    default: {
        const QColor blue(0x01, 0x21, 0x69);
        const QColor red(0xc8, 0x10, 0x2e);
        p.fillRect(r, blue);
        // The thick diagonals reach past the corners and have to be clipped to the flag.
        p.setClipRect(r);
        p.setPen(QPen(Qt::white, h * 0.2));
        p.drawLine(r.topLeft(), r.bottomRight());
        p.drawLine(r.bottomLeft(), r.topRight());
        p.setPen(QPen(red, h * 0.08));
        p.drawLine(r.topLeft(), r.bottomRight());
        p.drawLine(r.bottomLeft(), r.topRight());
        p.setPen(Qt::NoPen);
        // White goes first and red over it: 34 percent of the height against 20 leaves a white
        // border of 7 percent on either side of the red cross. Both upright bars are also measured
        // by the height, so the arms are equally thick.
        p.fillRect(QRectF(r.left(), r.center().y() - h * 0.17, w, h * 0.34), Qt::white);
        p.fillRect(QRectF(r.center().x() - h * 0.17, r.top(), h * 0.34, h), Qt::white);
        p.fillRect(QRectF(r.left(), r.center().y() - h * 0.1, w, h * 0.2), red);
        p.fillRect(QRectF(r.center().x() - h * 0.1, r.top(), h * 0.2, h), red);
        // The outline drawn below lies half outside this rectangle, and the clip would cut that
        // half away.
        p.setClipping(false);
        break;
    }
    }
    p.setPen(QPen(QColor(0x60, 0x60, 0x60), 1.0));
    p.setBrush(Qt::NoBrush);
    p.drawRect(r);
    return pixmap;
}

} // namespace StartupPictures
