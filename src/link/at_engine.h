#pragma once
// The AT command engine: one blocking call per command.
//
// Modulo1::SendAT writes one command to the link (the serial port, or the
// IrDA bridge socket when IrDAMode is set) and waits, with the program's
// events running, until the reply ends in a final result, the data prompt
// "> " arrives, the link closes, the watchdog's silence limit runs out or
// the user presses Cancel in the wait window. It returns
//   - the reply without its framing, when it ended in OK
//     (CR LF "OK" CR LF whole for a bare OK);
//   - "ERRORE" for ERROR, +CME ERROR, +CMS ERROR, Cancel, and for a command
//     the engine refuses (see below);
//   - ">" at the data prompt;
//   - "--OK" CR LF for a send without waiting, for "+++" on models 20 and
//     up, and for a dial command on the serial link (a bare OK, or one
//     second before the silence limit);
//   - over the socket while dialling, texts 800-803 for BUSY, NO CARRIER,
//     NO DIALTONE and ERROR;
//   - "" when the link is not open;
//   - whatever had arrived, shaped the same way, on a time-out or when the
//     link closed.
// Modulo1::LastAtReply() tells how the last wait ended, with the error
// code of +CME ERROR and +CMS ERROR.
//
// The wait runs in a local event loop that sleeps until something happens
// (a chunk arrives, the watchdog ticks or is stopped, Cancel, the link
// closes).
// One command at a time: a call made while one is in flight (from a timer
// or a handler running inside the wait) is refused and logged, never
// interleaved. A command carrying CR, LF or Ctrl-Z inside its text is
// refused too (Ctrl-Z alone, or as the last character of data, is fine).
// Unsolicited indications are kept out of the reply and handled when the
// link is idle again (link/indications.h).
//
// The reply is judged by its final result line, and its text is rebuilt
// from its lines as a phone in verbose mode frames it (link/at_results.h,
// cleanReply): noise before the reply, a blank line left over from the
// last one and bare CR line endings change nothing.
//
// Which answer is whose: the phone answers each command once and in the
// order asked, so on a line in step the first final result after a
// command is that command's answer. A command that timed out, was
// cancelled, stood aside as a status poll or went out without waiting
// ("+++", the echo step's "ATE0") may still be answered, or never (a line
// the phone never received); an Esc may be answered or not. From then on
// the line is out of step (answers are owed), and no answer is taken for
// any command until the line is put back in step: an Esc on a line of its
// own closes a prompt that may be open (one that a command awaited and
// never showed, or one the phone was left at, which took the unanswered
// command in as data), then a line probe goes out (link/line_probe.h),
// "ATS7=<v>S7?", which sets the phone's data-call connection wait (an
// S-parameter no other command of the program reads) and reads it back:
// its answer is the line "<v>", three digits from 100 on, followed by OK,
// and the value changes with each probe. That answer, and nothing else,
// puts the line in step: everything that came before it is dropped. It
// counts only whole: its value line the first after a final result (a
// reply whose last line is "123" is that reply's), OK right after it; a
// line of one or two digits ("31", a firmware revision) is never a
// probe's. A value is never handed out while a probe carrying it is owed;
// once half the values are owed (the phone holds the answers of that many
// probes, cancelled one after another), no new probe goes out: the last
// one's answer is waited for again, and the command is not sent until it
// comes; nor is a value handed out again on a port while a probe sent
// there before the link was opened again may still be answered with it,
// which lapses after minutes (a phone holds no answer that long): no
// number of failed connects uses the values up.
//   A refusal settles nothing, but it is an answer, and the phone answers
// in order: it belongs to the oldest thing owed, a command that may still
// answer by its own limit first. One that no such command takes may be the
// probe's, or the Esc's before it (a phone at commands refuses the Esc
// line, or takes it as nothing), or the late answer of a command given up:
// the probe goes out at once on S10 as it comes, the one on S7 staying
// owed, and its answer, should it come, still puts the line in step. The
// phone is taken to refuse the probe on S10 only once every line written
// (the Esc's too) has been answered, the probe last: then, at connect, a
// plain "AT" goes out at once (CheckLineProbe), as it does when the probe's
// limit passes with a refusal for every probe of the wait (a phone that
// takes the Esc as nothing). Once connected, while a line may still be
// answered (a command whose answer was lost), no refusal is taken for the
// probe's: the command is not sent, and the phone is not told it refuses
// the line check. The first way the phone answers is the way from then on,
// and the log says so. A value read back in a form of its own ("45",
// "+S10: 045") is a phone that answers too. Once connected, a phone that
// refuses S7 and S10 is not probed at all (a late bare OK would pass for
// a plain probe's answer): the line stays out of step after a lost answer
// and no command goes out (ProbeRefused) until it connects again.
//   The probe is waited for its own limit (6 s) from its write, or from
// the moment the commands owed before it leave the line free, when that is
// later (the phone answers in order): each once its answer has come, or,
// unanswered, once its own limit has passed; and, when an earlier probe is
// answered during its wait only so long after its own write, as long after
// this one's (a phone behind on every line). An answer still arriving at
// that limit (a byte of it within the last tick) is no silence: the wait
// goes on while its bytes come. A command cancelled before
// its answer is owed for its own limit from its write: a phone still at a
// cancelled network search is busy, not silent, and a wait behind it is no
// strike (the wait window says the phone is still busy with the earlier
// command, and Cancel ends the wait); its answer, once come, is awaited no
// more, and the probe behind it has its own limit from then. A phone silent
// through it all is told at the end of that limit and one probe wait, one
// strike.
// Unanswered, the line stays out of step, the probe's answer owed with the
// rest, and the command is not sent: it returns as unanswered (Timeout);
// the next command probes again with a new value. The probe's silence
// counts as the watchdog's, but shows no box of its own: the command's
// caller tells the user. While the phone is woken or brought back to
// commands (WakeUp), no probe goes out: those commands answer alike and
// nothing is read from them, and each stays owed until a probe settles it.
//
// A read has a few seconds to begin its answer, however long the answer
// may be (AtResults::firstAnswerSeconds): one that has not sent its first
// line by then meets silence; once it has, a pause as long inside its
// answer is a silence too (each chunk reloads that wait; the whole answer
// is bounded by the ceiling below). A command that meets silence (not one
// line of its answer before its limit) may have met a data prompt nobody
// heard, which took it in as data, or a slow phone; one that stopped
// inside its answer is put in step the same way, the rest of its answer
// dropped should it come. The line is put in step at once (Esc, then the
// probe, as above). Its answer, should it be the first to come and show
// lines of its own, is its reply (a slow phone is not cut; a pause inside
// that answer as long as its first-answer wait is a silence, told then,
// and the phone is silent for every page until it is heard again); a bare
// OK or a refusal then may be the Esc's, and is dropped. When the probe is
// answered and the command changes nothing on the phone
// (AtResults::changesNothing: a read, a query, the choice of a memory), it
// is sent again, once; an answer of the first send is never taken for the
// second's. One silence is one watchdog strike, the command's or, when the
// probe goes unanswered too, the probe's (none once the command's answer
// came); the "Timeout" box of that strike waits until it is known that
// the command does not go again. A write, a delete or a send is never sent
// again on a guess: it returns unanswered and its caller asks the phone
// what came of it.
//
// The data prompt: data (text ended by Ctrl-Z, or Ctrl-Z alone) go out only
// right after the prompt of the command just sent; otherwise they are
// refused, with the outcome of that command when it went unanswered. A
// prompt that no command awaits (the late prompt of a command that timed
// out) is closed with Esc as it arrives; a command the phone took in as
// data meanwhile is sent again. A command sent while the phone still holds
// the last command's prompt closes it with Esc first.
//
// Cancel belongs to the operation: once Cancel is pressed in the wait
// window, no further command goes out while that window is shown (they
// return "ERRORE" at once, outcome Refused: not sent), whichever helper
// sends them; the next operation's window starts afresh. While a call is dialled,
// and inside a BringBack scope, commands still go out.
//
// A status poll (StatusPoll) steps aside for any other command: a command
// sent while the poll waits runs at once (the poll's answer is let pass
// first), and the poll returns "ERRORE" with the outcome Refused.
//
// A reply that never ends: each command has a ceiling on its reply's size
// (ReplyCeilingChars) and on its whole wait (twice its time-out and
// LargestReplySeconds, in watchdog ticks), however its chunks keep
// restarting the silence count; going past either ends the wait as no
// answer (a time-out, with no text).

