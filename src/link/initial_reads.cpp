#include "link/initial_reads.h"

#include "core/debug_log.h"
#include "link/operation_chain.h"

#include <QList>
#include <QStringList>

#include <algorithm>

namespace InitialReads {

namespace {

struct Entry {
    int order = 0;
    QString name;
    std::function<void()> read;
};

QList<Entry> &entries()
{
    static QList<Entry> list;
    return list;
}

} // namespace

void Register(int order, const QString &name, std::function<void()> read)
{
    QList<Entry> &list = entries();
    list.removeIf([&name](const Entry &e) { return e.name == name; });
    const auto at = std::upper_bound(list.begin(), list.end(), order,
                                     [](int o, const Entry &e) { return o < e.order; });
    list.insert(at, Entry{order, name, std::move(read)});
}

void RunAll()
{
    // A read may register or replace another while it runs: walk a copy.
    const QList<Entry> list = entries();
    // A read that went unanswered (time-out, lost link), or that the user
    // cancelled, ends the chain: the next reads would only wait on the
    // same silence.
    OperationStop::Chain reads;
    for (const Entry &e : list) {
        if (!reads.run(e.read)) {
            Debug::LogDebug(QStringLiteral("initial reads stopped after ") + e.name);
            return;
        }
    }
}

QStringList Names()
{
    QStringList names;
    for (const Entry &e : std::as_const(entries()))
        names << e.name;
    return names;
}

void resetForTests()
{
    entries().clear();
}

} // namespace InitialReads
