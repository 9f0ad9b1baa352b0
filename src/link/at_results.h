#pragma once
// How an AT exchange ends, and the texts the engine hands its callers.
//
// Final results are matched on whole lines from one table: "OK", "ERROR",
// "+CME ERROR: <n>", "+CMS ERROR: <n>", and, over the IrDA socket while a
// call is being dialled, "BUSY", "NO CARRIER" and "NO DIALTONE". A line
// that only contains one of these words (a phonebook name "ERROR") is no
// result. Callers keep testing the texts they always tested ("ERRORE", ">",
// "--OK" CR LF, ""); the outcome and the error code ride along for callers
// that must tell a time-out from an answer.

#include <QString>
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
    Refused          // not sent: a command already in flight, or CR, LF or Ctrl-Z inside the command
};

struct AtReply
{
    QString text;                       // what Modulo1::SendAT returns
    AtOutcome outcome = AtOutcome::NotOpen;
    int errorCode = -1;                 // of +CME ERROR / +CMS ERROR; -1 when none or not numeric
};

namespace AtResults {

inline const QString Errore = QStringLiteral("ERRORE");
inline const QString Prompt = QStringLiteral(">");
inline const QString NoWaitOk = QStringLiteral("--OK\r\n");
inline const QString BareOk = QStringLiteral("\r\nOK\r\n");
inline const QString Separator = QStringLiteral("---------------");

struct FinalMatch
{
    AtOutcome outcome = AtOutcome::Ok;
    int errorCode = -1;
    int dialText = 0; // the string-table key of a call-progress word (800-803)
};

// The final result a whole line stands for; `dialling` adds the
// call-progress words of the socket link.
std::optional<FinalMatch> finalResultOf(QStringView line, bool dialling = false);

// The reply without its framing: a buffer of 10 characters or more loses
// its first two and its last eight characters (CR LF before the payload,
// CR LF CR LF "OK" CR LF after it); a shorter buffer is returned whole.
QString shapeReply(const QString &buffer);

// The prefix of the information lines that answer `command`: "+CREG:" for
// "AT+CREG?", "^SCID:" for "AT^SCID"; empty when the command has none.
QString expectedPrefixOf(QStringView command);

// False for a command that carries CR, LF or Ctrl-Z inside its text: such a
// text would smuggle further commands or data onto the link. Ctrl-Z is
// allowed alone (the end of data) and as the last character (data ended
// by Ctrl-Z after the prompt).
bool isSafeCommand(QStringView command);

} // namespace AtResults