#include "link/at_lines.h"
#include "link/at_results.h"

#include <QString>

namespace Modulo1 {

// The silence limit of an ordinary command, one the phone answers at once.
constexpr int CommandTimeout = 6;

QString SendAT(const QString &command, int timeoutSeconds, bool appendCR, bool noWait = false);
// The same exchange over the IrDA bridge socket; it has no no-wait.
QString SendATSocket(const QString &command, int timeoutSeconds, bool appendCR);

// As SendAT, with how the wait ended.
AtReply SendATReply(const QString &command, int timeoutSeconds, bool appendCR, bool noWait = false);
AtReply SendATSocketReply(const QString &command, int timeoutSeconds, bool appendCR);
// The outcome of the last engine call.
const AtReply &LastAtReply();

} // namespace Modulo1

namespace AtEngine {

// The largest real reply: an object of 255 blocks of 126 bytes read back
// as hexadecimal digits with a header line per block, about 72 000
// characters; a reply may be a few times that before it counts as no
// answer.
constexpr qsizetype LargestReplyChars = 72 * 1024;
constexpr qsizetype ReplyCeilingChars = 4 * LargestReplyChars;
// Seconds the largest real reply takes on the slowest link (19200 bit/s).
constexpr int LargestReplySeconds = 40;

// The line probe the engine sends itself to put the line in step (above),
// as the phone reads it, and the Esc that goes before it on a line of its
// own.
bool IsLineProbe(QStringView command);

// A command that keeps others waiting is in flight (a status poll does not).
bool Busy();
// Any command is in flight, a status poll too.
bool InFlight();
// The silence limit, in seconds, of the command whose answer is awaited now,
// as its caller gave it (a read that has not begun its answer is given up
// sooner: the watchdog's Tag is its first-answer wait then); between
// commands, and for the line probe, the watchdog's Tag.
int CommandSeconds();
// Something the wait watches may have changed: let it look.
void wake();
// The receive path hands over the complete reply lines of a chunk; `base`
// is where the chunk's reply text starts in RxBuffer.
void takeReplyLines(const QList<AtLineSplitter::Line> &lines, qsizetype base);
// A chunk of text arrived (a phone heard is not silent).
void chunkArrived();
// Its text is in RxBuffer: a prompt that no command awaits is closed, and
// text that nothing waits for is kept within the reply ceiling.
void textArrived();

// At connect, once the phone woke: puts the line in step with the line
// probe on S7, and so checks that the phone answers it. One that refuses
// S7 is probed on S10 from then on, as its refusal comes, and one that
// refuses that too with a plain "AT" (here alone: once connected, a phone
// that refuses both is not probed, the line stays out of step); the log
// says which.
enum class LineCheck {
    InStep,
    Silent,     // the probe went unanswered
    Refused,    // the phone refused the probe on every way
    Stopped,    // Cancel, or the link lost
};
LineCheck CheckLineProbe();

// A command went out without waiting for its answer (the connect chain's
// echo step writes "ATE0" itself): its answer is owed, and the line is out
// of step.
void ExpectLateReply();
// Esc, for a phone that may be at its data prompt (after Cancel, or at
// connect, from whatever it did before): it goes back to commands without
// taking any data, and its answer (OK) is dropped: the line is put back in
// step before the next command. A phone at commands takes it as nothing.
void LeavePrompt();
// Esc for a phone that may be at its data prompt because the last line
// went unanswered: at its prompt it took that line as data and answers the
// Esc; at commands it answers the line and takes the Esc as nothing. One
// answer is due either way.
void LeavePossiblePrompt();
// The link was opened or closed: no answer of an earlier command is owed
// (the connect's echo step owes its own at once).
void ForgetLateReplies();
// Answers of earlier commands not heard yet, by a count of the final
// results come since the line went out of step (the connect's wake-up asks
// whether the echo step's answer has come). A count settles nothing: the
// line is back in step only by the probe's answer.
int LateReplies();
// Waits that ended without their answer (time-out, lost link, Cancel)
// since the program started: a chain of reads stops when it grows.
int Interruptions();
// The interruptions, and the commands that met silence, whose answer never
// came, and were sent again once the line was in step (answered then): in
// any of them the phone may have changed what it had (switched off and on,
// it has its defaults). A command answered late, during the probe's wait,
// was answered by the phone it was sent to: no silence of this kind.
int Silences();
// The phone is silent: the last line probe went unanswered (after a command
// that met silence), and not a byte has arrived since, or an answer that
// began during the probe's wait stopped inside. A command now would only
// wait out its time-out.
bool PhoneSilent();
// The phone answers, but refuses the line probe on S7 and on S10, once
// connected, and answers were owed: the command was not sent. Connecting
// again checks the probe anew (a plain "AT" for a phone that refuses both).
bool ProbeRefused();

// The status timer's polls: while one lives, the commands sent are polls
// that step aside for any other command.
class StatusPoll
{
public:
    StatusPoll();
    ~StatusPoll();
    StatusPoll(const StatusPoll &) = delete;
    StatusPoll &operator=(const StatusPoll &) = delete;
};

// While one lives, the phone is being woken or brought back to commands
// (the connect's probes, leaving OBEX mode, the USB probe): no line probe
// goes out before its commands (they all answer alike, nothing is read
// from them, and a sleeping phone answers no probe). Sent while answers
// are owed, each takes whatever final result comes first, and its own
// answer stays owed: the first command after the scope puts the line in
// step.
class WakeUp
{
public:
    WakeUp();
    ~WakeUp();
    WakeUp(const WakeUp &) = delete;
    WakeUp &operator=(const WakeUp &) = delete;
};

// Commands that bring the phone back to a known state (out of OBEX mode)
// go out even after the operation was cancelled.
class BringBack
{
public:
    BringBack();
    ~BringBack();
    BringBack(const BringBack &) = delete;
    BringBack &operator=(const BringBack &) = delete;
};

void resetForTests();

} // namespace AtEngine
