// PIN2, the SIM's second code, which guards the fixed-dialling memory.
//
//     AT+CPIN2?          "+CPIN2: SIM PIN2" until the code is given, then
//                        "+CPIN2: READY"
//     AT+CPIN2=<code>    gives the code; "+CME ERROR: 16" for a wrong one
//
// The code is the model file's [identity] value "pin2" (default "1234").
// Until it is given, AT+CPBW into the fixed-dialling memory ("FD") answers
// "+CME ERROR: 17" (SIM PIN2 required), as the phones do; the other
// memories and the reading of "FD" are not affected.
#include "phonesim/command_sets.h"

#include "phonesim/error_codes.h"
#include "phonesim/phone.h"
#include "phonesim/phonebook_commands.h"

namespace PhoneSim {

namespace {


const QByteArray GivenKey = "pin2.given";

bool pin2Given(const Phone &phone) { return phone.var(GivenKey) == "1"; }

Reply cpin2(Phone &phone, const Call &call)
{
    if (call.isQuery())
        return Reply::ok({pin2Given(phone) ? QByteArray("+CPIN2: READY") : QByteArray("+CPIN2: SIM PIN2")});
    if (call.isTest())
        return Reply::ok();
    if (!call.isSet())
        return Reply::error();
    if (call.params().value(0) != phone.profile().value("pin2", "1234"))
        return Reply::cme(Cme::IncorrectPassword);
    phone.setVar(GivenKey, "1");
    return Reply::ok();
}

} // namespace

void addPin2Commands(CommandTable &table)
{
    table.add("+CPIN2", cpin2);
    // Writes into the fixed-dialling memory wait for the code; everything
    // else goes to the phonebook's own AT+CPBW.
    const Handler *own = table.find("+CPBW");
    if (!own)
        return;
    table.add("+CPBW", [write = *own](Phone &phone, const Call &call) {
        if (call.isSet() && phonebooksOf(phone).selected == "FD" && !pin2Given(phone))
            return Reply::cme(Cme::SimPin2Required);
        return write(phone, call);
    });
}

} // namespace PhoneSim
