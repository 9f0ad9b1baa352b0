// Facility locks and their codes, as the phones answer them.
//
//     AT+CLCK=<fac>,2               "+CLCK: <status>" for CS, PS, SC, FD;
//                                   for the barrings (AO, OI, OX, AI, IR)
//                                   one line per class, voice, data, fax:
//                                   "+CLCK: <status>, <class>"
//     AT+CLCK=<fac>,<mode>[,<code>[,<class>]]
//                                   locks (1) or unlocks (0); every facility
//                                   but the keypad (CS) wants its code
//     AT+CPWD=<fac>,<old>,<new>     changes the code of SC (the PIN), P2
//                                   (PIN2), PS (the phone code) or of the
//                                   barrings (one password for all of them)
//     AT+CPIN=<puk>,<new pin>       after three wrong PINs (before them,
//                                   AT+CPIN is the basic set's)
//     AT+CPIN?                      "+CPIN: SIM PUK" after three wrong PINs
//
// The codes are the model file's [identity] values "pin" (default 1234),
// "pin2" (1234), "puk" (12345678), "phonecode" (1234) and "barringcode"
// (0000); a test may change them with the phone's profile. Three wrong PINs
// in a row block the PIN: every command that wants it then answers
// "+CME ERROR: 12" (SIM PUK required) until AT+CPIN gives the PUK and a
// new PIN; three wrong PIN2s likewise answer "+CME ERROR: 18". A wrong code
// answers "+CME ERROR: 16", a code or mode the phone cannot take
// "+CME ERROR: 3" or "+CME ERROR: 4". The AT+CPWD=? list stays the
// identity set's.
#include "phonesim/command_sets.h"

#include "phonesim/error_codes.h"
#include "phonesim/lock_state.h"
#include "phonesim/phone.h"

