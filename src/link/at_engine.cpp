#include "link/at_engine.h"

#include "core/debug_log.h"
#include "core/model_tables.h"
#include "core/string_table.h"
#include "link/at_link.h"
#include "link/at_watchdog.h"
#include "link/indications.h"
#include "link/line_charset.h"
#include "link/line_probe.h"
#include "link/link_state.h"
#include "link/receive_path.h"
#include "link/wait_window.h"
#include "platform/cp1252.h"
#include "platform/serial_port.h"
#include "platform/tcp_link.h"
#include "platform/vb.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QHash>
#include <QLoggingCategory>
#include <QRegularExpression>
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

// What the line owes: every command written whose final result has not
// been told apart from the others (a time-out, a Cancel, "+++" and the
// echo step's "ATE0" sent without waiting, an Esc, a status poll that
// stepped aside, a line probe), oldest first. The line is in step exactly
// while nothing is owed: then the first final result that comes is the
// answer of the command just sent, as the phone answers each command once
// and in the order asked. Once something is owed, counting answers cannot
// tell a late answer from one that never comes (a command the phone never
// received, an Esc it took as nothing), so no answer is taken for any
// command until a line probe has been answered: a question whose answer
// carries a value chosen for that probe alone (below). Its answer settles
// everything owed up to it; whatever came before it is dropped.
struct Owed {
    qint64 sentMs = 0;
    qint64 timeoutMs = 0; // the command's own time-out
    bool prompt = false;  // the command awaits the data prompt
    bool escaped = false; // an Esc went out after it: its prompt is closed already
    int token = -1;       // a line probe: the value its answer carries
    // When a final result came that it took as its answer, while still
    // within its limit (answerOfLiveCommand): nothing more is awaited of it,
    // and the line is free of it from then. -1 while none has.
    qint64 heardMs = -1;
};
QList<Owed> owed;
// The values the line probes carry, and those kept out of use on a port
// whose link closed while probes were owed there (the phone there may hold
// their answers yet, and gives them before anything asked once the link is
// open again).
LineProbe::Values probeValues;
// Final results heard since the oldest answer owed: a count that tells the
// connect's wake-up whether the echo step's answer has come. It settles
// nothing.
int finalsHeard = 0;

// The line probe (link/line_probe.h): its answer is told from every other
// answer, and from the late answer of an earlier probe, by its value, three
// digits no other command of the program reads back. A value is never
// handed out while a probe that carries it is owed, on this link or, before
// it was opened again, on the same port. A refusal carries no value: it is
// the probe's only when nothing written before the probe can still be
// answered (the phone answers in order).
//   A phone that refuses to set S7 is probed on S10 as its refusal comes;
// one that refuses both is probed with a plain "AT" at connect alone
// (CheckLineProbe), where nothing but the wake-up is owed: once connected,
// a late bare OK of any command owed would be taken for its answer, so the
// line stays out of step (ProbeRefused).
using LineProbe::Way;
// The way the line is probed.
Way probeWay = Way::S7;

QString probeQuestion(int token)
{
    return LineProbe::question(probeWay, token);
}

// The line probe now waited for.
struct Probe {
    bool awaited = false;  // sent, and waited for now
    int token = -1;
    bool answered = false;
    bool eaten = false;    // taken in as data by a prompt that Esc closed
    // The probe goes right after a command that met silence (its answer's
    // prefix, "+CPBR:"): the first answer that comes is that command's, or
    // the answer of the Esc before the probe (a prompt nobody heard took
    // the command in as data). Shown by lines of its own and ended by OK, it
    // is the command's reply (`reply`), come late.
    QString silentPrefix;
    std::optional<AtReply> reply;
    // A line of that answer has come: a slow phone, still sending, which
    // has the command's own limit for the rest.
    bool silentAnswerBegun = false;
    // How late the phone answered an earlier probe during this wait.
    qint64 earlierLateMs = 0;
    // Final results come since the probe went out.
    int finals = 0;
    // Where the answer now arriving begins in RxBuffer.
    qsizetype answerFrom = 0;
    // Refusals (or a value read back in a form of its own) heard in a row
    // since the probe went out, none of them the answer of a command owed
    // that may still answer by its own limit. The Esc before the probe may
    // be answered or not (a phone at commands refuses it, or takes it as
    // nothing), and a command given up may still answer, late, or never: a
    // refusal may be the probe's or another line's. The next way goes out
    // at once, the earlier probe staying owed (its answer, should it come,
    // still puts the line in step). The phone is taken to refuse the probe
    // only once every line written has been answered, the last, the probe
    // now awaited, with a refusal (refusedForSure): the phone answers in
    // order. Until then a value still to come is never given up on.
    int refusalsInRow = 0;
    bool refusedForSure() const;
    // The way each probe of this wait went out on, by its value, and the
    // way of the first of them the phone answered.
    QHash<int, LineProbe::Way> ways;
    std::optional<LineProbe::Way> answeredWay;
    void noteAnswered(int value)
    {
        if (!answeredWay && ways.contains(value))
            answeredWay = ways.value(value);
    }
};
Probe probe;
// Where the phone's text stands, for telling a probe's answer: a whole
// answer, its value line first after the final result before it (or the
// Esc's answer) and OK right after it. A value line inside another reply
// (a read whose last entry is "123") is that reply's text.
constexpr int AnswerStart = -2; // a final result came last (or nothing yet on this link)
constexpr int InAnswer = -1;    // a line of an answer came last
// A lone number or a named register ("+S7: 045"), no probe's value, came
// first after a final result: with OK after it, maybe a probe's answer read
// back in a form of its own (a phone that answers), or a late reply whose
// text is a number (a firmware revision "31"): it is taken for nobody's.
constexpr int StrayValue = -3;
// One of the above, or the value of the probe whose value line came last.
int lineState = AnswerStart;
// The last line probe went unanswered, and nothing has arrived since.
bool phoneSilent = false;
// The last line probe was refused on every way with a value (S7, S10),
// once connected: the line is out of step.
bool probeRefused = false;
// The connect's check of the probe runs (CheckLineProbe): the plain probe
// may be taken up.
bool checkingProbe = false;
// The last command met silence on a live link, and no line probe has gone
// out nor a byte arrived since: the probe that goes next meets the same
// silence, and counts it as the one strike.
bool silenceUnprobed = false;
int interruptions = 0;
// The interruptions, and the commands that met silence and went again.
int silences = 0;
QElapsedTimer sinceLastChunk;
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

