#pragma once
// Sound cues through Qt Multimedia when the system has an audio output,
// else the system beep. Never blocks, never reports an error.

#include "platform/sound.h"

#include <QHash>

class QSoundEffect;

namespace PlatformUi {

class SoundPlayer : public Sound::Player
{
public:
    SoundPlayer() = default;
    ~SoundPlayer() override;
    SoundPlayer(const SoundPlayer &) = delete;
    SoundPlayer &operator=(const SoundPlayer &) = delete;

    void play(const QString &wavPath) override;
    void beep() override;

    // True when sounds go to an audio device (else they become beeps).
    static bool hasAudioOutput();

private:
    QHash<QString, QSoundEffect *> effects; // one per file, loaded once
};

} // namespace PlatformUi
