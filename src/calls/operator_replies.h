#pragma once
// The replies of the operator commands, read without a phone: each function
// takes the text the AT engine returned (framing removed) or one of its
// lines and gives what the operator tables keep. Positions follow the
// replies of the phone family; the tests run each over real reply forms.

#include "calls/operator_tables.h"

#include <QList>
#include <QStringList>
#include <QStringView>

#include <optional>

namespace OperatorReplies {

// The reply cut at every CR LF, in order; a final CR LF ends the last line
// without adding an empty one. An empty reply has no lines.
QStringList SplitLines(QStringView reply);

// One "+COPN:" line, with the code quoted ("+COPN: "26201","T-Mobile D"":
// code from the 9th character, name from the 17th to the closing quote)
// or bare ("+COPN: 26201,"T-Mobile D"": code from the 8th, name from the
// 15th). A line too short for a name gives an entry without one; a line
// that is no "+COPN:" line gives nothing.
std::optional<OperatorEntry> ParseCopnLine(QStringView line);

// The last preferred position of the answer to "AT^SPLR=?": the upper end
// of its range ("^SPLR: (1-20)" gives 20, "^SPLR: (1-8)" 8); without a
// range, the number its last three characters make.
int LastPreferredPosition(QStringView reply);

// One line of the preferred list: the position is the number in the two
// characters before the first comma (one or two digits), the code the five
// characters after it, bare ("^SPLR: 1,26201") or quoted
// ("^SPLR: 2,"26202""). A quoted code of four characters or fewer once
// trimmed ("^SPLR: 3,""") is an empty position, given as "00000".
struct PreferredLine {
    int position = 0;
    QString code; // five characters
};
std::optional<PreferredLine> ParseSplrLine(QStringView line);

// The networks of a search reply, read by fields in every form of GSM
// 07.07: "+COPS: (2,"T-Mobile D",,"26201"),(1,"Vodafone D2",,"26202"),,
// (0-4),(0,2)", short names present ("(2,"vodafone IT","voda IT","22210")"),
// an access technology after the code ("(2,"vodafone","voda","22210",0)"),
// no lists of modes and formats after the networks, names that are codes
// or empty, the code quoted or bare, blanks between the fields. Each
// network gives its status, its long name (the short one when the long
// one is empty) and its code. Nothing for a reply cut short (a quote or a
// parenthesis left open) or without a "+COPS:" line.
struct FoundNetwork {
    quint8 status = 0;
    OperatorEntry network;
};
QList<FoundNetwork> ParseCopsTest(QStringView reply);

} // namespace OperatorReplies
