#pragma once
// One SMS as the program holds it in memory: a slot of the SMS table, an
// entry of an archive, or a message the composer has just built. Phones and
// archive files keep messages as stored-record images instead
// (sms/stored_record.h); the decoder turns a PDU into this record.

#include <QString>
#include <QtGlobal>

// Width of SmsRecord::Data, a fixed-length text padded with blanks.
inline constexpr int SmsStampWidth = 14;

// The blank stamp every record starts with, one text shared by all of them
// (an archive holds thousands of records).
inline const QString &BlankSmsStamp()
{
    static const QString blank(SmsStampWidth, QLatin1Char(' '));
    return blank;
}

struct SmsRecord
{
    quint8 Memoria = 0;     // memory of a table slot: 0 SIM, 1 phone
    quint8 Stato = 0;       // 0 received unread, 1 received read, 2 stored unsent, 3 stored sent
    quint8 Tipo = 0;        // TP-MTI: 0 SMS-DELIVER, 1 SMS-SUBMIT, 2 SMS-STATUS-REPORT
    qint16 Lunghezza = 0;   // TP-UDL, or the length of a status report's text
    QString PDU;            // upper-case hex, service-centre part first, as decoded
    QString SMSC;           // service-centre number
    qint16 Rapporto = 0;    // status report requested / indicated: 0 or -1
    quint8 MR = 0;          // TP-MR (SUBMIT and status reports)
    QString Numero;         // the other party
    quint8 PID = 0;         // TP-PID
    quint8 DCS = 0;         // TP-DCS
    QString Data = BlankSmsStamp();  // 14-digit stamp or validity value
    QString Testo;          // decoded text
    qint32 RifConc = 0;     // concatenation reference; -1 without a user-data header
    quint8 Parti = 0;       // parts of the concatenated message; 0 when not a part
    quint8 Parte = 0;       // this part's number (1 = first); 0 when not a part

    // Data is a fixed 14-character field: every assignment goes through here.
    void setData(const QString &stamp);
    // Data holds nothing but blanks.
    bool dataIsBlank() const;
    // The record holds a message: one was decoded into it (its PDU is kept)
    // or it has a stamp. A message to be sent without a validity period has
    // a blank stamp and is still a message.
    bool inUse() const;
};
