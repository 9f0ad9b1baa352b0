/*
 * Holds one program-wide player pointer, not owned, so an installed player must outlive its use.
 * While it is null, current() falls back to a static player that does nothing, so callers need no
 * null check.
 */
#include "platform/sound.h"

#include "platform/app_paths.h"

#include <QFile>
#include <QFileInfo>

namespace Sound {

namespace {

class SilentPlayer : public Player
{
public:
    void play(const QString &) override {}
    void beep() override {}
};

SilentPlayer silent;
Player *installed = nullptr;

} // namespace

Player &current() { return installed ? *installed : silent; }

void install(Player *player) { installed = player; }

void InstallSoundFiles()
{
    for (const QString &name : {OkWav, SmsWav}) {
        const QString target = AppPaths::programFile(name);
        if (QFileInfo::exists(target))
            continue;
        // A file copied out of Qt's resources is read-only, so the owner's write permission is
        // added.
        if (QFile::copy(QStringLiteral(":/sounds/") + name, target))
            QFile::setPermissions(target, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup
                                              | QFileDevice::ReadOther);
    }
}

} // namespace Sound
