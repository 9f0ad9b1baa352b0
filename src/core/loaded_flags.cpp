/*
 * Keeps two tables of callbacks indexed by LoadedFlag, one to clear a flag and one to read its
 * area again. Owners fill them through LoadedFlagHooks, and the Shell functions look up the flag's
 * entry and run it on the spot. No flag's state is held here.
 */
#include "core/loaded_flags.h"

#include <array>

namespace {

// LogoLoaded must stay the last enumerator, and the values must run from 0 without gaps: a flag
// added after it would index past both arrays.
constexpr size_t LoadedFlagCount = size_t(LoadedFlag::LogoLoaded) + 1;

using FlagHooks = std::array<std::function<void()>, LoadedFlagCount>;

FlagHooks &clearers()
{
    // Built on first use, so an owner may install its hook even during static initialisation.
    static FlagHooks table;
    return table;
}

FlagHooks &readAgains()
{
    static FlagHooks table;
    return table;
}

} // namespace

namespace Shell {

QString loadedFlagName(LoadedFlag flag)
{
    switch (flag) {
    case LoadedFlag::BatteryRead: return QStringLiteral("PhoneInfo.BatteryRead");
    case LoadedFlag::NetworkRead: return QStringLiteral("PhoneInfo.NetworkRead");
    case LoadedFlag::PbLoaded0: return QStringLiteral("PbLoaded(0)");
    case LoadedFlag::PbLoaded1: return QStringLiteral("PbLoaded(1)");
    case LoadedFlag::PbLoaded2: return QStringLiteral("PbLoaded(2)");
    case LoadedFlag::PbLoaded3: return QStringLiteral("PbLoaded(3)");
    case LoadedFlag::PbLoaded4: return QStringLiteral("PbLoaded(4)");
    case LoadedFlag::CallListLoaded0: return QStringLiteral("CallListLoaded(0)");
    case LoadedFlag::CallListLoaded1: return QStringLiteral("CallListLoaded(1)");
    case LoadedFlag::CallListLoaded2: return QStringLiteral("CallListLoaded(2)");
    case LoadedFlag::AddressBookLoaded: return QStringLiteral("AddressBookLoaded");
    case LoadedFlag::SmscLoaded: return QStringLiteral("SmscLoaded");
    case LoadedFlag::SmsTableLoaded: return QStringLiteral("SmsTableLoaded");
    case LoadedFlag::DiskArchiveLoaded: return QStringLiteral("DiskArchiveLoaded");
    case LoadedFlag::FlexArchiveLoaded: return QStringLiteral("FlexArchiveLoaded");
    case LoadedFlag::OrganiserLoaded: return QStringLiteral("OrganiserLoaded");
    case LoadedFlag::DivertsLoaded: return QStringLiteral("DivertsLoaded");
    case LoadedFlag::LocksLoaded: return QStringLiteral("LocksLoaded");
    case LoadedFlag::ClockLoaded: return QStringLiteral("ClockLoaded");
    case LoadedFlag::LogoLoaded: return QStringLiteral("LogoLoaded");
    }
    // Reached only by a value outside the enumeration.
    return QString();
}

void clearLoadedFlag(LoadedFlag flag)
{
    const auto &clear = clearers()[size_t(flag)];
    // Calling an empty std::function throws, so a flag without a clearer is passed over.
    if (clear)
        clear();
}

void readLoadedAreaAgain(LoadedFlag flag)
{
    // The clearer is only the fallback: where a read-again is installed, it alone runs.
    if (const auto &readAgain = readAgains()[size_t(flag)])
        readAgain();
    else
        clearLoadedFlag(flag);
}

} // namespace Shell

namespace LoadedFlagHooks {

void setClearer(LoadedFlag flag, std::function<void()> clear)
{
    // A later call replaces the earlier hook, and an empty function removes it.
    clearers()[size_t(flag)] = std::move(clear);
}

void setReadAgain(LoadedFlag flag, std::function<void()> readAgain)
{
    readAgains()[size_t(flag)] = std::move(readAgain);
}

void resetForTests()
{
    for (FlagHooks *hooks : {&clearers(), &readAgains()})
        for (auto &hook : *hooks)
            hook = nullptr;
}

} // namespace LoadedFlagHooks
