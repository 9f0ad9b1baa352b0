#pragma once
// The phonebook file (".rub"): fixed records of 49 bytes, with no other
// header. A record is the position (one byte), the name (16 bytes), the
// number (30 bytes), both Windows-1252 padded with blanks and cut to their
// width, and a flag (signed 16-bit little-endian, -1 for a VIP entry).
//
// The first record tells the form. All phonebooks: position 0, the four
// longest names "14@14@18@14@" in the name, the magic text in the number;
// then for each memory 0 to 3 a count record (position = memory, name =
// used, number = capacity) and one record for every location up to the
// capacity, free ones included; last the service-centre record (99,
// "SMSC", the number). One phonebook alone (SIM or phone): position 1 or
// 3, the memory's longest name, the magic text; its count and location
// records; no service centre.
//
// A caller group travels as the suffix character of its group after the
// name (phonebook/group_suffixes.h). The automatic copies "tmp.rub" (the
// phonebook keeps it) and "Kalo.rub" (the pages and the exit write it, the
// start reads it) are files of this kind in the program folder.
//
// A file whose names and numbers Windows-1252 holds is written in it, byte
// for byte as always. Any other character makes the whole file take the
// UTF-8 form of platform/own_text.h: a byte-order mark, then records of 141
// bytes (the position, the name in 48 bytes, the number in 90, the flag),
// the name and the number cut to 16 and 30 characters as before. The
// loader reads either form.

#include <QByteArray>
#include <QString>

// The text in the number field of the first record.
inline const QByteArray PhonebookFileMagic = QByteArrayLiteral("Marenta D25 - File Rubrica");
// The start-up copy in the program folder.
inline const QString PhonebookStartupCopy = QStringLiteral("Kalo.rub");
// The size of a record of the Windows-1252 form.
constexpr int PhonebookRecordSize = 49;

namespace Modulo1 {

// Writes the file: selector 0 every phonebook and the service centre, 1
// the SIM phonebook alone, 3 the phone phonebook alone. A memory not
// loaded is read from the phone first while connected (and the service
// centre for selector 0; a read that does not come to its end leaves the
// table as it was, files/phonebook_save_reads.h); False, with nothing
// written, when one is still not loaded, for another selector, or on a
// file error (the old file then stays whole).
bool SavePhonebookFile(const QString &path, quint8 selector);

// Reads the file into the phonebook table: selector 255 every phonebook
// the file holds (the four, or the one of a file of one phonebook), 1 the
// SIM phonebook, 3 the phone phonebook. True once read; the memories read
// and PbLoaded(4) are then marked loaded. Any failure (no file, one larger
// than the format can be, another magic text, a record out of its place, a
// capacity above 250, a file cut short, no service-centre record, a file of
// one phonebook that holds another memory than the one asked for) refuses
// the file: the table and its loaded flags stay as they were, and the
// reason is in FileIo::LastRefusal.
bool LoadPhonebookFile(const QString &path, quint8 selector);

} // namespace Modulo1
