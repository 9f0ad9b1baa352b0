#pragma once
// The simulated phone's file system (FlexMemory and the IrMC stores): a
// tree of folders and files in memory, loaded from a folder per model
// (filesystems/<name>/ in the library's resources, or any folder on disk;
// a file ".folder" keeps an empty folder there and is not loaded).
//
// Names are kept as given and found without regard to case, as the phones'
// file system does. Every folder and file carries its creation and
// modification time; the loaded ones get the model's date (the "fsdate"
// value of its file), a minute apart in the order they were loaded, new
// ones the time they were made. The folder "telecom" of the root (the
// IrMC stores) is kept out of the root's listing, as the phones keep it out
// of their file browser, but can be entered by name.

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

namespace PhoneSim {

class PhoneFileSystem
{
public:
    struct Node
    {
        QString name;
        bool folder = false;
        QByteArray data;
        QDateTime created;
        QDateTime modified;
        Node *parent = nullptr;
        std::vector<std::unique_ptr<Node>> children;

        Node *child(const QString &name) const; // without regard to case
        qint64 size() const;                    // a file's bytes, a folder's whole content
    };

    PhoneFileSystem();
    PhoneFileSystem(const PhoneFileSystem &) = delete;
    PhoneFileSystem &operator=(const PhoneFileSystem &) = delete;

    // The files and folders under `folder` (a path on disk or ":/..."),
    // stamped from `stamp` on. False when the folder cannot be read.
    bool load(const QString &folder, const QDateTime &stamp);
    // The built-in tree of that name (filesystems/<name> in the resources).
    bool loadBuiltIn(const QString &name, const QDateTime &stamp);
    static QStringList builtInNames();

    Node *root() { return &top; }
    const Node *root() const { return &top; }
    // The node at `path` (names from the root); nullptr when there is none.
    Node *find(const QStringList &path);
    // The path of `node` from the root.
    static QStringList pathOf(const Node *node);

    // New nodes; nullptr when `name` exists already in `parent`.
    Node *addFolder(Node *parent, const QString &name);
    Node *addFile(Node *parent, const QString &name, const QByteArray &data);
    // Removes `node` (not the root).
    void remove(Node *node);
    // Moves `node` into `parent` under `name`; false when that name exists.
    bool move(Node *node, Node *parent, const QString &name);

    // Capacity in bytes; the space used is the files' bytes.
    qint64 capacity() const { return totalBytes; }
    void setCapacity(qint64 bytes) { totalBytes = bytes; }
    qint64 used() const { return top.size(); }
    qint64 free() const { return std::max<qint64>(0, totalBytes - used()); }

    // The file's bytes at `path` ("Data/Pictures/logo.bmp"); empty when there is none.
    QByteArray fileData(const QString &path);
    // A folder's entries "name" and "name/" (folders), in order.
    QStringList entries(const QString &folderPath);

    // The moment of the next change (tests: a fixed clock when set).
    void setClock(const QDateTime &now) { fixedNow = now; }
    QDateTime now() const;

private:
    bool loadInto(Node *into, const QString &folder);

    Node top;
    qint64 totalBytes = 1024 * 1024;
    QDateTime nextStamp;
    QDateTime fixedNow;
};

} // namespace PhoneSim
