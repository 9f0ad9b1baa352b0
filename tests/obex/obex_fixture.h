#pragma once
// The program's link to a simulated phone whose OBEX side is on, over a
// pseudo-terminal or over TCP, with the link layer and the OBEX client's
// state as the program starts.

#include "link_fixture.h"
#include "phonesim/obex_front_end.h"

#include <QString>

namespace ObexFixture {

// The link layer (LinkFixture::resetLinkLayer), the OBEX state and the
// exchange back to their start; PhoneModel `model`; an empty debug log.
void reset(int model);

// The phone's OBEX side is on, framed when PhoneModel is one of the older models.
class ObexPhoneOnLink : public LinkFixture::PhoneOnLink
{
public:
    explicit ObexPhoneOnLink(LinkFixture::Kind kind);
    PhoneSim::ObexFrontEnd obex;
};

// The debug log as text.
QString logText();

} // namespace ObexFixture
