#include "phonebook/free_locations.h"

#include "link/wait_window.h"
#include "phonebook/phonebook_store.h"
#include "phonebook/phonebook_writer.h"

#include <QList>
#include <QMap>
#include <QScopeGuard>

#include <algorithm>

namespace Modulo1 {

namespace {

// The locations the table shows free after `after`, up to `last`.
int freeBetween(int memory, int after, int last)
{
    int free = 0;
    for (int slot = NextPhonebookSlot(memory, after); slot != 0 && slot <= last; slot = NextPhonebookSlot(memory, slot))
        ++free;
    return free;
}

} // namespace

std::optional<int> CheckFreePhonebookSlots(int memory, int after, int count, bool send)
{
    if (!IsPbMemory(memory) || count <= 0)
        return 0;
    after = std::max(after, 0);
    // The reads wait for the phone as any command does: in the wait
    // window, with Cancel (the caller's own window when it shows one).
    const bool ownWait = send && !WaitWindow::IsShown();
    if (ownWait)
        ShowWait(DefaultWaitMessage, true);
    const auto done = qScopeGuard([ownWait] {
        if (ownWait)
            HideWait();
    });
    // Every location the table shows free up to `read` was read: the
    // ranges start at a location shown free and nothing lies between them
    // but used ones.
    int read = after;
    for (;;) {
        const int known = freeBetween(memory, after, read);
        if (known >= count)
            return count;
        QList<int> wanted;
        for (int slot = NextPhonebookSlot(memory, read); slot != 0 && wanted.size() < count - known;
             slot = NextPhonebookSlot(memory, slot))
            wanted << slot;
        if (wanted.isEmpty())
            return known;
        if (!send)
            return known + int(wanted.size());
        const std::optional<QMap<int, HeldPhonebookLocation>> held =
            ReadBackPhonebookLocations(memory, wanted.first(), wanted.last());
        if (!held)
            return std::nullopt;
        // The range as the phone holds it.
        for (int slot = wanted.first(); slot <= wanted.last(); ++slot)
            Phonebooks[memory][slot] = held->value(slot).entry;
        PbUsed[memory] = qint16(UsedLocationCount(memory));
        read = wanted.last();
    }
}

std::optional<int> NextFreePhonebookSlotOnPhone(int memory, int after, bool send)
{
    const std::optional<int> free = CheckFreePhonebookSlots(memory, after, 1, send);
    if (!free)
        return std::nullopt;
    return *free == 0 ? 0 : int(NextPhonebookSlot(memory, after));
}

} // namespace Modulo1
