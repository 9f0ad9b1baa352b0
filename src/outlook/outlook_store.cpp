/*
 * Finds the desktop folder of each kind, lists its item files and reads or adds single ones. The
 * path comes from the settings or a default, and openPath checks it before it fills an
 * OutlookFolder. The names are listed and sorted once, at opening, and items are then addressed by
 * their number in that list, starting at 1. A file added later gets no number until the folder is
 * opened again.
 */
#include "outlook/outlook_store.h"

#include "core/file_services.h"
#include "core/model_tables.h"
#include "outlook/passed_over_reasons.h"
#include "platform/settings_store.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QStringDecoder>

#include <algorithm>

namespace OutlookFolders {

namespace {
const QString &keyOf(OutlookFolderKind kind)
{
    return kind == OutlookFolderKind::Contacts ? ContactsKey : CalendarKey;
}
} // namespace

QString defaultFolderOf(OutlookFolderKind kind)
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation)
        + (kind == OutlookFolderKind::Contacts ? QStringLiteral("/Marentix/contacts")
                                               : QStringLiteral("/Marentix/calendar"));
}

// A setting that is empty or only blanks counts as not set, so setFolder with an empty path brings
// the default back.
QString folderOf(OutlookFolderKind kind)
{
    const QString set = SettingsStore::GetSetting(FamilyAppName, Section, keyOf(kind)).trimmed();
    return set.isEmpty() ? defaultFolderOf(kind) : set;
}

void setFolder(OutlookFolderKind kind, const QString &path)
{
    SettingsStore::SaveSetting(FamilyAppName, Section, keyOf(kind), path.trimmed());
}

} // namespace OutlookFolders

std::optional<OutlookFolder> OutlookFolder::open(OutlookFolderKind kind)
{
    return openPath(kind, OutlookFolders::folderOf(kind), false);
}

std::optional<OutlookFolder> OutlookFolder::openForAdding(OutlookFolderKind kind)
{
    return openPath(kind, OutlookFolders::folderOf(kind), true);
}

std::optional<OutlookFolder> OutlookFolder::openPath(OutlookFolderKind kind, const QString &path, bool make)
{
    if (path.isEmpty())
        return std::nullopt;
    // Missing parent folders are made too. A path that exists as a plain file is not touched here
    // and fails the isDir test below.
    if (make && !QFileInfo(path).exists() && !QDir().mkpath(path))
        return std::nullopt;
    const QFileInfo info(path);
    // On Unix a directory needs the execute permission for its files to be reached; read
    // permission alone gives only their names.
    if (!info.isDir() || !info.isReadable() || !info.isExecutable())
        return std::nullopt;
    OutlookFolder folder;
    // Set before extension() is called, which chooses the file ending by it.
    folder.kind_ = kind;
    folder.path_ = info.absoluteFilePath();
    const QString ext = folder.extension();
    // On Unix, System also lists entries such as broken links and pipes, so they keep a number and
    // readItem can report them.
    const QFileInfoList entries = QDir(folder.path_).entryInfoList(QDir::Files | QDir::Hidden | QDir::System);
    for (const QFileInfo &entry : entries) {
        const QString name = entry.fileName();
        if (name.startsWith(u'.') || !name.endsWith(ext, Qt::CaseInsensitive))
            continue;
        folder.files_.append(name);
    }
    // Byte order of the names, the same whatever the locale.
    std::sort(folder.files_.begin(), folder.files_.end(),
              [](const QString &a, const QString &b) { return a.toUtf8() < b.toUtf8(); });
    return folder;
}

QString OutlookFolder::extension() const
{
    return kind_ == OutlookFolderKind::Contacts ? QStringLiteral(".vcf") : QStringLiteral(".ics");
}

// A number outside 1 to Count() gives an empty path, which readItem takes as no such item.
QString OutlookFolder::itemPath(int i) const
{
    if (i < 1 || i > Count())
        return QString();
    return path_ + u'/' + files_.at(i - 1);
}

std::optional<QString> OutlookFolder::readItem(int i, QString *error) const
{
    auto fail = [error](const QString &why) {
        if (error)
            *error = why;
        return std::nullopt;
    };
    const QString file = itemPath(i);
    if (file.isEmpty())
        return fail(PassedOverReasons::of(PassedOverReasons::File::NoSuchItem));
    const Modulo1::FileContent content = Modulo1::ReadFileWhole(file, MaxItemBytes);
    if (content.problem == Modulo1::ReadProblem::Missing)
        return fail(PassedOverReasons::of(PassedOverReasons::File::NotARegularFile));
    if (content.problem == Modulo1::ReadProblem::TooLarge)
        return fail(PassedOverReasons::of(PassedOverReasons::File::LongerThan).arg(MaxItemBytes));
    // Comes after the two problems that have a reason of their own and takes whatever else failed.
    if (!content.ok())
        return fail(PassedOverReasons::of(PassedOverReasons::File::CannotBeRead));
    const QByteArray &bytes = content.bytes;
    QStringDecoder utf8(QStringDecoder::Utf8);
    QString text = utf8.decode(bytes);
    // Text in another encoding is refused, not read with replacement characters: a Latin-1 "é"
    // before a plain letter is no valid UTF-8.
    if (utf8.hasError())
        return fail(PassedOverReasons::of(PassedOverReasons::File::NotUtf8));
    // A zero character is valid UTF-8, so the decoder lets it through and it needs this test.
    if (text.contains(QChar(0)))
        return fail(PassedOverReasons::of(PassedOverReasons::File::NotText));
    return text;
}

// The uid becomes the file name as it stands, with the ending of the folder's kind. On success
// `error` is left unchanged.
bool OutlookFolder::addItem(const QString &uid, const QString &text, QString *error)
{
    auto fail = [error](const QString &why) {
        if (error)
            *error = why;
        return false;
    };
    const QString file = path_ + u'/' + uid + extension();
    // Keeps an item already stored under this uid from being overwritten; adding never updates.
    if (QFileInfo::exists(file))
        return fail(QStringLiteral("a file of that name exists"));
    QString why;
    if (!Modulo1::WriteFileWhole(file, text.toUtf8(), Modulo1::FileAccess::Usual, &why))
        return fail(why);
    return true;
}
