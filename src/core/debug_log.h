#pragma once
// The debug log "debug22.dat" in the program folder.
//
// Every AT command and reply, the unsolicited indications, the OBEX
// exchanges and a few feature traces are appended to it, one entry at a
// time. An entry is "[" + time of day "hh:mm:ss" + "]" CR LF, the text, the
// two optional values each at the start of the next 14-column print zone
// (a text unchanged, a number with a blank in front when not negative and
// one blank behind), and CR LF. The file is Windows-1252 text, readable
// only by the user.
//
// Secrets never reach the file: the codes carried by AT+CPIN, AT+CLCK,
// AT+CPWD (and the other commands listed in debug_log.cpp, plus those added
// with AddSecretCommand) and by the PIN and barring-password codes dialled
// with ATD are written as "****". Logging never fails the caller: an entry
// that cannot be written is dropped.
//
// The file is opened at the first entry and stays open while the program
// runs. An entry goes to the system before LogDebug returns, so a crash
// loses none, except inside a Burst: the entries of a burst (an AT command
// with its reply, a chunk of unsolicited lines) gather in memory and go to
// the system with one write when the burst ends, before the call that
// opened it returns. A log deleted meanwhile (DeleteOldLogs, a second
// start, the user) is created anew at the next write.
//
// The log has a ceiling: a write that would take "debug22.dat" past
// LogCeilingBytes first moves it aside to "debug22.dat.1" (replacing the one
// before) and starts it anew, so that a phone streaming text for days fills
// no disk: the two files hold the newest LogCeilingBytes to twice that.
// What is larger than the whole log (one entry of a phone's text without
// end) is cut there, and an entry after it says how many bytes were left
// out.
//
// The time of day of an entry is the local clock (core/local_clock.h): the
// time zone is not read again for every entry.

#include <QByteArray>
#include <QList>
#include <QString>
#include <QTime>
#include <QVariant>

namespace Debug {

// The most "debug22.dat" grows to before it is moved aside.
constexpr qint64 LogCeilingBytes = 16 * 1024 * 1024;

// While a Burst stands, entries gather in memory; they are written with one
// write when the burst ends (the outermost of nested bursts; one that is
// WrittenOnReturn writes what has gathered at its own end, nested or not),
// or as soon as they reach a size worth a write of their own.
class Burst
{
public:
    enum End { AtOutermost, WrittenOnReturn };
    explicit Burst(End end = AtOutermost);
    ~Burst();
    Burst(const Burst &) = delete;
    Burst &operator=(const Burst &) = delete;

private:
    End end_;
};

// Appends one entry to "debug22.dat" in the program folder.
void LogDebug(const QVariant &text, const QVariant &value1 = QString(), const QVariant &value2 = QString());

// The bytes of one entry at time `time` (secrets already masked).
QByteArray FormatEntry(const QTime &time, const QVariant &text, const QVariant &value1 = QString(),
                       const QVariant &value2 = QString());

// `text` with the code fields of every command that carries a PIN, PUK,
// lock code or password replaced by "****".
QString MaskSecrets(const QString &text);

// Adds a command whose parameters hold secrets: `marker` is the command's
// name with its "=" ("+CPWD=", "^SPWD="), compared without regard to case
// wherever it appears in a line; `fields` are the 1-based positions of the
// comma-separated parameters to hide (empty: all of them).
void AddSecretCommand(const QString &marker, const QList<int> &fields);

// The log file's full path, and the path of the log moved aside at the ceiling.
QString LogFilePath();
QString RotatedLogFilePath();
// Deletes the logs of earlier runs ("debug22.dat" with the one moved aside,
// "debug0.dat", "debug55.dat") from the program folder, closing the open
// log first; the start-up form calls it first.
void DeleteOldLogs();

// Tests: a fixed clock for LogDebug (an invalid time returns to the real one).
void setClockForTests(const QTime &time);
// Tests: the writes made to the log files so far.
qint64 WritesSoFar();

} // namespace Debug
