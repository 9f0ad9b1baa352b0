#pragma once
// Why an event of a calendar file, or a whole file of a desktop folder, is
// passed over, in the language in use. The reasons of each kind are texts
// of the string table that follow each other in the order of their enum.

#include <QString>

namespace PassedOverReasons {

enum class Event {
    NoReadableStart,
    StartNotWithinYears,  // 1 to 9999
    EndNotWithinYears,
    EndBeforeStart,
    DurationTooLong,  // longer than can be counted
    FileEndsInside,
    DurationNotRead,
};

enum class File {
    NoCalendar,             // no iCalendar object in the file
    NoReadableAppointment,  // its events are all passed over
    NoAppointment,          // no VEVENT
    NoSuchItem,
    NotARegularFile,
    LongerThan,  // %1 bytes
    CannotBeRead,
    NotUtf8,
    NotText,
};

QString of(Event why);
QString of(File why);
// What is told of an event passed over in a file: "the appointment "<name>": <why>".
QString ofAppointment(const QString &name, const QString &why);

} // namespace PassedOverReasons
