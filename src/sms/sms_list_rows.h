#pragma once
// The rows of the SMS list page (the phone's received, sent and unsent
// messages) made from the SMS table, and the picture of an SMS row of any
// store.
//
// One row per message: a long message made of several SMS gets one row, at
// the slot of its part 1; when part 1 is missing (not received yet, or
// deleted), at its lowest part present, so that such a message can still be
// read and deleted. A part that no long message holds (a second copy of a
// part) gets a row of its own, with the picture of a single message. A
// slot is listed when it is in use (a message without a validity period has
// a blank stamp and is still listed) and its status belongs to the folder.

#include <QList>
#include <QString>

namespace Modulo1 {
class SmsObjectIndex;
} // namespace Modulo1

namespace SmsListPage {

// The folder codes of the page.
enum Folder : quint8 {
    Received = 0,
    Sent = 1,
    Unsent = 2,
    PhoneArchiveOrDisk = 3,   // the phone-side archive where there is one, else the disk archive
    DiskArchive = 4,
    ArchivePageFolder = 10,   // the disk archive's own page (SmsPageFolder)
    PhoneArchive = 255,
};

// The pictures of the main list that the SMS pages use.
enum Picture {
    UnavailablePicture = 27,
    SimMemoryPicture = 124,
    PhoneMemoryPicture = 125,
};

struct Row {
    int slot = 0;
    QString number;      // the slot as "00#"
    QString preview;     // the first part's text, as far as the list shows it
    QString party;       // the sender or recipient, by name when the phonebooks know it
    QString date;        // the stamp, or the validity of a message to be sent
    QString sortStamp;   // the stamp with a four-digit year (hidden sort column)
    int picture = 0;     // the row's small picture (SmsIcon)
    int memoryPicture = 0;  // SIM or phone memory, on the date column
    int memoryText = 0;     // string key of the memory's name (text 36 or 38)
    bool bold = false;      // a received message not read yet
};

// Whether a table slot gets a row in the folder (0, 1 or 2).
bool Listed(int slot, int folder);
// The rows of a folder (0, 1 or 2), slots 1 to 150 in order.
QList<Row> Rows(int folder);
// The row of one listed slot.
Row RowOf(int slot);

// The first-column text of an SMS row: the index with at least three
// digits for the phone's slots, four for the archives ("007", "0007").
QString IndexText(int index, int origin);

// The small picture of an SMS row: the message at `index` of a store (0
// the SMS table, 1 the disk archive, 2 the phone-side archive). A single
// message (or a part whose long message is not found) 65 received, 66
// unsent, 67 sent; a part of a complete long message 118 to 120; of one
// with parts missing 121 to 123. 0 for an index without a message.
int SmsIcon(int index, int origin);
// The same, the long messages looked up in `objects`, an index of the
// store's objects made once for many rows.
int SmsIcon(int index, int origin, const Modulo1::SmsObjectIndex &objects);

} // namespace SmsListPage
