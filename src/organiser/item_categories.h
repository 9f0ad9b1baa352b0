#pragma once
// The categories of appointments and tasks: the name stored in an item's
// Categoria, the text that shows it (the editors' options, the type column
// and its tooltip, the printout) and the picture of the type column and the
// editors' options. By option: 0 "Memo", 1 "Speech memo", 2 "Call",
// 3 "Meeting", 4 "Birthday" (appointments only: tasks offer the first four).

#include <QString>
#include <QTime>

namespace ItemCategories {

struct Category
{
    const char *name; // as stored in Categoria
    int textKey;
    int picture;      // of the main list's pictures
};

inline constexpr Category Table[] = {
    {"Memo", 849, 128},
    {"Speech memo", 850, 129},
    {"Call", 851, 130},
    {"Meeting", 852, 131},
    {"Birthday", 564, 132},
};

constexpr int TaskOptions = 4;
constexpr int AppointmentOptions = 5;
// The option whose category offers the number picker ("Call").
constexpr int CallOption = 2;

// The category of an option (out of `options`; one outside them counts as
// the nearest).
const Category &ofOption(int option, int options);
// The category's name of an option (out of `options`).
QString name(int option, int options);
// The option of a stored category (blanks around ignored); 0 for any other.
int option(const QString &categoria, int options);
// The category a stored name is, compared exactly; none for another name.
const Category *find(const QString &categoria);

// A picker's time as the editors store it: seconds 00.
QTime withoutSeconds(const QTime &t);

} // namespace ItemCategories
