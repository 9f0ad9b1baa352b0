#pragma once
// Listening to a MIDI file on the computer (the melody manager's preview),
// through Qt Multimedia. Where the computer cannot play it (no audio
// output, or no MIDI synthesiser behind the media back end) the user gets a
// clear message (text 961) instead of silence.

#include <QObject>
#include <QString>

class QAudioOutput;
class QMediaPlayer;

class MidiPreview : public QObject
{
    Q_OBJECT

public:
    explicit MidiPreview(QObject *parent = nullptr);
    ~MidiPreview() override;

    // Starts playing `file`, stopping what played before. False, after the
    // message, when it cannot be played here; a back end that finds out
    // only while loading shows the message then.
    bool play(const QString &file);
    void stop();
    bool isPlaying() const;

    // True when the computer has an audio output to play on.
    static bool hasAudioOutput();

private:
    void cannotPlay();

    QMediaPlayer *player_ = nullptr;
    QAudioOutput *output_ = nullptr;
    bool told_ = false; // the message of the current file was shown
};
