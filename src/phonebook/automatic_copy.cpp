#include "phonebook/automatic_copy.h"

#include "link/operation_stops.h"
#include "phonebook/phonebook_hooks.h"
#include "phonebook/phonebook_store.h"
#include "platform/app_paths.h"

#include <QFile>

#include <algorithm>

namespace {

// Transfers holding the copy back, and whether a write of theirs owes it.
int heldDepth = 0;
bool owed = false;

// The copy can be written from the store alone, without reading a memory.
bool everyMemoryLoaded()
{
    return std::all_of(PbLoaded.cbegin(), PbLoaded.cbegin() + PbMemoryCount, [](bool loaded) { return loaded; });
}

} // namespace

namespace Modulo1 {

QString PbReadAllCopyPath()
{
    return AppPaths::programFile(PbReadAllCopy);
}

bool WritePbReadAllCopy()
{
    if (heldDepth > 0) {
        owed = true;
        return false;
    }
    if (!PhonebookHooks::SavePhonebookFile)
        return false;
    return PhonebookHooks::SavePhonebookFile(PbReadAllCopyPath(), 0);
}

} // namespace Modulo1

namespace AutomaticCopy {

HeldBack::HeldBack()
{
    if (heldDepth++ == 0)
        owed = false;
}

HeldBack::~HeldBack()
{
    end(true);
}

void HeldBack::end(bool cancelled)
{
    if (ended_)
        return;
    ended_ = true;
    if (--heldDepth > 0 || !owed)
        return;
    owed = false;
    bool written = false;
    if (!cancelled || everyMemoryLoaded()) {
        const OperationStop::QuietReads quiet(OperationStop::QuietReads::AtEnd::TellNothing);
        written = Modulo1::WritePbReadAllCopy();
    }
    if (!written)
        QFile::remove(Modulo1::PbReadAllCopyPath());
}

} // namespace AutomaticCopy
