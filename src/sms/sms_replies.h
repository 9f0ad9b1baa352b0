#pragma once
// The phone's answers to the SMS commands, read without touching the link or
// any table: each function takes the text Modulo1::SendAT returned (framing
// removed) and gives what the SMS reader and writers keep of it. Each
// answer is found by its own header line ("+CMGR:", "+CPMS:") wherever it
// stands in the reply: a line of another answer may come before it.

#include <QString>
#include <QStringList>
#include <QStringView>

#include <optional>

namespace SmsReplies {

// "+CPMS: "SM",3,20,"SM",3,20,"SM",3,20" -> 20: the last field is the
// memory's total. 0 for anything else ("ERRORE", an empty reply, a total that
// is no number); a total beyond the table is cut to `maxSlots`.
int MemoryCapacity(QStringView reply, int maxSlots);

// The answer to "AT+CPMS=<mem>,<mem>,<mem>": the phone offers that memory.
bool MemorySelected(QStringView reply);

// The answer to "AT+CPMS=?": the memories the phone offers for reading,
// upper case, from +CPMS: ("SM","ME"),("SM","ME"),("SM","ME"); empty when
// the reply holds no list.
QStringList OfferedMemories(QStringView reply);

// One location read with "AT+CMGR=<k>".
struct StoredMessage {
    enum Kind {
        Invalid,  // no answer to keep: an error, a cut or garbled reply
        Empty,    // "+CMGR: 0,,0": nothing at that location
        Message   // a status and a PDU
    };
    Kind kind = Invalid;
    int stat = 0;  // 0 received unread .. 3 stored sent
    QString pdu;   // upper-case hex, service-centre part first
};
// "+CMGR: <stat>,[<alpha>],<length>" CR LF "<pdu>": the status must be 0 to
// 3 and the PDU (the line after the header line) hex digits in pairs;
// "+CMGR: 0,,0" alone is an empty location. Anything else is Invalid.
StoredMessage ReadMessage(QStringView reply);

// "+CSCA: "+393401234567",145" -> "+393401234567" (quotes optional);
// nullopt when the reply is no "+CSCA:" line.
std::optional<QString> ServiceCentre(QStringView reply);

// "+CMGW: 7" -> 7; nullopt when the reply is not that line.
std::optional<int> StoredIndex(QStringView reply);

// The answer to "AT+CMGS" and "AT+CMSS" names the message reference
// ("+CMGS: 12", "+CMSS: 12").
bool SendConfirmed(QStringView reply, QStringView command);

// The number "AT+CMGS=" and "AT+CMGW=" carry: the PDU's octets less its
// service-centre part (the length octet and the octets it counts).
int TpduLength(QStringView pdu);

} // namespace SmsReplies
