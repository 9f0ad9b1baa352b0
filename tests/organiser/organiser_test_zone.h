#pragma once
// A time zone for the length of a scope: the tests run in Europe/Rome,
// and some cases also in a zone west of UTC.

#include <QByteArray>
#include <QDateTime>

#include <ctime>

class TimeZoneScope
{
public:
    explicit TimeZoneScope(const char *zone) : previous(qgetenv("TZ"))
    {
        qputenv("TZ", zone);
        tzset();
    }
    ~TimeZoneScope()
    {
        qputenv("TZ", previous);
        tzset();
    }
    // The local offset from UTC, in seconds, at noon of a date.
    static int offsetOn(const QDate &date) { return QDateTime(date, QTime(12, 0)).offsetFromUtc(); }

private:
    QByteArray previous;
};
