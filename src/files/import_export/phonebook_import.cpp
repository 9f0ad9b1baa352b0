#include "files/import_export/phonebook_import.h"

#include "core/string_table.h"
#include "link/at_engine.h"
#include "link/link_state.h"
#include "phonebook/free_locations.h"
#include "phonebook/phonebook_store.h"
#include "phonebook/same_line.h"

namespace ImportExport {

namespace {

// 500 "Imported entries: %1 of %2", 501 "No space left.", 502 the file
// refused; 414 the rows not ticked, 317 the rows passed over as already
// in the phonebook.
constexpr int ImportedCountText = 500;
constexpr int NotTickedText = 1031;
constexpr int PassedOverText = 1030;
constexpr int NoSpaceLeftText = 501;
constexpr int ImportRefusedText = 502;
// 413 "They are in the program only: ...", 709 the menu item that puts
// them ("&Put phonebook in phone"), named as the menu shows it.
constexpr int NotYetOnPhoneText = 413;
constexpr int PutPhonebookMenuText = 709;

} // namespace

QString importSummary(bool full, int imported, int selected, int unticked, int passedOver)
{
    // "No space left." on its own line before the count, when it is so;
    // never an empty first line.
    QString summary = (full ? Txt(NoSpaceLeftText) + u'\n' : QString()) + Txt(ImportedCountText).arg(imported).arg(selected);
    if (passedOver > 0)
        summary += u'\n' + Txt(PassedOverText).arg(passedOver);
    if (unticked > 0)
        summary += u'\n' + Txt(NotTickedText).arg(unticked);
    return summary;
}

QString notYetOnPhoneNote()
{
    return Txt(NotYetOnPhoneText).arg(Txt(PutPhonebookMenuText).remove(u'&'));
}

QString importRefusal()
{
    return Txt(ImportRefusedText);
}

bool AggiungiNum(const PhonebookCandidate &row, int memory, int &location)
{
    location = Modulo1::NextPhonebookSlot(memory, location);
    if (location < 1)
        return false;
    PhonebookEntry &e = Phonebooks[memory][location];
    e.Nome = row.name;
    // The number as the list shows it: as it goes to the phone.
    e.Numero = row.number;
    e.Pos = QString::number(location);
    e.VIP = row.name.endsWith(u'!');
    // A free location may still carry the group of the entry deleted from
    // it; the new entry is in the VIP group or in none.
    e.Gruppo = e.VIP ? 1 : 0;
    // The user's only copy until it is put into the phone.
    e.NotOnPhone = true;
    return true;
}

PhonebookImportResult importIntoPhonebook(const QList<PhonebookCandidate> &ticked, int memory, bool synchronise,
                                          const std::function<void(int)> &progress)
{
    PhonebookImportResult result;
    if (memory < 0 || memory >= PbMemoryCount)
        return result;
    // With the phone connected, the places the rows will take are read
    // from it first: an entry added on the handset since the memory was
    // read is kept and shown, not covered by an imported row. (Unanswered,
    // the table is taken as it is: nothing goes to the phone here.)
    if (Connected && !AtEngine::Busy())
        Modulo1::CheckFreePhonebookSlots(memory, 0, int(ticked.size()), true);
    // In synchronise mode, the lines the memory holds (those of the rows
    // placed here included): a row whose number rings one is passed over.
    const bool passOverHeld = synchronise && PbCapacity[memory] > 0;
    QSet<QString> held = passOverHeld ? Modulo1::LinesInMemory(memory) : QSet<QString>();
    int location = 0;
    for (const PhonebookCandidate &row : ticked) {
        const QString line = passOverHeld ? Modulo1::LineKey(row.number) : QString();
        if (held.contains(line)) {
            ++result.passedOver;
            continue;
        }
        if (!AggiungiNum(row, memory, location)) {
            result.full = true;
            break;
        }
        if (!line.isEmpty())
            held.insert(line);
        ++result.imported;
        if (progress)
            progress(result.imported);
    }
    return result;
}

} // namespace ImportExport
