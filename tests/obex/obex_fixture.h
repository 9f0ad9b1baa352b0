#pragma once
// The program's link to a simulated phone whose OBEX side is on, over a
// pseudo-terminal or over TCP, with the link layer and the OBEX client's
// state as the program starts.

#include "link_fixture.h"
#include "phonesim/obex_front_end.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <utility>

namespace ObexFixture {

// The link layer (LinkFixture::resetLinkLayer), the OBEX state and the
// exchange back to their start; PhoneModel `model`; no OBEX hook installed;
// the program's waits at their length; an empty debug log.
void reset(int model);

// The phone's OBEX side is on, framed when PhoneModel is one of the older models.
class ObexPhoneOnLink : public LinkFixture::PhoneOnLink
{
public:
    explicit ObexPhoneOnLink(LinkFixture::Kind kind);
    PhoneSim::ObexFrontEnd obex;
};

// A phone of the model file `modelName` ("s55") in AT mode, as the program
// finds it after connecting; its OBEX side answers once AT^SQWE=3 switches
// the line. `values` are set over the model file's own ([identity] keys
// such as "obexpacket"), as another phone of the family would have them.
class ModelPhoneOnLink : public LinkFixture::PhoneOnLink
{
public:
    using Values = QList<std::pair<QByteArray, QByteArray>>;
    ModelPhoneOnLink(LinkFixture::Kind kind, const QString &modelName, const Values &values = {});
    PhoneSim::ObexFrontEnd &obex;
};

// The OBEX services installed as the program installs them at start.
void installServices();
// The program's fixed waits (Delay) take `scale` times their length, and
// the phone's guard time and deaf time after "+++" with them.
void scaleWaits(double scale, PhoneSim::ObexFrontEnd &obex);

// The OBEX requests the phone received, as hexadecimal text ("85 00 08 ...").
QStringList requestsHex(const PhoneSim::ObexFrontEnd &obex);

// The debug log as text.
QString logText();

} // namespace ObexFixture
