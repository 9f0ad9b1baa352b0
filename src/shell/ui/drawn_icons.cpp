/*
 * Builds icons from painting code instead of image files: a number or a colour goes in, a QIcon
 * comes out. The public functions at the end look up a Drawing in a switch, or build one, and hand
 * it to make(), which wraps it in an engine for the icon. When the icon is painted, the engine
 * maps the design square onto the target rectangle, runs the Drawing and keeps the result for the
 * next paint. Drawings are built from one another, so a helper that moves, turns or scales the
 * painter restores it, while pen and brush stay as last set and are set anew by whatever follows.
 */
#include "shell/ui/drawn_icons.h"

#include <QIconEngine>
#include <QList>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

#include <functional>

namespace DrawnIcons {

namespace {

// Draws into a 16 x 16 design square, scaled to whatever size is asked.
using Drawing = std::function<void(QPainter &)>;

// Holds one Drawing and a small cache of its rendered pixmaps. paint() is the cached route;
// pixmap() and scaledPixmap() render afresh on each call and leave the cache alone. Both routes
// end in draw(), the one place that maps the design square and applies the disabled look.
class DrawnEngine : public QIconEngine
{
public:
    explicit DrawnEngine(Drawing draw) : draw_(std::move(draw)) {}

    // An empty rect also goes past the cache: its pixmap would be null and would still take up a
    // slot. The painter's translation needs no handling here, because drawPixmap() applies it to
    // the copy.
    void paint(QPainter *painter, const QRect &rect, QIcon::Mode mode, QIcon::State state) override
    {
        // A list paints the same picture row after row: drawn once per
        // size and look, then copied (only where the painter merely moves,
        // so that a scaled or turned painter still gets the drawing itself).
        if (painter->transform().type() <= QTransform::TxTranslate && !rect.isEmpty()) {
            // With a device pixel ratio of 2, a 16 x 16 rect gets a 32 x 32 pixel pixmap, so the
            // copy is not enlarged on screen. A painter without a device counts as ratio 1.
            const qreal scale = painter->device() ? painter->device()->devicePixelRatio() : 1.0;
            painter->drawPixmap(rect, drawn(rect.size(), mode, state, scale));
            return;
        }
        // Painting through the caller's own transform keeps edges sharp at that scale or angle, at
        // the price of running the Drawing every time.
        draw(painter, rect, mode);
    }

    // Ratio 1.0 makes size a plain pixel count here.
    QPixmap pixmap(const QSize &size, QIcon::Mode mode, QIcon::State state) override
    {
        return scaledPixmap(size, mode, state, 1.0);
    }

    // Size is in logical units and the pixmap holds size * scale pixels. The state has no name
    // because on and off look the same.
    QPixmap scaledPixmap(const QSize &size, QIcon::Mode mode, QIcon::State, qreal scale) override
    {
        QPixmap pm(size * scale);
        // Must come before the painter is opened: the painter then works in logical units, so the
        // unscaled rect passed to draw() still fills the whole pixmap.
        pm.setDevicePixelRatio(scale);
        // A new QPixmap has undefined content, and the drawings leave much of the square
        // uncovered.
        pm.fill(Qt::transparent);
        QPainter p(&pm);
        draw(&p, QRect(QPoint(0, 0), size), mode);
        return pm;
    }

    // The copy gets the Drawing alone and starts with an empty cache, which fills again as the
    // copy is painted.
    QIconEngine *clone() const override { return new DrawnEngine(draw_); }

private:
    // One cache entry: the first three fields are the key, pixmap is what they produced. The icon
    // state is not part of the key, since it has no effect on the picture.
    struct Drawn {
        QSize size;
        QIcon::Mode mode;
        qreal scale;
        QPixmap pixmap;
    };
    // The few sizes and looks a picture is painted in.
    static constexpr qsizetype DrawnKept = 8;

    // Returns the cached pixmap for this key, rendering it on a miss. QPixmap shares its data
    // implicitly, so returning by value does not copy the pixels.
    QPixmap drawn(const QSize &size, QIcon::Mode mode, QIcon::State state, qreal scale)
    {
        // A linear search is enough for at most DrawnKept entries. The scale is a floating-point
        // ratio, hence the fuzzy comparison.
        for (const Drawn &d : drawn_)
            if (d.size == size && d.mode == mode && qFuzzyCompare(d.scale, scale))
                return d.pixmap;
        // The oldest entry goes first, and a hit does not move an entry to the back. Dropping
        // before appending keeps the list from ever growing past DrawnKept.
        if (drawn_.size() == DrawnKept)
            drawn_.removeFirst();
        drawn_.append({size, mode, scale, scaledPixmap(size, mode, state, scale)});
        return drawn_.constLast().pixmap;
    }

    // Maps the design square onto rect and runs the Drawing. Width and height are scaled
    // separately: a 32 x 16 rect stretches the picture to double width. Pen widths are in design
    // units too, so a 0.8 pen comes out 1.6 wide in a 32 x 32 rect.
    void draw(QPainter *painter, const QRect &rect, QIcon::Mode mode)
    {
        // The Drawing may leave pen, brush and opacity changed; the matching restore() hands the
        // caller's painter back as it was.
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing);
        // Translate has to precede scale, otherwise the rect's offset would be multiplied by the
        // scale factor as well.
        painter->translate(rect.topLeft());
        painter->scale(rect.width() / 16.0, rect.height() / 16.0);
        // Set before the Drawing runs, so it acts on each shape as it is painted. Modes other than
        // Disabled get the normal look, although each has its own cache entries.
        if (mode == QIcon::Disabled)
            painter->setOpacity(0.35);
        draw_(*painter);
        painter->restore();
    }

    // Has to be callable: running an empty std::function throws. The image functions below check
    // for that before they make an icon.
    Drawing draw_;
    // In order of rendering, oldest first, which is what makes removeFirst() drop the oldest.
    QList<Drawn> drawn_;
};

// QIcon takes ownership of the engine, so nothing here deletes it.
QIcon make(Drawing draw) { return QIcon(new DrawnEngine(std::move(draw))); }

// Palette.
const QColor ink(0x37, 0x41, 0x51);
const QColor blue(0x25, 0x63, 0xeb);
const QColor lightBlue(0xdb, 0xea, 0xfe);
const QColor green(0x16, 0xa3, 0x4a);
const QColor red(0xdc, 0x26, 0x26);
const QColor amber(0xf5, 0x9e, 0x0b);
const QColor paper(0xff, 0xff, 0xff);
const QColor folderYellow(0xfb, 0xc0, 0x2d);
const QColor folderDark(0xe0, 0x9a, 0x12);
const QColor grey(0x9c, 0xa3, 0xaf);
const QColor purple(0x7c, 0x3a, 0xed);
const QColor teal(0x0d, 0x94, 0x88);

// Round caps reach half the pen width beyond a line's ends, so a stroke of width 2 from x = 1 to 7
// covers 0 to 8. Coordinates near the edge of the square have to leave room for that.
QPen pen(const QColor &c, qreal w = 1.0) { return QPen(c, w, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin); }

// Body first, then the screen and keys on top of it. The default colour does not carry over when a
// function is turned into a Drawing, so the switches below wrap phone() in a lambda.
void phone(QPainter &p, const QColor &body = ink)
{
    p.setPen(pen(body.darker(130), 0.8));
    p.setBrush(body);
    p.drawRoundedRect(QRectF(4.5, 0.8, 7, 14.4), 1.6, 1.6);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0xbf, 0xdb, 0xfe));
    p.drawRoundedRect(QRectF(5.6, 2.4, 4.8, 4.6), 0.6, 0.6);
    p.setBrush(QColor(0xe5, 0xe7, 0xeb));
    // Nine keys in a 3 x 3 grid: columns start at x = 5.8, 7.4 and 9.0, rows at y = 8.4, 10.2 and
    // 12.0, so the last key ends at (10, 13), inside the body.
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            p.drawRect(QRectF(5.8 + c * 1.6, 8.4 + r * 1.8, 1.0, 1.0));
}

