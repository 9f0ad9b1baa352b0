/*
 * Element numbers starting at 1 become QList positions here, and a store's number becomes its
 * list. A pointer from element() must not be kept across append, remove or clear, which can move
 * or destroy the entries.
 */
#include "sms/archive/archive_tables.h"

#include "sms/archive/archive_paths.h"
#include "sms/ems.h"

SmsArchiveEntry *SmsArchiveList::element(int index)
{
    // With three entries, 3 gives position 2, while 0 and 4 give nullptr.
    return index >= 1 && index <= UBound() ? &m_entries[index - 1] : nullptr;
}

const SmsArchiveEntry *SmsArchiveList::element(int index) const
{
    return index >= 1 && index <= UBound() ? &m_entries[index - 1] : nullptr;
}

int SmsArchiveList::append(const SmsArchiveEntry &entry)
{
    m_entries.append(entry);
    return UBound();
}

void SmsArchiveList::remove(int index)
{
    if (index >= 1 && index <= UBound())
        m_entries.removeAt(index - 1);
}

SmsArchiveList *ArchiveListOf(int origin)
{
    switch (origin) {
    case OriginDiskArchive: return &DiskArchive;
    case OriginFlexArchive: return &FlexArchive;
    default: return nullptr;
    }
}

void Modulo1::ResetArchiveTables()
{
    DiskArchive.clear();
    FlexArchive.clear();
    DiskArchiveLoaded = false;
    FlexArchiveLoaded = false;
    ForgetNumberedNames();
}
