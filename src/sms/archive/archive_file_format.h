#pragma once
// The SMS archive file: one ".smi" (received) or ".smo" (sent) file per
// message, the same on disk and in the phone's archive folder. Each message
// part is one 176-octet stored-record image (sms/stored_record.h).
//
//   single message:  0B 0B 00 00 00, one record                    (181 octets)
//   long message:    0B 0B 02 0C 00 n n 00 00 <7-octet stamp of part 1> 00,
//                    one record per present part, in part order    (17 + 176 k)
//   older long form: a 16-octet header whose octet 2 is 01, count in octet 5
//
// Readers take the form from octets 2, 3 and 5 only: octets 2 and 3 both 00
// mean the single form, octet 2 = 01 the 16-octet header, anything else the
// 17-octet one; octet 5 counts the records of a long message. The file's
// size is then checked against the form: no file is longer than a header
// and 255 records (MaxFileOctets), records are taken only where the file
// holds them, and a record is a message only when it looks like one (see
// RecordProblem).

#include "sms/sms_record.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

namespace SmsArchiveFile {

inline constexpr int RecordOctets = 176;
inline constexpr int SingleHeaderOctets = 5;
inline constexpr int OlderHeaderOctets = 16;
inline constexpr int HeaderOctets = 17;
// The most parts a header can count, and so the longest archive file.
inline constexpr int MaxParts = 255;
inline constexpr qsizetype MaxFileOctets = HeaderOctets + qsizetype(MaxParts) * RecordOctets;

struct Reading
{
    int headerOctets = 0;      // 5, 16 or 17; 0 when the file is too short for any header
    int declaredParts = 0;     // what the header counts (1 for the single form)
    // The records, 176 octets each, in file order, as many as the header
    // counts and the file holds. The last one is shorter when the file ends
    // inside it (its message may still be whole); a record the header counts
    // but of which the file holds not one octet is not there.
    QList<QByteArray> records;
    // What is wrong with the file, one line each for the debug log; empty
    // for a sound file.
    QStringList problems;
};

// Reads the records of one archive file. Never fails: a damaged file gives
// the records it holds whole or in part, and says what is wrong. A content
// longer than MaxFileOctets is no archive file: no record is taken from it.
Reading Read(const QByteArray &content);

// What keeps one record from being a message, for the debug log; empty for
// a record that looks like one: a status octet that a stored message
// carries (01 received read, 03 received unread, 05 sent, 07 to send), a
// service-centre address of at most 11 octets, a message type of deliver,
// submit or status report, and an address of at most 20 digits. (Whether
// the rest of the message reads whole within the record is the decoder's
// to say.)
QString RecordProblem(const QByteArray &record);

// The single-message file as hex: the header, then one image with status
// octet "01" for Stato 0 and 1 and "07" for any other, the PDU, and "F"
// filler. Empty when the PDU is longer than a record can hold (350 digits).
QString SingleImage(int stato, const QString &pdu);

// The long-message file as hex: the 17-octet header with the part count
// `partCount` and the stamp of the first part given (its 14 `Data` digits
// as seven octets of swapped semi-octets; seven zero octets for a field
// that is not a 14-digit stamp), then one image per part given, in the
// order given, all with the status octet of the first one. Empty when no
// part is given.
QString LongImage(int partCount, const QList<const SmsRecord *> &parts);

// The octets of an image written as hex, exactly one per pair of digits.
QByteArray Octets(const QString &hex);

} // namespace SmsArchiveFile
