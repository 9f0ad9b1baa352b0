#include "outlook/passed_over_reasons.h"

#include "core/string_table.h"

namespace PassedOverReasons {

namespace {

// "the appointment "%1": %2"
constexpr int AppointmentText = 1005;
// The reasons of an event to FileEndsInside, then those of a file, each in
// its enum's order; the event's later ones from LaterEventReason.
constexpr int FirstEventReason = 1006;
constexpr int FirstFileReason = 1012;
constexpr int LaterEventReason = 1800;

} // namespace

QString of(Event why)
{
    if (why > Event::FileEndsInside)
        return Txt(LaterEventReason + int(why) - int(Event::DurationNotRead));
    return Txt(FirstEventReason + int(why));
}

QString of(File why)
{
    return Txt(FirstFileReason + int(why));
}

QString ofAppointment(const QString &name, const QString &why)
{
    return Txt(AppointmentText).arg(name, why);
}

} // namespace PassedOverReasons
