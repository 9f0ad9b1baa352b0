/*
 * Maps between option numbers and stored category names; an option is the row's index in Table, so
 * reordering the rows changes what each option means.
 */
#include "organiser/item_categories.h"

#include "platform/vb.h"

#include <iterator>

namespace ItemCategories {

const Category &ofOption(int option, int options)
{
    // With 4 options, option 4 is clamped to 3, "Meeting".
    return Table[qBound(0, option, qBound(1, options, int(std::size(Table))) - 1)];
}

QString name(int option, int options)
{
    return QString::fromLatin1(ofOption(option, options).name);
}

int option(const QString &categoria, int options)
{
    const Category *category = find(vb::Trim(categoria));
    const int o = category ? int(category - Table) : 0;
    // Unlike ofOption this does not clamp: "Birthday" with 4 options gives 0.
    return o < options ? o : 0;
}

const Category *find(const QString &categoria)
{
    for (const Category &category : Table)
        if (categoria == QLatin1String(category.name))
            return &category;
    return nullptr;
}

QTime withoutSeconds(const QTime &t)
{
    return QTime(t.hour(), t.minute(), 0);
}

} // namespace ItemCategories
