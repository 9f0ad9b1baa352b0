#pragma once
// Icons and type names of the list rows and the tree, as the desktop shows
// files of each kind. A file's kind comes from its name alone (its
// extension, through the shared MIME database), so no file is needed to
// ask about it; the icon comes from the desktop's icon theme, or, where the
// theme has none, from pictures of our own, one per kind. Icons are kept
// in image lists by key (the MIME type's name), one picture per key.

#include <QHash>
#include <QIcon>
#include <QString>

struct ShellFileInfo {
    QString iconKey;  // empty: no icon
    QString typeName; // the kind's description ("JPEG image"); may be empty
};

class ShellIcons
{
public:
    // Icon and type name of a file called `name`.
    ShellFileInfo FileInfo(const QString &name);
    // Icon and type name of a folder.
    ShellFileInfo FolderInfo();
    // The picture under `key` in the image list; a null icon when none.
    QIcon Icon(const QString &key) const;
    bool HasImageKey(const QString &key) const { return images_.contains(key); }
    // Drops every picture (the icons of the previous folder shown).
    void ResetImageLists();

    // The closed and open folder icons of the desktop's theme; false when
    // the theme has none (the tree then uses the built-in pictures).
    static bool LoadFolderIcons(QIcon &closed, QIcon &open);
    // The built-in folder pictures.
    static void DefaultFolderIcons(QIcon &closed, QIcon &open);

private:
    QIcon iconForKey(const QString &key, const QString &iconName, const QString &genericIconName);

    struct Kind {
        ShellFileInfo info;
        QString iconName;
        QString genericIconName;
    };
    QHash<QString, QIcon> images_;
    QHash<QString, Kind> byExtension_; // lower-case extension to its kind
};
