/*
 * Draws each missing picture in memory, reduces it to a palette of at most 256 colours and stores
 * it as a GIF. For each file not yet in the folder, ensure has picture choose the drawing by file
 * name, gifOf turn it into palette and indices, and the encoded bytes written whole. The names in
 * names and in picture must agree: a name that picture does not know is drawn as the phone,
 * without an error.
 */
#include "files/ui/html_pictures.h"

#include "core/file_services.h"
#include "files/gif_writer.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QImage>
#include <QPainter>
#include <QPainterPath>

namespace HtmlPictures {

namespace {

// Magenta with alpha 0. Only its colour goes into the palette; a pixel counts as transparent by
// its alpha, so magenta in a drawing does not clash with it.
constexpr QRgb Transparent = 0x00FF00FF;

QImage canvas(int w, int h)
{
    QImage image(w, h, QImage::Format_ARGB32);
    // A new QImage holds undefined pixels, so it must be filled before anything is drawn on it.
    image.fill(Qt::transparent);
    return image;
}

// A rounded badge in `colour` with a short white text: the field icons.
QImage badge(const QColor &colour, const QString &text)
{
    QImage image = canvas(16, 16);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(colour.darker(140));
    p.setBrush(colour);
    // The half-pixel offset puts the one-pixel outline on pixel centres, which keeps its straight
    // edges sharp.
    p.drawRoundedRect(QRectF(0.5, 0.5, 15, 15), 3, 3);
    QFont font(QStringLiteral("DejaVu Sans"));
    // Texts of two or three letters, such as "Co" and "www", need the smaller size to fit 16
    // pixels.
    font.setPixelSize(text.size() > 1 ? 7 : 10);
    font.setBold(true);
    p.setFont(font);
    p.setPen(Qt::white);
    p.drawText(QRect(0, 0, 16, 16), Qt::AlignCenter, text);
    return image;
}

QImage contactMark()
{
    QImage image = canvas(16, 16);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x33, 0x66, 0x99));
    p.drawEllipse(QRectF(5, 1.5, 6, 6));
    p.drawRoundedRect(QRectF(2.5, 8.5, 11, 7), 3, 3);
    return image;
}

QImage vipMark()
{
    QImage image = canvas(28, 16);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QColor(0x99, 0x00, 0x00));
    p.setBrush(QColor(0xCC, 0x00, 0x00));
    p.drawRoundedRect(QRectF(0.5, 1.5, 27, 13), 4, 4);
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(9);
    font.setBold(true);
    p.setFont(font);
    p.setPen(Qt::white);
    p.drawText(QRect(0, 1, 28, 14), Qt::AlignCenter, QStringLiteral("VIP"));
    return image;
}

// The header's background: a dark band shading to blue.
QImage background()
{
    QImage image(8, 80, QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y) {
        // Multiplied before dividing, as y / height alone would be 0 in integers. The blue runs
        // from 0x20 in the top row to 0x7E in the last: 79 * 96 / 80 = 94, and 32 + 94 = 126.
        const int blue = 0x20 + y * 0x60 / image.height();
        for (int x = 0; x < image.width(); ++x)
            image.setPixel(x, y, qRgb(0x10, 0x18, blue));
    }
    return image;
}

// A phone seen from the front, for the header.
QImage phone()
{
    QImage image = canvas(36, 60);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QColor(0x90, 0x90, 0x98));
    p.setBrush(QColor(0x50, 0x54, 0x60));
    p.drawRoundedRect(QRectF(4.5, 0.5, 27, 59), 7, 7);
    p.setBrush(QColor(0xB8, 0xD8, 0xA0));
    p.drawRect(QRectF(9.5, 7.5, 17, 14));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0xD0, 0xD0, 0xD8));
    // Twelve keys. The last one starts at x 22 and y 48 and ends at 26.5 and 52.5, inside the body
    // drawn above.
    for (int row = 0; row < 4; ++row)
        for (int col = 0; col < 3; ++col)
            p.drawEllipse(QRectF(9 + col * 6.5, 27 + row * 7, 4.5, 4.5));
    return image;
}

