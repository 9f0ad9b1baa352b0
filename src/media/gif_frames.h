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
// before it.

#include <QByteArray>
#include <QList>

#include <optional>

namespace GifFrames {

struct Frame {
    QByteArray file;   // header + segment
    int delayMs = 0;   // the frame's delay in milliseconds
};

// The frames of `bytes`; nothing when the bytes are no GIF ("GIF" at the
// start), hold no frame marker (a GIF87a file), or end inside a frame's
// graphic control extension.
std::optional<QList<Frame>> split(const QByteArray &bytes);

// A frame's file as a decoder takes it: with the GIF trailer (3B) after it.
QByteArray decodable(const QByteArray &frameFile);

} // namespace GifFrames
