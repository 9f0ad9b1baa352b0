#pragma once
// The old single-file SMS archive "archivio.sms" in the program folder, and
// its conversion into archive files (sms/archive/archive_writers.h).
//
// The old file is a stream of records, each found by its marker: "<SMS>",
// one octet with the PDU's length L in octets, one with the message type,
// one with the status (0 read as 1), then the PDU as 2 x L hex characters;
// anything between records is ignored.
//
// The conversion is whole or nothing. Every readable record is written as
// an archive file, the parts of one long message (same number, reference
// and part count) into one file; then the old file's bytes are kept,
// unchanged, as "archivio.sms.bak" and "archivio.sms" is removed. When any
// file cannot be written, the files written so far are removed again and
// "archivio.sms" stays for the next attempt. Records that cannot be read
// (cut short, not a message) are not converted; they are still in
// "archivio.sms.bak", and the user is told how many there were.

#include "sms/sms_record.h"

#include <QList>

// The messages read from the old file, waiting for the conversion.
inline QList<SmsRecord> OldArchive;

namespace Modulo1 {

// Clears DiskArchiveLoaded; when "archivio.sms" exists in the program
// folder, reads its records and converts them. True when an old file with
// records was read and converted.
bool LoadOldArchive();
// Writes the records of OldArchive as archive files, keeps the old file as
// "archivio.sms.bak" and tells the user (text 638); nothing when there is
// nothing to convert. Called by LoadOldArchive. True when converted.
bool ConvertOldArchive();

} // namespace Modulo1
