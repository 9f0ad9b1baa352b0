#pragma once
// The two SMS archives in memory: the archive on disk (DiskArchive) and the
// archive in the phone's file system (FlexArchive), one entry per message
// part, with the flags that say whether each holds its place as last read.

#include "sms/sms_record.h"

#include <QList>
#include <QString>

struct SmsArchiveEntry
{
    int Indice = 0;     // the entry's own index in its list; -1 marks it for deletion
    // Where the message's file lies: on disk the path relative to the
    // archive root, beginning with "\" ("\in\Office (1).smi"); on the phone
    // the full path with "/" ("SMS/Inbox/Office (04711).smi"). The parts of
    // a long message read from one file all carry its path.
    QString File;
    SmsRecord Sms;      // the message
};

// A growable list whose elements are numbered 1 to UBound(); new elements are
// appended at the upper end.
class SmsArchiveList
{
public:
    int UBound() const { return int(m_entries.size()); }
    // The element with that number, or nullptr outside 1..UBound().
    SmsArchiveEntry *element(int index);
    const SmsArchiveEntry *element(int index) const;
    // Appends an entry and returns its number.
    int append(const SmsArchiveEntry &entry);
    // Removes the element with that number; the later ones move down one
    // place (their Indice stays as it was). Nothing outside 1..UBound().
    void remove(int index);
    void clear() { m_entries.clear(); }
    void reserve(int count) { m_entries.reserve(count); }

private:
    QList<SmsArchiveEntry> m_entries;
};

inline SmsArchiveList DiskArchive;
inline SmsArchiveList FlexArchive;
// The list holds its place's contents as last read; while clear, the users
// of the list load it first.
inline bool DiskArchiveLoaded = false;
inline bool FlexArchiveLoaded = false;

// The archive of a store: DiskArchive for the disk archive (origin 1),
// FlexArchive for the phone-side archive (2); nullptr for the SMS table (0)
// and any other origin.
SmsArchiveList *ArchiveListOf(int origin);

namespace Modulo1 {
// Empties both archives and clears their loaded flags, and forgets how far
// the file names are taken (start values, for tests).
void ResetArchiveTables();
} // namespace Modulo1
