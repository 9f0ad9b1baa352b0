#include "phonebook/phone_selection.h"

#include "link/at_engine.h"
#include "link/at_link.h"

namespace PhoneSelection {

namespace {

// The selection the phone confirmed inside the current run.
struct Selected {
    QString storage;
    quint32 opening = 0;   // the opening of the link it was confirmed on
    int silences = 0;      // the engine's silences by then
};

// The phone's offer of UCS2 and of memories, for one opening of the link.
struct Offer {
    quint32 opening = 0;
    std::optional<bool> ucs2;
    std::optional<QStringList> storages;
};

Selected selected;
Offer offer;
int runDepth = 0;

// What is known of the offer, once the link was opened again: nothing.
Offer &currentOffer()
{
    if (offer.opening != Link::Openings())
        offer = Offer{Link::Openings(), std::nullopt, std::nullopt};
    return offer;
}

} // namespace

QString Storage()
{
    // Only inside a run, and only while nothing may have changed it since:
    // no command met silence, the link was not opened again.
    if (runDepth == 0 || selected.opening != Link::Openings() || selected.silences != AtEngine::Silences()
        || AtEngine::PhoneSilent())
        return {};
    return selected.storage;
}

void StorageSelected(const QString &code)
{
    selected = Selected{code.toUpper(), Link::Openings(), AtEngine::Silences()};
}

void ForgetStorage()
{
    selected = Selected{};
}

Run::Run()
{
    if (runDepth++ == 0)
        ForgetStorage();
}

Run::~Run()
{
    if (--runDepth == 0)
        ForgetStorage();
}

std::optional<bool> OffersUcs2()
{
    return currentOffer().ucs2;
}

void Ucs2Offered(bool offered)
{
    currentOffer().ucs2 = offered;
}

std::optional<QStringList> OfferedStorages()
{
    return currentOffer().storages;
}

void StoragesOffered(const QStringList &codes)
{
    currentOffer().storages = codes;
}

void resetForTests()
{
    selected = Selected{};
    offer = Offer{};
    runDepth = 0;
}

} // namespace PhoneSelection
