#pragma once
// The two SMS archives in memory: the archive on disk and the archive on the
// phone's file system. Only the tables live here so far; their loaders and
// file writers come with the archive itself.

#include "sms/sms_record.h"

#include <QList>
#include <QString>

struct SmsArchiveEntry
{
    int Indice = 0;     // the entry's own index in its list; -1 marks it for deletion
    QString File;       // path of its archive file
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
    void clear() { m_entries.clear(); }

private:
    QList<SmsArchiveEntry> m_entries;
};

inline SmsArchiveList DiskArchive;
inline SmsArchiveList FlexArchive;
inline bool DiskArchiveLoaded = false;
inline bool FlexArchiveLoaded = false;

namespace Modulo1 {
// Empties both archives and clears their loaded flags (start values, for tests).
void ResetArchiveTables();
} // namespace Modulo1