void oweAnswer(int timeoutSeconds, bool prompt = false, std::optional<qint64> sentMs = std::nullopt, int token = -1)
{
    if (owed.isEmpty())
        finalsHeard = 0;
    owed.append({sentMs.value_or(nowMs()), qint64(qMax(timeoutSeconds, 0)) * Watchdog::TickMs(), prompt, false, token});
}

bool owesPrompt()
{
    return std::any_of(owed.cbegin(), owed.cend(), [](const Owed &o) { return o.prompt; });
}

// The port the link uses now, or is opened on.
QString portKey()
{
    if (IrDAMode)
        return QStringLiteral("tcp:%1:%2").arg(Link::BridgeHost).arg(Link::bridgePort());
    return QStringLiteral("serial:") + Link::MSComm1().devicePath();
}

// The link closed, or was found closed: nothing is owed on it any more, but
// the values of its probes owed stay reserved on its port, until their
// answers can no longer come.
void setOwedAside()
{
    for (const Owed &o : std::as_const(owed)) {
        if (o.token >= 0)
            probeValues.reserve(portKey(), o.token, o.sentMs);
    }
    owed.clear();
}

// A probe carrying `token` is owed, on this link or on this port before it
// was opened again.
bool probeOwed(int token)
{
    return std::any_of(owed.cbegin(), owed.cend(), [token](const Owed &o) { return o.token == token; })
        || probeValues.reserved(portKey(), token, nowMs(), Watchdog::TickMs());
}

// The next value in turn that no probe owed carries, on this link or
// reserved on its port from before it was opened again; -1 when half the
// values are owed on this link already, or none is free. The line counts
// as lost then: no new probe goes out, the answer of the last one owed is
// waited for again, and without it the command is not sent and returns
// unanswered, until the phone's answers settle what is owed.
int freeProbeValue()
{
    QList<int> tokens;
    for (const Owed &o : std::as_const(owed)) {
        if (o.token >= 0)
            tokens.append(o.token);
    }
    return probeValues.take(portKey(), tokens, nowMs(), Watchdog::TickMs());
}

// A line a phone may read a register back as in a form of its own ("45",
// "0045", "+S7: 045"): a phone that answers, not the probe's answer.
bool registerValueForm(const QString &line)
{
    static const QRegularExpression form(QStringLiteral("^(\\+S\\d+: ?)?\\d{1,5}$"));
    return form.match(line).hasMatch();
}

// The value of the probe owed whose answer `line` is; -1 for none.
int probeTokenOf(const QString &line)
{
    const int value = LineProbe::valueOf(line);
    return value >= 0 && probeOwed(value) ? value : -1;
}

// A line of the phone's text, before it is looked at as a final result:
// true for the value line of a probe owed, standing first after a final
// result (its OK must follow at once).
bool probeValueLine(const QString &line)
{
    if (lineState != AnswerStart)
        return false;
    const int token = probeTokenOf(line);
    if (token >= 0)
        lineState = token;
    return token >= 0;
}

// A line of an answer that is neither a probe's value line nor a final
// result. A line that is only noise (no letter, no digit: line noise, the
// echo of an Esc) or the echo of a line probe (a phone with its echo on)
// changes nothing before a value line.
void answerLine(const QString &line)
{
    const bool probeEcho = AtEngine::IsLineProbe(line) || (probeWay == Way::Plain && line == u"AT");
    if (lineState == AnswerStart && registerValueForm(line))
        lineState = StrayValue;
    else if (lineState >= 0 || lineState == StrayValue || !(AtResults::isNoiseLine(line) || probeEcho))
        lineState = InAnswer;
}

// A final result came: the value of the probe it answers whole (its value
// line came right before it, and it is OK); -1 for none.
int probeAnsweredBy(const AtResults::FinalMatch &final)
{
    int token = final.outcome == AtOutcome::Ok && lineState >= 0 ? lineState : -1;
    // The plain probe's answer: a bare OK while it is waited for.
    if (probeWay == Way::Plain && probe.awaited && final.outcome == AtOutcome::Ok && lineState == AnswerStart)
        token = probe.token;
    lineState = AnswerStart;
    return token;
}

// The answer of the probe carrying `token` arrived whole: everything owed
// up to it is settled (the phone answers in order). When it is the probe
// now waited for, the line is in step.
void probeAnswered(int token)
{
    const auto it = std::find_if(owed.cbegin(), owed.cend(), [token](const Owed &o) { return o.token == token; });
    if (it == owed.cend()) {
        // A probe sent before the link was opened again: its answer, and
        // those of the probes before it, came or never will.
        if (probeValues.settle(portKey(), token))
            Debug::LogDebug(QStringLiteral("answer of a line probe sent before the link was opened again"));
        return;
    }
    // The probes of earlier openings went out before this one.
    probeValues.settleAll(portKey());
    if (probe.awaited) {
        probe.noteAnswered(token);
        // An earlier probe answered only now: the phone answers this late,
        // and the probe now awaited, right behind it, may be answered as
        // late after its own write.
        if (probe.token != token)
            probe.earlierLateMs = qMax(probe.earlierLateMs, nowMs() - it->sentMs + 2LL * Watchdog::TickMs());
    }
    owed.erase(owed.cbegin(), it + 1);
    finalsHeard = 0;
    if (probe.awaited && probe.token == token)
        probe.answered = true;
    else
        Debug::LogDebug(QStringLiteral("answer of an earlier line probe: what was owed before it is settled"));
}

