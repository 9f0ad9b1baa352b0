#pragma once
// What the simulated phone holds of its call forwarding
// (divert_commands.cpp), for tests that set a phone up or look at it.

#include <QByteArray>

namespace PhoneSim {

class Phone;

namespace DivertState {
struct Entry {
    bool active = false;
    QByteArray number; // empty when nothing is registered
    int type = 129;
    int time = 0;      // the no-reply time, reason 2 only
};
// Reason 0 to 3, class bit 1 (voice), 2 (data) or 4 (fax).
Entry entry(const Phone &phone, int reason, int classBit);
void setEntry(Phone &phone, int reason, int classBit, const Entry &entry);
} // namespace DivertState

} // namespace PhoneSim
