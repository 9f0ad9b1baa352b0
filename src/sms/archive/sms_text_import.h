#pragma once
// The import of another SMS program's text export into the disk archive.
// That program ("Marenta GSM") writes its messages as 8-bit text lines,
// one keyword and its value per line (the file is read as every import
// reads one: Windows-1252, or UTF-8 when it is valid UTF-8; lines cut at
// CR LF, LF or CR):
//   SENDER: <number>      the other party
//   DATUM: <date time>    when it was received or sent
//   ORDNER: <folder>      "Eingang" received, any other word sent
//   INHALT:               the next line is the message's text
// A message is complete at its INHALT: line; the other values seen since
// the previous message belong to it, in any order.

#include <QString>
#include <QtGlobal>

namespace Modulo1 {

// What an import did. `found` counts the messages of the file, `imported`
// those written into the archive.
struct SmsTextImport
{
    bool read = false;      // false: the file was refused (FileIo::LastRefusal)
    bool cancelled = false; // the user stopped it; what was imported stays
    qint64 found = 0;
    qint64 imported = 0;
};

// Reads the file at `path` and archives every message of it that the disk
// archive does not hold yet (the archive is loaded first when it is not).
// Each message becomes an SMS-DELIVER from its number with its date as the
// service-centre stamp: a received one into "\in" as read (status 1), a
// sent one into "\out" (status 3). A message that cannot be encoded or
// written is found but not imported. Not read, with nothing imported and
// the reason left in FileIo::LastRefusal, when the file cannot be read or
// is no text, or is larger or has a longer line than any import takes
// (ImportFiles).
// An import that runs longer than ProgressAfterMs shows the wait window
// with how many messages were found so far and Cancel, which stops it
// before the next message.
SmsTextImport ImportSmsTextExport(const QString &path);
inline constexpr int ProgressAfterMs = 400;

// The service-centre stamp ("yymmddhhmmss" and the zone "00") of a DATUM:
// value: in the system locale's short or long date-and-time form, or in
// one of the common forms ("15.03.2005 12:34:00", "15/03/05 12.34",
// "2005-03-15 12:34:00"); empty when it reads as no date.
QString ImportStampOf(const QString &value);

} // namespace Modulo1
