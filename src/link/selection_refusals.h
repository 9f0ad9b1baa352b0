#pragma once
// A selection the phone refused: a memory (AT+CPMS, AT+CPBS), the address
// book (AT^SPBS), or any other choice the program makes before the command
// that acts on it. The phone answered it with ERROR, +CME ERROR or +CMS
// ERROR, so what it has selected now is not known (after a restart it is
// its start state, the SIM): the command that would act on the selection
// does not go out, the operation stops there, and the user reads which
// selection the phone refused and that nothing was read, written or
// deleted there (text 1034). A selection left unanswered stops the
// operation as any unanswered command does (link/operation_stops.h).
//
// What was refused is kept for the operation under way: a writer starts
// one with LostAnswers::Begin() (which forgets earlier refusals), a reader
// with Begin() here; its caller asks Any() once it returned false, and
// tells Text() in place of its own failure text.

#include <QString>

namespace SelectionRefusals {

// An operation starts: nothing refused yet.
void Begin();
// The phone refused the selection of `what` (the name the user knows it
// by: "SIM", "Phone", "Address book").
void Note(const QString &what);
// After a selection's command: when the phone answered it with a refusal
// (ERROR, +CME ERROR, +CMS ERROR), Note(what), and true.
bool NoteIfRefused(const QString &what);
// A selection was refused since Begin().
bool Any();
// The sentence that names the first refused selection; empty when none.
QString Text();
// `text`, and after an empty line Text(), when a selection was refused.
QString WithText(const QString &text);
// Text() in an error box under the program's name (nothing when none).
void Tell();

} // namespace SelectionRefusals
