#pragma once
// What the call-list pages show and do, without a window: the rows of one
// list with the names the PC's phonebooks know for their numbers, the
// location proposed when a listed number goes into a phonebook, and the
// clearing of the phone's dialled-calls list. The lists themselves are the
// phonebook's (phonebook/phonebook_store.h, read by Modulo1::ReadCallList).

#include <QList>
#include <QString>

namespace CallListPage {

// The images of the main window's lists a row shows (large and small).
constexpr int FolderImage = 2;
constexpr int CallerImage = 17;      // a known name
constexpr int MarkedCallerImage = 16; // a name ending in "!"
constexpr int UnknownSmallImage = 29; // with the large CallerImage
constexpr int UnavailableImage = 27;

struct Row {
    QString text;   // the name, or text 283 "Not in phonebook"
    QString number; // as the phone sent it
    int largeImage = CallerImage;
    int smallImage = CallerImage;
};

// The used rows of list `kind` (0 received, 1 missed, 2 dialled) in the
// phone's order. Each number is looked up again (Modulo1::FindNameByNumber)
// and the row's stored name replaced with the result: the name found, or
// empty when none is.
QList<Row> RowsOf(int kind);

// The location proposed in phonebook `memory` for a listed number: the
// first free location below the memory's capacity, or the capacity itself
// when every location below it is used.
int ProposedLocation(int memory);

// The kind of a call-list node key: "LIST_RC" 0, "LIST_MC" 1, "LIST_LD" 2,
// any other key 0.
int KindOfNode(const QString &key);

} // namespace CallListPage

namespace Modulo1 {

// Reads the three call lists, received, missed and dialled, in this order;
// a read that is cut short (Cancel, silence, the link gone) ends the chain.
void ReadAllCallLists();
// "AT^SDLD" (6 s): clears the phone's dialled-calls list; on OK the rows of
// list 2 are emptied too (the list stays marked as read). True on OK.
bool DeleteDialledCalls();

} // namespace Modulo1
