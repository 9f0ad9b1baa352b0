/*
 * Runs the install step of each subsystem in turn, from the link to the files.
 */
#include "shell/installed_services.h"

#include "addressbook/addressbook_services.h"
#include "calls/calls_services.h"
#include "calls/call_diverts.h"
#include "calls/lock_services.h"
#include "files/files_services.h"
#include "link/link_services.h"
#include "media/media_services.h"
#include "organiser/organiser_services.h"
#include "obex/obex_services.h"
#include "phonebook/phonebook_services.h"
#include "sms/archive/archive_services.h"
#include "sms/sms_services.h"

namespace Shell {

void InstallServices()
{
    // The calls run in the order written, each finishing before the next starts. Nothing here
    // remembers an earlier run, so a second call repeats them all.
    LinkServices::install();
    PhonebookServices::install();
    AddressBookServices::install();
    ObexServices::install();
    SmsServices::install();
    SmsArchiveServices::install();
    OrganiserServices::install();
    CallsServices::install();
    LockServices::install();
    CallDivertServices::install();
    MediaServices::install();
    FilesServices::install();
}

} // namespace Shell
