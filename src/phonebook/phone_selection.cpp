#include "phonebook/phone_selection.h"

#include "link/at_link.h"

namespace PhoneSelection {

namespace {

struct Known {
    quint32 opening = 0; // the opening of the link it was learnt on
    QString storage;
    std::optional<bool> ucs2;
};

Known known;

// What is known, once the link was opened again: nothing.
Known &current()
{
    if (known.opening != Link::Openings())
        known = Known{Link::Openings(), {}, std::nullopt};
    return known;
}

} // namespace

QString Storage()
{
    return current().storage;
}

void StorageSelected(const QString &code)
{
    current().storage = code.toUpper();
}

void ForgetStorage()
{
    current().storage.clear();
}

std::optional<bool> OffersUcs2()
{
    return current().ucs2;
}

void Ucs2Offered(bool offered)
{
    current().ucs2 = offered;
}

void resetForTests()
{
    known = Known{};
}

} // namespace PhoneSelection
