#pragma once
// The line probe's own rules, apart from the engine that sends it
// (link/at_engine.h): the ways a line is probed, the values the probes
// carry and which of them may be handed out, and how long a probe is
// waited for.
//
// A probe "ATS7=<v>S7?" sets an S-parameter no other command of the
// program touches and reads it back in the same command line: its answer
// is the line "<v>" (three digits, as V.250 reads S-parameters back) and
// OK. The values run from 100 to 254, which S7 (1 to 255 seconds) and S10
// (1 to 254 tenths) both take: every value is three digits and at least
// 100, so no reply line of a smaller number ("31", or "031", a firmware
// revision) is ever read as a probe's. A phone that refuses to set S7 is probed on S10, one
// that refuses that too answers only a plain "AT", whose OK tells nothing
// once the phone may still owe answers: it serves at connect alone.

#include <QHash>
#include <QList>
#include <QString>
#include <QStringView>

#include <functional>
#include <optional>

namespace LineProbe {

enum class Way { S7, S10, Plain };

constexpr int FirstValue = 100;
constexpr int LastValue = 254;
constexpr int ValueCount = LastValue - FirstValue + 1;
// No more than this many probes are owed on one link: past it, the last
// one's answer is waited for again rather than a new value handed out.
constexpr int MostOwed = ValueCount / 2;
// The probe's own limit, from its write.
constexpr int OwnSeconds = 6;
// A phone holds no answer through minutes of silence: a probe value kept
// for a port the link was closed on is free again this long after the
// probe's write (in watchdog ticks).
constexpr int ReservationSeconds = 180;

// The probe's command line carrying `value`.
QString question(Way way, int value);
// The way tried when the phone refuses `way`; none after the plain probe.
std::optional<Way> nextWay(Way way);
// The way as the log names it.
QString nameOf(Way way);
// The value a line reads back when it is a probe's value line: exactly
// three digits, within the values handed out; -1 otherwise.
int valueOf(QStringView line);

// When a probe written at `writeMs` has waited long enough: its own limit
// from its write, or from `lineFreeMs` when that is later: the phone
// answers in order, and the probe's turn comes once the commands owed
// before it leave the line free, each once its answer has come or,
// unanswered, once its own limit from its own write has passed. An earlier
// probe still owed until `probesUntilMs` is answered right before this
// one: this one is waited for as long at least. And when an earlier probe
// was answered `lateMs` after its write, this one may be as late after its
// own: a phone behind on every line. Nothing else a command once took
// carries over.
qint64 deadlineMs(qint64 writeMs, qint64 lineFreeMs, qint64 probesUntilMs, qint64 lateMs, int tickMs);

// The values handed out: a value is never handed out while a probe that
// carries it may still be answered, on the link now open or on the same
// port before the link was opened again; those of earlier openings lapse
// once their answer can no longer come.
class Values
{
public:
    // The next free value in turn, none of `owed` (the values of the
    // probes owed on this link) nor reserved on `port`; -1 when `owed`
    // holds MostOwed values already, or none is free.
    int take(const QString &port, const QList<int> &owed, qint64 nowMs, int tickMs);
    // The link on `port` closed with the probe carrying `value`, written at
    // `sentMs`, owed: the phone there may still give its answer.
    void reserve(const QString &port, int value, qint64 sentMs);
    bool reserved(const QString &port, int value, qint64 nowMs, int tickMs) const;
    // Any value is reserved on `port`: answers given before the link was
    // opened again may still come there.
    bool anyReserved(const QString &port, qint64 nowMs, int tickMs) const;
    // The answer of a probe reserved on `port` came: it and those before it
    // are settled (the phone answers in order). False when `value` was not
    // reserved there.
    bool settle(const QString &port, int value);
    // A probe of the link now open was answered: every probe of the
    // openings before went out earlier, and came or never will.
    void settleAll(const QString &port);
    void reset();

private:
    struct Reservation {
        int value;
        qint64 sentMs;
    };
    void lapse(const QString &port, qint64 nowMs, int tickMs);
    // A reservation on `port` that has not lapsed and that `which` picks.
    bool anyReservedWhere(const QString &port, qint64 nowMs, int tickMs,
                          const std::function<bool(const Reservation &)> &which) const;
    QHash<QString, QList<Reservation>> byPort_;
    int next_ = 0;
};

} // namespace LineProbe
