#include "shell/archive_tree_nodes.h"

#include "sms/archive/archive_paths.h"
#include "sms/archive/disk_archive_folders.h"

#include <QDir>

namespace Modulo1 {

namespace {

void fillArchiveLevel(const QString &folder, const QString &relativeKey, const QString &parentKey,
                      NavNodeList &nodes, const std::function<QString(int)> &text)
{
    // The same listing as the archive's reader, so the tree shows the
    // folders whose messages are loaded.
    QStringList names;
    ListSubfolders(folder, QStringLiteral("*.*"), AttrDirectory, names);
    for (const QString &name : names) {
        // A folder whose name cannot be a key level is not read (the
        // archive's loader lists it): no node either.
        if (!IsArchiveLevelName(name))
            continue;
        NavNode node;
        node.key = relativeKey + u'\\' + name;
        node.parent = parentKey;
        if (name == u"in") {
            node.caption = text(42);
            node.image = 70;
        } else if (name == u"out") {
            node.caption = text(43);
            node.image = 72;
        } else {
            node.caption = name;
            node.image = 68;
        }
        node.selectedImage = node.image + 1;
        node.expandedImage = node.image + 1;
        node.tag = QStringLiteral("SMS_ARC");
        if (!nodes.add(node))
            continue;  // a key that is already there: skip this folder
        fillArchiveLevel(folder + u'/' + name, node.key, node.key, nodes, text);
    }
}

void fillFlexLevel(const QString &folder, const QString &parentKey, NavNodeList &nodes,
                   const PhoneFolderLister &list, int depthLeft)
{
    if (depthLeft <= 0)
        return;
    const QStringList names = list(folder);
    for (const QString &name : names) {
        if (name.isEmpty())
            continue;
        NavNode node;
        node.key = folder + u'/' + name;
        node.parent = parentKey;
        node.caption = name;
        node.image = 95;
        node.selectedImage = 96;
        node.expandedImage = 96;
        node.tag = QStringLiteral("SMS_MMC");
        if (!nodes.add(node))
            continue;
        fillFlexLevel(node.key, node.key, nodes, list, depthLeft - 1);
    }
}

} // namespace

void FillArchiveTree(const QString &folder, NavNodeList &nodes, const QString &arcDir,
                     const std::function<QString(int)> &text)
{
    if (folder.isEmpty() || !QDir(folder).exists())
        return;
    // The key of a folder is its path after the archive folder.
    const QString root = QDir::cleanPath(arcDir);
    const QString here = QDir::cleanPath(folder);
    QString relative;
    if (here.startsWith(root))
        relative = here.mid(root.size());
    relative.replace(u'/', u'\\');
    fillArchiveLevel(folder, relative, nodes.lastKey(), nodes, text);
}

void FillFlexTree(const QString &folder, NavNodeList &nodes, const PhoneFolderLister &list, int maxDepth)
{
    if (!list)
        return;
    fillFlexLevel(folder, nodes.lastKey(), nodes, list, maxDepth);
}

} // namespace Modulo1
