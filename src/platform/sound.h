#pragma once
// The sound cues. Module code asks for a sound through this interface; the
// program installs the window-side player at start (QSoundEffect when there
// is an audio device, else the system beep), tests install a recorder.
// Playing never blocks and never reports an error.

#include <QString>

namespace Sound {

// The program's own sound files, in the program folder: a command done,
// and a new message arrived.
inline const QString OkWav = QStringLiteral("ok.wav");
inline const QString SmsWav = QStringLiteral("sms.wav");

class Player
{
public:
    virtual ~Player() = default;
    // Starts playing a WAV file and returns at once.
    virtual void play(const QString &wavPath) = 0;
    // The system beep.
    virtual void beep() = 0;
};

// The player in use; until one is installed, a silent one.
Player &current();
// Installs `player` (not owned); nullptr returns to the silent one.
void install(Player *player);

// Copies the program's own sound files (OkWav, SmsWav) into the
// program folder where they are missing; files already there are kept, so
// a user may replace them. The start-up calls it once.
void InstallSoundFiles();

} // namespace Sound
