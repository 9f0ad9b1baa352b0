// The GIF splitter on its own, built with the address sanitizer and without
// Qt's own asserts: every file lies in a heap block of exactly its size, so
// a read of one octet past a file's end stops the test where it happens,
// whatever the splitter would have made of what it read.

#include "media/gif_frames.h"
#include "picture_files.h"

#include <QTest>

#include <algorithm>
#include <memory>

namespace {

// `bytes` in a block of their own size, and a QByteArray over that block.
struct ExactBlock
{
    explicit ExactBlock(const QByteArray &bytes)
        : block(new char[size_t(std::max<qsizetype>(bytes.size(), 1))]),
          view(QByteArray::fromRawData(block.get(), bytes.size()))
    {
        std::copy(bytes.cbegin(), bytes.cend(), block.get());
    }
    std::unique_ptr<char[]> block;
    QByteArray view;
};

} // namespace

class tst_gif_frames_bounds : public QObject
{
    Q_OBJECT

private slots:
    void cutInTheLastExtension_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        for (const auto &[name, bytes] : PictureFiles::gifsCutInTheirLastExtension())
            QTest::newRow(name) << bytes;
    }
    void cutInTheLastExtension()
    {
        QFETCH(QByteArray, bytes);
        const ExactBlock file(bytes);
        QVERIFY(!GifFrames::split(file.view));
    }

    // Every length of a three-frame file: a layout only of frames that lie
    // within what the file holds, each with its delay read inside it.
    void everyLengthStaysWithinTheFile()
    {
        const QByteArray gif = PictureFiles::animatedGif({10, 20, 30});
        for (qsizetype n = 0; n <= gif.size(); ++n) {
            const ExactBlock file(gif.left(n));
            const std::optional<GifFrames::Layout> layout = GifFrames::split(file.view);
            if (!layout)
                continue;
            for (const GifFrames::Frame &frame : layout->frames) {
                QVERIFY(frame.end <= n);
                QVERIFY(frame.end - frame.start >= 5);
            }
        }
        QCOMPARE(GifFrames::split(gif)->frames.size(), 3);
    }
};

QTEST_GUILESS_MAIN(tst_gif_frames_bounds)
#include "tst_gif_frames_bounds.moc"