// A sheet with its top right corner cut: a page, a SIM card.
QPainterPath cutSheet()
{
    // Spans x 3.5 to 12.5 and y 1.5 to 14.5. The cut takes 2.5 units off both sides of the corner,
    // from (10, 1.5) to (12.5, 4).
    QPainterPath path;
    path.moveTo(3.5, 1.5);
    path.lineTo(10, 1.5);
    path.lineTo(12.5, 4);
    path.lineTo(12.5, 14.5);
    path.lineTo(3.5, 14.5);
    path.closeSubpath();
    return path;
}

// The accent colours the text lines alone; selected decides the outline and the fill.
void page(QPainter &p, const QColor &accent, bool selected)
{
    p.setPen(pen(selected ? blue : grey, 0.9));
    p.setBrush(selected ? lightBlue : paper);
    p.drawPath(cutSheet());
    p.setPen(pen(accent, 1.0));
    // Lines at y = 6.5, 9 and 11.5, below the cut corner.
    for (int i = 0; i < 3; ++i)
        p.drawLine(QPointF(5.5, 6.5 + i * 2.5), QPointF(10.5, 6.5 + i * 2.5));
}

// The dark back with its tab is painted first and the yellow front covers its lower part. A
// default-constructed QColor is invalid, which is how a caller asks for no badge.
void folder(QPainter &p, bool open, const QColor &badge = QColor())
{
    p.setPen(pen(folderDark, 0.8));
    p.setBrush(folderDark);
    QPainterPath back;
    back.moveTo(1, 3);
    back.lineTo(6, 3);
    back.lineTo(7.5, 4.5);
    back.lineTo(15, 4.5);
    back.lineTo(15, 13.5);
    back.lineTo(1, 13.5);
    back.closeSubpath();
    p.drawPath(back);
    p.setBrush(folderYellow);
    // The open front is a slanted sheet whose top edge is shifted right, from x = 3 to 15.5, so
    // the back shows at its upper left. The closed front is an upright rectangle starting higher,
    // at y = 6.
    if (open) {
        QPainterPath front;
        front.moveTo(3, 7);
        front.lineTo(15.5, 7);
        front.lineTo(13.5, 13.5);
        front.lineTo(1, 13.5);
        front.closeSubpath();
        p.drawPath(front);
    } else {
        p.drawRoundedRect(QRectF(1, 6, 14, 7.5), 0.8, 0.8);
    }
    // The white outline sets the badge off from the yellow. Its centre, (11.5, 11), is where
    // arrowInto() draws, so the two have to move together.
    if (badge.isValid()) {
        p.setPen(pen(paper, 0.8));
        p.setBrush(badge);
        p.drawEllipse(QPointF(11.5, 11), 3.2, 3.2);
    }
}

void arrowInto(QPainter &p, bool in)
{
    p.setPen(pen(paper, 1.4));
    if (in) {
        p.drawLine(QPointF(11.5, 9.2), QPointF(11.5, 12.6));
        p.drawLine(QPointF(10, 11.2), QPointF(11.5, 12.6));
        p.drawLine(QPointF(13, 11.2), QPointF(11.5, 12.6));
    } else {
        p.drawLine(QPointF(11.5, 12.8), QPointF(11.5, 9.4));
        p.drawLine(QPointF(10, 10.8), QPointF(11.5, 9.4));
        p.drawLine(QPointF(13, 10.8), QPointF(11.5, 9.4));
    }
}

void envelope(QPainter &p, bool open)
{
    p.setPen(pen(blue.darker(120), 0.9));
    p.setBrush(open ? paper : lightBlue);
    p.drawRoundedRect(QRectF(1, 4, 14, 9.5), 1, 1);
    if (open) {
        p.setBrush(lightBlue);
        QPolygonF flap({QPointF(1, 4.5), QPointF(8, 0.8), QPointF(15, 4.5), QPointF(8, 9)});
        p.drawPolygon(flap);
    } else {
        p.setBrush(Qt::NoBrush);
        p.drawPolyline(QPolygonF({QPointF(1.5, 4.6), QPointF(8, 9.5), QPointF(14.5, 4.6)}));
    }
}

// Open, two white pages meet at the spine x = 8; closed, a teal cover carries a darker spine strip
// and a small white figure. The two forms share no shapes, so the open one returns early.
void book(QPainter &p, bool open)
{
    if (open) {
        p.setPen(pen(teal.darker(130), 0.9));
        p.setBrush(paper);
        p.drawPolygon(QPolygonF({QPointF(8, 4), QPointF(1, 2.5), QPointF(1, 13), QPointF(8, 14.5)}));
        p.drawPolygon(QPolygonF({QPointF(8, 4), QPointF(15, 2.5), QPointF(15, 13), QPointF(8, 14.5)}));
        p.setPen(pen(teal, 0.8));
        // Each pass draws one line on each page, mirrored about x = 8: 2.8 to 6.5 on the left
        // answers 13.2 to 9.5 on the right. The 0.7 drop towards the spine follows the slant of
        // the pages.
        for (int i = 0; i < 3; ++i) {
            p.drawLine(QPointF(2.8, 5.5 + i * 2.5), QPointF(6.5, 6.2 + i * 2.5));
            p.drawLine(QPointF(9.5, 6.2 + i * 2.5), QPointF(13.2, 5.5 + i * 2.5));
        }
        return;
    }
    p.setPen(pen(teal.darker(140), 0.9));
    p.setBrush(teal);
    p.drawRoundedRect(QRectF(3, 1, 10.5, 14), 1.2, 1.2);
    p.setBrush(teal.darker(130));
    p.drawRect(QRectF(3, 1, 2, 14));
    p.setPen(Qt::NoPen);
    p.setBrush(paper);
    p.drawEllipse(QPointF(9.3, 6), 1.7, 1.7);
    // Qt measures pie and arc angles in sixteenths of a degree, anticlockwise from three o'clock,
    // so 0 and 180 * 16 give the upper half. Its flat edge lies at y = 10.5, the middle of the
    // rectangle.
    p.drawPie(QRectF(6.3, 8, 6, 5), 0, 180 * 16);
}

// A round head over half-disc shoulders. dx moves the figure sideways; scale shrinks it by
// computing new coordinates, without touching the painter. At scale 1 the head is centred at y =
// 5. With dx -1.5 and scale 0.85, as groupContact() passes, the head's centre is at (6.5, 5.45)
// and its radius 2.38.
void person(QPainter &p, const QColor &c, qreal dx = 0, qreal scale = 1)
{
    p.setPen(pen(c.darker(130), 0.7));
    p.setBrush(c);
    p.drawEllipse(QPointF(8 + dx, 5 * scale + (1 - scale) * 8), 2.8 * scale, 2.8 * scale);
    // The rectangle runs down to y = 19 at scale 1, but only its upper half is painted, so the
    // shoulders end at y = 14.
    p.drawPie(QRectF(8 + dx - 5.2 * scale, 9 + (1 - scale) * 4, 10.4 * scale, 10 * scale), 0, 180 * 16);
}

