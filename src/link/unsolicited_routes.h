#pragma once
// What the phone says on its own, by the start of the line: the table the
// line splitter (link/at_lines.h) asks whether a line is an indication, and
// that the indication handling (link/indications.h) dispatches by.
//
// The link knows the indications it handles itself (a new SMS "+CMTI:", an
// incoming call "RING", "+CRING:", "+CLIP:"), the reports it only logs
// ("+CDSI:", "+CREG:", "+CGREG:") and the call-progress words a phone sends
// when a call ends ("NO CARRIER", "BUSY", "NO ANSWER", "NO DIALTONE"),
// which are the result of the dial while a call is being dialled and an
// indication at any other time. A subsystem that wants more (a waiting
// call "+CCWA:", a network answer "+CUSD:", a message shown at once "+CMT:"
// with its PDU line) registers its route from its install().
//
// A line that starts with the prefix the command in flight expects
// ("+CREG:" after "AT+CREG?") answers that command, unless the route tells
// the answer apart itself (isAnswer): a registration report "+CREG: 1,..."
// arriving during "AT+CREG?" is told from the answer "+CREG: 2,1,..." by
// its field count.

#include "link/indications.h"

#include <QString>
#include <QStringView>

#include <functional>

namespace UnsolicitedRoutes {

struct Route
{
    QString prefix;              // "+CMTI:", "RING"
    bool whole = false;          // the line is exactly `prefix`, not only its start
    int followingLines = 0;      // lines after it that belong to it (the PDU line of "+CMT:" and "+CDS:")
    bool notWhileDialling = false; // while Dialling the line is the dial's result, not an indication
    // For a prefix that also answers a query: true when the line is the
    // answer. Without it every line with the expected prefix is the answer.
    std::function<bool(QStringView line)> isAnswer;
    // Handles the indication once the link is idle or at once (its choice;
    // it runs inside the receive event and must not send commands there).
    // `text` is the line, with its following lines joined by CR LF. Without
    // a handler the line is logged and dropped.
    std::function<void(const QString &text, Indications::Link link)> handle;
};

// Adds a route, or replaces the route of the same prefix.
void Register(const Route &route);
// The route a whole line takes; nullptr when the line is reply text.
const Route *Match(QStringView line, QStringView expectedPrefix = {});
// True when an unfinished line could still become an indication (or the
// answer of a route that tells answers apart, which needs the whole line).
bool MayBecome(QStringView start, QStringView expectedPrefix = {});

// The number of comma-separated fields after the line's prefix, commas
// inside double quotes not counted.
int FieldCount(QStringView line);

// Tests: the link's own routes only.
void resetForTests();

} // namespace UnsolicitedRoutes
