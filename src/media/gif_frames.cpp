#include "media/gif_frames.h"

namespace GifFrames {

namespace {

const QByteArray Marker = QByteArray::fromHex("0021F9");

} // namespace

std::optional<QList<Frame>> split(const QByteArray &bytes)
{
    const qsizetype first = bytes.indexOf(Marker);
    // The header ends with the marker's 00 21; without a marker it is the
    // first byte alone, which is never "GIF".
    const QByteArray header = first < 0 ? bytes.left(1) : bytes.left(first + 2);
    if (!header.startsWith("GIF") || first < 0)
        return std::nullopt;
    QList<Frame> frames;
    qsizetype at = first + 2; // this frame's F9
    while (true) {
        const qsizetype next = bytes.indexOf(Marker, at + 1);
        const qsizetype end = next < 0 ? bytes.size() : next + 2;
        const QByteArray segment = bytes.mid(at, end - at);
        // The delay lies inside the extension; a file that ends before it
        // was cut short.
        if (segment.size() < 5)
            return std::nullopt;
        const int delay = quint8(segment.at(3)) + 256 * quint8(segment.at(4));
        frames.append({header + segment, delay * 10});
        if (next < 0)
            break;
        at = next + 2;
    }
    return frames;
}

QByteArray decodable(const QByteArray &frameFile)
{
    return frameFile + '\x3B';
}

} // namespace GifFrames
