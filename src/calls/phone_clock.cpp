/*
 * Converts the phone's clock between its AT text, the date and time texts held in memory, and the
 * separate fields of the page. Setting runs the six values through TwoDigits and SetCommand and
 * ends in ReadPhoneClock, which stores a reading only after ParseCclk accepts it. FieldsOf cuts
 * held texts into fields, and ComputerTimeOf turns such fields into a QDateTime; both work on
 * their arguments alone.
 */
#include "calls/phone_clock.h"

#include "core/string_table.h"
#include "link/at_engine.h"
#include "link/at_fields.h"
#include "platform/vb.h"

#include <QRegularExpression>

namespace {

bool isDigits(QStringView text)
{
    if (text.isEmpty())
        return false;
    for (QChar c : text)
        if (c < u'0' || c > u'9')
            return false;
    return true;
}

} // namespace

namespace Modulo1 {

void ReadPhoneClock()
{
    const AtReply reply = SendATReply(QStringLiteral("AT+CCLK?"), Modulo1::CommandTimeout, true);
    if (reply.outcome != AtOutcome::Ok)
        return;
    if (const std::optional<PhoneClock::Reading> reading = PhoneClock::ParseCclk(reply.text)) {
        PhoneDate = reading->date;
        PhoneTime = reading->time;
        ClockLoaded = true;
    }
}

bool SetPhoneClock(const QString &day, const QString &month, const QString &year, const QString &hour,
                   const QString &minute, const QString &second)
{
    bool ok = false;
    if (const std::optional<QString> command = PhoneClock::SetCommand(day, month, year, hour, minute, second))
        ok = SendATReply(*command, Modulo1::CommandTimeout, true).outcome == AtOutcome::Ok;
    // Runs even when nothing was sent, so the held reading follows the phone and not the values
    // asked for. Its outcome does not alter the result, which tells of the set command alone.
    ReadPhoneClock();
    return ok;
}

} // namespace Modulo1

namespace PhoneClock {

std::optional<Reading> ParseCclk(const QString &answer)
{
    // The "+CCLK:" line, wherever it stands in the answer.
    const auto header = AtFields::headerLine(answer, u"+CCLK:");
    if (!header)
        return std::nullopt;
    const QString reply = header->line.toString();
    // From the 9th character: yy/MM/dd,hh:mm:ss (the quote is the 8th).
    const QString r = vb::Mid(reply, 9);
    // The fixed positions cut below rely on this shape. Seconds are not required, since they are
    // not kept.
    static const QRegularExpression clock(QStringLiteral("^\\d\\d/\\d\\d/\\d\\d,\\d\\d:\\d\\d"));
    if (!clock.match(r).hasMatch())
        return std::nullopt;
    Reading reading;
    reading.date = vb::Mid(r, 7, 2) + u'/' + vb::Mid(r, 4, 3) + vb::Mid(r, 1, 2);
    reading.time = vb::FixedWidth(vb::Mid(r, 10, 5), 8);
    return reading;
}

std::optional<QString> TwoDigits(const QString &value)
{
    // As Format(value, "00") does with a number (" 5" gives "05"); only
    // digits ever reach the command.
    if (!vb::IsNumeric(value))
        return std::nullopt;
    // The range is tested after rounding, with halves going to the even neighbour: 2.5 becomes 2,
    // 99.4 passes as 99, and 99.5 becomes 100 and is refused.
    const long long v = vb::RoundHalfEven(vb::Val(value));
    if (v < 0 || v > 99)
        return std::nullopt;
    return vb::FormatNumber(v, u"00");
}

std::optional<QString> SetCommand(const QString &day, const QString &month, const QString &year, const QString &hour,
                                  const QString &minute, const QString &second)
{
    const auto d = TwoDigits(day), mo = TwoDigits(month), y = TwoDigits(year);
    const auto h = TwoDigits(hour), mi = TwoDigits(minute), s = TwoDigits(second);
    if (!d || !mo || !y || !h || !mi || !s)
        return std::nullopt;
    // The phone wants the year first, so day and year change places: day 9, month 1, year 5 gives
    // 05/01/09.
    return QStringLiteral("AT+CCLK=\"%1/%2/%3,%4:%5:%6\"").arg(*y, *mo, *d, *h, *mi, *s);
}

bool ControllaNum(const QString &value, int min, int max)
{
    if (!vb::IsNumeric(value))
        return false;
    // Compared without rounding, unlike TwoDigits: 23.5 fails a maximum of 23 here.
    const double v = vb::Val(value);
    return v >= min && v <= max;
}

Fields FieldsOf(const QString &phoneDate, const QString &phoneTime)
{
    // As Format(text, "0#"): a number with at least two digits; an empty
    // text stays empty, any other text stays as it is.
    auto twoDigits = [](const QString &text) {
        if (text.isEmpty() || !vb::IsNumeric(text))
            return text;
        return vb::FormatNumber(vb::ValInt(text), u"0#");
    };
    Fields f;
    const qsizetype p1 = vb::InStr(phoneDate, u"/");
    // Positions count from 1, and 0 means no slash. For "09/01/05" they are 3 and 6, so the month
    // is the two characters from the 4th. With a slash missing the month stays empty.
    const qsizetype p2 = p1 > 0 ? vb::InStr(p1 + 1, phoneDate, u"/") : 0;
    f.day = twoDigits(vb::Left(phoneDate, p1 > 0 ? p1 - 1 : 0));
    f.month = twoDigits(p2 > p1 ? vb::Mid(phoneDate, p1 + 1, p2 - p1 - 1) : QString());
    f.year = twoDigits(vb::Right(phoneDate, 2));
    f.hour = twoDigits(vb::Left(phoneTime, 2));
    f.minute = twoDigits(vb::Mid(phoneTime, 4, 2));
    return f;
}

std::optional<QDateTime> ComputerTimeOf(const QString &day, const QString &month, const QString &year,
                                        const QString &hour, const QString &minute)
{
    // toInt would take a sign or leading blanks and give 0 for an empty text, so only one or two
    // plain digits pass. The width limit also keeps a year such as 2024 from becoming 4024.
    for (const QString *value : {&day, &month, &year, &hour, &minute})
        if (value->size() > 2 || !isDigits(*value))
            return std::nullopt;
    // Digits alone do not make a date: 31/02 or hour 24 gets this far and is stopped by the
    // validity test.
    const QDate date(2000 + year.toInt(), month.toInt(), day.toInt());
    const QTime time(hour.toInt(), minute.toInt(), 0);
    if (!date.isValid() || !time.isValid())
        return std::nullopt;
    return QDateTime(date, time);
}

QString ComputerClockFailure(const SystemClock::Outcome &outcome)
{
    switch (outcome.kind) {
    case SystemClock::Outcome::Set:
        return QString();
    case SystemClock::Outcome::NotStarted:
        return Txt(933);
    case SystemClock::Outcome::NoAnswer:
        return Txt(934);
    case SystemClock::Outcome::Refused:
        break;
    }
    // Reached for a refusal: the service's own words come first, and the exit code is shown only
    // when it gave none.
    return outcome.reason.isEmpty() ? Txt(935).arg(outcome.exitCode) : outcome.reason;
}

void resetForTests()
{
    PhoneDate.clear();
    PhoneTime.clear();
    ClockLoaded = false;
}

} // namespace PhoneClock