// A final result that is no probe's answer came while the line is out of
// step: nobody's for sure. Only the first after a command that met silence
// may be that command's reply (takeSilentCommandReply).
void finalHeard()
{
    // While lines written before the link was opened again may still be
    // answered (probes of that opening reserved on the port), a final result
    // may be theirs: it is not counted as this link's.
    if (!probeValues.anyReserved(portKey(), nowMs(), Watchdog::TickMs()))
        ++finalsHeard;
    if (probe.awaited)
        ++probe.finals;
}

// A command owed that may still answer by its own limit (cancelled before
// a line of its answer, a status poll that stepped aside); an Esc, which
// may be answered or not, never.
bool mayStillAnswer(const Owed &o, qint64 now)
{
    return o.token < 0 && o.heardMs < 0 && o.timeoutMs > 0 && o.sentMs + o.timeoutMs > now;
}

// A final result that is no probe's answer: the phone answers in order, so
// it is the answer of the oldest command owed that may still answer, when
// there is one; that command is awaited no more. False when there is none.
bool answerOfLiveCommand()
{
    const qint64 now = nowMs();
    const auto it = std::find_if(owed.begin(), owed.end(), [now](const Owed &o) { return mayStillAnswer(o, now); });
    if (it == owed.end())
        return false;
    it->heardMs = now;
    return true;
}

// Every line owed has been answered (each line is answered once at most,
// in order), the last of them the probe now awaited: the last final result
// heard was its answer. (Final results heard while answers to lines written
// before the link was opened again may still come are not counted.)
bool probeAnsweredLast()
{
    return probe.awaited && !owed.isEmpty() && owed.constLast().token == probe.token && finalsHeard >= owed.size();
}

bool Probe::refusedForSure() const
{
    return refusalsInRow > 0 && !answeredWay && probeAnsweredLast();
}

// A final result that is no probe's answer came while a probe is awaited:
// a refusal that no command owed takes may be the probe's (or the Esc's
// before it).
void refusalHeard(bool refusal)
{
    if (!refusal) {
        probe.refusalsInRow = 0;
        return;
    }
    ++probe.refusalsInRow;
    // A probe of this wait was answered with its value (the way works),
    // and this refusal is the answer of the last line written, the probe
    // now awaited (a phone that sets S7 and refuses S10, probed on S10 too
    // as the Esc's refusal came): everything written is answered, and the
    // line is in step.
    if (probe.answeredWay && probeAnsweredLast()) {
        owed.clear();
        finalsHeard = 0;
        probe.answered = true;
    }
}

// The first answer since the probe went out, after a command that met
// silence: when it shows lines of that command's own and ends in OK, it is
// that command's reply, come late. Anything else (a bare OK, a refusal)
// may be the answer of the Esc before the probe, and is nobody's.
void takeSilentCommandReply(const AtResults::FinalMatch &final, qsizetype end)
{
    if (!probe.awaited || probe.finals != 0)
        return;
    if (probe.silentPrefix.isEmpty() || final.outcome != AtOutcome::Ok)
        return;
    const qsizetype from = qMin(probe.answerFrom, RxBuffer.size());
    const AtResults::CleanReply clean = AtResults::cleanReply(RxBuffer.mid(from, qMin(end, RxBuffer.size()) - from), final);
    const QString &prefix = probe.silentPrefix;
    if (std::none_of(clean.lines.cbegin(), clean.lines.cend(), [&prefix](const QString &l) { return l.startsWith(prefix); }))
        return;
    probe.reply = AtReply{AtResults::shapeReply(clean.text), AtOutcome::Ok, -1, clean.lines};
}

// A line that is no part of the reply of a command in flight: the answer
// of a line probe, or of a line owed (counted, and taken by a command owed
// that may still answer when it is a final result), or nobody's.
void takeLateLine(const AtLineSplitter::Line &line, qsizetype base)
{
    if (probeValueLine(line.text))
        return;
    const std::optional<AtResults::FinalMatch> final = AtResults::finalResultOf(line.text, false, line.crOnly);
    if (!final) {
        answerLine(line.text);
        if (probe.awaited && !probe.silentPrefix.isEmpty() && probe.finals == 0 && line.text.startsWith(probe.silentPrefix))
            probe.silentAnswerBegun = true;
        return;
    }
    const qsizetype end = base + line.end;
    const bool strayValue = lineState == StrayValue;
    const int token = probeAnsweredBy(*final);
    if (token >= 0) {
        probeAnswered(token);
        probe.refusalsInRow = 0;
    } else if (!owed.isEmpty()) {
        takeSilentCommandReply(*final, end);
        finalHeard();
        // A refusal, or a value in a form of its own, that no command
        // owed takes may be the probe's: the phone answers, but not
        // the probe.
        if (!answerOfLiveCommand() && probe.awaited)
            refusalHeard(AtResults::isRefusal(final->outcome) || (final->outcome == AtOutcome::Ok && strayValue));
    }
    probe.answerFrom = end;
}