QByteArray gifOf(const QImage &image)
{
    // Fully transparent pixels take palette entry 0; the rest their colour.
    const QImage argb = image.convertToFormat(QImage::Format_ARGB32);
    // Entry 0 is taken before any colour is met, so the drawing's own colours start at 1.
    QList<quint32> palette{Transparent & 0xFFFFFF};
    QHash<quint32, int> indexOf;
    QByteArray indices;
    indices.reserve(argb.width() * argb.height());
    const bool hasAlpha = argb.hasAlphaChannel();
    for (int y = 0; y < argb.height(); ++y) {
        for (int x = 0; x < argb.width(); ++x) {
            const QRgb px = argb.pixel(x, y);
            // A GIF pixel is either transparent or opaque, so the soft edges left by antialiasing
            // are split at half: alpha 127 becomes transparent, 128 keeps its full colour.
            if (hasAlpha && qAlpha(px) < 128) {
                indices.append(char(0));
                continue;
            }
            // Colours reduced to 5 bits a channel keep the palette small.
            const quint32 rgb = (quint32(qRed(px)) & 0xF8) << 16 | (quint32(qGreen(px)) & 0xF8) << 8
                | (quint32(qBlue(px)) & 0xF8);
            int index = indexOf.value(rgb, -1);
            if (index < 0) {
                // An index has to fit in one byte. Once 256 entries are in use, each further new
                // colour is drawn with entry 1, the first colour met, and the palette stops
                // growing.
                if (palette.size() >= 256)
                    index = 1;
                else {
                    index = int(palette.size());
                    palette.append(rgb);
                    indexOf.insert(rgb, index);
                }
            }
            indices.append(char(index));
        }
    }
    return GifWriter::encode(argb.width(), argb.height(), palette, indices, hasAlpha ? 0 : -1);
}

QImage picture(const QString &name)
{
    if (name == u"b.gif")
        return background();
    if (name == u"t.gif")
        return contactMark();
    if (name == u"vip.gif")
        return vipMark();
    // The colours carry no alpha; QColor made from a QRgb ignores that part and is opaque.
    static const struct {
        const char *name;
        QRgb colour;
        const char *text;
    } fields[] = {
        {"tel2.gif", 0x2E7D32, "T"},  {"tel.gif", 0x1565C0, "W"},    {"cell.gif", 0x6A1B9A, "M"},
        {"fax.gif", 0x455A64, "F"},   {"via.gif", 0xEF6C00, "S"},    {"citta.gif", 0xAD1457, "C"},
        {"cap.gif", 0x5D4037, "#"},   {"stato.gif", 0x00838F, "N"},  {"ditta.gif", 0x283593, "Co"},
        {"email.gif", 0xC62828, "@"}, {"web.gif", 0x00695C, "www"},
    };
    for (const auto &f : fields)
        if (name == QLatin1String(f.name))
            return badge(QColor(f.colour), QString::fromLatin1(f.text));
    // Meant for the phone's picture, whose name varies with the model and so cannot be listed.
    return phone();
}

} // namespace

QStringList names()
{
    return {QStringLiteral("b.gif"),    QStringLiteral("t.gif"),     QStringLiteral("vip.gif"),
            QStringLiteral("tel2.gif"), QStringLiteral("tel.gif"),   QStringLiteral("cell.gif"),
            QStringLiteral("fax.gif"),  QStringLiteral("via.gif"),   QStringLiteral("citta.gif"),
            QStringLiteral("cap.gif"),  QStringLiteral("stato.gif"), QStringLiteral("ditta.gif"),
            QStringLiteral("email.gif"), QStringLiteral("web.gif")};
}

// Goes through all the names even after a failure, so one bad file does not cost the page its
// other pictures. Only a folder that cannot be made ends it early.
bool ensure(const QString &imgFolder, const QString &model)
{
    if (!QDir().mkpath(imgFolder))
        return false;
    bool ok = true;
    QStringList wanted = names();
    // The phone's picture is named after the model; a name that is not a
    // plain file name gets none.
    if (!model.isEmpty() && !model.contains(u'/') && !model.contains(u'\\') && model != u"." && model != u"..")
        wanted << model + QStringLiteral(".gif");
    for (const QString &name : std::as_const(wanted)) {
        const QString file = QDir(imgFolder).filePath(name);
        // Existence alone counts: a file already there is kept whatever it holds, so a changed
        // drawing reaches a folder only after the old file is deleted.
        if (QFileInfo::exists(file))
            continue;
        const QByteArray gif = gifOf(picture(name));
        // `ok` stands last on purpose: put first, one failure would short-circuit every later
        // write.
        ok = !gif.isEmpty() && Modulo1::WriteFileWhole(file, gif) && ok;
    }
    return ok;
}

} // namespace HtmlPictures
