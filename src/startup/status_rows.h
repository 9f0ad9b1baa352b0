#pragma once
// The rows of the three status pages of the main list, from PhoneInfo: the
// identity page (the phone's node), the power page ("ALIM") and the network
// page ("RETE"). Each row is a label, a value and the number of its picture
// in the main list's images (0: none). The pages show them as they are;
// the status timer rewrites the network page's signal row in place.

#include <QList>
#include <QString>

namespace StatusRows {

struct Row {
    QString label;
    QString value;
    int picture = 0;

    friend bool operator==(const Row &, const Row &) = default;
};

// Pictures of the main list used by these pages.
constexpr int IdentityPicture = 1;
constexpr int UnavailablePicture = 27;

// "Info (A)", "Info (B)", text 82 firmware, text 83 IMEI, text 84 IMSI.
QList<Row> Identity();
// Text 90 the power source (picture 18 + PowerSource), text 91 the battery
// level (picture 21 + level / 20, half to even; none out of range).
QList<Row> Power();
// Seven rows in this order: registration state with the network in use,
// the SIM's home network, SIM card id, area, cell, signal, bit error rate.
QList<Row> Network();
// The network page's signal row (1-based), which the status timer rewrites.
constexpr int SignalRow = 6;
// The picture of the signal row for a signal text: 55 + its level.
int SignalRowPicture(const QString &signal);

// The single row a page shows when it has nothing to show: text 81
// "Unavailable" with picture 27.
Row Unavailable();

} // namespace StatusRows
