/*
 * Answers AT+CCLK from a clock kept as an offset to the computer's time, so it runs on without a
 * timer. A set command strips the quotes, parses the text and stores a new offset; a query adds
 * the offset to the current time. clockOf() makes the clock as a child of the phone and starts it
 * from the model file when that holds a valid time.
 */
#include "phonesim/clock_commands.h"

#include "phonesim/error_codes.h"
#include "phonesim/phone.h"

#include <QRegularExpression>

namespace PhoneSim {

namespace {


// "05/01/09,07:03:00" (with an optional time zone "+04"): 2005-01-09 07:03:00.
QDateTime parseClock(const QByteArray &text)
{
    // The time zone is matched so that it is accepted, but its group is never read.
    static const QRegularExpression form(QStringLiteral("^(\\d\\d)/(\\d\\d)/(\\d\\d),(\\d\\d):(\\d\\d):(\\d\\d)([+-]\\d\\d)?$"));
    const QRegularExpressionMatch m = form.match(QString::fromLatin1(text));
    if (!m.hasMatch())
        return {};
    const QDate date(2000 + m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt());
    const QTime time(m.captured(4).toInt(), m.captured(5).toInt(), m.captured(6).toInt());
    if (!date.isValid() || !time.isValid())
        return {};
    return QDateTime(date, time);
}

Reply cclk(Phone &phone, const Call &call)
{
    SimClock &clock = clockOf(phone);
    if (call.isTest())
        return Reply::ok();
    if (call.isQuery())
        return Reply::ok({"+CCLK: \"" + clock.now().toString(QStringLiteral("yy/MM/dd,HH:mm:ss")).toLatin1() + '"'});
    if (!call.isSet())
        return Reply::error();
    const QByteArray value = call.value().trimmed();
    if (value.size() < 2 || !value.startsWith('"') || !value.endsWith('"'))
        return Reply::cme(Cme::NotSupported);
    const QDateTime time = parseClock(value.mid(1, value.size() - 2));
    if (!time.isValid())
        return Reply::cme(Cme::NotSupported);
    clock.set(time);
    return Reply::ok();
}

} // namespace

SimClock::SimClock(Phone &phone) : QObject(&phone) {}

QDateTime SimClock::now() const
{
    return QDateTime::currentDateTime().addMSecs(offsetMs);
}

void SimClock::set(const QDateTime &phoneTime)
{
    // At 12:00:00 on the computer, setting 07:03:00 of the same day gives -17820000 ms.
    offsetMs = QDateTime::currentDateTime().msecsTo(phoneTime);
}

SimClock &clockOf(Phone &phone)
{
    if (auto *clock = phone.findChild<SimClock *>(QString(), Qt::FindDirectChildrenOnly))
        return *clock;
    auto *clock = new SimClock(phone);
    const QDateTime start = parseClock(phone.profile().value("clock"));
    // A missing or malformed value leaves the offset at 0, the computer's own time.
    if (start.isValid())
        clock->set(start);
    return *clock;
}

void addClockCommands(CommandTable &table)
{
    table.add("+CCLK", cclk);
}

} // namespace PhoneSim