// Ten corners, 36 degrees apart, alternate between radius 7 for the points and 3 for the notches.
// Starting at -90 degrees puts the first one straight up, at (8, 1.6), because y grows downwards.
void star(QPainter &p, const QColor &c)
{
    QPolygonF s;
    for (int i = 0; i < 10; ++i) {
        const qreal r = (i % 2 == 0) ? 7 : 3;
        const qreal a = -M_PI / 2 + i * M_PI / 5;
        // The centre is at y = 8.6 rather than 8 since a five-pointed star reaches less far down
        // than up: its lowest points are near y = 14.3, which leaves about the same margin as at
        // the top.
        s << QPointF(8 + r * std::cos(a), 8.6 + r * std::sin(a));
    }
    p.setPen(pen(c.darker(130), 0.8));
    p.setBrush(c);
    p.drawPolygon(s);
}

// The head colour is what tells the different calendars apart. The header is laid over the top of
// the white page and the two rings are drawn last, so that they cross its upper edge.
void calendar(QPainter &p, const QColor &head)
{
    p.setPen(pen(ink, 0.8));
    p.setBrush(paper);
    p.drawRoundedRect(QRectF(1.5, 2.5, 13, 12), 1.2, 1.2);
    p.setBrush(head);
    p.drawRoundedRect(QRectF(1.5, 2.5, 13, 3.5), 1.2, 1.2);
    p.setPen(Qt::NoPen);
    p.setBrush(grey);
    // Twelve day marks, four across and three down; the last ends at (12.7, 13.3), inside the
    // page.
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 4; ++c)
            p.drawRect(QRectF(3 + c * 2.7, 7.3 + r * 2.3, 1.6, 1.4));
    p.setPen(pen(ink, 1.2));
    p.drawLine(QPointF(4.5, 1), QPointF(4.5, 3.5));
    p.drawLine(QPointF(11.5, 1), QPointF(11.5, 3.5));
}

// One hand points straight up and the other a little below the horizontal on the right, so it
// reads about four o'clock.
void clock(QPainter &p)
{
    p.setPen(pen(ink, 1.0));
    p.setBrush(paper);
    p.drawEllipse(QPointF(8, 8), 6.8, 6.8);
    p.setPen(pen(blue, 1.4));
    p.drawLine(QPointF(8, 8), QPointF(8, 3.8));
    p.drawLine(QPointF(8, 8), QPointF(11, 9.5));
}

// The stems stand 0.1 inside the right edge of their heads, at x = 6.8 and 14.3, so no gap opens
// between them. The beam joins the two stem tops.
void note(QPainter &p)
{
    p.setPen(pen(purple, 1.3));
    p.setBrush(purple);
    p.drawEllipse(QPointF(4.5, 12.5), 2.4, 1.8);
    p.drawEllipse(QPointF(12, 11), 2.4, 1.8);
    p.drawLine(QPointF(6.8, 12.2), QPointF(6.8, 2.5));
    p.drawLine(QPointF(14.3, 10.7), QPointF(14.3, 1.3));
    p.drawLine(QPointF(6.8, 2.5), QPointF(14.3, 1.3));
}

void picture(QPainter &p)
{
    p.setPen(pen(ink, 0.9));
    p.setBrush(QColor(0xe0, 0xf2, 0xfe));
    p.drawRoundedRect(QRectF(1, 2.5, 14, 11), 1, 1);
    p.setPen(Qt::NoPen);
    p.setBrush(green);
    p.drawPolygon(QPolygonF({QPointF(1.5, 13), QPointF(6, 7), QPointF(9.5, 11), QPointF(11.5, 9), QPointF(14.5, 13)}));
    p.setBrush(amber);
    p.drawEllipse(QPointF(11.5, 5.5), 1.5, 1.5);
}

// The upper half of the arc's rectangle ends at y = 5.5, where the two straight lines take over
// and run to y = 7.5. The body starts at y = 7 and is painted afterwards, hiding the shackle's
// ends.
void lock(QPainter &p, const QColor &c = amber)
{
    p.setPen(pen(ink, 1.5));
    p.setBrush(Qt::NoBrush);
    p.drawArc(QRectF(4.5, 1.5, 7, 8), 0, 180 * 16);
    p.drawLine(QPointF(4.5, 5.5), QPointF(4.5, 7.5));
    p.drawLine(QPointF(11.5, 5.5), QPointF(11.5, 7.5));
    p.setPen(pen(c.darker(140), 0.8));
    p.setBrush(c);
    p.drawRoundedRect(QRectF(2.5, 7, 11, 8), 1.2, 1.2);
    p.setBrush(ink);
    p.drawEllipse(QPointF(8, 10.6), 1.1, 1.1);
}

// Bar heights are 3, 6.2, 9.4 and 12.6. Each top is 15 minus the height, so the bars share a base
// line at y = 15. The tallest is grey, the others green.
void antenna(QPainter &p)
{
    p.setPen(Qt::NoPen);
    const QColor bars[] = {green, green, green, grey};
    for (int i = 0; i < 4; ++i) {
        p.setBrush(bars[i]);
        const qreal h = 3 + i * 3.2;
        p.drawRoundedRect(QRectF(1.5 + i * 3.6, 15 - h, 2.6, h), 0.6, 0.6);
    }
}

// The green charge starts at y = 7 inside a body that starts at y = 2.5, so the upper part stays
// white.
void battery(QPainter &p)
{
    p.setPen(pen(ink, 1.0));
    p.setBrush(paper);
    p.drawRoundedRect(QRectF(4, 2.5, 8, 12.5), 1.2, 1.2);
    p.setBrush(ink);
    p.drawRect(QRectF(6.5, 1, 3, 1.5));
    p.setPen(Qt::NoPen);
    p.setBrush(green);
    p.drawRect(QRectF(5.5, 7, 5, 6.5));
}

// One offset per pass places a pin on all four sides: 4.5, 6.8, 9.1 and 11.4. The pins touch the
// body's edges at 3 and 13.
void chip(QPainter &p)
{
    p.setPen(pen(ink, 0.9));
    p.setBrush(QColor(0x4b, 0x55, 0x63));
    p.drawRoundedRect(QRectF(3, 3, 10, 10), 1.2, 1.2);
    p.setPen(pen(amber, 1.0));
    for (int i = 0; i < 4; ++i) {
        const qreal v = 4.5 + i * 2.3;
        p.drawLine(QPointF(v, 1), QPointF(v, 3));
        p.drawLine(QPointF(v, 13), QPointF(v, 15));
        p.drawLine(QPointF(1, v), QPointF(3, v));
        p.drawLine(QPointF(13, v), QPointF(15, v));
    }
    p.setPen(Qt::NoPen);
    p.setBrush(amber);
    p.drawRect(QRectF(6, 6, 4, 4));
}

// An open curve with a separate filled head.
void forward(QPainter &p)
{
    p.setPen(pen(blue, 1.8));
    // drawPath() fills even an open path, so the brush must be off here or the curve would become
    // a blue patch. The head begins at x = 11 and covers the curve's end at x = 12.
    p.setBrush(Qt::NoBrush);
    QPainterPath path;
    path.moveTo(2, 13);
    path.cubicTo(2, 6, 6, 5, 12, 5);
    p.drawPath(path);
    p.setBrush(blue);
    p.setPen(Qt::NoPen);
    p.drawPolygon(QPolygonF({QPointF(11, 1.5), QPointF(15.5, 5), QPointF(11, 8.5)}));
}

