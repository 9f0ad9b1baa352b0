/*
 * Scans a reply for quoted names with numbers and stores each length in its name's slot; slots the
 * reply does not name keep their earlier value.
 */
#include "link/lock_facilities.h"

#include <QRegularExpression>

namespace {

// The null entry holds slot 3 open so that "AO" stays at 4; an unknown name gives -1.
int slotOf(const QString &facility)
{
    static const char *const facilities[12] = {"P2", "PS", "SC", nullptr, "AO", "OI",
                                               "OX", "AI", "IR", "AB", "AG", "AC"};
    for (int i = 0; i < 12; ++i)
        if (facilities[i] && facility == QLatin1String(facilities[i]))
            return i;
    return -1;
}

} // namespace

namespace Modulo1 {

void ParseLockFacilities(const QString &reply)
{
    static const QRegularExpression entry(QStringLiteral("\"([^\"]*)\"\\s*,\\s*([0-9]+)"));
    for (auto it = entry.globalMatch(reply); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        const int slot = slotOf(m.captured(1));
        bool ok = false;
        const uint length = m.captured(2).toUInt(&ok);
        // 256 would wrap to 0 in a quint8, so larger lengths are skipped.
        if (slot >= 0 && ok && length <= 255)
            LockCodeLengths[slot] = quint8(length);
    }
}

} // namespace Modulo1

namespace LockFacilitiesState {

void resetForTests()
{
    LockCodeLengths.fill(0);
}

} // namespace LockFacilitiesState
