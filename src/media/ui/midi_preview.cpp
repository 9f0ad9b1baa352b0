/*
 * Plays one local file at a time through a Qt media player that is created on the first play and
 * reused afterwards. Failures found before the start and errors signalled later while loading both
 * end in one routine, which shows the message once per file. Without the multimedia build flag
 * every existing file ends in that message.
 */
#include "media/ui/midi_preview.h"

#include "core/model_tables.h"
#include "core/string_table.h"
#include "platform/user_prompts.h"

#include <QFileInfo>
#include <QUrl>

#ifdef MARENTIX_HAVE_MULTIMEDIA
#include <QAudioDevice>
#include <QAudioOutput>
#include <QMediaDevices>
#include <QMediaPlayer>
#endif

MidiPreview::MidiPreview(QObject *parent) : QObject(parent) {}

MidiPreview::~MidiPreview()
{
    stop();
}

bool MidiPreview::hasAudioOutput()
{
#ifdef MARENTIX_HAVE_MULTIMEDIA
    return !QMediaDevices::audioOutputs().isEmpty();
#else
    return false;
#endif
}

bool MidiPreview::play(const QString &file)
{
    stop();
    told_ = false;
    // A missing file returns false silently; only a computer that cannot play leads to the
    // message.
    if (file.isEmpty() || !QFileInfo(file).isFile())
        return false;
    if (!hasAudioOutput()) {
        cannotPlay();
        return false;
    }
#ifdef MARENTIX_HAVE_MULTIMEDIA
    if (!player_) {
        player_ = new QMediaPlayer(this);
        output_ = new QAudioOutput(this);
        player_->setAudioOutput(output_);
        // A back end without a MIDI synthesiser says so while loading.
        connect(player_, &QMediaPlayer::errorOccurred, this, [this] { cannotPlay(); });
        connect(player_, &QMediaPlayer::mediaStatusChanged, this, [this](QMediaPlayer::MediaStatus status) {
            if (status == QMediaPlayer::InvalidMedia)
                cannotPlay();
        });
    }
    player_->setSource(QUrl::fromLocalFile(file));
    player_->play();
    return true;
#else
    return false;
#endif
}

void MidiPreview::stop()
{
#ifdef MARENTIX_HAVE_MULTIMEDIA
    if (player_)
        player_->stop();
#endif
}

bool MidiPreview::isPlaying() const
{
#ifdef MARENTIX_HAVE_MULTIMEDIA
    return player_ && player_->playbackState() == QMediaPlayer::PlayingState;
#else
    return false;
#endif
}

void MidiPreview::cannotPlay()
{
    if (told_)
        return;
    // Set before stopping and opening the box, because one bad file can raise both the error and
    // the invalid-media signal; the second then returns at once.
    told_ = true;
    stop();
    Prompts::MsgBox(Txt(961), Prompts::Buttons::Ok, Prompts::Icon::Critical, Modulo1::AppName());
}
