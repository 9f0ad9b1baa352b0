#pragma once
// Small builders shared by the file-format tests: phonebook locations and
// contacts, and the program folder's paths.

#include "addressbook/address_book.h"
#include "phonebook/phonebook_store.h"
#include "platform/app_paths.h"

#include <QFile>

namespace FilesTest {

inline void put(int memory, int location, const QString &name, const QString &number, quint8 group = 0)
{
    PhonebookEntry &e = Phonebooks[memory][location];
    e.Pos = QString::number(location).rightJustified(3, u'0');
    e.Nome = name;
    e.Numero = number;
    e.Gruppo = group;
    e.VIP = group == 1;
}

// A memory of `capacity` locations, `used` of them counted, marked loaded.
inline void memory(int memory, int capacity, int used, quint8 maxName = 16)
{
    PbCapacity[memory] = qint16(capacity);
    PbUsed[memory] = qint16(used);
    PbMaxNameLen[memory] = maxName;
    PbLoaded[memory] = true;
}

inline QString path(const QString &name)
{
    return AppPaths::programFile(name);
}

inline QByteArray bytesOf(const QString &file)
{
    QFile f(file);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

inline bool write(const QString &file, const QByteArray &bytes)
{
    QFile f(file);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size();
}

inline AddressBookEntry contact(qint16 pos, const QString &last, const QString &first)
{
    AddressBookEntry c;
    c.Pos = pos;
    c.Cognome = last;
    c.Nome = first;
    return c;
}

} // namespace FilesTest
