#pragma once
// What the program knows of the phone's own choices for the phonebook
// commands: the memory that AT+CPBR and AT+CPBW act on (selected with
// AT+CPBS=<code> and answered OK), and whether the phone lists UCS2 among
// its character sets (its answer to AT+CSCS=?).
//
// The memory selected is known only inside a Run: commands that follow
// each other with no wait for the user and no pause between them (a look
// at a place and the write or delete it serves; the deletions of the rows
// the user chose), each answered. A selection the phone confirmed inside
// the run holds for the run's later commands while every command since
// got its answer at once on this opening of the link; a command that met
// silence (answered only when sent again, or not at all: a time-out,
// Cancel, a lost link; the phone may have restarted in it,
// AtEngine::Silences), a selection refused or unanswered, the maker's
// "AT^SPBS=ME" of the address book, or the link opened again makes it
// unknown, and the next command selects again. Outside a run nothing is
// taken as selected: between two operations the handset may have been
// switched off and on (a battery swap) with the line left open, unseen,
// and then it has the SIM selected. So every read, look, write and delete
// outside a run, and the first of a run, is preceded by its own selection,
// checked.
//
// Whether the phone offers UCS2, and which memories it offers, is the
// phone's make, not its state: it is known for one opening of the link
// (Link::Openings), since opened again the link may lead to another phone.

#include <QString>
#include <QStringList>

#include <optional>

namespace PhoneSelection {

// The storage code ("SM", "ME", "RC" ...) the phone has selected, known
// as above; empty when it is not known.
QString Storage();
// The phone answered OK to the selection of `code`.
void StorageSelected(const QString &code);
// What the phone has selected is not known (refused, unanswered, not sent).
void ForgetStorage();

// Commands that go one after the other with no wait for the user between
// them; runs may nest (the outermost counts). Nothing selected before the
// run counts inside it, and nothing selected inside counts after it.
class Run
{
public:
    Run();
    ~Run();
    Run(const Run &) = delete;
    Run &operator=(const Run &) = delete;
};

// Whether the phone lists UCS2 among its character sets; nullopt until it
// has said so on this opening of the link.
std::optional<bool> OffersUcs2();
void Ucs2Offered(bool offered);
// The storage codes the phone lists in its answer to AT+CPBS=? (upper
// case); nullopt until it has said so on this opening of the link.
std::optional<QStringList> OfferedStorages();
void StoragesOffered(const QStringList &codes);

void resetForTests();

} // namespace PhoneSelection
