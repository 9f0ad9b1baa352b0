#include "media/gif_frames.h"

#include <algorithm>

namespace GifFrames {

namespace {

const QByteArray Marker = QByteArray::fromHex("0021F9");

// A frame's file read in place: the header, then the frame's segment.
struct FrameFileBytes
{
    const QByteArray &bytes;
    qsizetype headerEnd = 0;
    qsizetype start = 0; // the segment, in `bytes`
    qsizetype end = 0;

    // The byte at `i` of the frame's file; -1 past its end.
    int at(qsizetype i) const
    {
        if (i < headerEnd)
            return quint8(bytes.at(i));
        const qsizetype j = start + (i - headerEnd);
        return j < end ? quint8(bytes.at(j)) : -1;
    }
    int u16(qsizetype i) const
    {
        const int low = at(i);
        const int high = at(i + 1);
        return low < 0 || high < 0 ? -1 : low | high << 8;
    }
};

// Where a walk through the blocks of a GIF stands: at a block's first byte,
// or at the size byte of a data sub-block.
struct Walk
{
    qsizetype at = 0;
    bool inSubBlocks = false;
};

enum class Reached { Image, End, Limit };

// The first block after the screen descriptor and the global colour table.
qsizetype firstBlock(const QByteArray &bytes)
{
    if (bytes.size() < 13)
        return bytes.size();
    const quint8 flags = quint8(bytes.at(10));
    return 13 + ((flags & 0x80) ? 3 << ((flags & 0x07) + 1) : 0);
}

// Walks the blocks as a decoder reads them, from `walk` on: up to an image
// descriptor (its 2C at walk.at), to the trailer or a byte that is no
// block (either ends the decoding without an image), or to `limit`.
Reached walkBlocks(const FrameFileBytes &file, Walk &walk, qsizetype limit)
{
    while (walk.at < limit) {
        const int b = file.at(walk.at);
        if (b < 0)
            return Reached::End;
        if (walk.inSubBlocks) {
            walk.at += 1 + b; // a size of 0 ends the run of sub-blocks
            walk.inSubBlocks = b != 0;
        } else if (b == 0x2C) {
            return Reached::Image;
        } else if (b == 0x21) {
            walk.at += 2; // the extension's introducer and label
            walk.inSubBlocks = true;
        } else {
            return Reached::End;
        }
    }
    return Reached::Limit;
}

// The picture a frame decodes to: the screen, or on a side where the screen
// is 0 the image's offset and extent, `imageAt` being its descriptor (-1:
// no image); at least 1 a side.
QSize decodedSize(QSize screen, const FrameFileBytes &file, qsizetype imageAt)
{
    int width = screen.width();
    int height = screen.height();
    if (imageAt >= 0) {
        const int left = file.u16(imageAt + 1);
        const int top = file.u16(imageAt + 3);
        const int w = file.u16(imageAt + 5);
        const int h = file.u16(imageAt + 7);
        if (width <= 0 && left >= 0 && w >= 0)
            width = left + w;
        if (height <= 0 && top >= 0 && h >= 0)
            height = top + h;
    }
    return {std::max(width, 1), std::max(height, 1)};
}

} // namespace

std::optional<Layout> split(const QByteArray &bytes, qsizetype maxFrames)
{
    const qsizetype first = bytes.indexOf(Marker);
    // The header ends with the marker's 00 21; without a marker it is the
    // first byte alone, which is never "GIF".
    if (first < 0 || !bytes.startsWith("GIF"))
        return std::nullopt;
    Layout layout;
    layout.headerEnd = first + 2;
    qsizetype at = first + 2; // this frame's F9
    while (true) {
        const qsizetype next = bytes.indexOf(Marker, at + 1);
        const qsizetype end = next < 0 ? bytes.size() : next + 2;
        // The delay lies inside the extension; a file that ends before it
        // was cut short.
        if (end - at < 5)
            return std::nullopt;
        const int delay = quint8(bytes.at(at + 3)) + 256 * quint8(bytes.at(at + 4));
        layout.frames.append({at, end, delay * 10});
        if (next < 0)
            break;
        if (maxFrames >= 0 && layout.frames.size() >= maxFrames) {
            layout.moreFrames = true;
            break;
        }
        at = next + 2;
    }
    return layout;
}

QSize screenSize(const QByteArray &bytes)
{
    if (bytes.size() < 10)
        return {};
    const auto u16 = [&bytes](int at) { return quint8(bytes.at(at)) | quint8(bytes.at(at + 1)) << 8; };
    return QSize(u16(6), u16(8));
}

QList<QSize> decodedSizes(const QByteArray &bytes, const Layout &layout)
{
    const QSize screen = screenSize(bytes);
    // The walk through the header is the same in every frame's file: it is
    // made once, and each frame's walk goes on from where it left the header.
    Walk header{firstBlock(bytes), false};
    const Reached inHeader = walkBlocks(FrameFileBytes{bytes, layout.headerEnd}, header, layout.headerEnd);
    QList<QSize> sizes;
    sizes.reserve(layout.frames.size());
    for (const Frame &frame : layout.frames) {
        const FrameFileBytes file{bytes, layout.headerEnd, frame.start, frame.end};
        Walk walk = header;
        Reached reached = inHeader;
        if (reached == Reached::Limit)
            reached = walkBlocks(file, walk, layout.headerEnd + (frame.end - frame.start));
        sizes.append(decodedSize(screen, file, reached == Reached::Image ? walk.at : -1));
    }
    return sizes;
}

qint64 decodedBytes(const QByteArray &bytes, const Layout &layout)
{
    qint64 total = 0;
    for (const QSize &size : decodedSizes(bytes, layout))
        total += qint64(size.width()) * size.height() * 4;
    return total;
}

QByteArray frameFile(const QByteArray &bytes, const Layout &layout, qsizetype k)
{
    if (k < 0 || k >= layout.frames.size())
        return {};
    const Frame &frame = layout.frames.at(k);
    QByteArray file;
    file.reserve(layout.headerEnd + (frame.end - frame.start));
    file.append(bytes.constData(), layout.headerEnd);
    file.append(bytes.constData() + frame.start, frame.end - frame.start);
    return file;
}

QByteArray decodable(const QByteArray &frameFile)
{
    return frameFile + '\x3B';
}

} // namespace GifFrames
