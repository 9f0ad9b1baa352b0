/*
 * Draws the pictures and animation previews of the EMS elements in code, as two-colour bitmaps. A
 * number from 1 selects a drawing function or an AnimationLook row; drawn() runs the drawing on a
 * white canvas and reduces the result to one bit per pixel. Faces, hearts, flowers and notes are
 * helpers that the drawings place by coordinates. Most positions are plain pixel numbers, so a
 * change of Width or Height means going through the drawings again.
 */
#include "sms/composer/ui/ems_pictures.h"

#include <QPainter>
#include <QPainterPath>
#include <QPolygon>

#include <functional>

namespace EmsPictures {

namespace {

QImage blank()
{
    QImage image(Width, Height, QImage::Format_Mono);
    // Index 0 is white and 1 black, the same table drawn() converts to, so filling with 0 gives a
    // white image.
    image.setColorTable({qRgb(255, 255, 255), qRgb(0, 0, 0)});
    image.fill(0);
    return image;
}

// Draws on a fresh image, pen and brush black, no smoothing: every pixel is
// black or white.
QImage drawn(const std::function<void(QPainter &)> &draw)
{
    // Drawings paint in black and also in white, to cut lines into black shapes; the reduction to
    // one bit comes last.
    QImage canvas(Width, Height, QImage::Format_RGB32);
    canvas.fill(Qt::white);
    {
        // The inner block destroys the painter, which ends the painting before the canvas is
        // converted.
        QPainter p(&canvas);
        p.setRenderHint(QPainter::Antialiasing, false);
        p.setPen(QPen(Qt::black, 1));
        p.setBrush(Qt::NoBrush);
        draw(p);
    }
    // The threshold maps each pixel to black or white without a dither pattern, so thin lines stay
    // unbroken.
    return canvas.convertToFormat(QImage::Format_Mono, {qRgb(255, 255, 255), qRgb(0, 0, 0)},
                                  Qt::ThresholdDither);
}

// Paints nothing itself: it sets the brush for the shapes that follow, until hollow() or another
// brush replaces it. Each picture gets a new painter, so a brush left filled does not reach the
// next one.
void fill(QPainter &p) { p.setBrush(Qt::black); }
void hollow(QPainter &p) { p.setBrush(Qt::NoBrush); }

// Two mirrored curves, from the tip at the bottom up to the notch and down again. For x = 16, y =
// 1 and w = 17 the height is 15.3, the tip lies at (24.5, 16.3) and the notch at about y = 4.8.
// The brush is hollow afterwards, whatever it was before.
void heart(QPainter &p, int x, int y, int w, bool filled = true)
{
    QPainterPath path;
    const qreal h = w * 0.9;
    path.moveTo(x + w / 2.0, y + h);
    path.cubicTo(x - w * 0.2, y + h * 0.45, x + w * 0.15, y - h * 0.2, x + w / 2.0, y + h * 0.25);
    path.cubicTo(x + w * 0.85, y - h * 0.2, x + w * 1.2, y + h * 0.45, x + w / 2.0, y + h);
    p.setBrush(filled ? QBrush(Qt::black) : QBrush(Qt::NoBrush));
    p.drawPath(path);
    hollow(p);
}

// A new value here or in Eyes needs its own case in face(); the switches there have no default, so
// without one that part of the face stays empty.
enum class Mouth { Smile, Frown, Flat, Open, Grin, Wavy, Kiss, Tongue };
enum class Eyes { Dots, Wink, Closed, Wide, Glasses, Angry, Tears, Crossed, Sceptic };

// A round face centred at (cx, cy) with radius r.
void face(QPainter &p, int cx, int cy, int r, Eyes eyes, Mouth mouth)
{
    hollow(p);
    p.drawEllipse(QPoint(cx, cy), r, r);
    // Distance of the eyes from the middle, at least 2: radius 8 gives 3, radius 7 gives 2.
    const int ex = r / 2 - 1 > 1 ? r / 2 - 1 : 2;
    const int ey = cy - r / 3;
    // A rectangle of size 1 drawn with a one-pixel pen covers 2 by 2 pixels. That is why the left
    // dot starts one pixel further out: with cx = 12 and ex = 3 the dots cover 8 to 9 and 15 to
    // 16, evenly about the middle.
    auto dot = [&](int x) { p.drawRect(x, ey, 1, 1); };
    switch (eyes) {
    case Eyes::Dots:
        dot(cx - ex - 1);
        dot(cx + ex);
        break;
    case Eyes::Wink:
        dot(cx - ex - 1);
        p.drawLine(cx + ex - 1, ey + 1, cx + ex + 2, ey + 1);
        break;
    case Eyes::Closed:
        p.drawLine(cx - ex - 2, ey + 1, cx - ex + 1, ey + 1);
        p.drawLine(cx + ex - 1, ey + 1, cx + ex + 2, ey + 1);
        break;
    case Eyes::Wide:
        p.drawEllipse(QPoint(cx - ex, ey), 2, 2);
        p.drawEllipse(QPoint(cx + ex, ey), 2, 2);
        break;
    case Eyes::Glasses:
        // The bridge joins the inner edges of the lenses: with cx = 11 and ex = 3 they span 5 to 9
        // and 13 to 17, and the bridge runs from 9 to 13.
        p.drawRect(cx - ex - 3, ey - 1, 4, 3);
        p.drawRect(cx + ex - 1, ey - 1, 4, 3);
        p.drawLine(cx - ex + 1, ey, cx + ex - 1, ey);
        break;
    case Eyes::Angry:
        // The brows slope down towards the middle and end at the dots below them.
        p.drawLine(cx - ex - 2, ey - 2, cx - ex + 1, ey);
        p.drawLine(cx + ex + 2, ey - 2, cx + ex - 1, ey);
        dot(cx - ex);
        dot(cx + ex - 1);
        break;
    case Eyes::Tears:
        dot(cx - ex - 1);
        dot(cx + ex);
        // The dots fill rows ey and ey + 1, so the streaks start directly under them.
        p.drawLine(cx - ex - 1, ey + 2, cx - ex - 1, ey + 4);
        p.drawLine(cx + ex, ey + 2, cx + ex, ey + 4);
        break;
    case Eyes::Crossed:
        p.drawLine(cx - ex - 2, ey - 1, cx - ex, ey + 1);
        p.drawLine(cx - ex, ey - 1, cx - ex - 2, ey + 1);
        p.drawLine(cx + ex - 1, ey - 1, cx + ex + 1, ey + 1);
        p.drawLine(cx + ex + 1, ey - 1, cx + ex - 1, ey + 1);
        break;
    case Eyes::Sceptic:
        p.drawLine(cx - ex - 2, ey, cx - ex + 1, ey);
        dot(cx + ex);
        p.drawLine(cx + ex - 1, ey - 2, cx + ex + 2, ey - 3);
        break;
    }
    // The mouth lies a third of the radius below the middle and reaches mw to either side: radius
    // 8 gives 2 down and 5 across.
    const int my = cy + r / 3;
    const int mw = r / 2 + 1;
    switch (mouth) {
    case Mouth::Smile:
        // Qt counts arc angles in sixteenths of a degree, anticlockwise from three o'clock. From
        // 200 over 140 degrees is the bottom of the ellipse, so the ends turn up.
        p.drawArc(cx - mw, my - mw, 2 * mw, 2 * mw - 2, 200 * 16, 140 * 16);
        break;
    case Mouth::Frown:
        // From 20 to 160 degrees is the top of an ellipse that starts at my, so the ends turn
        // down.
        p.drawArc(cx - mw, my, 2 * mw, 2 * mw - 2, 20 * 16, 140 * 16);
        break;
    case Mouth::Flat:
        p.drawLine(cx - mw + 1, my + 1, cx + mw - 1, my + 1);
        break;
    case Mouth::Open:
        p.drawEllipse(QPoint(cx, my + 1), 2, 2);
        break;
    case Mouth::Grin:
        fill(p);
        // A chord closes the lower half with a straight line, which gives a filled, open grin.
        p.drawChord(cx - mw, my - mw + 1, 2 * mw, 2 * mw - 2, 180 * 16, 180 * 16);
        hollow(p);
        break;
    case Mouth::Wavy:
        p.drawLine(cx - mw + 1, my + 1, cx - 1, my);
        p.drawLine(cx - 1, my, cx + mw - 1, my + 2);
        break;
    case Mouth::Kiss:
        p.drawEllipse(QPoint(cx + 1, my + 1), 1, 1);
        break;
    case Mouth::Tongue:
        p.drawLine(cx - mw + 1, my, cx + mw - 1, my);
        fill(p);
        // Centred 2 below the mouth line with a height radius of 2, so the tongue hangs from the
        // line.
        p.drawEllipse(QPoint(cx + 1, my + 2), 1, 2);
        hollow(p);
        break;
    }
}

void lightning(QPainter &p, int x, int y)
{
    // An open zigzag, 4 pixels wide and 11 high, with (x, y) as the upper left corner of its box.
    p.drawPolyline(QPolygon({QPoint(x + 4, y), QPoint(x, y + 5), QPoint(x + 4, y + 5), QPoint(x + 1, y + 11)}));
}

void flower(QPainter &p, int x, int top)
{
    // The stem reaches down to Height - 2 whatever the top is, so flowers of different heights
    // stand on one ground line.
    p.drawLine(x, top + 5, x, Height - 2);
    p.drawLine(x, top + 10, x + 2, top + 8);
    p.drawEllipse(QPoint(x - 2, top + 2), 1, 1);
    p.drawEllipse(QPoint(x + 2, top + 2), 1, 1);
    p.drawEllipse(QPoint(x, top), 1, 1);
    p.drawEllipse(QPoint(x, top + 4), 1, 1);
    p.drawPoint(x, top + 2);
}

void note(QPainter &p, int x, int y)
{
    fill(p);
    // (x, y) is the middle of the note's head; the stem rises 9 pixels from its right edge.
    p.drawEllipse(QPoint(x, y), 2, 1);
    hollow(p);
    p.drawLine(x + 2, y, x + 2, y - 9);
}

// Returns drawing n of a table that is built on the first call. The caller must keep n within 1 to
// 25, as picture() does, because the index is not checked here. The order has to match the names
// in ems_markers.cpp, which are also read at n - 1, or a marker would be shown with another
// picture.
const std::function<void(QPainter &)> &pictureDrawing(int n)
{
    static const std::function<void(QPainter &)> drawings[] = {
        // 1 %Headache: a frowning face, a lightning bolt and a cross of pain.
        [](QPainter &p) {
            face(p, 12, 9, 8, Eyes::Crossed, Mouth::Wavy);
            lightning(p, 24, 3);
            lightning(p, 31, 5);
            p.drawLine(38, 4, 44, 10);
            p.drawLine(44, 4, 38, 10);
        },
        // 2 %Cake: a layer cake with three candles.
        [](QPainter &p) {
            p.drawRect(10, 10, 28, 7);
            p.drawLine(10, 13, 38, 13);
            for (int x : {16, 24, 32}) {
                p.drawLine(x, 5, x, 9);
                p.drawPoint(x, 3);
                p.drawPoint(x - 1, 2);
            }
        },
        // 3 %Heart.
        [](QPainter &p) { heart(p, 16, 1, 17); },
        // 4 %Shark: a fin above the waves.
        [](QPainter &p) {
            fill(p);
            p.drawPolygon(QPolygon({QPoint(18, 12), QPoint(26, 1), QPoint(31, 12)}));
            hollow(p);
            // Each wave ends at x + 6, where the next begins, and the bound keeps that end inside
            // the image.
            for (int x = 1; x < Width - 6; x += 6) {
                p.drawLine(x, 14, x + 3, 12);
                p.drawLine(x + 3, 12, x + 6, 14);
            }
            p.drawLine(1, 17, Width - 2, 17);
        },
        // 5 %Dinner: a plate between fork and knife.
        [](QPainter &p) {
            p.drawEllipse(QPoint(24, 9), 8, 8);
            p.drawEllipse(QPoint(24, 9), 5, 5);
            p.drawLine(11, 2, 11, 17);
            p.drawLine(9, 2, 9, 6);
            p.drawLine(13, 2, 13, 6);
            p.drawLine(9, 6, 13, 6);
            p.drawLine(37, 2, 37, 17);
            p.drawLine(38, 2, 39, 9);
            p.drawLine(39, 9, 37, 9);
        },
        // 6 %Idea: a light bulb giving light.
        [](QPainter &p) {
            p.drawEllipse(QPoint(24, 7), 5, 5);
            p.drawRect(22, 12, 4, 4);
            p.drawLine(23, 17, 25, 17);
            p.drawLine(14, 7, 17, 7);
            p.drawLine(31, 7, 34, 7);
            p.drawLine(17, 1, 19, 3);
            p.drawLine(31, 1, 29, 3);
        },
        // 7 %Kiss: lips and a small heart.
        [](QPainter &p) {
            QPainterPath lips;
            lips.moveTo(8, 9);
            lips.cubicTo(14, 2, 18, 5, 20, 6);
            lips.cubicTo(22, 5, 26, 2, 32, 9);
            lips.cubicTo(26, 17, 14, 17, 8, 9);
            fill(p);
            p.drawPath(lips);
            // A white line parts the filled lips. The pen must be black again before the heart,
            // which sets its own brush but not the pen.
            p.setPen(Qt::white);
            p.drawLine(10, 9, 30, 9);
            p.setPen(Qt::black);
            heart(p, 36, 2, 8);
        },
        // 8 %Running: a running figure and speed lines.
        [](QPainter &p) {
            p.drawEllipse(QPoint(28, 3), 2, 2);
            p.drawLine(28, 5, 25, 11);
            p.drawLine(27, 7, 32, 9);
            p.drawLine(27, 7, 22, 8);
            p.drawLine(25, 11, 30, 14);
            p.drawLine(30, 14, 29, 17);
            p.drawLine(25, 11, 21, 17);
            p.drawLine(8, 6, 17, 6);
            p.drawLine(5, 10, 16, 10);
            p.drawLine(9, 14, 17, 14);
        },
        // 9 %No: a crossed circle.
        [](QPainter &p) {
            p.drawEllipse(QPoint(24, 9), 8, 8);
            p.drawEllipse(QPoint(24, 9), 7, 7);
            p.drawLine(19, 4, 29, 14);
            p.drawLine(19, 5, 28, 14);
        },
        // 10 %Yes: a tick.
        [](QPainter &p) {
            // The wider pen needs no reset, as the painter ends with this drawing.
            p.setPen(QPen(Qt::black, 2));
            p.drawPolyline(QPolygon({QPoint(15, 9), QPoint(21, 15), QPoint(33, 3)}));
        },
        // 11 %Biker: a bicycle and its rider.
        [](QPainter &p) {
            p.drawEllipse(QPoint(14, 13), 4, 4);
            p.drawEllipse(QPoint(34, 13), 4, 4);
            p.drawPolyline(QPolygon({QPoint(14, 13), QPoint(21, 7), QPoint(30, 7), QPoint(34, 13)}));
            p.drawLine(21, 7, 24, 13);
            p.drawLine(24, 13, 30, 7);
            p.drawEllipse(QPoint(27, 1), 1, 1);
            p.drawLine(26, 3, 22, 6);
            p.drawLine(25, 4, 30, 6);
        },
        // 12 %Heartache: a heart broken in two.
        [](QPainter &p) {
            heart(p, 16, 1, 17);
            // Drawn after the heart, so the white zigzag cuts through the black from above the
            // notch to below the tip.
            p.setPen(QPen(Qt::white, 2));
            p.drawPolyline(QPolygon({QPoint(24, 3), QPoint(22, 7), QPoint(26, 10), QPoint(23, 17)}));
            p.setPen(Qt::black);
        },
        // 13 %Theatre: the two masks.
        [](QPainter &p) {
            // With radius 7 the masks end at 24 and begin at 25, side by side without overlapping.
            face(p, 17, 9, 7, Eyes::Closed, Mouth::Smile);
            face(p, 32, 9, 7, Eyes::Tears, Mouth::Frown);
        },
        // 14 %Break: a steaming cup.
        [](QPainter &p) {
            p.drawRect(17, 8, 11, 8);
            p.drawEllipse(QPoint(30, 11), 2, 2);
            p.drawLine(14, 17, 31, 17);
            for (int x : {20, 25}) {
                p.drawLine(x, 6, x + 1, 4);
                p.drawLine(x + 1, 4, x, 2);
            }
        },
        // 15 %Flowers: three flowers.
        [](QPainter &p) {
            flower(p, 14, 4);
            flower(p, 24, 2);
            flower(p, 34, 5);
        },
        // 16 %Gift: a box with ribbon and bow.
        [](QPainter &p) {
            p.drawRect(14, 7, 20, 10);
            p.drawRect(13, 5, 22, 2);
            fill(p);
            // The ribbon runs from the top of the lid at 5 to the bottom of the box at 17.
            p.drawRect(23, 5, 2, 12);
            hollow(p);
            p.drawEllipse(QPoint(20, 3), 3, 2);
            p.drawEllipse(QPoint(28, 3), 3, 2);
        },
        // 17 %Trip: an aeroplane.
        [](QPainter &p) {
            fill(p);
            p.drawRect(10, 8, 28, 3);
            // Fuselage first, then the two wings, mirrored about y = 9.5: the tips lie at 1 and
            // 18, the roots at 8 and 11.
            p.drawPolygon(QPolygon({QPoint(20, 8), QPoint(27, 1), QPoint(29, 1), QPoint(26, 8)}));
            p.drawPolygon(QPolygon({QPoint(20, 11), QPoint(27, 18), QPoint(29, 18), QPoint(26, 11)}));
            p.drawPolygon(QPolygon({QPoint(10, 8), QPoint(8, 4), QPoint(11, 4), QPoint(14, 8)}));
            hollow(p);
            p.drawLine(38, 9, 41, 10);
        },
        // 18 %Halloween: a pumpkin's grin.
        [](QPainter &p) {
            p.drawEllipse(QPoint(24, 10), 10, 7);
            p.drawLine(24, 3, 25, 0);
            fill(p);
            p.drawPolygon(QPolygon({QPoint(18, 9), QPoint(20, 6), QPoint(22, 9)}));
            p.drawPolygon(QPolygon({QPoint(26, 9), QPoint(28, 6), QPoint(30, 9)}));
            p.drawPolygon(QPolygon({QPoint(18, 12), QPoint(30, 12), QPoint(27, 15), QPoint(21, 15)}));
            hollow(p);
        },
        // 19 %Love: two hearts.
        [](QPainter &p) {
            heart(p, 9, 2, 15);
            // The second heart is only an outline, which sets the two apart.
            heart(p, 25, 3, 14, false);
        },
        // 20 %Holiday: the sun over a palm.
        [](QPainter &p) {
            p.drawEllipse(QPoint(12, 6), 3, 3);
            for (const QLine &ray : {QLine(12, 0, 12, 1), QLine(12, 11, 12, 12), QLine(5, 6, 6, 6),
                                     QLine(18, 6, 19, 6), QLine(7, 1, 8, 2), QLine(17, 1, 16, 2)})
                p.drawLine(ray);
            p.drawLine(32, 6, 30, 17);
            // Two upper half ellipses whose middle line is y = 6; they meet at (32, 6), the top of
            // the trunk.
            p.drawArc(24, 3, 8, 6, 0, 180 * 16);
            p.drawArc(32, 3, 8, 6, 0, 180 * 16);
            p.drawLine(22, 17, 44, 17);
        },
        // 21 %Music: two notes.
        [](QPainter &p) {
            note(p, 16, 15);
            note(p, 28, 13);
            // The stems of the first two notes end at (18, 6) and (30, 4), so this beam and the
            // one below it join them; the third note stands alone.
            p.drawLine(18, 6, 30, 4);
            p.drawLine(18, 7, 30, 5);
            note(p, 37, 16);
        },
        // 22 %Shopping: a full bag.
        [](QPainter &p) {
            p.drawRect(16, 6, 16, 11);
            // The upper half of a box from y = 1 with height 10 ends at y = 6, on the top edge of
            // the bag.
            p.drawArc(19, 1, 10, 10, 0, 180 * 16);
            p.drawLine(20, 10, 28, 10);
            p.drawLine(20, 13, 28, 13);
        },
        // 23 %Skyline: towers with lit windows.
        [](QPainter &p) {
            // Left edge, top and width of each tower. The height is worked out from the top, so
            // all of them end on row Height - 1.
            const int towers[][3] = {{3, 8, 6}, {10, 3, 5}, {16, 10, 6}, {23, 1, 6}, {30, 7, 5}, {36, 4, 6}, {43, 11, 4}};
            for (const auto &t : towers) {
                p.drawRect(t[0], t[1], t[2], Height - 1 - t[1]);
                // One window every third row in the middle column, starting two rows below the
                // roof.
                for (int y = t[1] + 2; y < Height - 2; y += 3)
                    p.drawPoint(t[0] + t[2] / 2, y);
            }
        },
        // 24 %Sorry: a sad face with a tear.
        [](QPainter &p) {
            face(p, 24, 9, 8, Eyes::Tears, Mouth::Frown);
        },
        // 25 %Turtle: shell, head and legs.
        [](QPainter &p) {
            // The half ellipse ends in a flat edge at y = 3 + 9 = 12, where the legs and the tail
            // begin.
            p.drawChord(12, 3, 24, 18, 0, 180 * 16);
            p.drawLine(18, 7, 22, 11);
            p.drawLine(30, 7, 26, 11);
            p.drawLine(22, 11, 26, 11);
            p.drawEllipse(QPoint(39, 10), 3, 2);
            p.drawPoint(40, 9);
            p.drawLine(15, 12, 14, 16);
            p.drawLine(32, 12, 33, 16);
            p.drawLine(12, 12, 9, 13);
        },
    };
    return drawings[n - 1];
}

// One row describes both faces of a preview; extra selects the additional strokes in
// drawAnimation, and a value without a case there adds nothing.
struct AnimationLook
{
    Eyes eyes;
    Mouth mouth;
    int extra;  // 0 none, 1 heart, 2 question marks, 3 horns, 4 "!", 5 tears
};

// The predefined EMS animations 0 to 14: ironic, glad, sceptic, sad, wow,
// crying, winking, laughing, indifferent, in love, confused, tongue out,
// angry, glasses, devil. Each shows its face twice, the second a step on.
constexpr AnimationLook kAnimations[] = {
    {Eyes::Wink, Mouth::Wavy, 0},  {Eyes::Dots, Mouth::Smile, 0},    {Eyes::Sceptic, Mouth::Flat, 0},
    {Eyes::Dots, Mouth::Frown, 0}, {Eyes::Wide, Mouth::Open, 4},     {Eyes::Tears, Mouth::Frown, 5},
    {Eyes::Wink, Mouth::Smile, 0}, {Eyes::Closed, Mouth::Grin, 0},   {Eyes::Dots, Mouth::Flat, 0},
    {Eyes::Closed, Mouth::Kiss, 1}, {Eyes::Crossed, Mouth::Wavy, 2}, {Eyes::Dots, Mouth::Tongue, 0},
    {Eyes::Angry, Mouth::Frown, 0}, {Eyes::Glasses, Mouth::Smile, 0}, {Eyes::Angry, Mouth::Grin, 3},
};

void drawAnimation(QPainter &p, const AnimationLook &look)
{
    // The first face ends at 11 + 8 = 19 and the second begins at 37 - 7 = 30; the arrow from 22
    // to 26 lies in the gap. The second face is smaller and one pixel lower.
    face(p, 11, 9, 8, look.eyes, look.mouth);
    p.drawLine(22, 9, 26, 9);
    p.drawLine(25, 7, 26, 9);
    p.drawLine(25, 11, 26, 9);
    face(p, 37, 10, 7, look.eyes, look.mouth);
    switch (look.extra) {
    case 1:
        heart(p, 43, 0, 5);
        break;
    case 2:
        p.drawArc(44, 0, 4, 4, 0, 200 * 16);
        p.drawLine(46, 4, 46, 5);
        p.drawPoint(46, 7);
        break;
    case 3:
        // Horns for the second face, then for the first, each pair 6 pixels to either side of the
        // face's middle.
        p.drawLine(31, 4, 30, 1);
        p.drawLine(43, 4, 44, 1);
        p.drawLine(5, 3, 4, 0);
        p.drawLine(17, 3, 18, 0);
        break;
    case 4:
        p.drawLine(46, 1, 46, 5);
        p.drawPoint(46, 7);
        break;
    case 5:
        // Drops beside the second face only, in addition to the streaks that Eyes::Tears gives
        // both.
        p.drawPoint(33, 16);
        p.drawPoint(42, 17);
        break;
    default:
        break;
    }
}

} // namespace

QImage picture(int n)
{
    // The 25 must equal the number of drawings in the table, which has no other bounds check; a
    // drawing added there stays out of reach until this is raised.
    if (n < 1 || n > 25)
        return blank();
    return drawn(pictureDrawing(n));
}

QImage animation(int n)
{
    // The bound follows the table, so a row added to kAnimations can be drawn without a change
    // here.
    if (n < 1 || n > int(std::size(kAnimations)))
        return blank();
    return drawn([n](QPainter &p) { drawAnimation(p, kAnimations[n - 1]); });
}

} // namespace EmsPictures
