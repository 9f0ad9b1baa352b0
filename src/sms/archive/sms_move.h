#pragma once
// Moving messages of the phone's memories into an archive: each message is
// copied into the archive's default folder for its status, read back from
// the archive, and only then deleted on the phone, a long message with all
// of its parts. A message whose copy fails or does not read back stays on
// the phone; one whose deletion fails stays on the phone and is in the
// archive too. The user is asked first and told of each failure.

#include <QList>

namespace SmsMove {

enum class Target { DiskArchive, PhoneArchive };

// Loads the target archive when it is not loaded (the disk archive after
// converting an old single-file archive; the phone-side one over OBEX).
void LoadTarget(Target target);

enum class Outcome {
    Declined,   // the user said No (or nothing was chosen): nothing moved, no redisplay
    Stopped,    // one message that could not be moved: no redisplay
    Done,       // the list is to be shown again
};

// Moves the messages at the SmsTable slots `phoneSlots` (the selected rows, in
// list order). One slot asks about that message with its whole text and
// reports a failure without a slot number; several ask about their count
// and report each failure with its slot in brackets, the others still
// moved. The status counts are counted again from the table afterwards.
// The success sound plays only when every message moved.
Outcome Move(const QList<int> &phoneSlots, Target target);

} // namespace SmsMove