// The last curve ends at the starting point (3, 2), which closes the outline without
// closeSubpath().
void handset(QPainter &p, const QColor &c)
{
    QPainterPath path;
    path.moveTo(3, 2);
    path.lineTo(6, 2);
    path.lineTo(7, 5.5);
    path.lineTo(5.2, 7);
    path.cubicTo(6, 9, 7.2, 10.2, 9, 10.8);
    path.lineTo(10.5, 9);
    path.lineTo(14, 10);
    path.lineTo(14, 13);
    path.cubicTo(8, 14.5, 1.5, 8, 3, 2);
    p.setPen(pen(c.darker(130), 0.8));
    p.setBrush(c);
    p.drawPath(path);
}

// A lined sheet with a small handset over its lower left. At scale 0.75 and moved by (-1, 3), the
// handset's left corner (3, 2) lands at (1.25, 4.5), outside the sheet's edge at x = 5.
void records(QPainter &p)
{
    p.setPen(pen(grey, 0.9));
    p.setBrush(paper);
    p.drawRoundedRect(QRectF(5, 1, 10, 13), 1, 1);
    p.setPen(pen(ink, 0.9));
    for (int i = 0; i < 4; ++i)
        p.drawLine(QPointF(7, 3.8 + i * 2.6), QPointF(13, 3.8 + i * 2.6));
    p.save();
    p.translate(-1, 3);
    p.scale(0.75, 0.75);
    handset(p, green);
    p.restore();
}

// The plus is centred at (12, 11.5), across the sheet's right edge at x = 12.5, and must follow
// page() to stay on top.
void sheetWithPlus(QPainter &p)
{
    page(p, grey, false);
    p.setPen(pen(green, 2.0));
    p.drawLine(QPointF(12, 8.5), QPointF(12, 14.5));
    p.drawLine(QPointF(9, 11.5), QPointF(15, 11.5));
}

// Drawn upright around the origin and turned by 45 degrees. Positive angles turn clockwise on
// screen, so the tip at (0, 6.8) ends up at the lower left, near (3.2, 12.8), and the red end at
// the upper right.
void pencil(QPainter &p)
{
    p.save();
    // The origin moves to the middle of the square first, so that the turn is about the middle and
    // not about the top left corner.
    p.translate(8, 8);
    p.rotate(45);
    p.setPen(pen(ink, 0.8));
    p.setBrush(amber);
    p.drawRect(QRectF(-1.8, -7, 3.6, 10));
    p.setBrush(QColor(0xfd, 0xe6, 0x8a));
    p.drawPolygon(QPolygonF({QPointF(-1.8, 3), QPointF(1.8, 3), QPointF(0, 6.8)}));
    p.setBrush(red);
    p.drawRect(QRectF(-1.8, -7, 3.6, 1.8));
    p.restore();
}

void cross(QPainter &p)
{
    p.setPen(pen(red, 2.6));
    p.drawLine(QPointF(3.5, 3.5), QPointF(12.5, 12.5));
    p.drawLine(QPointF(12.5, 3.5), QPointF(3.5, 12.5));
}

// Painted back to front: the body hides the bottom of the upper sheet, and the lower sheet lies
// over the body.
void printer(QPainter &p)
{
    p.setPen(pen(ink, 0.8));
    p.setBrush(paper);
    p.drawRect(QRectF(4, 1.5, 8, 5));
    p.setBrush(QColor(0x6b, 0x72, 0x80));
    p.drawRoundedRect(QRectF(1, 6, 14, 6), 1.2, 1.2);
    p.setBrush(paper);
    p.drawRect(QRectF(4, 10, 8, 5));
    p.setPen(pen(grey, 0.8));
    p.drawLine(QPointF(5.5, 12), QPointF(10.5, 12));
    p.setPen(Qt::NoPen);
    p.setBrush(green);
    p.drawEllipse(QPointF(12.5, 8), 0.8, 0.8);
}

// The outline has its upper right corner cut by 2 units. Metal slide and label are both white, and
// the dark slot comes last because it lies on the slide.
void floppy(QPainter &p)
{
    p.setPen(pen(blue.darker(140), 0.8));
    p.setBrush(blue);
    QPainterPath body;
    body.moveTo(1.5, 1.5);
    body.lineTo(12.5, 1.5);
    body.lineTo(14.5, 3.5);
    body.lineTo(14.5, 14.5);
    body.lineTo(1.5, 14.5);
    body.closeSubpath();
    p.drawPath(body);
    p.setBrush(paper);
    p.drawRect(QRectF(4, 1.5, 7.5, 4.5));
    p.drawRoundedRect(QRectF(3.5, 8.5, 9, 6), 0.6, 0.6);
    p.setPen(Qt::NoPen);
    p.setBrush(ink);
    p.drawRect(QRectF(8.8, 2.3, 1.6, 2.8));
}

// The phone is squeezed to x 8.4 to 13.6 and painted first; the arrow's tip at x = 9.5 then
// overlaps it. The shaft runs into the head, which hides its round end.
void arrowToPhone(QPainter &p)
{
    p.save();
    p.translate(5, 1);
    p.scale(0.75, 0.9);
    phone(p);
    p.restore();
    p.setPen(pen(green, 2.0));
    p.drawLine(QPointF(1, 8), QPointF(7, 8));
    p.setPen(Qt::NoPen);
    p.setBrush(green);
    p.drawPolygon(QPolygonF({QPointF(6, 5), QPointF(9.5, 8), QPointF(6, 11)}));
}

// The arc starts at 40 degrees and sweeps 250 anticlockwise to 290, leaving a gap of 110 degrees
// on the right. The arrowhead sits on the starting end, at the upper right.
void refresh(QPainter &p)
{
    p.setPen(pen(green, 1.8));
    p.setBrush(Qt::NoBrush);
    p.drawArc(QRectF(2.5, 2.5, 11, 11), 40 * 16, 250 * 16);
    p.setPen(Qt::NoPen);
    p.setBrush(green);
    p.drawPolygon(QPolygonF({QPointF(9.5, 0.8), QPointF(14.8, 3.2), QPointF(10.2, 6.8)}));
}

// Connected gives the red plug with a white cross, not connected the plain green one. Both share
// the pins, the body and the cable.
void plug(QPainter &p, bool connected)
{
    const QColor c = connected ? red : green;
    p.setPen(pen(ink, 1.4));
    p.drawLine(QPointF(5.5, 1), QPointF(5.5, 4.5));
    p.drawLine(QPointF(10.5, 1), QPointF(10.5, 4.5));
    p.setPen(pen(c.darker(130), 0.8));
    p.setBrush(c);
    QPainterPath body;
    body.moveTo(3, 4.5);
    body.lineTo(13, 4.5);
    body.lineTo(13, 8);
    body.cubicTo(13, 11, 10.5, 12, 9.2, 12);
    body.lineTo(6.8, 12);
    body.cubicTo(5.5, 12, 3, 11, 3, 8);
    body.closeSubpath();
    p.drawPath(body);
    p.setPen(pen(ink, 1.6));
    p.drawLine(QPointF(8, 12), QPointF(8, 15.2));
    if (connected) {
        p.setPen(pen(paper, 1.4));
        p.drawLine(QPointF(6, 6.5), QPointF(10, 10));
        p.drawLine(QPointF(10, 6.5), QPointF(6, 10));
    }
}

