/*
 * Simulates the SMS commands in PDU mode on a store that belongs to the phone. Each handler checks
 * its arguments and then works on the memory chosen for its role: reading, writing or receiving.
 * Sending and storing take two steps: the command line is checked and answered with a prompt, and
 * the function given to the prompt later checks the PDU, applies a planned fault and does the
 * work. deliver() plays the network's side and puts a message in. The PDU functions at the end
 * read the hex text afresh at each call.
 */
#include "phonesim/sms_commands.h"

#include "phonesim/error_codes.h"
#include "phonesim/phone.h"
#include "phonesim/sim_arguments.h"
#include "phonesim/text_fields.h"

#include <algorithm>
#include <functional>

namespace PhoneSim {

namespace {

// The octets of a hex text; nullopt when it is not hex in pairs.
std::optional<QByteArray> octetsOf(const QByteArray &hex)
{
    // An empty text is refused too, so callers that get octets can count on at least one.
    if (hex.isEmpty() || hex.size() % 2 != 0)
        return std::nullopt;
    QByteArray out;
    out.reserve(hex.size() / 2);
    for (qsizetype i = 0; i < hex.size(); i += 2) {
        const int hi = hexDigit(hex.at(i));
        const int lo = hexDigit(hex.at(i + 1));
        if (hi < 0 || lo < 0)
            return std::nullopt;
        out.append(char(hi * 16 + lo));
    }
    return out;
}

// Gives -1 past the end, so a parser can step forward freely and test only the octets it uses.
// `at` must not be negative.
int octet(const QByteArray &bytes, qsizetype at)
{
    return at < bytes.size() ? static_cast<unsigned char>(bytes.at(at)) : -1;
}

// The octets the user data of `udl` takes under a coding scheme.
int userDataOctets(int dcs, int udl)
{
    bool sevenBit = false;
    if ((dcs & 0xC0) == 0x00 || (dcs & 0xC0) == 0x40)
        sevenBit = (dcs & 0x20) == 0 && (dcs & 0x0C) == 0x00;   // general data coding, not compressed
    else if ((dcs & 0xF0) == 0xC0 || (dcs & 0xF0) == 0xD0)
        sevenBit = true;                                         // message waiting, GSM alphabet
    else if ((dcs & 0xF0) == 0xF0)
        sevenBit = (dcs & 0x04) == 0;                            // data coding / message class
    // Seven-bit text counts udl in characters and is packed: 160 characters take (1120 + 7) / 8 =
    // 140 octets, 5 take 5. Otherwise udl is already in octets.
    return sevenBit ? (udl * 7 + 7) / 8 : udl;
}

// A GSM 07.05 status as the message type goes with it.
bool statusFitsType(int stat, int type)
{
    // Type 0 is a received message, unread (0) or read (1); type 1 is one to send, unsent (2) or
    // sent (3). Other types fit no status.
    return type == 0 ? (stat == 0 || stat == 1) : type == 1 ? (stat == 2 || stat == 3) : false;
}

QByteArray cmgrLine(const QByteArray &name, const SimSms &sms)
{
    return name + ": " + QByteArray::number(sms.stat) + ",," + QByteArray::number(tpduOctets(sms.pdu));
}

// The memory that AT+CMGR, AT+CMGL and AT+CMGD work on. AT+CMGW and AT+CMSS use writeMemory
// instead, and deliver() uses receiveMemory.
SimSmsMemory &readMemory(Phone &phone)
{
    SimSmsStore &store = smsStoreOf(phone);
    return store.memory(store.readMemory);
}

Reply cpms(Phone &phone, const Call &call)
{
    SimSmsStore &store = smsStoreOf(phone);
    const QList<QByteArray> offered = [&store] {
        QList<QByteArray> codes;
        for (const char *code : {"SM", "ME"}) {
            if (store.offers(code))
                codes << quoted(code);
        }
        return codes;
    }();
    auto usage = [&store](const QByteArray &code) {
        SimSmsMemory &m = store.memory(code);
        return QByteArray::number(m.used()) + ',' + QByteArray::number(m.capacity);
    };
    if (call.isTest()) {
        const QByteArray list = '(' + offered.join(',') + ')';
        return Reply::ok({"+CPMS: " + list + ',' + list + ',' + list});
    }
    if (call.isQuery()) {
        QList<QByteArray> roles;
        // One group per role, in the order read, write, receive; a memory of 20 places with 3
        // taken shows as "SM",3,20.
        for (const QByteArray &code : {store.readMemory, store.writeMemory, store.receiveMemory})
            roles << quoted(code) + ',' + usage(code);
        return Reply::ok({"+CPMS: " + roles.join(',')});
    }
    if (!call.isSet())
        return Reply::error();
    const QList<QByteArray> p = call.params();
    if (p.isEmpty() || p.size() > 3)
        return Reply::cms(Cms::OperationNotAllowed);
    // All codes are checked before any role changes, so a refused command leaves the three roles
    // as they were.
    for (const QByteArray &code : p) {
        if (!store.offers(code.trimmed().toUpper()))
            return Reply::cms(Cms::OperationNotAllowed);
    }
    // Roles left out keep their memory. The answer still gives used and capacity for all three,
    // without the names that the query shows.
    store.readMemory = p.value(0).trimmed().toUpper();
    if (p.size() > 1)
        store.writeMemory = p.value(1).trimmed().toUpper();
    if (p.size() > 2)
        store.receiveMemory = p.value(2).trimmed().toUpper();
    return Reply::ok({"+CPMS: " + usage(store.readMemory) + ',' + usage(store.writeMemory) + ','
                      + usage(store.receiveMemory)});
}

Reply cmgr(Phone &phone, const Call &call)
{
    if (call.isTest())
        return Reply::ok();
    if (!call.isSet())
        return Reply::error();
    SimSmsMemory &m = readMemory(phone);
    const auto index = toNumber(call.value());
    if (!index || *index < 1 || *index > m.capacity)
        return Reply::cms(Cms::InvalidMemoryIndex);
    auto it = m.messages.find(*index);
    // An empty place within the capacity is no error: it answers a line with length 0, then OK.
    // Only an index outside 1 to capacity is refused.
    if (it == m.messages.end())
        return Reply::ok({"+CMGR: 0,,0"});
    // The lines are made before the status changes, so the first read shows 0 (unread) and the
    // next one 1.
    const QList<QByteArray> lines = {cmgrLine("+CMGR", *it), it->pdu};
    if (it->stat == 0)
        it->stat = 1; // read now
    return Reply::ok(lines);
}

Reply cmgl(Phone &phone, const Call &call)
{
    if (call.isTest())
        return Reply::ok({"+CMGL: (0-4)"});
    if (phone.profile().value("sms.cmgl").trimmed().toLower() == "refused")
        return Reply::error();
    // PDU mode: the status as a number, 0 (received unread) when left out.
    const auto wanted = call.args.isEmpty() ? std::optional<int>(0) : toNumber(call.value());
    if (!wanted || *wanted < 0 || *wanted > 4)
        return Reply::cms(Cms::InvalidPduParameter);
    SimSmsMemory &m = readMemory(phone);
    QList<QByteArray> lines;
    for (auto it = m.messages.begin(); it != m.messages.end(); ++it) {
        // 4 stands for every status; 0 to 3 must match exactly.
        if (*wanted != 4 && it->stat != *wanted)
            continue;
        lines << "+CMGL: " + QByteArray::number(it.key()) + ',' + QByteArray::number(it->stat) + ",,"
                + QByteArray::number(tpduOctets(it->pdu));
        lines << it->pdu;
        // Listing marks as read just like AT+CMGR, after the line with the old status is made. A
        // second AT+CMGL=0 therefore lists none of these messages again.
        if (it->stat == 0)
            it->stat = 1;
    }
    return Reply::ok(lines);
}

// Checks a PDU received after the prompt against the length announced.
std::optional<Reply> refusedPdu(const QByteArray &pdu, int announced)
{
    // The announced length leaves out the service centre address in front. Text that is not hex
    // gives -1, which cannot equal an announced length of 1 or more.
    if (tpduOctets(pdu) != announced || !tpduWellFormed(pdu))
        return Reply::cms(Cms::InvalidPduParameter);
    return std::nullopt;
}

// A fault of a sending line, applied; nullopt when it goes as usual.
// `done` runs the normal handling first for the faults that do it.
std::optional<Reply> applyFault(Phone &phone, std::optional<SimSmsStore::Fault> fault, const std::function<Reply()> &done)
{
    if (!fault)
        return std::nullopt;
    // The first three faults leave the message unsent or unstored. The last two do the work and
    // drop its reply, so the client cannot tell them from the others by the answer; a test can, by
    // looking into the store.
    switch (*fault) {
    case SimSmsStore::Fault::Error:
        return Reply::cms(Cms::UnknownError);
    case SimSmsStore::Fault::Silence:
        return Reply::raw({});
    case SimSmsStore::Fault::Cut:
        phone.cutLine();
        return Reply::raw({});
    case SimSmsStore::Fault::AnswerLost:
        done();
        return Reply::raw({});
    case SimSmsStore::Fault::CutAfterDoing:
        // The work comes before the cut, so the message is in the store by the time the line goes
        // down.
        done();
        phone.cutLine();
        return Reply::raw({});
    }
    return std::nullopt;
}

// The announced length of "AT+CMGS=<length>" / "AT+CMGW=<length>[,<stat>]".
std::optional<int> announcedLength(const Call &call)
{
    const auto length = toNumber(call.params().value(0));
    if (!length || *length < 1 || *length > 164)
        return std::nullopt;
    return length;
}

Reply cmgs(Phone &, const Call &call)
{
    if (call.isTest())
        return Reply::ok();
    if (!call.isSet())
        return Reply::error();
    const auto length = announcedLength(call);
    if (!length)
        return Reply::cms(Cms::InvalidPduParameter);
    // Runs when the data arrives, after cmgs() has returned, so the length is captured by value
    // and the store is looked up again.
    return Reply::prompt([announced = *length](Phone &phone, const QByteArray &data) {
        const QByteArray pdu = data.trimmed().toUpper();
        SimSmsStore &store = smsStoreOf(phone);
        // Captures locals by reference, which holds because it is called only inside this
        // function, directly or through applyFault().
        auto send = [&store, &pdu] {
            store.sent << pdu;
            return Reply::ok({"+CMGS: " + QByteArray::number(store.nextReference())});
        };
        if (auto refused = refusedPdu(pdu, announced))
            return *refused;
        if (messageType(pdu) != 1)
            return Reply::cms(Cms::InvalidPduParameter);
        // The fault is taken after the PDU checks, so a refused PDU does not count as a data line.
        // A fault planned for the next line waits for the next PDU that passes.
        if (auto faulty = applyFault(phone, smsStoreOf(phone).takeDataFault(), send))
            return *faulty;
        return send();
    });
}

Reply cmgw(Phone &phone, const Call &call)
{
    if (call.isTest())
        return Reply::ok();
    if (!call.isSet())
        return Reply::error();
    const auto length = announcedLength(call);
    const QList<QByteArray> p = call.params();
    // Without a status the message is stored as 2, to send and not yet sent.
    const auto stat = p.size() > 1 ? toNumber(p.value(1)) : std::optional<int>(2);
    if (!length || !stat || *stat < 0 || *stat > 3)
        return Reply::cms(Cms::InvalidPduParameter);
    // A full memory is refused before the prompt, so the client does not send a PDU for nothing.
    if (smsStoreOf(phone).memory(smsStoreOf(phone).writeMemory).firstFree() == 0)
        return Reply::cms(Cms::MemoryFull);
    return Reply::prompt([announced = *length, status = *stat](Phone &phone, const QByteArray &data) {
        const QByteArray pdu = data.trimmed().toUpper();
        SimSmsStore &store = smsStoreOf(phone);
        SimSmsMemory &m = store.memory(store.writeMemory);
        auto write = [&m, &pdu, status] {
            // Looked up again because the place may be gone since the prompt, for example when
            // deliver() has filled the same memory.
            const int location = m.firstFree();
            if (location == 0)
                return Reply::cms(Cms::MemoryFull);
            m.messages.insert(location, SimSms{status, pdu});
            return Reply::ok({"+CMGW: " + QByteArray::number(location)});
        };
        if (auto refused = refusedPdu(pdu, announced))
            return *refused;
        // The status was given before the PDU was known, so only here can the two be compared:
        // status 0 with a message to send is refused.
        if (!statusFitsType(status, messageType(pdu)))
            return Reply::cms(Cms::InvalidPduParameter);
        // Uses the same count as AT+CMGS, so a planned fault hits whichever of the two commands
        // brings the next data line.
        if (auto faulty = applyFault(phone, smsStoreOf(phone).takeDataFault(), write))
            return *faulty;
        return write();
    });
}

Reply cmss(Phone &phone, const Call &call)
{
    if (call.isTest())
        return Reply::ok();
    if (!call.isSet())
        return Reply::error();
    SimSmsStore &store = smsStoreOf(phone);
    SimSmsMemory &m = store.memory(store.writeMemory);
    const auto index = toNumber(call.params().value(0));
    // The contains() test also matters for the line below, where [] on a missing key would insert
    // an empty message.
    if (!index || *index < 1 || *index > m.capacity || !m.messages.contains(*index))
        return Reply::cms(Cms::InvalidMemoryIndex);
    SimSms &sms = m.messages[*index];
    if (messageType(sms.pdu) != 1)
        return Reply::cms(Cms::OperationNotAllowed);
    const auto send = [&store, &sms] {
        store.sent << sms.pdu;
        // The stored message becomes "sent" even when a fault then loses the answer, since the
        // fault runs this same function.
        sms.stat = 3;
        return Reply::ok({"+CMSS: " + QByteArray::number(store.nextReference())});
    };
    // Sends from memory have a count and faults of their own, apart from the data lines, as no
    // data follows this command.
    if (auto faulty = applyFault(phone, store.takeStoredSendFault(), send))
        return *faulty;
    return send();
}

Reply cmgd(Phone &phone, const Call &call)
{
    if (call.isTest())
        return Reply::ok({"+CMGD: (1-" + QByteArray::number(readMemory(phone).capacity) + ")"});
    if (!call.isSet())
        return Reply::error();
    SimSmsMemory &m = readMemory(phone);
    const QList<QByteArray> p = call.params();
    const auto index = toNumber(p.value(0));
    // The optional second parameter may only be 0, which deletes the one index. Anything else,
    // also text that is no number, is refused before the index is looked at.
    if (p.size() > 1 && toNumber(p.value(1)) != 0)
        return Reply::cms(Cms::OperationNotSupported);
    if (!index || *index < 1 || *index > m.capacity)
        return Reply::cms(Cms::InvalidMemoryIndex);
    // Deleting a place that is already empty also answers OK.
    m.messages.remove(*index);
    return Reply::ok();
}

Reply serviceCentre(Phone &phone, const Call &call)
{
    if (call.isTest())
        return Reply::ok();
    // A number set by AT+CSCA comes first, then the model file's "smsc", then the default here.
    const QByteArray number = phone.var("CSCA", phone.profile().value("smsc", "+393359609600"));
    if (call.isQuery()) {
        // Until a set stores a type, it follows from the number: 145 (international) with a
        // leading "+", 129 without.
        const QByteArray type = phone.var("CSCATYPE", number.startsWith('+') ? "145" : "129");
        return Reply::ok({"+CSCA: " + quoted(textField(phone, number)) + ',' + type});
    }
    if (!call.isSet())
        return Reply::error();
    const QList<QByteArray> p = call.params();
    const std::optional<QString> field = fieldText(phone, p.value(0).trimmed());
    const QByteArray wanted = field ? field->toLatin1() : QByteArray();
    const bool digits = std::all_of(wanted.begin(), wanted.end(), [](char c) { return (c >= '0' && c <= '9') || c == '+'; });
    // A "+" may stand only in front: lastIndexOf() gives 0 for "+39", -1 for "39" and 2 for
    // "39+1", which is refused. A field that fieldText() cannot read has become empty and is
    // refused here as well.
    if (wanted.isEmpty() || !digits || wanted.lastIndexOf('+') > 0)
        return Reply::cms(Cms::InvalidPduParameter);
    const auto type = p.size() > 1 ? toNumber(p.value(1)) : std::optional<int>(wanted.startsWith('+') ? 145 : 129);
    if (!type || *type < 128 || *type > 255)
        return Reply::cms(Cms::InvalidPduParameter);
    // Both values are set only after all checks, so number and type stay a pair.
    phone.setVar("CSCA", wanted);
    phone.setVar("CSCATYPE", QByteArray::number(*type));
    return Reply::ok();
}

// "capacity" or "refused".
void setUpMemory(SimSmsMemory &m, const QByteArray &setting)
{
    if (setting.trimmed().toLower() == "refused") {
        m.offered = false;
        m.capacity = 0;
        return;
    }
    // A setting that is no number leaves the default capacity, and a negative one becomes 0, a
    // memory that is always full.
    if (const auto n = toNumber(setting))
        m.capacity = std::max(0, *n);
}

} // namespace

// Gives the lowest free place: with 1, 2 and 4 taken it is 3. Places start at 1, so 0 can mean
// that the memory is full.
int SimSmsMemory::firstFree() const
{
    for (int location = 1; location <= capacity; ++location) {
        if (!messages.contains(location))
            return location;
    }
    return 0;
}

// Makes the phone the parent, which owns the store and lets smsStoreOf() find it.
SimSmsStore::SimSmsStore(Phone &phone) : QObject(&phone), owner(phone)
{
    const struct { const char *code; int capacity; } defaults[] = {{"SM", 20}, {"ME", 50}};
    for (const auto &d : defaults) {
        SimSmsMemory &m = memories[d.code];
        m.capacity = d.capacity;
        const QByteArray key = "sms." + QByteArray(d.code).toLower();
        const QByteArray setting = phone.profile().value(key);
        // The capacity is settled before the messages are loaded, so rows for places beyond it are
        // not read and a refused memory stays empty.
        if (!setting.isEmpty())
            setUpMemory(m, setting);
        for (int location = 1; location <= m.capacity; ++location) {
            const QByteArray row = phone.profile().value(key + '.' + QByteArray::number(location));
            const qsizetype comma = row.indexOf(',');
            if (comma < 0)
                continue;
            // A row is "<stat>,<pdu>" under a key such as "sms.sm.3". A status that is no number
            // counts as 1 (read), and the PDU is taken without a check.
            m.messages.insert(location, SimSms{toNumber(row.left(comma)).value_or(1), row.mid(comma + 1).trimmed().toUpper()});
        }
    }
}

SimSmsMemory &SimSmsStore::memory(const QByteArray &code)
{
    const QByteArray key = code.trimmed().toUpper();
    // An unknown code gets an entry that is not offered, so callers have a reference in every
    // case. Such an entry stays refused by offers().
    if (!memories.contains(key)) {
        SimSmsMemory none;
        none.offered = false;
        memories.insert(key, none);
    }
    return memories[key];
}

bool SimSmsStore::offers(const QByteArray &code) const
{
    // constFind() adds nothing, so asking about a code does not create a memory for it.
    const auto it = memories.constFind(code.trimmed().toUpper());
    return it != memories.constEnd() && it->offered;
}

// Returns the place taken, or 0 when the memory is full or not offered; the message is then
// dropped without notice to the client.
int SimSmsStore::deliver(const QByteArray &pdu)
{
    SimSmsMemory &m = memory(receiveMemory);
    const int location = m.offered ? m.firstFree() : 0;
    if (location == 0)
        return 0;
    // Stored as unread before the phone tells, so a client that reads at once finds the message.
    m.messages.insert(location, SimSms{0, pdu.toUpper()});
    // AT+CNMI=<mode>,<mt>,...: with mode 1 or more and mt 1 the phone tells.
    const QList<QByteArray> cnmi = owner.var("CNMI", "0,0,0,0,1").split(',');
    // The default "0,0,0,0,1" keeps the phone quiet. After AT+CNMI=2,1 a message put at place 3 of
    // SM is announced as +CMTI: "SM",3.
    if (toNumber(cnmi.value(0)).value_or(0) >= 1 && toNumber(cnmi.value(1)).value_or(0) == 1)
        owner.sendRaw("\r\n+CMTI: " + quoted(receiveMemory) + ',' + QByteArray::number(location) + "\r\n");
    return location;
}

void SimSmsStore::faultOnData(int nth, Fault fault)
{
    faults.insert(dataLines + nth, fault);
}

void SimSmsStore::faultOnStoredSend(int nth, Fault fault)
{
    storedSendFaults.insert(storedSends + nth, fault);
}

std::optional<SimSmsStore::Fault> SimSmsStore::takeStoredSendFault()
{
    ++storedSends;
    if (!storedSendFaults.contains(storedSends))
        return std::nullopt;
    return storedSendFaults.take(storedSends);
}

// Call this once per data line, since each call moves the count. take() removes the fault, so it
// strikes a single time and the following lines go as usual.
std::optional<SimSmsStore::Fault> SimSmsStore::takeDataFault()
{
    ++dataLines;
    if (!faults.contains(dataLines))
        return std::nullopt;
    return faults.take(dataLines);
}

// Finds the store among the phone's direct children or creates it, so the model file's messages
// are loaded at the first use.
SimSmsStore &smsStoreOf(Phone &phone)
{
    if (auto *store = phone.findChild<SimSmsStore *>(QString(), Qt::FindDirectChildrenOnly))
        return *store;
    return *new SimSmsStore(phone);
}

int tpduOctets(const QByteArray &pdu)
{
    const auto bytes = octetsOf(pdu);
    if (!bytes)
        return -1;
    const int sca = octet(*bytes, 0);
    // The first octet is the length of the service centre address. With 07 in front and 30 octets
    // in all, 30 - 1 - 7 = 22 are left; a text shorter than its own address gives -1.
    if (sca < 0 || bytes->size() < 1 + sca)
        return -1;
    return int(bytes->size()) - 1 - sca;
}

int messageType(const QByteArray &pdu)
{
    const auto bytes = octetsOf(pdu);
    if (!bytes)
        return -1;
    // Skips the service centre address and reads the low two bits of the next octet. octetsOf()
    // never gives an empty result, so the inner octet() is at least 0.
    const int first = octet(*bytes, 1 + octet(*bytes, 0));
    return first < 0 ? -1 : first & 3;
}

bool tpduWellFormed(const QByteArray &pdu)
{
    const auto bytes = octetsOf(pdu);
    // With at least one octet after the address, `first` below is a real octet and not -1.
    if (!bytes || tpduOctets(pdu) < 1)
        return false;
    qsizetype i = 1 + octet(*bytes, 0);
    const int first = octet(*bytes, i++);
    const int type = first & 3;
    if (type == 1)
        ++i;                                      // TP-MR
    else if (type != 0)
        return false;
    const int digits = octet(*bytes, i);          // TP-OA / TP-DA: semi-octets
    if (digits < 0 || digits > 20)
        return false;
    // Skips the length, the address type and the digits, two to an octet: 11 digits take 2 + 6 = 8
    // octets.
    i += 2 + (digits + 1) / 2;
    ++i;                                          // TP-PID
    const int dcs = octet(*bytes, i++);
    if (dcs < 0)
        return false;
    if (type == 0) {
        i += 7;                                   // TP-SCTS
    } else {
        // Bits 3 and 4 give the form of the validity period: 2 is one relative octet, 0 is none,
        // and the other two take 7 octets.
        const int vpf = (first >> 3) & 3;
        i += vpf == 2 ? 1 : vpf == 0 ? 0 : 7;     // TP-VP
    }
    const int udl = octet(*bytes, i++);
    if (udl < 0)
        return false;
    // The rest must match exactly, so both a cut PDU and one with octets too many fail. Skipped
    // fields that run past the end are caught earlier, where octet() gives -1.
    return bytes->size() - i == userDataOctets(dcs, udl);
}

void addSmsCommands(CommandTable &table)
{
    table.add("+CPMS", cpms);
    table.add("+CMGR", cmgr);
    table.add("+CMGL", cmgl);
    table.add("+CMGW", cmgw);
    table.add("+CMGS", cmgs);
    table.add("+CMSS", cmss);
    table.add("+CMGD", cmgd);
    table.add("+CSCA", serviceCentre);
}

} // namespace PhoneSim
