#pragma once
// The desktop address book's contacts and the desktop calendar's
// appointments as the synchronisation windows see them: the properties of
// a contact item and of an appointment item, all as plain values. An empty
// text is a property not set.

#include <QDateTime>
#include <QString>

struct OutlookContact
{
    QString FirstName;
    QString LastName;
    QString FullName;
    QString CompanyName;
    QString BusinessAddressStreet;
    QString BusinessAddressCity;
    QString BusinessAddressPostalCode;
    QString BusinessAddressCountry;
    QString HomeTelephoneNumber;
    QString BusinessTelephoneNumber;
    QString MobileTelephoneNumber;
    QString BusinessFaxNumber;
    QString HomeFaxNumber;
    QString Email1Address;
    QString Email2Address;
    QString WebPage;
    QString User1;  // the caller-group name
    QString Birthday;  // "yyyy-mm-dd"
};

// Recurrence types and weekday flags of an appointment's pattern.
namespace Recurrence {
enum Type { Daily = 0, Weekly = 1, Monthly = 2, MonthNth = 3, Yearly = 5, YearNth = 6 };
enum Day { Sunday = 1, Monday = 2, Tuesday = 4, Wednesday = 8, Thursday = 16, Friday = 32, Saturday = 64 };
} // namespace Recurrence

struct OutlookAppointment
{
    QString Subject;
    QDateTime Start;            // local time
    QDateTime End;              // local time; invalid: as Start
    bool ReminderSet = false;
    bool IsRecurring = false;
    int RecurrenceType = Recurrence::Daily;
    int DayOfWeekMask = 0;
};
