#include "link/unsolicited_routes.h"

#include "link/link_state.h"

#include <QList>

namespace UnsolicitedRoutes {

namespace {

// "+CREG: <stat>[,<lac>,<ci>]" is a report; the answer to "AT+CREG?"
// carries the mode first: "+CREG: <n>,<stat>[,<lac>,<ci>]" (an even count).
bool registrationAnswer(QStringView line)
{
    return FieldCount(line) % 2 == 0;
}

QList<Route> builtIn()
{
    QList<Route> routes;
    auto add = [&routes](const char *prefix, bool whole) -> Route & {
        Route r;
        r.prefix = QString::fromLatin1(prefix);
        r.whole = whole;
        routes.append(r);
        return routes.last();
    };
    add("+CMTI:", false);  // a new SMS was stored
    add("+CDSI:", false);  // a status report was stored
    add("RING", true);     // an incoming call
    add("+CRING:", false); // an incoming call, extended form
    add("+CLIP:", false);  // the caller's number
    add("+CREG:", false).isAnswer = registrationAnswer;
    add("+CGREG:", false).isAnswer = registrationAnswer;
    for (const char *word : {"NO CARRIER", "BUSY", "NO ANSWER", "NO DIALTONE"})
        add(word, true).notWhileDialling = true;
    return routes;
}

QList<Route> &routes()
{
    static QList<Route> table = builtIn();
    return table;
}

bool starts(QStringView line, const Route &r)
{
    return r.whole ? line == r.prefix : line.startsWith(r.prefix);
}

} // namespace

void Register(const Route &route)
{
    QList<Route> &table = routes();
    for (Route &r : table) {
        if (r.prefix == route.prefix) {
            r = route;
            return;
        }
    }
    table.append(route);
}

const Route *Match(QStringView line, QStringView expectedPrefix)
{
    for (const Route &r : routes()) {
        if (!starts(line, r))
            continue;
        if (r.notWhileDialling && Dialling)
            return nullptr;
        if (!expectedPrefix.isEmpty() && line.startsWith(expectedPrefix)) {
            if (!r.isAnswer || r.isAnswer(line))
                return nullptr;
        }
        return &r;
    }
    return nullptr;
}

bool MayBecome(QStringView start, QStringView expectedPrefix)
{
    const bool expected = !expectedPrefix.isEmpty() && (start.startsWith(expectedPrefix) || expectedPrefix.startsWith(start));
    for (const Route &r : routes()) {
        if (r.notWhileDialling && Dialling)
            continue;
        const bool could = r.prefix.startsWith(start) || (!r.whole && start.startsWith(r.prefix));
        if (!could)
            continue;
        // A line the command expects is its answer, unless the route must
        // see the whole line to tell.
        if (expected && !r.isAnswer)
            continue;
        return true;
    }
    return false;
}

int FieldCount(QStringView line)
{
    const qsizetype colon = line.indexOf(u':');
    const QStringView rest = colon < 0 ? line : line.mid(colon + 1);
    if (rest.trimmed().isEmpty())
        return 0;
    int count = 1;
    bool quoted = false;
    for (QChar c : rest) {
        if (c == u'"')
            quoted = !quoted;
        else if (c == u',' && !quoted)
            ++count;
    }
    return count;
}

void resetForTests()
{
    routes() = builtIn();
}

} // namespace UnsolicitedRoutes
