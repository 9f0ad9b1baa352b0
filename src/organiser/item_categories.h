#pragma once
// The categories of appointments and tasks as their editors offer them, by
// option: 0 "Memo", 1 "Speech memo", 2 "Call", 3 "Meeting", 4 "Birthday"
// (appointments only: tasks offer the first four).

#include <QString>
#include <QTime>

namespace ItemCategories {

constexpr int TaskOptions = 4;
constexpr int AppointmentOptions = 5;

// The category of an option (out of `options`).
QString name(int option, int options);
// The option of a stored category (blanks around ignored); 0 for any other.
int option(const QString &categoria, int options);

// A picker's time as the editors store it: seconds 00.
QTime withoutSeconds(const QTime &t);

} // namespace ItemCategories
