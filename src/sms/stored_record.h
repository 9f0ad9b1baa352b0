#pragma once
// The stored-record image: one SMS as 176 octets, written as 352 upper-case
// hex digits: a status octet ("01" received, "07" any other), the PDU with its
// service-centre part first, and "F" filler digits up to the end. Phones and
// archive files keep messages in this form; several images are simply written
// one after the other.

#include <QString>
#include <QStringList>
#include <QStringView>

namespace StoredSmsRecord {

inline constexpr int ImageDigits = 352;
// The longest PDU an image holds.
inline constexpr int MaxPduDigits = ImageDigits - 2;

inline const QString StatusReceived = QStringLiteral("01");
inline const QString StatusOther = QStringLiteral("07");

// The status octet for a message of that Stato: "01" for 0 and 1, else "07".
QString StatusFor(int stato);
// One image of exactly 352 digits. A PDU longer than an image can hold is cut
// to 350 digits, so the images that follow keep their places.
QString Wrap(QStringView status, QStringView pdu);
// A text longer than 350 digits holds images; a shorter one is a bare PDU.
bool HoldsImages(QStringView text);
// The images of a text that holds several, one after the other (a last,
// incomplete image is left out).
QStringList Split(QStringView images);
// The PDUs of an encoder result: the bare PDU itself, or the PDU of each image.
QStringList PdusOf(QStringView encoded);
// The images of a records text as the phone writer and the archive additions
// take it: a bare PDU (350 digits or fewer) becomes one image with the status
// octet of `stato`, written back into `records`; a longer text holds as many
// images as its length divided by 352, rounded to the nearest whole number
// (a last image cut short stays in, shorter).
QStringList ImagesOfRecords(QString &records, int stato);
// The PDU of one image. The filler is cut where the PDU's own lengths say it
// ends, so a PDU whose last octets are FF (8-bit data, 7-bit text ending in
// "à") keeps them; an image whose PDU does not read falls back to
// Modulo1::StripFiller.
QString PduOf(QStringView image);

} // namespace StoredSmsRecord
