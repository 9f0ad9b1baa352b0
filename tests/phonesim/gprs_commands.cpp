// GPRS registration and attachment, on the models whose file says
// "gprs = 1" (the S45 and ME45, the C55 and the phones from the S55 on), as
// GSM 07.07 gives them and the maker's command sets answer them:
//
//   AT+CGREG=?      +CGREG: (0-2)
//   AT+CGREG=<n>    0 no reports, 1 the status, 2 with area and cell
//   AT+CGREG?       +CGREG: <n>,<stat>, and with n = 2 while registered
//                   (stat 1 or 5) ,"<lac>","<ci>" (bare on models with
//                   "unquoted = 1"); stat is the model's "gprsregistration"
//                   value, else its "registration"
//   AT+CGATT=?      +CGATT: (0,1)
//   AT+CGATT?       +CGATT: <state>, 1 (attached) after start
//   AT+CGATT=<0|1>  detaches or attaches
//
// The models without GPRS answer every form ERROR. A set form outside its
// values is +CME ERROR: 4.

#include "phonesim/command_sets.h"

#include "phonesim/error_codes.h"
#include "phonesim/phone.h"
#include "phonesim/sim_arguments.h"

namespace PhoneSim {

namespace {

bool hasGprs(Phone &phone)
{
    return phone.profile().value("gprs") == "1";
}

Reply cgreg(Phone &phone, const Call &call)
{
    if (!hasGprs(phone))
        return Reply::error();
    if (call.isTest())
        return Reply::ok({"+CGREG: (0-2)"});
    if (call.isSet()) {
        const auto n = toNumber(call.value());
        if (!n || *n < 0 || *n > 2)
            return Reply::cme(Cme::NotSupported);
        phone.setVar("CGREG", QByteArray::number(*n));
        return Reply::ok();
    }
    if (!call.isQuery())
        return Reply::error();
    const ModelProfile &model = phone.profile();
    const QByteArray mode = phone.var("CGREG", "0");
    const QByteArray stat = model.value("gprsregistration", model.value("registration", "1"));
    QByteArray line = "+CGREG: " + mode + ',' + stat;
    if (mode == "2" && (stat == "1" || stat == "5")) {
        const bool bare = model.value("unquoted") == "1";
        const QByteArray area = model.value("area", "0000");
        const QByteArray cell = model.value("cell", "0000");
        line += bare ? ',' + area + ',' + cell : ',' + quoted(area) + ',' + quoted(cell);
    }
    return Reply::ok({line});
}

Reply cgatt(Phone &phone, const Call &call)
{
    if (!hasGprs(phone))
        return Reply::error();
    if (call.isTest())
        return Reply::ok({"+CGATT: (0,1)"});
    if (call.isQuery())
        return Reply::ok({"+CGATT: " + phone.var("CGATT", "1")});
    if (!call.isSet())
        return Reply::error();
    const auto state = toNumber(call.value());
    if (!state || (*state != 0 && *state != 1))
        return Reply::cme(Cme::NotSupported);
    phone.setVar("CGATT", QByteArray::number(*state));
    return Reply::ok();
}

} // namespace

void addGprsCommands(CommandTable &table)
{
    table.add("+CGREG", cgreg);
    table.add("+CGATT", cgatt);
}

} // namespace PhoneSim
