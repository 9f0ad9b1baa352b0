#pragma once
// Reading every item of a desktop folder, in the folder's order, with a
// progress report before each file. A file that cannot be read or holds no
// item of the folder's kind is passed over, listed in `skipped` and noted
// in the debug log; the file itself is left as it is. A contacts file gives
// a contact for each of its cards, and what of them was not taken is
// listed in `skipped` too (`partly`).

#include "outlook/calendar_file_reader.h"
#include "outlook/outlook_items.h"
#include "outlook/outlook_store.h"
#include "outlook/sync_outcome.h"

#include <QList>
#include <QStringList>

#include <functional>

namespace FolderReading {

// Called with (item number, item count) before each item is read; the
// windows move their progress bar and let window events run.
using Progress = std::function<void(int value, int maximum)>;

// The folder of `kind` to read, and its path in `folderPath` (also when it
// cannot be opened).
std::optional<OutlookFolder> openToRead(OutlookFolderKind kind, QString &folderPath);

// A run towards the desktop: the folder of `kind` opened (made when
// missing; FolderUnavailable when it cannot be), then every index from
// `first` to `last` that `ticked` names added with `add`, each counted as
// copied or failed; `progress` gets (entries done, entries ticked) after
// every index.
SyncOutcome addTicked(OutlookFolderKind kind, int first, int last, const std::function<bool(int)> &ticked,
                      const std::function<bool(int, OutlookFolder &)> &add, const Progress &progress);

// Every contact of every file; what of a contact its reader or `notKept`
// (what the phone keeps not of it) names is told with its file.
QList<OutlookContact> contacts(const OutlookFolder &folder, const Progress &progress, QList<SkippedItem> &skipped,
                               const std::function<QStringList(const OutlookContact &)> &notKept = {});
// Every appointment of every file, the occurrences of a series that ends
// counted as `counting` says (CalendarFileReader).
QList<ReadAppointment> appointments(const OutlookFolder &folder, CalendarFileReader::Counting counting,
                                   const Progress &progress, QList<SkippedItem> &skipped);

} // namespace FolderReading
