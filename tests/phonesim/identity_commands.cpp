// The maker's identity and status commands, with their values from the
// model file's [identity] section:
//
//     scid = 89390100001234567890
//     lockcodes = ("P2",8),("SC",8),("PS",8)
//     objects = ("bmp",(0-3)),("mid",(0-4))   (the bitmap and melody slots;
//                                              AT^SBNR=? and AT^SBNW=? list
//                                              what the phone serves)
//     language = 1
//     objectlist = refused                     (the test forms AT^SBNR=? and
//                                              AT^SBNW=? answered ERROR: a
//                                              phone that lists nothing, yet
//                                              serves its slots)
//
// Canned replies of the model file still come first.
#include "phonesim/command_sets.h"

#include "phonesim/error_codes.h"
#include "phonesim/object_slots.h"
#include "phonesim/phone.h"

namespace PhoneSim {

namespace {

// A command whose test form lists what the model file holds under `key`,
// after "<name>: "; ERROR for a model without it and for the other forms.
Handler listedByTest(const QByteArray &name, const QByteArray &key)
{
    return [name, key](Phone &phone, const Call &call) {
        const QByteArray list = phone.profile().value(key);
        if (list.isEmpty() || !call.isTest())
            return Reply::error();
        return Reply::ok({name + ": " + list});
    };
}

Reply scid(Phone &phone, const Call &call)
{
    const QByteArray id = phone.profile().value("scid");
    if (id.isEmpty())
        return Reply::error();
    if (call.isTest())
        return Reply::ok();
    if (!call.args.isEmpty())
        return Reply::error();
    return Reply::ok({"^SCID: " + id});
}

// "AT^SLNG?" reports the menu language, "AT^SLNG=<n>" (blanks allowed
// before the number) sets it.
Reply slng(Phone &phone, const Call &call)
{
    const QByteArray current = phone.var("SLNG", phone.profile().value("language"));
    if (current.isEmpty())
        return Reply::error();
    if (call.isTest())
        return Reply::ok({"^SLNG: (0-99)"});
    if (call.isQuery())
        return Reply::ok({"^SLNG: " + current});
    if (call.isSet()) {
        bool ok = false;
        const int code = call.value().trimmed().toInt(&ok);
        if (!ok || code < 0 || code > 99)
            return Reply::cme(Cme::NotSupported);
        phone.setVar("SLNG", QByteArray::number(code));
        return Reply::ok();
    }
    return Reply::error();
}

} // namespace

void addIdentityCommands(CommandTable &table)
{
    table.add("^SCID", scid);
    table.add("+CPWD", listedByTest("+CPWD", "lockcodes"));
    // The object commands' test forms list what the phone serves
    // (object_slots.h); the types add their set forms on top of these.
    for (const char *name : {"^SBNR", "^SBNW"}) {
        table.add(name, [name](Phone &phone, const Call &call) {
            if (!call.isTest() || phone.profile().value("objectlist") == "refused")
                return Reply::error();
            return ObjectSlots::advertised(phone, name);
        });
    }
    table.add("^SLNG", slng);
}

} // namespace PhoneSim
