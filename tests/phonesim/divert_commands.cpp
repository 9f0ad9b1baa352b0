// Call forwarding (AT+CCFC), held per reason and per class as the network
// holds it for the phone.
//
//     AT+CCFC=<reason>,2            with any class forwarded, one line per
//                                   class in the order voice (1), fax (4),
//                                   data (2): "+CCFC: 1,1,"<number>",<type>"
//                                   (",,,<time>" after it for reason 2) or
//                                   "+CCFC: 0,4"; with none "+CCFC: 0,7"
//     AT+CCFC=<reason>,3,<number>[,<type>[,<class>[,,,<time>]]]
//                                   registers (and activates) a number
//     AT+CCFC=<reason>,0|1|4[,,,<class>]
//                                   disables, enables or erases
//
// Reasons 0 unconditional, 1 busy, 2 no reply, 3 not reachable; 4 (all)
// and 5 (all conditional) act on several at once and cannot be queried.
// The class defaults to 7 (voice, data and fax). The no-reply time is 1 to
// 30 seconds, 20 when none is given. A number holds only "+", digits, "*"
// and "#"; registering without one, or with a time out of range, answers
// "+CME ERROR: 3".
#include "phonesim/command_sets.h"

#include "phonesim/divert_state.h"
#include "phonesim/error_codes.h"
#include "phonesim/phone.h"

namespace PhoneSim {

namespace {

// The classes a query lists, in the phone's order.
const int ListedClasses[3] = {1, 4, 2};

QByteArray key(int reason, int classBit, const char *field)
{
    return "divert." + QByteArray::number(reason) + "." + QByteArray::number(classBit) + "." + field;
}

bool isDivertNumber(const QByteArray &number)
{
    if (number.isEmpty() || number.size() > 40)
        return false;
    for (qsizetype i = 0; i < number.size(); ++i) {
        const char c = number[i];
        if (!((c >= '0' && c <= '9') || c == '*' || c == '#' || (c == '+' && i == 0)))
            return false;
    }
    return true;
}

QList<int> reasonsOf(int reason)
{
    if (reason == 4)
        return {0, 1, 2, 3};
    if (reason == 5)
        return {1, 2, 3};
    return {reason};
}

Reply divertQuery(Phone &phone, int reason)
{
    QList<QByteArray> lines;
    bool any = false;
    for (int bit : ListedClasses) {
        const DivertState::Entry e = DivertState::entry(phone, reason, bit);
        if (!e.active) {
            lines << "+CCFC: 0," + QByteArray::number(bit);
            continue;
        }
        any = true;
        QByteArray line = "+CCFC: 1," + QByteArray::number(bit) + ",\"" + e.number + "\"," + QByteArray::number(e.type);
        if (reason == 2)
            line += ",,," + QByteArray::number(e.time);
        lines << line;
    }
    return Reply::ok(any ? lines : QList<QByteArray>{"+CCFC: 0,7"});
}

Reply divertCcfc(Phone &phone, const Call &call, const Handler &basic)
{
    if (call.isTest())
        return basic(phone, call);
    if (!call.isSet())
        return Reply::error();
    const QList<QByteArray> p = call.params();
    bool ok = false;
    const int reason = p.value(0).toInt(&ok);
    if (!ok || reason < 0 || reason > 5)
        return Reply::cme(Cme::OperationNotAllowed);
    const int mode = p.value(1).toInt(&ok);
    if (!ok || mode < 0 || mode > 4)
        return Reply::cme(Cme::OperationNotAllowed);
    if (mode == 2) {
        if (reason > 3)
            return Reply::cme(Cme::OperationNotAllowed);
        return divertQuery(phone, reason);
    }
    int classes = 7;
    if (!p.value(4).isEmpty()) {
        classes = p.value(4).toInt(&ok);
        if (!ok || classes <= 0 || classes > 255)
            return Reply::cme(Cme::OperationNotAllowed);
    }
    if (mode == 3) {
        const QByteArray number = p.value(2);
        if (!isDivertNumber(number))
            return Reply::cme(Cme::OperationNotAllowed);
        int type = number.startsWith('+') ? 145 : 129;
        if (!p.value(3).isEmpty()) {
            type = p.value(3).toInt(&ok);
            if (!ok || (type != 145 && type != 129))
                return Reply::cme(Cme::OperationNotAllowed);
        }
        int time = 20;
        if (!p.value(7).isEmpty()) {
            time = p.value(7).toInt(&ok);
            if (!ok || time < 1 || time > 30)
                return Reply::cme(Cme::OperationNotAllowed);
        }
        for (int r : reasonsOf(reason))
            for (int bit : ListedClasses)
                if (classes & bit)
                    DivertState::setEntry(phone, r, bit, {true, number, type, r == 2 ? time : 0});
        return Reply::ok();
    }
    for (int r : reasonsOf(reason)) {
        for (int bit : ListedClasses) {
            if (!(classes & bit))
                continue;
            DivertState::Entry e = DivertState::entry(phone, r, bit);
            if (mode == 4)
                e = {};
            else if (mode == 1 && e.number.isEmpty())
                return Reply::cme(Cme::OperationNotAllowed); // nothing registered to enable
            else
                e.active = mode == 1;
            DivertState::setEntry(phone, r, bit, e);
        }
    }
    return Reply::ok();
}

} // namespace

namespace DivertState {

Entry entry(const Phone &phone, int reason, int classBit)
{
    Entry e;
    e.active = phone.var(key(reason, classBit, "active")) == "1";
    e.number = phone.var(key(reason, classBit, "number"));
    e.type = phone.var(key(reason, classBit, "type"), "129").toInt();
    e.time = phone.var(key(reason, classBit, "time"), "0").toInt();
    return e;
}

void setEntry(Phone &phone, int reason, int classBit, const Entry &e)
{
    phone.setVar(key(reason, classBit, "active"), e.active ? "1" : "0");
    phone.setVar(key(reason, classBit, "number"), e.number);
    phone.setVar(key(reason, classBit, "type"), QByteArray::number(e.type));
    phone.setVar(key(reason, classBit, "time"), QByteArray::number(e.time));
}

} // namespace DivertState

void addDivertCommands(CommandTable &table)
{
    const Handler basic = *table.find("+CCFC");
    table.add("+CCFC", [basic](Phone &phone, const Call &call) { return divertCcfc(phone, call, basic); });
}

} // namespace PhoneSim
