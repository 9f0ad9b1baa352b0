#include "obex_fixture.h"

#include "core/debug_log.h"
#include "core/model_tables.h"
#include "obex/obex_exchange.h"
#include "obex/obex_state.h"
#include "platform/cp1252.h"

#include <QFile>

namespace ObexFixture {

void reset(int model)
{
    LinkFixture::resetLinkLayer();
    ObexState::resetForTests();
    ObexExchange::resetForTests();
    PhoneModel = quint8(model);
    QFile::remove(Debug::LogFilePath());
}

ObexPhoneOnLink::ObexPhoneOnLink(LinkFixture::Kind kind) : PhoneOnLink(kind), obex(phone)
{
    // A phone of the model the program takes it for.
    obex.setFramed(PhoneModel <= 10);
    obex.setActive(true);
}

QString logText()
{
    QFile file(Debug::LogFilePath());
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return Cp1252::toUnicode(file.readAll());
}

} // namespace ObexFixture
