#include "addressbook/card_refusals.h"

#include "addressbook/address_book.h"
#include "addressbook/vcard_codec.h"
#include "core/model_tables.h"
#include "core/string_table.h"
#include "link/operation_stops.h"
#include "obex/obex_exchange.h"

#include <QStringList>

namespace CardRefusals {

namespace {

// The phone answered the last write: it was not cut short by Cancel, a
// lost link or silence (in OBEX on the IrMC models, in AT commands on the
// slot models).
bool phoneAnswered()
{
    if (Modulo1::UsesIrMC())
        return !ObexExchange::Cancelled() && !ObexExchange::Unanswered();
    return !OperationStop::Stopped();
}

} // namespace

QString charactersInUtf8(int index)
{
    if (index < 0 || index >= AddressBook.size())
        return {};
    return VCard::charactersInUtf8(Modulo1::BuildVCard(qint16(index)));
}

QString reason(int index)
{
    if (!phoneAnswered())
        return {};
    // The characters one by one, a blank between them.
    QStringList characters;
    for (char32_t c : charactersInUtf8(index).toUcs4())
        characters << QString::fromUcs4(&c, 1);
    return characters.isEmpty() ? QString() : Txt(ReasonText).arg(characters.join(u' '));
}

QString notWritten(const QString &name, const QString &why)
{
    return Txt(NotWrittenText).arg(name, why);
}

} // namespace CardRefusals
