/*
 * Keeps a tree of nodes in memory in which each folder owns its children and each child points
 * back to its parent. Loading empties the tree and fills it recursively from disk or from
 * compiled-in resources, after which callers look nodes up by path and pass the pointers to the
 * add, move and remove calls. Name lookups go through one case-blind search, and changes to the
 * tree stamp the folders they touch from a clock that can be fixed.
 */
#include "phonesim/phone_file_system.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>

// Stays outside the namespace because Q_INIT_RESOURCE declares a function that must resolve at
// global scope. The call is needed when the resources sit in a static library, where the linker
// may otherwise drop their registration; repeating it is harmless.
static void initPhonesimFileSystems()
{
    Q_INIT_RESOURCE(phonesim_filesystems);
}

namespace PhoneSim {

namespace {
// Keeps an empty folder in the source tree; not part of the phone's files.
constexpr char FolderMarker[] = ".folder";
} // namespace

PhoneFileSystem::Node *PhoneFileSystem::Node::child(const QString &wanted) const
{
    for (const auto &c : children) {
        if (c->name.compare(wanted, Qt::CaseInsensitive) == 0)
            return c.get();
    }
    return nullptr;
}

// Recursive: a folder holding files of 10 and 20 bytes gives 30, since names and folders
// themselves count nothing.
qint64 PhoneFileSystem::Node::size() const
{
    if (!folder)
        return data.size();
    qint64 total = 0;
    for (const auto &c : children)
        total += c->size();
    return total;
}

PhoneFileSystem::PhoneFileSystem()
{
    // A node starts as a file, and without this find() would stop at the root and nothing could be
    // added to it.
    top.folder = true;
}

// Node pointers obtained earlier dangle after this call. On failure the top-level entries read so
// far remain.
bool PhoneFileSystem::load(const QString &folder, const QDateTime &stamp)
{
    top.children.clear();
    nextStamp = stamp;
    top.created = top.modified = stamp;
    return loadInto(&top, folder);
}

bool PhoneFileSystem::loadBuiltIn(const QString &name, const QDateTime &stamp)
{
    initPhonesimFileSystems();
    // Resource paths are case-sensitive, so the name is lowered to match the folder.
    return load(QStringLiteral(":/phonesim/filesystems/") + name.toLower(), stamp);
}

QStringList PhoneFileSystem::builtInNames()
{
    initPhonesimFileSystems();
    return QDir(QStringLiteral(":/phonesim/filesystems")).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
}

bool PhoneFileSystem::loadInto(Node *into, const QString &folder)
{
    QDir dir(folder);
    if (!dir.exists())
        return false;
    const QFileInfoList infos = dir.entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden,
                                                  QDir::DirsFirst | QDir::Name | QDir::IgnoreCase);
    for (const QFileInfo &info : infos) {
        if (info.fileName() == QLatin1String(FolderMarker))
            continue;
        auto node = std::make_unique<Node>();
        node->name = info.fileName();
        node->folder = info.isDir();
        node->parent = into;
        node->created = node->modified = nextStamp;
        // Advances before the recursion, so a folder is older than its content: from 12:00, folder
        // A gets 12:00, A/x 12:01 and the next entry 12:02.
        nextStamp = nextStamp.addSecs(60);
        if (node->folder) {
            if (!loadInto(node.get(), info.filePath()))
                return false;
        } else {
            QFile file(info.filePath());
            if (!file.open(QIODevice::ReadOnly))
                return false;
            node->data = file.readAll();
        }
        into->children.push_back(std::move(node));
    }
    return true;
}

// An empty path gives the root.
PhoneFileSystem::Node *PhoneFileSystem::find(const QStringList &path)
{
    Node *node = &top;
    for (const QString &name : path) {
        if (!node->folder)
            return nullptr;
        node = node->child(name);
        if (!node)
            return nullptr;
    }
    return node;
}

QStringList PhoneFileSystem::pathOf(const Node *node)
{
    QStringList path;
    // The root has no parent, so its name is left out and its own path is empty.
    for (; node && node->parent; node = node->parent)
        path.prepend(node->name);
    return path;
}

PhoneFileSystem::Node *PhoneFileSystem::addFolder(Node *parent, const QString &name)
{
    if (!parent || !parent->folder || parent->child(name))
        return nullptr;
    auto node = std::make_unique<Node>();
    node->name = name;
    node->folder = true;
    node->parent = parent;
    node->created = node->modified = now();
    parent->modified = node->modified;
    parent->children.push_back(std::move(node));
    // Stays valid while siblings come and go, because the vector moves the owning pointers and not
    // the nodes.
    return parent->children.back().get();
}

PhoneFileSystem::Node *PhoneFileSystem::addFile(Node *parent, const QString &name, const QByteArray &data)
{
    if (!parent || !parent->folder || parent->child(name))
        return nullptr;
    auto node = std::make_unique<Node>();
    node->name = name;
    node->data = data;
    node->parent = parent;
    node->created = node->modified = now();
    parent->modified = node->modified;
    parent->children.push_back(std::move(node));
    return parent->children.back().get();
}

// Destroys the whole subtree, so pointers into it dangle afterwards.
void PhoneFileSystem::remove(Node *node)
{
    if (!node || !node->parent)
        return;
    Node *parent = node->parent;
    auto &siblings = parent->children;
    siblings.erase(std::remove_if(siblings.begin(), siblings.end(), [node](const auto &c) { return c.get() == node; }),
                   siblings.end());
    parent->modified = now();
}

bool PhoneFileSystem::move(Node *node, Node *parent, const QString &name)
{
    if (!node || !node->parent || !parent || !parent->folder)
        return false;
    const Node *existing = parent->child(name);
    // Finding the node itself is allowed, so "logo.bmp" can become "Logo.bmp" in place.
    if (existing && existing != node)
        return false;
    // A folder moved below itself would form a cycle cut off from the root.
    for (const Node *p = parent; p; p = p->parent) {
        if (p == node)
            return false; // into itself
    }
    auto &siblings = node->parent->children;
    const auto it = std::find_if(siblings.begin(), siblings.end(), [node](const auto &c) { return c.get() == node; });
    // Ownership is taken out first, as erasing the slot would otherwise destroy the node.
    std::unique_ptr<Node> owned = std::move(*it);
    siblings.erase(it);
    // Must precede the new parent assignment, while node->parent still names the old folder.
    node->parent->modified = now();
    owned->name = name;
    owned->parent = parent;
    owned->modified = now();
    // The node goes to the end of the list, even on a plain rename.
    parent->children.push_back(std::move(owned));
    parent->modified = now();
    return true;
}

// Empty parts are skipped, so "/Data//a" equals "Data/a". A folder and an empty file also give
// empty bytes.
QByteArray PhoneFileSystem::fileData(const QString &path)
{
    const Node *node = find(path.split(u'/', Qt::SkipEmptyParts));
    return node && !node->folder ? node->data : QByteArray();
}

QStringList PhoneFileSystem::entries(const QString &folderPath)
{
    QStringList names;
    const Node *node = find(folderPath.split(u'/', Qt::SkipEmptyParts));
    if (!node || !node->folder)
        return names;
    for (const auto &c : node->children)
        names.append(c->folder ? c->name + u'/' : c->name);
    return names;
}

QDateTime PhoneFileSystem::now() const
{
    // An unset or invalid fixed time falls back to the system clock.
    return fixedNow.isValid() ? fixedNow : QDateTime::currentDateTime();
}

} // namespace PhoneSim
