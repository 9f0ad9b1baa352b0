#pragma once
// The commands the simulated phone understands: one row per command name
// ("+CGMI", "^SBNR", "E", "&F", "D"), each with a handler that turns one
// command of a command line into information lines and a result. Later
// topics add their commands in files of their own (see command_sets.h);
// adding a row with an existing name replaces it.

#include <QByteArray>
#include <QHash>
#include <QList>

#include <functional>

namespace PhoneSim {

class Phone;

// How a command ends.
enum class Result {
    Ok,       // "OK"
    Error,    // "ERROR"
    CmeError, // "+CME ERROR: <code>" (plain "ERROR" while AT+CMEE=0)
    CmsError, // "+CMS ERROR: <code>"
    Prompt,   // "> ": the phone waits for data ended by Ctrl-Z
    Verbatim  // the handler's bytes are sent as they stand, no framing
};

struct Reply;
// After a prompt: receives the data the client sent up to (not including)
// Ctrl-Z and answers it.
using DataHandler = std::function<Reply(Phone &, const QByteArray &data)>;

struct Reply
{
    QList<QByteArray> lines; // information lines, without framing
    Result result = Result::Ok;
    int code = 0;            // of CmeError and CmsError
    QByteArray verbatim;     // Result::Verbatim only
    DataHandler onData;      // Result::Prompt only

    static Reply ok(const QList<QByteArray> &lines = {});
    static Reply error();
    static Reply cme(int code);
    static Reply cms(int code);
    static Reply prompt(DataHandler onData);
    static Reply raw(const QByteArray &bytes);
};

// One command of a command line. "AT+CPBR=1,10;+CSQ" gives two calls.
struct Call
{
    QByteArray name; // upper case: "+CPBR", "^SBNR", "E", "&F", "S", "D"
    QByteArray args; // as sent, after the name: "", "?", "=?", "=1,10", "0", "3=13"
    QByteArray line; // the whole command line, without its CR

    bool isQuery() const { return args == "?"; }
    bool isTest() const { return args == "=?"; }
    bool isSet() const { return args.startsWith('=') && !isTest(); }
    // The parameters of a set command ("1,10" for "=1,10"); the digits of a
    // basic command ("0" for "E0").
    QByteArray value() const { return args.startsWith('=') ? args.mid(1) : args; }
    // The parameters split at commas outside double quotes, quotes removed.
    QList<QByteArray> params() const;
    // The number of a basic command ("E1" -> 1); `fallback` when it has none.
    int number(int fallback = 0) const;
};

using Handler = std::function<Reply(Phone &, const Call &)>;

class CommandTable
{
public:
    void add(const QByteArray &name, Handler handler);
    const Handler *find(const QByteArray &name) const;
    bool contains(const QByteArray &name) const { return rows.contains(name.toUpper()); }

private:
    QHash<QByteArray, Handler> rows;
};

} // namespace PhoneSim
