#pragma once
// Which of the edit and reply commands an SMS list offers for the message
// selected in it, and the tooltip the message pane shows for a phone
// number selected in its text.

#include <QString>
#include <optional>

namespace SmsCommandStates {

struct EditReply {
    bool edit = false;
    bool reply = false;
    friend bool operator==(const EditReply &, const EditReply &) = default;
};

// By the Tag of the selected tree node and the status of the selected
// message (the row's number read as a position of that archive): the disk
// archive ("SMS_ARC") edits what was stored or sent and replies to what
// was received; the phone-side archive ("SMS_MMC") edits nothing and
// replies to what was received. Any other Tag (the phone's own folders)
// changes nothing: std::nullopt. A row that stands for no entry of the
// archive switches both off.
std::optional<EditReply> ForSelection(const QString &tag, const QString &rowNumber);

// The pane's tooltip for the text selected in it: "name [number]" when the
// selection, without the spaces around it, is a phone number; "Not in
// phonebook [number]" when no contact has it; empty for anything else.
QString NumberTooltip(const QString &selection);

} // namespace SmsCommandStates
