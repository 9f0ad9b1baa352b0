/*
 * Finds the type name and picture for a file or folder from the MIME database and the icon theme,
 * with drawn or style pictures where the theme has none. byExtension_ remembers the type found for
 * an extension, and images_ holds pictures under the type's name. FileInfo or FolderInfo has to
 * run before Icon, which only looks in images_. ResetImageLists drops the pictures alone, and the
 * next info call for a type loads its picture again.
 */
#include "shell_icons.h"

#include "cache_names.h"

#include <QApplication>
#include <QMimeDatabase>
#include <QPainter>
#include <QPixmap>
#include <QStyle>

namespace {

// A file picture with a band in the colour of its kind, for desktops whose
// icon theme has no picture of that kind.
QIcon builtInFileIcon(const QString &mimeName)
{
    const QIcon base = QApplication::style()->standardIcon(QStyle::SP_FileIcon);
    QColor band;
    if (mimeName.startsWith(u"image/"))
        band = QColor(46, 139, 87);
    else if (mimeName.startsWith(u"audio/"))
        band = QColor(230, 126, 34);
    else if (mimeName.startsWith(u"video/"))
        band = QColor(142, 68, 173);
    else if (mimeName.startsWith(u"text/"))
        band = QColor(41, 128, 185);
    else if (mimeName == u"application/octet-stream")
        return base;
    else
        band = QColor(127, 140, 141);
    QIcon icon;
    for (const int size : {16, 32}) {
        QPixmap pixmap = base.pixmap(size, size);
        // A painter cannot work on a null pixmap, so a size the style cannot supply is left out.
        if (pixmap.isNull())
            continue;
        QPainter painter(&pixmap);
        // At size 16 the band is 3 high and 10 wide, from x 3, y 11; at 32 it is 6 high and 20
        // wide, from x 6, y 22.
        const int h = qMax(3, size / 5);
        painter.fillRect(QRect(size / 5, size - h - size / 8, size - 2 * (size / 5), h), band);
        painter.end();
        icon.addPixmap(pixmap);
    }
    return icon.isNull() ? base : icon;
}

} // namespace

ShellFileInfo ShellIcons::FileInfo(const QString &name)
{
    // Lower case lets "JPG" and "jpg" share one cache entry.
    const QString extension = CacheNames::ExtensionOf(name).toLower();
    const auto known = byExtension_.constFind(extension);
    if (known != byExtension_.constEnd()) {
        // Called for its effect on images_: ResetImageLists may have dropped the picture while the
        // type stayed known.
        iconForKey(known->info.iconKey, known->iconName, known->genericIconName);
        return known->info;
    }
    static const QMimeDatabase database;
    // Asked with a stand-in name, so that a name such as "x.desktop" or one
    // with odd characters says nothing but its extension.
    const QMimeType type = database.mimeTypeForFile(extension.isEmpty() ? QStringLiteral("file")
                                                                        : QStringLiteral("file.") + extension,
                                                    QMimeDatabase::MatchExtension);
    ShellFileInfo info;
    // The type's name is the key, so extensions of one type, such as "jpg" and "jpeg", share a
    // picture.
    info.iconKey = type.name();
    info.typeName = type.comment().trimmed();
    iconForKey(info.iconKey, type.iconName(), type.genericIconName());
    byExtension_.insert(extension, {info, type.iconName(), type.genericIconName()});
    return info;
}

ShellFileInfo ShellIcons::FolderInfo()
{
    static const QMimeDatabase database;
    ShellFileInfo info;
    info.iconKey = QStringLiteral("inode/directory");
    info.typeName = database.mimeTypeForName(info.iconKey).comment().trimmed();
    if (!images_.contains(info.iconKey)) {
        QIcon closed, open;
        if (!LoadFolderIcons(closed, open))
            DefaultFolderIcons(closed, open);
        images_.insert(info.iconKey, closed);
    }
    return info;
}

QIcon ShellIcons::Icon(const QString &key) const
{
    // A key not loaded yet gives a null icon.
    return images_.value(key);
}

void ShellIcons::ResetImageLists()
{
    images_.clear();
}

QIcon ShellIcons::iconForKey(const QString &key, const QString &iconName, const QString &genericIconName)
{
    const auto found = images_.constFind(key);
    if (found != images_.constEnd())
        return *found;
    QIcon icon;
    if (!iconName.isEmpty())
        icon = QIcon::fromTheme(iconName);
    if (icon.isNull() && !genericIconName.isEmpty())
        icon = QIcon::fromTheme(genericIconName);
    if (icon.isNull())
        icon = builtInFileIcon(key);
    // A drawn picture is stored as well, so the theme is not searched again for this type until
    // the next reset.
    images_.insert(key, icon);
    return icon;
}

bool ShellIcons::LoadFolderIcons(QIcon &closed, QIcon &open)
{
    closed = QIcon::fromTheme(QStringLiteral("folder"));
    open = QIcon::fromTheme(QStringLiteral("folder-open"));
    // Only a missing closed folder counts as failure; a missing open one is replaced by the closed
    // one.
    if (open.isNull())
        open = closed;
    return !closed.isNull();
}

void ShellIcons::DefaultFolderIcons(QIcon &closed, QIcon &open)
{
    closed = QApplication::style()->standardIcon(QStyle::SP_DirClosedIcon);
    open = QApplication::style()->standardIcon(QStyle::SP_DirOpenIcon);
}
