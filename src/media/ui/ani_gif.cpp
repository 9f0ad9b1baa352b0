/*
 * Loads the frames of a GIF into a list of labels and steps through them with a timer. LoadGif()
 * splits and decodes the file and fills the list; NextFrame() then shows the next label and sets
 * the timer to that frame's delay. The timeout is not connected here, so the caller has to call
 * NextFrame() on it. List and timer stay the caller's and are kept by pointer, so they must live
 * as long as the player uses them.
 */
#include "media/ui/ani_gif.h"

#include "core/file_services.h"
#include "media/gif_frames.h"
#include "media/ui/decode_budget.h"

#include <QImage>
#include <QLabel>
#include <QPixmap>
#include <QTimer>

namespace {

const char *const DelayProperty = "delay";

// Element 0 belongs to the window and stays; the others were made by LoadGif() and are deleted
// from the end.
void removeFurtherElements(QList<QLabel *> &images)
{
    while (images.size() > 1)
        delete images.takeLast();
}

} // namespace

AniGif::AniGif(QObject *parent) : QObject(parent) {}

int AniGif::delayOf(const QLabel *element)
{
    return element ? element->property(DelayProperty).toInt() : 0;
}

bool AniGif::LoadGif(const QString &file, QList<QLabel *> &images, QTimer *timer, bool autoStart)
{
    // The old animation is stopped before the early returns below, so a load that fails cannot
    // leave it running.
    playing_ = false;
    tooLarge_ = false;
    if (timer)
        timer->stop();
    images_ = &images;
    timer_ = timer;
    removeFurtherElements(images);
    if (file.isEmpty() || images.isEmpty())
        return false;
    const Modulo1::FileContent content = Modulo1::ReadFileWhole(file, GifFrames::MaxFileBytes);
    if (content.problem == Modulo1::ReadProblem::TooLarge)
        tooLarge_ = true;
    if (!content.ok())
        return false;
    const QByteArray &bytes = content.bytes;
    const std::optional<GifFrames::Layout> layout = GifFrames::split(bytes, GifFrames::MaxFrames);
    if (!layout)
        return false;
    if (layout->moreFrames) {
        tooLarge_ = true;
        return false;
    }
    // Each frame is bounded as the decoder makes it: the frames together
    // within the budget, whatever a frame's blocks seem to say.
    DecodeBudget budget(GifFrames::MaxDecodedBytes, GifFrames::MaxFrameFilesBytes);
    // Frame 0 overwrites this label while later frames can still exceed the budget, so its picture
    // and size are saved to be put back.
    QLabel *first = images.first();
    const QPixmap before = first->pixmap();
    const QSize beforeSize = first->size();
    for (qsizetype k = 0; k < layout->frames.size(); ++k) {
        const QImage picture = budget.decode(GifFrames::decodable(GifFrames::frameFile(bytes, *layout, k)), "GIF");
        if (budget.exceeded()) {
            // Refused whole: nothing of it is shown.
            removeFurtherElements(images);
            first->setPixmap(before);
            first->resize(beforeSize);
            tooLarge_ = true;
            return false;
        }
        if (picture.isNull())
            return false;
        QLabel *element = first;
        if (k > 0) {
            element = new QLabel(first->parentWidget());
            element->setScaledContents(first->hasScaledContents());
            element->setGeometry(first->geometry());
            element->hide();
            images.append(element);
        }
        element->setProperty(DelayProperty, layout->frames.at(k).delayMs);
        element->setPixmap(QPixmap::fromImage(picture));
        if (!element->hasScaledContents())
            element->resize(picture.size());
    }
    // The index of the last frame, not a count: five frames give 4, a single picture gives 0.
    lastFrame_ = int(images.size()) - 1;
    if (lastFrame_ > 0)
        setInterval(delayOf(first));
    if (autoStart)
        Play();
    return true;
}

void AniGif::Rewind()
{
    if (images_) {
        for (qsizetype k = 1; k < images_->size(); ++k)
            images_->at(k)->hide();
    }
    currentFrame_ = 0;
}

void AniGif::Pause()
{
    playing_ = false;
    applyTimer();
}

void AniGif::Play()
{
    playing_ = true;
    applyTimer();
}

void AniGif::NextFrame()
{
    if (!images_ || images_->isEmpty())
        return;
    if (currentFrame_ < lastFrame_) {
        // setFrameCount() takes any number, hence the check against the list here and again before
        // a label is shown.
        if (currentFrame_ < images_->size())
            images_->at(currentFrame_)->hide();
        ++currentFrame_;
    } else {
        currentFrame_ = 0;
        for (qsizetype k = 1; k < images_->size(); ++k)
            images_->at(k)->hide();
    }
    if (currentFrame_ >= images_->size())
        return;
    QLabel *shown = images_->at(currentFrame_);
    shown->show();
    shown->raise();
    setInterval(delayOf(shown));
}

void AniGif::setInterval(int ms)
{
    if (timer_)
        timer_->setInterval(ms);
    // Needed after each new interval: a delay of 0 has to stop the timer, and a positive one
    // starts it again while playing.
    applyTimer();
}

void AniGif::applyTimer()
{
    if (!timer_)
        return;
    // A frame without a delay holds the animation: the timer does not fire.
    if (playing_ && timer_->interval() > 0)
        timer_->start();
    else
        timer_->stop();
}
