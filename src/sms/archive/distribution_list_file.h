#pragma once
// The distribution lists of the SMS composer and their file "distrib.lst"
// in the program folder: a plain sequence of 49-octet records, no header.
//
//   offset 0   1 octet   a member's Flag; in a list's header record, the
//                        list's member count (0 to 255)
//   offset 1   16        name, Windows-1252, padded with blanks
//   offset 17  30        number, the same coding; 30 zero octets in a header
//   offset 47  2         Tipo, 16-bit signed, little-endian; 0 in a header
//
// A list is its header record followed by exactly as many member records as
// the header counts; the lists follow one another. List names keep their
// first 16 characters through a save and a load.
//
// Lists whose names and numbers Windows-1252 cannot hold are written in the
// UTF-8 form of platform/own_text.h: a byte-order mark, then records of 141
// octets (the name in 48 octets, the number in 90, each still cut to 16
// and 30 characters). The reader takes either form.

#include <QList>
#include <QString>
#include <QtGlobal>

struct DistributionMember
{
    quint8 Flag = 0;        // kept for the list editor and the sender
    QString Nome;           // fixed 16 characters, padded with blanks
    QString Numero;         // fixed 30 characters, padded with blanks
    qint16 Tipo = 0;        // the kind of number
};

struct DistributionList
{
    QString Nome;                        // fixed 30 characters, padded with blanks
    QList<DistributionMember> Membri;    // the members, in order
};

// The lists in file order (list 1 of the file is element 0).
inline QList<DistributionList> DistributionLists;

namespace Modulo1 {

// A record of the Windows-1252 form.
inline constexpr int DistributionRecordOctets = 49;
inline constexpr int MaxDistributionMembers = 255;

// True when the last LoadDistributionLists met a damaged file; the windows
// that load the lists tell the user (ReportDistributionFileDamage).
inline bool DistributionListsDamaged = false;

// Replaces DistributionLists by the lists of "distrib.lst". False when the
// file is missing or empty, and when it is damaged (cut inside a record, or
// a header counting more members than follow): the lists before the damage
// and the members of the damaged list that were there are kept,
// DistributionListsDamaged is set and the damage is logged. A record whose
// name begins with NUL where a header is expected is skipped. A NUL inside a
// text field ends the text.
bool LoadDistributionLists();

// The lists of a file's bytes, read as LoadDistributionLists reads them
// (appended to `lists`). False when the bytes are damaged; the lists before
// the damage are there all the same.
bool ReadDistributionLists(const QByteArray &bytes, QList<DistributionList> &lists);

// Writes DistributionLists as "distrib.lst", replacing the old file in one
// step, so a failed save keeps the lists saved before. A damaged file is not
// overwritten before a copy of it is kept as "distrib.lst.bak" (what could
// not be read is still there); when that copy cannot be made nothing is
// written. A list of more than 255 members does not fit its count octet:
// nothing is written, the user is told (text 985 with the list's name), and
// the result is False. False on any write error.
bool SaveDistributionLists();

// After a load that met a damaged file, tells the user so (text 996, a
// warning); nothing otherwise.
void ReportDistributionFileDamage();

// The file's bytes for a set of lists; empty (and `tooLong` set to the
// first list of more than 255 members) when a list does not fit.
QByteArray DistributionListBytes(const QList<DistributionList> &lists, int *tooLong = nullptr);

} // namespace Modulo1
