#pragma once
// Putting messages into the SMS archives: a message given as stored-record
// images (or one bare PDU) into the archive on disk or on the phone, and a
// composed text into the archive on disk. Each part becomes one entry of
// the archive's list, the parts of a long message are joined under one
// long-message object, and the archive writes the message's file
// (sms/archive_hooks.h: until the archive installs its writer, no file is
// written and the addition reports false).
//
// LastResult receives the index of the first new entry. When the file cannot
// be written, the new entries and their long-message object are taken out
// again (the list holds only what its place holds) and LastResult is -1.

#include <QString>
#include <QtGlobal>

namespace Modulo1 {

// records: a bare PDU (350 digits or fewer), which comes back as its
// 352-digit image, or a run of images. tipo: the message type (TP-MTI) the
// entries get; stato: their status (0..3), which also chooses the image's
// status octet. folderKey: the folder of the file ("" or "SMS_ARC" the
// default "\in"/"\out"); the writer may hand back another. stamp: the time
// stamp of a stored message (status 2 or 3), empty for the present time.
// True when the archive file was written.
bool AddSmsToDiskArchive(QString &records, quint8 tipo, quint8 stato, QString &folderKey, const QString &fileName,
                         const QString &stamp);
// The same for the archive on the phone; a stored message always gets the
// present time.
bool AddSmsToFlexArchive(QString &records, quint8 tipo, quint8 stato, QString &folderKey, const QString &fileName);
// Encodes a composed text as an SMS-SUBMIT (Modulo1::EncodeSmsPdu) and adds
// it to the disk archive, after converting an old single-file archive when
// the disk archive is not loaded. False (LastResult -1) when the text cannot
// be encoded.
bool ArchiveComposedSms(const QString &text, const QString &number, QString &vpOrStamp, bool statusReport,
                        const QString &dcs, quint8 tipo, quint8 stato, QString &folderKey);

} // namespace Modulo1
