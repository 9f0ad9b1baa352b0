#pragma once
// How a search result finds its item again in the main window: the store
// from the row key's prefix, the memory or call list from its fifth
// character, the item's number from the row's first column, and which line
// of the store's page is the item's.

#include <QString>

#include <optional>

namespace Search {

enum class Jump { Phonebook, Contact, Sms, ArchivedSms, Organiser, CallList };

struct JumpTarget
{
    Jump kind = Jump::Phonebook;
    int digit = 0;  // "rub": the memory, "lst": the call list
    int n = 0;      // the item's number (the first column's leading digits)

    friend bool operator==(const JumpTarget &, const JumpTarget &) = default;
};

// The target of a result row; none for a key of another store.
std::optional<JumpTarget> JumpTargetOf(const QString &key, const QString &column1);

// The SMS folder page of a message's status: 0 received (0 unread, 1 read),
// 1 sent (3), 2 not sent (2 and anything else).
int SmsFolderOf(int stato);

// A line fits by number when its column is not empty and the value of its
// leading digits is n (a zero-padded "007" is 7).
bool LineHasNumber(const QString &column, int n);

// A call-list line fits when its number is the hit's number, exactly (an
// empty line number fits only an empty hit number).
bool CallLineFits(const QString &lineNumber, const QString &hitNumber);

} // namespace Search
