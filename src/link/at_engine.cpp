#include "link/at_engine.h"

#include "core/debug_log.h"
#include "core/model_tables.h"
#include "core/string_table.h"
#include "link/at_link.h"
#include "link/at_watchdog.h"
#include "link/indications.h"
#include "link/link_state.h"
#include "link/receive_path.h"
#include "link/wait_window.h"
#include "platform/cp1252.h"
#include "platform/serial_port.h"
#include "platform/tcp_link.h"
#include "platform/vb.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QLoggingCategory>
#include <QScopeGuard>
#include <QTimer>

#include <algorithm>
#include <functional>
#include <iterator>
#include <optional>

Q_LOGGING_CATEGORY(lcLink, "marentix.link", QtWarningMsg)

namespace {

constexpr QChar CtrlZ = QChar(26);
const QByteArray EscapeByte(1, char(27));

bool engineBusy = false;
// The engine's waits now running, innermost last: a wait that runs beside
// a status poll runs inside the poll's.
QList<QEventLoop *> runningLoops;
AtReply lastReply;

// The wait in progress.
struct Wait {
    bool active = false;
    bool socket = false;
    std::optional<AtResults::FinalMatch> final;
    QString finalLine;       // the final result line itself
    qsizetype finalEnd = -1; // where it ends in RxBuffer
    qint64 sentMs = 0;       // when the command went out (nowMs)
    bool awaitsPrompt = false;
    // A prompt left open by an earlier command took this command in as
    // data, and Esc threw it away: it is sent again.
    bool eaten = false;
    // A status poll: it steps aside for any other command (and did).
    bool yielding = false;
    bool steppedAside = false;
    QString command;
    // The command's own silence limit; until its answer begins, the watchdog
    // runs on its first-answer wait (AtResults::firstAnswerSeconds).
    int timeoutSeconds = 0;
    // The answer of a line probe sent earlier and not answered has begun
    // (its kind): when its final result follows, it and everything before
    // it belong to earlier commands.
    int staleProbeAnswer = -1;
    // The reply went past its ceiling: the phone talked, endlessly.
    bool pastCeiling = false;
};
Wait wait;

// One clock for every time the engine keeps.
qint64 nowMs()
{
    static QElapsedTimer clock;
    if (!clock.isValid())
        clock.start();
    return clock.elapsed();
}

// Commands written whose final result has not arrived (a time-out, a
// Cancel, "+++" and the echo step's "ATE0" sent without waiting, an Esc
// that closed a prompt), oldest first. Their answers may still come;
// before the next command the engine lets them arrive and drops them, so
// that no late answer is ever taken for the answer of a later command.
// Each is settled by its answer, by the answer of the line probe sent
// after it, or by that probe's time-out (which runs at least to its own):
// nothing is owed past the probe that follows it.
struct Owed {
    qint64 sentMs = 0;
    qint64 timeoutMs = 0; // the command's own time-out
    bool prompt = false;  // the command awaits the data prompt
    bool escaped = false; // an Esc went out after it: its prompt is closed already
};
QList<Owed> owed;

// The line probes: questions whose answers no other command gets ("+CMEE:"
// answers only "AT+CMEE?", "+CMEC:" only "AT+CMEC?", which the program asks
// nowhere else). The phone answers in order, so once a probe's answer has
// come, every answer owed from before it has come or never will: the line
// is in step. Its answer is recognisable wherever it comes, late inside
// another command's reply too, so an unanswered probe is owed nothing: its
// answer is dropped with its final result whenever it comes. Such a line is
// a probe's answer only while a probe of its kind has been sent and not
// answered, and only where that answer can stand: alone on its line (the
// answer's name and its numbers), its final result the next line. Two of
// them, taken in turn: the late answer of the last probe is never taken
// for the answer of the next. A phone that refuses a probe (ERROR, +CME
// ERROR; a phone may refuse a line that an Esc leads) has answered it: once
// nothing owed before it may still answer within its own time-out, a
// refusal is the probe's; before that, it is taken for the oldest answer
// owed, and for the probe's once nothing is owed and the line has stayed
// quiet as long as the engine waits for a late answer (a phone answers in
// order, and answers the probe at once).
struct ProbeText {
    QString question;
    QString answer;
};
const ProbeText SyncProbes[2] = {{QStringLiteral("AT+CMEE?"), QStringLiteral("+CMEE:")},
                                 {QStringLiteral("AT+CMEC?"), QStringLiteral("+CMEC:")}};
// The probe's own silence limit.
constexpr int SyncProbeSeconds = 6;
struct Probe {
    int kind = 0;
    bool awaited = false;  // sent, and waited for now
    int lineSeen = -1;     // the answer line of a probe not answered arrived (its kind)
    bool answered = false;
    bool eaten = false;    // taken in as data by a prompt that Esc closed
    // A refusal came while answers owed from before might still come: it
    // was taken for the oldest of them, but may be the probe's own.
    bool refusedMaybe = false;
    // The probe goes right after a command that met silence (its answer's
    // prefix, "+CPBR:"): that command's answer, should it come before the
    // probe's showing lines of its own, is its reply (`reply`).
    QString silentPrefix;
    std::optional<AtReply> reply;
    // A line of that answer has come: a slow phone, still sending, which
    // has the command's own limit for the rest.
    bool silentAnswerBegun = false;
    // Where the answer now arriving begins in RxBuffer.
    qsizetype answerFrom = 0;
};
Probe probe;
// The kind of the next probe (they are taken in turn).
int nextProbeKind = 0;
// The probes sent whose answers have not come: bit k for kind k.
int unansweredProbes = 0;
// The last line probe went unanswered, and nothing has arrived since.
bool phoneSilent = false;
// The latest a late answer has come since the link was opened, from its
// command's write: a phone that answered that late may do so again.
qint64 longestLateMs = 0;
int interruptions = 0;
// The interruptions, and the commands that met silence and went again.
int silences = 0;
QElapsedTimer sinceLastChunk;
// How long the line must stay quiet, in watchdog ticks, before a late
// answer that has not come is given up: the time-out of the command that
// owes it, at least three ticks and at most four.
constexpr int ResyncQuietTicks = 3;
constexpr int ResyncQuietMaxTicks = 4;
int resyncQuietTicks = ResyncQuietTicks;
// The longest the resynchronisation waits while noise keeps coming.
constexpr int ResyncMaxTicks = 8;
// A late answer later than this is taken as lost when the next command
// waits for it.
constexpr int LongestLateTicks = 60;
// A command that was taken in as data is sent again at most this often.
constexpr int MaxRetakes = 2;

// The last command ended at its own data prompt, and its data have not
// gone out yet.
bool promptOpen = false;
// Where the text received since the last exchange ended starts in RxBuffer.
qsizetype idleStart = 0;

// Status polls open (StatusPoll), and commands running while one stands
// aside.
int pollDepth = 0;
int besidePollDepth = 0;
// BringBack scopes open: their commands go out after Cancel too.
int bringBackDepth = 0;
// WakeUp scopes open: the connect's probes wake the phone.
int wakeUpDepth = 0;

void oweAnswer(int timeoutSeconds, bool prompt = false, std::optional<qint64> sentMs = std::nullopt)
{
    owed.append({sentMs.value_or(nowMs()), qint64(qMax(timeoutSeconds, 0)) * Watchdog::TickMs(), prompt, false});
    resyncQuietTicks = qMax(resyncQuietTicks, qBound(ResyncQuietTicks, timeoutSeconds, ResyncQuietMaxTicks));
}

bool owesPrompt()
{
    return std::any_of(owed.cbegin(), owed.cend(), [](const Owed &o) { return o.prompt; });
}

// An owed answer may still come within its command's own time-out (a
// command cancelled before it ran out).
bool owesWithinTimeout()
{
    const qint64 now = nowMs();
    return std::any_of(owed.cbegin(), owed.cend(), [now](const Owed &o) { return now < o.sentMs + o.timeoutMs; });
}

// The kind of the probe sent and not answered whose answer `line` can be
// (the answer's name and its numbers alone, unless the command in flight
// is the question itself); -1 for none. Its final result must follow.
int probeAnswerOf(const QString &line, const QString &commandInFlight = {})
{
    for (int kind = 0; kind < 2; ++kind) {
        const ProbeText &text = SyncProbes[kind];
        if (!(unansweredProbes & (1 << kind)) || !line.startsWith(text.answer)
            || commandInFlight.startsWith(text.question.chopped(1), Qt::CaseInsensitive))
            continue;
        const QStringView numbers = QStringView(line).mid(text.answer.size()).trimmed();
        if (!numbers.isEmpty() && std::all_of(numbers.cbegin(), numbers.cend(), [](QChar c) { return c.isDigit() || c == u','; }))
            return kind;
    }
    return -1;
}

// The answer of a probe of `kind` arrived whole: when it is the probe just
// sent, every answer owed before it is settled and the line is in step; an
// earlier probe's late answer settles nothing more.
void probeAnswered(int kind)
{
    unansweredProbes &= ~(1 << kind);
    if (probe.awaited && probe.kind == kind) {
        probe.answered = true;
        owed.clear();
    } else {
        Debug::LogDebug(QStringLiteral("late answer of an earlier line probe, dropped"));
    }
}

// A late answer arrived: the oldest owed one's, as a phone answers in
// order. A prompt answers the oldest command that awaits one; the answers
// owed before it will not come any more.
void takeLateAnswer(bool prompt)
{
    qsizetype k = 0;
    if (prompt) {
        while (k < owed.size() && !owed.at(k).prompt)
            ++k;
    }
    if (k >= owed.size())
        return;
    const qint64 late = nowMs() - owed.at(k).sentMs;
    longestLateMs = qMax(longestLateMs, qMin<qint64>(late, qint64(LongestLateTicks) * Watchdog::TickMs()));
    owed.remove(0, k + 1);
}

// A late answer is settling the command after whose silence the probe went
// (the last answer owed): when it shows lines of that command's own and
// ends in OK, it is that command's reply, come late. Anything else (a bare
// OK, a refusal) may be the answer of the Esc before the probe.
void takeSilentCommandReply(const AtResults::FinalMatch &final, qsizetype end)
{
    if (!probe.awaited || probe.silentPrefix.isEmpty() || final.outcome != AtOutcome::Ok)
        return;
    const qsizetype from = qMin(probe.answerFrom, RxBuffer.size());
    const AtResults::CleanReply clean = AtResults::cleanReply(RxBuffer.mid(from, qMin(end, RxBuffer.size()) - from), final);
    const QString &prefix = probe.silentPrefix;
    if (std::none_of(clean.lines.cbegin(), clean.lines.cend(), [&prefix](const QString &l) { return l.startsWith(prefix); }))
        return;
    probe.reply = AtReply{AtResults::shapeReply(clean.text), AtOutcome::Ok, -1, clean.lines};
}

bool linkOpen(bool socket)
{
    return socket ? Link::Sock().State() == TcpLink::sckConnected : Link::MSComm1().PortOpen();
}

bool isErrorOutcome(AtOutcome outcome)
{
    return outcome == AtOutcome::Error || outcome == AtOutcome::CmeError || outcome == AtOutcome::CmsError;
}

AtReply refusedAs(const QString &command, const char *why, AtOutcome outcome)
{
    qCWarning(lcLink) << "command refused:" << why << command;
    Debug::LogDebug(QStringLiteral("command refused (%1): %2").arg(QLatin1String(why), command));
    lastReply = {AtResults::Errore, outcome, -1, {}};
    return lastReply;
}

AtReply refuse(const QString &command, const char *why)
{
    return refusedAs(command, why, AtOutcome::Refused);
}

// Lets events run until something the wait watches may have changed.
void pump(QEventLoop &loop)
{
    runningLoops.append(&loop);
    loop.exec();
    runningLoops.removeOne(&loop);
}

void writeBytes(const QByteArray &bytes, bool socket)
{
    if (socket)
        Link::Sock().SendData(bytes);
    else
        Link::MSComm1().Output(bytes);
}

// Where the last line of RxBuffer (from `from` on) starts when it is the
// data prompt: "> " or ">" with nothing after it but line breaks (an
// indication after the prompt went to its handler); -1 otherwise.
qsizetype promptLineAt(qsizetype from)
{
    qsizetype end = RxBuffer.size();
    while (end > from && (RxBuffer.at(end - 1) == u'\r' || RxBuffer.at(end - 1) == u'\n'))
        --end;
    qsizetype start = end;
    while (start > from && RxBuffer.at(start - 1) != u'\r' && RxBuffer.at(start - 1) != u'\n')
        --start;
    const QStringView last = QStringView(RxBuffer).mid(start, end - start);
    return last == u"> " || last == u">" ? start : -1;
}

bool promptArrived()
{
    return promptLineAt(0) >= 0;
}

// A prompt that no command awaits: the phone takes whatever comes next as
// data, so Esc closes it at once. Its Esc is answered (OK); a command in
// flight went in as data and is sent again.
void closeStrayPrompt(qsizetype at)
{
    // The late prompt of a command after which an Esc went out already: the
    // phone gave it before it took that Esc, which closed it (its answer is
    // owed); nothing after it was taken as data.
    const auto owner = std::find_if(owed.cbegin(), owed.cend(), [](const Owed &o) { return o.prompt; });
    const bool closedAlready = owner != owed.cend() && owner->escaped;
    if (closedAlready) {
        Debug::LogDebug(QStringLiteral("late prompt, closed by the Esc sent after its command"));
    } else {
        Link::Write(EscapeByte);
        Debug::LogDebug(QStringLiteral("prompt closed with Esc: no command awaits it"));
    }
    takeLateAnswer(true);
    if (!closedAlready)
        oweAnswer(0);
    // Back to where the prompt's line began, framing included.
    while (at > 0 && (RxBuffer.at(at - 1) == u'\r' || RxBuffer.at(at - 1) == u'\n'))
        --at;
    RxBuffer.truncate(qMax(at, wait.active ? qsizetype(0) : idleStart));
    if (!closedAlready) {
        if (wait.active && !wait.final)
            wait.eaten = true;
        if (probe.awaited && probe.lineSeen < 0)
            probe.eaten = true;
    }
    AtEngine::wake();
}

// The longest a command may wait in all, in watchdog ticks, however its
// reply keeps coming: twice its silence limit and the time the largest
// real reply takes on the slowest link.
qint64 wholeWaitCeilingMs(int timeoutSeconds)
{
    return (2LL * qMax(timeoutSeconds, 0) + AtEngine::LargestReplySeconds) * Watchdog::TickMs();
}

// How a line probe left the line.
struct LineSync {
    bool inStep = false;
    // The answer of the command that met silence, come before the probe's.
    std::optional<AtReply> reply;
};

// Puts the line in step when answers are still owed: a prompt that may be
// open is closed with Esc (a phone at commands takes it as nothing), then
// the line probe goes out, and everything that arrives before its answer
// is an earlier command's. The probe is waited for its own silence limit,
// and at least until the time-out of every command that owes an answer has
// passed, since its write: once those have passed, nothing owed may still
// answer within its time-out, and the probe needs no longer. A probe that
// goes unanswered has run past every owed command's time-out: what was
// owed is given up (the probe's late answer is known wherever it comes),
// and the line is not in step. Its silence counts as the watchdog's, with
// no box of its own: the command it went before returns unanswered, and
// its caller tells the user.
//   `silentCommand`: the probe goes right after this command met silence.
// Its answer, should it come before the probe's with lines of its own (a
// slow phone), is its reply; a bare OK or a refusal may be the answer of
// the Esc before the probe (a prompt nobody heard took the command in as
// data) and is not taken. `commandSeconds`, its own limit, bounds how long
// that answer may take in all.
LineSync syncLine(bool socket, QEventLoop &loop, bool cancelStops, int commandSeconds, const QString &silentCommand = {})
{
    // A prompt may be open: one that a command awaited and never showed, or
    // one the phone was left at (by the user on the handset, by another
    // program) that took the unanswered command in as data. Esc closes it;
    // a phone at commands takes it as nothing, or refuses the probe line it
    // leads, which answers the probe all the same.
    Debug::LogDebug(QStringLiteral("Esc for a prompt that may be open"));
    writeBytes(EscapeByte, socket);
    const bool promptOwed = owesPrompt();
    for (Owed &o : owed)
        o.escaped = true;
    if (promptOwed)
        oweAnswer(0);
    Debug::LogDebug(QStringLiteral("%1 answer(s) still owed: the line is probed").arg(owed.size()));
    qint64 deadlineMs = 0;
    qint64 longestMs = 0;
    for (const Owed &o : std::as_const(owed)) {
        deadlineMs = qMax(deadlineMs, o.sentMs + o.timeoutMs);
        longestMs = qMax(longestMs, o.timeoutMs);
    }
    const int tick = Watchdog::TickMs();
    const int seconds = int(qMax<qint64>(SyncProbeSeconds, (deadlineMs - nowMs() + tick - 1) / tick));
    const qint64 ceilingMs = wholeWaitCeilingMs(int(qMax<qint64>(qMax(seconds, commandSeconds), longestMs / tick)));
    RxBuffer.clear();
    idleStart = 0;
    probe = Probe();
    probe.kind = nextProbeKind;
    nextProbeKind = 1 - nextProbeKind;
    probe.awaited = true;
    unansweredProbes |= 1 << probe.kind;
    if (!silentCommand.isEmpty())
        probe.silentPrefix = AtResults::expectedPrefixOf(silentCommand);
    const QString question = SyncProbes[probe.kind].question;
    ReceivePath::Splitter().startReply(question, AtResults::expectedPrefixOf(question));
    Debug::LogDebug(question);
    const auto writeProbe = [socket, question] {
        probe.eaten = false;
        writeBytes(Cp1252::fromUnicode(question) + '\r', socket);
    };
    writeProbe();
    int retakes = 0;
    const Watchdog::CallerTells callerTells;
    Watchdog::Arm(seconds);
    QElapsedTimer total;
    total.start();
    // The probe's own limit runs from its write: the answers owed that
    // arrive meanwhile do not make it wait longer (they came past their
    // commands' time-outs). Once that command's answer has begun (a slow
    // phone, still sending), the wait has the command's own limit; once it
    // has come whole, the rest of the wait is no silence of the phone's: no
    // strike.
    const qint64 limitMs = qint64(seconds) * tick;
    QTimer limit;
    limit.setSingleShot(true);
    limit.setTimerType(Qt::PreciseTimer);
    QObject::connect(&limit, &QTimer::timeout, [] { AtEngine::wake(); });
    while (!probe.answered && linkOpen(socket) && (Watchdog::IsArmed() || probe.reply) && total.elapsed() < ceilingMs
           && !(cancelStops && AbortRequested)) {
        if (probe.eaten && retakes < MaxRetakes) {
            ++retakes;
            writeProbe();
            continue;
        }
        // A refusal that may have been a late answer, and nothing after it
        // while no answer still owed may come within its time-out (the
        // answer of the Esc before the probe, owed when a prompt was, never
        // comes from a phone at commands): it was the probe's.
        if (probe.refusedMaybe && !owesWithinTimeout() && sinceLastChunk.elapsed() >= qint64(ResyncQuietTicks) * tick) {
            Debug::LogDebug(QStringLiteral("nothing after the refusal: it was the line probe's"));
            probeAnswered(probe.kind);
            break;
        }
        const qint64 leftMs = limitMs - total.elapsed();
        if (probe.reply) {
            if (Watchdog::IsArmed())
                Watchdog::Disarm();
            if (leftMs <= 0) {
                Debug::LogDebug(QStringLiteral("the line probe's answer is still to come"));
                break;
            }
            limit.start(int(leftMs));
        } else if (probe.silentAnswerBegun) {
            if (Watchdog::IsArmed() && Watchdog::Tag() != commandSeconds)
                Watchdog::Arm(commandSeconds);
        } else if (Watchdog::IsArmed()) {
            TimeoutCount = qint16(qBound<qint64>(1, (leftMs + tick - 1) / tick, qint64(TimeoutCount)));
        }
        pump(loop);
    }
    Watchdog::Disarm();
    ReceivePath::Splitter().endReply();
    Debug::LogDebug(RxBuffer + QStringLiteral("\r\n") + AtResults::Separator + QStringLiteral("\r\n"));
    RxBuffer.clear();
    const LineSync sync{probe.answered, probe.reply};
    if (sync.inStep) {
        Debug::LogDebug(QStringLiteral("the line is in step"));
    } else if (linkOpen(socket) && !(cancelStops && AbortRequested)) {
        Debug::LogDebug(QStringLiteral("the line probe went unanswered: %1 late answer(s) given up").arg(owed.size()));
        owed.clear();
        // Silent only when not a byte came since the probe went out: a
        // late answer that came meanwhile is the phone heard.
        phoneSilent = !sinceLastChunk.isValid() || sinceLastChunk < total;
    }
    probe = Probe();
    resyncQuietTicks = ResyncQuietTicks;
    return sync;
}

// Lets the late answers of earlier commands arrive and drops them: until
// every one has come, or the line has been quiet for resyncQuietTicks (two
// ticks while the phone has said nothing since opening) and the latest a
// late answer has come on this link has passed since the last of them was
// owed. A data prompt that comes meanwhile is closed with Esc (textArrived).
// Answers still owed then are not given up: the line is probed (syncLine).
// When every answer owed is past its command's own time-out, no quiet wait
// would bring it any sooner than the probe: the probe goes at once.
// False when the line could not be put in step: the command must not go
// out, as any answer it got might be another's.
bool resync(bool socket, QEventLoop &loop, bool cancelStops, int commandSeconds)
{
    if (owed.isEmpty())
        return true;
    Debug::LogDebug(QStringLiteral("waiting for %1 late answer(s)").arg(owed.size()));
    RxBuffer.clear();
    idleStart = 0;
    // This wait is no command's silence: the watchdog (still armed for the
    // first answer after opening) counts from the next command on.
    Watchdog::Disarm();
    // At the prompt of the command just sent the phone takes any line as
    // data, and a phone that has said nothing since the link opened, or is
    // being woken by the connect's own probes (which all answer alike), is
    // not probed: those answers are given up.
    const bool mayProbe = Connected && !promptOpen && wakeUpDepth == 0;
    const qint64 now = nowMs();
    const bool pastTimeouts = std::all_of(owed.cbegin(), owed.cend(), [now](const Owed &o) {
        return o.timeoutMs > 0 && now >= o.sentMs + o.timeoutMs;
    });
    if (!(mayProbe && pastTimeouts)) {
        const int tick = Watchdog::TickMs();
        // A phone that has said nothing yet since the link opened gets a
        // shorter wait, so a silent line is given up sooner.
        const int quietTicks = Connected ? resyncQuietTicks : ResyncQuietTicks - 1;
        const qint64 lateMs = longestLateMs;
        const qint64 longestMs = qMax<qint64>(qint64(ResyncMaxTicks) * tick, lateMs + 2 * tick);
        QElapsedTimer total;
        total.start();
        sinceLastChunk.start();
        QTimer wake;
        wake.setInterval(qMax(1, tick / 4));
        QObject::connect(&wake, &QTimer::timeout, [] { AtEngine::wake(); });
        wake.start();
        while (!owed.isEmpty() && linkOpen(socket) && total.elapsed() < longestMs && !(cancelStops && AbortRequested)) {
            const bool quiet = sinceLastChunk.elapsed() >= quietTicks * tick;
            const bool overdue = nowMs() >= owed.last().sentMs + lateMs + tick;
            if (quiet && overdue)
                break;
            pump(loop);
        }
        if (cancelStops && AbortRequested) {
            // Cancel while the line settles: the command does not go out, and
            // the answers still due are waited for before the next one.
            RxBuffer.clear();
            return true;
        }
        Debug::LogDebug(RxBuffer + QStringLiteral("\r\n") + AtResults::Separator + QStringLiteral("\r\n"));
        RxBuffer.clear();
    }
    bool inStep = true;
    if (!owed.isEmpty() && linkOpen(socket)) {
        if (mayProbe) {
            inStep = syncLine(socket, loop, cancelStops, commandSeconds).inStep;
        } else {
            Debug::LogDebug(QStringLiteral("%1 late answer(s) never came").arg(owed.size()));
            owed.clear();
        }
    }
    if (cancelStops && AbortRequested) {
        RxBuffer.clear();
        return true;
    }
    if (owed.isEmpty())
        resyncQuietTicks = ResyncQuietTicks;
    return inStep;
}

// RxBuffer cut after the final result line (anything behind it in the same
// chunk is no part of this reply), with its CR LF complete.
void cutAtFinal()
{
    if (wait.finalEnd < 0 || wait.finalEnd > RxBuffer.size())
        return;
    qsizetype end = wait.finalEnd;
    if (end < RxBuffer.size() && RxBuffer.at(end) == u'\n' && end > 0 && RxBuffer.at(end - 1) == u'\r')
        ++end;
    RxBuffer.truncate(end);
    if (RxBuffer.endsWith(u'\r'))
        RxBuffer += u'\n'; // the LF of the final CR LF is still on its way
}

// Every way out of an exchange: the serial reply goes to the log, Cancel
// overrides whatever arrived, and the link is idle again.
AtReply finish(AtReply reply, bool socket)
{
    if (reply.outcome == AtOutcome::Timeout || reply.outcome == AtOutcome::Closed || AbortRequested) {
        ++interruptions;
        ++silences;
    }
    if (!socket)
        Debug::LogDebug(RxBuffer + QStringLiteral("\r\n") + AtResults::Separator + QStringLiteral("\r\n"));
    if (AbortRequested) {
        if (reply.outcome == AtOutcome::Prompt) {
            // The phone waits for data that will not come: Esc closes the
            // prompt, and its answer is one to let pass.
            writeBytes(EscapeByte, socket);
            oweAnswer(0);
        }
        // What arrived whole stays readable for a caller that keeps it.
        reply = {AtResults::Errore, AtOutcome::Cancelled, -1, reply.lines};
    }
    promptOpen = reply.outcome == AtOutcome::Prompt;
    idleStart = RxBuffer.size();
    LinkIdle = true;
    lastReply = reply;
    return reply;
}

// Writes the command and waits for its end (one attempt).
AtReply writeAndWait(const QString &command, int timeoutSeconds, bool appendCR, bool noWait, bool socket, bool yielding,
                     QEventLoop &loop)
{
    RxBuffer.clear();
    idleStart = 0;
    ReceivePath::Splitter().startReply(command, AtResults::expectedPrefixOf(command));
    wait = Wait();
    wait.active = true;
    wait.socket = socket;
    wait.yielding = yielding;
    wait.awaitsPrompt = AtResults::awaitsPrompt(command);
    wait.command = command;
    wait.timeoutSeconds = timeoutSeconds;

    if ((command == u"+++" && Modulo1::EscapeUnanswered()) || (!socket && noWait)) {
        RxBuffer = AtResults::NoWaitOk;
        wait.final = AtResults::FinalMatch{AtOutcome::NoWait, -1, 0, {}};
        // Whatever the phone answers comes later, and is not the answer of
        // the next command.
        oweAnswer(0);
    }

    QByteArray bytes = Cp1252::fromUnicode(command);
    const bool loneCtrlZ = !socket && command.size() == 1 && command.at(0) == CtrlZ;
    if (appendCR && !loneCtrlZ)
        bytes += '\r';
    wait.sentMs = nowMs();
    writeBytes(bytes, socket);

    // Until its answer begins, a read waits as long as a phone takes to
    // begin one (takeReplyLines gives it its own limit then).
    Watchdog::Arm(AtResults::firstAnswerSeconds(command, timeoutSeconds));
    QElapsedTimer sinceWrite;
    sinceWrite.start();
    const qint64 ceilingMs = wholeWaitCeilingMs(timeoutSeconds);

    AtReply reply;
    bool shaped = false; // the reply was replaced by a result text of its own
    bool beyondCeiling = false;
    AtOutcome ended = AtOutcome::Ok;
    for (;;) {
        if (wait.steppedAside) {
            // A status poll that made way for another command: its answer
            // is owed, and nothing of it is taken.
            reply = {AtResults::Errore, AtOutcome::Refused, -1, {}};
            RxBuffer = reply.text;
            shaped = true;
            break;
        }
        if (wait.eaten) {
            // Taken in as data and thrown away: the phone never saw it.
            reply = {QString(), AtOutcome::Timeout, -1, {}};
            RxBuffer.clear();
            shaped = true;
            break;
        }
        if (wait.final)
            break;
        if (!linkOpen(socket)) {
            ended = AtOutcome::Closed;
            owed.clear();
            break;
        }
        if (!Watchdog::IsArmed()) {
            ended = TimeoutCount <= 0 ? AtOutcome::Timeout : AtOutcome::WatchdogStopped;
            break;
        }
        if (AbortRequested) {
            ended = AtOutcome::Cancelled;
            break;
        }
        if (RxBuffer.size() + ReceivePath::Splitter().held().size() > AtEngine::ReplyCeilingChars
            || sinceWrite.elapsed() > ceilingMs) {
            // A reply that never ends is no answer.
            beyondCeiling = true;
            wait.pastCeiling = true;
            ended = AtOutcome::Timeout;
            break;
        }
        pump(loop);

        if (socket && Dialling && wait.final) {
            cutAtFinal();
            if (wait.final->outcome == AtOutcome::Ok && RxBuffer == AtResults::BareOk) {
                // The phone accepted the dial command: wait for the call progress.
                RxBuffer.clear();
                wait.final.reset();
                wait.finalEnd = -1;
                continue;
            }
            if (wait.final->dialText != 0 && RxBuffer == QStringLiteral("\r\n") + wait.finalLine + QStringLiteral("\r\n")) {
                reply = {Txt(wait.final->dialText), AtOutcome::DialResult, -1, {}};
                RxBuffer = reply.text;
                shaped = true;
                break;
            }
        }
        if (!socket && Dialling && (RxBuffer == AtResults::BareOk || TimeoutCount == 1)) {
            RxBuffer = AtResults::NoWaitOk;
            wait.final = AtResults::FinalMatch{AtOutcome::DialResult, -1, 0, {}};
            wait.finalEnd = -1;
        }
        if (wait.final && isErrorOutcome(wait.final->outcome)) {
            cutAtFinal();
            reply = {AtResults::Errore, wait.final->outcome, wait.final->errorCode, {}};
            reply.lines = AtResults::cleanReply(RxBuffer, wait.final).lines;
            RxBuffer = reply.text;
            shaped = true;
            break;
        }
        if (wait.final && wait.final->outcome == AtOutcome::Connect) {
            cutAtFinal();
            reply = {vb::Trim(wait.finalLine), AtOutcome::Connect, -1, {}};
            RxBuffer = reply.text;
            shaped = true;
            break;
        }
        // A prompt that is not this command's was closed as it came
        // (textArrived); the one left is its own.
        if (!wait.final && !wait.eaten && wait.awaitsPrompt && promptArrived()) {
            reply = {AtResults::Prompt, AtOutcome::Prompt, -1, {}};
            RxBuffer = reply.text;
            shaped = true;
            break;
        }
    }

    if (!shaped) {
        if (wait.final) {
            cutAtFinal();
            ended = wait.final->outcome;
        } else {
            // The command's answer may still come: it must not be taken
            // for the answer of the next one. It is owed as long as the
            // wait's limit stood (a read not begun: its first-answer wait);
            // a limit that ran out has passed now, to the millisecond,
            // however early the watchdog's last tick came.
            const qint64 limitMs = qint64(Watchdog::Tag()) * Watchdog::TickMs();
            if (ended == AtOutcome::Timeout)
                oweAnswer(Watchdog::Tag(), wait.awaitsPrompt, qMin(wait.sentMs, nowMs() - limitMs));
            else if (ended == AtOutcome::WatchdogStopped || ended == AtOutcome::Cancelled)
                oweAnswer(Watchdog::Tag(), wait.awaitsPrompt, wait.sentMs);
            RxBuffer += ReceivePath::Splitter().held();
        }
        if (beyondCeiling) {
            Debug::LogDebug(QStringLiteral("reply past the ceiling (%1 characters, %2 ms): taken as no answer")
                                .arg(RxBuffer.size())
                                .arg(sinceWrite.elapsed()));
            RxBuffer.clear();
            ReceivePath::Splitter().reset();
            reply = {QString(), AtOutcome::Timeout, -1, {}};
        } else {
            QStringList lines;
            if (wait.finalEnd >= 0 || !wait.final) {
                const AtResults::CleanReply clean = AtResults::cleanReply(RxBuffer, wait.final);
                RxBuffer = clean.text;
                lines = clean.lines;
            }
            RxBuffer = AtResults::shapeReply(RxBuffer);
            reply = {RxBuffer, ended, -1, lines};
        }
    }
    Watchdog::Disarm();
    return reply;
}

// A command that met silence, not a character of an answer, may go again
// once the line is in step, when sending it twice changes nothing on the
// phone (a read, a query, the choice of a memory): a write, a delete or a
// send never goes again on a guess (its caller asks the phone what came of
// it). Not a status poll (it steps aside), nor while the phone is woken,
// dialled or not yet connected, nor after Cancel.
bool mayResend(const QString &command, bool noWait, bool yielding)
{
    return !noWait && !yielding && Connected && !Dialling && wakeUpDepth == 0 && AtResults::changesNothing(command)
        && !AtEngine::IsLineProbe(command);
}

bool mayResendUnheard(const QString &command, const AtReply &reply, bool noWait, bool yielding, bool cancelStops)
{
    return reply.outcome == AtOutcome::Timeout && reply.text.isEmpty() && reply.lines.isEmpty() && !wait.pastCeiling
        && !promptOpen && !owed.isEmpty() && !(cancelStops && AbortRequested) && mayResend(command, noWait, yielding);
}

AtReply exchange(const QString &command, int timeoutSeconds, bool appendCR, bool noWait, bool socket)
{
    engineBusy = true;
    // A status poll steps aside for any other command; a command sent
    // while one stands aside is no poll.
    const bool yielding = pollDepth > 0 && besidePollDepth == 0;
    const auto release = qScopeGuard([] {
        engineBusy = false;
        wait = Wait();
        ReceivePath::Splitter().endReply();
        Indications::Schedule();
    });

    Debug::LogDebug(command);
    if (!Dialling)
        AbortRequested = false;
    if (!yielding)
        LinkIdle = false;

    if (!linkOpen(socket)) {
        owed.clear();
        return finish({QString(), AtOutcome::NotOpen, -1, {}}, socket);
    }

    if (!socket)
        Link::MSComm1().InputMode = 0;
    ObexRawMode = false;
    QEventLoop loop;
    // While a call is dialled a Cancel from before stays set, and the
    // commands that end the call must still go out.
    const bool cancelStops = !AbortRequested;
    if (promptOpen && !AtResults::isData(command)) {
        // The phone still waits for the data of the last command's prompt:
        // this command would become that data. Esc closes the prompt first.
        Debug::LogDebug(QStringLiteral("prompt left without data: closed with Esc"));
        writeBytes(EscapeByte, socket);
        oweAnswer(0);
        promptOpen = false;
    }
    bool resentOnce = false;
    for (int attempt = 0;; ++attempt) {
        const bool inStep = resync(socket, loop, cancelStops, timeoutSeconds);
        if (!linkOpen(socket))
            return finish({QString(), AtOutcome::NotOpen, -1, {}}, socket);
        if (cancelStops && AbortRequested)
            return finish({AtResults::Errore, AtOutcome::Cancelled, -1, {}}, socket);
        if (!inStep) {
            // The phone answers nothing, not even the probe: the command is
            // not sent, and told unanswered.
            Debug::LogDebug(QStringLiteral("not sent, the line is not in step: ") + command);
            return finish({QString(), AtOutcome::Timeout, -1, {}}, socket);
        }
        // A command that may go again shows no "Timeout" box of its own
        // silence until it is known that it does not.
        std::optional<Watchdog::CallerTells> mayTellLater;
        if (!resentOnce && mayResend(command, noWait, yielding))
            mayTellLater.emplace();
        const AtReply reply = writeAndWait(command, timeoutSeconds, appendCR, noWait, socket, yielding, loop);
        const bool boxWithheld = mayTellLater && mayTellLater->withheld();
        mayTellLater.reset();
        const auto tellWithheld = [&] {
            if (boxWithheld && Connected && linkOpen(socket))
                Watchdog::WarnTimeout();
        };
        if (wait.eaten && attempt < MaxRetakes && !AtResults::isData(command)) {
            Debug::LogDebug(QStringLiteral("sent again: ") + command);
            continue;
        }
        if (!resentOnce && mayResendUnheard(command, reply, noWait, yielding, cancelStops)) {
            // Not a sound from the phone: it may sit at a data prompt nobody
            // heard (left there on the handset, or by another program), which
            // took the command in as data, or only be slow. The line probe,
            // led by its Esc, puts the line in step at once. The first send's
            // answer, should the phone only have been slow, comes before the
            // probe's: shown by lines of its own, it is the reply; anything
            // else of it is owed and dropped, never taken for a second
            // send's. A command that changes nothing goes again, once.
            resentOnce = true;
            ++silences;
            wait = Wait();
            Debug::LogDebug(QStringLiteral("no answer at all: the line is probed at once"));
            // One silence, one strike: the probe's silence counts it, should
            // the phone answer nothing; an answer is none.
            if (TimeoutHits > 0)
                --TimeoutHits;
            const LineSync sync = syncLine(socket, loop, cancelStops, timeoutSeconds, command);
            if (sync.reply) {
                Debug::LogDebug(QStringLiteral("its answer came late, before the probe's: ") + command);
                RxBuffer = sync.reply->text;
                return finish(*sync.reply, socket);
            }
            if (sync.inStep) {
                Debug::LogDebug(QStringLiteral("sent again, the line in step: ") + command);
                continue;
            }
            // The probe went unanswered too: the phone is silent.
            if (linkOpen(socket) && !(cancelStops && AbortRequested)) {
                tellWithheld();
                return finish(reply, socket);
            }
            continue; // the link closed or the user cancelled: said at the top
        }
        tellWithheld();
        return finish(reply, socket);
    }
}

// Cancel was pressed in the wait window of the operation now running: no
// further command of it goes out (while a call is dialled the commands
// that end it still do, and so do those that bring the phone back).
bool operationCancelled()
{
    return !Dialling && bringBackDepth == 0 && WaitWindow::IsShown() && WaitWindow::CancelPressed();
}

// Everything both entries check before a command goes out.
std::optional<AtReply> refusal(const QString &command)
{
    if (engineBusy && !wait.yielding)
        return refuse(command, "a command is in flight");
    if (LinkHooks::ObexExchangeBusy && LinkHooks::ObexExchangeBusy())
        return refuse(command, "an OBEX exchange is in flight");
    if (!AtResults::isSafeCommand(command))
        return refuse(command, "line break or Ctrl-Z inside the command");
    if (operationCancelled())
        return refuse(command, "the operation was cancelled");
    if (AtResults::isData(command) && !promptOpen) {
        // Data go out only after the prompt of the command just sent; a
        // command that went unanswered leaves its data unsent, and says so.
        const AtOutcome before = lastReply.outcome;
        const bool unanswered = before == AtOutcome::Timeout || before == AtOutcome::WatchdogStopped
            || before == AtOutcome::Closed || before == AtOutcome::NotOpen || before == AtOutcome::Cancelled;
        return refusedAs(command, "data without the prompt", unanswered ? before : AtOutcome::Refused);
    }
    return std::nullopt;
}

void leaveObexMode()
{
    // The OBEX layer clears ObexMode before its own commands, so they do
    // not come back here.
    if (ObexMode && LinkHooks::LeaveObexMode)
        LinkHooks::LeaveObexMode();
}

// A command sent while a status poll waits: the poll steps aside (its
// answer is let pass before this command), and the command runs as if
// the poll had ended.
AtReply besidePoll(const std::function<AtReply()> &run)
{
    if (!wait.steppedAside) {
        wait.steppedAside = true;
        if (!wait.final)
            oweAnswer(Watchdog::Tag(), false, wait.sentMs);
        Debug::LogDebug(QStringLiteral("the status poll steps aside"));
    }
    const Wait poll = wait;
    wait = Wait();
    engineBusy = false;
    ReceivePath::Splitter().endReply();
    ++besidePollDepth;
    const AtReply reply = run();
    --besidePollDepth;
    wait = poll;
    engineBusy = true;
    AtEngine::wake();
    return reply;
}

AtReply send(const QString &command, int timeoutSeconds, bool appendCR, bool noWait, bool socket)
{
    // The command's log entries (the command, its reply, what came
    // meanwhile) go to the log with one write, before the call returns.
    const Debug::Burst logBurst(Debug::Burst::WrittenOnReturn);
    if (auto refused = refusal(command))
        return *refused;
    const auto run = [&] {
        leaveObexMode();
        return exchange(command, timeoutSeconds, appendCR, noWait, socket);
    };
    if (engineBusy)
        return besidePoll(run);
    return run();
}

} // namespace

