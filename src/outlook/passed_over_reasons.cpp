#include "outlook/passed_over_reasons.h"

#include "core/string_table.h"

namespace PassedOverReasons {

namespace {

// The appointment named, then the reasons of an event, one a line.
constexpr int EventReasons = 415;
// The reasons of a file, one a line.
constexpr int FileReasons = 465;

QString lineOf(int key, int line)
{
    return Txt(key).split(u'\n').value(line);
}

} // namespace

QString of(Event why)
{
    return lineOf(EventReasons, int(why) + 1);
}

QString of(File why)
{
    return lineOf(FileReasons, int(why));
}

QString ofAppointment(const QString &name, const QString &why)
{
    return lineOf(EventReasons, 0).arg(name, why);
}

} // namespace PassedOverReasons