bool linkOpen(bool socket)
{
    return socket ? Link::Sock().State() == TcpLink::sckConnected : Link::MSComm1().PortOpen();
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

// RxBuffer emptied for what comes after a write: a line that has begun
// arriving keeps its start, so that it reads whole when its end comes.
void restartReplyText()
{
    RxBuffer = ReceivePath::Splitter().begun();
    idleStart = 0;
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
    if (!closedAlready) {
        for (Owed &o : owed)
            o.escaped = true;
        oweAnswer(0);
    }
    // Back to where the prompt's line began, framing included.
    while (at > 0 && (RxBuffer.at(at - 1) == u'\r' || RxBuffer.at(at - 1) == u'\n'))
        --at;
    RxBuffer.truncate(qMax(at, wait.active ? qsizetype(0) : idleStart));
    if (!closedAlready) {
        if (wait.active && !wait.final)
            wait.eaten = true;
        if (probe.awaited && lineState != probe.token)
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
    // The phone refused the probe on the last way tried.
    bool refused = false;
    // Refusals came that may be the probe's, none known to be: the phone
    // answers.
    bool heard = false;
};

// Until when the commands owed keep the line, each until its answer came
// or, unanswered, until its own limit from its own write has passed (a
// network search still owed, its minute), and, apart, the earlier probes
// still owed, each by its own (answered right behind those answers, they
// add no limit of their own after them). Later than now only while a
// command owed may still answer.
qint64 owedUntilMs(bool probes)
{
    qint64 until = 0;
    for (const Owed &o : std::as_const(owed)) {
        if ((o.token >= 0) == probes && !(probes && probe.awaited && o.token == probe.token))
            until = qMax(until, o.heardMs >= 0 ? o.heardMs : o.sentMs + o.timeoutMs);
    }
    return until;
}

// "The phone is still busy with the earlier command..."
constexpr int StillBusyText = 1610;

// While the line probe waits behind a command owed that may still answer by
// its own limit (one the user cancelled while the phone was at it, a
// network search), the wait window says that the phone is still busy with
// it, and Cancel ends the wait as ever; the window's own text comes back
// after.
class BusyNotice
{
public:
    BusyNotice() = default;
    BusyNotice(const BusyNotice &) = delete;
    BusyNotice &operator=(const BusyNotice &) = delete;
    ~BusyNotice() { behind(false); }

    void behind(bool busy)
    {
        if (busy == shown_ || (busy && !WaitWindow::IsShown()))
            return;
        if (busy) {
            saved_ = WaitWindow::Message();
            Modulo1::SetWaitMessage(Txt(StillBusyText));
        } else {
            Modulo1::SetWaitMessage(saved_);
        }
        shown_ = busy;
    }

private:
    bool shown_ = false;
    QString saved_;
};

// Puts the line back in step while answers are owed: a prompt that may be
// open is closed with Esc, on a line of its own (a phone at commands takes
// it as an empty line, or refuses it: either way the probe's own line
// stays clean), then the line probe goes out, and everything that arrives
// before its answer belongs to earlier commands and is dropped. The probe
// is waited for by LineProbe::deadlineMs: its own limit from its write, or
// from when the commands owed before it leave the line free (answered, or
// past their own limits), or as late after its write as an earlier probe
// answered during its wait was after its own; an answer still arriving
// then is waited for while its bytes come. A probe that goes unanswered
// leaves the line out of step: what was owed stays owed, the probe with
// it, and the next command probes again with a value of its own. Its
// silence counts as the watchdog's, with no box of its own: the command it
// went before returns unanswered, and its caller tells the user.
//   A refusal is an answer, and belongs to the oldest thing owed: a
// command that may still answer by its own limit takes it first. One that
// none takes may be the probe's, or the Esc's, or the late answer of a
// command given up: the probe goes out at once on S10, whose answer is as
// unmistakable, the one on S7 staying owed (its answer, should it come,
// settles what came before it). A value read back in a form of its own
// ("45", "+S7: 045") counts as a refusal: a phone that answers, not as the
// probe asks. The probe is known refused only once every line written has
// been answered, the last of them the probe (Probe::refusedForSure), so
// whether the phone answers the Esc, or a command given up answers late,
// never makes a phone that answers the probe pass for one that refuses it.
// The line is probed from then on on the first way the phone answered, and
// the log says so. The plain "AT" after
// S10, whose answer a late bare OK could be taken for, only at connect
// (CheckLineProbe), where nothing but the wake-up is owed; once connected,
// a phone that refuses both leaves the line out of step (ProbeRefused),
// with no strike, and is not probed again until it connects again.
//   `silentCommand`: the probe goes right after this command met silence.
// Its answer, should it come first with lines of its own (a slow phone),
// is its reply (takeSilentCommandReply); a pause inside it as long as its
// first-answer wait is a silence, as inside any answer. `commandSeconds`,
// its own limit, bounds how long that answer may take in all.
LineSync syncLine(bool socket, QEventLoop &loop, bool cancelStops, int commandSeconds, const QString &silentCommand = {})
{
    if (probeWay == Way::Plain && !checkingProbe) {
        Debug::LogDebug(QStringLiteral("the phone refuses the line probe on S7 and S10: the line stays out of step"));
        probeRefused = true;
        return {};
    }
    // Half the values owed: no probe goes out, and the latest one owed is
    // waited for again (its answer settles everything before it).
    int token = freeProbeValue();
    const bool waitAgain = token < 0;
    if (waitAgain) {
        const auto last = std::find_if(owed.crbegin(), owed.crend(), [](const Owed &o) { return o.token >= 0; });
        if (last == owed.crend()) {
            // Every value is held by probes sent before the link was opened
            // again, none of this link: until their answers come or lapse,
            // none can go out.
            Debug::LogDebug(QStringLiteral("no line probe value is free: the line stays out of step"));
            return {};
        }
        token = last->token;
        Debug::LogDebug(QStringLiteral("%1 line probes owed: no new one goes out, the answer of the last is waited for").arg(LineProbe::MostOwed));
    }
    // A prompt may be open: one that a command awaited and never showed, or
    // one the phone was left at (by the user on the handset, by another
    // program) that took the unanswered command in as data.
    // (Not before the plain probe: its answer, an OK, would be taken for
    // that probe's.)
    const bool escaped = probeWay != Way::Plain && !waitAgain;
    if (escaped) {
        Debug::LogDebug(QStringLiteral("Esc for a prompt that may be open"));
        writeBytes(EscapeByte + '\r', socket);
    }
    for (Owed &o : owed)
        o.escaped = true;
    // The Esc line is owed too: it may be answered, or taken as nothing.
    if (escaped)
        oweAnswer(0);
    silenceUnprobed = false;
    Debug::LogDebug(QStringLiteral("%1 answer(s) still owed: the line is probed").arg(owed.size()));
    const int tick = Watchdog::TickMs();
    const qint64 ceilingMs = wholeWaitCeilingMs(int(qMax<qint64>(commandSeconds, (owedUntilMs(false) - nowMs()) / tick + LineProbe::OwnSeconds)));
    const Way wayBefore = probeWay;
    restartReplyText();
    probe = Probe();
    probe.awaited = true;
    probeRefused = false;
    if (!silentCommand.isEmpty()) {
        probe.silentPrefix = AtResults::expectedPrefixOf(silentCommand);
    }
    qint64 writeMs = nowMs();
    const qint64 probesUntilMs = owedUntilMs(true);
    // At the probe's limit, an answer still arriving (a line of it come and
    // not its final result, or a line begun, a byte of it within the last
    // tick) is the phone still at an earlier line: no silence. The wait goes
    // on while its bytes come (a tick or two without one is a silence); once
    // it has ended, the probe's turn comes, with its own limit from then.
    bool answerPastLimit = false;
    bool wasAnswering = false;
    qint64 answerEndMs = 0;
    bool answerStopped = false; // ... it stopped inside, and the wait ended in that silence
    const auto deadline = [&] {
        return LineProbe::deadlineMs(writeMs, qMax(owedUntilMs(false), answerEndMs), probesUntilMs, probe.earlierLateMs, tick);
    };
    // Each write of the probe carries a value of its own: one taken in as
    // data and written again is never answered twice with the same value.
    const auto writeProbe = [&](int value) {
        probe.eaten = false;
        probe.token = value;
        probe.ways.insert(value, probeWay);
        writeMs = nowMs();
        oweAnswer(int((deadline() - writeMs + tick - 1) / tick), false, writeMs, value);
        const QString question = probeQuestion(value);
        ReceivePath::Splitter().startReply(question, {});
        Debug::LogDebug(question);
        writeBytes(Cp1252::fromUnicode(question) + '\r', socket);
    };
    if (waitAgain)
        probe.token = token;
    else
        writeProbe(token);
    int retakes = waitAgain ? MaxRetakes : 0;
    const Watchdog::CallerTells callerTells;
    QElapsedTimer total;
    total.start();
    // The probe's limit is its own, from its write, or from when the
    // commands owed before it leave the line free: the answers of commands
    // given up that arrive meanwhile do not make it wait longer (they came
    // past their commands' time-outs), but an answer still arriving at that
    // limit is no silence. The watchdog counts its silence (a strike should
    // it end the wait); once the phone is heard (a refusal, the silent
    // command's reply), the rest of the wait is no silence of the phone's.
    bool watching = false;
    const auto watch = [&](qint64 leftMs) {
        const qint16 ticks = qint16(qBound<qint64>(1, (leftMs + tick - 1) / tick, qint64(32000)));
        // Armed anew when the deadline moved later (an earlier probe answered
        // late): the count runs from now, for what is left.
        if (!watching || !Watchdog::IsArmed() || ticks > TimeoutCount)
            Watchdog::Arm(ticks);
        else
            TimeoutCount = qMin(TimeoutCount, ticks);
        watching = true;
    };
    const auto stopWatching = [&] {
        if (watching && Watchdog::IsArmed())
            Watchdog::Disarm();
        watching = false;
    };
    // The probe on the next way, with its own limit from its write.
    const auto probeNextWay = [&](Way way) {
        const int value = freeProbeValue();
        if (value < 0)
            return false;
        Debug::LogDebug(QStringLiteral("the phone refuses the line probe on %1: probed on %2").arg(LineProbe::nameOf(probeWay), LineProbe::nameOf(way)));
        probeWay = way;
        stopWatching();
        writeProbe(value);
        return true;
    };
    // Refusals heard: the next way, at once.
    const auto moveOn = [&] {
        const std::optional<Way> next = LineProbe::nextWay(probeWay);
        if (!next)
            return false;
        if (*next == Way::Plain && !checkingProbe) {
            // Once connected, not with the plain probe: late answers of the
            // commands owed may still come, and any bare OK of them would
            // be taken for its answer.
            Debug::LogDebug(QStringLiteral("the phone refuses the line probe on S7 and S10: the line stays out of step"));
            probeRefused = true;
            return false;
        }
        return !waitAgain && probeNextWay(*next);
    };
    BusyNotice notice;
    QTimer limit;
    limit.setSingleShot(true);
    limit.setTimerType(Qt::PreciseTimer);
    QObject::connect(&limit, &QTimer::timeout, [] { AtEngine::wake(); });
    // The silent command's answer begun, and a pause in it as long as its
    // first-answer wait.
    const int answerPauseSeconds = silentCommand.isEmpty() ? 0 : AtResults::firstAnswerSeconds(silentCommand, commandSeconds);
    bool pauseWatched = false;
    bool silenceInAnswer = false;
    while (!probe.answered && linkOpen(socket) && total.elapsed() < ceilingMs && !(cancelStops && AbortRequested) && !wait.steppedAside) {
        if (probe.eaten && retakes < MaxRetakes) {
            ++retakes;
            token = freeProbeValue();
            if (token < 0)
                break;
            writeProbe(token);
            continue;
        }
        if (probe.refusedForSure()) {
            if (!moveOn())
                break;
            continue;
        }
        // A refusal that may be the probe's on S7: S10 at once.
        if (probe.refusalsInRow > 0 && probeWay == Way::S7 && !waitAgain && probeNextWay(Way::S10))
            continue;
        notice.behind(owedUntilMs(false) > nowMs());
        // An answer that ended past the limit (still arriving at it, or
        // ending between the limit and this look): the probe's turn comes
        // now. One that ends before the limit changes nothing.
        const bool answering = lineState != AnswerStart || ReceivePath::Splitter().inLine();
        if (!answering && (answerPastLimit || (wasAnswering && deadline() <= nowMs())))
            answerEndMs = nowMs();
        wasAnswering = answering;
        const qint64 leftMs = deadline() - nowMs();
        const qint64 arrivingMs =
            answering && sinceLastChunk.isValid() && sinceLastChunk.elapsed() < tick ? 2 * tick - sinceLastChunk.elapsed() : 0;
        answerPastLimit = answering && (answerPastLimit || leftMs <= 0);
        const qint64 left = qMax(leftMs, arrivingMs);
        if (probe.silentAnswerBegun && !probe.reply) {
            // A slow phone sending that command's answer: each chunk reloads
            // the wait, and a pause as long as its first-answer wait is a
            // silence.
            if (!pauseWatched) {
                Watchdog::Arm(answerPauseSeconds);
                pauseWatched = true;
                watching = true;
            } else if (!Watchdog::IsArmed()) {
                silenceInAnswer = true;
                break;
            }
        } else if (probe.reply || probe.refusalsInRow > 0) {
            // The phone answers: no silence, no strike.
            stopWatching();
            if (left <= 0) {
                // At connect, a phone that refused every probe of this wait
                // (and took the Esc as nothing) is checked with the plain AT.
                if (checkingProbe && probeWay == Way::S10 && probe.refusalsInRow >= probe.ways.size() && probeNextWay(Way::Plain))
                    continue;
                Debug::LogDebug(QStringLiteral("the line probe's answer is still to come"));
                break;
            }
            limit.start(int(left));
        } else {
            if (watching && !Watchdog::IsArmed()) {
                // Its limit ran out: silence (inside an answer, when the wait
                // went on for its end).
                answerStopped = answerPastLimit;
                break;
            }
            // The watchdog ends a silent wait, so that the silence is a
            // strike: on a machine too busy to let it tick on time its count
            // lags the deadline, and a deadline passed leaves it its last
            // second.
            watch(left);
        }
        pump(loop);
    }
    Watchdog::Disarm();
    limit.stop();
    if (silenceInAnswer && !probe.reply) {
        // The silent command's answer began late and stopped inside: what
        // arrived of it is its reply, cut short by the silence, as an
        // answer begun in time and stopped keeps its lines.
        const qsizetype from = qMin(probe.answerFrom, RxBuffer.size());
        const AtResults::CleanReply clean = AtResults::cleanReply(RxBuffer.mid(from) + ReceivePath::Splitter().held(), std::nullopt);
        probe.reply = AtReply{AtResults::shapeReply(clean.text), AtOutcome::Timeout, -1, clean.lines};
    }
    ReceivePath::Splitter().endReply();
    Debug::LogDebug(RxBuffer + QStringLiteral("\r\n") + AtResults::Separator + QStringLiteral("\r\n"));
    RxBuffer.clear();
    const LineSync sync{probe.answered, probe.reply, probe.refusedForSure() || probeRefused, probe.refusalsInRow > 0};
    // Probed from now on the first way the phone answered in this wait.
    // A phone that refuses both ways is probed no more on this link: no
    // answer of it can put the line in step.
    if (sync.inStep && probe.answeredWay)
        probeWay = *probe.answeredWay;
    else
        probeWay = probeRefused ? Way::Plain : wayBefore;
    if (sync.inStep) {
        Debug::LogDebug(QStringLiteral("the line is in step"));
        if (probeWay != wayBefore)
            Debug::LogDebug(QStringLiteral("the line is probed on %1 from now on").arg(LineProbe::nameOf(probeWay)));
    } else if (wait.steppedAside) {
        // A status poll's probe, and another command went meanwhile: that
        // command put the line in step (or met its silence) on its own.
        Debug::LogDebug(QStringLiteral("the status poll stepped aside while the line was probed"));
    } else if (linkOpen(socket) && !(cancelStops && AbortRequested) && !probeRefused) {
        Debug::LogDebug(QStringLiteral("the line probe went unanswered: the line stays out of step"));
        // Silent when not a byte came since the probe went out (a late
        // answer that came meanwhile is the phone heard), or when an answer
        // that began stopped inside.
        phoneSilent = silenceInAnswer || answerStopped || !sinceLastChunk.isValid() || sinceLastChunk < total;
    }
    probe = Probe();
    return sync;
}

// Before a command goes out: while anything is owed, the line is put back
// in step (syncLine). False when it could not be: the command must not go
// out, as any answer it got might be another's. While the phone is woken
// or brought back to commands (WakeUp: those commands all answer alike,
// nothing is read from them, and a sleeping phone answers no probe), and
// for the data that follow the prompt of the command just sent, no probe
// goes out: the command goes out of step, and its own answer stays owed
// after its wait (writeAndWait).
bool resync(bool socket, QEventLoop &loop, bool cancelStops, int commandSeconds)
{
    if (owed.isEmpty() || wakeUpDepth > 0 || promptOpen || !linkOpen(socket))
        return true;
    // This wait is no command's silence: the watchdog (still armed for the
    // first answer after opening) counts from the next command on.
    Watchdog::Disarm();
    // One silence, one strike: the last command's silence is the probe's,
    // should the phone still answer nothing; answered, the command's own
    // strike stands.
    const bool oneSilence = silenceUnprobed && TimeoutHits > 0;
    if (oneSilence)
        --TimeoutHits;
    const LineSync sync = syncLine(socket, loop, cancelStops, commandSeconds);
    const bool inStep = sync.inStep;
    // Answered, even with refusals: the phone is heard, and the command's
    // silence is its own strike.
    if (oneSilence && (inStep || sync.refused || sync.heard))
        ++TimeoutHits;
    if (cancelStops && AbortRequested) {
        // Cancel while the line settles: the command does not go out.
        RxBuffer.clear();
        return true;
    }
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
    restartReplyText();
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
            setOwedAside();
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
        if (wait.final && AtResults::isRefusal(wait.final->outcome)) {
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

    // Sent while the line was out of step (the phone being woken): the
    // final result it took may be an earlier command's, so its own answer
    // is owed as well; the one it took is counted as heard, and taken for
    // its answer (no later one is awaited as its own).
    if (wait.final && wait.final->outcome != AtOutcome::NoWait && !wait.steppedAside && !owed.isEmpty()) {
        oweAnswer(timeoutSeconds, wait.awaitsPrompt, wait.sentMs);
        owed.last().heardMs = nowMs();
        finalHeard();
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
            if (ended == AtOutcome::Timeout) {
                oweAnswer(Watchdog::Tag(), wait.awaitsPrompt, qMin(wait.sentMs, nowMs() - limitMs));
                silenceUnprobed = Connected && !beyondCeiling;
            } else if (ended == AtOutcome::WatchdogStopped || ended == AtOutcome::Cancelled) {
                // Cancelled, before a line of its answer or inside it: the
                // phone may be at it still (a network search goes on for
                // its minute), and is busy, not silent, until its limit has
                // passed from its write.
                oweAnswer(Watchdog::Tag(), wait.awaitsPrompt, wait.sentMs);
            }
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

// A command that may go again met silence: before its answer began, or
// inside it (a pause as long as its first-answer wait).
bool mayResendAfterSilence(const QString &command, const AtReply &reply, bool noWait, bool yielding, bool cancelStops)
{
    return reply.outcome == AtOutcome::Timeout && !wait.pastCeiling && !promptOpen && !owed.isEmpty()
        && !(cancelStops && AbortRequested) && mayResend(command, noWait, yielding);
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
        setOwedAside();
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
        // A status poll steps aside for any other command while the line is
        // put in step before it too: that command goes first, and the poll
        // does not go out.
        wait = Wait();
        wait.yielding = yielding;
        const bool inStep = resync(socket, loop, cancelStops, timeoutSeconds);
        if (wait.steppedAside)
            return finish({AtResults::Errore, AtOutcome::Refused, -1, {}}, socket);
        if (!linkOpen(socket))
            return finish({QString(), AtOutcome::NotOpen, -1, {}}, socket);
        if (cancelStops && AbortRequested)
            return finish({AtResults::Errore, AtOutcome::Cancelled, -1, {}}, socket);
        if (!inStep) {
            // The phone answers nothing, not even the probe: the command is
            // not sent, and told unanswered.
            Debug::LogDebug(QStringLiteral("not sent, the line is not in step: ") + command);
            AtReply notSent{QString(), AtOutcome::Timeout, -1, {}};
            notSent.notSent = true;
            return finish(notSent, socket);
        }
        // A command that may go again shows no "Timeout" box of its own
        // silence until it is known that it does not.
        std::optional<Watchdog::CallerTells> mayTellLater;
        if (!resentOnce && mayResend(command, noWait, yielding))
            mayTellLater.emplace();
        const AtReply reply = writeAndWait(command, timeoutSeconds, appendCR, noWait, socket, yielding, loop);
        if (wait.final && wait.final->outcome != AtOutcome::NoWait && !wait.steppedAside && owed.isEmpty())
            Watchdog::Forgive();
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
        if (!resentOnce && mayResendAfterSilence(command, reply, noWait, yielding, cancelStops)) {
            // Not a sound from the phone: it may sit at a data prompt nobody
            // heard (left there on the handset, or by another program), which
            // took the command in as data, or only be slow. The line probe,
            // led by its Esc, puts the line in step at once. The first send's
            // answer, should the phone only have been slow, comes before the
            // probe's: shown by lines of its own, it is the reply; anything
            // else of it is owed and dropped, never taken for a second
            // send's. A command that changes nothing goes again, once. One
            // that stopped inside its answer is put in step the same way at
            // once: the rest of its answer, should it come, is dropped.
            const bool begun = !reply.text.isEmpty() || !reply.lines.isEmpty();
            resentOnce = true;
            wait = Wait();
            Debug::LogDebug(QStringLiteral("no answer at all: the line is probed at once"));
            // One silence, one strike: the probe's silence counts it, should
            // the phone answer nothing; an answer is none.
            if (TimeoutHits > 0)
                --TimeoutHits;
            const LineSync sync = syncLine(socket, loop, cancelStops, timeoutSeconds, begun ? QString() : command);
            if (sync.reply) {
                Debug::LogDebug(QStringLiteral("its answer began late, before the probe's: ") + command);
                RxBuffer = sync.reply->text;
                return finish(*sync.reply, socket);
            }
            if (sync.inStep) {
                // Its answer never came: the phone may have lost the command
                // as it switched off and on, and answers the second send from
                // its defaults. (One that came late, above, was the phone
                // only slow: it answered what it was sent.)
                ++silences;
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
        // (A poll whose question has not gone out owes nothing.)
        if (wait.active && !wait.final)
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

// The command, behind the switch of character set its text is written for
// (link/line_charset.h): every command passes here, so a way back owed by
// an operation that stopped is paid before whichever command comes next,
// and every switch the phone refuses is asked about. A switch unanswered
// or refused keeps the command from going out. While the phone is woken
// or brought back to commands nothing goes first.
AtReply exchangeInCharset(const QString &command, int timeoutSeconds, bool appendCR, bool noWait, bool socket)
{
    const LineCharset::SendLine line = [socket](const QString &text) {
        return exchange(text, Modulo1::CommandTimeout, true, false, socket);
    };
    if (wakeUpDepth == 0 && bringBackDepth == 0) {
        if (const std::optional<AtReply> notSent = LineCharset::prepare(command, line)) {
            lastReply = *notSent;
            return lastReply;
        }
    }
    const AtReply reply = exchange(command, timeoutSeconds, appendCR, noWait, socket);
    LineCharset::answered(command, reply, line);
    // The question a refused switch was asked about is not the reply.
    lastReply = reply;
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
        return exchangeInCharset(command, timeoutSeconds, appendCR, noWait, socket);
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
    // The Esc that goes before it, on a line of its own, for a prompt that
    // may be open.
    const bool escaped = command.startsWith(QChar(27));
    while (command.startsWith(QChar(27)))
        command = command.mid(1);
    if (command.isEmpty())
        return escaped;
    // "ATS<n>=<v>S<n>?", on any register a phone may be probed on.
    static const QRegularExpression shape(QStringLiteral("^ATS(\\d+)=\\d+S\\1\\?$"));
    return shape.match(command).hasMatch();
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
    qsizetype i = 0;
    if (wait.active && !wait.eaten && !wait.steppedAside && !wait.final) {
        for (; i < lines.size(); ++i) {
            const AtLineSplitter::Line &line = lines.at(i);
            if (probeValueLine(line.text))
                continue;
            if (auto match = AtResults::finalResultOf(line.text, wait.socket && Dialling, line.crOnly)) {
                if (const int token = probeAnsweredBy(*match); token >= 0) {
                    // The late answer of a line probe, and whatever came
                    // before it: no part of this command's reply (it went out
                    // while the phone was woken, the line out of step).
                    const qsizetype cut = qMin(base + line.end, RxBuffer.size());
                    Debug::LogDebug(QStringLiteral("late answers before this reply: ") + RxBuffer.left(cut));
                    RxBuffer.remove(0, cut);
                    base -= cut;
                    probeAnswered(token);
                    continue;
                }
                wait.final = match;
                wait.finalLine = line.text;
                wait.finalEnd = base + line.end;
                ++i;
                break;
            }
            answerLine(line.text);
            // (Once an answer has begun, a pause in it as long as its
            // first-answer wait is a silence as well: each chunk only reloads
            // that wait, and the whole answer is bounded by its ceiling.)
        }
    }
    // Between commands, while the line is put in step, or behind the final
    // result the command in flight took (in the same piece or a later one):
    // late answers, nobody's, and the line probe's answer. Every final
    // result among them is counted.
    for (; i < lines.size(); ++i)
        takeLateLine(lines.at(i), base);
}

void chunkArrived()
{
    sinceLastChunk.start();
    phoneSilent = false;
    silenceUnprobed = false;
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

LineCheck CheckLineProbe()
{
    if (engineBusy)
        return LineCheck::Stopped;
    engineBusy = true;
    const bool socket = IrDAMode != 0;
    const auto release = qScopeGuard([] {
        engineBusy = false;
        ReceivePath::Splitter().endReply();
        LinkIdle = true;
        Indications::Schedule();
    });
    LinkIdle = false;
    AbortRequested = false;
    QEventLoop loop;
    // Probed as most phones answer; syncLine moves on to the ways this one
    // answers. A silent phone (or Cancel, or the link lost) stays on S7.
    probeWay = Way::S7;
    checkingProbe = true;
    const LineSync sync = syncLine(socket, loop, true, LineProbe::OwnSeconds);
    checkingProbe = false;
    if (sync.inStep) {
        Debug::LogDebug(QStringLiteral("the line is probed on %1").arg(LineProbe::nameOf(probeWay)));
        return LineCheck::InStep;
    }
    if (!linkOpen(socket) || AbortRequested)
        return LineCheck::Stopped;
    // The phone refused the check on every way: it answers, only not the
    // check. Otherwise the probe met silence.
    return sync.refused ? LineCheck::Refused : LineCheck::Silent;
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
    for (Owed &o : owed)
        o.escaped = true;
    if (owed.isEmpty())
        oweAnswer(0);
    promptOpen = false;
}

void ForgetLateReplies()
{
    setOwedAside();
    finalsHeard = 0;
    probe = Probe();
    lineState = AnswerStart;
    // A phone newly reached is probed as most phones answer; the connect
    // checks it (CheckLineProbe).
    probeWay = Way::S7;
    phoneSilent = false;
    probeRefused = false;
    silenceUnprobed = false;
    promptOpen = false;
}

int LateReplies()
{
    return qMax(0, int(owed.size()) - finalsHeard);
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

bool ProbeRefused()
{
    return probeRefused;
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
    probeValues.reset();
    pollDepth = 0;
    besidePollDepth = 0;
    bringBackDepth = 0;
    wakeUpDepth = 0;
    idleStart = 0;
    LineCharset::resetForTests();
}

} // namespace AtEngine