namespace Modulo1 {

AtReply SendATReply(const QString &command, int timeoutSeconds, bool appendCR, bool noWait)
{
    if (IrDAMode)
        return send(command, timeoutSeconds, appendCR, false, true);
    return send(command, timeoutSeconds, appendCR, noWait, false);
}

AtReply SendATSocketReply(const QString &command, int timeoutSeconds, bool appendCR)
{
    return send(command, timeoutSeconds, appendCR, false, true);
}

QString SendAT(const QString &command, int timeoutSeconds, bool appendCR, bool noWait)
{
    return SendATReply(command, timeoutSeconds, appendCR, noWait).text;
}

QString SendATSocket(const QString &command, int timeoutSeconds, bool appendCR)
{
    return SendATSocketReply(command, timeoutSeconds, appendCR).text;
}

const AtReply &LastAtReply()
{
    return lastReply;
}

} // namespace Modulo1

namespace AtEngine {

bool IsLineProbe(QStringView command)
{
    // The Esc that goes before it, for a prompt that may be open.
    while (command.startsWith(QChar(27)))
        command = command.mid(1);
    return std::any_of(std::begin(SyncProbes), std::end(SyncProbes), [command](const ProbeText &p) { return command == p.question; });
}

bool Busy()
{
    // A status poll in flight steps aside: it keeps no one waiting.
    return engineBusy && !wait.yielding;
}

bool InFlight()
{
    return engineBusy;
}

int CommandSeconds()
{
    return wait.active ? wait.timeoutSeconds : Watchdog::Tag();
}

void wake()
{
    // Every wait running looks again at what it watches: the innermost at
    // once, those it runs inside once it has returned. No wait depends on
    // which of them is the innermost to end by its own limit.
    for (QEventLoop *loop : std::as_const(runningLoops))
        loop->quit();
}

void takeReplyLines(const QList<AtLineSplitter::Line> &lines, qsizetype base)
{
    if (!wait.active || wait.eaten || wait.steppedAside) {
        // Between commands, or while resynchronising: late answers, and the
        // line probe's answer.
        for (const AtLineSplitter::Line &line : lines) {
            if (const int kind = probeAnswerOf(line.text); kind >= 0) {
                probe.lineSeen = kind;
                continue;
            }
            const std::optional<AtResults::FinalMatch> final = AtResults::finalResultOf(line.text, false, line.crOnly);
            if (!final) {
                // A probe's answer stands alone before its final result.
                probe.lineSeen = -1;
                if (probe.awaited && !probe.silentPrefix.isEmpty() && owed.size() == 1 && line.text.startsWith(probe.silentPrefix))
                    probe.silentAnswerBegun = true;
                continue;
            }
            const qsizetype end = base + line.end;
            if (probe.lineSeen >= 0) {
                probeAnswered(probe.lineSeen);
                probe.lineSeen = -1;
            } else if (probe.awaited && isErrorOutcome(final->outcome) && owed.isEmpty()) {
                // Refused: an answer all the same, and the probe's, as no
                // answer is owed before it (the command that met silence has
                // had its reply). While one is, even past its command's
                // time-out, the refusal may be that late answer: below.
                Debug::LogDebug(QStringLiteral("the line probe was refused: an answer all the same"));
                probeAnswered(probe.kind);
            } else if (!owed.isEmpty()) {
                // After a command's silence, a refusal may be its late
                // answer as well as the probe's.
                if (probe.awaited && isErrorOutcome(final->outcome))
                    probe.refusedMaybe = true;
                if (owed.size() == 1)
                    takeSilentCommandReply(*final, end);
                takeLateAnswer(false);
            }
            probe.answerFrom = end;
        }
        return;
    }
    if (wait.final)
        return;
    for (const AtLineSplitter::Line &line : lines) {
        if (const int kind = probeAnswerOf(line.text, wait.command); kind >= 0) {
            wait.staleProbeAnswer = kind;
            continue;
        }
        if (auto match = AtResults::finalResultOf(line.text, wait.socket && Dialling, line.crOnly)) {
            if (wait.staleProbeAnswer >= 0) {
                // The late answer of a line probe, and whatever came before
                // it: no part of this command's reply.
                const int kind = wait.staleProbeAnswer;
                wait.staleProbeAnswer = -1;
                const qsizetype cut = qMin(base + line.end, RxBuffer.size());
                Debug::LogDebug(QStringLiteral("late answers before this reply: ") + RxBuffer.left(cut));
                RxBuffer.remove(0, cut);
                base -= cut;
                probeAnswered(kind);
                continue;
            }
            wait.final = match;
            wait.finalLine = line.text;
            wait.finalEnd = base + line.end;
            break;
        }
        // A probe's answer stands alone before its final result: that line
        // was none.
        wait.staleProbeAnswer = -1;
        // The answer has begun: from now on it has the command's own limit.
        if (!AtResults::isNoiseLine(line.text) && Watchdog::IsArmed() && Watchdog::Tag() != wait.timeoutSeconds)
            Watchdog::Arm(wait.timeoutSeconds);
    }
}

void chunkArrived()
{
    sinceLastChunk.start();
    phoneSilent = false;
}

void textArrived()
{
    if (!wait.active) {
        // Nothing waits for this text: a stream that never ends grows no
        // further than a reply may.
        if (RxBuffer.size() - idleStart > ReplyCeilingChars)
            RxBuffer.truncate(idleStart);
        if (ReceivePath::Splitter().held().size() > ReplyCeilingChars)
            ReceivePath::Splitter().reset();
    }
    if (wait.final || wait.eaten)
        return;
    const qsizetype at = promptLineAt(wait.active ? 0 : idleStart);
    if (at < 0)
        return;
    if (wait.active && !wait.steppedAside && wait.awaitsPrompt && !owesPrompt())
        return; // the prompt of the command in flight: its wait takes it
    closeStrayPrompt(at);
}

void ExpectLateReply()
{
    oweAnswer(0);
}

void LeavePrompt()
{
    Link::Write(EscapeByte);
    oweAnswer(0);
    promptOpen = false;
}

void LeavePossiblePrompt()
{
    Link::Write(EscapeByte);
    Debug::LogDebug(QStringLiteral("Esc for a phone that may be at its prompt"));
    // At its prompt the phone took the unanswered line as data, and answers
    // the Esc instead; at commands it answers that line and not the Esc.
    if (owed.isEmpty())
        oweAnswer(0);
    promptOpen = false;
}

void ForgetLateReplies()
{
    owed.clear();
    probe = Probe();
    nextProbeKind = 0;
    unansweredProbes = 0;
    phoneSilent = false;
    resyncQuietTicks = ResyncQuietTicks;
    longestLateMs = 0;
    promptOpen = false;
}

int LateReplies()
{
    return int(owed.size());
}

int Interruptions()
{
    return interruptions;
}

int Silences()
{
    return silences;
}

bool PhoneSilent()
{
    return phoneSilent;
}

StatusPoll::StatusPoll()
{
    ++pollDepth;
}

StatusPoll::~StatusPoll()
{
    --pollDepth;
}

WakeUp::WakeUp()
{
    ++wakeUpDepth;
}

WakeUp::~WakeUp()
{
    --wakeUpDepth;
}

BringBack::BringBack()
{
    ++bringBackDepth;
}

BringBack::~BringBack()
{
    --bringBackDepth;
}

void resetForTests()
{
    lastReply = AtReply();
    ForgetLateReplies();
    pollDepth = 0;
    besidePollDepth = 0;
    bringBackDepth = 0;
    wakeUpDepth = 0;
    idleStart = 0;
}

} // namespace AtEngine
