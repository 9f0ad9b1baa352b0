#pragma once
// The archive folder nodes of the navigation tree: one node per folder of
// the SMS archive on disk, and one per folder of the SMS archive on the
// phone's file system.

#include "shell/nav_nodes.h"

namespace Modulo1 {

// Adds a node for every sub-folder of `folder` (a folder below `arcDir`, or
// `arcDir` itself), each under the node added last before the call, and
// recurses into each new folder right after adding its node. Keys are a
// backslash and the folder's path relative to `arcDir`, with backslashes
// between levels ("\in", "\Work\Old"); "in" shows text 42 with picture 70,
// "out" text 43 with picture 72, any other folder its own name with
// picture 68; selected and expanded pictures are one more; the tag is
// "SMS_ARC". Links to folders are not followed, so a link loop cannot
// recurse without end. A folder that cannot be listed adds nothing.
void FillArchiveTree(const QString &folder, NavNodeList &nodes, const QString &arcDir,
                     const std::function<QString(int)> &text);

// Adds a node for every sub-folder of the phone folder `folder`, as listed
// by `list`, under the node added last; keys are `folder` + "/" + name,
// captions the names, pictures 95 (96 selected and expanded), tag
// "SMS_MMC"; recurses into each new folder. `maxDepth` bounds the recursion
// so that a phone that lists a folder inside itself cannot hang the build.
void FillFlexTree(const QString &folder, NavNodeList &nodes, const PhoneFolderLister &list, int maxDepth = 16);

} // namespace Modulo1
