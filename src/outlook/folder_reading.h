#pragma once
// Reading every item of a desktop folder, in the folder's order, with a
// progress report before each item. A file that cannot be read or holds no
// item of the folder's kind is passed over, listed in `skipped` and noted
// in the debug log; the file itself is left as it is.

#include "outlook/outlook_items.h"
#include "outlook/outlook_store.h"

#include <QList>

#include <functional>

namespace FolderReading {

// Called with (item number, item count) before each item is read; the
// windows move their progress bar and let window events run.
using Progress = std::function<void(int value, int maximum)>;

QList<OutlookContact> contacts(const OutlookFolder &folder, const Progress &progress, QList<SkippedItem> &skipped);
QList<OutlookAppointment> appointments(const OutlookFolder &folder, const Progress &progress,
                                       QList<SkippedItem> &skipped);

} // namespace FolderReading
