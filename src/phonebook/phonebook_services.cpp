#include "phonebook/phonebook_services.h"

#include "core/app_settings.h"
#include "core/loaded_flags.h"
#include "link/indications.h"
#include "link/initial_reads.h"
#include "link/operation_chain.h"
#include "phonebook/name_lookups.h"
#include "phonebook/phonebook_reader.h"
#include "phonebook/phonebook_store.h"

namespace PhonebookServices {

void install()
{
    IndicationHooks::FindNameByNumber = [](const QString &number, quint8 &scope) { return Modulo1::FindNameByNumber(number, scope); };

    // The memories 0 to 3 (the VIP book is read with its own page).
    InitialReads::Register(InitialReads::Phonebooks, QStringLiteral("phonebooks"), [] {
        if (!AppSettings.AutoGetRub)
            return;
        // The first read that stops short ends the chain: a silent line
        // does not make the user wait for every memory in turn.
        OperationStop::Chain reads;
        Modulo1::ReadPhonebookMemories(reads);
    });

    using F = LoadedFlag;
    const F memories[] = {F::PbLoaded0, F::PbLoaded1, F::PbLoaded2, F::PbLoaded3, F::PbLoaded4};
    for (int i = 0; i < 5; ++i)
        LoadedFlagHooks::setClearer(memories[i], [i] { PbLoaded[size_t(i)] = false; });
    // Read again at the user's asking, a memory keeps what it holds listed
    // until the new read replaces it.
    for (int i = 0; i < PbMemoryCount; ++i)
        LoadedFlagHooks::setReadAgain(memories[i], [i] { Modulo1::MarkPhonebookForReadAgain(i); });
    const F lists[] = {F::CallListLoaded0, F::CallListLoaded1, F::CallListLoaded2};
    for (int i = 0; i < 3; ++i)
        LoadedFlagHooks::setClearer(lists[i], [i] { CallListLoaded[size_t(i)] = false; });
}

} // namespace PhonebookServices