namespace PhoneSim {

namespace {

constexpr int AttemptsBeforeBlock = 3;

const QList<QByteArray> Barrings = {"AO", "OI", "OX", "AI", "IR"};
const QList<QByteArray> BarringGroups = {"AB", "AG", "AC"};
const QList<QByteArray> Simple = {"CS", "PS", "SC", "FD"};
// The classes a barring query lists, in the phone's order.
const int BarringClasses[3] = {1, 2, 4};

QByteArray stateKey(const QByteArray &facility, int classBit = 0)
{
    return "lock." + facility + (classBit ? "." + QByteArray::number(classBit) : QByteArray());
}

// Which code guards a facility: "pin", "pin2", "phonecode", "barringcode"
// or "" (the keypad needs none).
QByteArray codeOf(const QByteArray &facility)
{
    if (facility == "SC")
        return "pin";
    if (facility == "FD" || facility == "P2")
        return "pin2";
    if (facility == "PS")
        return "phonecode";
    if (Barrings.contains(facility) || BarringGroups.contains(facility))
        return "barringcode";
    return {};
}

bool allDigits(const QByteArray &code)
{
    if (code.isEmpty())
        return false;
    for (char c : code)
        if (c < '0' || c > '9')
            return false;
    return true;
}

// Checks `given` against the code `which`, counting wrong PINs and PIN2s.
// 0 when it is right, else the +CME ERROR code to answer.
int checkCode(Phone &phone, const QByteArray &which, const QByteArray &given)
{
    const QByteArray failures = "lock.failures." + which;
    const bool counted = which == "pin" || which == "pin2";
    const int blockedError = which == "pin" ? Cme::SimPukRequired : Cme::SimPuk2Required;
    if (counted && phone.var(failures).toInt() >= AttemptsBeforeBlock)
        return blockedError;
    if (given == LockState::code(phone, which)) {
        phone.setVar(failures, "0");
        return 0;
    }
    if (counted) {
        const int wrong = phone.var(failures).toInt() + 1;
        phone.setVar(failures, QByteArray::number(wrong));
        if (wrong >= AttemptsBeforeBlock && which == "pin")
            phone.setVar("lock.pinstate", "SIM PUK");
    }
    return Cme::IncorrectPassword;
}

Reply lockQuery(Phone &phone, const QByteArray &facility)
{
    if (Simple.contains(facility))
        return Reply::ok({"+CLCK: " + phone.var(stateKey(facility), "0")});
    QList<QByteArray> lines;
    for (int bit : BarringClasses)
        lines << "+CLCK: " + phone.var(stateKey(facility, bit), "0") + ", " + QByteArray::number(bit);
    return Reply::ok(lines);
}

Reply lockClck(Phone &phone, const Call &call, const Handler &listed)
{
    if (call.isTest())
        return listed(phone, call);
    if (!call.isSet())
        return Reply::error();
    const QList<QByteArray> p = call.params();
    const QByteArray facility = p.value(0).toUpper();
    const QByteArray mode = p.value(1);
    const bool barring = Barrings.contains(facility) || BarringGroups.contains(facility);
    if (!Simple.contains(facility) && !barring)
        return Reply::cme(Cme::NotSupported);
    if (mode == "2") {
        if (BarringGroups.contains(facility))
            return Reply::cme(Cme::OperationNotAllowed); // the groups are set only
        return lockQuery(phone, facility);
    }
    if (mode != "0" && mode != "1")
        return Reply::cme(Cme::NotSupported);
    const QByteArray which = codeOf(facility);
    if (!which.isEmpty()) {
        if (!allDigits(p.value(2)))
            return Reply::cme(Cme::IncorrectPassword);
        if (const int error = checkCode(phone, which, p.value(2)))
            return Reply::cme(error);
    }
    if (!barring) {
        phone.setVar(stateKey(facility), mode);
        return Reply::ok();
    }
    // A barring applies to the classes named (all three when none is).
    bool ok = true;
    const int classes = p.size() > 3 && !p.value(3).isEmpty() ? p.value(3).toInt(&ok) : 7;
    if (!ok || classes <= 0 || classes > 255)
        return Reply::cme(Cme::OperationNotAllowed);
    // The groups (all, outgoing, incoming barrings) only unlock.
    if (BarringGroups.contains(facility) && mode == "1")
        return Reply::cme(Cme::OperationNotAllowed);
    const QList<QByteArray> all = facility == "AB"   ? Barrings
                                  : facility == "AG" ? QList<QByteArray>{"AO", "OI", "OX"}
                                  : facility == "AC" ? QList<QByteArray>{"AI", "IR"}
                                                     : QList<QByteArray>{facility};
    for (const QByteArray &f : all)
        for (int bit : BarringClasses)
            if (classes & bit)
                phone.setVar(stateKey(f, bit), mode);
    return Reply::ok();
}

Reply cpwd(Phone &phone, const Call &call, const Handler &listed)
{
    if (!call.isSet())
        return listed(phone, call);
    const QList<QByteArray> p = call.params();
    const QByteArray facility = p.value(0).toUpper();
    const QByteArray which = codeOf(facility);
    if (which.isEmpty() || p.size() != 3)
        return Reply::cme(Cme::OperationNotAllowed);
    if (!allDigits(p.value(1)) || !allDigits(p.value(2)))
        return Reply::cme(Cme::IncorrectPassword);
    if (const int error = checkCode(phone, which, p.value(1)))
        return Reply::cme(error);
    const int longest = LockState::longestCode(phone, facility == "FD" ? QByteArray("P2") : facility);
    if (p.value(2).size() < 4 || (longest > 0 && p.value(2).size() > longest))
        return Reply::cme(Cme::OperationNotAllowed);
    LockState::setCode(phone, which, p.value(2));
    return Reply::ok();
}

Reply lockCpin(Phone &phone, const Call &call, const Handler &basic)
{
    const bool blocked = phone.var("lock.failures.pin").toInt() >= AttemptsBeforeBlock;
    if (call.isQuery())
        return blocked ? Reply::ok({"+CPIN: SIM PUK"}) : basic(phone, call);
    if (!call.isSet())
        return basic(phone, call);
    const QList<QByteArray> p = call.params();
    if (!blocked)
        return basic(phone, call); // the PIN was given at switch-on
    if (p.size() != 2 || !allDigits(p.value(0)) || !allDigits(p.value(1)))
        return Reply::cme(Cme::SimPukRequired);
    if (p.value(0) != LockState::code(phone, "puk"))
        return Reply::cme(Cme::IncorrectPassword);
    if (p.value(1).size() < 4 || p.value(1).size() > 8)
        return Reply::cme(Cme::OperationNotAllowed);
    LockState::setCode(phone, "pin", p.value(1));
    phone.setVar("lock.failures.pin", "0");
    return Reply::ok();
}

} // namespace

namespace LockState {

QByteArray code(Phone &phone, const QByteArray &which)
{
    static const QHash<QByteArray, QByteArray> factory = {
        {"pin", "1234"}, {"pin2", "1234"}, {"puk", "12345678"}, {"phonecode", "1234"}, {"barringcode", "0000"}};
    return phone.var("lock.code." + which, phone.profile().value(which, factory.value(which)));
}

void setCode(Phone &phone, const QByteArray &which, const QByteArray &code)
{
    phone.setVar("lock.code." + which, code);
}

int longestCode(Phone &phone, const QByteArray &facility)
{
    // The AT+CPWD=? list of the model file: ("SC",8),("AO",4),...
    const QByteArray list = phone.profile().value("lockcodes");
    const QByteArray key = "\"" + facility + "\",";
    const int at = list.indexOf(key);
    if (at < 0)
        return 0;
    int length = 0;
    for (int i = at + key.size(); i < list.size() && list[i] >= '0' && list[i] <= '9'; ++i)
        length = length * 10 + (list[i] - '0');
    return length;
}

bool isLocked(const Phone &phone, const QByteArray &facility, int classBit)
{
    return phone.var(stateKey(facility, classBit), "0") == "1";
}

void setLocked(Phone &phone, const QByteArray &facility, int classBit, bool locked)
{
    phone.setVar(stateKey(facility, classBit), locked ? "1" : "0");
}

int wrongAttempts(const Phone &phone, const QByteArray &which)
{
    return phone.var("lock.failures." + which).toInt();
}

} // namespace LockState

void addLockCommands(CommandTable &table)
{
    const Handler basicClck = *table.find("+CLCK");
    const Handler listedCpwd = *table.find("+CPWD");
    const Handler basicCpin = *table.find("+CPIN");
    table.add("+CLCK", [basicClck](Phone &phone, const Call &call) { return lockClck(phone, call, basicClck); });
    table.add("+CPWD", [listedCpwd](Phone &phone, const Call &call) { return cpwd(phone, call, listedCpwd); });
    table.add("+CPIN", [basicCpin](Phone &phone, const Call &call) { return lockCpin(phone, call, basicCpin); });
}

} // namespace PhoneSim
