#pragma once
// The sounds a test hears: while a recorder lives it is the program's sound
// player, and it keeps what was asked of it.

#include "platform/sound.h"

#include <QFileInfo>
#include <QStringList>

namespace TestSupport {

class SoundRecorder : public Sound::Player
{
public:
    SoundRecorder() { Sound::install(this); }
    ~SoundRecorder() override { Sound::install(nullptr); }
    SoundRecorder(const SoundRecorder &) = delete;
    SoundRecorder &operator=(const SoundRecorder &) = delete;

    void play(const QString &wavPath) override
    {
        played << QFileInfo(wavPath).fileName();
        heard << played.last();
    }
    void beep() override
    {
        ++beeps;
        heard << QStringLiteral("beep");
    }

    QStringList played; // the file names of the sounds played, in order
    int beeps = 0;
    QStringList heard; // sounds and beeps ("beep") in the order they came
};

} // namespace TestSupport
