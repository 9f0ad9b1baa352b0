#include "phonesim/command_sets.h"
#include "phonesim/error_codes.h"
#include "phonesim/network_commands.h"
#include "phonesim/phone.h"
#include "phonesim/sim_arguments.h"
#include "phonesim/text_fields.h"

namespace PhoneSim {

namespace {

// A PDU as sent after the prompt: a whole number of octets in hex digits,
// the first (the service-centre address length) within the PDU.
bool isPduText(const QByteArray &pdu)
{
    if (pdu.size() < 2 || pdu.size() % 2 != 0)
        return false;
    for (char c : pdu) {
        const bool hex = (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f');
        if (!hex)
            return false;
    }
    const int scaLength = QByteArray::fromHex(pdu.left(2)).at(0) & 0xFF;
    return 1 + scaLength <= pdu.size() / 2;
}

// A command that only answers OK to every form.
Reply accept(Phone &, const Call &) { return Reply::ok(); }

// A basic command with a 0/1 switch ("E1"); other numbers are an error.
template <typename Set>
Reply onOff(const Call &call, Set set)
{
    const int n = call.number(0);
    if (n != 0 && n != 1)
        return Reply::error();
    set(n == 1);
    return Reply::ok();
}

// An identity value: the text alone for the action form, OK for the test form.
Handler identity(const QByteArray &key)
{
    return [key](Phone &phone, const Call &call) {
        if (call.isTest())
            return Reply::ok();
        if (!call.args.isEmpty())
            return Reply::error();
        const QByteArray value = phone.profile().value(key);
        if (value.isEmpty())
            return Reply::cme(Cme::Unknown);
        return Reply::ok({value});
    };
}

// A numeric setting kept in the phone's state: "=n" stores it (within
// 0..max), "?" reports "<name>: n", "=?" reports the range.
Handler numberSetting(const QByteArray &name, int max, int fallback)
{
    return [name, max, fallback](Phone &phone, const Call &call) {
        const QByteArray key = name.mid(1);
        if (call.isTest())
            return Reply::ok({name + ": (0-" + QByteArray::number(max) + ")"});
        if (call.isQuery())
            return Reply::ok({name + ": " + phone.var(key, QByteArray::number(fallback))});
        if (call.isSet()) {
            bool ok = false;
            const int n = call.params().value(0).toInt(&ok);
            if (!ok || n < 0 || n > max)
                return Reply::cme(Cme::NotSupported);
            phone.setVar(key, QByteArray::number(n));
            return Reply::ok();
        }
        return Reply::error();
    };
}

Reply cmee(Phone &phone, const Call &call)
{
    if (call.isTest())
        return Reply::ok({"+CMEE: (0-2)"});
    if (call.isQuery())
        return Reply::ok({"+CMEE: " + QByteArray::number(phone.cmee())});
    bool ok = true;
    const int n = call.args.isEmpty() ? 0 : call.params().value(0).toInt(&ok);
    if (!ok || n < 0 || n > 2)
        return Reply::cme(Cme::NotSupported);
    phone.setCmee(n);
    return Reply::ok();
}

Reply cscs(Phone &phone, const Call &call)
{
    const QList<QByteArray> sets = phone.profile().value("charsets", "GSM,UCS2").split(',');
    if (call.isTest()) {
        QByteArray list;
        for (const QByteArray &set : sets)
            list += (list.isEmpty() ? "" : ",") + quoted(set.trimmed());
        return Reply::ok({"+CSCS: (" + list + ")"});
    }
    if (call.isQuery())
        return Reply::ok({"+CSCS: " + quoted(charsetInUse(phone))});
    if (call.isSet()) {
        const QByteArray wanted = call.params().value(0).toUpper();
        for (const QByteArray &set : sets) {
            if (set.trimmed().toUpper() == wanted) {
                phone.setVar("CSCS", set.trimmed());
                return Reply::ok();
            }
        }
        return Reply::cme(Cme::NotSupported);
    }
    return Reply::error();
}

Reply cpin(Phone &phone, const Call &call)
{
    if (call.isTest())
        return Reply::ok();
    if (call.isQuery())
        return Reply::ok({"+CPIN: " + phone.profile().value("pinstate", "READY")});
    if (call.isSet())
        return Reply::ok();
    return Reply::error();
}

Reply cfun(Phone &phone, const Call &call)
{
    if (call.isTest())
        return Reply::ok({"+CFUN: (0,1,4),(0,1)"});
    if (call.isQuery())
        return Reply::ok({"+CFUN: " + phone.var("CFUN", "1")});
    if (call.isSet()) {
        phone.setVar("CFUN", call.params().value(0));
        return Reply::ok();
    }
    return Reply::error();
}

Reply cbc(Phone &phone, const Call &call)
{
    if (call.isTest())
        return Reply::ok({"+CBC: (0-3),(0-100)"});
    if (!call.args.isEmpty())
        return Reply::error();
    return Reply::ok({"+CBC: " + phone.profile().value("battery", "0,80")});
}

Reply csq(Phone &phone, const Call &call)
{
    if (call.isTest())
        return Reply::ok({"+CSQ: (0-31,99),(0-7,99)"});
    if (!call.args.isEmpty())
        return Reply::error();
    return Reply::ok({"+CSQ: " + phone.profile().value("signal", "15,99")});
}

Reply creg(Phone &phone, const Call &call)
{
    if (call.isTest())
        return Reply::ok({"+CREG: (0-2)"});
    if (call.isSet()) {
        const int n = call.params().value(0).toInt();
        if (n < 0 || n > 2)
            return Reply::cme(Cme::NotSupported);
        phone.setVar("CREG", QByteArray::number(n));
        return Reply::ok();
    }
    if (!call.isQuery())
        return Reply::error();
    const QByteArray mode = phone.var("CREG", "0");
    const QByteArray stat = phone.profile().value("registration", "1");
    QByteArray line = "+CREG: " + mode + "," + stat;
    if (mode == "2") {
        const bool bare = phone.profile().value("unquoted") == "1";
        const QByteArray area = phone.profile().value("area", "0000");
        const QByteArray cell = phone.profile().value("cell", "0000");
        line += bare ? "," + area + "," + cell : "," + quoted(area) + "," + quoted(cell);
    }
    return Reply::ok({line});
}

// The operator: "+COPS?" in the format chosen with "AT+COPS=3,<format>"
// (0 long name, 2 numeric code; 1, the short name, is refused, as the
// phones' own formats list (0,2) says); "AT+COPS=?" lists the
// network in use (stat 2) and the others the model file names under
// "operators" ("long|short|code" separated by ";", stat 1 available or
// 3 forbidden after a "!"), as phones of this family answer it: each
// entry closed by one more field (0), which clients made with these phones
// (gsmlib's gsmctl) insist on, then the supported modes and formats after
// two commas.
Reply cops(Phone &phone, const Call &call)
{
    const QByteArray code = phone.profile().value("operator", "22201");
    const QByteArray name = phone.profile().value("operatorname", "SIM OPERATOR");
    const QByteArray shortName = phone.profile().value("operatorshort", "SIM");
    if (call.isTest()) {
        QByteArray list =
            "(2," + quoted(textField(phone, name)) + "," + quoted(textField(phone, shortName)) + "," + quoted(code) + ",0)";
        for (QByteArray other : phone.profile().value("operators").split(';')) {
            other = other.trimmed();
            if (other.isEmpty())
                continue;
            const bool forbidden = other.startsWith('!');
            const QList<QByteArray> f = (forbidden ? other.mid(1) : other).split('|');
            list += ",(" + QByteArray(forbidden ? "3" : "1") + "," + quoted(textField(phone, f.value(0).trimmed())) + ","
                + quoted(textField(phone, f.value(1).trimmed())) + "," + quoted(f.value(2).trimmed()) + ",0)";
        }
        return Reply::ok({"+COPS: " + list + ",,(0-4),(" + copsFormats(phone) + ")"});
    }
    if (call.isSet()) {
        const QList<QByteArray> p = call.params();
        bool ok = false;
        const int mode = p.value(0).toInt(&ok);
        if (!ok || mode < 0 || mode > 4)
            return Reply::cme(Cme::NotSupported);
        if (p.size() > 1) {
            // The formats the phone's own "AT+COPS=?" lists; any other is
            // refused.
            const int format = p.value(1).toInt(&ok);
            if (!ok || !copsFormatListed(phone, format))
                return Reply::cme(Cme::NotSupported);
            phone.setVar("COPSFORMAT", QByteArray::number(format));
        }
        return Reply::ok();
    }
    if (!call.isQuery())
        return Reply::error();
    const QByteArray format = phone.var("COPSFORMAT", "0");
    const bool bare = phone.profile().value("unquoted") == "1";
    const QByteArray value = format == "2" ? code : textField(phone, format == "1" ? shortName : name);
    return Reply::ok({"+COPS: 0," + format + "," + (bare ? value : quoted(value))});
}

Reply clip(Phone &phone, const Call &call)
{
    if (call.isTest())
        return Reply::ok({"+CLIP: (0,1)"});
    if (call.isQuery())
        return Reply::ok({"+CLIP: " + phone.var("CLIP", "0") + ",1"});
    if (call.isSet()) {
        const QByteArray n = call.params().value(0);
        if (n != "0" && n != "1")
            return Reply::cme(Cme::NotSupported);
        phone.setVar("CLIP", n);
        return Reply::ok();
    }
    return Reply::error();
}

Reply cnmi(Phone &phone, const Call &call)
{
    if (call.isTest())
        return Reply::ok({"+CNMI: (0-3),(0-3),(0-3),(0-2),(0,1)"});
    if (call.isQuery())
        return Reply::ok({"+CNMI: " + phone.var("CNMI", "0,0,0,0,1")});
    if (call.isSet()) {
        phone.setVar("CNMI", call.value());
        return Reply::ok();
    }
    return Reply::error();
}

Reply cmgf(Phone &, const Call &call)
{
    if (call.isTest())
        return Reply::ok({"+CMGF: (0)"});
    if (call.isQuery())
        return Reply::ok({"+CMGF: 0"});
    if (call.isSet())
        return call.params().value(0) == "0" ? Reply::ok() : Reply::cms(Cms::OperationNotSupported);
    return Reply::error();
}

Reply csca(Phone &phone, const Call &call)
{
    if (call.isQuery())
        return Reply::ok(
            {"+CSCA: " + quoted(textField(phone, phone.var("CSCA", phone.profile().value("smsc", "+393359609600")))) + ",145"});
    if (call.isSet()) {
        const std::optional<QString> number = fieldText(phone, call.params().value(0));
        if (!number)
            return Reply::error();
        phone.setVar("CSCA", number->toLatin1());
        return Reply::ok();
    }
    return call.isTest() ? Reply::ok() : Reply::error();
}

// "+CMGS=<length>" and "+CMGW=<length>[,<stat>]": the prompt, then the PDU.
Handler messageUpload(const QByteArray &name)
{
    return [name](Phone &, const Call &call) {
        if (call.isTest())
            return Reply::ok();
        if (!call.isSet())
            return Reply::error();
        bool ok = false;
        const int length = call.params().value(0).toInt(&ok);
        if (!ok || length <= 0)
            return Reply::cms(Cms::InvalidPduParameter);
        return Reply::prompt([name, length](Phone &phone, const QByteArray &data) {
            // PDU mode: hex digits only, and the TPDU (the octets after the
            // service-centre address) exactly as long as announced.
            const QByteArray pdu = data.trimmed();
            if (!isPduText(pdu))
                return Reply::cms(Cms::InvalidPduParameter);
            const int octets = int(pdu.size() / 2);
            const int scaLength = QByteArray::fromHex(pdu.left(2)).at(0) & 0xFF;
            if (octets - 1 - scaLength != length)
                return Reply::cms(Cms::InvalidPduParameter);
            const int next = phone.var(name + "NEXT", "1").toInt();
            phone.setVar(name + "NEXT", QByteArray::number(next + 1));
            return Reply::ok({name + ": " + QByteArray::number(next)});
        });
    };
}

// The S-parameters a phone keeps (V.250, 6.2 and 6.3), with the range each
// takes and its factory value: "ATSn?" reads it back as three digits,
// "ATSn=v" sets it; a register the phone has not, or a value out of its
// range, is refused. Several go in one command line ("ATS7=45S7?"). ATZ
// and AT&F bring back the factory values.
struct SParameter {
    int number;
    int low;
    int high;
    int factory;
};
constexpr SParameter SParameters[] = {
    {0, 0, 255, 0},   // rings before the phone answers a call by itself
    {3, 0, 127, 13},  // the command line's end (CR)
    {4, 0, 127, 10},  // the result framing (LF)
    {5, 0, 127, 8},   // the command line's backspace
    {6, 2, 10, 2},    // the pause before blind dialling
    {7, 1, 255, 60},  // the wait for a data call's connection
    {8, 0, 255, 0},   // the pause of a comma in a dial string
    {10, 1, 254, 2},  // the wait before a lost carrier ends a data call
};

const SParameter *sParameter(const QByteArray &number)
{
    bool ok = false;
    const int n = number.toInt(&ok);
    for (const SParameter &p : SParameters) {
        if (ok && p.number == n)
            return &p;
    }
    return nullptr;
}

Reply sRegister(Phone &phone, const Call &call)
{
    const qsizetype eq = call.args.indexOf('=');
    if (call.args.endsWith('?')) {
        const SParameter *p = sParameter(call.args.chopped(1));
        if (!p)
            return Reply::error();
        const int value = phone.var("S" + QByteArray::number(p->number), QByteArray::number(p->factory)).toInt();
        const QByteArray digits = QByteArray::number(value);
        switch (phone.sParameters()) {
        case Phone::SParameters::TwoDigits:
            return Reply::ok({digits});
        case Phone::SParameters::FourDigits:
            return Reply::ok({digits.rightJustified(4, '0')});
        case Phone::SParameters::Named:
            return Reply::ok({"+S" + QByteArray::number(p->number) + ": " + digits.rightJustified(3, '0')});
        default:
            return Reply::ok({digits.rightJustified(3, '0')});
        }
    }
    if (eq > 0) {
        const SParameter *p = sParameter(call.args.left(eq));
        bool ok = false;
        const int value = call.args.mid(eq + 1).toInt(&ok);
        if (!p || !ok || value < p->low || value > p->high)
            return Reply::error();
        if (phone.sParameterRefused(p->number))
            return phone.sParameters() == Phone::SParameters::RefusedCme ? Reply::cme(Cme::OperationNotAllowed) : Reply::error();
        phone.setVar("S" + QByteArray::number(p->number), QByteArray::number(value));
        return Reply::ok();
    }
    return Reply::error();
}

Reply information(Phone &phone, const Call &call)
{
    const ModelProfile &model = phone.profile();
    switch (call.number(0)) {
    case 0:
        return Reply::ok({model.value("manufacturer"), model.value("model")});
    case 3:
        return Reply::ok({"REVISION " + model.value("revision")});
    default:
        return Reply::ok();
    }
}

Reply dial(Phone &, const Call &call)
{
    const QByteArray number = call.args.trimmed();
    if (number.isEmpty())
        return Reply::error();
    // A voice call (";" at the end) is accepted at once; a data call finds
    // no carrier.
    if (number.endsWith(';'))
        return Reply::ok();
    return Reply::raw("\r\nNO CARRIER\r\n");
}

// Facility locks: the list, and every lock reported off.
Reply clck(Phone &phone, const Call &call)
{
    if (call.isTest())
        return Reply::ok({"+CLCK: " + phone.profile().value("locks", "(\"SC\",\"PS\",\"AO\",\"OI\",\"OX\",\"AI\",\"IR\",\"AB\",\"AG\",\"AC\",\"FD\")")});
    if (!call.isSet())
        return Reply::error();
    const QList<QByteArray> p = call.params();
    if (p.value(1) == "2")
        return Reply::ok({"+CLCK: " + phone.var("CLCK" + p.value(0).toUpper(), "0")});
    phone.setVar("CLCK" + p.value(0).toUpper(), p.value(1));
    return Reply::ok();
}

// Call forwarding: every reason reported inactive for all classes.
Reply ccfc(Phone &, const Call &call)
{
    if (call.isTest())
        return Reply::ok({"+CCFC: (0-5)"});
    if (!call.isSet())
        return Reply::error();
    if (call.params().value(1) == "2")
        return Reply::ok({"+CCFC: 0,7"});
    return Reply::ok();
}

} // namespace

void addBasicCommands(CommandTable &table)
{
    table.add("E", [](Phone &phone, const Call &call) { return onOff(call, [&](bool on) { phone.setEcho(on); }); });
    table.add("Q", [](Phone &phone, const Call &call) { return onOff(call, [&](bool on) { phone.setQuiet(on); }); });
    table.add("V", [](Phone &phone, const Call &call) { return onOff(call, [&](bool on) { phone.setVerbose(on); }); });
    table.add("Z", [](Phone &phone, const Call &) { phone.resetToDefaults(); return Reply::ok(); });
    table.add("&F", [](Phone &phone, const Call &) { phone.resetToDefaults(); return Reply::ok(); });
    for (const char *name : {"&C", "&D", "&K", "&S", "&W", "X", "L", "M", "H"})
        table.add(name, accept);
    table.add("S", sRegister);
    table.add("I", information);
    table.add("D", dial);

    table.add("+CGMI", identity("manufacturer"));
    table.add("+GMI", identity("manufacturer"));
    table.add("+CGMM", identity("model"));
    table.add("+GMM", identity("model"));
    table.add("+CGMR", identity("revision"));
    table.add("+GMR", identity("revision"));
    table.add("+CGSN", identity("imei"));
    table.add("+GSN", identity("imei"));
    table.add("+CIMI", identity("imsi"));

    table.add("+CMEE", cmee);
    table.add("+CMEC", [](Phone &phone, const Call &call) {
        if (call.isTest())
            return Reply::ok({"+CMEC: (0-2),(0-2),(0-2)"});
        if (call.isQuery())
            return Reply::ok({"+CMEC: " + phone.var("CMEC", "0,0,0")});
        phone.setVar("CMEC", call.value());
        return Reply::ok();
    });
    table.add("+CSCS", cscs);
    table.add("+CPIN", cpin);
    table.add("+CFUN", cfun);
    table.add("+CBC", cbc);
    table.add("+CSQ", csq);
    table.add("+CREG", creg);
    table.add("+COPS", cops);
    table.add("+CLIP", clip);
    table.add("+CNMI", cnmi);
    table.add("+CMGF", cmgf);
    table.add("+CSCA", csca);
    table.add("+CMGS", messageUpload("+CMGS"));
    table.add("+CMGW", messageUpload("+CMGW"));
    table.add("+CRC", numberSetting("+CRC", 1, 0));
    table.add("+CSMS", [](Phone &, const Call &call) {
        if (call.isTest())
            return Reply::ok({"+CSMS: (0)"});
        if (call.isQuery())
            return Reply::ok({"+CSMS: 0,1,1,1"});
        return Reply::ok({"+CSMS: 1,1,1"});
    });
    table.add("+CLCK", clck);
    table.add("+CCFC", ccfc);
    table.add("+CLIR", [](Phone &phone, const Call &call) {
        if (call.isTest())
            return Reply::ok({"+CLIR: (0-2)"});
        if (call.isQuery())
            return Reply::ok({"+CLIR: " + phone.var("CLIR", "0") + ",4"});
        phone.setVar("CLIR", call.params().value(0));
        return Reply::ok();
    });
    table.add("+CCWA", [](Phone &phone, const Call &call) {
        if (call.isTest())
            return Reply::ok({"+CCWA: (0,1)"});
        if (call.isQuery())
            return Reply::ok({"+CCWA: " + phone.var("CCWA", "0")});
        const QList<QByteArray> p = call.params();
        phone.setVar("CCWA", p.value(0));
        if (p.value(1) == "2")
            return Reply::ok({"+CCWA: 0,7"});
        return Reply::ok();
    });
    table.add("+CHUP", accept);
}

} // namespace PhoneSim
