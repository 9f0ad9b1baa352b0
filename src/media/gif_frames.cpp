#include "media/gif_frames.h"

namespace GifFrames {

namespace {

const QByteArray Marker = QByteArray::fromHex("0021F9");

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
