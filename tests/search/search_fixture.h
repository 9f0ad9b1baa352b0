#pragma once
// Small builders that fill the stores the search reads: a phonebook entry,
// a contact, an SMS in the phone or in the disk archive, an organiser item
// and a call-list row. Each puts the item straight into the program-wide
// table.

#include "addressbook/address_book.h"
#include "organiser/organiser_items.h"
#include "phonebook/phonebook_store.h"
#include "sms/archive/archive_tables.h"
#include "sms/sms_table.h"

namespace SearchFixture {

inline void entry(int memory, int location, const QString &name, const QString &number, quint8 group = 0)
{
    Phonebooks[memory][location] = {QStringLiteral("%1").arg(location, 3, 10, QLatin1Char('0')), name, number,
                                     group == 1, group};
    PbCapacity[memory] = qMax<qint16>(PbCapacity[memory], qint16(location));
}

// A contact at position `pos`; its index in AddressBook is returned.
inline int contact(qint16 pos, const QString &last, const QString &first, const QString &mobile = QString())
{
    AddressBookEntry c;
    c.Pos = pos;
    c.Cognome = last;
    c.Nome = first;
    c.NumCell = mobile;
    AddressBook.append(c);
    AddressBookLoaded = true;
    return int(AddressBook.size()) - 1;
}

inline SmsRecord sms(int stato, const QString &number, const QString &text)
{
    SmsRecord r;
    r.Stato = quint8(stato);
    r.Numero = number;
    r.Testo = text;
    r.Lunghezza = qint16(text.size());
    r.setData(QStringLiteral("04031512300000"));
    return r;
}

inline void phoneSms(int slot, int stato, const QString &number, const QString &text)
{
    SmsTable[size_t(slot)] = sms(stato, number, text);
    SmsTableLoaded = true;
}

// An archived message in `file` ("\in\Anna (1).smi"); its index is returned.
inline int archivedSms(const QString &file, int stato, const QString &number, const QString &text)
{
    SmsArchiveEntry e;
    e.File = file;
    e.Sms = sms(stato, number, text);
    e.Indice = DiskArchive.UBound() + 1;
    DiskArchiveLoaded = true;
    return DiskArchive.append(e);
}

inline void organiserItem(qint16 pos, const QString &text, const QString &category, const QString &kind = OrgKind::Event)
{
    OrganiserItem item;
    item.Pos = pos;
    item.Tipo = kind;
    item.Testo = text;
    item.Categoria = category;
    item.DescRicorrenza = QStringLiteral(" Single ");
    OrganiserItems.append(item);
    OrganiserLoaded = true;
}

inline void call(int kind, int row, const QString &name, const QString &number)
{
    CallLists[size_t(kind)][size_t(row - 1)] = {name, number};
    CallListLoaded[size_t(kind)] = true;
}

} // namespace SearchFixture
