/*
 * Builds replies, splits a command's parameters and keeps the handlers by name. A handler returns
 * a Reply whose result tells how the command ends. Names are put in upper case on both add and
 * find, so lookup ignores case.
 */
#include "phonesim/command_table.h"

namespace PhoneSim {

Reply Reply::ok(const QList<QByteArray> &lines)
{
    Reply r;
    r.lines = lines;
    return r;
}

Reply Reply::error()
{
    Reply r;
    r.result = Result::Error;
    return r;
}

Reply Reply::cme(int code)
{
    Reply r;
    r.result = Result::CmeError;
    r.code = code;
    return r;
}

Reply Reply::cms(int code)
{
    Reply r;
    r.result = Result::CmsError;
    r.code = code;
    return r;
}

Reply Reply::prompt(DataHandler onData)
{
    Reply r;
    r.result = Result::Prompt;
    r.onData = std::move(onData);
    return r;
}

Reply Reply::raw(const QByteArray &bytes)
{
    Reply r;
    r.result = Result::Verbatim;
    r.verbatim = bytes;
    return r;
}

// Doubled or trailing commas give empty fields: 1,,3 yields three, the middle one empty, while no
// text at all yields an empty list. A comma in quotes stays in its field.
QList<QByteArray> Call::params() const
{
    QList<QByteArray> out;
    const QByteArray text = value();
    if (text.isEmpty())
        return out;
    QByteArray field;
    bool quoted = false;
    for (char c : text) {
        if (c == '"') {
            quoted = !quoted;
        } else if (c == ',' && !quoted) {
            out.append(field.trimmed());
            field.clear();
        } else {
            field.append(c);
        }
    }
    out.append(field.trimmed());
    return out;
}

int Call::number(int fallback) const
{
    bool ok = false;
    const int n = value().toInt(&ok);
    return ok ? n : fallback;
}

void CommandTable::add(const QByteArray &name, Handler handler)
{
    rows.insert(name.toUpper(), std::move(handler));
}

// The pointer leads into the table, so adding a row can make it invalid; copy the handler first.
const Handler *CommandTable::find(const QByteArray &name) const
{
    const auto it = rows.constFind(name.toUpper());
    return it == rows.constEnd() ? nullptr : &it.value();
}

} // namespace PhoneSim
