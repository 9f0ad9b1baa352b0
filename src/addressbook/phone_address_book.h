#pragma once
// The phone's own address-book database: a data file and an index file,
// both ".adr" (the phone names them "5F02"/"5F03" and "7F02"). The
// collection RubricaIndirizzi reads such a pair into Contatto objects
// (contact_record.h) and writes one from them.
//
// Data file, little-endian:
//   0      layout: 19 or 20, the number of fields of each record
//   1      0
//   2-3    number of records
//   4-7    0
//   8      1 in layout 19, 0 in layout 20
//   9      0
//   10-    one fixed 16-bit descriptor per record field
//   48/50  the records, back to back
// Index file: one 4-byte entry per record, the record's offset in the data
// file (24 bits) and a status byte: 0 written; 0xFF and 0x80 mark an entry
// without a contact. The index's order is the contacts' order.
//
// Both files are written whole or not at all: a save that cannot finish
// leaves the files that were there before.

#include "addressbook/contact_record.h"

#include <QString>

#include <functional>
#include <optional>
#include <vector>

class RubricaIndirizzi
{
public:
    // Writes the collection as a new pair of files; false on any failure (a
    // collection never sized, a place holding no contact, the same path for
    // both files, a file that cannot be written), and then neither file
    // has changed.
    bool Salva(const QString &file5F02, const QString &file7F02);
    // Replaces the collection by the contacts of the pair; false when the
    // files cannot be read, the layout is neither 19 nor 20, the count is 0
    // or above 32767, the index has more live entries than the count, or no
    // contact could be read. A record that cannot be read costs that one
    // contact and is reported (badRecord).
    bool Carica(const QString &file5F02, const QString &file7F02);

    // The number of places (0 when never sized).
    qint16 Totale() const { return qint16(items_.size()); }
    // The contact at `index`; nullptr outside the collection or on a place
    // that holds no contact.
    Contatto *Item(int index);
    // n new contacts (count below 1: nothing changes).
    void Alloca(int n);
    // Keeps places 0 to n - 1; growing adds places without a contact
    // (count below 1: nothing changes).
    void ReAlloca(int n);
    // Fills the contact at `index` through the Let rules; group "1" for a
    // VIP, else "0" with the group-zero flag, else "2". Outside: nothing.
    void SetItem(int index, const QString &nome, const QString &cognome, const QString &ditta, const QString &via,
                 const QString &citta, const QString &paese, const QString &cap, const QString &email,
                 const QString &url, const QString &numTelefono, const QString &numUfficio, const QString &numCell,
                 const QString &numFax, bool vip, bool gruppoZero, quint8 ver);

    // The collection's layout (19 or 20; 0 before any load or SetItem).
    quint8 layout() const { return layout_; }

    // The bytes Salva writes, for a check without files; empty when the
    // collection cannot be written.
    struct Files {
        QByteArray data;
        QByteArray index;
    };
    std::optional<Files> encode() const;

    // Told once per record that could not be read (index entry number,
    // 0-based). By default the message "Err load contatto", shown for the
    // first MaxShownErrors records of a load and only logged after that.
    std::function<void(int entry)> badRecord;
    static constexpr int MaxShownErrors = 10;

    // The group bytes of the records.
    static constexpr quint8 GroupZero = '0';
    static constexpr quint8 GroupVip = '1';
    static constexpr quint8 GroupOther = '2';

private:
    void reportBadRecord(int entry, int failures);
    std::vector<std::optional<Contatto>> items_;
    quint8 layout_ = 0;
};

namespace PhoneAddressBook {

// The header of a data file of `layout` (19 or 20) and `count` records.
QByteArray header(quint8 layout, int count);

} // namespace PhoneAddressBook
