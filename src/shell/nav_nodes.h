#pragma once
// The navigation tree as data: which nodes exist for a model, with their
// keys, parents, captions, pictures and tags, in the order they are added.
//
// The main window renders this list into its tree control; keeping the
// node set here lets it be checked without any window.

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

// One node of the navigation tree. Pictures are indexes into the tree's
// image list (1-based, 0 = none).
struct NavNode {
    QString key;       // unique, compared exactly
    QString parent;    // empty for the root
    QString caption;
    int image = 0;
    int selectedImage = 0;  // shown while the node is selected
    int expandedImage = 0;  // shown while the node is expanded
    QString tag;       // "SMS_ARC" or "SMS_MMC" on the archive nodes

    friend bool operator==(const NavNode &, const NavNode &) = default;
};

// The tree's node collection: nodes in the order they were added, each key
// once. Adding a key that is already there, or under a parent that is not,
// is refused and leaves the list as it was.
class NavNodeList
{
public:
    bool add(const NavNode &node);
    const NavNode *find(const QString &key) const;
    bool contains(const QString &key) const { return index_.contains(key); }
    // The key of the node added last (empty when there is none).
    QString lastKey() const { return nodes_.isEmpty() ? QString() : nodes_.constLast().key; }
    const QList<NavNode> &nodes() const { return nodes_; }
    QStringList keys() const;
    qsizetype size() const { return nodes_.size(); }
    void clear();

private:
    QList<NavNode> nodes_;
    QHash<QString, qsizetype> index_;
};

// What a caller group shows in the tree: its current name and pictures, and
// the phonebook view code of its page (31 to 39).
struct CallerGroupNode {
    QString name;
    int image = 0;
    int selectedImage = 0;
    int code = 0;
};

// Lists the sub-folders of a phone folder (names only, in listing order).
using PhoneFolderLister = std::function<QStringList(const QString &folder)>;

// Everything the tree build reads.
struct NavTreeInputs {
    quint8 model = 0;                // PhoneModel
    bool connected = false;          // the link is up
    bool flexArchiveLoaded = false;  // the phone-side SMS archive is in memory
    QString smsArcDir;               // folder of the disk archive
    QString smsArchiveFolder;        // the archive folder on the phone ("SMS ARCHIVE")
    // The caller groups 0 to 8; when empty, no group nodes can be made.
    QList<CallerGroupNode> callerGroups;
    // Lists phone folders; when empty, no phone-side folder nodes are made.
    PhoneFolderLister listPhoneFolders;
    // Text K of the string table in the language in use.
    std::function<QString(int key)> text;
};

namespace Shell {

// Builds the node set for the inputs, in the order the nodes are added.
// `detailPanePressed` is set when the address-book node was added (the
// contact-detail toggle goes down with it).
NavNodeList buildNavTree(const NavTreeInputs &in, bool *detailPanePressed = nullptr);

} // namespace Shell
