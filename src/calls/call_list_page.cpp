/*
 * Turns the shared CallLists table into display rows, and proposes where in a phonebook a listed
 * number could go. ReadAllCallLists reads the lists from the phone first; RowsOf then works on the
 * table alone, sending no command itself. DeleteDialledCalls empties the table's list only after
 * the phone's OK, so a refusal leaves the rows standing.
 */
#include "calls/call_list_page.h"

#include "core/string_table.h"
#include "link/at_engine.h"
#include "link/at_watchdog.h"
#include "link/operation_chain.h"
#include "link/operation_stops.h"
#include "phonebook/name_lookups.h"
#include "phonebook/phonebook_reader.h"
#include "phonebook/phonebook_store.h"

namespace CallListPage {

QList<Row> RowsOf(int kind)
{
    QList<Row> rows;
    if (kind < 0 || kind >= CallListCount)
        return rows;
    for (CallListEntry &entry : CallLists[size_t(kind)]) {
        if (entry.Numero.isEmpty())
            continue;
        const QString found = Modulo1::FindNameByNumber(entry.Numero, 0);
        // A lookup that gives back the number itself counts as no name; entry is a reference, so
        // CallLists changes too.
        entry.Nome = found == entry.Numero ? QString() : found;
        Row row;
        row.number = entry.Numero;
        if (entry.Nome.isEmpty()) {
            row.text = Txt(283);
            row.smallImage = UnknownSmallImage;
        } else {
            row.text = entry.Nome;
            if (entry.Nome.endsWith(u'!'))
                row.largeImage = row.smallImage = MarkedCallerImage;
        }
        rows << row;
    }
    return rows;
}

int ProposedLocation(int memory)
{
    if (memory < 0 || memory >= PbMemoryCount)
        return 1;
    const int capacity = PbCapacity[size_t(memory)];
    int location = 1;
    // The capacity itself is never tested: with capacity 3 and locations 1 and 2 used, 3 is
    // proposed even if occupied. The PbMaxLocations test must precede the indexing.
    while (location < capacity && location <= PbMaxLocations
           && !Phonebooks[size_t(memory)][size_t(location)].Pos.isEmpty())
        ++location;
    return location;
}

int KindOfNode(const QString &key)
{
    if (key == u"LIST_MC")
        return CallsMissed;
    if (key == u"LIST_LD")
        return CallsDialled;
    return CallsReceived;
}

} // namespace CallListPage

namespace Modulo1 {

void ReadAllCallLists()
{
    // The read tells itself what stopped it, once: the engine's own
    // "Timeout" box is held back.
    OperationStop::Chain reads;
    {
        // Lives only for this block, so the hold ends before the stop is told below.
        const Watchdog::CallerTells callerTells;
        for (int kind = 0; kind < CallListCount; ++kind)
            if (!reads.run([kind] { return ReadCallList(kind); }))
                break;
    }
    if (reads.stopped())
        OperationStop::TellIncompleteRead(OperationStop::NotAllReadText, reads.why());
}

bool DeleteDialledCalls()
{
    if (SendATReply(QStringLiteral("AT^SDLD"), 6, true).outcome != AtOutcome::Ok)
        return false;
    ClearCallList(CallsDialled);
    return true;
}

} // namespace Modulo1
