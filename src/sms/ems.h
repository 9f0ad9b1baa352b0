#pragma once
// One concatenated (long or EMS) message: which store its parts are in and
// the store index of each part. The object holds no copy of the parts; texts
// and images are read from the store whenever they are asked for.

#include <QString>
#include <QVector>
#include <QtGlobal>

// Stores a message can live in.
enum SmsOrigin : qint16 { OriginSmsTable = 0, OriginDiskArchive = 1, OriginFlexArchive = 2 };

class EMS
{
public:
    // Number of parts of the message.
    qint16 Segmenti() const { return m_partCount; }
    // Concatenation reference of the parts.
    qint32 RefID() const { return m_reference; }
    // Sets the reference, the part count and the store (0, 1 or 2; any other
    // value means 0) and marks every part missing.
    void Init(qint32 refId, qint16 segments, qint16 origin);
    // Records that part `part` is the message at `index` of the store; False
    // (and no change) for a part number outside 1..Segmenti().
    bool SetSegment(qint16 part, qint32 index);
    // Every part has been seen.
    bool Completo() const { return m_complete; }
    // The texts of the present parts in part order, taken whole.
    QString Testo() const;
    // Length of Testo() as decimal text.
    QString Lung() const;
    // Number of parts still missing (0 once complete).
    qint16 SegmentiMancanti() const;
    // The store of the parts.
    qint16 Origine() const { return m_origin; }
    // Copies the part table into `table`, numbered 1..Segmenti() (element 0 unused).
    bool GetSegmentsID(QVector<qint32> &table) const;
    // The archive-file image of the whole message as hex text ("" when no part is present).
    QString GetSMX() const;
    // True when the message at `index` is part `part` of this message. A part
    // below 1 is first looked up in the store (and handed back in `part`).
    bool HasSegmentID(qint32 index, qint16 &part) const;

private:
    qint16 m_origin = 0;
    qint32 m_reference = 0;
    qint16 m_partCount = 0;
    QVector<qint32> m_parts;    // index 1..m_partCount; 0 = missing (an archive may hold more than 32767)
    bool m_complete = false;
};
