#include "shell/loaded_flags.h"

#include "link/phone_identity.h"
#include "phonebook/phonebook_store.h"
#include "sms/sms_table.h"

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
    return QString();
}

void clearLoadedFlag(LoadedFlag flag)
{
    // Each subsystem adds the line that clears its own flag when it joins
    // the program; until then its data cannot have been read.
    switch (flag) {
    case LoadedFlag::PbLoaded0: PbLoaded[0] = false; break;
    case LoadedFlag::PbLoaded1: PbLoaded[1] = false; break;
    case LoadedFlag::PbLoaded2: PbLoaded[2] = false; break;
    case LoadedFlag::PbLoaded3: PbLoaded[3] = false; break;
    case LoadedFlag::PbLoaded4: PbLoaded[4] = false; break;
    case LoadedFlag::CallListLoaded0: CallListLoaded[0] = false; break;
    case LoadedFlag::CallListLoaded1: CallListLoaded[1] = false; break;
    case LoadedFlag::CallListLoaded2: CallListLoaded[2] = false; break;
    case LoadedFlag::BatteryRead: PhoneInfo.BatteryRead = false; break;
    case LoadedFlag::NetworkRead: PhoneInfo.NetworkRead = false; break;
    case LoadedFlag::SmscLoaded: SmscLoaded = false; break;
    case LoadedFlag::SmsTableLoaded: SmsTableLoaded = false; break;
    default:
        break;
    }
}

} // namespace Shell
