#pragma once
// An animated GIF taken apart into single-frame GIF files, for the picture
// window's players. A frame starts at a graphic control extension: the
// marker is the three bytes 00 21 F9 (the end of the block before it, the
// extension introducer, the label), found by a plain byte search.
//
//   header   the bytes before the first marker's F9 (signature, screen
//            descriptor, global colour table, extensions), ending in 00 21
//   frame k  the header, then the bytes from marker k's F9 up to and with
//            the next marker's 00 21 (the last frame: to the end of file)
//   delay    the segment's bytes 3 and 4 counted from the F9, little-endian,
//            in hundredths of a second
//
// Each frame is a picture of its own, without compositing over the frames
// before it. Taking a file apart keeps only where each frame lies; a
// frame's file is put together when it is decoded, one at a time, so the
// memory it takes stays in proportion to the file however many frames
// share a large header.

#include <QByteArray>
#include <QList>

#include <optional>

namespace GifFrames {

// What a player takes on, so that a hostile file cannot exhaust memory: a
// phone's animation is a few dozen frames of a small screen, in a file of
// some kilobytes.
inline constexpr qint64 MaxFileBytes = 16 * 1024 * 1024;
inline constexpr int MaxFrames = 1000;
// The decoded frames together, counted on what the decoder makes of each
// (media/ui/decode_budget.h), and the frames' files the decoder is handed
// together (each is the header followed by the frame's segment).
inline constexpr qint64 MaxDecodedBytes = 64 * 1024 * 1024;
inline constexpr qint64 MaxFrameFilesBytes = 64 * 1024 * 1024;

// Where one frame's segment lies in the file, and its delay.
struct Frame {
    qsizetype start = 0; // the marker's F9
    qsizetype end = 0;   // just after the next marker's 00 21, or the file's end
    int delayMs = 0;     // the frame's delay in milliseconds
};

struct Layout {
    qsizetype headerEnd = 0; // the header is bytes 0 to headerEnd - 1
    QList<Frame> frames;
    bool moreFrames = false; // the file has more frames than were asked for
};

// The frames of `bytes`, at most `maxFrames` of them when that is not
// negative; nothing when the bytes are no GIF ("GIF" at the start), hold
// no frame marker (a GIF87a file), or end inside a frame's graphic control
// extension.
std::optional<Layout> split(const QByteArray &bytes, qsizetype maxFrames = -1);

// Frame k's file: the header followed by the frame's segment.
QByteArray frameFile(const QByteArray &bytes, const Layout &layout, qsizetype k);

// A frame's file as a decoder takes it: with the GIF trailer (3B) after it.
QByteArray decodable(const QByteArray &frameFile);

} // namespace GifFrames
