#pragma once
// Storing SMS in the phone's memories with "AT+CMGW" and deleting them with
// "AT+CMGD", keeping the SMS table and the long-message objects in step
// with the phone. A long message is stored and deleted as a whole.
//
// A step counts only when the phone answered it: a stored part needs the
// "+CMGW: <index>" answer, a deletion an OK. When that answer is lost
// (silence, a lost link, Cancel; link/lost_answers.h) the phone may or may
// not have done it: it is asked as soon as the link answers (a deleted
// message's location read again; for a stored part, the locations in
// order up to the first free one, for its PDU), and the table takes what
// it holds. When
// it cannot be asked, the table no longer counts as loaded (it is read
// again before the next use) and the user is told the outcome is unknown.
// Both are refused while not Connected.

#include <QList>
#include <QString>
#include <QtGlobal>

namespace Modulo1 {

// records: a bare PDU (350 digits or fewer), which comes back as its image,
// or a run of 352-digit images; stato: the status the phone stores them
// with (0..3). The memory is chosen once for all parts: the SIM when
// `toSim` is set and it has room for every part, else the phone memory
// (`toSim` comes back cleared); no room in either: nothing is sent. Each
// stored part is decoded into its slot; two parts or more register one
// long-message object. LastResult: the slot of the first part, or an empty
// text when it was not stored. True when every part was stored. Reads the
// service centre and the memories first while they are not loaded; shows
// the wait window (no Cancel) when `showWait`.
bool WriteSmsToPhone(QString &records, quint8 stato, bool showWait, bool &toSim);

// Encodes a composed text as an SMS-SUBMIT and stores it with
// WriteSmsToPhone (wait window shown).
bool StoreComposedSms(const QString &text, const QString &number, QString &vpOrStamp, bool statusReport,
                      const QString &dcs, quint8 stato, bool &toSim);

// How much of a stored message a deletion took from the phone.
enum class SmsDeleted {
    Whole,   // every part
    None,    // no part: the phone keeps the message whole
    InPart,  // some parts, not all: the phone keeps the rest
    Unknown  // a part's outcome is unknown (told; the table is read again before use)
};

// Deletes the message in a slot, then the other parts of its long message
// (with the wait window when `showWait`); each deleted slot becomes an empty
// slot, and the long message's object is removed once a part went. The
// first part not deleted: nothing more is tried. For a caller that reads
// back what a Cancel left (a LostAnswers::HeldTelling lives) a long message
// goes whole: once one of its parts is gone, a Cancel pressed before or
// while a part goes does not leave the others behind (only one pressed
// again while they go stops them); the caller stops before its next message.
// `keptParts`, when given, receives the slots of the parts the phone still
// holds once some went and not all (InPart): where the rest is.
SmsDeleted DeleteStoredSms(int slot, bool showWait, QList<int> *keptParts = nullptr);
// The same, true when every part went.
bool DeleteSmsOnPhone(int slot, bool showWait);

} // namespace Modulo1
