#pragma once
// What a synchronisation run did, for its window to report: how many
// entries it copied, how many it could not write, whether the desktop
// folder could not be opened at all, or whether it stopped on the
// capacity check (the message is shown by then; the window stays open).

#include <QList>
#include <QString>

struct SyncOutcome
{
    // PlacesUnknown: the phone did not say which of its places are free
    // (silent, the link lost, Cancel): nothing was changed, and the user told.
    enum Kind { Done, NoRoom, FolderUnavailable, PlacesUnknown } kind = Done;
    int copied = 0;
    int failed = 0;
    QString folder;
    // What of the entries written the desktop items have no place for, for
    // the user (files/fields_not_written.h); empty for nothing.
    QString notWritten;
};

namespace SyncMessages {

// The capacity message: `head`, CR LF, the excess, `tail` (texts 200/202/203
// and 201/204), information icon, the model's title.
void showNoRoom(int headKey, int excess, int tailKey);
// Text 658 "Done", information icon, the model's title; with what of the
// entries written the desktop has no place for after it, if anything,
// and the warning icon.
void showDone(const QString &notWritten = QString());
// The failures of a run towards the desktop folder, as `outcome` tells
// them: the folder that could not be opened, or the count of entries not
// written (critical icon), with what of those written the desktop has no
// place for. Returns false when there was nothing to report.
bool showFailures(const SyncOutcome &outcome);
// The number of ticks in `ticks` from index 1 on (index 0 is never an entry).
int tickCount(const QList<bool> &ticks);

} // namespace SyncMessages
