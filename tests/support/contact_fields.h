#pragma once
// A contact as the tests compare it: its fields that hold something.
// Header only.

#include "addressbook/address_book.h"

#include <QStringList>

namespace TestSupport {

// The fields of a contact that hold something, in a fixed order, as
// "field=value".
inline QStringList fieldsOf(const AddressBookEntry &e)
{
    const QList<QPair<const char *, QString>> fields{
        {"Cognome", e.Cognome}, {"Nome", e.Nome},   {"NumCasa", e.NumCasa}, {"NumLavoro", e.NumLavoro},
        {"NumCell", e.NumCell}, {"NumFax", e.NumFax}, {"NumFax2", e.NumFax2}, {"Via", e.Via},
        {"Citta", e.Citta},     {"CAP", e.CAP},     {"Stato", e.Stato},     {"Ditta", e.Ditta},
        {"Email", e.Email},     {"Email2", e.Email2}, {"URL", e.URL},       {"Compleanno", e.Compleanno}};
    QStringList out;
    for (const auto &[name, value] : fields)
        if (!value.isEmpty())
            out << QLatin1String(name) + u'=' + value;
    if (e.VIP)
        out << QStringLiteral("VIP");
    return out;
}

} // namespace TestSupport
