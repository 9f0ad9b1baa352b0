#include "link/indications.h"

#include "core/app_settings.h"
#include "core/debug_log.h"
#include "core/desktop_services.h"
#include "core/loaded_flags.h"
#include "core/model_tables.h"
#include "core/string_table.h"
#include "link/at_engine.h"
#include "link/link_state.h"
#include "link/unsolicited_routes.h"
#include "platform/sound.h"
#include "platform/user_prompts.h"

#include <QList>
#include <QScopeGuard>
#include <QSet>
#include <QTimer>

#include <utility>

namespace Indications {

namespace {

struct Item {
    enum Kind { NewSms, IncomingCall } kind = NewSms;
    Link link = Link::Serial;
    QString memory;
    int index = 0;
    QString number;
};

// A place an indication names: its memory and index.
using Place = std::pair<QString, int>;

QList<Item> queue;
// The places of the new-message indications in the queue: one lookup
// tells whether a place waits already, however long the queue.
QSet<Place> placesQueued;
// The places read for new-message indications since the queue was last
// empty. The reads answer indications with commands, and an indication
// inside their replies naming a place read already is left: the read
// covers it, and a line that repeats indications into every reply cannot
// keep the program reading.
QSet<Place> placesRead;
// New-message indications dropped since the queue was last empty.
int dropped = 0;
bool running = false;
bool ringSeen = false;
constexpr int RetryMs = 200;

QTimer &retryTimer()
{
    static QTimer *timer = [] {
        auto *t = new QTimer;
        t->setSingleShot(true);
        QObject::connect(t, &QTimer::timeout, [] { RunWhenIdle(); });
        return t;
    }();
    return *timer;
}

bool linkIsIdle()
{
    // A status poll in flight steps aside for the user's commands only: the
    // indications wait for it to end.
    return LinkIdle && PollAllowed && !AtEngine::InFlight() && !HandshakeBusy && !ObexMode;
}

void leftOut(const char *hook)
{
    Debug::LogDebug(QStringLiteral("indication: %1 is not available").arg(QLatin1String(hook)));
}

Place placeOf(const Item &item)
{
    return {item.memory, item.index};
}

// The place an indication names, as the log writes it ("SM,9").
QString placeText(const Item &item)
{
    return item.memory + u',' + QString::number(item.index);
}

// The slot of the place an indication names, or 0 (logged) when the
// table holds no such place.
int slotOf(const Item &item)
{
    if (!IndicationHooks::SmsSlotOf) {
        leftOut("SmsSlotOf");
        return 0;
    }
    const int slot = IndicationHooks::SmsSlotOf(item.memory, item.index);
    if (slot < 1)
        Debug::LogDebug(QStringLiteral("new SMS at a place the memories do not have, left: ") + placeText(item));
    return slot;
}

void handleNewSms(const Item &item)
{
    PollAllowed = false;
    const auto allowPoll = qScopeGuard([] { PollAllowed = true; });
    int slot = 0;
    if (IndicationHooks::SmsTableLoaded && IndicationHooks::SmsTableLoaded()) {
        slot = slotOf(item);
        if (slot < 1)
            return;
        Modulo1::PlaySoundFile(Sound::SmsWav);
        if (IndicationHooks::ReadOneSms)
            IndicationHooks::ReadOneSms(slot);
        else
            leftOut("ReadOneSms");
    } else {
        // Both memories are read first: only then are their sizes known,
        // and with them whether the place is one of theirs.
        if (IndicationHooks::ReadSmsMemory)
            IndicationHooks::ReadSmsMemory();
        else
            leftOut("ReadSmsMemory");
        slot = slotOf(item);
        if (slot < 1)
            return;
        Modulo1::PlaySoundFile(Sound::SmsWav);
    }

    if (item.link == Link::Serial) {
        // A part of a longer message waits for the rest before it is shown.
        if (IndicationHooks::AwaitsMoreParts && IndicationHooks::AwaitsMoreParts(slot))
            return;
    }
    if (IndicationHooks::ShowNewSms)
        IndicationHooks::ShowNewSms(slot, item.link);
    else
        leftOut("ShowNewSms");

    if (item.link == Link::Serial && AppSettings.AutoSaveInSMS) {
        const bool archived = IndicationHooks::IsSmsArchived && IndicationHooks::IsSmsArchived(slot);
        if (!archived) {
            if (IndicationHooks::CopySmsPhoneToDisk)
                IndicationHooks::CopySmsPhoneToDisk(slot, QString());
            else
                leftOut("CopySmsPhoneToDisk");
        }
    }
}

void handleIncomingCall(const Item &item)
{
    if (CallBoxShown)
        return;
    PollAllowed = false;
    CallBoxShown = true;
    QString name = item.number; // the number itself when no phonebook can name it
    if (IndicationHooks::FindNameByNumber) {
        quint8 scope = 0;
        name = IndicationHooks::FindNameByNumber(item.number, scope);
    }
    Prompts::MsgBox(Txt(72) + name, Prompts::Buttons::Ok, Prompts::Icon::Information, Modulo1::AppName());
    CallBoxShown = false;
    PollAllowed = true;
}

} // namespace

void Schedule()
{
    if (!queue.isEmpty() && !retryTimer().isActive())
        retryTimer().start(linkIsIdle() ? 0 : RetryMs);
}

std::optional<NewSms> parseNewSms(QStringView line)
{
    if (!line.startsWith(u"+CMTI:"))
        return std::nullopt;
    const QStringView rest = line.mid(6).trimmed();
    const qsizetype comma = rest.lastIndexOf(u',');
    if (comma < 0)
        return std::nullopt;
    QString memory = rest.left(comma).trimmed().toString();
    if (memory.size() >= 2 && memory.startsWith(u'"') && memory.endsWith(u'"'))
        memory = memory.mid(1, memory.size() - 2);
    bool ok = false;
    const int index = rest.mid(comma + 1).trimmed().toInt(&ok);
    if (!ok)
        return std::nullopt;
    return NewSms{memory.toUpper(), index};
}

QString parseCallerNumber(QStringView line)
{
    if (!line.startsWith(u"+CLIP:"))
        return {};
    const QStringView rest = line.mid(6).trimmed();
    if (rest.startsWith(u'"')) {
        const qsizetype close = rest.indexOf(u'"', 1);
        return close < 0 ? QString() : rest.mid(1, close - 1).toString();
    }
    const qsizetype comma = rest.indexOf(u',');
    return (comma < 0 ? rest : rest.left(comma)).trimmed().toString();
}

void Take(const QString &line, Link link)
{
    Debug::LogDebug(QStringLiteral("--->") + line + QStringLiteral("<---"));
    const QStringView first = QStringView(line).left(line.indexOf(u'\r'));
    if (const UnsolicitedRoutes::Route *route = UnsolicitedRoutes::Match(first.isEmpty() ? QStringView(line) : first)) {
        if (route->handle) {
            route->handle(line, link);
            return;
        }
    }
    if (line.startsWith(u"+CMTI:")) {
        const auto sms = parseNewSms(line);
        if (!sms)
            return;
        Item item;
        item.kind = Item::NewSms;
        item.link = link;
        item.memory = sms->memory;
        item.index = sms->index;
        // One read serves every indication of a place that waits.
        if (placesQueued.contains(placeOf(item)))
            return;
        if (placesQueued.size() >= MaxQueuedSms) {
            // A flood: the message is not lost, the SMS table is read
            // again whole, by the next indication handled or by the list.
            ++dropped;
            Shell::clearLoadedFlag(LoadedFlag::SmsTableLoaded);
            Debug::LogDebug(QStringLiteral("new SMS indication dropped, %1 wait already: ").arg(MaxQueuedSms)
                            + placeText(item));
            return;
        }
        placesQueued.insert(placeOf(item));
        queue.append(item);
        Schedule();
        return;
    }
    if (link != Link::Serial)
        return; // the bridge link announces no calls
    if (line == u"RING" || line.startsWith(u"+CRING:")) {
        ringSeen = true;
        return;
    }
    if (line.startsWith(u"+CLIP:") && ringSeen) {
        ringSeen = false;
        // The phone repeats RING and +CLIP while it rings: one announcement.
        if (CallBoxShown)
            return;
        for (const Item &queued : std::as_const(queue)) {
            if (queued.kind == Item::IncomingCall)
                return;
        }
        Item item;
        item.kind = Item::IncomingCall;
        item.link = link;
        item.number = parseCallerNumber(line);
        queue.append(item);
        Schedule();
    }
}

void RunWhenIdle()
{
    if (running || queue.isEmpty())
        return;
    if (!linkIsIdle()) {
        Schedule();
        return;
    }
    running = true;
    while (!queue.isEmpty() && linkIsIdle()) {
        const Item item = queue.takeFirst();
        if (item.kind != Item::NewSms) {
            handleIncomingCall(item);
            continue;
        }
        placesQueued.remove(placeOf(item));
        if (placesRead.contains(placeOf(item))) {
            Debug::LogDebug(QStringLiteral("new SMS at a place just read, left: ") + placeText(item));
        } else {
            placesRead.insert(placeOf(item));
            handleNewSms(item);
        }
    }
    if (queue.isEmpty()) {
        placesRead.clear();
        if (dropped > 0)
            Debug::LogDebug(QStringLiteral("new SMS indications dropped in all: %1").arg(dropped));
        dropped = 0;
    }
    running = false;
    Schedule();
}

int Pending()
{
    return int(queue.size());
}

void Discard()
{
    queue.clear();
    placesQueued.clear();
    dropped = 0;
    placesRead.clear();
    ringSeen = false;
    retryTimer().stop();
}

void resetForTests()
{
    queue.clear();
    placesQueued.clear();
    dropped = 0;
    placesRead.clear();
    running = false;
    ringSeen = false;
    retryTimer().stop();
}

} // namespace Indications
