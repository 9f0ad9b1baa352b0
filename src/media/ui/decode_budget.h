#pragma once
// Pictures decoded within a budget of memory, bounded by what the decoder
// itself makes, not by a reckoning of what it will make. Qt's decoders ask
// for every picture they are about to make through one allocation that
// refuses anything above the reader's allocation limit; the limit is set,
// for each picture, to what is left of the budget (rounded up to the
// megabyte it counts in), and each picture made is then counted, to the
// byte, against the budget. What the decoders are handed is counted too,
// so that a file read again for every frame stays bounded in time.
//
// A picture refused tells it (exceeded()) when the reader said, before
// decoding, that the data hold one: a GIF with an image (Qt's GIF decoder
// fails for nothing else), or another format whose stated size does not fit.

#include <QByteArray>
#include <QImage>
#include <QString>

class QImageReader;

class DecodeBudget
{
public:
    // `pictureBytes`: what the pictures may take decoded, together;
    // `readBytes`: what the decoder may be handed, together.
    DecodeBudget(qint64 pictureBytes, qint64 readBytes);

    // The first picture of `data` (of `format`, or decided by the content
    // when it is empty); a null picture when it cannot be decoded or does
    // not fit in what is left.
    QImage decode(const QByteArray &data, const QByteArray &format = {});
    // The same for the file at `path`, decided by its content.
    QImage decodeFile(const QString &path);

    // A picture was refused because it does not fit.
    bool exceeded() const { return exceeded_; }
    qint64 picturesLeft() const { return picturesLeft_; }

private:
    QImage read(QImageReader &reader, qint64 inputBytes);

    qint64 picturesLeft_ = 0;
    qint64 readLeft_ = 0;
    bool exceeded_ = false;
};