// The green arrow enters at the lower right and points left over the envelope, its tip at x = 5.
// The head is painted after the curve and covers its end.
void reply(QPainter &p)
{
    envelope(p, false);
    p.setPen(pen(green, 1.8));
    p.setBrush(Qt::NoBrush);
    QPainterPath path;
    path.moveTo(14, 15);
    path.cubicTo(14, 11.5, 11, 10.5, 7.5, 10.5);
    p.drawPath(path);
    p.setPen(Qt::NoPen);
    p.setBrush(green);
    p.drawPolygon(QPolygonF({QPointF(8.5, 7.5), QPointF(5, 10.5), QPointF(8.5, 13.5)}));
}

// The fourth corner, (10.5, 12.2), lies to the right of the shape's left edge at x = 9 and notches
// the back of the arrowhead.
void sendMail(QPainter &p)
{
    envelope(p, false);
    p.setPen(Qt::NoPen);
    p.setBrush(green);
    p.drawPolygon(QPolygonF({QPointF(9, 9), QPointF(15.8, 12.2), QPointF(9, 15.5), QPointF(10.5, 12.2)}));
}

void moveArrow(QPainter &p)
{
    folder(p, false);
    p.setPen(pen(blue, 2.0));
    p.drawLine(QPointF(1.5, 9.5), QPointF(9, 9.5));
    p.setPen(Qt::NoPen);
    p.setBrush(blue);
    p.drawPolygon(QPolygonF({QPointF(8, 6.5), QPointF(12, 9.5), QPointF(8, 12.5)}));
}

// The corner radius is half the track's height, so its ends are half circles. The knob's centre, x
// = 11.5, is also the centre of the right end, which puts the switch in its right-hand position.
void toggle(QPainter &p)
{
    p.setPen(pen(ink, 0.9));
    p.setBrush(green);
    p.drawRoundedRect(QRectF(1, 4.5, 14, 7), 3.5, 3.5);
    p.setBrush(paper);
    p.drawEllipse(QPointF(11.5, 8), 2.8, 2.8);
}

// The tinted strip is inset by half a unit from the frame, so it does not paint over the frame's
// outline.
void detailsPane(QPainter &p)
{
    p.setPen(pen(ink, 0.9));
    p.setBrush(paper);
    p.drawRoundedRect(QRectF(1, 1.5, 14, 13), 1, 1);
    p.setPen(pen(grey, 0.9));
    p.drawLine(QPointF(3, 4.2), QPointF(13, 4.2));
    p.drawLine(QPointF(3, 6.4), QPointF(13, 6.4));
    p.setPen(Qt::NoPen);
    p.setBrush(lightBlue);
    p.drawRect(QRectF(1.5, 8.5, 13, 5.5));
    person(p, blue, -3.5, 0.45);
    p.setPen(pen(blue, 0.9));
    p.drawLine(QPointF(7.5, 10.5), QPointF(13, 10.5));
    p.drawLine(QPointF(7.5, 12.3), QPointF(11.5, 12.3));
}

void openFile(QPainter &p)
{
    folder(p, true);
}

// The badge reaches x and y = 15.6, just inside the square. Its white outline parts the green from
// the teal cover.
void addToPhonebook(QPainter &p)
{
    book(p, false);
    p.setPen(pen(paper, 0.8));
    p.setBrush(green);
    p.drawEllipse(QPointF(11.8, 11.8), 3.8, 3.8);
    p.setPen(pen(paper, 1.5));
    p.drawLine(QPointF(11.8, 9.8), QPointF(11.8, 13.8));
    p.drawLine(QPointF(9.8, 11.8), QPointF(13.8, 11.8));
}

// The badge fits into the space above the low bars: it ends near x = 8.1 and y = 8.1, while the
// second bar's top is at y = 8.8 and the third bar starts at x = 8.7.
void selectNetwork(QPainter &p)
{
    antenna(p);
    p.setPen(pen(paper, 0.8));
    p.setBrush(blue);
    p.drawEllipse(QPointF(4.5, 4.5), 3.6, 3.6);
    p.setPen(pen(paper, 1.2));
    p.drawLine(QPointF(3, 4.5), QPointF(6, 4.5));
    p.drawLine(QPointF(4.8, 3), QPointF(6, 4.5));
    p.drawLine(QPointF(4.8, 6), QPointF(6, 4.5));
}

void task(QPainter &p)
{
    p.setPen(pen(ink, 0.9));
    p.setBrush(paper);
    p.drawRoundedRect(QRectF(2, 2, 12, 12), 1.5, 1.5);
    p.setPen(pen(green, 2.0));
    p.drawPolyline(QPolygonF({QPointF(4.5, 8.5), QPointF(7, 11), QPointF(12, 5)}));
}

// The lower right corner is cut, in contrast to the upper right one of cutSheet(). The second text
// line is shorter and ends at x = 10.
void stickyNote(QPainter &p)
{
    p.setPen(pen(folderDark, 0.8));
    p.setBrush(QColor(0xfe, 0xf0, 0x8a));
    QPainterPath path;
    path.moveTo(2, 2);
    path.lineTo(14, 2);
    path.lineTo(14, 10);
    path.lineTo(10, 14);
    path.lineTo(2, 14);
    path.closeSubpath();
    p.drawPath(path);
    p.setPen(pen(folderDark, 0.9));
    p.drawLine(QPointF(4, 5.5), QPointF(12, 5.5));
    p.drawLine(QPointF(4, 8), QPointF(10, 8));
}

void organiser(QPainter &p)
{
    calendar(p, purple);
}

// Indexed 0 to 8 by groupPerson() and groupContact(), neither of which checks the range.
// Reordering the entries recolours the tree and the list alike.
const QColor groupColours[] = {grey, red, blue, folderDark, green, purple, teal, amber, QColor(0xdb, 0x27, 0x77)};

// Both arguments are captured by value because the Drawing outlives this call. The highlight is
// painted first so that it lies behind the figure.
Drawing groupPerson(int colourIndex, bool selected)
{
    return [colourIndex, selected](QPainter &p) {
        if (selected) {
            p.setPen(Qt::NoPen);
            p.setBrush(lightBlue);
            p.drawRoundedRect(QRectF(0.5, 0.5, 15, 15), 2.5, 2.5);
        }
        person(p, groupColours[colourIndex]);
    };
}

// Maps a tree index to its Drawing. Unlike the other tables it falls back to a plain page, so a
// caller need not test the result. Many pictures come in neighbouring pairs: 68 and 69 are the
// closed and open folder, 85 and 86 the plain and highlighted person. A function taking just the
// painter is returned by name; one with more parameters, even defaulted ones, needs a lambda.
Drawing treeDrawing(int index)
{
    switch (index) {
    case 2: return [](QPainter &p) { page(p, grey, false); };
    case 4: return [](QPainter &p) { page(p, blue, true); };
    case 3: return [](QPainter &p) { star(p, red); };
    case 5: return [](QPainter &p) { star(p, red.lighter(130)); };
    case 6: return [](QPainter &p) { book(p, true); };
    case 7: return [](QPainter &p) { calendar(p, red); };
    case 8: return records;
    case 9: return picture;
    case 10: return note;
    case 11: return antenna;
    case 12: return battery;
    case 13: return [](QPainter &p) { book(p, false); };
    case 14: return [](QPainter &p) { envelope(p, true); };
    case 15: return [](QPainter &p) { envelope(p, false); };
    case 28: return [](QPainter &p) { phone(p); };
    case 38: return clock;
    case 39: return forward;
    case 43: return [](QPainter &p) { lock(p); };
    case 68: return [](QPainter &p) { folder(p, false); };
    case 69: return [](QPainter &p) { folder(p, true); };
    case 70: return [](QPainter &p) { folder(p, false, green); arrowInto(p, true); };
    case 71: return [](QPainter &p) { folder(p, true, green); arrowInto(p, true); };
    case 72: return [](QPainter &p) { folder(p, false, blue); arrowInto(p, false); };
    case 73: return [](QPainter &p) { folder(p, true, blue); arrowInto(p, false); };
    case 85: return groupPerson(4, false);
    case 86: return groupPerson(4, true);
    case 87: return groupPerson(2, false);
    case 88: return groupPerson(2, true);
    case 93: return groupPerson(5, false);
    case 94: return groupPerson(5, true);
    case 95: return [](QPainter &p) { folder(p, false, ink); };
    case 96: return [](QPainter &p) { folder(p, true, ink); };
    case 97: return groupPerson(7, false);
    case 98: return groupPerson(7, true);
    case 99: return groupPerson(8, false);
    case 100: return groupPerson(8, true);
    case 101: return groupPerson(0, false);
    case 102: return groupPerson(0, true);
    case 103: return organiser;
    case 104: return [](QPainter &p) { calendar(p, blue); };
    case 105: return task;
    case 106: return stickyNote;
    case 133: return chip;
    default: return [](QPainter &p) { page(p, grey, false); };
    }
}

