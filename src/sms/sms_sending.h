#pragma once
// Sending SMS: a composed text with "AT+CMGS" (one announce and data pair
// per part), and a message stored in the phone with "AT+CMSS" (all its
// parts). Each shows the wait window with Cancel; the caller sets WaitOwner.
//
// A part counts as sent only when the phone answered with its message
// reference. After an error the part is tried once more; after silence, a
// lost link or Cancel it is not (the phone may have sent it), and no
// further part goes out. Nothing is marked sent that the phone did not
// confirm.

#include "link/operation_stops.h"

#include <QString>

namespace Modulo1 {

// Encodes `text` to `number` as an SMS-SUBMIT (Modulo1::EncodeSmsPdu takes
// vpOrStamp, statusReport and dcs) and sends every part in order, under
// `waitText` (text 371 "Sending SMS" when empty). True when every part was
// sent; a part refused twice makes it false and the next part still goes.
bool SendSmsPdu(const QString &text, const QString &number, QString &vpOrStamp, bool statusReport,
                const QString &dcs, const QString &waitText);

// After SendSmsPdu or SendSmsFromMemory returned false: why the outcome of
// its last part is unknown (its data or its AT+CMSS went out and the answer
// was lost: Cancel while it was awaited, a cut line, silence), or None when
// the phone refused it or nothing went out. Sent messages cannot be read
// back from the phone.
OperationStop::Why LastSendLost();
// What the user reads then: whether the message was sent is not known,
// why, and to check before sending it again (text 878 and the reason).
QString SendUnknownMessage(OperationStop::Why why);
// After such a false: a warning that the outcome is unknown when the last
// answer was lost, else an error box with text `notSentText` ("Message not
// sent."), under `title`.
void TellNotSent(int notSentText, const QString &title);

// Sends the message in a table slot from the phone's memory, then the other
// parts of its long message in part order; each part sent gets Stato 3.
// False when the slot's own part failed (nothing changed) or any other part
// failed. Refused while not Connected.
bool SendSmsFromMemory(int slot);

} // namespace Modulo1
