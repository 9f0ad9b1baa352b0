#pragma once
// A copy of the whole phonebook table taken before a file or the phone is
// read into it, so that a file that turns out bad, or a read that does not
// come to its end, leaves the table as it was.

#include "phonebook/phonebook_store.h"
#include "sms/sms_table.h"

struct PhonebookTableCopy
{
    decltype(Phonebooks) books = Phonebooks;
    decltype(PbCapacity) capacity = PbCapacity;
    decltype(PbUsed) used = PbUsed;
    decltype(PbMaxNameLen) nameLen = PbMaxNameLen;
    decltype(PbMaxNumberLen) numberLen = PbMaxNumberLen;
    decltype(PbIncomplete) incomplete = PbIncomplete;
    decltype(PbLoaded) loaded = PbLoaded;
    QString smsc = SmscNumber;
    bool smscLoaded = SmscLoaded;

    // The table as it was when the copy was taken, loaded flags included.
    void restore() const
    {
        Phonebooks = books;
        PbCapacity = capacity;
        PbUsed = used;
        PbMaxNameLen = nameLen;
        PbMaxNumberLen = numberLen;
        PbIncomplete = incomplete;
        PbLoaded = loaded;
        SmscNumber = smsc;
        SmscLoaded = smscLoaded;
    }
};
