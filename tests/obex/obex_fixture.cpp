/*
 * Sets up simulated phones for the OBEX tests and reads back what passed. A test calls reset
 * first, since it clears the link and exchange state and sets PhoneModel, which ObexPhoneOnLink
 * reads when built. The requests seen by the phone and the program's log are then returned as
 * text.
 */
#include "obex_fixture.h"

#include "core/debug_log.h"
#include "core/desktop_services.h"
#include "core/model_tables.h"
#include "link/at_link.h"
#include "obex/obex_exchange.h"
#include "obex/obex_services.h"
#include "obex/obex_state.h"
#include "platform/cp1252.h"

#include <QFile>

namespace ObexFixture {

namespace {
// Hands back the same phone, so the profile is complete before the front end is built from it. The
// values come after the built-in profile, which would overwrite them.
PhoneSim::Phone &withModel(PhoneSim::Phone &phone, const QString &modelName, const ModelPhoneOnLink::Values &values)
{
    phone.profile() = PhoneSim::ModelProfile::builtIn(modelName);
    for (const auto &[key, value] : values)
        phone.profile().setValue(key, value);
    return phone;
}
} // namespace

void reset(int model)
{
    LinkFixture::resetLinkLayer();
    ObexState::resetForTests();
    ObexExchange::resetForTests();
    LinkHooks::ProbeUsbX65 = nullptr;
    LinkHooks::ObexExchangeBusy = nullptr;
    DesktopServices::setDelayScaleForTests(1);
    PhoneModel = quint8(model);
    QFile::remove(Debug::LogFilePath());
}

ObexPhoneOnLink::ObexPhoneOnLink(LinkFixture::Kind kind) : PhoneOnLink(kind), obex(phone)
{
    // A phone of the model the program takes it for.
    obex.setFramed(PhoneModel <= 10);
    obex.setActive(true);
}

ModelPhoneOnLink::ModelPhoneOnLink(LinkFixture::Kind kind, const QString &modelName, const Values &values)
    : PhoneOnLink(kind), obex(PhoneSim::ObexFrontEnd::of(withModel(phone, modelName, values)))
{
}

void installServices()
{
    ObexServices::install();
}

void scaleWaits(double scale, PhoneSim::ObexFrontEnd &obex)
{
    DesktopServices::setDelayScaleForTests(scale);
    // The leave time is scaled from its current value, so repeated calls add up, while the 1000 ms
    // always start afresh.
    obex.setEscapeTimes(int(1000 * scale), int(obex.escapeLeaveMs() * scale));
}

QStringList requestsHex(const PhoneSim::ObexFrontEnd &obex)
{
    QStringList out;
    for (const QByteArray &request : obex.requests())
        out << QString::fromLatin1(request.toHex(' ').toUpper());
    return out;
}

QString logText()
{
    QFile file(Debug::LogFilePath());
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return Cp1252::toUnicode(file.readAll());
}

} // namespace ObexFixture