// The numbers belong to this table alone: 17 is a lock here and a person in listDrawing(). An
// index without a picture, such as 9 or 18, gives an empty Drawing.
Drawing toolbarDrawing(int index)
{
    switch (index) {
    case 1: return [](QPainter &p) { plug(p, true); };
    case 2: return [](QPainter &p) { plug(p, false); };
    case 3: return openFile;
    case 4: return floppy;
    case 5: return sheetWithPlus;
    case 6: return cross;
    case 7: return printer;
    case 8: return pencil;
    case 10: return sendMail;
    case 11: return arrowToPhone;
    case 12: return reply;
    // The phone and arrow together are shrunk to 0.55 and moved to the envelope's lower right.
    // arrowToPhone() scales the phone again inside this, and its own save() and restore() nest
    // within the ones here.
    case 13: return [](QPainter &p) { envelope(p, false); p.save(); p.translate(7, 6); p.scale(0.55, 0.55); arrowToPhone(p); p.restore(); };
    case 14: return toggle;
    case 15: return selectNetwork;
    case 16: return moveArrow;
    case 17: return [](QPainter &p) { lock(p); };
    case 19: return [](QPainter &p) { handset(p, green); };
    case 20: return addToPhonebook;
    case 21: return detailsPane;
    case 22: return refresh;
    default: return nullptr;
    }
}

// The main list's pictures.

// A SIM card (gold contacts) or a memory card (blue).
void card(QPainter &p, const QColor &body, const QColor &contacts)
{
    p.setPen(pen(body.darker(140), 0.8));
    p.setBrush(body);
    p.drawPath(cutSheet());
    p.setPen(pen(contacts.darker(130), 0.6));
    p.setBrush(contacts);
    p.drawRoundedRect(QRectF(5, 7, 6, 5), 0.8, 0.8);
}

// The bar's ends lie 3.8 units from the centre in x and y, about 5.4 away in all, so they stop on
// the ring of radius 5.5.
void unavailable(QPainter &p)
{
    p.setPen(pen(grey, 1.6));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(QPointF(8, 8), 5.5, 5.5);
    p.drawLine(QPointF(4.2, 11.8), QPointF(11.8, 4.2));
}

// A list row's caller: blue when known, red when the name is marked with
// "!", grey with a question mark when unknown.
void unknownCaller(QPainter &p)
{
    person(p, grey);
    p.setPen(pen(paper, 0.6));
    p.setBrush(amber);
    p.drawEllipse(QPointF(12, 4.5), 3.6, 3.6);
    p.setPen(pen(ink, 1.2));
    p.setBrush(Qt::NoBrush);
    // The hook of the question mark: it starts at -30 degrees, at the lower right, and sweeps
    // anticlockwise over the top to 180 degrees on the left.
    p.drawArc(QRectF(10.6, 2.2, 2.8, 2.6), -30 * 16, 210 * 16);
    p.drawLine(QPointF(12, 5.2), QPointF(12, 6));
    // With a round cap a single point comes out as a disc as wide as the pen, 1.2 units.
    p.drawPoint(QPointF(12, 7.3));
}

// A position of the preferred-network list: empty (a dashed slot) or used.
void emptySlot(QPainter &p)
{
    QPen dashed = pen(grey, 1.0);
    dashed.setStyle(Qt::DashLine);
    p.setPen(dashed);
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(QRectF(2, 3, 12, 10), 1.5, 1.5);
}

void usedSlot(QPainter &p)
{
    p.setPen(pen(blue.darker(130), 0.8));
    p.setBrush(lightBlue);
    p.drawRoundedRect(QRectF(2, 3, 12, 10), 1.5, 1.5);
    p.setPen(Qt::NoPen);
    p.setBrush(blue);
    // Bars of height 2, 4 and 6 stand on a common base line at y = 11.
    for (int i = 0; i < 3; ++i) {
        const qreal h = 2 + i * 2;
        p.drawRect(QRectF(4.5 + i * 2.6, 11 - h, 1.8, h));
    }
}

// A contact of caller group g (0 to 8); the VIP group's carries a star.
Drawing groupContact(int g)
{
    return [g](QPainter &p) {
        person(p, groupColours[g], -1.5, 0.85);
        if (g == 1) {
            p.save();
            p.translate(9, 0);
            p.scale(0.45, 0.45);
            star(p, amber);
            p.restore();
        }
    };
}

// An SMS row: a closed envelope, for a long message with a second one
// behind it, and a badge by kind (0 received, 1 unsent, 2 sent): a green
// arrow in, an amber pencil dot, a blue arrow out. A long message with
// parts missing has its front envelope dashed.
Drawing smsRow(int kind, bool longMessage, bool complete)
{
    return [kind, longMessage, complete](QPainter &p) {
        if (longMessage) {
            p.save();
            // The rear envelope's top edge lands at y = 1.2 against 4 for the front one, so a
            // strip of it shows above. It has to be painted first.
            p.translate(-0.8, -2.4);
            p.scale(0.9, 0.9);
            envelope(p, false);
            p.restore();
        }
        envelope(p, false);
        if (longMessage && !complete) {
            // Flat caps keep the gaps between the dashes open, where round ones would grow into
            // them. The rectangle repeats the body of envelope(), so the dashes run along its
            // outline.
            p.setPen(QPen(red, 1.1, Qt::DashLine, Qt::FlatCap));
            p.setBrush(Qt::NoBrush);
            p.drawRoundedRect(QRectF(1, 4, 14, 9.5), 1, 1);
        }
        const QColor badges[] = {green, amber, blue};
        p.setPen(pen(paper, 0.8));
        p.setBrush(badges[kind]);
        // Centred like the badge of folder(), because arrowInto() draws at that fixed place.
        p.drawEllipse(QPointF(11.5, 11), 3.4, 3.4);
        if (kind == 1) {
            p.setPen(pen(paper, 1.2));
            p.drawLine(QPointF(10, 12.4), QPointF(13, 9.6));
        } else {
            arrowInto(p, kind == 0);
        }
    };
}

// The organiser pages' pictures.

// Two people side by side: a meeting.
void meeting(QPainter &p)
{
    p.save();
    p.translate(-3.2, 1.5);
    p.scale(0.85, 0.85);
    person(p, blue);
    p.restore();
    p.save();
    p.translate(4.6, 1.5);
    p.scale(0.85, 0.85);
    person(p, green);
    p.restore();
}

