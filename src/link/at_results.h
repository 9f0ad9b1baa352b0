#pragma once
// How an AT exchange ends, and the texts the engine hands its callers.
//
// Final results are matched on whole lines from one table: "OK", "ERROR",
// "+CME ERROR: <n>", "+CMS ERROR: <n>", "CONNECT" (with or without a
// rate: the phone switched to data), and, over the IrDA socket while a
// call is being dialled, "BUSY", "NO CARRIER" and "NO DIALTONE". A line
// that only contains one of these words (a phonebook name "ERROR") is no
// result. A phone left in numeric result mode (V0) ends its replies with
// "0" CR (OK) or "4" CR (ERROR), without LF: those are read too, so that
// the handshake can bring it back to verbose results. Callers keep testing the texts they always tested ("ERRORE", ">",
// "--OK" CR LF, ""); the outcome and the error code ride along for callers
// that must tell a time-out from an answer.

#include <QString>
#include <QStringList>
#include <QStringView>

#include <optional>

enum class AtOutcome {
    Ok,              // the reply ended in OK
    Error,           // ERROR
    CmeError,        // +CME ERROR: n (code in AtReply::errorCode)
    CmsError,        // +CMS ERROR: n
    Prompt,          // the data prompt "> "
    DialResult,      // while dialling: "--OK" CR LF, or a call-progress word (texts 800-803)
    NoWait,          // sent without waiting ("--OK" CR LF)
    Timeout,         // the silence limit ran out
    WatchdogStopped, // the first answer after opening stopped the watchdog
    Closed,          // the link closed during the wait
    Cancelled,       // the user pressed Cancel
    NotOpen,         // the link was not open: nothing written
    Refused,         // not sent: a command already in flight, CR, LF or Ctrl-Z inside the command, the
                     // operation cancelled, data without their prompt (see link/at_engine.h), the
                     // phone refusing the character set the command is written in (notSent set:
                     // link/line_charset.h)
    Connect          // CONNECT: the phone switched to data (the text is the CONNECT line)
};

struct AtReply
{
    QString text;                       // what Modulo1::SendAT returns
    AtOutcome outcome = AtOutcome::NotOpen;
    int errorCode = -1;                 // of +CME ERROR / +CMS ERROR; -1 when none or not numeric
    // The information lines that arrived whole, in order: without echo,
    // indications, noise before the reply, empty lines and the final
    // result. After a time-out or a lost link these are the lines that
    // came complete; the one cut short is not among them.
    QStringList lines;
    // The command never went out: the line could not be put in step
    // before it (told as a time-out, as nothing came of it).
    bool notSent = false;
};

namespace AtResults {

inline const QString Errore = QStringLiteral("ERRORE");
inline const QString Prompt = QStringLiteral(">");
inline const QString NoWaitOk = QStringLiteral("--OK\r\n");
inline const QString BareOk = QStringLiteral("\r\nOK\r\n");
inline const QString Separator = QStringLiteral("---------------");

// The phone refused the command: ERROR, +CME ERROR or +CMS ERROR. A refusal
// is an answer (the command reached the phone), unlike a time-out or Cancel.
constexpr bool isRefusal(AtOutcome outcome)
{
    return outcome == AtOutcome::Error || outcome == AtOutcome::CmeError || outcome == AtOutcome::CmsError;
}

struct FinalMatch
{
    AtOutcome outcome = AtOutcome::Ok;
    int errorCode = -1;
    int dialText = 0; // the string-table key of a call-progress word (800-803)
    QString verbose;  // the verbose text of a numeric result ("OK" for "0"); empty otherwise
};

// The final result a whole line stands for; `dialling` adds the
// call-progress words of the socket link.
// `crOnly`: the line ended by a CR without LF, as numeric results do.
std::optional<FinalMatch> finalResultOf(QStringView line, bool dialling = false, bool crOnly = false);

// The reply as a phone in verbose mode frames it, from what arrived: line
// endings CR LF (a bare CR ends a line as well), lines before the first
// line of the reply that are no line of it (empty, or noise: a NUL, a
// stray 0xFF or "~", any line without an ASCII letter or digit) left out, the final
// result in its verbose form and, when there are information lines, one
// empty line before it. `text` ends with the final result line when
// `final` is set; otherwise the text after its last line break is a line
// cut short and stays as it came.
struct CleanReply
{
    QString text;
    QStringList lines; // see AtReply::lines
};
CleanReply cleanReply(const QString &text, const std::optional<FinalMatch> &final);
// True for a line that is noise when it comes before a reply.
bool isNoiseLine(QStringView line);

// The reply without its framing: a buffer of 10 characters or more loses
// its first two and its last eight characters (CR LF before the payload,
// CR LF CR LF "OK" CR LF after it); a shorter buffer is returned whole.
QString shapeReply(const QString &buffer);

// The prefix of the information lines that answer `command`: "+CREG:" for
// "AT+CREG?", "^SCID:" for "AT^SCID"; empty when the command has none.
QString expectedPrefixOf(QStringView command);

// True for a command the phone answers with its data prompt "> ": the SMS
// send and store ("AT+CMGS=<n>", "AT+CMGW=<n>,<stat>") and an object part
// ("AT^SBNW=<type>,<index>,<part>,<parts>"; the short form that empties a
// slot has no prompt).
bool awaitsPrompt(QStringView command);
// True for a command that changes nothing the phone holds, so that it may
// be sent again when its answer is lost: a query ("AT+CPBS?") or a test
// ("AT+CPBR=?"), a read (AT+CPBR, AT+CPBF, AT+CMGL, AT+CMGR, AT^SBNR, the
// identity and status reads), and the choice of what later commands act on
// (AT+CPBS=, AT+CPMS=, AT+CSCS=, AT+CMGF=), which leaves the phone as it
// was however often it goes. Everything else (a write, a delete, a send,
// data, a dial, "+++", a command not known here) may change the phone.
bool changesNothing(QStringView command);
// The seconds a phone has to begin answering `command` sent with the
// silence limit `timeoutSeconds`. A read answers from what the phone
// holds and begins at once, however long its reply: one that has not begun
// within FirstAnswerSeconds is met by silence (once its first line has
// come, it keeps its own limit while it sends). The network search
// ("AT+COPS=?") listens to the networks before it says anything, and a
// change, a send or a dial may work as long before it answers: those have
// their whole limit.
inline constexpr int FirstAnswerSeconds = 6;
int firstAnswerSeconds(QStringView command, int timeoutSeconds);
// True for data that follows a prompt: text ended by Ctrl-Z, or Ctrl-Z alone.
bool isData(QStringView command);

// False for a command that carries CR, LF or Ctrl-Z inside its text: such a
// text would smuggle further commands or data onto the link. Ctrl-Z is
// allowed alone (the end of data) and as the last character (data ended
// by Ctrl-Z after the prompt).
bool isSafeCommand(QStringView command);

} // namespace AtResults
