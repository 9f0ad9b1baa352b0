#pragma once
// The folders of the SMS archive on the phone, over the OBEX hooks of
// sms/archive/phone_archive_hooks.h.

#include "sms/archive/phone_archive_hooks.h"

#include <QString>

namespace Modulo1 {

// The entries of kind "F" (files) or "D" (folders) of the phone folder's
// listing, in the phone's order, opening the folder-browsing session first
// when needed. Entries whose name is no plain name (empty, "." or "..", or
// holding "/", "\" or a control character) are left out and logged, also
// when the listing came through a reader that let them pass: such a name
// must never become part of an archive path. Returns their count; 0 when
// the folder cannot be reached or listed, or the OBEX hooks are not
// installed.
int ListFlexSubfolders(const QString &folder, const QString &kind, FolderListing &listing);

// The time stamp of an archive file from the listing's modification time
// ("20040615T101500" local time, or "20040615T101500Z" universal time,
// which is turned into local time): "yymmddhhmmss" and "00". A time of
// another form is cut as the phone gives it: from its third character,
// "00" added, every "T" removed, 14 characters.
QString PhoneListingStamp(const QString &modified);

} // namespace Modulo1