// A birthday cake with one candle.
void cake(QPainter &p)
{
    p.setPen(pen(folderDark, 0.8));
    p.setBrush(QColor(0xfd, 0xe6, 0x8a));
    p.drawRoundedRect(QRectF(2, 8, 12, 6.5), 1.2, 1.2);
    p.setPen(pen(QColor(0xdb, 0x27, 0x77), 1.3));
    p.drawLine(QPointF(2.6, 10.6), QPointF(13.4, 10.6));
    p.setPen(pen(blue, 1.4));
    p.drawLine(QPointF(8, 4.5), QPointF(8, 8));
    p.setPen(Qt::NoPen);
    p.setBrush(amber);
    p.drawEllipse(QPointF(8, 3), 1.2, 1.7);
}

// A page of text: a memo.
void memoPage(QPainter &p)
{
    p.setPen(pen(ink, 0.8));
    p.setBrush(paper);
    p.drawRoundedRect(QRectF(3, 1.5, 10, 13), 1, 1);
    p.setPen(pen(grey, 1.0));
    for (int i = 0; i < 4; ++i)
        p.drawLine(QPointF(5, 4.5 + i * 2.6), QPointF(i == 3 ? 9 : 11, 4.5 + i * 2.6));
}

// A microphone: a spoken memo.
void microphone(QPainter &p)
{
    p.setPen(pen(ink, 0.8));
    p.setBrush(grey);
    p.drawRoundedRect(QRectF(5.5, 1, 5, 8.5), 2.5, 2.5);
    p.setBrush(Qt::NoBrush);
    p.setPen(pen(ink, 1.1));
    // Starting at 180 degrees and sweeping another 180 gives the lower half: a cradle whose lowest
    // point, y = 12, is where the stem begins.
    p.drawArc(QRectF(3.5, 3.5, 9, 8.5), 180 * 16, 180 * 16);
    p.drawLine(QPointF(8, 12), QPointF(8, 14.5));
    p.drawLine(QPointF(5.5, 14.5), QPointF(10.5, 14.5));
}

// A task's box, empty.
void taskBox(QPainter &p)
{
    p.setPen(pen(ink, 0.9));
    p.setBrush(paper);
    p.drawRoundedRect(QRectF(2, 2, 12, 12), 1.5, 1.5);
}

// A task past its due time: the box with a red mark.
void overdueTask(QPainter &p)
{
    taskBox(p);
    p.setPen(pen(red, 2.0));
    p.drawLine(QPointF(8, 4.5), QPointF(8, 9));
    p.setPen(Qt::NoPen);
    p.setBrush(red);
    p.drawEllipse(QPointF(8, 11.5), 1.1, 1.1);
}

// Two arrows in a circle, lower right: it repeats.
void repeatMark(QPainter &p)
{
    p.setPen(pen(green, 1.3));
    p.setBrush(paper);
    p.drawEllipse(QPointF(11.5, 11.5), 4, 4);
    p.setBrush(Qt::NoBrush);
    p.drawArc(QRectF(9.3, 9.3, 4.4, 4.4), 30 * 16, 250 * 16);
    p.setPen(Qt::NoPen);
    p.setBrush(green);
    p.drawPolygon(QPolygonF({QPointF(13.9, 8.6), QPointF(14.4, 11.6), QPointF(11.9, 10.6)}));
}

// A small lock, lower right: confidential.
void lockMark(QPainter &p, const QColor &c = red)
{
    p.save();
    p.translate(7, 7);
    p.scale(0.55, 0.55);
    lock(p, c);
    p.restore();
}

// A reminder picture, dimmed when the reminder's alarm is off.
Drawing dimmed(Drawing d)
{
    return [d](QPainter &p) {
        p.setOpacity(0.4);
        d(p);
    };
}

// An office building: the address book's office-number rows.
void office(QPainter &p)
{
    p.setPen(pen(ink, 0.8));
    p.setBrush(QColor(0xe5, 0xe7, 0xeb));
    p.drawRect(QRectF(3.5, 2.5, 9, 12));
    p.setPen(Qt::NoPen);
    p.setBrush(blue);
    // Twelve windows in four rows of three. The door is painted after them because it overlaps the
    // bottom middle one.
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 3; ++c)
            p.drawRect(QRectF(5 + c * 2.4, 4 + r * 2.4, 1.4, 1.4));
    p.setBrush(ink);
    p.drawRect(QRectF(7.2, 12.2, 1.6, 2.3));
}

// Draws `draw` shrunk by `scale` with its design square's top left at (x, y).
void scaled(QPainter &p, qreal x, qreal y, qreal scale, const Drawing &draw)
{
    p.save();
    p.translate(x, y);
    p.scale(scale, scale);
    draw(p);
    p.restore();
}

// The rows of the locks page: what is locked, with a padlock at its foot.
void keypadLock(QPainter &p)
{
    p.setPen(pen(ink, 0.8));
    p.setBrush(QColor(0xe5, 0xe7, 0xeb));
    p.drawRoundedRect(QRectF(1, 1, 10, 12.5), 1.2, 1.2);
    p.setPen(Qt::NoPen);
    p.setBrush(ink);
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 3; ++c)
            p.drawRoundedRect(QRectF(2.4 + c * 2.8, 2.4 + r * 2.8, 1.7, 1.7), 0.3, 0.3);
    lockMark(p, amber);
}

// Moving the card left by 1.5 leaves more of it visible beside the lock.
void simPin(QPainter &p)
{
    scaled(p, -1.5, 0, 1, [](QPainter &q) { card(q, QColor(0xe5, 0xe7, 0xeb), amber); });
    lockMark(p, amber);
}

void fixedDialling(QPainter &p)
{
    scaled(p, -1, 0, 0.85, [](QPainter &q) { handset(q, green); });
    lockMark(p, amber);
}

// A call barring: an arrow leaving (outgoing) or arriving (incoming) at a
// handset, and a red bar sign.
void barring(QPainter &p, bool incoming)
{
    scaled(p, 0, 2, 0.75, [](QPainter &q) { handset(q, ink); });
    p.setPen(pen(blue, 1.4));
    const QPointF inner(8, 7), outer(13.5, 1.5);
    const QPointF tip = incoming ? inner : outer;
    p.drawLine(inner, outer);
    // The sign turns the two head strokes back along the line. Incoming, they run from (8, 7) to
    // (11, 7) and (8, 4); outgoing, from (13.5, 1.5) to (10.5, 1.5) and (13.5, 4.5).
    const qreal back = incoming ? 3 : -3;
    p.drawLine(tip, tip + QPointF(back, 0));
    p.drawLine(tip, tip + QPointF(0, -back));
    p.setPen(pen(red, 1.3));
    p.setBrush(paper);
    p.drawEllipse(QPointF(11.5, 11.5), 3.6, 3.6);
    p.drawLine(QPointF(9, 14), QPointF(14, 9));
}

// The rows of a divert page: the class (voice, fax, data) with the divert
// arrow over it.
void divertOf(QPainter &p, const Drawing &what)
{
    scaled(p, 0, 4, 0.75, what);
    scaled(p, 5, 0, 0.65, forward);
}

void dataScreen(QPainter &p)
{
    p.setPen(pen(ink, 0.9));
    p.setBrush(lightBlue);
    p.drawRoundedRect(QRectF(1.5, 2.5, 13, 9), 1, 1);
    p.setBrush(ink);
    p.drawRect(QRectF(6, 12, 4, 1.5));
    p.drawRect(QRectF(4, 13.5, 8, 1));
    // The three text lines grow shorter downwards, ending at x = 12.5, 10 and 7.5.
    p.setPen(pen(blue, 1.1));
    for (int i = 0; i < 3; ++i)
        p.drawLine(QPointF(3.5, 4.8 + i * 2.2), QPointF(12.5 - i * 2.5, 4.8 + i * 2.2));
}

