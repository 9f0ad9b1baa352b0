#pragma once
// The command sets of the simulated phone. Each topic teaches the phone its
// commands in a file of its own with one add...Commands function; list it
// in addAllCommands (command_sets.cpp). A later set may replace a row of an
// earlier one by adding the same name.

#include "phonesim/command_table.h"

namespace PhoneSim {

void addAllCommands(CommandTable &table);

// V.250 basics (E, Q, V, Z, &F, I, S registers, D, H) and the GSM 07.07 and
// 07.05 commands that any client asks first: identity (+CGMI, +CGMM,
// +CGMR, +CGSN, +CIMI and their +G.. forms), error and character-set modes,
// PIN state, functionality, battery, signal, registration, operator,
// caller id, new-message indications, message format and the prompt of
// +CMGS and +CMGW. commands_basic.cpp.
void addBasicCommands(CommandTable &table);

// The phonebook memories and call lists: AT+CPBS, AT+CPBR, AT+CPBW, with
// names in the GSM alphabet and in UCS-2. phonebook_commands.cpp (which
// also holds the memories a test reaches through phonebooksOf()).
void addPhonebookCommands(CommandTable &table);

// The maker's identity and status commands the connect handshake asks:
// AT^SCID, AT+CPWD=?, AT^SLNG, from the model file's [identity] values
// "scid", "lockcodes" and "language" (a model without one answers that
// command ERROR, as the older phones do), and the test forms AT^SBNR=? and
// AT^SBNW=?, which list the object types the phone serves
// (object_slots.h).
// identity_commands.cpp.
void addIdentityCommands(CommandTable &table);

// The reminder slots of the older phones: AT^SBNR and AT^SBNW for the
// object type "vcs", from the model file's "vcs.*" values; other types go
// on to the handlers added before. organiser_commands.cpp (which also
// holds the slots a test reaches through reminderSlotsOf()).
void addOrganiserCommands(CommandTable &table);
// The address-book slots of the SL45, S45 and ME45: AT^SBNR and AT^SBNW
// for the object type "vcf" and AT^SPBS=ME, from the model file's "vcf.*"
// values; other types go on to the handlers added before.
// addressbook_commands.cpp (which also holds the slots a test reaches
// through contactSlotsOf()).
void addAddressBookCommands(CommandTable &table);
// PIN2 (AT+CPIN2), without which the fixed-dialling memory takes no
// writes. pin2_commands.cpp; listed after the phonebook, whose AT+CPBW it
// guards.
void addPin2Commands(CommandTable &table);
// The SMS memories and their commands in PDU mode: AT+CPMS, AT+CMGR,
// AT+CMGL, AT+CMGW, AT+CMGS, AT+CMSS, AT+CMGD, AT+CSCA (replacing the basic
// set's rows of the same names). sms_commands.cpp (which also
// holds the memories a test reaches through smsStoreOf()).
void addSmsCommands(CommandTable &table);
// The switch to OBEX: AT^SQWE=3 (plain OBEX, models with "obex = 1"),
// AT^SBFB=1 (the maker's framing, models with "obexframing = 1" or
// "bfb = 1"; the others refuse it, its test form included), AT^SIFS. obex_commands.cpp (the OBEX side is
// obex_front_end.h).
void addObexCommands(CommandTable &table);
// Ring tones, alert mode and vibration (AT^SRTC, AT+CALM, AT+CVIB) and the
// custom melody slots: AT^SBNR and AT^SBNW for the object type "mid"; other
// types go on to the handlers added before. media_commands.cpp (which
// also holds the state a test reaches through phoneMediaOf()).
void addMediaCommands(CommandTable &table);
// Facility locks and their codes: AT+CLCK with the barrings per class,
// AT+CPWD, and AT+CPIN with the PUK after three wrong PINs (replacing the
// basic rows; the AT+CPWD=? list stays the identity set's).
// lock_commands.cpp (state: lock_state.h).
void addLockCommands(CommandTable &table);
// Call forwarding per reason and class: AT+CCFC (replacing the basic row).
// divert_commands.cpp (state: divert_state.h).
void addDivertCommands(CommandTable &table);
// The older phones' bitmap slots (AT^SBNR and AT^SBNW for the object type
// "bmp") and the logo, wallpaper and screensaver of the phones with a file
// system (AT^SSET). picture_commands.cpp (which also holds the state a test
// reaches through phonePicturesOf()).
void addPictureCommands(CommandTable &table);

// Voice calls (ATD, ATH, +CHUP, +CLCC), the credit query's answer, the call
// lists with the time of each call and AT^SDLD. calls_commands.cpp.
void addCallCommands(CommandTable &table);

// The operator table (+COPN), the preferred-network list (^SPLR, ^SPLW),
// the network search and manual registration (+COPS, on top of the basic
// set's). network_commands.cpp.
void addNetworkCommands(CommandTable &table);

// The clock (+CCLK). clock_commands.cpp.
void addClockCommands(CommandTable &table);

// GPRS registration and attachment (+CGREG, +CGATT) on the models with
// GPRS. gprs_commands.cpp.
void addGprsCommands(CommandTable &table);

} // namespace PhoneSim
