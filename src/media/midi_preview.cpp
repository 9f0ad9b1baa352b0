/*
 * Copies a MIDI file into a private folder and opens the copy on the desktop, telling the user of
 * a failure once the file is known to exist.
 */
#include "media/midi_preview.h"

#include "core/desktop_services.h"
#include "core/model_tables.h"
#include "core/string_table.h"
#include "platform/app_paths.h"
#include "platform/user_prompts.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace MidiPreview {

namespace {

void tell(const QString &text)
{
    Prompts::MsgBox(text, Prompts::Buttons::Ok, Prompts::Icon::Critical, Modulo1::AppName());
}

} // namespace

QString copyFolder()
{
    const QString scratch = AppPaths::scratchFolder();
    return scratch.isEmpty() ? QString() : scratch + QStringLiteral("/listen");
}

bool open(const QString &file)
{
    const QFileInfo original(file);
    if (file.isEmpty() || !original.isFile())
        return false;
    const QString folder = copyFolder();
    const QString copy = QDir(folder).filePath(original.fileName());
    // The copy before, which the player may still hold, gives way.
    QFile::remove(copy);
    const QFileDevice::Permissions ownerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
    // The folder needs its execute bit to be entered, and QFile::copy() never overwrites, so an
    // older copy that could not be removed ends here too.
    if (folder.isEmpty() || !QDir().mkpath(folder)
        || !QFile::setPermissions(folder, ownerOnly | QFileDevice::ExeOwner) || !QFile::copy(file, copy)) {
        tell(Txt(936).arg(original.fileName()));
        return false;
    }
    // The copy takes over the original's permissions, so a read-only file would otherwise give a
    // read-only copy.
    QFile::setPermissions(copy, ownerOnly);
    if (!Modulo1::OpenLocalFile(copy)) {
        tell(Txt(937));
        return false;
    }
    return true;
}

} // namespace MidiPreview
