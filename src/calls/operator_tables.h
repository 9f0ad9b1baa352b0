#pragma once
// The phone's three lists of networks, held in memory: the operator-name
// table stored in the phone (numeric code to name, "AT+COPN"), the SIM's
// twenty preferred positions ("AT^SPLR") and the networks a search found
// ("AT+COPS=?"). The name table has a copy on disk, the operator cache
// file (calls/operator_cache_file.h), so that names are at hand without
// the slow "AT+COPN" read.
//
// Every reader sends its commands through Modulo1::SendAT (6 seconds of
// silence; the search 60) and parses the replies with the pure functions
// of calls/operator_replies.h. A read that failed (an error, a time-out,
// a link that closed) changes nothing it has not read whole.

#include <QList>
#include <QString>
#include <QStringView>

#include <array>

// One operator: a numeric code (country and network code, the phone's
// numeric operator format) and a name.
struct OperatorEntry
{
    QString Codice; // always 5 characters: cut to 5 or padded with blanks
    QString Nome;

    // An entry whose code is `code` made 5 characters wide.
    static OperatorEntry of(QStringView code, const QString &name = QString());
};

constexpr int PreferredOperatorCount = 20;
// The code of an empty preferred position.
inline const QString EmptyOperatorCode = QStringLiteral("00000");

// The code-to-name table in the order read (from the phone or the cache file).
inline QList<OperatorEntry> OperatorNames;
// OperatorNames holds a table read from the phone or from the cache file.
inline bool OperatorNamesLoaded = false;
// The SIM's preferred positions 1 to 20 at indices 0 to 19; "00000" with an
// empty name is an empty position.
inline std::array<OperatorEntry, PreferredOperatorCount> PreferredOperators = [] {
    std::array<OperatorEntry, PreferredOperatorCount> positions;
    positions.fill(OperatorEntry{EmptyOperatorCode, QString()});
    return positions;
}();
// The networks the last search found, in the phone's order.
inline QList<OperatorEntry> AvailableOperators;

namespace Modulo1 {

// Reads the phone's operator table ("AT+COPN", text 464 in the wait
// window), sets OperatorNamesLoaded and writes the cache file "reti.op".
// A reply that is not a complete listing (an error, silence, a time-out)
// keeps the table, the cache file and the flag as they were. False when
// the read stopped (Cancel, silence, a lost link): the user was told.
bool ReadOperatorNames();
// The name of the first entry of OperatorNames whose code is exactly
// `code` (all five characters, blanks and case count); the code itself
// when none is.
QString OperatorNameOf(const QString &code);
// Reads the SIM's preferred list into PreferredOperators: every position
// emptied, "AT^SPLR=?" for the last position, "AT^SPLR=1,<last>" for the
// entries; names from OperatorNameOf. The wait window shows unless `quiet`.
// False when the read stopped (Cancel, silence, a lost link): the user was
// told.
bool ReadPreferredOperators(bool quiet);
// Searches the networks ("AT+COPS=?", 60 s) into AvailableOperators, with
// their statuses (0 unknown, 1 available, 2 current, 3 forbidden) in
// `statuses` at the same indices. Without a result both hold one empty
// entry (status 0), which no list shows. A search that failed (refused,
// unanswered, cancelled, the link lost) is told to the user, and false.
bool ScanOperators(QList<quint8> &statuses);

} // namespace Modulo1

namespace OperatorTables {
// Every preferred position empty.
void ClearPreferredOperators();
// Tests: every table empty, the flag clear.
void resetForTests();
} // namespace OperatorTables
