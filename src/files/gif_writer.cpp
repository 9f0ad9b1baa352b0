#include "files/gif_writer.h"

namespace GifWriter {

namespace {

void put16(QByteArray &out, int value)
{
    out.append(char(value & 0xFF));
    out.append(char((value >> 8) & 0xFF));
}

// Codes of a fixed width, least significant bit first, as GIF packs them.
class BitPacker
{
public:
    void put(int code, int width)
    {
        buffer_ |= quint32(code) << bits_;
        bits_ += width;
        while (bits_ >= 8) {
            bytes.append(char(buffer_ & 0xFF));
            buffer_ >>= 8;
            bits_ -= 8;
        }
    }
    void flush()
    {
        if (bits_ > 0)
            bytes.append(char(buffer_ & 0xFF));
        buffer_ = 0;
        bits_ = 0;
    }
    QByteArray bytes;

private:
    quint32 buffer_ = 0;
    int bits_ = 0;
};

constexpr int MinimumCodeSize = 8;
constexpr int ClearCode = 1 << MinimumCodeSize;
constexpr int EndCode = ClearCode + 1;
constexpr int CodeWidth = MinimumCodeSize + 1;
// After a clear the decoder adds one table entry per code from the second
// on; clearing after this many codes keeps the table below 512 entries,
// so the code width stays 9 bits.
constexpr int CodesBetweenClears = 250;

} // namespace

QByteArray encode(int width, int height, const QList<quint32> &palette, const QByteArray &indices, int transparent)
{
    if (width < 1 || height < 1 || width > 0xFFFF || height > 0xFFFF || palette.isEmpty() || palette.size() > 256
        || indices.size() != qsizetype(width) * height)
        return {};
    QByteArray out("GIF89a");
    put16(out, width);
    put16(out, height);
    out.append(char(0xF7)); // a global colour table of 256 entries
    out.append(char(0));    // background colour
    out.append(char(0));    // no aspect ratio
    for (int i = 0; i < 256; ++i) {
        const quint32 rgb = i < palette.size() ? palette.at(i) : 0;
        out.append(char((rgb >> 16) & 0xFF));
        out.append(char((rgb >> 8) & 0xFF));
        out.append(char(rgb & 0xFF));
    }
    if (transparent >= 0 && transparent < 256) {
        out.append("\x21\xF9\x04\x01\x00\x00", 6);
        out.append(char(transparent));
        out.append(char(0));
    }
    out.append(char(0x2C)); // image descriptor
    put16(out, 0);
    put16(out, 0);
    put16(out, width);
    put16(out, height);
    out.append(char(0));
    out.append(char(MinimumCodeSize));

    BitPacker packer;
    int sinceClear = CodesBetweenClears;
    for (const char index : indices) {
        if (sinceClear == CodesBetweenClears) {
            packer.put(ClearCode, CodeWidth);
            sinceClear = 0;
        }
        packer.put(quint8(index), CodeWidth);
        ++sinceClear;
    }
    packer.put(EndCode, CodeWidth);
    packer.flush();
    for (qsizetype at = 0; at < packer.bytes.size(); at += 255) {
        const QByteArray block = packer.bytes.mid(at, 255);
        out.append(char(block.size()));
        out.append(block);
    }
    out.append(char(0));  // end of the picture data
    out.append(char(0x3B)); // trailer
    return out;
}

} // namespace GifWriter
