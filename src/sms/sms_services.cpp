#include "sms/sms_services.h"

#include "core/app_settings.h"
#include "core/loaded_flags.h"
#include "link/indications.h"
#include "link/initial_reads.h"
#include "sms/archive/long_sms_grouping.h"
#include "sms/sms_reader.h"
#include "sms/sms_table.h"

namespace SmsServices {

void install()
{
    IndicationHooks::SmsSlotOf = [](const QString &memory, int index) {
        // A place beyond the memory as last read is no slot of it: its
        // number would fall on a place of the other memory.
        if (memory == u"SM")
            return index <= SimSmsCapacity ? Modulo1::SmsSlotOfLocation(0, index) : 0;
        if (memory == u"ME")
            return index <= PhoneSmsCapacity ? Modulo1::SmsSlotOfLocation(1, index) : 0;
        return 0;
    };
    IndicationHooks::SmsTableLoaded = [] { return SmsTableLoaded; };
    IndicationHooks::AwaitsMoreParts = [](int slot) {
        const SmsRecord &record = SmsTable[size_t(slot)];
        const bool concatenated = record.Parti != 0 || record.RifConc != 0;
        if (!concatenated || record.Parte == record.Parti)
            return false;
        // A part that arrives after the last one and completes its message
        // does not wait either.
        const int object = Modulo1::FindSmsObject(record.RifConc, slot, OriginSmsTable);
        return object < 0 || !EmsObjects[size_t(object)]->Completo();
    };
    IndicationHooks::ReadOneSms = [](int slot) { Modulo1::ReadOneSms(slot); };
    IndicationHooks::ReadSmsMemory = [] { Modulo1::ReadSmsMemory(); };

    InitialReads::Register(InitialReads::SmsMemories, QStringLiteral("sms"), [] {
        if (AppSettings.AutoGetSMS)
            Modulo1::ReadSmsMemory();
    });

    LoadedFlagHooks::setClearer(LoadedFlag::SmscLoaded, [] { SmscLoaded = false; });
    LoadedFlagHooks::setClearer(LoadedFlag::SmsTableLoaded, [] { SmsTableLoaded = false; });
}

} // namespace SmsServices
