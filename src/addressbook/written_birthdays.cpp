#include "addressbook/written_birthdays.h"

#include "addressbook/card_fields.h"
#include "core/string_table.h"

#include <QDate>
#include <QRegularExpression>

#include <optional>

namespace CardFields {

namespace {

// "%1: the birthday %2 was not taken: ..." there is no such day; its year
// has two digits; %3 does not tell which of day and month comes first; it
// is not a date; a date after today, or longer ago than %3 years, cannot
// be a birthday.
constexpr int NotInALifeText = 1740;
constexpr int NoSuchDayText = 1004;
constexpr int TwoDigitYearText = 1003;
constexpr int EitherOrderText = 1002;
constexpr int NoDateText = 1001;

using Kind = WrittenBirthday::Kind;

// Year first: "1980-04-15", "1980/4/15", "1980.04.15", each with a time after it.
const QRegularExpression &yearFirst()
{
    static const QRegularExpression re(QStringLiteral("^(\\d{4})([-/.])(\\d{1,2})\\2(\\d{1,2})(?:[T ].*)?$"));
    return re;
}

// "19800415", with a time after it.
const QRegularExpression &basicDate()
{
    static const QRegularExpression re(QStringLiteral("^(\\d{4})(\\d{2})(\\d{2})(?:T.*)?$"));
    return re;
}

// Day and month in either order, the year last: "15.04.1980", "4/15/80", "15041980".
const QRegularExpression &yearLast()
{
    static const QRegularExpression re(
        QStringLiteral("^(?:(\\d{1,2})([/.-])(\\d{1,2})\\2(\\d{4}|\\d{2})|(\\d{2})(\\d{2})(\\d{4}))$"));
    return re;
}

// "--04-15", "--0415".
const QRegularExpression &withoutYear()
{
    static const QRegularExpression re(QStringLiteral("^--\\d{2}-?\\d{2}$"));
    return re;
}

struct YearLast {
    int first = 0, second = 0, year = 0;
    bool dotted = false, twoDigitYear = false;
};

std::optional<YearLast> yearLastOf(const QString &v)
{
    const QRegularExpressionMatch m = yearLast().match(v);
    if (!m.hasMatch())
        return std::nullopt;
    YearLast d;
    const bool separated = m.capturedLength(1) > 0;
    d.first = m.captured(separated ? 1 : 5).toInt();
    d.second = m.captured(separated ? 3 : 6).toInt();
    const QString year = m.captured(separated ? 4 : 7);
    d.twoDigitYear = year.size() == 2;
    // (A two-digit year is read in this century, only to see whether the day exists.)
    d.year = year.toInt() + (d.twoDigitYear ? 2000 : 0);
    d.dotted = separated && m.captured(2) == u".";
    return d;
}

QDate dayFirst(const YearLast &d)
{
    return QDate(d.year, d.second, d.first);
}

QDate monthFirst(const YearLast &d)
{
    return QDate(d.year, d.first, d.second);
}

// A day of a life: not after today, nor more than LongestLife years ago.
bool inALife(const QDate &date)
{
    const QDate today = QDate::currentDate();
    return date <= today && date >= today.addYears(-LongestLife);
}

WrittenBirthday dated(const QDate &date)
{
    if (!inALife(date))
        return {Kind::NotInALife, {}};
    return {Kind::Date, date.toString(QStringLiteral("yyyy-MM-dd"))};
}

// `v`, eight digits, is a day of a life year last ("15041980" in either order).
bool yearLastInALife(const QString &v)
{
    const std::optional<YearLast> d = yearLastOf(v);
    if (!d)
        return false;
    const QDate byDay = dayFirst(*d), byMonth = monthFirst(*d);
    return (byDay.isValid() && inALife(byDay)) || (byMonth.isValid() && inALife(byMonth));
}

// `v` read year first ("1980-04-15", "19800415"), none when it is not
// written so (and "15041980", of no such day in the year 1504, is day first).
std::optional<WrittenBirthday> readYearFirst(const QString &v)
{
    for (const QRegularExpression *re : {&yearFirst(), &basicDate()}) {
        const QRegularExpressionMatch m = re->match(v);
        if (!m.hasMatch())
            continue;
        const int year = m.captured(1).toInt();
        const int month = m.captured(re == &yearFirst() ? 3 : 2).toInt();
        const int day = m.captured(re == &yearFirst() ? 4 : 3).toInt();
        // The program's own "0000-00-00": no birthday; eight digits are
        // that only as "00000000" ("22220000" is a Norwegian number, no
        // date of the year 2222).
        if (month == 0 && day == 0 && (re != &basicDate() || year == 0))
            return WrittenBirthday{};
        const QDate date(year, month, day);
        // ("20301201" is no day of a life year first; year last neither,
        // and so it is read year first all the same.)
        if (date.isValid() && (inALife(date) || re != &basicDate() || !yearLastInALife(v)))
            return dated(date);
        if (re == &basicDate() && yearLastOf(v))
            return std::nullopt;
        return WrittenBirthday{Kind::NoSuchDay, {}};
    }
    return std::nullopt;
}

// `v` is a day before any life today's could have begun: year first, or
// year last in either order.
bool beforeALife(const QString &v)
{
    const QDate first = QDate::currentDate().addYears(-LongestLife);
    for (const QRegularExpression *re : {&yearFirst(), &basicDate()})
        if (const QRegularExpressionMatch m = re->match(v); m.hasMatch())
            return m.captured(1).toInt() < first.year();
    const std::optional<YearLast> d = yearLastOf(v);
    return d && d->year < first.year();
}

} // namespace

WrittenBirthday readBirthday(const QString &written, DayMonthOrder order, const QString &omittedYear)
{
    const QString v = written.trimmed();
    if (v.isEmpty())
        return {};
    if (!omittedYear.trimmed().isEmpty() && v.startsWith(omittedYear.trimmed()))
        return {Kind::Yearless, {}};
    if (withoutYear().match(v).hasMatch())
        return {Kind::Yearless, {}};
    if (const std::optional<WrittenBirthday> read = readYearFirst(v))
        return *read;
    const std::optional<YearLast> d = yearLastOf(v);
    if (!d)
        return {Kind::NoDate, {}};
    // Outlook's "0/0/00", "0.0.00": no birthday.
    if (d->first == 0 && d->second == 0)
        return {};
    // A dotted date is day first; otherwise the order the file decided,
    // else the only order in which the date exists.
    const QDate byDay = dayFirst(*d);
    const QDate byMonth = d->dotted ? QDate() : monthFirst(*d);
    QDate date;
    if (byDay.isValid() && (!byMonth.isValid() || byDay == byMonth || order == DayMonthOrder::DayFirst))
        date = byDay;
    else if (byMonth.isValid() && (!byDay.isValid() || order == DayMonthOrder::MonthFirst))
        date = byMonth;
    if (!byDay.isValid() && !byMonth.isValid())
        return {Kind::NoSuchDay, {}};
    if (d->twoDigitYear)
        return {Kind::TwoDigitYear, {}};
    if (!date.isValid())
        return {Kind::EitherOrder, {}};
    return dated(date);
}

ReadBirthday readBirthdayParts(const QString &year, const QString &month, const QString &day)
{
    const QString y = year.trimmed(), m = month.trimmed(), d = day.trimmed();
    ReadBirthday b;
    if (y.isEmpty() && m.isEmpty() && d.isEmpty())
        return b;
    b.written = m.isEmpty() && d.isEmpty() ? y
                                           : (y.isEmpty() ? QStringLiteral("-") : y) + u'-' + m.rightJustified(2, u'0')
                                                 + u'-' + d.rightJustified(2, u'0');
    static const QRegularExpression dayOrMonth(QStringLiteral("^\\d{1,2}$"));
    static const QRegularExpression yearDigits(QStringLiteral("^(\\d{2}|\\d{4})?$"));
    if (!dayOrMonth.match(m).hasMatch() || !dayOrMonth.match(d).hasMatch() || !yearDigits.match(y).hasMatch()) {
        b.read.kind = Kind::NoDate;
        return b;
    }
    // The program's own "0000-00-00": no birthday.
    if (m.toInt() == 0 && d.toInt() == 0)
        return {};
    // (A day and month without a four-digit year are looked for in a leap
    // year of this century, only to see whether they exist.)
    const QDate date(y.size() == 4 ? y.toInt() : 2000 + y.toInt(), m.toInt(), d.toInt());
    if (!date.isValid())
        b.read.kind = Kind::NoSuchDay;
    else if (y.isEmpty())
        b.read.kind = Kind::Yearless;
    else if (y.size() == 2)
        b.read.kind = Kind::TwoDigitYear;
    else
        b.read = dated(date);
    return b;
}

DayMonthOrder onlyOrderOf(const QString &written)
{
    // A date read year first ("20100315") is read so, whatever the order
    // of the dates written with the year last.
    const QString v = written.trimmed();
    if (readYearFirst(v))
        return DayMonthOrder::Unknown;
    const std::optional<YearLast> d = yearLastOf(v);
    if (!d || d->dotted)
        return DayMonthOrder::Unknown;
    const bool byDay = dayFirst(*d).isValid(), byMonth = monthFirst(*d).isValid();
    if (byDay == byMonth)
        return DayMonthOrder::Unknown;
    return byDay ? DayMonthOrder::DayFirst : DayMonthOrder::MonthFirst;
}

void OrderOfDates::see(const QString &written)
{
    switch (onlyOrderOf(written)) {
    case DayMonthOrder::DayFirst: dayFirst_ = true; break;
    case DayMonthOrder::MonthFirst: monthFirst_ = true; break;
    case DayMonthOrder::Unknown: break;
    }
}

DayMonthOrder OrderOfDates::order(DayMonthOrder otherwise) const
{
    if (dayFirst_ != monthFirst_)
        return dayFirst_ ? DayMonthOrder::DayFirst : DayMonthOrder::MonthFirst;
    return dayFirst_ ? DayMonthOrder::Unknown : otherwise;
}

QString birthdayNotTaken(const QString &contact, const QString &written, const WrittenBirthday &read, const QString &file)
{
    const QString v = written.trimmed();
    switch (read.kind) {
    case Kind::None:
    case Kind::Date: break;
    case Kind::Yearless: return notTakenYearlessBirthday(contact, v);
    case Kind::NoSuchDay: return Txt(NoSuchDayText).arg(contact, v);
    case Kind::NotInALife: return Txt(NotInALifeText).arg(contact, v).arg(LongestLife);
    case Kind::TwoDigitYear: return Txt(TwoDigitYearText).arg(contact, v);
    case Kind::EitherOrder: return Txt(EitherOrderText).arg(contact, v, file);
    case Kind::NoDate: return Txt(NoDateText).arg(contact, v);
    }
    return QString();
}

QString birthdayNotTaken(const QString &contact, const QString &written, const QString &file)
{
    // (A day longer ago than a life is a stand-in year too: Apple's 1604.)
    WrittenBirthday read = readBirthday(written);
    if (read.kind == Kind::Date || read.kind == Kind::None || (read.kind == Kind::NotInALife && beforeALife(written.trimmed())))
        read.kind = Kind::Yearless;
    return birthdayNotTaken(contact, written, read, file);
}

WrittenBirthday readHeldBirthday(const QString &held)
{
    const QString v = held.trimmed();
    for (const QRegularExpression *re : {&yearFirst(), &basicDate()}) {
        const QRegularExpressionMatch m = re->match(v);
        if (!m.hasMatch())
            continue;
        const int month = m.captured(re == &yearFirst() ? 3 : 2).toInt();
        const int day = m.captured(re == &yearFirst() ? 4 : 3).toInt();
        // The program's own "0000-00-00": no birthday.
        if (month == 0 && day == 0)
            return {};
        if (const QDate date(m.captured(1).toInt(), month, day); date.isValid())
            return {Kind::Date, date.toString(QStringLiteral("yyyy-MM-dd"))};
    }
    return readBirthday(v);
}

} // namespace CardFields
