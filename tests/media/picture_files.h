#pragma once
// Small picture files built byte by byte for the picture tests: Windows
// bitmaps of any size, and GIF files of 1 x 1 pixel frames with chosen
// delays.

#include <QByteArray>
#include <QList>
#include <QRect>
#include <QSize>
#include <QtEndian>

#include <utility>

namespace PictureFiles {

inline QByteArray le32(quint32 v)
{
    QByteArray out(4, '\0');
    qToLittleEndian(v, out.data());
    return out;
}

inline QByteArray le16(quint16 v)
{
    QByteArray out(2, '\0');
    qToLittleEndian(v, out.data());
    return out;
}

// A 24-bit bitmap of w x h pixels, white with a black diagonal.
inline QByteArray bitmap(int w, int h)
{
    const int row = ((w * 3) + 3) / 4 * 4;
    QByteArray pixels;
    for (int y = h - 1; y >= 0; --y) {
        QByteArray line(row, '\0');
        for (int x = 0; x < w; ++x) {
            const char c = x == y ? '\0' : '\xFF';
            line[3 * x] = c;
            line[3 * x + 1] = c;
            line[3 * x + 2] = c;
        }
        pixels += line;
    }
    const int offset = 14 + 40;
    QByteArray info = le32(40) + le32(quint32(w)) + le32(quint32(h)) + le16(1) + le16(24) + le32(0)
                      + le32(quint32(pixels.size())) + le32(2835) + le32(2835) + le32(0) + le32(0);
    return "BM" + le32(quint32(offset + pixels.size())) + le32(0) + le32(offset) + info + pixels;
}

// A 1-bit bitmap of exactly `bytes` bytes (62-byte header, then the pixel
// rows of a 32-pixel-wide picture, 4 bytes a row; `bytes` - 62 a multiple
// of 4).
inline QByteArray bitmapOfSize(int bytes)
{
    const int rows = (bytes - 62) / 4;
    QByteArray pixels;
    for (int y = 0; y < rows; ++y)
        pixels += le32(quint32(0x9E3779B9u * quint32(y + 1)));
    QByteArray info = le32(40) + le32(32) + le32(quint32(rows)) + le16(1) + le16(1) + le32(0)
                      + le32(quint32(pixels.size())) + le32(2835) + le32(2835) + le32(2) + le32(2);
    return "BM" + le32(quint32(62 + pixels.size())) + le32(0) + le32(62) + info
           + QByteArray::fromHex("00000000FFFFFF00") + pixels;
}

// A GIF89a of 1 x 1 pixel frames, one per delay (hundredths of a second),
// pixels alternating black and white; the global colour table ends in a
// zero byte, so the first frame marker is the first frame's.
inline QByteArray animatedGif(const QList<int> &delays)
{
    QByteArray gif = "GIF89a";
    gif += le16(1) + le16(1) + QByteArray::fromHex("800000") + QByteArray::fromHex("FFFFFF000000");
    for (qsizetype k = 0; k < delays.size(); ++k) {
        gif += QByteArray::fromHex("21F90400") + le16(quint16(delays.at(k))) + QByteArray::fromHex("0000");
        gif += QByteArray::fromHex("2C00000000010001000002");
        // clear, the pixel, end of information: 3-bit codes.
        gif += k % 2 == 0 ? QByteArray::fromHex("02440100") : QByteArray::fromHex("024C0100");
    }
    return gif + ';';
}

// A GIF89a with the logical screen `screen` (0 x 0 allowed) and one image
// per rectangle of `images`, each at that offset and of that size, holding
// one pixel's code (a decoder fills the rest). Each image follows a graphic
// control extension, except the first one with `firstWithoutExtension`
// (the splitter's header then holds it), and before each image a comment
// when `comments`, whose text looks like the descriptor of an image of
// 65535 x 65535.
inline QByteArray framedGif(QSize screen, const QList<QRect> &images, bool firstWithoutExtension = false,
                            bool comments = false)
{
    QByteArray gif = "GIF89a";
    gif += le16(quint16(screen.width())) + le16(quint16(screen.height())) + QByteArray::fromHex("800000");
    gif += QByteArray::fromHex("FFFFFF000000");
    for (qsizetype k = 0; k < images.size(); ++k) {
        if (k > 0 || !firstWithoutExtension)
            gif += QByteArray::fromHex("21F90400") + le16(10) + QByteArray::fromHex("0000");
        if (comments)
            gif += QByteArray::fromHex("21FE09" "2C00000000FFFFFFFF" "00");
        const QRect &r = images.at(k);
        gif += '\x2C' + le16(quint16(r.left())) + le16(quint16(r.top())) + le16(quint16(r.width()))
               + le16(quint16(r.height())) + '\0';
        gif += QByteArray::fromHex("0202440100");
    }
    return gif + ';';
}

// Animated GIFs cut inside a frame's graphic control extension, before the
// delay the splitter reads there, each with what it shows: the file ends
// right after the only marker's F9, right after the last of two markers,
// or one octet short of the last frame's delay.
inline QList<std::pair<const char *, QByteArray>> gifsCutInTheirLastExtension()
{
    const QByteArray one = animatedGif({10});
    const QByteArray two = animatedGif({10, 20});
    const qsizetype onlyF9 = one.indexOf(QByteArray::fromHex("0021F9")) + 2;
    const qsizetype lastF9 = two.lastIndexOf(QByteArray::fromHex("0021F9")) + 2;
    return {
        {"cut right after the only marker", one.left(onlyF9 + 1)},
        {"cut right after the last marker", two.left(lastF9 + 1)},
        {"cut in the last marker's delay", two.left(lastF9 + 4)},
    };
}

// The same picture as a GIF87a: no graphic control extension.
inline QByteArray stillGif87()
{
    QByteArray gif = "GIF87a";
    gif += le16(1) + le16(1) + QByteArray::fromHex("800000") + QByteArray::fromHex("FFFFFF000000");
    gif += QByteArray::fromHex("2C00000000010001000002") + QByteArray::fromHex("02440100");
    return gif + ';';
}

// A GIF89a of w x h pixels in two colours (white and `ink`), one frame per
// entry of `frames` (the pixels set to ink, row by row) and `delays`. The
// image data use literal codes only, a clear code after every two pixels,
// so every code is 3 bits wide.
inline QByteArray twoColourGif(int w, int h, const QList<QList<bool>> &frames, const QList<int> &delays,
                               quint32 ink = 0x000000)
{
    QByteArray gif = "GIF89a";
    gif += le16(quint16(w)) + le16(quint16(h)) + QByteArray::fromHex("800000");
    gif += QByteArray::fromHex("FFFFFF");
    gif += char((ink >> 16) & 0xFF);
    gif += char((ink >> 8) & 0xFF);
    gif += char(0); // the table ends in a zero byte (blue 0)
    for (qsizetype k = 0; k < frames.size(); ++k) {
        gif += QByteArray::fromHex("21F90400") + le16(quint16(delays.value(k))) + QByteArray::fromHex("0000");
        gif += QByteArray::fromHex("2C00000000") + le16(quint16(w)) + le16(quint16(h)) + '\0';
        QByteArray data;
        quint32 acc = 0;
        int bits = 0;
        auto put = [&](int code) {
            acc |= quint32(code) << bits;
            bits += 3;
            while (bits >= 8) {
                data += char(acc & 0xFF);
                acc >>= 8;
                bits -= 8;
            }
        };
        const QList<bool> &pixels = frames.at(k);
        for (qsizetype i = 0; i < pixels.size(); ++i) {
            if (i % 2 == 0)
                put(4);
            put(pixels.at(i) ? 1 : 0);
        }
        put(5);
        if (bits > 0)
            data += char(acc & 0xFF);
        gif += char(2);
        for (qsizetype at = 0; at < data.size(); at += 255) {
            const QByteArray block = data.mid(at, 255);
            gif += char(block.size()) + block;
        }
        gif += '\0';
    }
    return gif + ';';
}

} // namespace PictureFiles
