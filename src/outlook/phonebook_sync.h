#pragma once
// The synchronisation of one phonebook memory (0 SIM, 2 phone memory) with
// the desktop contacts folder. Each number of a desktop contact is one
// candidate entry: the home number under the contact's full name, the
// business, mobile and fax numbers with " (Off.)", " (Mob.)" and " (Fax)"
// (texts 146, 147, 137) after it; each number as it goes to the phone
// (phonebook/numbers_for_phone.h), one no phone dials no candidate; what
// changed and what was left out is told when the folder is read.
// Matching is by number only: an entry is on the other side when a number
// there rings the same line (Modulo1::SameLine: "+49 30 1234567" and
// "030 1234567" are two lines for a user in Italy); nothing is changed or
// deleted on either side, ticked entries are added as new: a phonebook
// entry as a contact with its name and home number, a desktop entry at the
// next free location of the memory.

#include "outlook/folder_reading.h"
#include "outlook/sync_outcome.h"
#include "phonebook/phonebook_store.h"

#include <QList>
#include <QSet>

#include <array>

class PhonebookSync
{
public:
    explicit PhonebookSync(int memory = MemorySim) : memory_(memory) {}
    int memory() const { return memory_; }

    // Index 0 of RubOl and SelOl is never an entry.
    QList<PhonebookEntry> RubOl{PhonebookEntry{}};
    QList<bool> SelOl{false};
    std::array<bool, PbMaxLocations + 1> SelRubX{};
    QList<SkippedItem> skipped;
    QString folderPath;

    // Reads the desktop contacts into RubOl; returns the number of contacts
    // read (0 when the folder cannot be opened).
    int GetOutlookRub(const FolderReading::Progress &progress = {});
    int outlookCount() const { return int(RubOl.size()) - 1; }

    // A location of the memory holds an entry (Pos not empty).
    bool used(int location) const;
    // A location the phonebook list shows: used, and name and number not both empty.
    bool listed(int location) const;
    int lastLocation() const { return Modulo1::PbLastLocation(memory_); }
    static bool StessoContatto(const PhonebookEntry &phonebook, const PhonebookEntry &outlook);
    // The default ticks: an entry is ticked unless the other side holds its
    // line (each number read once, whatever the sizes of the two sides).
    bool SelSyncOl();
    bool SelSyncRX();
    int tickedPhonebook() const;
    int tickedOutlook() const { return SyncMessages::tickCount(SelOl); }

    bool RubOlToRubX(int i);
    bool RubXToRubOl(int location, OutlookFolder &folder);

    SyncOutcome runToOutlook(const FolderReading::Progress &progress = {});
    // The ticked desktop entries into the memory's free places, then (when
    // connected) put into the phone by the adding transfer. Connected, the
    // places they will take are read from the phone first
    // (phonebook/free_locations.h): NoRoom when it has fewer, PlacesUnknown
    // when it did not answer (told), nothing changed in either case.
    SyncOutcome runToPhonebook(const FolderReading::Progress &progress = {});

    // The candidate entries of one desktop contact, one per number: home
    // ("Name"), office ("Name (Off.)"), mobile ("Name (Mob.)"), fax ("Name
    // (Fax)") and home fax ("Name (Home fax)"), as the phonebook import takes
    // every number of a card; and the lines that tell its numbers' changes
    // and refusals (each under the entry's name).
    static QList<PhonebookEntry> entriesOf(const OutlookContact &contact, QStringList *told = nullptr);

private:
    // The lines the desktop entries ring (Modulo1::LineKey, none empty).
    QSet<QString> desktopLines() const;

    int memory_;
};
