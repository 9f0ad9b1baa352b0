/*
 * Keeps one list of networks per phone and answers the operator-table, preferred-list and +COPS
 * commands from it. networksOf() creates that state on the first call and fills it from the
 * profile; the handlers then read and change the same object. The current network is recorded
 * twice, as `registered` and as status 2 in the list, and registerOn() keeps the two in step. The
 * +COPS handler wraps the one already in the table, so addNetworkCommands() must run after the set
 * that adds the basic one.
 */
#include "phonesim/network_commands.h"

#include "phonesim/error_codes.h"
#include "phonesim/operator_names.h"
#include "phonesim/phone.h"
#include "phonesim/sim_arguments.h"
#include "phonesim/text_fields.h"

namespace PhoneSim {

namespace {


bool isCode(const QByteArray &code)
{
    if (code.size() != 5 && code.size() != 6)
        return false;
    for (char c : code)
        if (c < '0' || c > '9')
            return false;
    return true;
}

// Builds the whole answer including its result code, because the search result is sent later
// through sendRaw() and no Reply frames it. In quiet mode the result code is dropped and the
// information line stays; in non-verbose mode OK becomes the numeric "0".
QByteArray framed(const Phone &phone, const QByteArray &line)
{
    if (phone.verbose())
        return "\r\n" + line + "\r\n" + (phone.quiet() ? QByteArray() : QByteArray("\r\nOK\r\n"));
    return line + "\r\n" + (phone.quiet() ? QByteArray() : QByteArray("0\r"));
}

// Tries three sources in order, and the first that is not empty decides the list: "networks", then
// "operators", then the operator table.
void setUpFromProfile(Phone &phone, SimNetworks &n)
{
    const ModelProfile &model = phone.profile();
    const QByteArray home = model.value("operator", "22201");
    const QByteArray listed = model.value("networks");
    if (!listed.isEmpty()) {
        for (const QByteArray &item : listed.split(',')) {
            const QList<QByteArray> parts = item.trimmed().split(':');
            // "2:22201" gives status 2 and code 22201; an item without exactly one colon is
            // skipped.
            if (parts.size() != 2)
                continue;
            const QByteArray code = parts.at(1).trimmed();
            n.networks.append({quint8(parts.at(0).toInt()), code, operatorNameOf(code)});
        }
    } else if (const QByteArray operators = model.value("operators"); !operators.isEmpty()) {
        n.networks.append({2, home, model.value("operatorname", home), model.value("operatorshort")});
        for (QByteArray other : operators.split(';')) {
            other = other.trimmed();
            if (other.isEmpty())
                continue;
            const bool forbidden = other.startsWith('!');
            // "!Foo|F|22288" becomes status 3, name Foo, short name F and code 22288. Fields left
            // out at the end come out empty.
            const QList<QByteArray> f = (forbidden ? other.mid(1) : other).split('|');
            n.networks.append({quint8(forbidden ? 3 : 1), f.value(2).trimmed(), f.value(0).trimmed(), f.value(1).trimmed()});
        }
    } else {
        QByteArray name = operatorNameOf(home);
        if (name.isEmpty())
            name = model.value("operatorname", home);
        n.networks.append({2, home, name});
        QList<SimNetworks::Network> others;
        // The first three digits of a code are its country, so home 22201 picks up to three other
        // rows that start with 222.
        for (const OperatorName &row : operatorNames())
            if (row.code.left(3) == home.left(3) && row.code != home && others.size() < 3)
                others.append({1, row.code, row.name});
        // With a single other network none is forbidden, which leaves one to register on by hand.
        if (others.size() >= 2)
            others.last().status = 3;
        n.networks += others;
    }
    // Set even when the "networks" value does not list the home code, so find(registered) can
    // return null.
    n.registered = home;
    n.preferredSize = int(model.value("splr.size", "20").toInt());
    int position = 1;
    for (const QByteArray &code : model.value("splr", "26201,20810,23415,21401,22801").split(',')) {
        if (isCode(code.trimmed()) && position <= n.preferredSize)
            n.preferred.insert(position, code.trimmed());
        // Counts skipped entries too, so a gap keeps its place: "26201,,20810" fills positions 1
        // and 3.
        ++position;
    }
}

Reply copn(Phone &phone, const Call &call)
{
    if (call.isTest())
        return Reply::ok();
    // Whatever follows the command name, apart from the test form, is refused.
    if (!call.args.isEmpty())
        return Reply::error();
    const bool bare = phone.profile().value("unquoted") == "1";
    QList<QByteArray> lines;
    for (const OperatorName &row : operatorNames())
        lines.append("+COPN: " + (bare ? row.code : quoted(row.code)) + ',' + quoted(textField(phone, row.name)));
    return Reply::ok(lines);
}

Reply splr(Phone &phone, const Call &call)
{
    SimNetworks &n = networksOf(phone);
    if (call.isTest())
        return Reply::ok({"^SPLR: (1-" + QByteArray::number(n.preferredSize) + ")"});
    if (!call.isSet())
        return Reply::error();
    const QList<QByteArray> p = call.params();
    const auto first = toNumber(p.value(0));
    // A single position is read as a range of one, so "3" means 3 to 3.
    const auto last = p.size() > 1 ? toNumber(p.value(1)) : first;
    if (!first || !last || *first < 1 || *last > n.preferredSize || *first > *last)
        return Reply::cme(Cme::InvalidIndex);
    QList<QByteArray> lines;
    // Starts at the first used position at or after the lower bound and skips empty ones. A range
    // with no code in it gives a plain OK.
    for (auto it = n.preferred.lowerBound(*first); it != n.preferred.end() && it.key() <= *last; ++it)
        lines.append("^SPLR: " + QByteArray::number(it.key()) + ',' + quoted(it.value()));
    return Reply::ok(lines);
}

Reply splw(Phone &phone, const Call &call)
{
    SimNetworks &n = networksOf(phone);
    if (call.isTest())
        return Reply::ok({"^SPLW: (1-" + QByteArray::number(n.preferredSize) + ")"});
    if (!call.isSet())
        return Reply::error();
    const QList<QByteArray> p = call.params();
    const auto position = toNumber(p.value(0));
    if (!position || *position < 1 || *position > n.preferredSize || p.size() > 2)
        return Reply::cme(Cme::InvalidIndex);
    // A position without a code empties it, and emptying an unused one also answers OK.
    if (p.size() == 1) {
        n.preferred.remove(*position);
        return Reply::ok();
    }
    const QByteArray code = p.at(1).trimmed();
    if (!isCode(code))
        return Reply::cme(Cme::NotSupported);
    n.preferred.insert(*position, code);
    return Reply::ok();
}

} // namespace

// The phone becomes the Qt parent: it deletes this object with itself, and networksOf() finds the
// object again among its children.
SimNetworks::SimNetworks(Phone &phone) : QObject(&phone) {}

// The pointer leads into `networks`, so it must not be kept across a change to that list.
const SimNetworks::Network *SimNetworks::find(const QByteArray &code) const
{
    for (const Network &network : networks)
        if (network.code == code)
            return &network;
    return nullptr;
}

bool SimNetworks::registerOn(const QByteArray &code)
{
    // Checked first so that an unknown code leaves the current registration untouched.
    if (!find(code))
        return false;
    // The former current network goes back to available. A forbidden network would be made current
    // like the others, so a caller that must refuse it has to test for status 3 first. `manual` is
    // left to the caller.
    for (Network &network : networks) {
        if (network.code == code)
            network.status = 2;
        else if (network.status == 2)
            network.status = 1;
    }
    registered = code;
    return true;
}

SimNetworks &networksOf(Phone &phone)
{
    if (auto *n = phone.findChild<SimNetworks *>(QString(), Qt::FindDirectChildrenOnly))
        return *n;
    // Setup happens once per phone: profile values changed after this first call no longer reach
    // the network state.
    auto *n = new SimNetworks(phone);
    setUpFromProfile(phone, *n);
    return *n;
}

QByteArray copsFormats(Phone &phone)
{
    return phone.profile().value("networks.form") == "short" ? "0,1,2" : "0,2";
}

bool copsFormatListed(Phone &phone, int format)
{
    // Compares whole entries of the same list that "AT+COPS=?" prints, so format 1 is accepted
    // just where the short names are shown.
    return copsFormats(phone).split(',').contains(QByteArray::number(format));
}

void addNetworkCommands(CommandTable &table)
{
    table.add("+COPN", copn);
    table.add("^SPLR", splr);
    table.add("^SPLW", splw);

    const Handler *existing = table.find("+COPS");
    // Copied before the name is added again below, so the new handler can pass on the forms it
    // does not answer itself. Without an earlier handler those forms get ERROR.
    const Handler basic = existing ? *existing : Handler([](Phone &, const Call &) { return Reply::error(); });
    table.add("+COPS", [basic](Phone &phone, const Call &sent) {
        // A phone ignores control characters inside a command line (V.250);
        // gsmlib puts NULs into its "+COPS=1,2,<code>".
        Call call = sent;
        call.args.replace('\0', QByteArray());
        SimNetworks &n = networksOf(phone);
        if (call.isTest()) {
            const bool shortNames = phone.profile().value("networks.form") == "short";
            const bool bare = phone.profile().value("unquoted") == "1";
            QByteArray groups;
            for (const SimNetworks::Network &network : std::as_const(n.networks)) {
                const QByteArray shortName = shortNames
                    ? quoted(textField(phone, network.shortName.isEmpty() ? network.name : network.shortName))
                    : QByteArray();
                groups += '(' + QByteArray::number(network.status) + ',' + quoted(textField(phone, network.name)) + ','
                          + shortName + ','
                          + (bare ? network.code : quoted(network.code)) + "),";
            }
            // Each group ends in a comma and this text starts with one, which yields the empty
            // field between the networks and the ranges: "...),,(0-4),(0,2)".
            const QByteArray lists = (shortNames ? ",(0,1,3,4),(" : ",(0-4),(") + copsFormats(phone) + ')';
            // A slow phone is as late with its search as with any answer.
            phone.sendRaw(framed(phone, "+COPS: " + groups + lists), n.searchMs + phone.replyDelay());
            // The text queued above already carries the result code, so nothing more may be sent
            // for this command.
            return Reply::raw({});
        }
        if (call.isQuery()) {
            if (!n.manual)
                return basic(phone, call);
            const SimNetworks::Network *network = n.find(n.registered);
            const QByteArray format = phone.var("COPSFORMAT", "0");
            // The code is shown for format 2 and also when the registered network is not in the
            // list. Format 1 falls back to the long name if there is no short one.
            const QByteArray value = format == "2" || !network ? n.registered
                : textField(phone, format == "1" && !network->shortName.isEmpty() ? network->shortName : network->name);
            const bool bare = phone.profile().value("unquoted") == "1";
            return Reply::ok({"+COPS: 1," + format + ',' + (bare ? value : quoted(value))});
        }
        if (!call.isSet())
            return basic(phone, call);
        const QList<QByteArray> p = call.params();
        const QByteArray mode = p.value(0).trimmed();
        if (mode == "0") {
            n.manual = false;
            n.registerOn(phone.profile().value("operator", "22201"));
            return Reply::ok();
        }
        if (mode != "1" && mode != "4")
            return basic(phone, call);
        const QByteArray format = p.value(1).trimmed();
        // A name is sent in the set chosen, a code plainly.
        const QByteArray oper =
            format == "2" ? p.value(2).trimmed() : fieldText(phone, p.value(2).trimmed()).value_or(QString()).toUtf8();
        // There is no early exit, so of several networks with the same name the last one is taken.
        // A format other than 0, 1 or 2 matches none and ends like an unknown operator.
        const SimNetworks::Network *wanted = nullptr;
        for (const SimNetworks::Network &network : std::as_const(n.networks))
            if ((format == "2" && network.code == oper) || (format == "0" && network.name == oper)
                || (format == "1" && (network.shortName.isEmpty() ? network.name : network.shortName) == oper))
                wanted = &network;
        // Has to come before registerOn(), which does not look for forbidden networks. Mode 4
        // returns to automatic choice and answers OK, while mode 1 reports which of the two cases
        // it was.
        if (!wanted || wanted->status == 3) {
            if (mode == "4") {
                n.manual = false;
                n.registerOn(phone.profile().value("operator", "22201"));
                return Reply::ok();
            }
            return Reply::cme(wanted ? Cme::NetworkNotAllowed : Cme::NoNetworkService);
        }
        n.registerOn(wanted->code);
        // From here on "AT+COPS?" is answered above instead of by the basic handler. The format
        // used for choosing is not stored: after a choice by code, the query still shows the long
        // name while COPSFORMAT is 0.
        n.manual = true;
        return Reply::ok();
    });
}

} // namespace PhoneSim