// Maps a main-list index to its Drawing, or to an empty one when the index has no picture. Several
// numbers share a picture, such as 31 with its dimmed form 35, or 30 with 131.
Drawing listDrawing(int index)
{
    switch (index) {
    // Some pictures serve several pages: 2 a list of entries (a call list,
    // an SMS store on the summary page), 17 a number with a name (a caller,
    // the service centre), 28 a mobile (a contact's mobile number, the
    // phone-to-SIM lock), 41 a fax (a contact's fax number, the fax divert).
    case 2: return [](QPainter &p) { page(p, grey, false); };
    case 16: return [](QPainter &p) { person(p, red); };
    case 17: return [](QPainter &p) { person(p, blue); };
    case 27: return unavailable;
    case 28: return [](QPainter &p) { phone(p); };
    case 29: return unknownCaller;
    case 30: return meeting;
    case 31: return clock;
    case 32: return [](QPainter &p) { handset(p, green); };
    case 33: return cake;
    // Each is the dimmed form of the picture four numbers lower: 34 dims 30, the meeting, and 37
    // dims 33, the cake. The call goes one level deep, as 30 to 33 have cases of their own;
    // renumbering either group breaks the pairing.
    case 34: case 35: case 36: case 37: return dimmed(listDrawing(index - 4));
    case 40: return [](QPainter &p) { divertOf(p, [](QPainter &q) { handset(q, green); }); };
    case 41: return printer;
    case 42: return [](QPainter &p) { divertOf(p, dataScreen); };
    case 44: return keypadLock;
    case 45: return simPin;
    case 46: return fixedDialling;
    case 47: return [](QPainter &p) { barring(p, false); };
    case 48: return [](QPainter &p) { barring(p, true); };
    case 65: return smsRow(0, false, true);
    case 66: return smsRow(1, false, true);
    case 67: return smsRow(2, false, true);
    case 76: return office;
    case 78: return emptySlot;
    case 79: return usedSlot;
    case 80: return groupContact(0);
    case 81: return groupContact(1);
    case 82: return groupContact(2);
    case 83: return groupContact(3);
    case 84: return groupContact(4);
    case 89: return groupContact(5);
    case 90: return groupContact(6);
    case 91: return groupContact(7);
    case 92: return groupContact(8);
    case 104: return [](QPainter &p) { calendar(p, blue); };
    case 105: return task;
    case 106: return stickyNote;
    case 107: return [](QPainter &p) { calendar(p, blue); };
    case 108: return [](QPainter &p) { calendar(p, blue); repeatMark(p); };
    case 109: return dimmed([](QPainter &p) { calendar(p, grey); });
    case 110: return taskBox;
    case 111: return task;
    case 112: return overdueTask;
    case 113: return stickyNote;
    case 114: return [](QPainter &p) { stickyNote(p); lockMark(p); };
    case 118: return smsRow(0, true, true);
    case 119: return smsRow(1, true, true);
    case 120: return smsRow(2, true, true);
    case 121: return smsRow(0, true, false);
    case 122: return smsRow(1, true, false);
    case 123: return smsRow(2, true, false);
    case 124: return [](QPainter &p) { card(p, QColor(0xe5, 0xe7, 0xeb), amber); };
    case 125: return [](QPainter &p) { phone(p); };
    case 126: return chip;
    case 127: return [](QPainter &p) { card(p, blue, paper); };
    case 128: return memoPage;
    case 129: return microphone;
    case 130: return [](QPainter &p) { handset(p, green); };
    case 131: return meeting;
    case 132: return cake;
    default: return nullptr;
    }
}

// The contact detail pane's rows.

// A house: the address.
void house(QPainter &p, const QColor &roof)
{
    p.setPen(pen(ink, 0.8));
    p.setBrush(paper);
    p.drawRect(QRectF(3.5, 7.5, 9, 7));
    p.setBrush(roof);
    p.drawPolygon(QPolygonF({QPointF(1.5, 8), QPointF(8, 2), QPointF(14.5, 8)}));
    p.setPen(Qt::NoPen);
    p.setBrush(ink);
    p.drawRect(QRectF(6.8, 10.5, 2.4, 4));
}

// The handle goes first, so that the case covers its lower edge. The amber strip stops just inside
// the case's sides.
void briefcase(QPainter &p)
{
    const QColor leather(0x92, 0x40, 0x0e);
    p.setPen(pen(leather.darker(130), 0.9));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(QRectF(5.5, 2.5, 5, 3), 1, 1);
    p.setBrush(leather);
    p.drawRoundedRect(QRectF(1.5, 5, 13, 9), 1.4, 1.4);
    p.setPen(pen(amber, 1.2));
    p.drawLine(QPointF(1.8, 9), QPointF(14.2, 9));
}

void globe(QPainter &p)
{
    p.setPen(pen(blue.darker(120), 0.9));
    p.setBrush(lightBlue);
    p.drawEllipse(QPointF(8, 8), 6.5, 6.5);
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(QPointF(8, 8), 2.8, 6.5);
    p.drawLine(QPointF(1.5, 8), QPointF(14.5, 8));
    p.drawLine(QPointF(2.6, 4.6), QPointF(13.4, 4.6));
    p.drawLine(QPointF(2.6, 11.4), QPointF(13.4, 11.4));
}

// Rows count from 0 in the order of the pane, so a row inserted there shifts the numbers here.
// Beyond 8 the result is empty.
Drawing contactFieldDrawing(int row)
{
    switch (row) {
    case 0: return [](QPainter &p) { person(p, blue); };
    case 1: return [](QPainter &p) { handset(p, green); };
    case 2: return office;
    case 3: return [](QPainter &p) { phone(p); };
    case 4: return printer;
    case 5: return briefcase;
    case 6: return [](QPainter &p) { house(p, red); };
    case 7: return [](QPainter &p) { envelope(p, false); };
    case 8: return globe;
    default: return nullptr;
    }
}

} // namespace

// Returns a null QIcon for an unknown row. The test comes before the move, and it keeps an empty
// Drawing from reaching an engine that would call it.
QIcon contactFieldImage(int row)
{
    Drawing d = contactFieldDrawing(row);
    return d ? make(std::move(d)) : QIcon();
}

// Needs no test, as treeDrawing() has a picture for every index.
QIcon treeImage(int index)
{
    return make(treeDrawing(index));
}

QIcon toolbarImage(int index)
{
    Drawing d = toolbarDrawing(index);
    return d ? make(std::move(d)) : QIcon();
}

QIcon listImage(int index)
{
    Drawing d = listDrawing(index);
    return d ? make(std::move(d)) : QIcon();
}

// A round lamp in the given colour, which is captured by value because the icon outlives the call.
QIcon led(const QColor &color)
{
    return make([color](QPainter &p) {
        // The gradient's centre lies up and left of the disc's centre at (8, 8), which puts the
        // highlight there. Beyond its radius of 7 the plain colour carries on to the lower right
        // rim.
        QRadialGradient g(QPointF(6.5, 6), 7);
        g.setColorAt(0, color.lighter(170));
        g.setColorAt(1, color);
        p.setPen(pen(color.darker(160), 0.8));
        p.setBrush(g);
        p.drawEllipse(QPointF(8, 8), 5, 5);
    });
}

} // namespace DrawnIcons
