#include "calls/operator_tables.h"

#include "calls/operator_cache_file.h"
#include "calls/operator_replies.h"
#include "core/string_table.h"
#include "link/at_engine.h"
#include "link/operation_stops.h"
#include "link/wait_window.h"
#include "platform/vb.h"

#include <QScopeGuard>

namespace {

constexpr int SearchTimeout = 60;

// A reply that arrived whole: the engine saw its final OK.
bool complete(const AtReply &reply)
{
    return reply.outcome == AtOutcome::Ok;
}

} // namespace

OperatorEntry OperatorEntry::of(QStringView code, const QString &name)
{
    return OperatorEntry{vb::FixedWidth(code, 5), name};
}

namespace Modulo1 {

bool ReadOperatorNames()
{
    ShowWait(Txt(464), false);
    const auto hide = qScopeGuard([] { HideWait(); });
    const AtReply reply = SendATReply(QStringLiteral("AT+COPN"), Modulo1::CommandTimeout, true);
    // An error, a time-out or a cut listing is no table: the one held and
    // its cache file stay (the phone is asked again on the next need).
    if (!complete(reply))
        return !OperationStop::StoppedAndTold();
    QList<OperatorEntry> table;
    for (const QString &line : OperatorReplies::SplitLines(reply.text))
        if (const std::optional<OperatorEntry> entry = OperatorReplies::ParseCopnLine(line))
            table << *entry;
    if (table.isEmpty())
        return true;
    OperatorNames = table;
    OperatorNamesLoaded = true;
    SaveOperatorFile(OperatorCachePath());
    return true;
}

QString OperatorNameOf(const QString &code)
{
    for (const OperatorEntry &entry : std::as_const(OperatorNames))
        if (entry.Codice == code)
            return entry.Nome;
    return code;
}

bool ReadPreferredOperators(bool quiet)
{
    if (!quiet)
        ShowWait(DefaultWaitMessage, false);
    const auto hide = qScopeGuard([quiet] {
        if (!quiet)
            HideWait();
    });
    OperatorTables::ClearPreferredOperators();
    const QString range = SendAT(QStringLiteral("AT^SPLR=?"), Modulo1::CommandTimeout, true);
    if (OperationStop::StoppedAndTold())
        return false;
    const int last = OperatorReplies::LastPreferredPosition(range);
    const AtReply reply = SendATReply(QStringLiteral("AT^SPLR=1,%1").arg(last), Modulo1::CommandTimeout, true);
    if (!complete(reply))
        return !OperationStop::StoppedAndTold();
    for (const QString &line : OperatorReplies::SplitLines(reply.text)) {
        const std::optional<OperatorReplies::PreferredLine> read = OperatorReplies::ParseSplrLine(line);
        if (!read || read->position < 1 || read->position > PreferredOperatorCount)
            continue;
        OperatorEntry &slot = PreferredOperators[size_t(read->position - 1)];
        if (read->code == EmptyOperatorCode)
            slot = OperatorEntry::of(EmptyOperatorCode);
        else
            slot = OperatorEntry::of(read->code, OperatorNameOf(read->code));
    }
    return true;
}

bool ScanOperators(QList<quint8> &statuses)
{
    AvailableOperators = {OperatorEntry()};
    statuses = {0};
    ShowWait(DefaultWaitMessage, false);
    const auto hide = qScopeGuard([] { HideWait(); });
    const AtReply reply = SendATReply(QStringLiteral("AT+COPS=?"), SearchTimeout, true);
    if (!complete(reply)) {
        // A search that failed (refused, unanswered, cancelled, the link
        // lost) says so: it is no empty list of networks.
        const OperationStop::Why why = OperationStop::OfLastCommand();
        HideWait();
        OperationStop::TellIncompleteRead(OperationStop::SearchFailedText, why);
        return false;
    }
    const QList<OperatorReplies::FoundNetwork> found = OperatorReplies::ParseCopsTest(reply.text);
    if (found.isEmpty())
        return true;
    AvailableOperators.clear();
    statuses.clear();
    for (const OperatorReplies::FoundNetwork &network : found) {
        OperatorEntry entry = network.network;
        // A network the search names by its code alone (or not at all)
        // takes the name the operator table knows for it.
        if (entry.Nome.isEmpty() || entry.Nome == vb::Trim(entry.Codice))
            entry.Nome = OperatorNameOf(entry.Codice);
        AvailableOperators << entry;
        statuses << network.status;
    }
    return true;
}

} // namespace Modulo1

namespace OperatorTables {

void ClearPreferredOperators()
{
    PreferredOperators.fill(OperatorEntry::of(EmptyOperatorCode));
}

void resetForTests()
{
    OperatorNames.clear();
    OperatorNamesLoaded = false;
    ClearPreferredOperators();
    AvailableOperators.clear();
}

} // namespace OperatorTables
