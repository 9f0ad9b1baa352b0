#pragma once
// A small GIF writer for the pictures of the HTML page's img folder, which
// the page names as ".gif" files (Qt reads GIF but does not write it).
// The picture data is stored without real compression: every pixel is one
// 9-bit code and the code table is cleared often enough never to grow, so
// any GIF reader decodes it.

#include <QByteArray>
#include <QList>

namespace GifWriter {

// A picture of `width` x `height` pixels, each an index into `palette`
// (at most 256 colours, 0xRRGGBB). `transparent`: the index shown as
// transparent, or -1 for none. Empty when the sizes do not fit.
QByteArray encode(int width, int height, const QList<quint32> &palette, const QByteArray &indices,
                  int transparent = -1);

} // namespace GifWriter
