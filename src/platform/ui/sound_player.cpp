/*
 * Plays cues through one cached QSoundEffect per path, or beeps. The audio output is looked up at
 * each play, so a device added or removed counts from the next cue.
 */
#include "platform/ui/sound_player.h"

#include <QApplication>
#include <QUrl>

#ifdef MARENTIX_HAVE_MULTIMEDIA
#include <QAudioDevice>
#include <QMediaDevices>
#include <QSoundEffect>
#endif

namespace PlatformUi {

SoundPlayer::~SoundPlayer()
{
#ifdef MARENTIX_HAVE_MULTIMEDIA
    // The effects are created without a parent, so they are deleted here.
    qDeleteAll(effects);
#endif
}

bool SoundPlayer::hasAudioOutput()
{
#ifdef MARENTIX_HAVE_MULTIMEDIA
    return !QMediaDevices::audioOutputs().isEmpty();
#else
    return false;
#endif
}

void SoundPlayer::play(const QString &wavPath)
{
#ifdef MARENTIX_HAVE_MULTIMEDIA
    if (hasAudioOutput()) {
        // A reference into the hash: assigning to it below stores the new effect.
        QSoundEffect *&effect = effects[wavPath];
        if (!effect) {
            effect = new QSoundEffect;
            effect->setSource(QUrl::fromLocalFile(wavPath));
        }
        // A cue still sounding starts again from the beginning.
        effect->stop();
        effect->play();
        return;
    }
#else
    Q_UNUSED(wavPath);
#endif
    beep();
}

void SoundPlayer::beep() { QApplication::beep(); }

} // namespace PlatformUi
