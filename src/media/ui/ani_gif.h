#pragma once
// A player of animated GIF pictures for the picture window: the frames of
// a file (media/gif_frames.h) are laid into a set of image elements, one
// per frame, of which one is shown at a time; a timer steps through them,
// each frame staying for its own delay.
//
// Element 0 is the window's; the player adds elements 1 to the last (same
// parent, place, size and scaling, hidden) and removes them again at the
// next load. Each element's "delay" property holds its frame's delay in
// milliseconds. A frame with no delay stops the animation on itself.

#include <QList>
#include <QObject>

class QLabel;
class QTimer;

class AniGif : public QObject
{
    Q_OBJECT

public:
    explicit AniGif(QObject *parent = nullptr);

    // Splits `file` into frames in `images` (element 0 shows frame 1) and
    // attaches `timer`, stopped; starts it with `autoStart`. False for an
    // empty name, a missing file, a file that is no GIF or has no frame
    // marker (the timer is stopped and element 0 alone is left, as it
    // was), and a frame that cannot be decoded (the frames before it stay).
    // Frames are decoded one at a time, each bounded as the decoder makes
    // it (media/ui/decode_budget.h): a file or a number of frames beyond
    // the bounds of media/gif_frames.h is refused before it is decoded, and
    // a frame that does not fit in what the frames before it left stops the
    // load; either way element 0 alone is left, with the picture it had,
    // and refusedAsTooLarge() says so.
    bool LoadGif(const QString &file, QList<QLabel *> &images, QTimer *timer, bool autoStart);
    // The last LoadGif refused the file as too large.
    bool refusedAsTooLarge() const { return tooLarge_; }

    void Rewind();
    void Pause();
    void Play();
    void NextFrame();
    int TotalFrames() const { return lastFrame_; }
    int FrameCount() const { return currentFrame_; }
    void setFrameCount(int frame) { currentFrame_ = frame; }

    static int delayOf(const QLabel *element);

private:
    void setInterval(int ms);
    void applyTimer();

    QList<QLabel *> *images_ = nullptr;
    QTimer *timer_ = nullptr;
    bool playing_ = false;
    bool tooLarge_ = false;
    int currentFrame_ = 0;
    int lastFrame_ = 0;
};
