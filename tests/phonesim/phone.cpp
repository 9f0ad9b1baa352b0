#include "phonesim/phone.h"

#include "phonesim/command_sets.h"
#include "phonesim/error_codes.h"

#include <algorithm>

namespace PhoneSim {

namespace {

constexpr char CtrlZ = 26;
constexpr char Esc = 27;
constexpr char Backspace = 8;

// Where "AT" (any case) starts in a command line; -1 when it has none.
qsizetype findAt(const QByteArray &line)
{
    for (qsizetype i = 0; i + 1 < line.size(); ++i) {
        if ((line.at(i) == 'A' || line.at(i) == 'a') && (line.at(i + 1) == 'T' || line.at(i + 1) == 't'))
            return i;
    }
    return -1;
}

bool isNameChar(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' || c == '.' || c == '!'
        || c == '%' || c == '-';
}

bool isLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
bool isDigit(char c) { return c >= '0' && c <= '9'; }

// The commands of the text after "AT"; false when it cannot be read.
bool splitCommands(const QByteArray &text, const QByteArray &line, QList<Call> *calls)
{
    qsizetype i = 0;
    const qsizetype n = text.size();
    while (i < n) {
        const char c = text.at(i);
        if (c == ' ' || c == ';') {
            ++i;
            continue;
        }
        Call call;
        call.line = line;
        if (c == '+' || c == '^' || c == '*' || c == '$' || c == '%') {
            qsizetype j = i + 1;
            while (j < n && isNameChar(text.at(j)))
                ++j;
            call.name = text.mid(i, j - i).toUpper();
            qsizetype k = j;
            bool quoted = false;
            while (k < n && (quoted || text.at(k) != ';')) {
                if (text.at(k) == '"')
                    quoted = !quoted;
                ++k;
            }
            call.args = text.mid(j, k - j);
            i = k;
        } else if (c == '&') {
            if (i + 1 >= n || !isLetter(text.at(i + 1)))
                return false;
            qsizetype j = i + 2;
            while (j < n && isDigit(text.at(j)))
                ++j;
            call.name = text.mid(i, 2).toUpper();
            call.args = text.mid(i + 2, j - i - 2);
            i = j;
        } else if (c == 'D' || c == 'd') {
            call.name = "D";
            call.args = text.mid(i + 1);
            i = n;
        } else if (c == 'S' || c == 's') {
            qsizetype j = i + 1;
            while (j < n && isDigit(text.at(j)))
                ++j;
            if (j < n && text.at(j) == '?') {
                ++j;
            } else if (j < n && text.at(j) == '=') {
                ++j;
                while (j < n && isDigit(text.at(j)))
                    ++j;
            }
            call.name = "S";
            call.args = text.mid(i + 1, j - i - 1);
            i = j;
        } else if (isLetter(c)) {
            qsizetype j = i + 1;
            while (j < n && isDigit(text.at(j)))
                ++j;
            call.name = QByteArray(1, c).toUpper();
            call.args = text.mid(i + 1, j - i - 1);
            i = j;
        } else {
            return false;
        }
        calls->append(call);
    }
    return true;
}

// The key of a command among the model file's canned replies: a basic
// command without its number is the command with 0 ("I" is "I0").
QByteArray cannedKey(const Call &call)
{
    const bool basic = call.name.size() == 1 || call.name.startsWith('&');
    if (basic && call.args.isEmpty() && call.name != "D" && call.name != "S")
        return call.name + '0';
    return call.name + call.args;
}

// The texts of +CME ERROR under AT+CMEE=2 (GSM 07.07, 9.2).
QByteArray cmeErrorText(int code)
{
    switch (code) {
    case 0: return "phone failure";
    case 3: return "operation not allowed";
    case 4: return "operation not supported";
    case 5: return "PH-SIM PIN required";
    case 10: return "SIM not inserted";
    case 11: return "SIM PIN required";
    case 12: return "SIM PUK required";
    case 13: return "SIM failure";
    case 16: return "incorrect password";
    case 20: return "memory full";
    case 21: return "invalid index";
    case 22: return "not found";
    case 23: return "memory failure";
    case 24: return "text string too long";
    case 25: return "invalid characters in text string";
    case 26: return "dial string too long";
    case 27: return "invalid characters in dial string";
    case 30: return "no network service";
    case 100: return "unknown";
    default: return "unknown";
    }
}

bool isFinalResultLine(const QByteArray &line)
{
    static const char *const whole[] = {"OK", "ERROR", "NO CARRIER", "BUSY", "NO DIALTONE", "NO ANSWER"};
    for (const char *word : whole) {
        if (line == word)
            return true;
    }
    return line.startsWith("+CME ERROR:") || line.startsWith("+CMS ERROR:") || line.startsWith("CONNECT");
}

// Where the last final result line of a reply starts and where its text
// ends (before its CR LF; -1 when the line is not ended: the prompt).
// False when the reply holds none.
bool findFinalResult(const QByteArray &bytes, qsizetype *lineStart, qsizetype *textEnd)
{
    bool found = false;
    qsizetype start = 0;
    while (start < bytes.size()) {
        const qsizetype end = bytes.indexOf("\r\n", start);
        const QByteArray line = bytes.mid(start, end < 0 ? -1 : end - start);
        if (isFinalResultLine(line) || (end < 0 && (line == "> " || line == ">"))) {
            *lineStart = start;
            *textEnd = end;
            found = true;
        }
        if (end < 0)
            break;
        start = end + 2;
    }
    return found;
}

} // namespace

std::optional<quint32> Phone::cutSeedFromEnvironment()
{
    static const std::optional<quint32> seed = [] () -> std::optional<quint32> {
        bool ok = false;
        const quint32 value = qEnvironmentVariable("MARENTIX_PHONE_CUTS").toUInt(&ok);
        if (!ok)
            return std::nullopt;
        qInfo("The simulated phone cuts its output at random, seed %u (MARENTIX_PHONE_CUTS=%u reproduces it)", value,
              value);
        return value;
    }();
    return seed;
}

Phone::Phone(const ModelProfile &profile, QObject *parent)
    : QObject(parent), model(profile)
{
    // Each phone draws its cuts from the seed's start: a test run alone
    // meets the cuts it met in the whole run.
    if (const std::optional<quint32> seed = cutSeedFromEnvironment())
        cutRandom.seed(*seed);
    addAllCommands(table);
    clock.start();
    pumpTimer.setSingleShot(true);
    pumpTimer.setTimerType(Qt::PreciseTimer);
    connect(&pumpTimer, &QTimer::timeout, this, &Phone::pump);
    arrivalTimer.setSingleShot(true);
    arrivalTimer.setTimerType(Qt::PreciseTimer);
    connect(&arrivalTimer, &QTimer::timeout, this, &Phone::takeArrived);
}

void Phone::resetToDefaults()
{
    echoOn = true;
    quietOn = false;
    verboseOn = true;
    cmeeMode = 0;
    // The settings of the profile go back to the factory state as well.
    for (const char *key : {"CSCS", "CREG", "CGREG", "COPSFORMAT", "CMEC", "CRC", "CNMI", "CLIP", "S0", "S3", "S4", "S5",
                            "S6", "S7", "S8", "S10"})
        vars.remove(key);
}

void Phone::setSilent(bool on)
{
    silent = on;
    if (on) {
        queue.clear();
        pumpTimer.stop();
    }
}

void Phone::script(const QByteArray &line, const QList<Timed> &parts, int times, Match match)
{
    scripts.append({line.trimmed().toUpper(), parts, times, match});
}

void Phone::script(const QByteArray &line, const QByteArray &bytes, int times, Match match)
{
    script(line, QList<Timed>{{bytes, 0}}, times, match);
}

void Phone::sendRaw(const QByteArray &bytes, int delayMs, bool burst)
{
    enqueue(bytes, delayMs, burst);
}

void Phone::injectIntoNextReply(const QByteArray &text, Placement where)
{
    injection = text;
    injectionPlace = where;
}

void Phone::cutLine()
{
    // What was on its way is lost on the wire. The phone itself goes on as
    // it was: at its data prompt it still takes whatever comes next as data,
    // until Ctrl-Z or Esc, whoever sends it.
    queue.clear();
    pumpTimer.stop();
    arriving.clear();
    arrivalTimer.stop();
    emit lineCut();
}

void Phone::switchOff()
{
    off = true;
    queue.clear();
    pumpTimer.stop();
    lineBuffer.clear();
    dataMode = false;
    dataBuffer.clear();
    dataHandler = nullptr;
}

void Phone::switchOn()
{
    off = false;
    resetToDefaults();
    for (SelectionRefusal &r : refusals)
        r.armed = true;
    // The SIM asks for its second code again (pin2_commands.cpp).
    vars.remove("pin2.given");
    emit switchedOn();
}

void Phone::refuseSelections(const QByteArray &name, int times, const QByteArray &memory, RefusalStart start)
{
    refusals.append({name.toUpper(), memory.toUpper(), times, start == RefusalStart::Now});
}

Reply Phone::selectionRefusalOf(const QByteArray &name)
{
    const QByteArray command = name.toUpper();
    if (command == "+CPMS")
        return Reply::cms(Cms::OperationNotAllowed);
    if (command == "+CPBS")
        return Reply::cme(Cme::OperationNotAllowed);
    return Reply::error();
}

std::optional<Reply> Phone::refusalFor(const Call &call)
{
    if (!call.isSet())
        return std::nullopt;
    for (qsizetype i = 0; i < refusals.size(); ++i) {
        SelectionRefusal &r = refusals[i];
        if (!r.armed || r.name != call.name
            || (!r.memory.isEmpty() && call.params().value(0).trimmed().toUpper() != r.memory))
            continue;
        if (r.times > 0 && --r.times == 0)
            refusals.removeAt(i);
        return selectionRefusalOf(call.name);
    }
    return std::nullopt;
}

void Phone::restart()
{
    switchOff();
    switchOn();
}

void Phone::restartAfter(int n, int offMs)
{
    restartAfterLines = n;
    restartOffMs = offMs;
}

void Phone::receiveFromLine(const QByteArray &bytes)
{
    if (baudRate <= 0 && arriving.isEmpty()) {
        feed(bytes);
        return;
    }
    if (arriving.isEmpty()) {   // the line was idle: it begins carrying these now
        arrivalStartNs = clock.nsecsElapsed();
        arrivedBytes = 0;
    }
    arriving += bytes;
    takeArrived();
}

void Phone::takeArrived()
{
    constexpr qint64 NsPerTenBits = 10'000'000'000;   // a byte is 10 bits
    const qint64 carried = baudRate > 0 ? (clock.nsecsElapsed() - arrivalStartNs) * baudRate / NsPerTenBits
                                        : arrivedBytes + arriving.size();
    const qint64 n = std::min<qint64>(carried - arrivedBytes, arriving.size());
    if (n > 0) {
        const QByteArray now = arriving.left(n);
        arriving.remove(0, n);
        arrivedBytes += n;
        feed(now);
    }
    if (arriving.isEmpty())
        return;
    const qint64 slice = std::min<qint64>(arriving.size(), std::max(1, baudRate / 2000));
    const qint64 dueNs = arrivalStartNs + ((arrivedBytes + slice) * NsPerTenBits + baudRate - 1) / baudRate;
    arrivalTimer.start(int(std::max<qint64>(0, (dueNs - clock.nsecsElapsed() + 999'999) / 1'000'000)));
}

void Phone::feed(const QByteArray &bytes)
{
    bytesIn += bytes;
    // Switched off, the phone hears nothing of the line.
    if (off)
        return;
    QByteArray echoed;
    const bool echoing = echoOn && !silent && !deaf;
    for (char c : bytes) {
        if (dataMode) {
            if (c == CtrlZ || c == Esc) {
                if (echoing && !echoed.isEmpty())
                    enqueue(echoed, 0);
                echoed.clear();
                const QByteArray data = dataBuffer;
                takeData(data, c == Esc);
                continue;
            }
            dataBuffer.append(c);
            if (echoing)
                echoed.append(c);
            continue;
        }
        if (c == '\r') {
            if (echoing) {
                echoed.append(c);
                enqueue(echoed, 0);
            }
            echoed.clear();
            const QByteArray line = lineBuffer;
            lineBuffer.clear();
            takeLine(line);
            if (off)
                return;
            continue;
        }
        if (c == '\n')
            continue;
        if (c == Backspace) {
            lineBuffer.chop(1);
            if (echoing)
                echoed.append(c);
            continue;
        }
        lineBuffer.append(c);
        if (echoing)
            echoed.append(c);
    }
    if (!echoed.isEmpty())
        enqueue(echoed, 0);
}

bool Phone::answerFromScript(const QByteArray &text)
{
    const QByteArray key = text.trimmed().toUpper();
    for (qsizetype i = 0; i < scripts.size(); ++i) {
        Script &s = scripts[i];
        const bool hit = s.match == Match::Exact ? key == s.line : key.startsWith(s.line);
        if (!hit)
            continue;
        const QList<Timed> parts = s.parts;
        if (s.times > 0 && --s.times == 0)
            scripts.removeAt(i);
        int delay = replyDelayMs;
        for (qsizetype p = 0; p < parts.size(); ++p) {
            const QByteArray bytes = p == 0 ? inject(parts.at(p).bytes) : parts.at(p).bytes;
            enqueueReply(bytes, delay + parts.at(p).delayMs, false);
            delay = 0;
        }
        // A scripted prompt leaves the phone at its prompt, as any prompt
        // does: what comes next is data (a script may answer it; otherwise
        // ERROR at Ctrl-Z).
        if (!parts.isEmpty() && (parts.last().bytes.endsWith("> ") || parts.last().bytes.endsWith("\r\n>"))) {
            dataMode = true;
            dataBuffer.clear();
            dataHandler = nullptr;
        }
        return true;
    }
    return false;
}

void Phone::takeLine(const QByteArray &line)
{
    received.append(line);
    emit lineReceived(line);
    if (deaf)
        return; // the line carries OBEX: no command, and none counted
    if (cutAfter == 0) {
        cutAfter = -1;
        cutLine();
        return;
    }
    if (cutAfter > 0)
        --cutAfter;
    if (!silentAfterAnswering.isEmpty() && line.startsWith(silentAfterAnswering)) {
        silentAfterAnswering.clear();
        silentAfter = 1;
    }
    if (silentAfter == 0) {
        silentAfter = -1;
        setSilent(true);
    } else if (silentAfter > 0)
        --silentAfter;
    if (restartAfterLines == 0) {
        restartAfterLines = -1;
        switchOff();
        QTimer::singleShot(restartOffMs, this, &Phone::switchOn);
    } else if (restartAfterLines > 0) {
        --restartAfterLines;
    }
    if (silent || off)
        return;

    if (answerFromScript(line))
        return;

    const qsizetype at = findAt(line);
    if (at < 0) {
        if (!line.trimmed().isEmpty())
            enqueueReply(frameFinal(Reply::error()), replyDelayMs);
        return;
    }
    QList<Call> calls;
    if (!splitCommands(line.mid(at + 2), line, &calls)) {
        enqueueReply(frameFinal(Reply::error()), replyDelayMs);
        return;
    }
    QList<Reply> replies;
    Reply final = Reply::ok();
    for (const Call &call : calls) {
        std::optional<Reply> reply = refusalFor(call);
        if (!reply)
            reply = model.cannedReply(cannedKey(call));
        if (!reply) {
            if (const Handler *handler = table.find(call.name))
                reply = (*handler)(*this, call);
            else
                reply = Reply::error();
        }
        if (reply->result == Result::Ok) {
            replies.append(*reply);
            continue;
        }
        if (reply->result == Result::Prompt)
            replies.append(Reply::ok(reply->lines));
        final = *reply;
        break;
    }
    if (final.result == Result::Verbatim) {
        enqueueReply(final.verbatim, replyDelayMs, false);
        return;
    }
    const bool lost = final.result == Result::Prompt && promptLost;
    if (lost)
        promptLost = false;
    else
        enqueueReply(applyInjection(replies, final), replyDelayMs);
    if (final.result == Result::Prompt) {
        dataMode = true;
        dataBuffer.clear();
        dataHandler = final.onData;
    }
}

void Phone::takeData(const QByteArray &data, bool cancelled)
{
    dataMode = false;
    dataBuffer.clear();
    const DataHandler handler = std::move(dataHandler);
    dataHandler = nullptr;
    if (cancelled) {
        if (!silent && !deaf)
            enqueueReply(frameFinal(Reply::ok()), replyDelayMs);
        return;
    }
    dataReceived.append(data);
    emit dataTaken(data);
    if (silent || deaf)
        return;
    if (answerFromScript(data))
        return;
    const Reply reply = handler ? handler(*this, data) : Reply::error();
    if (reply.result == Result::Verbatim) {
        enqueueReply(reply.verbatim, replyDelayMs, false);
        return;
    }
    Reply final = reply;
    final.lines.clear();
    enqueueReply(applyInjection({Reply::ok(reply.lines)}, final), replyDelayMs);
}

QByteArray Phone::answer(const QByteArray &line)
{
    const qsizetype at = findAt(line);
    QList<Call> calls;
    if (at < 0 || !splitCommands(line.mid(at + 2), line, &calls))
        return frameFinal(Reply::error());
    QList<Reply> replies;
    Reply final = Reply::ok();
    for (const Call &call : calls) {
        std::optional<Reply> reply = model.cannedReply(cannedKey(call));
        if (!reply) {
            const Handler *handler = table.find(call.name);
            reply = handler ? (*handler)(*this, call) : Reply::error();
        }
        if (reply->result == Result::Ok) {
            replies.append(*reply);
            continue;
        }
        final = *reply;
        break;
    }
    if (final.result == Result::Verbatim)
        return final.verbatim;
    return frame(replies, final);
}

QByteArray Phone::frameLines(const QList<QByteArray> &lines) const
{
    if (lines.isEmpty())
        return {};
    QByteArray out;
    if (verboseOn) {
        out += "\r\n";
        for (qsizetype i = 0; i < lines.size(); ++i) {
            out += lines.at(i);
            out += "\r\n";
        }
    } else {
        for (const QByteArray &line : lines) {
            out += line;
            out += "\r\n";
        }
    }
    return out;
}

QByteArray Phone::frameFinal(const Reply &final) const
{
    if (final.result == Result::Prompt)
        return verboseOn ? QByteArray("\r\n> ") : QByteArray("> ");
    if (final.result == Result::CmsError)
        return (verboseOn ? "\r\n+CMS ERROR: " : "+CMS ERROR: ") + QByteArray::number(final.code) + "\r\n";
    if (final.result == Result::CmeError && cmeeMode > 0) {
        const QByteArray code = cmeeMode == 2 ? cmeErrorText(final.code) : QByteArray::number(final.code);
        return (verboseOn ? "\r\n+CME ERROR: " : "+CME ERROR: ") + code + "\r\n";
    }
    if (quietOn)
        return {};
    const bool ok = final.result == Result::Ok;
    if (verboseOn)
        return ok ? QByteArray("\r\nOK\r\n") : QByteArray("\r\nERROR\r\n");
    return ok ? QByteArray("0\r") : QByteArray("4\r");
}

QByteArray Phone::frame(const QList<Reply> &replies, const Reply &final) const
{
    QByteArray out;
    for (const Reply &reply : replies)
        out += frameLines(reply.lines);
    out += frameFinal(final);
    return out;
}

QByteArray Phone::applyInjection(const QList<Reply> &replies, const Reply &final)
{
    return inject(frame(replies, final));
}

QByteArray Phone::inject(const QByteArray &framed)
{
    const QByteArray text = injection;
    injection.clear();
    if (text.isEmpty())
        return framed;
    switch (injectionPlace) {
    case Placement::BeforeReply:
        return text + framed;
    case Placement::AfterFinal:
        return framed + text;
    case Placement::Middle:
        break;
    }
    // After the first line when there are several, else before the reply.
    qsizetype start = 0;
    while (start < framed.size() && (framed.at(start) == '\r' || framed.at(start) == '\n'))
        ++start;
    const qsizetype end = framed.indexOf("\r\n", start);
    if (end < 0)
        return text + framed;
    const qsizetype after = end + 2;
    bool moreLines = false;
    for (qsizetype i = after; i < framed.size(); ++i) {
        if (framed.at(i) != '\r' && framed.at(i) != '\n') {
            moreLines = true;
            break;
        }
    }
    if (!moreLines)
        return text + framed;
    return framed.left(after) + text + framed.mid(after);
}

void Phone::enqueueReply(const QByteArray &bytes, int delayMs, bool withGarbage)
{
    if (bytes.isEmpty())
        return;
    if (withGarbage && !garbage.isEmpty())
        enqueue(garbage, delayMs);
    qsizetype lineStart = 0;
    qsizetype textEnd = -1;
    if (finalSplitMs < 0 || !findFinalResult(bytes, &lineStart, &textEnd)) {
        enqueue(bytes, delayMs);
        return;
    }
    qsizetype cut = -1;
    if (finalSplitWhat == FinalSplit::ClosingCrLf) {
        // "\r\nOK" now, "\r\n" (and whatever follows it) a moment later.
        cut = textEnd;
    } else {
        // The whole final result, with the CR LF in front of it.
        cut = lineStart >= 2 && bytes.mid(lineStart - 2, 2) == "\r\n" ? lineStart - 2 : lineStart;
    }
    if (cut < 0) {
        enqueue(bytes, delayMs);
        return;
    }
    // The gap counts from when the rest is due.
    if (cut > 0)
        enqueue(bytes.left(cut), delayMs);
    enqueue(bytes.mid(cut), delayMs + finalSplitMs);
}

void Phone::enqueue(const QByteArray &bytes, int delayMs, bool burst)
{
    if (bytes.isEmpty() || silent)
        return;
    queue.append({bytes, now() + std::max(0, delayMs), burst, holding});
    if (!pumpTimer.isActive())
        pumpTimer.start(0);
}

void Phone::setSParameters(SParameters how, const QList<int> &registers)
{
    sParameterWay = how;
    sParametersRefused.clear();
    if (how == SParameters::Refused || how == SParameters::RefusedCme)
        sParametersRefused = registers;
}

qint64 Phone::outputDueInMs() const
{
    // The queue goes out in order: its last item goes no earlier than any before it.
    qint64 due = 0;
    for (const Item &item : queue)
        due = std::max(due, item.dueMs);
    return queue.isEmpty() ? 0 : std::max<qint64>(0, std::max(due, (busyUntilUs + 999) / 1000) - now());
}

void Phone::resumeAnswers(int afterMs)
{
    holding = false;
    const qint64 due = now() + std::max(0, afterMs);
    for (Item &item : queue) {
        if (!item.held)
            continue;
        item.held = false;
        item.dueMs = std::max(item.dueMs, due);
    }
    if (!queue.isEmpty())
        pumpTimer.start(0);
}

void Phone::setRandomCuts(std::optional<quint32> seed)
{
    cutSeed = seed;
    if (seed)
        cutRandom.seed(*seed);
}

qsizetype Phone::nextPiece(const Item &head, int *gapMs, bool *yield)
{
    const qsizetype size = head.bytes.size();
    *gapMs = 0;
    *yield = false;
    if (chunkBytes > 0) {
        *gapMs = chunkGapMs;
        return std::min<qsizetype>(size, chunkBytes);
    }
    if (cutSeed || (baudRate <= 0 && cutSeedFromEnvironment())) {
        // Short pieces (a few bytes, about a line) or, one time in five, the
        // rest whole; after each the client may read (the pump gives the
        // event loop its turn), after one in eight only a millisecond or
        // two later.
        *yield = true;
        const quint32 kind = cutRandom.bounded(5u);
        if (cutRandom.bounded(8u) == 0)
            *gapMs = 1 + int(cutRandom.bounded(2u));
        const qsizetype piece = kind == 4 ? size : std::min<qsizetype>(size, 1 + cutRandom.bounded(kind < 2 ? 4 : 32));
        // Paced, no piece is longer than the line carries in 5 ms: a
        // phone's bytes never come as one burst followed by the silence
        // they took on the line.
        return baudRate > 0 && !head.burst ? std::min<qsizetype>(piece, std::max(1, baudRate / 2000)) : piece;
    }
    if (baudRate <= 0 || head.burst)
        return size;
    // One line as it is produced: the CR LF (or blank lines) before it, its
    // text and its CR LF, or whatever of it is left; a long one in the
    // slices the line carries in 5 ms.
    qsizetype text = 0;
    while (text < size && (head.bytes.at(text) == '\r' || head.bytes.at(text) == '\n'))
        ++text;
    const qsizetype lf = head.bytes.indexOf('\n', text);
    const qsizetype line = lf < 0 ? size : lf + 1;
    return std::min<qsizetype>(line, std::max(1, baudRate / 2000));
}

void Phone::pump()
{
    while (!queue.isEmpty()) {
        Item &head = queue.first();
        if (head.held)
            return; // resumeAnswers() starts the pump again
        // The line's time is kept in microseconds, so that pieces of a byte
        // or two cost what the bit rate says, not a rounded millisecond
        // each; a pump woken late carries on from where the line was, up to
        // a couple of milliseconds back (what a serial driver would have
        // had on the wire meanwhile).
        const qint64 t = clock.nsecsElapsed() / 1000;
        const qint64 start = std::max({head.dueMs * 1000, busyUntilUs, t - 2000});
        if (start > t) {
            pumpTimer.start(int((start - t + 999) / 1000));
            return;
        }
        int gapMs = 0;
        bool yield = false;
        const qsizetype n = nextPiece(head, &gapMs, &yield);
        const QByteArray slice = head.bytes.left(n);
        head.bytes.remove(0, n);
        const bool more = !head.bytes.isEmpty();
        if (!more)
            queue.removeFirst();
        busyUntilUs = start;
        if (baudRate > 0)
            busyUntilUs += (qint64(n) * 10000000 + baudRate - 1) / baudRate;
        if (more || !queue.isEmpty())
            busyUntilUs += qint64(gapMs) * 1000;
        emit output(slice);
        if (yield && !queue.isEmpty()) {
            pumpTimer.start(int(std::max<qint64>(0, (busyUntilUs - t + 999) / 1000)));
            return;
        }
    }
}

} // namespace PhoneSim
