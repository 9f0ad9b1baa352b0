#pragma once
// The SMS PDU decoder: hex text, service-centre part first (as the phone
// answers "AT+CMGR" in PDU mode and as archive files and our encoder keep
// it), into the fields of an SmsRecord.

#include "sms/sms_record.h"

#include <QString>

namespace Modulo1 {

// A PDU of this many hex characters or fewer holds no message: stored, it
// keeps only its entry's type, status, index and stamp.
constexpr int ShortestPdu = 10;

// Fills `record` from `pdu`. Memoria and Stato are the caller's and stay as
// they are; so does every field the PDU does not carry (MR of a DELIVER, PID
// and DCS of a status report, Data of a SUBMIT without validity period) and
// every field that would lie beyond the end of a truncated PDU.
// Returns false when the PDU is not what it claims to be: not hex, of odd
// length, or shorter than its own lengths say. What could be read is still
// in the record, but the caller should not trust it as a message.
bool DecodeSmsPdu(SmsRecord &record, const QString &pdu);

// The alphabet of a message's user data, by the coding group of its DCS:
// GSM 7-bit, 8-bit data, or UCS-2 (two octets a character).
enum class TextCoding { Gsm7, Data8, Ucs2 };
TextCoding TextCodingOf(quint8 dcs);

// The number of octets of the PDU as its own lengths give it (service-centre
// part, header fields, user data by its length and coding), whatever follows
// it; 0 when the PDU ends before its user-data length.
int PduLengthOctets(const QString &pdu);

} // namespace Modulo1
