#include "organiser/item_categories.h"

#include "platform/vb.h"

namespace ItemCategories {

namespace {

const char *const Names[] = {"Memo", "Speech memo", "Call", "Meeting", "Birthday"};

} // namespace

QString name(int option, int options)
{
    return QString::fromLatin1(Names[qBound(0, option, options - 1)]);
}

int option(const QString &categoria, int options)
{
    const QString trimmed = vb::Trim(categoria);
    for (int o = 0; o < options; ++o)
        if (trimmed == QLatin1String(Names[o]))
            return o;
    return 0;
}

QTime withoutSeconds(const QTime &t)
{
    return QTime(t.hour(), t.minute(), 0);
}

} // namespace ItemCategories
