#include "media/ui/decode_budget.h"

#include <QBuffer>
#include <QFileInfo>
#include <QImageReader>

#include <algorithm>
#include <limits>

namespace {

constexpr qint64 MegaByte = 1024 * 1024;

// The reader's allocation limit for as long as it lives; the limit before
// it afterwards. (The limit is the program's one; pictures are decoded on
// the window's thread only.)
class AllocationLimit
{
public:
    explicit AllocationLimit(qint64 bytes) : previous(QImageReader::allocationLimit())
    {
        // In whole megabytes, rounded up: the exact count follows the decoding.
        // 0 would mean no limit at all.
        const qint64 megabytes = std::max<qint64>(1, (bytes + MegaByte - 1) / MegaByte);
        QImageReader::setAllocationLimit(int(std::min<qint64>(megabytes, std::numeric_limits<int>::max())));
    }
    ~AllocationLimit() { QImageReader::setAllocationLimit(previous); }
    AllocationLimit(const AllocationLimit &) = delete;
    AllocationLimit &operator=(const AllocationLimit &) = delete;

private:
    int previous;
};

} // namespace

DecodeBudget::DecodeBudget(qint64 pictureBytes, qint64 readBytes) : picturesLeft_(pictureBytes), readLeft_(readBytes) {}

QImage DecodeBudget::decode(const QByteArray &data, const QByteArray &format)
{
    QByteArray bytes = data; // shared, not copied
    QBuffer buffer(&bytes);
    if (!buffer.open(QIODevice::ReadOnly))
        return {};
    QImageReader reader(&buffer, format);
    reader.setDecideFormatFromContent(format.isEmpty());
    return read(reader, data.size());
}

QImage DecodeBudget::decodeFile(const QString &path)
{
    QImageReader reader(path);
    reader.setDecideFormatFromContent(true);
    return read(reader, QFileInfo(path).size());
}

QImage DecodeBudget::read(QImageReader &reader, qint64 inputBytes)
{
    if (inputBytes > readLeft_ || picturesLeft_ <= 0) {
        exceeded_ = true;
        return {};
    }
    readLeft_ -= inputBytes;
    // What the reader says before decoding, only to tell why a picture was
    // refused: the decoder alone decides what it makes.
    const bool gif = reader.format().toLower() == "gif";
    const int images = gif ? reader.imageCount() : 0;
    const QSize stated = gif ? QSize() : reader.size();
    QImage picture;
    {
        const AllocationLimit limit(picturesLeft_);
        picture = reader.read();
    }
    if (picture.isNull()) {
        const bool statedTooLarge = stated.isValid() && qint64(stated.width()) * stated.height() * 4 > picturesLeft_;
        exceeded_ = exceeded_ || images > 0 || statedTooLarge;
        return {};
    }
    if (picture.sizeInBytes() > picturesLeft_) {
        exceeded_ = true;
        return {};
    }
    picturesLeft_ -= picture.sizeInBytes();
    return picture;
}
