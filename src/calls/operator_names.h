#pragma once
// The operator-name table (numeric network code to name) and the two
// look-ups the status pages and the status timer use: the name of a network
// code and the bar level of a signal text.
//
// The table is filled from the phone ("AT+COPN") or from the operator cache
// file "reti.op" by the operator-list reader; until one of them has run it
// is empty, and every code is shown as the code itself.

#include <QList>
#include <QString>

// One operator: its numeric code (exactly five characters) and its name.
struct OperatorEntry {
    QString Codice;
    QString Nome;
};

// The code-to-name table, in the order read.
inline QList<OperatorEntry> OperatorNames;
// OperatorNames holds a table read from the phone or from the cache file.
inline bool OperatorNamesLoaded = false;

namespace Modulo1 {

// The name of the first operator whose code equals `code` exactly (case,
// blanks and all five characters count); the code itself when none does.
QString OperatorNameOf(const QString &code);

// The bar level 0 to 5 of a signal text ("-83 dBm", "< -113 dBm",
// "> -51 dBm"): "0" gives 0, a text beginning with ">" 5, one beginning
// with "<" 0; otherwise by its leading number v: above -80 gives 4, above
// -94 gives 3, above -104 gives 2, above -111 gives 1, else 0. A text that
// holds no number ("Unknown", an empty text) gives 0: no signal is shown as
// no bars, never as a good signal.
quint8 SignalLevelOf(const QString &signal);

} // namespace Modulo1

namespace OperatorTable {
// Tests: the table empty and not loaded.
void resetForTests();
} // namespace OperatorTable
