#include "addressbook/card_refusals.h"

#include "addressbook/address_book.h"
#include "addressbook/vcard_codec.h"
#include "codecs/content_lines.h"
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

QString spaced(const QString &characters)
{
    QStringList each;
    for (char32_t c : characters.toUcs4())
        each << QString::fromUcs4(&c, 1);
    return each.join(u' ');
}

QString listedInUtf8(const QString &object)
{
    return spaced(ContentLines::charactersInUtf8(object));
}

QString reason(int index)
{
    if (index < 0 || index >= AddressBook.size() || !phoneAnswered())
        return {};
    const QString characters = listedInUtf8(Modulo1::BuildVCard(qint16(index)));
    return characters.isEmpty() ? QString() : Txt(ReasonText).arg(characters);
}

QString notWritten(const QString &name, const QString &why)
{
    return Txt(NotWrittenText).arg(name, why);
}

} // namespace CardRefusals
