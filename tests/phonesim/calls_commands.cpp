/*
 * Simulates one voice call at a time and the call lists behind it. The D handler checks the dial
 * string, then dial() sets the call going and queues timed steps that move its state and send its
 * results. Those steps carry the generation they were queued in, and ending a call raises it, so
 * steps left over from an earlier call do nothing. The lists are seeded once from the phonebook
 * memories and written back there after each change. The state lives in a SimCalls object that the
 * phone owns.
 */
#include "phonesim/calls_commands.h"

#include "phonesim/error_codes.h"
#include "phonesim/phone.h"
#include "phonesim/phonebook_commands.h"
#include "phonesim/text_fields.h"

#include <QRegularExpression>
#include <QTimer>

namespace PhoneSim {

namespace {

const QByteArray kLists[] = {"RC", "MC", "LD"};
constexpr int ListRows = 10;

// The numeric form of a result word (ATV0).
QByteArray numericResult(const QByteArray &word)
{
    if (word == "OK")
        return "0";
    if (word == "NO CARRIER")
        return "3";
    if (word == "ERROR")
        return "4";
    if (word == "NO DIALTONE")
        return "6";
    if (word == "BUSY")
        return "7";
    return "8"; // NO ANSWER
}

// Raw bytes get no framing later, so it is done here: BUSY goes out between two CR LF pairs, as 7
// and a CR under ATV0, or not at all in quiet mode.
QByteArray framedResult(const Phone &phone, const QByteArray &word)
{
    if (phone.quiet())
        return {};
    return phone.verbose() ? "\r\n" + word + "\r\n" : numericResult(word) + '\r';
}

QByteArray framedLine(const Phone &phone, const QByteArray &line)
{
    return phone.verbose() ? "\r\n" + line + "\r\n" : line + "\r\n";
}

bool isDialString(const QByteArray &number)
{
    static const QRegularExpression digits(QStringLiteral("^\\+?[0-9*#pPwW]{1,40}$"));
    return digits.match(QString::fromLatin1(number)).hasMatch();
}

// A supplementary-service or USSD string: "*123#", "#21#", "*#06#".
bool isServiceString(const QByteArray &number)
{
    return (number.startsWith('*') || number.startsWith('#')) && number.endsWith('#');
}

} // namespace

SimCalls::SimCalls(Phone &p) : QObject(&p), phone(p) {}

// A step runs only if the generation is still the one noted here and a call is up, so it may use
// `call` without checking it.
void SimCalls::later(int ms, std::function<void()> step)
{
    const int at = generation;
    QTimer::singleShot(std::max(0, ms), this, [this, at, step = std::move(step)] {
        if (at == generation && call)
            step();
    });
}

void SimCalls::sendResult(const QByteArray &word)
{
    phone.sendRaw(framedResult(phone, word));
}

void SimCalls::endCall(const QByteArray &result)
{
    call.reset();
    ++generation;
    if (!result.isEmpty())
        sendResult(result);
}

Reply SimCalls::dial(const VoiceCall &placed)
{
    if (call)
        return Reply::cme(Cme::OperationNotAllowed);
    const CallOutcome how = outcomes.value(placed.number, outcome);
    // Logged before the outcome is acted on, so a call without dial tone is listed too, while one
    // refused because a call is up is not.
    addToLog("LD", placed.number);
    if (how == CallOutcome::NoDialtone)
        return Reply::raw(framedResult(phone, "NO DIALTONE"));
    ++generation;
    call = placed;
    call->state = 2;
    // With the default times the state goes from 2 to 3 after 300 ms and to 0 after 2000 ms;
    // alertAfterMs must stay below answerAfterMs, or this step would set an answered call back to
    // 3.
    later(alertAfterMs, [this] { call->state = 3; });
    switch (how) {
    case CallOutcome::Answer:
        later(answerAfterMs, [this] {
            call->state = 0;
            if (!okAtOnce)
                sendResult("OK");
            // Counted from the answer, so by default the call ends 2000 + 10000 ms after dialling.
            // A negative value queues no end.
            if (callLastsMs >= 0)
                later(callLastsMs, [this] { endCall("NO CARRIER"); });
        });
        break;
    case CallOutcome::Busy:
        later(busyAfterMs, [this] { endCall("BUSY"); });
        break;
    case CallOutcome::NoAnswer:
        later(ringForMs, [this] { endCall("NO CARRIER"); });
        break;
    case CallOutcome::NoDialtone:
        break;
    }
    // With okAtOnce off nothing is sent now; a queued step sends the final result, OK on answer,
    // else BUSY or NO CARRIER.
    return okAtOnce ? Reply::ok() : Reply::raw({});
}

Reply SimCalls::hangUp()
{
    if (call)
        endCall({});
    return Reply::ok();
}

Reply SimCalls::listCalls() const
{
    if (!call)
        return Reply::ok();
    return Reply::ok({"+CLCC: 1,0," + QByteArray::number(call->state) + ",0,0,\"" + textField(phone, call->number) + "\","
                      + QByteArray::number(call->type)});
}

void SimCalls::startLog()
{
    if (logStarted)
        return;
    logStarted = true;
    SimPhonebooks &books = phonebooksOf(phone);
    const QDateTime now = QDateTime::currentDateTime();
    for (const QByteArray &code : kLists) {
        QList<SimCallLogEntry> &list = logs[code];
        int hours = 1;
        // The first entry is dated one hour back and the third three hours, which keeps the list
        // newest first.
        for (auto it = books.memory(code).entries.cbegin(); it != books.memory(code).entries.cend(); ++it)
            list.append({it->number.toLatin1(), it->type, it->name, now.addSecs(-3600 * hours++)});
    }
}

// Rewrites the whole memory so that index 1 is the newest call; the times stay only in `logs`. The
// code must be in upper case already.
void SimCalls::writeLog(const QByteArray &code)
{
    SimPhonebookMemory &memory = phonebooksOf(phone).memory(code);
    memory.entries.clear();
    int index = 1;
    for (const SimCallLogEntry &entry : std::as_const(logs[code]))
        memory.entries.insert(index++, {QString::fromLatin1(entry.number), entry.type, entry.name});
}

QList<SimCallLogEntry> SimCalls::log(const QByteArray &code)
{
    startLog();
    return logs.value(code.toUpper());
}

void SimCalls::addToLog(const QByteArray &code, const QByteArray &number, const QDateTime &time)
{
    // Seeding must come first: done later, it would append the memory's entries to a list already
    // in use.
    startLog();
    QList<SimCallLogEntry> &list = logs[code.toUpper()];
    QString name;
    for (qsizetype i = 0; i < list.size(); ++i) {
        if (list.at(i).number == number) {
            name = list.at(i).name;
            list.removeAt(i);
            break;
        }
    }
    const int type = number.startsWith('+') ? 145 : 129;
    list.prepend({number, type, name, time});
    while (list.size() > ListRows)
        list.removeLast();
    writeLog(code.toUpper());
}

void SimCalls::clearLog(const QByteArray &code)
{
    startLog();
    logs[code.toUpper()].clear();
    writeLog(code.toUpper());
}

// The constructor makes the object a child of the phone, which is how the next call finds it and
// why nobody has to delete it.
SimCalls &callsOf(Phone &phone)
{
    if (auto *calls = phone.findChild<SimCalls *>(QString(), Qt::FindDirectChildrenOnly))
        return *calls;
    return *new SimCalls(phone);
}

void addCallCommands(CommandTable &table)
{
    // The handler is copied before add() replaces the row this points to. The basic set must
    // already be in the table, or data calls would answer ERROR.
    const Handler *basic = table.find("D");
    const Handler dataCall = basic ? *basic : Handler([](Phone &, const Call &) { return Reply::error(); });
    table.add("D", [dataCall](Phone &phone, const Call &call) {
        QByteArray number = call.args.trimmed();
        if (!number.endsWith(';'))
            return dataCall(phone, call);
        number.chop(1);
        number = number.trimmed();
        if (!isDialString(number))
            return Reply::error();
        if (isServiceString(number)) {
            const QByteArray credit = phone.profile().value("creditcode", "*123#");
            if (number != credit)
                return Reply::ok();
            // The network's answer takes a moment to come.
            const QByteArray text = phone.profile().value("credittext", "Credito residuo: 5,00 EUR");
            // The answer and its OK go out in one delayed write, so the command itself returns
            // nothing to send.
            const QByteArray reply = framedLine(phone, "+CUSD: 0,\"" + textField(phone, text) + "\",15") + framedResult(phone, "OK");
            phone.sendRaw(reply, callsOf(phone).ussdAfterMs);
            return Reply::raw({});
        }
        SimCalls::VoiceCall placed;
        placed.number = number;
        placed.type = number.startsWith('+') ? 145 : 129;
        return callsOf(phone).dial(placed);
    });
    table.add("H", [](Phone &phone, const Call &call) {
        if (call.number(0) != 0)
            return Reply::error();
        return callsOf(phone).hangUp();
    });
    table.add("+CHUP", [](Phone &phone, const Call &call) {
        if (call.isTest())
            return Reply::ok();
        return callsOf(phone).hangUp();
    });
    table.add("+CLCC", [](Phone &phone, const Call &call) {
        if (call.isTest())
            return Reply::ok();
        if (!call.args.isEmpty())
            return Reply::error();
        return callsOf(phone).listCalls();
    });
    table.add("^SDLD", [](Phone &phone, const Call &call) {
        if (call.isTest())
            return Reply::ok();
        if (!call.args.isEmpty())
            return Reply::error();
        callsOf(phone).clearLog("LD");
        return Reply::ok();
    });
}

} // namespace PhoneSim
