// The AT commands that switch the line to OBEX (obex_front_end.h).

#include "phonesim/command_sets.h"
#include "phonesim/error_codes.h"
#include "phonesim/obex_front_end.h"
#include "phonesim/phone.h"

namespace PhoneSim {

namespace {

bool hasObex(Phone &phone)
{
    return phone.profile().value("obex") == "1";
}

bool hasFraming(Phone &phone)
{
    return phone.profile().value("obexframing") == "1" || phone.profile().value("bfb") == "1";
}

// "AT^SQWE": 0 AT commands, 1 the x65 family's USB protocol (taken, and
// nothing else here), 3 OBEX after the OK on the models that have it.
Reply sqwe(Phone &phone, const Call &call)
{
    if (call.isTest())
        return Reply::ok({hasObex(phone) ? "^SQWE: (0,1,3)" : "^SQWE: (0,1)"});
    if (call.isQuery())
        return Reply::ok({"^SQWE: " + phone.var("SQWE", "0")});
    if (!call.isSet())
        return Reply::error();
    bool ok = false;
    const int mode = call.value().toInt(&ok);
    if (!ok || (mode != 0 && mode != 1 && mode != 3) || (mode == 3 && !hasObex(phone)))
        return Reply::cme(Cme::NotSupported);
    if (mode == 3) {
        ObexFrontEnd::of(phone).switchOn(false);
        return Reply::ok();
    }
    phone.setVar("SQWE", QByteArray::number(mode));
    return Reply::ok();
}

// "AT^SBFB=1": the maker's framed protocol after the OK, on the models that
// frame (the older ones, and those that take it besides plain OBEX).
Reply sbfb(Phone &phone, const Call &call)
{
    if (!hasFraming(phone))
        return Reply::error();
    if (call.isTest())
        return Reply::ok({"^SBFB: (0,1)"});
    if (call.isQuery())
        return Reply::ok({"^SBFB: 0"});
    if (call.value() == "0")
        return Reply::ok();
    if (call.value() != "1")
        return Reply::cme(Cme::NotSupported);
    ObexFrontEnd::of(phone).switchOn(true);
    return Reply::ok();
}

// "AT^SIFS": the interface the phone is reached on (the data cable).
Reply sifs(Phone &, const Call &call)
{
    if (!call.args.isEmpty())
        return Reply::error();
    return Reply::ok({"^SIFS: WIRE"});
}

} // namespace

void addObexCommands(CommandTable &table)
{
    table.add("^SQWE", sqwe);
    table.add("^SBFB", sbfb);
    table.add("^SIFS", sifs);
}

} // namespace PhoneSim
