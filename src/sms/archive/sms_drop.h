#pragma once
// SMS rows of the main list dropped on a folder of the navigation tree:
// messages of the phone's folders are copied into a disk-archive folder,
// archived messages are moved into another disk-archive folder, and
// archived messages are written into the phone's memories.

#include <QList>
#include <QString>

#include <functional>

namespace SmsDrop {

// Whether the rows of a drag come from a disk-archive list: the key of the
// node they were listed under holds a "\" or ends in "ARC".
bool FromArchive(const QString &sourceKey);

// Whether a drag over node `key`/`tag` is refused: over a phone-side
// archive node, a node that is no SMS folder (its Tag does not begin with
// "SMS_"), the folder the rows come from, and the disk archive's root for
// archived rows. The phone's folders (Tag "SMS_SIM") and the archive's
// folders take the drop, the root the phone's rows.
bool Refused(const QString &key, const QString &tag, const QString &sourceKey);

enum class Result {
    Ignored,  // dropped where no node lies: nothing happens
    Done,     // every row handled: the sound, the source page shown again
    Failed,   // stopped at the first row that failed ("Error"); the rows before it keep their result
};

// Drops the rows `numbers` (first-column numbers, in row order) listed
// under `sourceKey` on the node `key`/`tag` (both empty: no node).
// `between` runs after each row that did not fail (the window lets its
// events through there).
Result Drop(const QString &sourceKey, const QList<int> &numbers, const QString &key, const QString &tag,
            const std::function<void()> &between = {});

} // namespace SmsDrop
