/*
 * Hooks the organiser into the reads made after connecting and into the clearing of loaded flags.
 * install only registers callbacks; no reading happens until they are called.
 */
#include "organiser/organiser_services.h"

#include "core/app_settings.h"
#include "core/loaded_flags.h"
#include "core/model_tables.h"
#include "link/initial_reads.h"
#include "organiser/irmc_organiser_store.h"
#include "organiser/organiser_items.h"
#include "organiser/reminder_slots.h"

namespace OrganiserServices {

void ReadAfterConnecting()
{
    if (Modulo1::HasOrganiser()) {
        if (OrganiserHooks::ReadOrganiser)
            OrganiserHooks::ReadOrganiser();
    } else if (Modulo1::HasReminderCalendar()) {
        Modulo1::ReadReminders();
    }
}

void install()
{
    InitialReads::Register(InitialReads::Organiser, QStringLiteral("organiser"), [] {
        // The option is looked up when the read is due, so a change made after install counts.
        if (AppSettings.AutoGetCal)
            ReadAfterConnecting();
    });
    LoadedFlagHooks::setClearer(LoadedFlag::OrganiserLoaded, [] { OrganiserLoaded = false; });
}

} // namespace OrganiserServices
