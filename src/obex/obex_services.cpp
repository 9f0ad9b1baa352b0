/*
 * Assigns OBEX functions to the hooks of the link layer and the organiser, whose callers reach the
 * OBEX code through them once install() has run.
 */
#include "obex/obex_services.h"

#include "link/at_link.h"
#include "obex/irmc_stores.h"
#include "obex/obex_exchange.h"
#include "obex/obex_session.h"

namespace ObexServices {

void install()
{
    LinkHooks::LeaveObexMode = [] { ModuloMMC::EsciModoObex(); };
    LinkHooks::ProbeUsbX65 = [] { return ModuloMMC::ProvaUsbX65(); };
    LinkHooks::ObexExchangeBusy = [] { return ObexExchange::Busy(); };
    // The organiser's IrMC stores.
    OrganiserHooks::ReadOrganiser = [] { return ModuloMMC::LeggiOrganizerIrMC(); };
    OrganiserHooks::DeleteEntry = IrMCStores::DeleteOrganiserEntry;
    OrganiserHooks::WriteEntry = IrMCStores::WriteOrganiserEntry;
}

} // namespace ObexServices
