#pragma once
// The phone's character set around the phonebook commands. Names are read
// and written in the GSM alphabet (the phone's start state); where the
// phone lists "UCS2" in its answer to AT+CSCS=?, the commands that carry
// names the GSM alphabet cannot hold (every read, a write of such a name)
// run under AT+CSCS="UCS2", and the phone is put back to "GSM" after them
// (to the set it keeps in its place, on a phone that refuses "GSM":
// link/line_charset.h).
// Under UCS2 names travel as UCS-2 hexadecimal text; numbers stay plain.

#include "link/line_charset.h"

#include <optional>

namespace PhoneCharset {

// The phone lists "UCS2" among its character sets (AT+CSCS=?, 6 s, asked
// once for each opening of the link: phonebook/phone_selection.h).
bool offersUcs2();

// The phone under AT+CSCS="UCS2" for the scope's lifetime, when it lists
// UCS2 and takes the switch: the commands sent meanwhile are written for
// UCS2 (link/line_charset.h). Back to AT+CSCS="GSM" at its end. When the
// operation inside stopped (Cancel, a lost link, a silent phone) nothing
// more is sent at the scope's end, so that the user has control back at
// once: the way back is owed, and the engine pays it before the next
// command, whichever caller sends it; the status timer pays it once the
// link is quiet, as a poll that steps aside for any command the user gives
// (RestoreInBackground). A caller checks OperationStop::Stopped() after
// opening a scope, since the questions it asks the phone can be stopped too.
//   The way back is a command of the operation like the others: an
// operation closes the scope itself (close) before its last step, and
// stops, as at any other command, when the phone did not answer it.
class Ucs2Scope
{
public:
    Ucs2Scope();
    ~Ucs2Scope();
    Ucs2Scope(const Ucs2Scope &) = delete;
    Ucs2Scope &operator=(const Ucs2Scope &) = delete;

    // Names now travel in UCS-2.
    bool active() const { return active_; }
    // Back to GSM now (when the scope switched, or may have); names travel
    // in the GSM alphabet again. False when the operation stopped at it (or
    // before it): the phone silent, the link lost, Cancel; the way back is
    // then made up for later, as above. The end of the scope sends nothing
    // more.
    bool close();

private:
    bool active_ = false;
    bool closed_ = false;
    std::optional<LineCharset::WrittenIn> writtenIn_;
};

// The phone may not be back in GSM (a switch to UCS2 not put back, or
// unanswered), and the way back may go now: not while a refusal of it
// stands (refused in this operation, it waits for the user's next one).
bool RestorePending();
// Puts the phone back in GSM as a status poll, for the status timer, when
// the link is open and idle: a command the user gives meanwhile goes
// first (and pays the way back itself). True when nothing is owed anymore.
bool RestoreInBackground();

} // namespace PhoneCharset
